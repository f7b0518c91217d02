/*
 * Plays a WAV stream on an ALSA device and returns when it has been played or has failed. play
 * reads the header, sets the device up to match it, then splits the work: a detached thread
 * decodes samples into chunks of one device period, and the calling thread takes them from a
 * bounded queue and writes them out. The reader closing its end of the queue is the signal for the
 * end of the data, and play dropping its end stops the reader.
 */
#include "vokra/audio/alsa/playback.hpp"

#include <thread>

#include <fmt/format.h>

#include "vokra/common/channel.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::audio::alsa {

namespace log = common::log;

namespace {

constexpr std::string_view kPlaybackLog = "vokra_audio_alsa::playback";
// Limits how far decoding runs ahead of the device: at most 32 periods wait in the queue.
constexpr std::size_t kChunkQueue = 32;

using Chunk = std::vector<std::int16_t>;

// Decodes the samples in chunks of chunk_size; ends at the end of the data,
// at the first sample that cannot be decoded (the chunk holding it is not
// sent), or when nobody receives any more.
void read_alsa_playback_chunks(WavReader reader, common::Sender<Chunk> chunks, std::size_t chunk_size) {
    for (;;) {
        // The last chunk shrinks to what is left: 10 samples with a chunk size of 4 go out as 4, 4
        // and 2. At the end the size is 0, which ends the loop.
        Chunk chunk(std::min<std::size_t>(chunk_size, reader.samples_left()));
        if (chunk.empty()) return;
        std::size_t got = 0;
        // A read may deliver fewer samples than asked for, so the chunk is filled piece by piece.
        while (got < chunk.size()) {
            auto n = reader.read_samples(std::span(chunk).subspan(got));
            // A read of 0 counts as the end too; otherwise the loop would spin without progress.
            if (!n || *n == 0) {
                if (!n) log::debug(kPlaybackLog, "Stopping playback decoding: {}", n.error().display());
                return;
            }
            got += *n;
        }
        if (!chunks.send(std::move(chunk))) return;
    }
}

}  // namespace

AlsaPlayer::AlsaPlayer(std::optional<std::string> device, std::shared_ptr<PcmSystem> system)
    : device_(std::move(device)), system_(std::move(system)) {}

common::Result<void> AlsaPlayer::play(std::unique_ptr<ByteReader> wav, std::string_view request_id) {
    // Held until the device has drained and closed, so plays on the same player run one after
    // another. The lock belongs to this player only.
    std::lock_guard lock(playback_);
    // Parsed before the device is opened, so a malformed stream never touches it.
    auto reader = WavReader::open(std::move(wav));
    if (!reader) return std::unexpected(common::Error(reader.error()));
    // Copied because the reader moves to the decoding thread while the spec is still needed here.
    const WavSpec spec = reader->spec();

    auto opened = system_->open(device_.value_or("default"), StreamDirection::Playback);
    if (!opened) return std::unexpected(opened.error());
    std::unique_ptr<Pcm> pcm = std::move(*opened);  // freed and closed on every return

    if (int r = pcm->hw_params_malloc(); r < 0) return std::unexpected(AlsaError("snd_pcm_hw_params_malloc", r));
    if (int r = pcm->hw_params_any(); r < 0) return std::unexpected(AlsaError("snd_pcm_hw_params_any", r));
    if (int r = pcm->hw_params_set_channels(spec.channels); r < 0)
        return std::unexpected(AlsaError("snd_pcm_hw_params_set_channels", r));
    if (int r = pcm->hw_params_set_rate(spec.sample_rate); r < 0)
        return std::unexpected(AlsaError("snd_pcm_hw_params_set_rate", r));
    if (int r = pcm->hw_params_set_access_rw_interleaved(); r < 0)
        return std::unexpected(AlsaError("snd_pcm_hw_params_set_access", r));
    // Everything after this treats samples as 16-bit integers, so other formats are turned away
    // before S16_LE is requested.
    if (auto ok = check_playable(spec); !ok) return ok;
    if (int r = pcm->hw_params_set_format_s16_le(); r < 0)
        return std::unexpected(AlsaError("snd_pcm_hw_params_set_format", r));
    if (int r = pcm->hw_params_install(); r < 0) return std::unexpected(AlsaError("snd_pcm_hw_params", r));

    unsigned long period = 0;
    if (int r = pcm->hw_params_get_period_size(period); r < 0)
        return std::unexpected(AlsaError("snd_pcm_hw_params_get_period_size", r));
    // The period counts frames while the reader counts samples: 4 stereo frames make a chunk of 8.
    // The minimum of 1 matters because a chunk size of 0 would make the reader stop at once, as if
    // the file were empty.
    const std::size_t chunk_size = std::max<std::size_t>(1, spec.channels * period);

    // The device is asked for its name only when the line will be logged.
    if (log::enabled(log::Level::Info, kPlaybackLog)) {
        std::string name;
        if (int r = pcm->info_name(name); r < 0) return std::unexpected(AlsaError("snd_pcm_info", r));
        log::info(kPlaybackLog, "Using ALSA output {} ({}) for {}, {}",
                  device_ ? fmt::format("{:?}", *device_) : std::string("(default)"), name,
                  common::shown_value(request_id),
                  spec.debug_string());
    }

    // On an early return rx is destroyed, the reader's next send fails and its thread ends by
    // itself; that is why it can be detached.
    auto [tx, rx] = common::bounded<Chunk>(kChunkQueue);
    try {
        common::spawn("alsa.player", [reader = std::move(*reader), tx = std::move(tx), chunk_size]() mutable {
            read_alsa_playback_chunks(std::move(reader), std::move(tx), chunk_size);
        }).detach();
    } catch (const std::system_error& e) {
        return std::unexpected(common::Error(std::string("cannot spawn the playback reader: ") + e.what()));
    }

    bool s16 = false;
    if (int r = pcm->current_format_is_s16_le(s16); r < 0)
        return std::unexpected(AlsaError("snd_pcm_hw_params_get_format", r));
    if (!s16) return std::unexpected(common::Error("ALSA playback device did not take the S16_LE format"));

    for (;;) {
        auto chunk = rx.recv();
        if (!chunk) break;  // the reader has sent everything
        if (chunk->empty()) continue;
        // Two bytes per sample: 8 stereo samples are 16 bytes, which makes 4 frames.
        const long frames = pcm->bytes_to_frames(static_cast<long>(chunk->size() * 2));
        const long written = pcm->writei(chunk->data(), static_cast<unsigned long>(frames));
        if (written < 0) return std::unexpected(AlsaError("snd_pcm_writei", static_cast<int>(written)));
        // writei counts frames, so the result is scaled by the channels before it is compared with
        // the samples in the chunk. A short write ends the play; the rest is not retried.
        if (static_cast<std::size_t>(written) * spec.channels < chunk->size())
            return std::unexpected(common::Error(
                fmt::format("Playback for {} failed: wrote {} samples out of {}", common::shown_value(request_id),
                            written, chunk->size())));
    }
    // Waits until the frames already handed over have been played; without it, closing the device
    // could cut off the end of the sound.
    if (int r = pcm->drain(); r < 0) return std::unexpected(AlsaError("snd_pcm_drain", r));
    log::info(kPlaybackLog, "Playback for {} finished", common::shown_value(request_id));
    return {};
}

}  // namespace vokra::audio::alsa
