#pragma once
// The source interface: everything that produces audio frames. A source is
// owned and called by one thread; other threads reach it through the
// channels and slots its implementations provide.

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vokra/audio/frame.hpp"
#include "vokra/common/error.hpp"

namespace vokra::audio {

enum class SourceState : std::uint8_t { Started = 0, Stopped = 1, Exited = 2 };

std::string_view to_string(SourceState state) noexcept;

// Error of the timed read: the deadline passed, or anything else.
class AudioTimeoutError : public common::Error {
public:
    enum class Kind { Timeout, OtherError };

    static AudioTimeoutError timeout();
    // Keeps the underlying error (with its dynamic type) and shows its text.
    template <class E>
    static AudioTimeoutError other(E underlying) {
        auto inner = std::make_shared<const E>(std::move(underlying));
        std::string text = std::string(kOtherPrefix) + inner->display();
        return AudioTimeoutError(Kind::OtherError, std::move(text), std::move(inner));
    }

    Kind kind() const noexcept { return kind_; }
    bool is_timeout() const noexcept { return kind_ == Kind::Timeout; }
    // "Timeout" or "OtherError".
    std::string_view debug_name() const noexcept;
    // The underlying error of OtherError, else null.
    const common::Error* underlying() const noexcept { return underlying_.get(); }

    static constexpr std::string_view kTimeoutText = "a timeout occured";
    static constexpr std::string_view kOtherPrefix = "an error occured: ";

private:
    AudioTimeoutError(Kind kind, std::string text, std::shared_ptr<const common::Error> underlying)
        : common::Error(std::move(text)), kind_(kind), underlying_(std::move(underlying)) {}

    Kind kind_;
    std::shared_ptr<const common::Error> underlying_;
};

// A read's result: a frame, or none (the source delivers nothing now).
using MaybeFrame = std::optional<SharedFrame>;
using ReadResult = common::Result<MaybeFrame>;
using TimedReadResult = common::Result<MaybeFrame, AudioTimeoutError>;
using Status = common::Result<void>;

class Source {
public:
    virtual ~Source() = default;

    virtual Status start() = 0;
    virtual Status stop() = 0;
    virtual Status exit() = 0;
    // Never blocks on audio.
    virtual common::Result<SourceState> state() = 0;
    // May block (a device waits for its capture, a paced source sleeps).
    virtual ReadResult read() = 0;
    // Gives up with AudioTimeoutError::Kind::Timeout once the duration has passed.
    virtual TimedReadResult read_timeout(std::chrono::nanoseconds timeout) = 0;
};

}  // namespace vokra::audio
