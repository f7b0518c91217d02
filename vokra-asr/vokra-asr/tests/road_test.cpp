// The speech road through the programs themselves: a private broker, the
// audio server with tone audio on its hijack input, and vokra-asr taking the
// site's audio from the bus (with replay) or from the audio server's TCP
// stream.
#ifdef VOKRA_AUDIO_SERVER_BINARY

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tavrin/protocol_handler.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/tone_models.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vokra::testing::ChildProcess;

std::uint16_t free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

int connect_to(std::uint16_t port) {
    for (int i = 0; i < 200; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
        ::close(fd);
        std::this_thread::sleep_for(25ms);
    }
    return -1;
}

TEST(VokraAsrProgram, TextCapturedFromTheAudioServersHijackInput) {
    struct Case {
        const char* name;
        bool tcp;
    };
    for (const Case c : {Case{"audio on the bus, with replay", false}, Case{"audio over TCP", true}}) {
        SCOPED_TRACE(c.name);
        vokra::testing::Broker broker;
        const fs::path dir = fs::temp_directory_path() / ("vokra-asr-road-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assistant");
        std::ofstream(dir / "assistant" / "assistant.json") << "{}";
        const auto recipe = vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::Static);
        vokra::testing::write_tone_model(dir / "assistant" / "asr", recipe);
        vokra::testing::write_wav(dir / "phrase.wav",
                                  vokra::testing::ToneAudio(recipe).silence(0.3).say("please lights on").silence(1.5).pcm16(),
                                  16000);

        const std::uint16_t hijack = free_port();
        const std::string bind = c.tcp ? "kitchen@127.0.0.1:" + std::to_string(free_port()) : "kitchen@mqtt";
        auto server = ChildProcess::spawn({VOKRA_AUDIO_SERVER_BINARY, "-c", (dir / "none.toml").string(), "--mqtt",
                                           broker.address(), "--no-mike", "--hijack",
                                           "127.0.0.1:" + std::to_string(hijack), "-b", bind},
                                          {}, dir / "audio-server.log");
        const int probe = connect_to(hijack);  // the audio server is up
        ASSERT_GE(probe, 0);
        ::close(probe);
        std::vector<std::string> asr{VOKRA_ASR_BINARY, "-c", (dir / "none.toml").string(), "--mqtt", broker.address(),
                                     "-a", (dir / "assistant").string(), "-u", (dir / "user").string(),
                                     "--thread_number", "1", "--partial", "--audio", bind};
        if (c.tcp) asr.push_back("--no_vokra_audio_server_replay");
        auto recognizer = ChildProcess::spawn(asr, {}, dir / "asr.log");

        tavrin::MqttConnectionOptions options;
        options.broker_address = broker.address();
        options.client_id = tavrin::mqtt_client_id();
        options.reconnect_failure = [] {};
        auto bus = tavrin::new_mqtt_protocol_handler(options);
        ASSERT_TRUE(bus);
        auto client = (*bus)->asr();
        auto [text_tx, text_rx] = vokra::common::unbounded<tavrin::TextCapturedMessage>();
        auto [part_tx, part_rx] = vokra::common::unbounded<tavrin::TextCapturedMessage>();
        ASSERT_TRUE(client->subscribe_text_captured([tx = text_tx](const tavrin::TextCapturedMessage& m) mutable { (void)tx.send(m); }));
        ASSERT_TRUE(client->subscribe_partial_text_captured(
            [tx = part_tx](const tavrin::TextCapturedMessage& m) mutable { (void)tx.send(m); }));
        // vokra-asr has subscribed and its handler waits with a decoder.
        for (int i = 0; i < 400; ++i) {
            std::ifstream log(dir / "asr.log");
            const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            if (text.find("Preparing decoder") != std::string::npos) break;
            std::this_thread::sleep_for(50ms);
        }
        std::this_thread::sleep_for(200ms);

        const std::int64_t start = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
        const int feed = connect_to(hijack);
        ASSERT_GE(feed, 0);
        std::ifstream wav(dir / "phrase.wav", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(wav)), std::istreambuf_iterator<char>());
        ASSERT_EQ(::send(feed, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        ASSERT_TRUE(client->publish_start_listening(tavrin::AsrStartListeningMessage{"kitchen", "road", start}));

        auto text = text_rx.recv_timeout(20s);
        ::close(feed);
        ASSERT_TRUE(text) << "no textCaptured";
        EXPECT_EQ(text->text, "please lights on");
        EXPECT_EQ(text->site_id, "kitchen");
        ASSERT_TRUE(text->tokens);
        EXPECT_EQ(text->tokens->size(), 3u);
        EXPECT_TRUE(part_rx.try_recv());
        recognizer.stop(SIGTERM);
        server.stop(SIGTERM);
        fs::remove_all(dir);
    }
}

}  // namespace

#endif
