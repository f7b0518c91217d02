#pragma once
// Helpers of the bus tests: a handler on a private broker, a thread-safe
// collector of what handlers receive, and a way to know that the broker has
// taken every subscription made so far.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tavrin/protocol_handler.hpp"
#include "vokra/testing/broker.hpp"

namespace tavrin::test {

using namespace std::chrono_literals;

inline MqttConnectionOptions options_for(const std::string& address) {
    MqttConnectionOptions options;
    options.broker_address = address;
    options.client_id = mqtt_client_id();
    options.connect_timeout = 5s;
    return options;
}

inline std::unique_ptr<ProtocolHandler> connect(const MqttConnectionOptions& options) {
    auto handler = new_mqtt_protocol_handler(options);
    if (!handler) throw std::runtime_error(handler.error().display());
    return std::move(*handler);
}

inline const MqttClientHandle& client_of(const ProtocolHandler& handler) {
    return dynamic_cast<const MqttProtocolHandler&>(handler).client();
}

// Collects values handed over from the network thread.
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
    // True once at least n values have come.
    bool wait_for(std::size_t n, std::chrono::milliseconds timeout = 5s) {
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

// Returns once the broker has handled every command this client sent
// before: a message on a topic of its own comes back to it.
inline void settle(const MqttClientHandle& client) {
    static std::atomic<int> counter{0};
    const std::string topic = "vokra-test/settle/" + std::to_string(counter++);
    auto seen = std::make_shared<Collector<int>>();
    auto request = subscribe_topic(client, topic, [seen](const ReceivedMessage&) { seen->add(1); });
    ASSERT_TRUE(request.has_value());
    ASSERT_TRUE(client->subscribe(std::move(*request)).has_value());
    for (int i = 0; i < 100 && seen->size() == 0; ++i) {
        ASSERT_TRUE(client->publish(PublishCommand{topic, {}, 0, false}).has_value());
        seen->wait_for(1, 50ms);
    }
    ASSERT_GT(seen->size(), 0u) << "the broker never echoed the settle message";
}

// Runs mosquitto_sub for one message on `topic`, calling `publish` until it
// has received one; returns the payload bytes it printed.
template <class Publish>
std::string receive_with_mosquitto_sub(const vokra::testing::Broker& broker, const std::string& topic,
                                       Publish publish) {
    const auto out = broker.dir() / ("sub-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::vector<std::string> args = {"mosquitto_sub"};
    for (auto& a : broker.client_args()) args.push_back(a);
    for (auto a : {"-t", topic.c_str(), "-C", "1", "-N"}) args.push_back(a);
    auto sub = vokra::testing::ChildProcess::spawn(args, out);
    for (int i = 0; i < 100; ++i) {
        publish();
        if (sub.wait_for(50ms)) break;
    }
    EXPECT_FALSE(sub.running()) << "mosquitto_sub received nothing on " << topic;
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tavrin::test
