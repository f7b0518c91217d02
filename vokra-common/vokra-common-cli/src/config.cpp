/*
 * Reads settings files of several formats into one JSON value, and answers a program's questions
 * about its options from that value and the command line. Each file is parsed by its extension,
 * its keys are brought to one spelling, and the files are merged in order, later ones winning. A
 * lookup tries the program's own section, then the common one; an option given by the user beats
 * the files, and the files beat the built-in default. Typed parsers for flags, counts, audio
 * servers and MQTT build on these lookups, and a final check warns of keys that nothing reads.
 */
#include "vokra/common/cli/config.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <sstream>

#include <ini.h>
#include <toml++/toml.h>
#include <yaml-cpp/yaml.h>

#include <fmt/ranges.h>

#include "vokra/common/cli/hjson.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"

namespace vokra::common::cli {

namespace {

constexpr std::string_view kConfigModule = "vokra_common_cli::cli";
namespace fs = std::filesystem;
using vokra::common::Error;

// Goes through arrays and nested objects, changing keys and never values. The lookups lower-case
// the name they search for, so a key matches in whatever case the file writes it.
json::Value lowercase_keys(json::Value v) {
    if (v.is_object()) {
        json::Value out = json::Value::object();
        for (auto& [k, e] : v.as_object()) out.set(ascii_lower(k), lowercase_keys(std::move(e)));
        return out;
    }
    if (v.is_array())
        for (auto& e : v.as_array()) e = lowercase_keys(std::move(e));
    return v;
}

// The keys of each section under the one name a program looks up: the
// option's long name with underscores between its words, whichever of
// dashes or underscores the file uses, and "nomike" also as "no_mike" (the
// rule's spelling of --no-mike).
json::Value canonical_keys(json::Value root) {
    // Works on the keys directly inside a section; section names keep their dashes, since they are
    // compared with program names such as "vokra-asr". "no-mike" becomes "no_mike" and then
    // "nomike". The comparison is in lower case, so lowercase_keys has to run first.
    if (!root.is_object()) return root;
    for (auto& [section, keys] : root.as_object()) {
        if (!keys.is_object()) continue;
        json::Value renamed = json::Value::object();
        for (auto& [k, v] : keys.as_object()) {
            std::string key = k;
            std::replace(key.begin(), key.end(), '-', '_');
            if (key == "no_mike") key = "nomike";
            renamed.set(std::move(key), std::move(v));
        }
        keys = std::move(renamed);
    }
    return root;
}

json::Value from_toml(const toml::node& node) {
    if (auto* t = node.as_table()) {
        json::Value out = json::Value::object();
        for (const auto& [k, e] : *t) out.set(std::string(k.str()), from_toml(e));
        return out;
    }
    if (auto* a = node.as_array()) {
        json::Value out = json::Value::array();
        for (const auto& e : *a) out.push(from_toml(e));
        return out;
    }
    if (auto* s = node.as_string()) return json::Value(s->get());
    if (auto* i = node.as_integer()) return json::Value(static_cast<std::int64_t>(i->get()));
    if (auto* f = node.as_floating_point()) return json::Value(f->get());
    if (auto* b = node.as_boolean()) return json::Value(b->get());
    // JSON has no date or time, so these become their TOML text. A node is at most one of the
    // three kinds, so a single value is written.
    std::ostringstream text;
    if (auto* d = node.as_date()) text << *d;
    if (auto* t = node.as_time()) text << *t;
    if (auto* dt = node.as_date_time()) text << *dt;
    return json::Value(text.str());
}

// Aliases let a few lines of YAML stand for more values than memory holds
// (each alias of an alias multiplies them): a settings file never needs more
// than this many.
constexpr std::size_t kMaxYamlValues = 100'000;

// Deliberately no YAML::Exception: read_by_extension catches it apart from syntax errors, to mark
// the file as refused for its size.
class YamlTooLarge : public std::runtime_error {
public:
    explicit YamlTooLarge(std::string key) : std::runtime_error("too large"), key(std::move(key)) {}
    std::string key;
};

// The budget is shared by the whole walk, and each visit of a node costs one, maps and sequences
// included. An aliased node is paid for again at each place it appears: a list of 10 scalars,
// aliased 10 times by the next list, and so on for five lists, stands for 100,000 scalars in a few
// lines. The dotted key, such as "common.mqtt", tells the user where the limit was hit.
json::Value from_yaml(const YAML::Node& node, const std::string& key, std::size_t& budget) {
    if (budget == 0) throw YamlTooLarge(key);
    --budget;
    auto below = [&](const std::string& name) { return key.empty() ? name : key + "." + name; };
    switch (node.Type()) {
        case YAML::NodeType::Map: {
            json::Value out = json::Value::object();
            for (const auto& kv : node) {
                std::string name = kv.first.as<std::string>();
                // Converted before the call to set, which moves the name away while below(name)
                // still needs it.
                json::Value value = from_yaml(kv.second, below(name), budget);
                out.set(std::move(name), std::move(value));
            }
            return out;
        }
        case YAML::NodeType::Sequence: {
            json::Value out = json::Value::array();
            std::size_t i = 0;
            for (const auto& e : node) out.push(from_yaml(e, below(std::to_string(i++)), budget));
            return out;
        }
        // Scalars stay text, so an unquoted true or 12 arrives as "true" or "12" and is
        // interpreted by the setting's own parser.
        case YAML::NodeType::Scalar: return json::Value(node.Scalar());
        default: return json::Value();
    }
}

Result<json::Value> read_ini(const std::string& path) {
    json::Value root = json::Value::object();
    // Captures nothing, so that it converts to the plain function pointer the C library takes; the
    // root object travels through the user pointer. Returning 1 tells the library to go on, where
    // 0 would be reported as an error on that line.
    auto handler = [](void* user, const char* section, const char* name, const char* value) -> int {
        auto* r = static_cast<json::Value*>(user);
        json::Value* sec = nullptr;
        // A section written in two places of the file is found again here and filled further
        // rather than started anew.
        for (auto& [k, v] : r->as_object())
            if (k == section) sec = &v;
        if (sec == nullptr) sec = &r->set(section, json::Value::object());
        sec->set(name, json::Value(value));
        return 1;
    };
    // A negative result means that the file could not be read, a positive one is the number of the
    // first faulty line.
    int rc = ini_parse(path.c_str(), handler, &root);
    if (rc < 0) return std::unexpected(Error("cannot open configuration file " + path));
    if (rc > 0) return std::unexpected(Error(fmt::format("{}: syntax error on line {}", path, rc)));
    return root;
}

Result<std::string> read_text(const std::string& path) {
    std::error_code ec;
    // Checked first because opening a directory as a stream can succeed on Linux, and the file
    // would then seem empty. When the check itself fails it gives false, and the open below
    // reports the problem.
    if (fs::is_directory(path, ec)) return std::unexpected(Error("cannot read configuration file " + path + ": a directory"));
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(Error("cannot open configuration file " + path));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// `too_large`: set when the file is refused for its size rather than its form.
Result<json::Value> read_by_extension(const std::string& path, bool& too_large) {
    // Lower-cased, so "VOKRA.TOML" is read as TOML too. The extension alone picks the parser; the
    // content is not examined.
    std::string ext = ascii_lower(fs::path(path).extension().string());
    if (ext == ".toml") {
        auto text = read_text(path);
        if (!text) return std::unexpected(text.error());
        try {
            toml::table table = toml::parse(*text, path);
            return from_toml(table);
        } catch (const toml::parse_error& e) {
            return std::unexpected(Error(fmt::format("{}: {} (line {}, column {})", path, e.description(),
                                                     e.source().begin.line, e.source().begin.column)));
        }
    }
    if (ext == ".json") {
        auto text = read_text(path);
        if (!text) return std::unexpected(text.error());
        auto v = json::parse(*text);
        if (!v) return std::unexpected(Error(path + ": " + v.error().message()));
        return std::move(*v);
    }
    if (ext == ".yaml" || ext == ".yml") {
        try {
            std::size_t budget = kMaxYamlValues;
            return from_yaml(YAML::LoadFile(path), "", budget);
        } catch (const YAML::Exception& e) {
            return std::unexpected(Error(path + ": " + e.what()));
        } catch (const YamlTooLarge& e) {
            too_large = true;
            return std::unexpected(Error(fmt::format(
                "{}: the key `{}` expands its aliases beyond {} values: a settings file holds fewer", path,
                escape_control(e.key), kMaxYamlValues)));
        }
    }
    if (ext == ".ini") return read_ini(path);
    if (ext == ".hjson") {
        auto text = read_text(path);
        if (!text) return std::unexpected(text.error());
        auto v = parse_hjson(*text);
        if (!v) return std::unexpected(Error(path + ": " + v.error().message()));
        return std::move(*v);
    }
    return std::unexpected(Error("unknown configuration file format for " + path));
}

// Objects are merged key by key and anything else is replaced whole, lists included. Merging
// {common: {bus: "mqtt", mqtt: "a"}} with {common: {mqtt: "b"}} gives {common: {bus: "mqtt", mqtt:
// "b"}}, while a list in the later file is not appended to the earlier one.
void merge_into(json::Value& base, json::Value add) {
    if (!base.is_object() || !add.is_object()) {
        base = std::move(add);
        return;
    }
    for (auto& [k, v] : add.as_object()) {
        json::Value* existing = nullptr;
        for (auto& [bk, bv] : base.as_object())
            if (bk == k) existing = &bv;
        if (existing != nullptr)
            merge_into(*existing, std::move(v));
        else
            base.set(k, std::move(v));
    }
}

// Only the first dot separates: "vokra-asr.model" is the key "model" of the section "vokra-asr",
// and further dots would belong to the key. Returns a pointer into the configuration, null when
// the section or the key is absent.
const json::Value* find_path(const json::Value& root, std::string_view full_key) {
    auto dot = full_key.find('.');
    if (dot == std::string_view::npos) return root.find(full_key);
    const json::Value* section = root.find(full_key.substr(0, dot));
    if (section == nullptr) return nullptr;
    return section->find(full_key.substr(dot + 1));
}

// Settings are handled as text until their own parser reads them, so 4 and "4" in a file mean the
// same. Null, arrays and objects have no text and give nullopt, which the callers turn into a type
// error.
std::optional<std::string> scalar_text(const json::Value& v) {
    switch (v.type()) {
        case json::Value::Type::String: return v.as_string();
        case json::Value::Type::Bool: return v.as_bool() ? "true" : "false";
        case json::Value::Type::Int: return std::to_string(v.as_int());
        case json::Value::Type::UInt: return std::to_string(v.as_uint());
        case json::Value::Type::Float: {
            std::string s;
            json::write_f64(s, v.as_double());
            return s;
        }
        default: return std::nullopt;
    }
}

std::string describe_kind(const json::Value& v) {
    switch (v.type()) {
        case json::Value::Type::Array: return "sequence";
        case json::Value::Type::Object: return "map";
        case json::Value::Type::Null: return "null";
        default: return v.describe();
    }
}

// Compares the bare key without its section, which is why lookup_one is handed both forms.
bool is_secret(std::string_view key) { return key == "mqtt_password"; }

// The result has three states: a text, nothing when the key is absent, and an error when the key
// is there with a value that is no scalar. A key set to null is therefore an error and not an
// absent key.
Lookup lookup_one(const CliContext& ctx, const std::string& full_key, std::string_view key) {
    std::string lower = ascii_lower(full_key);
    const json::Value* v = find_path(ctx.configuration, lower);
    Lookup outcome = std::optional<std::string>{};
    if (v != nullptr) {
        if (auto text = scalar_text(*v))
            outcome = std::optional<std::string>(*text);
        else
            outcome = std::unexpected(ConfigError(
                fmt::format("invalid type: {}, expected a string for key `{}`", describe_kind(*v), full_key)));
    }
    // The text is only built when debug records may be written. A secret shows up as found without
    // its value, and other values have their control characters escaped so that they cannot
    // disturb the log line.
    if (log::maybe_enabled(log::Level::Debug)) {
        std::string shown;
        if (!outcome)
            shown = outcome.error().message();
        else if (!*outcome)
            shown = "nothing found";
        else if (is_secret(key))
            shown = "a value was found";
        else
            shown = escape_control(**outcome);
        log::debug(kConfigModule, "conf lookup: {} -> {}", full_key, shown);
    }
    return outcome;
}

}  // namespace

namespace {
// The file a configuration name stands for: the name itself, else the name
// with each known extension in turn.
std::optional<fs::path> find_configuration_file(const std::string& path) {
    std::error_code ec;
    // The name as written comes first. After that the extension is replaced, not appended: a
    // missing "vokra.toml" also finds "vokra.json" or "vokra.ini", in the order of this list, and
    // "vokra" finds "vokra.toml".
    if (fs::exists(path, ec)) return fs::path(path);
    for (const char* ext : {".toml", ".json", ".yaml", ".yml", ".hjson", ".ini"}) {
        fs::path candidate(path);
        candidate.replace_extension(ext);
        if (fs::exists(candidate, ec)) return candidate;
    }
    return std::nullopt;
}
}  // namespace

namespace {
Result<json::Value> read_configuration_file(const std::string& path, bool& too_large) {
    auto file = find_configuration_file(path);
    if (!file) return std::unexpected(Error("configuration file not found: " + path));
    auto v = read_by_extension(file->string(), too_large);
    if (!v) return v;
    // The order matters: canonical_keys recognises "no_mike" in lower case only.
    return canonical_keys(lowercase_keys(std::move(*v)));
}
}  // namespace

Result<json::Value> read_configuration_file(const std::string& path) {
    bool too_large = false;
    return read_configuration_file(path, too_large);
}

// Never fails outright: a broken file is logged and left out, and one that is too large is kept in
// refused_file, which check_settings turns into an error. A caller that skips that check would run
// without the refused file's settings.
CliContext load_configuration(const Matches& matches, std::string program_name) {
    CliContext ctx;
    ctx.program_name = std::move(program_name);
    ctx.matches = matches;
    auto config = matches.get("config");
    // Separates a file the user named from the default one. A named file that is missing goes on
    // to the reader and is logged as not found, where a missing default is passed over silently.
    bool given = config && config->occurrences > 0;
    std::vector<std::string> files = config && !config->values.empty() ? config->values
                                                                       : std::vector<std::string>{install_paths().config_file};
    for (const std::string& file : files) {
        // Without a settings file the built-in defaults apply; one that is
        // there but broken would otherwise be ignored without a word.
        if (!given && !find_configuration_file(file)) continue;
        bool too_large = false;
        auto v = read_configuration_file(file, too_large);
        if (!v) {
            // A file that would take all memory is no file to go on without:
            // the program stops at its check of the settings.
            if (too_large) {
                // The first refusal is the one reported; the remaining files are still read.
                if (!ctx.refused_file) ctx.refused_file = v.error();
                continue;
            }
            log::warn(kConfigModule, "{}", v.error().display());
            continue;
        }
        merge_into(ctx.configuration, std::move(*v));
    }
    return ctx;
}

Lookup lookup_config_key(const CliContext& ctx, std::string_view key) {
    auto own = lookup_one(ctx, ctx.program_name + "." + std::string(key), key);
    // An error in the program's own section is final, as a value is: the common section is asked
    // only when the key is absent from the own one, so a value of the wrong type is not hidden by
    // a good common one.
    if (!own || *own) return own;
    return lookup_one(ctx, std::string(kCommonSection) + "." + std::string(key), key);
}

// Takes the key with its section and searches that section alone; falling back to the common
// section is left to resolve_option_list.
ListLookup lookup_config_list(const CliContext& ctx, std::string_view full_key) {
    std::string lower = ascii_lower(full_key);
    const json::Value* v = find_path(ctx.configuration, lower);
    ListLookup outcome = std::optional<std::vector<std::string>>{};
    if (v != nullptr) {
        if (!v->is_array()) {
            outcome = std::unexpected(ConfigError(
                fmt::format("invalid type: {}, expected a sequence for key `{}`", describe_kind(*v), full_key)));
        } else {
            std::vector<std::string> items;
            for (const json::Value& e : v->as_array()) {
                auto text = scalar_text(e);
                if (!text) {
                    // One element without a text spoils the whole list. The error set here
                    // survives the check after the loop, which stores the items only while the
                    // outcome is still good.
                    outcome = std::unexpected(ConfigError(fmt::format(
                        "invalid type: {}, expected a string for an element of `{}`", describe_kind(e), full_key)));
                    break;
                }
                items.push_back(std::move(*text));
            }
            if (outcome) outcome = std::optional(std::move(items));
        }
    }
    if (log::maybe_enabled(log::Level::Debug)) {
        std::string shown = !outcome    ? outcome.error().message()
                            : !*outcome ? "nothing found"
                                        : escape_control(fmt::format("[{}]", fmt::join(**outcome, ", ")));
        log::debug(kConfigModule, "conf lookup: {} -> {}", full_key, shown);
    }
    return outcome;
}

// The command line's entry may be the user's value or the option's default, and the occurrence
// count tells them apart. With a default of "a", "b" in the file and nothing given, the answer is
// "b"; given "c", it is "c"; with neither, it is "a".
Lookup resolve_option(const CliContext& ctx, std::string_view key) {
    std::optional<std::string> cli_value;
    bool given = false;
    if (ctx.matches) {
        if (auto v = ctx.matches->get(key); v && !v->values.empty()) {
            cli_value = v->values.front();
            given = v->occurrences > 0;
        }
    }
    // Looked up even when the user gave the option, so that a value of the wrong type in the file
    // is reported and not masked by the command line.
    auto config = lookup_config_key(ctx, key);
    if (!config) return config;
    if (given) return cli_value;
    if (*config) return config;
    return cli_value;
}

// Follows the precedence of resolve_option, with whole lists: values given by the user replace the
// file's list and are not added to it.
ListLookup resolve_option_list(const CliContext& ctx, std::string_view key) {
    std::optional<std::vector<std::string>> cli_values;
    bool given = false;
    if (ctx.matches) {
        if (auto v = ctx.matches->get(key); v && !v->values.empty()) {
            cli_values = v->values;
            given = v->occurrences > 0;
        }
    }
    std::optional<std::vector<std::string>> config;
    auto own = lookup_config_list(ctx, ctx.program_name + "." + std::string(key));
    ListLookup common = std::optional<std::vector<std::string>>{};
    // Asked only when the own section has no such key. After an error in the own section `common`
    // keeps its empty, good state.
    if (own && !*own) common = lookup_config_list(ctx, std::string(kCommonSection) + "." + std::string(key));
    // A list lookup fails on a single text, so the key is tried again as a scalar: cafile =
    // "a.pem" yields the list {"a.pem"}. A value that is neither, or a list with an unusable
    // element, fails this second lookup too, and that error is returned.
    if (!own || !common) {
        // The setting may be a single text rather than a list.
        auto single = lookup_config_key(ctx, key);
        if (!single) return std::unexpected(single.error());
        if (*single) config = std::vector<std::string>{**single};
    } else {
        config = *own ? *own : *common;
    }
    if (given) return cli_values;
    if (config) return config;
    return cli_values;
}

// For options declared with a built-in default, which makes an empty result impossible as long as
// ctx.matches holds the parsed command line. Calling it for a key without a default ends the
// process as soon as nothing is set.
Result<std::string, ConfigError> resolve_required(const CliContext& ctx, std::string_view key) {
    auto v = resolve_option(ctx, key);
    if (!v) return std::unexpected(v.error());
    if (!*v) {
        std::fprintf(stderr, "internal error: option `%.*s` resolved to nothing although it has a built-in default\n",
                     static_cast<int>(key.size()), key.data());
        std::exit(101);
    }
    return **v;
}

// Anything else counts as false here, unknown words included; parse_bool_setting is the one that
// tells "no" from a typing error.
bool is_truthy(std::string_view text) {
    std::string lower = ascii_lower(text);
    return lower == "1" || lower == "true" || lower == "yes";
}

Result<bool, ConfigError> parse_bool_setting(std::string_view key, std::string_view text) {
    if (is_truthy(text)) return true;
    std::string lower = ascii_lower(text);
    if (lower == "0" || lower == "false" || lower == "no") return false;
    return std::unexpected(invalid_option_value(
        key, Error(fmt::format("{} is no boolean: true, yes or 1 turn it on, false, no or 0 off",
                               debug_quoted(text)))));
}

// Nullopt means that neither the command line nor a file mentions the flag, so the caller can
// apply its own default. The command line can only turn a flag on: "false" in the file and the
// flag given makes true.
Result<std::optional<bool>, ConfigError> resolve_flag(const CliContext& ctx, std::string_view key) {
    bool given = ctx.matches && ctx.matches->count(key) > 0;
    auto config = lookup_config_key(ctx, key);
    if (!config) return std::unexpected(config.error());
    if (!*config) return given ? std::optional<bool>(true) : std::optional<bool>{};
    // A value the file cannot mean is refused even when the command line
    // gives the flag, as a value of the wrong type is.
    auto value = parse_bool_setting(key, **config);
    if (!value) return std::unexpected(value.error());
    if (given) return true;
    return *value;
}

// Splits "<site>@<address>" into the pair (site, address). Without an "@" the whole text is the
// address and the site is "default": "mqtt" gives ("default", "mqtt"), and "kitchen@mqtt" gives
// ("kitchen", "mqtt"). A second "@" is refused.
Result<std::pair<std::string, std::string>, ConfigError> parse_audio_server_option(std::string_view value) {
    auto parts = split(value, '@');
    if (parts.size() == 1) return std::make_pair(std::string("default"), std::string(parts[0]));
    if (parts.size() != 2) return std::unexpected(ConfigError("Invalid audio server: " + std::string(value)));
    // A site of spaces is no site a peer would name; it would only make a
    // topic level that looks empty in every log.
    if (!parts[0].empty() && trim_ascii(parts[0]).empty())
        return std::unexpected(ConfigError("Invalid audio server: " + escape_control(value) + ": the site id is blank"));
    if (parts[1].empty())
        return std::unexpected(ConfigError("Invalid audio server: " + escape_control(value) +
                                           ": no address after \"@\" (<host>:<port> or mqtt)"));
    if (parts[0] == "+" && parts[1] != "mqtt")
        return std::unexpected(ConfigError("Invalid audio server: " + escape_control(value) +
                                           ": \"+\" (every site) listens over mqtt only"));
    return std::make_pair(std::string(parts[0]), std::string(parts[1]));
}

CLI::Validator audio_server_option_validator() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            // CLI11 takes an empty text as acceptance and any other as the error to show. The
            // parsed pair is dropped, so the program parses the value again when it uses it.
            auto r = parse_audio_server_option(value);
            return r ? std::string() : r.error().message();
        },
        "AUDIO_SERVER");
}

ConfigError invalid_option_value(std::string_view key, Error why) {
    return ConfigError(fmt::format("Invalid value for the option `{}`", key), std::move(why));
}

Result<std::uint32_t, ConfigError> parse_u32_setting(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    std::uint64_t v = 0;
    // Ten digits are enough for 4294967295, the largest value allowed. They reach 9999999999 at
    // most, which fits the 64-bit sum, so the comparison after the loop is exact: "4294967295"
    // passes and "4294967296" does not. A longer text is already refused here, leading zeros
    // included, and whatever the sum then becomes is not used.
    bool ok = !digits.empty() && digits.size() <= 10;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            ok = false;
            break;
        }
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (!ok || v > 0xFFFFFFFFull) return std::unexpected(ConfigError("Failed to parse " + std::string(text)));
    return static_cast<std::uint32_t>(v);
}

// Both limits are included. A text that is no number and a number outside the range fail with
// different reasons, but both name the option and the expected range.
Result<std::uint32_t, ConfigError> parse_count_setting(std::string_view key, std::string_view text, std::uint32_t min,
                                                       std::uint32_t max) {
    auto v = parse_u32_setting(text);
    const std::string range = fmt::format("a whole number from {} to {}", min, max);
    if (!v) return std::unexpected(invalid_option_value(key, Error(v.error().message() + ": " + range + " is expected")));
    if (*v < min || *v > max)
        return std::unexpected(invalid_option_value(key, Error(fmt::format("{} is out of range: {} is expected", *v, range))));
    return *v;
}

std::string MqttTlsSettings::debug_string() const {
    std::string auth = client_auth ? fmt::format("Some((\"{}\", \"{}\"))", client_auth->first, client_auth->second)
                                   : std::string("None");
    return fmt::format(
        "MqttTlsSettings {{ hostname: \"{}\", disable_root_store: {}, cafile: [{}], capath: [{}], client_auth: {} }}",
        hostname, disable_root_store, fmt::join(cafile, ", "), fmt::join(capath, ", "), auth);
}

// Stops at the first setting that is unusable, in the order read here. User name and password are
// optional and stay empty when nothing sets them.
Result<MqttSettings, ConfigError> resolve_mqtt_settings(const CliContext& ctx) {
    MqttSettings s;
    auto bus = resolve_required(ctx, "bus");
    if (!bus) return std::unexpected(bus.error());
    if (*bus != "mqtt") return std::unexpected(ConfigError("Unsupported bus type: " + *bus));
    auto broker = resolve_required(ctx, "mqtt");
    if (!broker) return std::unexpected(broker.error());
    s.broker = *broker;
    auto user = resolve_option(ctx, "mqtt_username");
    if (!user) return std::unexpected(user.error());
    s.username = *user;
    auto password = resolve_option(ctx, "mqtt_password");
    if (!password) return std::unexpected(password.error());
    s.password = *password;
    auto hostname = resolve_option(ctx, "mqtt_tls_hostname");
    if (!hostname) return std::unexpected(hostname.error());
    // The TLS host name is the switch for TLS: without it s.tls stays unset, and the other
    // mqtt_tls settings are neither read nor checked.
    if (!*hostname) return s;

    MqttTlsSettings tls;
    tls.hostname = **hostname;
    // The flag on the command line settles the matter without a look at the file; otherwise the
    // file's text has to be a valid boolean, and an absent key leaves the default of
    // MqttTlsSettings.
    if (ctx.matches && ctx.matches->count("mqtt_tls_disable_root_store") > 0) {
        tls.disable_root_store = true;
    } else {
        auto v = lookup_config_key(ctx, "mqtt_tls_disable_root_store");
        if (!v) return std::unexpected(v.error());
        if (*v) {
            auto on = parse_bool_setting("mqtt_tls_disable_root_store", **v);
            if (!on) return std::unexpected(on.error());
            tls.disable_root_store = *on;
        }
    }
    auto cafile = resolve_option_list(ctx, "mqtt_tls_cafile");
    if (!cafile) return std::unexpected(cafile.error());
    if (*cafile) tls.cafile = **cafile;
    auto capath = resolve_option_list(ctx, "mqtt_tls_capath");
    if (!capath) return std::unexpected(capath.error());
    if (*capath) tls.capath = **capath;
    auto key = resolve_option(ctx, "mqtt_tls_client_key");
    if (!key) return std::unexpected(key.error());
    auto cert = resolve_option(ctx, "mqtt_tls_client_cert");
    if (!cert) return std::unexpected(cert.error());
    // One without the other would connect without the certificate the
    // broker may ask for, and fail far from its cause.
    if (key->has_value() != cert->has_value())
        return std::unexpected(ConfigError(fmt::format(
            "mqtt_tls_client_cert and mqtt_tls_client_key go together: {} is set without {}",
            *cert ? "mqtt_tls_client_cert" : "mqtt_tls_client_key", *cert ? "mqtt_tls_client_key" : "mqtt_tls_client_cert")));
    // The certificate comes first and the key second, the reverse of the order in which they are
    // read above.
    if (*key && *cert) tls.client_auth = std::make_pair(**cert, **key);
    log::debug(kConfigModule, "TLS options: {}", tls.debug_string());
    s.tls = std::move(tls);
    return s;
}

// The settings that belong to one program, beside the shared ones. check_settings consults this
// table, so an option missing from it is reported as ignored when a file sets it. Keys must be in
// the form canonical_keys produces: lower case, underscores, and "nomike" for the microphone flag.
const std::vector<ProgramKeys>& program_setting_keys() {
    static const std::vector<ProgramKeys> keys = {
        {"vokra-asr",
         {"model", "no_vokra_audio_server_replay", "thread_number", "beam_size", "min_active", "max_active",
          "lattice_beam_size", "acoustic_scale", "use_final_probs", "endpointing", "partial", "partial_period_ms",
          "audio"}},
        {"vokra-audio-server",
         {"hijack", "frame", "nomike", "mike", "disable_playback", "disable_capture", "output", "alsa_capture",
          "alsa_playback", "bind"}},
        {"vokra-injection", {"model", "g2p_models", "keep_nfirst", "asr_model", "nlu_engine"}},
    };
    return keys;
}

namespace {
// The shared options a settings file may hold, and those it may not (read
// from the command line only).
struct SharedKeys {
    std::set<std::string, std::less<>> in_file;
    std::set<std::string, std::less<>> command_line_only;
};

const SharedKeys& shared_keys() {
    // Declares the shared options on a throwaway parser and copies their keys, so the sets follow
    // add_shared_options without a second list to maintain. The work is done once, at the first
    // call.
    static const SharedKeys keys = [] {
        SharedKeys k;
        CLI::App app;
        CommandLine cl(app);
        add_shared_options(cl);
        for (const auto& d : cl.declared()) {
            // These four are the options read from the command line only; a shared option added
            // later counts as allowed in a file unless it is named here.
            const bool file = d.key != "config" && d.key != "verbose" && d.key != "color" && d.key != "nocolor";
            (file ? k.in_file : k.command_line_only).insert(d.key);
        }
        return k;
    }();
    return keys;
}

bool program_reads(std::string_view program, std::string_view key) {
    for (const ProgramKeys& p : program_setting_keys())
        if (p.program == program)
            for (std::string_view k : p.keys)
                if (k == key) return true;
    return false;
}

bool some_program_reads(std::string_view key) {
    for (const ProgramKeys& p : program_setting_keys())
        if (program_reads(p.program, key)) return true;
    return false;
}
}  // namespace

// The only error is a file refused for its size. Unknown sections and keys are logged as warnings
// and the program goes on, since ignoring them changes none of the settings it does read.
Result<void, ConfigError> check_settings(const CliContext& ctx) {
    if (ctx.refused_file) return std::unexpected(ConfigError("The settings cannot be read", *ctx.refused_file));
    if (!ctx.configuration.is_object()) return {};
    const SharedKeys& shared = shared_keys();
    for (const auto& [section, keys] : ctx.configuration.as_object()) {
        const bool common = section == kCommonSection;
        const bool own = section == ctx.program_name;
        if (!common && !own) {
            bool known = false;
            for (const ProgramKeys& p : program_setting_keys()) known = known || p.program == section;
            // Another program's section is that program's to check.
            if (!known)
                log::warn(kConfigModule, "The settings file has a section [{}] that no program reads (sections: [{}], {})",
                          escape_control(section), kCommonSection, [] {
                              std::string names;
                              for (const ProgramKeys& p : program_setting_keys())
                                  names += (names.empty() ? "[" : ", [") + std::string(p.program) + "]";
                              return names;
                          }());
            continue;
        }
        if (!keys.is_object()) continue;
        for (const auto& [key, value] : keys.as_object()) {
            // Shared options are accepted in the common section and in the program's own one
            // alike.
            if (shared.in_file.contains(key)) continue;
            if (shared.command_line_only.contains(key)) {
                log::warn(kConfigModule, "The key `{}` in [{}] of the settings file is ignored: it is read from the command "
                          "line only", escape_control(key), escape_control(section));
                continue;
            }
            // The own section is held to this program's table. The common section serves all
            // programs, so there a key is fine as soon as one of them reads it: "hijack" in it
            // draws no warning from vokra-asr, but would in the section [vokra-asr].
            if (own && !program_reads(ctx.program_name, key))
                log::warn(kConfigModule, "The key `{}` in [{}] of the settings file is ignored: {} has no such setting",
                          escape_control(key), escape_control(section), ctx.program_name);
            else if (common && !some_program_reads(key))
                log::warn(kConfigModule, "The key `{}` in [{}] of the settings file is ignored: no program has such a setting",
                          escape_control(key), escape_control(section));
        }
    }
    return {};
}

}  // namespace vokra::common::cli
