// The speech road through the programs themselves: a private broker, the
// audio server with tone audio or spoken English on its hijack input, and vokra-asr taking the
// site's audio from the bus (with replay) or from the audio server's TCP
// stream.
#ifdef VOKRA_AUDIO_SERVER_BINARY

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "tavrin/protocol_handler.hpp"
#include "vokra/audio/test_frames.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/net.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/speech_models.hpp"
#include "vokra/testing/tone_models.hpp"
#include "vokra/testing/wait.hpp"

namespace {

using vokra::testing::free_port;
using vokra::testing::connect_to;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vokra::testing::ChildProcess;

struct RoadResult {
    std::optional<tavrin::TextCapturedMessage> text;
    std::vector<tavrin::TextCapturedMessage> partials;  // those that came before the text
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The road's programs once they are ready: the broker, the audio server
// (silent, site kitchen) with its hijack input on `hijack`, and vokra-asr
// with its model loaded; `bus` is a connection of the test's.
struct RoadPrograms {
    vokra::testing::Broker& broker;
    std::uint16_t hijack;
    tavrin::ProtocolHandler& bus;
};

// Starts the programs with an assistant in `dir` (its "assistant" folder
// written by the caller), vokra-asr taking the site's audio from the bus
// (with replay) or over TCP; runs `body` once they are ready, then stops
// them.
// `server_prefix` comes before the audio server's command (an `env` that
// sets its clock apart).
void on_the_road(const fs::path& dir, bool tcp, const std::function<void(RoadPrograms&)>& body,
                 const std::vector<std::string>& server_prefix = {}) {
    vokra::testing::Broker broker;
    const std::uint16_t hijack = free_port();
    const std::string bind = tcp ? "kitchen@127.0.0.1:" + std::to_string(free_port()) : "kitchen@mqtt";
    std::vector<std::string> audio_server = server_prefix;
    for (const std::string& arg : {std::string(VOKRA_AUDIO_SERVER_BINARY), std::string("-c"), (dir / "none.toml").string(),
                                   std::string("--mqtt"), broker.address(), std::string("--no-mike"),
                                   std::string("--hijack"), "127.0.0.1:" + std::to_string(hijack), std::string("-b"), bind})
        audio_server.push_back(arg);
    auto server = ChildProcess::spawn(audio_server, {}, dir / "audio-server.log");
    const int probe = connect_to(hijack, 30s);  // the audio server is up
    ASSERT_GE(probe, 0);
    ::close(probe);
    std::vector<std::string> asr{VOKRA_ASR_BINARY, "-c", (dir / "none.toml").string(), "--mqtt", broker.address(),
                                 "-a", (dir / "assistant").string(), "-u", (dir / "user").string(),
                                 "--thread_number", "1", "--partial", "--audio", bind};
    if (tcp) asr.push_back("--no_vokra_audio_server_replay");
    auto recognizer = ChildProcess::spawn(asr, {}, dir / "asr.log");

    tavrin::MqttConnectionOptions options;
    options.broker_address = broker.address();
    options.client_id = tavrin::mqtt_client_id();
    options.reconnect_failure = [] {};
    auto bus = tavrin::new_mqtt_protocol_handler(options);
    ASSERT_TRUE(bus);
    // vokra-asr takes start signals, and the audio server replay requests.
    EXPECT_TRUE(broker.wait_for_subscription("tavrin/asr/startListening")) << broker.log_text();
    // Its handler has loaded the model: a session starting later than the
    // audio server's one second of replay would miss the start of the speech.
    EXPECT_TRUE(vokra::testing::eventually(
        [&] { return read_file(dir / "asr.log").find("Preparing decoder") != std::string::npos; }, 30s));
    if (!tcp) {
        EXPECT_TRUE(broker.wait_for_subscription("tavrin/audioServer/kitchen/replayRequest")) << broker.log_text();
    }
    RoadPrograms programs{broker, hijack, **bus};
    body(programs);
    recognizer.stop(SIGTERM);
    server.stop(SIGTERM);
}

// Runs the road once with `wav` on the audio server's hijack input. With
// `after_session` the audio goes in once the session has asked for its
// replay: what is tested is then the hearing, not whether a slow start
// still falls within the audio server's one second of replay.
RoadResult run_road(const fs::path& dir, bool tcp, const std::string& wav, bool after_session = false,
                    const std::vector<std::string>& server_prefix = {}) {
    RoadResult result;
    on_the_road(dir, tcp, [&](RoadPrograms& road) {
        auto client = road.bus.asr();
        auto [text_tx, text_rx] = vokra::common::unbounded<tavrin::TextCapturedMessage>();
        auto [part_tx, part_rx] = vokra::common::unbounded<tavrin::TextCapturedMessage>();
        EXPECT_TRUE(client->subscribe_text_captured(
            [tx = text_tx](const tavrin::TextCapturedMessage& m) mutable { (void)tx.send(m); }));
        EXPECT_TRUE(client->subscribe_partial_text_captured(
            [tx = part_tx](const tavrin::TextCapturedMessage& m) mutable { (void)tx.send(m); }));

        // Asked for on this connection before the start signal, so the broker
        // holds the subscription before the session can send its request.
        auto backend = road.bus.audio_server_backend();
        auto [replay_tx, replay_rx] = vokra::common::unbounded<tavrin::ReplayRequestMessage>();
        if (after_session) {
            EXPECT_TRUE(backend->subscribe_replay_request(
                "kitchen", [tx = replay_tx](const tavrin::ReplayRequestMessage& m) mutable { (void)tx.send(m); }));
        }

        const std::int64_t start = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
        const int feed = connect_to(road.hijack, 30s);
        ASSERT_GE(feed, 0);
        if (after_session) {
            EXPECT_TRUE(client->publish_start_listening(tavrin::AsrStartListeningMessage{"kitchen", "road", start}));
            EXPECT_TRUE(replay_rx.recv_timeout(30s)) << "the session never asked for its replay";
        }
        EXPECT_EQ(::send(feed, wav.data(), wav.size(), MSG_NOSIGNAL), static_cast<ssize_t>(wav.size()));
        if (!after_session) {
            EXPECT_TRUE(client->publish_start_listening(tavrin::AsrStartListeningMessage{"kitchen", "road", start}));
        }

        auto text = text_rx.recv_timeout(20s);
        ::close(feed);
        if (text) result.text = std::move(*text);
        // Partials are published before the text, on the same connection.
        while (auto partial = part_rx.try_recv()) result.partials.push_back(std::move(*partial));
    }, server_prefix);
    return result;
}

// An empty assistant in a folder of the test's scratch folder.
fs::path fresh_dir(const vokra::testing::ScratchDir& scratch, const char* name) {
    const fs::path dir = scratch / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "assistant");
    std::ofstream(dir / "assistant" / "assistant.json") << "{}";
    return dir;
}

// A fresh road folder whose assistant has the static tone model, with
// "phrase.wav" saying "please lights on" in it.
fs::path tone_road_dir(const vokra::testing::ScratchDir& scratch) {
    const fs::path dir = fresh_dir(scratch, "road");
    const auto recipe = vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::Static);
    vokra::testing::write_tone_model(dir / "assistant" / "asr", recipe);
    vokra::testing::write_wav(dir / "phrase.wav",
                              vokra::testing::ToneAudio(recipe).silence(0.3).say("please lights on").silence(1.5).pcm16(),
                              16000);
    return dir;
}

TEST(VokraAsrProgram, TextCapturedFromTheAudioServersHijackInput) {
    struct Case {
        const char* name;
        bool tcp;
    };
    const vokra::testing::ScratchDir scratch;
    for (const Case c : {Case{"audio on the bus, with replay", false}, Case{"audio over TCP", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = tone_road_dir(scratch);
        const RoadResult r = run_road(dir, c.tcp, read_file(dir / "phrase.wav"));
        ASSERT_TRUE(r.text) << "no textCaptured";
        EXPECT_EQ(r.text->text, "please lights on");
        EXPECT_EQ(r.text->site_id, "kitchen");
        ASSERT_TRUE(r.text->tokens);
        EXPECT_EQ(r.text->tokens->size(), 3u);
        EXPECT_FALSE(r.partials.empty());
    }
}

// What the audio server wrote on a hijack connection before closing it.
std::string answer_until_closed(int fd) {
    timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(got));
    return answer;
}

std::size_t occurrences(const std::string& text, std::string_view needle) {
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

// The audio server's clock set apart from the requester's and vokra-asr's
// (a satellite before its time sync, a clock step): every command was lost,
// to "no audio" with the audio behind, to "had left the audio server's
// replay buffer" with it ahead. The offset is found from the frames' times
// against their arrival, told once, and the command heard.
TEST(VokraAsrProgram, ACommandIsHeardWhateverTheAudioServersClockSays) {
    const fs::path faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
    if (!fs::exists(faketime)) GTEST_SKIP() << "libfaketime is not installed";
    const vokra::testing::ScratchDir scratch;
    for (const char* offset : {"-0.6", "+2"}) {
        SCOPED_TRACE(offset);
        const fs::path dir = tone_road_dir(scratch);
        const RoadResult r = run_road(dir, false, read_file(dir / "phrase.wav"), false,
                                      {"env", "LD_PRELOAD=" + faketime.string(), std::string("FAKETIME=") + offset,
                                       "FAKETIME_DONT_FAKE_MONOTONIC=1", "ASAN_OPTIONS=verify_asan_link_order=0"});
        ASSERT_TRUE(r.text) << "no textCaptured\n" << read_file(dir / "asr.log");
        EXPECT_EQ(r.text->text, "please lights on");
        EXPECT_EQ(occurrences(read_file(dir / "asr.log"), "is stamped"), 1u) << read_file(dir / "asr.log");
    }
}


// A hijack stream in another format is refused by the audio server, which
// says why on the connection and on its site's error topic; the listening
// session that waited for that audio ends with the error instead of hearing
// the silence on, and the next session, fed the right format, is heard.
TEST(VokraAsrProgram, ARefusedHijackEndsTheListeningSessionWithTheAudioServersError) {
    const vokra::testing::ScratchDir scratch;
    const std::vector<std::uint8_t> tenth(3200, 0);  // about a tenth of a second in each format
    struct Refused {
        const char* session;
        std::vector<std::uint8_t> wav;
        const char* found;  // in the format the refusal says it got
    };
    const Refused refused[] = {
        {"44.1 kHz", audio_test::custom_frame(1, 1, 44100, 16, tenth), "got: 44100 Hz, 1 channel"},
        {"stereo", audio_test::custom_frame(1, 2, 16000, 16, tenth), "got: 16000 Hz, 2 channels"},
        {"8-bit", audio_test::custom_frame(1, 1, 16000, 8, tenth), "got: 16000 Hz, 1 channel, 8-bit integer samples"},
    };
    for (const bool tcp : {false, true}) {
        SCOPED_TRACE(tcp ? "audio over TCP" : "audio on the bus");
        const fs::path dir = fresh_dir(scratch, "refused-road");
        const auto recipe = vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::Static);
        vokra::testing::write_tone_model(dir / "assistant" / "asr", recipe);
        vokra::testing::write_wav(
            dir / "phrase.wav",
            vokra::testing::ToneAudio(recipe).silence(0.3).say("please lights on").silence(1.5).pcm16(), 16000);
        on_the_road(dir, tcp, [&](RoadPrograms& road) {
            auto client = road.bus.asr();
            auto audio_server = road.bus.audio_server();
            auto [text_tx, texts] = vokra::common::unbounded<tavrin::TextCapturedMessage>();
            auto [error_tx, errors] = vokra::common::unbounded<tavrin::ErrorMessage>();
            auto [server_tx, server_errors] = vokra::common::unbounded<tavrin::ErrorMessage>();
            ASSERT_TRUE(client->subscribe_text_captured(
                [tx = text_tx](const tavrin::TextCapturedMessage& m) mutable { (void)tx.send(m); }));
            ASSERT_TRUE(client->subscribe_error([tx = error_tx](const tavrin::ErrorMessage& m) mutable { (void)tx.send(m); }));
            ASSERT_TRUE(audio_server->subscribe_error(
                "kitchen", [tx = server_tx](const tavrin::ErrorMessage& m) mutable { (void)tx.send(m); }));
            ASSERT_TRUE(road.broker.wait_for_subscription("tavrin/audioServer/kitchen/error"));
            // Each session is decoding (the silence) when its stream comes.
            std::size_t sessions = 0;
            auto start_session = [&](const char* session) {
                ASSERT_TRUE(client->publish_start_listening(tavrin::AsrStartListeningMessage{
                    "kitchen", session,
                    std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count()}));
                ++sessions;
                ASSERT_TRUE(vokra::testing::eventually(
                    [&] { return occurrences(read_file(dir / "asr.log"), "Decoding the audio of site kitchen") >= sessions; },
                    30s))
                    << read_file(dir / "asr.log");
            };
            for (const Refused& r : refused) {
                SCOPED_TRACE(r.session);
                start_session(r.session);
                const int feed = connect_to(road.hijack, 30s);
                ASSERT_GE(feed, 0);
                EXPECT_EQ(::send(feed, r.wav.data(), r.wav.size(), MSG_NOSIGNAL), static_cast<ssize_t>(r.wav.size()));
                const std::string answer = answer_until_closed(feed);
                ::close(feed);
                EXPECT_TRUE(answer.starts_with("refused: Expected wav in form: ")) << answer;
                auto said = server_errors.recv_timeout(20s);
                ASSERT_TRUE(said) << "nothing on the audio server's error topic";
                EXPECT_EQ(said->session_id, std::nullopt);
                EXPECT_EQ(said->context, "kitchen");
                EXPECT_EQ("refused: " + said->error.substr(said->error.find("Expected")) + "\n", answer);
                EXPECT_TRUE(said->error.starts_with("the hijack input refused a stream: ")) << said->error;
                EXPECT_NE(said->error.find(r.found), std::string::npos) << said->error;
                auto error = errors.recv_timeout(20s);
                ASSERT_TRUE(error) << "the session did not end with an error";
                EXPECT_EQ(*error, (tavrin::ErrorMessage{r.session, "audio server error: " + said->error, "kitchen"}));
            }
            start_session("heard");
            const std::string wav = read_file(dir / "phrase.wav");
            const int feed = connect_to(road.hijack, 30s);
            ASSERT_GE(feed, 0);
            EXPECT_EQ(::send(feed, wav.data(), wav.size(), MSG_NOSIGNAL), static_cast<ssize_t>(wav.size()));
            // The first text: the refused sessions gave none.
            auto text = texts.recv_timeout(20s);
            ::close(feed);
            ASSERT_TRUE(text) << "no textCaptured";
            EXPECT_EQ(text->session_id, "heard");
            EXPECT_EQ(text->text, "please lights on");
            EXPECT_FALSE(errors.try_recv());
        });
    }
}

TEST(VokraAsrProgram, SpokenCommandCapturedWithItsWordsAndTokens) {
    const vokra::testing::ScratchDir scratch;
    const fs::path dir = fresh_dir(scratch, "speech-road");
    const auto recipe = vokra::testing::home_command_recipe(vokra::testing::ToneModelKind::DynamicV1);
    vokra::testing::write_tone_model(dir / "assistant" / "asr", recipe);
    const std::string command = "please close the curtains in the living room";
    auto audio = std::vector<std::int16_t>(4800);
    const auto speech = vokra::testing::speak(command);
    audio.insert(audio.end(), speech.begin(), speech.end());
    audio.resize(audio.size() + 24000);
    // A microphone never gives exact zeros: over digital silence the words
    // the recogniser finds still depend on where its 10 ms frames fall,
    // which here is where the session happened to start. The road is
    // tested with room-like audio, a quarter of the samples one unit up.
    std::uint32_t noise = 1;
    for (auto& sample : audio) {
        noise = noise * 1664525u + 1013904223u;
        if ((noise >> 30) == 0 && sample < 32767) ++sample;
    }
    vokra::testing::write_wav(dir / "command.wav", audio, 16000);

    const RoadResult r = run_road(dir, false, read_file(dir / "command.wav"), /*after_session=*/true);
    ASSERT_TRUE(r.text) << "no textCaptured";
    EXPECT_EQ(r.text->text, command);
    ASSERT_TRUE(r.text->tokens);
    std::string words;
    for (const auto& token : *r.text->tokens) words += (words.empty() ? "" : " ") + token.value;
    EXPECT_EQ(words, command);
    // Some partial result already held words.
    bool heard_early = false;
    for (const auto& p : r.partials) heard_early = heard_early || !p.text.empty();
    EXPECT_TRUE(heard_early);
}

}  // namespace

#endif
