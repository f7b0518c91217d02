// Losing the broker: reconnection with every subscription made again, a
// broker that is not there yet at start-up, and the end of the process once
// the client gives up.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "bus_support.hpp"
#include "vokra/common/log.hpp"

namespace tavrin {
namespace {

using namespace bus_test;

// Publishes with mosquitto_pub until the collector has a value.
template <class T>
bool publish_until_received(const vokra::testing::Broker& broker, const std::string& topic,
                            const std::string& payload, Collector<T>& collector, std::size_t count = 1) {
    for (int i = 0; i < 100; ++i) {
        broker.publish(topic, payload);
        if (collector.wait_for(count, 100ms)) return true;
    }
    return false;
}

TEST(Reconnect, SubscriptionsWorkAgainAfterTheBrokerComesBack) {
    vokra::testing::Broker broker;
    auto options = options_for(broker.address());
    options.reconnect_give_up = 30s;
    auto handler = connect(options);
    auto asr = handler->asr_backend();
    auto injection = handler->injection_backend();
    Collector<int> toggles, requests;
    ASSERT_TRUE(asr->subscribe_toggle_on([&] { toggles.add(1); }).has_value());
    ASSERT_TRUE(injection->subscribe_version_request([&] { requests.add(1); }).has_value());
    ASSERT_TRUE(publish_until_received(broker, "tavrin/asr/toggleOn", "", toggles));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        broker.kill();  // no session survives: the broker keeps nothing
        broker.restart();
        const std::size_t seen = toggles.size();
        EXPECT_TRUE(publish_until_received(broker, "tavrin/asr/toggleOn", "", toggles, seen + 1));
        EXPECT_TRUE(publish_until_received(broker, "tavrin/injection/versionRequest", "", requests, round + 1));
    }
    // Publishing works again too.
    EXPECT_EQ(receive_with_mosquitto_sub(broker, "tavrin/injection/version",
                                         [&] { ASSERT_TRUE(injection->publish_version({vokra::common::Version{1, 2, 3}}).has_value()); }),
              R"({"version":"1.2.3"})");
}

TEST(Reconnect, TheProgramIsToldEachTimeTheConnectionIsBack) {
    vokra::testing::Broker broker;
    auto options = options_for(broker.address());
    options.reconnect_give_up = 30s;
    Collector<int> reconnections;
    options.reconnected = [&] { reconnections.add(1); };
    auto handler = connect(options);
    auto asr = handler->asr_backend();
    Collector<int> toggles;
    ASSERT_TRUE(asr->subscribe_toggle_on([&] { toggles.add(1); }).has_value());
    ASSERT_TRUE(publish_until_received(broker, "tavrin/asr/toggleOn", "", toggles));
    EXPECT_EQ(reconnections.size(), 0u) << "the first connection is no reconnection";
    for (std::size_t round = 1; round <= 2; ++round) {
        broker.kill();
        broker.restart();
        ASSERT_TRUE(reconnections.wait_for(round, 30s));
        // By then the subscriptions are made again.
        const std::size_t seen = toggles.size();
        EXPECT_TRUE(publish_until_received(broker, "tavrin/asr/toggleOn", "", toggles, seen + 1));
    }
}

TEST(Reconnect, ABrokerDownAtStartUpIsWaitedFor) {
    vokra::testing::Broker broker;
    broker.stop();
    auto options = options_for(broker.address());
    options.reconnect_give_up = 30s;
    auto handler = connect(options);  // returns while the broker is away
    auto backend = handler->sound_feedback_backend();
    Collector<SiteMessage> toggles;
    ASSERT_TRUE(backend->subscribe_toggle_off(toggles.handler()).has_value());
    broker.restart();
    EXPECT_TRUE(publish_until_received(broker, "tavrin/feedback/sound/toggleOff", R"({"siteId":"default"})", toggles));
}

TEST(Reconnect, ABrokerThatDropsConnectionAttemptsIsGivenUpInTime) {
    // A listener whose accept queue is full: further connection attempts get
    // no answer at all, as with a host that has gone away.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::vector<pollfd> fillers;
    for (int i = 0; i < 4; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back({fd, POLLOUT, 0});
    }
    // The queue is full once a filler's connection has been taken into it.
    ASSERT_GT(::poll(fillers.data(), fillers.size(), 5000), 0);

    auto options = options_for("127.0.0.1:" + std::to_string(ntohs(addr.sin_port)));
    options.connect_timeout = 300ms;
    options.reconnect_give_up = 1s;
    auto gave_up = std::make_shared<Collector<int>>();
    options.reconnect_failure = [gave_up] { gave_up->add(1); };
    const auto started = std::chrono::steady_clock::now();
    auto handler = connect(options);  // waited for in the background
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_TRUE(gave_up->wait_for(1, 5s));
    handler.reset();
    for (const pollfd& filler : fillers) ::close(filler.fd);
    ::close(listener);
}

TEST(Reconnect, GivingUpCallsTheFailureCallbackOnce) {
    vokra::testing::Broker broker;
    auto options = options_for(broker.address());
    options.reconnect_give_up = 500ms;
    auto gave_up = std::make_shared<Collector<int>>();
    options.reconnect_failure = [gave_up] { gave_up->add(1); };
    auto handler = connect(options);
    broker.kill();
    ASSERT_TRUE(gave_up->wait_for(1, 10s));
    handler.reset();  // the network thread has ended: no later call can come
    EXPECT_EQ(gave_up->size(), 1u);
}

// The client's network thread ends the process; this thread only waits.
[[noreturn]] void wait_for_the_end() {
    for (;;) ::pause();
}

void lose_the_broker_for_good(pid_t broker) {
    // The process's logger writes to standard error, as a program's does.
    vokra::common::log::install(
        [](const vokra::common::log::Record& r) {
            std::fprintf(stderr, "%s:%.*s: %.*s\n", std::string(vokra::common::log::level_name(r.level)).c_str(),
                         static_cast<int>(r.module.size()), r.module.data(), static_cast<int>(r.message.size()),
                         r.message.data());
        },
        vokra::common::log::Filter::parse("error"));
    ::kill(broker, SIGKILL);
    wait_for_the_end();
}

TEST(ReconnectDeathTest, GivingUpEndsTheProcessWithStatusOne) {
    vokra::testing::Broker broker;
    EXPECT_EXIT(
        {
            auto options = options_for(broker.address());
            options.reconnect_give_up = 500ms;
            auto handler = connect(options);
            lose_the_broker_for_good(broker.pid());
        },
        ::testing::ExitedWithCode(1), "ERROR:tavrin_mqtt: Unable to reconnect to the mqtt broker, ending the program\\.");
}

void wait_for_a_broker_that_never_comes(const std::string& address) {
    vokra::common::log::install(
        [](const vokra::common::log::Record& r) {
            std::fprintf(stderr, "%s:%.*s: %.*s\n", std::string(vokra::common::log::level_name(r.level)).c_str(),
                         static_cast<int>(r.module.size()), r.module.data(), static_cast<int>(r.message.size()),
                         r.message.data());
        },
        vokra::common::log::Filter::parse("info"));
    auto options = options_for(address);
    options.reconnect_give_up = 1500ms;
    auto handler = connect(options);
    wait_for_the_end();
}

TEST(ReconnectDeathTest, ABrokerNeverReachedIsToldAtEachTryAndGivenUpAsConnect) {
    vokra::testing::Broker broker;
    broker.stop();
    EXPECT_EXIT(wait_for_a_broker_that_never_comes(broker.address()), ::testing::ExitedWithCode(1),
                "INFO:tavrin_mqtt: Could not connect to the MQTT broker [^\n]*; next try in [0-9]+ ms, giving up in "
                "[0-9]+ s\n(.|\n)*ERROR:tavrin_mqtt: Unable to connect to the mqtt broker 127\\.0\\.0\\.1:[0-9]+, "
                "ending the program\\.");
}

}  // namespace
}  // namespace tavrin
