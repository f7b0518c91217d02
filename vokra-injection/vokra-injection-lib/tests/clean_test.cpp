#include <gtest/gtest.h>

#include <set>

#include "injection_support.hpp"
#include "vokra/injection/clean.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace vokra::injection {
namespace {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
using injection_test::make_assistant;
using injection_test::write_file;

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

struct Cleaning : ::testing::Test {
    vokra::testing::ScratchDir dir;
    cli::InjectionContext context = cli::new_injection_context(make_assistant(dir / "assistant"), dir / "user");
    fs::path current;
    void SetUp() override {
        current = *cli::current_injections_dir(context);
        for (const char* name : {"inj_20190101T000000000000000", "inj_20190102T000000000000000",
                                 "inj_20190103T000000000000000", "inj_20190104T000000000000000",
                                 "inj_20190105T000000000000000.aB3dE5fG7hJ9"})
            write_file(current / name / "asr" / "model.txt", "m");
        write_file(current / "stray.txt", "x");
    }
};

TEST_F(Cleaning, KeepsTheNewestInjectionsAndRemovesTheRest) {
    struct Case {
        std::uint32_t keep;
        std::set<std::string> left;
    };
    const Case cases[] = {
        {3, {"inj_20190102T000000000000000", "inj_20190103T000000000000000", "inj_20190104T000000000000000"}},
        {5,
         {"inj_20190101T000000000000000", "inj_20190102T000000000000000", "inj_20190103T000000000000000",
          "inj_20190104T000000000000000"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        SetUp();
        ASSERT_TRUE(clean_current_assistant_injections_dirs(context, c.keep));
        EXPECT_EQ(names_in(current), c.left);
    }
}

TEST_F(Cleaning, TheInjectionJustMadeStaysEvenWithACountOfZero) {
    ASSERT_TRUE(clean_current_assistant_injections_dirs(context, 0, current / "inj_20190104T000000000000000"));
    EXPECT_EQ(names_in(current), std::set<std::string>{"inj_20190104T000000000000000"});
    // Named through another spelling of the same folder.
    SetUp();
    ASSERT_TRUE(clean_current_assistant_injections_dirs(context, 1, fs::path("elsewhere") / "inj_20190101T000000000000000"));
    EXPECT_EQ(names_in(current),
              (std::set<std::string>{"inj_20190101T000000000000000", "inj_20190104T000000000000000"}));
}

TEST_F(Cleaning, OldInjectionsOfOtherAssistantsGoAndLinksAreRemovedAsLinks) {
    write_file(context.injections_root / "20180101T000000000000000" / "inj_20180101T000000000000000" / "x", "old");
    write_file(context.injections_root / "a-file", "x");
    write_file(dir / "kept-target" / "x", "x");
    fs::create_directory_symlink(dir / "kept-target", context.injections_root / "a-link");
    fs::create_directory_symlink(dir / "kept-target", current / "inj_20200101T000000000000000");
    ASSERT_TRUE(clean_old_injections_dirs(context));
    EXPECT_EQ(names_in(context.injections_root), std::set<std::string>{current.filename().string()});
    ASSERT_TRUE(clean_current_assistant_injections_dirs(context, 0));
    EXPECT_TRUE(names_in(current).empty());
    EXPECT_TRUE(fs::exists(dir / "kept-target" / "x"));
}

TEST(Clean, FolderThatCannotBeListedIsAnError) {
    vokra::testing::ScratchDir dir;
    auto context = cli::new_injection_context(make_assistant(dir / "assistant"), dir / "user");
    auto old = clean_old_injections_dirs(context);
    ASSERT_FALSE(old);
    EXPECT_EQ(old.error().message(), "can't read injections dir at path \"" + context.injections_root.string() + "\"");
    auto current = clean_current_assistant_injections_dirs(context, 3);
    ASSERT_FALSE(current);
    EXPECT_EQ(current.error().message().rfind("can't read injections dir at path ", 0), 0u);
}

}  // namespace
}  // namespace vokra::injection
