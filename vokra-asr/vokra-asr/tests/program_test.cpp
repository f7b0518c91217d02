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

struct Scratch {
    vokra::testing::ScratchDir dir;
    const fs::path& path = dir.path();
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(VokraAsrProgram, FileModePrintsOneResultLinePerFileAndLoop) {
    Scratch s;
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
    std::ofstream(s.path / "no-speech-model" / "assistant.json") << "{}";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    };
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

}  // namespace
