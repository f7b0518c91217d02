#include "grammar/time_constraints.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "grammar/walk_budget.hpp"
#include "grammar/walk_memo.hpp"

#include "civil.hpp"
#include "moment_internal.hpp"
#include "walker_node.hpp"

namespace grammar {

namespace {

Interval open_interval(const Moment& start, Grain g) { return Interval{start, g, std::nullopt}; }

// Element i of a walk that adds i * step grains to the anchor, as an interval
// of grain `g`.
auto steps_from(Moment anchor, std::int64_t step, Grain step_grain, Grain g,
                std::int64_t first_index_offset = 0) {
    return [=](std::int64_t i) -> std::optional<Interval> {
        auto m = detail::checked(detail::add_grains(anchor, (i + first_index_offset) * step, step_grain));
        if (!m) return std::nullopt;
        return open_interval(*m, g);
    };
}

// Forward: anchor, anchor + step, ...; backward: anchor - step, anchor - 2 step, ...
BiWalker stepping(const Moment& anchor, std::int64_t step, Grain step_grain, Grain g) {
    return BiWalker{sequence_of(steps_from(anchor, step, step_grain, g)),
                    sequence_of(steps_from(anchor, -step, step_grain, g, 1))};
}

// Clock times on the wall clock: element i is the anchor's wall-clock time
// plus i steps, read through the zone on its own, so that a time moved by a
// daylight-saving gap does not move the ones after it.
auto wall_hours_from(std::int64_t anchor_local, std::uint32_t ns, TimeZone zone,
                     std::int32_t preferred_offset, std::int64_t step_hours,
                     std::int64_t first_index_offset, Grain g) {
    return [=](std::int64_t i) -> std::optional<Interval> {
        const std::int64_t local = anchor_local + (i + first_index_offset) * step_hours * 3600;
        auto m = detail::checked(MomentAccess::at_local(local, ns, zone, preferred_offset));
        if (!m) return std::nullopt;
        return open_interval(*m, g);
    };
}

// The occurrences of a clock time around an origin: forward(i) is the i-th
// from the origin on, backward(i) the i-th before it.
struct ClockTimes {
    std::int64_t anchor;  // wall-clock seconds of the first forward occurrence
    std::int64_t step;    // hours between occurrences
    TimeZone zone;
    std::int32_t offset;
    Grain grain;

    std::optional<Interval> forward(std::int64_t i) const {
        return wall_hours_from(anchor, 0, zone, offset, step, 0, grain)(i);
    }
};

ClockTimes clock_times(const Interval& origin, std::uint32_t hour, std::uint32_t minute, bool is_12_clock,
                       Grain g) {
    // No 12-hour clock shows hour 0: "0:30" and "half past midnight" are
    // after midnight, never half past noon.
    const std::int64_t step = (is_12_clock && hour >= 1 && hour < 13) ? 12 : 24;
    const Moment rounded = round_to_grain(origin.start, Grain::Hour);
    const std::int64_t k =
        civil::floor_mod(static_cast<std::int64_t>(hour) - rounded.local().hour, step);
    std::int64_t anchor = rounded.local_seconds() + k * 3600 + (minute % 60) * 60;
    // A clock time in the origin's own hour whose minute has already gone by
    // is the next one: "at 6:15" said at 18:30 is not a quarter of an hour ago.
    const std::int64_t length = g == Grain::Minute ? 60 : 3600;
    if (anchor + length <= origin.start.local_seconds()) anchor += step * 3600;
    return ClockTimes{anchor, step, rounded.zone(), rounded.utc_offset(), g};
}

BiWalker clock_walker(const Interval& origin, std::uint32_t hour, std::uint32_t minute,
                      bool is_12_clock, Grain g) {
    const ClockTimes c = clock_times(origin, hour, minute, is_12_clock, g);
    return BiWalker{sequence_of(wall_hours_from(c.anchor, 0, c.zone, c.offset, c.step, 0, g)),
                    sequence_of(wall_hours_from(c.anchor, 0, c.zone, c.offset, -c.step, 1, g))};
}

// A constraint's forward walk from an origin, one interval at a time, as
// to_walker(origin, context).forward yields it. Clock times, which nested
// walks look up most, are counted in place instead of building walkers.
class ForwardWalk {
public:
    ForwardWalk(const TimeConstraint& constraint, const Interval& origin, const TimeContext& context) {
        if (constraint_is<HourConstraint>(constraint)) {
            const auto& h = static_cast<const HourConstraint&>(constraint);
            clock_ = clock_times(origin, h.hour, 0, h.is_12_clock, Grain::Hour);
        } else if (constraint_is<HourMinuteConstraint>(constraint)) {
            const auto& h = static_cast<const HourMinuteConstraint&>(constraint);
            clock_ = clock_times(origin, h.hour, h.minute, h.is_12_clock, Grain::Minute);
        } else {
            walker_ = constraint.forward_walker(origin, context);
        }
    }

    std::optional<Interval> next() {
        if (!clock_) return walker_.next();
        // As the clock walker's sequence: one step per interval asked for.
        if (done_ || !WalkBudget::spend()) return std::nullopt;
        auto out = clock_->forward(index_++);
        if (!out) done_ = true;
        return out;
    }

private:
    std::optional<ClockTimes> clock_;
    std::int64_t index_ = 0;
    bool done_ = false;
    Walker walker_;
};

std::optional<Moment> local_midnight(std::int64_t year, int month, int day, TimeZone zone) {
    return Moment::from_local({year, month, day, 0, 0, 0, 0}, zone);
}

// The first month interval of a month-of-the-year walk: month m of the
// origin's year, or of the next year when the origin lies at or after its end.
std::optional<Moment> month_anchor(const Interval& origin, std::uint32_t month) {
    if (month < 1 || month > 12) return std::nullopt;
    auto start = local_midnight(origin.start.local().year, static_cast<int>(month), 1,
                                origin.start.zone());
    if (!start) return std::nullopt;
    if (origin.start >= interval_end(open_interval(*start, Grain::Month))) {
        return moment_add_months(*start, 12);
    }
    return start;
}

// A month interval turned into its day d, when the month has it.
std::optional<Interval> day_of_month_interval(const Interval& month, std::uint32_t day) {
    const LocalDateTime l = month.start.local();
    if (day < 1 || static_cast<int>(day) > civil::days_in_month(l.year, l.month)) return std::nullopt;
    auto start = moment_add_grains(month.start, static_cast<std::int64_t>(day) - 1, Grain::Day);
    if (!start) return std::nullopt;
    return open_interval(*start, Grain::Day);
}

std::int64_t year_of(const Interval& i) { return i.start.local().year; }

// One interval placed on the side of the origin its year falls on. A year
// or a date that names its year is one interval and needs no bound to stop
// its walk, so the context's bounds, which stop the walks of what recurs, do
// not limit it: "in 1928" is 1928 said on any day. Its year is one a date
// is written with, 1 to 9999.
BiWalker single_in_year(std::optional<Interval> item, std::int64_t year, const Interval& origin) {
    if (!item || year < 1 || year > 9999) return {};
    if (year >= year_of(origin)) return BiWalker{Walker::once(*item), Walker{}};
    return BiWalker{Walker{}, Walker::once(*item)};
}

Moment top_of(const TimeContext& context) { return context.max.end_moment(); }

bool intersects(const Interval& a, const Interval& b) {
    return interval_intersection(a, b).has_value();
}

// One interval on the side of the origin where its end falls.
BiWalker placed(std::optional<Interval> item, const Interval& origin) {
    if (!item) return {};
    if (item->end_moment() > origin.start) return BiWalker{Walker::once(*item), Walker{}};
    return BiWalker{Walker{}, Walker::once(*item)};
}

// One side of a translate walk: first the derived intervals of the other
// side's generator walk that fall on this side of the origin (looked for when
// the side is first walked: most walks use one side only), then those of this
// side's generator intervals (at most kTranslateLimit) that fall on this side,
// until one passes the context's bound.
template <class Offset>
class TranslateSide final : public detail::CopiedNode<TranslateSide<Offset>> {
public:
    TranslateSide(Walker crossing, Walker generator, Offset offset, const TimeContext& context,
                  Moment origin_start, bool forward)
        : crossing_(std::move(crossing)),
          generator_(std::move(generator)),
          offset_(std::move(offset)),
          context_(context),
          origin_start_(origin_start),
          bound_(forward ? top_of(context) : context.min.start),
          forward_(forward) {}

    std::optional<Interval> next() override {
        if (!crossed_) find_crossing();
        if (!first_.empty()) {
            Interval last = std::move(first_.back());
            first_.pop_back();
            return last;
        }
        while (!done_ && left_ > 0) {
            --left_;
            auto g = generator_.next();
            if (!g) break;
            auto t = offset_(*g, context_);
            if (!t) continue;
            const Moment end = t->end_moment();
            if (before(end) == forward_) continue;
            if (forward_ ? t->start <= bound_ : end >= bound_) return t;
            break;
        }
        done_ = true;
        return std::nullopt;
    }

private:
    // An interval that ends at the origin has gone by: the week-end that ends
    // on Monday at 00:00 is not "this week-end" then.
    bool before(const Moment& end) const { return end <= origin_start_; }

    // The other side's walk, stopping at the first derived interval that
    // stays on its own side.
    void find_crossing() {
        crossed_ = true;
        for (std::uint64_t k = 0; k < kTranslateLimit; ++k) {
            auto item = crossing_.next();
            if (!item) break;
            auto t = offset_(*item, context_);
            if (!t) continue;
            if (before(t->end_moment()) == forward_) break;
            first_.push_back(std::move(*t));
        }
        crossing_ = Walker{};
    }

    Walker crossing_;
    bool crossed_ = false;
    std::vector<Interval> first_;  // yielded from the back
    Walker generator_;
    Offset offset_;
    TimeContext context_;
    Moment origin_start_;
    Moment bound_;
    bool forward_;
    std::uint64_t left_ = kTranslateLimit;
    bool done_ = false;
};

// The translate walk shared by every constraint that derives one interval
// from each interval of a generator. Derived intervals land on the side of
// the origin where their end falls: a generator interval walked backward can
// give one after the origin and the reverse.
template <class Offset>
BiWalker translate_walker(const TimeConstraint& generator, Offset offset, const Interval& origin,
                          const TimeContext& context) {
    BiWalker g = generator.to_walker(origin, context);
    Walker backward_copy = g.backward;
    Walker forward_copy = g.forward;
    Walker forward = WalkerAccess::make<TranslateSide<Offset>>(std::move(backward_copy), std::move(g.forward), offset,
                                                               context, origin.start, true);
    Walker backward = WalkerAccess::make<TranslateSide<Offset>>(std::move(forward_copy), std::move(g.backward),
                                                                std::move(offset), context, origin.start, false);
    return BiWalker{std::move(forward), std::move(backward)};
}

template <bool Forward>
using WalkOf = std::conditional_t<Forward, Walker, BiWalker>;

// Both sides of the translate walk, or its forward side alone, which takes
// the generator's walks without copying them.
template <bool Forward, class Offset>
WalkOf<Forward> translate_walk(const TimeConstraint& generator, Offset offset, const Interval& origin,
                               const TimeContext& context) {
    if constexpr (Forward) {
        BiWalker g = generator.to_walker(origin, context);
        return WalkerAccess::make<TranslateSide<Offset>>(std::move(g.backward), std::move(g.forward),
                                                         std::move(offset), context, origin.start, true);
    } else {
        return translate_walker(generator, std::move(offset), origin, context);
    }
}

GrammarResult<void> check_count(std::int64_t n) {
    if (n > kMaxTimeCount || n < -kMaxTimeCount) return std::unexpected(rule_error());
    return {};
}

// The hours at which a clock hour occurs: twice a day on the 12-hour clock
// for hours up to 12, as clock_times walks them.
std::uint32_t clock_hours(std::uint32_t hour, bool is_12_clock) {
    if (is_12_clock && hour < 13) return (std::uint32_t{1} << (hour % 12)) | (std::uint32_t{1} << (hour % 12 + 12));
    return std::uint32_t{1} << (hour % 24);
}

// A clock time of one hour of the day as minutes of the day, with the
// minutes its occurrence lasts.
struct ClockMinute {
    int start;
    int length;
};
// The minutes of the day at which a clock time's occurrences begin: one, or
// two for an hour of the 12-hour clock up to 12; none for another
// constraint.
struct ClockMinutes {
    std::array<ClockMinute, 2> at{};
    std::size_t count = 0;
};
ClockMinutes clock_minutes(const TimeConstraint& c) {
    ClockMinutes out;
    const auto of = [&](std::uint32_t hour, bool is_12_clock, int minute, int length) {
        if (!is_12_clock || hour >= 13) {
            out.at[out.count++] = ClockMinute{static_cast<int>(hour % 24) * 60 + minute, length};
            return;
        }
        const int h = static_cast<int>(hour % 12) * 60 + minute;
        out.at[out.count++] = ClockMinute{h, length};
        out.at[out.count++] = ClockMinute{h + 12 * 60, length};
    };
    if (constraint_is<HourConstraint>(c)) {
        const auto& h = static_cast<const HourConstraint&>(c);
        of(h.hour, h.is_12_clock, 0, 60);
    } else if (constraint_is<HourMinuteConstraint>(c)) {
        const auto& h = static_cast<const HourMinuteConstraint&>(c);
        of(h.hour, h.is_12_clock, static_cast<int>(h.minute % 60), 1);
    }
    return out;
}
// The clock time's minute when it occurs once a day; none otherwise.
std::optional<ClockMinute> single_clock_minute(const TimeConstraint& c) {
    const ClockMinutes m = clock_minutes(c);
    if (m.count != 1) return std::nullopt;
    return m.at[0];
}

// Where the occurrences of a span's start begin, as a minute of the day:
// a clock time, or any time whose every moment has one hour (and one minute,
// or every minute of it: the occurrence starts on the hour), such as a clock
// time of a given day ("sunday at 10 pm").
std::optional<ClockMinute> start_clock_minute(const TimeConstraint& c) {
    if (auto clock = single_clock_minute(c)) return clock;
    const CalendarFields f = c.fields();
    constexpr std::uint64_t kEveryMinute = (std::uint64_t{1} << 60) - 1;
    if (f.none || !std::has_single_bit(f.hours)) return std::nullopt;
    const int hour = std::countr_zero(f.hours);
    if (f.minutes == kEveryMinute) return ClockMinute{hour * 60, 60};
    if (std::has_single_bit(f.minutes)) return ClockMinute{hour * 60 + std::countr_zero(f.minutes), 1};
    return std::nullopt;
}

// Where the occurrences of a span's start may begin, as minutes of the day:
// those of start_clock_minute, or both of a 12-hour clock time said of a
// day ("the 14th at 9": 9:00 or 21:00 of the 14th); none for other times.
ClockMinutes start_clock_minutes(const TimeConstraint& c) {
    ClockMinutes out;
    if (auto one = start_clock_minute(c)) {
        out.at[out.count++] = *one;
        return out;
    }
    const CalendarFields f = c.fields();
    constexpr std::uint64_t kEveryMinute = (std::uint64_t{1} << 60) - 1;
    if (f.none || std::popcount(f.hours) != 2 || (f.minutes != kEveryMinute && !std::has_single_bit(f.minutes))) {
        return out;
    }
    // Two hours twelve apart: the first in the morning half.
    const int first = std::countr_zero(f.hours);
    if (first >= 12 || f.hours != ((std::uint32_t{1} << first) | (std::uint32_t{1} << (first + 12)))) return out;
    const bool whole_hours = f.minutes == kEveryMinute;
    const int minute = whole_hours ? 0 : std::countr_zero(f.minutes);
    for (const int hour : {first, first + 12}) {
        out.at[out.count++] = ClockMinute{hour * 60 + minute, whole_hours ? 60 : 1};
    }
    return out;
}

// The hours of the day a span covers from a start at one or two clock times
// of the day ("from 9": 9:00 or 21:00) to a clock time, which comes within
// a day ("from 12 to midnight": 12 to 23); every hour when the ends are not
// such times. The span runs from a start to the first end that begins after
// it ("from 2 pm to 4": 14 to 15); a bare clock time that starts again
// before that end opens no span there, as the walk has it: from 9 to 11 is
// 9:00 to 11:00 and 21:00 to 23:00, from 9 to 11 am only the first. A start
// said of a day does not start every day: each of its clock times is kept.
// With the hours, whether every such span ends on the day it starts.
struct SpanHours {
    std::uint32_t hours = 0xFFFFFF;
    bool within_a_day = false;
};
SpanHours span_hours(const TimeConstraint& start, const TimeConstraint& end, bool inclusive) {
    constexpr SpanHours kEveryHour;
    constexpr int kDay = 24 * 60;
    ClockMinutes starts = clock_minutes(start);
    const bool daily = starts.count == 2;
    if (!daily) starts = start_clock_minutes(start);
    const ClockMinutes ends = clock_minutes(end);
    if (starts.count == 0 || ends.count == 0) return kEveryHour;
    std::uint32_t hours = 0;
    bool within_a_day = true;
    for (std::size_t k = 0; k < starts.count; ++k) {
        const int from = starts.at[k].start;
        int to_end = kDay;
        int length = 0;
        for (std::size_t i = 0; i < ends.count; ++i) {
            const ClockMinute& e = ends.at[i];
            const int ahead = static_cast<int>(civil::floor_mod(e.start - from, kDay));
            if (ahead == 0) return kEveryHour;
            if (ahead < to_end) {
                to_end = ahead;
                length = ahead + (inclusive ? e.length : 0);
            }
        }
        const auto starts_before_the_end = [&](const ClockMinute& o) {
            const int after = static_cast<int>(civil::floor_mod(o.start - from, kDay));
            return after != 0 && after < to_end;
        };
        const bool opened_later =
            daily && std::any_of(starts.at.begin(), starts.at.begin() + starts.count, starts_before_the_end);
        if (opened_later) continue;
        if (length >= kDay) return kEveryHour;
        within_a_day = within_a_day && from + length <= kDay;
        int hour = from / 60;
        const int last = ((from + length - 1) % kDay) / 60;
        if (hour == last && length > 60) return kEveryHour;
        for (;;) {
            hours |= std::uint32_t{1} << hour;
            if (hour == last) break;
            hour = (hour + 1) % 24;
        }
    }
    if (hours == 0) return kEveryHour;
    return SpanHours{hours, within_a_day};
}

// Whether every occurrence of a constraint is a whole month of the calendar:
// a month, a month of a year, or the cycle of months.
bool whole_months(const TimeConstraint& c) {
    if (constraint_is<MonthConstraint>(c)) return true;
    if (const auto* cycle = constraint_as<CycleConstraint>(&c)) return cycle->cycle_grain == Grain::Month;
    if (const auto* both = constraint_as<IntersectionConstraint>(&c)) {
        const auto month_or_year = [](const TimeConstraint& x) {
            return whole_months(x) || constraint_is<YearConstraint>(x);
        };
        return month_or_year(*both->a) && month_or_year(*both->b) && (whole_months(*both->a) || whole_months(*both->b));
    }
    return false;
}

// The days of the month a span covers from a start on one day of the month
// to an end on a later one of the same month ("from the 14th to the 16th of
// June", "from 14 June to the 16th": 14 to 16), so that a day outside them is
// known to meet it nowhere without walking the calendar. Every day for other
// ends: an end before the start, or past the 28th, which some months lack,
// runs into another month.
struct SpanDays {
    std::uint32_t days = CalendarFields{}.days;
    // From one day of the month to another said as such.
    bool between_days = false;
};
// `from` and `to` are the fields of the start and of `end`.
SpanDays span_days(const CalendarFields& from, const TimeConstraint& end, const CalendarFields& to, bool inclusive) {
    constexpr CalendarFields kAny;
    // An end with no month of its own ("from 10 May to the 12th") is the
    // start's month's when it comes later in the month.
    if (from.none || to.none || (to.months != from.months && to.months != kAny.months) ||
        !std::has_single_bit(from.days)) {
        return {};
    }
    const int first = std::countr_zero(from.days);
    // The last day of the month ("from the 25th to the end of June") comes
    // in every month, on or after its 28th.
    if (const auto* l = constraint_as<LastOfConstraint>(&end); l != nullptr && l->last_day_of_months()) {
        if (first > 27) return {};
        const int through = inclusive ? 30 : 29;
        const std::uint64_t up_to_through = (std::uint64_t{1} << (through + 1)) - 1;
        return {static_cast<std::uint32_t>(up_to_through & ~((std::uint64_t{1} << first) - 1)), false};
    }
    if (!std::has_single_bit(to.days)) return {};
    int last = std::countr_zero(to.days);
    // An end of a whole day left out ends the span the day before.
    if (!inclusive && end.grain() == Grain::Day) --last;
    if (last < first || last >= 28) return {};
    std::uint32_t days = 0;
    for (int day = first; day <= last; ++day) days |= std::uint32_t{1} << day;
    return {days, true};
}

// The months a span covers from a date to a date of a later month, across
// the new year where the end's month comes first ("from 21 December to 20
// March": December to March); every month for other ends, and for an end
// on a day some months lack, whose first occurrence may be years on.
std::uint16_t span_months(const CalendarFields& from, const CalendarFields& to) {
    constexpr std::uint16_t kEveryMonth = CalendarFields{}.months;
    if (from.none || to.none || !std::has_single_bit(from.months) || !std::has_single_bit(to.months) ||
        from.months == to.months || !std::has_single_bit(from.days) || !std::has_single_bit(to.days) ||
        std::countr_zero(to.days) >= 28) {
        return kEveryMonth;
    }
    std::uint16_t months = 0;
    for (int m = std::countr_zero(from.months);; m = (m + 1) % 12) {
        months |= static_cast<std::uint16_t>(1u << m);
        if ((1u << m) == to.months) break;
    }
    return months;
}

// The weekdays a span covers from a start on one weekday to an end on
// another ("Friday 18:00 to Monday 00:00": Friday to Sunday), so that a
// weekday outside them is known to meet it nowhere without walking the
// calendar; every weekday for other ends. An end that starts its day and is
// left out ends the span before that day.
std::uint8_t span_weekdays(const TimeConstraint& start, const TimeConstraint& end, bool inclusive) {
    constexpr std::uint8_t kEveryWeekday = 0x7F;
    const std::uint8_t from = start.fields().weekdays;
    const std::uint8_t to = end.fields().weekdays;
    if (!std::has_single_bit(from) || !std::has_single_bit(to) || from == to) return kEveryWeekday;
    const auto end_clock = start_clock_minute(end);
    const bool end_day_left_out = !inclusive && end_clock && end_clock->start == 0;
    const int last = std::countr_zero(to);
    std::uint8_t days = 0;
    for (int day = std::countr_zero(from); day != last; day = (day + 1) % 7) days |= std::uint8_t{1} << day;
    if (!end_day_left_out) days |= to;
    return days;
}

}  // namespace

// --- Calendar fields -----------------------------------------------------------

bool CalendarFields::date_on_weekdays() const noexcept {
    // A known date falls on one weekday. A day its month lacks is left to
    // the walks, which find nothing without searching far.
    if (year == kAnyYear || !std::has_single_bit(months) || !std::has_single_bit(days)) return true;
    const int month = std::countr_zero(months) + 1;
    const int day = std::countr_zero(days) + 1;
    if (day > civil::days_in_month(year, month)) return true;
    const int weekday = civil::weekday_from_days(civil::days_from_civil(year, month, day));
    return (weekdays & (1u << weekday)) != 0;
}

// --- Atomic ----------------------------------------------------------------

CalendarFields HourConstraint::fields() const {
    CalendarFields f;
    f.hours = clock_hours(hour, is_12_clock);
    return f;
}

CalendarFields HourMinuteConstraint::fields() const {
    CalendarFields f;
    f.hours = clock_hours(hour, is_12_clock);
    f.minutes = std::uint64_t{1} << (minute % 60);
    return f;
}

CalendarFields YearConstraint::fields() const {
    CalendarFields f;
    f.year = year;
    return f;
}

namespace {

CalendarFields month_fields(std::uint32_t month) {
    if (month < 1 || month > 12) return CalendarFields::nothing();
    CalendarFields f;
    f.months = static_cast<std::uint16_t>(1u << (month - 1));
    return f;
}

CalendarFields day_fields(std::uint32_t day) {
    if (day < 1 || day > 31) return CalendarFields::nothing();
    CalendarFields f;
    f.days = std::uint32_t{1} << (day - 1);
    return f;
}

}  // namespace

CalendarFields MonthConstraint::fields() const { return month_fields(month); }

CalendarFields DayOfMonthConstraint::fields() const { return day_fields(day); }

CalendarFields DayOfWeekConstraint::fields() const {
    if (weekday > 6) return CalendarFields::nothing();
    CalendarFields f;
    f.weekdays = static_cast<std::uint8_t>(1u << weekday);
    return f;
}

CalendarFields MonthDayConstraint::fields() const { return month_fields(month) & day_fields(day); }

CalendarFields YearMonthDayConstraint::fields() const {
    CalendarFields f = month_fields(month) & day_fields(day);
    f.year = year;
    return f;
}

SpanConstraint::SpanConstraint(ConstraintPtr start_, ConstraintPtr end_, bool inclusive_)
    : TimeConstraint(kShape), start(std::move(start_)), end(std::move(end_)), inclusive(inclusive_),
      ends_name_days_(names_day(*start) && names_day(*end)),
      grain_(finer_grain(start->grain(), end->grain())) {
    fields_ = holding_if(start->can_hold() && end->can_hold());
    const SpanHours hours = span_hours(*start, *end, inclusive);
    fields_.hours = hours.hours;
    fields_.weekdays = span_weekdays(*start, *end, inclusive);
    const CalendarFields from = start->fields();
    const CalendarFields to = end->fields();
    const SpanDays days = span_days(from, *end, to, inclusive);
    days_between_days_ = days.between_days;
    if (days.days != CalendarFields{}.days) {
        // Days that span_days keeps lie in the start's month.
        fields_.days = days.days;
        fields_.months = from.months;
    } else if (const std::uint16_t months = span_months(from, to); months != CalendarFields{}.months) {
        fields_.months = months;
    } else if (hours.within_a_day) {
        // The span ends on its start's day ("14 August from 9 to 11"): it
        // has that day's date.
        fields_.year = from.year;
        fields_.months = from.months;
        fields_.days = from.days;
    }
    keep_holding(fields_.can_hold());
    keep_weekdays(fields_.weekdays);
}

BiWalker SecondConstraint::to_walker(const Interval& origin, const TimeContext&) const {
    const std::int64_t k =
        civil::floor_mod(static_cast<std::int64_t>(second) - origin.start.local().second, 60);
    auto anchor = moment_add_grains(origin.start, k, Grain::Second);
    if (!anchor) return {};
    return stepping(*anchor, 1, Grain::Minute, Grain::Second);
}

BiWalker HourConstraint::to_walker(const Interval& origin, const TimeContext&) const {
    return clock_walker(origin, hour, 0, is_12_clock, Grain::Hour);
}

BiWalker HourMinuteConstraint::to_walker(const Interval& origin, const TimeContext&) const {
    return clock_walker(origin, hour, minute, is_12_clock, Grain::Minute);
}

BiWalker YearConstraint::to_walker(const Interval& origin, const TimeContext&) const {
    auto start = local_midnight(year, 1, 1, origin.start.zone());
    std::optional<Interval> item;
    if (start) item = open_interval(*start, Grain::Year);
    return single_in_year(item, year, origin);
}

BiWalker MonthConstraint::to_walker(const Interval& origin, const TimeContext&) const {
    auto anchor = month_anchor(origin, month);
    if (!anchor) return {};
    return stepping(*anchor, 12, Grain::Month, Grain::Month);
}

BiWalker DayOfMonthConstraint::to_walker(const Interval& origin, const TimeContext&) const {
    if (day < 1 || day > 31) return {};
    Moment anchor = round_to_grain(origin.start, Grain::Month);
    if (static_cast<int>(day) < origin.start.local().day) {
        auto next = moment_add_months(anchor, 1);
        if (!next) return {};
        anchor = *next;
    }
    const std::uint32_t d = day;
    auto to_day = [d](const Interval& m) { return day_of_month_interval(m, d); };
    // Never more than one month in a row lacks a day 1..31, so the filters end.
    return BiWalker{filter_map_of(sequence_of(steps_from(anchor, 1, Grain::Month, Grain::Month)), to_day),
                    filter_map_of(sequence_of(steps_from(anchor, -1, Grain::Month, Grain::Month, 1)), to_day)};
}

BiWalker DayOfWeekConstraint::to_walker(const Interval& origin, const TimeContext&) const {
    if (weekday > 6) return {};
    const std::int64_t k = civil::floor_mod(static_cast<std::int64_t>(weekday) - origin.start.weekday(), 7);
    auto anchor = moment_add_grains(round_to_grain(origin.start, Grain::Day), k, Grain::Day);
    if (!anchor) return {};
    return stepping(*anchor, 1, Grain::Week, Grain::Day);
}

BiWalker MonthDayConstraint::to_walker(const Interval& origin, const TimeContext& context) const {
    if (day < 1 || day > 31) return {};
    auto anchor = month_anchor(origin, month);
    if (!anchor) return {};
    const std::uint32_t d = day;
    auto to_day = [d](const Interval& m) { return day_of_month_interval(m, d); };
    const Moment top = top_of(context);
    const Moment bottom = context.min.start;
    // The bound is tested on the months, before the filter, so that a day
    // found only in leap years cannot make the walk run on.
    Walker forward = filter_map_of(
        take_while_of(sequence_of(steps_from(*anchor, 12, Grain::Month, Grain::Month)),
                      [top](const Interval& m) { return m.end_moment() <= top; }),
        to_day);
    Walker backward = filter_map_of(
        take_while_of(sequence_of(steps_from(*anchor, -12, Grain::Month, Grain::Month, 1)),
                      [bottom](const Interval& m) { return m.start >= bottom; }),
        to_day);
    return BiWalker{std::move(forward), std::move(backward)};
}

BiWalker YearMonthDayConstraint::to_walker(const Interval& origin, const TimeContext&) const {
    std::optional<Interval> item;
    if (month >= 1 && month <= 12 && day >= 1 &&
        static_cast<int>(day) <= civil::days_in_month(year, static_cast<int>(month))) {
        if (auto start = local_midnight(year, static_cast<int>(month), static_cast<int>(day),
                                        origin.start.zone())) {
            item = open_interval(*start, Grain::Day);
        }
    }
    return single_in_year(item, year, origin);
}

BiWalker CycleConstraint::to_walker(const Interval& origin, const TimeContext&) const {
    return stepping(round_to_grain(origin.start, cycle_grain), 1, cycle_grain, cycle_grain);
}

// --- Combinators -----------------------------------------------------------

namespace {

// The fields of the moments of an interval, read from its first and last
// seconds: its year, the months between, its day and weekday or the days
// between, the hours between on one day and the minutes between in one hour.
// Where the wall clock's offset is not the same at both ends its local times
// need not run in order, and nothing is narrowed.
// Its calendar date is read only when `dates`: fields of the clock alone
// need only whether it lies on one day.
CalendarFields interval_fields(const Interval& i, bool dates) {
    CalendarFields f;
    const Moment end = i.end_moment();
    if (end.utc_offset() != i.start.utc_offset() || !(i.start < end)) return f;
    constexpr std::int64_t kDay = 86'400;
    const std::int64_t first = i.start.local_seconds();
    const std::int64_t last = end.local_seconds() - (end.nanosecond() == 0 ? 1 : 0);
    if (last < first) return f;
    const std::int64_t first_day = civil::floor_div(first, kDay);
    const std::int64_t last_day = civil::floor_div(last, kDay);
    const auto bits = [](std::int64_t from, std::int64_t to) {
        return ((std::uint64_t{1} << (to - from + 1)) - 1) << from;
    };
    const auto clock = [&] {
        // Counted from the start of the day, never below zero: a moment
        // before 1970 has negative seconds, whose remainders are too.
        const std::int64_t first_in_day = first - first_day * kDay;
        const std::int64_t last_in_day = last - last_day * kDay;
        const std::int64_t first_hour = first_in_day / 3600;
        const std::int64_t last_hour = last_in_day / 3600;
        f.hours = static_cast<std::uint32_t>(bits(first_hour, last_hour));
        if (first_hour == last_hour) f.minutes = bits((first_in_day / 60) % 60, (last_in_day / 60) % 60);
        return f;
    };
    if (!dates) return first_day == last_day ? clock() : f;
    const civil::Date a = civil::civil_from_days(first_day);
    const civil::Date b = first_day == last_day ? a : civil::civil_from_days(last_day);
    if (a.year != b.year) return f;
    f.year = a.year;
    f.months = static_cast<std::uint16_t>(bits(a.month - 1, b.month - 1));
    if (a.month != b.month) return f;
    f.days = static_cast<std::uint32_t>(bits(a.day - 1, b.day - 1));
    if (last_day - first_day < 6) {
        f.weekdays = 0;
        for (std::int64_t d = first_day; d <= last_day; ++d) {
            f.weekdays |= static_cast<std::uint8_t>(1u << civil::weekday_from_days(d));
        }
    }
    if (a.day != b.day) return f;
    return clock();
}

// Whether the fields leave out some date, and some time of the day.
bool narrows_dates(const CalendarFields& f) {
    const CalendarFields any;
    return f.none || f.year != any.year || f.months != any.months || f.days != any.days || f.weekdays != any.weekdays;
}
bool narrows_clock(const CalendarFields& f) {
    const CalendarFields any;
    return f.hours != any.hours || f.minutes != any.minutes;
}

// One side of an intersection walk: the coarse intervals (at most
// kIntersectionLimit, until one passes the context's bound, unless the
// coarse operand names its year: its walk ends with that year, and a date
// said with a year long gone is still that date), and inside each
// the fine operand's occurrences walked forward from its start (at most
// kIntersectionLimit, until one starts after its end), cut to it.
class IntersectionSide final : public detail::CopiedNode<IntersectionSide> {
public:
    IntersectionSide(Walker coarse, bool named_year, ConstraintPtr fine, const TimeContext& context, bool forward)
        : coarse_(std::move(coarse)),
          fine_(std::move(fine)),
          context_(context),
          bound_(forward ? top_of(context) : context.min.start),
          bounded_(!named_year),
          forward_(forward),
          fine_fields_(fine_->fields()),
          fine_dates_(narrows_dates(fine_fields_)),
          fine_narrows_(fine_dates_ || narrows_clock(fine_fields_)) {}

    std::optional<Interval> next() override {
        for (;;) {
            if (inside_) {
                if (auto item = next_inside()) return item;
                inside_ = false;
                fine_walk_.reset();
            }
            if (!next_coarse()) return std::nullopt;
            // No moment of the fine operand lies in a coarse interval whose
            // own fields it has none of: that interval is not searched.
            if (fine_narrows_ && !(interval_fields(*coarse_item_, fine_dates_) & fine_fields_).can_hold()) continue;
            fine_walk_.emplace(*fine_, *coarse_item_, context_);
            coarse_end_ = coarse_item_->end_moment();
            fine_left_ = kIntersectionLimit;
            fine_done_ = false;
            inside_ = true;
        }
    }

private:
    bool next_coarse() {
        if (coarse_left_ == 0) return false;
        --coarse_left_;
        if (coarse_done_) return false;
        coarse_item_ = coarse_.next();
        if (coarse_item_ && (!bounded_ || (forward_ ? coarse_item_->start <= bound_
                                                    : coarse_item_->end_moment() >= bound_))) {
            return true;
        }
        coarse_done_ = true;
        return false;
    }

    std::optional<Interval> next_inside() {
        while (!fine_done_) {
            if (fine_left_ == 0) break;
            --fine_left_;
            auto i = fine_walk_->next();
            if (!i || !(i->start < coarse_end_)) break;
            if (auto cut = interval_intersection(*i, *coarse_item_)) return cut;
        }
        fine_done_ = true;
        return std::nullopt;
    }

    Walker coarse_;
    ConstraintPtr fine_;
    TimeContext context_;
    Moment bound_;
    bool bounded_;
    bool forward_;
    CalendarFields fine_fields_;
    bool fine_dates_;
    bool fine_narrows_;
    std::uint64_t coarse_left_ = kIntersectionLimit;
    bool coarse_done_ = false;
    std::optional<Interval> coarse_item_;
    Moment coarse_end_ = bound_;
    std::optional<ForwardWalk> fine_walk_;
    std::uint64_t fine_left_ = 0;
    bool fine_done_ = true;
    bool inside_ = false;
};

}  // namespace

namespace {

// Whether the constraint has its one occurrence counted from the origin:
// counted from there itself, or an intersection with such an operand, or
// placed from one ("the day after tomorrow", "the last day of next month",
// "last night").
bool placed_from_origin(const TimeConstraint& c) {
    if (c.counted_from_origin()) return true;
    if (const auto* i = constraint_as<IntersectionConstraint>(&c)) {
        return placed_from_origin(*i->a) || placed_from_origin(*i->b);
    }
    if (const auto* n = constraint_as<NthAfterConstraint>(&c)) return placed_from_origin(*n->base);
    if (const auto* l = constraint_as<LastOfConstraint>(&c)) return placed_from_origin(*l->base);
    if (const auto* t = constraint_as<TranslateConstraint>(&c)) return placed_from_origin(*t->generator);
    // A time moved by a duration from one placed so ("a month after this
    // day of June").
    if (const auto* s = constraint_as<ShiftConstraint>(&c)) return placed_from_origin(*s->generator);
    // A span placed by its start ("last night": from yesterday at 18:00 to
    // 5:00), its end placed from there.
    if (const auto* s = constraint_as<SpanConstraint>(&c)) return placed_from_origin(*s->start);
    return false;
}

// Whether the constraint is a moment counted on or back from now ("in 15
// minutes", "2 hours ago"): one occurrence, wherever it is looked for.
bool moment_from_now(const TimeConstraint& c) {
    const auto* shift = constraint_as<ShiftConstraint>(&c);
    if (shift == nullptr) return false;
    const auto* now = constraint_as<NthFromOriginConstraint>(shift->generator.get());
    return now != nullptr && now->n == 0 && now->within == nullptr && now->grain() == Grain::Second;
}

// Whether the constraint is one occurrence of a unit, a weekday or a part of
// the day counted from the origin ("tomorrow", "next week", "this
// afternoon"), alone, as an operand of its intersections or as the time a
// unit is counted on from.
bool named_from_origin(const TimeConstraint& c) {
    if (constraint_is<NthFromOriginConstraint>(c)) return true;
    if (const auto* i = constraint_as<IntersectionConstraint>(&c)) {
        return named_from_origin(*i->a) || named_from_origin(*i->b);
    }
    // "the day after tomorrow"
    if (const auto* n = constraint_as<NthAfterConstraint>(&c)) return named_from_origin(*n->base);
    // "last night", "the end of the year": a span from such a time on. A
    // span from the reference itself ("by 2 pm": from now) is said of the
    // time it is joined to ("last Tuesday by 2 pm"), searched inside it.
    if (const auto* s = constraint_as<SpanConstraint>(&c)) {
        const auto* from = constraint_as<NthFromOriginConstraint>(s->start.get());
        const bool from_now = from != nullptr && from->n == 0 && from->grain() == Grain::Second;
        return !from_now && named_from_origin(*s->start);
    }
    return false;
}

// The occurrences of a value placed from the origin, on both sides of it.
std::vector<Interval> placed_occurrences(const TimeConstraint& c, const Interval& origin,
                                         const TimeContext& context) {
    constexpr int kPlacedLimit = 32;
    BiWalker w = c.to_walker(origin, context);
    std::vector<Interval> out;
    for (Walker* side : {&w.forward, &w.backward}) {
        for (int i = 0; i < kPlacedLimit; ++i) {
            std::optional<Interval> item = side->next();
            if (!item) break;
            out.push_back(*item);
        }
    }
    return out;
}

// Where the occurrences of two values placed from the origin meet, each side
// in the order a walker of the list yields it (Walker::vector: from the last
// element): after the origin from the first on, before it from the nearest
// back.
void walk_meeting(const TimeConstraint& a, const TimeConstraint& b, const Interval& origin,
                  const TimeContext& context, std::vector<Interval>& after, std::vector<Interval>& before) {
    const std::vector<Interval> as = placed_occurrences(a, origin, context);
    if (as.empty()) return;
    const std::vector<Interval> bs = placed_occurrences(b, origin, context);
    for (const Interval& x : as) {
        for (const Interval& y : bs) {
            std::optional<Interval> cut = interval_intersection(x, y);
            if (!cut) continue;
            (cut->end_moment() > origin.start ? after : before).push_back(*cut);
        }
    }
    const auto by_start = [](const Interval& x, const Interval& y) { return x.start < y.start; };
    std::ranges::sort(after, [&](const Interval& x, const Interval& y) { return by_start(y, x); });
    std::ranges::sort(before, by_start);
}

// The same interval seen on the same wall clock.
bool same_interval(const Interval& x, const Interval& y) {
    return x == y && x.start.zone() == y.start.zone() && x.start.utc_offset() == y.start.utc_offset();
}

bool same_context(const TimeContext& x, const TimeContext& y) {
    return same_interval(x.reference, y.reference) && same_interval(x.min, y.min) && same_interval(x.max, y.max);
}

}  // namespace

struct WalkMemo::Walks {
    // A meeting walked whole, within every budget in force, and the steps
    // it spent. The operands are held, so that no other constraint takes
    // their place in memory while the memo lives.
    struct Meeting {
        ConstraintPtr a;
        ConstraintPtr b;
        Interval origin;
        TimeContext context;
        std::uint64_t steps = 0;
        std::vector<Interval> after;
        std::vector<Interval> before;
    };
    struct PairHash {
        std::size_t operator()(const std::pair<const TimeConstraint*, const TimeConstraint*>& p) const noexcept {
            const std::hash<const void*> h;
            return h(p.first) * 31 + h(p.second);
        }
    };
    std::unordered_map<std::pair<const TimeConstraint*, const TimeConstraint*>, std::vector<Meeting>, PairHash>
        meetings;

    // The span one occurrence of a span's start opens, found within every
    // budget in force, and the steps finding it spent. The readings of a
    // parse share their spans and walk them from the same occurrences over
    // and over. The ends are held for the same reason as a meeting's operands.
    struct SpanFrom {
        ConstraintPtr start;
        ConstraintPtr end;
        bool inclusive;
        std::optional<Interval> fixed_end;
        Interval from;
        TimeContext context;
        std::uint64_t steps = 0;
        std::optional<Interval> span;
    };
    struct SpanKey {
        const TimeConstraint* start;
        const TimeConstraint* end;
        std::int64_t from;
        friend bool operator==(const SpanKey&, const SpanKey&) = default;
    };
    struct SpanKeyHash {
        std::size_t operator()(const SpanKey& k) const noexcept {
            const std::hash<const void*> h;
            return (h(k.start) * 31 + h(k.end)) * 31 + std::hash<std::int64_t>{}(k.from);
        }
    };
    // One per key: another walk from the same start and ends is of another
    // context or origin, which a parse hardly makes, and is walked.
    std::unordered_map<SpanKey, SpanFrom, SpanKeyHash> spans;
};

namespace {

thread_local WalkMemo* current_memo = nullptr;

BiWalker placed_meeting(const ConstraintPtr& a, const ConstraintPtr& b, const Interval& origin,
                        const TimeContext& context) {
    WalkMemo::Walks* memo = WalkMemo::current();
    if (memo == nullptr) {
        std::vector<Interval> after, before;
        walk_meeting(*a, *b, origin, context, after, before);
        return BiWalker{Walker::vector(std::move(after)), Walker::vector(std::move(before))};
    }
    std::vector<WalkMemo::Walks::Meeting>& known = memo->meetings[{a.get(), b.get()}];
    for (const WalkMemo::Walks::Meeting& m : known) {
        if (!same_interval(m.origin, origin) || !same_context(m.context, context)) continue;
        // Once the steps run out, the walk that asked has no value.
        if (!WalkBudget::spend(m.steps)) return {};
        return BiWalker{Walker::vector(m.after), Walker::vector(m.before)};
    }
    WalkMemo::Walks::Meeting m{a, b, origin, context, 0, {}, {}};
    {
        WalkBudget count(std::numeric_limits<std::uint64_t>::max());
        walk_meeting(*a, *b, origin, context, m.after, m.before);
        // A walk cut short found only part of the meeting.
        if (count.exhausted()) {
            return BiWalker{Walker::vector(std::move(m.after)), Walker::vector(std::move(m.before))};
        }
        m.steps = count.steps_used();
    }
    BiWalker out{Walker::vector(m.after), Walker::vector(m.before)};
    known.push_back(std::move(m));
    return out;
}

}  // namespace

namespace {

template <bool Forward>
WalkOf<Forward> intersection_walk(const ConstraintPtr& a, const ConstraintPtr& b, const Interval& origin,
                                  const TimeContext& context) {
    // The operand with the coarser period is walked and the other searched
    // inside each of its intervals; with equal periods the coarser grain is
    // walked: "6:45 tomorrow morning" walks tomorrow morning, since a value
    // counted from the reference ("tomorrow") searched from each 6:45 would
    // be counted from there instead. For the same reason an operand counted
    // from the reference is walked whatever its grains: "in two days at 8"
    // searches 8:00 inside the day two days on, never the shift from each 8:00.
    // Next to that, an operand that is an intersection holding such a value,
    // or placed from one ("the day after tomorrow"), is walked: "may 4th"
    // with "at 2 pm tomorrow" searches inside tomorrow,
    // where each 4 May searched would count its own tomorrow, never meet
    // it, and walk up to the bound for nothing.
    const bool a_counted = a->counted_from_origin();
    const bool b_counted = b->counted_from_origin();
    const bool a_holds = placed_from_origin(*a);
    const bool b_holds = placed_from_origin(*b);
    const Grain pa = a->period_grain();
    const Grain pb = b->period_grain();
    const bool a_coarse = a_counted != b_counted ? a_counted
                          : a_holds != b_holds   ? a_holds
                                                 : pa < pb || (pa == pb && a->grain() <= b->grain());
    const ConstraintPtr& coarse = a_coarse ? a : b;
    const ConstraintPtr& fine = a_coarse ? b : a;
    // Both named from the origin ("tomorrow at 9" with "next week", "this
    // afternoon" with "tomorrow"): each has its few occurrences counted from
    // the reference, and they meet where those meet. Searched inside the
    // other's interval, one would be counted from there instead: tomorrow of
    // next week's Monday. A stretch counted from the origin ("the last 3
    // weeks", "in two weeks") is still searched inside the other: there the
    // words place it from that other time. A moment counted from now meets
    // a time named from the origin so too ("15分後" with "今夜"): searched
    // inside tonight, the moment fifteen minutes on would be counted from
    // tonight's start.
    if ((named_from_origin(*a) && named_from_origin(*b)) || (moment_from_now(*a) && named_from_origin(*b)) ||
        (moment_from_now(*b) && named_from_origin(*a))) {
        if constexpr (Forward) {
            return placed_meeting(a, b, origin, context).forward;
        } else {
            return placed_meeting(a, b, origin, context);
        }
    }
    const bool named_year = coarse->fields().year != CalendarFields::kAnyYear;
    if constexpr (Forward) {
        return WalkerAccess::make<IntersectionSide>(coarse->forward_walker(origin, context), named_year, fine,
                                                    context, true);
    } else {
        BiWalker w = coarse->to_walker(origin, context);
        return BiWalker{
            WalkerAccess::make<IntersectionSide>(std::move(w.forward), named_year, fine, context, true),
            WalkerAccess::make<IntersectionSide>(std::move(w.backward), named_year, fine, context, false)};
    }
}

}  // namespace

BiWalker IntersectionConstraint::to_walker(const Interval& origin, const TimeContext& context) const {
    return intersection_walk<false>(a, b, origin, context);
}

Walker IntersectionConstraint::forward_walker(const Interval& origin, const TimeContext& context) const {
    return intersection_walk<true>(a, b, origin, context);
}

BiWalker SpanConstraint::to_walker(const Interval& origin, const TimeContext& context) const {
    return walk<false>(origin, context);
}

Walker SpanConstraint::forward_walker(const Interval& origin, const TimeContext& context) const {
    return walk<true>(origin, context);
}

template <bool Forward>
WalkOf<Forward> SpanConstraint::walk(const Interval& origin, const TimeContext& context) const {
    // An end counted from the origin ("the next 3 days": from tomorrow to the
    // third day from now), or placed from one ("from tomorrow at 6 pm to
    // tomorrow at 9 pm", "from 4 pm on 1 May to 5 pm today"), has its one
    // occurrence wherever the start falls; walked from the start it would be
    // counted from the start instead: today would be the start's day.
    const bool start_placed = placed_from_origin(*start);
    std::optional<Interval> fixed_end;
    if (end->counted_from_origin() || placed_from_origin(*end)) {
        BiWalker w = end->to_walker(origin, context);
        fixed_end = w.forward.next();
        if (!fixed_end) fixed_end = w.backward.next();
        if (!fixed_end) return {};
    }
    auto span_from = [start = start, end = end, inclusive = inclusive, fixed_end, own_days = ends_name_days_,
                      start_placed](const Interval& s, const TimeContext& ctx) -> std::optional<Interval> {
            // Ends that name their own days keep their own hours: Monday 7
            // is Monday at 7:00 whatever day the end falls on, so a later
            // occurrence of the start on its day opens no span.
            const Moment day = own_days ? round_to_grain(s.start, Grain::Day) : s.start;
            if (own_days) {
                // A join walked from a day inside its coarser operand starts
                // with that operand ("Mondays of August" from the 9th gives
                // the 2nd first): what is over before the day is not on it.
                ForwardWalk on_day(*start, open_interval(day, Grain::Day), ctx);
                auto first = on_day.next();
                for (std::uint64_t k = 0; first && first->end_moment() <= day && k < kTranslateLimit; ++k) {
                    first = on_day.next();
                }
                if (first && first->start < s.start) return std::nullopt;
            }
            std::optional<Interval> e = fixed_end;
            if (e) {
                // As a walk forward from the start would: an end that is
                // over before the start closes nothing.
                if (e->end_moment() <= s.start) return std::nullopt;
            } else {
                // A clock time that ends the span comes after its start: the
                // hour that holds the start is no end of it ("from 11:01 to
                // 11" ends at 23:00, "from 10:10 pm to 10" at 10:00 the next
                // morning). A day or a longer end that holds the start ends
                // it ("until the end of the year").
                ForwardWalk ends(*end, s, ctx);
                e = ends.next();
                // Nor is one that starts with it: "tonight until 6" runs to 6
                // in the morning, not from 18:00 to 18:00.
                for (std::uint64_t k = 0; e && e->start <= s.start && e->grain > Grain::Day && k < kTranslateLimit;
                     ++k) {
                    e = ends.next();
                }
                // An end over before this start closes no span of it ("from
                // November to February 2017" said in 2018 starts in 2016).
                if (e && e->end_moment() <= s.start) return std::nullopt;
            }
            if (!e) return std::nullopt;
            // A later start that comes before this end opens the span that
            // end closes: from 9 (9:00 or 21:00) to 11 am is 9:00 to 11:00,
            // not 21:00 to 11:00 the next morning. A start counted or placed
            // from the origin has no later occurrence; with ends that name their own
            // days, only a start on a later day counts ("from the 3rd to
            // the 5th of March" starts on 3 March).
            if (!start_placed) {
                ForwardWalk later(*start, s, ctx);
                for (std::uint64_t k = 0; k < kTranslateLimit; ++k) {
                    auto next = later.next();
                    if (!next) break;
                    if (s.start < next->start) {
                        if (own_days && round_to_grain(next->start, Grain::Day) == day) continue;
                        if (next->start < e->start) return std::nullopt;
                        break;
                    }
                }
            }
            // An end that holds the start is the time it runs up to the
            // end of ("by today", "by this week"): its start lies before the
            // span's, and a span never ends before it starts.
            return Interval{s.start, finer_grain(s.grain, e->grain),
                            inclusive || e->start < s.start ? e->end_moment() : e->start};
        };
    // Found again from the memo when the budgets in force can pay the steps
    // it spent: then nothing differs from walking it again. When they
    // cannot, it is walked again, to be cut short where it would be.
    auto offset = [span_from = std::move(span_from), start = start, end = end, inclusive = inclusive,
                   fixed_end](const Interval& s, const TimeContext& ctx) -> std::optional<Interval> {
        WalkMemo::Walks* memo = WalkMemo::current();
        if (memo == nullptr) return span_from(s, ctx);
        const WalkMemo::Walks::SpanKey key{start.get(), end.get(), s.start.unix_seconds()};
        if (const auto found = memo->spans.find(key); found != memo->spans.end()) {
            const WalkMemo::Walks::SpanFrom& k = found->second;
            const bool same_end = k.fixed_end.has_value() == fixed_end.has_value() &&
                                  (!fixed_end || same_interval(*k.fixed_end, *fixed_end));
            if (k.inclusive != inclusive || !same_interval(k.from, s) || !same_end || !same_context(k.context, ctx) ||
                k.steps > WalkBudget::left_in_force()) {
                return span_from(s, ctx);
            }
            WalkBudget::spend(k.steps);
            return k.span;
        }
        WalkMemo::Walks::SpanFrom k{start, end, inclusive, fixed_end, s, ctx, 0, {}};
        {
            WalkBudget count(std::numeric_limits<std::uint64_t>::max());
            k.span = span_from(s, ctx);
            if (count.exhausted()) return k.span;
            k.steps = count.steps_used();
        }
        const std::optional<Interval> span = k.span;
        memo->spans.emplace(key, std::move(k));
        return span;
    };
    return translate_walk<Forward>(*start, std::move(offset), origin, context);
}

namespace {

template <bool Forward>
WalkOf<Forward> translated_walk(const TranslateConstraint& c, const Interval& origin, const TimeContext& context) {
    return translate_walk<Forward>(
        *c.generator,
        [offset = c.offset](const Interval& i, const TimeContext& ctx) { return (*offset)(i, ctx); }, origin,
        context);
}

}  // namespace

BiWalker TranslateConstraint::to_walker(const Interval& origin, const TimeContext& context) const {
    return translated_walk<false>(*this, origin, context);
}

Walker TranslateConstraint::forward_walker(const Interval& origin, const TimeContext& context) const {
    return translated_walk<true>(*this, origin, context);
}

namespace {

template <bool Forward>
WalkOf<Forward> last_of_walk(const ConstraintPtr& base, const ConstraintPtr& inner, const Interval& origin,
                             const TimeContext& context) {
    // A cycle that runs over the end belongs to the time that holds most of
    // it: the last week of 2016 is the one from Monday 26 December, though
    // it ends in January, and the last week of July 2017 the one from the
    // 24th, not the one from Monday the 31st.
    const bool cycle = constraint_as<CycleConstraint>(inner.get()) != nullptr;
    auto offset = [inner = inner, cycle](const Interval& i, const TimeContext& ctx) -> std::optional<Interval> {
        const Moment end = i.end_moment();
        BiWalker w = inner->to_walker(open_interval(end, i.grain), ctx);
        if (cycle) {
            if (auto holding = w.forward.next(); holding && i.start <= holding->start && holding->start < end &&
                                                 end.unix_seconds() - holding->start.unix_seconds() >
                                                     holding->end_moment().unix_seconds() - end.unix_seconds()) {
                return holding;
            }
        }
        return w.backward.next();
    };
    return translate_walk<Forward>(*base, std::move(offset), origin, context);
}

}  // namespace

LastOfConstraint::LastOfConstraint(ConstraintPtr base_, ConstraintPtr inner_)
    : TimeConstraint(kShape), base(std::move(base_)), inner(std::move(inner_)) {
    keep_holding(base->can_hold() && inner->can_hold());
    const auto* cycle = constraint_as<CycleConstraint>(inner.get());
    last_day_of_months_ = cycle != nullptr && cycle->cycle_grain == Grain::Day && whole_months(*base);
    fields_ = holding_if(can_hold());
    if (last_day_of_months_ && can_hold()) {
        constexpr std::uint32_t kTwentyEighthOn = 0x78000000;  // the 28th to the 31st
        fields_ = base->fields();
        fields_.days &= kTwentyEighthOn;
    }
}

BiWalker LastOfConstraint::to_walker(const Interval& origin, const TimeContext& context) const {
    return last_of_walk<false>(base, inner, origin, context);
}

Walker LastOfConstraint::forward_walker(const Interval& origin, const TimeContext& context) const {
    return last_of_walk<true>(base, inner, origin, context);
}

namespace {

// The interval `count` places after `first`, which `rest` yielded last: the
// walk goes on from where it is, not from a copy that would compute the
// first intervals again.
std::optional<Interval> nth_from(const std::optional<Interval>& first, Walker& rest, std::uint64_t count) {
    if (count == 0 || !first) return first;
    return rest.nth(count - 1);
}

}  // namespace

NthAfterConstraint::NthAfterConstraint(Key, std::int64_t n_, ConstraintPtr base_, ConstraintPtr inner_,
                                       bool not_immediate_)
    : TimeConstraint(kShape), n(n_), base(std::move(base_)), inner(std::move(inner_)), not_immediate(not_immediate_) {
    keep_holding(base->can_hold() && inner->can_hold());
    fields_ = holding_if(can_hold());
    const auto* cycle = constraint_as<CycleConstraint>(inner.get());
    if (!can_hold() || cycle == nullptr) return;
    if (constraint_is<YearConstraint>(*base)) {
        // A quarter or a month counted from the start of a year said by its
        // number ("the third quarter of 2027", "the second month of 2028")
        // is those months of it.
        const CalendarFields year = base->fields();
        if (cycle->cycle_grain == Grain::Quarter && n >= 0 && n <= 3) {
            fields_.year = year.year;
            fields_.months = static_cast<std::uint16_t>(0x7u << (3 * n));
        } else if (cycle->cycle_grain == Grain::Month && n >= 0 && n <= 11) {
            fields_.year = year.year;
            fields_.months = static_cast<std::uint16_t>(1u << n);
        }
        return;
    }
    const CalendarFields month = base->fields();
    if (!whole_months(*base) || !std::has_single_bit(month.months)) return;
    const int m = std::countr_zero(month.months);
    const auto bit = [](int k) { return static_cast<std::uint16_t>(1u << ((k + 12) % 12)); };
    if (cycle->cycle_grain == Grain::Day && n >= 0 && n <= 27) {
        // The month's (n + 1)-th day.
        fields_.year = month.year;
        fields_.months = month.months;
        fields_.days = std::uint32_t{1} << n;
    } else if (cycle->cycle_grain == Grain::Day && n < 0 && n >= -28) {
        fields_.months = bit(m - 1);
    } else if (cycle->cycle_grain == Grain::Week && n >= -3 && n <= 3) {
        // A week that holds the month's first day may start in the month
        // before; the fourth after it may end in the month after.
        fields_.months = static_cast<std::uint16_t>(bit(m - 1) | bit(m) | bit(m + 1));
    }
}

GrammarResult<std::shared_ptr<const NthAfterConstraint>> NthAfterConstraint::make(
    std::int64_t n, ConstraintPtr base, ConstraintPtr inner, bool not_immediate) {
    if (auto ok = check_count(n); !ok) return std::unexpected(ok.error());
    return std::make_shared<const NthAfterConstraint>(Key{}, n, std::move(base), std::move(inner),
                                                      not_immediate);
}

namespace {

template <bool Forward>
WalkOf<Forward> nth_after_walk(const NthAfterConstraint& c, const Interval& origin, const TimeContext& context) {
    auto offset = [n = c.n, inner = c.inner, not_immediate = c.not_immediate](
                      const Interval& i, const TimeContext& ctx) -> std::optional<Interval> {
        if (n < 0) return inner->to_walker(i, ctx).backward.nth(static_cast<std::uint64_t>(-(n + 1)));
        Walker forward = inner->forward_walker(i, ctx);
        const std::optional<Interval> first = forward.next();
        const bool skip_first = not_immediate && first && first->start < i.start;
        return nth_from(first, forward, static_cast<std::uint64_t>(n) + (skip_first ? 1 : 0));
    };
    return translate_walk<Forward>(*c.base, std::move(offset), origin, context);
}

}  // namespace

BiWalker NthAfterConstraint::to_walker(const Interval& origin, const TimeContext& context) const {
    return nth_after_walk<false>(*this, origin, context);
}

Walker NthAfterConstraint::forward_walker(const Interval& origin, const TimeContext& context) const {
    return nth_after_walk<true>(*this, origin, context);
}

GrammarResult<std::shared_ptr<const NthFromOriginConstraint>> NthFromOriginConstraint::make(
    std::int64_t n, ConstraintPtr inner, bool not_immediate, ConstraintPtr within, ConstraintPtr each,
    bool immediate_in_operands) {
    if (auto ok = check_count(n); !ok) return std::unexpected(ok.error());
    if (!within != !each || (within && n < 0)) return std::unexpected(rule_error());
    return std::make_shared<const NthFromOriginConstraint>(Key{}, n, std::move(inner), not_immediate,
                                                           std::move(within), std::move(each), immediate_in_operands);
}

namespace {

// How many occurrences over before the origin a walk forward from it passes
// to reach the one that holds or follows it.
constexpr int kGoneLimit = 4;

// The occurrence of `c` that holds the origin, if one does.
std::optional<Interval> occurrence_holding(const TimeConstraint& c, const Interval& origin, const TimeContext& context) {
    Walker w = c.forward_walker(origin, context);
    std::optional<Interval> held = w.next();
    for (int i = 0; i < kGoneLimit && held && held->end_moment() <= origin.start; ++i) held = w.next();
    if (!held || !intersects(*held, origin)) return std::nullopt;
    return held;
}

bool lies_inside(const Interval& inner, const Interval& outer) {
    return outer.start <= inner.start && inner.end_moment() <= outer.end_moment();
}

// Whether `occurrence` lies inside the occurrence of one of the join's
// operands that holds the origin.
bool inside_an_operand_holding(const TimeConstraint& join, const Interval& occurrence, const Interval& origin,
                               const TimeContext& context) {
    std::vector<const TimeConstraint*> operands;
    intersection_operands(join, operands);
    return std::ranges::any_of(operands, [&](const TimeConstraint* o) {
        const std::optional<Interval> held = occurrence_holding(*o, origin, context);
        return held && lies_inside(occurrence, *held);
    });
}

// The first occurrence of a join that lies inside the occurrence, holding
// the origin, of one of its operands, gone by or not: none where no operand
// holds the origin or none lies inside it, and none where an operand is
// placed from the origin ("now", "the day after tomorrow"), which a walk
// from that occurrence would place from there instead.
std::optional<Interval> inside_the_operand_holding(const TimeConstraint& join, const Interval& origin,
                                                   const TimeContext& context) {
    std::vector<const TimeConstraint*> operands;
    intersection_operands(join, operands);
    if (std::ranges::any_of(operands, [](const TimeConstraint* o) { return placed_from_origin(*o); })) {
        return std::nullopt;
    }
    for (const TimeConstraint* o : operands) {
        const std::optional<Interval> held = occurrence_holding(*o, origin, context);
        if (!held) continue;
        const std::optional<Interval> first = ForwardWalk(join, *held, context).next();
        if (first && lies_inside(*first, *held)) return first;
    }
    return std::nullopt;
}

}  // namespace

BiWalker NthFromOriginConstraint::to_walker(const Interval& origin,
                                            const TimeContext& context) const {
    if (within) {
        // Counted inside each occurrence of the time, from its start: one
        // that has gone by is found as well as one to come, and the count
        // never runs on into the next occurrence.
        auto offset = [n = n, each = each](const Interval& i, const TimeContext& ctx) -> std::optional<Interval> {
            Walker forward = each->forward_walker(i, ctx);
            std::optional<Interval> first = forward.next();
            // One that starts before the occurrence is of the one before
            // (the week that holds the 1st of a month that starts on a
            // Friday).
            for (int k = 0; k < 4 && first && first->start < i.start; ++k) first = forward.next();
            const std::optional<Interval> found = nth_from(first, forward, static_cast<std::uint64_t>(n));
            if (!found || found->start < i.start || found->start >= i.end_moment()) return std::nullopt;
            return found;
        };
        return translate_walker(*within, std::move(offset), origin, context);
    }
    // "This" over a span of days joined to one of its days ("this weekend
    // on Friday" said on Sunday) is that day of the span said now, gone by
    // or not, never the next span's; counted on from it, that day is the
    // first one counted ("다음 주말 금요일" said on a Saturday is the next
    // week-end's Friday, not the one a week after).
    if (n >= 0 && !not_immediate && immediate_in_operands) {
        if (const std::optional<Interval> held = inside_the_operand_holding(*inner, origin, context)) {
            if (n == 0) return placed(held, origin);
            Walker after = inner->forward_walker(open_interval(held->end_moment(), Grain::Second), context);
            return placed(after.nth(static_cast<std::uint64_t>(n - 1)), origin);
        }
    }
    // A cycle counted from the one that holds the origin ("today", "next
    // week", "last month") is its n-th, one step of the calendar away: the
    // walk below comes to the same cycle through a walker of every one
    // before it, and most sentences say such a time.
    if (const auto* cycle = constraint_as<CycleConstraint>(inner.get()); cycle != nullptr && !immediate_in_operands) {
        const Grain g = cycle->cycle_grain;
        const Moment anchor = round_to_grain(origin.start, g);
        const Interval holding = open_interval(anchor, g);
        const std::int64_t steps = n + (n >= 0 && not_immediate && intersects(holding, origin) ? 1 : 0);
        const std::optional<Moment> start =
            steps == 0 ? std::optional(anchor) : detail::checked(detail::add_grains(anchor, steps, g));
        return placed(start ? std::optional(open_interval(*start, g)) : std::nullopt, origin);
    }
    BiWalker w = inner->to_walker(origin, context);
    std::optional<Interval> result;
    if (n >= 0) {
        // A walk forward may start with occurrences that are over before the
        // origin (this year's 10 December, walked from the December that
        // holds the 16th): none of them is the next one ("next december 10"
        // said on the 16th is next year's; "this december 10" stays this
        // year's).
        std::optional<Interval> first = w.forward.next();
        for (int i = 0; not_immediate && i < kGoneLimit; ++i) {
            if (!first || first->end_moment() > origin.start) break;
            first = w.forward.next();
        }
        const bool skip_first =
            not_immediate && first &&
            (intersects(*first, origin) ||
             (immediate_in_operands && inside_an_operand_holding(*inner, *first, origin, context)));
        result = nth_from(first, w.forward, static_cast<std::uint64_t>(n) + (skip_first ? 1 : 0));
    } else {
        result = w.backward.nth(static_cast<std::uint64_t>(-(n + 1)));
    }
    return placed(result, origin);
}

BiWalker WeekdayOfMonthDayConstraint::to_walker(const Interval& origin, const TimeContext& context) const {
    const Interval month = open_interval(round_to_grain(origin.start, Grain::Month), Grain::Month);
    std::optional<Interval> found = inner->forward_walker(month, context).next();
    if (!found || found->start >= month.end_moment()) found = inner->forward_walker(origin, context).next();
    return placed(found, origin);
}

BiWalker DateOnWeekdayConstraint::to_walker(const Interval& origin, const TimeContext& context) const {
    BiWalker dates = date->to_walker(origin, context);
    std::optional<Interval> found = dates.forward.next();
    if (!found) found = dates.backward.next();
    if (!found) return {};
    // Within that occurrence only: the weekday's first occurrence from its
    // start holds it or comes after it.
    const std::optional<Interval> on = ForwardWalk(*weekday, *found, context).next();
    if (!on) return {};
    return placed(interval_intersection(*on, *found), origin);
}

GrammarResult<std::shared_ptr<const SpanOfNConstraint>> SpanOfNConstraint::make(
    std::int64_t n, ConstraintPtr inner, bool not_immediate) {
    if (auto ok = check_count(n); !ok) return std::unexpected(ok.error());
    return std::make_shared<const SpanOfNConstraint>(Key{}, n, std::move(inner), not_immediate);
}

BiWalker SpanOfNConstraint::to_walker(const Interval& origin, const TimeContext& context) const {
    BiWalker w = inner->to_walker(origin, context);
    std::optional<Interval> first;
    std::optional<Interval> last;
    if (n >= 0) {
        Walker forward = std::move(w.forward);
        first = forward.next();
        if (not_immediate && first && intersects(*first, origin)) first = forward.next();
        last = nth_from(first, forward, static_cast<std::uint64_t>(n));
        if (!first || !last) return {};
        return placed(Interval{first->start, finer_grain(first->grain, last->grain), last->start},
                      origin);
    }
    Walker from_last = w.backward;
    first = w.backward.next();
    last = from_last.nth(static_cast<std::uint64_t>(-(n + 1)));
    if (!first || !last) return {};
    return placed(
        Interval{last->start, finer_grain(first->grain, last->grain), first->end_moment()},
        origin);
}

bool is_current_cycle(const TimeConstraint& c, Grain grain) {
    const auto* n = constraint_as<NthFromOriginConstraint>(&c);
    return n != nullptr && n->n == 0 && constraint_is<CycleConstraint>(*n->inner) && n->inner->grain() == grain;
}

namespace {

// Now, or a time a duration from it: a time said by none of its fields, its
// grain of a second standing for no hour or minute said.
bool counted_from_now(const TimeConstraint& c) {
    if (const auto* s = constraint_as<ShiftConstraint>(&c)) return counted_from_now(*s->generator);
    return is_now(c);
}

template <bool Forward>
WalkOf<Forward> shift_walk(const ConstraintPtr& generator, const Period& period, const Interval& origin,
                           const TimeContext& context) {
    const auto finest = period.finest_grain();
    if (!finest) {
        if constexpr (Forward) {
            return generator->forward_walker(origin, context);
        } else {
            return generator->to_walker(origin, context);
        }
    }
    Grain rounding = Grain::Second;
    switch (*finest) {
        case Grain::Year:
        case Grain::Quarter: rounding = Grain::Month; break;
        case Grain::Month:
        case Grain::Week:
        case Grain::Day: rounding = Grain::Day; break;
        case Grain::Hour: rounding = Grain::Minute; break;
        case Grain::Minute:
        case Grain::Second: rounding = Grain::Second; break;
    }
    // A time said finer than the rounding keeps its own grain: two days
    // before Friday at 7 pm is 7 pm of the Wednesday, not the Wednesday
    // from midnight, which would report the day as if the hour were not
    // there. Now is no time said: two days from now is the day.
    if (generator->grain() > rounding && !counted_from_now(*generator)) rounding = generator->grain();
    // A length that does not fit counts by its sign alone.
    const auto length = period.nominal_length_seconds();
    bool non_negative = true;
    if (length) {
        non_negative = *length >= 0;
    } else {
        for (Grain g : kAllGrains) {
            if (period.has(g)) {
                non_negative = period.get(g) >= 0;
                break;
            }
        }
    }
    auto offset = [rounding, non_negative, p = period](const Interval& i,
                                                      const TimeContext&) -> std::optional<Interval> {
        Interval base = (non_negative && i.end)
                            ? open_interval(round_to_grain(*i.end, rounding), rounding)
                            : Interval{round_to_grain(i.start, rounding), rounding,
                                       i.end ? std::optional<Moment>(round_to_grain(*i.end, rounding))
                                             : std::nullopt};
        return interval_plus_period(base, p);
    };
    return translate_walk<Forward>(*generator, std::move(offset), origin, context);
}

}  // namespace

BiWalker ShiftConstraint::to_walker(const Interval& origin, const TimeContext& context) const {
    return shift_walk<false>(generator, period, origin, context);
}

Walker ShiftConstraint::forward_walker(const Interval& origin, const TimeContext& context) const {
    return shift_walk<true>(generator, period, origin, context);
}

MonthAndDay easter_date(std::int64_t year) noexcept {
    const std::int64_t a = civil::floor_mod(year, 19);
    const std::int64_t b = civil::floor_div(year, 100);
    const std::int64_t c = civil::floor_mod(year, 100);
    const std::int64_t d = b / 4;
    const std::int64_t e = b % 4;
    const std::int64_t f = (b + 8) / 25;
    const std::int64_t g = (b - f + 1) / 3;
    const std::int64_t h = (19 * a + b - d - g + 15) % 30;
    const std::int64_t i = c / 4;
    const std::int64_t k = c % 4;
    const std::int64_t l = (32 + 2 * e + 2 * i - h - k) % 7;
    const std::int64_t m = (a + 11 * h + 22 * l) / 451;
    const std::int64_t x = h + l - 7 * m + 114;
    return {static_cast<int>(x / 31), static_cast<int>(x % 31 + 1)};
}

// --- What a constraint states ------------------------------------------------

namespace {

const IntersectionConstraint* as_intersection(const TimeConstraint& c) {
    return constraint_is<IntersectionConstraint>(c) ? static_cast<const IntersectionConstraint*>(&c) : nullptr;
}

bool is_weekday(const TimeConstraint& c) {
    if (constraint_is<DayOfWeekConstraint>(c)) return true;
    if (constraint_is<NthFromOriginConstraint>(c)) {
        const TimeConstraint& inner = *static_cast<const NthFromOriginConstraint&>(c).inner;
        return constraint_is<DayOfWeekConstraint>(inner);
    }
    return false;
}

// The calendar fields the operands of an intersection fix; 0 where none
// does, -1 where two operands fix the same field differently.
struct StatedDate {
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;

    static void set(std::int64_t& field, std::int64_t value) {
        if (field == 0) {
            field = value;
        } else if (field != value) {
            field = -1;
        }
    }
    void read(const TimeConstraint& c) {
        if (const auto* i = as_intersection(c)) {
            read(*i->a);
            read(*i->b);
        } else if (constraint_is<NthFromOriginConstraint>(c)) {
            // An occurrence counted from now ("from 1 February on") states
            // the fields of the date it counts.
            read(*static_cast<const NthFromOriginConstraint&>(c).inner);
        } else if (constraint_is<YearConstraint>(c)) {
            set(year, static_cast<const YearConstraint&>(c).year);
        } else if (constraint_is<MonthConstraint>(c)) {
            set(month, static_cast<const MonthConstraint&>(c).month);
        } else if (constraint_is<DayOfMonthConstraint>(c)) {
            set(day, static_cast<const DayOfMonthConstraint&>(c).day);
        } else if (constraint_is<MonthDayConstraint>(c)) {
            const auto& md = static_cast<const MonthDayConstraint&>(c);
            set(month, md.month);
            set(day, md.day);
        } else if (constraint_is<YearMonthDayConstraint>(c)) {
            const auto& ymd = static_cast<const YearMonthDayConstraint&>(c);
            set(year, ymd.year);
            set(month, ymd.month);
            set(day, ymd.day);
        }
    }
};

}  // namespace

bool names_day(const TimeConstraint& c) {
    if (const auto* i = as_intersection(c)) return names_day(*i->a) || names_day(*i->b);
    return c.grain() <= Grain::Day;
}

bool holds_count_from_origin(const TimeConstraint& c) {
    if (const auto* i = as_intersection(c)) return holds_count_from_origin(*i->a) || holds_count_from_origin(*i->b);
    return c.counted_from_origin();
}

namespace {

// What the operands of an intersection, its own intersections opened, state
// of a day, packed in a byte: how many state a day or a finer time counted
// from the origin ("tomorrow", "now"; a run of days counted from there, "the
// last days", said with a month is counted inside it), two for two or more;
// whether one states a day or a moment of one not counted from the origin
// ("4", "Friday", "at 11": a month or a year is a frame, not a day of its
// own); and that it was read.
constexpr std::uint8_t kCountedDays = 0x03;
constexpr std::uint8_t kOwnDay = 0x04;
constexpr std::uint8_t kDaysRead = 0x80;

std::uint8_t days_of_operand(const TimeConstraint& c) noexcept;

}  // namespace

std::uint8_t days_joined(const IntersectionConstraint& c) noexcept {
    // Constraints are never changed: two threads asking at once write the
    // same value.
    std::uint8_t days = c.days_joined_.load(std::memory_order_relaxed);
    if (days != 0) return days;
    const std::uint8_t a = days_of_operand(*c.a);
    const std::uint8_t b = days_of_operand(*c.b);
    const int counted = std::min((a & kCountedDays) + (b & kCountedDays), 2);
    days = static_cast<std::uint8_t>(kDaysRead | ((a | b) & kOwnDay) | counted);
    c.days_joined_.store(days, std::memory_order_relaxed);
    return days;
}

namespace {

std::uint8_t days_of_operand(const TimeConstraint& c) noexcept {
    if (const auto* i = as_intersection(c)) return days_joined(*i);
    if (c.grain() < Grain::Day) return 0;
    if (!placed_from_origin(c)) return kOwnDay;
    return constraint_is<SpanOfNConstraint>(c) ? 0 : 1;
}

}  // namespace

void intersection_operands(const TimeConstraint& c, std::vector<const TimeConstraint*>& out) {
    if (const auto* i = as_intersection(c)) {
        intersection_operands(*i->a, out);
        intersection_operands(*i->b, out);
        return;
    }
    out.push_back(&c);
}

void intersection_operands(const ConstraintPtr& c, std::vector<ConstraintPtr>& out) {
    if (const auto* i = as_intersection(*c)) {
        intersection_operands(i->a, out);
        intersection_operands(i->b, out);
        return;
    }
    out.push_back(c);
}

bool joins_alike(const TimeConstraint& a, const TimeConstraint& b) {
    if (&a == &b) return true;
    const IntersectionConstraint* x = as_intersection(a);
    const IntersectionConstraint* y = as_intersection(b);
    if (x == nullptr || y == nullptr) return walks_alike(a, b);
    // Two joins of one side to another each, as the readings of one phrase
    // are: the operands of the side they share are the same, and the other
    // sides answer, unlisted.
    if (x->a == y->a) return joins_alike(*x->b, *y->b);
    if (x->b == y->b) return joins_alike(*x->a, *y->a);
    // Kept from one call to the next: asked of every join a parse makes.
    thread_local std::vector<const TimeConstraint*> of_a;
    thread_local std::vector<const TimeConstraint*> of_b;
    of_a.clear();
    of_b.clear();
    intersection_operands(a, of_a);
    intersection_operands(b, of_b);
    const auto alike = [](const TimeConstraint* x, const TimeConstraint* y) { return walks_alike(*x, *y); };
    return of_a.size() == of_b.size() && std::ranges::equal(of_a, of_b, alike);
}

bool joins_times_of_their_own(const TimeConstraint& c) {
    const IntersectionConstraint* i = as_intersection(c);
    if (i == nullptr) return false;
    const std::uint8_t days = days_joined(*i);
    const int counted = days & kCountedDays;
    return counted > 0 && ((days & kOwnDay) != 0 || counted > 1);
}

bool fixes_day_of_month(const TimeConstraint& c) { return (reaches(c) & reach::kDayOfMonth) != 0; }

bool fixes_month(const TimeConstraint& c) { return (reaches(c) & reach::kMonth) != 0; }

bool names_weekday_of_every_week(const TimeConstraint& c) { return (reaches(c) & reach::kEveryWeekday) != 0; }

bool names_computed_day(const TimeConstraint& c) {
    if (const auto* i = as_intersection(c)) return names_computed_day(*i->a) || names_computed_day(*i->b);
    // A day counted from a date's coming occurrence ("3 weeks after 15
    // January") is computed as much as one counted from each of them; one
    // counted from now ("in 3 days") recurs with the clock, not the
    // calendar.
    if (c.period_grain() >= Grain::Week) return false;
    return constraint_is<ShiftConstraint>(c) || constraint_is<TranslateConstraint>(c) ||
           constraint_is<NthAfterConstraint>(c) || constraint_is<LastOfConstraint>(c);
}

bool names_span_of_days(const TimeConstraint& c) {
    if (const auto* i = as_intersection(c)) return names_span_of_days(*i->a) || names_span_of_days(*i->b);
    const auto* span = constraint_as<SpanConstraint>(&c);
    return span != nullptr && span->between_days();
}

bool puts_weekday_on_computed_day(const TimeConstraint& c) {
    if (const auto* i = as_intersection(c)) {
        return puts_weekday_on_computed_day(*i->a) || puts_weekday_on_computed_day(*i->b);
    }
    return constraint_is<DateOnWeekdayConstraint>(c) &&
           names_computed_day(*static_cast<const DateOnWeekdayConstraint&>(c).date);
}

bool puts_weekday_on_a_date(const TimeConstraint& c) {
    if (const auto* i = as_intersection(c)) return puts_weekday_on_a_date(*i->a) || puts_weekday_on_a_date(*i->b);
    return constraint_is<DateOnWeekdayConstraint>(c);
}

bool puts_span_between_weekdays_on_a_date(const TimeConstraint& c) {
    const auto on_a_date = [](const TimeConstraint& o) {
        return constraint_is<DateOnWeekdayConstraint>(o) &&
               holds_span_between_weekdays(*static_cast<const DateOnWeekdayConstraint&>(o).weekday);
    };
    if (as_intersection(c) == nullptr) return on_a_date(c);
    // With its hours only: a time joined to other days is another phrase.
    thread_local std::vector<const TimeConstraint*> operands;
    operands.clear();
    intersection_operands(c, operands);
    return std::ranges::any_of(operands, [&](const TimeConstraint* o) { return on_a_date(*o); }) &&
           std::ranges::all_of(operands, [&](const TimeConstraint* o) { return on_a_date(*o) || recurs_daily(*o); });
}

bool recurs_daily(const TimeConstraint& c) noexcept {
    if (constraint_is<HourConstraint>(c) || constraint_is<HourMinuteConstraint>(c)) return true;
    if (const auto* span = constraint_as<SpanConstraint>(&c)) return recurs_daily(*span->start) && recurs_daily(*span->end);
    if (const auto* both = as_intersection(c)) return recurs_daily(*both->a) && recurs_daily(*both->b);
    return false;
}

std::uint8_t reaches_of_operand(const TimeConstraint& c) noexcept {
    switch (c.shape()) {
    case ConstraintShape::Hour:
    case ConstraintShape::HourMinute: return reach::kClock;
    case ConstraintShape::Span: {
        const auto& span = static_cast<const SpanConstraint&>(c);
        const bool between_weekdays = reaches_weekday(*span.start) && reaches_weekday(*span.end);
        return static_cast<std::uint8_t>((span.grain() <= Grain::Day ? reach::kSpanOfDays : 0) |
                                         (between_weekdays ? reach::kSpanBetweenWeekdays : 0));
    }
    case ConstraintShape::DayOfWeek: return reach::kWeekday | reach::kEveryWeekday;
    case ConstraintShape::DayOfMonth: return reach::kDayOfMonth;
    case ConstraintShape::Month: return reach::kMonth;
    case ConstraintShape::MonthDay:
    case ConstraintShape::YearMonthDay: return reach::kDayOfMonth | reach::kMonth;
    case ConstraintShape::WeekdayOfMonthDay: return reach::kWeekday | reach::kDayOfMonth;
    default: return is_weekday(c) ? reach::kWeekday : 0;
    }
}

ConstraintPtr without_weekdays(const ConstraintPtr& c) {
    // Most times hold no weekday: their tree is kept as it is, unwalked.
    if (c && !reaches_weekday(*c)) return c;
    if (!c || is_weekday(*c)) return nullptr;
    if (const TimeConstraint& own = *c; constraint_is<WeekdayOfMonthDayConstraint>(own)) {
        return without_weekdays(static_cast<const WeekdayOfMonthDayConstraint&>(own).inner);
    }
    const auto* i = as_intersection(*c);
    if (!i) return c;
    ConstraintPtr a = without_weekdays(i->a);
    ConstraintPtr b = without_weekdays(i->b);
    if (a == i->a && b == i->b) return c;
    if (!a) return b;
    if (!b) return a;
    return std::make_shared<const IntersectionConstraint>(std::move(a), std::move(b));
}

bool states_missing_date(const TimeConstraint& c) {
    StatedDate d;
    d.read(c);
    if (d.month <= 0 || d.day <= 0 || d.year < 0) return false;
    if (d.month > 12 || d.day > 31) return true;
    // Without a year, a leap year: 29 February is a day some year has.
    const std::int64_t year = d.year > 0 ? d.year : 2000;
    return d.day > days_in_month(year, static_cast<int>(d.month));
}

CalendarFields occurrence_fields(const TimeConstraint& c) {
    if (const auto* i = as_intersection(c)) return occurrence_fields(*i->a) & occurrence_fields(*i->b);
    if (const auto* n = constraint_as<NthFromOriginConstraint>(&c)) return occurrence_fields(*n->inner);
    if (const auto* n = constraint_as<NthAfterConstraint>(&c)) return occurrence_fields(*n->inner);
    if (const auto* l = constraint_as<LastOfConstraint>(&c)) return occurrence_fields(*l->inner);
    return c.fields();
}

bool fields_meet_nowhere(const TimeConstraint& c) { return !occurrence_fields(c).can_hold(); }

StatedDateFields stated_date_fields(const TimeConstraint& c) {
    StatedDate d;
    d.read(c);
    return {d.year, d.month != 0, d.day != 0};
}


ConstraintPtr yearly_date_constraint(DateOfYear date) {
    static const ConstraintPtr january = std::make_shared<const MonthConstraint>(1);
    return std::make_shared<const TranslateConstraint>(
        january, [date](const Interval& i, const TimeContext&) -> std::optional<Interval> {
            const std::int64_t year = i.start.local().year;
            const std::optional<MonthAndDay> day = date(year);
            if (!day) return std::nullopt;
            auto start = local_midnight(year, day->month, day->day, i.start.zone());
            if (!start) return std::nullopt;
            return open_interval(*start, Grain::Day);
        });
}

ConstraintPtr easter_constraint() {
    return yearly_date_constraint([](std::int64_t year) -> std::optional<MonthAndDay> { return easter_date(year); });
}

namespace {

template <bool Exactly>
bool alike(const TimeConstraint& a, const TimeConstraint& b) noexcept;

template <bool Exactly>
bool alike(const ConstraintPtr& x, const ConstraintPtr& y) noexcept {
    return x == y || (x && y && alike<Exactly>(*x, *y));
}

std::size_t mix(std::size_t seed, std::size_t v) noexcept {
    return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t hash_of(const ConstraintPtr& c) noexcept { return c ? walk_hash(*c) : 0; }

// With `Exactly`, the times an n-th from the origin is counted within and
// walks there are compared too: the time said inside the other is what
// its walk reads, but a production may read either.
template <bool Exactly>
bool alike(const TimeConstraint& a, const TimeConstraint& b) noexcept {
    if (&a == &b) return true;
    if (a.shape() != b.shape()) return false;
    const auto as = [&]<class T>(std::type_identity<T>) {
        return std::pair<const T&, const T&>(static_cast<const T&>(a), static_cast<const T&>(b));
    };
    switch (a.shape()) {
        case ConstraintShape::Second: {
            auto [x, y] = as(std::type_identity<SecondConstraint>{});
            return x.second == y.second;
        }
        case ConstraintShape::Hour: {
            auto [x, y] = as(std::type_identity<HourConstraint>{});
            return x.hour == y.hour && x.is_12_clock == y.is_12_clock;
        }
        case ConstraintShape::HourMinute: {
            auto [x, y] = as(std::type_identity<HourMinuteConstraint>{});
            return x.hour == y.hour && x.minute == y.minute && x.is_12_clock == y.is_12_clock;
        }
        case ConstraintShape::Year: {
            auto [x, y] = as(std::type_identity<YearConstraint>{});
            return x.year == y.year;
        }
        case ConstraintShape::Month: {
            auto [x, y] = as(std::type_identity<MonthConstraint>{});
            return x.month == y.month;
        }
        case ConstraintShape::DayOfMonth: {
            auto [x, y] = as(std::type_identity<DayOfMonthConstraint>{});
            return x.day == y.day;
        }
        case ConstraintShape::DayOfWeek: {
            auto [x, y] = as(std::type_identity<DayOfWeekConstraint>{});
            return x.weekday == y.weekday;
        }
        case ConstraintShape::MonthDay: {
            auto [x, y] = as(std::type_identity<MonthDayConstraint>{});
            return x.month == y.month && x.day == y.day;
        }
        case ConstraintShape::YearMonthDay: {
            auto [x, y] = as(std::type_identity<YearMonthDayConstraint>{});
            return x.year == y.year && x.month == y.month && x.day == y.day;
        }
        case ConstraintShape::Cycle: {
            auto [x, y] = as(std::type_identity<CycleConstraint>{});
            return x.cycle_grain == y.cycle_grain;
        }
        case ConstraintShape::Intersection: {
            // An intersection may be built with the fields it holds given.
            auto [x, y] = as(std::type_identity<IntersectionConstraint>{});
            return x.can_hold() == y.can_hold() && x.fields() == y.fields() && alike<Exactly>(x.a, y.a) &&
                   alike<Exactly>(x.b, y.b);
        }
        case ConstraintShape::Span: {
            auto [x, y] = as(std::type_identity<SpanConstraint>{});
            return x.inclusive == y.inclusive && alike<Exactly>(x.start, y.start) && alike<Exactly>(x.end, y.end);
        }
        case ConstraintShape::Translate: {
            auto [x, y] = as(std::type_identity<TranslateConstraint>{});
            return x.offset == y.offset && alike<Exactly>(x.generator, y.generator);
        }
        case ConstraintShape::LastOf: {
            auto [x, y] = as(std::type_identity<LastOfConstraint>{});
            return alike<Exactly>(x.base, y.base) && alike<Exactly>(x.inner, y.inner);
        }
        case ConstraintShape::NthAfter: {
            auto [x, y] = as(std::type_identity<NthAfterConstraint>{});
            return x.n == y.n && x.not_immediate == y.not_immediate && alike<Exactly>(x.base, y.base) &&
                   alike<Exactly>(x.inner, y.inner);
        }
        case ConstraintShape::NthFromOrigin: {
            auto [x, y] = as(std::type_identity<NthFromOriginConstraint>{});
            return x.n == y.n && x.not_immediate == y.not_immediate &&
                   x.immediate_in_operands == y.immediate_in_operands && alike<Exactly>(x.inner, y.inner) &&
                   (!Exactly || (alike<Exactly>(x.within, y.within) && alike<Exactly>(x.each, y.each)));
        }
        case ConstraintShape::SpanOfN: {
            auto [x, y] = as(std::type_identity<SpanOfNConstraint>{});
            return x.n == y.n && x.not_immediate == y.not_immediate && alike<Exactly>(x.inner, y.inner);
        }
        case ConstraintShape::WeekdayOfMonthDay: {
            auto [x, y] = as(std::type_identity<WeekdayOfMonthDayConstraint>{});
            return alike<Exactly>(x.inner, y.inner);
        }
        case ConstraintShape::DateOnWeekday: {
            auto [x, y] = as(std::type_identity<DateOnWeekdayConstraint>{});
            return alike<Exactly>(x.date, y.date) && alike<Exactly>(x.weekday, y.weekday);
        }
        case ConstraintShape::Shift: {
            auto [x, y] = as(std::type_identity<ShiftConstraint>{});
            return x.period == y.period && alike<Exactly>(x.generator, y.generator);
        }
        case ConstraintShape::Other: return false;
    }
    return false;
}

}  // namespace

bool walks_alike(const TimeConstraint& a, const TimeConstraint& b) noexcept { return alike<false>(a, b); }

bool same_constraint(const TimeConstraint& a, const TimeConstraint& b) noexcept { return alike<true>(a, b); }

namespace {

// The hash of a constraint from its own fields and its operands' hashes.
std::size_t computed_walk_hash(const TimeConstraint& c) noexcept {
    const std::size_t h = static_cast<std::size_t>(c.shape());
    switch (c.shape()) {
        case ConstraintShape::Intersection: {
            const auto& x = static_cast<const IntersectionConstraint&>(c);
            return mix(mix(h, hash_of(x.a)), hash_of(x.b));
        }
        case ConstraintShape::Span: {
            const auto& x = static_cast<const SpanConstraint&>(c);
            return mix(mix(mix(h, hash_of(x.start)), hash_of(x.end)), x.inclusive);
        }
        case ConstraintShape::Translate: return mix(h, hash_of(static_cast<const TranslateConstraint&>(c).generator));
        case ConstraintShape::LastOf: {
            const auto& x = static_cast<const LastOfConstraint&>(c);
            return mix(mix(h, hash_of(x.base)), hash_of(x.inner));
        }
        case ConstraintShape::NthAfter: {
            const auto& x = static_cast<const NthAfterConstraint&>(c);
            return mix(mix(mix(h, hash_of(x.base)), hash_of(x.inner)), static_cast<std::size_t>(x.n));
        }
        case ConstraintShape::NthFromOrigin: {
            const auto& x = static_cast<const NthFromOriginConstraint&>(c);
            return mix(mix(mix(h, hash_of(x.inner)), static_cast<std::size_t>(x.n)),
                       static_cast<std::size_t>(x.immediate_in_operands));
        }
        case ConstraintShape::SpanOfN: {
            const auto& x = static_cast<const SpanOfNConstraint&>(c);
            return mix(mix(h, hash_of(x.inner)), static_cast<std::size_t>(x.n));
        }
        case ConstraintShape::WeekdayOfMonthDay:
            return mix(h, hash_of(static_cast<const WeekdayOfMonthDayConstraint&>(c).inner));
        case ConstraintShape::DateOnWeekday: {
            const auto& x = static_cast<const DateOnWeekdayConstraint&>(c);
            return mix(mix(h, hash_of(x.date)), hash_of(x.weekday));
        }
        case ConstraintShape::Shift: return mix(h, hash_of(static_cast<const ShiftConstraint&>(c).generator));
        case ConstraintShape::Other: return mix(h, std::hash<const void*>{}(&c));
        default: {
            // An atom: its fields tell it apart.
            const CalendarFields f = c.fields();
            return mix(mix(mix(mix(mix(h, static_cast<std::size_t>(f.year)), f.months), f.days),
                           f.weekdays | (std::size_t{f.hours} << 8)),
                       f.minutes ^ static_cast<std::size_t>(c.grain()));
        }
    }
}

}  // namespace

std::size_t walk_hash(const TimeConstraint& c) noexcept {
    // Constraints are shared between the times of a parse, never changed:
    // two threads asking at once write the same value.
    std::size_t h = c.walk_hash_.load(std::memory_order_relaxed);
    if (h != 0) return h;
    h = computed_walk_hash(c);
    if (h == 0) h = 1;
    c.walk_hash_.store(h, std::memory_order_relaxed);
    return h;
}

std::size_t join_hash(const TimeConstraint& c) {
    const IntersectionConstraint* i = as_intersection(c);
    if (i == nullptr) return walk_hash(c);
    // The operands' walk hashes in order, h1 * B^(n-1) + ... + hn: a join's
    // from its sides' with no walk of its operands, however they nest.
    std::uint64_t h = i->join_hash_.load(std::memory_order_relaxed);
    if (h != 0) return h;
    h = join_hash(*i->a) * IntersectionConstraint::operands_power(*i->b) + join_hash(*i->b);
    if (h == 0) h = 1;
    i->join_hash_.store(h, std::memory_order_relaxed);
    return h;
}

WalkMemo::WalkMemo() : outer_(current_memo) { current_memo = this; }

WalkMemo::~WalkMemo() { current_memo = outer_; }

// Made when first asked for: most parses walk no meeting.
WalkMemo::Walks* WalkMemo::current() {
    if (current_memo == nullptr) return nullptr;
    if (!current_memo->walks_) current_memo->walks_ = std::make_unique<Walks>();
    return current_memo->walks_.get();
}

}  // namespace grammar
