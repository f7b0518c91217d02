/*
 * Checks which command lines the audio server's parser takes or refuses, and what values come out.
 * The tests declare the program's real options on a fresh parser; the last one carries the matches
 * on through the configuration lookup that start-up uses. No device, broker or socket is opened.
 */
#include <gtest/gtest.h>

#include "vokra/audio_server/command_line.hpp"
#include "vokra/common/cli/config.hpp"

using namespace vokra::audio_server;
using namespace vokra::common::cli;

namespace {
// Parses the audio server's command line; nullopt when the parser refuses it.
std::optional<Matches> parse(std::vector<std::string> args) {
    CLI::App app(kProgramName);
    CommandLine cl(app);
    declare_options(app, cl);
    try {
        cl.parse(std::move(args));
    } catch (const CLI::ParseError&) {
        return std::nullopt;
    }
    return cl.matches();
}
}  // namespace

TEST(AudioServerCommandLine, RelationsAndSpellings) {
    // The capture settings that go together are checked once they are read,
    // the file's too (the program's start-up test).
    EXPECT_TRUE(parse({"--no-mike"}));
    // Only a warning at start-up: check_capture_settings then drops the hijack address.
    EXPECT_TRUE(parse({"--disable-capture", "--hijack", "127.0.0.1:9"}));
    EXPECT_FALSE(parse({"--color", "--no-color"}));
    // Refused while parsing, since bind carries its own validator, unlike the relations above.
    EXPECT_FALSE(parse({"--bind", "a@b@c"}));
    for (const char* spelling : {"--nomike", "--no_mike", "--no-mike"}) {
        auto m = parse({spelling, "--hijack", "127.0.0.1:9001"});
        ASSERT_TRUE(m) << spelling;
        // Matches are looked up by the declared key, whichever spelling was typed.
        EXPECT_EQ(m->count("nomike"), 1u);
    }
    auto m = parse({"--alsa_capture", "hw:1", "--alsa-playback", "hw:2", "-b", "kitchen@mqtt", "-f", "+512"});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->get("alsa_capture")->values[0], "hw:1");
    EXPECT_EQ(m->get("alsa_playback")->values[0], "hw:2");
    EXPECT_EQ(m->get("bind")->values[0], "kitchen@mqtt");
    // The leading plus survives parsing as text; parse_u32_setting turns "+512" into 512.
    EXPECT_EQ(*parse_u32_setting(m->get("frame")->values[0]), 512u);
}

// -a and -u are every program's, taken but not shown: the audio server
// reads neither.
TEST(AudioServerCommandLine, TheHelpShowsOnlyWhatTheServerReads) {
    CLI::App app(kProgramName);
    CommandLine cl(app);
    declare_options(app, cl);
    const std::string help = app.help();
    for (const char* absent : {"--assistant", "--user-dir"}) EXPECT_EQ(help.find(absent), std::string::npos) << absent;
    for (const char* shown : {"--hijack", "--no-mike", "--alsa-capture", "--bind", "--mqtt"})
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
    EXPECT_TRUE(parse({"-a", "/a", "-u", "/u"}));
}

TEST(AudioServerCommandLine, DefaultsResolveThroughTheSections) {
    auto m = parse({"-c", "/nonexistent/vokra.toml"});
    ASSERT_TRUE(m);
    auto ctx = load_configuration(*m, kProgramName);
    EXPECT_EQ(**resolve_option(ctx, "frame"), "256");
    EXPECT_EQ(**resolve_option(ctx, "bind"), "mqtt");
    // Without an @, the whole text is the address and the site falls back to "default".
    EXPECT_EQ(*parse_audio_server_option(**resolve_option(ctx, "bind")),
              std::make_pair(std::string("default"), std::string("mqtt")));
    // Tests that the optional inside the result is empty: the flag is unset, which run.cpp reads
    // as false through value_or.
    EXPECT_FALSE(*resolve_flag(ctx, "nomike"));
}
