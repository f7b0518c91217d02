#pragma once
// The interface behind every time value: a rule that lists, lazily, the
// intervals it matches around an origin. Constraints are immutable and shared.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "grammar/grain.hpp"
#include "grammar/moment.hpp"
#include "grammar/walker.hpp"

namespace grammar {

// The calendar and clock fields the moments of a constraint's occurrences
// can have: every moment of every occurrence has its year, month, day of the
// month, weekday, hour and minute among these (a field the constraint does
// not fix allows every value). Two constraints whose fields share no value
// have no moment in common, so their intersection is known to be empty
// without a walk, which could search a long way before giving up.
struct CalendarFields {
    static constexpr std::int64_t kAnyYear = std::numeric_limits<std::int64_t>::min();
    std::int64_t year = kAnyYear;
    std::uint16_t months = 0xFFF;       // bit m - 1
    std::uint32_t days = 0x7FFFFFFF;    // bit d - 1
    std::uint8_t weekdays = 0x7F;       // bit w, 0 Monday .. 6 Sunday
    std::uint32_t hours = 0xFFFFFF;     // bit h
    std::uint64_t minutes = (std::uint64_t{1} << 60) - 1;
    bool none = false;                  // no moment at all

    friend bool operator==(const CalendarFields&, const CalendarFields&) = default;

    static CalendarFields nothing() noexcept {
        CalendarFields f;
        f.none = true;
        return f;
    }
    // The moments that have both fields. In line, with can_hold's first
    // tests: a parse asks them of most pairs of times it could join.
    friend CalendarFields operator&(const CalendarFields& a, const CalendarFields& b) noexcept {
        CalendarFields f;
        f.none = a.none || b.none;
        if (a.year != kAnyYear && b.year != kAnyYear && a.year != b.year) f.none = true;
        f.year = a.year != kAnyYear ? a.year : b.year;
        f.months = a.months & b.months;
        f.days = a.days & b.days;
        f.weekdays = a.weekdays & b.weekdays;
        f.hours = a.hours & b.hours;
        f.minutes = a.minutes & b.minutes;
        return f;
    }
    // False when no moment has these fields: a field without a value, or a
    // date that falls on none of the weekdays.
    bool can_hold() const noexcept {
        if (none || months == 0 || days == 0 || weekdays == 0 || hours == 0 || minutes == 0) return false;
        return weekdays == 0x7F || date_on_weekdays();
    }

private:
    // Whether a date the fields know falls on one of their weekdays.
    bool date_on_weekdays() const noexcept;
};

// Which constraint it is. The readings of a parse ask it of most values
// they look at, often several times each: the shape kept in the object
// answers, where a cast by the type's name would walk the type information.
enum class ConstraintShape : std::uint8_t {
    Other,
    Second,
    Hour,
    HourMinute,
    Year,
    Month,
    DayOfMonth,
    DayOfWeek,
    MonthDay,
    YearMonthDay,
    Cycle,
    Intersection,
    Span,
    Translate,
    LastOf,
    NthAfter,
    NthFromOrigin,
    SpanOfN,
    WeekdayOfMonthDay,
    DateOnWeekday,
    Shift,
};

class TimeConstraint {
public:
    virtual ~TimeConstraint() = default;
    // Kept in the object, not asked of its type: a load, not a call through
    // the table of virtual functions, which the readings of a parse would
    // make of values of every type in turn.
    ConstraintShape shape() const noexcept { return shape_; }
    // The finest grain the constraint fixes (an hour: Hour).
    virtual Grain grain() const = 0;
    // The grain of the cycle in which the constraint repeats (an hour: Day).
    virtual Grain period_grain() const = 0;
    // The matching intervals from the origin onward (forward, increasing) and
    // before it (backward, decreasing).
    virtual BiWalker to_walker(const Interval& origin, const TimeContext& context) const = 0;
    // Its forward side alone, the intervals to_walker(origin,
    // context).forward yields: the walks nested in another ask only for it,
    // and a combinator builds it without copying what a backward side needs.
    virtual Walker forward_walker(const Interval& origin, const TimeContext& context) const {
        return to_walker(origin, context).forward;
    }
    // True when the constraint's one occurrence is counted from the origin
    // of the walk ("next week", "the last 3 days", "in 2 hours"): walked from
    // an occurrence of another constraint it would be counted from there
    // instead, so a combinator places it from its own origin.
    virtual bool counted_from_origin() const { return false; }
    // The fields of the moments the constraint's occurrences hold; a
    // combinator of a constraint that cannot hold cannot hold either.
    virtual CalendarFields fields() const { return {}; }
    // Whether any moment has those fields. The combinators answer from what
    // they settled when built: a parse asks it of most times it makes, and
    // would otherwise walk each time's whole chain of operands again.
    bool can_hold() const {
        return holding_ == Holding::Unsettled ? fields().can_hold() : holding_ == Holding::Holds;
    }
    // The weekdays of fields(), kept in the object: asked of both times of
    // every pair a parse joins.
    std::uint8_t weekdays() const noexcept { return weekdays_; }

protected:
    TimeConstraint() = default;
    explicit TimeConstraint(ConstraintShape shape) noexcept : shape_(shape) {}
    // For a constraint whose fields name weekdays (a weekday, or one of the
    // combinators that keep their operands' fields), from its constructor.
    void keep_weekdays(std::uint8_t weekdays) noexcept { weekdays_ = weekdays; }
    // For a combinator, from its constructor: whether fields() can hold.
    void keep_holding(bool holds) noexcept { holding_ = holds ? Holding::Holds : Holding::Never; }

private:
    friend std::size_t walk_hash(const TimeConstraint& c) noexcept;
    enum class Holding : std::uint8_t { Unsettled, Holds, Never };
    ConstraintShape shape_ = ConstraintShape::Other;
    std::uint8_t weekdays_ = 0x7F;
    Holding holding_ = Holding::Unsettled;
    // Its walk_hash once asked, 0 before: a join of two times is hashed from
    // its operands' hashes, and each operand is hashed once for all the
    // joins it takes part in.
    mutable std::atomic<std::size_t> walk_hash_{0};
};

using ConstraintPtr = std::shared_ptr<const TimeConstraint>;

// Whether `c` is a T (one of the final constraint types, which name their
// shape), and the T it is or null.
template <class T>
bool constraint_is(const TimeConstraint& c) noexcept {
    return c.shape() == T::kShape;
}
template <class T>
const T* constraint_as(const TimeConstraint* c) noexcept {
    return c != nullptr && c->shape() == T::kShape ? static_cast<const T*>(c) : nullptr;
}

}  // namespace grammar
