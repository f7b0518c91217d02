#pragma once
// Command-line options with configuration keys: each program declares the
// shared options beside its own, parses, and hands the resulting Matches to
// the setting lookup (config.hpp).

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "vokra/common/error.hpp"

namespace vokra::common::cli {

// What the command line said about one option.
struct OptionValues {
    std::vector<std::string> values;  // the user's values, else the default (if any)
    std::size_t occurrences = 0;      // 0: not given by the user
};

// The parsed command line, by option key. A copyable snapshot: it outlives
// the parser.
class Matches {
public:
    // nullopt for a key the command line does not declare.
    std::optional<OptionValues> get(std::string_view key) const;
    std::size_t count(std::string_view key) const;
    void set(std::string key, OptionValues v) { options_.insert_or_assign(std::move(key), std::move(v)); }

private:
    std::map<std::string, OptionValues, std::less<>> options_;
};

// Declares options on a CLI11 app and remembers their configuration keys.
class CommandLine {
public:
    explicit CommandLine(CLI::App& app) : app_(app) {}

    // A valued option. `names` in CLI11 form ("-m,--model"). A repeatable
    // option takes one value per occurrence; a single one refuses a second.
    CLI::Option* option(std::string key, const std::string& names, const std::string& help,
                        std::optional<std::string> default_value = std::nullopt, bool repeatable = false,
                        const std::string& value_name = "");
    // A flag (no value); `counted` allows repeating it.
    CLI::Option* flag(std::string key, const std::string& names, const std::string& help, bool counted = false);

    // A hidden spelling of a long option ("nomike" for "no-mike"), accepted
    // but not shown in the help.
    void alias(std::string hidden, std::string long_name);

    // Parses argv: refuses arguments that are not UTF-8, accepts each
    // dashed long name also with underscores, and the hidden aliases. Throws CLI11's parse errors
    // (let CLI::App::exit report them) and InvalidArgument for bad bytes.
    void parse(int argc, const char* const* argv);
    void parse(std::vector<std::string> args);  // args without the program name

    Matches matches() const;

    // The declared options in order of declaration: their configuration
    // key, the option (names, help, value name, how often it may be given)
    // and the built-in default.
    struct Declared {
        std::string key;
        CLI::Option* option;
        std::optional<std::string> default_value;
    };
    const std::vector<Declared>& declared() const { return declared_; }

private:
    CLI::App& app_;
    std::vector<Declared> declared_;
    std::map<std::string, std::string> aliases_;
};

// Thrown by CommandLine::parse when an argument is not valid UTF-8.
class InvalidArgument : public CLI::ParseError {
public:
    explicit InvalidArgument(const std::string& what)
        : CLI::ParseError("InvalidArgument", what, CLI::ExitCodes::ConversionError) {}
};

// Where the programs look by default: under the prefix they are installed
// in, known from where the running program is (<prefix>/bin/<program>).
// The settings and the user directory are in <prefix>/etc and
// <prefix>/var/lib, or beside the prefix when it is a "usr" folder (/etc and
// /var for /usr). A program that is not in a "bin" folder (one run from the
// build tree) takes the /usr install's places.
struct InstallPaths {
    std::string config_file;     // /etc/vokra.toml
    std::string assistant_dir;   // /usr/share/vokra/assistant
    std::string g2p_models_dir;  // /usr/share/vokra/g2p-models
    std::string user_dir;        // /var/lib/vokra/
};
// The places of an install under `prefix` (nullopt: the /usr install's).
InstallPaths install_paths_under(const std::optional<std::filesystem::path>& prefix);
// The places of the running program's install, worked out once.
const InstallPaths& install_paths();

// Declares the options every program shares.
void add_shared_options(CommandLine& cl);

// Parses a program's command line and turns parse errors into CLI11's exit
// (help, usage). Returns the exit status when the program must stop: 0
// after help or version, 1 after a command-line error.
std::optional<int> parse_or_exit(CLI::App& app, CommandLine& cl, int argc, const char* const* argv);

}  // namespace vokra::common::cli
