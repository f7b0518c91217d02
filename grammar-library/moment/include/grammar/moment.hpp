#pragma once
// Moments in a time zone, intervals of a grain, the time context of a parse,
// and the calendar arithmetic underneath time values. Calendar fields are
// read on the local wall clock; weeks start on Monday; quarters on 1 January,
// 1 April, 1 July and 1 October.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "grammar/grain.hpp"
#include "grammar/period.hpp"
#include "grammar/time_zone.hpp"

namespace grammar {

// Wall-clock date and time fields.
struct LocalDateTime {
    std::int64_t year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    std::uint32_t nanosecond = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Moments are kept within these wall-clock years; arithmetic that leaves them
// has no result.
inline constexpr std::int64_t kMinMomentYear = 1;
inline constexpr std::int64_t kMaxMomentYear = 9999;

// One instant, seen in a time zone: the instant plus the zone's UTC offset at
// that instant. Moments compare by instant alone.
class Moment {
public:
    // The moment of an instant (seconds since 1970-01-01 UTC and nanoseconds).
    static std::optional<Moment> from_instant(std::int64_t unix_seconds, std::uint32_t nanosecond,
                                              TimeZone zone);
    // The moment of a wall-clock date and time; none when a field is out of
    // range or the date does not exist. Daylight-saving gaps and doubled
    // hours are settled as TimeZone::to_instant does.
    static std::optional<Moment> from_local(const LocalDateTime& local, TimeZone zone);

    std::int64_t unix_seconds() const noexcept { return unix_seconds_; }
    std::uint32_t nanosecond() const noexcept { return nanosecond_; }
    std::int32_t utc_offset() const noexcept { return offset_; }
    TimeZone zone() const noexcept { return zone_; }

    // Seconds since 1970-01-01 00:00:00 on the wall clock.
    std::int64_t local_seconds() const noexcept { return unix_seconds_ + offset_; }
    LocalDateTime local() const noexcept;
    // Day of the week on the wall clock: 0 Monday .. 6 Sunday.
    int weekday() const noexcept;

    // "2019-03-15 18:00:00 +01:00": the local date, time (with 3, 6 or 9
    // fraction digits when the nanoseconds are not zero) and UTC offset
    // (with seconds only when it has them).
    std::string text() const;

    friend bool operator==(const Moment& a, const Moment& b) noexcept {
        return a.unix_seconds_ == b.unix_seconds_ && a.nanosecond_ == b.nanosecond_;
    }
    friend std::strong_ordering operator<=>(const Moment& a, const Moment& b) noexcept {
        if (auto c = a.unix_seconds_ <=> b.unix_seconds_; c != 0) return c;
        return a.nanosecond_ <=> b.nanosecond_;
    }

private:
    Moment(std::int64_t s, std::uint32_t ns, std::int32_t offset, TimeZone zone)
        : unix_seconds_(s), nanosecond_(ns), offset_(offset), zone_(zone) {}
    friend struct MomentAccess;

    std::int64_t unix_seconds_;
    std::uint32_t nanosecond_;
    std::int32_t offset_;
    TimeZone zone_;
};

// A start moment, a grain and an optional exclusive end. Without end the
// interval is the whole grain that begins at start.
struct Interval {
    Moment start;
    Grain grain;
    std::optional<Moment> end;

    // end when present, else start plus one grain.
    Moment end_moment() const;
    friend bool operator==(const Interval&, const Interval&) = default;
};

// The reference moment of a parse (an interval of grain Second) and its lower
// and upper bounds: walks stop at min.start going backward and at the end
// moment of max going forward.
struct TimeContext {
    Interval reference;
    Interval min;
    Interval max;

    // The context of a reference moment: min starts on 1 January of Y - 70
    // and max on 1 January of Y + 70 at 00:00:00 local time, Y being the
    // reference's year; all three of grain Second. Moments are 64-bit: the
    // window is the same on both sides of 1970 and of 2038.
    static std::optional<TimeContext> around(const Moment& reference);
};

// moment plus n grains. Year, Quarter and Month use the month rule; Week and
// Day add to the wall clock, so the time of day survives a daylight-saving
// change; Hour, Minute and Second add to the instant. None when the result
// leaves the supported years or the count overflows.
std::optional<Moment> moment_add_grains(const Moment& m, std::int64_t n, Grain grain);
// Calendar months on the wall clock, the day of month clamped to the length
// of the month reached (31 January + 1 month = 28 or 29 February).
std::optional<Moment> moment_add_months(const Moment& m, std::int64_t months);
// The first moment of the grain that contains m (Week: Monday 00:00;
// Quarter: 1 January, April, July or October 00:00).
Moment round_to_grain(const Moment& m, Grain grain);
// end, or start plus one grain.
Moment interval_end(const Interval& interval);
// The overlap of two intervals, none when they do not overlap.
std::optional<Interval> interval_intersection(const Interval& a, const Interval& b);
// Each present grain of the period added to the start (and to the end when
// present), coarsest first; the grain becomes the finest involved.
std::optional<Interval> interval_plus_period(const Interval& interval, const Period& period);

// Number of days of a month (year, 1..12).
int days_in_month(std::int64_t year, int month) noexcept;

std::string debug_text(const Interval& interval);

}  // namespace grammar
