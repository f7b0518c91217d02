#pragma once
// The replay source: passes a wrapped source's frames through, keeps the
// last second of them for replay requests (ReplayProvider), and applies the
// start/stop/exit commands that other threads send it.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "vokra/audio/source.hpp"
#include "vokra/common/channel.hpp"

namespace vokra::audio {

enum class SourceCommand : std::uint8_t { Start = 0, Stop = 1, Exit = 2 };

namespace detail {
struct ReplayBuffer;
}

class ReplayProvider {
public:
    // The buffered frames stamped at or after start_ms, oldest first; fails
    // with "Poisoned lock in replay source" once the buffer is broken.
    common::Result<std::vector<SharedFrame>> frames_since(std::uint64_t start_ms) const;

private:
    friend class ReplaySource;
    explicit ReplayProvider(std::shared_ptr<detail::ReplayBuffer> buffer) : buffer_(std::move(buffer)) {}
    std::shared_ptr<detail::ReplayBuffer> buffer_;
};

class ReplaySource final : public Source {
public:
    // How far back frames are kept, in milliseconds.
    static constexpr std::int64_t kWindowMs = 1000;

    // The caller keeps the sending end of the command channel.
    static std::pair<ReplayProvider, ReplaySource> create(std::unique_ptr<Source> wrapped,
                                                          common::Receiver<SourceCommand> commands);

    ReplaySource(ReplaySource&&) noexcept = default;
    ReplaySource& operator=(ReplaySource&&) noexcept = default;

    Status start() override;
    Status stop() override;
    Status exit() override;
    common::Result<SourceState> state() override;
    // While the wrapped source is stopped by a command, waits for the next
    // command instead of reporting the end of the audio.
    ReadResult read() override;
    TimedReadResult read_timeout(std::chrono::nanoseconds timeout) override;

private:
    ReplaySource(std::unique_ptr<Source> wrapped, common::Receiver<SourceCommand> commands,
                 std::shared_ptr<detail::ReplayBuffer> buffer);
    Status apply(SourceCommand command);
    Status apply_pending_command();
    // Waits (up to the deadline, when given) for commands while stopped by one.
    // Returns false when no command can come any more or the deadline passed.
    common::Result<bool> wait_while_paused(std::optional<std::chrono::steady_clock::time_point> deadline);
    common::Result<void> record(const SharedFrame& frame);

    std::unique_ptr<Source> wrapped_;
    common::Receiver<SourceCommand> commands_;
    std::shared_ptr<detail::ReplayBuffer> buffer_;
    bool paused_by_command_ = false;
};

}  // namespace vokra::audio
