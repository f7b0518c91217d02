#include "vokra/audio/wav.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include <fmt/format.h>

#include "vokra/common/text.hpp"
#include "wav_bytes.hpp"

namespace vokra::audio {

namespace {

constexpr std::size_t kSkipPiece = 1024;
constexpr std::size_t kSampleBuffer = 4096;
// A request id longer than this is refused instead of allocated.
constexpr std::uint32_t kMaxRpidBytes = kMaxRequestIdBytes;

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by the standard sub-format identifiers.
constexpr std::array<std::uint8_t, 14> kSubFormatTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

common::Result<void, WavError> read_exact(ByteReader& in, std::span<std::uint8_t> buf,
                                         const char* short_text = "Failed to read enough bytes.") {
    std::size_t got = 0;
    while (got < buf.size()) {
        auto n = in.read_some(buf.subspan(got));
        if (!n) return std::unexpected(WavError::io(n.error().display()));
        if (*n == 0) return std::unexpected(WavError::io(short_text));
        got += *n;
    }
    return {};
}

common::Result<void, WavError> skip(ByteReader& in, std::uint64_t count) {
    std::array<std::uint8_t, kSkipPiece> scratch{};
    while (count > 0) {
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, kSkipPiece));
        if (auto r = read_exact(in, std::span(scratch.data(), piece)); !r) return r;
        count -= piece;
    }
    return {};
}

struct Fmt {
    WavSpec spec;
    std::uint16_t block_align = 0;
};

// Reads and checks a "fmt " chunk of `len` bytes; returns how many were read.
common::Result<Fmt, WavError> read_fmt(ByteReader& in, std::uint32_t len, std::uint32_t& consumed) {
    if (len < 16) return std::unexpected(WavError::format("invalid fmt chunk size"));
    std::array<std::uint8_t, 40> b{};
    const std::uint32_t take = std::min<std::uint32_t>(len, 40);
    if (auto r = read_exact(in, std::span(b.data(), take)); !r) return std::unexpected(r.error());
    consumed = take;
    const std::uint16_t tag = le16(&b[0]);
    const std::uint16_t channels = le16(&b[2]);
    const std::uint32_t rate = le32(&b[4]);
    const std::uint32_t byte_rate = le32(&b[8]);
    const std::uint16_t block_align = le16(&b[12]);
    const std::uint16_t bits = le16(&b[14]);

    if (channels == 0) return std::unexpected(WavError::format("file contains zero channels"));
    if (bits != 8u * (block_align / channels) ||
        static_cast<std::uint64_t>(byte_rate) != static_cast<std::uint64_t>(block_align) * rate)
        return std::unexpected(WavError::format("inconsistent fmt chunk"));
    if (bits == 0) return std::unexpected(WavError::format("bits per sample is 0"));

    Fmt f{WavSpec{channels, rate, bits, SampleFormat::Int}, block_align};
    switch (tag) {
        case kFormatPcm:
            if (len != 16 && len != 18 && len != 40)
                return std::unexpected(WavError::format("unexpected fmt chunk size"));
            if (len != 16 && bits != 8 && bits != 16 && bits != 24)
                return std::unexpected(WavError::format("bits per sample is not 8 or 16"));
            return f;
        case kFormatFloat:
            if (len != 16 && len != 18) return std::unexpected(WavError::format("unexpected fmt chunk size"));
            if (len == 18 && le16(&b[16]) != 0)
                return std::unexpected(WavError::format("unexpected WAVEFORMATEX size"));
            if (bits != 32) return std::unexpected(WavError::format("bits per sample is not 32"));
            f.spec.sample_format = SampleFormat::Float;
            return f;
        case kFormatExtensible: {
            if (len < 40 || le16(&b[16]) != 22)
                return std::unexpected(WavError::format("unexpected WAVEFORMATEXTENSIBLE size"));
            const std::uint16_t sub = le16(&b[24]);
            const bool standard = std::equal(kSubFormatTail.begin(), kSubFormatTail.end(), &b[26]);
            if (standard && sub == kFormatPcm) return f;
            if (standard && sub == kFormatFloat) {
                f.spec.sample_format = SampleFormat::Float;
                return f;
            }
            break;
        }
        default: break;
    }
    return std::unexpected(WavError::unsupported("the wave format of the file is not supported"));
}

}  // namespace

std::string WavSpec::debug_string() const {
    return fmt::format("WavSpec {{ channels: {}, sample_rate: {}, bits_per_sample: {}, sample_format: {} }}",
                       channels, sample_rate, bits_per_sample,
                       sample_format == SampleFormat::Int ? "Int" : "Float");
}

std::string WavSpec::text() const {
    return fmt::format("{} Hz, {} channel{}, {}-bit {} samples", sample_rate, channels, channels == 1 ? "" : "s",
                       bits_per_sample, sample_format == SampleFormat::Int ? "integer" : "float");
}

WavError WavError::format(std::string reason) {
    return WavError(Kind::Format, "Ill-formed WAVE file: " + reason, reason);
}
WavError WavError::unsupported(std::string reason) {
    return WavError(Kind::Unsupported, reason, reason);
}
WavError WavError::io(std::string description) {
    return WavError(Kind::Io, description, description);
}

WavReader::WavReader(std::unique_ptr<ByteReader> stream, WavSpec spec, std::uint16_t bytes_per_sample,
                     std::uint32_t sample_count)
    : stream_(std::move(stream)),
      spec_(spec),
      bytes_per_sample_(bytes_per_sample),
      sample_count_(sample_count),
      samples_left_(sample_count),
      buffer_(kSampleBuffer) {}

common::Result<WavReader, WavError> WavReader::open(std::unique_ptr<ByteReader> stream, FrameChunks* chunks) {
    ByteReader& in = *stream;
    std::array<std::uint8_t, 12> head{};
    if (auto r = read_exact(in, head); !r) return std::unexpected(r.error());
    if (std::memcmp(head.data(), "RIFF", 4) != 0) return std::unexpected(WavError::format("no RIFF tag found"));
    if (std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        return std::unexpected(WavError::format("no WAVE tag found"));

    std::optional<Fmt> fmt_chunk;
    for (;;) {
        std::array<std::uint8_t, 8> ch{};
        if (auto r = read_exact(in, ch); !r) return std::unexpected(r.error());
        const std::uint32_t len = le32(&ch[4]);
        std::uint32_t consumed = 0;
        auto id = [&](const char* name) { return std::memcmp(ch.data(), name, 4) == 0; };

        if (id("data")) {
            if (!fmt_chunk) return std::unexpected(WavError::format("missing fmt chunk"));
            const std::uint16_t bps = fmt_chunk->block_align / fmt_chunk->spec.channels;
            return WavReader(std::move(stream), fmt_chunk->spec, bps, len / bps);
        }
        if (id("fmt ")) {
            auto f = read_fmt(in, len, consumed);
            if (!f) return std::unexpected(f.error());
            fmt_chunk = *f;
        } else if (chunks != nullptr && (id("time") || id("rprf"))) {
            const std::uint32_t want = id("time") ? 8 : 4;
            std::array<std::uint8_t, 8> v{};
            if (len < want) return std::unexpected(WavError::io("failed to fill whole buffer"));
            if (auto r = read_exact(in, std::span(v.data(), want)); !r) return std::unexpected(r.error());
            consumed = want;
            if (want == 8)
                chunks->time = le64(v.data());
            else
                chunks->rprf = le32(v.data());
        } else if (chunks != nullptr && id("rpid")) {
            if (len > kMaxRpidBytes)
                return std::unexpected(WavError::format(fmt::format("rpid chunk longer than {} bytes", kMaxRpidBytes)));
            std::string text(len, '\0');
            if (auto r = read_exact(in, std::span(reinterpret_cast<std::uint8_t*>(text.data()), len)); !r)
                return std::unexpected(r.error());
            consumed = len;
            if (!common::is_valid_utf8(text))
                return std::unexpected(WavError::io("stream did not contain valid UTF-8"));
            chunks->rpid = std::move(text);
        }
        // The rest of the chunk and its pad byte; "fact" and unknown chunks entirely.
        const std::uint64_t rest = static_cast<std::uint64_t>(len - consumed) + (len % 2);
        if (auto r = skip(in, rest); !r) return std::unexpected(r.error());
    }
}

common::Result<void, WavError> WavReader::sample_kind_check() const {
    if (spec_.sample_format == SampleFormat::Float)
        return std::unexpected(WavError::unsupported("the sample format differs from the destination format"));
    if (bytes_per_sample_ >= 3)
        return std::unexpected(WavError::unsupported("the sample has more bits than the destination type"));
    if ((bytes_per_sample_ == 1 && spec_.bits_per_sample != 8) ||
        (bytes_per_sample_ == 2 && spec_.bits_per_sample != 16))
        return std::unexpected(WavError::unsupported("the wave format of the file is not supported"));
    return {};
}

common::Result<std::size_t, WavError> WavReader::read_samples(std::span<std::int16_t> out) {
    if (samples_left_ == 0 || out.empty()) return 0;
    if (auto k = sample_kind_check(); !k) return std::unexpected(k.error());
    const std::size_t want = std::min<std::size_t>(out.size(), samples_left_);
    std::size_t done = 0;
    while (done < want) {
        if (buf_end_ - buf_pos_ < bytes_per_sample_) {
            // Keep a partial sample, then refill without reading past the data chunk.
            const std::size_t partial = buf_end_ - buf_pos_;
            std::memmove(buffer_.data(), buffer_.data() + buf_pos_, partial);
            buf_pos_ = 0;
            buf_end_ = partial;
            const std::uint64_t data_left =
                static_cast<std::uint64_t>(samples_left_ - done) * bytes_per_sample_ - partial;
            const std::size_t room =
                static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() - partial, data_left));
            auto n = stream_->read_some(std::span(buffer_.data() + partial, room));
            if (!n) return std::unexpected(WavError::io(n.error().display()));
            if (*n == 0) return std::unexpected(WavError::io("Failed to read enough bytes."));
            buf_end_ += *n;
            continue;
        }
        const std::uint8_t* p = buffer_.data() + buf_pos_;
        out[done++] = bytes_per_sample_ == 1 ? static_cast<std::int16_t>(static_cast<int>(p[0]) - 128)
                                             : static_cast<std::int16_t>(le16(p));
        buf_pos_ += bytes_per_sample_;
    }
    samples_left_ -= static_cast<std::uint32_t>(done);
    return done;
}

}  // namespace vokra::audio
