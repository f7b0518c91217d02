/*
 * Runs TcpSource against a real loopback listener and checks how frames are cut, dropped or
 * refused. StreamServer accepts connections on its own thread and writes the byte chunks a test
 * queues, which lets the test decide where sends split and when the connection closes. create()
 * makes a trial connection of its own, so the server meets that one before the one start() opens,
 * and it carries a chunk taken in between over to the next connection.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "client_support.hpp"
#include "vokra/audio/client/tcp_source.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/wait.hpp"

namespace {

using namespace vokra::audio::client;
using client_test::custom_frame;
using client_test::server_frame;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// A listener on 127.0.0.1 whose connections are served, one after the
// other, with the chunks of bytes the test queues (an empty chunk closes the
// connection being served; a connection its client closes is left).
class StreamServer {
public:
    StreamServer() {
        auto [tx, rx] = vokra::common::unbounded<Bytes>();
        chunks_tx_ = std::move(tx);
        chunks_rx_ = std::move(rx);
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // sin_port stays 0, so the kernel picks a free port, which getsockname() reads back for
        // address().
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 8);
        thread_ = std::thread([this] { serve(); });
    }
    // The flag is set first, so serve() leaves its loops once woken: shutdown() ends a blocked
    // accept(), and a wait for a chunk lasts about 20 ms. The descriptor is closed only after the
    // join, when the thread can no longer use it.
    ~StreamServer() {
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    StreamServer(const StreamServer&) = delete;
    StreamServer& operator=(const StreamServer&) = delete;

    SocketAddress address() const { return *resolve_socket_address("127.0.0.1:" + std::to_string(port_)); }
    void send(Bytes bytes) { (void)chunks_tx_.send(std::move(bytes)); }
    int accepted() const { return accepted_; }

private:
    // Peeks without blocking or consuming: recv() gives 0 once the client has closed, and -1 while
    // the connection is open but silent.
    static bool closed_by_client(int c) {
        char b;
        return ::recv(c, &b, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
    }
    void serve() {
        std::optional<Bytes> carry;  // taken while a closed connection was being served
        while (!stopping_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            ++accepted_;
            while (!stopping_) {
                // A chunk carried over from the previous connection goes out before newer ones,
                // which keeps the queued order.
                std::optional<Bytes> chunk = std::exchange(carry, std::nullopt);
                if (!chunk) {
                    if (auto next = chunks_rx_.recv_timeout(20ms)) chunk = std::move(*next);
                }
                // Checked after the wait, because the client may close during it. A frame queued
                // right after start(), for example, can be taken while the trial connection of
                // create() is still being served; writing it there would lose it.
                if (closed_by_client(c)) {
                    // Bytes go to the next connection; a close is already done.
                    if (chunk && !chunk->empty()) carry = std::move(chunk);
                    break;
                }
                if (!chunk) continue;
                if (chunk->empty()) break;
                (void)::send(c, chunk->data(), chunk->size(), MSG_NOSIGNAL);
            }
            ::close(c);
        }
    }
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<int> accepted_{0};
    std::atomic<bool> stopping_{false};
    vokra::common::Sender<Bytes> chunks_tx_;
    vokra::common::Receiver<Bytes> chunks_rx_;
    std::thread thread_;
};

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Gives 0 when no frame came, so a failed read is recorded as a test failure instead of
// dereferencing an absent frame.
std::uint64_t stamp_of(const vokra::audio::ReadResult& r) {
    EXPECT_TRUE(r && *r) << (r ? "no frame" : r.error().display());
    return r && *r ? (**r)->timestamp() : 0;
}

TEST(TcpSource, CreationProbesTheServerAndFailsWhenNothingListens) {
    std::optional<SocketAddress> gone;
    {
        StreamServer server;
        gone = server.address();
        auto source = TcpSource::create(server.address());
        ASSERT_TRUE(source) << source.error().display();
        EXPECT_EQ(*source->state(), vokra::audio::SourceState::Stopped);
        // connect() can succeed from the listen backlog before serve() has accepted, so the count
        // has to be waited for.
        EXPECT_TRUE(vokra::testing::eventually([&] { return server.accepted() > 0; }));
        EXPECT_EQ(server.accepted(), 1);
        auto r = source->read();
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message(), "Attempt to read an unstarted connection");
    }
    // The server's destructor has closed the listener by now, so the trial connection fails.
    EXPECT_FALSE(TcpSource::create(*gone));
}

TEST(TcpSource, FramesAreCutFromTheStreamWhateverTheReceives) {
    StreamServer server;
    auto source = TcpSource::create(server.address());
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->start());
    const Bytes third = server_frame(3, std::vector<std::int16_t>(256, 3));
    // Two frames in one send, then a frame split over two sends.
    server.send(concat({server_frame(1, {1, 1}), server_frame(2, {2})}));
    // 30 bytes cover the 12 that give the frame's length but not its 256 samples, so the timed
    // read below runs out while these bytes stay buffered for the rest to complete.
    server.send(Bytes(third.begin(), third.begin() + 30));
    EXPECT_EQ(stamp_of(source->read()), 1u);
    EXPECT_EQ(stamp_of(source->read()), 2u);
    auto silent = source->read_timeout(16ms);
    ASSERT_FALSE(silent);
    EXPECT_TRUE(silent.error().is_timeout());
    server.send(Bytes(third.begin() + 30, third.end()));
    EXPECT_EQ(stamp_of(source->read()), 3u);

    // A frame that cannot be read is skipped; the stream goes on.
    Bytes unreadable = server_frame(0, {0});
    // The first 12 bytes stay intact, so the frame's length is still known and the reader can step
    // over it to frame 4.
    unreadable[12] = 'X';  // its "fmt " chunk is gone: "missing fmt chunk"
    server.send(concat({unreadable, server_frame(4, {4})}));
    // Parsing happens inside the read() below, so a capture made after the send still sees the
    // warning.
    client_test::Capture log;
    EXPECT_EQ(stamp_of(source->read()), 4u);
    EXPECT_TRUE(log.contains("Dropping a malformed audio frame"));

    // The server closes the connection: no frame, and the source is stopped.
    server.send({});
    auto end = source->read();
    ASSERT_TRUE(end);
    EXPECT_FALSE(*end);
    EXPECT_EQ(*source->state(), vokra::audio::SourceState::Stopped);
}

TEST(TcpSource, AnUnframedStreamOrAnotherFormatFailsUntilRestarted) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string text;
    };
    Bytes huge = server_frame(1, {1});
    // Bytes 4 to 7 hold the RIFF size, lowest byte first, so they now read 0x7F7F7FF0, or
    // 2139062256. The body never arrives: the length alone must cause the error.
    huge[4] = 0xF0;
    huge[5] = huge[6] = huge[7] = 0x7F;  // a frame of 2 GB
    const std::vector<Case> cases = {
        {"no RIFF", Bytes(40, 'x'), "Ill-formed WAVE file: no RIFF tag found"},
        {"beyond the size limit", huge, "beyond the limit"},
        {"44.1 kHz", custom_frame(1, 1, 44100, 16, Bytes(4, 0)), "Expected wav in form: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamServer server;
        auto source = TcpSource::create(server.address());
        ASSERT_TRUE(source && source->start());
        server.send(c.bytes);
        // The second read fails with the same text because the refused bytes stay at the front of
        // the buffer.
        for (int i = 0; i < 2; ++i) {
            auto r = source->read();
            ASSERT_FALSE(r);
            EXPECT_NE(r.error().display().find(c.text), std::string::npos) << r.error().display();
        }
        server.send({});
        // No stop() is needed: start() replaces the connection and clears the refused bytes, so
        // frame 9 is cut from an empty buffer.
        ASSERT_TRUE(source->start());
        server.send(server_frame(9, {9}));
        EXPECT_EQ(stamp_of(source->read()), 9u);
    }
}

}  // namespace
