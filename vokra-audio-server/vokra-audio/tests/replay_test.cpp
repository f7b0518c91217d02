#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "audio_support.hpp"
#include "vokra/audio/replay.hpp"
#include "vokra/common/log.hpp"

using namespace vokra::audio;
using audio_test::frame_at;
using audio_test::ScriptedSource;
namespace common = vokra::common;

namespace {

struct Fixture {
    ScriptedSource* wrapped;
    common::Sender<SourceCommand> commands;
    ReplayProvider provider;
    ReplaySource source;
};

Fixture make(std::initializer_list<std::uint64_t> stamps = {}) {
    auto wrapped = std::make_unique<ScriptedSource>();
    for (auto ts : stamps) wrapped->reads.push_back(frame_at(ts));
    auto* raw = wrapped.get();
    auto [tx, rx] = common::unbounded<SourceCommand>();
    auto [provider, source] = ReplaySource::create(std::move(wrapped), std::move(rx));
    return Fixture{raw, std::move(tx), std::move(provider), std::move(source)};
}

std::vector<std::uint64_t> stamps(const std::vector<SharedFrame>& frames) {
    std::vector<std::uint64_t> out;
    for (const auto& f : frames) out.push_back(f->timestamp());
    return out;
}

std::vector<std::uint64_t> buffered(const Fixture& f) { return stamps(f.provider.frames_since(0).value()); }

}  // namespace

TEST(ReplaySource, KeepsExactlyTheLastSecond) {
    auto f = make({0, 500, 1000, 1001, 1001, 2100});
    auto read_and_check = [&](std::vector<std::uint64_t> expected) {
        auto r = f.source.read();
        ASSERT_TRUE(r && *r);
        EXPECT_EQ(buffered(f), expected);
    };
    read_and_check({0});
    read_and_check({0, 500});
    read_and_check({0, 500, 1000});  // exactly 1000 ms older stays
    read_and_check({500, 1000, 1001});
    read_and_check({500, 1000, 1001, 1001});
    read_and_check({2100});
    // A read without a frame records nothing.
    auto none = f.source.read();
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    EXPECT_EQ(buffered(f), std::vector<std::uint64_t>{2100});
}

TEST(ReplaySource, StaysBoundedWhenTheWallClockStepsBack) {
    auto f = make();
    for (std::uint64_t ts = 3'700'000; ts < 3'701'000; ts += 16) f.wrapped->reads.push_back(frame_at(ts));
    // The clock steps back by an hour, then runs on for 1.5 s.
    for (std::uint64_t ts = 100'000; ts < 101'500; ts += 16) f.wrapped->reads.push_back(frame_at(ts));
    while (!f.wrapped->reads.empty()) ASSERT_TRUE(f.source.read());
    auto kept = buffered(f);
    ASSERT_FALSE(kept.empty());
    EXPECT_LE(kept.size(), 1000u / 16 + 1);
    EXPECT_GE(kept.front(), 100'000u);
    EXPECT_GE(kept.front() + 1000, kept.back());
}

TEST(ReplayProvider, FramesSinceAStartTimeOldestFirst) {
    auto f = make({100, 200, 300});
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.source.read());
    EXPECT_EQ(stamps(f.provider.frames_since(0).value()), (std::vector<std::uint64_t>{100, 200, 300}));
    EXPECT_EQ(stamps(f.provider.frames_since(200).value()), (std::vector<std::uint64_t>{200, 300}));
    EXPECT_EQ(stamps(f.provider.frames_since(201).value()), std::vector<std::uint64_t>{300});
    EXPECT_TRUE(f.provider.frames_since(301).value().empty());
    // The provider hands out the recorded frames themselves, not copies.
    auto again = f.provider.frames_since(300).value();
    EXPECT_EQ(again.front().get(), f.provider.frames_since(300).value().front().get());
}

TEST(ReplaySource, StopEmptiesTheBufferAndExitKeepsIt) {
    auto f = make({100, 200});
    ASSERT_TRUE(f.source.read());
    ASSERT_TRUE(f.source.exit());
    EXPECT_EQ(f.wrapped->calls.back(), "stop");  // exit stops the wrapped source, never exits it
    EXPECT_EQ(f.wrapped->current, SourceState::Stopped);
    EXPECT_EQ(buffered(f), std::vector<std::uint64_t>{100});
    ASSERT_TRUE(f.source.start());
    ASSERT_TRUE(f.source.read());
    ASSERT_TRUE(f.source.stop());
    EXPECT_TRUE(buffered(f).empty());
}

TEST(ReplaySource, AppliesOneQueuedCommandPerOperationInOrder) {
    auto f = make({1, 2, 3, 4});
    ASSERT_TRUE(f.commands.send(SourceCommand::Exit));
    ASSERT_TRUE(f.commands.send(SourceCommand::Start));
    // state applies nothing.
    EXPECT_EQ(f.source.state().value(), SourceState::Started);
    EXPECT_TRUE(f.wrapped->calls.empty());
    ASSERT_TRUE(f.source.read());
    ASSERT_TRUE(f.source.read());
    ASSERT_TRUE(f.source.read());
    EXPECT_EQ(f.wrapped->calls, (std::vector<std::string>{"exit", "read", "start", "read", "read"}));
}

TEST(ReplaySource, AFailingCommandFailsThatReadOnly) {
    auto f = make({1, 2});
    f.wrapped->fail_start = true;
    ASSERT_TRUE(f.commands.send(SourceCommand::Start));
    auto r = f.source.read();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().display(), "start refused");
    auto next = f.source.read();
    ASSERT_TRUE(next && *next);
    EXPECT_EQ((**next)->timestamp(), 1u);
}

TEST(ReplaySource, AReadWhileStoppedByCommandWaitsForTheNextCommand) {
    auto f = make({1, 2, 3});
    ASSERT_TRUE(f.commands.send(SourceCommand::Stop));
    // The read waits for the next command; a start that comes before the
    // read begins to wait is taken the same way.
    std::promise<void> reading;
    std::thread toggler([tx = f.commands, started = reading.get_future()]() mutable {
        started.wait();
        (void)tx.send(SourceCommand::Start);
    });
    reading.set_value();
    auto r = f.source.read();
    toggler.join();
    ASSERT_TRUE(r && *r) << "a stop command must not end the audio";
    EXPECT_EQ(f.wrapped->calls, (std::vector<std::string>{"stop", "start", "read"}));

    // A timed read gives up with a timeout while no command comes.
    ASSERT_TRUE(f.commands.send(SourceCommand::Stop));
    auto timed = f.source.read_timeout(std::chrono::milliseconds(20));
    ASSERT_FALSE(timed);
    EXPECT_TRUE(timed.error().is_timeout());

    // Once nobody can send commands any more, the read ends without a frame.
    f.commands.reset();
    auto ended = f.source.read();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(*ended);
}

TEST(ReplaySource, StartLogsAndPassesWrappedErrorsThrough) {
    common::log::Capture capture;
    auto f = make();
    f.wrapped->reads.push_back(std::unexpected(common::Error("device gone")));
    ASSERT_TRUE(f.source.start());
    EXPECT_TRUE(capture.contains("INFO:vokra_audio::remote: Started from API"));
    auto r = f.source.read();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().display(), "device gone");
    f.wrapped->reads.push_back(std::unexpected(common::Error("device gone")));
    auto t = f.source.read_timeout(std::chrono::milliseconds(1));
    ASSERT_FALSE(t);
    EXPECT_EQ(t.error().display(), "an error occured: device gone");
}
