// The settings page: the keys of each section, from the options the programs
// declare (a key is the option's configuration key, its default the
// option's built-in one).

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "parts.hpp"
#include "vokra/asr/command_line.hpp"
#include "vokra/audio_server/command_line.hpp"
#include "vokra/common/cli/options.hpp"
#include "vokra/injection/command_line.hpp"

namespace vokra::reference {

namespace cli = vokra::common::cli;
using vokra::common::Error;

namespace {

// Options the programs read from their command line only: which files to
// read the settings from, and how to log.
const std::set<std::string, std::less<>> kCommandLineOnly = {"config", "verbose", "color", "nocolor"};

// Holds copies of the texts, so the settings outlive the command line they were read from.
struct Setting {
    std::string key;
    std::string value;  // what the value is: the option's value name, "flag", "list of ..."
    std::string default_value;
    std::string meaning;
};

// A program's command line, declared as the program declares it.
struct Declared {
    // The app comes first because cl is built from it, and members are destroyed in reverse order,
    // so cl goes before the app. Both are on the heap, so their addresses stay the same when a
    // Declared is moved.
    std::unique_ptr<CLI::App> app = std::make_unique<CLI::App>();
    std::unique_ptr<cli::CommandLine> cl = std::make_unique<cli::CommandLine>(*app);
};

Declared declared(std::string_view program) {
    Declared d;
    if (program == cli::kCommonSection) {
        cli::add_shared_options(*d.cl);
    } else if (program == vokra::asr::kProgramName) {
        // Static, so that the object the options are declared with still exists after this
        // function returns; the caller goes on using those options.
        static vokra::asr::FileCommand file;
        vokra::asr::declare_options(*d.app, *d.cl, file);
    } else if (program == vokra::audio_server::kProgramName) {
        vokra::audio_server::declare_options(*d.app, *d.cl);
    } else if (program == vokra::injection::kProgramName) {
        static vokra::injection::Subcommands sub;
        vokra::injection::declare_options(*d.app, *d.cl, sub);
    }
    return d;
}

// The option's value name, without the descriptions of its validators that
// the parser appends to it after ":".
std::string value_name(CLI::Option& option) {
    std::string name = option.get_type_name();
    for (int i = 0;; ++i) {
        // The number of validators is not asked for: the index rises until get_validator throws
        // OptionNotFound, which ends the loop.
        CLI::Validator* validator = nullptr;
        try {
            validator = option.get_validator(i);
        } catch (const CLI::OptionNotFound&) {
            break;
        }
        std::string suffix = ":";
        suffix += validator->get_description();
        // With the name "PATH:DIR" and a validator described as "DIR", the suffix ":DIR" is cut
        // and "PATH" remains. A validator without a description gives just ":", which is skipped.
        if (suffix.size() > 1 && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    }
    return name;
}

// Keys vokra-injection reads from the settings file only, which replace the
// assistant's own models.
const std::vector<Setting> kInjectionFileOnly = {
    {"asr_model", "DIR", "", "Speech model to inject instead of the assistant's (settings file only)"},
    {"nlu_engine", "DIR", "", "Language-understanding engine to inject instead of the assistant's (settings file only)"},
};

// Declares the shared options next to the section's own, so that keys a program shares with the
// others are listed in the common section only. The option pointers read in the loop belong to the
// local command line, which has to live until the loop ends.
std::vector<Setting> section_settings(std::string_view section) {
    const Declared shared = declared(cli::kCommonSection);
    std::set<std::string, std::less<>> shared_keys;
    for (const auto& d : shared.cl->declared()) shared_keys.insert(d.key);
    const Declared own = declared(section);
    std::vector<Setting> out;
    for (const auto& d : own.cl->declared()) {
        if (kCommandLineOnly.contains(d.key)) continue;
        // The common section is exempt, since all its keys are in shared_keys and it would come
        // out empty.
        if (section != cli::kCommonSection && shared_keys.contains(d.key)) continue;
        Setting s;
        s.key = d.key;
        // An option that accepts zero values can be given by its name alone, so it is shown as a
        // flag, and this takes precedence over being a list.
        const bool flag = d.option->get_expected_min() == 0;
        const bool list = d.option->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll;
        if (flag) {
            s.value = "flag";
        } else {
            s.value = list ? "list of " : "";
            s.value += value_name(*d.option);
        }
        s.default_value = d.default_value.value_or("");
        s.meaning = d.option->get_description();
        out.push_back(std::move(s));
    }
    // These keys are on no command line, so the loop above cannot find them.
    if (section == vokra::injection::kProgramName)
        out.insert(out.end(), kInjectionFileOnly.begin(), kInjectionFileOnly.end());
    return out;
}

constexpr std::string_view kSections[] = {cli::kCommonSection, vokra::asr::kProgramName,
                                          vokra::audio_server::kProgramName, vokra::injection::kProgramName};

}  // namespace

std::vector<std::string> settings_keys(std::string_view section) {
    std::vector<std::string> out;
    for (const Setting& s : section_settings(section)) out.push_back(s.key);
    // The shared keys are valid in every program's section and follow its own; for the common
    // section they are already in the list.
    if (section != cli::kCommonSection)
        for (const Setting& s : section_settings(cli::kCommonSection)) out.push_back(s.key);
    return out;
}

common::Result<void> add_settings_parts(Parts& parts) {
    std::string text;
    for (const std::string_view section : kSections) {
        const std::vector<Setting> settings = section_settings(section);
        // A section without settings is an error, so a table with no rows never reaches the page.
        if (settings.empty()) return std::unexpected(Error("section " + std::string(section) + " has no settings"));
        text += "### [" + std::string(section) + "]\n\n";
        text += "| Key | Value | Default | Meaning |\n|---|---|---|---|\n";
        for (const Setting& s : settings) {
            text += "| `" + s.key + "` | " + table_cell(s.value) + " | " +
                    (s.default_value.empty() ? std::string() : "`" + s.default_value + "`") + " | " +
                    table_cell(s.meaning) + " |\n";
        }
        text += "\n";
    }
    // Each table is followed by an empty line; removing the last newline leaves the part ending in
    // exactly one, and the closing marker follows the table directly.
    text.pop_back();
    parts["settings-sections"] = text;
    std::string command_line_only;
    // The set gives the keys in sorted order (color, config, nocolor, verbose), whatever the order
    // of declaration. A key that no shared option has adds no line.
    for (const std::string& key : kCommandLineOnly) {
        const Declared shared = declared(cli::kCommonSection);
        for (const auto& d : shared.cl->declared())
            if (d.key == key) {
                std::string names;
                // Only the long names are listed, so a short form does not appear.
                for (const std::string& n : d.option->get_lnames()) names += (names.empty() ? "" : ", ") + ("`--" + n + "`");
                command_line_only += "- " + names + ": " + table_cell(d.option->get_description()) + "\n";
            }
    }
    parts["settings-command-line-only"] = command_line_only;
    return {};
}

}  // namespace vokra::reference
