#pragma once
// The MQTT client under the protocol handler: MQTT 3.1.1 over TCP or TLS on
// a network thread of its own. Publish and subscribe commands go through a
// bounded queue to that thread, which sends them in queue order; received
// messages are handed to the matching subscriptions' callbacks on that same
// thread, one at a time. A lost connection is re-established and every
// subscription is made again; when the broker stays away past the give-up
// delay, the reconnect-failure callback runs on the network thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tavrin/error.hpp"
#include "vokra/common/error.hpp"

namespace tavrin {

// Ends the process with status 1 after logging that the broker is gone for
// good. Runs on the network thread, so it does not run static destructors.
[[noreturn]] void on_reconnect_failure();

// TLS towards the broker.
struct MqttTlsOptions {
    // The name the broker's certificate is checked for (which may differ
    // from the host connected to); an IP address is checked against the
    // certificate's IP entries.
    std::string hostname;
    bool disable_root_store = false;
    std::vector<std::string> cafile;
    std::vector<std::string> capath;
    std::optional<std::pair<std::string, std::string>> client_auth;  // certificate chain, private key
};

struct MqttConnectionOptions {
    std::string broker_address;  // host:port
    std::string client_id;
    std::optional<std::string> username;
    std::optional<std::string> password;  // never logged
    std::chrono::seconds keep_alive{10};
    bool clean_session = false;
    std::size_t max_packet_size = 102400;
    // TLS towards the broker: its certificate is verified for the settings'
    // host name (which may differ from the host connected to); the trusted
    // roots are the system's (unless disabled), the CA files and every
    // ".pem" file of the CA directories.
    std::optional<MqttTlsOptions> tls;
    // How long one connection attempt may take, TLS handshake and broker
    // answer included.
    std::chrono::milliseconds connect_timeout{10000};
    // How long the client keeps trying after the connection is lost (or,
    // at start, while the broker cannot be reached) before it gives up and
    // calls `reconnect_failure`. Empty: the process ends with status 1
    // after saying it could not connect, or reconnect.
    std::chrono::milliseconds reconnect_give_up{60000};
    std::function<void()> reconnect_failure;
    // Runs on the network thread once the connection is made again after a
    // loss, its subscriptions sent again: what was published while the
    // broker was away is lost, and the program may want to catch up.
    std::function<void()> reconnected;
};

// "<program>|<pid>-<host>-<n>", n counting the calls of the process.
std::string mqtt_client_id();

// A message as received, valid during the callback only.
struct ReceivedMessage {
    std::string_view topic;
    std::span<const std::uint8_t> payload;
};

using MessageCallback = std::function<void(const ReceivedMessage&)>;

// A checked topic filter with the callback to call for each matching message.
struct SubscriptionRequest {
    std::string filter;
    bool has_wildcard = false;
    int qos = 0;
    MessageCallback callback;
};

struct PublishCommand {
    std::string topic;
    std::vector<std::uint8_t> payload;
    int qos = 0;
    bool retain = false;
    // Published while the connection is lost, the message is kept and sent
    // once it is back (an answer that a requester waits for); otherwise it
    // is dropped (an audio frame is worth nothing later).
    bool kept = false;
};

// Topic rules of MQTT: a topic name holds no wildcard; in a filter "+" and
// "#" stand alone in their level and "#" comes last. Both are non-empty
// UTF-8 without NUL.
MqttResult check_topic_name(std::string_view topic);
MqttResult check_topic_filter(std::string_view filter);

class MqttClient {
public:
    // Connects and starts the network thread. Fails when the first attempt
    // is refused by the broker or by TLS, or does not finish in time; when
    // the broker cannot be reached at all, the client keeps trying in the
    // background like after a lost connection.
    static vokra::common::Result<std::shared_ptr<MqttClient>, MqttError> start(const MqttConnectionOptions& options);

    // Sends what is queued, disconnects and ends the network thread.
    ~MqttClient();
    // The same, at once, whoever else still holds the client: for a program
    // that ends while threads of its own still publish (their commands fail
    // from then on). Not to be called from one of the client's callbacks.
    void close();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    // Queue a command for the network thread; waits while the queue is full
    // and fails once the thread has ended.
    MqttResult publish(PublishCommand command);
    MqttResult subscribe(SubscriptionRequest request);
    // Waits until the broker has acknowledged (SUBACK) every subscription
    // asked for before the call, so that messages published from then on
    // reach them; false when that does not happen within `timeout`. A
    // subscription the broker refuses counts as acknowledged (and is logged).
    bool wait_subscribed(std::chrono::milliseconds timeout) const;

    const std::string& broker_address() const;

    struct Impl;

private:
    explicit MqttClient(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
};

using MqttClientHandle = std::shared_ptr<MqttClient>;

}  // namespace tavrin
