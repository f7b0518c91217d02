#include <gtest/gtest.h>

#include "vokra/audio/wav_frame.hpp"
#include "vokra/broadcast_mqtt_server/mqtt_broadcast.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/bus.hpp"

using namespace vokra;
using namespace vokra::broadcast_mqtt_server;
using namespace std::chrono_literals;
using vokra::testing::Collector;
using vokra::testing::settle;

namespace {

// `count` frames stamped 10, 20, ..., then the source has closed (or fails).
class ShortSource final : public audio::Source {
public:
    ShortSource(int count, bool fail_at_end) : left_(count), fail_(fail_at_end) {}
    audio::Status start() override { return {}; }
    audio::Status stop() override { return {}; }
    audio::Status exit() override { return {}; }
    common::Result<audio::SourceState> state() override { return audio::SourceState::Started; }
    audio::ReadResult read() override {
        if (left_ == 0) {
            if (fail_) return std::unexpected(common::Error("the device went away"));
            return audio::MaybeFrame{};
        }
        --left_;
        stamp_ += 10;
        return audio::MaybeFrame{audio::AudioFrame::with_timestamp(stamp_, std::vector<std::int16_t>(256, 7))};
    }
    audio::TimedReadResult read_timeout(std::chrono::nanoseconds) override { return audio::MaybeFrame{}; }

private:
    int left_;
    bool fail_;
    std::uint64_t stamp_ = 0;
};

}  // namespace

TEST(MqttBroadcast, PublishesEveryFrameOfItsSiteUntilTheSourceEnds) {
    common::log::Capture logs("info");
    vokra::testing::Broker broker;
    auto client_handler = vokra::testing::connect_handler(broker.address());
    auto client = client_handler->audio_server();
    Collector<tavrin::AudioFrameMessage> frames;
    Collector<tavrin::AudioFrameMessage> elsewhere;
    ASSERT_TRUE(client->subscribe_audio_frame("kitchen", frames.handler()));
    ASSERT_TRUE(client->subscribe_audio_frame("garage", elsewhere.handler()));
    settle(*client_handler);

    auto server = vokra::testing::connect_handler(broker.address());
    auto facade = server->audio_server_backend();
    ShortSource closing(5, false);
    EXPECT_TRUE(run_mqtt_broadcast(closing, *facade, "kitchen"));
    EXPECT_TRUE(logs.contains("INFO:vokra_broadcast_mqtt_server: Starting broadcasting audio on tavrin as site \"kitchen\""));
    EXPECT_TRUE(logs.contains("INFO:vokra_broadcast_mqtt_server: Source has closed."));

    ShortSource failing(2, true);
    auto failed = run_mqtt_broadcast(failing, *facade, "kitchen");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().display(), "the device went away");

    ASSERT_TRUE(frames.wait_for(7));
    const auto all = frames.values();
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].site_id, "kitchen");
        ASSERT_EQ(all[i].wav_frame.size(), 572u);
        auto frame = audio::read_wav_frame(all[i].wav_frame);
        ASSERT_TRUE(frame);
        EXPECT_FALSE(frame->replay);
        EXPECT_EQ(frame->frame->timestamp(), i < 5 ? 10 * (i + 1) : 10 * (i - 4));
        EXPECT_EQ(frame->frame->samples()[255], 7);
    }
    settle(*client_handler);
    EXPECT_EQ(frames.size(), 7u);
    EXPECT_EQ(elsewhere.size(), 0u);
}
