// vokra-g2p-train <dictionary> <models dir> [<language>] [--evaluate]
//   Trains the grapheme-to-phoneme model set of <language> (default "en")
//   into <models dir>/<language> from the whole pronunciation dictionary;
//   with --evaluate, holds one word in twenty out of the training and prints
//   how the set does on them. (A letter that shows in few words, such as the
//   digit 0, may show only in a word held out: the set trained for use takes
//   every word.)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "vokra/asr_injection/numbers.hpp"
#include "vokra/g2p_training/training.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool evaluate = false;
    if (!args.empty() && args.back() == "--evaluate") {
        evaluate = true;
        args.pop_back();
    }
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: %s <dictionary> <models dir> [<language>] [--evaluate]\n", argv[0]);
        return 2;
    }
    const std::string language = args.size() == 3 ? args[2] : "en";
    namespace g2p = vokra::g2p_training;
    auto entries = g2p::read_dictionary(args[0]);
    if (!entries) {
        std::fprintf(stderr, "%s\n", entries.error().display().c_str());
        return 1;
    }
    // The number words' pronunciations go beside the set, for words of digits.
    const std::filesystem::path set_dir = std::filesystem::path(args[1]) / language;
    if (const auto words = vokra::asr_injection::number_words(language); !words.empty()) {
        std::filesystem::create_directories(set_dir);
        if (auto written = g2p::write_pronunciations(*entries, words, set_dir / vokra::asr_injection::kNumberWordsFile);
            !written) {
            std::fprintf(stderr, "%s\n", written.error().display().c_str());
            return 1;
        }
    }
    std::vector<g2p::Entry> training, held_out;
    g2p::hold_out(std::move(*entries), evaluate ? 20 : 0, &training, &held_out);
    if (auto trained = g2p::train_model_set(training, std::filesystem::path(args[1]) / language, g2p::Options{});
        !trained) {
        std::fprintf(stderr, "%s\n", trained.error().display().c_str());
        return 1;
    }
    std::printf("trained on %zu pronunciations\n", training.size());
    if (!evaluate) return 0;
    auto ev = g2p::evaluate(args[1], language, held_out);
    if (!ev) {
        std::fprintf(stderr, "%s\n", ev.error().display().c_str());
        return 1;
    }
    std::printf("on %zu held-out words: phone error rate %.2f%% (%zu of %zu phones), word error rate %.2f%%\n",
                ev->words, 100 * ev->phone_error_rate(), ev->phone_errors, ev->phones, 100 * ev->word_error_rate());
    return 0;
}
