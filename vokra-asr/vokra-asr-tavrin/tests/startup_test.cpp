/*
 * Runs command lines through the program's own option declarations and checks which audio sites,
 * thread counts and partial periods are accepted or refused. settings() turns arguments into a
 * configuration, and intake() resolves the audio option from it, folding parser exceptions into
 * the error result. The tests compare error texts, so rewording a message means changing the
 * tables here.
 */
#include <gtest/gtest.h>

#include "vokra/asr/command_line.hpp"
#include "vokra/asr_tavrin/startup.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace {

using namespace vokra::asr_tavrin;

vokra::common::cli::CliContext settings(std::vector<std::string> args) {
    vokra::testing::ScratchDir dir;
    CLI::App app(vokra::asr::kProgramName);
    vokra::common::cli::CommandLine cl(app);
    vokra::asr::FileCommand file;
    vokra::asr::declare_options(app, cl, file);
    // The path lies in a scratch directory where nothing here writes none.toml, so the values
    // under test come from args and not from a settings file.
    args.insert(args.begin(), {"-c", (dir.path() / "none.toml").string()});
    cl.parse(std::move(args));
    return vokra::common::cli::load_configuration(cl.matches(), vokra::asr::kProgramName);
}

// A refusal can come from two places: the parser throws CLI::ParseError, while
// resolve_audio_intake returns an error. Both end up as an error result, so a table row need not
// say which stage refused its value.
vokra::common::Result<AudioIntakeSettings> intake(const std::string& audio) {
    try {
        return resolve_audio_intake(settings({"--audio", audio}));
    } catch (const CLI::ParseError& e) {  // what the option's own check refuses
        return std::unexpected(vokra::common::Error(e.what()));
    }
}

// A site becomes a topic level: only "+" may stand for every site, and any
// other must name exactly one, or the service would take another site's
// audio (or none) for it.
TEST(AudioIntake, AudioSitesThatNameNoSingleSiteAreRefused) {
    const struct {
        std::string audio;
        std::string error;  // empty: accepted
    } cases[] = {
        {"+@mqtt", ""},
        {"kitchen@mqtt", ""},
        {"@mqtt", "invalid site id '': it is empty"},
        {" @mqtt", "Invalid audio server:  @mqtt: the site id is blank"},
        {"a/b@mqtt", "invalid site id 'a/b'"},
        {"#@mqtt", "invalid site id '#'"},
        {"kit+chen@mqtt", "invalid site id 'kit+chen'"},
        // "+" stands for every site of the bus: a TCP audio server is one site's.
        {"+@localhost:26300", "\"+\" (every site) listens over mqtt only"},
        {"kitchen@", "Invalid audio server: kitchen@: no address after \"@\""},
    };
    for (const auto& c : cases) {
        auto settings = intake(c.audio);
        if (c.error.empty()) {
            ASSERT_TRUE(settings) << c.audio << ": " << settings.error().display();
            // The part before "@" is the key: "kitchen@mqtt" must give an entry for "kitchen", and
            // "+@mqtt" one for "+".
            EXPECT_TRUE(settings->sites.contains(c.audio.substr(0, c.audio.find('@')))) << c.audio;
        } else {
            ASSERT_FALSE(settings) << c.audio;
            EXPECT_NE(settings.error().display().find(c.error), std::string::npos) << settings.error().display();
        }
    }
}

// Values the service cannot run with are refused at the start, naming the
// option.
TEST(AudioIntake, ThreadCountsAndPeriodsThatCannotBeUsedNameTheirOption) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--thread_number", "0"},
         "Invalid value for the option `thread_number` -> caused by: 0 is out of range: a whole number from 1 to 64 is "
         "expected"},
        {{"--thread_number", "100000"},
         "Invalid value for the option `thread_number` -> caused by: 100000 is out of range: a whole number from 1 to "
         "64 is expected"},
        {{"--thread_number", "abc"},
         "Invalid value for the option `thread_number` -> caused by: Failed to parse abc: a whole number from 1 to 64 "
         "is expected"},
        {{"--partial-period-ms", "-250"},
         "Invalid value for the option `partial_period_ms` -> caused by: a period of -250 ms is negative"},
        {{"--partial-period-ms", "abc"},
         "Invalid value for the option `partial_period_ms` -> caused by: Failed to parse abc"},
    };
    for (const auto& c : cases) {
        auto ctx = settings(c.args);
        auto intake = resolve_audio_intake(ctx);
        auto threads = resolve_thread_count(ctx);
        // The intake error is taken first, then the thread error. If both resolve, the text
        // becomes "accepted", so a value let through by mistake shows up as a readable mismatch.
        // The conditional yields a temporary, which the const reference keeps alive.
        const auto& error = !intake ? intake.error() : !threads ? threads.error() : vokra::common::Error("accepted");
        EXPECT_EQ(error.display(), c.error) << c.args[0];
    }
    // A period of 0 is accepted, since only negative ones are refused.
    auto ok = settings({"--thread_number", "3", "--partial-period-ms", "0"});
    EXPECT_EQ(*resolve_thread_count(ok), 3u);
    EXPECT_EQ(resolve_audio_intake(ok)->partial_period_ms, 0);
}

}  // namespace
