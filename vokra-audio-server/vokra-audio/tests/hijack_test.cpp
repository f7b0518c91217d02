#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "audio_support.hpp"
#include "vokra/audio/hijack.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/log.hpp"

using namespace vokra::audio;
using namespace std::chrono;
using audio_test::frame_at;
using audio_test::ScriptedSource;
using audio_test::TempDir;
namespace common = vokra::common;

namespace {

// A listener on 127.0.0.1 with a free port; each connect() gives the client's
// socket and the accepted one.
class Loopback {
public:
    Loopback() {
        listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 8) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        socklen_t len = sizeof addr;
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        addr_ = addr;
    }
    ~Loopback() { ::close(listen_fd_); }

    // {client, server}
    std::pair<int, int> connect() {
        const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(client, reinterpret_cast<const sockaddr*>(&addr_), sizeof addr_) != 0)
            throw std::runtime_error("cannot connect");
        const int server = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        return {client, server};
    }

private:
    int listen_fd_;
    sockaddr_in addr_{};
};

void send_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

// True once the peer has closed the connection (waits up to a second).
bool peer_closed(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) return false;
    char c;
    // A close with unread data in the receive buffer resets the connection.
    const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

std::vector<std::uint8_t> wav_of(std::size_t samples, std::int16_t value) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(frame_to_wav(bytes, *AudioFrame::with_timestamp(1, std::vector<std::int16_t>(samples, value))));
    return bytes;
}

struct Hijack {
    std::shared_ptr<HijackSlot> slot = std::make_shared<HijackSlot>();
    ScriptedSource* wrapped = nullptr;
    std::unique_ptr<HijackableSource> source;

    Hijack() {
        auto w = std::make_unique<ScriptedSource>();
        wrapped = w.get();
        for (std::uint64_t i = 0; i < 64; ++i) wrapped->reads.push_back(frame_at(1000 + i, 256));
        source = std::make_unique<HijackableSource>(std::move(w), slot);
    }

    // Opens the client's WAV stream on the accepted socket and installs it.
    void install(int server_fd, StreamTimeLimits limits = {}) {
        auto stream = open_wav_stream(server_fd, 256, limits);
        ASSERT_TRUE(stream) << stream.error().display();
        slot->install(std::move(*stream));
    }

    // Size of the next frame, and whether it came from the wrapped source.
    std::pair<std::size_t, bool> next() {
        auto r = source->read();
        EXPECT_TRUE(r && *r);
        if (!r || !*r) return {0, false};
        const auto& f = **r;
        return {f->sample_count(), f->timestamp() >= 1000 && f->timestamp() < 2000};
    }
};

}  // namespace

TEST(HijackableSource, AStreamReplacesTheWrappedFramesWhileItLasts) {
    TempDir dir;
    auto wav = audio_test::read_file(audio_test::sox_tone(dir, "tone.wav", 600));
    Loopback net;
    auto [client, server] = net.connect();
    send_all(client, wav);
    Hijack h;
    h.install(server);
    EXPECT_EQ(h.next(), std::make_pair(std::size_t{256}, false));
    EXPECT_EQ(h.next(), std::make_pair(std::size_t{256}, false));
    EXPECT_EQ(h.next(), std::make_pair(std::size_t{88}, false));
    EXPECT_TRUE(h.slot->occupied());
    // Exhausted: the wrapped frames flow again and the connection is closed.
    EXPECT_EQ(h.next(), std::make_pair(std::size_t{256}, true));
    EXPECT_FALSE(h.slot->occupied());
    EXPECT_TRUE(peer_closed(client));
    // The wrapped source was read on every call.
    EXPECT_EQ(std::count(h.wrapped->calls.begin(), h.wrapped->calls.end(), "read"), 4);
    ::close(client);
}

TEST(HijackableSource, ANewConnectionReplacesTheCurrentHijack) {
    Loopback net;
    auto [first_client, first_server] = net.connect();
    auto [second_client, second_server] = net.connect();
    send_all(first_client, wav_of(1000, 1));
    send_all(second_client, wav_of(300, 2));
    Hijack h;
    h.install(first_server);
    auto a = h.source->read();
    ASSERT_TRUE(a && *a);
    EXPECT_EQ((**a)->samples()[0], 1);
    h.install(second_server);
    EXPECT_TRUE(peer_closed(first_client));
    auto b = h.source->read();
    ASSERT_TRUE(b && *b);
    EXPECT_EQ((**b)->samples()[0], 2);
    ::close(first_client);
    ::close(second_client);
}

TEST(HijackableSource, AnEmptyStreamIsRemovedByTheNextRead) {
    Loopback net;
    auto [client, server] = net.connect();
    send_all(client, wav_of(0, 0));
    Hijack h;
    h.install(server);
    EXPECT_TRUE(h.slot->occupied());
    EXPECT_EQ(h.next(), std::make_pair(std::size_t{256}, true));
    EXPECT_FALSE(h.slot->occupied());
    ::close(client);
}

TEST(HijackableSource, AFailingClientEndsItsOwnHijackOnly) {
    struct Case {
        const char* what;
        std::function<void(int client)> misbehave;
    };
    const Case cases[] = {
        // Announces 600 samples, sends 300 and closes.
        {"closes early", [](int client) {
             auto wav = wav_of(600, 5);
             send_all(client, std::span(wav).first(wav.size() - 600));
             ::shutdown(client, SHUT_WR);
         }},
        // Announces 600 samples, sends 300 and goes silent.
        {"goes silent", [](int client) {
             auto wav = wav_of(600, 5);
             send_all(client, std::span(wav).first(wav.size() - 600));
         }},
        // Resets the connection.
        {"resets", [](int client) {
             auto wav = wav_of(600, 5);
             send_all(client, std::span(wav).first(wav.size() - 600));
             linger l{1, 0};
             ::setsockopt(client, SOL_SOCKET, SO_LINGER, &l, sizeof l);
             ::close(client);
         }},
    };
    for (const auto& c : cases) {
        common::log::Capture capture("warn");
        Loopback net;
        auto [client, server] = net.connect();
        Hijack h;
        auto wav = wav_of(600, 5);
        send_all(client, std::span(wav).first(wav.size() - 1200));  // the header and 0 samples
        h.install(server, StreamTimeLimits{seconds(1), milliseconds(100)});
        c.misbehave(client);
        EXPECT_EQ(h.next(), std::make_pair(std::size_t{256}, false)) << c.what;
        // The rest never comes whole: the hijack ends, the wrapped frame is returned.
        EXPECT_EQ(h.next(), std::make_pair(std::size_t{256}, true)) << c.what;
        EXPECT_FALSE(h.slot->occupied()) << c.what;
        EXPECT_TRUE(capture.contains("WARN:vokra_audio::hijack: Hijack stream ended early")) << c.what;
        EXPECT_EQ(h.next(), std::make_pair(std::size_t{256}, true)) << c.what;
        if (std::string(c.what) != "resets") {
            EXPECT_TRUE(peer_closed(client)) << c.what;
            ::close(client);
        }
    }
}

TEST(OpenWavStream, RefusesBadHeadersAndClosesTheConnection) {
    TempDir dir;
    auto stereo = audio_test::read_file(audio_test::sox_tone(dir, "stereo.wav", 100, "-r 44100 -c 2 -b 16 -e signed-integer"));
    std::vector<std::uint8_t> junk(64, 'x');
    // A header whose unknown chunk announces 4 GiB: skipped in pieces, never allocated.
    std::vector<std::uint8_t> huge_chunk{'R', 'I', 'F', 'F', 0xff, 0xff, 0xff, 0xff, 'W', 'A', 'V', 'E',
                                         'j', 'u', 'n', 'k', 0xf0, 0xff, 0xff, 0xff, 1, 2, 3, 4};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool close_after;
        std::string text;
    };
    const Case cases[] = {
        {"other format", stereo, false,
         "Expected wav in form: 16000 Hz, 1 channel, 16-bit integer samples "
         "got: 44100 Hz, 2 channels, 16-bit integer samples"},
        {"not a WAV", junk, false, "Ill-formed WAVE file: no RIFF tag found"},
        {"header cut short", std::vector<std::uint8_t>(stereo.begin(), stereo.begin() + 20), true,
         "Failed to read enough bytes."},
        {"huge chunk then close", huge_chunk, true, "Failed to read enough bytes."},
        {"no header in time", {}, false, "timed out waiting for data on the connection"},
    };
    for (const auto& c : cases) {
        Loopback net;
        auto [client, server] = net.connect();
        send_all(client, c.bytes);
        if (c.close_after) ::shutdown(client, SHUT_WR);
        auto stream = open_wav_stream(server, 256, StreamTimeLimits{milliseconds(200), milliseconds(100)});
        ASSERT_FALSE(stream) << c.what;
        EXPECT_EQ(stream.error().display(), c.text) << c.what;
        EXPECT_TRUE(peer_closed(client)) << c.what;
        ::close(client);
    }
}

TEST(HijackableSource, StopEndsTheHijackAndExitToo) {
    Loopback net;
    auto [client, server] = net.connect();
    send_all(client, wav_of(1000, 3));
    Hijack h;
    h.install(server);
    EXPECT_EQ(h.next(), std::make_pair(std::size_t{256}, false));
    ASSERT_TRUE(h.source->stop());
    EXPECT_TRUE(peer_closed(client));
    EXPECT_EQ(h.wrapped->calls.back(), "stop");
    ASSERT_TRUE(h.source->start());
    EXPECT_EQ(h.next(), std::make_pair(std::size_t{256}, true));

    auto [client2, server2] = net.connect();
    send_all(client2, wav_of(1000, 3));
    h.install(server2);
    ASSERT_TRUE(h.source->exit());
    EXPECT_TRUE(peer_closed(client2));
    EXPECT_EQ(h.wrapped->calls.back(), "exit");
    EXPECT_EQ(h.source->state().value(), SourceState::Exited);
    auto timed = h.source->read_timeout(milliseconds(1));
    ASSERT_FALSE(timed);
    EXPECT_EQ(timed.error().display(), "an error occured: hijackable doesn't support read_timeout");
    ::close(client);
    ::close(client2);
}

TEST(HijackableSource, AStalledReadDoesNotHoldTheSlot) {
    Loopback net;
    auto [stalled_client, stalled_server] = net.connect();
    auto [next_client, next_server] = net.connect();
    auto stalled = wav_of(600, 1);
    // The header and part of the first frame: the read takes the part and
    // waits for the rest.
    send_all(stalled_client, std::span(stalled).first(stalled.size() - 1100));
    send_all(next_client, wav_of(300, 2));
    Hijack h;
    h.install(stalled_server, StreamTimeLimits{seconds(1), seconds(5)});
    std::atomic<bool> read_done{false};
    ReadResult first;
    std::thread reader([&] {
        first = h.source->read();
        read_done = true;
    });
    // The read is waiting on the old stream once it has taken the part sent.
    for (int unread = 1; unread > 0;) {
        ASSERT_EQ(::ioctl(stalled_server, FIONREAD, &unread), 0) << std::strerror(errno);
        std::this_thread::yield();
    }
    // The feeding side installs a new stream while the read waits on the old one.
    auto next = open_wav_stream(next_server, 256);
    ASSERT_TRUE(next);
    h.slot->install(std::move(*next));
    EXPECT_FALSE(read_done) << "install must not wait for a read in progress";
    ::close(stalled_client);
    reader.join();
    // The failed read of the old stream gives the wrapped frame and leaves the new stream in place.
    ASSERT_TRUE(first && *first);
    EXPECT_GE((**first)->timestamp(), 1000u);
    auto second = h.source->read();
    ASSERT_TRUE(second && *second);
    EXPECT_EQ((**second)->samples()[0], 2);
    ::close(next_client);
}

TEST(HijackFeeder, InstallsEveryStreamUntilTheSendersAreGone) {
    Loopback net;
    auto [client, server] = net.connect();
    send_all(client, wav_of(300, 4));
    auto slot = std::make_shared<HijackSlot>();
    auto [tx, rx] = common::unbounded<WavSource>();
    std::thread feeder = spawn_hijack_feeder(std::move(rx), slot);
    auto stream = open_wav_stream(server, 256);
    ASSERT_TRUE(stream);
    ASSERT_TRUE(tx.send(std::move(*stream)));
    tx.reset();
    feeder.join();
    EXPECT_TRUE(slot->occupied());
    HijackableSource source(std::make_unique<ScriptedSource>(), slot);
    auto r = source.read();
    ASSERT_TRUE(r && *r);
    EXPECT_EQ((**r)->samples()[0], 4);
    ::close(client);
}
