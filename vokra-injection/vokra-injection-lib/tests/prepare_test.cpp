/*
 * Runs prepare_injection on real folders in a scratch directory and reads the folders back to
 * judge the result. Appending adds a word to each copied model, so a model's text tells which
 * injections it has passed through; Failing returns a given error, to show what stays on disk
 * afterwards. The Prepared fixture gives a test its own assistant and injections root, while the
 * tests outside it build what they need themselves.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "injection_support.hpp"
#include "vokra/injection/prepare.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace vokra::injection {
namespace {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
using injection_test::make_assistant;
using injection_test::read_file;
using injection_test::write_file;
using vokra::common::Error;

// The names in a folder, sorted; none when it cannot be listed.
std::vector<std::string> sorted_names_in(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code a folder that can't be opened gives an end iterator instead of throwing,
    // so a test may ask about a folder already removed. The listing order is unspecified, hence
    // the sort.
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A step that appends to the copied models, as an injection does.
struct Appending final : InjectionStep {
    // The vector is borrowed and may be null; it must outlive the step.
    explicit Appending(std::string text, std::vector<cli::Injection>* seen = nullptr)
        : text(std::move(text)), seen(seen) {}
    common::Result<void> inject_into(const cli::Injection& injection) const override {
        if (seen) seen->push_back(injection);
        // The old text is read while the arguments are evaluated, before write_file truncates the
        // file: "asr v0" with the text "one" becomes "asr v0 one".
        write_file(injection.asr_dir() / "model.txt", read_file(injection.asr_dir() / "model.txt") + " " + text);
        // write_file creates parent folders, so without this check the step itself would make an
        // engine folder for an assistant that has none.
        if (fs::exists(injection.nlu_engine_dir()))
            write_file(injection.nlu_engine_dir() / "engine.txt",
                       read_file(injection.nlu_engine_dir() / "engine.txt") + " " + text);
        return {};
    }
    std::string text;
    std::vector<cli::Injection>* seen;
};

// A step that fails with the given error.
struct Failing final : InjectionStep {
    explicit Failing(Error error) : error(std::move(error)) {}
    common::Result<void> inject_into(const cli::Injection&) const override { return std::unexpected(error); }
    Error error;
};

struct Prepared : ::testing::Test {
    vokra::testing::ScratchDir dir;
    // Declared after dir because its initialiser uses it; members are initialised in declaration
    // order.
    cli::InjectionContext context = cli::new_injection_context(make_assistant(dir / "assistant"), dir / "user");
    fs::path assistant_dir() const { return *cli::current_injections_dir(context); }
    // Only the root is made here; the assistant's own folder below it is left to
    // prepare_injection.
    void SetUp() override { fs::create_directories(context.injections_root); }
};

TEST_F(Prepared, EachInjectionStartsFromTheNewestAndAppearsByOneRename) {
    std::vector<cli::Injection> seen;
    const auto before = std::chrono::system_clock::now();
    auto first = prepare_injection(context.injections_root, context, Appending("one", &seen));
    ASSERT_TRUE(first) << first.error().display();
    ASSERT_EQ(seen.size(), 1u);
    // The step works in a temporary folder that never reads as an injection.
    const std::string tmp_name = seen[0].root_dir.filename().string();
    // The dot and twelve characters after the stamp set the working name apart from a finished
    // one, which ends at the stamp.
    EXPECT_TRUE(std::regex_match(tmp_name, std::regex(R"(inj_\d{8}T\d{15}\.[A-Za-z0-9]{12})"))) << tmp_name;
    EXPECT_FALSE(cli::injection_date_of(seen[0].root_dir));
    EXPECT_EQ(seen[0].date, first->date);
    EXPECT_GE(first->date, before);
    // A single entry, named by the date alone, shows that the temporary folder was renamed and not
    // copied.
    EXPECT_EQ(sorted_names_in(assistant_dir()), std::vector<std::string>{"inj_" + cli::format_date_stamp(first->date)});
    EXPECT_EQ(read_file(first->asr_dir() / "model.txt"), "asr v0 one");
    EXPECT_EQ(read_file(first->nlu_engine_dir() / "engine.txt"), "nlu v0 one");

    // The copy now starts from the first injection, not from the assistant: "asr v0 one" gains "
    // two".
    auto second = prepare_injection(context.injections_root, context, Appending("two"));
    ASSERT_TRUE(second) << second.error().display();
    EXPECT_EQ(read_file(second->asr_dir() / "model.txt"), "asr v0 one two");
    EXPECT_EQ(read_file(second->nlu_engine_dir() / "engine.txt"), "nlu v0 one two");
    EXPECT_EQ(read_file(first->asr_dir() / "model.txt"), "asr v0 one");  // earlier injections are never changed
    EXPECT_EQ(read_file(dir / "assistant" / "asr" / "model.txt"), "asr v0");
    EXPECT_EQ(cli::last_injection(assistant_dir())->root_dir, second->root_dir);
}

TEST_F(Prepared, AFailedStepLeavesNothingBehind) {
    auto failed =
        prepare_injection(context.injections_root, context, Failing(Error("step failed", Error("the cause"))));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().display(), "step failed -> caused by: the cause");
    // The assistant's folder was made for this injection: it goes too.
    EXPECT_TRUE(sorted_names_in(context.injections_root).empty());

    // This time an earlier injection shares the folder, so the failure may remove its own
    // temporary folder but not the parent.
    ASSERT_TRUE(prepare_injection(context.injections_root, context, Appending("one")));
    ASSERT_FALSE(prepare_injection(context.injections_root, context, Failing(Error("step failed"))));
    EXPECT_EQ(sorted_names_in(assistant_dir()).size(), 1u);  // only the first injection
}

TEST_F(Prepared, ACopyFailureRemovesTheTemporaryFolder) {
    // Removed after the context loaded the assistant, which still names the folder, so the failure
    // comes while copying and the step never runs.
    fs::remove_all(dir / "assistant" / "asr");
    auto failed = prepare_injection(context.injections_root, context, Appending("x"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "Can't read source directory \"" + (dir / "assistant" / "asr").string() + "\"");
    EXPECT_TRUE(sorted_names_in(assistant_dir()).empty());
}

TEST_F(Prepared, ComponentsMissingFromTheNewestInjectionComeFromElsewhere) {
    vokra::common::log::Capture log;
    // An injection of an earlier tool: the model's files directly inside it.
    fs::create_directories(assistant_dir());
    // As the only injection it is also the newest. It has no asr folder, so its own files serve as
    // the speech model, and "old format" becomes "old format new".
    write_file(assistant_dir() / "inj_20190101T000000000000000" / "model.txt", "old format");
    auto made = prepare_injection(context.injections_root, context, Appending("new"));
    ASSERT_TRUE(made) << made.error().display();
    EXPECT_TRUE(log.contains("doesn't contain any asr directory"));
    EXPECT_EQ(read_file(made->asr_dir() / "model.txt"), "old format new");
    EXPECT_EQ(read_file(made->nlu_engine_dir() / "engine.txt"), "nlu v0 new");  // from the assistant
}

TEST(Prepare, AnAssistantWithoutEngineGetsNoEngineFolder) {
    vokra::testing::ScratchDir dir;
    vokra::common::log::Capture log;
    auto context = cli::new_injection_context(make_assistant(dir / "assistant", false), dir / "user");
    fs::create_directories(context.injections_root);
    std::vector<cli::Injection> seen;
    auto made = prepare_injection(context.injections_root, context, Appending("x", &seen));
    ASSERT_TRUE(made);
    EXPECT_TRUE(log.contains("can't find last model of the Nlu component, skipping copy"));
    // The path is given even when the folder doesn't exist, so a step has to test for it before
    // use.
    EXPECT_EQ(seen.at(0).nlu_engine_dir(), seen.at(0).root_dir / "nlu_engine");
    EXPECT_FALSE(fs::exists(made->nlu_engine_dir()));
}

// All fifty calls share one prefix and the set drops duplicates, so fifty names mean no folder was
// handed out twice. A missing parent is an error and isn't created.
TEST(Prepare, TemporaryFoldersAreFreshAndMadeOneLevelOnly) {
    vokra::testing::ScratchDir dir;
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        auto made = create_temporary_folder(dir.path(), "inj_x");
        ASSERT_TRUE(made);
        names.insert(made->filename().string());
    }
    EXPECT_EQ(names.size(), 50u);
    auto missing = create_temporary_folder(dir / "missing", "inj_x");
    ASSERT_FALSE(missing);
}

TEST_F(Prepared, AFolderThatCannotBeMadeIsNamed) {
    // A file where the assistant's injections folder belongs: nothing can be made below it.
    write_file(assistant_dir(), "not a folder");
    auto prepared = prepare_injection(context.injections_root, context, Appending("one"));
    ASSERT_FALSE(prepared);
    const std::string message = prepared.error().display();
    // Only the start is compared, since the rest of the name holds the date and a random suffix.
    EXPECT_TRUE(message.starts_with("can't create folder \"" + (assistant_dir() / "inj_").string())) << message;
    // The reason is taken from the system for ENOTDIR, as its wording differs between platforms.
    EXPECT_NE(message.find(std::error_code(ENOTDIR, std::system_category()).message()), std::string::npos) << message;
}

}  // namespace
}  // namespace vokra::injection
