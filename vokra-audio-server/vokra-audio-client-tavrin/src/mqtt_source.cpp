/*
 * Carries a site's live frames from the bus callback to the session reading them. The two sides
 * share one FrameSlot per site: start() puts the sending end of a new channel into it, the
 * callback decodes and queues there, and the reads take from the receiving end, which the source
 * keeps to itself. The slot's mutex guards the sending side, while the subscription outlives the
 * sessions that use it.
 */
#include "vokra/audio/client/mqtt_source.hpp"

#include <utility>

#include <fmt/format.h>

#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"

namespace vokra::audio::client {

namespace vlog = vokra::common::log;
using common::RecvError;

namespace {
constexpr const char* kMqttModule = "vokra_audio_client_tavrin::mqtt";
constexpr const char* kClosed = "receiving on a closed channel";
}  // namespace

common::Result<std::shared_ptr<FrameSlot>> AudioFrameSubscriptions::slot_for(const std::string& site_id) {
    // A subscription that failed is not stored, so the next call for the site tries again.
    if (auto it = slots_.find(site_id); it != slots_.end()) return it->second;
    auto slot = std::make_shared<FrameSlot>();
    // The callback holds its own reference to the slot, so the slot lives as long as the callback
    // does.
    auto subscribed = facade_->subscribe_audio_frame(
        site_id, [slot](const tavrin::AudioFrameMessage& message) { handle_audio_frame(*slot, message); });
    if (!subscribed) return std::unexpected(common::Error(subscribed.error()));
    slots_.emplace(site_id, slot);
    return slot;
}

void handle_audio_frame(FrameSlot& slot, const tavrin::AudioFrameMessage& message) {
    std::lock_guard lock(slot.mutex);
    if (!slot.sender) return;
    // One warning a second at most, counting the frames dropped meanwhile.
    auto dropping = [&](std::string_view what, const std::string& why) {
        const auto now = std::chrono::steady_clock::now();
        // With a warning at 0 s and 40 bad frames in the next second, the first drop after that
        // second logs "(40 more dropped since the last warning)".
        if (now < slot.next_warning) {
            ++slot.dropped_unlogged;
            return;
        }
        const std::string more =
            slot.dropped_unlogged > 0 ? fmt::format(" ({} more dropped since the last warning)", slot.dropped_unlogged) : "";
        vlog::warn(kMqttModule, "Dropping {} of site {}: {}{}", what, vokra::common::escape_control(message.site_id), why,
                   more);
        slot.dropped_unlogged = 0;
        slot.next_warning = now + std::chrono::seconds(1);
    };
    auto frame = read_live_frame(message.wav_frame);
    if (!frame) {
        dropping(frame.error().kind() == FrameError::Kind::Malformed ? "a malformed audio frame" : "an unusable audio frame",
                 frame.error().message());
        return;
    }
    auto sent = slot.sender->send_dropping_oldest(FrameItem(std::move(frame->frame)));
    // Sending fails once the receiver is gone; emptying the slot lets later frames return before
    // they are decoded.
    if (!sent) {
        slot.sender.reset();
        return;
    }
    if (*sent) dropping("the oldest waiting audio frame", "the session reads too slowly");
    // The callback is taken out of the slot before it runs, so later frames do not call it again.
    if (slot.on_audio) std::exchange(slot.on_audio, nullptr)();
}

common::Result<MqttSource> MqttSource::create(AudioFrameSubscriptions& subscriptions, const std::string& site_id) {
    auto slot = subscriptions.slot_for(site_id);
    if (!slot) return std::unexpected(slot.error());
    return MqttSource(std::move(*slot));
}

Status MqttSource::start() {
    // Replacing the sender closes the channel it fed: if another source of this site was reading,
    // its reads fail with a closed channel once this one starts.
    auto [sender, receiver] = common::bounded<FrameItem>(kLiveFrameCapacity);
    receiver_ = std::move(receiver);
    std::lock_guard lock(slot_->mutex);
    slot_->sender = std::move(sender);
    return {};
}

Status MqttSource::stop() {
    // The sender stays in the slot until the next frame fails to send and clears it.
    receiver_.reset();
    return {};
}

Status MqttSource::exit() {
    vlog::info(kMqttModule, "MqttSource can not exit, stop instead.");
    return stop();
}

common::Result<SourceState> MqttSource::state() {
    return receiver_ ? SourceState::Started : SourceState::Stopped;
}

ReadResult MqttSource::read() {
    // A stopped source reports the end of the audio, not an error.
    if (!receiver_) return std::nullopt;
    auto item = receiver_->recv();
    if (!item) return std::unexpected(common::Error(kClosed));
    if (!*item) return std::unexpected(item->error());
    return std::move(**item);
}

TimedReadResult MqttSource::read_timeout(std::chrono::nanoseconds timeout) {
    if (!receiver_) return std::nullopt;
    auto item = receiver_->recv_timeout(timeout);
    if (!item) {
        // A time-out is kept apart from a closed channel, as only after a time-out can another
        // read still bring a frame.
        if (item.error() == RecvError::Timeout) return std::unexpected(AudioTimeoutError::timeout());
        return std::unexpected(AudioTimeoutError::other(common::Error("channel is empty and sending half is closed")));
    }
    if (!*item) return std::unexpected(AudioTimeoutError::other(item->error()));
    return std::move(**item);
}

}  // namespace vokra::audio::client
