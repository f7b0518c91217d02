// The program's end on SIGTERM or SIGINT: every open session is answered
// on the bus before it exits with status 0.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "tavrin/protocol_handler.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/bus.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"
#include "vokra/testing/wait.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vokra::testing::ChildProcess;

std::string text_of(const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(VokraAsrProgram, AStopSignalAnswersEveryOpenSessionAndEndsWithStatusZero) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        vokra::testing::ScratchDir dir;
        vokra::testing::Broker broker;
        std::ofstream(dir.path() / "assistant.json") << "{}";
        vokra::testing::write_tone_model(dir.path() / "asr",
                                         vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::Static));
        const fs::path log = dir.path() / "asr.log";
        auto recognizer = ChildProcess::spawn({VOKRA_ASR_BINARY, "-c", (dir.path() / "none.toml").string(), "--mqtt",
                                               broker.address(), "-a", dir.path().string(), "-u",
                                               (dir.path() / "user").string(), "--thread_number", "1",
                                               "--no_vokra_audio_server_replay"},
                                              {}, log);

        tavrin::MqttConnectionOptions options;
        options.broker_address = broker.address();
        options.client_id = tavrin::mqtt_client_id();
        options.reconnect_failure = [] {};
        auto bus = tavrin::new_mqtt_protocol_handler(options);
        ASSERT_TRUE(bus);
        auto asr = (*bus)->asr();
        auto [error_tx, errors] = vokra::common::unbounded<tavrin::ErrorMessage>();
        ASSERT_TRUE(asr->subscribe_error([tx = error_tx](const tavrin::ErrorMessage& m) mutable { (void)tx.send(m); }));
        ASSERT_TRUE(broker.wait_for_subscription("tavrin/asr/startListening")) << broker.log_text();
        ASSERT_TRUE(vokra::testing::eventually(
            [&] { return text_of(log).find("Preparing decoder") != std::string::npos; }, 30s));

        // The kitchen's session decodes silence that goes on; the hall's
        // start waits for audio that has not come yet.
        // Each frame follows the previous one once the broker has passed it
        // on (seen by a listener of the test's own): a source that keeps
        // coming, paced by the bus rather than by a clock.
        auto audio = (*bus)->audio_server_backend();
        auto frames_seen = (*bus)->audio_server();
        auto [seen_tx, seen] = vokra::common::unbounded<int>();
        ASSERT_TRUE(frames_seen->subscribe_audio_frame(
            "kitchen", [tx = seen_tx](const tavrin::AudioFrameMessage&) mutable { (void)tx.send(0); }));
        ASSERT_TRUE((*bus)->wait_subscribed(10s));
        std::atomic<bool> feeding{true};
        std::thread feeder([&] {
            std::vector<std::uint8_t> wav;
            (void)vokra::audio::frame_to_wav(wav, *vokra::audio::AudioFrame::with_timestamp(0, std::vector<std::int16_t>(256, 0)));
            while (feeding) {
                (void)audio->publish_audio_frame(tavrin::AudioFrameMessage{wav, "kitchen"});
                // A frame the broker dropped (QoS 0) is not waited for long.
                (void)seen.recv_timeout(1s);
            }
        });
        ASSERT_TRUE(asr->publish_start_listening(tavrin::AsrStartListeningMessage{"kitchen", "decoding", std::nullopt}));
        const bool decoding = vokra::testing::eventually(
            [&] { return text_of(log).find("Decoding the audio of site kitchen") != std::string::npos; }, 30s);
        ASSERT_TRUE(asr->publish_start_listening(tavrin::AsrStartListeningMessage{"hall", "waiting", std::nullopt}));
        const bool waiting = vokra::testing::eventually(
            [&] { return text_of(log).find("Listening at site id hall") != std::string::npos; }, 30s);
        ASSERT_EQ(::kill(recognizer.pid(), signal), 0);
        const auto status = recognizer.wait_for(15s);
        feeding = false;
        feeder.join();
        ASSERT_TRUE(decoding && waiting) << text_of(log);
        EXPECT_EQ(status, std::optional<int>(0)) << text_of(log);
        // An end the program was asked for is no error.
        EXPECT_EQ(text_of(log).find("ERROR"), std::string::npos) << text_of(log);

        // What the recogniser sent came to the broker before its connection
        // ended, and was passed on to this test before the marker settling
        // its own connection: every answer it gave is in `errors` then.
        ASSERT_TRUE(broker.wait_for_departure("tavrin/asr/startListening")) << broker.log_text();
        vokra::testing::settle(**bus);
        std::set<std::pair<std::string, std::string>> told;
        while (auto error = errors.try_recv()) told.insert({error->session_id.value_or(""), error->error});
        const std::string stopping = "the recognition service stopped before the session could end";
        EXPECT_EQ(told, (std::set<std::pair<std::string, std::string>>{{"decoding", stopping}, {"waiting", stopping}}))
            << text_of(log);
    }
}

}  // namespace
