#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "vokra/audio/mike.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/wait.hpp"

using namespace vokra::audio;
using namespace std::chrono;
namespace common = vokra::common;

namespace {

using Body = std::function<void(common::Sender<CaptureMessage>&)>;

// A capture back end whose thread runs a script; the threads are joined
// when the source goes.
class ScriptedBackend final : public CaptureBackend {
public:
    explicit ScriptedBackend(std::vector<Body> bodies, std::shared_ptr<std::atomic<int>> released)
        : bodies_(std::move(bodies)), released_(std::move(released)) {}
    ~ScriptedBackend() override {
        for (auto& t : threads_) t.join();
    }
    std::string_view log_target() const override { return "vokra_audio_test::capture"; }
    std::string_view ready_text() const override { return "Test initialization looking good"; }
    Status spawn_capture(std::size_t, common::Sender<CaptureMessage> frames) override {
        if (next_ >= bodies_.size()) return std::unexpected(common::Error("no more captures"));
        threads_.emplace_back([body = bodies_[next_++], tx = std::move(frames), released = released_]() mutable {
            body(tx);
            ++*released;
        });
        return {};
    }

private:
    std::vector<Body> bodies_;
    std::shared_ptr<std::atomic<int>> released_;
    std::vector<std::thread> threads_;
    std::size_t next_ = 0;
};

CaptureMessage frame_of(std::int16_t value) { return std::vector<std::int16_t>(4, value); }

// Holds the device until the source lets go of it; a source that never does
// fails its test instead of hanging it.
void hold_until_released(common::Sender<CaptureMessage>& tx) {
    EXPECT_TRUE(vokra::testing::eventually([&] { return tx.is_disconnected(); }))
        << "the source never let go of the capture";
}

// Sends the given frames, then waits until the source lets go.
Body frames_then_hold(std::vector<std::int16_t> values) {
    return [values](common::Sender<CaptureMessage>& tx) {
        for (auto v : values) (void)tx.send(frame_of(v));
        hold_until_released(tx);
    };
}

struct Mike {
    std::shared_ptr<std::atomic<int>> released = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<MikeSource> source;
};

Mike make(std::vector<Body> bodies, MikeTimings timings = {100, milliseconds(10), milliseconds(200)}) {
    Mike m;
    m.source = std::make_unique<MikeSource>(4, std::make_unique<ScriptedBackend>(std::move(bodies), m.released), timings);
    return m;
}

std::int16_t first_sample(const ReadResult& r) { return (**r)->samples()[0]; }

}  // namespace

TEST(MikeSource, TheFirstFrameCompletesTheStartAndIsDiscarded) {
    auto m = make({frames_then_hold({1, 2, 3})});
    EXPECT_EQ(m.source->state().value(), SourceState::Stopped);
    ASSERT_TRUE(m.source->start());
    EXPECT_EQ(m.source->state().value(), SourceState::Started);
    auto r = m.source->read();
    ASSERT_TRUE(r && *r);
    EXPECT_EQ(first_sample(r), 2);
    EXPECT_EQ((**r)->sample_count(), 4u);
    auto t = m.source->read_timeout(seconds(1));
    ASSERT_TRUE(t && *t);
    EXPECT_EQ((**t)->samples()[0], 3);
    ASSERT_TRUE(m.source->stop());
    EXPECT_EQ(m.source->state().value(), SourceState::Stopped);
    EXPECT_TRUE(m.source->stop());
    auto stopped = m.source->read();
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().display(), "an error occured: Can not read a stopped source");
}

TEST(MikeSource, StartFailures) {
    struct Case {
        const char* what;
        Body body;
        std::string text;
    };
    const Case cases[] = {
        {"capture error", [](auto& tx) { (void)tx.send(std::unexpected(common::Error("ALSA function 'snd_pcm_open' failed"))); },
         "ALSA function 'snd_pcm_open' failed"},
        {"capture ended silently", [](auto&) {}, "failure to setup audio capture"},
        {"no frame within the handshake", [](auto& tx) { hold_until_released(tx); },
         "audio capture delivered no frame within 1000 ms; the device was released"},
    };
    for (const auto& c : cases) {
        auto m = make({c.body});
        auto r = m.source->start();
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error().display(), c.text) << c.what;
        EXPECT_EQ(m.source->state().value(), SourceState::Stopped) << c.what;
        m.source.reset();  // joins the capture thread: it has let go of the device
        EXPECT_EQ(*m.released, 1) << c.what;
    }
}

TEST(MikeSource, AFailedRestartKeepsTheRunningCapture) {
    auto m = make({frames_then_hold({1, 2, 3}), [](auto& tx) { (void)tx.send(std::unexpected(common::Error("busy"))); }});
    ASSERT_TRUE(m.source->start());
    ASSERT_FALSE(m.source->start());
    auto r = m.source->read();
    ASSERT_TRUE(r && *r);
    EXPECT_EQ(first_sample(r), 2);
}

TEST(MikeSource, ReadsEndingWithoutAFrameLeaveTheSourceStopped) {
    common::log::Capture capture;
    // The capture reports an error after one frame.
    auto failing = make({[](auto& tx) {
        (void)tx.send(frame_of(1));
        (void)tx.send(std::unexpected(common::Error("ALSA function 'snd_pcm_readi' failed")));
    }});
    ASSERT_TRUE(failing.source->start());
    auto err = failing.source->read_timeout(seconds(1));
    ASSERT_FALSE(err);
    EXPECT_EQ(err.error().debug_name(), "OtherError");
    EXPECT_EQ(err.error().display(), "an error occured: ALSA function 'snd_pcm_readi' failed");
    EXPECT_EQ(failing.source->state().value(), SourceState::Stopped);

    // The capture ends: no frame.
    auto ending = make({[](auto& tx) { (void)tx.send(frame_of(1)); }});
    ASSERT_TRUE(ending.source->start());
    auto none = ending.source->read();
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    EXPECT_EQ(ending.source->state().value(), SourceState::Stopped);

    // The capture lags: a timed read times out, an untimed one gives up.
    auto lagging = make({frames_then_hold({1}), frames_then_hold({1})});
    ASSERT_TRUE(lagging.source->start());
    auto timeout = lagging.source->read_timeout(milliseconds(0));
    ASSERT_FALSE(timeout);
    EXPECT_TRUE(timeout.error().is_timeout());
    EXPECT_EQ(lagging.source->state().value(), SourceState::Stopped);
    ASSERT_TRUE(lagging.source->start());
    const auto begin = steady_clock::now();
    auto gave_up = lagging.source->read();
    ASSERT_TRUE(gave_up);
    EXPECT_FALSE(*gave_up);
    EXPECT_GE(steady_clock::now() - begin, milliseconds(200));
    EXPECT_TRUE(capture.contains("ERROR:vokra_audio_test::capture: Mike capture lagging. Give up."));
    EXPECT_EQ(lagging.source->state().value(), SourceState::Stopped);
}

TEST(MikeSource, ExitIsAStopWithAnInformationLine) {
    common::log::Capture capture;
    auto m = make({frames_then_hold({1})});
    ASSERT_TRUE(m.source->start());
    ASSERT_TRUE(m.source->exit());
    EXPECT_EQ(m.source->state().value(), SourceState::Stopped);
    EXPECT_TRUE(capture.contains("INFO:vokra_audio_test::capture: Portaudio mike never exits, translating to stop()."));
    m.source.reset();
    EXPECT_EQ(*m.released, 1);
}
