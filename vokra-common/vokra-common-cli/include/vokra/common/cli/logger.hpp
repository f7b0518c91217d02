#pragma once
// The program's logger: one line per record on standard error, coloured
// ("[14:03:07.123456] INFO :module: message") or plain ("INFO:module: message"),
// module paths padded to the widest one written so far.

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "vokra/common/cli/options.hpp"
#include "vokra/common/log.hpp"

namespace vokra::common::cli {

// The filter that the verbosity option chooses.
std::string_view filter_for_verbosity(std::size_t verbose_count);

class LineFormatter {
public:
    explicit LineFormatter(bool color) : color_(color) {}
    // `time_of_day` is the "[%H:%M:%S%.6f]" text, used only with colour.
    std::string format(const log::Record& record, std::string_view time_of_day);
    bool color() const { return color_; }

private:
    bool color_;
    std::atomic<std::size_t> widest_{0};
};

// "[HH:MM:SS.ffffff]" for the current local time.
std::string local_time_of_day();

// Chooses the filter (VOKRA_LOG when set to valid UTF-8, else the one of the
// verbosity count, exported into VOKRA_LOG), chooses the line format (colour
// forced by `color`, refused by `nocolor`, else when stderr is a terminal)
// and installs the logger for the whole process.
void init_logger(const Matches& matches);

}  // namespace vokra::common::cli
