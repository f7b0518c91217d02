#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "vokra/audio/wav_frame.hpp"
#include "vokra/broadcast_tcp_server/net.hpp"
#include "vokra/broadcast_tcp_server/tcp_broadcast.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/net.hpp"
#include "vokra/testing/wait.hpp"

using namespace vokra;
using namespace vokra::broadcast_tcp_server;
using namespace std::chrono_literals;

namespace {

using vokra::testing::eventually;
using vokra::testing::connect_to;

// Frames stamped 1, 2, 3, ... (256 samples each, first sample = stamp), at
// most one per `pace`; no frame once `limit` frames were read.
class CountingSource final : public audio::Source {
public:
    CountingSource(std::chrono::microseconds pace, std::uint64_t limit) : pace_(pace), limit_(limit) {}
    audio::Status start() override { return {}; }
    audio::Status stop() override { return {}; }
    audio::Status exit() override { return {}; }
    vokra::common::Result<audio::SourceState> state() override { return audio::SourceState::Started; }
    audio::ReadResult read() override {
        if (next_ > limit_) return audio::MaybeFrame{};
        std::this_thread::sleep_for(pace_);
        std::vector<std::int16_t> samples(256, 0);
        samples[0] = static_cast<std::int16_t>(next_);
        return audio::MaybeFrame{audio::AudioFrame::with_timestamp(next_++, std::move(samples))};
    }
    audio::TimedReadResult read_timeout(std::chrono::nanoseconds) override { return audio::MaybeFrame{}; }

private:
    std::chrono::microseconds pace_;
    std::uint64_t limit_;
    std::uint64_t next_ = 1;
};

std::uint16_t port_of(int listener) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// Reads n WAV frames cut from the stream by their RIFF size alone.
std::vector<audio::WavFrame> read_frames(int fd, std::size_t n) {
    std::vector<audio::WavFrame> frames;
    std::vector<std::uint8_t> buffer;
    std::uint8_t chunk[4096];
    while (frames.size() < n) {
        if (buffer.size() >= 12) {
            auto length = audio::wav_frame_length(buffer);
            EXPECT_TRUE(length);
            if (!length) return frames;
            if (buffer.size() >= *length) {
                EXPECT_EQ(std::memcmp(buffer.data(), "RIFF", 4), 0);
                EXPECT_EQ(*length, 572u);
                auto frame = audio::read_wav_frame(std::span(buffer).first(*length));
                EXPECT_TRUE(frame);
                if (!frame) return frames;
                EXPECT_FALSE(frame->replay);
                frames.push_back(std::move(*frame));
                buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*length));
                continue;
            }
        }
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) break;
        buffer.insert(buffer.end(), chunk, chunk + got);
    }
    return frames;
}

void expect_consecutive(const std::vector<audio::WavFrame>& frames) {
    for (std::size_t i = 1; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].frame->timestamp(), frames[i - 1].frame->timestamp() + 1) << "at " << i;
        ASSERT_EQ(frames[i].frame->samples()[0], static_cast<std::int16_t>(frames[i].frame->timestamp()));
    }
}

}  // namespace

TEST(TcpBroadcast, ClientsGetTheSameFramesBackToBackFromTheirRegistrationOn) {
    auto listener = bind_tcp_listener("127.0.0.1:0");
    ASSERT_TRUE(listener) << listener.error().display();
    const auto port = port_of(*listener);
    std::thread([l = *listener] {
        (void)serve_tcp_listener(std::make_unique<CountingSource>(2ms, 1u << 30), l, client_queue_capacity(256));
    }).detach();

    const int a = connect_to(port);
    const int b = connect_to(port);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    auto from_a = read_frames(a, 40);
    auto from_b = read_frames(b, 40);
    ASSERT_EQ(from_a.size(), 40u);
    ASSERT_EQ(from_b.size(), 40u);
    expect_consecutive(from_a);
    expect_consecutive(from_b);
    // Both were registered before the same frame at the latest: one of them
    // may have started a frame earlier, then they agree.
    const auto first_a = from_a.front().frame->timestamp();
    const auto first_b = from_b.front().frame->timestamp();
    const auto common_start = std::max(first_a, first_b);
    EXPECT_LE(common_start - std::min(first_a, first_b), 40u);

    const int late = connect_to(port);
    auto from_late = read_frames(late, 5);
    ASSERT_EQ(from_late.size(), 5u);
    EXPECT_GT(from_late.front().frame->timestamp(), from_a.back().frame->timestamp());
    for (int fd : {a, b, late}) ::close(fd);
}

// Each client costs a thread: beyond the cap a new connection is closed at
// once, and the clients already served keep their frames.
TEST(TcpBroadcast, ClientsBeyondTheCapAreClosedAndTheOthersServed) {
    auto listener = bind_tcp_listener("127.0.0.1:0");
    ASSERT_TRUE(listener) << listener.error().display();
    const auto port = port_of(*listener);
    std::thread([l = *listener] {
        (void)serve_tcp_listener(std::make_unique<CountingSource>(10ms, 1u << 30), l, client_queue_capacity(256));
    }).detach();
    common::log::Capture log("warn");
    std::vector<int> served;
    for (std::size_t i = 0; i < kMaxTcpClients; ++i) {
        served.push_back(connect_to(port));
        ASSERT_GE(served.back(), 0);
        ASSERT_EQ(read_frames(served.back(), 1).size(), 1u) << "client " << i;  // registered
    }
    const int extra = connect_to(port);
    ASSERT_GE(extra, 0);
    EXPECT_TRUE(read_frames(extra, 1).empty());  // closed without a frame
    EXPECT_TRUE(log.contains("clients are served already: closing"));
    for (int fd : served) {
        auto frames = read_frames(fd, 3);
        EXPECT_EQ(frames.size(), 3u);
        ::close(fd);
    }
    ::close(extra);
}

TEST(TcpBroadcast, AStalledClientIsDisconnectedWhileTheOthersKeepEveryFrame) {
    common::log::Capture logs("debug");
    auto [registrations, receiver] = common::unbounded<Registration>();
    std::atomic<bool> ended = false;
    std::thread broadcaster([&, receiver = std::move(receiver)]() mutable {
        (void)run_tcp_broadcaster(std::make_unique<CountingSource>(200us, 4000), std::move(receiver), 1000);
        ended = true;
    });

    // The stalled client never reads: with tiny socket buffers its handler
    // blocks in send at once and its queue fills.
    int stalled[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, stalled), 0);
    const int small = 4096;
    ::setsockopt(stalled[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ::setsockopt(stalled[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    int healthy[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, healthy), 0);
    ASSERT_TRUE(registrations.send(std::make_shared<Connection>(stalled[0])));
    ASSERT_TRUE(registrations.send(std::make_shared<Connection>(healthy[0])));

    auto frames = read_frames(healthy[1], 4000);
    // Every frame read after the registrations reaches the healthy client, in
    // order, up to the source's last (how many came before the registrations
    // depends on the machine).
    EXPECT_FALSE(frames.empty());
    if (!frames.empty()) {
        EXPECT_EQ(frames.back().frame->timestamp(), 4000u);
    }
    expect_consecutive(frames);
    EXPECT_TRUE(logs.contains("frames behind: disconnecting it"));
    broadcaster.join();
    EXPECT_TRUE(ended);

    // The stalled client's connection was shut down: after what the socket
    // buffers held, it reads the end of the stream.
    std::uint8_t sink[4096];
    ssize_t got = 0;
    std::size_t total = 0;
    while ((got = ::recv(stalled[1], sink, sizeof sink, 0)) > 0) total += static_cast<std::size_t>(got);
    EXPECT_EQ(got, 0);
    EXPECT_LT(total, 4000u * 572u / 2);
    EXPECT_TRUE(eventually([&] {
        auto lines = logs.lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                   return l.find("Thread handler for ") != std::string::npos;
               }) == 2;
    }));
    ::close(stalled[1]);
    ::close(healthy[1]);
}

TEST(TcpBroadcast, EndingReasonsOfTheBroadcasterAndItsHandlers) {
    common::log::Capture logs("info");
    {
        // The source closes: handlers write what they have, then end.
        auto [registrations, receiver] = common::unbounded<Registration>();
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        ASSERT_TRUE(registrations.send(std::make_shared<Connection>(pair[0])));
        auto ended = run_tcp_broadcaster(std::make_unique<CountingSource>(0us, 3), std::move(receiver), 8);
        EXPECT_EQ(ended.display(), "Source stopped. Bailing out.");
        EXPECT_EQ(read_frames(pair[1], 10).size(), 3u);  // then the end of the stream
        EXPECT_TRUE(eventually([&] { return logs.contains("closing (receiving on a closed channel)"); }));
        ::close(pair[1]);
    }
    {
        auto [registrations, receiver] = common::unbounded<Registration>();
        registrations.reset();
        auto ended = run_tcp_broadcaster(std::make_unique<CountingSource>(0us, 3), std::move(receiver), 8);
        EXPECT_EQ(ended.display(), "Broadcaster's registration channel is disconnected");
    }
    {
        // A client that hangs up ends its own handler with the send error.
        auto [registrations, receiver] = common::unbounded<Registration>();
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        ::close(pair[1]);
        ASSERT_TRUE(registrations.send(std::make_shared<Connection>(pair[0])));
        (void)run_tcp_broadcaster(std::make_unique<CountingSource>(1ms, 50), std::move(receiver), 64);
        EXPECT_TRUE(eventually([&] { return logs.contains("closing (send failed: Broken pipe"); }));
    }
}

TEST(TcpBroadcast, ListenerBindingAndAcceptErrors) {
    auto taken = bind_tcp_listener("127.0.0.1:0");
    ASSERT_TRUE(taken);
    auto again = bind_tcp_listener("127.0.0.1:" + std::to_string(port_of(*taken)));
    ASSERT_FALSE(again);
    EXPECT_NE(again.error().display().find("Address already in use"), std::string::npos) << again.error().display();
    EXPECT_FALSE(bind_tcp_listener("no-port"));
    EXPECT_FALSE(bind_tcp_listener("host.invalid:1"));
    ::close(*taken);

    for (int passing : {ECONNABORTED, EMFILE, ENFILE, ENOBUFS, ENOMEM, EPROTO, EINTR, EPERM})
        EXPECT_TRUE(is_transient_accept_error(passing)) << passing;
    for (int lasting : {EBADF, EINVAL, ENOTSOCK, EFAULT}) EXPECT_FALSE(is_transient_accept_error(lasting)) << lasting;
}

TEST(TcpBroadcast, PassingAcceptFailuresAreSurvivedAndLastingOnesEndTheServer) {
    common::log::Capture logs("info");
    auto listener = bind_tcp_listener("127.0.0.1:0");
    ASSERT_TRUE(listener);
    const auto port = port_of(*listener);

    // The first accepts fail as a busy system makes them fail; then real
    // accepts; then the listening socket breaks for good.
    std::atomic<int> calls = 0;
    std::atomic<bool> client_served = false;
    Acceptor flaky = [&](int l) -> vokra::common::Result<std::shared_ptr<Connection>, IoError> {
        switch (calls++) {
            case 0: return std::unexpected(IoError("accept failed", ECONNABORTED));
            case 1: return std::unexpected(IoError("accept failed", EMFILE));
            case 2: return accept_connection(l);
            default:
                (void)vokra::testing::eventually([&] { return client_served.load(); }, 10s, 1ms);
                return std::unexpected(IoError("accept failed", EBADF));
        }
    };
    std::optional<vokra::common::Result<void>> ended;
    std::thread server([&, l = *listener] {
        ended = serve_tcp_listener(std::make_unique<CountingSource>(2ms, 1u << 30), l, 64, flaky);
    });
    const int client = connect_to(port);
    EXPECT_EQ(read_frames(client, 3).size(), 3u);
    client_served = true;
    server.join();
    ASSERT_TRUE(ended && !*ended);
    EXPECT_EQ(ended->error().display(), "accept failed: Bad file descriptor (os error 9)");
    EXPECT_TRUE(logs.contains("WARN:vokra_broadcast_tcp_server: Accepting a connection failed, going on: accept "
                              "failed: Software caused connection abort"));
    EXPECT_TRUE(logs.contains("Too many open files"));
    EXPECT_TRUE(logs.contains("INFO:vokra_broadcast_tcp_server: Incoming connection: local 127.0.0.1:"));
    ::close(client);
}
