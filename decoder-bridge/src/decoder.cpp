/*
 * Wraps one decoder handle of the C library and turns the library's raw answers into checked C++
 * values. Decoder::create refuses unusable settings before a handle exists, then passes the
 * decoder settings and the five endpointing rules on to the new one. Audio goes through
 * start_decoding, decode and finalize_decoding; get_recognition then fetches the results, has
 * convert_results copy them, releases the library's array and runs the post-processors over each
 * text. The handle has a single owner, so a move empties its source.
 */
#include "vokra/decoder_bridge/decoder.hpp"

#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "vokra/common/log.hpp"
#include "vokra/common/utf8.hpp"

namespace vokra::decoder_bridge {

namespace log = common::log;

namespace {

constexpr std::string_view kDecoderModelModule = "vokra_kaldi::decode::model";
constexpr std::string_view kPostModule = "vokra_kaldi::decode::post_processor";

// Copies the library's C string, so the result does not depend on the library's array once that is
// destroyed. Null and text that is not UTF-8 become errors; `what` only names the missing text in
// the message.
BridgeResult<std::string> library_text(const char* text, std::string_view what) {
    if (text == nullptr)
        return std::unexpected(BridgeError::library_fault(fmt::format("libvokra_kaldi gave no {}", what)));
    std::string_view view(text, std::strlen(text));
    if (auto bad = check_utf8(view)) return std::unexpected(BridgeError::library_text_not_utf8(std::move(*bad)));
    return std::string(view);
}

// Null `words` is accepted and leaves `tokens` unset, which differs from a word count of zero,
// where `tokens` is set but empty. A null slot, or a count without items, fails the result.
BridgeResult<Recognition> convert_one(const vokra_kaldi_recognition* raw) {
    if (raw == nullptr) return std::unexpected(BridgeError::library_fault("libvokra_kaldi gave an empty result slot"));
    Recognition r;
    auto text = library_text(raw->text, "result text");
    if (!text) return std::unexpected(std::move(text.error()));
    r.decoded_string = std::move(*text);
    r.likelihood = raw->likelihood;
    if (raw->words == nullptr) return r;
    const vokra_kaldi_word_array& words = *raw->words;
    if (words.count > 0 && words.items == nullptr)
        return std::unexpected(BridgeError::library_fault("libvokra_kaldi gave a word count without words"));
    std::vector<Token> tokens;
    for (std::uint32_t i = 0; i < words.count; ++i) {
        const vokra_kaldi_word* w = words.items[i];
        if (w == nullptr) return std::unexpected(BridgeError::library_fault("libvokra_kaldi gave an empty word slot"));
        auto value = library_text(w->word, "word text");
        if (!value) return std::unexpected(std::move(value.error()));
        // The range {0, 0} only fills the place until the alignment below sets the real one.
        tokens.push_back(Token{std::move(*value), w->confidence, {w->start, w->end}, {0, 0}});
    }
    // Align the words with the whitespace-separated pieces of the text.
    const std::string_view s = r.decoded_string;
    // `byte` indexes the UTF-8 text while `chars` counts characters, and the ranges are given in
    // characters. In "é on" the second word starts at byte 3 but gets the range 2..4, end
    // excluded.
    std::size_t byte = 0;
    std::uint32_t chars = 0;
    std::vector<Token> aligned;
    // Each round takes the next piece of the text for the next word. Pieces left after the last
    // word are not looked at, so the text "a b c" with the words "a" and "b" gives two tokens and
    // no error.
    for (Token& t : tokens) {
        while (byte < s.size()) {
            const auto step = common::utf8_step(s, byte);
            if (!common::is_white_space(step.value)) break;
            byte += step.length;
            ++chars;
        }
        if (byte >= s.size()) break;  // more words than pieces: the rest are dropped
        const std::size_t piece_begin = byte;
        const std::uint32_t start = chars;
        // The blanks are skipped and the end of the text is ruled out, so this takes at least one
        // character and the piece is not empty. A word with empty text therefore fails the
        // comparison below.
        while (byte < s.size()) {
            const auto step = common::utf8_step(s, byte);
            if (common::is_white_space(step.value)) break;
            byte += step.length;
            ++chars;
        }
        const std::string_view piece = s.substr(piece_begin, byte - piece_begin);
        // Time and confidence come from the library's word and the range from the text, so both
        // must name the same word. One mismatch fails the recognition, as every later range would
        // be in doubt too.
        if (t.value != piece)
            return std::unexpected(BridgeError::library_fault(
                fmt::format("the token value from kaldi ({}) is different compared to token generated from the "
                            "whitespace tokenizer ({})",
                            t.value, piece)));
        t.range = {start, chars};
        aligned.push_back(std::move(t));
    }
    r.tokens = std::move(aligned);
    return r;
}

}  // namespace

std::string Token::debug() const {
    return fmt::format("Token {{ value: {}, confidence: {}, time: ({}, {}), range: {}..{} }}", debug_quoted(value),
                       debug_f32(confidence), debug_f32(time.first), debug_f32(time.second), range.first,
                       range.second);
}

std::string Recognition::debug() const {
    // Keeps an unset token list ("None") apart from an empty one ("Some([])").
    std::string list = "None";
    if (tokens) {
        list = "Some([";
        for (std::size_t i = 0; i < tokens->size(); ++i) list += (i ? ", " : "") + (*tokens)[i].debug();
        list += "])";
    }
    return fmt::format("Recognition {{ decoded_string: {}, likelihood: {}, tokens: {} }}", debug_quoted(decoded_string),
                       debug_f32(likelihood), list);
}

// The first bad entry fails the whole conversion. A count of zero gives an empty list even when
// `items` is null. The array stays with the caller, who has to release it.
BridgeResult<std::vector<Recognition>> convert_results(const vokra_kaldi_result_array& results) {
    std::vector<Recognition> out;
    if (results.count > 0 && results.items == nullptr)
        return std::unexpected(BridgeError::library_fault("libvokra_kaldi gave a result count without results"));
    for (std::uint32_t i = 0; i < results.count; ++i) {
        auto r = convert_one(results.items[i]);
        if (!r) return std::unexpected(std::move(r.error()));
        out.push_back(std::move(*r));
    }
    return out;
}

BridgeResult<Decoder> Decoder::create(const AsrModel& model) {
    const ModelConfig& config = model.config();
    const DecoderConfig& dc = config.decoder_config;
    const EndpointingConfiguration& rules = config.endpointing_rules;
    // The loop below looks up rule1 to rule5 by name without a test of its own, so it relies on
    // this one.
    if (!rules.has_all_rules())
        return std::unexpected(BridgeError::bad_parameter("the endpointing rules must name rule1 to rule5"));
    // An AsrModel that has been moved from holds a null handle and ends up here.
    if (model.handle() == nullptr)
        return std::unexpected(BridgeError::decoder_model(BridgeError::unrecoverable(BridgeError::internal(
            "the model has no libvokra_kaldi handle"))));
    vokra_kaldi_decoder* handle = nnet3online_create(dc.max_active, dc.min_active, model.handle(), dc.beam_size,
                                                     dc.lattice_beam_size, dc.acoustic_scale);
    if (handle == nullptr)
        return std::unexpected(BridgeError::unrecoverable(
            BridgeError::internal("libvokra_kaldi could not create a decoder (see its log messages)")));
    // From here on the Decoder's destructor releases the handle, also when something below throws.
    Decoder decoder(handle, config);
    nnet3online_set_use_final_probs(handle, dc.use_final_probs ? 1 : 0);
    const EndpointingRule* fetched[5];
    // The names count from 1 and the array from 0: fetched[0] is rule1, fetched[4] is rule5. The
    // library gets the numbers 1 to 5 as well, the same range that decode() accepts as the status
    // of an endpoint.
    for (int i = 0; i < 5; ++i) fetched[i] = &rules.rule(fmt::format("rule{}", i + 1));
    for (int i = 0; i < 5; ++i)
        nnet3online_set_endpointing_rule(handle, i + 1, fetched[i]->must_contain_nonsilence ? 1 : 0,
                                         fetched[i]->min_trailing_silence, fetched[i]->max_relative_cost,
                                         fetched[i]->min_utterance_length);
    // Both configurations are turned into text only when the message will be written.
    if (log::maybe_enabled(log::Level::Debug) && log::enabled(log::Level::Debug, kDecoderModelModule))
        log::write(log::Level::Debug, kDecoderModelModule,
                   fmt::format("Decoder started with decoder config {} and endpointing rules {}", dc.debug(),
                               rules.debug()));
    return decoder;
}

// The source keeps a null handle, which its destructor and a later assignment to it skip. The
// other methods pass the handle on untested, so call them only on a decoder that still owns one.
Decoder::Decoder(Decoder&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      mbr_config_(std::move(other.mbr_config_)),
      postprocessors_(std::move(other.postprocessors_)) {}

// The old handle is destroyed before it is overwritten, or it would leak. Without the self test,
// `d = std::move(d)` would destroy the handle and then go on holding it.
Decoder& Decoder::operator=(Decoder&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr) nnet3online_destroy(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        mbr_config_ = std::move(other.mbr_config_);
        postprocessors_ = std::move(other.postprocessors_);
    }
    return *this;
}

Decoder::~Decoder() {
    if (handle_ != nullptr) nnet3online_destroy(handle_);
}

namespace {
// Names only the step that failed. The cause is in the library's own messages, which reach the
// program's log once install_log_handler has run.
BridgeError library_failed(std::string_view what) {
    return BridgeError::unrecoverable(
        BridgeError::internal(fmt::format("libvokra_kaldi could not {} (see its log messages)", what)));
}
}  // namespace

BridgeResult<void> Decoder::start_decoding() {
    if (nnet3online_start_decoding(handle_) != 0) return std::unexpected(library_failed("start decoding"));
    return {};
}

// Written as `!(rate >= minimum)`, the test also refuses NaN; infinity passes it and is caught by
// isfinite.
BridgeResult<float> Decoder::sample_rate() const {
    const float rate = nnet3online_sample_rate(handle_);
    // Below this the frame arithmetic of the callers divides by zero.
    if (!(rate >= kMinSampleRate) || !std::isfinite(rate))
        return std::unexpected(BridgeError::bad_parameter(
            fmt::format("libvokra_kaldi reports a sample rate of {} Hz, below {} Hz", debug_f32(rate),
                        debug_f32(kMinSampleRate))));
    return rate;
}

// Success has two forms: an empty optional (status 0, no endpoint yet) or an Endpoint with the
// status, so 3 gives Endpoint{3}. Status -1 is a failure the library has reported, and any other
// value, such as 6 or -2, counts as a library fault. The sample count is passed in 32 bits, so a
// span must stay below 2^32 samples.
BridgeResult<std::optional<Endpoint>> Decoder::decode(std::span<const float> samples, bool endpointing,
                                                      float sample_rate) {
    const std::int32_t status = nnet3online_decode(handle_, static_cast<std::uint32_t>(samples.size()), samples.data(),
                                                   endpointing ? 1 : 0, sample_rate);
    if (status == 0) return std::nullopt;
    if (status >= 1 && status <= 5) return Endpoint{status};
    if (status == -1) return std::unexpected(library_failed("decode the audio"));
    return std::unexpected(BridgeError::unrecoverable(
        BridgeError::ffi(BridgeError::library_fault(fmt::format("libvokra_kaldi's decoding gave status {}", status)))));
}

int Decoder::num_frames_decoded() const { return nnet3online_num_frames_decoded(handle_); }

BridgeResult<void> Decoder::finalize_decoding() {
    if (nnet3online_finalize_decoding(handle_) != 0) return std::unexpected(library_failed("finish decoding"));
    return {};
}

BridgeResult<std::vector<Recognition>> Decoder::get_recognition() const {
    // The presence of an MBR configuration alone chooses the call. Either way the array belongs to
    // this method until carray_destroy.
    vokra_kaldi_result_array* raw =
        mbr_config_ ? nnet3online_get_decoding_results_mbr(handle_, 1, mbr_config_->unk_threshold, mbr_config_->unk_proba)
                    : nnet3online_get_decoding_results(handle_, 1, 1);
    if (raw == nullptr)
        return std::unexpected(BridgeError::unrecoverable(
            BridgeError::ffi(BridgeError::library_fault("libvokra_kaldi returned no result array"))));
    auto converted = convert_results(*raw);
    // The conversion has copied what is needed, so the array is released before the outcome is
    // tested, and thus on success and failure alike.
    carray_destroy(raw);
    if (!converted) return std::unexpected(BridgeError::unrecoverable(BridgeError::ffi(std::move(converted.error()))));

    std::vector<Recognition> out = std::move(*converted);
    // The tokens were aligned earlier and are not changed here, so their values and ranges go on
    // describing the library's text. If "lights on" becomes "lamps on", the token "on" keeps the
    // range 7..9.
    for (Recognition& r : out) {
        std::string text = std::move(r.decoded_string);
        log::debug(kDecoderModelModule, "Postprocessing '{}'", text);
        // Each post-processor gets the output of the one before it, so their order matters. If one
        // fails, the call returns its error and no recognition at all.
        for (const Postprocessor& p : postprocessors_) {
            auto next = p.run(text);
            if (!next)
                return std::unexpected(BridgeError::decoder_model(BridgeError::unrecoverable(std::move(next.error()))));
            log::debug(kPostModule, "PostProcessor s/{}/{}/ : {} -> {}", p.pattern, p.replacement, text, *next);
            text = std::move(*next);
        }
        r.decoded_string = std::move(text);
    }
    return out;
}

}  // namespace vokra::decoder_bridge
