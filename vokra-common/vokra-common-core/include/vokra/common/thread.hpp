#pragma once
// Named threads: the name is set with the OS (cut to the 15 bytes Linux
// keeps) and kept whole for the thread itself.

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

template <class F>
std::thread spawn(std::string name, F&& body) {
    return std::thread([name = std::move(name), body = std::forward<F>(body)]() mutable {
        set_current_thread_name(name);
        body();
    });
}

}  // namespace vokra::common
