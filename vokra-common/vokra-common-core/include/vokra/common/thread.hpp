#pragma once
// Named threads: the name is set with the OS (cut to the 15 bytes Linux
// keeps) and kept whole for the thread itself.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace vokra::common {

// Sets the calling thread's name.
void set_current_thread_name(std::string_view name);
// The name given with set_current_thread_name or spawn, else "".
const std::string& current_thread_name();

// SIGTERM and SIGINT as requests to stop: blocked in the calling thread,
// and so in every thread it starts afterwards, they no longer end the
// process at once; the program waits for one where it chooses and ends
// cleanly. To be called before the program starts its threads.
void block_stop_signals();
// Waits for SIGTERM or SIGINT (blocked first) and returns its name.
std::string wait_for_stop_signal();
// Waits for SIGTERM or SIGINT on a detached thread of its own and hands its
// name to `on_signal` there: for a program whose main thread also waits for
// its own work to end.
void forward_stop_signal(std::function<void(std::string)> on_signal);
// Runs a program's stop (answering its open work, closing the bus
// connection); one that has not returned within `limit` (a model being
// loaded, a playback that hangs) is logged under `module` and the process
// ends at once with status 0, what is written flushed.
void stop_within(std::chrono::seconds limit, std::string_view module, const std::function<void()>& stop);

template <class F>
std::thread spawn(std::string name, F&& body) {
    return std::thread([name = std::move(name), body = std::forward<F>(body)]() mutable {
        set_current_thread_name(name);
        body();
    });
}

}  // namespace vokra::common
