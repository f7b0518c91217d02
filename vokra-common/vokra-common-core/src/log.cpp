#include "vokra/common/log.hpp"

#include <algorithm>
#include <mutex>

#include "vokra/common/text.hpp"

namespace vokra::common::log {

namespace detail {
std::atomic<std::uint8_t> g_max_level{0};
}

namespace {

struct Installed {
    Sink sink;
    Filter filter;
};

// Installed states are never freed: installation happens a few times per
// process, and a reader may still hold the previous one. They stay reachable
// from this list.
std::atomic<const Installed*> g_installed{nullptr};

void keep(const Installed* state) {
    static std::mutex mutex;
    static auto* kept = new std::vector<const Installed*>();
    std::lock_guard lock(mutex);
    kept->push_back(state);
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
    std::string lower = ascii_lower(trim(text));
    if (lower == "error") return Level::Error;
    if (lower == "warn" || lower == "warning") return Level::Warn;
    if (lower == "info") return Level::Info;
    if (lower == "debug") return Level::Debug;
    if (lower == "trace") return Level::Trace;
    if (lower == "off") return Level::Off;
    return std::nullopt;
}

Filter Filter::parse(std::string_view text) {
    Filter f;
    for (std::string_view part : split(text, ',')) {
        part = trim(part);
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
        auto name = trim(part.substr(0, eq));
        auto level = parse_level(part.substr(eq + 1));
        if (!level || name.empty()) continue;
        f.directives_.emplace_back(std::string(name), *level);
    }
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
    auto* state = new Installed{std::move(sink), std::move(filter)};
    keep(state);
    detail::g_max_level.store(static_cast<std::uint8_t>(state->filter.max_level()));
    g_installed.store(state, std::memory_order_release);
}

void uninstall() {
    detail::g_max_level.store(0);
    g_installed.store(nullptr, std::memory_order_release);
}

bool enabled(Level level, std::string_view module) {
    const Installed* s = g_installed.load(std::memory_order_acquire);
    if (s == nullptr || level == Level::Off) return false;
    return level <= s->filter.level_for(module);
}

void write(Level level, std::string_view module, std::string_view message) {
    const Installed* s = g_installed.load(std::memory_order_acquire);
    if (s == nullptr || !s->sink) return;
    s->sink(Record{level, module, message});
}

struct Capture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

Capture::Capture(std::string_view filter) : state_(std::make_shared<State>()) {
    install(
        [state = state_](const Record& r) {
            std::string line = fmt::format("{}:{}: {}", level_name(r.level), r.module, r.message);
            std::lock_guard lock(state->mutex);
            state->lines.push_back(std::move(line));
        },
        Filter::parse(filter));
}

Capture::~Capture() { uninstall(); }

std::vector<std::string> Capture::lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool Capture::contains(std::string_view needle) const {
    std::lock_guard lock(state_->mutex);
    return std::any_of(state_->lines.begin(), state_->lines.end(),
                       [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

}  // namespace vokra::common::log
