/*
 * Builds a scratch assistant on disk, runs the programs on it as child processes and watches what
 * they publish. `Road` owns the folders and the broker, so it is made first and must outlive the
 * `Client` and `Listening` built on it. A test starts the service, calls wait_ready(), publishes a
 * request through the client and waits for the reloads. Messages arrive on callbacks and pile up
 * in collectors, so a waiting step notes the count before it acts and then waits for a higher one.
 */
#pragma once
// The programs on a private broker for the injection road tests: an
// assistant with a dynamic tone model and an engine with the custom entity
// "room", vokra-injection as a service, and a bus client.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tavrin/protocol_handler.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/bus.hpp"
#include "vokra/testing/nlu_engine_dir.hpp"
#include "vokra/testing/net.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"
#include "vokra/testing/wait.hpp"

namespace road_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that does not exist yet reads as empty, which lets wait_for_text() poll a log before its
// program has created it.
inline std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// True once `needle` shows in the file (a program's log), within `wait`.
inline bool wait_for_text(const fs::path& file, const std::string& needle, std::chrono::milliseconds wait = 30s) {
    // The whole file is read again at each try, so text written before the call counts too. To
    // wait for a second occurrence of a message, use a new log file.
    return vokra::testing::eventually([&] { return read_text(file).find(needle) != std::string::npos; }, wait);
}

// An injection request adding room values, with their pronunciations.
inline std::string room_request(const std::vector<std::pair<std::string, std::string>>& words) {
    // The pair {"hall", "t a"} gives
    // {"operations":[["add",{"room":["hall"]}]],"lexicon":{"hall":["t a"]}}. Words are pasted in
    // unescaped, so they must hold no quotes or backslashes. The text has to begin with its brace:
    // the stop-signal test cuts that character off to put an id in front.
    std::string values, lexicon;
    for (const auto& [word, phones] : words) {
        values += (values.empty() ? "\"" : ",\"") + word + "\"";
        lexicon += (lexicon.empty() ? "\"" : ",\"") + word + "\":[\"" + phones + "\"]";
    }
    return R"({"operations":[["add",{"room":[)" + values + R"(]}]],"lexicon":{)" + lexicon + "}}";
}

// The order of the members matters: `dir` comes first because the three paths are built from it,
// and it is destroyed last, after the broker.
struct Road {
    vokra::testing::ScratchDir dir;
    vokra::testing::Broker broker;
    vokra::testing::ToneModelRecipe recipe = vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::DynamicV1);
    fs::path assistant = dir / "assistant";
    fs::path user = dir / "user";
    fs::path g2p = dir / "g2p";

    Road() {
        fs::create_directories(assistant);
        std::ofstream(assistant / "assistant.json") << "{}";
        vokra::testing::write_tone_model(assistant / "asr", recipe);
        vokra::testing::EngineSpec engine;
        // "hall" is left out of the engine's rooms, which lets a test tell an injected word from
        // one known beforehand.
        engine.custom_entities = {{"room", {"kitchen", "bedroom"}}};
        vokra::testing::write_nlu_engine_dir(assistant / "nlu_engine", engine);
        fs::create_directories(user);
        fs::create_directories(g2p);
    }

    // Returns without waiting for the service to be ready; wait_ready() does that. The log
    // receives the standard error. No configuration file is written at the path given, so the
    // settings come from these arguments.
    vokra::testing::ChildProcess start_injection(const std::string& log_name, std::uint32_t keep = 3) {
        return vokra::testing::ChildProcess::spawn(
            {VOKRA_INJECTION_BINARY, "-c", (dir / "none.toml").string(), "--mqtt", broker.address(), "-a",
             assistant.string(), "-u", user.string(), "-g", g2p.string(), "-n", std::to_string(keep), "-v"},
            {}, dir / log_name);
    }
};

// A bus client seeing the injection service's answers and the reloads.
struct Client {
    // Subscribes to everything before settling, so that a test can publish as soon as the client
    // is built. The reload callbacks hold `this`, so the client must stay where it was
    // constructed.
    explicit Client(const vokra::testing::Broker& broker) : handler(vokra::testing::connect_handler(broker.address())) {
        injection = handler->injection();
        asr_backend = handler->asr_backend();
        nlu_backend = handler->nlu_backend();
        EXPECT_TRUE(injection->subscribe_injection_status(statuses.handler()));
        EXPECT_TRUE(injection->subscribe_version(versions.handler()));
        // Both kinds of reload go into one collector, which keeps their order. One injection adds
        // two entries, "asr" then "nlu", hence the waits for two more.
        EXPECT_TRUE(asr_backend->subscribe_reload([this] { reloads.add("asr"); }));
        EXPECT_TRUE(nlu_backend->subscribe_reload([this] { reloads.add("nlu"); }));
        vokra::testing::settle(*handler);
    }
    // The text is parsed before it is sent, so malformed JSON fails here and has to be published
    // through the broker instead. A failed assertion leaves this method but not the calling test.
    void perform(const std::string& json) {
        auto request = tavrin::deserialize_injection_request(json);
        ASSERT_TRUE(request);
        ASSERT_TRUE(injection->publish_injection_request(*request));
    }
    // The next status the service publishes, asked for.
    std::optional<tavrin::InjectionStatusMessage> status() {
        // Counted before the request goes out, so index `before` is the first status to arrive
        // after it. With 2 statuses already there, the wait is for 3 and the answer is number 2,
        // counting from 0.
        const std::size_t before = statuses.size();
        EXPECT_TRUE(injection->publish_injection_status_request());
        if (!statuses.wait_for(before + 1, 30s)) return std::nullopt;
        return statuses.values().at(before);
    }

    // Declared ahead of the facades obtained from it, so it is destroyed after them.
    std::unique_ptr<tavrin::ProtocolHandler> handler;
    std::unique_ptr<tavrin::InjectionFacade> injection;
    std::unique_ptr<tavrin::AsrBackendFacade> asr_backend;
    std::unique_ptr<tavrin::NluBackendFacade> nlu_backend;
    vokra::testing::Collector<tavrin::InjectionStatusMessage> statuses;
    vokra::testing::Collector<tavrin::VersionMessage> versions;
    vokra::testing::Collector<std::string> reloads;
};

// Waits until the service answers a version request.
inline void wait_ready(Client& client) {
    // Starting from the present count keeps the answers of an earlier service run from passing for
    // this one's. The request is repeated because one published before the service has subscribed
    // is lost. 300 tries of 100 ms give it about 30 seconds.
    const std::size_t before = client.versions.size();
    for (int i = 0; i < 300 && client.versions.size() == before; ++i) {
        ASSERT_TRUE(client.injection->publish_version_request());
        client.versions.wait_for(before + 1, 100ms);
    }
    ASSERT_GT(client.versions.size(), before);
}

#if defined(VOKRA_ASR_BINARY) && defined(VOKRA_AUDIO_SERVER_BINARY)
// vokra-audio-server for site "kitchen" with a hijack input, and vokra-asr
// on the road's assistant and user directory, ready to hear: `hear` says a
// phrase in tone audio through the hijack input and returns the text
// vokra-asr captured.
struct Listening {
    // `audio_` is started with the port in `hijack_`, so that field must stay declared before it.
    // The client's handler is used as well, so the client must outlive this object.
    Listening(Road& road, Client& client)
        : road_(road), hijack_(vokra::testing::free_port()),
          audio_(vokra::testing::ChildProcess::spawn(
              {VOKRA_AUDIO_SERVER_BINARY, "-c", (road.dir / "none.toml").string(), "--mqtt", road.broker.address(),
               "--no-mike", "--hijack", "127.0.0.1:" + std::to_string(hijack_), "-b", "kitchen@mqtt"},
              {}, road.dir / "audio-server.log")) {
        // A connection that succeeds shows the audio server is up before vokra-asr is started; it
        // carries no data and is closed at once.
        const int probe = vokra::testing::connect_to(hijack_, 10s);
        EXPECT_GE(probe, 0);
        if (probe >= 0) ::close(probe);
        asr_ = vokra::testing::ChildProcess::spawn({VOKRA_ASR_BINARY, "-c", (road.dir / "none.toml").string(), "--mqtt",
                                                    road.broker.address(), "-a", road.assistant.string(), "-u",
                                                    road.user.string(), "--thread_number", "1", "--audio",
                                                    "kitchen@mqtt"},
                                                   {}, log());
        asr_client_ = client.handler->asr();
        EXPECT_TRUE(asr_client_->subscribe_text_captured(texts_.handler()));
        vokra::testing::settle(*client.handler);
        // A start message sent before vokra-asr has subscribed would be lost, so the constructor
        // holds the test back until the subscriptions and the model are there.
        EXPECT_TRUE(road.broker.wait_for_subscription("tavrin/asr/startListening"));
        EXPECT_TRUE(wait_for_text(log(), "Preparing decoder"));  // the model is loaded
        EXPECT_TRUE(road.broker.wait_for_subscription("tavrin/audioServer/kitchen/replayRequest"));
    }
    // vokra-asr is stopped first, while the audio server it listens to still runs.
    ~Listening() {
        asr_.stop(SIGTERM);
        audio_.stop(SIGTERM);
    }

    fs::path log() const { return road_.dir / "asr.log"; }
    tavrin::AsrFacade& asr() { return *asr_client_; }

    std::string hear(const std::string& phrase) {
        const fs::path wav = road_.dir / ("phrase-" + std::to_string(session_) + ".wav");
        vokra::testing::write_wav(
            wav, vokra::testing::ToneAudio(road_.recipe).silence(0.3).say(phrase).silence(1.5).pcm16(), 16000);
        const std::size_t before = texts_.size();
        // Taken before the audio is fed. The start message goes out after the audio but carries
        // this earlier time, so the session reaches back to before the phrase.
        const std::int64_t start =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        const int feed = vokra::testing::connect_to(hijack_, 10s);
        EXPECT_GE(feed, 0);
        const std::string bytes = read_text(wav);
        // The phrase must go out in a single send, which the comparison of sizes checks.
        // MSG_NOSIGNAL turns a closed connection into a failed check instead of a signal that
        // would end the test program.
        EXPECT_EQ(::send(feed, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        // The first call uses "s0" and phrase-0.wav, the next "s1" and phrase-1.wav. The counter
        // goes up here, after the file name was made from it.
        std::string session_id = "s";
        session_id += std::to_string(session_++);
        EXPECT_TRUE(asr_client_->publish_start_listening(tavrin::AsrStartListeningMessage{"kitchen", session_id, start}));
        const bool heard = texts_.wait_for(before + 1, 30s);
        ::close(feed);
        // The marker equals no phrase, so a check for the phrase fails readably, while a check
        // that the phrase was not heard also passes when no text came.
        return heard ? texts_.values().at(before).text : "<nothing>";
    }

private:
    Road& road_;
    std::uint16_t hijack_;
    vokra::testing::ChildProcess audio_;
    vokra::testing::ChildProcess asr_;
    std::unique_ptr<tavrin::AsrFacade> asr_client_;
    vokra::testing::Collector<tavrin::TextCapturedMessage> texts_;
    int session_ = 0;
};
#endif

}  // namespace road_test
