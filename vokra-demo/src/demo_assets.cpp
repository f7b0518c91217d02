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

#include <unistd.h>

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

// Writes the assistant (and the WAV) into `dir`; throws what the writers throw.
void write_demo(const fs::path& dir, bool english, const std::vector<std::string>& words) {
    if (english) {
        const auto recipe = vokra::testing::home_command_recipe(vokra::testing::ToneModelKind::DynamicV1);
        const fs::path assistant = write_assistant(dir, recipe);
        vokra::testing::EngineSpec engine;
        engine.custom_entities = {{"room", vokra::testing::home_rooms()}};
        vokra::testing::write_nlu_engine_dir(assistant / "nlu_engine", engine);
        return;
    }
    std::string phrase;
    for (const std::string& word : words) phrase += (phrase.empty() ? "" : " ") + word;
    if (phrase.empty()) phrase = "please lights on";

    auto recipe = vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::Static);
    write_assistant(dir, recipe);
    vokra::testing::ToneAudio audio(recipe);
    audio.silence(0.3).say(phrase).silence(1.5);
    vokra::testing::write_wav(dir / "phrase.wav", audio.pcm16(), 16000);
}

int fail(const std::string& why) {
    std::fprintf(stderr, "vokra-demo-assets: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes a demonstration assistant (and, without --english, a WAV of a phrase it recognises)"};
    app.name("vokra-demo-assets");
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
    std::error_code ec;
    const bool made = fs::create_directories(dir, ec);
    if (ec) return fail("cannot make the folder " + dir.string() + ": " + ec.message());
    // Everything is written into a folder of its own first and moved into
    // place once whole: a failure leaves no half-written assistant.
    const fs::path scratch = dir / (".vokra-demo-assets." + std::to_string(::getpid()));
    try {
        fs::create_directory(scratch);
        write_demo(scratch, english, words);
        fs::remove_all(dir / "assistant");
        fs::rename(scratch / "assistant", dir / "assistant");
        if (!english) fs::rename(scratch / "phrase.wav", dir / "phrase.wav");
        fs::remove_all(scratch);
    } catch (const std::exception& e) {
        fs::remove_all(scratch, ec);
        if (made) fs::remove(dir, ec);
        return fail(e.what());
    }
    std::printf("%s\n", (dir / "assistant").c_str());
    if (!english) std::printf("%s\n", (dir / "phrase.wav").c_str());
    return 0;
}
