/*
 * Checks how settings are put together from the command line, the configuration files and the
 * built-in defaults. Most tests write a file to a scratch directory, parse a command line that
 * names it, load a CliContext and then resolve single keys or the whole MQTT settings. Where
 * warnings matter, a log capture is opened before loading, because loading itself can already log.
 * The later tests cover argument rewriting around aliases and subcommands, the install paths, and
 * the exact texts of refused values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "vokra/common/cli/config.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/scratch_dir.hpp"

using namespace vokra::common::cli;
namespace fs = std::filesystem;
namespace vlog = vokra::common::log;

namespace {

// Configuration files written into the test's scratch directory.
class TempDir {
public:
    // The stream is a temporary, so the text is flushed and the file closed before the path is
    // returned. Writing the same name again replaces the file, which the table tests rely on.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    const fs::path& path() const { return dir_.path(); }

private:
    vokra::testing::ScratchDir dir_;
};

// Parses a command line of the shared options for "vokra-asr".
CliContext context(std::vector<std::string> args) {
    CLI::App app("test");
    CommandLine cl(app);
    add_shared_options(cl);
    cl.parse(std::move(args));
    return load_configuration(cl.matches(), "vokra-asr");
}

}  // namespace

TEST(Settings, DefaultsWithoutCommandLineOrFile) {
    TempDir dir;
    // Naming a file that does not exist keeps the default settings file of the machine running the
    // test out of the result.
    auto ctx = context({"--config", (dir.path() / "absent.toml").string()});
    auto s = resolve_mqtt_settings(ctx);
    ASSERT_TRUE(s) << s.error().display();
    EXPECT_EQ(s->broker, "localhost:1883");
    // TLS is set up only when a TLS hostname is given.
    EXPECT_FALSE(s->tls);
    // These are the paths for the "/usr" prefix, which install_paths() picks when the test program
    // does not lie in a "bin" directory.
    EXPECT_EQ(*resolve_required(ctx, "assistant"), "/usr/share/vokra/assistant");
    EXPECT_EQ(*resolve_required(ctx, "user_dir"), "/var/lib/vokra/");
}

TEST(Settings, PrecedenceOfCommandLineSectionsAndDefault) {
    TempDir dir;
    // The hosts h1 to h4 tell where a value came from: h1 the common section, h2 the program's
    // own, h3 the command line, h4 another program's section.
    std::string both = dir.write("both.toml", "[vokra-common]\nmqtt = \"h1:1883\"\n[vokra-asr]\nmqtt = \"h2:1883\"\n");
    std::string common = dir.write("common.toml", "[vokra-common]\nMQTT = \"h1:1883\"\n");
    std::string other = dir.write("other.toml", "[vokra-injection]\nmqtt = \"h4:1883\"\n");
    struct Case {
        std::vector<std::string> args;
        std::string broker;
    } cases[] = {
        {{"-c", both}, "h2:1883"},
        {{"-c", both, "--mqtt", "h3:1883"}, "h3:1883"},
        // Given by the user, the default value still wins over the file.
        {{"-c", both, "--mqtt", "localhost:1883"}, "localhost:1883"},
        {{"-c", common}, "h1:1883"},  // keys match without regard to case
        {{"-c", other}, "localhost:1883"},
        {{"-c", common, "-c", both}, "h2:1883"},
        {{"-c", both, "-c", common}, "h2:1883"},  // the later file only replaces its own keys
    };
    for (const auto& c : cases) {
        auto s = resolve_mqtt_settings(context(c.args));
        ASSERT_TRUE(s) << s.error().display();
        EXPECT_EQ(s->broker, c.broker) << fmt::format("{}", fmt::join(c.args, " "));
    }
}

TEST(Settings, LaterFileReplacesTheSameKey) {
    TempDir dir;
    std::string a = dir.write("a.toml", "[vokra-asr]\nmqtt = \"a:1\"\n");
    // The second file is JSON, so this also shows that files of different formats merge by section
    // and key.
    std::string b = dir.write("b.json", R"({"vokra-asr":{"mqtt":"b:2"}})");
    auto s = resolve_mqtt_settings(context({"-c", a, "-c", b}));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->broker, "b:2");
}

TEST(Settings, FormatsChosenByExtensionAndMissingExtensionTried) {
    TempDir dir;
    // The stem "conf" is used with the extension yaml only, so that the lookup of conf.toml
    // further down has one file to find.
    dir.write("conf.yaml", "vokra-common:\n  mqtt: y:1\n");
    // A different stem keeps this file from being a second candidate for "conf".
    dir.write("conf2.ini", "[vokra-common]\nmqtt = i:2\n");
    EXPECT_EQ(resolve_mqtt_settings(context({"-c", (dir.path() / "conf.yaml").string()}))->broker, "y:1");
    EXPECT_EQ(resolve_mqtt_settings(context({"-c", (dir.path() / "conf2.ini").string()}))->broker, "i:2");
    // conf.toml does not exist: conf.yaml is found by trying the other extensions.
    EXPECT_EQ(resolve_mqtt_settings(context({"-c", (dir.path() / "conf.toml").string()}))->broker, "y:1");
}

TEST(Settings, NamedFileThatCannotBeUsedIsAWarningOnly) {
    TempDir dir;
    // The section header is not closed, so the file does not parse.
    std::string bad = dir.write("bad.toml", "[vokra-asr\nmqtt=");
    // Opened before the configuration is loaded, since the warning is logged while loading.
    vlog::Capture capture("warn");
    auto ctx = context({"-c", bad});
    // The start goes on with the default instead of failing.
    EXPECT_EQ(resolve_mqtt_settings(ctx)->broker, "localhost:1883");
    // One warning per file, also after the settings were resolved from it.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("bad.toml"));
}

// The default settings file (the one nobody named): its absence is silent,
// but one that is there and cannot be read or parsed warns as a named one
// does, and the built-in values apply.
TEST(Settings, ABrokenDefaultFileWarnsAndAnAbsentOneIsSilent) {
    TempDir dir;
    // Declares the config option alone and gives the file as its default. With nothing on the
    // command line the file counts as one the user did not name.
    auto with_default = [](const fs::path& file) {
        CLI::App app("t");
        CommandLine cl(app);
        cl.option("config", "-c,--config", "Configuration file", file.string(), true, "FILE");
        cl.parse({});
        return load_configuration(cl.matches(), "vokra-asr");
    };
    {
        vlog::Capture capture("warn");
        auto ctx = with_default(dir.path() / "vokra.toml");
        EXPECT_TRUE(capture.lines().empty());
        // The outer value says that the lookup worked, the inner one that no such key was found.
        EXPECT_EQ(*lookup_config_key(ctx, "mqtt"), std::nullopt);
    }
    // A directory with the right extension exists but cannot be read as a file, which is a
    // different failure from a parse error.
    fs::create_directory(dir.path() / "folder.toml");
    const std::string broken = dir.write("vokra.toml", "[vokra-asr]\nmqtt = \"h:1\"\n[vokra-common\n");
    struct Case {
        fs::path file;
        std::vector<std::string> said;
    } cases[] = {
        {broken, {broken + ": ", "(line 3"}},
        {dir.path() / "folder.toml", {"cannot read configuration file", "folder.toml"}},
    };
    for (const auto& c : cases) {
        vlog::Capture capture("warn");
        auto ctx = with_default(c.file);
        ASSERT_EQ(capture.lines().size(), 1u) << c.file;
        for (const auto& text : c.said) EXPECT_TRUE(capture.contains(text)) << capture.lines()[0];
        EXPECT_EQ(*lookup_config_key(ctx, "mqtt"), std::nullopt);
    }
}

// Unlike a file that cannot be read, a value of the wrong type is an error that the caller gets
// back.
TEST(Settings, WrongTypesAndUnsupportedBusEndStartUp) {
    TempDir dir;
    struct Case {
        std::string file;
        std::vector<std::string> extra;
        std::string error;
    } cases[] = {
        {"[vokra-common]\nbus = \"redis\"\n", {}, "Unsupported bus type: redis"},
        {"[vokra-asr]\nmqtt = [\"a\", \"b\"]\n", {"--mqtt", "h:1"}, "invalid type: sequence"},
        {"[vokra-asr.mqtt]\nx = 1\n", {}, "invalid type: map"},
    };
    for (const auto& c : cases) {
        // The same file name is written anew for each case, so a case sees only its own text.
        std::vector<std::string> args{"-c", dir.write("case.toml", c.file)};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        auto s = resolve_mqtt_settings(context(args));
        ASSERT_FALSE(s) << c.file;
        // Only a part of the message is compared, so its other wording may change.
        EXPECT_NE(s.error().message().find(c.error), std::string::npos) << s.error().message();
    }
}

TEST(Settings, TlsListsFlagsAndClientCertificate) {
    TempDir dir;
    // The hostname is what turns TLS on. The single text for the CA file has to become a list of
    // one, and "YES" shows that case is ignored.
    std::string single = dir.write(
        "single.toml",
        "[vokra-common]\nmqtt_tls_hostname = \"broker.local\"\nmqtt_tls_cafile = \"ca.pem\"\n"
        "mqtt_tls_disable_root_store = \"YES\"\n");
    auto s = resolve_mqtt_settings(context({"-c", single}));
    // The condition also fails when the settings resolve but hold no TLS part; there is no error
    // to show then, hence the choice in the message.
    ASSERT_TRUE(s && s->tls) << (s ? "" : s.error().display());
    EXPECT_EQ(s->tls->cafile, std::vector<std::string>{"ca.pem"});
    EXPECT_TRUE(s->tls->disable_root_store);
    EXPECT_FALSE(s->tls->client_auth);

    // A certificate without its key, or a key without its certificate, is
    // refused naming both.
    for (const auto& [option, missing] : {std::pair{"--mqtt-tls-client-cert", "mqtt_tls_client_key"},
                                          std::pair{"--mqtt-tls-client-key", "mqtt_tls_client_cert"}}) {
        auto refused = resolve_mqtt_settings(context({"-c", single, option, "x.pem"}));
        ASSERT_FALSE(refused) << option;
        // With --mqtt-tls-client-cert the text ends in "mqtt_tls_client_cert is set without
        // mqtt_tls_client_key"; the other pair gives it the other way round.
        EXPECT_EQ(refused.error().message(),
                  std::string("mqtt_tls_client_cert and mqtt_tls_client_key go together: ") +
                      (missing == std::string("mqtt_tls_client_key") ? "mqtt_tls_client_cert" : "mqtt_tls_client_key") +
                      " is set without " + missing);
    }

    std::string list = dir.write("list.toml",
                                 "[vokra-asr]\nmqtt_tls_hostname = \"b\"\nmqtt_tls_cafile = [\"a.pem\", \"b.pem\"]\n"
                                 "mqtt_tls_disable_root_store = \"no\"\n"
                                 "mqtt_tls_client_cert = \"c.pem\"\nmqtt_tls_client_key = \"k.pem\"\n");
    // The same variable is reused, so the result of the first file is replaced here.
    s = resolve_mqtt_settings(context({"-c", list}));
    ASSERT_TRUE(s && s->tls);
    EXPECT_EQ(s->tls->cafile, (std::vector<std::string>{"a.pem", "b.pem"}));
    EXPECT_FALSE(s->tls->disable_root_store);
    ASSERT_TRUE(s->tls->client_auth);
    EXPECT_EQ(s->tls->client_auth->first, "c.pem");
    EXPECT_EQ(s->tls->client_auth->second, "k.pem");

    // One value on the command line replaces the file's list.
    s = resolve_mqtt_settings(context({"-c", list, "--mqtt-tls-cafile", "cli.pem", "--mqtt_tls_disable_root_store"}));
    EXPECT_EQ(s->tls->cafile, std::vector<std::string>{"cli.pem"});
    EXPECT_TRUE(s->tls->disable_root_store);

    // These are written without quotes, as a TOML integer and a TOML boolean, so that values which
    // are not texts are covered too.
    for (const char* truthy : {"1", "true"}) {
        std::string f = dir.write("t.toml", std::string("[vokra-common]\nmqtt_tls_hostname = \"b\"\n"
                                                        "mqtt_tls_disable_root_store = ") +
                                                (std::string(truthy) == "1" ? "1" : "true") + "\n");
        EXPECT_TRUE(resolve_mqtt_settings(context({"-c", f}))->tls->disable_root_store) << truthy;
    }
}

TEST(Settings, LookupLinesAndThePasswordNeverShown) {
    TempDir dir;
    // The file and the command line below carry different passwords, so that a leak from either
    // source is noticed.
    std::string own = dir.write("own.toml", "[vokra-asr]\nmqtt = \"h:1\"\nmqtt_password = \"s3cret\"\n");
    std::string common = dir.write("common.toml", "[vokra-common]\nmqtt = \"h:1\"\n");
    {
        // The lookup lines are captured at trace level; a higher level could miss them and the
        // checks for secrets would prove nothing.
        vlog::Capture capture("trace");
        auto ctx = context({"-c", own, "--mqtt-username", "u", "--mqtt-password", "cli-secret"});
        ASSERT_TRUE(resolve_mqtt_settings(ctx));
        int mqtt_lines = 0;
        for (const auto& l : capture.lines()) {
            EXPECT_EQ(l.find("s3cret"), std::string::npos) << l;
            EXPECT_EQ(l.find("cli-secret"), std::string::npos) << l;
            if (l.find("conf lookup: vokra-asr.mqtt ->") != std::string::npos ||
                l.find("conf lookup: vokra-common.mqtt ->") != std::string::npos)
                ++mqtt_lines;
        }
        // The key is found in the program's own section, so the lookup stops there. A second line
        // would mean that the common section was searched as well.
        EXPECT_EQ(mqtt_lines, 1);
        // The line says that a password was found but not which. It appears although the command
        // line gives one too, so the file is looked up in that case as well.
        EXPECT_TRUE(capture.contains("conf lookup: vokra-asr.mqtt_password -> a value was found"));
    }
    {
        vlog::Capture capture("trace");
        ASSERT_TRUE(resolve_mqtt_settings(context({"-c", common})));
        // When the program's own section has no such key, both steps of the lookup are logged, in
        // contrast to the single line above.
        EXPECT_TRUE(capture.contains("conf lookup: vokra-asr.mqtt -> nothing found"));
        EXPECT_TRUE(capture.contains("conf lookup: vokra-common.mqtt -> h:1"));
    }
}

TEST(CommandLine, RefusesBadArgumentsAndAcceptsUnderscoreAliases) {
    CLI::App app("test");
    CommandLine cl(app);
    add_shared_options(cl);
    // The byte 0xff does not occur in UTF-8. The check runs before CLI11 gets the arguments, which
    // is why the exception is not a CLI::ParseError.
    EXPECT_THROW(cl.parse({"--mqtt", "bad\xff"}), InvalidArgument);

    CLI::App app2("test");
    CommandLine cl2(app2);
    add_shared_options(cl2);
    // One argument for each form: underscores with a value attached, the old spelling "--nocolor"
    // without its inner dash, and a bundle of two short flags.
    cl2.parse({"--mqtt_username=me", "--nocolor", "-vv"});
    auto m = cl2.matches();
    EXPECT_EQ(m.get("mqtt_username")->values, std::vector<std::string>{"me"});
    // The count is found under the key given at declaration, not under the name on the command
    // line, which is "no-color".
    EXPECT_EQ(m.count("nocolor"), 1u);
    // Each letter of "-vv" counts as one occurrence.
    EXPECT_EQ(m.count("verbose"), 2u);

    // Three refusals with different causes: flags that exclude each other, a second value for an
    // option that may not be repeated, and a name nobody declared.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--color", "--no-color"},
                                         std::vector<std::string>{"--mqtt", "a:1", "--mqtt", "b:2"},
                                         std::vector<std::string>{"--unknown"}}) {
        // A fresh app for each case, so that nothing parsed before can affect the next one.
        CLI::App a("test");
        CommandLine c(a);
        add_shared_options(c);
        EXPECT_THROW(c.parse(bad), CLI::ParseError) << bad[0];
    }
}

TEST(Settings, FlagsAudioServerValuesAndNumbers) {
    TempDir dir;
    struct FlagCase {
        std::string file_value;  // empty: no key in the file
        bool on_command_line;
        // Nullopt stands for a flag that neither the file nor the command line sets, which a
        // caller can tell from an explicit false.
        std::optional<bool> expected;
    } flags[] = {
        {"\"Yes\"", false, true},  {"\"TRUE\"", false, true}, {"1", false, true},     {"\"no\"", false, false},
        {"\"0\"", false, false},   {"false", false, false},   {"", false, std::nullopt}, {"false", true, true},
    };
    for (const auto& c : flags) {
        std::string file = dir.write("f.toml", c.file_value.empty() ? "" : "[vokra-asr]\npartial = " + c.file_value + "\n");
        CLI::App app("t");
        CommandLine cl(app);
        add_shared_options(cl);
        // This flag is not one of the shared options, so each case declares it before parsing.
        cl.flag("partial", "--partial", "Send partial text captures to bus");
        std::vector<std::string> args{"-c", file};
        if (c.on_command_line) args.push_back("--partial");
        cl.parse(args);
        auto ctx = load_configuration(cl.matches(), "vokra-asr");
        auto r = resolve_flag(ctx, "partial");
        ASSERT_TRUE(r);
        // The result holds an optional: the outer layer is success or error, checked above, and
        // the inner one is compared here.
        EXPECT_EQ(*r, c.expected) << c.file_value;
    }

    struct AudioCase {
        std::string value;
        std::string site, address;
    } audio[] = {
        {"mqtt", "default", "mqtt"},
        {"localhost:26300", "default", "localhost:26300"},
        {"kitchen@mqtt", "kitchen", "mqtt"},
        {"+@mqtt", "+", "mqtt"},
        {"@mqtt", "", "mqtt"},
    };
    for (const auto& c : audio) {
        auto r = parse_audio_server_option(c.value);
        ASSERT_TRUE(r) << c.value;
        EXPECT_EQ(r->first, c.site);
        EXPECT_EQ(r->second, c.address);
    }
    // More than one "@" leaves the split unclear and is refused.
    EXPECT_EQ(parse_audio_server_option("a@b@c").error().message(), "Invalid audio server: a@b@c");

    // A leading plus is accepted, but a plus alone is refused below.
    EXPECT_EQ(*parse_u32_setting("+512"), 512u);
    // This is the largest number 32 bits hold; 4294967296 in the list below is one more and has to
    // fail instead of wrapping to 0.
    EXPECT_EQ(*parse_u32_setting("4294967295"), 4294967295u);
    for (const char* bad : {"", "+", "-1", "0x10", " 1", "4294967296", "speakers", "99999999999"})
        EXPECT_EQ(parse_u32_setting(bad).error().message(), std::string("Failed to parse ") + bad);
}

TEST(CommandLine, HiddenAliasesAndAudioValidator) {
    CLI::App app("t");
    CommandLine cl(app);
    cl.flag("nomike", "--no-mike", "Use a silent source");
    // The alias maps "--nomike" to the declared "--no-mike". Making dashes and underscores alike
    // would not find it, because the inner dash is missing.
    cl.alias("nomike", "no-mike");
    cl.option("alsa_capture", "--alsa_capture", "ALSA capture");
    cl.alias("alsa-capture", "alsa_capture");
    cl.option("thread_number", "--thread_number", "threads");
    cl.option("audio", "--audio", "audio", std::string("+@mqtt"), true)->check(audio_server_option_validator());
    // The alias comes with its value attached, so this also checks that the part from "=" on
    // survives the rewriting.
    cl.parse({"--nomike", "--alsa-capture=hw:1", "--audio", "kitchen@mqtt", "--audio", "garage@localhost:26300"});
    auto m = cl.matches();
    EXPECT_EQ(m.count("nomike"), 1u);
    EXPECT_EQ(m.get("alsa_capture")->values, std::vector<std::string>{"hw:1"});
    // Values given by the user replace the default "+@mqtt" and keep their order.
    EXPECT_EQ(m.get("audio")->values, (std::vector<std::string>{"kitchen@mqtt", "garage@localhost:26300"}));

    // A name declared with underscores takes dashes too.
    CLI::App app2("t");
    CommandLine cl2(app2);
    cl2.option("thread_number", "--thread_number", "threads");
    cl2.parse({"--thread-number", "2"});
    EXPECT_EQ(cl2.matches().get("thread_number")->values, std::vector<std::string>{"2"});
    // Written as try and catch because the text of the exception is checked, which EXPECT_THROW
    // cannot do.
    try {
        CLI::App app3("t");
        CommandLine cl3(app3);
        cl3.option("audio", "--audio", "audio", std::string("+@mqtt"), true)->check(audio_server_option_validator());
        cl3.parse({"--audio", "a@b@c"});
        // Reached only if parse did not throw; without it an accepted value would pass unnoticed.
        ADD_FAILURE() << "a@b@c accepted";
    } catch (const CLI::ParseError& e) {
        EXPECT_NE(std::string(e.what()).find("Invalid audio server: a@b@c"), std::string::npos) << e.what();
    }
}

// A program's options before or after its subcommand, and the subcommand's
// own before its name; what is not an option of either is still refused.
TEST(CommandLine, OptionsOnEitherSideOfASubcommand) {
    struct Case {
        std::vector<std::string> args;
        std::string assistant;  // empty: refused
        std::string suffix;
        std::string file;
    } cases[] = {
        {{"run", "f.json", "-a", "/d"}, "/d", "bk", "f.json"},
        {{"-a", "/d", "run", "f.json"}, "/d", "bk", "f.json"},
        {{"-a", "/d", "--in-place", "x", "run", "f.json"}, "/d", "x", "f.json"},
        {{"--in_place=x", "run", "--assistant=/d", "f.json"}, "/d", "x", "f.json"},
        {{"-i", "x", "-v", "run", "-u", "/u", "f.json", "-a", "/d"}, "/d", "x", "f.json"},
        // An option's value that spells the subcommand is the value.
        {{"-a", "run", "run", "f.json"}, "run", "bk", "f.json"},
        {{"run", "f.json", "--no-such-option"}, "", "", ""},
        {{"--no-such-option", "run", "f.json"}, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        CLI::App app("t");
        CommandLine cl(app);
        add_shared_options(cl);
        // Stays "bk" in the cases that do not give the option.
        std::string suffix = "bk";
        std::string file;
        // The subcommand is declared on the app itself, so its values land in the local variables
        // and not in matches().
        CLI::App* run = app.add_subcommand("run", "a subcommand");
        run->add_option("-i,--in-place", suffix, "suffix");
        // Being required, the file also shows that no other option has swallowed "f.json".
        run->add_option("FILE", file, "file")->required();
        if (c.assistant.empty()) {
            EXPECT_THROW(cl.parse(c.args), CLI::ParseError);
            continue;
        }
        cl.parse(c.args);
        EXPECT_TRUE(run->parsed());
        EXPECT_EQ(cl.matches().get("assistant")->values, std::vector<std::string>{c.assistant});
        EXPECT_EQ(suffix, c.suffix);
        EXPECT_EQ(file, c.file);
    }
}

// The defaults follow the prefix the program is installed under.
TEST(Settings, DefaultPathsFollowTheInstallPrefix) {
    struct Case {
        std::optional<fs::path> prefix;
        InstallPaths paths;
    } cases[] = {
        {std::nullopt,
         {"/etc/vokra.toml", "/usr/share/vokra/assistant", "/usr/share/vokra/g2p-models", "/var/lib/vokra/"}},
        {fs::path("/usr"),
         {"/etc/vokra.toml", "/usr/share/vokra/assistant", "/usr/share/vokra/g2p-models", "/var/lib/vokra/"}},
        {fs::path("/usr/local"),
         {"/usr/local/etc/vokra.toml", "/usr/local/share/vokra/assistant", "/usr/local/share/vokra/g2p-models",
          "/usr/local/var/lib/vokra/"}},
        {fs::path("/opt/vokra"),
         {"/opt/vokra/etc/vokra.toml", "/opt/vokra/share/vokra/assistant", "/opt/vokra/share/vokra/g2p-models",
          "/opt/vokra/var/lib/vokra/"}},
        // An unpacked package: its settings beside its usr folder.
        {fs::path("/tmp/root/usr"),
         {"/tmp/root/etc/vokra.toml", "/tmp/root/usr/share/vokra/assistant", "/tmp/root/usr/share/vokra/g2p-models",
          "/tmp/root/var/lib/vokra/"}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output; a case without a prefix gets a text of its own.
        SCOPED_TRACE(c.prefix ? c.prefix->string() : "build tree");
        const InstallPaths p = install_paths_under(c.prefix);
        EXPECT_EQ(p.config_file, c.paths.config_file);
        EXPECT_EQ(p.assistant_dir, c.paths.assistant_dir);
        EXPECT_EQ(p.g2p_models_dir, c.paths.g2p_models_dir);
        EXPECT_EQ(p.user_dir, c.paths.user_dir);
    }
}

// A key of the file is found under the name the program looks up, with
// dashes or underscores, and "no_mike" as "nomike"; neither is warned of.
TEST(Settings, OneNamePerSettingInTheFile) {
    TempDir dir;
    // The keys differ on purpose from the names looked up below: an underscore in "no_mike", and
    // dashes where the program asks with underscores.
    std::string file = dir.write("f.toml", "[vokra-audio-server]\nno_mike = \"true\"\nalsa-capture = \"hw:1\"\n"
                                           "[vokra-common]\nmqtt-username = \"me\"\n");
    CLI::App app("t");
    CommandLine cl(app);
    add_shared_options(cl);
    cl.parse({"-c", file});
    vlog::Capture capture("warn");
    auto ctx = load_configuration(cl.matches(), "vokra-audio-server");
    ASSERT_TRUE(check_settings(ctx));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
    // Two steps of unwrapping: the lookup succeeded, and it found a value.
    EXPECT_EQ(**lookup_config_key(ctx, "nomike"), "true");
    EXPECT_EQ(**lookup_config_key(ctx, "alsa_capture"), "hw:1");
    EXPECT_EQ(**resolve_option(ctx, "mqtt_username"), "me");
}

TEST(Settings, RefusedValuesNameTheirKeyAndWhatTheyAccept) {
    TempDir dir;
    // Booleans of the file: a text that is neither on nor off is no guess.
    struct FlagCase {
        std::string file;  // TOML lines of [vokra-asr]
        std::string key;
        bool on_command_line;
    } flags[] = {
        {"partial = \"on\"", "partial", false},
        {"partial = \"maybe\"", "partial", false},
        {"partial = \"sometimes\"", "partial", true},
        {"partial = \" true\"", "partial", false},
        {"mqtt_tls_hostname = \"b\"\nmqtt_tls_disable_root_store = \"maybe\"", "mqtt_tls_disable_root_store", false},
    };
    for (const auto& c : flags) {
        std::string file = dir.write("flag.toml", "[vokra-asr]\n" + c.file + "\n");
        CLI::App app("t");
        CommandLine cl(app);
        add_shared_options(cl);
        cl.flag("partial", "--partial", "Send partial text captures to bus");
        std::vector<std::string> args{"-c", file};
        if (c.on_command_line) args.push_back("--partial");
        cl.parse(args);
        auto ctx = load_configuration(cl.matches(), "vokra-asr");
        std::string message;
        // The program's own flag is resolved by itself; the TLS flag is reached through the MQTT
        // settings, which have to pass its error on.
        if (c.key == "partial") {
            auto r = resolve_flag(ctx, "partial");
            ASSERT_FALSE(r) << c.file;
            message = r.error().display();
        } else {
            auto r = resolve_mqtt_settings(ctx);
            ASSERT_FALSE(r) << c.file;
            message = r.error().display();
        }
        EXPECT_NE(message.find("Invalid value for the option `" + c.key + "`"), std::string::npos) << message;
        // The message also lists the accepted words, so that a user can correct the file from it.
        EXPECT_NE(message.find("true, yes or 1 turn it on, false, no or 0 off"), std::string::npos) << message;
    }

    struct CountCase {
        std::string key, value;
        std::uint32_t min, max;
        std::string message;
    } counts[] = {
        {"thread_number", "100000", 1, 64,
         "Invalid value for the option `thread_number` -> caused by: 100000 is out of range: a whole number from 1 "
         "to 64 is expected"},
        {"thread_number", "0", 1, 64,
         "Invalid value for the option `thread_number` -> caused by: 0 is out of range: a whole number from 1 to 64 "
         "is expected"},
        {"keep_nfirst", "x", 0, 4294967295u,
         "Invalid value for the option `keep_nfirst` -> caused by: Failed to parse x: a whole number from 0 to "
         "4294967295 is expected"},
        {"thread_number", "99999999999", 1, 64,
         "Invalid value for the option `thread_number` -> caused by: Failed to parse 99999999999: a whole number "
         "from 1 to 64 is expected"},
    };
    for (const auto& c : counts) {
        auto r = parse_count_setting(c.key, c.value, c.min, c.max);
        ASSERT_FALSE(r) << c.value;
        EXPECT_EQ(r.error().display(), c.message);
    }
    // Both limits are part of the range: 64 of 1 to 64 and 0 of 0 to 4294967295 are accepted.
    EXPECT_EQ(*parse_count_setting("thread_number", "64", 1, 64), 64u);
    EXPECT_EQ(*parse_count_setting("keep_nfirst", "0", 0, 4294967295u), 0u);

    // Addresses that name nothing to connect to, and "+" where it cannot
    // listen (it stands for every site of the bus).
    struct AudioCase {
        std::string value, why;
    } audio[] = {
        {"s1@", "Invalid audio server: s1@: no address after \"@\" (<host>:<port> or mqtt)"},
        {"@", "Invalid audio server: @: no address after \"@\" (<host>:<port> or mqtt)"},
        {"+@localhost:26300", "Invalid audio server: +@localhost:26300: \"+\" (every site) listens over mqtt only"},
        {"+@", "Invalid audio server: +@: no address after \"@\" (<host>:<port> or mqtt)"},
    };
    for (const auto& c : audio) {
        auto r = parse_audio_server_option(c.value);
        ASSERT_FALSE(r) << c.value;
        EXPECT_EQ(r.error().message(), c.why);
    }
}

TEST(Settings, UnknownKeysAndSectionsAreWarningsNamingThem) {
    TempDir dir;
    // The keys mix four cases: names nobody knows, a name read from the command line only, a
    // setting of another program, and good keys that must stay silent.
    std::string file = dir.write("keys.toml",
                                 "[vokra-common]\nmqtt = \"h:1\"\nbnid = \"x\"\ng2p_models = \"/g\"\nverbose = \"1\"\n"
                                 "[vokra-asr]\npartial = \"true\"\nframe = \"256\"\nthread_numbr = \"2\"\n"
                                 "[vokra-audio-server]\nframe = \"256\"\nbnid = \"y\"\n"
                                 "[vokra-asrr]\npartial = \"true\"\n");
    vlog::Capture capture("warn");
    // The program is vokra-asr, so only its own section and the common one have their keys
    // checked.
    auto ctx = context({"-c", file});
    ASSERT_TRUE(check_settings(ctx));
    const std::vector<std::string> expected = {
        "The key `bnid` in [vokra-common] of the settings file is ignored: no program has such a setting",
        "The key `verbose` in [vokra-common] of the settings file is ignored: it is read from the command line only",
        "The key `frame` in [vokra-asr] of the settings file is ignored: vokra-asr has no such setting",
        "The key `thread_numbr` in [vokra-asr] of the settings file is ignored: vokra-asr has no such setting",
        "The settings file has a section [vokra-asrr] that no program reads",
    };
    for (const std::string& line : expected) EXPECT_TRUE(capture.contains(line)) << line;
    // Keys another program reads are that program's to check, and shared or
    // program keys are no warning.
    for (const auto& l : capture.lines()) {
        EXPECT_EQ(l.find("`mqtt`"), std::string::npos) << l;
        EXPECT_EQ(l.find("`g2p_models`"), std::string::npos) << l;
        EXPECT_EQ(l.find("`partial`"), std::string::npos) << l;
        EXPECT_EQ(l.find("`y`"), std::string::npos) << l;
        EXPECT_EQ(l.find("in [vokra-audio-server]"), std::string::npos) << l;
    }
    // Together with the loop over the expected lines this rules out any further warning.
    EXPECT_EQ(capture.lines().size(), expected.size());
}

TEST(Settings, YamlAliasesExpandingBeyondAnySettingsFileAreRefusedNamingTheKey) {
    TempDir dir;
    // Nine levels of ten aliases each: a billion values from a few lines.
    std::string bomb = "a: &a [\"x\",\"x\",\"x\",\"x\",\"x\",\"x\",\"x\",\"x\",\"x\",\"x\"]\n";
    // Each round adds a list of ten aliases to the list before it, such as "b: &b [*a,*a,...]".
    // The values grow tenfold: 10 for a, 100 for b, 1000000000 for i.
    for (char c = 'b'; c <= 'i'; ++c) {
        std::string prev(1, static_cast<char>(c - 1));
        bomb += std::string(1, c) + ": &" + std::string(1, c) + " [";
        for (int i = 0; i < 10; ++i) bomb += (i ? ",*" : "*") + prev;
        bomb += "]\n";
    }
    // The lines are indented by four so that they become keys under "vokra-asr: lol:".
    std::string file = dir.write("bomb.yaml", "vokra-common:\n  mqtt: \"h:1\"\nvokra-asr:\n  lol:\n" + [&] {
        std::string indented;
        std::size_t start = 0;
        while (start < bomb.size()) {
            std::size_t end = bomb.find('\n', start);
            // The newline is copied too, hence the + 1. Every line of the text ends in one, so
            // find does not miss.
            indented += "    " + bomb.substr(start, end - start + 1);
            start = end + 1;
        }
        return indented;
    }());
    auto ctx = context({"-c", file});
    // The refusal is returned by check_settings; loading the file has to get this far without
    // expanding the aliases in full.
    auto checked = check_settings(ctx);
    ASSERT_FALSE(checked);
    const std::string message = checked.error().display();
    // Only the start of the key is compared, because the nested key at which the limit is reached
    // is not part of the check.
    EXPECT_NE(message.find("the key `vokra-asr.lol."), std::string::npos) << message;
    EXPECT_NE(message.find("expands its aliases beyond 100000 values"), std::string::npos) << message;

    // Aliases a settings file uses in earnest are read.
    std::string fine = dir.write("fine.yaml", "base: &base\n  mqtt: \"h:2\"\nvokra-common: *base\n");
    auto fine_ctx = context({"-c", fine});
    ASSERT_TRUE(check_settings(fine_ctx));
    EXPECT_EQ(resolve_mqtt_settings(fine_ctx)->broker, "h:2");
}
