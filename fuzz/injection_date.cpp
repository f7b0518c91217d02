// The date of an injection status message, as any peer on the bus sends it.
// A date that reads is a time of day within its day, and its written form
// reads again as the same moment (the status is passed on as written).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tavrin/messages/injection.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto date = tavrin::parse_date_time(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!date) return 0;
    const std::string written = tavrin::format_utc_date_time(*date);
    if (date->time_of_day < std::chrono::nanoseconds{0} || date->time_of_day >= std::chrono::hours{24}) {
        std::fprintf(stderr, "time of day outside its day: %s\n", written.c_str());
        std::abort();
    }
    auto again = tavrin::parse_date_time(written);
    if (!again || *again != *date) {
        std::fprintf(stderr, "written as %s, which %s\n", written.c_str(),
                     again ? ("reads as " + tavrin::format_utc_date_time(*again)).c_str()
                           : ("does not read: " + again.error()).c_str());
        std::abort();
    }
    return 0;
}
