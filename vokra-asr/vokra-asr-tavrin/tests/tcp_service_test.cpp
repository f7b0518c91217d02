/*
 * Runs the service against audio servers on loopback TCP and checks what a listener on the broker
 * is told: a text for a full utterance, an error for a stream cut short or a server that is gone.
 * TcpAudioServer has its port once constructed, so its address can go into the site table before
 * start_service. A TCP session is then started through the listener with the same site id.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "service_support.hpp"

namespace {

using namespace service_test;
using namespace vokra::asr_tavrin;
using service_test::AsrService;  // the fixture, not the service
using vokra::testing::ToneAudio;
using vokra::testing::ToneModelKind;
using vokra::testing::tone_model_recipe;

// An audio server's TCP stream: every connection gets the frames from the
// first one on, `period` apart.
class TcpAudioServer {
public:
    // sin_port stays 0, so the kernel picks a free port, and getsockname reads it back for
    // address(). The accept thread starts last, once the socket is listening.
    explicit TcpAudioServer(std::vector<vokra::audio::SharedFrame> frames) : frames_(std::move(frames)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 8);
        accept_thread_ = std::thread([this] {
            for (;;) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                // While the accept thread runs, it alone touches streams_, which is why the vector
                // has no lock. With no frames the loop is skipped and the connection is closed at
                // once.
                streams_.emplace_back([this, c] {
                    for (const auto& f : frames_) {
                        if (stopping_) break;
                        const auto bytes = wav_of(*f);
                        // The session connects when it starts: its audio
                        // can come all at once.
                        if (::send(c, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) break;
                    }
                    ::close(c);
                });
            }
        });
    }
    // The order matters: on Linux, shutdown makes the blocked accept fail, so the accept thread
    // returns and can be joined. After that no stream can be added, and the stream threads are
    // joined in turn. The listening descriptor is closed last, when no thread uses it.
    ~TcpAudioServer() {
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        accept_thread_.join();
        for (auto& t : streams_) t.join();
        ::close(fd_);
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    std::vector<vokra::audio::SharedFrame> frames_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread accept_thread_;
    std::vector<std::thread> streams_;
};

TEST_F(AsrService, AudioFromAnAudioServersTcpStream) {
    // The 1.2 s of silence leave room for the utterance to end before the stream does, unlike in
    // the cut audio of the next test.
    const auto pcm = ToneAudio(tone_model_recipe(ToneModelKind::Static)).silence(0.3).say("lights off").silence(1.2).pcm16();
    TcpAudioServer server(frames_of(pcm, now_ms()));

    AudioIntakeSettings audio;
    audio.replay = false;
    audio.sites["garage"] = *vokra::audio::client::resolve_socket_address(server.address());
    start_service(std::move(audio), 1, false);

    TextListener listener(broker.address());
    listener.start("garage", "s", std::nullopt);
    auto text = listener.next_final();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "lights off");
    EXPECT_EQ(text->site_id, "garage");
    service->shutdown();
    EXPECT_EQ(fatal_errors(), std::vector<std::string>{});
}

// The audio server's stream ends before the endpoint (the audio server was
// stopped or killed): what was heard may itself be a command ("lights" of
// "lights on"), so nothing is decoded and the requester is told.
TEST_F(AsrService, AStreamThatEndsBeforeTheEndpointGivesAnErrorAndNoText) {
    auto cut = ToneAudio(tone_model_recipe(ToneModelKind::Static)).silence(0.3).say("lights on").pcm16();
    // Three quarters of the samples stay, and no silence is added after the words. Multiplying
    // first keeps the rounding loss small: 10 samples leave 7, while 10 / 4 * 3 would leave 6.
    cut.resize(cut.size() * 3 / 4);
    struct Case {
        std::string site;
        std::vector<std::int16_t> pcm;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"cut", cut, "the audio source ended, the audio was cut short"},
        {"closed", {}, "the audio source ended before any audio"},
    };
    // Held by pointer because a server cannot be moved: its threads hold this, and the vector may
    // reallocate as it grows.
    std::vector<std::unique_ptr<TcpAudioServer>> servers;
    AudioIntakeSettings audio;
    audio.replay = false;
    for (const auto& c : cases) {
        servers.push_back(std::make_unique<TcpAudioServer>(frames_of(c.pcm, now_ms())));
        audio.sites[c.site] = *vokra::audio::client::resolve_socket_address(servers.back()->address());
    }
    start_service(std::move(audio), 1, false);
    TextListener listener(broker.address());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        listener.start(c.site, c.site, std::nullopt);
        auto error = listener.next_error();
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, (tavrin::ErrorMessage{c.site, c.error, c.site}));
    }
    end_service(listener);
    EXPECT_FALSE(listener.next_final(0ms));
    EXPECT_FALSE(log.contains("Publishing the recognition"));
}

TEST_F(AsrService, ASessionThatFailsEndsAloneAndTheServiceKeepsListening) {
    // An audio server that has gone away.
    std::string gone;
    {
        // The address is copied while the socket is bound. The end of the block destroys the
        // server, so its socket is closed before the session tries to connect.
        TcpAudioServer server({});
        gone = server.address();
    }
    AudioIntakeSettings audio;
    audio.sites["garage"] = *vokra::audio::client::resolve_socket_address(gone);
    start_service(std::move(audio), 1, false);

    TextListener listener(broker.address());
    listener.start("garage", std::nullopt, std::nullopt);
    ASSERT_TRUE(log.wait_for("The session of site garage could not start"));
    auto told = listener.next_error(5s);  // its requester waits for no text
    ASSERT_TRUE(told);
    EXPECT_EQ(told->context, "garage");
    EXPECT_TRUE(told->error.starts_with("the session could not start: ")) << told->error;

    // The same handler serves the next session.
    FakeAudioServer kitchen(broker.address(), "kitchen");
    // One start time serves both the frames and the session request, so the audio lines up with
    // the session. The frames are built before the request and played after it.
    const std::int64_t start = now_ms();
    auto frames = frames_of(utterance("lights on"), start);
    listener.start("kitchen", std::nullopt, start);
    kitchen.play(std::move(frames), 4ms);
    auto text = listener.next_final();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "lights on");
    service->shutdown();
    EXPECT_EQ(fatal_errors(), std::vector<std::string>{});
}

}  // namespace
