#pragma once
// Bus helpers of the tests that talk to the private broker: a protocol
// handler connected to it, a thread-safe collector of what callbacks
// receive on the network thread, and a way to know that the broker has
// handled every subscription and message of a client so far.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tavrin/dispatch.hpp"
#include "tavrin/protocol_handler.hpp"

namespace vokra::testing {

// A handler on `address` ("host:port"); losing the broker does not end the
// test process.
inline std::unique_ptr<tavrin::ProtocolHandler> connect_handler(const std::string& address) {
    tavrin::MqttConnectionOptions options;
    options.broker_address = address;
    options.client_id = tavrin::mqtt_client_id();
    options.connect_timeout = std::chrono::seconds(5);
    options.reconnect_failure = [] {};
    auto handler = tavrin::new_mqtt_protocol_handler(options);
    if (!handler) throw std::runtime_error(handler.error().display());
    return std::move(*handler);
}

// Collects values handed over from the network thread. The handler shares
// the collected values, so that a message coming after the collector has
// gone (a client that outlives it) finds them still there.
template <class T>
class Collector {
public:
    void add(T value) { state_->add(std::move(value)); }
    auto handler() {
        return [state = state_](const T& v) { state->add(v); };
    }
    // True once at least n values have come.
    bool wait_for(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(state_->mutex);
        return state_->cv.wait_for(lock, timeout, [&] { return state_->values.size() >= n; });
    }
    std::vector<T> values() const {
        std::lock_guard lock(state_->mutex);
        return state_->values;
    }
    std::size_t size() const {
        std::lock_guard lock(state_->mutex);
        return state_->values.size();
    }

private:
    struct State {
        // Notified under the lock: a waiter that sees the value and then
        // destroys the collector cannot do so while the notification runs.
        void add(T value) {
            std::lock_guard lock(mutex);
            values.push_back(std::move(value));
            cv.notify_all();
        }
        mutable std::mutex mutex;
        std::condition_variable cv;
        std::vector<T> values;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Returns once the broker has handled every command this client sent
// before: its subscriptions are acknowledged (SUBACK), and a message on a
// topic of its own comes back after every message the broker had for it.
inline void settle(const tavrin::MqttClientHandle& client) {
    static std::atomic<int> counter{0};
    const std::string topic = "vokra-test/settle/" + std::to_string(counter++);
    auto seen = std::make_shared<Collector<int>>();
    auto request = tavrin::subscribe_topic(client, topic, [seen](const tavrin::ReceivedMessage&) { seen->add(1); });
    ASSERT_TRUE(request.has_value());
    ASSERT_TRUE(client->subscribe(std::move(*request)).has_value());
    ASSERT_TRUE(client->wait_subscribed(std::chrono::seconds(10))) << "the broker never acknowledged a subscription";
    ASSERT_TRUE(client->publish(tavrin::PublishCommand{topic, {}, 0, false}).has_value());
    ASSERT_TRUE(seen->wait_for(1)) << "the broker never echoed the settle message";
}

inline void settle(const tavrin::ProtocolHandler& handler) {
    settle(dynamic_cast<const tavrin::MqttProtocolHandler&>(handler).client());
}

}  // namespace vokra::testing
