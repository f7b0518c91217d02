// The protocol handler and its MQTT client against a private broker: client
// identity, shared client handle, large payloads, refused topics, the end of
// the network thread, and sending what was queued before the end.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <numeric>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "bus_support.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/wait.hpp"

namespace tavrin {
namespace {

using namespace bus_test;

std::string this_host() {
    char buffer[256] = {};
    gethostname(buffer, 255);
    return buffer;
}

TEST(ClientId, ProgramPidHostAndACounter) {
    const std::string a = mqtt_client_id();
    const std::string b = mqtt_client_id();
    const std::string prefix = "tavrin-mqtt-tests|" + std::to_string(getpid()) + "-" + this_host() + "-";
    ASSERT_TRUE(a.starts_with(prefix)) << a;
    ASSERT_TRUE(b.starts_with(prefix)) << b;
    EXPECT_EQ(std::stoull(b.substr(prefix.size())), std::stoull(a.substr(prefix.size())) + 1);
}

TEST(Handler, TextFormNamesTheBroker) {
    EXPECT_EQ(MqttProtocolHandler("10.0.0.2:1883", nullptr).to_string(), "10.0.0.2:1883 (MQTT)");
}

// Once the broker has acknowledged a subscription, a message published by
// anyone reaches it: no waiting by the clock between subscribing and
// publishing.
TEST(Handler, AcknowledgedSubscriptionsGetTheNextMessage) {
    vokra::testing::Broker broker;
    auto handler = connect(options_for(broker.address()));
    const MqttClientHandle& client = client_of(*handler);
    EXPECT_TRUE(client->wait_subscribed(0ms));  // nothing asked yet
    for (int i = 0; i < 5; ++i) {
        const std::string topic = "vokra-test/ack/" + std::to_string(i);
        auto got = std::make_shared<Collector<int>>();
        auto request = subscribe_topic(client, topic, [got](const ReceivedMessage&) { got->add(1); });
        ASSERT_TRUE(request);
        ASSERT_TRUE(client->subscribe(std::move(*request)));
        ASSERT_TRUE(client->wait_subscribed(10s));
        ASSERT_EQ(broker.publish(topic, "x"), 0);
        EXPECT_TRUE(got->wait_for(1)) << topic;
    }
}

TEST(Handler, EachHandlerConnectsUnderAFreshClientId) {
    vokra::testing::Broker broker;
    auto options = options_for(broker.address());
    auto first = connect(options);
    auto second = connect(options);
    settle(client_of(*first));
    settle(client_of(*second));
    // The broker logs "New client connected from ... as <id>".
    std::regex connected(R"(connected from \S+ as (\S+) )");
    std::vector<std::uint64_t> numbers;
    const std::string log = broker.log_text();
    const std::string prefix = "tavrin-mqtt-tests|" + std::to_string(getpid()) + "-" + this_host() + "-";
    for (auto it = std::sregex_iterator(log.begin(), log.end(), connected); it != std::sregex_iterator(); ++it) {
        const std::string id = (*it)[1];
        ASSERT_TRUE(id.starts_with(prefix)) << id;
        numbers.push_back(std::stoull(id.substr(prefix.size())));
    }
    ASSERT_EQ(numbers.size(), 2u) << log;
    EXPECT_EQ(numbers[1], numbers[0] + 1);
    EXPECT_NE(options.client_id, prefix + std::to_string(numbers[0]));
}

TEST(Handler, StartFailureNamesTheBroker) {
    auto options = options_for("not-a-host.invalid:1883");
    auto handler = new_mqtt_protocol_handler(options);
    ASSERT_FALSE(handler.has_value());
    EXPECT_EQ(handler.error().message(), "Could not start MQTT client on not-a-host.invalid:1883");
    ASSERT_NE(handler.error().cause(), nullptr);

    options.broker_address = "no-port";
    handler = new_mqtt_protocol_handler(options);
    ASSERT_FALSE(handler.has_value());
    EXPECT_NE(handler.error().display().find("host:port"), std::string::npos) << handler.error().display();
}

TEST(Handler, ABrokerThatNeverAnswersFailsTheStartInTime) {
    // A listener that accepts connections and says nothing.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    auto options = options_for("127.0.0.1:" + std::to_string(ntohs(addr.sin_port)));
    options.connect_timeout = 300ms;
    auto handler = new_mqtt_protocol_handler(options);
    ::close(listener);
    ASSERT_FALSE(handler.has_value());
    EXPECT_NE(handler.error().display().find("no answer within 300 ms"), std::string::npos)
        << handler.error().display();
}

class HandlerBus : public ::testing::Test {
protected:
    vokra::testing::Broker broker;
    std::unique_ptr<ProtocolHandler> handler = connect(options_for(broker.address()));
    const MqttClientHandle& client() { return client_of(*handler); }
};

TEST_F(HandlerBus, FacadesShareOneClientAndOutliveEachOther) {
    auto listener = handler->asr_backend();
    Collector<int> toggles;
    ASSERT_TRUE(listener->subscribe_toggle_on([&] { toggles.add(1); }).has_value());
    settle(client());

    auto first = handler->asr();
    auto second = handler->asr();
    ASSERT_NE(first.get(), second.get());
    EXPECT_EQ(first->record().client, second->record().client);
    first.reset();
    handler.reset();
    ASSERT_TRUE(second->publish_toggle_on().has_value());
    EXPECT_TRUE(toggles.wait_for(1));
}

TEST_F(HandlerBus, FiveMegabytesGoRoundTrip) {
    std::vector<std::uint8_t> payload(5 * 1024 * 1024);
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7 + (i >> 13));
    Collector<std::vector<std::uint8_t>> received;
    auto request = subscribe_topic(client(), "tavrin/audioServer/+/playBytes/#", [&](const ReceivedMessage& m) {
        received.add({m.payload.begin(), m.payload.end()});
    });
    ASSERT_TRUE(request.has_value());
    ASSERT_TRUE(client()->subscribe(std::move(*request)).has_value());
    settle(client());
    ASSERT_TRUE(publish_binary(client(), AudioServerTopic{"default", AudioServerCommand::play_bytes("r1")}, payload)
                    .has_value());
    ASSERT_TRUE(received.wait_for(1, 20s));
    EXPECT_TRUE(received.values()[0] == payload);
}

// The subscriptions a topic reaches are remembered from one message to the
// next: one added later gets the next message on that topic, and a message
// on another topic reaches only those it matches.
TEST_F(HandlerBus, SubscriptionsAddedBetweenMessagesOnATopicGetTheNextOnes) {
    Collector<std::string> kitchen;
    Collector<std::string> every_site;
    auto subscribe = [&](std::string filter, Collector<std::string>& into) {
        auto request = subscribe_topic(client(), std::move(filter),
                                       [&into](const ReceivedMessage& m) { into.add(std::string(m.topic)); });
        ASSERT_TRUE(request.has_value());
        ASSERT_TRUE(client()->subscribe(std::move(*request)).has_value());
        // Not settle(): its own message, on another topic, would come in between.
        ASSERT_TRUE(client()->wait_subscribed(10s));
    };
    auto frame = [&](std::string site) {
        ASSERT_TRUE(publish_binary(client(), AudioServerTopic{std::move(site), AudioServerCommand::audio_frame()},
                                   std::vector<std::uint8_t>(4, 1))
                        .has_value());
    };
    const std::string kitchen_topic = "tavrin/audioServer/kitchen/audioFrame";
    const std::string hall_topic = "tavrin/audioServer/hall/audioFrame";
    subscribe(kitchen_topic, kitchen);
    frame("kitchen");
    ASSERT_TRUE(kitchen.wait_for(1));
    subscribe("tavrin/audioServer/+/audioFrame", every_site);
    frame("kitchen");
    frame("hall");
    // The hall frame is handed to the subscriptions in the order they were
    // made: once the later one has it, the first has had its turn.
    ASSERT_TRUE(every_site.wait_for(2));
    EXPECT_EQ(every_site.values(), (std::vector<std::string>{kitchen_topic, hall_topic}));
    EXPECT_EQ(kitchen.values(), (std::vector<std::string>{kitchen_topic, kitchen_topic}));
}

// Messages that come faster than the receiver waits for them are read in
// batches, and a publisher's messages given together leave together: every
// message of a flood arrives once and in order, what the receiver publishes
// from another thread meanwhile goes out, and the message after the flood,
// alone, still arrives.
TEST_F(HandlerBus, AFloodArrivesWholeAndInOrderWhileTheReceiverPublishes) {
    constexpr std::uint32_t kChunks = 10;
    constexpr std::uint32_t kChunk = 500;
    constexpr std::uint32_t kEchoEvery = 100;
    constexpr std::uint32_t kFlood = kChunks * kChunk;
    auto receiver = connect(options_for(broker.address()));
    const MqttClientHandle& receiving = client_of(*receiver);
    Collector<std::uint32_t> received;
    auto flood = subscribe_topic(receiving, "vokra-test/flood", [&received](const ReceivedMessage& m) {
        std::uint32_t n = 0;
        std::memcpy(&n, m.payload.data(), std::min(sizeof n, m.payload.size()));
        received.add(n);
    });
    ASSERT_TRUE(flood.has_value());
    ASSERT_TRUE(receiving->subscribe(std::move(*flood)).has_value());
    Collector<int> echoes;
    auto echo = subscribe_topic(client(), "vokra-test/echo", [&echoes](const ReceivedMessage&) { echoes.add(1); });
    ASSERT_TRUE(echo.has_value());
    ASSERT_TRUE(client()->subscribe(std::move(*echo)).has_value());
    settle(receiving);
    settle(client());

    auto frame = [](std::uint32_t n) {
        std::vector<std::uint8_t> payload(572, 0x5A);
        std::memcpy(payload.data(), &n, sizeof n);
        return PublishCommand{"vokra-test/flood", std::move(payload)};
    };
    // The receiver answers from a thread of its own while the flood comes in.
    std::thread answering([&] {
        for (std::uint32_t n = kEchoEvery; n <= kFlood; n += kEchoEvery) {
            if (!received.wait_for(n)) return;
            if (!receiving->publish(PublishCommand{"vokra-test/echo", {}})) return;
        }
    });
    // A chunk at a time, so that the broker never holds more than a chunk.
    for (std::uint32_t chunk = 0; chunk < kChunks; ++chunk) {
        for (std::uint32_t i = 0; i < kChunk; ++i) ASSERT_TRUE(client()->publish(frame(chunk * kChunk + i)));
        if (!received.wait_for((chunk + 1) * kChunk, 20s)) break;
    }
    answering.join();
    ASSERT_TRUE(client()->publish(frame(kFlood)));
    ASSERT_TRUE(received.wait_for(kFlood + 1, 20s)) << received.size() << " of " << kFlood + 1;
    std::vector<std::uint32_t> expected(kFlood + 1);
    std::iota(expected.begin(), expected.end(), 0u);
    EXPECT_EQ(received.values(), expected);
    EXPECT_TRUE(echoes.wait_for(kFlood / kEchoEvery)) << echoes.size();
}

// A client that closes while messages it subscribed to are still coming:
// what it published last leaves with the connection, though the broker had
// not read it yet when the client went (a socket closed with input unread
// is reset, and the broker drops what it had not read).
TEST_F(HandlerBus, TheLastMessagesLeaveWithTheConnectionThoughAFloodIsUnread) {
    constexpr std::uint32_t kCloses = 20;
    Collector<std::uint32_t> last;
    auto lasts = subscribe_topic(client(), "vokra-test/last", [&last](const ReceivedMessage& m) {
        std::uint32_t n = 0;
        std::memcpy(&n, m.payload.data(), std::min(sizeof n, m.payload.size()));
        last.add(n);
    });
    ASSERT_TRUE(lasts.has_value());
    ASSERT_TRUE(client()->subscribe(std::move(*lasts)).has_value());
    settle(client());
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        // Large messages, so that some are still unread when a client goes.
        const std::vector<std::uint8_t> payload(32 * 1024, 0x5A);
        while (flooding) (void)client()->publish(PublishCommand{"vokra-test/flood", payload});
    });
    for (std::uint32_t n = 0; n < kCloses; ++n) {
        auto closing = connect(options_for(broker.address()));
        const MqttClientHandle& c = client_of(*closing);
        auto sink = subscribe_topic(c, "vokra-test/flood", [](const ReceivedMessage&) {});
        ASSERT_TRUE(sink.has_value());
        ASSERT_TRUE(c->subscribe(std::move(*sink)).has_value());
        settle(c);
        std::vector<std::uint8_t> payload(sizeof n);
        std::memcpy(payload.data(), &n, sizeof n);
        ASSERT_TRUE(c->publish(PublishCommand{"vokra-test/last", payload}));
        c->close();
        if (!last.wait_for(n + 1, 10s)) break;
    }
    flooding = false;
    flood.join();
    std::vector<std::uint32_t> expected(kCloses);
    std::iota(expected.begin(), expected.end(), 0u);
    EXPECT_EQ(last.values(), expected);
}

TEST(Client, RefusesPayloadsBeyondItsMaximumPacketSize) {
    vokra::testing::Broker broker;
    auto options = options_for(broker.address());
    auto client = MqttClient::start(options);
    ASSERT_TRUE(client.has_value()) << client.error().display();
    auto r = publish_binary(*client, AsrTopic{AsrCommand::Reload}, std::vector<std::uint8_t>(200 * 1024));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().kind(), MqttErrorKind::PayloadTooLarge);
}

TEST_F(HandlerBus, TopicsWithIdsThatWouldChangeThePathAreRefused) {
    auto vad = handler->voice_activity_backend();
    auto hotword = handler->hotword();
    Collector<VersionMessage> versions;
    struct Case {
        std::string what;
        MqttResult result;
    };
    const std::vector<Case> cases = {
        {"publish with a wildcard in the id", vad->publish_version("ki+tchen", {vokra::common::Version{}})},
        {"publish with a whole wildcard id", vad->publish_error("+", {std::nullopt, "e", std::nullopt})},
        {"publish with a slash in the id", vad->publish_version("a/b", {vokra::common::Version{}})},
        {"subscribe with a wildcard inside a level", hotword->subscribe_version("a+b", versions.handler())},
        {"subscribe with # before the last level", hotword->subscribe_version("#", versions.handler())},
        {"subscribe with a slash in the id", hotword->subscribe_version("a/b", versions.handler())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.result.has_value());
        EXPECT_EQ(c.result.error().kind(), MqttErrorKind::InvalidTopic);
    }
    // A whole-level "+" subscribes to every instance.
    ASSERT_TRUE(hotword->subscribe_version("+", versions.handler()).has_value());
    settle(client());
    ASSERT_EQ(broker.publish("tavrin/hotword/one/version", R"({"version":"1.0.0"})"), 0);
    ASSERT_EQ(broker.publish("tavrin/hotword/two/version", R"({"version":"2.0.0"})"), 0);
    EXPECT_TRUE(versions.wait_for(2));
}

TEST_F(HandlerBus, QueuedMessagesAreSentBeforeTheClientStops) {
    auto receiver = connect(options_for(broker.address()));
    Collector<int> received;
    auto request = subscribe_topic(client_of(*receiver), "tavrin/nlu/reload",
                                   [&](const ReceivedMessage&) { received.add(1); });
    ASSERT_TRUE(client_of(*receiver)->subscribe(std::move(*request)).has_value());
    settle(client_of(*receiver));
    {
        auto nlu = handler->nlu();
        handler.reset();
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(publish_empty(nlu->record().client, NluTopic{NluCommand::Reload}).has_value());
    }  // the last share goes here
    EXPECT_TRUE(received.wait_for(200));
    EXPECT_EQ(received.size(), 200u);
}

TEST(Client, CommandsFailOnceTheNetworkThreadHasEnded) {
    vokra::testing::Broker broker;
    auto options = options_for(broker.address());
    options.reconnect_give_up = 300ms;
    auto gave_up = std::make_shared<Collector<int>>();
    options.reconnect_failure = [gave_up] { gave_up->add(1); };
    auto handler = connect(options);
    auto asr = handler->asr_backend();
    broker.kill();
    ASSERT_TRUE(gave_up->wait_for(1, 10s));
    // The callback returns before the thread ends.
    MqttResult published;
    ASSERT_TRUE(vokra::testing::eventually([&] {
        published = asr->publish_version({vokra::common::Version{}});
        return !published.has_value();
    }));
    EXPECT_EQ(published.error().kind(), MqttErrorKind::ClientThreadEnded);
    {
        vokra::common::log::Capture capture("trace");
        EXPECT_FALSE(asr->publish_version({vokra::common::Version{}}).has_value());
        const auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
        EXPECT_TRUE(lines[0].starts_with("DEBUG:tavrin_mqtt: Publishing on MQTT topic 'tavrin/asr/version'")) << lines[0];
        EXPECT_TRUE(lines[1].starts_with("TRACE:tavrin_mqtt: Payload: ")) << lines[1];
    }
    EXPECT_EQ(published.error().message(), "failed to send mqtt command to client thread");

    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    auto subscribed = asr->subscribe_toggle_on([alive] {});
    alive.reset();
    ASSERT_FALSE(subscribed.has_value());
    EXPECT_EQ(subscribed.error().message(), "failed to send mqtt command to client thread");
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace tavrin
