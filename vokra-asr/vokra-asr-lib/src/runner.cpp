/*
 * Runs one recognition session on two threads: a source thread reads audio frames and pushes them
 * into a bounded channel, while the calling thread takes them out and feeds the decoder. The
 * decoding loop ends with an outcome, and a visitor turns that outcome into recognitions, an empty
 * result or an error. The threads share the channel and one atomic flag, which the source thread
 * reads only when a read times out; otherwise it learns of the end from a failed push. The channel
 * therefore has to be closed before the source thread is joined.
 */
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
constexpr const char* kDecoderFailed = "the decoder failed";
// Bounds one blocking read, and so also how long a silent source can keep its thread from looking
// at the done flag.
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

// Works on magnitudes, not signed values: {100, -200, -32768} counts as 100, 200 and 32767, so the
// minimum is 100, the maximum 32767 and the mean 33067 / 3 = 11022. An empty frame returns early
// with the struct's initial amplitudes, which also keeps the division below away from zero.
MessageStats MessageStats::of(const vokra::audio::AudioFrame& frame) {
    MessageStats s;
    s.timestamp = frame.timestamp();
    s.size = static_cast<std::uint32_t>(frame.sample_count());
    const auto samples = frame.samples();
    if (samples.empty()) return s;
    // 64 bits wide, because a 32-bit sum could overflow after some 65,000 full-scale samples.
    std::int64_t sum = 0;
    int lo = 32767;
    int hi = -32768;
    for (std::int16_t v : samples) {
        // The magnitude of -32768 does not fit in 16 bits, so it saturates to 32767; otherwise the
        // narrowing of the maximum below would turn it negative.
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

// Body of the source thread. It owns the sending end by value, so every return drops it, and that
// disconnect is how listen learns that the audio has ended.
void run_source_thread(vokra::audio::Source& source, vokra::common::Sender<SharedFrame> frames,
                       const std::atomic<bool>& done, float sample_rate, Pacing pacing) {
    for (;;) {
        const auto step_start = Clock::now();
        auto read = source.read_timeout(kReadTimeout);
        if (!read) {
            if (read.error().is_timeout()) {
                // Relaxed order is enough: the flag publishes no other data, and a late view of it
                // costs only another read timeout.
                if (done.load(std::memory_order_relaxed)) {
                    vlog::debug(kRunnerModule, "Source thread stop (decode loop done)");
                    return;
                }
                continue;
            }
            vlog::error(kRunnerModule, "Source thread stop on read: {}", read.error().message());
            return;
        }
        // A successful read without a frame is the end of the source; a pause in the audio arrives
        // as a timeout error above instead.
        if (!*read) {
            vlog::debug(kRunnerModule, "Source thread stop (nothing left to read).");
            return;
        }
        SharedFrame frame = std::move(**read);
        // The level is tested first because the statistics walk through every sample of the frame.
        if (vlog::maybe_enabled(vlog::Level::Debug) && vlog::enabled(vlog::Level::Debug, kRunnerModule))
            vlog::debug(kRunnerModule, "Received a message with stats {}", MessageStats::of(*frame).debug_string());
        // Taken now, since the frame is moved into the channel before the pause is worked out.
        const auto count = frame->sample_count();
        if (pacing == Pacing::AsRead) {
            if (!frames.send(std::move(frame))) {
                // The decoding ended first: an ordinary end.
                vlog::debug(kRunnerModule, "Source thread stop on push: SendError(..)");
                return;
            }
        } else {
            // Paced intake does not wait for a slow decoder: a full channel ends this thread,
            // where the other mode uses send and has no such case.
            auto sent = frames.try_send(std::move(frame));
            if (!sent) {
                vlog::debug(kRunnerModule, "Source thread stop on push: {}",
                           sent.error().kind == SendErrorKind::Full ? "Full(..)" : "Disconnected(..)");
                return;
            }
            // The frame's own duration in whole milliseconds: 512 samples at 16000 Hz give a pause
            // of 32 ms. A frame shorter than 1 ms gives 0 and no sleep.
            const auto pause_ms =
                static_cast<long long>(static_cast<float>(count) / sample_rate * 1000.0f);
            if (pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
        }
        vlog::trace(kRunnerModule, "TIMER: Source loop in {}ms.", whole_ms(Clock::now() - step_start));
    }
}

vokra::decoder_bridge::BridgeResult<std::optional<vokra::decoder_bridge::Endpoint>> Endpointing::feed(
    vokra::decoder_bridge::Decoder& decoder, std::span<const float> samples, float sample_rate) const {
    // An empty optional means that no endpoint has been reached yet; an error means that decoding
    // itself failed.
    return decoder.decode(samples, detect_, sample_rate);
}

namespace {

// What the listening loop counts as it decodes.
struct LoopState {
    Clock::time_point t0;
    float sample_rate = 0;
    std::uint32_t frames = 0;
    std::uint32_t samples = 0;
    // Audio time decoded so far. It grows with the samples and not with the clock, so partial
    // results fall due at the same audio positions however fast the decoder runs.
    std::uint32_t signal_ms = 0;
    std::uint32_t next_partial_ms = 0;
    std::int32_t last_frames_decoded = 0;
    // Time spent decoding and publishing partial results, without the waits for frames; the
    // real-time factor is made from it.
    Clock::duration busy{};
};

// Partial results, due every period of audio time once the decoder has
// advanced.
void maybe_publish_partial(AsrRunner& runner, LoopState& st) {
    // The comparison is strict. With a period of 250 ms and frames of 16 ms, nothing is due at 240
    // ms, the first partial result comes at 256 ms, and the next, due after 500 ms, at 512 ms.
    if (!runner.partial_callback || st.next_partial_ms >= st.signal_ms) return;
    const std::int32_t decoded = runner.decoder.num_frames_decoded();
    // Returns before the due time is moved on, so a decoder that has not advanced is asked again
    // at the next frame instead of losing a whole period.
    if (decoded <= st.last_frames_decoded) return;
    vlog::debug(kRunnerModule, "Partial decoding with signal time {} ms", st.signal_ms);
    // Moved by a full period from the old due time, not from the current audio time, so that
    // delays do not add up.
    st.next_partial_ms += runner.partial_period_ms;
    auto partial = runner.decoder.get_recognition();
    if (partial)
        runner.partial_callback(std::move(*partial));
    else
        vlog::warn(kRunnerModule, "partial match fail: {}", partial.error().message());
    st.last_frames_decoded = decoded;
}

// The decoding loop, on the caller's thread. Each turn waits briefly for a frame, decodes it if
// one came, then looks at the stop signal, so a stop is noticed with or without audio. Endings
// decided here go through end_early, which sets done for the source thread; when the source ended
// by itself, its thread needs no telling. The stop receiver may be null.
LoopOutcome listen(AsrRunner& runner, LoopState& st, vokra::common::Receiver<SharedFrame>& receiver,
                   std::atomic<bool>& done, StopReceiver* stop) {
    const Endpointing endpointing(runner.endpoints);
    const std::uint32_t samples_per_ms = static_cast<std::uint32_t>(st.sample_rate) / 1000;
    std::vector<float> buffer;
    // Starts at the session's start, so the no-audio limit also covers a source that never
    // delivers a frame.
    auto last_audio = st.t0;
    auto end_early = [&](LoopOutcome outcome) {
        done.store(true, std::memory_order_relaxed);
        return outcome;
    };
    for (;;) {
        auto wait = std::chrono::duration_cast<Clock::duration>(kFrameWait);
        // Shortens the wait to what is left of the no-audio limit: with a limit of 500 ms and 490
        // ms gone, it waits 10 ms instead of 20. The lower bound keeps an overrun limit from
        // giving a negative wait. A limit of zero or less turns the timeout off.
        if (runner.no_audio_timeout.count() > 0)
            wait = std::clamp(last_audio + runner.no_audio_timeout - Clock::now(), Clock::duration::zero(), wait);
        auto next = receiver.recv_timeout(wait);
        if (!next && next.error() == RecvError::Disconnected) {
            vlog::debug(kRunnerModule, "Decoding stop, source thread disconnected.");
            return loop_end::SourceEnded{};
        }
        if (!next) {
            // Checked again because one empty wait is usually much shorter than the whole limit.
            if (runner.no_audio_timeout.count() > 0 && Clock::now() - last_audio >= runner.no_audio_timeout) {
                vlog::warn(kRunnerModule, "T0+{:.3f} no audio for {} ms, the session ends without text{}",
                           seconds_since(st.t0), runner.no_audio_timeout.count(), st.frames == 0 ? "" : " (cut short)");
                return end_early(loop_end::NoAudio{st.frames > 0});
            }
        } else {
            last_audio = Clock::now();
            const auto in = (*next)->samples();
            // The 16-bit samples become floats without scaling: 1000 becomes 1000.0, not a
            // fraction of one. The buffer lives outside the loop so that its memory is reused from
            // frame to frame.
            buffer.assign(in.begin(), in.end());
            const auto decode_start = Clock::now();
            auto endpoint = endpointing.feed(runner.decoder, buffer, st.sample_rate);
            vlog::trace(kRunnerModule, "TIMER: Decode loop in {}ms.", whole_ms(Clock::now() - decode_start));
            if (!endpoint) {
                vlog::error(kRunnerModule, "T0+{:.3f} decoding failed: {}", seconds_since(st.t0),
                            endpoint.error().display());
                return end_early(loop_end::DecoderFailed{std::move(endpoint.error())});
            }
            st.frames += 1;
            st.samples += static_cast<std::uint32_t>(in.size());
            // Whole milliseconds per frame: 256 samples at 16000 Hz add 256 / 16 = 16.
            st.signal_ms += static_cast<std::uint32_t>(in.size()) / samples_per_ms;
            maybe_publish_partial(runner, st);
            st.busy += Clock::now() - decode_start;

            if (*endpoint) {
                // Divisor of the real-time factor logged below: 0.35 s of work on 1.4 s of audio
                // gives 0.25, and a value under 1 is faster than real time.
                const float audio_seconds = static_cast<float>(st.samples) / st.sample_rate;
                vlog::info(kRunnerModule,
                           "T0+{:.3f} endpoint detected (rule:{}) frame:{} samples:{} signal_time:{} rtf:{:.3f}",
                           seconds_since(st.t0), (*endpoint)->rule, st.frames, st.samples,
                           vokra::decoder_bridge::debug_f32(audio_seconds),
                           std::chrono::duration<float>(st.busy).count() / audio_seconds);
                receiver.close();
                return end_early(loop_end::Endpoint{**endpoint});
            }
        }
        if (stop != nullptr) {
            // Looked at after the frame is decoded, so an endpoint found in the same turn wins
            // over a stop.
            if (auto signal = stop->try_recv()) {
                if (signal->error)
                    vlog::warn(kRunnerModule, "T0+{:.3f} decoding ended: {}", seconds_since(st.t0), *signal->error);
                else
                    vlog::info(kRunnerModule, "T0+{:.3f} decoding aborted", seconds_since(st.t0));
                return end_early(loop_end::Stopped{std::move(signal->error)});
            }
        }
    }
}

// Finalizes the decoder before asking for the recognition, so the result covers all the audio fed.
// A failed finalization is wrapped in the general decoder message, while a failed lookup is passed
// on as it is.
SessionResult finish(AsrRunner& runner, const LoopState& st) {
    vlog::info(kRunnerModule, "T0+{:.3f} capture ended", seconds_since(st.t0));
    if (auto finished = runner.decoder.finalize_decoding(); !finished)
        return std::unexpected(vokra::common::Error(kDecoderFailed, std::move(finished.error())));
    vlog::info(kRunnerModule, "T0+{:.3f} decoder finalized", seconds_since(st.t0));
    auto result = runner.decoder.get_recognition();
    if (!result) return std::unexpected(vokra::common::Error(result.error()));
    vlog::info(kRunnerModule, "T0+{:.3f} lookup and post-processing done", seconds_since(st.t0));
    std::string list = "[";
    for (std::size_t i = 0; i < result->size(); ++i) list += (i ? ", " : "") + (*result)[i].debug();
    list += "]";
    vlog::info(kRunnerModule, "decoded: {}", list);
    return std::optional(std::move(*result));
}

// The session's result for each way its loop can end.
struct Conclusion {
    // References to the runner and to the locals of run; the visitor is used only within run's
    // last statement, while both are alive.
    AsrRunner& runner;
    const LoopState& st;
    StopReceiver* stop;

    SessionResult operator()(const loop_end::Endpoint&) const { return finish(runner, st); }
    SessionResult operator()(const loop_end::SourceEnded&) const {
        // When a source that is not live runs out, its audio is complete, so the end counts like
        // an endpoint. For a live source the same end is an error.
        if (!runner.live_source) return finish(runner, st);
        // A stop that came as the source ended is still a stop.
        if (stop != nullptr)
            if (auto signal = stop->try_recv()) return (*this)(loop_end::Stopped{std::move(signal->error)});
        vlog::warn(kRunnerModule, "T0+{:.3f} the audio source ended before the endpoint, the session ends without text",
                   seconds_since(st.t0));
        return std::unexpected(vokra::common::Error(st.frames == 0 ? "the audio source ended before any audio"
                                                                   : "the audio source ended, the audio was cut short"));
    }
    // Audio that stops in the middle is not decoded: the part heard may be
    // another valid command ("turn on the lights" of "... in the kitchen").
    SessionResult operator()(const loop_end::NoAudio& no_audio) const {
        return std::unexpected(vokra::common::Error(fmt::format("no audio for {} ms{}", runner.no_audio_timeout.count(),
                                                                no_audio.cut_short ? ", the audio was cut short" : "")));
    }
    SessionResult operator()(const loop_end::Stopped& stopped) const {
        // A stop that carries an error fails the session; a plain stop succeeds with an empty
        // optional, which callers can tell apart from both text and failure.
        if (stopped.error) return std::unexpected(vokra::common::Error(*stopped.error));
        return std::nullopt;
    }
    SessionResult operator()(const loop_end::DecoderFailed& failed) const {
        return std::unexpected(vokra::common::Error(kDecoderFailed, failed.error));
    }
};

}  // namespace

// Runs the whole session and returns once the source thread is gone. It does not start the
// decoder, so the caller passes one on which decoding has already been started.
SessionResult AsrRunner::run(StopReceiver* stop) {
    LoopState st;
    st.t0 = Clock::now();
    vlog::info(kRunnerModule, "T0       entered AsrRunner::run");
    auto [sender, receiver] = vokra::common::bounded<SharedFrame>(kFrameChannelCapacity);
    // Lives on this stack and is captured by reference, which holds because the thread is joined
    // before run returns.
    std::atomic<bool> done{false};

    auto rate = decoder.sample_rate();
    // This early return has to stay ahead of the thread's creation: destroying a std::thread that
    // is still joinable terminates the program.
    if (!rate) return std::unexpected(vokra::common::Error(rate.error()));
    st.sample_rate = *rate;
    st.next_partial_ms = partial_period_ms;
    vlog::debug(kRunnerModule, "         sample rate is {}", vokra::decoder_bridge::debug_f32(st.sample_rate));

    vlog::info(kRunnerModule, "T0+{:.3f} capture started", seconds_since(st.t0));
    // The sender is moved into the thread so that the thread's end disconnects the channel; the
    // lambda is mutable because it moves the sender on again.
    std::thread source_thread([&, frames = std::move(sender), sample_rate = st.sample_rate]() mutable {
        run_source_thread(source, std::move(frames), done, sample_rate, pacing);
    });
    LoopOutcome outcome = listen(*this, st, receiver, done, stop);
    // Must come before the join: the source thread may be waiting in a send on a full channel, and
    // closing makes that send fail.
    receiver.close();
    source_thread.join();
    return std::visit(Conclusion{*this, st, stop}, std::move(outcome));
}

}  // namespace vokra::asr
