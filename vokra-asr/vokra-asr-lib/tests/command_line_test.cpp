/*
 * Tests how command lines are parsed, both for the program's own options and for the "file"
 * subcommand. A helper builds a fresh parser for each command line and returns the matches
 * together with the subcommand's values, or nothing when parsing fails, so the tests compare plain
 * values and no state passes from one case to the next.
 */
#include <gtest/gtest.h>

#include "vokra/asr/command_line.hpp"

using namespace vokra::asr;
using vokra::common::cli::CommandLine;

namespace {
struct Parsed {
    vokra::common::cli::Matches matches;
    FileCommand file;
    bool file_given;
};

// Only parse errors become an empty result; other exceptions reach the test. The values are copied
// into the returned struct because the parser and the file command are locals.
std::optional<Parsed> parse(std::vector<std::string> args) {
    CLI::App app(kProgramName);
    CommandLine cl(app);
    FileCommand file;
    CLI::App* sub = declare_options(app, cl, file);
    try {
        cl.parse(std::move(args));
    } catch (const CLI::ParseError&) {
        return std::nullopt;
    }
    return Parsed{cl.matches(), file, sub->parsed()};
}
}  // namespace

TEST(AsrCommandLine, OptionsAndFileSubcommand) {
    // The repeated option keeps both values in the order given, and "file" takes several paths
    // before its own options.
    auto p = parse({"-m", "/m", "--beam_size", "13", "--audio", "kitchen@mqtt", "--audio", "garage@localhost:26300",
                    "file", "a.wav", "b.wav", "--loops", "3", "--endpointing"});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->matches.get("model")->values[0], "/m");
    EXPECT_EQ(p->matches.get("beam_size")->values[0], "13");
    EXPECT_EQ(p->matches.get("audio")->values, (std::vector<std::string>{"kitchen@mqtt", "garage@localhost:26300"}));
    EXPECT_TRUE(p->file_given);
    EXPECT_EQ(p->file.wav, (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_EQ(p->file.loops, "3");
    EXPECT_TRUE(p->file.endpointing);
    EXPECT_FALSE(p->file.realtime);

    auto defaults = parse({});
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->file_given);
    EXPECT_EQ(defaults->matches.get("audio")->values, std::vector<std::string>{"+@mqtt"});
    // The default is present as a value but counts no occurrence, which is how a default is told
    // apart from the same text typed by the user.
    EXPECT_EQ(defaults->matches.get("audio")->occurrences, 0u);

    EXPECT_FALSE(parse({"file"}));                       // wav is required
    // One "@" may separate the two parts of an audio address; a second one is refused.
    EXPECT_FALSE(parse({"--audio", "a@b@c"}));
    // The two flags exclude each other.
    EXPECT_FALSE(parse({"--color", "--no-color"}));
}

// The program's options on either side of "file", the subcommand's own
// options before its name too, and each two-word name with dashes or
// underscores.
TEST(AsrCommandLine, OptionsWhereAUserPutsThem) {
    struct Case {
        std::vector<std::string> args;
        std::string assistant;  // empty: not given
        std::string loops;
        std::vector<std::string> wav;
        bool endpointing;
    } cases[] = {
        {{"file", "command.wav", "-a", "/d"}, "/d", "1", {"command.wav"}, false},
        {{"-a", "/d", "--loops", "2", "file", "command.wav"}, "/d", "2", {"command.wav"}, false},
        {{"--loops=2", "file", "--endpointing", "a.wav", "b.wav"}, "", "2", {"a.wav", "b.wav"}, true},
        {{"file", "a.wav", "--assistant", "/d", "b.wav", "--loops", "3"}, "/d", "3", {"a.wav", "b.wav"}, false},
        {{"file", "--loops", "4", "a.wav", "-v", "--assistant=/d"}, "/d", "4", {"a.wav"}, false},
    };
    // Each case is parsed afresh and has to give the same kind of result wherever its options
    // stand; without --loops the count is "1".
    for (const Case& c : cases) {
        // The whole command line is put into the trace, so a failure shows which case it belongs
        // to.
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        auto p = parse(c.args);
        ASSERT_TRUE(p);
        ASSERT_TRUE(p->file_given);
        // The first value is read only when the option occurred, since an assistant that was not
        // given need not have one.
        EXPECT_EQ(p->matches.get("assistant")->occurrences > 0 ? p->matches.get("assistant")->values[0] : "",
                  c.assistant);
        EXPECT_EQ(p->file.loops, c.loops);
        EXPECT_EQ(p->file.wav, c.wav);
        EXPECT_EQ(p->file.endpointing, c.endpointing);
    }
    // Before "file", --endpointing is the program's decoder option and takes a value.
    auto decoder = parse({"--endpointing", "false,4.0,inf,0.0", "file", "a.wav"});
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->matches.get("endpointing")->values[0], "false,4.0,inf,0.0");
    // The subcommand's flag of the same name stays unset, so the value before "file" reached only
    // the program's option.
    EXPECT_FALSE(decoder->file.endpointing);

    // The lookups below use underscores for every spelling, including names that mix both signs
    // and values joined with "=".
    for (const std::vector<std::string>& spelled :
         {std::vector<std::string>{"--thread-number", "2", "--no-vokra-audio-server-replay"},
          std::vector<std::string>{"--thread_number", "2", "--no_vokra_audio_server_replay"},
          std::vector<std::string>{"--thread_number=2", "--no-vokra_audio-server_replay"}}) {
        auto p = parse(spelled);
        ASSERT_TRUE(p) << spelled[0];
        EXPECT_EQ(p->matches.get("thread_number")->values[0], "2");
        EXPECT_EQ(p->matches.count("no_vokra_audio_server_replay"), 1u);
    }
}
