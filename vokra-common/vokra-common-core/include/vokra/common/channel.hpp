#pragma once
// The one channel type: multi-producer, single-consumer, bounded or
// unbounded. A channel is disconnected for the receiver once every sender is
// gone (after the queue drains), and for senders once the receiver is gone.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <expected>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include "vokra/common/error.hpp"

namespace vokra::common {

enum class RecvError { Empty, Timeout, Disconnected };
enum class SendErrorKind { Full, Timeout, Disconnected };

// A refused send gives the value back. The senders make their refusal in
// place: g++ 12 at -O3 takes a value moved through a temporary refusal for
// one that may be uninitialised.
template <class T>
struct SendError {
    SendErrorKind kind;
    T value;
};

namespace detail {
template <class T>
struct ChannelState {
    explicit ChannelState(std::size_t cap) : capacity(cap) {}
    std::mutex mutex;
    std::condition_variable not_empty;
    std::condition_variable not_full;
    std::deque<T> queue;
    std::size_t capacity;  // 0: unbounded
    std::size_t senders = 1;
    bool receiver_alive = true;

    bool full() const { return capacity != 0 && queue.size() >= capacity; }
};
}  // namespace detail

template <class T>
class Sender {
public:
    Sender() = default;
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> s) : state_(std::move(s)) {}
    Sender(const Sender& o) : state_(o.state_) {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            ++state_->senders;
        }
    }
    Sender(Sender&& o) noexcept : state_(std::move(o.state_)) {}
    Sender& operator=(Sender o) noexcept {
        std::swap(state_, o.state_);
        return *this;
    }
    ~Sender() { reset(); }

    // Blocks while a bounded channel is full.
    Result<void, SendError<T>> send(T value) {
        std::unique_lock lock(state_->mutex);
        state_->not_full.wait(lock, [&] { return !state_->receiver_alive || !state_->full(); });
        return push(lock, std::move(value));
    }

    Result<void, SendError<T>> try_send(T value) {
        std::unique_lock lock(state_->mutex);
        if (state_->receiver_alive && state_->full())
            return std::unexpected<SendError<T>>(std::in_place, SendErrorKind::Full, std::move(value));
        return push(lock, std::move(value));
    }

    // Never blocks: on a full bounded channel the oldest value waiting gives
    // way to this one (for streams where the newest matters most). True
    // when a value was dropped.
    Result<bool, SendError<T>> send_dropping_oldest(T value) {
        std::unique_lock lock(state_->mutex);
        const bool drop = state_->receiver_alive && state_->full();
        if (drop) state_->queue.pop_front();
        if (auto pushed = push(lock, std::move(value)); !pushed) return std::unexpected(std::move(pushed.error()));
        return drop;
    }

    template <class Rep, class Period>
    Result<void, SendError<T>> send_timeout(T value, std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock lock(state_->mutex);
        if (!state_->not_full.wait_for(lock, timeout,
                                       [&] { return !state_->receiver_alive || !state_->full(); }))
            return std::unexpected<SendError<T>>(std::in_place, SendErrorKind::Timeout, std::move(value));
        return push(lock, std::move(value));
    }

    bool is_disconnected() const {
        std::lock_guard lock(state_->mutex);
        return !state_->receiver_alive;
    }

    void reset() {
        if (!state_) return;
        {
            std::lock_guard lock(state_->mutex);
            --state_->senders;
        }
        state_->not_empty.notify_all();
        state_.reset();
    }

private:
    Result<void, SendError<T>> push(std::unique_lock<std::mutex>& lock, T&& value) {
        if (!state_->receiver_alive)
            return std::unexpected<SendError<T>>(std::in_place, SendErrorKind::Disconnected, std::move(value));
        state_->queue.push_back(std::move(value));
        lock.unlock();
        state_->not_empty.notify_one();
        return {};
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver {
public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> s) : state_(std::move(s)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& o) noexcept {
        if (this != &o) {
            close();
            state_ = std::move(o.state_);
        }
        return *this;
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    ~Receiver() { close(); }

    // Blocks until a value comes or every sender is gone.
    Result<T, RecvError> recv() {
        std::unique_lock lock(state_->mutex);
        state_->not_empty.wait(lock, [&] { return !state_->queue.empty() || state_->senders == 0; });
        return pop(lock);
    }

    Result<T, RecvError> try_recv() {
        std::unique_lock lock(state_->mutex);
        if (state_->queue.empty())
            return std::unexpected(state_->senders == 0 ? RecvError::Disconnected : RecvError::Empty);
        return pop(lock);
    }

    template <class Rep, class Period>
    Result<T, RecvError> recv_timeout(std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock lock(state_->mutex);
        if (!state_->not_empty.wait_for(lock, timeout,
                                        [&] { return !state_->queue.empty() || state_->senders == 0; }))
            return std::unexpected(RecvError::Timeout);
        return pop(lock);
    }

    // Moves every queued value to the back of `out` at once, so that a
    // consumer working through a burst wakes blocked senders once, not once
    // per value. How many were moved: 0 when nothing was queued.
    std::size_t try_recv_all(std::deque<T>& out) {
        std::size_t moved = 0;
        {
            std::lock_guard lock(state_->mutex);
            moved = state_->queue.size();
            if (moved == 0) return 0;
            if (out.empty()) {
                std::swap(out, state_->queue);
            } else {
                std::move(state_->queue.begin(), state_->queue.end(), std::back_inserter(out));
                state_->queue.clear();
            }
        }
        state_->not_full.notify_all();
        return moved;
    }

    std::size_t size() const {
        std::lock_guard lock(state_->mutex);
        return state_->queue.size();
    }

    // Drops the receiving end: pending and later sends fail as disconnected.
    void close() {
        if (!state_) return;
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            state_->queue.clear();
        }
        state_->not_full.notify_all();
        state_.reset();
    }

private:
    Result<T, RecvError> pop(std::unique_lock<std::mutex>& lock) {
        if (state_->queue.empty()) return std::unexpected(RecvError::Disconnected);
        T value = std::move(state_->queue.front());
        state_->queue.pop_front();
        lock.unlock();
        state_->not_full.notify_one();
        return value;
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

// capacity 0 makes an unbounded channel.
template <class T>
std::pair<Sender<T>, Receiver<T>> channel(std::size_t capacity = 0) {
    auto state = std::make_shared<detail::ChannelState<T>>(capacity);
    return {Sender<T>(state), Receiver<T>(state)};
}

template <class T>
std::pair<Sender<T>, Receiver<T>> bounded(std::size_t capacity) {
    return channel<T>(capacity == 0 ? 1 : capacity);
}

template <class T>
std::pair<Sender<T>, Receiver<T>> unbounded() {
    return channel<T>(0);
}

}  // namespace vokra::common
