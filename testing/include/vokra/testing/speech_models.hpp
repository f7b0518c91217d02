#pragma once
// Models of the decoding library's recogniser back end (real English speech,
// the Debian acoustic model and dictionary) and speech made with espeak-ng,
// both made at test time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vokra/testing/tone_models.hpp"

namespace vokra::testing {

// "a.vokra" of the recogniser back end with its default model and dictionary.
inline constexpr std::string_view kSpeechAcoustic = "backend pocketsphinx\n";

// The home-automation command grammar:
//   [please] turn (on|off) the (lights|heating|fan|radio) [in the <room>]
//   [please] (open|close) the (blinds|curtains|door|window) [in the <room>]
//   [please] (dim|brighten) the lights [in the <room>]
//   [please] set the heating to (eighteen|nineteen|twenty|twenty one|twenty two) degrees [in the <room>]
//   what is the temperature [in the <room>]
// A static model spells the rooms out; a dynamic one names entity "room"
// (its graph "room.fst").
ToneModelRecipe home_command_recipe(ToneModelKind kind);
// The rooms of the room entity.
std::vector<std::string> home_rooms();
// Thirty commands of the grammar, as they are said.
std::vector<std::string> home_commands();

// `text` said by espeak-ng (`voice`, `words_per_minute`), as 16 kHz mono
// 16-bit samples. Throws std::runtime_error when espeak-ng or sox fail.
std::vector<std::int16_t> speak(std::string_view text, int words_per_minute = 160, std::string_view voice = "en-us");

// `seconds` of sound made by sox's synthesiser (`synth` arguments after the
// length, e.g. "pinknoise vol 0.05"), as 16 kHz mono 16-bit samples. Throws
// std::runtime_error when sox fails.
std::vector<std::int16_t> synthesize(double seconds, std::string_view synth);

// Where the voice in 16 kHz audio ends: the sample after the last 10 ms
// whose RMS is above 300 (0 when there is none).
std::size_t voice_end(std::span<const std::int16_t> audio);

}  // namespace vokra::testing
