// The trained English model set at work: a room name that no dictionary
// holds, injected into a speech model with a generated pronunciation, is
// heard after the model is loaded again, and not before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "vokra/asr_injection/g2p.hpp"
#include "vokra/asr_injection/inject.hpp"
#include "vokra/decoder_bridge/decoder.hpp"
#include "vokra/decoder_bridge/model.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/speech_models.hpp"

namespace {

namespace fs = std::filesystem;

std::string heard(const fs::path& model_dir, const std::vector<float>& audio) {
    auto model = vokra::decoder_bridge::AsrModel::load(model_dir);
    if (!model) return "(no model: " + model.error().display() + ")";
    auto decoder = vokra::decoder_bridge::Decoder::create(*model);
    if (!decoder) return "(no decoder)";
    decoder->start_decoding();
    for (std::size_t at = 0; at < audio.size(); at += 256)
        decoder->decode(std::span(audio).subspan(at, std::min<std::size_t>(256, audio.size() - at)), false, 16000.0f);
    decoder->finalize_decoding();
    auto results = decoder->get_recognition();
    if (!results || results->empty()) return "(no result)";
    return results->front().decoded_string;
}

TEST(SpeechInjection, NewRoomIsHeardAfterInjectionOnly) {
    const char* build = std::getenv("VOKRA_TEST_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    const fs::path g2p_models = fs::path(build) / "g2p-models";
    ASSERT_TRUE(fs::exists(g2p_models / "en" / "g2p.fst")) << "the build trains the English model set";

    vokra::testing::ScratchDir scratch;
    const fs::path model = scratch / "asr";
    vokra::testing::write_tone_model(model, vokra::testing::home_command_recipe(vokra::testing::ToneModelKind::DynamicV1));
    const std::string command = "turn on the lights in the scullery";
    std::vector<float> audio(4800, 0.0f);
    for (std::int16_t s : vokra::testing::speak(command)) audio.push_back(s);
    audio.resize(audio.size() + 8000, 0.0f);

    EXPECT_NE(heard(model, audio), command);

    auto resources = vokra::asr_injection::load_asr_injection_resources(model, g2p_models);
    ASSERT_TRUE(resources) << resources.error().display();
    tavrin::InjectionRequestMessage request;
    tavrin::InjectionOperation add;
    add.values["room"] = {tavrin::EntityValue{"scullery", 1}};
    request.operations.push_back(add);
    auto injected = vokra::asr_injection::inject_speech_model(*resources, request);
    ASSERT_TRUE(injected) << injected.error().display();

    EXPECT_EQ(heard(model, audio), command);
}

// The shipped set learns from every word of the dictionary: the digit 0
// shows in one word only ("m-80"), which a set trained with words held out
// lacked, so that a value such as "2024" was refused for an unknown letter.
TEST(SpeechInjection, TheShippedSetKnowsEveryDigitTheDictionaryHolds) {
    const char* build = std::getenv("VOKRA_TEST_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    auto model = vokra::asr_injection::G2pModel::load(fs::path(build) / "g2p-models", "en", std::nullopt);
    ASSERT_TRUE(model) << model.error().display();
    for (const char* word : {"42", "2024", "180"}) {
        auto unknown = model->unknown_units(word, "");
        ASSERT_TRUE(unknown);
        EXPECT_TRUE(unknown->empty()) << word;
    }
    auto made = vokra::asr_injection::phonetize_words({"42"}, *model, 1, true, "");
    ASSERT_TRUE(made) << made.error().display();
    ASSERT_EQ(made->size(), 1u);
    EXPECT_FALSE(made->front().second.empty());
}

// A single best pronunciation is searched for without building the
// composition of the word, the letters and the model; it must be the one the
// composition gives, which the search for two best (always built) shows
// first. Every 40th word of the dictionary, and words no dictionary holds.
TEST(SpeechInjection, TheBestPronunciationIsTheCompositionsBest) {
    const char* build = std::getenv("VOKRA_TEST_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    auto model = vokra::asr_injection::G2pModel::load(fs::path(build) / "g2p-models", "en", std::nullopt);
    ASSERT_TRUE(model) << model.error().display();
    std::vector<std::string> words{"scullery", "zokalomi", "xylophonist", "o'neil", "m-80", "2024", "",
                                   "\xC3\xA9t\xC3\xA9", "qqqq"};
    std::ifstream dictionary(VOKRA_G2P_DICTIONARY);
    ASSERT_TRUE(dictionary) << VOKRA_G2P_DICTIONARY;
    std::size_t line = 0;
    for (std::string text; std::getline(dictionary, text);)
        if (line++ % 40 == 0) words.push_back(text.substr(0, text.find(' ')));
    std::size_t pronounced = 0;
    for (const std::string& word : words) {
        auto best = model->phonetize(word, 1, true, "");
        auto two = model->phonetize(word, 2, true, "");
        ASSERT_TRUE(best && two) << word;
        ASSERT_EQ(best->size(), two->empty() ? 0u : 1u) << word;
        if (best->empty()) continue;
        EXPECT_EQ(best->front(), two->front()) << word;
        ++pronounced;
    }
    EXPECT_GT(pronounced, 3000u);
}

// Values of digits are said as numbers: each gets the pronunciations of its
// cardinal and, with four digits, of its pairs, made of the dictionary's
// number words ("2024" was refused, "42" went in only through letters such
// as those of "c4"); a room named by a year is heard once injected.
TEST(SpeechInjection, ValuesOfDigitsAreSaidAsNumbers) {
    const char* build = std::getenv("VOKRA_TEST_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    const fs::path g2p_models = fs::path(build) / "g2p-models";
    vokra::testing::ScratchDir scratch;
    const fs::path model = scratch / "asr";
    vokra::testing::write_tone_model(model, vokra::testing::home_command_recipe(vokra::testing::ToneModelKind::DynamicV1));
    const std::string command = "turn on the lights in the 1905";
    std::vector<float> audio(4800, 0.0f);
    for (std::int16_t s : vokra::testing::speak("turn on the lights in the nineteen oh five")) audio.push_back(s);
    audio.resize(audio.size() + 8000, 0.0f);

    auto resources = vokra::asr_injection::load_asr_injection_resources(model, g2p_models);
    ASSERT_TRUE(resources) << resources.error().display();
    tavrin::InjectionRequestMessage request;
    tavrin::InjectionOperation add;
    for (const char* value : {"2024", "42", "7", "100", "1905", "c4"}) add.values["room"].push_back({value, 1});
    request.operations.push_back(add);
    auto injected = vokra::asr_injection::inject_speech_model(*resources, request);
    ASSERT_TRUE(injected) << injected.error().display();

    std::map<std::string, std::vector<std::string>> lexicon;
    std::ifstream lines(model / "l.vokra");
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) lexicon[line.substr(0, tab)].push_back(line.substr(tab + 1));
    }
    using List = std::vector<std::string>;
    EXPECT_EQ(lexicon["2024"], (List{"T UW TH AW Z AH N D T W EH N T IY F AO R", "T W EH N T IY T W EH N T IY F AO R"}));
    EXPECT_EQ(lexicon["42"], List{"F AO R T IY T UW"});
    EXPECT_EQ(lexicon["7"], List{"S EH V AH N"});
    EXPECT_EQ(lexicon["100"], List{"W AH N HH AH N D R AH D"});
    EXPECT_EQ(lexicon["1905"], (List{"W AH N TH AW Z AH N D N AY N HH AH N D R AH D F AY V", "N AY N T IY N OW F AY V"}));
    EXPECT_EQ(lexicon["c4"].size(), 1u);  // letters, as before
    EXPECT_EQ(heard(model, audio), command);
}

}  // namespace

