// The program's command line, settings and clean command, run as a process.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "vokra/common/cli/injections.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;

// A file that is missing or empty gives an empty string, not an error, so a check that looks for
// some text in it fails with an empty excerpt.
std::string read_file(const fs::path& p) {
    std::ostringstream out;
    out << std::ifstream(p).rdbuf();
    return out.str();
}

// Parent folders are made first because an output stream creates the file but not the folders
// above it. Existing text is replaced, and the temporary stream closes at the end of its
// statement, so the text is on disk before a program is started on it.
void write_file(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// The status is optional so that a run without an exit status compares unequal to any expected
// number and fails the check, rather than passing as 0.
struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
};

struct Program : ::testing::Test {
    vokra::testing::ScratchDir dir;
    fs::path injections;  // the assistant's injections folder

    // GoogleTest calls this before the test body, and the keep-count test calls it again for its
    // next case. That works because the files are simply rewritten and folders that already exist
    // are accepted.
    void SetUp() override {
        // This assistant is enough to be loaded and dated, but its speech model folder holds just
        // a dummy file. Tests that reach the loading of the model count on the refusal this
        // brings.
        write_file(dir / "assistant" / "assistant.json", "{}");
        write_file(dir / "assistant" / "asr" / "x", "");
        // The folder is worked out by the library from the assistant and the user directory, so
        // the tests hold no copy of its naming rule. Both results are dereferenced unchecked, so
        // the assistant files must be written before this line.
        injections = *cli::current_injections_dir(
            cli::new_injection_context(*cli::Assistant::load(dir / "assistant"), dir / "user"));
        // Gives inj_20190101T000000000000000 to inj_20190104T000000000000000. Four is one more
        // than the default keep count of three, so a plain clean has exactly one folder to remove.
        for (int day = 1; day <= 4; ++day)
            fs::create_directories(injections / ("inj_2019010" + std::to_string(day) + "T000000000000000"));
    }

    // The program with the scratch assistant and user directory, and the
    // configuration file "config.toml" (absent unless a test writes it).
    Outcome run(std::vector<std::string> args, const std::string& user = "user") {
        // The fixture's own options come first and the test's arguments last, so a subcommand in
        // `args` follows -c, -a and -u. `user` is taken relative to the scratch folder and need
        // not exist.
        std::vector<std::string> argv{VOKRA_INJECTION_BINARY, "-c", (dir / "config.toml").string(), "-a",
                                      (dir / "assistant").string(), "-u", (dir / user).string()};
        argv.insert(argv.end(), args.begin(), args.end());
        auto child = vokra::testing::ChildProcess::spawn(argv, dir / "out.txt", dir / "err.txt");
        Outcome r;
        // The output files are read after the wait, once the program has had its time to finish
        // writing. The limit keeps a hanging program from blocking the whole test run.
        r.status = child.wait_for(std::chrono::seconds(60));
        r.out = read_file(dir / "out.txt");
        r.err = read_file(dir / "err.txt");
        return r;
    }

    // The iterator throws when the folder is missing, so this suits the cases where the folder
    // itself stays, such as a keep count of 0. After a clean with --all on the same user directory
    // it cannot be used.
    std::size_t injections_left() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(injections)) ++n;
        return n;
    }
};

TEST_F(Program, HelpVersionAndCommandLineErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // a text of the standard output
    };
    // An empty `out` is found at position 0 of any output, so those rows check the exit status
    // alone.
    const Case cases[] = {
        {{"--help"}, 0, "A CLI tool to manage words injection into Vokra ASR models"},
        {{"-h"}, 0, "-n,--keep-nfirst NFIRST"},
        {{"inject", "--help"}, 0, "Run an injection on a given model"},
        {{"-V"}, 0, "vokra-injection 1.2.1 (0.63.2)"},
        {{"inject"}, 1, ""},                                   // the request file is required
        {{"clean", "--keep-nfirst", "2"}, 0, ""},              // the program's options after the subcommand too
        {{"--no-such-option"}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << "[" << c.out << "] in [" << r.out << "]";
    }
}

// The program's options before or after its subcommand, and the
// subcommand's own before its name.
TEST_F(Program, OptionsWhereAUserPutsThem) {
    // The request is valid JSON with an empty list of operations, so the refusals expected below
    // come from the model and not from the request.
    write_file(dir / "request.json", R"({"operations":[]})");
    const std::string assistant = (dir / "assistant").string();
    const std::string user = (dir / "user").string();
    const std::string config = (dir / "config.toml").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::size_t kept;   // injections left, after a clean
        std::string error;  // a text of the standard error
    };
    // The first three rows succeed and leave as many injections as their count, or none with
    // --all. The two inject rows fail and must leave the four folders untouched.
    const Case cases[] = {
        {{"clean", "-a", assistant, "-u", user, "-n", "1"}, 0, 1, ""},
        {{"--all", "clean", "-a", assistant, "-u", user}, 0, 0, ""},
        {{"-n", "2", "clean", "--user-dir", user, "--assistant=" + assistant}, 0, 2, ""},
        // The assistant's model is incomplete: the refusal names the assistant given after the request.
        {{"inject", (dir / "request.json").string(), "-a", assistant, "-i", ""}, 1, 4,
         "Missing following file(s) [\"" + assistant},
        {{"-i", "", "inject", (dir / "request.json").string(), "--assistant", assistant}, 1, 4,
         "Missing following file(s) [\"" + assistant},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // The case before may have removed some folders or the whole root, so the user directory
        // is built anew. Without this, a clean keeping 2 after one keeping 0 would find nothing to
        // keep.
        fs::remove_all(dir / "user");
        for (int day = 1; day <= 4; ++day)
            fs::create_directories(injections / ("inj_2019010" + std::to_string(day) + "T000000000000000"));
        // The arguments are put together here and not through run(), which would already give -a
        // and -u ahead of the subcommand and hide whether they are accepted after it.
        std::vector<std::string> argv{VOKRA_INJECTION_BINARY, "-c", config};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto child = vokra::testing::ChildProcess::spawn(argv, dir / "out.txt", dir / "err.txt");
        const auto status = child.wait_for(std::chrono::seconds(60));
        const std::string err = read_file(dir / "err.txt");
        EXPECT_EQ(status, std::optional<int>(c.status)) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // With --all the folder itself is gone. The error code then ends the loop before its first
        // step and the count stays 0, where the throwing form in injections_left() would abort the
        // test.
        std::size_t kept = 0;
        std::error_code ec;
        for (auto it = fs::directory_iterator(injections, ec); !ec && it != fs::directory_iterator(); ++it) ++kept;
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(Program, TheServiceDoesNotStartWithoutAnAssistant) {
    const fs::path missing = dir / "no-assistant";
    // No subcommand is given, which makes the program run as the service.
    auto child = vokra::testing::ChildProcess::spawn({VOKRA_INJECTION_BINARY, "-c", (dir / "config.toml").string(),
                                                      "-a", missing.string(), "-u", (dir / "user").string(), "--mqtt",
                                                      "127.0.0.1:1"},
                                                     dir / "out.txt", dir / "err.txt");
    // The status the unit is not restarted on: starting again changes nothing.
    EXPECT_EQ(child.wait_for(std::chrono::seconds(60)), 3);
    const std::string err = read_file(dir / "err.txt");
    // The three texts are looked for separately, so their order and the words between them may
    // change without breaking the test. The last one ties the message to the path that was given.
    EXPECT_NE(err.find("cannot start without an assistant"), std::string::npos) << err;
    EXPECT_NE(err.find("no speech model nor language-understanding engine to inject into"), std::string::npos) << err;
    EXPECT_NE(err.find(missing.string()), std::string::npos) << err;
}

// The rows fix the order of precedence: the command line, then [vokra-injection], then
// [vokra-common], then the default of 3. A value that loses is not even parsed: "x" in the common
// section does no harm when the own section says 2.
TEST_F(Program, KeepCountFromTheCommandLineTheConfigurationOrTheDefault) {
    struct Case {
        const char* name;
        std::string config;
        std::vector<std::string> args;
        int status;
        std::size_t left;   // injections left after the clean command
        std::string error;  // a text of the standard error
    };
    // A refused count must stop the program before anything is removed, so the rows with status 1
    // expect the four folders still there. 4294967296 is one above the largest 32-bit unsigned
    // number, and the smallest count that is too large.
    const Case cases[] = {
        {"default", "", {"clean"}, 0, 3, ""},
        {"plus sign", "", {"-n", "+1", "clean"}, 0, 1, ""},
        {"zero", "", {"--keep_nfirst", "0", "clean"}, 0, 0, ""},
        {"own section", "[vokra-injection]\nkeep_nfirst = \"2\"\n", {"clean"}, 0, 2, ""},
        {"common section", "[vokra-common]\nkeep_nfirst = \"1\"\n", {"clean"}, 0, 1, ""},
        {"own section first", "[vokra-common]\nkeep_nfirst = \"x\"\n[vokra-injection]\nkeep_nfirst = \"2\"\n", {"clean"}, 0, 2, ""},
        {"command line first", "[vokra-injection]\nkeep_nfirst = \"x\"\n", {"-n", "1", "clean"}, 0, 1, ""},
        {"too large", "", {"-n", "4294967296", "clean"}, 1, 4, "Failed to parse 4294967296"},
        {"letters", "", {"-n", "abc", "clean"}, 1, 4,
         "Invalid value for the option `keep_nfirst`\n -> caused by: Failed to parse abc: a whole number from 0 to "
         "4294967295 is expected"},
        {"lone plus", "", {"-n", "+", "clean"}, 1, 4, "Failed to parse +"},
        {"empty", "", {"-n", "", "clean"}, 1, 4, "Failed to parse : a whole number"},
        {"minus", "", {"-n", "-1", "clean"}, 1, 4, "Failed to parse -1"},
        {"bad count with inject", "", {"-n", "abc", "inject", "request.json"}, 1, 4, "Failed to parse abc"},
        {"bad count in the configuration", "[vokra-injection]\nkeep_nfirst = \"abc\"\n", {"clean"}, 1, 4,
         "Invalid value for the option `keep_nfirst`\n -> caused by: Failed to parse abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up once for the test, not for each row, so the folders removed by the
        // row before are put back here. A row expecting 4 after one that left 1 would fail
        // otherwise.
        SetUp();
        // Takes away the configuration of the row before, so that a row with an empty `config`
        // really runs without a file. Removing a file that is not there is no error.
        fs::remove(dir / "config.toml");
        if (!c.config.empty()) write_file(dir / "config.toml", c.config);
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(injections_left(), c.left);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

TEST_F(Program, CleanAll) {
    // The injections root missing: nothing to clean.
    Outcome missing = run({"clean", "--all"}, "nobody");
    EXPECT_EQ(missing.status, 0) << missing.err;
    // Cleaning must not create the user directory as a side effect.
    EXPECT_FALSE(fs::exists(dir / "nobody"));

    // The root as a link: the link goes, its target stays.
    fs::create_directories(dir / "linked-user");
    // The link points at the fixture's real injections root, so removing through the link would
    // show as lost folders in the count below.
    fs::create_directory_symlink(dir / "user" / "injections", dir / "linked-user" / "injections");
    Outcome linked = run({"clean", "--all"}, "linked-user");
    EXPECT_EQ(linked.status, 0) << linked.err;
    // The status of the link itself is asked for. A plain exists() follows the link, so a link
    // left behind with its target gone would pass for removed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "linked-user" / "injections")));
    EXPECT_EQ(injections_left(), 4u);

    // The same command on a real folder removes the root with its contents, unlike the linked case
    // above.
    Outcome all = run({"clean", "--all"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_FALSE(fs::exists(dir / "user" / "injections"));
}

TEST_F(Program, CleanRemovesOtherAssistantsInjectionsAndStopsAtTheFirstFailure) {
    // A folder beside the assistant's own, under another date, stands for the injections of a
    // different assistant. It goes whole, while the assistant's own four are cut to the default
    // three.
    fs::create_directories(dir / "user" / "injections" / "20000101T000000000000000" / "inj_20000101T000000000000000");
    Outcome r = run({"clean"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(injections_left(), 3u);
    EXPECT_FALSE(fs::exists(dir / "user" / "injections" / "20000101T000000000000000"));
    // Nothing to clean, with no injections root or no folder of the
    // assistant in it: done.
    fs::create_directories(dir / "other-user" / "injections" / "20000101T000000000000000");
    // The first user has no directory and the second has another assistant's folder alone. Having
    // nothing of one's own to clean counts as success in both, and the foreign folder is still
    // removed, as checked after the loop.
    for (const char* user : {"nobody", "other-user"}) {
        Outcome none = run({"clean"}, user);
        EXPECT_EQ(none.status, 0) << user << ": " << none.err;
    }
    EXPECT_FALSE(fs::exists(dir / "other-user" / "injections" / "20000101T000000000000000"));
    // An injections root that cannot be listed: the first step fails, the
    // second does not run.
    write_file(dir / "file-user" / "injections", "not a folder");
    Outcome failed = run({"clean"}, "file-user");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("failed to clean old injections dirs"), std::string::npos) << failed.err;
    // Each step has its own error text, so the absence of this one tells that the second step was
    // not reached.
    EXPECT_EQ(failed.err.find("failed to clean current assistant injections dirs"), std::string::npos);
}

TEST_F(Program, SpeechModelPathFromTheModelOptionOrTheConfiguration) {
    write_file(dir / "request.json", R"({"operations":[]})");
    struct Case {
        const char* name;
        std::string config;
        std::vector<std::string> args;
        std::string model;  // the folder the failing load names
    };
    // The load fails in each row, and the path named in the error reveals which setting won: the
    // assistant's own model by default, the configuration over that, and the -m option over both.
    const Case cases[] = {
        {"assistant", "", {}, "Missing following file(s) [\"" + (dir / "assistant").string()},
        {"common section", "[vokra-common]\nasr_model = \"" + (dir / "from-config").string() + "\"\n", {},
         (dir / "from-config").string()},
        {"model option", "[vokra-common]\nasr_model = \"" + (dir / "from-config").string() + "\"\n",
         {"-m", (dir / "from-option").string()}, (dir / "from-option").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "config.toml");
        if (!c.config.empty()) write_file(dir / "config.toml", c.config);
        std::vector<std::string> args = c.args;
        // The subcommand goes after the row's arguments, so -m stands before it as an option of
        // the program.
        args.insert(args.end(), {"inject", "-i", "", (dir / "request.json").string()});
        Outcome r = run(args);
        EXPECT_EQ(r.status, 1);
        // The assistant's own model is incomplete; the others are missing.
        EXPECT_NE(r.err.find(c.model), std::string::npos) << r.err;
    }
}

// Settings that could only fail end the service at start, before the
// broker is tried (none listens at the address given), naming the setting
// and the path.
TEST_F(Program, ServiceStartUpFailures) {
    // A regular file where a parent folder is needed: making "in-the-way/user" fails with "Not a
    // directory", even for a user with full rights.
    write_file(dir / "in-the-way", "");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string config;
        std::string user;
        std::string error;
    };
    const Case cases[] = {
        {"unsupported bus", {"--bus", "redis"}, "", "user", "Unsupported bus type: redis"},
        {"missing asr_model", {}, "[vokra-injection]\nasr_model = \"" + (dir / "none").string() + "\"\n", "user",
         "Invalid value for the option `asr_model`\n -> caused by: \"" + (dir / "none").string() +
             "\" is no directory: not found"},
        {"missing nlu_engine", {}, "[vokra-common]\nnlu_engine = \"" + (dir / "none").string() + "\"\n", "user",
         "Invalid value for the option `nlu_engine`"},
        {"missing model", {"-m", (dir / "none").string()}, "", "user", "Invalid value for the option `model`"},
        {"negative keep_nfirst", {}, "[vokra-injection]\nkeep_nfirst = \"-1\"\n", "no-such-assistant-read-first",
         "Invalid value for the option `keep_nfirst`"},
        {"user dir that cannot be made", {}, "", "in-the-way/user",
         "The user directory \"" + (dir / "in-the-way/user").string() +
             "\" (setting `user_dir`, option -u) cannot be used\n -> caused by: it cannot be made: Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "config.toml");
        if (!c.config.empty()) write_file(dir / "config.toml", c.config);
        std::vector<std::string> args = c.args;
        // With no subcommand the program starts as the service. The status is 1 here, apart from
        // the 3 that a missing assistant gives.
        args.insert(args.end(), {"--mqtt", "127.0.0.1:1", "-v"});
        Outcome r = run(args, c.user);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // The setting must be refused before any word of connecting reaches the log, which is what
        // shows that the broker was not tried.
        EXPECT_EQ(r.err.find("connect"), std::string::npos) << r.err;
    }
}

}  // namespace
