#pragma once
// Calendar grains, coarsest first: a larger code is a finer grain.

#include <cstdint>
#include <optional>
#include <string_view>

namespace grammar {

enum class Grain : std::uint8_t {
    Year = 0,
    Quarter = 1,
    Month = 2,
    Week = 3,
    Day = 4,
    Hour = 5,
    Minute = 6,
    Second = 7,
};

inline constexpr int kGrainCount = 8;

inline constexpr Grain kAllGrains[kGrainCount] = {Grain::Year, Grain::Quarter, Grain::Month,
                                                  Grain::Week, Grain::Day,     Grain::Hour,
                                                  Grain::Minute, Grain::Second};

constexpr int grain_code(Grain g) noexcept { return static_cast<int>(g); }

// The grain of a code 0..7, none for any other code.
constexpr std::optional<Grain> grain_from_code(int code) noexcept {
    if (code < 0 || code >= kGrainCount) return std::nullopt;
    return static_cast<Grain>(code);
}

// The finer (later) and the coarser (earlier) of two grains.
constexpr Grain finer_grain(Grain a, Grain b) noexcept { return a < b ? b : a; }
constexpr Grain coarser_grain(Grain a, Grain b) noexcept { return a < b ? a : b; }

// "Year", "Quarter", ..., "Second".
std::string_view grain_name(Grain g) noexcept;

// Seconds that one unit of the grain counts when the length of a duration is
// measured (a year is 360 days, a quarter 90, a month 30).
constexpr std::int64_t nominal_seconds(Grain g) noexcept {
    switch (g) {
        case Grain::Year: return 31'104'000;
        case Grain::Quarter: return 7'776'000;
        case Grain::Month: return 2'592'000;
        case Grain::Week: return 604'800;
        case Grain::Day: return 86'400;
        case Grain::Hour: return 3'600;
        case Grain::Minute: return 60;
        case Grain::Second: return 1;
    }
    return 0;
}

}  // namespace grammar
