#include "vokra/common/cli/options.hpp"

#include <algorithm>

#include "vokra/common/text.hpp"

namespace vokra::common::cli {

std::optional<OptionValues> Matches::get(std::string_view key) const {
    auto it = options_.find(key);
    if (it == options_.end()) return std::nullopt;
    return it->second;
}

std::size_t Matches::count(std::string_view key) const {
    auto it = options_.find(key);
    return it == options_.end() ? 0 : it->second.occurrences;
}

CLI::Option* CommandLine::option(std::string key, const std::string& names, const std::string& help,
                                 std::optional<std::string> default_value, bool repeatable,
                                 const std::string& value_name) {
    CLI::Option* opt = app_.add_option(names, help);
    opt->expected(1);
    if (repeatable) {
        opt->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        opt->allow_extra_args(false);
    } else {
        opt->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    }
    if (!value_name.empty()) opt->type_name(value_name);
    if (default_value) opt->default_str(*default_value);
    declared_.push_back(Declared{std::move(key), opt, std::move(default_value)});
    return opt;
}

CLI::Option* CommandLine::flag(std::string key, const std::string& names, const std::string& help, bool counted) {
    CLI::Option* opt = app_.add_flag(names, help);
    if (!counted) opt->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    declared_.push_back(Declared{std::move(key), opt, std::nullopt});
    return opt;
}

void CommandLine::alias(std::string hidden, std::string long_name) {
    aliases_.insert_or_assign(std::move(hidden), std::move(long_name));
}

void CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    parse(std::move(args));
}

void CommandLine::parse(std::vector<std::string> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!is_valid_utf8(args[i]))
            throw InvalidArgument("argument " + std::to_string(i + 1) + " is not valid UTF-8: " +
                                  escape_control(args[i]));
    }
    // Every dashed long name is also accepted with underscores.
    for (std::string& arg : args) {
        if (arg == "--") break;
        if (!arg.starts_with("--")) continue;
        auto eq = arg.find('=');
        std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        if (auto a = aliases_.find(name); a != aliases_.end()) {
            arg = "--" + a->second + (eq == std::string::npos ? "" : arg.substr(eq));
            continue;
        }
        if (name == "nocolor") name = "no-color";
        std::string dashed = name;
        std::replace(dashed.begin(), dashed.end(), '_', '-');
        bool known = false;
        for (const Declared& d : declared_)
            for (const std::string& ln : d.option->get_lnames())
                if (ln == dashed) known = true;
        if (known) arg = "--" + dashed + (eq == std::string::npos ? "" : arg.substr(eq));
    }
    // CLI11 parses a reversed vector.
    std::reverse(args.begin(), args.end());
    app_.parse(args);
}

Matches CommandLine::matches() const {
    Matches m;
    for (const Declared& d : declared_) {
        OptionValues v;
        v.occurrences = d.option->count();
        if (v.occurrences > 0) {
            if (d.option->get_expected_min() > 0) v.values = d.option->results();
        } else if (d.default_value) {
            v.values.push_back(*d.default_value);
        }
        m.set(d.key, std::move(v));
    }
    return m;
}

void add_shared_options(CommandLine& cl) {
    cl.option("assistant", "-a,--assistant", "Path to the assistant directory", std::string(kAssistantDir), false,
              "DIR");
    cl.flag("verbose", "-v,--verbose", "Sets the level of verbosity", true);
    CLI::Option* color = cl.flag("color", "--color", "Force logs to display in color");
    CLI::Option* nocolor = cl.flag("nocolor", "--no-color", "Forbid logs to display in color");
    color->excludes(nocolor);
    nocolor->excludes(color);
    cl.option("config", "-c,--config", "Configuration file", std::string(kConfigFile), true, "FILE");
    cl.option("bus", "--bus", "Set the bus type", std::string("mqtt"), false, "BUS");
    cl.option("mqtt", "--mqtt", "MQTT host:port", std::string("localhost:1883"), false, "HOST:PORT");
    cl.option("mqtt_username", "--mqtt-username", "MQTT username", std::nullopt, false, "USERNAME");
    cl.option("mqtt_password", "--mqtt-password", "MQTT password", std::nullopt, false, "PASSWORD");
    cl.option("mqtt_tls_hostname", "--mqtt-tls-hostname", "MQTT TLS hostname (activates TLS options)", std::nullopt,
              false, "HOSTNAME");
    cl.flag("mqtt_tls_disable_root_store", "--mqtt-tls-disable-root-store", "Disable built-in Certificate bundle store");
    cl.option("mqtt_tls_cafile", "--mqtt-tls-cafile", "PEM file containing one or several root certificate to trust",
              std::nullopt, true, "FILE");
    cl.option("mqtt_tls_capath", "--mqtt-tls-capath", "Folder of PEM files containing root certificates to trust",
              std::nullopt, true, "DIR");
    cl.option("mqtt_tls_client_cert", "--mqtt-tls-client-cert", "Client certificate chain in PEM form", std::nullopt,
              false, "FILE");
    cl.option("mqtt_tls_client_key", "--mqtt-tls-client-key", "Client private key in PEM form", std::nullopt, false,
              "FILE");
    cl.option("user_dir", "-u,--user-dir", "Path to a writable persistent work directory", std::string(kUserDir),
              false, "DIR");
}

std::optional<int> parse_or_exit(CLI::App& app, CommandLine& cl, int argc, const char* const* argv) {
    try {
        cl.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version end well; every command-line error ends with 1,
        // whatever number the parser gives it.
        return app.exit(e) == 0 ? 0 : 1;
    }
    return std::nullopt;
}

}  // namespace vokra::common::cli
