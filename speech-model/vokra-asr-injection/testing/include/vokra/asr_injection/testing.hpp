#pragma once
// Helpers of the tests that inject into tone models: files as bytes, every
// file of a folder, a letter-to-phone grapheme-to-phoneme set for a tone
// model, and what the decoding library hears in tone audio with the model
// loaded afresh.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "vokra/decoder_bridge/decoder.hpp"
#include "vokra/decoder_bridge/model.hpp"
#include "vokra/testing/g2p_models.hpp"
#include "vokra/testing/tone_models.hpp"

namespace asr_injection_test {

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every regular file below a folder: its path relative to the folder -> its bytes.
using Snapshot = std::map<std::string, std::string>;
inline Snapshot snapshot(const std::filesystem::path& dir) {
    Snapshot out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[std::filesystem::relative(e.path(), dir).native()] = read_file(e.path());
    return out;
}

// Language "en" of the models directory: each letter reads as the tone phone of the same name.
inline void write_letter_g2p(const std::filesystem::path& models, const vokra::testing::ToneModelRecipe& recipe) {
    std::vector<vokra::testing::G2pRule> rules;
    for (const auto& phone : recipe.phones) rules.push_back({phone.symbol, phone.symbol});
    vokra::testing::write_g2p_set(models, "en", rules);
}

// The best text the library decodes from "lights on in" followed by the phones.
inline std::string recognise_room(const std::filesystem::path& model_dir, const vokra::testing::ToneModelRecipe& recipe,
                                  std::string_view room_phones) {
    vokra::testing::ToneAudio audio(recipe);
    audio.silence(0.3).say("lights on in").phones(room_phones).silence(0.5);
    auto model = vokra::decoder_bridge::AsrModel::load(model_dir);
    EXPECT_TRUE(model) << (model ? "" : model.error().display());
    if (!model) return "";
    auto decoder = vokra::decoder_bridge::Decoder::create(*model);
    decoder->start_decoding();
    decoder->decode(audio.samples(), false, static_cast<float>(recipe.sample_rate));
    decoder->finalize_decoding();
    auto results = decoder->get_recognition();
    return results && !results->empty() ? (*results)[0].decoded_string : "";
}

}  // namespace asr_injection_test
