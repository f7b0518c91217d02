#pragma once
// Helpers of the audio server's bus tests: connecting to the private broker,
// collecting what arrives on the network thread, and knowing that the
// broker has taken every subscription made so far.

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

namespace vokra::audio_server::test {

using namespace std::chrono_literals;

inline std::unique_ptr<tavrin::ProtocolHandler> connect(const std::string& address) {
    tavrin::MqttConnectionOptions options;
    options.broker_address = address;
    options.client_id = tavrin::mqtt_client_id();
    options.connect_timeout = 5s;
    options.reconnect_failure = [] {};
    auto handler = tavrin::new_mqtt_protocol_handler(options);
    if (!handler) throw std::runtime_error(handler.error().display());
    return std::move(*handler);
}

template <class T>
class Collector {
public:
    void add(T value) {
        {
            std::lock_guard lock(mutex_);
            values_.push_back(std::move(value));
        }
        cv_.notify_all();
    }
    auto handler() {
        return [this](const T& v) { add(v); };
    }
    bool wait_for(std::size_t n, std::chrono::milliseconds timeout = 10s) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] { return values_.size() >= n; });
    }
    std::vector<T> values() const {
        std::lock_guard lock(mutex_);
        return values_;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return values_.size();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<T> values_;
};

// Returns once the broker has handled every command the handler's client
// sent before: a message on a topic of its own comes back to it.
inline void settle(const tavrin::ProtocolHandler& handler) {
    const auto& client = dynamic_cast<const tavrin::MqttProtocolHandler&>(handler).client();
    static std::atomic<int> counter{0};
    const std::string topic = "vokra-test/settle/" + std::to_string(counter++);
    auto seen = std::make_shared<Collector<int>>();
    auto request = tavrin::subscribe_topic(client, topic, [seen](const tavrin::ReceivedMessage&) { seen->add(1); });
    ASSERT_TRUE(request.has_value());
    ASSERT_TRUE(client->subscribe(std::move(*request)).has_value());
    for (int i = 0; i < 100 && seen->size() == 0; ++i) {
        ASSERT_TRUE(client->publish(tavrin::PublishCommand{topic, {}, 0, false}).has_value());
        seen->wait_for(1, 50ms);
    }
    ASSERT_GT(seen->size(), 0u) << "the broker never echoed the settle message";
}

}  // namespace vokra::audio_server::test
