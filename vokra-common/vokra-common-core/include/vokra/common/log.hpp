#pragma once
// The logging facade: log calls with a level and the caller's module path,
// one global sink per process, and a filter of the form
// "warn,vokra=info,tavrin_mqtt=debug" (a bare level sets the default; name=level
// applies to every module path that begins with name, the longest name wins).
// The line format lives with the program's logger (vokra-common-cli).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace vokra::common::log {

// The environment variable that holds the filter.
inline constexpr const char* kFilterVariable = "VOKRA_LOG";

enum class Level : std::uint8_t { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

std::string_view level_name(Level level);  // "ERROR", "WARN", "INFO", "DEBUG", "TRACE"
std::optional<Level> parse_level(std::string_view text);  // case-insensitive; "off" too

struct Record {
    Level level;
    std::string_view module;  // may be empty
    std::string_view message;
};

class Filter {
public:
    // Unknown directives are skipped; an empty text admits errors only.
    static Filter parse(std::string_view text);
    Level level_for(std::string_view module) const;
    Level max_level() const;

private:
    Level default_level_ = Level::Error;
    std::vector<std::pair<std::string, Level>> directives_;  // longest name first
};

using Sink = std::function<void(const Record&)>;

// Installs the process's sink and filter (replacing any earlier one). Live
// captures keep receiving records beside it.
void install(Sink sink, Filter filter);
// Removes the sink: nothing reaches it until the next install.
void uninstall();

// True when the installed sink or a live capture admits the record.
bool enabled(Level level, std::string_view module);
// Hands the record to the installed sink and to every live capture whose
// filter admits it.
void write(Level level, std::string_view module, std::string_view message);

namespace detail {
extern std::atomic<std::uint8_t> g_max_level;
}

inline bool maybe_enabled(Level level) {
    return static_cast<std::uint8_t>(level) <= detail::g_max_level.load(std::memory_order_relaxed);
}

template <class... A>
void log(Level level, std::string_view module, fmt::format_string<A...> f, A&&... args) {
    if (maybe_enabled(level) && enabled(level, module))
        write(level, module, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void error(std::string_view module, fmt::format_string<A...> f, A&&... args) {
    log(Level::Error, module, f, std::forward<A>(args)...);
}
template <class... A>
void warn(std::string_view module, fmt::format_string<A...> f, A&&... args) {
    log(Level::Warn, module, f, std::forward<A>(args)...);
}
template <class... A>
void info(std::string_view module, fmt::format_string<A...> f, A&&... args) {
    log(Level::Info, module, f, std::forward<A>(args)...);
}
template <class... A>
void debug(std::string_view module, fmt::format_string<A...> f, A&&... args) {
    log(Level::Debug, module, f, std::forward<A>(args)...);
}
template <class... A>
void trace(std::string_view module, fmt::format_string<A...> f, A&&... args) {
    log(Level::Trace, module, f, std::forward<A>(args)...);
}

// A timed step: "<name> done in <seconds>s." at info when done() is called.
class StepTimer {
public:
    StepTimer(std::string_view module, std::string name) : module_(module), name_(std::move(name)) {}
    void done() const {
        const float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - start_).count();
        info(module_, "{} done in {:.3f}s.", name_, seconds);
    }

private:
    std::string_view module_;
    std::string name_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The step's work, then its StepTimer line.
template <class F>
auto timed(std::string_view module, std::string name, F&& work) {
    StepTimer timer(module, std::move(name));
    auto result = std::forward<F>(work)();
    timer.done();
    return result;
}

// Captures, while alive, the records its own filter admits, from every
// thread (for tests). Captures may live side by side and end in any order;
// neither the installed sink nor another capture sees its filter.
class Capture {
public:
    explicit Capture(std::string_view filter = "trace");
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> lines() const;  // "LEVEL:module: message"
    bool contains(std::string_view needle) const;
    // True as soon as a line containing `needle` was captured; false when
    // none came within `limit`.
    bool wait_for(std::string_view needle, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // True as soon as `condition` holds for the lines captured so far
    // (looked at after every new line); false when it did not within `limit`.
    bool wait_until(const std::function<bool(const std::vector<std::string>&)>& condition,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace vokra::common::log
