/*
 * Exercises bounded and unbounded channels: order, capacity, timeouts, dropping and disconnection.
 * Each test gets a sender and a receiver from one factory call, and where a send may block it runs
 * on another thread.
 */
#include <gtest/gtest.h>

#include <deque>
#include <future>
#include <thread>
#include <vector>

#include "vokra/common/channel.hpp"

using namespace vokra::common;
using namespace std::chrono_literals;

TEST(Channel, DeliversInOrderFromManyProducers) {
    auto [tx, rx] = bounded<int>(4);
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p) {
        producers.emplace_back([tx = tx, p]() mutable {
            for (int i = 0; i < 1000; ++i) ASSERT_TRUE(tx.send(p * 1000 + i).has_value());
        });
    }
    // The producers hold their own copies of the sender. This one has to go too, or the recv loop
    // would wait forever after the last value.
    tx.reset();
    std::vector<int> last(4, -1);
    int count = 0;
    while (auto v = rx.recv()) {
        // The thousands name the producer: 2017 is item 17 of producer 2. `last` starts at -1 so
        // that the very first value, 0, passes the test.
        int p = *v / 1000;
        EXPECT_GT(*v, last[p]);  // per-producer order is kept
        last[p] = *v;
        ++count;
    }
    for (auto& t : producers) t.join();
    EXPECT_EQ(count, 4000);
    EXPECT_EQ(rx.recv().error(), RecvError::Disconnected);
}

TEST(Channel, BoundedRefusesWhenFullAndTimesOut) {
    auto [tx, rx] = bounded<int>(1);
    ASSERT_TRUE(tx.try_send(1));
    auto full = tx.try_send(2);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().kind, SendErrorKind::Full);
    // The refused value comes back inside the error, so the sender does not lose it.
    EXPECT_EQ(full.error().value, 2);
    EXPECT_EQ(tx.send_timeout(3, 10ms).error().kind, SendErrorKind::Timeout);
    EXPECT_EQ(*rx.recv(), 1);
    EXPECT_EQ(rx.try_recv().error(), RecvError::Empty);
    EXPECT_EQ(rx.recv_timeout(10ms).error(), RecvError::Timeout);
}

TEST(Channel, DroppingOldestKeepsTheNewestWithoutBlocking) {
    auto [tx, rx] = bounded<int>(3);
    std::vector<bool> dropped;
    for (int i = 1; i <= 5; ++i) dropped.push_back(*tx.send_dropping_oldest(i));
    // With room for 3, sending 4 pushes out 1 and sending 5 pushes out 2; the flag reports that
    // loss.
    EXPECT_EQ(dropped, (std::vector<bool>{false, false, false, true, true}));
    std::vector<int> got;
    while (auto v = rx.try_recv()) got.push_back(*v);
    EXPECT_EQ(got, (std::vector<int>{3, 4, 5}));
    rx.close();
    EXPECT_EQ(tx.send_dropping_oldest(6).error().kind, SendErrorKind::Disconnected);
}

TEST(Channel, DroppedReceiverDisconnectsBlockedSender) {
    auto [tx, rx] = bounded<int>(1);
    ASSERT_TRUE(tx.send(1));
    // The sender blocks on the full channel until the receiver goes away; if
    // the close comes first the send must fail just the same.
    std::promise<void> sending;
    auto sent = std::async(std::launch::async, [&] {
        sending.set_value();
        return tx.send(2);
    });
    // This shows only that the task has started, not that it is already blocked in send.
    sending.get_future().wait();
    rx.close();
    auto r = sent.get();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, SendErrorKind::Disconnected);
    EXPECT_TRUE(tx.is_disconnected());
}

TEST(Channel, TakesEverythingQueuedAtOnceAndFreesBlockedSenders) {
    auto [tx, rx] = bounded<int>(3);
    std::deque<int> taken;
    EXPECT_EQ(rx.try_recv_all(taken), 0u);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(tx.send(i));
    // A sender blocked on the full channel gets through once it is emptied.
    auto blocked = std::async(std::launch::async, [tx = tx]() mutable { return tx.send(3).has_value(); });
    // The count is 3 however the threads interleave, as the fourth value finds no room before this
    // call.
    EXPECT_EQ(rx.try_recv_all(taken), 3u);
    // Waiting for the result makes sure that the value 3 is queued before the next take.
    EXPECT_TRUE(blocked.get());
    // What is taken later goes after what was taken before.
    EXPECT_EQ(rx.try_recv_all(taken), 1u);
    EXPECT_EQ(taken, (std::deque<int>{0, 1, 2, 3}));
    EXPECT_EQ(rx.try_recv().error(), RecvError::Empty);
}

TEST(Channel, UnboundedDrainsAfterSendersAreGone) {
    auto [tx, rx] = unbounded<std::string>();
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(tx.try_send(std::to_string(i)));
    // Values already queued outlive the last sender: recv hands out all 100 before it fails and
    // ends the loop.
    tx.reset();
    int n = 0;
    while (rx.recv()) ++n;
    EXPECT_EQ(n, 100);
}
