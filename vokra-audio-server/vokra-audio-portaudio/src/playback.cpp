/*
 * Plays one WAV file per call through a PortAudio output stream. A feeder thread decodes the file
 * into a channel, PortAudio's callback empties that channel into the device, and the calling
 * thread waits for the callback's notice that the channel has closed. The stream is then stopped
 * and the feeder joined, so a successful return means that playback is over.
 */
#include <cstring>
#include <thread>

#include "feeder.hpp"
#include "library.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::audio::portaudio {

namespace log = common::log;

namespace {

constexpr std::string_view kPlaybackLog = "vokra_audio_portaudio";
// 64 frames are 4 ms at 16 kHz. The feeder and the stream must share this value, or the callback
// would cut or pad the buffers.
constexpr std::size_t kFramesPerBuffer = 64;
// How long the callback waits for the feeder before it plays silence.
constexpr auto kFeederWait = std::chrono::milliseconds(500);

struct PlaybackState {
    std::size_t channels;
    common::Receiver<SampleBuffer> samples;
    common::Sender<bool> done;
};

// A timeout means that the feeder is slow, so silence is played and the stream goes on. A
// disconnect means that the feeder has ended and its queue is empty, so the callback gives notice
// and completes the stream.
int portaudio_playback_callback(const void*, void* output, unsigned long frame_count,
                                const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* user) {
    auto* state = static_cast<PlaybackState*>(user);
    auto* out = static_cast<std::int16_t*>(output);
    const std::size_t wanted = frame_count * state->channels;
    auto buffer = state->samples.recv_timeout(kFeederWait);
    if (buffer) {
        const std::size_t n = std::min(wanted, buffer->size());
        std::memcpy(out, buffer->data(), n * sizeof(std::int16_t));
        std::memset(out + n, 0, (wanted - n) * sizeof(std::int16_t));
        return paContinue;
    }
    std::memset(out, 0, wanted * sizeof(std::int16_t));
    if (buffer.error() == common::RecvError::Timeout) return paContinue;
    (void)state->done.try_send(true);
    return paComplete;
}

// Joins the feeder on success; lets it end by itself otherwise.
struct FeederGuard {
    std::thread thread;
    // Destroying a joinable std::thread ends the process, so an early return has to detach it. The
    // feeder owns its data, and its next send fails once the receiver in the state is gone.
    ~FeederGuard() {
        if (thread.joinable()) thread.detach();
    }
};

}  // namespace

common::Result<void> PortAudioPlayer::play(std::unique_ptr<ByteReader> wav, std::string_view request_id) {
    // The sound is checked first: each start of the audio library costs
    // memory it does not all give back, and a request that cannot be
    // played (any peer may send one) should cost nothing.
    auto reader = WavReader::open(std::move(wav));
    if (!reader) return std::unexpected(common::Error(reader.error()));
    // Copied out because the reader is moved into the feeder thread further down.
    const WavSpec spec = reader->spec();
    // Anything but 16-bit integers would be played as silence or noise.
    if (auto ok = check_playable(spec); !ok) return ok;

    // Held until the call returns, so plays on one player follow one another. A file refused above
    // does not wait for the one being played.
    std::lock_guard lock(playback_);
    Library library;
    if (library.error() != paNoError) return std::unexpected(PortAudioError(library.error()));

    PaDeviceIndex index = 0;
    if (output_) {
        index = static_cast<PaDeviceIndex>(*output_);
    } else {
        index = Pa_GetDefaultOutputDevice();
        if (index < 0) return std::unexpected(PortAudioError(index == paNoDevice ? paDeviceUnavailable : index));
    }
    // An output number too large for PaDeviceIndex turns negative in the cast and is refused like
    // an index past the last device.
    const PaDeviceInfo* info = index >= 0 ? Pa_GetDeviceInfo(index) : nullptr;
    if (info == nullptr) return std::unexpected(PortAudioError(paInvalidDevice));
    // The stream and the feeder get the same figure, so the padding fits the latency asked for: a
    // default of 0.1 s gives 0.2 s, which is 51 silent buffers at 16 kHz.
    const double latency = 2 * info->defaultHighOutputLatency;

    log::info(kPlaybackLog, "Playing {} using output {}, wav spec: {}", common::shown_value(request_id), info->name,
              spec.debug_string());

    auto [samples_tx, samples_rx] = common::unbounded<SampleBuffer>();
    FeederGuard feeder;
    try {
        feeder.thread = common::spawn("portaudio.player", [reader = std::move(*reader), latency, spec,
                                                           tx = std::move(samples_tx)]() mutable {
            feed_portaudio_playback(std::move(reader), latency, static_cast<double>(spec.sample_rate), kFramesPerBuffer,
                                    spec.channels, std::move(tx));
        });
    } catch (const std::system_error& e) {
        return std::unexpected(common::Error(std::string("cannot spawn the playback feeder: ") + e.what()));
    }

    // One slot is enough for the single notice, and the callback can leave it without waiting.
    auto [done_tx, done_rx] = common::bounded<bool>(1);
    PlaybackState state{spec.channels, std::move(samples_rx), std::move(done_tx)};
    PaStreamParameters params{};
    params.device = index;
    params.channelCount = spec.channels;
    params.sampleFormat = paInt16;
    params.suggestedLatency = latency;
    params.hostApiSpecificStreamInfo = nullptr;
    StreamGuard stream;  // closed before the state goes
    if (PaError e = Pa_OpenStream(&stream.stream, nullptr, &params, static_cast<double>(spec.sample_rate),
                                  kFramesPerBuffer, paNoFlag, portaudio_playback_callback, &state);
        e != paNoError) {
        stream.stream = nullptr;
        return std::unexpected(PortAudioError(e));
    }
    if (PaError e = Pa_StartStream(stream.stream); e != paNoError) return std::unexpected(PortAudioError(e));

    // Waits for the callback's notice, watching that the stream still runs.
    for (;;) {
        auto done = done_rx.recv_timeout(std::chrono::milliseconds(100));
        if (done || done.error() == common::RecvError::Disconnected) break;
        if (Pa_IsStreamActive(stream.stream) != 1) break;
    }
    // Unlike the abort in the guard, this lets sound already handed to PortAudio play out.
    if (PaError e = Pa_StopStream(stream.stream); e != paNoError) return std::unexpected(PortAudioError(e));
    // The sample queue is unbounded, so the feeder cannot be stuck waiting for room and the join
    // ends once decoding does.
    feeder.thread.join();
    log::info(kPlaybackLog, "Playing of {} finished", common::shown_value(request_id));
    return {};
}

}  // namespace vokra::audio::portaudio
