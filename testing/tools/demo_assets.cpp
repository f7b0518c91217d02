// Writes what a demonstration of the speech road needs on a machine without
// a real speech model: an assistant directory whose speech model is a tone
// model, and a WAV of a phrase that model recognises.
//   vokra-demo-assets <dir> [words...]   (default phrase: "please lights on")
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "vokra/testing/tone_models.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <dir> [words...]\n", argv[0]);
        return 2;
    }
    fs::path dir = argv[1];
    std::string phrase;
    for (int i = 2; i < argc; ++i) phrase += (phrase.empty() ? "" : " ") + std::string(argv[i]);
    if (phrase.empty()) phrase = "please lights on";

    auto recipe = vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::Static);
    fs::create_directories(dir / "assistant");
    std::ofstream(dir / "assistant" / "assistant.json") << "{}";
    vokra::testing::write_tone_model(dir / "assistant" / "asr", recipe);

    vokra::testing::ToneAudio audio(recipe);
    audio.silence(0.3).say(phrase).silence(1.5);
    vokra::testing::write_wav(dir / "phrase.wav", audio.pcm16(), 16000);
    std::printf("%s\n%s\n", (dir / "assistant").c_str(), (dir / "phrase.wav").c_str());
    return 0;
}
