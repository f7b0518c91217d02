#pragma once
// Subscribing, publishing and the dispatch of received messages: the layer
// between the facades and the MQTT client.
//
// A JSON record is a type with `static json::JsonResult<T> from_json(const
// json::Value&)` and `void write_json(json::Writer&) const`.

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tavrin/error.hpp"
#include "tavrin/mqtt_client.hpp"
#include "tavrin/topic.hpp"
#include "vokra/common/json.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/error.hpp"

namespace tavrin {

// A caller's handler of one decoded record, and of a payload-less message.
template <class Record>
using MessageHandler = std::function<void(const Record&)>;
using EmptyHandler = std::function<void()>;

// What the MQTT client keeps for one subscription: the level of the
// received-message log line and the caller's handler.
template <class Handler>
struct SubscriptionCallback {
    vokra::common::log::Level level = vokra::common::log::Level::Debug;
    Handler handler;
};

// Trace for audio frames, debug for every other topic.
vokra::common::log::Level received_message_level(const ProtocolTopic& topic);

// How a payload is shown in a log line: lossy UTF-8 with control characters
// escaped; from 2048 bytes on, "size = N, start = " and the first 128 bytes.
std::string payload_display_text(std::span<const std::uint8_t> payload);
// The whole payload, without the length limit.
std::string payload_full_text(std::span<const std::uint8_t> payload);

// The received-message line (at `level`) and the whole payload at trace,
// as every callback with a payload writes them first.
void log_received_message(vokra::common::log::Level level, const ReceivedMessage& message);

// Outside text quoted in a log line or an answer (a reading error that
// quotes the refused value): whole up to kShownTextLimit bytes, else its
// first bytes and its end (whole UTF-8 sequences) around the length of
// what was cut, so that a request carrying megabytes writes lines of a few
// hundred bytes.
inline constexpr std::size_t kShownTextLimit = 384;
std::string shown_text(std::string_view text);

// Why the payload is not UTF-8 (with line and column), or nothing.
std::optional<std::string> utf8_error(std::span<const std::uint8_t> payload);

// Checks the filter and wraps the callback into a subscription request.
vokra::common::Result<SubscriptionRequest, MqttError> subscribe_topic(const MqttClientHandle& client, std::string filter,
                                                              MessageCallback callback);

// What a subscriber may do with a payload that is JSON but not its record:
// the payload's text and the reading error.
using UndecodedHandler =
    std::function<void(std::string_view text, const vokra::common::json::Error& error)>;

// Reads the payload as one `Record` and hands it to the handler; a payload
// that does not decode is logged at warn and dropped (after `undecoded`, when
// given, has seen it).
template <class Record>
void dispatch_json_message(const SubscriptionCallback<MessageHandler<Record>>& callback,
                           const ReceivedMessage& message, const UndecodedHandler& undecoded = {}) {
    log_received_message(callback.level, message);
    if (auto bad = utf8_error(message.payload)) {
        vokra::common::log::warn("tavrin_mqtt", "Error while decoding object on topic {}: {}",
                                 vokra::common::escape_control(message.topic), *bad);
        return;
    }
    std::string_view text(reinterpret_cast<const char*>(message.payload.data()), message.payload.size());
    auto record = vokra::common::json::from_text<Record>(text);
    if (!record) {
        vokra::common::log::warn("tavrin_mqtt", "Error while decoding object on topic {}: {}",
                                 vokra::common::escape_control(message.topic),
                                 vokra::common::escape_control(shown_text(record.error().display())));
        if (undecoded) undecoded(text, record.error());
        return;
    }
    callback.handler(*record);
}

// Calls the handler for every message, whatever its payload.
void dispatch_empty_message(const SubscriptionCallback<EmptyHandler>& callback, const ReceivedMessage& message);

MqttResult publish_empty(const MqttClientHandle& client, const ProtocolTopic& topic);
MqttResult publish_binary(const MqttClientHandle& client, const ProtocolTopic& topic,
                          std::vector<std::uint8_t> payload);
// What becomes of a message published while the broker connection is lost:
// dropped, or kept and sent once it is back (an answer a requester waits for).
enum class Delivery : std::uint8_t { DropWhileDisconnected, KeepWhileDisconnected };

// Publishes JSON text already written (the non-template part of publish_json).
MqttResult publish_json_text(const MqttClientHandle& client, const ProtocolTopic& topic, std::string json,
                             Delivery delivery = Delivery::DropWhileDisconnected);

template <class Record>
MqttResult publish_json(const MqttClientHandle& client, const ProtocolTopic& topic, Record message,
                        Delivery delivery = Delivery::DropWhileDisconnected) {
    std::string out;
    vokra::common::json::Writer writer(out);
    message.write_json(writer);
    return publish_json_text(client, topic, std::move(out), delivery);
}

// What every subscribe operation of a facade does: check the topic's ids,
// render its path, build the callback at the topic's level and queue the
// subscription.
MqttResult subscribe_callback(const MqttClientHandle& client, const ProtocolTopic& topic,
                              std::function<MessageCallback(vokra::common::log::Level)> make_callback);

template <class Record>
MqttResult subscribe_json(const MqttClientHandle& client, const ProtocolTopic& topic,
                          MessageHandler<Record> handler, UndecodedHandler undecoded = {}) {
    return subscribe_callback(client, topic, [&](vokra::common::log::Level level) -> MessageCallback {
        return [callback = SubscriptionCallback<MessageHandler<Record>>{level, std::move(handler)},
                undecoded = std::move(undecoded)](const ReceivedMessage& message) {
            dispatch_json_message<Record>(callback, message, undecoded);
        };
    });
}

MqttResult subscribe_empty(const MqttClientHandle& client, const ProtocolTopic& topic, EmptyHandler handler);

}  // namespace tavrin
