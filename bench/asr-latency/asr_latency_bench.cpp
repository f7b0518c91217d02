// How long after the end of speech the captured text reaches a bus client.
// A stand-in audio server publishes audio frame by frame at the pace of
// recording (256 samples every 16 ms) through a private mosquitto; the
// service (one handler) ends the session on the model's endpoint rule
// (0.5 s of trailing silence after a whole sentence) and publishes the text.
// Tone audio over a tone model, and an English command spoken by espeak-ng
// over the recogniser back end (the end of speech: the end of the voice).
// The goal: under that trailing silence plus 150 ms. Each benchmark runs 30
// sessions and reports the median, the 95th percentile and the worst.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "tavrin/protocol_handler.hpp"
#include "vokra/asr_tavrin/service.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/speech_models.hpp"
#include "vokra/testing/tone_models.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Throws when the handler cannot be made, which ends the benchmark at once. A failed reconnect is
// ignored by the empty callback.
std::unique_ptr<tavrin::ProtocolHandler> connect(const std::string& address) {
    tavrin::MqttConnectionOptions options;
    options.broker_address = address;
    options.client_id = tavrin::mqtt_client_id();
    options.reconnect_failure = [] {};
    auto handler = tavrin::new_mqtt_protocol_handler(options);
    if (!handler) throw std::runtime_error(handler.error().display());
    return std::move(*handler);
}

// Wall-clock milliseconds, used for the start message and the frame stamps, which are compared
// with each other. Latencies are taken from the steady Clock instead, so a clock adjustment cannot
// distort them.
std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Without `r` this makes a live frame; with it the WAV also carries the id of the replay request
// and the frame's place in the reply.
std::vector<std::uint8_t> wav_of(const vokra::audio::AudioFrame& f, std::optional<vokra::audio::ReplayInfo> r = {}) {
    std::vector<std::uint8_t> out;
    (void)vokra::audio::frame_to_wav(out, f, r);
    return out;
}

// `pcm`: the audio of one session; the voice ends at sample `voice_end`.
void end_of_speech_to_text(benchmark::State& state, const vokra::testing::ToneModelRecipe& recipe,
                           const std::vector<std::int16_t>& pcm, std::size_t voice_end) {
    // Declared before both bus clients, so it is destroyed after them.
    vokra::testing::Broker broker;
    const fs::path dir = fs::temp_directory_path() / ("asr-latency-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "assistant");
    std::ofstream(dir / "assistant" / "assistant.json") << "{}";
    vokra::testing::write_tone_model(dir / "assistant" / "asr", recipe);

    auto service_bus = connect(broker.address());
    vokra::asr_tavrin::AudioIntakeSettings audio;
    // The MQTT wildcard for one topic level, so the site "kitchen" used below is covered.
    audio.sites["+"] = vokra::asr_tavrin::MqttAudio{};
    auto service = vokra::asr_tavrin::start_asr_service(vokra::asr_tavrin::ServiceInputs{
        std::shared_ptr<tavrin::AsrBackendFacade>(service_bus->asr_backend()),
        std::shared_ptr<tavrin::AudioServerFacade>(service_bus->audio_server()),
        *vokra::common::cli::Assistant::load(dir / "assistant"), dir / "user", std::nullopt, audio, 1});
    if (!service) throw std::runtime_error(service.error().display());

    // The client side: captured texts, replay requests, published frames.
    auto client_bus = connect(broker.address());
    auto asr = client_bus->asr();
    auto backend = client_bus->audio_server_backend();
    // The callback stamps the arrival itself. The session loop looks at this channel only once per
    // 16 ms frame, and that polling delay must not count as latency.
    auto [text_tx, text_rx] = vokra::common::unbounded<Clock::time_point>();  // arrival times
    auto [req_tx, req_rx] = vokra::common::unbounded<tavrin::ReplayRequestMessage>();
    (void)asr->subscribe_text_captured([tx = text_tx](const tavrin::TextCapturedMessage&) mutable { (void)tx.send(Clock::now()); });
    (void)backend->subscribe_replay_request(
        "kitchen", [tx = req_tx](const tavrin::ReplayRequestMessage& m) mutable { (void)tx.send(m); });
    // Gives the subscriptions time to reach the broker, which does not deliver to a client what
    // was published before it subscribed.
    std::this_thread::sleep_for(500ms);

    // Rounded up, so the frame holding the last voiced sample counts as speech: a voice ending at
    // sample 4800 gives 19 frames, the last covering samples 4608 to 4863.
    const std::size_t speech_frames = (voice_end + 255) / 256;
    std::vector<double> latencies;

    for (auto _ : state) {
        const std::int64_t start = now_ms();
        (void)asr->publish_start_listening(tavrin::AsrStartListeningMessage{"kitchen", "bench", start});
        // Kept for the whole session, since a replay request may ask for frames already sent.
        std::vector<vokra::audio::SharedFrame> published;
        Clock::time_point end_of_speech{};
        std::optional<Clock::time_point> captured;
        auto next_frame = Clock::now();
        for (std::size_t i = 0, n = 0; i < pcm.size() && !captured; i += 256, ++n) {
            // Requests are answered between live frames, so one waits for about a frame's time at
            // most while audio is being sent.
            while (auto request = req_rx.try_recv()) {
                std::vector<vokra::audio::SharedFrame> due;
                for (const auto& f : published)
                    if (static_cast<std::int64_t>(f->timestamp()) >= request->start_at_ms) due.push_back(f);
                for (std::size_t k = 0; k < due.size(); ++k)
                    (void)backend->publish_replay_response(tavrin::ReplayResponseMessage{
                        // Counts down to 1 on the last frame: three due frames carry 3, 2 and 1.
                        wav_of(*due[k], vokra::audio::ReplayInfo{request->request_id,
                                                                 static_cast<std::uint32_t>(due.size() - k)}),
                        "kitchen"});
            }
            auto frame = vokra::audio::AudioFrame::with_timestamp(
                static_cast<std::uint64_t>(now_ms()),
                std::vector<std::int16_t>(pcm.begin() + static_cast<std::ptrdiff_t>(i),
                                          pcm.begin() + static_cast<std::ptrdiff_t>(std::min(pcm.size(), i + 256))));
            published.push_back(frame);
            (void)backend->publish_audio_frame(tavrin::AudioFrameMessage{wav_of(*frame), "kitchen"});
            // `n` counts from zero, hence the + 1. The stamp is taken once the last speech frame
            // is published, before the wait for the next one.
            if (n + 1 == speech_frames) end_of_speech = Clock::now();
            // The deadline advances by a fixed step rather than from the current time, so time
            // spent publishing does not add up and slow the pace.
            next_frame += 16ms;
            std::this_thread::sleep_until(next_frame);
            if (auto at = text_rx.try_recv()) captured = *at;
        }
        if (!captured) {
            // The audio has run out without a text, so only the service's remaining work is waited
            // for.
            auto at = text_rx.recv_timeout(5s);
            if (!at) {
                // Leaves the loop but not the function, so the shutdown and the removal of the
                // directory below still run.
                state.SkipWithError("no text captured");
                break;
            }
            captured = *at;
        }
        const double latency = std::chrono::duration<double>(*captured - end_of_speech).count();
        latencies.push_back(latency);
        state.SetIterationTime(latency);
        std::this_thread::sleep_for(200ms);
    }
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        auto quantile = [&](double q) {
            // Nearest rank in the sorted list: with 30 sessions the median is index 15 (14.5 +
            // 0.5) and the 95th percentile index 28 (27.55 + 0.5, cut), the second worst.
            const auto at = static_cast<std::size_t>(q * double(latencies.size() - 1) + 0.5);
            return latencies[std::min(at, latencies.size() - 1)] * 1000.0;
        };
        state.counters["p50_ms"] = quantile(0.50);
        state.counters["p95_ms"] = quantile(0.95);
        state.counters["max_ms"] = latencies.back() * 1000.0;
    }
    // 650 ms, reported beside the results for comparison; nothing here fails when it is exceeded.
    state.counters["goal_ms"] = (0.5 + 0.15) * 1000.0;
    service->shutdown();
    fs::remove_all(dir);
}

void EndOfSpeechToTextCaptured(benchmark::State& state) {
    const auto recipe = vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::Static);
    const auto speech = vokra::testing::ToneAudio(recipe).silence(0.3).say("lights on").pcm16();
    std::vector<std::int16_t> pcm = speech;
    // 24,000 zero samples are 1.5 s at 256 samples per 16 ms, well over the 0.5 s of silence the
    // endpoint rule needs.
    pcm.resize(pcm.size() + 24000);
    end_of_speech_to_text(state, recipe, pcm, speech.size());
}

void SpokenCommandToTextCaptured(benchmark::State& state) {
    std::vector<std::int16_t> pcm(4800);
    const auto speech = vokra::testing::speak("turn on the lights in the kitchen");
    pcm.insert(pcm.end(), speech.begin(), speech.end());
    // Measured after the leading 0.3 s of silence is added, so the index counts from the start of
    // the session's audio, as the frame loop does.
    const std::size_t end = vokra::testing::voice_end(pcm);
    pcm.resize(pcm.size() + 24000);
    end_of_speech_to_text(state, vokra::testing::home_command_recipe(vokra::testing::ToneModelKind::DynamicV1), pcm,
                          end);
}

// Manual time makes the reported time the latency passed to SetIterationTime, not the seconds a
// session takes to play.
BENCHMARK(EndOfSpeechToTextCaptured)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(SpokenCommandToTextCaptured)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
