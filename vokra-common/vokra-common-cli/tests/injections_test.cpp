#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "vokra/common/cli/injections.hpp"

using namespace vokra::common::cli;
namespace fs = std::filesystem;

TEST(Injections, StampsFormatAndParse) {
    using namespace std::chrono;
    UtcTime t(sys_days(2019y / 3 / 12).time_since_epoch() + hours(14) + minutes(23) + seconds(55) + milliseconds(500));
    EXPECT_EQ(format_stamp(t), "20190312T142355500000000");
    EXPECT_EQ(format_iso8601(t), "2019-03-12T14:23:55.500000000Z");
    EXPECT_EQ(parse_stamp("20190312T142355500000000"), t);
    UtcTime before_epoch(sys_days(1969y / 12 / 31).time_since_epoch() + hours(23) + nanoseconds(1));
    EXPECT_EQ(format_stamp(before_epoch), "19691231T230000000000001");
    EXPECT_EQ(parse_stamp(format_stamp(before_epoch)), before_epoch);
    for (const char* bad : {"", "tmp", "20190312T142355500000000x", "20190230T000000000000000", "20190312T246000000000000",
                            "2019031T2142355500000000", "20190312t142355500000000"})
        EXPECT_FALSE(parse_stamp(bad)) << bad;
}

TEST(Injections, NewestInjectionOfTheAssistant) {
    char tmpl[] = "/tmp/vokra-inj-XXXXXX";
    fs::path root = mkdtemp(tmpl);
    fs::path assistant_dir = root / "assistant";
    fs::create_directories(assistant_dir / "asr");
    std::ofstream(assistant_dir / "assistant.json") << "{}";
    auto assistant = Assistant::load(assistant_dir);
    ASSERT_TRUE(assistant);
    fs::path injections = root / "injections";

    EXPECT_FALSE(newest_injection(*assistant, injections));  // no injections directory yet

    auto dir = assistant_injections_dir(*assistant, injections);
    ASSERT_TRUE(dir) << dir.error().display();
    fs::create_directories(*dir / "20190302T080000000000000" / "asr");
    fs::create_directories(*dir / "20190301T101500123456789" / "asr");
    fs::create_directories(*dir / "tmp");
    fs::create_directories(*dir / "20190303T080000000000000.extra");
    std::ofstream(*dir / "20190304T080000000000000") << "a file";
    auto newest = newest_injection(*assistant, injections);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->root_dir.filename(), "20190302T080000000000000");
    EXPECT_EQ(newest->asr_dir(), *dir / "20190302T080000000000000" / "asr");

    fs::create_directories(*dir / "inj_20190305T080000000000000");
    EXPECT_EQ(newest_injection(*assistant, injections)->root_dir.filename(), "inj_20190305T080000000000000");

    // A reinstalled assistant has another stamp: its old injections are not found.
    timespec times[2] = {{0, UTIME_NOW}, {1000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, assistant_dir.c_str(), times, 0), 0);
    EXPECT_FALSE(newest_injection(*assistant, injections));
    fs::remove_all(root);
}
