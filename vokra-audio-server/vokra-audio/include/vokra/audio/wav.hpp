#pragma once
// Reading WAV (RIFF WAVE) data from a byte stream: the header up to the
// "data" chunk, then the samples as signed 16-bit values. Declared chunk
// sizes never decide how much memory is allocated: unknown chunks are skipped
// in small pieces and the samples are read through a fixed buffer.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vokra/audio/byte_stream.hpp"
#include "vokra/common/error.hpp"

namespace vokra::audio {

enum class SampleFormat : std::uint8_t { Int, Float };

struct WavSpec {
    std::uint16_t channels = 0;
    std::uint32_t sample_rate = 0;
    std::uint16_t bits_per_sample = 0;
    SampleFormat sample_format = SampleFormat::Int;

    bool operator==(const WavSpec&) const = default;
    // "WavSpec { channels: 1, sample_rate: 16000, bits_per_sample: 16, sample_format: Int }"
    std::string debug_string() const;
    // In a user's words, for refusals: "16000 Hz, 1 channel, 16-bit integer samples".
    std::string text() const;
};

// The one format of WAV frames and hijack streams: 16 kHz, mono, 16-bit integers.
inline constexpr WavSpec kFrameSpec{1, 16000, 16, SampleFormat::Int};

class WavError : public common::Error {
public:
    enum class Kind { Format, Unsupported, Io };

    // Displayed "Ill-formed WAVE file: " + reason.
    static WavError format(std::string reason);
    static WavError unsupported(std::string reason);
    static WavError io(std::string description);

    Kind kind() const noexcept { return kind_; }
    // The reason alone, without the "Ill-formed WAVE file: " prefix.
    const std::string& description() const noexcept { return description_; }

private:
    WavError(Kind kind, std::string text, std::string description)
        : common::Error(std::move(text)), kind_(kind), description_(std::move(description)) {}
    Kind kind_;
    std::string description_;
};

// The longest replay request id a frame carries: longer ones are refused
// when read and when written.
inline constexpr std::size_t kMaxRequestIdBytes = 4096;

// The chunks this system adds to WAV frames, as met before "data".
struct FrameChunks {
    std::optional<std::uint64_t> time;
    std::optional<std::string> rpid;
    std::optional<std::uint32_t> rprf;
};

class WavReader {
public:
    // Reads the header up to the "data" chunk. With frame_chunks, the
    // "time", "rpid" and "rprf" chunks are read into it; otherwise they are
    // skipped like any other chunk.
    static common::Result<WavReader, WavError> open(std::unique_ptr<ByteReader> stream,
                                                   FrameChunks* frame_chunks = nullptr);

    const WavSpec& spec() const noexcept { return spec_; }
    // Samples (all channels) announced by the data chunk.
    std::uint32_t sample_count() const noexcept { return sample_count_; }
    std::uint32_t samples_left() const noexcept { return samples_left_; }

    // Reads up to out.size() samples as signed 16-bit values (8-bit samples
    // centred on 0, not rescaled); 0 once the announced samples are read. On
    // an error the samples of this call are lost.
    common::Result<std::size_t, WavError> read_samples(std::span<std::int16_t> out);

    ByteReader& stream() noexcept { return *stream_; }

    WavReader(WavReader&&) noexcept = default;
    WavReader& operator=(WavReader&&) noexcept = default;

private:
    WavReader(std::unique_ptr<ByteReader> stream, WavSpec spec, std::uint16_t bytes_per_sample,
              std::uint32_t sample_count);
    common::Result<void, WavError> sample_kind_check() const;

    std::unique_ptr<ByteReader> stream_;
    WavSpec spec_;
    std::uint16_t bytes_per_sample_;
    std::uint32_t sample_count_;
    std::uint32_t samples_left_;
    std::vector<std::uint8_t> buffer_;  // fixed size, filled from the data chunk only
    std::size_t buf_pos_ = 0;
    std::size_t buf_end_ = 0;
};

}  // namespace vokra::audio
