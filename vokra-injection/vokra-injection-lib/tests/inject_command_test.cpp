#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <set>
#include <thread>

#include "injection_support.hpp"
#include "vokra/common/text.hpp"
#include "vokra/injection/inject_command.hpp"
#include "vokra/injection/lock.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/file_systems.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace vokra::injection {
namespace {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
using injection_test::make_assistant;
using injection_test::read_file;
using injection_test::write_file;
using vokra::common::Error;

constexpr const char* kRequest = R"({"operations":[["add",{"room":["hall"]}]],"unknown":1})";

// Runs in `dir` as the working directory.
struct InDir {
    explicit InDir(const fs::path& dir) : before(fs::current_path()) { fs::current_path(dir); }
    ~InDir() { fs::current_path(before); }
    fs::path before;
};

// An injector that writes a mark into the models it is given and records
// what it was given.
struct Recorder final : ModelInjector {
    // Atomic: a test reads it while a run waits for the assistant's lock in
    // another thread, a wait the thread sanitizer cannot see.
    mutable std::atomic<int> calls = 0;
    mutable std::optional<fs::path> asr, nlu;
    bool fail = false;
    common::Result<void> inject_in_place(const std::optional<fs::path>& a, const std::optional<fs::path>& n,
                                               const fs::path&,
                                               const tavrin::InjectionRequestMessage& request) const override {
        ++calls;
        asr = a;
        nlu = n;
        EXPECT_EQ(request.operations.at(0).values.at("room").at(0).value, "hall");
        if (a) write_file(*a / "model.txt", "asr injected");
        if (n) write_file(*n / "engine.txt", "nlu injected");
        if (fail) return std::unexpected(Error("injection failed"));
        return {};
    }
    const ModelInjector& injector() const { return *this; }
};

// An injector that kills its process while the models are being injected.
struct Dies final : ModelInjector {
    common::Result<void> inject_in_place(const std::optional<fs::path>&, const std::optional<fs::path>&,
                                               const fs::path&, const tavrin::InjectionRequestMessage&) const override {
        ::raise(SIGKILL);
        return {};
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
    EXPECT_EQ(r.calls.load(), 1);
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
        EXPECT_EQ(r.calls.load(), 0);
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
    write_file(dir / "long-name.json", R"({"operations":[["add",{")" + std::string(300, 'n') + R"(":["x"]}]]})");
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
        {"entity name too long to name a file", "", (dir / "long-name.json").string(), dir / "work",
         "invalid entity name \"" + std::string(40, 'n') + "\"... in injection request: longer than 255 bytes"},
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
        EXPECT_EQ(r.calls.load(), 0);
    }
    EXPECT_TRUE(fs::exists(dir / "work" / "assistant.bk"));  // made before the missing request was noticed
    // A regular file at the backup path is not replaced.
    auto a = assistant;
    a.root_path = dir / "file-in-the-way";
    Recorder r;
    InDir in(dir / "work");
    auto done = inject_command(a, dir / "g2p", {"bk", (dir / "request.json").string()}, r.injector());
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().display(), "backup path " + vokra::common::debug_quoted((dir / "work" / "file-in-the-way.bk").string()) +
                                          " is not a folder -> caused by: " +
                                          std::error_code(ENOTDIR, std::system_category()).message());
    EXPECT_EQ(injection_test::read_file(dir / "work" / "file-in-the-way.bk"), "a file");
}

// A disk that fills up while the backup is written: the command runs in a
// child process whose files may not grow beyond 16 KiB.
TEST(InjectCommand, ABackupThatCannotBeWrittenWholeLeavesTheAssistantAlone) {
    vokra::testing::ScratchDir dir;
    auto assistant = make_assistant(dir / "assistant");
    write_file(dir / "assistant" / "asr" / "large.bin", std::string(64 * 1024, 'x'));
    write_file(dir / "request.json", kRequest);
    write_file(dir / "work" / "assistant.bk" / "asr" / "model.txt", "the previous backup");
    const fs::path verdict = dir / "verdict.txt";

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails with EFBIG instead
        const rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Recorder r;
        InDir in(dir / "work");
        auto done = inject_command(assistant, dir / "g2p", {"bk", (dir / "request.json").string()}, r.injector());
        write_file(verdict, done ? "done" : done.error().display() + (r.calls.load() ? " (injected)" : ""));
        ::_exit(done ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << read_file(verdict);
    const std::string message = read_file(verdict);
    EXPECT_TRUE(message.starts_with("backup failed -> caused by: can't copy ")) << message;
    EXPECT_NE(message.find("large.bin"), std::string::npos) << message;
    EXPECT_EQ(message.find("(injected)"), std::string::npos) << message;
    EXPECT_EQ(read_file(dir / "assistant" / "asr" / "model.txt"), "asr v0");
    EXPECT_EQ(read_file(dir / "assistant" / "nlu_engine" / "engine.txt"), "nlu v0");
    // The previous backup is left as it was, and the failed copy is gone.
    EXPECT_EQ(read_file(dir / "work" / "assistant.bk" / "asr" / "model.txt"), "the previous backup");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "work")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"assistant.bk"});
}

std::vector<std::string> hidden_in(const fs::path& dir);

// The speech model and the engine are put in place together: when the
// engine cannot be (here it went away meanwhile), the speech model is put
// back as it was, and the next run injects both.
TEST(InjectCommand, ModelsArePutInPlaceTogetherOrNotAtAll) {
    vokra::testing::ScratchDir dir;
    auto assistant = make_assistant(dir / "assistant");
    write_file(dir / "request.json", kRequest);
    struct EngineGoes final : ModelInjector {
        fs::path engine;
        common::Result<void> inject_in_place(const std::optional<fs::path>& a, const std::optional<fs::path>& n,
                                                   const fs::path&, const tavrin::InjectionRequestMessage&) const override {
            write_file(*a / "model.txt", "asr injected");
            write_file(*n / "engine.txt", "nlu injected");
            fs::rename(engine, engine.string() + ".away");
            return {};
        }
    } goes;
    goes.engine = *assistant.nlu_engine;
    auto done = inject_command(assistant, dir / "g2p", {"", (dir / "request.json").string()}, goes);
    ASSERT_FALSE(done);
    EXPECT_NE(done.error().message().find("can't swap"), std::string::npos) << done.error().display();
    EXPECT_EQ(read_file(dir / "assistant" / "asr" / "model.txt"), "asr v0");
    EXPECT_EQ(hidden_in(assistant.root_path), std::vector<std::string>{});

    fs::rename(goes.engine.string() + ".away", goes.engine);
    Recorder r;
    ASSERT_TRUE(inject_command(assistant, dir / "g2p", {"", (dir / "request.json").string()}, r.injector()));
    EXPECT_EQ(read_file(dir / "assistant" / "asr" / "model.txt"), "asr injected");
    EXPECT_EQ(read_file(dir / "assistant" / "nlu_engine" / "engine.txt"), "nlu injected");
}

// A second run on the assistant waits for the first: nothing of it happens
// (not even its backup) until the lock is released.
TEST(InjectCommand, ARunWaitsForTheRunHoldingTheAssistant) {
    vokra::testing::ScratchDir dir;
    auto assistant = make_assistant(dir / "assistant");
    write_file(dir / "request.json", kRequest);
    fs::create_directories(dir / "work");
    vokra::common::log::Capture log("warn");
    std::optional<AssistantLock> held(*AssistantLock::take(assistant));
    Recorder r;
    common::Result<void> done;
    std::thread run([&] {
        InDir in(dir / "work");
        done = inject_command(assistant, dir / "g2p", {"bk", (dir / "request.json").string()}, r.injector());
    });
    EXPECT_TRUE(log.wait_for("another injection run is using the assistant"));
    EXPECT_EQ(r.calls.load(), 0);
    EXPECT_FALSE(fs::exists(dir / "work" / "assistant.bk"));
    held.reset();
    run.join();
    ASSERT_TRUE(done) << done.error().display();
    EXPECT_EQ(read_file(dir / "assistant" / "asr" / "model.txt"), "asr injected");
}

// The assistant folder's modification time, which names its injections folder.
timespec mtime_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_mtim;
}

std::vector<std::string> hidden_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(".")) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the inject command in a child process that is killed while the models
// are being injected, after their staging copies were made.
void inject_and_get_killed(const cli::Assistant& assistant, const fs::path& request) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        (void)inject_command(assistant, "g2p", {"", request.string()}, Dies{});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(InjectCommand, AKilledRunIsUndoneByTheNextRunOrByClean) {
    vokra::testing::ScratchDir dir;
    auto assistant = make_assistant(dir / "assistant");
    write_file(dir / "request.json", kRequest);
    const timespec dated{1546300800, 123456789};  // 2019-01-01, the assistant's stamp
    const timespec times[2] = {dated, dated};
    ASSERT_EQ(::utimensat(AT_FDCWD, assistant.root_path.c_str(), times, 0), 0);
    auto stamp_kept = [&] {
        const timespec now = mtime_of(assistant.root_path);
        return now.tv_sec == dated.tv_sec && now.tv_nsec == dated.tv_nsec;
    };
    const std::vector<std::string> nothing;

    // Recovered by the next run, which then injects.
    inject_and_get_killed(assistant, dir / "request.json");
    EXPECT_EQ(hidden_in(assistant.root_path).size(), 2u);  // the staging copies
    Recorder r;
    auto done = inject_command(assistant, dir / "g2p", {"", (dir / "request.json").string()}, r.injector());
    ASSERT_TRUE(done) << done.error().display();
    EXPECT_EQ(hidden_in(assistant.root_path), nothing);
    EXPECT_TRUE(stamp_kept());
    EXPECT_EQ(read_file(dir / "assistant" / "asr" / "model.txt"), "asr injected");

    // Recovered by what clean runs first, which injects nothing.
    inject_and_get_killed(assistant, dir / "request.json");
    EXPECT_FALSE(stamp_kept());
    ASSERT_TRUE(recover_interrupted_inject(assistant));
    EXPECT_EQ(hidden_in(assistant.root_path), nothing);
    EXPECT_TRUE(stamp_kept());

    // Staging copies left without a record (by earlier versions) go too; the stamp stays as it is.
    write_file(assistant.root_path / ".asr.inj.AbCdEf012345" / "model.txt", "stale");
    write_file(assistant.root_path / ".nlu_engine.inj.AbCdEf012345" / "engine.txt", "stale");
    ASSERT_EQ(::utimensat(AT_FDCWD, assistant.root_path.c_str(), times, 0), 0);
    ASSERT_TRUE(recover_interrupted_inject(assistant));
    EXPECT_EQ(hidden_in(assistant.root_path), nothing);
    EXPECT_TRUE(stamp_kept());
    EXPECT_EQ(read_file(dir / "assistant" / "asr" / "model.txt"), "asr injected");
}

// An injector that injects, then kills its process the n-th time it is
// told of the step.
struct DiesAt final : ModelInjector {
    DiesAt(SwapStep step, int nth) : step(step), nth(nth) {}
    SwapStep step;
    int nth;
    mutable int seen = 0;
    common::Result<void> inject_in_place(const std::optional<fs::path>& a, const std::optional<fs::path>& n,
                                         const fs::path&, const tavrin::InjectionRequestMessage&) const override {
        write_file(*a / "model.txt", "asr injected");
        write_file(*n / "engine.txt", "nlu injected");
        return {};
    }
    void reached(SwapStep s) const override {
        if (s == step && ++seen == nth) ::raise(SIGKILL);
    }
};

// Once its copies are whole a run is committed: killed anywhere among its
// swaps, it is finished by what runs next, the speech model and the engine
// both injected. On a file system without extended attributes too, where
// a record kept in one was no record at all.
TEST(InjectCommand, ARunKilledAnywhereAmongItsSwapsIsFinishedWithoutExtendedAttributes) {
    vokra::testing::ScratchDir dir;
    vokra::testing::FolderWithoutAttributes plain(dir / "plain");
    if (!plain.mounted()) GTEST_SKIP() << "no file system without extended attributes can be mounted here";
    auto assistant = make_assistant(plain.path() / "assistant");
    write_file(dir / "request.json", kRequest);
    const std::vector<std::string> nothing;
    struct Point {
        const char* name;
        SwapStep step;
        int nth;
    };
    const Point points[] = {{"journal written", SwapStep::Journaled, 1},
                            {"speech model swapped", SwapStep::Swapped, 1},
                            {"engine swapped", SwapStep::Swapped, 2},
                            {"former models removed", SwapStep::FormerRemoved, 1}};
    for (const Point& point : points) {
        SCOPED_TRACE(point.name);
        write_file(assistant.root_path / "asr" / "model.txt", "asr v0");
        write_file(assistant.root_path / "nlu_engine" / "engine.txt", "nlu v0");
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            (void)inject_command(assistant, dir / "g2p", {"", (dir / "request.json").string()},
                                 DiesAt(point.step, point.nth));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run was not killed at its step";
        EXPECT_TRUE(fs::is_regular_file(assistant.root_path / kSwapsJournal)) << "the committed swaps are not recorded";
        auto recovered = recover_interrupted_inject(assistant);
        ASSERT_TRUE(recovered) << recovered.error().display();
        EXPECT_TRUE(*recovered);
        EXPECT_EQ(read_file(assistant.root_path / "asr" / "model.txt"), "asr injected");
        EXPECT_EQ(read_file(assistant.root_path / "nlu_engine" / "engine.txt"), "nlu injected");
        EXPECT_EQ(hidden_in(assistant.root_path), nothing);
    }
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
