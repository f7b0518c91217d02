/*
 * Decodes WAV files one after another and prints a timing line for each finished session. The
 * model is loaded once and its configuration overridden before the loops begin, while the file
 * reader, source and decoder are made anew for each file in each loop. A failure to open, create,
 * start or stop something ends the whole run, leaving the lines already printed. A session that
 * itself ends in an error is printed as its result, and the run goes on.
 */
#include "vokra/asr/file_mode.hpp"

#include <chrono>
#include <limits>

#include <fmt/format.h>

#include "vokra/audio/byte_stream.hpp"
#include "vokra/audio/wav_source.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/decoder_bridge/errors.hpp"
#include "vokra/decoder_bridge/model.hpp"
#include "vokra/decoder_bridge/version.hpp"

namespace vokra::asr {

namespace vlog = vokra::common::log;
using vokra::common::Error;

// Tells three states apart: a failure, a success without a result, and a list, which may be empty.
// No recognitions give "Ok([])", two give "Ok([a, b])" with a and b in their own debug form.
std::string session_result_debug(const SessionResult& result) {
    if (!result) return fmt::format("Err(Error {{ message: {} }})", vokra::decoder_bridge::debug_quoted(result.error().display()));
    if (!*result) return "Ok(None)";
    std::string list = "[";
    for (std::size_t i = 0; i < (*result)->size(); ++i) list += (i ? ", " : "") + (**result)[i].debug();
    return "Ok(" + list + "])";
}

common::Result<void> run_file_mode(const std::filesystem::path& model_dir,
                                         const std::optional<DecoderOverrides>& overrides,
                                         const FileCommand& command, std::ostream& out) {
    vlog::info("vokra_asr", "Using model from {}", vokra::common::escape_control(model_dir.string()));
    if (auto v = vokra::decoder_bridge::check_library_version(); !v)
        return std::unexpected(Error(vokra::decoder_bridge::BridgeError::linked_library(v.error())));
    vokra::decoder_bridge::install_log_handler();

    auto model = vokra::decoder_bridge::AsrModel::load(model_dir);
    if (!model) return std::unexpected(Error(model.error()));
    // Must come before the first Decoder::create below, since the decoders are made from this
    // model.
    if (overrides) apply_decoder_overrides(model->config(), *overrides);

    auto loops = vokra::common::parse_i32(command.loops);
    if (!loops) return std::unexpected(loops.error());

    // A count of 0 or below runs no session, prints nothing and still succeeds.
    for (std::int32_t loop = 0; loop < *loops; ++loop) {
        for (const std::string& name : command.wav) {
            auto file = vokra::audio::FileReader::open(name);
            if (!file) return std::unexpected(file.error());
            auto source = vokra::audio::WavSource::open(std::move(*file), kFileFrameSize);
            if (!source) return std::unexpected(source.error());
            auto decoder = vokra::decoder_bridge::Decoder::create(*model);
            if (!decoder) return std::unexpected(Error(decoder.error()));
            // The runner expects a decoder that has already been started.
            if (auto ready = decoder->start_decoding(); !ready) return std::unexpected(Error(ready.error()));
            if (auto started = source->start(); !started)
                return std::unexpected(Error(fmt::format("cannot start reading {}", name), started.error()));
            const auto started = std::chrono::steady_clock::now();

            // The runner takes over the decoder but just refers to the source, which stays usable
            // for stop() and sample_count() afterwards. Its no-audio limit and live-source setting
            // keep their defaults, so the end of the file counts as the end of the speech.
            // Releasing the decoder falls within the measured time.
            SessionResult result = [&] {
                AsrRunner runner{std::move(*decoder), *source, nullptr, 250,
                                 command.realtime ? Pacing::Realtime : Pacing::AsRead,
                                 command.endpointing ? Endpoints::Detect : Endpoints::Ignore};
                return runner.run(nullptr);
            }();  // the runner, and with it the decoder, is released here

            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (auto stopped = source->stop(); !stopped)
                return std::unexpected(Error(fmt::format("cannot stop reading {}", name), stopped.error()));
            // Counts 16 samples to a millisecond, dropping any remainder, then turns that into
            // seconds: 40000 samples are 2500 ms, or 2.5 s. A session that took 0.5 s for them has
            // the ratio 0.20; below 1 is faster than the audio plays.
            const double audio = static_cast<double>(source->sample_count() / 16) / 1000.0;
            const double ratio = took / audio;
            out << fmt::format("loop:{} file:{} {} took {}ms for {}ms: ratio:{:.2f}\n", loop,
                               vokra::decoder_bridge::debug_quoted(name), session_result_debug(result),
                               static_cast<std::uint32_t>(took * 1000), static_cast<std::uint32_t>(audio * 1000), ratio);
            out.flush();
        }
    }
    return {};
}

}  // namespace vokra::asr
