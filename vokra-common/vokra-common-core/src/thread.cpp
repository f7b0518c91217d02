/*
 * Names threads, receives SIGTERM and SIGINT through sigwait instead of a handler, and limits how
 * long a shutdown may last. A new thread inherits its creator's signal mask, so block_stop_signals
 * has to run before other threads start; otherwise a stop signal could end the process in one that
 * leaves it unblocked.
 */
#include "vokra/common/thread.hpp"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <future>

#include "vokra/common/log.hpp"

namespace vokra::common {

namespace {
thread_local std::string t_name;
}

void set_current_thread_name(std::string_view name) {
    t_name.assign(name);
    // Linux allows 15 bytes and a terminating null and refuses longer names, so only the system's
    // copy is cut.
    std::string os_name(name.substr(0, 15));
    pthread_setname_np(pthread_self(), os_name.c_str());
}

const std::string& current_thread_name() { return t_name; }

namespace {
sigset_t stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}
}  // namespace

void block_stop_signals() {
    const sigset_t set = stop_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

std::string wait_for_stop_signal() {
    const sigset_t set = stop_signals();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    return signal == SIGTERM ? "SIGTERM" : "SIGINT";
}

void forward_stop_signal(std::function<void(std::string)> on_signal) {
    spawn("stop.signal", [on_signal = std::move(on_signal)] { on_signal(wait_for_stop_signal()); }).detach();
}

void stop_within(std::chrono::seconds limit, std::string_view module, const std::function<void()>& stop) {
    std::promise<void> stopped;
    std::thread watchdog([done = stopped.get_future(), limit, module = std::string(module)] {
        if (done.wait_for(limit) == std::future_status::ready) return;
        log::error(module, "The program did not stop within {} s: ending now", limit.count());
        // _Exit does not flush stdio buffers, so unwritten output would be lost without this.
        std::fflush(nullptr);
        std::_Exit(0);
    });
    stop();
    stopped.set_value();
    watchdog.join();
}

}  // namespace vokra::common
