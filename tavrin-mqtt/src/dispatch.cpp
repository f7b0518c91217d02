/*
 * Carries messages between typed topics and the MQTT client, and renders them for the log.
 * Publishers turn the topic into a path, log it, check its ids and then go through
 * publish_checked, which checks the path and queues a PublishCommand on the client. Subscribers go
 * through subscribe_callback, which picks the log level from the topic, has the callback built for
 * it and hands the client a checked request. The text helpers keep logs and error texts short and
 * printable whatever bytes a payload holds.
 */
#include "tavrin/dispatch.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

namespace tavrin {

namespace log = vokra::common::log;

namespace {

constexpr std::string_view kDispatchModule = "tavrin_mqtt";
// A payload of 2047 bytes is shown whole; from 2048 on only its size and start are shown.
constexpr std::size_t kDisplayLimit = 2048;
// Must not exceed kDisplayLimit, since first() needs at least this many bytes in the payload.
constexpr std::size_t kDisplayStart = 128;

// The view borrows the bytes, so it must not outlive the payload.
std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// Audio frames go to Trace, so a Debug log is not filled by them.
log::Level received_message_level(const ProtocolTopic& topic) {
    return is_audio_frame_topic(topic) ? log::Level::Trace : log::Level::Debug;
}

// Invalid UTF-8 is replaced before control characters are escaped, so binary payloads can be
// logged too.
std::string payload_full_text(std::span<const std::uint8_t> payload) {
    return vokra::common::escape_control(vokra::common::lossy_utf8(as_text(payload)));
}

std::string payload_display_text(std::span<const std::uint8_t> payload) {
    if (payload.size() < kDisplayLimit) return payload_full_text(payload);
    // The cut at 128 bytes may split a character; payload_full_text replaces the broken rest.
    return fmt::format("size = {}, start = {}", payload.size(), payload_full_text(payload.first(kDisplayStart)));
}

void log_received_message(log::Level level, const ReceivedMessage& message) {
    // The level is tested before formatting, so a disabled level costs no copy of the payload.
    if (log::maybe_enabled(level) && log::enabled(level, kDispatchModule))
        log::write(level, kDispatchModule,
                   fmt::format("Received a message on MQTT topic '{}', payload: {}",
                               vokra::common::escape_control(message.topic), payload_display_text(message.payload)));
    // The full payload gets its own Trace line, in addition to the possibly shortened one above.
    if (log::maybe_enabled(log::Level::Trace) && log::enabled(log::Level::Trace, kDispatchModule))
        log::write(log::Level::Trace, kDispatchModule, "Payload: " + payload_full_text(message.payload));
}

// Keeps the start and the last 96 bytes of a long text. With plain ASCII of kShownTextLimit + 10
// bytes, head is kShownTextLimit - 96 and tail is kShownTextLimit - 86, so 10 bytes are reported
// as cut.
std::string shown_text(std::string_view text) {
    if (text.size() <= kShownTextLimit) return std::string(text);
    constexpr std::size_t kTail = 96;
    // Unsigned arithmetic: kShownTextLimit must stay at or above kTail.
    std::size_t head = kShownTextLimit - kTail;
    while (head > 0 && !vokra::common::is_utf8_boundary(text, head)) --head;
    // Head moves back and tail moves forward to a character boundary, so the kept bytes never
    // exceed the limit and no character is split.
    std::size_t tail = text.size() - kTail;
    while (tail < text.size() && !vokra::common::is_utf8_boundary(text, tail)) ++tail;
    return fmt::format("{}... ({} of {} bytes cut) ...{}", text.substr(0, head), tail - head, text.size(),
                       text.substr(tail));
}

std::optional<std::string> utf8_error(std::span<const std::uint8_t> payload) {
    const std::string_view text = as_text(payload);
    std::size_t line = 1, column = 0;
    for (const auto& c : vokra::common::utf8_chars(text)) {
        // Counted before the validity test, so the bad sequence itself has a column starting at 1.
        ++column;
        if (!c.step.valid()) return fmt::format("invalid UTF-8 at line {} column {}", line, column);
        if (c.step.value == '\n') {
            ++line;
            column = 0;
        }
    }
    return std::nullopt;
}

vokra::common::Result<SubscriptionRequest, MqttError> subscribe_topic(const MqttClientHandle&, std::string filter,
                                                              MessageCallback callback) {
    if (auto r = check_topic_filter(filter); !r) return std::unexpected(std::move(r.error()));
    // Only a whole level counts as a wildcard: "a/+/b" sets the flag. It is worked out here
    // because filter is moved away below.
    const bool wildcard = std::ranges::any_of(vokra::common::split(filter, '/'),
                                              [](std::string_view level) { return level == "+" || level == "#"; });
    return SubscriptionRequest{std::move(filter), wildcard, 0, std::move(callback)};
}

void dispatch_empty_message(const SubscriptionCallback<EmptyHandler>& callback, const ReceivedMessage& message) {
    if (log::maybe_enabled(callback.level) && log::enabled(callback.level, kDispatchModule))
        log::write(callback.level, kDispatchModule,
                   fmt::format("Received a message on MQTT topic '{}'", vokra::common::escape_control(message.topic)));
    // The handler gets nothing from the message; a payload, if there is one, is ignored.
    callback.handler();
}

namespace {

MqttResult publish_checked(const MqttClientHandle& client, std::string path, std::vector<std::uint8_t> payload,
                           Delivery delivery = Delivery::DropWhileDisconnected) {
    // The path must be checked before it is moved into the command.
    if (auto r = check_topic_name(path); !r) return r;
    return client->publish(
        PublishCommand{std::move(path), std::move(payload), 0, false, delivery == Delivery::KeepWhileDisconnected});
}

}  // namespace

MqttResult publish_empty(const MqttClientHandle& client, const ProtocolTopic& topic) {
    std::string path = topic_as_path(topic);
    // Logged before the id check, so an attempt that is refused still shows up in the log.
    log::debug(kDispatchModule, "Publishing on MQTT topic '{}'", vokra::common::escape_control(path));
    if (auto r = check_topic_ids(topic, false); !r) return r;
    return publish_checked(client, std::move(path), {});
}

MqttResult publish_binary(const MqttClientHandle& client, const ProtocolTopic& topic,
                          std::vector<std::uint8_t> payload) {
    std::string path = topic_as_path(topic);
    if (log::maybe_enabled(log::Level::Debug))
        log::debug(kDispatchModule, "Publishing as binary on MQTT topic '{}', with size {}",
                   vokra::common::escape_control(path), payload.size());
    if (auto r = check_topic_ids(topic, false); !r) return r;
    return publish_checked(client, std::move(path), std::move(payload));
}

MqttResult publish_json_text(const MqttClientHandle& client, const ProtocolTopic& topic, std::string json,
                             Delivery delivery) {
    std::string path = topic_as_path(topic);
    // A view into json, which therefore has to stay unchanged until the copy in the last
    // statement.
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(json.data()), json.size());
    if (log::maybe_enabled(log::Level::Debug) && log::enabled(log::Level::Debug, kDispatchModule))
        log::write(log::Level::Debug, kDispatchModule,
                   fmt::format("Publishing on MQTT topic '{}', payload: {}", vokra::common::escape_control(path),
                               payload_display_text(bytes)));
    if (log::maybe_enabled(log::Level::Trace) && log::enabled(log::Level::Trace, kDispatchModule))
        log::write(log::Level::Trace, kDispatchModule, "Payload: " + payload_full_text(bytes));
    if (auto r = check_topic_ids(topic, false); !r) return r;
    return publish_checked(client, std::move(path), std::vector<std::uint8_t>(json.begin(), json.end()), delivery);
}

MqttResult subscribe_callback(const MqttClientHandle& client, const ProtocolTopic& topic,
                              std::function<MessageCallback(log::Level)> make_callback) {
    // Passes true where the publishers pass false; the "+" and "#" ids of the facades come in this
    // way.
    if (auto r = check_topic_ids(topic, true); !r) return r;
    // make_callback runs at most once and before this function returns, which lets callers capture
    // their handler by reference and move it out.
    auto request = subscribe_topic(client, topic_to_path(topic), make_callback(received_message_level(topic)));
    if (!request) return std::unexpected(std::move(request.error()));
    return client->subscribe(std::move(*request));
}

MqttResult subscribe_empty(const MqttClientHandle& client, const ProtocolTopic& topic, EmptyHandler handler) {
    return subscribe_callback(client, topic, [&](log::Level level) -> MessageCallback {
        // The stored callback owns the handler, since it outlives this call.
        return [callback = SubscriptionCallback<EmptyHandler>{level, std::move(handler)}](
                   const ReceivedMessage& message) { dispatch_empty_message(callback, message); };
    });
}

}  // namespace tavrin
