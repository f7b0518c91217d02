/*
 * Turns decoder recognitions into bus messages; the partial path here and the handler's final
 * publish both build theirs with `text_captured`, so the two kinds fill the same fields the same
 * way.
 */
#include "vokra/asr_tavrin/publication.hpp"

#include "vokra/common/log.hpp"

namespace vokra::asr_tavrin {

namespace vlog = vokra::common::log;

std::vector<tavrin::AsrToken> convert_tokens(std::vector<vokra::decoder_bridge::Token> tokens) {
    std::vector<tavrin::AsrToken> out;
    out.reserve(tokens.size());
    // A non-const reference, so that the move below takes each token's string instead of copying
    // it.
    for (auto& t : tokens)
        out.push_back(tavrin::AsrToken{std::move(t.value), t.confidence, t.range.first, t.range.second,
                                       tavrin::AsrDecodingDuration{t.time.first, t.time.second}});
    return out;
}

tavrin::TextCapturedMessage text_captured(vokra::decoder_bridge::Recognition recognition,
                                          std::chrono::steady_clock::time_point listening_since,
                                          const std::string& site_id, const std::optional<std::string>& session_id) {
    tavrin::TextCapturedMessage m;
    m.text = std::move(recognition.decoded_string);
    m.likelihood = recognition.likelihood;
    if (recognition.tokens) m.tokens = convert_tokens(std::move(*recognition.tokens));
    // The cast to whole seconds drops the fraction before the float is made: 2.9 s of listening
    // gives 2.0, and anything under a second gives 0.
    m.seconds = static_cast<float>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - listening_since).count());
    m.site_id = site_id;
    m.session_id = session_id;
    return m;
}

void publish_partial_recognition(const PartialContext& context, std::vector<vokra::decoder_bridge::Recognition> recognitions) {
    // `front()` on an empty vector is undefined, so nothing heard yet means no message.
    if (recognitions.empty()) return;
    vokra::decoder_bridge::Recognition first = std::move(recognitions.front());
    // Logged before the publish, because `first` is moved from there and its text would be gone.
    vlog::debug("vokra_asr_tavrin::handler", "Partially decoded '{}'", first.decoded_string);
    auto published = context.asr->publish_partial_text_captured(
        text_captured(std::move(first), context.listening_since, context.site_id, context.session_id));
    if (!published)
        vlog::warn("vokra_asr_tavrin::handler", "failed to send partial message {}", published.error().message());
}

}  // namespace vokra::asr_tavrin
