#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "client_support.hpp"
#include "tavrin/protocol_handler.hpp"
#include "vokra/audio/client/mqtt_source.hpp"
#include "vokra/audio/client/replay.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/bus.hpp"

namespace {

using namespace vokra::audio::client;
using client_test::Capture;
using client_test::server_frame;
using namespace std::chrono_literals;

std::unique_ptr<tavrin::ProtocolHandler> connect(const vokra::testing::Broker& broker) {
    tavrin::MqttConnectionOptions options;
    options.broker_address = broker.address();
    options.client_id = tavrin::mqtt_client_id();
    options.reconnect_failure = [] {};
    auto handler = tavrin::new_mqtt_protocol_handler(options);
    EXPECT_TRUE(handler) << handler.error().display();
    return std::move(*handler);
}

struct Bus {
    vokra::testing::Broker broker;
    std::unique_ptr<tavrin::ProtocolHandler> service = connect(broker);
    std::unique_ptr<tavrin::ProtocolHandler> server = connect(broker);
    std::shared_ptr<tavrin::AudioServerFacade> client{service->audio_server()};
    std::unique_ptr<tavrin::AudioServerBackendFacade> backend = server->audio_server_backend();

    void frame(const std::string& site, std::uint64_t stamp) {
        ASSERT_TRUE(backend->publish_audio_frame(tavrin::AudioFrameMessage{server_frame(stamp, {1, 2}), site}));
    }
    // Returns once the broker has taken the audio-frame subscriptions of
    // the sources made so far: the frames published after reach them.
    void wait_for_subscriptions() { vokra::testing::settle(*service); }
};

std::uint64_t stamp_of(const vokra::audio::TimedReadResult& r) {
    EXPECT_TRUE(r && *r) << (r ? "no frame" : r.error().display());
    return r && *r ? (**r)->timestamp() : 0;
}

TEST(MqttSource, FramesOfTheSiteArriveInOrderAndOneSubscriptionServesEverySession) {
    Bus bus;
    AudioFrameSubscriptions subscriptions(bus.client);
    auto source = MqttSource::create(subscriptions, "kitchen");
    ASSERT_TRUE(source);
    EXPECT_EQ(*source->state(), vokra::audio::SourceState::Stopped);
    auto idle = source->read_timeout(16ms);
    ASSERT_TRUE(idle);
    EXPECT_FALSE(*idle);

    ASSERT_TRUE(source->start());
    bus.wait_for_subscriptions();
    bus.frame("garage", 99);
    Capture log;
    ASSERT_TRUE(bus.backend->publish_audio_frame(tavrin::AudioFrameMessage{{'b', 'a', 'd'}, "kitchen"}));
    for (std::uint64_t t : {10, 11, 12}) bus.frame("kitchen", t);
    for (std::uint64_t t : {10, 11, 12}) EXPECT_EQ(stamp_of(source->read_timeout(2s)), t);
    EXPECT_TRUE(log.contains("Dropping a malformed audio frame of site kitchen"));
    auto quiet = source->read_timeout(16ms);
    ASSERT_FALSE(quiet);
    EXPECT_TRUE(quiet.error().is_timeout());
    ASSERT_TRUE(source->stop());

    // Later sessions of the site reuse the subscription.
    auto again = MqttSource::create(subscriptions, "kitchen");
    ASSERT_TRUE(again && again->start());
    EXPECT_EQ(subscriptions.size(), 1u);
    bus.frame("kitchen", 20);
    EXPECT_EQ(stamp_of(again->read_timeout(2s)), 20u);

    // Audio of another format, which any peer can publish, is dropped
    // mid-session: the session goes on with the next frame of its own
    // format, and a burst of bad frames gives one warning.
    Capture drops;
    const std::vector<std::vector<std::uint8_t>> foreign = {
        client_test::custom_frame(1, 1, 8000, 16, std::vector<std::uint8_t>(8, 0)),
        client_test::custom_frame(1, 2, 16000, 16, std::vector<std::uint8_t>(8, 0)),
        client_test::custom_frame(3, 1, 16000, 32, std::vector<std::uint8_t>(8, 0)),
        client_test::custom_frame(1, 1, 16000, 24, std::vector<std::uint8_t>(6, 0)),
    };
    for (const auto& bytes : foreign)
        ASSERT_TRUE(bus.backend->publish_audio_frame(tavrin::AudioFrameMessage{bytes, "kitchen"}));
    bus.frame("kitchen", 21);
    EXPECT_EQ(stamp_of(again->read_timeout(2s)), 21u);
    std::size_t warnings = 0;
    for (const auto& line : drops.lines()) warnings += line.find("Dropping an unusable audio frame") != std::string::npos;
    EXPECT_LE(warnings, 1u);
}

// A peer floods a site's topic faster than the session reads: the oldest
// waiting frames give way, so memory stays bounded and the newest audio is
// kept.
TEST(MqttSource, ASessionThatFallsBehindLosesTheOldestFramesOnly) {
    Bus bus;
    AudioFrameSubscriptions subscriptions(bus.client);
    auto source = MqttSource::create(subscriptions, "kitchen");
    ASSERT_TRUE(source && source->start());
    bus.wait_for_subscriptions();
    Capture log;
    const std::uint64_t sent = kLiveFrameCapacity + 50;
    for (std::uint64_t t = 1; t <= sent; ++t) bus.frame("kitchen", t);
    ASSERT_TRUE(log.wait_for("Dropping the oldest waiting audio frame of site kitchen: the session reads too slowly"));
    std::vector<std::uint64_t> stamps;
    while (stamps.empty() || stamps.back() != sent) {
        const auto stamp = stamp_of(source->read_timeout(5s));
        ASSERT_NE(stamp, 0u) << "after " << stamps.size() << " frames";
        stamps.push_back(stamp);
    }
    EXPECT_LT(stamps.size(), sent);
    EXPECT_GT(stamps.front(), 1u);
    EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end()));
}

// Answers replay requests on its own thread (bus callbacks do not publish).
struct ReplayServer {
    Bus& bus;
    std::vector<std::pair<std::uint64_t, bool>> frames;  // stamp, answered
    vokra::common::Sender<tavrin::ReplayRequestMessage> tx;
    vokra::common::Receiver<tavrin::ReplayRequestMessage> rx;
    std::vector<tavrin::ReplayRequestMessage> seen;
    std::thread thread;
    bool answer = true;
    std::atomic<bool> stopping{false};

    ReplayServer(Bus& b, std::vector<std::uint64_t> buffered, bool answers) : bus(b), answer(answers) {
        auto [t, r] = vokra::common::unbounded<tavrin::ReplayRequestMessage>();
        tx = std::move(t);
        rx = std::move(r);
        EXPECT_TRUE(bus.backend->subscribe_replay_request(
            "kitchen", [s = tx](const tavrin::ReplayRequestMessage& m) mutable { (void)s.send(m); }));
        thread = std::thread([this, buffered] {
            while (!stopping) {
                auto request = rx.recv_timeout(20ms);
                if (!request) continue;
                seen.push_back(*request);
                if (!answer) continue;
                std::vector<std::uint64_t> due;
                for (auto t : buffered)
                    if (static_cast<std::int64_t>(t) >= request->start_at_ms) due.push_back(t);
                for (std::size_t i = 0; i < due.size(); ++i)
                    (void)bus.backend->publish_replay_response(tavrin::ReplayResponseMessage{
                        server_frame(due[i], {3},
                                     vokra::audio::ReplayInfo{request->request_id, static_cast<std::uint32_t>(due.size() - i)}),
                        "kitchen"});
            }
        });
    }
    ~ReplayServer() {
        stopping = true;
        thread.join();
    }
};

// A replay source for "kitchen" over a live bus source whose subscription
// is in place, and an audio server that holds the `buffered` frames.
struct ReplayRig {
    Bus bus;
    AudioFrameSubscriptions frames{bus.client};
    ReplaySubscriptions replays{bus.client};
    std::optional<ReplayServer> server;
    std::shared_ptr<PendingReplays> pending;
    std::optional<RemoteReplaySource> source;

    ReplayRig(std::vector<std::uint64_t> buffered, bool answers,
              std::chrono::milliseconds frame_wait = kReplayFrameWait) {
        // Without a source the test's own check of `source` fails.
        auto live = MqttSource::create(frames, "kitchen");
        if (!live || !live->start()) return;
        bus.wait_for_subscriptions();
        server.emplace(bus, std::move(buffered), answers);
        auto made = replays.pending_for("kitchen");
        if (!made) return;
        pending = *made;
        // The broker has taken both replay subscriptions.
        vokra::testing::settle(*bus.server);
        vokra::testing::settle(*bus.service);
        source.emplace(std::make_unique<MqttSource>(std::move(*live)),
                       RemoteReplayProvider("kitchen", bus.client, pending, frame_wait));
    }
};

TEST(RemoteReplaySource, ReplayedFramesComeBeforeTheLiveOnes) {
    // The replay also holds the first live frame: it is heard once.
    ReplayRig rig({990, 1000, 1016, 1032, 1048}, true);
    ASSERT_TRUE(rig.source);
    ASSERT_TRUE(rig.source->start_at(1000));
    rig.bus.frame("kitchen", 990);   // before the session: dropped
    rig.bus.frame("kitchen", 1048);  // the first live frame asks for the replay
    rig.bus.frame("kitchen", 1064);
    for (std::uint64_t t : {1000, 1016, 1032, 1048, 1064}) EXPECT_EQ(stamp_of(rig.source->read_timeout(2s)), t);
    // A frame sent after them comes after any of theirs the source would give twice.
    rig.bus.frame("kitchen", 1080);
    EXPECT_EQ(stamp_of(rig.source->read_timeout(2s)), 1080u) << "a frame came twice";
    ASSERT_EQ(rig.server->seen.size(), 1u);
    EXPECT_EQ(rig.server->seen[0], (tavrin::ReplayRequestMessage{"kitchen-1000", 1000, "kitchen"}));
    EXPECT_EQ(rig.replays.size(), 1u);
}

TEST(RemoteReplaySource, AnUnansweredReplayEndsInTimeAndTheSessionGoesOnLive) {
    ReplayRig rig({}, false, 100ms);
    ASSERT_TRUE(rig.source);
    ASSERT_TRUE(rig.source->start_at(1000));
    Capture log;
    rig.bus.frame("kitchen", 1048);
    rig.bus.frame("kitchen", 1064);
    EXPECT_EQ(stamp_of(rig.source->read_timeout(2s)), 1048u);
    EXPECT_EQ(stamp_of(rig.source->read_timeout(2s)), 1064u);
    EXPECT_TRUE(log.contains("going on with live audio"));
    std::lock_guard lock(rig.pending->mutex);
    EXPECT_TRUE(rig.pending->requests.empty());
}

// The audio server kept only audio from well after the session's start (the
// session began after its command had left the replay buffer): the source
// ends and says why instead of delivering the end of the command.
TEST(RemoteReplaySource, AReplayThatNoLongerHoldsTheStartEndsTheSourceWithTheReason) {
    ReplayRig rig({2200, 2216, 2232}, true);
    ASSERT_TRUE(rig.source);
    ASSERT_TRUE(rig.source->start_at(1000));
    rig.bus.frame("kitchen", 2248);
    auto read = rig.source->read_timeout(2s);
    ASSERT_TRUE(read);
    EXPECT_FALSE(*read) << "a frame of the command's tail was delivered";
    ASSERT_TRUE(rig.source->lost_start());
    EXPECT_NE(rig.source->lost_start()->find("had left the audio server's replay buffer"), std::string::npos);

    // The next session starts afresh.
    ASSERT_TRUE(rig.source->start_at(std::nullopt));
    EXPECT_FALSE(rig.source->lost_start());
}

}  // namespace
