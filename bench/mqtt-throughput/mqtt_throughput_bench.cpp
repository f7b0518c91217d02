// One-way throughput of 572-byte binary messages (an audio frame's size)
// through a private broker: one publisher, one subscriber, messages received
// per second from the first message published to the last one received. Our
// client is compared with a plain libmosquitto C loop doing the same work in
// the same process, measured the same way (each client on its own network
// thread, QoS 0, the same count, the same topic, filter and payload, each
// on a broker of its own that no earlier run left sessions on), alone and
// side by side (the two in turn, batch by batch, so that a change of the
// machine's load weighs on both alike), and with the broker's own
// command-line clients (mosquitto_pub and mosquitto_sub, timed from the
// first of their messages on the broker, seen by an observer of ours, so
// that the start of their processes is not counted). A message that never
// arrives is a loss, reported as `lost` (QoS 0 may drop): a batch ends 2 s
// after its last arrival, and the time counted is up to that arrival, not
// the wait. Beside the rate, the CPU time the clients spend per message
// (in-process runs: this process; the command-line clients: their two
// processes, start-up included), which a busy machine disturbs much less
// than the rate.

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <mosquitto.h>

#include "tavrin/protocol_handler.hpp"
#include "vokra/testing/broker.hpp"

namespace {

using namespace std::chrono_literals;
constexpr std::size_t kMessageSize = 572;

vokra::testing::Broker& broker() {
    static vokra::testing::Broker b;
    return b;
}

// What both in-process clients send: an audio frame's topic, received
// through a filter with a "+" level as the recogniser subscribes.
constexpr const char* kFrameTopic = "tavrin/audioServer/default/audioFrame";
constexpr const char* kFrameFilter = "tavrin/audioServer/+/audioFrame";

std::unique_ptr<tavrin::ProtocolHandler> connect(const vokra::testing::Broker& to = broker()) {
    tavrin::MqttConnectionOptions options;
    options.broker_address = to.address();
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

// Messages received since `expect`, when the first and the last arrived.
class Counter {
public:
    void add() {
        std::lock_guard lock(mutex_);
        last_ = std::chrono::steady_clock::now();
        if (count_ == 0) first_ = last_;
        if (++count_ >= target_) cv_.notify_all();
    }
    void expect(std::size_t n) {
        std::lock_guard lock(mutex_);
        count_ = 0;
        target_ = n;
    }
    // True when every expected message came; false once `quiet` passed
    // without one (the batch lost the messages still missing).
    bool wait(std::chrono::milliseconds quiet) {
        std::unique_lock lock(mutex_);
        while (count_ < target_) {
            const std::size_t seen = count_;
            if (!cv_.wait_for(lock, quiet, [&] { return count_ >= target_ || count_ != seen; })) return false;
        }
        return true;
    }
    std::size_t missing() {
        std::lock_guard lock(mutex_);
        return target_ > count_ ? target_ - count_ : 0;
    }

    // When the first and the last message since `expect` arrived.
    std::chrono::steady_clock::time_point first() {
        std::lock_guard lock(mutex_);
        return first_;
    }
    std::chrono::steady_clock::time_point last() {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::size_t count_ = 0;
    std::size_t target_ = 0;
    std::chrono::steady_clock::time_point first_;
    std::chrono::steady_clock::time_point last_;
};

// How long a batch waits after its last arrival before it counts the
// messages still missing as lost.
constexpr auto kQuiet = 2s;

// One batch of one side: from the first message published to the last one
// received, the messages lost, and the CPU time the process spent meanwhile
// (the other side's clients are idle then).
struct Batch {
    double seconds = 0;
    std::size_t lost = 0;
    double cpu_us = 0;
};

template <class Publish>
Batch measure(Counter& counter, std::size_t batch, Publish publish) {
    counter.expect(batch);
    Batch out;
    const double cpu_before = cpu_us(RUSAGE_SELF);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < batch; ++i)
        if (!publish()) throw std::runtime_error("publish failed");
    if (!counter.wait(kQuiet)) out.lost = counter.missing();
    out.seconds = std::chrono::duration<double>(counter.last() - start).count();
    out.cpu_us = cpu_us(RUSAGE_SELF) - cpu_before;
    return out;
}

// Batches of one side added up, and the counters they give.
struct Totals {
    std::size_t sent = 0;
    Batch sum;
    void add(std::size_t batch, const Batch& b) {
        sent += batch;
        sum.seconds += b.seconds;
        sum.lost += b.lost;
        sum.cpu_us += b.cpu_us;
    }
    double received() const { return double(sent - sum.lost); }
    double rate() const { return received() / sum.seconds; }
    void report(benchmark::State& state, const std::string& suffix = {}) const {
        state.counters["cpu_us_per_msg" + suffix] = sum.cpu_us / received();
        state.counters["lost" + suffix] = static_cast<double>(sum.lost);
    }
};

// Our client: a publisher and a subscriber on a broker of their own, the
// frame topic published through the audio server's topic as a program does.
class TavrinSide {
public:
    TavrinSide() : publisher_(connect(broker_)), subscriber_(connect(broker_)) {
        const auto& sub_client = dynamic_cast<const tavrin::MqttProtocolHandler&>(*subscriber_).client();
        auto request =
            tavrin::subscribe_topic(sub_client, kFrameFilter, [this](const tavrin::ReceivedMessage&) { counter_.add(); });
        if (!request || !sub_client->subscribe(std::move(*request)) || !broker_.wait_for_subscription(kFrameFilter))
            throw std::runtime_error("subscription failed");
        if (tavrin::topic_to_path(topic_) != kFrameTopic) throw std::runtime_error("the frame topic is not the plain loop's");
    }
    Batch run(std::size_t batch) {
        const auto& client = dynamic_cast<const tavrin::MqttProtocolHandler&>(*publisher_).client();
        // The client takes the payload it sends: one made per message.
        return measure(counter_, batch, [&] {
            return tavrin::publish_binary(client, topic_, std::vector<std::uint8_t>(kMessageSize, 0x5A)).has_value();
        });
    }

private:
    const vokra::testing::Broker broker_;
    Counter counter_;
    std::unique_ptr<tavrin::ProtocolHandler> publisher_;
    std::unique_ptr<tavrin::ProtocolHandler> subscriber_;
    const tavrin::ProtocolTopic topic_ = tavrin::AudioServerTopic{"default", tavrin::AudioServerCommand::audio_frame()};
};

// A plain libmosquitto client of the same broker, as an application written
// straight on the C library would be: a network thread each
// (mosquitto_loop_start), the payload published from the caller's buffer,
// the counter bumped in the message callback.
struct PlainClient {
    mosquitto* mosq = nullptr;
    PlainClient(const vokra::testing::Broker& to, void* user) {
        static const int init = mosquitto_lib_init();
        (void)init;
        mosq = mosquitto_new(nullptr, true, user);
        if (mosq == nullptr || mosquitto_connect(mosq, "127.0.0.1", to.port(), 60) != MOSQ_ERR_SUCCESS ||
            mosquitto_loop_start(mosq) != MOSQ_ERR_SUCCESS) {
            throw std::runtime_error("the plain client could not connect");
        }
    }
    ~PlainClient() {
        mosquitto_disconnect(mosq);
        mosquitto_loop_stop(mosq, false);
        mosquitto_destroy(mosq);
    }
};

class PlainSide {
public:
    PlainSide() {
        mosquitto_message_callback_set(subscriber_.mosq, [](mosquitto*, void* user, const mosquitto_message*) {
            static_cast<Counter*>(user)->add();
        });
        if (mosquitto_subscribe(subscriber_.mosq, nullptr, kFrameFilter, 0) != MOSQ_ERR_SUCCESS ||
            !broker_.wait_for_subscription(kFrameFilter))
            throw std::runtime_error("subscription failed");
    }
    Batch run(std::size_t batch) {
        return measure(counter_, batch, [&] {
            return mosquitto_publish(publisher_.mosq, nullptr, kFrameTopic, static_cast<int>(payload_.size()),
                                     payload_.data(), 0, false) == MOSQ_ERR_SUCCESS;
        });
    }

private:
    const vokra::testing::Broker broker_;
    Counter counter_;
    PlainClient subscriber_{broker_, &counter_};
    PlainClient publisher_{broker_, nullptr};
    const std::vector<std::uint8_t> payload_ = std::vector<std::uint8_t>(kMessageSize, 0x5A);
};

// One side alone, batch after batch.
template <class Side>
void throughput(benchmark::State& state) {
    const auto batch = static_cast<std::size_t>(state.range(0));
    try {
        Side side;
        Totals totals;
        for (auto _ : state) {
            const Batch b = side.run(batch);
            totals.add(batch, b);
            state.SetIterationTime(b.seconds);
        }
        state.SetItemsProcessed(static_cast<std::int64_t>(totals.received()));
        totals.report(state);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_TavrinThroughput(benchmark::State& state) { throughput<TavrinSide>(state); }
BENCHMARK(BM_TavrinThroughput)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PlainClientThroughput(benchmark::State& state) { throughput<PlainSide>(state); }
BENCHMARK(BM_PlainClientThroughput)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The two sides in turn, batch by batch (the one that goes first changes
// each time), each on its broker: a machine whose load changes from one
// second to the next weighs on both alike, which two runs one after the
// other do not give. `ratio` is our rate over the plain loop's.
void BM_SideBySideThroughput(benchmark::State& state) {
    const auto batch = static_cast<std::size_t>(state.range(0));
    try {
        TavrinSide ours;
        PlainSide plain;
        Totals ours_totals;
        Totals plain_totals;
        bool ours_first = true;
        for (auto _ : state) {
            Batch a;
            Batch b;
            if (ours_first) {
                a = ours.run(batch);
                b = plain.run(batch);
            } else {
                b = plain.run(batch);
                a = ours.run(batch);
            }
            ours_first = !ours_first;
            ours_totals.add(batch, a);
            plain_totals.add(batch, b);
            state.SetIterationTime(a.seconds + b.seconds);
        }
        state.SetItemsProcessed(static_cast<std::int64_t>(ours_totals.received() + plain_totals.received()));
        state.counters["new_per_s"] = ours_totals.rate();
        state.counters["plain_per_s"] = plain_totals.rate();
        state.counters["ratio"] = ours_totals.rate() / plain_totals.rate();
        ours_totals.report(state, "_new");
        plain_totals.report(state, "_plain");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_SideBySideThroughput)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_MosquittoClientsThroughput(benchmark::State& state) {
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
    std::size_t lost = 0;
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
        // mosquitto_sub ends once it has every message; when the broker
        // dropped some, the batch ends at the observer's last arrival and
        // the missing ones are counted lost.
        if (!seen.wait(kQuiet)) lost += seen.missing();
        const bool complete = sub.wait_for(kQuiet).has_value();
        const auto end = complete ? std::chrono::steady_clock::now() : seen.last();
        state.SetIterationTime(std::chrono::duration<double>(end - seen.first()).count());
        pub.wait_for(5s);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
    state.counters["cpu_us_per_msg"] = (cpu_us(RUSAGE_CHILDREN) - cpu_before) / double(state.iterations() * batch);
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["lost"] = static_cast<double>(lost);
}
BENCHMARK(BM_MosquittoClientsThroughput)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Our publisher, mosquitto_sub receiving: from the first message published to
// mosquitto_sub's end with every message; an observer of ours counts what
// the broker passed on, so that a dropped message is a loss, not a wait.
void BM_TavrinPublisherToMosquittoSub(benchmark::State& state) {
    const auto batch = static_cast<std::size_t>(state.range(0));
    auto publisher = connect();
    const auto& client = dynamic_cast<const tavrin::MqttProtocolHandler&>(*publisher).client();
    auto observer = connect();
    const auto& observer_client = dynamic_cast<const tavrin::MqttProtocolHandler&>(*observer).client();
    Counter seen;
    auto request = tavrin::subscribe_topic(observer_client, "tavrin/audioServer/+/audioFrame",
                                           [&](const tavrin::ReceivedMessage&) { seen.add(); });
    if (!request || !observer_client->subscribe(std::move(*request)) ||
        !broker().wait_for_subscription("tavrin/audioServer/+/audioFrame")) {
        state.SkipWithError("subscription failed");
        return;
    }
    const std::string port = std::to_string(broker().port());
    std::size_t failures = 0;
    std::size_t lost = 0;
    int run = 0;
    for (auto _ : state) {
        const std::string site = "pub" + std::to_string(run++);
        const tavrin::ProtocolTopic topic = tavrin::AudioServerTopic{site, tavrin::AudioServerCommand::audio_frame()};
        const std::string topic_text = "tavrin/audioServer/" + site + "/audioFrame";
        auto sub = vokra::testing::ChildProcess::spawn(
            {"mosquitto_sub", "-h", "127.0.0.1", "-p", port, "-t", topic_text, "-C", std::to_string(batch), "-N"});
        if (!broker().wait_for_subscription(topic_text)) ++failures;
        seen.expect(batch);
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < batch; ++i)
            if (!tavrin::publish_binary(client, topic, std::vector<std::uint8_t>(kMessageSize, 0x5A))) ++failures;
        if (!seen.wait(kQuiet)) lost += seen.missing();
        const bool complete = sub.wait_for(kQuiet).has_value();
        const auto end = complete ? std::chrono::steady_clock::now() : seen.last();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["lost"] = static_cast<double>(lost);
}
BENCHMARK(BM_TavrinPublisherToMosquittoSub)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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
    std::size_t lost = 0;
    for (auto _ : state) {
        counter.expect(batch);
        auto pub = vokra::testing::ChildProcess::spawn({"mosquitto_pub", "-h", "127.0.0.1", "-p", port, "-t",
                                                        "bench/to-tavrin", "-m", payload, "--repeat",
                                                        std::to_string(batch)});
        if (!counter.wait(kQuiet)) lost += counter.missing();
        // From the first message in to the last: mosquitto_pub's start and
        // connection are not counted.
        state.SetIterationTime(std::chrono::duration<double>(counter.last() - counter.first()).count());
        pub.wait_for(5s);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
    state.counters["lost"] = static_cast<double>(lost);
}
BENCHMARK(BM_MosquittoPubToTavrinSubscriber)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
