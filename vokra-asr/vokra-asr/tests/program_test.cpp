#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "vokra/testing/broker.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"

namespace {

namespace fs = std::filesystem;
using vokra::testing::ToneAudio;
using vokra::testing::ToneModelKind;
using vokra::testing::tone_model_recipe;

// dir must stay declared before path: members are initialised in declaration order, and the
// reference is bound to what dir.path() returns.
struct Scratch {
    vokra::testing::ScratchDir dir;
    const fs::path& path = dir.path();
};

// A trailing newline adds no empty entry: "a\nb\n" gives 2 lines and empty text gives 0, so the
// size can be checked as a count of result lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(VokraAsrProgram, FileModePrintsOneResultLinePerFileAndLoop) {
    Scratch s;
    // One recipe makes both the model and the audio, so the model is built for the tones it is
    // given.
    const auto spec = tone_model_recipe(ToneModelKind::Static);
    vokra::testing::write_tone_model(s.path / "model", spec);
    vokra::testing::write_wav(s.path / "a.wav", ToneAudio(spec).say("lights on").silence(2).pcm16(), 16000);
    vokra::testing::write_wav(s.path / "b.wav", ToneAudio(spec).say("please lights off").silence(2).pcm16(), 16000);
    // No configuration file and no assistant are needed with a model.
    auto child = vokra::testing::ChildProcess::spawn(
        {VOKRA_ASR_BINARY, "-c", (s.path / "none.toml").string(), "-a", (s.path / "no-assistant").string(), "-m",
         (s.path / "model").string(), "file", (s.path / "a.wav").string(), (s.path / "b.wav").string(), "--loops", "2",
         "--endpointing"},
        s.path / "out.txt", s.path / "err.txt");
    // The output is read after the child has ended, when everything it printed is in the file.
    EXPECT_EQ(child.wait_for(std::chrono::seconds(60)), std::optional<int>(0));
    std::ostringstream read;
    read << std::ifstream(s.path / "out.txt").rdbuf();
    const std::string out = read.str();
    const auto lines = lines_of(out);
    ASSERT_EQ(lines.size(), 4u) << out;
    const char* texts[] = {"lights on", "please lights off", "lights on", "please lights off"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(lines[i].rfind("loop:" + std::to_string(i / 2) + " file:\"", 0), 0u);
        EXPECT_NE(lines[i].find(std::string("Ok([Recognition { decoded_string: \"") + texts[i] + "\""), std::string::npos);
        EXPECT_NE(lines[i].find("ms: ratio:"), std::string::npos);
    }
}

// Without an assistant the program ends with the status its unit is not
// restarted on (starting again changes nothing); other failures with 1.
TEST(VokraAsrProgram, StartUpFailuresEndWithTheirStatus) {
    Scratch s;
    fs::create_directory(s.path / "no-speech-model");
    // This assistant exists but names no speech model, unlike the path "nothing", which is never
    // created.
    std::ofstream(s.path / "no-speech-model" / "assistant.json") << "{}";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    };
    // The rows without -m depend on the assistant for their model and end with 3. Those with -m do
    // not, and their failures end with 1.
    const std::vector<Case> cases = {
        {"no assistant and no model", {"-a", (s.path / "nothing").string(), "file", "x.wav"}, 3},
        {"no assistant, as a service", {"-a", (s.path / "nothing").string(), "--mqtt", "127.0.0.1:1"}, 3},
        {"an assistant without a speech model", {"-a", (s.path / "no-speech-model").string(), "file", "x.wav"}, 3},
        {"a model that does not load", {"-m", (s.path / "nothing").string(), "file", "x.wav"}, 1},
        {"an unsupported bus", {"-m", (s.path / "nothing").string(), "--bus", "redis"}, 1},
        {"a beam size that is no number",
         {"-m", (s.path / "nothing").string(), "--beam-size", "abc", "file", "x.wav"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv{VOKRA_ASR_BINARY, "-c", (s.path / "none.toml").string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(vokra::testing::run_command(argv), c.status);
    }
}

// A setting that can only fail ends the program at start with the setting's
// name, before the assistant is looked for (there is none) and before the
// broker is tried (none listens).
TEST(VokraAsrProgram, SettingsThatCanOnlyFailAreRefusedFirst) {
    Scratch s;
    struct Case {
        std::vector<std::string> args;
        std::string config;
        std::string reason;
    };
    // Reasons span lines because main joins the error chain with newlines. Some stop at the
    // option's name, which is enough for a substring search. A bare "kitchen" is read as an
    // address for the site default, hence "default@kitchen" in the message.
    const std::vector<Case> cases = {
        {{"--thread_number", "abc"}, "",
         "Invalid value for the option `thread_number`\n -> caused by: Failed to parse abc: a whole number from 1 to "
         "64 is expected"},
        {{}, "[vokra-asr]\nthread-number = \"0\"\n", "Invalid value for the option `thread_number`"},
        {{"--beam-size", "-3"}, "",
         "Invalid value for the option `beam_size`\n -> caused by: -3 is out of range: a decimal number above 0 "
         "(13.0) is expected"},
        {{"file", "x.wav"}, "[vokra-asr]\nbeam_size = \"0\"\n", "Invalid value for the option `beam_size`"},
        {{}, "[vokra-asr]\nacoustic_scale = \"-0.1\"\n", "Invalid value for the option `acoustic_scale`"},
        {{}, "[vokra-asr]\naudio = [\"a@b@c\"]\n", "Invalid value for the option `audio`"},
        {{}, "[vokra-asr]\naudio = \"kitchen\"\n",
         "Invalid value for the option `audio`\n -> caused by: Couldn't find a hostname's site: default@kitchen\n -> "
         "caused by: \"kitchen\" is no <host>:<port>: the form is [{<site_id>|+}]@{<host>:<port>|mqtt}, e.g. "
         "kitchen@mqtt for the site kitchen over the broker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Opening truncates the file, so the previous case's settings are gone. The temporary
        // stream closes at the end of the statement, so the text is written before the child
        // starts.
        std::ofstream(s.path / "settings.toml") << c.config;
        std::vector<std::string> argv{VOKRA_ASR_BINARY,  "-c", (s.path / "settings.toml").string(), "-a",
                                      (s.path / "nothing").string(), "--mqtt", "127.0.0.1:1", "-v"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto child = vokra::testing::ChildProcess::spawn(argv, {}, s.path / "err.txt");
        // Status 1 also shows the order: had the missing assistant been met first, the status
        // would be 3, as in the test above.
        EXPECT_EQ(child.wait_for(std::chrono::seconds(30)), std::optional<int>(1));
        std::ifstream in(s.path / "err.txt");
        const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(err.find("assistant"), std::string::npos) << err;
        EXPECT_EQ(err.find("Connecting to the MQTT broker"), std::string::npos) << err;
    }
}

}  // namespace
