#include "vokra/asr/runner.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "vokra/common/log.hpp"
#include "vokra/decoder_bridge/endpointing.hpp"

namespace vokra::asr {

namespace vlog = vokra::common::log;
using vokra::audio::SharedFrame;
using vokra::common::RecvError;
using vokra::common::SendErrorKind;
using Clock = std::chrono::steady_clock;

namespace {
constexpr const char* kRunnerModule = "vokra_asr_lib::asr";
constexpr auto kReadTimeout = std::chrono::milliseconds(16);
// The longest the decoding loop waits for a frame before it looks at the stop
// signal and the audio timeout again: how late a stop may be seen while no
// audio comes.
constexpr auto kFrameWait = std::chrono::milliseconds(20);

float seconds_since(Clock::time_point t0) {
    return std::chrono::duration<float>(Clock::now() - t0).count();
}
long long whole_ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }
}  // namespace

MessageStats MessageStats::of(const vokra::audio::AudioFrame& frame) {
    MessageStats s;
    s.timestamp = frame.timestamp();
    s.size = static_cast<std::uint32_t>(frame.sample_count());
    const auto samples = frame.samples();
    if (samples.empty()) return s;
    std::int64_t sum = 0;
    int lo = 32767;
    int hi = -32768;
    for (std::int16_t v : samples) {
        const int a = v == -32768 ? 32767 : std::abs(static_cast<int>(v));
        sum += a;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    s.min_amplitude = static_cast<std::int16_t>(lo);
    s.max_amplitude = static_cast<std::int16_t>(hi);
    s.mean_amplitude = static_cast<std::int16_t>(sum / static_cast<std::int64_t>(samples.size()));
    return s;
}

std::string MessageStats::debug_string() const {
    return fmt::format(
        "MessageStats {{ timestamp: {}, size: {}, min_amplitude: {}, mean_amplitude: {}, max_amplitude: {} }}",
        timestamp, size, min_amplitude, mean_amplitude, max_amplitude);
}

void run_source_thread(vokra::audio::Source& source, vokra::common::Sender<SharedFrame> frames,
                       const std::atomic<bool>& done, float sample_rate, Pacing pacing) {
    for (;;) {
        const auto step_start = Clock::now();
        auto read = source.read_timeout(kReadTimeout);
        if (!read) {
            if (read.error().is_timeout()) {
                if (done.load(std::memory_order_relaxed)) {
                    vlog::debug(kRunnerModule, "Source thread stop (decode loop done)");
                    return;
                }
                continue;
            }
            vlog::error(kRunnerModule, "Source thread stop on read: {}", read.error().message());
            return;
        }
        if (!*read) {
            vlog::debug(kRunnerModule, "Source thread stop (nothing left to read).");
            return;
        }
        SharedFrame frame = std::move(**read);
        if (vlog::maybe_enabled(vlog::Level::Debug) && vlog::enabled(vlog::Level::Debug, kRunnerModule))
            vlog::debug(kRunnerModule, "Received a message with stats {}", MessageStats::of(*frame).debug_string());
        const auto count = frame->sample_count();
        if (pacing == Pacing::AsRead) {
            if (!frames.send(std::move(frame))) {
                // The decoding ended first: an ordinary end.
                vlog::debug(kRunnerModule, "Source thread stop on push: SendError(..)");
                return;
            }
        } else {
            auto sent = frames.try_send(std::move(frame));
            if (!sent) {
                vlog::debug(kRunnerModule, "Source thread stop on push: {}",
                           sent.error().kind == SendErrorKind::Full ? "Full(..)" : "Disconnected(..)");
                return;
            }
            const auto pause_ms =
                static_cast<long long>(static_cast<float>(count) / sample_rate * 1000.0f);
            if (pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
        }
        vlog::trace(kRunnerModule, "TIMER: Source loop in {}ms.", whole_ms(Clock::now() - step_start));
    }
}

SessionResult AsrRunner::run(StopReceiver* stop) {
    const auto t0 = Clock::now();
    vlog::info(kRunnerModule, "T0       entered AsrRunner::run");
    auto [sender, receiver] = vokra::common::bounded<SharedFrame>(kFrameChannelCapacity);
    std::atomic<bool> done{false};

    auto rate = decoder.sample_rate();
    if (!rate) return std::unexpected(vokra::common::Error(rate.error()));
    const float sample_rate = *rate;
    vlog::debug(kRunnerModule, "         sample rate is {}", vokra::decoder_bridge::debug_f32(sample_rate));
    const std::uint32_t samples_per_ms = static_cast<std::uint32_t>(sample_rate) / 1000;

    vlog::info(kRunnerModule, "T0+{:.3f} capture started", seconds_since(t0));
    std::thread source_thread(
        [&, frames = std::move(sender)]() mutable { run_source_thread(source, std::move(frames), done, sample_rate, pacing); });

    std::uint32_t frames = 0;
    std::uint32_t samples = 0;
    std::uint32_t signal_ms = 0;
    std::uint32_t next_partial_ms = partial_period_ms;
    std::int32_t last_frames_decoded = 0;
    Clock::duration busy{};
    bool aborted = false;
    bool silent = false;
    bool cut_short = false;
    bool source_ended = false;
    std::optional<std::string> stop_error;
    std::vector<float> buffer;
    auto last_audio = t0;

    const bool endpointing = endpoints == Endpoints::Detect;
    for (;;) {
        auto wait = std::chrono::duration_cast<Clock::duration>(kFrameWait);
        if (no_audio_timeout.count() > 0)
            wait = std::clamp(last_audio + no_audio_timeout - Clock::now(), Clock::duration::zero(), wait);
        auto next = receiver.recv_timeout(wait);
        if (!next && next.error() == RecvError::Disconnected) {
            vlog::debug(kRunnerModule, "Decoding stop, source thread disconnected.");
            source_ended = true;
            break;
        }
        if (!next) {
            if (no_audio_timeout.count() > 0 && Clock::now() - last_audio >= no_audio_timeout) {
                vlog::warn(kRunnerModule, "T0+{:.3f} no audio for {} ms, the session ends without text{}", seconds_since(t0),
                           no_audio_timeout.count(), frames == 0 ? "" : " (cut short)");
                done.store(true, std::memory_order_relaxed);
                silent = true;
                cut_short = frames > 0;
                break;
            }
        } else {
            last_audio = Clock::now();
            const SharedFrame& frame = *next;
            const auto in = frame->samples();
            buffer.assign(in.begin(), in.end());
            const auto decode_start = Clock::now();
            const int rule = decoder.decode(buffer, endpointing, sample_rate);
            vlog::trace(kRunnerModule, "TIMER: Decode loop in {}ms.", whole_ms(Clock::now() - decode_start));
            frames += 1;
            samples += static_cast<std::uint32_t>(in.size());
            signal_ms += static_cast<std::uint32_t>(in.size()) / samples_per_ms;

            if (partial_callback && next_partial_ms < signal_ms) {
                const std::int32_t decoded = decoder.num_frames_decoded();
                if (decoded > last_frames_decoded) {
                    vlog::debug(kRunnerModule, "Partial decoding with signal time {} ms", signal_ms);
                    next_partial_ms += partial_period_ms;
                    auto partial = decoder.get_recognition();
                    if (partial)
                        partial_callback(std::move(*partial));
                    else
                        vlog::warn(kRunnerModule, "partial match fail: {}", partial.error().message());
                    last_frames_decoded = decoded;
                }
            }
            busy += Clock::now() - decode_start;

            if (rule != 0) {
                const float audio_seconds = static_cast<float>(samples) / sample_rate;
                vlog::info(kRunnerModule,
                           "T0+{:.3f} endpoint detected (rule:{}) frame:{} samples:{} signal_time:{} rtf:{:.3f}",
                           seconds_since(t0), rule, frames, samples, vokra::decoder_bridge::debug_f32(audio_seconds),
                           std::chrono::duration<float>(busy).count() / audio_seconds);
                done.store(true, std::memory_order_relaxed);
                receiver.close();
                break;
            }
        }
        if (stop != nullptr) {
            if (auto signal = stop->try_recv()) {
                if (signal->error)
                    vlog::warn(kRunnerModule, "T0+{:.3f} decoding ended: {}", seconds_since(t0), *signal->error);
                else
                    vlog::info(kRunnerModule, "T0+{:.3f} decoding aborted", seconds_since(t0));
                done.store(true, std::memory_order_relaxed);
                aborted = true;
                stop_error = std::move(signal->error);
                break;
            }
        }
    }
    receiver.close();
    source_thread.join();
    // A stop that came as the source ended is still a stop.
    if (!aborted && source_ended && live_source && stop != nullptr) {
        if (auto signal = stop->try_recv()) {
            aborted = true;
            stop_error = std::move(signal->error);
        }
    }
    if (stop_error) return std::unexpected(vokra::common::Error(std::move(*stop_error)));
    if (aborted) return std::nullopt;
    if (source_ended && live_source) {
        vlog::warn(kRunnerModule, "T0+{:.3f} the audio source ended before the endpoint, the session ends without text",
                   seconds_since(t0));
        return std::unexpected(vokra::common::Error(frames == 0 ? "the audio source ended before any audio"
                                                                : "the audio source ended, the audio was cut short"));
    }
    // Audio that stops in the middle is not decoded: the part heard may be
    // another valid command ("turn on the lights" of "... in the kitchen").
    if (silent)
        return std::unexpected(vokra::common::Error(fmt::format(
            "no audio for {} ms{}", no_audio_timeout.count(), cut_short ? ", the audio was cut short" : "")));

    vlog::info(kRunnerModule, "T0+{:.3f} capture ended", seconds_since(t0));
    decoder.finalize_decoding();
    vlog::info(kRunnerModule, "T0+{:.3f} decoder finalized", seconds_since(t0));
    auto result = decoder.get_recognition();
    if (!result) return std::unexpected(vokra::common::Error(result.error()));
    vlog::info(kRunnerModule, "T0+{:.3f} lookup and post-processing done", seconds_since(t0));
    std::string list = "[";
    for (std::size_t i = 0; i < result->size(); ++i) list += (i ? ", " : "") + (*result)[i].debug();
    list += "]";
    vlog::info(kRunnerModule, "decoded: {}", list);
    return std::optional(std::move(*result));
}

}  // namespace vokra::asr
