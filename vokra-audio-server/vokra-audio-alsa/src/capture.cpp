/*
 * Records mono 16-bit audio from an ALSA device on a thread of its own and passes it on in buffers
 * of frame_size samples. make_mike_source puts an AlsaBackend behind a MikeSource; spawn_capture
 * then starts a detached thread that configures the device and loops over wait, read and send. A
 * second detached thread keeps a pool of reserved buffers filled, so the loop need not allocate
 * sample memory. Neither thread is joined: both stop once the receiving end of their channel is
 * gone. A capture error travels as the last message on the channel that carries the frames.
 */
#include "vokra/audio/alsa/capture.hpp"

#include <cerrno>
#include <thread>

#include "vokra/common/log.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::audio::alsa {

namespace log = common::log;

namespace {

constexpr std::string_view kCaptureLog = "vokra_audio_alsa::capture";
// Bounds the memory held by idle buffers: with 256 samples per frame, 128 buffers of 512 bytes
// come to 64 KiB.
constexpr std::size_t kPoolCapacity = 128;

using Buffer = std::vector<std::int16_t>;

// Buffers are reserved but left empty; the capture loop sets their size. They move on with the
// captured frame and never come back, so this keeps making new ones until a send fails.
void fill_free_buffer_pool(common::Sender<Buffer> pool, std::size_t frame_size) {
    for (;;) {
        Buffer buffer;
        buffer.reserve(frame_size);
        if (!pool.send(std::move(buffer))) return;  // the capture thread let go of the pool
    }
}

// The capture loop; returns the error that ended it.
common::Error capture(PcmSystem& system, const std::string& device_name, std::size_t frame_size,
                      common::Sender<CaptureMessage>& frames) {
    log::debug(kCaptureLog, "List ALSA capture devices");
    // The list is used for logging only, yet a failure to get it ends the capture before the
    // device is opened.
    auto hints = system.device_hints();
    if (!hints) return hints.error();
    for (const auto& hint : *hints)
        if (hint.direction != HintDirection::Playback) log::debug(kCaptureLog, " -  {}", describe(hint));

    log::info(kCaptureLog, "Starting ALSA capture on device \"{}\"", device_name);
    auto opened = system.open(device_name, StreamDirection::Capture);
    if (!opened) return opened.error();
    std::unique_ptr<Pcm> pcm = std::move(*opened);  // closed when this function returns

    // The order matters: the parameter set must exist and be filled by hw_params_any before the
    // setters narrow it, and nothing reaches the device until hw_params_install.
    if (int r = pcm->hw_params_malloc(); r < 0) return AlsaError("snd_pcm_hw_params_malloc", r);
    if (int r = pcm->hw_params_any(); r < 0) return AlsaError("snd_pcm_hw_params_any", r);
    // With one channel a frame is a single sample, which the length check after the read relies on
    // when it compares frames with frame_size.
    if (int r = pcm->hw_params_set_channels(1); r < 0) return AlsaError("snd_pcm_hw_params_set_channels", r);
    if (int r = pcm->hw_params_set_rate(kSampleRate); r < 0) return AlsaError("snd_pcm_hw_params_set_rate", r);
    if (int r = pcm->hw_params_set_format_s16_le(); r < 0) return AlsaError("snd_pcm_hw_params_set_format", r);
    if (int r = pcm->hw_params_set_access_rw_interleaved(); r < 0)
        return AlsaError("snd_pcm_hw_params_set_access", r);
    // Passed by reference: the call may replace the wanted size with the nearest one the device
    // supports.
    unsigned long buffer_frames = kCaptureBufferFrames;
    if (int r = pcm->hw_params_set_buffer_size_near(buffer_frames); r < 0)
        return AlsaError("snd_pcm_hw_params_set_buffer_size_near", r);
    if (int r = pcm->hw_params_install(); r < 0) return AlsaError("snd_pcm_hw_params", r);

    // pool_rx lives on this stack, so any return from here drops it and makes the allocator's next
    // send fail, which ends that thread.
    auto [pool_tx, pool_rx] = common::bounded<Buffer>(kPoolCapacity);
    std::thread allocator;
    try {
        // The lambda is mutable because it moves its captured sender out; the allocator then holds
        // the only sending end, and its death shows up as a failed recv below.
        allocator = common::spawn("alsa.capture.allocator",
                                  [tx = std::move(pool_tx), frame_size]() mutable { fill_free_buffer_pool(std::move(tx), frame_size); });
    } catch (const std::system_error& e) {
        return common::Error(std::string("cannot spawn the buffer allocator: ") + e.what());
    }
    allocator.detach();

    // Offers the allocator a chance to run before the device starts; nothing depends on it, as the
    // loop gets its buffers through recv.
    std::this_thread::yield();
    if (int r = pcm->start(); r < 0) return AlsaError("snd_pcm_start", r);
    bool s16 = false;
    if (int r = pcm->current_format_is_s16_le(s16); r < 0) return AlsaError("snd_pcm_hw_params_get_format", r);
    if (!s16) return common::Error("ALSA capture device did not take the S16_LE format");

    // Needs the installed parameters, since the library derives the frame size from them. For 256
    // samples of mono S16 this is 512 bytes, hence 256 frames.
    const long frames_per_read = pcm->bytes_to_frames(static_cast<long>(frame_size * 2));
    for (;;) {
        auto buffer = pool_rx.recv();
        if (!buffer) return common::Error("Unexpected death of buffer allocating thread in alsa capture");
        // readi writes through a raw pointer, so the elements must exist first. The capacity was
        // reserved by the allocator, so this does not reallocate.
        buffer->resize(frame_size);
        long got = 0;
        for (;;) {
            // Waiting in slices lets the thread see a source that stopped
            // listening even when the device delivers nothing.
            const int ready = pcm->wait(kCaptureWaitMs);
            if (ready == 0) {
                // Checked only on a timeout; while data flows, a departed listener is noticed by
                // the failing send instead.
                if (frames.is_disconnected())
                    return common::Error("Failed to send captured frame to capture managing thread");
                continue;
            }
            // A negative wait result is handled as if the read had returned it, so both share the
            // error paths below.
            got = ready < 0 ? ready : pcm->readi(buffer->data(), static_cast<unsigned long>(frames_per_read));
            if (got == -EPIPE || got == -ESTRPIPE || got == -EINTR) {
                const int err = static_cast<int>(got);
                // If recovery is refused, the error reported carries the original code, not the
                // result of recover.
                if (int r = pcm->recover(err); r < 0) return AlsaError("snd_pcm_readi", err);
                log::warn(kCaptureLog, "ALSA capture overrun on \"{}\"; recovered and going on", device_name);
                continue;
            }
            break;
        }
        // Must come before the cast to size_t below, where a negative value would turn into a huge
        // count and pass as a full read.
        if (got < 0) return AlsaError("snd_pcm_readi", static_cast<int>(got));
        // A partial frame is not padded or completed: 3 samples where 4 were asked for end the
        // capture.
        if (static_cast<std::size_t>(got) < frame_size)
            return common::Error(fmt::format("pcm.readi returned only {} samples", got));
        if (!frames.send(CaptureMessage(std::move(*buffer))))
            return common::Error("Failed to send captured frame to capture managing thread");
    }
}

// Body of the capture thread. It takes its arguments by value, so the system, the name and the
// sender stay alive however long the detached thread runs.
void run_alsa_capture(std::shared_ptr<PcmSystem> system, std::string device_name, std::size_t frame_size,
                      common::Sender<CaptureMessage> frames) {
    log::debug(kCaptureLog, "ALSA capture source started");
    common::Error error = capture(*system, device_name, frame_size, frames);
    // The device is closed by now; the error is the last message (dropped
    // when the source no longer listens).
    log::debug(kCaptureLog, "ALSA capture ended: {}", error.display());
    (void)frames.send(std::unexpected(std::move(error)));
    log::debug(kCaptureLog, "ALSA capture source ended");
}

// Holds what a capture thread needs to open the device, but never the device itself.
class AlsaBackend final : public CaptureBackend {
public:
    AlsaBackend(std::string device_name, std::shared_ptr<PcmSystem> system)
        : device_name_(std::move(device_name)), system_(std::move(system)) {}

    std::string_view log_target() const override { return kCaptureLog; }
    std::string_view ready_text() const override { return "Alsa initialization looking good"; }
    // Success means only that the thread was launched. Failures to open or configure the device
    // arrive later through frames. The name and system are copied, not moved, so the capture can
    // be spawned again after a stop.
    Status spawn_capture(std::size_t frame_size, common::Sender<CaptureMessage> frames) override {
        try {
            common::spawn("alsa.capture", [system = system_, name = device_name_, frame_size,
                                           tx = std::move(frames)]() mutable {
                run_alsa_capture(std::move(system), std::move(name), frame_size, std::move(tx));
            }).detach();
        } catch (const std::system_error& e) {
            return std::unexpected(common::Error(std::string("cannot spawn the capture thread: ") + e.what()));
        }
        return {};
    }

private:
    std::string device_name_;
    std::shared_ptr<PcmSystem> system_;
};

}  // namespace

// The backend built here just stores the name and the system; opening the device is left to the
// capture thread.
std::unique_ptr<MikeSource> make_mike_source(std::size_t frame_size, std::string device_name,
                                             std::shared_ptr<PcmSystem> system, MikeTimings timings) {
    return std::make_unique<MikeSource>(frame_size, std::make_unique<AlsaBackend>(std::move(device_name), std::move(system)),
                                        timings);
}

}  // namespace vokra::audio::alsa
