#include "vokra/audio/hijack.hpp"

#include "vokra/common/log.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::audio {

namespace log = common::log;

namespace {
constexpr std::string_view kHijackLog = "vokra_audio::hijack";
}

void HijackSlot::install(WavSource source) {
    // A started stream only logs a warning: it is installed all the same.
    (void)source.start();
    auto incoming = std::make_shared<WavSource>(std::move(source));
    std::shared_ptr<WavSource> previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(current_, std::move(incoming));
        ++generation_;
    }
    if (previous) log::info(kHijackLog, "A new hijack stream replaces the current one");
    // previous goes here, outside the lock, closing its connection.
}

void HijackSlot::clear() {
    std::shared_ptr<WavSource> previous;
    std::lock_guard lock(mutex_);
    previous = std::exchange(current_, nullptr);
    ++generation_;
}

bool HijackSlot::occupied() const {
    std::lock_guard lock(mutex_);
    return current_ != nullptr;
}

HijackableSource::HijackableSource(std::unique_ptr<Source> wrapped, std::shared_ptr<HijackSlot> slot)
    : wrapped_(std::move(wrapped)), slot_(std::move(slot)) {}

Status HijackableSource::start() { return wrapped_->start(); }

Status HijackableSource::stop() {
    std::lock_guard lock(slot_->mutex_);
    slot_->current_.reset();
    ++slot_->generation_;
    return wrapped_->stop();
}

Status HijackableSource::exit() {
    std::lock_guard lock(slot_->mutex_);
    slot_->current_.reset();
    ++slot_->generation_;
    return wrapped_->exit();
}

common::Result<SourceState> HijackableSource::state() { return wrapped_->state(); }

ReadResult HijackableSource::read() {
    auto wrapped_frame = wrapped_->read();
    if (!wrapped_frame) return wrapped_frame;

    std::shared_ptr<WavSource> hijack;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(slot_->mutex_);
        hijack = slot_->current_;
        generation = slot_->generation_;
    }
    if (!hijack) return wrapped_frame;

    auto end_hijack = [&] {
        std::lock_guard lock(slot_->mutex_);
        // Only when the feeding thread has not put a newer stream in meanwhile.
        if (slot_->generation_ == generation) {
            slot_->current_.reset();
            ++slot_->generation_;
        }
    };

    auto state = hijack->state();
    if (!state || *state != SourceState::Started || hijack->frame_size() == 0) {
        end_hijack();
        return wrapped_frame;
    }
    // The stream is read outside the lock: only this thread reads it, and the
    // feeding thread can install a new stream meanwhile.
    auto frame = hijack->read();
    if (!frame) {
        log::warn(kHijackLog, "Hijack stream ended early: {}", frame.error().display());
        end_hijack();
        return wrapped_frame;
    }
    if (!*frame) {
        log::debug(kHijackLog, "Hijack stream finished");
        end_hijack();
        return wrapped_frame;
    }
    return frame;
}

TimedReadResult HijackableSource::read_timeout(std::chrono::nanoseconds) {
    return std::unexpected(AudioTimeoutError::other(common::Error("hijackable doesn't support read_timeout")));
}

std::thread spawn_hijack_feeder(common::Receiver<WavSource> streams, std::shared_ptr<HijackSlot> slot) {
    return common::spawn("audio.hijack.source", [streams = std::move(streams), slot = std::move(slot)]() mutable {
        for (;;) {
            auto source = streams.recv();
            if (!source) return;
            slot->install(std::move(*source));
        }
    });
}

}  // namespace vokra::audio
