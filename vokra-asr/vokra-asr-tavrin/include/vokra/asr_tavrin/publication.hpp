#pragma once
// Recognitions as captured-text messages, partial and final.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tavrin/asr.hpp"
#include "vokra/decoder_bridge/decoder.hpp"

namespace vokra::asr_tavrin {

std::vector<tavrin::AsrToken> convert_tokens(std::vector<vokra::decoder_bridge::Token> tokens);

// `seconds` counts whole seconds since the session started listening (a
// steady-clock point, unlike the epoch milliseconds of a replay's session start).
tavrin::TextCapturedMessage text_captured(vokra::decoder_bridge::Recognition recognition,
                                          std::chrono::steady_clock::time_point listening_since,
                                          const std::string& site_id, const std::optional<std::string>& session_id);

struct PartialContext {
    std::shared_ptr<tavrin::AsrBackendFacade> asr;
    std::chrono::steady_clock::time_point listening_since;
    std::string site_id;
    std::optional<std::string> session_id;
};

// Publishes the first recognition as a partial result; a failed publish is
// logged and forgotten.
void publish_partial_recognition(const PartialContext& context, std::vector<vokra::decoder_bridge::Recognition> recognitions);

}  // namespace vokra::asr_tavrin
