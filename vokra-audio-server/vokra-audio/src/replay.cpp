#include "vokra/audio/replay.hpp"

#include "vokra/common/log.hpp"

namespace vokra::audio {

namespace log = common::log;

namespace {
constexpr std::string_view kReplayLog = "vokra_audio::remote";
constexpr std::string_view kPoisoned = "Poisoned lock in replay source";
}  // namespace

namespace detail {
struct ReplayBuffer {
    std::mutex mutex;
    std::deque<SharedFrame> frames;
    bool poisoned = false;
};
}  // namespace detail

common::Result<std::vector<SharedFrame>> ReplayProvider::frames_since(std::uint64_t start_ms) const {
    std::lock_guard lock(buffer_->mutex);
    if (buffer_->poisoned) return std::unexpected(common::Error(std::string(kPoisoned)));
    std::vector<SharedFrame> out;
    try {
        for (const auto& f : buffer_->frames)
            if (f->timestamp() >= start_ms) out.push_back(f);
    } catch (...) {
        return std::unexpected(common::Error("out of memory while copying replay frames"));
    }
    return out;
}

std::pair<ReplayProvider, ReplaySource> ReplaySource::create(std::unique_ptr<Source> wrapped,
                                                             common::Receiver<SourceCommand> commands) {
    auto buffer = std::make_shared<detail::ReplayBuffer>();
    return {ReplayProvider(buffer), ReplaySource(std::move(wrapped), std::move(commands), buffer)};
}

ReplaySource::ReplaySource(std::unique_ptr<Source> wrapped, common::Receiver<SourceCommand> commands,
                           std::shared_ptr<detail::ReplayBuffer> buffer)
    : wrapped_(std::move(wrapped)), commands_(std::move(commands)), buffer_(std::move(buffer)) {}

Status ReplaySource::apply(SourceCommand command) {
    switch (command) {
        case SourceCommand::Start: {
            auto r = wrapped_->start();
            if (r) paused_by_command_ = false;
            return r;
        }
        case SourceCommand::Stop: {
            auto r = wrapped_->stop();
            if (r) paused_by_command_ = true;
            return r;
        }
        case SourceCommand::Exit:
            paused_by_command_ = false;
            return wrapped_->exit();
    }
    return {};
}

Status ReplaySource::apply_pending_command() {
    auto command = commands_.try_recv();
    if (!command) return {};
    log::debug(kReplayLog, "Applying command {}", static_cast<int>(*command));
    return apply(*command);
}

common::Result<bool> ReplaySource::wait_while_paused(
    std::optional<std::chrono::steady_clock::time_point> deadline) {
    while (paused_by_command_) {
        common::Result<SourceCommand, common::RecvError> command =
            deadline ? commands_.recv_timeout(*deadline - std::chrono::steady_clock::now()) : commands_.recv();
        if (!command) return false;
        log::debug(kReplayLog, "Applying command {}", static_cast<int>(*command));
        if (auto r = apply(*command); !r) return std::unexpected(r.error());
    }
    return true;
}

common::Result<void> ReplaySource::record(const SharedFrame& frame) {
    std::lock_guard lock(buffer_->mutex);
    if (buffer_->poisoned) return std::unexpected(common::Error(std::string(kPoisoned)));
    try {
        auto& q = buffer_->frames;
        q.push_back(frame);
        const auto newest = static_cast<std::int64_t>(frame->timestamp());
        // Frames older than the window go; so do frames stamped far after the
        // new one, which are left from before the wall clock stepped back.
        while (!q.empty()) {
            const auto front = static_cast<std::int64_t>(q.front()->timestamp());
            if (front + kWindowMs < newest || front > newest + kWindowMs)
                q.pop_front();
            else
                break;
        }
    } catch (...) {
        buffer_->poisoned = true;
        return std::unexpected(common::Error(std::string(kPoisoned)));
    }
    return {};
}

Status ReplaySource::start() {
    log::info(kReplayLog, "Started from API");
    if (auto r = apply_pending_command(); !r) return r;
    auto r = wrapped_->start();
    if (r) paused_by_command_ = false;
    return r;
}

Status ReplaySource::stop() {
    if (auto r = apply_pending_command(); !r) return r;
    if (auto r = wrapped_->stop(); !r) return r;
    paused_by_command_ = false;
    std::lock_guard lock(buffer_->mutex);
    if (buffer_->poisoned) return std::unexpected(common::Error(std::string(kPoisoned)));
    buffer_->frames.clear();
    return {};
}

Status ReplaySource::exit() {
    if (auto r = apply_pending_command(); !r) return r;
    paused_by_command_ = false;
    return wrapped_->stop();
}

common::Result<SourceState> ReplaySource::state() { return wrapped_->state(); }

ReadResult ReplaySource::read() {
    if (auto r = apply_pending_command(); !r) return std::unexpected(r.error());
    auto waited = wait_while_paused(std::nullopt);
    if (!waited) return std::unexpected(waited.error());
    if (!*waited) return MaybeFrame{};
    auto frame = wrapped_->read();
    if (!frame) return frame;
    if (*frame && **frame) {
        if (auto r = record(**frame); !r) return std::unexpected(r.error());
    }
    return frame;
}

TimedReadResult ReplaySource::read_timeout(std::chrono::nanoseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (auto r = apply_pending_command(); !r) return std::unexpected(AudioTimeoutError::other(r.error()));
    auto waited = wait_while_paused(deadline);
    if (!waited) return std::unexpected(AudioTimeoutError::other(waited.error()));
    if (!*waited) return std::unexpected(AudioTimeoutError::timeout());
    auto frame = wrapped_->read_timeout(std::max(std::chrono::nanoseconds(0),
                                                 std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                     deadline - std::chrono::steady_clock::now())));
    if (!frame) return frame;
    if (*frame && **frame) {
        if (auto r = record(**frame); !r) return std::unexpected(AudioTimeoutError::other(r.error()));
    }
    return frame;
}

}  // namespace vokra::audio
