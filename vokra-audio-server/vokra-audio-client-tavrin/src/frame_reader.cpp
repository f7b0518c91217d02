/*
 * Decodes one WAV frame held in memory, refusing it unless its size, format and sample count all
 * hold. The bytes pass through a small in-memory byte reader into the WAV reader, which also fills
 * in the time stamp and replay chunks. Refusals come back as a FrameError whose kind tells broken
 * bytes from WAV in another format.
 */
#include "vokra/audio/client/frame_reader.hpp"

#include <cstring>

#include "vokra/audio/wav.hpp"

namespace vokra::audio::client {

namespace {
class SpanReader final : public ByteReader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader.
    explicit SpanReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    common::Result<std::size_t> read_some(std::span<std::uint8_t> buf) override {
        const std::size_t n = std::min(buf.size(), bytes_.size() - pos_);
        // An empty span may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (n > 0) std::memcpy(buf.data(), bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

FrameError malformed(const WavError& e) { return FrameError(FrameError::Kind::Malformed, e.description()); }
}  // namespace

common::Result<WavFrame, FrameError> read_live_frame(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxFrameBytes)
        return std::unexpected(FrameError(FrameError::Kind::Malformed, "frame longer than the limit"));
    FrameChunks chunks;
    auto reader = WavReader::open(std::make_unique<SpanReader>(bytes), &chunks);
    if (!reader) return std::unexpected(malformed(reader.error()));
    if (reader->spec() != kFrameSpec)
        return std::unexpected(FrameError(FrameError::Kind::WrongFormat, "Expected wav in form: " +
                                                                             kFrameSpec.debug_string() + " got: " +
                                                                             reader->spec().debug_string()));
    // At two bytes a sample, a 572-byte frame may announce up to 286 samples, so its 256 pass.
    const std::size_t announced = reader->sample_count();
    // The bytes are all here: a data chunk that claims more than they hold is
    // refused, never allocated for.
    if (announced > bytes.size() / 2)
        return std::unexpected(FrameError(FrameError::Kind::Malformed, "Failed to read enough bytes."));
    std::vector<std::int16_t> samples(announced);
    std::size_t got = 0;
    while (got < announced) {
        auto n = reader->read_samples(std::span(samples).subspan(got));
        if (!n) return std::unexpected(malformed(n.error()));
        // Without this a read that yields nothing would repeat forever.
        if (*n == 0) return std::unexpected(FrameError(FrameError::Kind::Malformed, "Failed to read enough bytes."));
        got += *n;
    }
    WavFrame out{AudioFrame::with_timestamp(chunks.time.value_or(0), std::move(samples)), std::nullopt};
    // Either chunk alone makes this a replay frame; a missing count reads as 0, which
    // handle_replay_response takes for the last frame.
    if (chunks.rpid || chunks.rprf) out.replay = ReplayInfo{chunks.rpid.value_or(""), chunks.rprf.value_or(0)};
    return out;
}

}  // namespace vokra::audio::client
