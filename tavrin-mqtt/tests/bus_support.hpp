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
#include "vokra/testing/bus.hpp"

namespace bus_test {

using namespace std::chrono_literals;

inline tavrin::MqttConnectionOptions options_for(const std::string& address) {
    tavrin::MqttConnectionOptions options;
    options.broker_address = address;
    options.client_id = tavrin::mqtt_client_id();
    options.connect_timeout = 5s;
    return options;
}

inline std::unique_ptr<tavrin::ProtocolHandler> connect(const tavrin::MqttConnectionOptions& options) {
    auto handler = tavrin::new_mqtt_protocol_handler(options);
    if (!handler) throw std::runtime_error(handler.error().display());
    return std::move(*handler);
}

using vokra::testing::Collector;
using vokra::testing::settle;

inline const tavrin::MqttClientHandle& client_of(const tavrin::ProtocolHandler& handler) {
    return dynamic_cast<const tavrin::MqttProtocolHandler&>(handler).client();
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

}  // namespace bus_test
