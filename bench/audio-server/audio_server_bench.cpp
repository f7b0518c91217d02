// Audio frames through the private broker: N sites, each with its own bus
// client publishing a silent source's frames as the audio server does, and
// one subscriber to every site's frames. Reports the frames received per
// second and the latency from capture (the frame's "time" chunk) to receipt
// over a 20 s window: at 62.5 frames a second per site, even one site gives
// some 1,250 frames, so one hiccup moves the worst case, not the 99th
// percentile.
//
// Live frames while replays run: one site's audio server side (capture with
// its one-second replay buffer, the bus handlers, the broadcast) while a peer
// asks for the whole buffer as fast as the handlers take requests; the live
// frames' latency in that window against a quiet window.
// The stamp is whole milliseconds, so each latency carries up to 1 ms of
// truncation.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "tavrin/protocol_handler.hpp"
#include "vokra/audio/dummy.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/audio/replay.hpp"
#include "vokra/audio_server_tavrin/handlers.hpp"
#include "vokra/broadcast_mqtt_server/mqtt_broadcast.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/broker.hpp"

using namespace std::chrono_literals;

namespace {

// The silent source at capture pace, until told to stop.
class StoppableSource final : public vokra::audio::Source {
public:
    explicit StoppableSource(std::atomic<bool>& stop) : inner_(256), stop_(stop) { (void)inner_.start(); }
    vokra::audio::Status start() override { return {}; }
    vokra::audio::Status stop() override { return {}; }
    vokra::audio::Status exit() override { return {}; }
    vokra::common::Result<vokra::audio::SourceState> state() override { return inner_.state(); }
    vokra::audio::ReadResult read() override {
        if (stop_) return vokra::audio::MaybeFrame{};
        return inner_.read();
    }
    vokra::audio::TimedReadResult read_timeout(std::chrono::nanoseconds t) override { return inner_.read_timeout(t); }

private:
    vokra::audio::DummySource inner_;
    std::atomic<bool>& stop_;
};

std::unique_ptr<tavrin::ProtocolHandler> connect(const std::string& address) {
    tavrin::MqttConnectionOptions options;
    options.broker_address = address;
    options.client_id = tavrin::mqtt_client_id();
    options.reconnect_failure = [] {};
    auto handler = tavrin::new_mqtt_protocol_handler(options);
    if (!handler) throw std::runtime_error(handler.error().display());
    return std::move(*handler);
}

std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void BM_FramesThroughBroker(benchmark::State& state) {
    const int sites = static_cast<int>(state.range(0));
    vokra::testing::Broker broker;

    std::mutex mutex;
    std::vector<std::int64_t> latencies;
    std::atomic<bool> measuring = false;
    auto subscriber = connect(broker.address());
    auto client = subscriber->audio_server();
    (void)client->subscribe_audio_frame("+", [&](const tavrin::AudioFrameMessage& message) {
        const auto received = now_us();
        if (!measuring) return;
        auto frame = vokra::audio::read_wav_frame(message.wav_frame);
        if (!frame) return;
        std::lock_guard lock(mutex);
        latencies.push_back(received - static_cast<std::int64_t>(frame->frame->timestamp()) * 1000);
    });
    std::this_thread::sleep_for(300ms);

    for (auto _ : state) {
        std::atomic<bool> stop = false;
        std::vector<std::unique_ptr<tavrin::ProtocolHandler>> handlers;
        std::vector<std::thread> publishers;
        for (int i = 0; i < sites; ++i) {
            handlers.push_back(connect(broker.address()));
            std::shared_ptr<tavrin::AudioServerBackendFacade> facade = handlers.back()->audio_server_backend();
            publishers.emplace_back([facade, &stop, i] {
                StoppableSource source(stop);
                (void)vokra::broadcast_mqtt_server::run_mqtt_broadcast(source, *facade, "site" + std::to_string(i));
            });
        }
        std::this_thread::sleep_for(500ms);  // every client connected and publishing
        measuring = true;
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(20s);
        measuring = false;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stop = true;
        for (auto& t : publishers) t.join();

        std::lock_guard lock(mutex);
        std::sort(latencies.begin(), latencies.end());
        auto percentile = [&](double p) {
            if (latencies.empty()) return 0.0;
            const auto at = static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1));
            return static_cast<double>(latencies[at]) / 1000.0;
        };
        state.counters["frames"] = static_cast<double>(latencies.size());
        state.counters["frames_per_s"] = static_cast<double>(latencies.size()) / seconds;
        state.counters["frames_per_s_per_site"] = static_cast<double>(latencies.size()) / seconds / sites;
        state.counters["p50_ms"] = percentile(0.50);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["max_ms"] = percentile(1.0);
        latencies.clear();
    }
}

struct Latencies {
    std::mutex mutex;
    std::vector<std::int64_t> live_us;
    std::size_t replay_frames = 0;
    std::atomic<bool> measuring = false;

    // p50, p99 and max in milliseconds, then cleared.
    std::array<double, 3> take() {
        std::lock_guard lock(mutex);
        std::sort(live_us.begin(), live_us.end());
        auto at = [&](double p) {
            if (live_us.empty()) return 0.0;
            return double(live_us[static_cast<std::size_t>(p * double(live_us.size() - 1))]) / 1000.0;
        };
        std::array<double, 3> out{at(0.5), at(0.99), at(1.0)};
        live_us.clear();
        return out;
    }
};

void BM_LiveFramesDuringReplays(benchmark::State& state) {
    vokra::testing::Broker broker;
    const std::string site = "kitchen";
    Latencies latencies;
    auto peer = connect(broker.address());
    auto client = peer->audio_server();
    (void)client->subscribe_audio_frame(site, [&](const tavrin::AudioFrameMessage& message) {
        const auto received = now_us();
        if (!latencies.measuring) return;
        auto frame = vokra::audio::read_wav_frame(message.wav_frame);
        if (!frame) return;
        std::lock_guard lock(latencies.mutex);
        latencies.live_us.push_back(received - static_cast<std::int64_t>(frame->frame->timestamp()) * 1000);
    });
    (void)client->subscribe_replay_response(site, [&](const tavrin::ReplayResponseMessage&) {
        std::lock_guard lock(latencies.mutex);
        ++latencies.replay_frames;
    });

    for (auto _ : state) {
        std::atomic<bool> stop = false;
        auto server = connect(broker.address());
        std::shared_ptr<tavrin::AudioServerBackendFacade> facade = server->audio_server_backend();
        auto [toggles, toggled] = vokra::common::unbounded<vokra::audio::SourceCommand>();
        auto [provider, source] =
            vokra::audio::ReplaySource::create(std::make_unique<StoppableSource>(stop), std::move(toggled));
        if (auto registered = vokra::audio_server_tavrin::register_audio_server_callbacks(
                site, vokra::audio_server_tavrin::CaptureControl{std::move(toggles), provider}, nullptr, facade);
            !registered) {
            state.SkipWithError(registered.error().display().c_str());
            return;
        }
        std::thread broadcast([&source, facade, &site] { (void)vokra::broadcast_mqtt_server::run_mqtt_broadcast(source, *facade, site); });
        std::this_thread::sleep_for(1500ms);  // connected, and a full replay buffer

        latencies.measuring = true;
        std::this_thread::sleep_for(10s);
        const auto quiet = latencies.take();

        // Every request asks for the whole buffer; a thousand requests a second
        // is more than the handlers' queue takes, so it stays full.
        std::atomic<bool> flooding = true;
        std::thread flood([&] {
            for (int i = 0; flooding; ++i) {
                (void)client->publish_replay_request(
                    tavrin::ReplayRequestMessage{"flood-" + std::to_string(i), 0, site});
                std::this_thread::sleep_for(1ms);
            }
        });
        std::this_thread::sleep_for(10s);
        const auto busy = latencies.take();
        flooding = false;
        flood.join();
        latencies.measuring = false;
        stop = true;
        broadcast.join();

        state.counters["quiet_p50_ms"] = quiet[0];
        state.counters["quiet_p99_ms"] = quiet[1];
        state.counters["quiet_max_ms"] = quiet[2];
        state.counters["replays_p50_ms"] = busy[0];
        state.counters["replays_p99_ms"] = busy[1];
        state.counters["replays_max_ms"] = busy[2];
        std::lock_guard lock(latencies.mutex);
        state.counters["replay_frames_per_s"] = double(latencies.replay_frames) / 10.0;
        latencies.replay_frames = 0;
    }
}

}  // namespace

BENCHMARK(BM_LiveFramesDuringReplays)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FramesThroughBroker)->Arg(1)->Arg(10)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
