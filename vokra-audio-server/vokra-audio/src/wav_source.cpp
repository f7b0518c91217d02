#include "vokra/audio/wav_source.hpp"

#include <vector>

#include "vokra/common/log.hpp"

namespace vokra::audio {

namespace log = common::log;

namespace {
constexpr std::string_view kWaveLog = "vokra_audio::wave";
using Clock = std::chrono::steady_clock;
}  // namespace

common::Result<WavSource> WavSource::open(std::unique_ptr<ByteReader> stream, std::size_t frame_size) {
    auto reader = WavReader::open(std::move(stream));
    if (!reader) return std::unexpected(common::Error(reader.error()));
    if (reader->spec() != kFrameSpec)
        return std::unexpected(common::Error("Expected wav in form: " + kFrameSpec.text() +
                                             " got: " + reader->spec().text()));
    return WavSource(std::move(*reader), frame_size);
}

Status WavSource::start() {
    switch (state_) {
        case SourceState::Stopped: state_ = SourceState::Started; return {};
        case SourceState::Started:
            log::warn(kWaveLog, "Silently ignoring double start on WavSource");
            return {};
        case SourceState::Exited: break;
    }
    return std::unexpected(common::Error("Can not start an exited source"));
}

Status WavSource::stop() {
    switch (state_) {
        case SourceState::Started: state_ = SourceState::Stopped; return {};
        case SourceState::Stopped:
            log::warn(kWaveLog, "Silently ignoring double stop on WavSource");
            return {};
        case SourceState::Exited: break;
    }
    return std::unexpected(common::Error("Can not stop an exited source"));
}

Status WavSource::exit() {
    state_ = SourceState::Exited;
    return {};
}

common::Result<SourceState> WavSource::state() { return state_; }

ReadResult WavSource::read() {
    if (state_ != SourceState::Started) return MaybeFrame{};
    const std::size_t want = std::min<std::size_t>(frame_size_, reader_.samples_left());
    if (want == 0) return MaybeFrame{};
    std::vector<std::int16_t> samples(want);
    if (frame_limit_) reader_.stream().set_deadline(Clock::now() + *frame_limit_);
    std::size_t got = 0;
    while (got < want) {
        auto n = reader_.read_samples(std::span(samples).subspan(got));
        if (!n) {
            reader_.stream().set_deadline(std::nullopt);
            return std::unexpected(common::Error(n.error()));
        }
        if (*n == 0) break;
        got += *n;
    }
    reader_.stream().set_deadline(std::nullopt);
    if (got == 0) return MaybeFrame{};
    samples.resize(got);
    return AudioFrame::create(std::move(samples));
}

TimedReadResult WavSource::read_timeout(std::chrono::nanoseconds) {
    auto r = read();
    if (!r) return std::unexpected(AudioTimeoutError::other(r.error()));
    return *r;
}

common::Result<WavSource> open_wav_stream(int socket_fd, std::size_t frame_size, StreamTimeLimits limits) {
    auto socket = std::make_unique<SocketReader>(socket_fd);
    socket->set_deadline(Clock::now() + limits.header);
    auto source = WavSource::open(std::move(socket), frame_size);
    if (!source) return source;  // the socket went with the failed reader
    source->set_frame_time_limit(limits.frame);
    return source;
}

}  // namespace vokra::audio
