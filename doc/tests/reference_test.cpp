/*
 * Compares the reference pages and the settings file under etc/ with what the code produces or
 * accepts, so that a change made on one side alone fails a test. The ReferencePages tests
 * regenerate each page in memory from generated_parts() and compare the text, while the example
 * tests take fenced blocks out of a page and pass them to the library's own readers. Both tests of
 * example settings go through expect_settings_file_read, which reads from disk, so they first
 * write their text into a scratch directory. The source tree is only read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tavrin/messages/injection.hpp"
#include "vokra/asr/command_line.hpp"
#include "vokra/audio_server/command_line.hpp"
#include "vokra/common/cli/config.hpp"
#include "vokra/common/log.hpp"
#include "vokra/injection/command_line.hpp"
#include "vokra/injection/request.hpp"
#include "vokra/reference/reference.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
namespace json = vokra::common::json;
using vokra::reference::fenced_blocks;

// VOKRA_SOURCE_DIR comes from the build, and doc/ and etc/ are looked up below it.
const fs::path kSource = VOKRA_SOURCE_DIR;

// A file that cannot be opened gives an empty string and no error, so a test has to notice it, for
// instance by asserting that the text is not empty. Binary mode keeps the line endings as they are
// on disk, which the exact comparison of pages needs.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string page(std::string_view name) { return read_file(kSource / "doc" / name); }

TEST(ReferencePages, HoldWhatTheCodeGives) {
    auto parts = vokra::reference::generated_parts();
    // ASSERT leaves the test at once, which matters because *parts is dereferenced below.
    ASSERT_TRUE(parts) << parts.error().display();
    for (const std::string_view name : vokra::reference::kPages) {
        const std::string text = page(name);
        ASSERT_FALSE(text.empty()) << name;
        // The page's own text goes in and only the parts between its markers are replaced, so
        // prose written by hand cannot cause a difference.
        auto fresh = vokra::reference::regenerate(text, *parts);
        ASSERT_TRUE(fresh) << name << ": " << fresh.error().display();
        if (*fresh == text) continue;
        // The first line that differs, rather than two whole pages.
        std::istringstream want(*fresh), have(text);
        std::string want_line, have_line;
        int line = 0;
        while (true) {
            ++line;
            // Both streams are read before either result is tested, which keeps them on the same
            // line. If the code gives "a", "b" and the page holds just "a", the second round reads
            // "b" against the end of the page and stops with line at 2.
            const bool more_want = static_cast<bool>(std::getline(want, want_line));
            const bool more_have = static_cast<bool>(std::getline(have, have_line));
            // Reached when the lines agree and the texts still differ, as with "a\n" against "a",
            // where getline gives the same single line. The failure is still reported, with line
            // one past the last.
            if (!more_want && !more_have) break;
            if (more_want != more_have || want_line != have_line) break;
        }
        // A non-fatal failure, so the remaining pages are compared too.
        ADD_FAILURE() << "doc/" << name << " differs from what the code gives at line " << line << ":\n  page: "
                      << have_line << "\n  code: " << want_line
                      << "\nrun `vokra-reference doc` from the source tree and review the change";
    }
}

TEST(ReferencePages, EveryGeneratedPartIsOnAPage) {
    auto parts = vokra::reference::generated_parts();
    ASSERT_TRUE(parts) << parts.error().display();
    std::string all;
    // A part may stand on any of the pages, so they are joined before the search.
    for (const std::string_view name : vokra::reference::kPages) all += page(name);
    for (const auto& [name, text] : *parts)
        EXPECT_NE(all.find("<!-- generated: " + name + " -->"), std::string::npos) << name;
}

TEST(ReferencePages, RegenerationRefusesAPartNotClosedOrUnknown) {
    const std::map<std::string, std::string> parts{{"a", "new\n"}};
    // The accepted case keeps x, y and both markers and swaps "old" for "new". The second input
    // has no end marker; the third is closed but names b, which the map does not hold.
    EXPECT_EQ(vokra::reference::regenerate("x\n<!-- generated: a -->\nold\n<!-- end: a -->\ny\n", parts).value(),
              "x\n<!-- generated: a -->\nnew\n<!-- end: a -->\ny\n");
    EXPECT_FALSE(vokra::reference::regenerate("<!-- generated: a -->\nold\n", parts));
    EXPECT_FALSE(vokra::reference::regenerate("<!-- generated: b -->\nold\n<!-- end: b -->\n", parts));
}

// The payload examples of the bus page, in the page's order, read back as
// the records they were written from.
TEST(BusPage, ExamplePayloadsReadAsTheirRecords) {
    const std::vector<std::string> blocks = fenced_blocks(page("bus.md"), "json");
    const auto examples = vokra::reference::payload_examples();
    // The counts must agree before blocks is indexed by an example's position. A json block added
    // to the page therefore needs its record at the same place in payload_examples().
    ASSERT_EQ(blocks.size(), examples.size());
    for (std::size_t i = 0; i < examples.size(); ++i) {
        // The result has two layers: an error when the text does not read, and false when it reads
        // but gives another record.
        auto read = examples[i].reads_back(blocks[i]);
        ASSERT_TRUE(read) << examples[i].record << ": " << read.error().display();
        EXPECT_TRUE(*read) << examples[i].record << " reads as another record:\n" << blocks[i];
    }
}

// A settings file as each program reads it: every section is a program's or
// the common one, every key one the section may hold, and each program
// resolves each key to the file's value (its own section before the common
// one).
void expect_settings_file_read(const fs::path& file) {
    // A failed ASSERT ends this helper and not the test that called it, so a page's next block is
    // still read.
    auto read = cli::read_configuration_file(file.string());
    ASSERT_TRUE(read) << read.error().display();
    ASSERT_TRUE(read->is_object());
    const std::vector<std::string> programs = {vokra::asr::kProgramName, vokra::audio_server::kProgramName,
                                               vokra::injection::kProgramName};
    for (const auto& [section, keys] : read->as_object()) {
        const bool known_section = section == cli::kCommonSection ||
                                   std::find(programs.begin(), programs.end(), section) != programs.end();
        ASSERT_TRUE(known_section) << "section " << section;
        const std::vector<std::string> allowed = vokra::reference::settings_keys(section);
        for (const auto& [key, value] : keys.as_object())
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), key), allowed.end())
                << "[" << section << "] " << key << " is no setting of the section";
    }
    for (const std::string& program : programs) {
        // Each program gets its own App, since CLI11 refuses a second option of the same name on
        // one App and every program here takes -c.
        CLI::App app;
        cli::CommandLine cl(app);
        if (program == vokra::asr::kProgramName) {
            vokra::asr::FileCommand file_command;
            vokra::asr::declare_options(app, cl, file_command);
        } else if (program == vokra::audio_server::kProgramName) {
            vokra::audio_server::declare_options(app, cl);
        } else {
            vokra::injection::Subcommands sub;
            vokra::injection::declare_options(app, cl, sub);
        }
        cl.parse({"-c", file.string()});
        const cli::CliContext ctx = cli::load_configuration(cl.matches(), program);
        {
            // Every key is one the program reads or leaves to another.
            vokra::common::log::Capture warnings("warn");
            ASSERT_TRUE(cli::check_settings(ctx)) << program;
            // An unknown key is told as a warning while the check itself succeeds, so each
            // captured line is turned into a failure.
            for (const std::string& line : warnings.lines()) ADD_FAILURE() << program << ": " << line;
        }
        for (const std::string& section : {std::string(cli::kCommonSection), program}) {
            const json::Value* keys = read->find(section);
            // A section the file leaves out has nothing to compare.
            if (keys == nullptr) continue;
            // With a key set to "a" in the common section and "b" in the program's, the program
            // resolves "b". The "a" is skipped in the first pass, and "b" is compared in the
            // second.
            for (const auto& [key, value] : keys->as_object()) {
                // The program's own section wins over the common one.
                if (section == cli::kCommonSection && read->find(program) != nullptr &&
                    read->find(program)->find(key) != nullptr)
                    continue;
                if (value.is_array()) {
                    auto resolved = cli::resolve_option_list(ctx, key);
                    // The first test rules out an error, the second a key that resolved to
                    // nothing; only then may **resolved be read.
                    ASSERT_TRUE(resolved && *resolved) << program << ": " << key;
                    // Equal sizes are required before the loop indexes both lists.
                    ASSERT_EQ((*resolved)->size(), value.as_array().size()) << program << ": " << key;
                    for (std::size_t i = 0; i < value.as_array().size(); ++i)
                        EXPECT_EQ((**resolved)[i], value.as_array()[i].as_string()) << program << ": " << key;
                } else {
                    // A number written without quotes, such as 1883, fails here.
                    ASSERT_TRUE(value.is_string()) << key << ": values are strings";
                    auto resolved = cli::resolve_option(ctx, key);
                    ASSERT_TRUE(resolved && *resolved) << program << ": " << key;
                    EXPECT_EQ(**resolved, value.as_string()) << program << ": " << key;
                }
            }
        }
    }
}

TEST(SettingsPage, TheExampleFileReadsAsWritten) {
    const std::vector<std::string> blocks = fenced_blocks(page("settings.md"), "toml");
    // Without this, a page with no toml block would pass with nothing checked.
    ASSERT_FALSE(blocks.empty());
    vokra::testing::ScratchDir dir;
    for (const std::string& block : blocks) {
        // The temporary stream closes at the end of the statement, so the block is on disk before
        // it is read. Each block replaces the one before it under the same name.
        std::ofstream(dir / "vokra.toml", std::ios::trunc) << block;
        SCOPED_TRACE(block);
        expect_settings_file_read(dir / "vokra.toml");
    }
}

TEST(SettingsPage, TheInstalledExampleReadsAsWritten) {
    std::string text = read_file(kSource / "etc" / "vokra.toml.in");
    ASSERT_FALSE(text.empty());
    for (auto [placeholder, value] : {std::pair{"@VOKRA_INSTALLED_G2P_MODELS@", "/usr/share/vokra/g2p-models"},
                                      std::pair{"@VOKRA_INSTALLED_USER_DIR@", "/var/lib/vokra/"}}) {
        const auto at = text.find(placeholder);
        // Besides catching a renamed placeholder, this keeps npos from reaching replace, which
        // would throw.
        ASSERT_NE(at, std::string::npos) << placeholder;
        text.replace(at, std::string_view(placeholder).size(), value);
    }
    vokra::testing::ScratchDir dir;
    std::ofstream(dir / "vokra.toml") << text;
    expect_settings_file_read(dir / "vokra.toml");
}

// The settings check warns about a key no program reads: its table of each
// program's keys is the keys the program's options and settings file give.
TEST(SettingsPage, TheCheckOfUnknownKeysKnowsEveryProgramsKeys) {
    const std::vector<std::string> shared = vokra::reference::settings_keys(cli::kCommonSection);
    for (const cli::ProgramKeys& program : cli::program_setting_keys()) {
        std::vector<std::string> declared;
        // Keys the common section may also hold are left out, because the table is compared with a
        // program's own keys only.
        for (const std::string& key : vokra::reference::settings_keys(program.program))
            if (std::find(shared.begin(), shared.end(), key) == shared.end()) declared.push_back(key);
        std::vector<std::string> checked(program.keys.begin(), program.keys.end());
        // Order does not matter but repetition does: b, a matches a, b, while a, a, b does not.
        std::sort(declared.begin(), declared.end());
        std::sort(checked.begin(), checked.end());
        EXPECT_EQ(checked, declared) << program.program;
    }
}

// The example requests of the injection page are read and checked as the
// injection program reads and checks a request file.
TEST(InjectionRequestPage, ExampleRequestsAreAccepted) {
    const std::vector<std::string> blocks = fenced_blocks(page("injection-request.md"), "json");
    ASSERT_FALSE(blocks.empty());
    for (const std::string& block : blocks) {
        auto request = tavrin::deserialize_injection_request(block);
        // The text must read before request is dereferenced for the two checks of its content.
        ASSERT_TRUE(request) << block << "\n" << request.error().display();
        EXPECT_FALSE(request->operations.empty()) << block;
        EXPECT_TRUE(vokra::injection::check_request(*request)) << block;
    }
}

}  // namespace
