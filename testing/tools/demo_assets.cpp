// Writes what a demonstration of the speech road needs:
//   vokra-demo-assets <dir> [words...]   an assistant whose speech model is a
//       tone model, and a WAV of a phrase it recognises (default phrase:
//       "please lights on");
//   vokra-demo-assets --english <dir>    an assistant whose speech model hears
//       English home-automation commands with a room entity (the recogniser
//       back end) and a language-understanding engine with the same room
//       entity, so that new rooms can be injected; the speech itself is made
//       by the caller.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vokra/testing/nlu_engine_dir.hpp"
#include "vokra/testing/speech_models.hpp"
#include "vokra/testing/tone_models.hpp"

namespace fs = std::filesystem;

namespace {

fs::path write_assistant(const fs::path& dir, const vokra::testing::ToneModelRecipe& recipe) {
    const fs::path assistant = dir / "assistant";
    fs::create_directories(assistant);
    std::ofstream(assistant / "assistant.json") << "{}";
    vokra::testing::write_tone_model(assistant / "asr", recipe);
    return assistant;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes a demonstration assistant (and, without --english, a WAV of a phrase it recognises)"};
    app.set_version_flag("-V,--version", std::string("vokra-demo-assets ") + VOKRA_VERSION);
    bool english = false;
    std::string dir_text;
    std::vector<std::string> words;
    app.add_flag("--english", english,
                 "an assistant hearing English home-automation commands with a room entity, and a "
                 "language-understanding engine with the same entity; the speech is made by the caller");
    app.add_option("dir", dir_text, "folder to write the assistant (and the WAV) into")->required()->type_name("DIR");
    app.add_option("words", words, "phrase of the WAV (default \"please lights on\"); not with --english")
        ->type_name("WORD");
    CLI11_PARSE(app, argc, argv);
    if (english && !words.empty()) {
        std::fprintf(stderr, "--english takes no words\n%s", app.help().c_str());
        return 2;
    }
    const fs::path dir = dir_text;
    if (english) {
        const auto recipe = vokra::testing::home_command_recipe(vokra::testing::ToneModelKind::DynamicV1);
        const fs::path assistant = write_assistant(dir, recipe);
        vokra::testing::EngineSpec engine;
        engine.custom_entities = {{"room", vokra::testing::home_rooms()}};
        vokra::testing::write_nlu_engine_dir(assistant / "nlu_engine", engine);
        std::printf("%s\n", assistant.c_str());
        return 0;
    }
    std::string phrase;
    for (const std::string& word : words) phrase += (phrase.empty() ? "" : " ") + word;
    if (phrase.empty()) phrase = "please lights on";

    auto recipe = vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::Static);
    const fs::path assistant = write_assistant(dir, recipe);
    vokra::testing::ToneAudio audio(recipe);
    audio.silence(0.3).say(phrase).silence(1.5);
    vokra::testing::write_wav(dir / "phrase.wav", audio.pcm16(), 16000);
    std::printf("%s\n%s\n", assistant.c_str(), (dir / "phrase.wav").c_str());
    return 0;
}
