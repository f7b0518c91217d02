/*
 * Sets up logging to standard error. The filter comes from the environment, or from the count of
 * verbose flags when the environment has no usable one. init_logger picks the coloured or plain
 * form and shares one LineFormatter with the installed callback, which asks for the time of day
 * only for coloured lines. The formatter remembers the widest module name seen so far, so columns
 * settle as logging goes on.
 */
#include "vokra/common/cli/logger.hpp"

#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include <fmt/format.h>

#include "vokra/common/text.hpp"

namespace vokra::common::cli {

std::string_view filter_for_verbosity(std::size_t verbose_count) {
    if (verbose_count == 0) return "warn,vokra=info";
    if (verbose_count == 1) return "warn,vokra=debug";
    return "debug,vokra=trace";
}

namespace {
struct LevelStyle {
    const char* padded;
    const char* colour;
};

// Labels are padded to five characters so that the module column lines up; Off leaves the switch
// and gets a blank label.
LevelStyle style(log::Level level) {
    switch (level) {
        case log::Level::Error: return {"ERROR", "\x1b[31m"};
        case log::Level::Warn: return {"WARN ", "\x1b[33m"};
        case log::Level::Info: return {"INFO ", "\x1b[32m"};
        case log::Level::Debug: return {"DEBUG", "\x1b[34m"};
        case log::Level::Trace: return {"TRACE", "\x1b[35m"};
        case log::Level::Off: break;
    }
    return {"     ", "\x1b[0m"};
}
}  // namespace

std::string LineFormatter::format(const log::Record& record, std::string_view time_of_day) {
    std::string module(record.module);
    // Relaxed order is enough, since a race between threads can only change the padding.
    std::size_t widest = widest_.load(std::memory_order_relaxed);
    if (module.size() < widest)
        module.append(widest - module.size(), ' ');
    else
        widest_.store(module.size(), std::memory_order_relaxed);

    std::string line;
    // The coloured form adds 44 bytes to message and module: 17 of time and 27 of codes, label and
    // separators.
    line.reserve(record.message.size() + module.size() + 48);
    if (color_) {
        LevelStyle s = style(record.level);
        line += time_of_day;
        line += ' ';
        line += s.colour;
        line += s.padded;
        line += "\x1b[0m:\x1b[1m";
        line += module;
        line += "\x1b[0m: ";
    } else {
        line += log::level_name(record.level);
        line += ':';
        line += module;
        line += ": ";
    }
    line += record.message;
    line += '\n';
    return line;
}

std::string local_time_of_day() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &tm);
    return fmt::format("[{:02}:{:02}:{:02}.{:06}]", tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<long>(tv.tv_usec));
}

void init_logger(const Matches& matches) {
    const char* current = std::getenv(log::kFilterVariable);
    // A value already in the environment wins over the verbose flags unless it is not UTF-8. The
    // default is written back because the filter is parsed from the variable below.
    if (current == nullptr || !is_valid_utf8(current)) {
        std::string filter(filter_for_verbosity(matches.count("verbose")));
        setenv(log::kFilterVariable, filter.c_str(), 1);
    }
    bool color = matches.count("color") > 0 || (matches.count("nocolor") == 0 && isatty(STDERR_FILENO) == 1);
    auto formatter = std::make_shared<LineFormatter>(color);
    log::install(
        [formatter](const log::Record& r) {
            std::string line = formatter->format(r, formatter->color() ? local_time_of_day() : std::string());
            // One write per line, so that lines of different threads never mix.
            std::size_t done = 0;
            while (done < line.size()) {
                ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
                // A failed write drops the rest of the line.
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
        },
        log::Filter::parse(std::getenv(log::kFilterVariable)));
}

}  // namespace vokra::common::cli
