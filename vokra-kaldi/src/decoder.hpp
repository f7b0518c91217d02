// The online decoder of the tone back end: 10 ms windows are labelled by the
// tone detector, runs of one tone become phones (one per nominal phone
// duration, rounded), and a Viterbi token pass over the search graph keeps
// the best word sequence for every reachable state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model.hpp"

namespace vokra_kaldi {

struct EndpointRule {
    bool set = false;
    bool must_contain_nonsilence = false;
    float min_trailing_silence = 0;
    float max_relative_cost = 0;
    float min_utterance_length = 0;
};

struct DecodedWord {
    std::string word;
    float confidence;
    float start;
    float end;
};

struct Hypothesis {
    std::vector<DecodedWord> words;
    float likelihood = 0;
};

class OnlineDecoder {
public:
    OnlineDecoder(std::shared_ptr<const Model> model, uint32_t max_active, float beam);

    void set_use_final_probs(bool use) { use_final_probs_ = use; }
    void set_rule(int number, const EndpointRule& rule) { rules_[static_cast<std::size_t>(number - 1)] = rule; }
    void start();
    // Returns the rule that fired (1..5), 0, or -1 for audio it cannot take
    // (logged).
    int decode(const float* samples, std::size_t count, bool endpointing, double sample_rate);
    void finalize() { finalized_ = true; }
    int frames_decoded() const { return static_cast<int>(windows_); }
    double sample_rate() const { return model_->acoustic.sample_rate; }
    Hypothesis best() const;
    const Model& model() const { return *model_; }

private:
    struct Token {
        float cost;
        int32_t trace;
    };
    struct Trace {
        int32_t word;
        int32_t first_phone;
        int32_t previous;
    };
    struct Run {
        int phone;  // 0: silence
        int64_t start_window;
        int64_t length = 0;
        double clarity_sum = 0;
        // The run's first and last windows may straddle the edge of the tone,
        // and how much of them does depends only on where the audio started.
        double first_clarity = 0, last_clarity = 0;
        int committed = 0;  // phones taken from this run so far
        double clarity() const;
    };
    struct PhoneRef {
        int run;
        int index;  // within the run
    };

    void process_window(const float* window);
    void reset();
    void consume_phone(int phone, int32_t index);
    bool relax(std::vector<std::pair<int32_t, Token>>* list, int32_t state, Token token);
    void closure();
    void prune();
    void update_relative_cost();
    int check_endpoint() const;

    std::shared_ptr<const Model> model_;
    uint32_t max_active_;
    float beam_;
    bool use_final_probs_ = false;
    std::array<EndpointRule, 5> rules_{};
    bool finalized_ = false;

    std::unique_ptr<ToneDetector> detector_;
    double detector_rate_ = 0;
    std::vector<float> pending_;  // samples of an incomplete window

    int64_t windows_ = 0;
    int64_t trailing_silence_ = 0;
    bool heard_ = false;
    std::vector<Run> runs_;
    std::vector<PhoneRef> phones_;

    std::vector<Trace> traces_;
    std::vector<std::pair<int32_t, Token>> active_;  // states holding a token
    std::vector<int32_t> slot_;                      // state -> index in the list being built
    std::vector<uint32_t> slot_stamp_;               // valid when equal to generation_
    uint32_t generation_ = 0;
    float skip_cost_ = 0;  // phones no path could take
    float relative_cost_ = 0;
};

namespace sphinx {
class Decoder;
}

}  // namespace vokra_kaldi

// One of the two, as its model.
struct vokra_kaldi_decoder {
    std::unique_ptr<vokra_kaldi::OnlineDecoder> decoder;
    std::unique_ptr<vokra_kaldi::sphinx::Decoder> sphinx;
};
