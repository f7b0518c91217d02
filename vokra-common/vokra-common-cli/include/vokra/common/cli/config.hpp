#pragma once
// Configuration files and the lookup of each setting: the command line when
// the user gave the option, else the program's section of the configuration,
// else the common section "vokra-common", else the option's default.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vokra/common/cli/options.hpp"
#include "vokra/common/error.hpp"
#include "vokra/common/json.hpp"

namespace vokra::common::cli {

inline constexpr std::string_view kCommonSection = "vokra-common";

// A configuration value of the wrong type, or an unsupported bus.
class ConfigError : public vokra::common::Error {
public:
    using vokra::common::Error::Error;
};

struct CliContext {
    // Merged configuration: sections holding keys, every name lowercased.
    json::Value configuration = json::Value::object();
    std::string program_name;
    std::optional<Matches> matches;
    // A file that was refused rather than skipped (one whose aliases expand
    // beyond any settings file's size): check_settings returns it.
    std::optional<vokra::common::Error> refused_file;
};

// Reads one configuration file; the format follows the extension ("toml",
// "json", "yaml"/"yml", "ini"). A name that does not exist is tried with
// each of these extensions in turn.
Result<json::Value> read_configuration_file(const std::string& path);

// Loads the files named by `config` (or the default one) and merges them, a
// later file's key replacing an earlier one's. Never fails: a file that
// cannot be read or parsed is a warning (the default one too), and only the
// absence of the default file is silent.
CliContext load_configuration(const Matches& matches, std::string program_name);

using Lookup = Result<std::optional<std::string>, ConfigError>;
using ListLookup = Result<std::optional<std::vector<std::string>>, ConfigError>;

Lookup lookup_config_key(const CliContext& ctx, std::string_view key);
ListLookup lookup_config_list(const CliContext& ctx, std::string_view full_key);
Lookup resolve_option(const CliContext& ctx, std::string_view key);
ListLookup resolve_option_list(const CliContext& ctx, std::string_view key);

// resolve_option for an option that has a built-in default: finding nothing
// is a broken invariant and ends the program with status 101.
Result<std::string, ConfigError> resolve_required(const CliContext& ctx, std::string_view key);

struct MqttTlsSettings {
    std::string hostname;
    bool disable_root_store = false;
    std::vector<std::string> cafile;
    std::vector<std::string> capath;
    std::optional<std::pair<std::string, std::string>> client_auth;  // certificate chain, private key

    std::string debug_string() const;
};

struct MqttSettings {
    std::string broker;  // host:port
    std::optional<std::string> username;
    std::optional<std::string> password;  // never logged
    std::optional<MqttTlsSettings> tls;
};

Result<MqttSettings, ConfigError> resolve_mqtt_settings(const CliContext& ctx);

// The flag lookup of the configuration: "1", "true" or "yes" (any case).
bool is_truthy(std::string_view text);

// A boolean of the settings file: on for "1", "true" or "yes", off for "0",
// "false" or "no" (any case). Any other text is refused, naming the key and
// what it accepts.
Result<bool, ConfigError> parse_bool_setting(std::string_view key, std::string_view text);

// A flag: on when given on the command line, else the configuration's
// boolean (parse_bool_setting), else unset. The configuration is looked up
// in every case, and its error wins.
Result<std::optional<bool>, ConfigError> resolve_flag(const CliContext& ctx, std::string_view key);

// What a program does with its settings before it connects to anything: the
// file refused by load_configuration is the error; each key of the
// program's section or of the common section that no program reads, and
// each section that names no program, is a warning naming it.
Result<void, ConfigError> check_settings(const CliContext& ctx);

// The keys each program reads from its own section of the settings file,
// beside the shared options (add_shared_options) that every section may hold.
struct ProgramKeys {
    std::string_view program;
    std::vector<std::string_view> keys;
};
const std::vector<ProgramKeys>& program_setting_keys();

// "[{<site_id>|+}]@{<host>:<port>|mqtt}": the site id ("default" when there
// is no "@") and the address. More than one "@" fails with
// "Invalid audio server: " + value, and so do a site of blanks only, an
// empty address, and "+" (every site) with any address but mqtt.
Result<std::pair<std::string, std::string>, ConfigError> parse_audio_server_option(std::string_view value);
// A command-line validator over parse_audio_server_option.
CLI::Validator audio_server_option_validator();

// An unsigned 32-bit decimal with an optional leading "+" and nothing else;
// otherwise "Failed to parse " + text.
Result<std::uint32_t, ConfigError> parse_u32_setting(std::string_view text);

// A whole number of the option `key` from `min` to `max`: otherwise
// invalid_option_value naming the key, the value and the range.
Result<std::uint32_t, ConfigError> parse_count_setting(std::string_view key, std::string_view text, std::uint32_t min,
                                                       std::uint32_t max);

// A value of the option `key` (from the command line or the settings file)
// that cannot be used, naming the option: "Invalid value for the option
// `frame`" caused by `why`.
ConfigError invalid_option_value(std::string_view key, vokra::common::Error why);

}  // namespace vokra::common::cli
