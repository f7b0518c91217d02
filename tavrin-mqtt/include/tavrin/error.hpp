#pragma once
// The error value of every bus operation: the MQTT client's error, with a
// kind that callers and tests can tell apart.

#include <cstdint>
#include <expected>
#include <string>
#include <utility>

#include "vokra/common/error.hpp"

namespace tavrin {

enum class MqttErrorKind : std::uint8_t {
    InvalidTopic,       // a topic or filter that MQTT refuses, or an id that would change the path
    PayloadTooLarge,    // beyond the maximum packet size
    ClientThreadEnded,  // the client's network thread is gone
    Connection,         // the broker could not be reached or refused us
    Tls,                // TLS set-up or verification failed
    Start,              // the client could not be started
};

class MqttError : public vokra::common::Error {
public:
    MqttError(MqttErrorKind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    template <class Cause>
    MqttError(MqttErrorKind kind, std::string message, Cause cause)
        : Error(std::move(message), std::move(cause)), kind_(kind) {}

    MqttErrorKind kind() const noexcept { return kind_; }

private:
    MqttErrorKind kind_;
};

using MqttResult = vokra::common::Result<void, MqttError>;

inline constexpr const char* kClientThreadEndedText = "failed to send mqtt command to client thread";

}  // namespace tavrin
