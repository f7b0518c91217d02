#pragma once
// Tone-alphabet speech models and their audio, made at test time for the
// decoding library's tone back end: every phone is a pure tone, a word is the
// sequence of its phones' tones, and a model directory holds the files the
// library and the injection tool read ("a.vokra", "w.vokra", "b.vokra" or
// "l.vokra" + "r.vokra" + "u.vokra", entity graphs, "config.json", ...).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vokra::testing {

enum class ToneModelKind { Static, DynamicV1, DynamicV2 };

struct TonePhone {
    std::string symbol;
    double frequency;  // Hz
    double duration;   // seconds
};

// A word and its pronunciation: phone symbols separated by blanks.
struct ToneWord {
    std::string word;
    std::string pronunciation;
};

// A word grammar: state 0 is the start. A word beginning with '#' is a
// disambiguation symbol (no sound); "__name__" stands for entity "name".
struct ToneArc {
    int from;
    int to;
    std::string word;
    float cost = 0;
};
struct ToneGrammar {
    std::vector<ToneArc> arcs;
    std::vector<std::pair<int, float>> finals;  // state, final cost
};

struct ToneModelRecipe {
    ToneModelKind kind = ToneModelKind::Static;
    double sample_rate = 16000;
    std::vector<TonePhone> phones;
    std::vector<ToneWord> lexicon;       // "l.vokra" (or expanded into "b.vokra")
    std::vector<ToneWord> user_lexicon;  // "u.vokra" of dynamic models
    ToneGrammar grammar;                 // static: the grammar; dynamic: the root grammar
    std::map<std::string, ToneGrammar> entities;  // dynamic: entity name -> grammar ("<name>.fst")
    std::vector<std::string> extra_words;         // further entries of "w.vokra"
    std::vector<std::string> faults;              // "fault" lines of "a.vokra"
    // "config.json" as written; unset: dynamic models get default_config_json,
    // static models get none.
    std::optional<std::string> config_json;
    // "a.vokra" of another back end, written as given: the phones are then
    // unused and "b.vokra" of a static model is the word grammar itself.
    std::optional<std::string> acoustic_text;
};

// The standard fixture. Phones a e i o u k l m n s t (400 Hz to 2400 Hz in
// 200 Hz steps, 0.1 s each). Words: please (m e) lights (l a i) on (o n)
// off (o k) and (a n) in (i n) kitchen (k i t) bedroom (m e n) hall (t a).
// Grammar: [please] lights (on|off) [and ...]; "lights" alone is a sentence at
// final cost 5, "please lights ..." needs the rest; dynamic models add
// "... in <room>" with entity room = kitchen | bedroom; "hall" has a
// pronunciation but is in no grammar (a word to inject).
ToneModelRecipe tone_model_recipe(ToneModelKind kind);

// The "config.json" written for a dynamic model when the recipe gives none
// (decoder settings, the default endpointing rules, entity map and the
// injection keys).
std::string default_config_json(const ToneModelRecipe& recipe);

// Writes the model directory (created if needed).
void write_tone_model(const std::filesystem::path& dir, const ToneModelRecipe& recipe);

// The words symbol table of a recipe: "<eps>" 0, then words in a fixed order.
std::vector<std::string> tone_model_words(const ToneModelRecipe& recipe);

// The words a grammar's sentences are made of, in the order its arcs first
// name them: no disambiguation symbols, no entity placeholders.
std::vector<std::string> tone_grammar_words(const ToneGrammar& grammar);

// Writes a grammar as a binary transducer file of the usual format, labels
// taken from `words` (symbol -> key).
void write_grammar_fst(const std::filesystem::path& path, const ToneGrammar& grammar,
                       const std::map<std::string, int>& words);

// Audio of a tone model, samples in the 16-bit range.
class ToneAudio {
public:
    explicit ToneAudio(const ToneModelRecipe& recipe, double amplitude = 8000);

    // The words' phones back to back (first pronunciation of each word).
    ToneAudio& say(std::string_view words);
    // Phones by symbol, back to back.
    ToneAudio& phones(std::string_view symbols);
    ToneAudio& silence(double seconds);
    ToneAudio& tone(double frequency, double seconds, double amplitude);
    // The next say/phones/tone calls get this tone added (0 frequency: none).
    ToneAudio& overlay(double frequency, double amplitude);

    const std::vector<float>& samples() const { return samples_; }
    std::vector<std::int16_t> pcm16() const;
    double seconds() const { return double(samples_.size()) / recipe_->sample_rate; }

private:
    const ToneModelRecipe* recipe_;
    double amplitude_;
    double overlay_frequency_ = 0;
    double overlay_amplitude_ = 0;
    std::vector<float> samples_;
};

// A mono 16-bit PCM WAV file.
void write_wav(const std::filesystem::path& path, std::span<const std::int16_t> samples, std::uint32_t sample_rate);

}  // namespace vokra::testing
