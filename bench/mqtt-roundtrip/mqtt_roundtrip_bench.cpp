// Round trip of 572-byte binary messages (an audio frame's size) through a
// private broker: one publisher, one subscriber, messages per second.
// The same work done by mosquitto_pub and mosquitto_sub gives the figure our
// client is compared with. Every side is timed from connected: ours connect
// before the clock starts, and a run with mosquitto_pub is timed from the
// first of its messages on the broker (seen by an observer of ours), so that
// the start of its process and its connection are not counted. Beside the
// rate, the CPU time the clients spend per message (ours: this process;
// theirs: the two client processes, start-up included), which a busy machine
// disturbs much less than the rate.

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "tavrin/protocol_handler.hpp"
#include "vokra/testing/broker.hpp"

namespace {

using namespace std::chrono_literals;
constexpr std::size_t kMessageSize = 572;

vokra::testing::Broker& broker() {
    static vokra::testing::Broker b;
    return b;
}

std::unique_ptr<tavrin::ProtocolHandler> connect() {
    tavrin::MqttConnectionOptions options;
    options.broker_address = broker().address();
    options.client_id = tavrin::mqtt_client_id();
    auto handler = tavrin::new_mqtt_protocol_handler(options);
    if (!handler) throw std::runtime_error(handler.error().display());
    return std::move(*handler);
}

// User and system CPU time of `who` so far, in microseconds.
double cpu_us(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

class Counter {
public:
    void add() {
        std::lock_guard lock(mutex_);
        if (count_ == 0) first_ = std::chrono::steady_clock::now();
        if (++count_ >= target_) cv_.notify_all();
    }
    void expect(std::size_t n) {
        std::lock_guard lock(mutex_);
        count_ = 0;
        target_ = n;
    }
    bool wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] { return count_ >= target_; });
    }

    // When the first message since `expect` arrived.
    std::chrono::steady_clock::time_point first() {
        std::lock_guard lock(mutex_);
        return first_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::size_t count_ = 0;
    std::size_t target_ = 0;
    std::chrono::steady_clock::time_point first_;
};

// Seconds from `since` to now.
double seconds_since(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_TavrinRoundTrip(benchmark::State& state) {
    const auto batch = static_cast<std::size_t>(state.range(0));
    auto publisher = connect();
    auto subscriber = connect();
    const auto& pub_client = dynamic_cast<const tavrin::MqttProtocolHandler&>(*publisher).client();
    const auto& sub_client = dynamic_cast<const tavrin::MqttProtocolHandler&>(*subscriber).client();
    Counter counter;
    auto request = tavrin::subscribe_topic(sub_client, "tavrin/audioServer/+/audioFrame",
                                           [&](const tavrin::ReceivedMessage&) { counter.add(); });
    if (!request || !sub_client->subscribe(std::move(*request)) ||
        !broker().wait_for_subscription("tavrin/audioServer/+/audioFrame")) {
        state.SkipWithError("subscription failed");
        return;
    }
    const tavrin::ProtocolTopic topic = tavrin::AudioServerTopic{"default", tavrin::AudioServerCommand::audio_frame()};
    std::size_t lost_batches = 0;
    const double cpu_before = cpu_us(RUSAGE_SELF);
    for (auto _ : state) {
        counter.expect(batch);
        for (std::size_t i = 0; i < batch; ++i) {
            if (!tavrin::publish_binary(pub_client, topic, std::vector<std::uint8_t>(kMessageSize, 0x5A))) {
                state.SkipWithError("publish failed");
                return;
            }
        }
        if (!counter.wait(30s)) ++lost_batches;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
    state.counters["cpu_us_per_msg"] = (cpu_us(RUSAGE_SELF) - cpu_before) / double(state.iterations() * batch);
    state.counters["lost_batches"] = static_cast<double>(lost_batches);
}
BENCHMARK(BM_TavrinRoundTrip)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MosquittoClientsRoundTrip(benchmark::State& state) {
    const auto batch = static_cast<std::size_t>(state.range(0));
    const std::string port = std::to_string(broker().port());
    const std::string payload(kMessageSize, 'Z');
    // Our observer sees when mosquitto_pub's first message reaches the broker.
    auto observer = connect();
    const auto& observer_client = dynamic_cast<const tavrin::MqttProtocolHandler&>(*observer).client();
    Counter seen;
    auto request = tavrin::subscribe_topic(observer_client, "bench/mosquitto/+",
                                           [&](const tavrin::ReceivedMessage&) { seen.add(); });
    if (!request || !observer_client->subscribe(std::move(*request)) ||
        !broker().wait_for_subscription("bench/mosquitto/+")) {
        state.SkipWithError("subscription failed");
        return;
    }
    std::size_t failures = 0;
    int run = 0;
    const double cpu_before = cpu_us(RUSAGE_CHILDREN);  // the broker is not reaped yet: clients only
    for (auto _ : state) {
        // A topic of its own each run: the broker's log says when its
        // subscriber has subscribed.
        const std::string topic = "bench/mosquitto/" + std::to_string(run++);
        auto sub = vokra::testing::ChildProcess::spawn(
            {"mosquitto_sub", "-h", "127.0.0.1", "-p", port, "-t", topic, "-C", std::to_string(batch), "-N"});
        if (!broker().wait_for_subscription(topic)) ++failures;
        seen.expect(batch);
        auto pub = vokra::testing::ChildProcess::spawn(
            {"mosquitto_pub", "-h", "127.0.0.1", "-p", port, "-t", topic, "-m", payload, "--repeat",
             std::to_string(batch)});
        if (!sub.wait_for(30s)) ++failures;
        state.SetIterationTime(seconds_since(seen.first()));
        pub.wait_for(5s);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
    state.counters["cpu_us_per_msg"] = (cpu_us(RUSAGE_CHILDREN) - cpu_before) / double(state.iterations() * batch);
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_MosquittoClientsRoundTrip)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Our publisher, mosquitto_sub receiving.
void BM_TavrinPublisherToMosquittoSub(benchmark::State& state) {
    const auto batch = static_cast<std::size_t>(state.range(0));
    auto publisher = connect();
    const auto& client = dynamic_cast<const tavrin::MqttProtocolHandler&>(*publisher).client();
    const std::string port = std::to_string(broker().port());
    std::size_t failures = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string site = "pub" + std::to_string(run++);
        const tavrin::ProtocolTopic topic = tavrin::AudioServerTopic{site, tavrin::AudioServerCommand::audio_frame()};
        const std::string topic_text = "tavrin/audioServer/" + site + "/audioFrame";
        auto sub = vokra::testing::ChildProcess::spawn(
            {"mosquitto_sub", "-h", "127.0.0.1", "-p", port, "-t", topic_text, "-C", std::to_string(batch), "-N"});
        if (!broker().wait_for_subscription(topic_text)) ++failures;
        state.ResumeTiming();
        for (std::size_t i = 0; i < batch; ++i)
            if (!tavrin::publish_binary(client, topic, std::vector<std::uint8_t>(kMessageSize, 0x5A))) ++failures;
        if (!sub.wait_for(30s)) ++failures;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_TavrinPublisherToMosquittoSub)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// mosquitto_pub publishing, our subscriber receiving.
void BM_MosquittoPubToTavrinSubscriber(benchmark::State& state) {
    const auto batch = static_cast<std::size_t>(state.range(0));
    auto subscriber = connect();
    const auto& client = dynamic_cast<const tavrin::MqttProtocolHandler&>(*subscriber).client();
    Counter counter;
    auto request = tavrin::subscribe_topic(client, "bench/to-tavrin",
                                           [&](const tavrin::ReceivedMessage&) { counter.add(); });
    if (!request || !client->subscribe(std::move(*request)) || !broker().wait_for_subscription("bench/to-tavrin")) {
        state.SkipWithError("subscription failed");
        return;
    }
    const std::string port = std::to_string(broker().port());
    const std::string payload(kMessageSize, 'Z');
    std::size_t failures = 0;
    for (auto _ : state) {
        counter.expect(batch);
        auto pub = vokra::testing::ChildProcess::spawn({"mosquitto_pub", "-h", "127.0.0.1", "-p", port, "-t",
                                                        "bench/to-tavrin", "-m", payload, "--repeat",
                                                        std::to_string(batch)});
        if (!counter.wait(30s)) ++failures;
        // From the first message in: mosquitto_pub's start and connection
        // are not counted.
        state.SetIterationTime(seconds_since(counter.first()));
        pub.wait_for(5s);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_MosquittoPubToTavrinSubscriber)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
