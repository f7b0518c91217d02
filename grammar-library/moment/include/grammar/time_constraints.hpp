#pragma once
// The time constraints: atomic ones that fix calendar or clock fields, the
// cycle of a grain, and the combinators (intersection, span, translate,
// last-of, n-th after, n-th from the origin, span of n, shift by a period).
// Constraints are immutable once built and shared through ConstraintPtr.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "grammar/grammar_error.hpp"
#include "grammar/period.hpp"
#include "grammar/time_constraint.hpp"

namespace grammar {

// Largest count (either sign) that the n-th and span-of-n constraints accept.
// Walking costs one step per count; a larger count is refused as a rule error.
inline constexpr std::int64_t kMaxTimeCount = 10'000;

// Walks of intersections take at most this many coarse intervals per side
// and this many fine ones per coarse interval.
inline constexpr std::uint64_t kIntersectionLimit = 183;
// Translate walks take at most this many generator intervals per side.
inline constexpr std::uint64_t kTranslateLimit = 12;

// Any moment, or none when `holds` is false: the fields of a combinator
// that moves or counts its operands' occurrences.
inline CalendarFields holding_if(bool holds) noexcept { return holds ? CalendarFields{} : CalendarFields::nothing(); }

// --- Atomic constraints ----------------------------------------------------

// A second of the minute (0..59).
struct SecondConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::Second;
    explicit SecondConstraint(std::uint32_t second) : TimeConstraint(kShape), second(second) {}
    std::uint32_t second;
    Grain grain() const override { return Grain::Second; }
    Grain period_grain() const override { return Grain::Minute; }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
};

// A clock hour (0..24); on the 12-hour clock an hour up to 12 recurs every
// 12 hours.
struct HourConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::Hour;
    HourConstraint(std::uint32_t hour, bool is_12_clock) : TimeConstraint(kShape), hour(hour), is_12_clock(is_12_clock) {}
    std::uint32_t hour;
    bool is_12_clock;
    Grain grain() const override { return Grain::Hour; }
    Grain period_grain() const override { return Grain::Day; }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    CalendarFields fields() const override;
};

struct HourMinuteConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::HourMinute;
    HourMinuteConstraint(std::uint32_t hour, std::uint32_t minute, bool is_12_clock)
        : TimeConstraint(kShape), hour(hour), minute(minute), is_12_clock(is_12_clock) {}
    std::uint32_t hour;
    std::uint32_t minute;
    bool is_12_clock;
    Grain grain() const override { return Grain::Minute; }
    Grain period_grain() const override { return Grain::Day; }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    CalendarFields fields() const override;
};

// One calendar year; nothing outside the context's years.
struct YearConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::Year;
    explicit YearConstraint(std::int32_t year) : TimeConstraint(kShape), year(year) {}
    std::int32_t year;
    Grain grain() const override { return Grain::Year; }
    Grain period_grain() const override { return Grain::Year; }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    CalendarFields fields() const override;
};

// A month of every year (1..12).
struct MonthConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::Month;
    explicit MonthConstraint(std::uint32_t month) : TimeConstraint(kShape), month(month) {}
    std::uint32_t month;
    Grain grain() const override { return Grain::Month; }
    Grain period_grain() const override { return Grain::Year; }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    CalendarFields fields() const override;
};

// A day of every month that has it (1..31).
struct DayOfMonthConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::DayOfMonth;
    explicit DayOfMonthConstraint(std::uint32_t day) : TimeConstraint(kShape), day(day) {}
    std::uint32_t day;
    Grain grain() const override { return Grain::Day; }
    Grain period_grain() const override { return Grain::Month; }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    CalendarFields fields() const override;
};

// A day of every week: 0 Monday .. 6 Sunday.
struct DayOfWeekConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::DayOfWeek;
    explicit DayOfWeekConstraint(std::uint8_t weekday) : TimeConstraint(kShape), weekday(weekday) {
        keep_weekdays(fields().weekdays);
    }
    std::uint8_t weekday;
    Grain grain() const override { return Grain::Day; }
    Grain period_grain() const override { return Grain::Week; }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    CalendarFields fields() const override;
};

// A month and day of every year that has it (29 February: leap years only),
// bounded by the context.
struct MonthDayConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::MonthDay;
    MonthDayConstraint(std::uint32_t month, std::uint32_t day) : TimeConstraint(kShape), month(month), day(day) {}
    std::uint32_t month;
    std::uint32_t day;
    Grain grain() const override { return Grain::Day; }
    Grain period_grain() const override { return Grain::Year; }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    CalendarFields fields() const override;
};

// One date; nothing when it does not exist or lies outside the context's years.
struct YearMonthDayConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::YearMonthDay;
    YearMonthDayConstraint(std::int32_t year, std::uint32_t month, std::uint32_t day)
        : TimeConstraint(kShape), year(year), month(month), day(day) {}
    std::int32_t year;
    std::uint32_t month;
    std::uint32_t day;
    Grain grain() const override { return Grain::Day; }
    Grain period_grain() const override { return Grain::Year; }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    CalendarFields fields() const override;
};

// The successive intervals of one grain (every day, every week from Monday).
struct CycleConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::Cycle;
    explicit CycleConstraint(Grain g) : TimeConstraint(kShape), cycle_grain(g) {}
    Grain cycle_grain;
    Grain grain() const override { return cycle_grain; }
    Grain period_grain() const override { return cycle_grain; }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
};

// --- Combinators -----------------------------------------------------------

// What the constraint's operands, through its intersections, are (bits of
// `reach`): a weekday, or a weekday checked against a date (what
// without_weekdays takes out); a span from one day, or a longer time, to
// another; a clock time; a weekday of every week; a day of the month; a
// month; a span from one weekday to another (holds_span_between_weekdays).
// Asked of each operand of an intersection once, when it is made, and kept
// there: the joins of a parse ask them of every time they join.
namespace reach {
inline constexpr std::uint8_t kWeekday = 1;
inline constexpr std::uint8_t kSpanOfDays = 2;
inline constexpr std::uint8_t kClock = 4;
inline constexpr std::uint8_t kEveryWeekday = 8;
inline constexpr std::uint8_t kDayOfMonth = 16;
inline constexpr std::uint8_t kMonth = 32;
inline constexpr std::uint8_t kSpanBetweenWeekdays = 64;
}  // namespace reach
inline std::uint8_t reaches(const TimeConstraint& c) noexcept;
// What a constraint other than an intersection reaches.
std::uint8_t reaches_of_operand(const TimeConstraint& c) noexcept;
inline bool reaches_weekday(const TimeConstraint& c) noexcept { return (reaches(c) & reach::kWeekday) != 0; }
// Whether every occurrence of the constraint lies inside one day and every
// day has them: a clock time, a span between two (a part of the day), or a
// join of such.
bool recurs_daily(const TimeConstraint& c) noexcept;

// The occurrences of the finer operand inside those of the coarser.
struct IntersectionConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::Intersection;
    IntersectionConstraint(ConstraintPtr a, ConstraintPtr b)
        : TimeConstraint(kShape),
          a(std::move(a)),
          b(std::move(b)),
          operands_power_(operands_power(*this->a) * operands_power(*this->b)),
          fields_(this->a->fields() & this->b->fields()),
          grain_(finer_grain(this->a->grain(), this->b->grain())),
          period_grain_(coarser_grain(this->a->grain(), this->b->grain())),
          reaches_(static_cast<std::uint8_t>(reaches(*this->a) | reaches(*this->b))) {
        keep_weekdays(fields_.weekdays);
        keep_holding(fields_.can_hold());
    }
    // With the fields of both operands, a->fields() & b->fields(), which the
    // caller has already found can hold.
    IntersectionConstraint(ConstraintPtr a, ConstraintPtr b, const CalendarFields& holding)
        : TimeConstraint(kShape),
          a(std::move(a)),
          b(std::move(b)),
          operands_power_(operands_power(*this->a) * operands_power(*this->b)),
          fields_(holding),
          grain_(finer_grain(this->a->grain(), this->b->grain())),
          period_grain_(coarser_grain(this->a->grain(), this->b->grain())),
          reaches_(static_cast<std::uint8_t>(reaches(*this->a) | reaches(*this->b))) {
        keep_weekdays(fields_.weekdays);
        keep_holding(true);
    }
    ConstraintPtr a;
    ConstraintPtr b;
    std::uint8_t operands_reached() const noexcept { return reaches_; }
    // Read once: asked of most times a parse looks at, through every
    // intersection they are made of.
    Grain grain() const override { return grain_; }
    Grain period_grain() const override { return period_grain_; }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    Walker forward_walker(const Interval& origin, const TimeContext& context) const override;
    CalendarFields fields() const override { return fields_; }

private:
    friend std::uint8_t days_joined(const IntersectionConstraint& c) noexcept;
    friend std::size_t join_hash(const TimeConstraint& c);
    // The hash of the operands in order (see join_hash) is a polynomial in
    // this base, so that a join's comes from its two sides' hashes: the base
    // to the power of the count of operands.
    static constexpr std::uint64_t kOperandsBase = 0x100000001B3u;
    static std::uint64_t operands_power(const TimeConstraint& c) noexcept {
        return c.shape() == kShape ? static_cast<const IntersectionConstraint&>(c).operands_power_ : kOperandsBase;
    }
    std::uint64_t operands_power_;
    // Its join_hash once asked, 0 before.
    mutable std::atomic<std::uint64_t> join_hash_{0};
    CalendarFields fields_;
    // What its operands state of a day (see joins_times_of_their_own), once
    // asked, 0 before: asked of the joins of every time said beside another,
    // through all the joins they are made of.
    mutable std::atomic<std::uint8_t> days_joined_{0};
    Grain grain_;
    Grain period_grain_;
    std::uint8_t reaches_;
};

// In line: asked of both sides of every pair a parse joins, several times
// each, and most of them are joins, which answer from what they kept.
inline std::uint8_t reaches(const TimeConstraint& c) noexcept {
    if (constraint_is<IntersectionConstraint>(c)) return static_cast<const IntersectionConstraint&>(c).operands_reached();
    return reaches_of_operand(c);
}

// From each occurrence of start to the first occurrence of end from there
// (to its end when inclusive, else to its start). Between clock times of one
// day a 12-hour start is the occurrence closest to the end ("from 7 to 9 pm"
// is 19:00 to 21:00); when both ends name their own day each keeps its own
// hour ("from Monday 7 to Friday 3 pm" starts on Monday at 07:00).
struct SpanConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::Span;
    SpanConstraint(ConstraintPtr start, ConstraintPtr end, bool inclusive);
    ConstraintPtr start;
    ConstraintPtr end;
    bool inclusive;
    Grain grain() const override { return grain_; }
    Grain period_grain() const override { return start->period_grain(); }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    Walker forward_walker(const Interval& origin, const TimeContext& context) const override;
    // What its ends tell: the hours from a start at a clock time to a clock
    // time, the weekdays from one weekday to another, the days and month
    // from one day of a month to a later one or to the month's last day,
    // the months from a date to one of another month (a season), the date
    // of a span that ends on its start's day; for other ends, only whether
    // both can hold.
    CalendarFields fields() const override { return fields_; }
    // Whether it runs from one day of the month said as such to a later
    // one ("from the 14th to the 16th of June").
    bool between_days() const noexcept { return days_between_days_; }

private:
    // Both sides, or the forward one alone.
    template <bool Forward>
    std::conditional_t<Forward, Walker, BiWalker> walk(const Interval& origin, const TimeContext& context) const;
    CalendarFields fields_;
    bool ends_name_days_;
    bool days_between_days_ = false;
    Grain grain_;
};

// One derived interval per interval of the generator; derived intervals land
// on the side of the origin where they fall.
using OffsetFunction =
    std::function<std::optional<Interval>(const Interval&, const TimeContext&)>;

struct TranslateConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::Translate;
    TranslateConstraint(ConstraintPtr generator, OffsetFunction offset)
        : TimeConstraint(kShape), generator(std::move(generator)),
          offset(std::make_shared<const OffsetFunction>(std::move(offset))) {
        keep_holding(this->generator->can_hold());
    }
    ConstraintPtr generator;
    std::shared_ptr<const OffsetFunction> offset;
    Grain grain() const override { return generator->grain(); }
    Grain period_grain() const override { return generator->period_grain(); }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    Walker forward_walker(const Interval& origin, const TimeContext& context) const override;
    CalendarFields fields() const override { return holding_if(can_hold()); }
};

// The last occurrence of inner before the end of each occurrence of base.
struct LastOfConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::LastOf;
    LastOfConstraint(ConstraintPtr base, ConstraintPtr inner);
    ConstraintPtr base;
    ConstraintPtr inner;
    Grain grain() const override { return base->grain(); }
    Grain period_grain() const override { return base->period_grain(); }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    Walker forward_walker(const Interval& origin, const TimeContext& context) const override;
    // The last day of a month of the calendar is its 28th to 31st, in that
    // month; of other times, only whether both can hold.
    CalendarFields fields() const override { return fields_; }
    // Whether each occurrence is the last day of a whole month of the
    // calendar ("the end of July": the 31st), which every month has.
    bool last_day_of_months() const noexcept { return last_day_of_months_; }

private:
    CalendarFields fields_;
    bool last_day_of_months_ = false;
};

// The n-th occurrence of inner after each occurrence of base (n from 0;
// negative n counts backward).
class NthAfterConstraint final : public TimeConstraint {
    struct Key {};

public:
    static constexpr ConstraintShape kShape = ConstraintShape::NthAfter;
    // A rule error when |n| exceeds kMaxTimeCount.
    static GrammarResult<std::shared_ptr<const NthAfterConstraint>> make(std::int64_t n,
                                                                         ConstraintPtr base,
                                                                         ConstraintPtr inner,
                                                                         bool not_immediate);
    NthAfterConstraint(Key, std::int64_t n, ConstraintPtr base, ConstraintPtr inner, bool not_immediate);
    const std::int64_t n;
    const ConstraintPtr base;
    const ConstraintPtr inner;
    const bool not_immediate;
    Grain grain() const override { return base->grain(); }
    Grain period_grain() const override { return base->period_grain(); }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    Walker forward_walker(const Interval& origin, const TimeContext& context) const override;
    // A day or a week counted from the start of a month of the calendar
    // lies in that month or beside it ("the first week of June": late May
    // to early July, "the 15th day of June": 15 June); of other times, only
    // whether both can hold.
    CalendarFields fields() const override { return fields_; }

private:
    CalendarFields fields_;
};

// The n-th occurrence of inner counted from the origin: n >= 0 forward from
// the occurrence that holds or follows it (passing over one that overlaps the
// origin when not_immediate is set), n < 0 backward (-1: the one before).
// With `within` (n >= 0), inner is a time said inside another ("Thursdays
// of last month"), and the occurrences of `each` (the Thursdays) are
// counted inside each occurrence of `within` (last month) instead, from its
// start: none where it holds fewer than n + 1. A time counted from the
// origin inside `within` would be counted from each occurrence, so `each`
// is walked there, not inner. With `immediate_in_operands`, inner is a join
// of days ("the weekend" and its Saturday and Sunday, "Sunday" of "next
// weekend on Sunday"), and an occurrence inside the occurrence of one of its
// operands that holds the origin is immediate too: this week-end's Sunday is
// no next week-end's, said on its Saturday.
class NthFromOriginConstraint final : public TimeConstraint {
    struct Key {};

public:
    static constexpr ConstraintShape kShape = ConstraintShape::NthFromOrigin;
    // A rule error when |n| exceeds kMaxTimeCount, or when n < 0 is counted
    // within a time.
    static GrammarResult<std::shared_ptr<const NthFromOriginConstraint>> make(
        std::int64_t n, ConstraintPtr inner, bool not_immediate, ConstraintPtr within = nullptr,
        ConstraintPtr each = nullptr, bool immediate_in_operands = false);
    NthFromOriginConstraint(Key, std::int64_t n, ConstraintPtr inner, bool not_immediate, ConstraintPtr within,
                            ConstraintPtr each, bool immediate_in_operands)
        : TimeConstraint(kShape), n(n), inner(std::move(inner)), not_immediate(not_immediate),
          within(std::move(within)), each(std::move(each)), immediate_in_operands(immediate_in_operands) {
        keep_holding(this->inner->can_hold());
    }
    const std::int64_t n;
    const ConstraintPtr inner;
    const bool not_immediate;
    const ConstraintPtr within;
    const ConstraintPtr each;
    const bool immediate_in_operands;
    Grain grain() const override { return inner->grain(); }
    Grain period_grain() const override { return inner->period_grain(); }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    bool counted_from_origin() const override { return true; }
    CalendarFields fields() const override { return holding_if(can_hold()); }
};

// One interval covering |n| consecutive occurrences of inner from the origin:
// n >= 0 the next n (from the start of the first to the start of the one
// after the last), n < 0 the |n| before.
class SpanOfNConstraint final : public TimeConstraint {
    struct Key {};

public:
    static constexpr ConstraintShape kShape = ConstraintShape::SpanOfN;
    // A rule error when |n| exceeds kMaxTimeCount.
    static GrammarResult<std::shared_ptr<const SpanOfNConstraint>> make(std::int64_t n,
                                                                        ConstraintPtr inner,
                                                                        bool not_immediate);
    SpanOfNConstraint(Key, std::int64_t n, ConstraintPtr inner, bool not_immediate)
        : TimeConstraint(kShape), n(n), inner(std::move(inner)), not_immediate(not_immediate) {
        keep_holding(this->inner->can_hold());
    }
    const std::int64_t n;
    const ConstraintPtr inner;
    const bool not_immediate;
    Grain grain() const override { return inner->grain(); }
    Grain period_grain() const override { return inner->period_grain(); }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    bool counted_from_origin() const override { return true; }
    CalendarFields fields() const override { return holding_if(can_hold()); }
};

// A weekday and a day of the month said without a month ("friday the
// 13th"): the day in the origin's month when it falls on that weekday there,
// whether or not it has gone by (the weekday tells which month is meant),
// otherwise the next month where the two agree. Counted from the origin, as
// "this friday" is: walked from anywhere else it would name another month.
struct WeekdayOfMonthDayConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::WeekdayOfMonthDay;
    explicit WeekdayOfMonthDayConstraint(ConstraintPtr inner)
        : TimeConstraint(kShape), inner(std::move(inner)), fields_(this->inner->fields()) {
        keep_weekdays(fields_.weekdays);
        keep_holding(fields_.can_hold());
    }
    // The weekday and the day of the month, intersected.
    ConstraintPtr inner;
    Grain grain() const override { return inner->grain(); }
    Grain period_grain() const override { return inner->period_grain(); }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    bool counted_from_origin() const override { return true; }
    CalendarFields fields() const override { return fields_; }

private:
    CalendarFields fields_;
};

// A date said with a weekday it is not placed by: a day the rules computed
// ("3 weeks after 15 January", a holiday of a movable date), or a date with
// its month and a weekday said after it. The date's first occurrence
// counted from the origin (the one it names alone) when it falls on the
// weekday, the two intersected; none when it does not: searched on, the
// weekday would pick a year nobody said. Its fields are the date's and
// those of the times said with the weekday, not the weekday's own: a weekday
// that a date of known year does not fall on is found out when the time is
// resolved, where the date said can still be read alone, while a clock time
// said with the weekday that the date has not ("at 8 from 10 to 12 May" with
// "on Friday at 6 pm") meets it nowhere, known from the fields.
struct DateOnWeekdayConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::DateOnWeekday;
    DateOnWeekdayConstraint(ConstraintPtr date, ConstraintPtr weekday)
        : TimeConstraint(kShape), date(std::move(date)), weekday(std::move(weekday)),
          fields_(this->date->fields() & said_with_the_weekday(*this->weekday)) {
        keep_weekdays(fields_.weekdays);
        keep_holding(fields_.can_hold());
    }
    ConstraintPtr date;
    // The weekday, alone or with the other times said of it.
    ConstraintPtr weekday;
    Grain grain() const override { return finer_grain(date->grain(), weekday->grain()); }
    Grain period_grain() const override { return date->period_grain(); }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    bool counted_from_origin() const override { return true; }
    CalendarFields fields() const override { return fields_; }

private:
    // What the times said with the weekday fix ("at 6 pm" of "on Friday at 6
    // pm"): the date must have it too. The weekday itself is not asked.
    static CalendarFields said_with_the_weekday(const TimeConstraint& weekday) {
        CalendarFields f = weekday.fields();
        f.weekdays = CalendarFields{}.weekdays;
        return f;
    }
    CalendarFields fields_;
};

// Each occurrence of generator moved by a period (from its end when the
// period is not negative and the occurrence has an end), after rounding to a
// grain that follows from the period's finest grain.
struct ShiftConstraint final : TimeConstraint {
    static constexpr ConstraintShape kShape = ConstraintShape::Shift;
    ShiftConstraint(ConstraintPtr generator, Period period)
        : TimeConstraint(kShape), generator(std::move(generator)), period(period) {
        keep_holding(this->generator->can_hold());
    }
    ConstraintPtr generator;
    Period period;
    Grain grain() const override { return generator->grain(); }
    Grain period_grain() const override { return generator->period_grain(); }
    BiWalker to_walker(const Interval& origin, const TimeContext& context) const override;
    Walker forward_walker(const Interval& origin, const TimeContext& context) const override;
    bool counted_from_origin() const override { return generator->counted_from_origin(); }
    CalendarFields fields() const override { return holding_if(can_hold()); }
};

// Whether two constraints walk alike from every origin: of the same kind,
// with the same fields and operands that walk alike, in the same order. The
// rules build the same time many times over, through different trees, and
// its walks need not be made for each. A constraint of another kind walks
// like itself only, as does a translation, whose function is not compared.
bool walks_alike(const TimeConstraint& a, const TimeConstraint& b) noexcept;
// Whether two constraints are alike in every part a reader may ask of them:
// as walks_alike, and an n-th counted from the origin within another time
// within the same one.
bool same_constraint(const TimeConstraint& a, const TimeConstraint& b) noexcept;
// The same for constraints that walk alike.
std::size_t walk_hash(const TimeConstraint& c) noexcept;
// Whether two constraints walk alike as intersections of the same operands
// in the same order, however their intersections nest ("(a b) c" and "a (b
// c)"): an intersection of times is one whatever the bracketing it was
// built in. Other constraints as walks_alike.
bool joins_alike(const TimeConstraint& a, const TimeConstraint& b);
// The same for constraints that join alike.
std::size_t join_hash(const TimeConstraint& c);

// --- What a constraint states ---------------------------------------------

// Whether the constraint names its own day: a date, a weekday, a day counted
// from the origin ("tomorrow") or anything coarser, alone or as an operand of
// its intersections. A clock time or a part of the day names none.
bool names_day(const TimeConstraint& c);
// Whether an operand of the constraint's intersections is counted from the
// origin ("tomorrow", "next month", "in 3 days").
bool holds_count_from_origin(const TimeConstraint& c);
// Whether the constraint is an intersection of a day or a finer time counted
// from the origin ("now", "tomorrow", "tonight") with a day or a moment of
// one not counted from there ("4 May at 2 pm", "Friday", "at 11"), or with
// another such counted time: when it has no occurrence, the two name
// different moments, and each is a time of its own said beside the other,
// not one time said wrong.
bool joins_times_of_their_own(const TimeConstraint& c);
// The operands of the constraint's intersections, its own intersections
// opened, in no order, appended to `out`; the constraint itself when it is
// no intersection. Two intersections of the same operands hold the same
// moments, however they were joined.
void intersection_operands(const TimeConstraint& c, std::vector<const TimeConstraint*>& out);
// The same, shared: for a time made anew of some of them.
void intersection_operands(const ConstraintPtr& c, std::vector<ConstraintPtr>& out);
// Whether the constraint fixes the day of the month (a day of the month, a
// month and day, a date), alone or as an operand of its intersections.
bool fixes_day_of_month(const TimeConstraint& c);
// Whether the constraint fixes the month (a month, a month and day, a date),
// alone or as an operand of its intersections.
bool fixes_month(const TimeConstraint& c);
// Whether an operand of the constraint's intersections is a day the rules
// computed from another time and that recurs less often than a week: an
// offset from a date, the n-th day after one, the last day of a month, a
// holiday of a movable date. A weekday beside it does not say which of its
// occurrences is meant.
bool names_computed_day(const TimeConstraint& c);
// Whether an operand of the constraint's intersections is a span from one
// day of the month to another ("from 10 to 12 May"): a weekday beside it
// does not say which of its occurrences is meant either.
bool names_span_of_days(const TimeConstraint& c);
// Whether an operand of the constraint's intersections is a computed day
// said with a weekday (a DateOnWeekdayConstraint of such a day): when it
// resolves to nothing, the weekday and the day disagree, and neither is
// what was meant.
bool puts_weekday_on_computed_day(const TimeConstraint& c);
// Whether an operand of the constraint's intersections is a date said with a
// weekday that does not place it (a DateOnWeekdayConstraint).
bool puts_weekday_on_a_date(const TimeConstraint& c);
// Whether the constraint is the cycle of `grain` that holds the reference
// ("today" for a day), and whether it is now itself: the current second.
bool is_current_cycle(const TimeConstraint& c, Grain grain);
inline bool is_now(const TimeConstraint& c) { return is_current_cycle(c, Grain::Second); }
// Whether an operand of the constraint's intersections is a span from one
// weekday to another (the week-end, "monday to friday"), alone or with the
// times said of it.
inline bool holds_span_between_weekdays(const TimeConstraint& c) noexcept {
    return (reaches(c) & reach::kSpanBetweenWeekdays) != 0;
}
// Whether the constraint is a date said with such a span (a
// DateOnWeekdayConstraint of one), alone or with the hours said of it:
// when it resolves to nothing, the date is not on the span's days, and
// neither is what was meant.
bool puts_span_between_weekdays_on_a_date(const TimeConstraint& c);
// Whether an operand of the constraint's intersections is a weekday of every
// week (not one counted from the origin: "this friday").
bool names_weekday_of_every_week(const TimeConstraint& c);
// The constraint without its weekdays: the weekdays among the operands of its
// intersections dropped, a weekday counted from the origin ("this friday")
// too. Null when nothing else is left; the constraint itself when it names
// no weekday.
ConstraintPtr without_weekdays(const ConstraintPtr& c);
// Whether the operands of the constraint's intersections state a day the
// calendar lacks: a month and day no year has (30 February), or a day its
// stated year does not have (29 February 2014).
bool states_missing_date(const TimeConstraint& c);
// Whether the constraint is known to have no occurrence from the fields of
// its operands, looking through the times counted from the origin or from
// another time ("this 21 June" has the fields of 21 June), whose own fields
// leave everything open: "3 March" joined to "this 21 June" meets nowhere,
// and walking the calendar to find so would spend a reading's bound.
bool fields_meet_nowhere(const TimeConstraint& c);
// The fields every occurrence of the constraint has, looking through the
// times counted from the origin or from another time as fields_meet_nowhere
// does: one occurrence of a time has that time's fields.
CalendarFields occurrence_fields(const TimeConstraint& c);
// The calendar fields the operands of the constraint's intersections state
// ("15 April": a month and a day; "April 2019": a year and a month).
struct StatedDateFields {
    // The year stated, 0 for none and -1 for two that differ.
    std::int64_t year = 0;
    bool month = false;
    bool day = false;
};
StatedDateFields stated_date_fields(const TimeConstraint& c);
// Whether they state a month and a day of it ("15 April", "April 15 2019").
inline bool states_month_and_day(const TimeConstraint& c) {
    const StatedDateFields f = stated_date_fields(c);
    return f.month && f.day;
}

// A month and a day of it.
struct MonthAndDay {
    int month;
    int day;
    friend bool operator==(const MonthAndDay&, const MonthAndDay&) = default;
};

// The day a year holds, computed from the year; none in a year without it
// (a holiday before its law, or in a year it was moved out of).
using DateOfYear = std::optional<MonthAndDay> (*)(std::int64_t year);
// One day per year, as the function gives it: a translate over the
// Januaries of the years.
ConstraintPtr yearly_date_constraint(DateOfYear date);

// Easter Sunday of each year (the Gregorian computus).
ConstraintPtr easter_constraint();
// The date of Easter Sunday in a year: {month, day}.
MonthAndDay easter_date(std::int64_t year) noexcept;

}  // namespace grammar
