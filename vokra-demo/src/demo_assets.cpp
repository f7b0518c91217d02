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

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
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

// The statuses the help documents: a refused command line is told apart from
// a folder that cannot be written.
constexpr int kWrittenStatus = 0;
constexpr int kFailedStatus = 1;
constexpr int kUsageStatus = 2;

int fail(const std::string& why, int status) {
    std::fprintf(stderr, "vokra-demo-assets: %s\n", why.c_str());
    return status;
}

std::string joined(const std::vector<std::string>& words, std::string_view between) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : std::string(between)) + w;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // The words of a phrase are those of the tone model's sentences: any
    // other has no tone, or one the model would not hear.
    const std::vector<std::string> phrase_words =
        vokra::testing::tone_grammar_words(vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::Static).grammar);
    CLI::App app{"Writes a demonstration assistant (and, without --english, a WAV of a phrase it recognises)"};
    app.name("vokra-demo-assets");
    app.set_version_flag("-V,--version", std::string("vokra-demo-assets ") + VOKRA_VERSION);
    app.footer("The words of a phrase: " + joined(phrase_words, ", ") +
               ".\n"
               "Ends with status 0 when the assistant is written, 2 when the command line is refused (an unknown "
               "option, no DIR, a word not listed above, words with --english), 1 when DIR cannot be written.");
    bool english = false;
    std::string dir_text;
    std::vector<std::string> words;
    app.add_flag("--english", english,
                 "an assistant hearing English home-automation commands with a room entity, and a "
                 "language-understanding engine with the same entity; the speech is made by the caller");
    app.add_option("dir", dir_text, "folder to write the assistant (and the WAV) into")->required()->type_name("DIR");
    app.add_option("words", words,
                   "phrase of the WAV, each word one of those listed below (default \"please lights on\"); not "
                   "with --english")
        ->type_name("WORD");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? kWrittenStatus : kUsageStatus;
    }
    if (english && !words.empty()) return fail("--english takes no words", kUsageStatus);
    for (const std::string& word : words)
        if (std::find(phrase_words.begin(), phrase_words.end(), word) == phrase_words.end())
            return fail("\"" + word + "\" is no word of a phrase, which are: " + joined(phrase_words, ", "),
                        kUsageStatus);
    const fs::path dir = dir_text;
    std::error_code ec;
    const bool made = fs::create_directories(dir, ec);
    if (ec) return fail("cannot make the folder " + dir.string() + ": " + ec.message(), kFailedStatus);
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
        return fail(e.what(), kFailedStatus);
    }
    std::printf("%s\n", (dir / "assistant").c_str());
    if (!english) std::printf("%s\n", (dir / "phrase.wav").c_str());
    return kWrittenStatus;
}
