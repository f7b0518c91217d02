// The speech back end over the PocketSphinx recogniser: real English speech,
// the model's word grammar turned into the recogniser's finite-state grammar.
//
// "a.vokra" of this back end (relative paths are taken from its folder):
//   backend pocketsphinx
//   acoustic <dir>       the recogniser's acoustic model folder
//   dictionary <file>    pronunciation dictionary ("word PH PH ...", "word(2) ...")
// Without them the English model and dictionary of the Debian package are used.
// Pronunciations of the model's lexicons ("l.vokra", "u.vokra") come before
// those of the dictionary.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "decoder.hpp"
#include "graph.hpp"

namespace vokra_kaldi::sphinx {

inline constexpr const char* kBackend = "pocketsphinx";
inline constexpr double kSampleRate = 16000;

struct Settings {
    std::string acoustic_dir = "/usr/share/pocketsphinx/model/en-us/en-us";
    std::string dictionary = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
};

// True when "a.vokra" names this back end (false also when it cannot be read).
bool names_backend(const std::string& acoustic_path);
bool read_settings(const std::string& acoustic_path, Settings* settings, std::string* error);

class Model;

// Builds the model and the recogniser of its grammar, so that every trouble
// (model files, a word without pronunciation, a grammar refused) shows here.
std::shared_ptr<Model> create_model(const std::string& acoustic_path, WordGrammar grammar,
                                    const std::vector<std::string>& lexicon_paths, std::string* error);

// The phones the dictionary of the model uses: what a new pronunciation may hold.
bool model_phones(const std::string& acoustic_path, std::set<std::string>* phones, std::string* error);

class Decoder {
public:
    // Null (with the reason in *error) when no recogniser can be had.
    static std::unique_ptr<Decoder> create(std::shared_ptr<Model> model, std::string* error);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    void set_use_final_probs(bool use) { use_final_probs_ = use; }
    void set_rule(int number, const EndpointRule& rule) { rules_[static_cast<std::size_t>(number - 1)] = rule; }
    void start();
    // Returns the rule that fired (1..5), 0, or -1 for audio it cannot take
    // (logged).
    int decode(const float* samples, std::size_t count, bool endpointing, double sample_rate);
    void finalize();
    int frames_decoded() const { return static_cast<int>(blocks_); }
    double sample_rate() const { return kSampleRate; }
    Hypothesis best();

private:
    struct State;
    explicit Decoder(std::shared_ptr<Model> model);
    void process_block(const int16_t* block);
    void end_utterance();
    // Borrows the recognisers and starts their utterance, once a session
    // needs them (false, logged, when none can be had).
    bool listen();
    int check_endpoint();
    float relative_cost();
    // Feeds the live hearing the blocks it has not heard yet.
    void hear_live();
    // The speech so far heard again with the grammar (false: nothing to hear).
    bool hear_again();
    // The phone loop over the frames of the speech heard again.
    bool hear_loop(int from, int to);
    // Posterior of `word` starting at frame `first` in the lattice of the ended utterance.
    float lattice_confidence(const std::string& word, int first);

    std::shared_ptr<Model> model_;
    std::unique_ptr<State> state_;
    bool use_final_probs_ = false;
    std::array<EndpointRule, 5> rules_{};
    bool started_ = false;
    bool finalized_ = false;
    bool listening_ = false;        // the recognisers hear this session
    std::vector<int16_t> pending_;  // samples of an incomplete block
    std::size_t zeros_ = 0;         // exact zeros in a row, the last samples fed
    int64_t blocks_ = 0;            // 10 ms blocks fed
    bool heard_ = false;            // the voice detector ever heard speech
    bool in_speech_ = false;
    int64_t last_speech_block_ = -1;
    int32_t cost_frames_ = -1;      // frames searched when relative_cost_ was computed
    float relative_cost_ = 0;
};

}  // namespace vokra_kaldi::sphinx
