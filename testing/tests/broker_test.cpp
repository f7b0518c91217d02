// The private broker fixture: process control, and a broker that can be
// stopped and started again on the same port.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "vokra/testing/broker.hpp"

namespace vokra::testing {
namespace {

using namespace std::chrono_literals;

TEST(ChildProcess, ReportsExitStatusesSignalsAndOutput) {
    std::string out;
    EXPECT_EQ(run_command({"sh", "-c", "printf hello; exit 3"}, &out), 3);
    EXPECT_EQ(out, "hello");
    EXPECT_EQ(run_command({"/nonexistent/program"}), 127);
    auto sleeper = ChildProcess::spawn({"sleep", "30"});
    EXPECT_FALSE(sleeper.wait_for(20ms).has_value());
    sleeper.stop(SIGTERM);
    EXPECT_FALSE(sleeper.running());
}

TEST(Broker, StopsAndStartsAgainOnTheSamePort) {
    Broker broker;
    const auto port = broker.port();
    EXPECT_EQ(broker.address(), "127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(broker.publish("vokra/test", "x"), 0);
    broker.kill();
    EXPECT_FALSE(broker.running());
    EXPECT_NE(broker.publish("vokra/test", "x"), 0);
    broker.restart();
    EXPECT_EQ(broker.port(), port);
    EXPECT_EQ(broker.publish("vokra/test", "x"), 0);
}

// Clients that come back the moment a broker listens again make it log a
// line each, and its log soon outgrows the last run's: the broker is still
// found running, each time it is started again.
TEST(Broker, StartsAgainWhileClientsKeepConnecting) {
    Broker broker;
    std::atomic<bool> done = false;
    std::thread knocking([&] {
        while (!done) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (s < 0) continue;
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(broker.port());
            (void)::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            ::close(s);
        }
    });
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        broker.stop();
        EXPECT_NO_THROW(broker.restart());
        EXPECT_EQ(broker.publish("vokra/test", "x"), 0);
    }
    done = true;
    knocking.join();
}

// The end of a subscriber's connection is seen whether it said goodbye or
// was killed; one still connected has not left.
TEST(Broker, TellsWhenTheSubscribersOfATopicHaveLeft) {
    Broker broker;
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
        const std::string topic = "vokra/test/" + std::to_string(signal);
        std::vector<std::string> args = {"mosquitto_sub"};
        const auto connection = broker.client_args();
        args.insert(args.end(), connection.begin(), connection.end());
        args.insert(args.end(), {"-t", topic});
        auto subscriber = ChildProcess::spawn(args);
        ASSERT_TRUE(broker.wait_for_subscription(topic)) << broker.log_text();
        EXPECT_FALSE(broker.wait_for_departure(topic, 0ms));
        subscriber.stop(signal);
        EXPECT_TRUE(broker.wait_for_departure(topic)) << broker.log_text();
    }
    EXPECT_FALSE(broker.wait_for_departure("vokra/test/nobody", 0ms));
}

TEST(Broker, PasswordFileRefusesUnknownClients) {
    Broker broker({.users = {{"alice", "pw1"}}});
    EXPECT_EQ(broker.publish("vokra/test", "x"), 0);  // as alice
    EXPECT_NE(run_command({"mosquitto_pub", "-h", "127.0.0.1", "-p", std::to_string(broker.port()), "-t", "vokra/test",
                           "-m", "x", "-u", "alice", "-P", "wrong"}),
              0);
}

}  // namespace
}  // namespace vokra::testing
