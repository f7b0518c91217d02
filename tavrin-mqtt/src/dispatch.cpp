#include "tavrin/dispatch.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "vokra/common/text.hpp"

namespace tavrin {

namespace log = vokra::common::log;

namespace {

constexpr std::string_view kModule = "tavrin_mqtt";
constexpr std::size_t kDisplayLimit = 2048;
constexpr std::size_t kDisplayStart = 128;

// Length of the valid UTF-8 sequence at `i`, or 0 and in `invalid` the
// number of bytes to replace by one U+FFFD.
std::size_t utf8_sequence(std::span<const std::uint8_t> bytes, std::size_t i, std::size_t& invalid) {
    const std::size_t n = bytes.size();
    const std::uint8_t b = bytes[i];
    if (b < 0x80) return 1;
    std::size_t len = 0;
    if (b >= 0xC2 && b <= 0xDF) len = 2;
    else if (b >= 0xE0 && b <= 0xEF) len = 3;
    else if (b >= 0xF0 && b <= 0xF4) len = 4;
    // An invalid sequence is replaced up to where it stops being a valid
    // prefix (overlongs, surrogates and values past U+10FFFF show in the
    // second byte).
    std::size_t taken = 1;
    while (len != 0 && taken < len) {
        if (i + taken >= n || (bytes[i + taken] & 0xC0) != 0x80) break;
        if (taken == 1) {
            const std::uint8_t c = bytes[i + 1];
            if ((b == 0xE0 && c < 0xA0) || (b == 0xED && c > 0x9F) || (b == 0xF0 && c < 0x90) ||
                (b == 0xF4 && c > 0x8F))
                break;
        }
        ++taken;
    }
    if (len != 0 && taken == len) return len;
    invalid = taken;
    return 0;
}

// The bytes as UTF-8, each invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t invalid = 0;
        if (std::size_t len = utf8_sequence(bytes, i, invalid)) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            i += invalid;
        }
    }
    return out;
}

}  // namespace

log::Level received_message_level(const ProtocolTopic& topic) {
    return is_audio_frame_topic(topic) ? log::Level::Trace : log::Level::Debug;
}

std::string payload_full_text(std::span<const std::uint8_t> payload) {
    return vokra::common::escape_control(lossy_utf8(payload));
}

std::string payload_display_text(std::span<const std::uint8_t> payload) {
    if (payload.size() < kDisplayLimit) return payload_full_text(payload);
    return fmt::format("size = {}, start = {}", payload.size(), payload_full_text(payload.first(kDisplayStart)));
}

void log_received_message(log::Level level, const ReceivedMessage& message) {
    if (log::maybe_enabled(level) && log::enabled(level, kModule))
        log::write(level, kModule,
                   fmt::format("Received a message on MQTT topic '{}', payload: {}",
                               vokra::common::escape_control(message.topic), payload_display_text(message.payload)));
    if (log::maybe_enabled(log::Level::Trace) && log::enabled(log::Level::Trace, kModule))
        log::write(log::Level::Trace, kModule, "Payload: " + payload_full_text(message.payload));
}

std::optional<std::string> utf8_error(std::span<const std::uint8_t> payload) {
    std::size_t line = 1, column = 0;
    for (std::size_t i = 0; i < payload.size();) {
        std::size_t invalid = 0;
        const std::size_t len = utf8_sequence(payload, i, invalid);
        ++column;
        if (len == 0) return fmt::format("invalid UTF-8 at line {} column {}", line, column);
        if (payload[i] == '\n') {
            ++line;
            column = 0;
        }
        i += len;
    }
    return std::nullopt;
}

std::expected<SubscriptionRequest, MqttError> subscribe_topic(const MqttClientHandle&, std::string filter,
                                                              MessageCallback callback) {
    if (auto r = check_topic_filter(filter); !r) return std::unexpected(std::move(r.error()));
    const bool wildcard = std::ranges::any_of(vokra::common::split(filter, '/'),
                                              [](std::string_view level) { return level == "+" || level == "#"; });
    return SubscriptionRequest{std::move(filter), wildcard, 0, std::move(callback)};
}

void dispatch_empty_message(const SubscriptionCallback<EmptyHandler>& callback, const ReceivedMessage& message) {
    if (log::maybe_enabled(callback.level) && log::enabled(callback.level, kModule))
        log::write(callback.level, kModule,
                   fmt::format("Received a message on MQTT topic '{}'", vokra::common::escape_control(message.topic)));
    callback.handler();
}

namespace {

MqttResult publish_checked(const MqttClientHandle& client, std::string path, std::vector<std::uint8_t> payload) {
    if (auto r = check_topic_name(path); !r) return r;
    return client->publish(PublishCommand{std::move(path), std::move(payload), 0, false});
}

}  // namespace

MqttResult publish_empty(const MqttClientHandle& client, const ProtocolTopic& topic) {
    std::string path = topic_as_path(topic);
    log::debug(kModule, "Publishing on MQTT topic '{}'", vokra::common::escape_control(path));
    if (auto r = check_topic_ids(topic, false); !r) return r;
    return publish_checked(client, std::move(path), {});
}

MqttResult publish_binary(const MqttClientHandle& client, const ProtocolTopic& topic,
                          std::vector<std::uint8_t> payload) {
    std::string path = topic_as_path(topic);
    log::debug(kModule, "Publishing as binary on MQTT topic '{}', with size {}", vokra::common::escape_control(path),
               payload.size());
    if (auto r = check_topic_ids(topic, false); !r) return r;
    return publish_checked(client, std::move(path), std::move(payload));
}

MqttResult publish_json_text(const MqttClientHandle& client, const ProtocolTopic& topic, std::string json) {
    std::string path = topic_as_path(topic);
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(json.data()), json.size());
    if (log::maybe_enabled(log::Level::Debug) && log::enabled(log::Level::Debug, kModule))
        log::write(log::Level::Debug, kModule,
                   fmt::format("Publishing on MQTT topic '{}', payload: {}", vokra::common::escape_control(path),
                               payload_display_text(bytes)));
    if (log::maybe_enabled(log::Level::Trace) && log::enabled(log::Level::Trace, kModule))
        log::write(log::Level::Trace, kModule, "Payload: " + payload_full_text(bytes));
    if (auto r = check_topic_ids(topic, false); !r) return r;
    return publish_checked(client, std::move(path), std::vector<std::uint8_t>(json.begin(), json.end()));
}

MqttResult subscribe_callback(const MqttClientHandle& client, const ProtocolTopic& topic,
                              std::function<MessageCallback(log::Level)> make_callback) {
    if (auto r = check_topic_ids(topic, true); !r) return r;
    auto request = subscribe_topic(client, topic_to_path(topic), make_callback(received_message_level(topic)));
    if (!request) return std::unexpected(std::move(request.error()));
    return client->subscribe(std::move(*request));
}

MqttResult subscribe_empty(const MqttClientHandle& client, const ProtocolTopic& topic, EmptyHandler handler) {
    return subscribe_callback(client, topic, [&](log::Level level) -> MessageCallback {
        return [callback = SubscriptionCallback<EmptyHandler>{level, std::move(handler)}](
                   const ReceivedMessage& message) { dispatch_empty_message(callback, message); };
    });
}

}  // namespace tavrin
