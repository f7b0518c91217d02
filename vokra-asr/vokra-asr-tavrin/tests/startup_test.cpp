#include <gtest/gtest.h>

#include "vokra/asr/command_line.hpp"
#include "vokra/asr_tavrin/startup.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace {

using namespace vokra::asr_tavrin;

std::expected<AudioIntakeSettings, vokra::common::Error> intake(const std::string& audio) {
    vokra::testing::ScratchDir dir;
    CLI::App app(vokra::asr::kProgramName);
    vokra::common::cli::CommandLine cl(app);
    vokra::asr::FileCommand file;
    vokra::asr::declare_options(app, cl, file);
    try {
        cl.parse({"-c", (dir.path() / "none.toml").string(), "--audio", audio});
    } catch (const CLI::ParseError& e) {  // what the option's own check refuses
        return std::unexpected(vokra::common::Error(e.what()));
    }
    return resolve_audio_intake(vokra::common::cli::load_configuration(cl.matches(), vokra::asr::kProgramName));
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
    };
    for (const auto& c : cases) {
        auto settings = intake(c.audio);
        if (c.error.empty()) {
            ASSERT_TRUE(settings) << c.audio << ": " << settings.error().display();
            EXPECT_TRUE(settings->sites.contains(c.audio.substr(0, c.audio.find('@')))) << c.audio;
        } else {
            ASSERT_FALSE(settings) << c.audio;
            EXPECT_NE(settings.error().display().find(c.error), std::string::npos) << settings.error().display();
        }
    }
}

}  // namespace
