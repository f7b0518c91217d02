#pragma once
// The hijackable source: the frames of a wrapped source, replaced by those
// of a WAV stream fed in over a connection while one is present. A feeding
// thread installs each new stream in the shared HijackSlot, replacing any
// earlier one. The stream is outside input: a stream that fails, stalls or
// ends early only ends its own hijack.

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "vokra/audio/source.hpp"
#include "vokra/audio/wav_source.hpp"
#include "vokra/common/channel.hpp"

namespace vokra::audio {

class HijackSlot {
public:
    // Starts the stream and makes it the current hijack; the previous one is
    // dropped (its connection closed).
    void install(WavSource source);
    // Ends the current hijack, if any.
    void clear();
    bool occupied() const;

private:
    friend class HijackableSource;
    mutable std::mutex mutex_;
    std::shared_ptr<WavSource> current_;
    std::uint64_t generation_ = 0;  // changes with every install and clear
};

class HijackableSource final : public Source {
public:
    HijackableSource(std::unique_ptr<Source> wrapped, std::shared_ptr<HijackSlot> slot);

    Status start() override;
    // Ends the hijack and stops the wrapped source.
    Status stop() override;
    // Ends the hijack and exits the wrapped source.
    Status exit() override;
    common::Result<SourceState> state() override;
    // Reads the wrapped source (always, so that capture keeps running), then
    // returns the next hijack frame instead when a hijack is present. The
    // hijack stream is read outside the slot's lock, within its time limit;
    // when it fails, the hijack ends with a warning and the wrapped frame is
    // returned.
    ReadResult read() override;
    // Not supported: fails with OtherError.
    TimedReadResult read_timeout(std::chrono::nanoseconds timeout) override;

private:
    std::unique_ptr<Source> wrapped_;
    std::shared_ptr<HijackSlot> slot_;
};

// Starts the thread "audio.hijack.source", which installs every WavSource
// received into the slot until every sender is gone.
std::thread spawn_hijack_feeder(common::Receiver<WavSource> streams, std::shared_ptr<HijackSlot> slot);

}  // namespace vokra::audio
