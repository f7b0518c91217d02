#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "fixture.hpp"
#include "vokra/injection/inject_command.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace vokra::injection {
namespace {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
using test::make_assistant;
using test::read_file;
using test::write_file;
using vokra::common::Error;

constexpr const char* kRequest = R"({"operations":[["add",{"room":["hall"]}]],"unknown":1})";

// Runs in `dir` as the working directory.
struct InDir {
    explicit InDir(const fs::path& dir) : before(fs::current_path()) { fs::current_path(dir); }
    ~InDir() { fs::current_path(before); }
    fs::path before;
};

struct Recorder {
    int calls = 0;
    std::optional<fs::path> asr, nlu;
    bool fail = false;
    ModelInjector injector() {
        return [this](const std::optional<fs::path>& a, const std::optional<fs::path>& n, const fs::path&,
                      const tavrin::InjectionRequestMessage& request) -> std::expected<void, Error> {
            ++calls;
            asr = a;
            nlu = n;
            EXPECT_EQ(request.operations.at(0).values.at("room").at(0).value, "hall");
            if (a) write_file(*a / "model.txt", "asr injected");
            if (n) write_file(*n / "engine.txt", "nlu injected");
            if (fail) return std::unexpected(Error("injection failed"));
            return {};
        };
    }
};

TEST(InjectCommand, BackupPathTakesTheAssistantNameWithTheSuffix) {
    struct Case {
        const char* root;
        const char* suffix;
        const char* backup;
    };
    for (const Case& c : {Case{"/usr/share/vokra/assistant", "bk", "/home/user/assistant.bk"},
                          Case{"/x/assistant.old", "bk", "/home/user/assistant.bk"},
                          Case{"/x/.assistant", "bk", "/home/user/.assistant.bk"},
                          Case{"/x/assistant.", "save", "/home/user/assistant.save"},
                          Case{"/x/assistant/", "bk", "/home/user/assistant.bk"}})
        EXPECT_EQ(assistant_backup_path("/home/user", c.root, c.suffix), fs::path(c.backup)) << c.root;
}

TEST(InjectCommand, InjectsInPlaceAfterReplacingTheBackup) {
    vokra::testing::ScratchDir dir;
    auto assistant = make_assistant(dir / "assistant");
    write_file(dir / "request.json", kRequest);
    write_file(dir / "work" / "assistant.bk" / "stale.txt", "from an earlier run");
    struct stat before {};
    ASSERT_EQ(::stat(assistant.root_path.c_str(), &before), 0);
    Recorder r;
    InDir in(dir / "work");
    auto done = inject_command(assistant, dir / "g2p", {"bk", (dir / "request.json").string()}, r.injector());
    ASSERT_TRUE(done) << done.error().display();
    EXPECT_EQ(read_file(dir / "assistant" / "asr" / "model.txt"), "asr injected");
    EXPECT_EQ(read_file(dir / "assistant" / "nlu_engine" / "engine.txt"), "nlu injected");
    // The backup holds the assistant as it was, and only that.
    EXPECT_EQ(read_file(dir / "work" / "assistant.bk" / "asr" / "model.txt"), "asr v0");
    EXPECT_FALSE(fs::exists(dir / "work" / "assistant.bk" / "stale.txt"));
    // Nothing is left beside the models, and the assistant keeps its stamp.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "assistant")) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"asr", "assistant.json", "nlu_engine"}));
    struct stat after {};
    ASSERT_EQ(::stat(assistant.root_path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST(InjectCommand, AFailedInjectionLeavesTheModelsAsTheyWere) {
    vokra::testing::ScratchDir dir;
    auto assistant = make_assistant(dir / "assistant");
    write_file(dir / "request.json", kRequest);
    Recorder r;
    r.fail = true;
    auto done = inject_command(assistant, dir / "g2p", {"", (dir / "request.json").string()}, r.injector());
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message(), "injection failed");
    EXPECT_EQ(r.calls, 1);
    EXPECT_NE(r.asr, assistant.asr);  // it worked on a copy
    EXPECT_EQ(read_file(dir / "assistant" / "asr" / "model.txt"), "asr v0");
    EXPECT_EQ(read_file(dir / "assistant" / "nlu_engine" / "engine.txt"), "nlu v0");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "assistant")) ++entries;
    EXPECT_EQ(entries, 3u);
}

TEST(InjectCommand, NeverRemovesTheAssistantAsItsOwnBackup) {
    vokra::testing::ScratchDir dir;
    // Run from the parent of an assistant named like its backup, directly and
    // through a link to it.
    auto assistant = make_assistant(dir / "assistant.bk");
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "assistant.bk", dir / "elsewhere" / "assistant.bk");
    write_file(dir / "request.json", kRequest);
    struct Case {
        fs::path cwd;
        fs::path root;
    };
    for (const Case& c : {Case{dir.path(), dir / "assistant.bk"}, Case{dir.path(), dir / "elsewhere" / "assistant.bk"}}) {
        SCOPED_TRACE(c.root.string());
        auto a = assistant;
        a.root_path = c.root;
        Recorder r;
        InDir in(c.cwd);
        auto done = inject_command(a, dir / "g2p", {"bk", (dir / "request.json").string()}, r.injector());
        ASSERT_FALSE(done);
        EXPECT_NE(done.error().message().find("is the assistant directory"), std::string::npos);
        EXPECT_EQ(r.calls, 0);
        EXPECT_EQ(read_file(dir / "assistant.bk" / "asr" / "model.txt"), "asr v0");
    }
    // A link at the backup path is only a link: it is replaced by the backup.
    Recorder r;
    InDir in(dir / "elsewhere");
    auto done = inject_command(assistant, dir / "g2p", {"bk", (dir / "request.json").string()}, r.injector());
    ASSERT_TRUE(done) << done.error().display();
    EXPECT_FALSE(fs::is_symlink(dir / "elsewhere" / "assistant.bk"));
    EXPECT_EQ(read_file(dir / "elsewhere" / "assistant.bk" / "asr" / "model.txt"), "asr v0");
    EXPECT_EQ(read_file(dir / "assistant.bk" / "asr" / "model.txt"), "asr injected");
}

TEST(InjectCommand, RequestFileAndBackupFailures) {
    vokra::testing::ScratchDir dir;
    auto assistant = make_assistant(dir / "assistant");
    fs::create_directories(dir / "work");
    write_file(dir / "two-values.json", R"({"operations":[]} {"operations":[]})");
    write_file(dir / "request.json", kRequest);
    write_file(dir / "bad-name.json", R"({"operations":[["add",{"../../etc":["x"]}]]})");
    write_file(dir / "work" / "file-in-the-way.bk", "a file");
    struct Case {
        const char* name;
        std::string suffix;
        std::string request;
        fs::path cwd;
        std::string error;
    };
    const Case cases[] = {
        {"missing request", "bk", "missing.json", dir / "work", "can't open injection request file at path missing.json"},
        {"two values", "", (dir / "two-values.json").string(), dir / "work",
         "can't parse injection request file at path " + (dir / "two-values.json").string()},
        {"entity name as a path", "", (dir / "bad-name.json").string(), dir / "work",
         "invalid entity name \"../../etc\" in injection request"},
        {"backup inside the assistant", "bk", (dir / "two-values.json").string(), dir / "assistant" / "asr",
         "backup failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        InDir in(c.cwd);
        auto done = inject_command(assistant, dir / "g2p", {c.suffix, c.request}, r.injector());
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error().message(), c.error);
        EXPECT_EQ(r.calls, 0);
    }
    EXPECT_TRUE(fs::exists(dir / "work" / "assistant.bk"));  // made before the missing request was noticed
    // A regular file at the backup path is not replaced.
    auto a = assistant;
    a.root_path = dir / "file-in-the-way";
    Recorder r;
    InDir in(dir / "work");
    auto done = inject_command(a, dir / "g2p", {"bk", (dir / "request.json").string()}, r.injector());
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message(), std::error_code(ENOTDIR, std::system_category()).message());
    EXPECT_EQ(test::read_file(dir / "work" / "file-in-the-way.bk"), "a file");
}

TEST(InjectCommand, AnAssistantWithoutSpeechModelInjectsTheEngineOnly) {
    vokra::testing::ScratchDir dir;
    vokra::common::log::Capture log;
    auto assistant = make_assistant(dir / "assistant");
    assistant.asr.reset();
    write_file(dir / "request.json", kRequest);
    Recorder r;
    auto done = inject_command(assistant, dir / "no-g2p", {"", (dir / "request.json").string()}, r.injector());
    ASSERT_TRUE(done) << done.error().display();
    EXPECT_FALSE(r.asr);
    EXPECT_TRUE(log.contains("extension is empty skip backup"));
    EXPECT_EQ(read_file(dir / "assistant" / "nlu_engine" / "engine.txt"), "nlu injected");
}

}  // namespace
}  // namespace vokra::injection
