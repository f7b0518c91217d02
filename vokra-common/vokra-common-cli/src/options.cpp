/*
 * Declares command-line options on a CLI11 app under keys of the program's own, and turns the
 * parsed result into a Matches that later code queries by key. CommandLine first rewrites the
 * arguments (aliases, dashes against underscores, options placed before a subcommand) and then
 * hands them to CLI11. Options have to be declared before parse, and matches is meaningful only
 * after it. The default paths offered by add_shared_options follow the directory the running
 * program lies in.
 */
#include "vokra/common/cli/options.hpp"

#include <algorithm>

#include "vokra/common/text.hpp"

namespace vokra::common::cli {

// An undeclared key gives nullopt. A declared option that was not given still has an entry, with
// zero occurrences and its default, if it has one, as the value.
std::optional<OptionValues> Matches::get(std::string_view key) const {
    auto it = options_.find(key);
    if (it == options_.end()) return std::nullopt;
    return it->second;
}

// Counts what the user gave: an option that only has its default counts 0, which tells it from the
// same value typed by hand.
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
        // Each occurrence takes exactly one value, so in "-c a.toml f.json" the second word is
        // left for a positional argument.
        opt->allow_extra_args(false);
    } else {
        // A second occurrence is a parse error instead of silently replacing the first.
        opt->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    }
    if (!value_name.empty()) opt->type_name(value_name);
    // This only feeds the help text; the default that callers see is the one kept in declared_ and
    // filled in by matches().
    if (default_value) opt->default_str(*default_value);
    declared_.push_back(Declared{std::move(key), opt, std::move(default_value)});
    return opt;
}

CLI::Option* CommandLine::flag(std::string key, const std::string& names, const std::string& help, bool counted) {
    CLI::Option* opt = app_.add_flag(names, help);
    // A flag that is not counted may be repeated without error.
    if (!counted) opt->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    declared_.push_back(Declared{std::move(key), opt, std::nullopt});
    return opt;
}

// Both names are given without their leading dashes. An alias is looked up exactly as typed,
// before dashes and underscores are made alike, and its target is not looked up again.
void CommandLine::alias(std::string hidden, std::string long_name) {
    aliases_.insert_or_assign(std::move(hidden), std::move(long_name));
}

void CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    parse(std::move(args));
}

namespace {

// A long name with dashes and underscores read alike: "thread_number" and
// "thread-number" are one option.
std::string dashed(std::string name) {
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

// The option of `app` itself (not of its subcommands) that `arg` names
// ("--name", "--name=value", "-n", "-nVALUE"), with the spelling of its
// declared name; nullptr when `app` has none.
const CLI::Option* own_option(const CLI::App& app, const std::string& arg, std::string* spelled = nullptr) {
    // A lone "-" is too short to name an option, and "--" ends the options, so neither counts as
    // one.
    if (arg.size() < 2 || arg[0] != '-' || arg == "--") return nullptr;
    if (arg[1] == '-') {
        // Only the text between the dashes and the first "=" is the name: in "--in_place=x" the
        // "=" is at 10, so 8 characters remain and are read as "in-place".
        const std::string name = dashed(arg.substr(2, arg.find('=') == std::string::npos ? std::string::npos
                                                                                          : arg.find('=') - 2));
        for (const CLI::Option* opt : app.get_options())
            for (const std::string& ln : opt->get_lnames())
                if (dashed(ln) == name) {
                    if (spelled != nullptr) *spelled = ln;
                    return opt;
                }
        return nullptr;
    }
    // Only the first letter is looked at, so "-a", "-a/d" and a bundle such as "-vv" are found by
    // their first option.
    const std::string letter(1, arg[1]);
    for (const CLI::Option* opt : app.get_options())
        for (const std::string& sn : opt->get_snames())
            if (sn == letter) return opt;
    return nullptr;
}

// Whether `arg`, an occurrence of `opt`, leaves its value to the next argument.
bool value_follows(const CLI::Option& opt, const std::string& arg) {
    // A flag expects no value, so the argument after it stands for itself.
    if (opt.get_expected_min() == 0) return false;
    if (arg.starts_with("--")) return arg.find('=') == std::string::npos;
    // "-a" leaves its value to the next argument, while "-a/d" carries it along.
    return arg.size() == 2;
}

}  // namespace

// Works in passes that depend on one another: check the encoding, find the subcommand, rewrite
// long names to their declared spelling, move the subcommand's options behind its name, then
// parse. The spelling has to be settled before CLI11 sees it, as CLI11 is given only declared
// names to match.
void CommandLine::parse(std::vector<std::string> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!is_valid_utf8(args[i]))
            throw InvalidArgument("argument " + std::to_string(i + 1) + " is not valid UTF-8: " +
                                  escape_control(args[i]));
    }
    // The subcommand named on the command line, and where.
    CLI::App* sub = nullptr;
    // One past the end means no subcommand was found; sub stays null along with it.
    std::size_t sub_at = args.size();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") break;
        if (arg.starts_with("-") && arg.size() > 1) {
            // A subcommand's own option, given before its name, may take
            // the next argument as well.
            const CLI::Option* opt = own_option(app_, arg);
            // With a filter, CLI11 lists declared subcommands; without one it would list those
            // already parsed, and there are none yet.
            for (CLI::App* s : app_.get_subcommands([](CLI::App*) { return true; }))
                if (opt == nullptr) opt = own_option(*s, arg);
            // Skipping the value keeps it from being taken for the subcommand: in "-a run run
            // f.json" the second "run" is the name.
            if (opt != nullptr && value_follows(*opt, arg)) ++i;
            continue;
        }
        auto named = app_.get_subcommands([&](CLI::App* s) { return s->check_name(arg); });
        if (!named.empty()) {
            sub = named.front();
            sub_at = i;
        }
        // The first argument that is no option decides: if it names no subcommand, later words are
        // not tried.
        break;
    }
    // Each long name is accepted with dashes or underscores between its
    // words, and the hidden aliases, before or after the subcommand.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string& arg = args[i];
        if (arg == "--") break;
        if (!arg.starts_with("--")) continue;
        auto eq = arg.find('=');
        std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const std::string rest = eq == std::string::npos ? "" : arg.substr(eq);
        if (auto a = aliases_.find(name); a != aliases_.end()) {
            arg = "--" + a->second + rest;
            continue;
        }
        if (name == "nocolor") name = "no-color";
        // After the subcommand's name its own options come first, before it
        // the program's.
        const CLI::App* first = sub != nullptr && i > sub_at ? sub : &app_;
        const CLI::App* second = first == sub ? &app_ : sub;
        std::string spelled;
        // A name neither side knows stays as typed, so that CLI11 refuses it and quotes the user's
        // own spelling.
        if (own_option(*first, "--" + name, &spelled) != nullptr ||
            (second != nullptr && own_option(*second, "--" + name, &spelled) != nullptr))
            arg = "--" + spelled + rest;
    }
    // The subcommand's own options may come before its name: they are moved
    // behind it, and the program's options after the name reach the program.
    if (sub != nullptr) {
        std::vector<std::string> before;
        std::vector<std::string> moved;
        for (std::size_t i = 0; i < sub_at; ++i) {
            const std::string& arg = args[i];
            const CLI::Option* mine = own_option(app_, arg);
            // Where both declare the same option, the program's wins before the subcommand's name.
            const CLI::Option* theirs = mine == nullptr ? own_option(*sub, arg) : nullptr;
            std::vector<std::string>& to = theirs != nullptr ? moved : before;
            to.push_back(arg);
            const CLI::Option* opt = mine != nullptr ? mine : theirs;
            // The value travels with its option. The bound at sub_at keeps an option that lacks
            // its value from taking the subcommand's name.
            if (opt != nullptr && value_follows(*opt, arg) && i + 1 < sub_at) to.push_back(args[++i]);
        }
        before.push_back(args[sub_at]);
        before.insert(before.end(), moved.begin(), moved.end());
        before.insert(before.end(), args.begin() + static_cast<std::ptrdiff_t>(sub_at) + 1, args.end());
        // For example "-i x -v run f.json" becomes "-v run -i x f.json" when -i belongs to run and
        // -v to the program.
        args = std::move(before);
        // Lets CLI11 pass options that the subcommand does not know up to the program.
        sub->fallthrough();
    }
    // CLI11 parses a reversed vector.
    std::reverse(args.begin(), args.end());
    app_.parse(args);
}

Matches CommandLine::matches() const {
    Matches m;
    // Each declared key gets an entry, given or not, so a missing key means it was not declared.
    for (const Declared& d : declared_) {
        OptionValues v;
        v.occurrences = d.option->count();
        if (v.occurrences > 0) {
            // Flags keep an empty value list; only their occurrences matter.
            if (d.option->get_expected_min() > 0) v.values = d.option->results();
        } else if (d.default_value) {
            v.values.push_back(*d.default_value);
        }
        m.set(d.key, std::move(v));
    }
    return m;
}

// A prefix whose last part is "usr" puts etc and var beside it: "/tmp/root/usr" gives
// "/tmp/root/etc/vokra.toml". Another prefix holds all of them: "/usr/local" gives
// "/usr/local/etc/vokra.toml". No prefix is the same as "/usr".
InstallPaths install_paths_under(const std::optional<std::filesystem::path>& prefix) {
    const std::filesystem::path usr = prefix.value_or("/usr");
    // The settings and the user's data of a /usr install live outside it.
    const std::filesystem::path root = usr.filename() == "usr" ? usr.parent_path() : usr;
    // The user directory alone ends in a slash.
    return InstallPaths{(root / "etc" / "vokra.toml").string(), (usr / "share" / "vokra" / "assistant").string(),
                        (usr / "share" / "vokra" / "g2p-models").string(), (root / "var" / "lib" / "vokra").string() + "/"};
}

// Worked out once, on the first call, and shared by later callers.
const InstallPaths& install_paths() {
    static const InstallPaths paths = [] {
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        std::optional<std::filesystem::path> prefix;
        // "/usr/local/bin/x" gives the prefix "/usr/local". A program outside a "bin" directory,
        // or a link that cannot be read, falls back to "/usr".
        if (!ec && program.parent_path().filename() == "bin") prefix = program.parent_path().parent_path();
        return install_paths_under(prefix);
    }();
    return paths;
}

// Has to run before parse. The keys given here are the names under which Matches holds the values.
void add_shared_options(CommandLine& cl) {
    cl.option("assistant", "-a,--assistant", "Path to the assistant directory", install_paths().assistant_dir, false,
              "DIR");
    cl.flag("verbose", "-v,--verbose", "Sets the level of verbosity", true);
    CLI::Option* color = cl.flag("color", "--color", "Force logs to display in color");
    CLI::Option* nocolor = cl.flag("nocolor", "--no-color", "Forbid logs to display in color");
    // Giving both flags is a parse error, so at most one of the two keys has a count.
    color->excludes(nocolor);
    nocolor->excludes(color);
    cl.option("config", "-c,--config", "Configuration file", install_paths().config_file, true, "FILE");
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
    cl.option("user_dir", "-u,--user-dir", "Path to a writable persistent work directory", install_paths().user_dir,
              false, "DIR");
}

// Returns nothing when the program should go on, otherwise the exit code to end with; app.exit has
// then printed the help or the error.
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
