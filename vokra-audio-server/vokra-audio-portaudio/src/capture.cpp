/*
 * Records from a PortAudio input device on a detached thread and passes the sound to a MikeSource
 * over a channel. The backend starts the thread, which initialises the library, picks the device,
 * opens the stream and then keeps a pool of empty buffers topped up. PortAudio's callback takes a
 * buffer from that pool, copies the samples in and sends it on without waiting. An error that ends
 * the capture goes down the same channel as the frames.
 */
#include <thread>

#include <fmt/format.h>

#include "library.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::audio::portaudio {

namespace log = common::log;

namespace {

constexpr std::string_view kCaptureLog = "vokra_audio_portaudio";
// With frames of 256 samples at 16 kHz, 128 buffers cover 128 × 256 / 16000 = 2.048 seconds in
// which the capture thread may fall behind before the callback finds the pool empty.
constexpr std::size_t kPoolCapacity = 128;
// How long the capture thread waits for room in the pool before it looks
// again whether the stream still runs and the source still listens.
constexpr auto kPoolWait = std::chrono::milliseconds(50);

using Buffer = std::vector<std::int16_t>;

// PortAudio's thread reaches this through a raw pointer, so it must stay at one address until the
// stream is closed. The callback receives from pool and sends to frames; the capture thread keeps
// the sending end of pool.
struct CaptureState {
    common::Receiver<Buffer> pool;
    common::Sender<CaptureMessage> frames;
    std::size_t channels;
    std::size_t frame_size;
};

// Runs on PortAudio's thread, where waiting would cost sound, so both channel calls are the try_
// kind. The buffer's room was reserved beforehand, so the assign needs no allocation.
int portaudio_capture_callback(const void* input, void*, unsigned long frame_count,
                               const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* user) {
    auto* state = static_cast<CaptureState*>(user);
    auto buffer = state->pool.try_recv();
    if (!buffer) return paAbort;  // the capture thread did not put a buffer back in time
    // Capped at one frame, which is also the room reserved in the buffer: with frame_size 256 and
    // one channel, a call with 300 frames would keep 256 samples.
    const std::size_t count = std::min<std::size_t>(frame_count * state->channels, state->frame_size * state->channels);
    const auto* samples = static_cast<const std::int16_t*>(input);
    // A null input becomes silence of the same length, so the reader still gets a frame for that
    // stretch of time.
    if (samples != nullptr)
        buffer->assign(samples, samples + count);
    else
        buffer->assign(count, 0);
    auto sent = state->frames.try_send(CaptureMessage(std::move(*buffer)));
    // Once the receiver is gone nobody can read a frame, so the stream ends itself; the capture
    // loop then finds it inactive.
    if (!sent && sent.error().kind == common::SendErrorKind::Disconnected) return paAbort;
    // A full queue (the reader is far behind) drops this frame.
    return paContinue;
}

std::string describe(const PaDeviceInfo& info) {
    const PaHostApiInfo* host = Pa_GetHostApiInfo(info.hostApi);
    return fmt::format(
        "name: {:?}, host api: {}, max input channels: {}, max output channels: {}, default low input latency: {}, "
        "default high input latency: {}, default sample rate: {}",
        std::string(info.name), host != nullptr ? host->name : "?", info.maxInputChannels, info.maxOutputChannels,
        info.defaultLowInputLatency, info.defaultHighInputLatency, info.defaultSampleRate);
}

common::Result<PaDeviceIndex> choose_input(const std::optional<std::string>& name) {
    if (!name) {
        log::debug(kCaptureLog, "Looking for default input device");
        const PaDeviceIndex index = Pa_GetDefaultInputDevice();
        // paNoDevice is a device index rather than an error code, so it is replaced by a code that
        // has a fitting text. Other negative values are error codes and pass through.
        if (index < 0) return std::unexpected(PortAudioError(index == paNoDevice ? paDeviceUnavailable : index));
        return index;
    }
    log::debug(kCaptureLog, "Looking for input device called {}", *name);
    const PaDeviceIndex count = Pa_GetDeviceCount();
    if (count < 0) return std::unexpected(PortAudioError(count));
    for (PaDeviceIndex i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info == nullptr) return std::unexpected(PortAudioError(paInvalidDevice));
        log::debug(kCaptureLog, "Consider: {}", info->name);
        if (*name == info->name) return i;
    }
    return std::unexpected(common::Error("Could not find required input device"));
}

// Runs the capture until the stream ends or the source lets go; returns the
// error that ended it, if any. PortAudio and the stream are released on
// every path.
std::optional<common::Error> capture(std::size_t frame_size, const std::optional<std::string>& device_name,
                                     common::Sender<CaptureMessage>& frames) {
    // Declared before the state and the stream guard: destruction runs in reverse, so the stream
    // is closed before PortAudio is terminated.
    Library library;
    if (library.error() != paNoError) return PortAudioError(library.error());
    log::debug(kCaptureLog, "Portaudio: {}", Pa_GetVersionText());

    auto index = choose_input(device_name);
    if (!index) return index.error();
    const PaDeviceInfo* info = Pa_GetDeviceInfo(*index);
    if (info == nullptr) return PortAudioError(paInvalidDevice);
    log::info(kCaptureLog, "Use input device: {}", describe(*info));

    PaStreamParameters params{};
    params.device = *index;
    params.channelCount = 1;
    params.sampleFormat = paInt16;
    params.suggestedLatency = info->defaultLowInputLatency;
    params.hostApiSpecificStreamInfo = nullptr;
    log::debug(kCaptureLog, "Start capture: device: {}, channels: 1, format: Int16, suggested latency: {}, sample rate: {}, "
                     "frames per buffer: {}, flags: none",
               *index, params.suggestedLatency, kSampleRate, frame_size);

    auto [pool_tx, pool_rx] = common::bounded<Buffer>(kPoolCapacity);
    auto make_buffer = [frame_size] {
        Buffer b;
        b.reserve(frame_size);
        return b;
    };
    // Filled before the stream starts, since a callback that finds the pool empty aborts the
    // stream.
    for (std::size_t i = 0; i < kPoolCapacity; ++i) (void)pool_tx.try_send(make_buffer());

    // The state outlives the stream (the guard below closes the stream first).
    CaptureState state{std::move(pool_rx), frames, 1, frame_size};
    StreamGuard guard;
    if (PaError e = Pa_OpenStream(&guard.stream, &params, nullptr, static_cast<double>(kSampleRate),
                                  static_cast<unsigned long>(frame_size), paNoFlag, portaudio_capture_callback, &state);
        e != paNoError) {
        // Keeps the guard from closing a handle that was not opened.
        guard.stream = nullptr;
        return PortAudioError(e);
    }
    if (PaError e = Pa_StartStream(guard.stream); e != paNoError) return PortAudioError(e);

    log::debug(kCaptureLog, "start capture loop");
    for (;;) {
        // 0 means the stream has ended, for example because the callback aborted it, and a
        // negative value is an error; both leave the loop.
        if (Pa_IsStreamActive(guard.stream) != 1) break;
        // A source that let go ends the capture even when the device never
        // calls back.
        if (frames.is_disconnected()) break;
        // This send paces the loop. With the pool full it returns when the callback has taken a
        // buffer, or after 50 ms, when the unsent buffer is discarded and the next turn makes a
        // new one.
        auto sent = pool_tx.send_timeout(make_buffer(), kPoolWait);
        if (!sent && sent.error().kind == common::SendErrorKind::Disconnected) {
            log::debug(kCaptureLog, "capture loop end");
            break;
        }
    }
    // A stream whose callback returned paAbort is inactive but not yet stopped, so the stop is
    // needed on that path too; the guard is then left with the close.
    if (PaError e = Pa_StopStream(guard.stream); e != paNoError) return PortAudioError(e);
    return std::nullopt;
}

void run_portaudio_capture(std::size_t frame_size, std::optional<std::string> device_name,
                           common::Sender<CaptureMessage> frames) {
    log::debug(kCaptureLog, "Mike source capture started");
    // The error takes the place of a frame, which tells the reader why the sound ended. The result
    // is ignored because the reader may already have gone.
    if (auto error = capture(frame_size, device_name, frames)) (void)frames.send(std::unexpected(std::move(*error)));
    log::debug(kCaptureLog, "Mike source capture ended");
}

class PortAudioBackend final : public CaptureBackend {
public:
    explicit PortAudioBackend(std::optional<std::string> device_name) : device_name_(std::move(device_name)) {}
    std::string_view log_target() const override { return kCaptureLog; }
    std::string_view ready_text() const override { return "Mike initialization looking good"; }
    Status spawn_capture(std::size_t frame_size, common::Sender<CaptureMessage> frames) override {
        try {
            // The detached thread may outlive this backend, so it owns everything it uses. The
            // name is copied, not moved, and stays in place for another start.
            common::spawn("portaudio.capture", [frame_size, name = device_name_, tx = std::move(frames)]() mutable {
                run_portaudio_capture(frame_size, std::move(name), std::move(tx));
            }).detach();
        } catch (const std::system_error& e) {
            return std::unexpected(common::Error(std::string("cannot spawn the capture thread: ") + e.what()));
        }
        return {};
    }

private:
    std::optional<std::string> device_name_;
};

}  // namespace

// Captures and plays share this one mutex. As a function's static it is set up on first use,
// whatever the order in which globals are initialised.
std::mutex& library_mutex() {
    static std::mutex mutex;
    return mutex;
}

// Pa_GetErrorText works without an initialised library, which matters when Pa_Initialize itself
// failed.
PortAudioError::PortAudioError(int code) : common::Error(Pa_GetErrorText(code)), code_(code) {}

std::unique_ptr<MikeSource> make_mike_source(std::size_t frame_size, std::optional<std::string> device_name,
                                             MikeTimings timings) {
    return std::make_unique<MikeSource>(frame_size, std::make_unique<PortAudioBackend>(std::move(device_name)), timings);
}

}  // namespace vokra::audio::portaudio
