/*
 * Pins how injected models are tied to one assistant: a reference folder's modification time is
 * turned into a stamp, the stamp names a directory for that assistant's injections, and the newest
 * dated folder inside it supplies the models. The tests build real folders in a scratch directory,
 * set times and extended attributes on them, and compare the names, dates and error texts that
 * come back. Order matters throughout, because creating an entry in a folder changes that folder's
 * time, so a test that expects an exact stamp sets the time after the entries are made.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vokra/common/cli/injections.hpp"
#include "vokra/testing/scratch_dir.hpp"

using namespace vokra::common::cli;
namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// The first slot of the array is the access time, which UTIME_NOW sets to the current time; the
// second is the modification time under test. ASSERT_EQ in a helper returns from the helper alone,
// so after a failure here the calling test still runs on with the wrong time.
void set_mtime(const fs::path& p, timespec t) {
    timespec times[2] = {{0, UTIME_NOW}, t};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

// Adds the time of day to midnight UTC of the date as one nanosecond count, so dates before 1970
// give negative counts.
UtcTime utc(year_month_day d, nanoseconds in_day = {}) { return UtcTime(sys_days(d).time_since_epoch() + in_day); }

}  // namespace

TEST(Injections, StampsFormatAndParse) {
    UtcTime t = utc(2019y / 3 / 12, hours(14) + minutes(23) + seconds(55) + milliseconds(500));
    EXPECT_EQ(format_date_stamp(t), "20190312T142355500000000");
    EXPECT_EQ(format_iso8601(t), "2019-03-12T14:23:55.500000000Z");
    EXPECT_EQ(parse_date_stamp("20190312T142355500000000"), t);
    // An instant before 1970 has a negative count, so day and fraction must be rounded down, not
    // towards zero: one nanosecond past 23:00 has to print as 19691231T23 with fraction 000000001.
    UtcTime before_epoch = utc(1969y / 12 / 31, hours(23) + nanoseconds(1));
    EXPECT_EQ(format_date_stamp(before_epoch), "19691231T230000000000001");
    EXPECT_EQ(parse_date_stamp(format_date_stamp(before_epoch)), before_epoch);
    // The fraction is a count of nanoseconds of 1 to 9 digits.
    EXPECT_EQ(parse_date_stamp("20190312T1423557"), utc(2019y / 3 / 12, hours(14) + minutes(23) + seconds(55) + 7ns));
    // Besides empty and foreign text, these cover a trailing character, 30 February, hour 24 with
    // minute 60, a lower-case t, a missing fraction and a fraction longer than nine digits.
    for (const char* bad : {"", "tmp", "20190312T142355500000000x", "20190230T000000000000000", "20190312T246000000000000",
                            "20190312t142355500000000", "20190102T000000", "20190102T0000000000000000000"})
        EXPECT_FALSE(parse_date_stamp(bad)) << bad;
}

TEST(Injections, TheAssistantStampIsItsReferenceFolderTime) {
    vokra::testing::ScratchDir tmp;
    fs::create_directories(tmp.path() / "assistant" / "asr");
    fs::create_directories(tmp.path() / "nlu");
    // 2019-03-12 14:23:55.000000007 UTC
    const timespec when{static_cast<time_t>(sys_seconds(sys_days(2019y / 3 / 12) + 14h + 23min + 55s)
                                                .time_since_epoch()
                                                .count()),
                        7};
    // Set after asr was created inside the folder, since that creation would have replaced the
    // time.
    set_mtime(tmp.path() / "assistant", when);
    Assistant a;
    a.root_path = tmp.path() / "assistant";
    a.asr = tmp.path() / "assistant" / "asr";
    EXPECT_EQ(injections_dirname(a), "20190312T142355000000007");

    // Without a root path the asr folder is the reference, then the engine.
    a.root_path.clear();
    // Five nanoseconds after the epoch, which gives a stamp of zeros ending in 5 on 19700101.
    set_mtime(*a.asr, {0, 5});
    EXPECT_EQ(injections_dirname(a), "19700101T000000000000005");
    // A path that is set but does not exist is passed over like an unset one, so the engine
    // folder's time decides next.
    a.asr = tmp.path() / "missing";
    a.nlu_engine = tmp.path() / "nlu";
    set_mtime(*a.nlu_engine, {-1, 0});
    EXPECT_EQ(injections_dirname(a), "19691231T235959000000000");

    // The asr path still points at the missing folder, so no candidate is left and the lookup
    // fails. The context call then wraps that failure in a message that prints the whole assistant
    // and keeps the first error as its cause.
    a.nlu_engine.reset();
    auto none = injections_dirname(a);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "Can't retrieve any reference folder for injections");
    auto wrapped = current_injections_dir(new_injection_context(a, tmp.path() / "user"));
    ASSERT_FALSE(wrapped);
    EXPECT_EQ(wrapped.error().message(),
              "can't compute injections dirname for assistant Assistant { asr: Some(\"" + (tmp.path() / "missing").string() +
                  "\"), dialog: None, hotword: None, nlu_engine: None, snippets: None, assistant: \"assistant.json\", "
                  "root_path: \"\" }");
    ASSERT_NE(wrapped.error().cause(), nullptr);
}

// An inject command changes the assistant folder's time while it runs (and
// leaves it changed when killed): the stamp is the time it recorded first.
TEST(Injections, TheAssistantStampIsTheTimeAnInjectCommandRecordedForIt) {
    vokra::testing::ScratchDir tmp;
    const fs::path root = tmp.path() / "assistant";
    fs::create_directories(root / "asr");
    Assistant a;
    a.root_path = root;
    a.asr = root / "asr";
    // The time the run changed it to, and the one it recorded before.
    const timespec now{1600000000, 0};
    // The third and fourth numbers are the seconds and nanoseconds that become the stamp:
    // 1552400635 and 7 give 20190312T142355000000007. The folder's path follows them and ends the
    // line.
    const std::string recorded = "1 0 1552400635 7 ";
    struct Case {
        std::string record;
        std::string stamp;
    };
    // An entry counts when its path leads to the root folder, wherever it stands in the record.
    // Without such an entry the stamp falls back to the folder's present time, 1600000000, which
    // is 20200913T122640.
    const std::vector<Case> cases = {
        {"", "20200913T122640000000000"},
        {recorded + root.string() + "\n", "20190312T142355000000007"},
        // The same folder by another name.
        {recorded + (tmp.path() / "." / "assistant").string() + "\n", "20190312T142355000000007"},
        {"1 0 1 0 " + (root / "asr").string() + "\n" + recorded + root.string() + "\n", "20190312T142355000000007"},
        // Only other folders, or nothing readable, recorded.
        {"1 0 1 0 " + (root / "asr").string() + "\n", "20200913T122640000000000"},
        {"not times " + root.string() + "\n", "20200913T122640000000000"},
    };
    // The folder is shared by the cases, so each pass replaces the record left by the one before;
    // flag 0 lets setxattr create or overwrite. The removal result is ignored because the first
    // case has no attribute to remove.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        if (c.record.empty())
            ::removexattr(root.c_str(), kInjectTimesAttribute);
        else
            ASSERT_EQ(::setxattr(root.c_str(), kInjectTimesAttribute, c.record.data(), c.record.size(), 0), 0);
        set_mtime(root, now);
        EXPECT_EQ(injections_dirname(a), c.stamp);
    }
}

TEST(Injections, WhichFoldersAreInjectionsAndWhichIsNewest) {
    vokra::testing::ScratchDir tmp;
    const fs::path dir = tmp.path() / "20190101T000000000000000";
    EXPECT_FALSE(last_injection(dir));  // missing folder: nothing, no error

    struct Case {
        const char* name;
        bool counts;
    };
    const Case cases[] = {
        {"inj_20190101T000000000000000", true},
        {"xyz_20190102T000000000000000", true},   // any four characters
        {"20190101T120000000000000", true},       // bare stamp of earlier tools
        {"inj_20190102T000000000000000.aB3dE5fG7hJ9", false},  // temporary folder
        {"inj_20190102T000000", false},
        {"inj_20190230T000000000000000", false},
        {"inj", false},
        {"\xc3\xa9" "ab_20190101T000000000000000", false},  // the fifth byte is inside a character
        {"tmp", false},
    };
    fs::create_directories(dir);
    // The folders stay in place, so the search for the newest one below runs over accepted and
    // refused names together.
    for (const auto& c : cases) {
        fs::create_directories(dir / c.name);
        EXPECT_EQ(injection_date_of(dir / c.name).has_value(), c.counts) << c.name;
    }
    // Its date would make it the newest entry if plain files counted, so the search below also
    // depends on it being skipped.
    std::ofstream(dir / "inj_20200101T000000000000000") << "a file, not an injection";
    EXPECT_FALSE(injection_date_of(dir / "inj_20200101T000000000000000"));
    std::string not_utf8 = "inj_\xff";
    fs::create_directories(dir / not_utf8);
    EXPECT_FALSE(injection_date_of(dir / not_utf8));

    // The two names of 2 January share a date: the later listed one wins.
    auto newest = last_injection(dir);
    ASSERT_TRUE(newest);
    // Midnight of 2 January beats the bare stamp at noon on 1 January.
    EXPECT_EQ(newest->date, utc(2019y / 1 / 2));
    EXPECT_TRUE(newest->root_dir.filename() == "xyz_20190102T000000000000000" ||
                newest->root_dir.filename() == "inj_20190102T000000000000000");
    EXPECT_EQ(newest->asr_dir(), newest->root_dir / "asr");
    EXPECT_EQ(newest->nlu_engine_dir(), newest->root_dir / "nlu_engine");

    // A link to a folder with an injection name counts.
    fs::create_directories(tmp.path() / "elsewhere");
    // The target's own name holds no stamp: the date comes from the link's name, and the result
    // keeps the link's path instead of resolving it.
    fs::create_directory_symlink(tmp.path() / "elsewhere", dir / "inj_20190103T000000000000000");
    EXPECT_EQ(last_injection(dir)->root_dir, dir / "inj_20190103T000000000000000");
    EXPECT_EQ(last_injection(dir)->debug_string(),
              "Injection { root_dir: \"" + (dir / "inj_20190103T000000000000000").string() +
                  "\", date: 2019-01-03T00:00:00.000000000Z }");
}

TEST(Injections, AReinstalledAssistantHasNoInjectionsYet) {
    vokra::testing::ScratchDir tmp;
    fs::path assistant_dir = tmp.path() / "assistant";
    fs::create_directories(assistant_dir / "asr");
    std::ofstream(assistant_dir / "assistant.json") << "{}";
    auto assistant = Assistant::load(assistant_dir);
    ASSERT_TRUE(assistant);
    auto context = new_injection_context(*assistant, tmp.path() / "user");
    EXPECT_EQ(context.injections_root, tmp.path() / "user" / "injections");
    auto dir = current_injections_dir(context);
    ASSERT_TRUE(dir) << dir.error().display();
    fs::create_directories(*dir / "inj_20190302T080000000000000" / "asr");
    // The injected asr folder is preferred over the assistant's own, which exists too.
    EXPECT_EQ(last_model_of(ModelComponent::Asr, *dir, *assistant), *dir / "inj_20190302T080000000000000" / "asr");
    // No engine in the injection nor in the assistant.
    EXPECT_FALSE(last_model_of(ModelComponent::Nlu, *dir, *assistant));

    // A new entry in the assistant directory changes its stamp.
    std::ofstream(assistant_dir / "new-file") << "x";
    // The same context is asked again and gives another directory, so the stamp is read from disk
    // at the call and not kept from creation. The new directory does not exist yet, hence no last
    // injection.
    auto moved = current_injections_dir(context);
    ASSERT_TRUE(moved);
    EXPECT_NE(*moved, *dir);
    EXPECT_FALSE(last_injection(*moved));
}

// The user directory is made with its parents, or refused naming it.
TEST(Injections, TheUserDirIsMadeOrRefusedNamingIt) {
    vokra::testing::ScratchDir dir;
    std::ofstream(dir / "file") << "";
    ASSERT_TRUE(make_user_dir(dir / "a" / "b"));
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
    EXPECT_TRUE(make_user_dir(dir / "a" / "b"));  // there already
    // A file at the path itself and a file in place of a parent fail differently; the second
    // carries the system's text for the error.
    struct Case {
        fs::path path;
        std::string why;
    } cases[] = {
        {dir / "file", "it is no directory"},
        {dir / "file" / "user", "it cannot be made: Not a directory"},
    };
    for (const Case& c : cases) {
        auto made = make_user_dir(c.path);
        ASSERT_FALSE(made) << c.path;
        EXPECT_EQ(made.error().display(), "The user directory \"" + c.path.string() +
                                              "\" (setting `user_dir`, option -u) cannot be used -> caused by: " +
                                              c.why);
    }
}
