#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vokra/audio_server/hijack_server.hpp"
#include "vokra/broadcast_tcp_server/net.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/net.hpp"
#include "vokra/testing/wait.hpp"

using namespace vokra;
using namespace vokra::audio_server;
using vokra::broadcast_tcp_server::bind_tcp_listener;
using namespace std::chrono_literals;

namespace {

using vokra::testing::eventually;
using vokra::testing::connect_to;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::vector<std::uint8_t> wav(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    put32(out, 36 + data_bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, data_bytes);
    for (auto s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

void send_bytes(int fd, const std::vector<std::uint8_t>& bytes) {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

// What the server wrote before it closed the connection (a reset when it
// left bytes unread), or nothing when it kept the connection open.
std::optional<std::string> answer_until_closed(int fd) {
    timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string answer;
    for (;;) {
        char buffer[512];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            answer.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0 || errno == ECONNRESET) return answer;
        return std::nullopt;
    }
}
bool closed_by_server(int fd) { return answer_until_closed(fd).has_value(); }

}  // namespace

TEST(HijackServer, AcceptsGoodStreamsAndTurnsAwayBadOrSilentOnes) {
    common::log::Capture logs("debug");
    auto listener = bind_tcp_listener("127.0.0.1:0");
    ASSERT_TRUE(listener);
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(*listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const auto port = ntohs(addr.sin_port);
    const std::string address = "127.0.0.1:" + std::to_string(port);

    auto [streams, received] = common::unbounded<audio::WavSource>();
    auto [refusals, refused] = common::unbounded<std::string>();
    std::thread server([&, l = *listener, streams = std::move(streams), refusals]() mutable {
        run_hijack_server(l, address, 4, std::move(streams), audio::StreamTimeLimits{300ms, 1s},
                          [refusals](const std::string& why) mutable { (void)refusals.send(why); });
    });

    // A client that sends nothing holds the server only until the header's
    // time limit; the client behind it is served afterwards.
    const int silent = connect_to(port);
    const int good = connect_to(port);
    send_bytes(good, wav(16000, 1, {1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(closed_by_server(silent));
    // Whoever waits for the audio is told why the silent client was refused.
    auto silent_refusal = refused.recv_timeout(10s);
    ASSERT_TRUE(silent_refusal);
    EXPECT_FALSE(silent_refusal->empty());
    auto source = received.recv_timeout(10s);
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->start());
    auto first = source->read();
    ASSERT_TRUE(first && *first);
    EXPECT_EQ(std::vector<std::int16_t>((**first)->samples().begin(), (**first)->samples().end()),
              (std::vector<std::int16_t>{1, 2, 3, 4}));

    // Other formats are refused and their connection closed, the client
    // told why on it; audio sent after the header does not hide the answer.
    std::vector<std::int16_t> second(16000, 7);
    for (auto bad : {wav(44100, 1, second), wav(16000, 2, {1, 2})}) {
        const int fd = connect_to(port);
        send_bytes(fd, bad);
        auto answer = answer_until_closed(fd);
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->starts_with("refused: Expected wav in form: ")) << *answer;
        EXPECT_NE(answer->find(" got: "), std::string::npos) << *answer;
        EXPECT_TRUE(answer->ends_with("\n")) << *answer;
        // The same reason as the client's line, told by the time it is sent.
        auto told = refused.recv_timeout(0ms);
        ASSERT_TRUE(told);
        EXPECT_EQ("refused: " + *told + "\n", *answer);
        ::close(fd);
    }
    // The good stream was nobody's failure.
    EXPECT_FALSE(refused.try_recv());
    auto count = [&](auto predicate) {
        const auto lines = logs.lines();
        return std::count_if(lines.begin(), lines.end(), predicate);
    };
    auto refusal = [](const std::string& l) {
        return l.starts_with("ERROR:vokra_audio_server_cli: Failed to hijack channel: Expected wav in form: ") &&
               l.find(" got: ") != std::string::npos;
    };
    // The line is written once the connection is closed.
    EXPECT_TRUE(eventually([&] { return count(refusal) == 2; }));
    EXPECT_TRUE(logs.contains("got: 44100 Hz"));
    EXPECT_GE(count([&](const std::string& l) {
                  return l == "DEBUG:vokra_audio_server_cli: Hijack server ready on " + address;
              }),
              4);
    EXPECT_TRUE(logs.contains("DEBUG:vokra_audio_server_cli: Succesfully hijacked"));
    // The two refusals and the silent client.
    EXPECT_EQ(count([](const std::string& l) { return l.find("Failed to hijack channel: ") != std::string::npos; }), 3);

    // With the feeder gone, a good stream is refused too.
    received.close();
    const int late = connect_to(port);
    send_bytes(late, wav(16000, 1, {7, 8}));
    EXPECT_TRUE(closed_by_server(late));
    EXPECT_TRUE(eventually([&] { return logs.contains("Failed to hijack channel: sending on a closed channel"); }));

    // A listening socket that no longer works ends the server instead of
    // failing in a loop.
    ::shutdown(*listener, SHUT_RDWR);
    server.join();
    for (int fd : {silent, good, late}) ::close(fd);
}

TEST(HijackServer, ACrowdOfIdleClientsDoesNotKeepOutARealOne) {
    common::log::Capture logs("debug");
    auto listener = bind_tcp_listener("127.0.0.1:0");
    ASSERT_TRUE(listener);
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(*listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const auto port = ntohs(addr.sin_port);
    auto [streams, received] = common::unbounded<audio::WavSource>();
    // A header time limit far beyond the test: only concurrent reading, or
    // dropping the oldest idle client, lets the real one in.
    std::thread server([&, l = *listener, streams = std::move(streams)]() mutable {
        run_hijack_server(l, "test", 4, std::move(streams), audio::StreamTimeLimits{10min, 1s});
    });
    std::vector<int> idle;
    for (std::size_t i = 0; i < 3 * kMaxPendingHijackHeaders; ++i) idle.push_back(connect_to(port));
    const int good = connect_to(port);
    send_bytes(good, wav(16000, 1, {1, 2, 3, 4}));
    auto source = received.recv_timeout(5s);
    ASSERT_TRUE(source) << "the real client waited behind the idle ones";
    // Past the limit the oldest idle clients were shut down.
    EXPECT_TRUE(closed_by_server(idle.front()));
    ::shutdown(*listener, SHUT_RDWR);
    server.join();
    for (int fd : idle) ::close(fd);
    ::close(good);
}
