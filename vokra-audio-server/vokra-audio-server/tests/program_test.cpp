// The program as a whole, started as a child process against a private
// broker on 127.0.0.1.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vokra/audio/byte_stream.hpp"
#include "vokra/audio/wav.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/bus.hpp"
#include "vokra/testing/net.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/wait.hpp"

using namespace vokra;
using namespace std::chrono_literals;
using vokra::testing::Collector;
using vokra::testing::settle;
namespace fs = std::filesystem;

namespace {

using vokra::testing::free_port;
using vokra::testing::connect_to;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    const std::string text = read_file(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::int16_t> wav_samples(const fs::path& path) {
    auto file = audio::FileReader::open(path);
    EXPECT_TRUE(file);
    auto reader = audio::WavReader::open(std::move(*file));
    EXPECT_TRUE(reader);
    std::vector<std::int16_t> out(reader->sample_count());
    std::size_t at = 0;
    while (at < out.size()) {
        auto n = reader->read_samples(std::span(out).subspan(at));
        if (!n || *n == 0) break;
        at += *n;
    }
    out.resize(at);
    return out;
}

using TempDir = vokra::testing::ScratchDir;

// The server process, its standard error kept in a file.
struct Server {
    fs::path err;
    vokra::testing::ChildProcess process;

    Server(const TempDir& dir, const vokra::testing::Broker& broker, std::vector<std::string> args)
        : err(dir.path() / "server.err") {
        std::vector<std::string> argv = {VOKRA_AUDIO_SERVER_BINARY, "--no-color", "-v", "--mqtt", broker.address()};
        argv.insert(argv.end(), args.begin(), args.end());
        process = vokra::testing::ChildProcess::spawn(argv, dir.path() / "server.out", err);
    }
    std::string log() const { return read_file(err); }
    bool wait_log(const std::string& needle) const {
        return vokra::testing::eventually([&] { return log().find(needle) != std::string::npos; });
    }
};

}  // namespace

TEST(AudioServerProgram, PublishesSilenceTakesHijackAudioAnswersReplaysAndToggles) {
    TempDir dir;
    vokra::testing::Broker broker;
    // Speech made at test time, in the one format the hijack input accepts.
    ASSERT_EQ(vokra::testing::run_command({"espeak-ng", "-w", (dir.path() / "speech.wav").string(), "hello kitchen"}), 0);
    ASSERT_EQ(vokra::testing::run_command({"sox", (dir.path() / "speech.wav").string(), "-r", "16000", "-c", "1", "-b", "16",
                                    (dir.path() / "hijack.wav").string()}),
              0);

    auto client_handler = vokra::testing::connect_handler(broker.address());
    auto client = client_handler->audio_server();
    Collector<tavrin::AudioFrameMessage> frames;
    Collector<tavrin::ReplayResponseMessage> replies;
    ASSERT_TRUE(client->subscribe_audio_frame("kitchen", frames.handler()));
    ASSERT_TRUE(client->subscribe_replay_response("kitchen", replies.handler()));
    settle(*client_handler);

    const auto hijack_port = free_port();
    Server server(dir, broker,
                  {"--no-mike", "--hijack", "127.0.0.1:" + std::to_string(hijack_port), "-b", "kitchen@mqtt"});
    ASSERT_TRUE(server.wait_log("Starting broadcasting audio on tavrin as site \"kitchen\"")) << server.log();
    EXPECT_NE(server.log().find("Starting audio server on mqtt for site kitchen"), std::string::npos);

    // Silence, one 572-byte WAV frame per 16 ms of audio.
    ASSERT_TRUE(frames.wait_for(40));
    {
        const auto some = frames.values();
        std::uint64_t first = 0, last = 0;
        for (std::size_t i = 0; i < some.size(); ++i) {
            ASSERT_EQ(some[i].wav_frame.size(), 572u);
            auto frame = audio::read_wav_frame(some[i].wav_frame);
            ASSERT_TRUE(frame);
            EXPECT_FALSE(frame->replay);
            for (auto s : frame->frame->samples()) ASSERT_EQ(s, 0);
            (i == 0 ? first : last) = frame->frame->timestamp();
        }
        const double step = static_cast<double>(last - first) / static_cast<double>(some.size() - 1);
        EXPECT_GT(step, 10.0);
        EXPECT_LT(step, 25.0);
    }

    // Hijack: the WAV's samples come out as consecutive frames.
    const auto speech = wav_samples(dir.path() / "hijack.wav");
    ASSERT_GT(speech.size(), 4000u);
    const int hijacker = connect_to(hijack_port, 10s);
    ASSERT_GE(hijacker, 0);
    const auto wav_bytes = read_bytes(dir.path() / "hijack.wav");
    ASSERT_EQ(::send(hijacker, wav_bytes.data(), wav_bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(wav_bytes.size()));
    ASSERT_TRUE(server.wait_log("Succesfully hijacked")) << server.log();
    const std::size_t speech_frames = (speech.size() + 255) / 256;
    const std::size_t before = frames.size();
    ASSERT_TRUE(frames.wait_for(before + speech_frames + 20, 30s));
    ::close(hijacker);
    {
        std::vector<std::vector<std::int16_t>> samples;
        for (const auto& m : frames.values()) {
            auto frame = audio::read_wav_frame(m.wav_frame);
            ASSERT_TRUE(frame);
            auto s = frame->frame->samples();
            samples.emplace_back(s.begin(), s.end());
        }
        bool found = false;
        for (std::size_t start = 0; start + speech_frames <= samples.size() && !found; ++start) {
            std::vector<std::int16_t> joined;
            for (std::size_t k = 0; k < speech_frames; ++k)
                joined.insert(joined.end(), samples[start + k].begin(), samples[start + k].end());
            found = joined == speech;
        }
        EXPECT_TRUE(found) << "the hijack audio never came out whole and in order";
    }

    // Replay, asked with mosquitto_pub: the last second, oldest first.
    ASSERT_EQ(broker.publish("tavrin/audioServer/kitchen/replayRequest",
                             R"({"requestId":"r1","startAtMs":0,"siteId":"kitchen"})"),
              0);
    ASSERT_TRUE(replies.wait_for(1));
    auto first_reply = audio::read_wav_frame(replies.values().front().wav_frame);
    ASSERT_TRUE(first_reply && first_reply->replay);
    const std::uint32_t total = first_reply->replay->rem_frames;
    EXPECT_GE(total, 50u);
    EXPECT_LE(total, 70u);
    ASSERT_TRUE(replies.wait_for(total));
    {
        const auto all = replies.values();
        ASSERT_EQ(all.size(), total);
        std::uint64_t previous = 0;
        for (std::uint32_t k = 0; k < total; ++k) {
            auto frame = audio::read_wav_frame(all[k].wav_frame);
            ASSERT_TRUE(frame && frame->replay);
            EXPECT_EQ(frame->replay->request_id, "r1");
            EXPECT_EQ(frame->replay->rem_frames, total - k);
            EXPECT_GE(frame->frame->timestamp(), previous);
            previous = frame->frame->timestamp();
        }
    }

    // Toggles: another site's toggleOff changes nothing; this site's stops
    // the frames, and toggleOn brings them back.
    auto grows = [&](std::size_t by) {
        const auto from = frames.size();
        return frames.wait_for(from + by);
    };
    ASSERT_EQ(broker.publish("tavrin/audioServer/toggleOff", R"({"siteId":"garage"})"), 0);
    EXPECT_TRUE(grows(30));
    ASSERT_EQ(broker.publish("tavrin/audioServer/toggleOff", R"({"siteId":"kitchen","sessionId":"s"})"), 0);
    // Once the stop is applied no frame is read; a replay asked after that
    // is answered behind every frame the server published before it.
    ASSERT_TRUE(server.wait_log("Applying command 1")) << server.log();
    const std::size_t replied = replies.size();
    ASSERT_EQ(broker.publish("tavrin/audioServer/kitchen/replayRequest",
                             R"({"requestId":"r2","startAtMs":0,"siteId":"kitchen"})"),
              0);
    ASSERT_TRUE(replies.wait_for(replied + 1));
    const auto stopped_at = frames.size();
    // A running capture publishes a frame every 16 ms: none may come while
    // a second replay, asked now, is read and sent (its frames paced, 60 of
    // them), since every frame published before its last one arrives first.
    const std::size_t first_replied = replies.size();
    ASSERT_EQ(broker.publish("tavrin/audioServer/kitchen/replayRequest",
                             R"({"requestId":"r3","startAtMs":0,"siteId":"kitchen"})"),
              0);
    ASSERT_TRUE(vokra::testing::eventually([&] {
        const auto all = replies.values();
        for (std::size_t k = first_replied; k < all.size(); ++k) {
            auto frame = audio::read_wav_frame(all[k].wav_frame);
            if (frame && frame->replay && frame->replay->request_id == "r3" && frame->replay->rem_frames == 1)
                return true;
        }
        return false;
    }));
    EXPECT_EQ(frames.size(), stopped_at);
    ASSERT_EQ(broker.publish("tavrin/audioServer/toggleOn", R"({"siteId":"kitchen"})"), 0);
    EXPECT_TRUE(grows(20));
}

TEST(AudioServerProgram, TcpModeStreamsBackToBackWavFrames) {
    TempDir dir;
    vokra::testing::Broker broker;
    // The silent source from the configuration, with the hijack address it needs.
    std::ofstream(dir.path() / "vokra.toml")
        << "[vokra-audio-server]\nnomike = true\nhijack = \"127.0.0.1:" << free_port() << "\"\n";
    const auto port = free_port();
    Server server(dir, broker,
                  {"-c", (dir.path() / "vokra.toml").string(), "-b", "127.0.0.1:" + std::to_string(port)});
    ASSERT_TRUE(server.wait_log("Starting TCP server on 127.0.0.1:" + std::to_string(port))) << server.log();

    const int fd = connect_to(port, 10s);
    ASSERT_GE(fd, 0);
    std::vector<std::uint8_t> stream;
    std::uint8_t chunk[4096];
    while (stream.size() < 20 * 572) {
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        ASSERT_GT(got, 0);
        stream.insert(stream.end(), chunk, chunk + got);
    }
    ::close(fd);
    std::size_t at = 0;
    std::uint64_t previous = 0;
    for (int k = 0; k < 20; ++k) {
        auto length = audio::wav_frame_length(std::span(stream).subspan(at, 12));
        ASSERT_TRUE(length);
        ASSERT_EQ(*length, 572u);
        auto frame = audio::read_wav_frame(std::span(stream).subspan(at, *length));
        ASSERT_TRUE(frame);
        EXPECT_FALSE(frame->replay);
        EXPECT_EQ(frame->frame->sample_count(), 256u);
        EXPECT_GE(frame->frame->timestamp(), previous);
        previous = frame->frame->timestamp();
        at += *length;
    }
    EXPECT_TRUE(server.wait_log("Incoming connection: local 127.0.0.1:" + std::to_string(port)));
}

TEST(AudioServerProgram, PlaysBytesThroughAnAlsaDeviceAndTellsWhenDone) {
    TempDir dir;
    vokra::testing::Broker broker;
    // ALSA devices over files, from a private configuration in HOME.
    std::ofstream(dir.path() / ".asoundrc") << "pcm.vokra_playback {\n  type file\n  slave.pcm \"null\"\n  file \""
                                         << (dir.path() / "playback.raw").string() << "\"\n  format \"raw\"\n}\n";
    ::setenv("HOME", dir.path().c_str(), 1);
    std::ofstream(dir.path() / "vokra.toml") << "[vokra-common]\nhijack = \"127.0.0.1:1\"\n";
    ASSERT_EQ(vokra::testing::run_command({"sox", "-n", "-r", "16000", "-c", "1", "-b", "16",
                                    (dir.path() / "tone.wav").string(), "synth", "0.3", "sine", "440"}),
              0);

    auto client_handler = vokra::testing::connect_handler(broker.address());
    auto client = client_handler->audio_server();
    Collector<tavrin::PlayFinishedMessage> finished;
    Collector<tavrin::AudioFrameMessage> frames;
    ASSERT_TRUE(client->subscribe_play_finished("kitchen", finished.handler()));
    ASSERT_TRUE(client->subscribe_audio_frame("kitchen", frames.handler()));
    settle(*client_handler);

    // Capture disabled makes the hijack address of the file moot, as one
    // given on the command line would be (the same check for both).
    Server server(dir, broker,
                  {"-c", (dir.path() / "vokra.toml").string(), "--disable-capture", "--no-mike", "--alsa_playback",
                   "vokra_playback", "-b", "kitchen@mqtt"});
    ASSERT_TRUE(server.wait_log("Starting audio server on mqtt for site kitchen")) << server.log();
    EXPECT_NE(server.log().find("Ignoring hijack as capture is disabled"), std::string::npos);

    // Asked once, when the server has subscribed: every playing truncates the
    // file, so a second request could empty it before it is read.
    ASSERT_TRUE(broker.wait_for_subscription("tavrin/audioServer/kitchen/playBytes/#")) << broker.log_text();
    const auto wav = read_bytes(dir.path() / "tone.wav");
    ASSERT_TRUE(client->publish_play_bytes({"req-1", wav, "kitchen"}));
    ASSERT_TRUE(finished.wait_for(1));
    const auto done = finished.values().front();
    EXPECT_EQ(done.id, "req-1");
    EXPECT_EQ(done.site_id, "kitchen");

    const auto tone = wav_samples(dir.path() / "tone.wav");
    const auto played = read_bytes(dir.path() / "playback.raw");
    ASSERT_GE(played.size(), tone.size() * 2);
    EXPECT_EQ(std::memcmp(played.data(), tone.data(), tone.size() * 2), 0);
    settle(*client_handler);
    EXPECT_EQ(frames.size(), 0u);
}

TEST(AudioServerProgram, CapturesFromTheNamedAlsaDevice) {
    TempDir dir;
    vokra::testing::Broker broker;
    // A capture device over a file of known samples (silence after it).
    ASSERT_EQ(vokra::testing::run_command({"sox", "-n", "-r", "16000", "-c", "1", "-b", "16", "-t", "raw",
                                           (dir.path() / "capture.raw").string(), "synth", "0.2", "sine", "300"}),
              0);
    std::ofstream(dir.path() / ".asoundrc") << "pcm.vokra_capture {\n  type file\n  slave.pcm \"null\"\n  file "
                                             "\"/dev/null\"\n  infile \""
                                          << (dir.path() / "capture.raw").string() << "\"\n  format \"raw\"\n}\n";
    ::setenv("HOME", dir.path().c_str(), 1);
    const auto raw = read_bytes(dir.path() / "capture.raw");
    std::vector<std::int16_t> tone(raw.size() / 2);
    std::memcpy(tone.data(), raw.data(), tone.size() * 2);

    auto client_handler = vokra::testing::connect_handler(broker.address());
    auto client = client_handler->audio_server();
    Collector<tavrin::AudioFrameMessage> frames;
    ASSERT_TRUE(client->subscribe_audio_frame("default", frames.handler()));
    settle(*client_handler);
    Server server(dir, broker, {"--alsa_capture", "vokra_capture", "--mike", "ignored", "--disable-playback"});
    ASSERT_TRUE(frames.wait_for(20)) << server.log();

    // The device's first frame goes to the start-up handshake; the next ones
    // carry the file's samples in order.
    std::vector<std::int16_t> joined;
    for (const auto& m : frames.values()) {
        auto frame = audio::read_wav_frame(m.wav_frame);
        ASSERT_TRUE(frame);
        auto s = frame->frame->samples();
        joined.insert(joined.end(), s.begin(), s.end());
    }
    ASSERT_GT(joined.size(), tone.size());
    EXPECT_TRUE(std::equal(joined.begin(), joined.begin() + static_cast<std::ptrdiff_t>(tone.size() - 256),
                           tone.begin() + 256));
}

TEST(AudioServerProgram, StartUpFailuresEndWithStatusOneAndTheReason) {
    struct Case {
        std::vector<std::string> args;
        std::string config;
        std::string reason;
        bool before_connecting = false;  // refused before the broker is reached
    };
    const auto taken = free_port();
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(taken);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::listen(holder, 1), 0);
    }
    const std::vector<Case> cases = {
        {{"--disable-capture", "--frame", "0"}, "", "Invalid frame size 0: a frame holds at least one sample"},
        {{"--disable-capture", "--frame", "4294967295"}, "",
         "Invalid frame size 4294967295: a frame holds at most 4999488 samples"},
        {{"--disable-capture", "--frame", "0x10"}, "", "Invalid value for the option `frame`"},
        {{"--disable-capture", "--frame", "4294967296"}, "", "Failed to parse 4294967296"},
        {{"--disable-capture", "--output", "speakers"}, "", "Invalid value for the option `output`", true},
        {{"--disable-capture"}, "[vokra-audio-server]\nframe = \"abc\"\n",
         "Invalid value for the option `frame`\n -> caused by: Failed to parse abc: a number of samples per frame (256) "
         "is expected",
         true},
        {{"--disable-capture"}, "[vokra-audio-server]\nbind = \"s1@\"\n",
         "Invalid value for the option `bind`\n -> caused by: Invalid audio server: s1@: no address after \"@\"", true},
        {{"--disable-capture"}, "[vokra-audio-server]\nnomike = \"maybe\"\n", "Invalid value for the option `nomike`",
         true},
        {{}, "[vokra-audio-server]\ndisable_capture = \"on\"\n", "Invalid value for the option `disable_capture`",
         true},
        {{"--disable-capture"}, "[vokra-audio-server]\ndisable_playback = \"sometimes\"\n",
         "Invalid value for the option `disable_playback`", true},
        {{"--disable-capture"}, "[vokra-audio-server]\nbind = \"a@b@c\"\n", "Invalid audio server: a@b@c"},
        {{"--disable-capture"}, "[vokra-common]\nbus = \"MQTT\"\n", "Unsupported bus type: MQTT"},
        {{"--no-mike", "--hijack", "127.0.0.1:" + std::to_string(taken)}, "",
         "Invalid value for the option `hijack`\n -> caused by: cannot listen on 127.0.0.1:" + std::to_string(taken) +
             ": Address already in use",
         true},
        {{"--no-mike", "--hijack", "nohost"}, "",
         "Invalid value for the option `hijack`\n -> caused by: invalid socket address nohost", true},
        // The capture settings that go together, alike from either source.
        {{"--no-mike"}, "", "Invalid value for the option `nomike`\n -> caused by: --no-mike (nomike) needs a hijack "
                            "address (--hijack, hijack)", true},
        {{}, "[vokra-audio-server]\nnomike = \"true\"\n", "--no-mike (nomike) needs a hijack address", true},
        {{}, "[vokra-audio-server]\nno_mike = \"true\"\n", "--no-mike (nomike) needs a hijack address", true},

        // Sites that name no single site, refused before the server starts.
        {{"--disable-capture", "-b", "@mqtt"}, "", "invalid site id '': it is empty"},
        {{"--disable-capture", "-b", "+@mqtt"}, "", "invalid site id '+'"},
        {{"--disable-capture", "-b", "a/b@mqtt"}, "", "invalid site id 'a/b'"},
        {{"--disable-capture", "-b", " @mqtt"}, "", "the site id is blank"},
        // Command-line errors.
        {{"--no-such-option"}, "", "The following argument was not expected: --no-such-option"},
        {{"--color", "--no-color"}, "", "excludes"},
    };
    vokra::testing::Broker broker;
    for (const auto& c : cases) {
        TempDir dir;
        std::ofstream(dir.path() / "vokra.toml") << c.config;
        auto args = c.args;
        args.insert(args.end(), {"-c", (dir.path() / "vokra.toml").string()});
        // The bus client's lines too: they show whether it began to connect.
        if (c.before_connecting) args.push_back("-v");
        Server server(dir, broker, args);
        EXPECT_EQ(server.process.wait_for(30s), 1) << c.reason;
        const auto log = server.log();
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_EQ(log.find("Starting audio server"), std::string::npos) << log;
        if (c.before_connecting) {
            EXPECT_EQ(log.find("Connecting to the MQTT broker"), std::string::npos) << log;
        }
    }
    ::close(holder);
}

// A stop signal ends the server once what it was doing is answered: the
// sound being played plays to its end and is answered, the play waiting
// behind it is answered without being played, the hijack under way is
// ended (its connection closed), and the program exits with status 0. The
// playback device writes into a pipe that the test reads only after the
// signal, so that the first sound is surely still playing when it comes.
TEST(AudioServerProgram, AStopSignalAnswersThePlaysAndEndsTheHijack) {
    struct Case {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        vokra::testing::Broker broker;
        const fs::path pipe = dir.path() / "playback.pipe";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        std::ofstream(dir.path() / ".asoundrc") << "pcm.vokra_playback {\n  type file\n  slave.pcm \"null\"\n  file \""
                                                 << pipe.string() << "\"\n  format \"raw\"\n}\n";
        ::setenv("HOME", dir.path().c_str(), 1);
        // Five seconds of sound are more than the pipe holds; the hijack's
        // ten seconds outlast the test.
        for (const auto& [name, seconds] : {std::pair{"long.wav", "5"}, {"short.wav", "0.2"}, {"hijack.wav", "10"}})
            ASSERT_EQ(vokra::testing::run_command({"sox", "-n", "-r", "16000", "-c", "1", "-b", "16",
                                                   (dir.path() / name).string(), "synth", seconds, "sine", "440"}),
                      0);
        // Open for reading first, so that the device's opening does not wait.
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);

        auto client_handler = vokra::testing::connect_handler(broker.address());
        auto client = client_handler->audio_server();
        Collector<tavrin::PlayFinishedMessage> finished;
        ASSERT_TRUE(client->subscribe_play_finished("kitchen", finished.handler()));
        settle(*client_handler);
        const auto hijack_port = free_port();
        Server server(dir, broker,
                      {"--no-mike", "--hijack", "127.0.0.1:" + std::to_string(hijack_port), "--alsa_playback",
                       "vokra_playback", "-b", "kitchen@mqtt"});
        ASSERT_TRUE(server.wait_log("Starting broadcasting audio on tavrin as site \"kitchen\"")) << server.log();

        const int hijacker = connect_to(hijack_port, 10s);
        ASSERT_GE(hijacker, 0);
        const auto hijack_wav = read_bytes(dir.path() / "hijack.wav");
        ASSERT_EQ(::send(hijacker, hijack_wav.data(), hijack_wav.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(hijack_wav.size()));
        ASSERT_TRUE(server.wait_log("Succesfully hijacked")) << server.log();

        ASSERT_TRUE(broker.wait_for_subscription("tavrin/audioServer/kitchen/playBytes/#")) << broker.log_text();
        ASSERT_TRUE(client->publish_play_bytes({"long", read_bytes(dir.path() / "long.wav"), "kitchen"}));
        ASSERT_TRUE(server.wait_log("Using ALSA output")) << server.log();
        ASSERT_TRUE(client->publish_play_bytes({"short", read_bytes(dir.path() / "short.wav"), "kitchen"}));
        // The server takes the bus's messages in order: once the replay asked
        // after the second play is taken, that play waits in its queue. (The
        // replay itself may have nothing to send yet: no frame of the hijack
        // need have come in.)
        ASSERT_EQ(broker.publish("tavrin/audioServer/kitchen/replayRequest",
                                 R"({"requestId":"after","startAtMs":0,"siteId":"kitchen"})"),
                  0);
        ASSERT_TRUE(server.wait_log("Replay request after")) << server.log();
        EXPECT_EQ(finished.size(), 0u);

        ASSERT_EQ(::kill(server.process.pid(), c.signal), 0);
        ASSERT_TRUE(server.wait_log(std::string("Stopping on ") + c.name)) << server.log();
        // The device may now write the rest of the first sound.
        ::fcntl(reader, F_SETFL, 0);
        std::size_t played = 0;
        for (char buffer[65536];;) {
            const ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n <= 0) break;
            played += static_cast<std::size_t>(n);
        }
        ::close(reader);
        EXPECT_EQ(server.process.wait_for(30s), 0) << server.log();
        EXPECT_GE(played, read_bytes(dir.path() / "long.wav").size() - 100);

        // Both plays were answered before the connection closed, in order.
        ASSERT_TRUE(finished.wait_for(2)) << server.log();
        EXPECT_EQ(finished.values()[0].id, "long");
        EXPECT_EQ(finished.values()[1].id, "short");
        EXPECT_NE(server.log().find("The audio server is stopping: short is not played"), std::string::npos)
            << server.log();
        // The hijack was ended by the stop, not by the end of the process.
        const std::string log = server.log();
        EXPECT_LT(log.find("Ending the hijack under way"), log.find("Stopped")) << log;
        ::close(hijacker);
    }
}
