/*
 * Delivers log records to one installed sink and to live captures, each behind its own module
 * filter. Installing a sink or starting and ending a capture changes the target list under a mutex
 * and publishes a fresh snapshot; `enabled` and `write` read that snapshot through an atomic
 * pointer without taking the mutex. A capture stores its records as formatted lines in shared
 * state, which other threads can search or wait on.
 */
#include "vokra/common/log.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "vokra/common/text.hpp"

namespace vokra::common::log {

namespace detail {
// Upper bound of what the current targets admit, stored by `publish`; a level above it fails every
// filter.
std::atomic<std::uint8_t> g_max_level{0};
}

namespace {

// One receiver of records: the installed sink, or a live capture.
struct Target {
    Sink sink;
    Filter filter;
    const void* owner = nullptr;  // the capture's state; null for the installed sink
};

// What readers see: every target at one moment. A new one is published on
// each change; old ones are never freed, since installs and captures happen
// a few times per process and a reader may still hold the previous one. They
// stay reachable from the list kept by `publish`.
struct Installed {
    std::vector<Target> targets;
};

// Null while there are no targets, so readers can leave at once.
std::atomic<const Installed*> g_installed{nullptr};

// Guards the targets below and the publishing of a new `Installed`.
std::mutex g_change_mutex;
std::optional<Target> g_sink;
std::vector<Target> g_captures;

// Call with `g_change_mutex` held: it reads both target variables and appends to `kept`. That list
// is allocated and never deleted, so snapshots survive static destruction as well. Each snapshot
// copies the sinks, so what a copy owns stays alive even after `uninstall`.
void publish() {
    static auto* kept = new std::vector<std::unique_ptr<const Installed>>();
    auto state = std::make_unique<Installed>();
    if (g_sink) state->targets.push_back(*g_sink);
    state->targets.insert(state->targets.end(), g_captures.begin(), g_captures.end());
    Level max = Level::Off;
    for (const Target& t : state->targets) max = std::max(max, t.filter.max_level());
    const Installed* published = state->targets.empty() ? nullptr : state.get();
    kept->push_back(std::move(state));
    detail::g_max_level.store(static_cast<std::uint8_t>(max));
    // The release store pairs with the acquire loads in `enabled` and `write`: a thread that sees
    // the new pointer also sees the filled target list.
    g_installed.store(published, std::memory_order_release);
}

}  // namespace

std::string_view level_name(Level level) {
    switch (level) {
        case Level::Error: return "ERROR";
        case Level::Warn: return "WARN";
        case Level::Info: return "INFO";
        case Level::Debug: return "DEBUG";
        case Level::Trace: return "TRACE";
        case Level::Off: break;
    }
    return "OFF";
}

std::optional<Level> parse_level(std::string_view text) {
    std::string lower = ascii_lower(trim_ascii(text));
    if (lower == "error") return Level::Error;
    if (lower == "warn" || lower == "warning") return Level::Warn;
    if (lower == "info") return Level::Info;
    if (lower == "debug") return Level::Debug;
    if (lower == "trace") return Level::Trace;
    if (lower == "off") return Level::Off;
    return std::nullopt;
}

// "warn,net=debug,net::http=off" gives the default Warn, Debug for "net::tcp" and Off for
// "net::http::client". With several bare levels the last one wins. A piece with an empty name or
// an unknown level after '=' is dropped without an error.
Filter Filter::parse(std::string_view text) {
    Filter f;
    for (std::string_view part : split(text, ',')) {
        part = trim_ascii(part);
        if (part.empty()) continue;
        auto eq = part.find('=');
        if (eq == std::string_view::npos) {
            if (auto level = parse_level(part)) {
                f.default_level_ = *level;
            } else {
                // A bare module name admits everything of that module.
                f.directives_.emplace_back(std::string(part), Level::Trace);
            }
            continue;
        }
        auto name = trim_ascii(part.substr(0, eq));
        auto level = parse_level(part.substr(eq + 1));
        if (!level || name.empty()) continue;
        f.directives_.emplace_back(std::string(name), *level);
    }
    // `level_for` stops at the first matching prefix, so longer names must come first. The stable
    // sort keeps input order among equal lengths: in "net=info,net=debug" the first entry decides.
    std::stable_sort(f.directives_.begin(), f.directives_.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return f;
}

Level Filter::level_for(std::string_view module) const {
    for (const auto& [name, level] : directives_)
        if (module.starts_with(name)) return level;
    return default_level_;
}

Level Filter::max_level() const {
    Level m = default_level_;
    for (const auto& d : directives_) m = std::max(m, d.second);
    return m;
}

void install(Sink sink, Filter filter) {
    std::lock_guard lock(g_change_mutex);
    g_sink = Target{std::move(sink), std::move(filter)};
    publish();
}

void uninstall() {
    std::lock_guard lock(g_change_mutex);
    g_sink.reset();
    publish();
}

bool enabled(Level level, std::string_view module) {
    const Installed* s = g_installed.load(std::memory_order_acquire);
    // Off orders below the real levels, so without this test it would pass every filter.
    if (s == nullptr || level == Level::Off) return false;
    for (const Target& t : s->targets)
        if (level <= t.filter.level_for(module)) return true;
    return false;
}

void write(Level level, std::string_view module, std::string_view message) {
    const Installed* s = g_installed.load(std::memory_order_acquire);
    if (s == nullptr || level == Level::Off) return;
    // Sinks run on the calling thread and outside `g_change_mutex`. Several threads can be inside
    // one sink at once, and a writer holding an older snapshot can still call a sink after
    // `uninstall` has returned.
    for (const Target& t : s->targets)
        if (t.sink && level <= t.filter.level_for(module)) t.sink(Record{level, module, message});
}

struct Capture::State {
    mutable std::mutex mutex;
    mutable std::condition_variable added;
    std::vector<std::string> lines;
};

Capture::Capture(std::string_view filter) : state_(std::make_shared<State>()) {
    // The sink holds the state weakly: a writer that still sees this capture
    // after it ended finds nothing to write to.
    Sink sink = [weak = std::weak_ptr<State>(state_)](const Record& r) {
        // The locked pointer keeps the state alive until the line is stored, even if the capture
        // is destroyed meanwhile. A strong pointer held by the sink would never be released,
        // because the snapshots are kept.
        auto state = weak.lock();
        if (!state) return;
        // Formatted before locking to keep the critical section short; the result looks like
        // "INFO:net: ready".
        std::string line = fmt::format("{}:{}: {}", level_name(r.level), r.module, r.message);
        {
            std::lock_guard lock(state->mutex);
            state->lines.push_back(std::move(line));
        }
        state->added.notify_all();
    };
    std::lock_guard lock(g_change_mutex);
    g_captures.push_back(Target{std::move(sink), Filter::parse(filter), state_.get()});
    publish();
}

Capture::~Capture() {
    std::lock_guard lock(g_change_mutex);
    // The state's address identifies the target to remove, and it is unique among captures still
    // alive.
    std::erase_if(g_captures, [this](const Target& t) { return t.owner == state_.get(); });
    publish();
}

std::vector<std::string> Capture::lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool Capture::contains(std::string_view needle) const {
    std::lock_guard lock(state_->mutex);
    return std::any_of(state_->lines.begin(), state_->lines.end(),
                       [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

bool Capture::wait_for(std::string_view needle, std::chrono::milliseconds limit) const {
    return wait_until(
        [needle](const std::vector<std::string>& lines) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(needle) != std::string::npos; });
        },
        limit);
}

// The condition runs with the state mutex held, so it must not call `lines` or `contains` on this
// capture or log into it: each would lock the same mutex again. It is tested before the first
// wait, so earlier lines count, and on timeout its final value is returned.
bool Capture::wait_until(const std::function<bool(const std::vector<std::string>&)>& condition,
                         std::chrono::milliseconds limit) const {
    std::unique_lock lock(state_->mutex);
    return state_->added.wait_for(lock, limit, [&] { return condition(state_->lines); });
}

}  // namespace vokra::common::log
