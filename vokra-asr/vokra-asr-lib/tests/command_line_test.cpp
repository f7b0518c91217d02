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
    EXPECT_EQ(defaults->matches.get("audio")->occurrences, 0u);

    EXPECT_FALSE(parse({"file"}));                       // wav is required
    EXPECT_FALSE(parse({"--thread-number", "2"}));       // only the underscore spelling exists
    EXPECT_FALSE(parse({"--audio", "a@b@c"}));
    EXPECT_FALSE(parse({"--color", "--no-color"}));
    EXPECT_TRUE(parse({"--thread_number", "2"}));
}
