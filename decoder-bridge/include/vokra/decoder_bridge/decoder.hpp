#pragma once
// The online decoder over a loaded model, and its recognition results.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "vokra/decoder_bridge/errors.hpp"
#include "vokra/decoder_bridge/model.hpp"
#include "vokra_kaldi.h"
#include "vokra/common/error.hpp"

namespace vokra::decoder_bridge {

struct Token {
    std::string value;
    float confidence = 0;
    std::pair<float, float> time;             // start and end, as the library reports them
    std::pair<std::uint32_t, std::uint32_t> range;  // characters of the text before post-processing, end excluded

    bool operator==(const Token&) const = default;
    // Token { value: "a", confidence: 1.0, time: (0.0, 0.3), range: 0..1 }
    std::string debug() const;
};

struct Recognition {
    std::string decoded_string;
    float likelihood = 0;
    std::optional<std::vector<Token>> tokens;  // absent when the library gave no words

    bool operator==(const Recognition&) const = default;
    std::string debug() const;
};

// An endpointing rule fired: the speech is over.
struct Endpoint {
    int rule = 0;  // 1..5
    bool operator==(const Endpoint&) const = default;
};

// The lowest sample rate a decoder accepts from the library.
inline constexpr float kMinSampleRate = 1000.0f;

class Decoder {
public:
    // Creates the library's decoder with the model's settings and its five
    // rules. The model must outlive the decoder (the library requires it);
    // the result settings (minimum-Bayes-risk, post-processors) are taken
    // from the model now, so moving the AsrModel afterwards is harmless.
    static BridgeResult<Decoder> create(const AsrModel& model);

    Decoder(Decoder&& other) noexcept;
    Decoder& operator=(Decoder&& other) noexcept;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder();

    vokra_kaldi_decoder* handle() const { return handle_; }

    // The library's failures (its status -1) are errors: a decoder that
    // broke is never taken for one still listening, nor its results for the
    // speech's.
    BridgeResult<void> start_decoding();
    // The library's sample rate; refused below kMinSampleRate (or not a number).
    BridgeResult<float> sample_rate() const;
    // Feeds samples (16-bit range); returns the endpoint when a rule fired
    // (with `endpointing`), nothing while the speech goes on.
    BridgeResult<std::optional<Endpoint>> decode(std::span<const float> samples, bool endpointing, float sample_rate);
    int num_frames_decoded() const;
    BridgeResult<void> finalize_decoding();

    // The current best results, post-processed (partial while audio is still fed).
    BridgeResult<std::vector<Recognition>> get_recognition() const;

private:
    Decoder(vokra_kaldi_decoder* handle, const ModelConfig& config)
        : handle_(handle), mbr_config_(config.decoder_config.mbr_config), postprocessors_(config.postprocessors) {}
    vokra_kaldi_decoder* handle_;
    std::optional<MbrConfig> mbr_config_;
    std::vector<Postprocessor> postprocessors_;
};

// Converts the library's result array (not released here) into recognitions
// before post-processing; the words must match the text's pieces.
BridgeResult<std::vector<Recognition>> convert_results(const vokra_kaldi_result_array& results);

}  // namespace vokra::decoder_bridge
