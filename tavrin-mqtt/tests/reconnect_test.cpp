// Losing the broker: reconnection with every subscription made again, a
// broker that is not there yet at start-up, and the end of the process once
// the client gives up.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bus_support.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/net.hpp"

namespace tavrin {
namespace {

using namespace bus_test;

// Publishes with mosquitto_pub until the collector has a value.
template <class T>
bool publish_until_received(const vokra::testing::Broker& broker, const std::string& topic,
                            const std::string& payload, Collector<T>& collector, std::size_t count = 1) {
    for (int i = 0; i < 100; ++i) {
        broker.publish(topic, payload);
        if (collector.wait_for(count, 100ms)) return true;
    }
    return false;
}

TEST(Reconnect, SubscriptionsWorkAgainAfterTheBrokerComesBack) {
    vokra::testing::Broker broker;
    auto options = options_for(broker.address());
    options.reconnect_give_up = 30s;
    auto handler = connect(options);
    auto asr = handler->asr_backend();
    auto injection = handler->injection_backend();
    Collector<int> toggles, requests;
    ASSERT_TRUE(asr->subscribe_toggle_on([&] { toggles.add(1); }).has_value());
    ASSERT_TRUE(injection->subscribe_version_request([&] { requests.add(1); }).has_value());
    ASSERT_TRUE(publish_until_received(broker, "tavrin/asr/toggleOn", "", toggles));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        broker.kill();  // no session survives: the broker keeps nothing
        broker.restart();
        const std::size_t seen = toggles.size();
        EXPECT_TRUE(publish_until_received(broker, "tavrin/asr/toggleOn", "", toggles, seen + 1));
        EXPECT_TRUE(publish_until_received(broker, "tavrin/injection/versionRequest", "", requests, round + 1));
    }
    // Publishing works again too.
    EXPECT_EQ(receive_with_mosquitto_sub(broker, "tavrin/injection/version",
                                         [&] { ASSERT_TRUE(injection->publish_version({vokra::common::Version{1, 2, 3}}).has_value()); }),
              R"({"version":"1.2.3"})");
}

TEST(Reconnect, TheProgramIsToldEachTimeTheConnectionIsBack) {
    vokra::testing::Broker broker;
    auto options = options_for(broker.address());
    options.reconnect_give_up = 30s;
    Collector<int> reconnections;
    options.reconnected = [&] { reconnections.add(1); };
    auto handler = connect(options);
    auto asr = handler->asr_backend();
    Collector<int> toggles;
    ASSERT_TRUE(asr->subscribe_toggle_on([&] { toggles.add(1); }).has_value());
    ASSERT_TRUE(publish_until_received(broker, "tavrin/asr/toggleOn", "", toggles));
    EXPECT_EQ(reconnections.size(), 0u) << "the first connection is no reconnection";
    for (std::size_t round = 1; round <= 2; ++round) {
        broker.kill();
        broker.restart();
        ASSERT_TRUE(reconnections.wait_for(round, 30s));
        // By then the subscriptions are made again.
        const std::size_t seen = toggles.size();
        EXPECT_TRUE(publish_until_received(broker, "tavrin/asr/toggleOn", "", toggles, seen + 1));
    }
}

// A TCP relay to the broker that the test can cut: the client behind it
// loses its connection while the broker, and the clients connected to it
// directly, stay.
class CuttableRelay {
public:
    explicit CuttableRelay(std::uint16_t target) : target_(target) {
        listen_on(0);
        thread_ = std::thread([this] { run(); });
    }
    ~CuttableRelay() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        thread_.join();
        close_all();
        if (listener_ >= 0) ::close(listener_);
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Closes every relayed connection and refuses new ones until restored.
    void cut() { ask(false); }
    void restore() { ask(true); }

private:
    void listen_on(std::uint16_t port) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(listener_, 8);
    }
    // Hands the change to the relay thread and waits until it is made.
    void ask(bool open) {
        std::unique_lock lock(mutex_);
        wanted_open_ = open;
        changed_.wait(lock, [&] { return open_ == open; });
    }
    void close_all() {
        for (auto [a, b] : pairs_) {
            ::close(a);
            ::close(b);
        }
        pairs_.clear();
    }
    void run() {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (ending_) return;
                if (wanted_open_ != open_) {
                    if (!wanted_open_) {
                        close_all();
                        ::close(listener_);
                        listener_ = -1;
                    } else {
                        listen_on(port_);
                    }
                    open_ = wanted_open_;
                    changed_.notify_all();
                }
            }
            std::vector<pollfd> fds;
            if (listener_ >= 0) fds.push_back({listener_, POLLIN, 0});
            for (auto [a, b] : pairs_) {
                fds.push_back({a, POLLIN, 0});
                fds.push_back({b, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            const bool incoming = listener_ >= 0 && (fds[0].revents & POLLIN);
            std::size_t i = listener_ >= 0 ? 1 : 0;
            std::vector<std::pair<int, int>> open;
            for (auto [a, b] : pairs_) {
                bool ended = false;
                for (int side = 0; side < 2; ++side, ++i) {
                    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                    char buffer[4096];
                    const ssize_t n = ::recv(side == 0 ? a : b, buffer, sizeof buffer, 0);
                    if (n > 0)
                        (void)::send(side == 0 ? b : a, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL);
                    else
                        ended = true;
                }
                if (ended) {
                    ::close(a);
                    ::close(b);
                } else {
                    open.emplace_back(a, b);
                }
            }
            pairs_ = std::move(open);
            if (incoming) {
                const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                const int server = vokra::testing::connect_to(target_);
                if (client >= 0 && server >= 0) pairs_.emplace_back(client, server);
            }
        }
    }

    std::uint16_t target_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    std::vector<std::pair<int, int>> pairs_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool wanted_open_ = true;
    bool open_ = true;
    bool ending_ = false;
    std::thread thread_;
};

// Answers published while the broker is away (a session cut by the lost
// connection) reach their requesters once it is back; audio and partial
// text of that time are worth nothing later and are dropped.
TEST(Reconnect, AnswersPublishedWhileTheBrokerIsAwayAreSentOnceItIsBack) {
    vokra::testing::Broker broker;
    auto requester = connect(options_for(broker.address()));
    auto asr = requester->asr();
    Collector<ErrorMessage> errors;
    Collector<TextCapturedMessage> texts, partials;
    ASSERT_TRUE(asr->subscribe_error(errors.handler()).has_value());
    ASSERT_TRUE(asr->subscribe_text_captured(texts.handler()).has_value());
    ASSERT_TRUE(asr->subscribe_partial_text_captured(partials.handler()).has_value());
    settle(*requester);

    CuttableRelay relay(broker.port());
    auto options = options_for(relay.address());
    options.reconnect_give_up = 30s;
    Collector<int> reconnections;
    options.reconnected = [&] { reconnections.add(1); };
    auto service = connect(options);
    auto backend = service->asr_backend();
    vokra::common::log::Capture log("tavrin_mqtt=info");
    relay.cut();
    ASSERT_TRUE(log.wait_for("Lost the connection to the MQTT broker"));
    const TextCapturedMessage text{.text = "lights on", .likelihood = 0, .seconds = 0, .site_id = "kitchen"};
    ASSERT_TRUE(backend->publish_partial_text_captured(text).has_value());
    ASSERT_TRUE(
        backend->publish_error(ErrorMessage{.session_id = "s1", .error = "no audio for 1000 ms", .context = "hall"})
            .has_value());
    ASSERT_TRUE(backend->publish_text_captured(text).has_value());
    relay.restore();
    ASSERT_TRUE(errors.wait_for(1));
    ASSERT_TRUE(texts.wait_for(1));
    EXPECT_EQ(errors.values(), (std::vector<ErrorMessage>{{"s1", "no audio for 1000 ms", "hall"}}));
    EXPECT_EQ(texts.values()[0].text, "lights on");
    EXPECT_EQ(reconnections.size(), 1u);
    EXPECT_EQ(partials.size(), 0u);
}

// After a broker restart the client comes back within a retry of the
// broker's return, however long the broker was away at first.
TEST(Reconnect, RetriesStayPromptWhileARestartingBrokerIsAway) {
    vokra::testing::Broker broker;
    auto options = options_for(broker.address());
    options.reconnect_give_up = 30s;
    vokra::common::log::Capture log("tavrin_mqtt=info");
    auto handler = connect(options);
    broker.stop();
    ASSERT_TRUE(log.wait_for("Lost the connection to the MQTT broker"));
    // Away for long enough that a doubling back-off would have reached its top.
    for (int failures = 1; failures <= 6; ++failures)
        ASSERT_TRUE(log.wait_until([&](const std::vector<std::string>& lines) {
            return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                       return l.find("Could not reconnect to the MQTT broker") != std::string::npos;
                   }) >= failures;
        }, 10s));
    EXPECT_FALSE(log.contains("next try in 200 ms")) << "the retries backed off while the broker restarts";
    EXPECT_TRUE(log.contains("next try in 100 ms"));
}

// A broker away for longer than the prompt retries: they have backed off to
// their longest, yet the client is back within a check of the port once the
// broker accepts connections again, not at its next retry, two seconds on;
// a command said right after the return would have been lost meanwhile.
TEST(Reconnect, ABrokerBackAfterALongOutageIsRejoinedAtOnce) {
    vokra::testing::Broker broker;
    auto options = options_for(broker.address());
    options.reconnect_give_up = 60s;
    Collector<std::chrono::steady_clock::time_point> reconnections;
    options.reconnected = [&] { reconnections.add(std::chrono::steady_clock::now()); };
    vokra::common::log::Capture log("tavrin_mqtt=info");
    auto handler = connect(options);
    broker.stop();
    ASSERT_TRUE(log.wait_for("next try in 2000 ms", 30s));
    // The retry is due two seconds after it was logged, so at the latest two
    // seconds from here.
    const auto retry_due = std::chrono::steady_clock::now() + 2000ms;
    broker.restart();
    const auto listening = std::chrono::steady_clock::now();
    ASSERT_TRUE(reconnections.wait_for(1, 10s));
    // Within a check of the port and a handshake of the return; on a machine
    // so loaded that those take longer, still well before the retry was due.
    const auto back = reconnections.values()[0];
    EXPECT_TRUE(back - listening < 1000ms || back < retry_due - 100ms) << "the client waited for its next retry";
    // While the broker stayed down the back-off held: one logged retry per
    // doubling, the checks of the port between them unseen.
    const auto lines = log.lines();
    const auto from = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("next try in 400 ms") != std::string::npos; });
    const auto to = std::find_if(from, lines.end(),
                                 [](const std::string& l) { return l.find("next try in 2000 ms") != std::string::npos; });
    ASSERT_NE(to, lines.end());
    EXPECT_EQ(std::count_if(from, to + 1,
                            [](const std::string& l) { return l.find("Could not reconnect to the MQTT broker") != std::string::npos; }),
              4)
        << "400, 800, 1600 and 2000 ms";
}

TEST(Reconnect, ABrokerDownAtStartUpIsWaitedFor) {
    vokra::testing::Broker broker;
    broker.stop();
    auto options = options_for(broker.address());
    options.reconnect_give_up = 30s;
    auto handler = connect(options);  // returns while the broker is away
    auto backend = handler->sound_feedback_backend();
    Collector<SiteMessage> toggles;
    ASSERT_TRUE(backend->subscribe_toggle_off(toggles.handler()).has_value());
    broker.restart();
    EXPECT_TRUE(publish_until_received(broker, "tavrin/feedback/sound/toggleOff", R"({"siteId":"default"})", toggles));
}

TEST(Reconnect, ABrokerThatDropsConnectionAttemptsIsGivenUpInTime) {
    // A listener whose accept queue is full: further connection attempts get
    // no answer at all, as with a host that has gone away.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::vector<pollfd> fillers;
    for (int i = 0; i < 4; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back({fd, POLLOUT, 0});
    }
    // The queue is full once a filler's connection has been taken into it.
    ASSERT_GT(::poll(fillers.data(), fillers.size(), 5000), 0);

    auto options = options_for("127.0.0.1:" + std::to_string(ntohs(addr.sin_port)));
    options.connect_timeout = 300ms;
    options.reconnect_give_up = 1s;
    auto gave_up = std::make_shared<Collector<int>>();
    options.reconnect_failure = [gave_up] { gave_up->add(1); };
    auto handler = connect(options);  // waited for in the background
    // The start returned before the client gave up, which it does only
    // after its attempts have gone unanswered for a second.
    EXPECT_EQ(gave_up->size(), 0u);
    EXPECT_TRUE(gave_up->wait_for(1, 5s));
    handler.reset();
    for (const pollfd& filler : fillers) ::close(filler.fd);
    ::close(listener);
}

TEST(Reconnect, GivingUpCallsTheFailureCallbackOnce) {
    vokra::testing::Broker broker;
    auto options = options_for(broker.address());
    options.reconnect_give_up = 500ms;
    auto gave_up = std::make_shared<Collector<int>>();
    options.reconnect_failure = [gave_up] { gave_up->add(1); };
    auto handler = connect(options);
    broker.kill();
    ASSERT_TRUE(gave_up->wait_for(1, 10s));
    handler.reset();  // the network thread has ended: no later call can come
    EXPECT_EQ(gave_up->size(), 1u);
}

// The client's network thread ends the process; this thread only waits.
[[noreturn]] void wait_for_the_end() {
    for (;;) ::pause();
}

void lose_the_broker_for_good(pid_t broker) {
    // The process's logger writes to standard error, as a program's does.
    vokra::common::log::install(
        [](const vokra::common::log::Record& r) {
            std::fprintf(stderr, "%s:%.*s: %.*s\n", std::string(vokra::common::log::level_name(r.level)).c_str(),
                         static_cast<int>(r.module.size()), r.module.data(), static_cast<int>(r.message.size()),
                         r.message.data());
        },
        vokra::common::log::Filter::parse("error"));
    ::kill(broker, SIGKILL);
    wait_for_the_end();
}

TEST(ReconnectDeathTest, GivingUpEndsTheProcessWithStatusOne) {
    vokra::testing::Broker broker;
    EXPECT_EXIT(
        {
            auto options = options_for(broker.address());
            options.reconnect_give_up = 500ms;
            auto handler = connect(options);
            lose_the_broker_for_good(broker.pid());
        },
        ::testing::ExitedWithCode(1), "ERROR:tavrin_mqtt: Unable to reconnect to the mqtt broker, ending the program\\.");
}

void wait_for_a_broker_that_never_comes(const std::string& address) {
    vokra::common::log::install(
        [](const vokra::common::log::Record& r) {
            std::fprintf(stderr, "%s:%.*s: %.*s\n", std::string(vokra::common::log::level_name(r.level)).c_str(),
                         static_cast<int>(r.module.size()), r.module.data(), static_cast<int>(r.message.size()),
                         r.message.data());
        },
        vokra::common::log::Filter::parse("info"));
    auto options = options_for(address);
    options.reconnect_give_up = 1500ms;
    auto handler = connect(options);
    wait_for_the_end();
}

TEST(ReconnectDeathTest, ABrokerNeverReachedIsToldAtEachTryAndGivenUpAsConnect) {
    // Held, so that no broker of a test beside this one starts on it.
    const vokra::testing::ClosedPort closed;
    EXPECT_EXIT(wait_for_a_broker_that_never_comes("127.0.0.1:" + std::to_string(closed.port())),
                ::testing::ExitedWithCode(1),
                "INFO:tavrin_mqtt: Could not connect to the MQTT broker [^\n]*; next try in [0-9]+ ms, giving up in "
                "[0-9]+ s\n(.|\n)*ERROR:tavrin_mqtt: Unable to connect to the mqtt broker 127\\.0\\.0\\.1:[0-9]+, "
                "ending the program\\.");
}

}  // namespace
}  // namespace tavrin
