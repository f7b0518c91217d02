#pragma once
// Decoder settings given by the operator (command line or configuration
// file) that replace a loaded model's own, before any decoder is made.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "vokra/common/cli/config.hpp"
#include "vokra/common/error.hpp"
#include "vokra/decoder_bridge/config.hpp"
#include "vokra/decoder_bridge/endpointing.hpp"

namespace vokra::asr {

struct DecoderOverrides {
    std::optional<float> beam_size;
    std::optional<std::uint32_t> max_active;
    std::optional<std::uint32_t> min_active;
    std::optional<float> lattice_beam_size;
    std::optional<float> acoustic_scale;
    std::optional<bool> use_final_probs;
    std::optional<vokra::decoder_bridge::EndpointingConfiguration> endpointing;

    bool empty() const;
};

// Writes every present value over the configuration, logging one line per
// value; the endpointing override replaces all the model's rules.
vokra::decoder_bridge::ModelConfig& apply_decoder_overrides(vokra::decoder_bridge::ModelConfig& config, const DecoderOverrides& overrides);

// A float as the override lines show it: plain decimals, no ".0" for whole values.
std::string plain_f32(float value);

// Typed lookups: absent stays absent; a text that does not read fails with
// "Failed to parse " + the text.
common::Result<std::optional<float>> resolve_f32_option(const vokra::common::cli::CliContext& ctx,
                                                                             std::string_view key);
common::Result<std::optional<std::uint32_t>> resolve_u32_option(
    const vokra::common::cli::CliContext& ctx, std::string_view key);

// Reads the seven decoder keys in order; no record when none is set.
common::Result<std::optional<DecoderOverrides>> read_decoder_overrides(
    const vokra::common::cli::CliContext& ctx);

}  // namespace vokra::asr
