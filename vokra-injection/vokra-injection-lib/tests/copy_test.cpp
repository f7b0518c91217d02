#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "injection_support.hpp"
#include "vokra/injection/copy.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace vokra::injection {
namespace {

namespace fs = std::filesystem;
using injection_test::read_file;
using injection_test::write_file;

TEST(CopyFolderTree, CopiesFilesWithTheirModesAndLinksInsideTheFolder) {
    vokra::testing::ScratchDir dir;
    const fs::path src = dir / "model";
    write_file(src / "a.txt", "alpha");
    write_file(src / "sub" / "deep" / "b.txt", "beta");
    fs::permissions(src / "a.txt", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_symlink("sub/deep/b.txt", src / "link-to-b");
    fs::create_directory_symlink("sub", src / "link-to-sub");
    write_file(dir / "target" / "a.txt", "old content");  // an existing target is used and overwritten

    ASSERT_TRUE(copy_folder_tree(src, dir / "target"));
    EXPECT_EQ(read_file(dir / "target" / "a.txt"), "alpha");
    EXPECT_EQ(fs::status(dir / "target" / "a.txt").permissions(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(read_file(dir / "target" / "sub" / "deep" / "b.txt"), "beta");
    EXPECT_FALSE(fs::is_symlink(dir / "target" / "link-to-b"));
    EXPECT_EQ(read_file(dir / "target" / "link-to-b"), "beta");
    EXPECT_EQ(read_file(dir / "target" / "link-to-sub" / "deep" / "b.txt"), "beta");
}

TEST(CopyFolderTree, RefusesWhatCannotBeCopiedSafely) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& model, const fs::path& outside);
        const char* error;
    };
    const Case cases[] = {
        {"link to an ancestor", [](const fs::path& m, const fs::path&) { fs::create_directory_symlink("..", m / "sub" / "up"); },
         "symbolic link loop at "},
        {"link to itself", [](const fs::path& m, const fs::path&) { fs::create_symlink("self", m / "self"); },
         "symbolic link loop at "},
        {"links to each other's folders",
         [](const fs::path& m, const fs::path&) {
             fs::create_directories(m / "a");
             fs::create_directory_symlink("../sub", m / "a" / "to-sub");
             fs::create_directory_symlink("../a", m / "sub" / "to-a");
         },
         "symbolic link loop at "},
        {"link out of the model", [](const fs::path& m, const fs::path& o) { fs::create_directory_symlink(o, m / "out"); },
         "leads outside the copied folder"},
        {"file link out of the model",
         [](const fs::path& m, const fs::path& o) { fs::create_symlink(o / "secret.txt", m / "secret"); },
         "leads outside the copied folder"},
        {"named pipe", [](const fs::path& m, const fs::path&) { ASSERT_EQ(::mkfifo((m / "pipe").c_str(), 0600), 0); },
         "File not supported: not a file nor a dict"},
        {"dangling link", [](const fs::path& m, const fs::path&) { fs::create_symlink("nowhere", m / "dangling"); },
         "File not supported: not a file nor a dict"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vokra::testing::ScratchDir dir;
        const fs::path model = dir / "model";
        write_file(model / "sub" / "x.txt", "x");
        write_file(dir / "outside" / "secret.txt", "secret");
        c.make(model, dir / "outside");
        auto copied = copy_folder_tree(model, dir / "target");
        ASSERT_FALSE(copied);
        EXPECT_NE(copied.error().display().find(c.error), std::string::npos) << copied.error().display();
        EXPECT_FALSE(fs::exists(dir / "target" / "out" / "secret.txt"));
        EXPECT_FALSE(fs::exists(dir / "target" / "secret"));
    }
}

TEST(CopyFolderTree, NamesTheFolderItCannotReadOrCreate) {
    vokra::testing::ScratchDir dir;
    auto missing = copy_folder_tree(dir / "missing", dir / "target");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "Can't read source directory \"" + (dir / "missing").string() + "\"");
    write_file(dir / "model" / "a.txt", "a");
    auto uncreatable = copy_folder_tree(dir / "model", dir / "no" / "parent");
    ASSERT_FALSE(uncreatable);
    EXPECT_EQ(uncreatable.error().message(), "Can't create target directory \"" + (dir / "no" / "parent").string() + "\"");
}

// A disk that fills up part way: the refusal names the file it stopped at.
// The file size limit stands in for the full disk, which a test cannot make.
TEST(CopyFolderTree, NamesTheFileAFullDiskStoppedAt) {
    vokra::testing::ScratchDir dir;
    write_file(dir / "model" / "small.txt", "a");
    write_file(dir / "model" / "graph.bin", std::string(256 * 1024, 'g'));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    auto* const previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto copied = copy_folder_tree(dir / "model", dir / "target");
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, previous);
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error().message(), "Can't copy \"" + (dir / "model" / "graph.bin").string() + "\" to \"" +
                                            (dir / "target" / "graph.bin").string() + "\"");
    ASSERT_NE(copied.error().cause(), nullptr);
}

}  // namespace
}  // namespace vokra::injection
