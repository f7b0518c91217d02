#include "vokra/audio/wav_frame.hpp"

#include <cstring>

#include <fmt/format.h>

#include "vokra/common/text.hpp"
#include "wav_bytes.hpp"

namespace vokra::audio {

namespace {

// Reads from bytes it does not own.
class SpanReader final : public ByteReader {
public:
    explicit SpanReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    common::Result<std::size_t> read_some(std::span<std::uint8_t> buf) override {
        const std::size_t n = std::min(buf.size(), bytes_.size() - pos_);
        // An empty span may have no data at all: no copy from it.
        if (n > 0) std::memcpy(buf.data(), bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

void put_id(std::vector<std::uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

FrameError malformed(const WavError& e) { return FrameError(FrameError::Kind::Malformed, e.description()); }

}  // namespace

std::string ReplayInfo::debug_string() const {
    return fmt::format("ReplayInfo {{ request_id: \"{}\", rem_frames: {} }}", vokra::common::debug_escaped(request_id),
                       static_cast<std::int64_t>(rem_frames));
}

common::Result<void> frame_to_wav(std::vector<std::uint8_t>& out, const AudioFrame& frame,
                                  const std::optional<ReplayInfo>& replay) {
    const std::size_t start = out.size();
    const auto samples = frame.samples();
    const std::uint64_t data_bytes = static_cast<std::uint64_t>(samples.size()) * 2;
    const std::uint64_t id_len = replay ? replay->request_id.size() : 0;
    if (id_len > kMaxRequestIdBytes)
        return std::unexpected(common::Error(fmt::format("request id of {} bytes is longer than the {} a frame carries",
                                                         id_len, kMaxRequestIdBytes)));
    const std::uint64_t total = 60 + data_bytes + (replay ? 20 + id_len + id_len % 2 : 0);
    if (total - 8 > 0xFFFFFFFFull) return std::unexpected(common::Error("frame too long for a WAV file"));
    out.reserve(start + static_cast<std::size_t>(total));

    put_id(out, "RIFF");
    put_le32(out, 0);
    put_id(out, "WAVE");
    put_id(out, "fmt ");
    put_le32(out, 16);
    put_le16(out, 1);
    put_le16(out, 1);
    put_le32(out, kFrameSpec.sample_rate);
    put_le32(out, kFrameSpec.sample_rate * 2);
    put_le16(out, 2);
    put_le16(out, 16);
    put_id(out, "time");
    put_le32(out, 8);
    put_le64(out, frame.timestamp());
    if (replay) {
        put_id(out, "rpid");
        put_le32(out, static_cast<std::uint32_t>(id_len));
        out.insert(out.end(), replay->request_id.begin(), replay->request_id.end());
        if (id_len % 2 == 1) out.push_back(0);
        put_id(out, "rprf");
        put_le32(out, 4);
        put_le32(out, replay->rem_frames);
    }
    put_id(out, "data");
    put_le32(out, static_cast<std::uint32_t>(data_bytes));
    for (std::int16_t s : samples) put_le16(out, static_cast<std::uint16_t>(s));
    set_le32(out, start + 4, static_cast<std::uint32_t>(out.size() - start - 8));
    return {};
}

common::Result<WavFrame, WavError> read_wav_frame(std::span<const std::uint8_t> bytes) {
    FrameChunks chunks;
    auto reader = WavReader::open(std::make_unique<SpanReader>(bytes), &chunks);
    if (!reader) return std::unexpected(reader.error());
    // The bytes are all here: a data chunk longer than them is refused before
    // anything is allocated for it.
    std::vector<std::int16_t> samples(std::min<std::size_t>(reader->sample_count(), bytes.size()));
    std::size_t got = 0;
    while (got < reader->sample_count()) {
        if (got == samples.size()) return std::unexpected(WavError::io("Failed to read enough bytes."));
        auto n = reader->read_samples(std::span(samples).subspan(got));
        if (!n) return std::unexpected(n.error());
        got += *n;
    }
    samples.resize(got);
    WavFrame out{AudioFrame::with_timestamp(chunks.time.value_or(0), std::move(samples)), std::nullopt};
    if (chunks.rpid || chunks.rprf) out.replay = ReplayInfo{chunks.rpid.value_or(""), chunks.rprf.value_or(0)};
    return out;
}

common::Result<WavFrame, FrameError> read_live_frame(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxFrameBytes)
        return std::unexpected(FrameError(FrameError::Kind::Malformed, "frame longer than the limit"));
    FrameChunks chunks;
    auto reader = WavReader::open(std::make_unique<SpanReader>(bytes), &chunks);
    if (!reader) return std::unexpected(malformed(reader.error()));
    if (reader->spec() != kFrameSpec)
        return std::unexpected(FrameError(FrameError::Kind::WrongFormat, "Expected wav in form: " +
                                                                             kFrameSpec.text() + " got: " +
                                                                             reader->spec().text()));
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
        if (*n == 0) return std::unexpected(FrameError(FrameError::Kind::Malformed, "Failed to read enough bytes."));
        got += *n;
    }
    WavFrame out{AudioFrame::with_timestamp(chunks.time.value_or(0), std::move(samples)), std::nullopt};
    if (chunks.rpid || chunks.rprf) out.replay = ReplayInfo{chunks.rpid.value_or(""), chunks.rprf.value_or(0)};
    return out;
}

common::Result<std::uint64_t, WavError> wav_frame_length(std::span<const std::uint8_t> header) {
    if (header.size() < 12) return std::unexpected(WavError::io("Failed to read enough bytes."));
    if (std::memcmp(header.data(), "RIFF", 4) != 0) return std::unexpected(WavError::format("no RIFF tag found"));
    if (std::memcmp(header.data() + 8, "WAVE", 4) != 0)
        return std::unexpected(WavError::format("no WAVE tag found"));
    return static_cast<std::uint64_t>(le32(header.data() + 4)) + 8;
}

}  // namespace vokra::audio
