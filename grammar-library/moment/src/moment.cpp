/*
 * Keeps a moment as a Unix instant with the zone offset in force there, and does its calendar work
 * on local seconds, the wall clock counted as if it were UTC. Calendar arithmetic moves the wall
 * clock and turns it back into an instant through at_local, while hours, minutes and seconds move
 * the instant itself. The detail functions may step outside the supported years, so that interval
 * ends still get a moment; the public moment_add functions check the range. Intervals are
 * half-open: the end is not part of them.
 */
#include "grammar/moment.hpp"

#include <cstdlib>

#include <fmt/format.h>

#include "civil.hpp"
#include "moment_internal.hpp"

namespace grammar {

using civil::floor_div;
using civil::floor_mod;

namespace {

constexpr std::int64_t kDay = 86400;

// Asked of every moment made: the first and the last local second of the
// supported years, rather than the year of each moment read from the calendar.
constexpr std::int64_t kFirstLocalSecond = civil::days_from_civil(kMinMomentYear, 1, 1) * kDay;
// Exclusive: the first second of the year after the last supported one.
constexpr std::int64_t kEndLocalSecond = civil::days_from_civil(kMaxMomentYear + 1, 1, 1) * kDay;

bool year_in_range(std::int64_t local_seconds) {
    return local_seconds >= kFirstLocalSecond && local_seconds < kEndLocalSecond;
}

std::int64_t local_seconds_of(const LocalDateTime& l) {
    return civil::days_from_civil(l.year, l.month, l.day) * kDay + l.hour * 3600 + l.minute * 60 +
           l.second;
}

}  // namespace

// Makes no range check; callers that need one use in_range or detail::checked.
Moment MomentAccess::at_instant(std::int64_t unix_seconds, std::uint32_t ns, TimeZone zone) {
    return Moment(unix_seconds, ns, zone.offset_at(unix_seconds), zone);
}

Moment MomentAccess::at_local(std::int64_t local_seconds, std::uint32_t ns, TimeZone zone,
                              std::optional<std::int32_t> preferred_offset) {
    if (preferred_offset) {
        // Decides which of two equal clock readings is meant. When clocks go back from +02:00 to
        // +01:00, 02:30 happens twice; a moment already at +01:00 stays in the second one, because
        // the zone has that offset at the candidate instant. An offset not in force there is
        // dropped, and the zone chooses.
        const std::int64_t candidate = local_seconds - *preferred_offset;
        if (zone.offset_at(candidate) == *preferred_offset) {
            return Moment(candidate, ns, *preferred_offset, zone);
        }
    }
    return at_instant(zone.to_instant(local_seconds), ns, zone);
}

bool MomentAccess::in_range(const Moment& m) { return year_in_range(m.local_seconds()); }

std::optional<Moment> Moment::from_instant(std::int64_t unix_seconds, std::uint32_t nanosecond,
                                           TimeZone zone) {
    if (nanosecond > 999'999'999) return std::nullopt;
    // Stay far from overflow before looking at the calendar.
    if (unix_seconds < -400'000'000'000 || unix_seconds > 400'000'000'000) return std::nullopt;
    // The range is one of local years, so the offset must be known before it can be tested.
    Moment m = MomentAccess::at_instant(unix_seconds, nanosecond, zone);
    if (!MomentAccess::in_range(m)) return std::nullopt;
    return m;
}

std::optional<Moment> Moment::from_local(const LocalDateTime& l, TimeZone zone) {
    // The month is tested before the day, since days_in_month indexes its table with it.
    if (l.year < kMinMomentYear || l.year > kMaxMomentYear || l.month < 1 || l.month > 12 ||
        l.day < 1 || l.day > civil::days_in_month(l.year, l.month) || l.hour < 0 || l.hour > 23 ||
        l.minute < 0 || l.minute > 59 || l.second < 0 || l.second > 59 ||
        l.nanosecond > 999'999'999) {
        return std::nullopt;
    }
    Moment m = MomentAccess::at_local(local_seconds_of(l), l.nanosecond, zone, std::nullopt);
    if (!MomentAccess::in_range(m)) return std::nullopt;
    return m;
}

LocalDateTime Moment::local() const noexcept {
    // Floor division keeps the seconds of the day between 0 and 86399 before 1970 too: local
    // second -1 is day -1, second 86399, so 1969-12-31 23:59:59.
    const std::int64_t ls = local_seconds();
    const std::int64_t days = floor_div(ls, kDay);
    const std::int64_t secs = ls - days * kDay;
    const auto date = civil::civil_from_days(days);
    return {date.year,
            date.month,
            date.day,
            static_cast<int>(secs / 3600),
            static_cast<int>(secs / 60 % 60),
            static_cast<int>(secs % 60),
            nanosecond_};
}

int Moment::weekday() const noexcept {
    return civil::weekday_from_days(floor_div(local_seconds(), kDay));
}

namespace {

// Writes the last `width` decimal digits of a value, zero-padded.
char* put_digits(char* out, std::int64_t value, int width) {
    // Fills from the right. The value must not be negative, and digits beyond the width are
    // dropped.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

}  // namespace

std::string Moment::text() const {
    const LocalDateTime l = local();
    std::string out;
    // Other years need a sign or a fifth digit, which the fixed 19-character layout has no room
    // for.
    if (l.year >= 0 && l.year <= 9999) {
        // Written by hand: texts are made for every reported time.
        char buffer[19];
        char* p = put_digits(buffer, l.year, 4);
        *p++ = '-';
        p = put_digits(p, l.month, 2);
        *p++ = '-';
        p = put_digits(p, l.day, 2);
        *p++ = ' ';
        p = put_digits(p, l.hour, 2);
        *p++ = ':';
        p = put_digits(p, l.minute, 2);
        *p++ = ':';
        p = put_digits(p, l.second, 2);
        out.assign(buffer, p);
    } else {
        out = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", l.year, l.month, l.day, l.hour, l.minute,
                          l.second);
    }
    if (nanosecond_ != 0) {
        // Prints the shortest of three, six or nine digits that loses nothing: 500000000 ns gives
        // .500, 250000 ns gives .000250.
        if (nanosecond_ % 1'000'000 == 0) {
            out += fmt::format(".{:03}", nanosecond_ / 1'000'000);
        } else if (nanosecond_ % 1'000 == 0) {
            out += fmt::format(".{:06}", nanosecond_ / 1'000);
        } else {
            out += fmt::format(".{:09}", nanosecond_);
        }
    }
    // The sign is written apart, since put_digits takes no negative value: -19800 seconds gives
    // -05:30.
    const std::int32_t magnitude = std::abs(offset_);
    char zone[10];
    char* p = zone;
    *p++ = ' ';
    *p++ = offset_ < 0 ? '-' : '+';
    p = put_digits(p, magnitude / 3600 % 100, 2);
    *p++ = ':';
    p = put_digits(p, magnitude / 60 % 60, 2);
    out.append(zone, p);
    // Some zones have offsets that are not whole minutes, as local mean times are; their seconds
    // are added so that the text stays exact.
    if (magnitude % 60 != 0) {
        char seconds[3] = {':', 0, 0};
        put_digits(seconds + 1, magnitude % 60, 2);
        out.append(seconds, 3);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Arithmetic

std::optional<Moment> detail::add_months(const Moment& m, std::int64_t months) {
    // Counts months from year 0, then splits them again. 31 January 2023 plus one month is 24277
    // months, so year 2023, month 2, and the day is cut to 28. The cut is not undone by going
    // back: one month less gives 28 January.
    const LocalDateTime l = m.local();
    std::int64_t total = 0;
    if (__builtin_mul_overflow(l.year, std::int64_t{12}, &total) ||
        __builtin_add_overflow(total, std::int64_t{l.month - 1}, &total) ||
        __builtin_add_overflow(total, months, &total)) {
        return std::nullopt;
    }
    const std::int64_t year = floor_div(total, 12);
    // One year of slack on each side lets the end of an interval in the last supported year still
    // be computed. It also bounds the year before the day count is made from it.
    if (year < kMinMomentYear - 1 || year > kMaxMomentYear + 1) return std::nullopt;
    const int month = static_cast<int>(floor_mod(total, 12)) + 1;
    const int day = std::min(l.day, civil::days_in_month(year, month));
    const std::int64_t ls = civil::days_from_civil(year, month, day) * kDay + l.hour * 3600 +
                            l.minute * 60 + l.second;
    return MomentAccess::at_local(ls, m.nanosecond(), m.zone(), m.utc_offset());
}

std::optional<Moment> detail::add_grains(const Moment& m, std::int64_t n, Grain grain) {
    std::int64_t months = 0;
    switch (grain) {
        case Grain::Year:
        case Grain::Quarter:
        case Grain::Month: {
            const std::int64_t factor = grain == Grain::Year ? 12 : grain == Grain::Quarter ? 3 : 1;
            if (__builtin_mul_overflow(n, factor, &months)) return std::nullopt;
            return add_months(m, months);
        }
        case Grain::Week:
        case Grain::Day: {
            // Days and weeks keep the clock time: noon plus one day is noon, even when a clock
            // change makes that day 23 or 25 hours long.
            const std::int64_t unit = grain == Grain::Week ? 7 * kDay : kDay;
            std::int64_t ls = 0;
            if (__builtin_mul_overflow(n, unit, &ls) ||
                __builtin_add_overflow(ls, m.local_seconds(), &ls) ||
                ls < -400'000'000'000 || ls > 400'000'000'000) {
                return std::nullopt;
            }
            return MomentAccess::at_local(ls, m.nanosecond(), m.zone(), m.utc_offset());
        }
        case Grain::Hour:
        case Grain::Minute:
        case Grain::Second: {
            // These count elapsed time, so 24 hours across a clock change end at another clock
            // time than one day does.
            const std::int64_t unit = grain == Grain::Hour ? 3600 : grain == Grain::Minute ? 60 : 1;
            std::int64_t s = 0;
            if (__builtin_mul_overflow(n, unit, &s) ||
                __builtin_add_overflow(s, m.unix_seconds(), &s) || s < -400'000'000'000 ||
                s > 400'000'000'000) {
                return std::nullopt;
            }
            return MomentAccess::at_instant(s, m.nanosecond(), m.zone());
        }
    }
    return std::nullopt;
}

// Unlike add_grains with seconds, this moves the clock reading: 3600 added to 01:30 asks for 02:30
// on the clock, however much time passes in between.
std::optional<Moment> detail::add_wall_seconds(const Moment& m, std::int64_t seconds) {
    std::int64_t ls = 0;
    if (__builtin_add_overflow(m.local_seconds(), seconds, &ls) || ls < -400'000'000'000 ||
        ls > 400'000'000'000) {
        return std::nullopt;
    }
    return MomentAccess::at_local(ls, m.nanosecond(), m.zone(), m.utc_offset());
}

// An empty input stays empty, so results of the detail functions can be passed straight in.
std::optional<Moment> detail::checked(std::optional<Moment> m) {
    if (m && !MomentAccess::in_range(*m)) return std::nullopt;
    return m;
}

std::optional<Moment> moment_add_grains(const Moment& m, std::int64_t n, Grain grain) {
    return detail::checked(detail::add_grains(m, n, grain));
}

std::optional<Moment> moment_add_months(const Moment& m, std::int64_t months) {
    return detail::checked(detail::add_months(m, months));
}

Moment round_to_grain(const Moment& m, Grain grain) {
    // Returned as it is, nanoseconds included; the coarser grains set them to zero.
    if (grain == Grain::Second) return m;
    const std::int64_t ls = m.local_seconds();
    const std::int64_t days = floor_div(ls, kDay);
    const std::int64_t secs = ls - days * kDay;
    std::int64_t rounded = 0;
    switch (grain) {
        case Grain::Minute: rounded = ls - secs % 60; break;
        case Grain::Hour: rounded = ls - secs % 3600; break;
        case Grain::Day: rounded = days * kDay; break;
        // Weeks start on Monday: day 0, a Thursday with weekday 3, rounds to day -3, Monday 29
        // December 1969.
        case Grain::Week: rounded = (days - civil::weekday_from_days(days)) * kDay; break;
        case Grain::Month:
        case Grain::Quarter:
        case Grain::Year: {
            const auto date = civil::civil_from_days(days);
            int month = date.month;
            // August, month 8, loses (8 - 1) % 3 = 1 and becomes July, the first month of its
            // quarter.
            if (grain == Grain::Quarter) month -= (month - 1) % 3;
            if (grain == Grain::Year) month = 1;
            rounded = civil::days_from_civil(date.year, month, 1) * kDay;
            break;
        }
        case Grain::Second: break;
    }
    // Keep the moment's own offset where it is valid, so that rounding inside
    // a doubled hour stays in the right occurrence.
    return MomentAccess::at_local(rounded, 0, m.zone(), m.utc_offset());
}

Moment Interval::end_moment() const { return interval_end(*this); }

// An interval without an end of its own lasts one grain from its start.
Moment interval_end(const Interval& interval) {
    if (interval.end) return *interval.end;
    // One grain from a supported moment cannot overflow.
    return *detail::add_grains(interval.start, 1, interval.grain);
}

// Orders the two by start, then compares ends. 9:00 to 11:00 with 10:00 to 12:00 gives 10:00 to
// 11:00, with the finer of the two grains.
std::optional<Interval> interval_intersection(const Interval& a, const Interval& b) {
    const bool a_first = a.start <= b.start;
    const Interval& x = a_first ? a : b;
    const Interval& y = a_first ? b : a;
    const Moment x_end = x.end_moment();
    // Intervals that only touch do not meet.
    if (y.start >= x_end) return std::nullopt;
    // An interval lying wholly inside the other is returned unchanged, so it keeps its own grain
    // and, if it had none, its missing end.
    if (y.end_moment() <= x_end) return y;
    // With equal starts, x is the one that ends first here, so it lies inside y.
    if (x.start == y.start) return x;
    return Interval{y.start, finer_grain(x.grain, y.grain), x_end};
}

std::optional<Interval> interval_plus_period(const Interval& interval, const Period& period) {
    Interval out = interval;
    // Each grain is added to the result of the one before, and the order matters: 30 January 2023
    // plus a month, then a day, is 1 March, but plus a day, then a month, is 28 February.
    for (Grain g : kAllGrains) {
        const auto count = period.find(g);
        if (!count) continue;
        auto start = moment_add_grains(out.start, *count, g);
        if (!start) return std::nullopt;
        out.start = *start;
        if (out.end) {
            // The end is moved by itself, not kept at a fixed distance, so the length may change
            // where months differ. Either bound leaving the supported years makes the whole result
            // empty.
            auto end = moment_add_grains(*out.end, *count, g);
            if (!end) return std::nullopt;
            out.end = *end;
        }
        out.grain = finer_grain(out.grain, g);
    }
    return out;
}

int days_in_month(std::int64_t year, int month) noexcept {
    return civil::days_in_month(year, month);
}

std::optional<TimeContext> TimeContext::around(const Moment& reference) {
    const std::int64_t year = reference.local().year;
    // Every sentence of a text is read around the same reference: its
    // bounds are kept, on each thread, for the zone and year last asked.
    // Looking them up again also took the zone's offsets seventy years away,
    // which the walks that follow then had to look up again near the
    // reference.
    struct Bounds {
        // Empty until the first call on a thread, so that call never matches and fills the bounds.
        std::optional<TimeZone> zone;
        std::int64_t year = 0;
        std::optional<Moment> min;
        std::optional<Moment> max;
    };
    thread_local Bounds last;
    // The year is the reference's local year: any reference in 2024 gets 1 January 1954 and 1
    // January 2094 in its zone. Zone and year must both match, as the same midnight is another
    // instant elsewhere.
    if (last.zone != reference.zone() || last.year != year) {
        last.min = Moment::from_local({year - 70, 1, 1, 0, 0, 0, 0}, reference.zone());
        last.max = Moment::from_local({year + 70, 1, 1, 0, 0, 0, 0}, reference.zone());
        last.zone = reference.zone();
        last.year = year;
    }
    // Bounds outside the supported years are kept as empty too, so a repeated call fails without
    // computing them again.
    if (!last.min || !last.max) return std::nullopt;
    return TimeContext{Interval{reference, Grain::Second, std::nullopt},
                       Interval{*last.min, Grain::Second, std::nullopt},
                       Interval{*last.max, Grain::Second, std::nullopt}};
}

// An example is [2024-05-01 00:00:00 +02:00, Day], with the end added only when the interval has
// its own.
std::string debug_text(const Interval& interval) {
    return fmt::format("[{}, {}{}]", interval.start.text(), grain_name(interval.grain),
                       interval.end ? ", end " + interval.end->text() : std::string());
}

}  // namespace grammar
