/*
 * Converts between calendar dates and day counts, and answers weekday and month-length questions
 * from them. Both conversions work in 400-year eras of 146097 days and count the year from March,
 * so that the leap day comes last.
 */
#pragma once
// Proleptic Gregorian calendar conversions on 64-bit day counts
// (day 0 = 1970-01-01), valid far beyond the years moments use.

#include <cstdint>

namespace grammar::civil {

// Rounds down where C++ division rounds toward zero, which days before 1970 need: floor_div(-1, 7)
// is -1 and floor_mod(-1, 7) is 6.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) noexcept {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr std::int64_t floor_mod(std::int64_t a, std::int64_t b) noexcept {
    return a - floor_div(a, b) * b;
}

// January and February count as months 10 and 11 of the year before: 1970-01-01 becomes year 1969,
// era 4, day 306 of its year, and comes out as 0.
constexpr std::int64_t days_from_civil(std::int64_t y, int m, int d) noexcept {
    y -= m <= 2;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Date {
    std::int64_t year;
    int month;
    int day;
};

constexpr Date civil_from_days(std::int64_t z) noexcept {
    z += 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

// 0 Monday .. 6 Sunday (1970-01-01 was a Thursday).
constexpr int weekday_from_days(std::int64_t z) noexcept {
    return static_cast<int>(floor_mod(z + 3, 7));
}

constexpr bool is_leap(std::int64_t y) noexcept {
    return floor_mod(y, 4) == 0 && (floor_mod(y, 100) != 0 || floor_mod(y, 400) == 0);
}

// The month indexes the table unchecked, so callers must pass 1 to 12.
constexpr int days_in_month(std::int64_t y, int m) noexcept {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && is_leap(y)) return 29;
    return kDays[m - 1];
}

}  // namespace grammar::civil
