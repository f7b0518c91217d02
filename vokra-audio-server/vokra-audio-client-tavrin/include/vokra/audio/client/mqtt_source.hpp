#pragma once
// Live audio of one site from the bus: the audio server publishes each
// frame on tavrin/audioServer/{siteId}/audioFrame; the source queues them
// for the session that reads it.

#include <chrono>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "tavrin/audio_server.hpp"
#include "vokra/audio/source.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/common/error.hpp"

namespace vokra::audio::client {

// A frame, or a refusal of the audio (another sample format) that ends the
// session reading it.
using FrameItem = common::Result<SharedFrame>;

// Where the subscription callback of a site delivers: the sending end of the
// current session's channel, empty between sessions.
// The live frames that may wait for a session's reader: about 16 s of
// 256-sample frames. A session that falls further behind (a peer flooding
// the site's topic) loses the oldest, so memory stays bounded.
inline constexpr std::size_t kLiveFrameCapacity = 1000;

struct FrameSlot {
    std::mutex mutex;
    std::optional<common::Sender<FrameItem>> sender;
    // Called once, under the mutex, when the next frame has been queued: the
    // session's audio flows. It must not block.
    std::function<void()> on_audio;
    // Frames dropped since the last warning, and when the next may be
    // logged: any peer can publish on the site's topic, so a flood of bad
    // frames gives one warning a second.
    std::size_t dropped_unlogged = 0;
    std::chrono::steady_clock::time_point next_warning{};
};

// One audio-frame subscription per site, made on first use and reused by
// every later session of that site, so that serving many sessions adds
// neither subscriptions nor per-frame work. Used by one thread.
class AudioFrameSubscriptions {
public:
    explicit AudioFrameSubscriptions(std::shared_ptr<tavrin::AudioServerFacade> facade)
        : facade_(std::move(facade)) {}
    common::Result<std::shared_ptr<FrameSlot>> slot_for(const std::string& site_id);
    std::size_t size() const { return slots_.size(); }

private:
    std::shared_ptr<tavrin::AudioServerFacade> facade_;
    std::map<std::string, std::shared_ptr<FrameSlot>> slots_;
};

// The subscription callback: decodes the frame and hands it to the slot's
// session. A malformed frame, or one of another audio format, is dropped
// with a warning (at most one a second) and the session goes on; so is the
// oldest waiting frame when kLiveFrameCapacity wait already. With
// nobody listening the frame is not decoded, and a session that has gone
// away empties the slot.
void handle_audio_frame(FrameSlot& slot, const tavrin::AudioFrameMessage& message);

class MqttSource final : public Source {
public:
    static common::Result<MqttSource> create(AudioFrameSubscriptions& subscriptions, const std::string& site_id);

    MqttSource(MqttSource&&) noexcept = default;
    MqttSource& operator=(MqttSource&&) noexcept = default;

    // A fresh channel: frames queued before are dropped.
    Status start() override;
    Status stop() override;
    // Logs that it cannot exit and stops instead.
    Status exit() override;
    common::Result<SourceState> state() override;
    ReadResult read() override;
    TimedReadResult read_timeout(std::chrono::nanoseconds timeout) override;

private:
    explicit MqttSource(std::shared_ptr<FrameSlot> slot) : slot_(std::move(slot)) {}
    std::shared_ptr<FrameSlot> slot_;
    std::optional<common::Receiver<FrameItem>> receiver_;
};

}  // namespace vokra::audio::client
