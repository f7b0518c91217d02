/*
 * Drives the registered bus callbacks end to end: a client connection publishes requests through a
 * test broker, the server connection's callbacks queue them for the worker threads, and each test
 * checks what comes back as bus messages, capture commands and log lines. A stamped source makes
 * the replayed frames predictable, and a player that can be held keeps the play queue in a known
 * state. Collectors and callbacks are subscribed and settled before the first request is
 * published, because a message sent earlier could be missed.
 */
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_server_support.hpp"
#include "vokra/audio/dummy.hpp"
#include "vokra/audio/replay.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/audio_server_tavrin/handlers.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/broker.hpp"

using namespace vokra;
using namespace vokra::audio_server_tavrin;
using namespace audio_server_test;

namespace {

// Frames stamped first, first + 16, ... until `count` frames were read.
class StampedSource final : public audio::Source {
public:
    StampedSource(std::uint64_t first, int count) : next_(first), left_(count) {}
    audio::Status start() override { return {}; }
    audio::Status stop() override { return {}; }
    audio::Status exit() override { return {}; }
    common::Result<audio::SourceState> state() override { return audio::SourceState::Started; }
    audio::ReadResult read() override {
        // The end of the frames is an empty frame, not an error.
        if (left_ == 0) return audio::MaybeFrame{};
        --left_;
        // Each frame is filled with the number of frames left after it: of 70, the first holds 69
        // and the last 0.
        std::vector<std::int16_t> samples(256, static_cast<std::int16_t>(left_));
        auto frame = audio::AudioFrame::with_timestamp(next_, std::move(samples));
        next_ += 16;
        return audio::MaybeFrame{frame};
    }
    // read() has no error path and does not wait, so value() is sound here and the timeout can be
    // ignored.
    audio::TimedReadResult read_timeout(std::chrono::nanoseconds) override { return read().value(); }

private:
    std::uint64_t next_;
    int left_;
};

// Plays nothing: records the requests, fails those whose id starts with
// "bad", and holds "slow" until released.
class FakePlayer final : public audio::Player {
public:
    // Runs on the player thread. The request is recorded before any waiting or failing, so a test
    // can see "slow" while it is still under way and "bad" although it fails.
    common::Result<void> play(std::unique_ptr<audio::ByteReader> wav, std::string_view request_id) override {
        // One read of at most 64 bytes is kept; the payloads in these tests are 4 and 7 bytes
        // long.
        std::vector<std::uint8_t> bytes(64);
        const auto n = wav->read_some(bytes).value();
        bytes.resize(n);
        std::unique_lock lock(mutex_);
        played_.emplace_back(request_id);
        payloads_.push_back(std::move(bytes));
        cv_.notify_all();
        // The wait gives up the mutex, so played() and release() can still be called meanwhile.
        if (request_id == "slow") cv_.wait(lock, [&] { return released_; });
        if (request_id.starts_with("bad")) return std::unexpected(common::Error("the device is gone"));
        return {};
    }
    // Tells that play() was entered with this id, not that it has returned. An id recorded earlier
    // counts at once; after ten seconds without it the result is false.
    bool wait_played(const std::string& id) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(10),
                            [&] { return std::find(played_.begin(), played_.end(), id) != played_.end(); });
    }
    // A test that plays "slow" has to call this, or the player thread stays in play() and nothing
    // queued behind it is answered. The flag is never cleared, so a later "slow" would not be
    // held.
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }
    // Returns a copy, since the player thread may append as soon as the lock is released.
    std::vector<std::string> played() {
        std::lock_guard lock(mutex_);
        return played_;
    }
    std::vector<std::vector<std::uint8_t>> payloads() {
        std::lock_guard lock(mutex_);
        return payloads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::string> played_;
    std::vector<std::vector<std::uint8_t>> payloads_;
    bool released_ = false;
};

// The broker is declared first because both connections need its address while they are built; it
// is also destroyed last, after the connections. Server and client have a connection each, so
// requests and answers really pass through the broker.
struct Bus {
    vokra::testing::Broker broker;
    std::unique_ptr<tavrin::ProtocolHandler> server = connect(broker.address());
    std::shared_ptr<tavrin::AudioServerBackendFacade> facade = server->audio_server_backend();
    std::unique_ptr<tavrin::ProtocolHandler> client_handler = connect(broker.address());
    std::unique_ptr<tavrin::AudioServerFacade> client = client_handler->audio_server();
};

}  // namespace

TEST(AudioServerHandlers, TogglesReachTheCaptureOnlyForItsOwnSite) {
    Bus bus;
    auto [toggles, commands] = common::unbounded<audio::SourceCommand>();
    // The replay source gets a command channel of its own, so that the test alone reads what the
    // handlers send into `toggles`.
    auto [unused_tx, unused_rx] = common::unbounded<audio::SourceCommand>();
    auto provider = audio::ReplaySource::create(std::make_unique<audio::DummySource>(256), std::move(unused_rx)).first;
    ASSERT_TRUE(register_audio_server_callbacks("kitchen", CaptureControl{std::move(toggles), provider}, nullptr,
                                                bus.facade));
    settle(*bus.server);

    // The callback compares site ids exactly: other case, a trailing space and an empty id are all
    // ignored. Of these eight messages only the second, sixth and eighth pass, giving Stop, Start,
    // Start.
    for (auto [site, on] : std::vector<std::pair<std::string, bool>>{
             {"garage", false}, {"kitchen", false}, {"Kitchen", true}, {"kitchen ", true}, {"", false},
             {"kitchen", true}, {"garage", true}, {"kitchen", true}}) {
        tavrin::SiteMessage message{site, std::string("session")};
        ASSERT_TRUE(on ? bus.client->publish_toggle_on(message) : bus.client->publish_toggle_off(message));
    }
    std::vector<audio::SourceCommand> received;
    for (int i = 0; i < 3; ++i) {
        auto command = commands.recv_timeout(std::chrono::seconds(10));
        ASSERT_TRUE(command) << "after " << i << " commands";
        received.push_back(*command);
    }
    // The repeated Start is expected too: toggles are passed on as they come, without comparing
    // them with the one before.
    EXPECT_EQ(received, (std::vector{audio::SourceCommand::Stop, audio::SourceCommand::Start,
                                     audio::SourceCommand::Start}));
    // Gives a toggle passed on by mistake the time to arrive, client side first, before the
    // channel is declared empty.
    settle(*bus.client_handler);
    settle(*bus.server);
    EXPECT_FALSE(commands.try_recv());
}

TEST(AudioServerHandlers, ReplayRequestsAreAnsweredOldestFirstWithTheCountStillToCome) {
    common::log::Capture logs("trace");
    Bus bus;
    // 70 frames 16 ms apart: the last second of them (63 frames) stays buffered.
    const std::uint64_t t0 = 1'700'000'000'000;
    auto [toggles, commands] = common::unbounded<audio::SourceCommand>();
    auto [provider, replay] = audio::ReplaySource::create(std::make_unique<StampedSource>(t0, 70), std::move(commands));
    // Reading through the replay source is what fills its buffer. All 70 frames are read before
    // registration and none later, so the buffer stays the same for every request.
    for (int i = 0; i < 70; ++i) ASSERT_TRUE(replay.read().value());

    Collector<tavrin::ReplayResponseMessage> responses;
    ASSERT_TRUE(bus.client->subscribe_replay_response("kitchen", responses.handler()));
    settle(*bus.client_handler);
    ASSERT_TRUE(register_audio_server_callbacks("kitchen", CaptureControl{std::move(toggles), provider}, nullptr,
                                                bus.facade));
    settle(*bus.server);

    // Sent with mosquitto_pub, as any other program would; the request's own
    // site id is not looked at.
    ASSERT_EQ(bus.broker.publish("tavrin/audioServer/kitchen/replayRequest",
                                 R"({"requestId":"tail","startAtMs":)" + std::to_string(t0 + 60 * 16) +
                                     R"(,"siteId":"elsewhere"})"),
              0);
    ASSERT_TRUE(bus.client->publish_replay_request({"all", 0, "kitchen"}));
    // Starts one step after the last frame, which is stamped t0 + 69 * 16, so it matches nothing
    // and brings no response.
    ASSERT_TRUE(bus.client->publish_replay_request({"none", static_cast<std::int64_t>(t0 + 70 * 16), "kitchen"}));
    ASSERT_TRUE(responses.wait_for(10 + 63));

    struct Expected {
        std::string id;
        std::size_t count;
        std::uint64_t first_stamp;
    };
    // Runs on across both requests, so the check also fails if frames of "tail" and "all" are
    // mixed.
    std::size_t at = 0;
    const auto all = responses.values();
    ASSERT_EQ(all.size(), 73u);
    // "tail" starts at frame 60 and gets frames 60 to 69. "all" starts at 0 and gets what is
    // buffered, frames 7 to 69, whose stamps span 62 * 16 = 992 ms.
    for (const Expected& e : {Expected{"tail", 10, t0 + 60 * 16}, Expected{"all", 63, t0 + 7 * 16}}) {
        for (std::size_t k = 0; k < e.count; ++k, ++at) {
            EXPECT_EQ(all[at].site_id, "kitchen");
            auto frame = audio::read_wav_frame(all[at].wav_frame);
            ASSERT_TRUE(frame);
            ASSERT_TRUE(frame->replay);
            EXPECT_EQ(frame->replay->request_id, e.id);
            // The count includes the frame that carries it: the first of ten says 10, the last
            // says 1. The trace line is written after the decrement and therefore ends at 0.
            EXPECT_EQ(frame->replay->rem_frames, e.count - k);
            EXPECT_EQ(frame->frame->timestamp(), e.first_stamp + 16 * k);
            EXPECT_EQ(frame->frame->sample_count(), 256u);
        }
    }
    ASSERT_TRUE(logs.contains("DEBUG:vokra_audio_server_tavrin: Replay request none, will replay 0 frames"));
    // The reply thread writes this after the job, possibly later than the last response, hence the
    // wait. A replay without frames goes through the queue and ends with this line as well.
    EXPECT_TRUE(logs.wait_for("DEBUG:vokra_audio_server_tavrin: Done replay request none"));
    EXPECT_TRUE(logs.contains("Replay request tail, will replay 10 frames"));
    EXPECT_TRUE(logs.contains("TRACE:vokra_audio_server_tavrin: Replay request all, still have 0 frames"));
    settle(*bus.client_handler);
    EXPECT_EQ(responses.size(), 73u);
}

TEST(AudioServerHandlers, HostileReplayRequestsAreBoundedAndTheirIdsEscapedInTheLog) {
    common::log::Capture logs("trace");
    Bus bus;
    const std::uint64_t t0 = 1'700'000'000'000;
    auto [toggles, commands] = common::unbounded<audio::SourceCommand>();
    auto [provider, replay] = audio::ReplaySource::create(std::make_unique<StampedSource>(t0, 70), std::move(commands));
    for (int i = 0; i < 70; ++i) ASSERT_TRUE(replay.read().value());
    Collector<tavrin::ReplayResponseMessage> responses;
    ASSERT_TRUE(bus.client->subscribe_replay_response("kitchen", responses.handler()));
    settle(*bus.client_handler);
    // Room for the bytes of ten frames, not for the whole buffer's 63.
    ASSERT_TRUE(register_audio_server_callbacks("kitchen", CaptureControl{std::move(toggles), provider}, nullptr,
                                                bus.facade, HandlerLimits{.queued_replay_bytes = 10'000}));
    settle(*bus.server);

    const std::string huge(100'000, 'x');  // would be copied into every frame
    const std::string forged = "id\x1b[2J\nERROR:forged line";
    // Refused by its length alone, before the buffer is read.
    ASSERT_TRUE(bus.client->publish_replay_request({huge, 0, "kitchen"}));
    // One byte over the limit, to pin the boundary.
    ASSERT_TRUE(bus.client->publish_replay_request({std::string(kMaxReplayRequestIdBytes + 1, 'y'), 0, "kitchen"}));
    // Needs 63 * (80 + 512 + 3) = 37485 bytes, more than the 10000 allowed, so the whole replay is
    // dropped, not cut short.
    ASSERT_TRUE(bus.client->publish_replay_request({"all", 0, "kitchen"}));
    // Needs 10 * (80 + 512 + 24) = 6160 bytes and fits, which also shows that the dropped "all"
    // left nothing booked in the budget.
    ASSERT_TRUE(bus.client->publish_replay_request({forged, static_cast<std::int64_t>(t0 + 60 * 16), "kitchen"}));
    ASSERT_TRUE(responses.wait_for(10));
    // Requests dropped in the callback never reach the reply thread, so this line can only belong
    // to the forged id.
    EXPECT_TRUE(logs.wait_for("Done replay request"));
    settle(*bus.client_handler);
    const auto all = responses.values();
    ASSERT_EQ(all.size(), 10u);
    for (const auto& r : all) {
        auto frame = audio::read_wav_frame(r.wav_frame);
        ASSERT_TRUE(frame && frame->replay);
        EXPECT_EQ(frame->replay->request_id, forged);  // the bus carries it as sent
    }
    EXPECT_TRUE(logs.contains("Dropping a replay request whose id is 100000 bytes long (at most 288)"));
    EXPECT_TRUE(logs.contains("Dropping a replay request whose id is 289 bytes long (at most 288)"));
    EXPECT_TRUE(logs.contains("Too many replay bytes waiting: dropping all"));
    // A raw string: the log holds a backslash and the letters after it, not the control
    // characters.
    EXPECT_TRUE(logs.contains(R"(Replay request id\u001b[2J\nERROR:forged line, will replay 10 frames)"));
    for (const auto& line : logs.lines()) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos);
        EXPECT_FALSE(line.starts_with("ERROR:forged"));
    }
}

TEST(AudioServerHandlers, PlayRequestsArePlayedInTurnFromABoundedQueueAndAnswered) {
    common::log::Capture logs("debug");
    Bus bus;
    auto player = std::make_shared<FakePlayer>();
    Collector<tavrin::PlayFinishedMessage> finished;
    ASSERT_TRUE(bus.client->subscribe_all_play_finished(finished.handler()));
    settle(*bus.client_handler);
    ASSERT_TRUE(register_audio_server_callbacks("kitchen", std::nullopt, player, bus.facade,
                                                HandlerLimits{.queued_plays = 1, .queued_replays = 1}));
    settle(*bus.server);

    const std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 1, 2, 3};
    ASSERT_TRUE(bus.client->publish_play_bytes({"slow", wav, "kitchen"}));
    // The player thread must have taken "slow" off the queue first; otherwise it would still fill
    // the single place and "bad" would be dropped.
    ASSERT_TRUE(player->wait_played("slow"));
    // "slow" is being played: one request may wait, the next is dropped.
    ASSERT_TRUE(bus.client->publish_play_bytes({"bad", wav, "kitchen"}));
    // Finds "bad" in the only place. A dropped request gets no playFinished, only the error line.
    ASSERT_TRUE(bus.client->publish_play_bytes({"extra", wav, "kitchen"}));
    ASSERT_TRUE(bus.client->publish_play_bytes({"other-site", wav, "garage"}));
    settle(*bus.client_handler);
    settle(*bus.server);
    EXPECT_TRUE(logs.contains("ERROR:vokra_audio_server_tavrin: Too many play requests waiting: dropping extra"));
    // Only now, after "extra" was turned away: released earlier, the player could have emptied the
    // queue in time to accept it.
    player->release();
    // Once "bad" is being played the place is free again for "ok".
    ASSERT_TRUE(player->wait_played("bad"));
    ASSERT_TRUE(bus.client->publish_play_bytes({"ok", wav, "kitchen"}));
    ASSERT_TRUE(finished.wait_for(3));

    EXPECT_EQ(player->played(), (std::vector<std::string>{"slow", "bad", "ok"}));
    EXPECT_EQ(player->payloads().front(), wav);
    // A sound that could not be played is answered too, its failure logged.
    const auto answers = finished.values();
    // Three answers for five requests: "extra" was dropped and "other-site" is for a site not
    // subscribed to. One thread plays and answers, so the order is that of the queue.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], (tavrin::PlayFinishedMessage{"slow", "kitchen"}));
    EXPECT_EQ(answers[1], (tavrin::PlayFinishedMessage{"bad", "kitchen"}));
    EXPECT_EQ(answers[2], (tavrin::PlayFinishedMessage{"ok", "kitchen"}));
    // No wait is needed, as the failure is logged before its playFinished is published.
    EXPECT_TRUE(logs.contains("ERROR:vokra_audio_server_tavrin: could not play bad\n -> caused by: the device is gone\n"));
}

// With playback disabled a play request is not played, but its requester
// still learns that it is over.
TEST(AudioServerHandlers, PlayRequestsAreAnsweredWhenPlaybackIsOff) {
    common::log::Capture logs("warn");
    Bus bus;
    Collector<tavrin::PlayFinishedMessage> finished;
    ASSERT_TRUE(bus.client->subscribe_all_play_finished(finished.handler()));
    settle(*bus.client_handler);
    auto [toggles, unused_commands] = common::unbounded<audio::SourceCommand>();
    auto [unused_tx, unused_rx] = common::unbounded<audio::SourceCommand>();
    auto provider = audio::ReplaySource::create(std::make_unique<audio::DummySource>(256), std::move(unused_rx)).first;
    // The capture control is what gets play requests subscribed here; with neither it nor a player
    // they would not be.
    ASSERT_TRUE(register_audio_server_callbacks("kitchen", CaptureControl{std::move(toggles), provider}, nullptr,
                                                bus.facade));
    settle(*bus.server);
    ASSERT_TRUE(bus.client->publish_play_bytes({"chime", {'R', 'I', 'F', 'F'}, "kitchen"}));
    ASSERT_TRUE(finished.wait_for(1));
    EXPECT_EQ(finished.values().at(0), (tavrin::PlayFinishedMessage{"chime", "kitchen"}));
    EXPECT_TRUE(logs.contains("Playback is disabled: chime is not played"));
}

// Having neither a player nor a capture control counts as success, not as an error.
TEST(AudioServerHandlers, NothingToServeSubscribesNothing) {
    Bus bus;
    EXPECT_TRUE(register_audio_server_callbacks("kitchen", std::nullopt, nullptr, bus.facade));
    // Each error is given its cause as second argument; the report goes from the outermost to the
    // innermost and ends with a line break.
    common::Error chain("outer", common::Error("middle", common::Error("inner")));
    EXPECT_EQ(error_report(chain), "outer\n -> caused by: middle\n -> caused by: inner\n");
}
