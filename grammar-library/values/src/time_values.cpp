#include "grammar/time_values.hpp"

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "grammar/time_constraints.hpp"

namespace grammar {

namespace {

TimeValue value_of(ConstraintPtr constraint, Form form, Precision precision = Precision::Exact) {
    TimeValue t;
    t.constraint = std::move(constraint);
    t.form = std::move(form);
    t.precision = precision;
    return t;
}

std::unexpected<GrammarError> refuse() { return std::unexpected(rule_error()); }

// Day 31 is refused in April, June, September and November (bits of 0xa50),
// days 30 and 31 in February; 29 February is accepted in any year.
bool valid_month_day(std::uint32_t month, std::uint32_t day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    if (day == 31 && ((0xa50u >> month) & 1u)) return false;
    if (month == 2 && day > 29) return false;
    return true;
}

std::int32_t complete_year(std::int32_t year) {
    if (year >= 0 && year <= 99) return (year + 50) % 100 + 1950;
    return year;
}

GrammarError form_error(const TimeValue& time, const char* ending) {
    return message_error(fmt::format("Form {}{}", debug_text(time.form), ending));
}

GrammarResult<TimeValue> rebuild_on_24_hour_clock(const TimeOfDayForm& f) {
    switch (f.kind) {
        case TimeOfDayForm::Kind::Hour: return make_hour(f.full_hour, false);
        case TimeOfDayForm::Kind::HourMinute: return make_hour_minute(f.full_hour, f.minute, false);
        case TimeOfDayForm::Kind::HourMinuteSecond:
            return make_hour_minute_second(f.full_hour, f.minute, f.second, false);
    }
    return refuse();
}

GrammarResult<void> check_length(const Period& period) {
    auto length = period.nominal_length_seconds();
    if (!length) return std::unexpected(length.error());
    if (*length >= kMaxDurationSeconds) return refuse();
    return {};
}

ConstraintPtr now_constraint() {
    // Count 0 is always within the limit.
    return *NthFromOriginConstraint::make(0, std::make_shared<const CycleConstraint>(Grain::Second),
                                          false);
}

GrammarResult<TimeValue> shifted(const DurationAmount& duration, ConstraintPtr generator,
                                 bool negate) {
    if (auto ok = check_length(duration.period); !ok) return std::unexpected(ok.error());
    Period period = duration.period;
    if (negate) {
        auto negated = period.negated();
        if (!negated) return std::unexpected(negated.error());
        period = *negated;
    }
    return value_of(std::make_shared<const ShiftConstraint>(std::move(generator), period),
                    Form::empty(), duration.precision);
}

GrammarResult<TimeValue> cycle_after(Grain grain, std::int64_t n, const TimeValue& base,
                                     bool not_immediate) {
    auto c = NthAfterConstraint::make(n, base.constraint,
                                      std::make_shared<const CycleConstraint>(grain), not_immediate);
    if (!c) return std::unexpected(c.error());
    return value_of(*c, Form::cycle(grain));
}

}  // namespace

// --- Atomic values -------------------------------------------------------------

GrammarResult<TimeValue> make_second(std::uint32_t second) {
    if (second > 59) return refuse();
    return value_of(std::make_shared<const SecondConstraint>(second), Form::empty());
}

GrammarResult<TimeValue> make_hour(std::uint32_t hour, bool is_12_clock) {
    if (hour > 24) return refuse();
    return value_of(std::make_shared<const HourConstraint>(hour, is_12_clock),
                    Form::time_of_day(TimeOfDayForm::hour(hour, is_12_clock)));
}

GrammarResult<TimeValue> make_hour_minute(std::uint32_t hour, std::uint32_t minute,
                                          bool is_12_clock) {
    if (hour > 24 || minute > 59) return refuse();
    return value_of(std::make_shared<const HourMinuteConstraint>(hour, minute, is_12_clock),
                    Form::time_of_day(TimeOfDayForm::hour_minute(hour, minute, is_12_clock)));
}

GrammarResult<TimeValue> make_hour_minute_second(std::uint32_t hour, std::uint32_t minute,
                                                 std::uint32_t second, bool is_12_clock) {
    auto hm = make_hour_minute(hour, minute, is_12_clock);
    if (!hm) return hm;
    auto s = make_second(second);
    if (!s) return s;
    TimeValue t = time_intersect(*hm, *s);
    t.form = Form::time_of_day(TimeOfDayForm::hour_minute_second(hour, minute, second, is_12_clock));
    return t;
}

GrammarResult<TimeValue> hour_relative_minutes(std::uint32_t hour, std::int32_t relative,
                                               bool is_12_clock) {
    if (hour >= 24) return std::unexpected(message_error(fmt::format("Invalid hour {}", hour)));
    if (relative < -59 || relative > 59) {
        return std::unexpected(message_error(fmt::format("Invalid relative minutes {}", relative)));
    }
    const auto minute = static_cast<std::uint32_t>((relative + 60) % 60);
    if (relative < 0) {
        if (hour == 0) {
            hour = 23;
        } else if (hour == 1) {
            hour = is_12_clock ? 12 : 0;
        } else {
            hour -= 1;
        }
    }
    return make_hour_minute(hour, minute, is_12_clock);
}

GrammarResult<TimeValue> make_month(std::uint32_t month) {
    if (month < 1 || month > 12) return refuse();
    return value_of(std::make_shared<const MonthConstraint>(month), Form::month(month));
}

GrammarResult<TimeValue> make_day_of_month(std::uint32_t day) {
    if (day < 1 || day > 31) return refuse();
    return value_of(std::make_shared<const DayOfMonthConstraint>(day), Form::day_of_month());
}

GrammarResult<TimeValue> make_month_day(std::uint32_t month, std::uint32_t day) {
    if (!valid_month_day(month, day)) return refuse();
    return value_of(std::make_shared<const MonthDayConstraint>(month, day),
                    Form::month_day(MonthDayForm{month, day}));
}

GrammarResult<TimeValue> make_year_month_day(std::int32_t year, std::uint32_t month,
                                             std::uint32_t day) {
    if (!valid_month_day(month, day)) return refuse();
    const std::int32_t y = complete_year(year);
    return value_of(std::make_shared<const YearMonthDayConstraint>(y, month, day),
                    Form::year_month_day(YearMonthDayForm{y, month, day}));
}

TimeValue make_year(std::int32_t year) {
    const std::int32_t y = complete_year(year);
    return value_of(std::make_shared<const YearConstraint>(y), Form::year(y));
}

GrammarResult<TimeValue> make_day_of_week(std::uint8_t weekday) {
    if (weekday > 6) return refuse();
    return value_of(std::make_shared<const DayOfWeekConstraint>(weekday), Form::day_of_week(true));
}

TimeValue make_cycle(Grain grain) {
    return value_of(std::make_shared<const CycleConstraint>(grain), Form::cycle(grain));
}

// --- Form readers ----------------------------------------------------------------

GrammarResult<TimeOfDayForm> form_time_of_day(const TimeValue& time) {
    if (const auto* f = time.form.get_if<forms::TimeOfDay>()) return f->value;
    return std::unexpected(form_error(time, " is not a time of day form"));
}

GrammarResult<std::uint32_t> form_month(const TimeValue& time) {
    if (const auto* f = time.form.get_if<forms::Month>()) return f->month;
    return std::unexpected(form_error(time, " is not a month form"));
}

GrammarResult<std::int32_t> form_year(const TimeValue& time) {
    if (const auto* f = time.form.get_if<forms::Year>()) return f->year;
    return std::unexpected(form_error(time, " is not a year form"));
}

GrammarResult<PartOfDayForm> form_part_of_day(const TimeValue& time) {
    if (const auto* f = time.form.get_if<forms::PartOfDay>()) return f->value;
    return std::unexpected(form_error(time, " is not a part of day form"));
}

// --- Combinators -------------------------------------------------------------------

namespace {

// What a day of the month with its month reaches: a date said.
constexpr std::uint8_t kDateReach = reach::kDayOfMonth | reach::kMonth;

// One time of every operand, joined.
ConstraintPtr joined(const std::vector<ConstraintPtr>& operands) {
    ConstraintPtr all = operands.front();
    for (std::size_t i = 1; i < operands.size(); ++i) {
        all = std::make_shared<const IntersectionConstraint>(std::move(all), operands[i]);
    }
    return all;
}

// The date that the operands of x and y other than their spans from one
// weekday to another state, on those spans' days; null where those
// operands state no day of the month and its month, or hold more than the
// date's pieces and the hours said with it ("jetzt" is no piece of one).
ConstraintPtr date_on_span_between_weekdays(const ConstraintPtr& x, const ConstraintPtr& y) {
    // Most such pairs make no date: one of their operands is neither (a day
    // counted from now, a delay), or the date lacks its day or its month.
    // Told from the operands in place; they are copied only for a date.
    thread_local std::vector<const TimeConstraint*> in_place;
    in_place.clear();
    intersection_operands(*x, in_place);
    intersection_operands(*y, in_place);
    bool any_span = false;
    std::uint8_t date_reach = 0;
    for (const TimeConstraint* c : in_place) {
        if (holds_span_between_weekdays(*c)) {
            any_span = true;
            continue;
        }
        const std::uint8_t r = reaches(*c);
        if (!recurs_daily(*c) && (r & kDateReach) == 0 && c->shape() != ConstraintShape::Year) return nullptr;
        date_reach |= r;
    }
    if (!any_span || (date_reach & kDateReach) != kDateReach) return nullptr;
    std::vector<ConstraintPtr> operands;
    intersection_operands(x, operands);
    intersection_operands(y, operands);
    std::vector<ConstraintPtr> of_date, of_days;
    for (ConstraintPtr& c : operands) (holds_span_between_weekdays(*c) ? of_days : of_date).push_back(std::move(c));
    return std::make_shared<const DateOnWeekdayConstraint>(joined(of_date), joined(of_days));
}

// The intersection of two constraints, where a weekday beside a stated day of
// the month and its month only confirms it: the date is kept whatever weekday
// it falls on, rather than moved to a year where the two agree ("monday,
// december 4" is not the 4th of December 2028). A day of the month said
// without a month is placed by the weekday ("friday the 13th": this month's
// when it is a Friday, else the next month's that is). A day the rules
// computed ("sunday 3 weeks after 15 january", "monday the day after
// christmas"), or a span from one day of the month to another ("from 10 to
// 12 May, on Friday"), is the one it names alone, kept only where the
// weekday falls on it: the weekday moves no date to another year. Asked
// (`nowhere` not null), an intersection whose operands' fields share no
// moment is not made: *nowhere is set and the result is null.
ConstraintPtr intersect_constraints(ConstraintPtr x, ConstraintPtr y, bool* nowhere = nullptr) {
    // Without a weekday on either side none of the cases of a weekday
    // applies: most joins are of such times.
    const bool weekday = ((reaches(*x) | reaches(*y)) & reach::kWeekday) != 0;
    if (weekday && (fixes_day_of_month(*x) || fixes_day_of_month(*y))) {
        if (fixes_month(*x) || fixes_month(*y)) {
            x = without_weekdays(x);
            y = without_weekdays(y);
        } else if (names_weekday_of_every_week(*x) || names_weekday_of_every_week(*y)) {
            return std::make_shared<const WeekdayOfMonthDayConstraint>(
                std::make_shared<const IntersectionConstraint>(std::move(x), std::move(y)));
        }
    }
    if (!x) return y;
    if (!y) return x;
    if (const bool x_weekday = weekday && names_weekday_of_every_week(*x);
        weekday && x_weekday != names_weekday_of_every_week(*y)) {
        ConstraintPtr& day = x_weekday ? y : x;
        if (names_computed_day(*day) || names_span_of_days(*day)) {
            return std::make_shared<const DateOnWeekdayConstraint>(std::move(day), std::move(x_weekday ? x : y));
        }
    }
    // So is a span from one weekday to another (the week-end) said with a
    // date and its month, whichever join holds which of their pieces: the
    // date where it falls on the span's days, searched in no other year
    // ("am Wochenende am 21. Juni" is no June of 2019); a year or the hours
    // said after such a date are the date's ("halloween weekend 2021").
    for (auto [on, other] : {std::pair(&x, &y), std::pair(&y, &x)}) {
        const TimeConstraint& o = **other;
        if (constraint_is<DateOnWeekdayConstraint>(**on) && puts_span_between_weekdays_on_a_date(**on) &&
            (o.shape() == ConstraintShape::Year || recurs_daily(o))) {
            const auto& date = static_cast<const DateOnWeekdayConstraint&>(**on);
            return std::make_shared<const DateOnWeekdayConstraint>(
                std::make_shared<const IntersectionConstraint>(date.date, *other), date.weekday);
        }
    }
    if (((reaches(*x) | reaches(*y)) & kDateReach) == kDateReach &&
        (holds_span_between_weekdays(*x) || holds_span_between_weekdays(*y))) {
        if (ConstraintPtr on = date_on_span_between_weekdays(x, y)) return on;
    }
    if (nowhere == nullptr) return std::make_shared<const IntersectionConstraint>(std::move(x), std::move(y));
    const CalendarFields both = x->fields() & y->fields();
    if (!both.can_hold()) {
        *nowhere = true;
        return nullptr;
    }
    return std::make_shared<const IntersectionConstraint>(std::move(x), std::move(y), both);
}

// On a day, the midnight that ends it falls on the next day: "heute um 24
// Uhr" is tonight, not the midnight today began with.
ConstraintPtr day_of_clock(const TimeValue& day, const TimeValue& clock) {
    if (!ends_day(clock) || day.constraint->grain() != Grain::Day) return day.constraint;
    auto next = NthAfterConstraint::make(1, day.constraint, std::make_shared<const CycleConstraint>(Grain::Day),
                                         false);
    return next ? ConstraintPtr(*next) : day.constraint;
}

}  // namespace

std::uint8_t weekdays_said(const TimeValue& t) {
    return static_cast<std::uint8_t>(t.said_weekdays & (t.constraint ? t.constraint->weekdays() : 0x7F));
}

bool TimeValue::can_hold() const {
    return said_weekdays != 0 && !clock_beside_clocked_span && (!constraint || constraint->can_hold());
}

namespace {

// The span of a from-to time: itself, or an operand of its intersections.
const SpanConstraint* span_of(const TimeConstraint& c) {
    if (const auto* s = constraint_as<SpanConstraint>(&c)) return s;
    if (const auto* both = constraint_as<IntersectionConstraint>(&c)) {
        if (const auto* s = span_of(*both->a)) return s;
        return span_of(*both->b);
    }
    return nullptr;
}

// A clock time, weekday, day of the month or month said as such, alone or
// with other fields: not the hours of a part of the day or the days of a
// span, which hold every time said inside them.
template <class... Atoms>
bool says(const TimeConstraint& c) {
    if ((... || constraint_is<Atoms>(c))) return true;
    const auto* both = constraint_as<IntersectionConstraint>(&c);
    return both != nullptr && (says<Atoms...>(*both->a) || says<Atoms...>(*both->b));
}

// A field said of a from-to span one of whose ends has its own (a clock
// time, weekday, day or month), or a part of the day said of one whose end
// names its day: it belongs to that end, and the span holds none of it.
bool clock_said_of_clocked_span(const TimeValue& span, const TimeValue& other) {
    if (!span.from_to || !span.constraint || !other.constraint) return false;
    const SpanConstraint* s = span_of(*span.constraint);
    if (s == nullptr) return false;
    const CalendarFields start = s->start->fields();
    const CalendarFields end = s->end->fields();
    const CalendarFields any;
    const TimeConstraint& o = *other.constraint;
    // A part of the day said after a span whose end names its day ("from
    // tomorrow until monday morning") is that day's.
    const bool part = other.form.kind() == FormKind::PartOfDay || other.form.kind() == FormKind::Meal;
    if (part && (end.weekdays != any.weekdays || end.days != any.days || end.months != any.months)) return true;
    // A day of the month said of a span that ends on a weekday ("de segunda
    // a sexta 14 de agosto", "von 9 Uhr bis Donnerstag, 13. August") is that
    // weekday's, with which it was said: placed on the span, it would be
    // that day alone, the span's first days not there, or a span looked for
    // years on until one ends on a Thursday the 13th.
    if (end.weekdays != any.weekdays && occurrence_fields(o).days != any.days) return true;
    return (says<HourConstraint, HourMinuteConstraint>(o) && (start.hours != any.hours || end.hours != any.hours)) ||
           (says<DayOfWeekConstraint>(o) && (start.weekdays != any.weekdays || end.weekdays != any.weekdays)) ||
           (says<DayOfMonthConstraint, MonthDayConstraint, YearMonthDayConstraint>(o) &&
            (start.days != any.days || end.days != any.days)) ||
           (says<MonthConstraint, MonthDayConstraint, YearMonthDayConstraint>(o) &&
            (start.months != any.months || end.months != any.months));
}

ConstraintPtr day_operand(const ConstraintPtr& c) {
    if (const auto* both = constraint_as<IntersectionConstraint>(c.get())) {
        if (ConstraintPtr day = day_operand(both->a)) return day;
        return day_operand(both->b);
    }
    return c->grain() == Grain::Day ? c : nullptr;
}

bool holds_a_day(const TimeValue& t) { return day_said_of(t) != nullptr; }

// A clock time, a part of the day or a span from one clock time to another
// ("de 9h à 11h"), of no day said with it.
bool time_of_day_of_no_day(const TimeValue& t) {
    if (!t.constraint) return false;
    if (t.from_to) {
        const auto* s = constraint_as<SpanConstraint>(t.constraint.get());
        return s != nullptr && says<HourConstraint, HourMinuteConstraint>(*s->start) &&
               says<HourConstraint, HourMinuteConstraint>(*s->end) && !holds_a_day(t);
    }
    const bool part = t.form.kind() == FormKind::PartOfDay || t.form.kind() == FormKind::Meal;
    return (part || (reaches(*t.constraint) & reach::kClock) != 0) && !holds_a_day(t);
}

// A clock time or a part of the day said of a span of whole days
// ("at 7 from Monday to Friday", "du 3 au 5 mai le matin") names a time on
// each of those days: the first of them, or the span, would report what was
// said as if some of its words were not there. The half of the day of
// "8 am" is a span of hours.
bool time_of_day_said_of_span_of_days(const TimeValue& span, const TimeValue& other) {
    return span.constraint && (reaches(*span.constraint) & reach::kSpanOfDays) != 0 && time_of_day_of_no_day(other);
}

// A span from a weekday or a day of the month said whole to another of its
// kind said with a clock time ("from Monday | to Friday at 8 am", "del 3 |
// al 5 a las 8"): the clock time may be of the last day or of each day, as
// the rules also read it, and speakers read it either way. From a day
// counted from now ("from today until tomorrow at 5 pm") the span runs to
// that moment.
bool clock_of_the_last_day_or_each(const TimeValue& start, const TimeValue& end) {
    if (!start.constraint || !end.constraint || start.from_to || end.from_to ||
        start.constraint->grain() != Grain::Day || start.constraint->counted_from_origin() ||
        end.constraint->grain() <= Grain::Day || (reaches(*end.constraint) & reach::kClock) == 0) {
        return false;
    }
    const ConstraintPtr day = day_operand(end.constraint);
    if (!day || day->counted_from_origin()) return false;
    const bool weekdays = says<DayOfWeekConstraint>(*start.constraint) && says<DayOfWeekConstraint>(*day);
    const bool days_of_month = fixes_day_of_month(*start.constraint) && fixes_day_of_month(*day);
    return weekdays || days_of_month;
}

// Two spans said one beside the other, each from one time to another, or a
// time already made of such a pair.
bool joins_two_spans(const TimeValue& a, const TimeValue& b) {
    return a.clock_beside_clocked_span || b.clock_beside_clocked_span || (a.from_to && b.from_to);
}

}  // namespace

ConstraintPtr day_said_of(const TimeValue& t) { return t.constraint ? day_operand(t.constraint) : nullptr; }

bool ends_day(const TimeValue& t) {
    const auto* f = t.form.get_if<forms::TimeOfDay>();
    return f != nullptr && f->value.full_hour == 24;
}

bool states_clock_hour(const TimeValue& t) {
    return !t.from_to && t.constraint && says<HourConstraint, HourMinuteConstraint>(*t.constraint);
}

bool states_weekday(const TimeValue& t) {
    return !t.from_to && t.constraint && says<DayOfWeekConstraint>(*t.constraint);
}

namespace {

// A clock time said as its hour, or its hour and minutes, alone.
bool bare_clock_time(const TimeConstraint& c) {
    return constraint_is<HourConstraint>(c) || constraint_is<HourMinuteConstraint>(c);
}

// A span said from one bare clock time to another ("from 7 to 9", "de 19h
// à 21h"), its ends of no day.
const SpanConstraint* span_of_clock_times(const TimeValue& t) {
    if (!t.from_to || !t.constraint) return nullptr;
    const auto* s = constraint_as<SpanConstraint>(t.constraint.get());
    return s != nullptr && bare_clock_time(*s->start) && bare_clock_time(*s->end) ? s : nullptr;
}

// The hours of a part of the day (bit h for the hour from h:00), told from
// its fields: a time of hours that is no clock time and no span said from
// one time to another ("tonight", "demain soir"). None for any other time,
// or where the fields keep no hours.
std::optional<std::uint32_t> hours_of_a_part(const TimeValue& part) {
    if (part.from_to || !part.constraint || part.constraint->grain() != Grain::Hour || states_clock_hour(part)) {
        return std::nullopt;
    }
    const std::uint32_t hours = part.constraint->fields().hours & 0xFFFFFF;
    if (hours == 0xFFFFFF) return std::nullopt;
    return hours;
}

// An end of such a span: its time in minutes from midnight, and whether the
// 12-hour clock may put it in either half.
struct ClockEnd {
    std::uint32_t minutes;
    bool either_half;
};
ClockEnd clock_end(const TimeConstraint& c) {
    if (const auto* h = constraint_as<HourConstraint>(&c)) return {(h->hour % 24) * 60, h->is_12_clock};
    const auto* h = constraint_as<HourMinuteConstraint>(&c);
    return {(h->hour % 24) * 60 + h->minute, h->is_12_clock};
}

// The first time of a span's end after `from` (minutes from midnight), in
// minutes from that midnight: through midnight if need be.
std::uint32_t first_end_after(std::uint32_t from, const ClockEnd& end) {
    constexpr std::uint32_t kDay = 24 * 60;
    std::uint32_t to = kDay * 2;
    for (const std::uint32_t half : {0u, 12u * 60}) {
        if (half != 0 && !end.either_half) continue;
        const std::uint32_t at = (end.minutes % (end.either_half ? 12 * 60 : kDay)) + half;
        to = std::min(to, at > from ? at : at + kDay);
    }
    return to;
}

// The starts a span's start may be read at, in minutes from midnight: one,
// or both halves of the day on the 12-hour clock.
template <class F>
bool any_start(const ClockEnd& start, F&& f) {
    if (!start.either_half) return f(start.minutes);
    const std::uint32_t morning = start.minutes % (12 * 60);
    return f(morning) || f(morning + 12 * 60);
}

// Whether some reading of a span of clock times lies whole inside `hours`:
// the span from a start the clock allows to the first end after it.
bool span_held_in_hours(const SpanConstraint& s, std::uint32_t hours) {
    const ClockEnd end = clock_end(*s.end);
    return any_start(clock_end(*s.start), [&](std::uint32_t from) {
        for (std::uint32_t m = from, to = first_end_after(from, end); m < to; m += 60) {
            if ((hours & (1u << ((m / 60) % 24))) == 0) return false;
        }
        return true;
    });
}

}  // namespace

bool part_holds_span_whole(const TimeValue& span, const TimeValue& part) {
    const SpanConstraint* s = span_of_clock_times(span);
    const std::optional<std::uint32_t> hours = s != nullptr ? hours_of_a_part(part) : std::nullopt;
    return hours && span_held_in_hours(*s, *hours);
}

bool part_of_day_past_noon(const TimeValue& t) {
    const std::optional<std::uint32_t> hours = hours_of_a_part(t);
    return hours && *hours != 0 && (*hours & 0xFFFu) == 0;
}

bool bare_twelve(const TimeValue& t) {
    const auto* f = t.form.get_if<forms::TimeOfDay>();
    return f != nullptr && !f->value.is_12_clock && !f->value.names_its_half && f->value.full_hour == 12 &&
           t.constraint && bare_clock_time(*t.constraint);
}

bool ends_at_either_twelve(const TimeValue& start, const TimeValue& end) {
    const auto* f = start.form.get_if<forms::TimeOfDay>();
    return f != nullptr && f->value.is_12_clock && start.constraint && bare_clock_time(*start.constraint) &&
           bare_twelve(end);
}

namespace {

// Calls `f` with each span a time was joined from: the time itself, or an
// operand of its intersections. A part of the day is such a span too
// ("tonight", 18:00 to midnight).
template <class F>
void for_each_joined_span(const TimeConstraint& c, F&& f) {
    if (const auto* s = constraint_as<SpanConstraint>(&c)) {
        f(*s);
        return;
    }
    if (const auto* both = constraint_as<IntersectionConstraint>(&c)) {
        for_each_joined_span(*both->a, f);
        for_each_joined_span(*both->b, f);
    }
}

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

// The second of its day a moment's wall clock reads.
std::int64_t second_of_day(const Moment& at) {
    return ((at.local_seconds() % kDaySeconds) + kDaySeconds) % kDaySeconds;
}

// Whether a moment's wall clock reads an end of such a span: its clock time,
// in either half where the 12-hour clock allows it, or the end of that
// clock time's hour or minute where the span includes its end.
bool on_clock_end(const Moment& at, const ClockEnd& end, bool inclusive, Grain grain) {
    constexpr std::int64_t kDay = kDaySeconds;
    const std::int64_t second = second_of_day(at);
    const std::int64_t said = std::int64_t{end.minutes} * 60;
    const std::int64_t step = inclusive ? (grain == Grain::Hour ? 3600 : 60) : 0;
    for (const std::int64_t half : {std::int64_t{0}, std::int64_t{12 * 60 * 60}}) {
        if (half != 0 && !end.either_half) continue;
        for (const std::int64_t extra : {std::int64_t{0}, step}) {
            if ((said % (end.either_half ? kDay / 2 : kDay) + half + extra) % kDay == second) return true;
        }
    }
    return false;
}

// A clock time said with its half of the day ("8am": the hour and the
// half's span of hours), as the clock time of that half; none for any other
// time.
std::optional<ClockEnd> clock_in_said_half(const TimeConstraint& c) {
    const auto* both = constraint_as<IntersectionConstraint>(&c);
    if (both == nullptr) return std::nullopt;
    for (const auto& [clock, half] : {std::pair(both->a.get(), both->b.get()), std::pair(both->b.get(), both->a.get())}) {
        const auto* span = constraint_as<SpanConstraint>(half);
        const auto* from = span != nullptr ? constraint_as<HourConstraint>(span->start.get()) : nullptr;
        const auto* to = span != nullptr ? constraint_as<HourConstraint>(span->end.get()) : nullptr;
        if (!bare_clock_time(*clock) || from == nullptr || to == nullptr || from->hour % 12 != 0 ||
            to->hour % 12 != 0 || from->hour % 24 == to->hour % 24) {
            continue;
        }
        return ClockEnd{(clock_end(*clock).minutes % (12 * 60)) + (from->hour % 24) * 60, false};
    }
    return std::nullopt;
}

// Whether a moment lies in the afternoon half of its day.
bool in_afternoon_half(const Moment& at) { return second_of_day(at) >= kDaySeconds / 2; }

}  // namespace

bool cuts_its_span_of_clock_times(const TimeValue& t, const Interval& found) {
    if (!t.from_to || !t.constraint || !found.end) return false;
    // The occurrence is whole where it runs from one end to the other of
    // some span it was joined from: the span said ("tonight from 7 to 9" is
    // 19:00 to 21:00), or the part of the day where a span of days was said
    // with one ("from Monday to Friday in the evening"). An end said as a
    // bare clock time is told. One said with its half of the day is told
    // where the occurrence puts it in the other half ("from 8am to 3 this
    // afternoon" is no span from noon): within its own half a part of the
    // day may bound it ("3-8pm in the afternoon" ends with the afternoon).
    // Any other end ("ce soir de 10h") may be where the occurrence has it.
    const auto told = [](const TimeConstraint& c, const Moment& at) -> std::optional<ClockEnd> {
        if (bare_clock_time(c)) return clock_end(c);
        const std::optional<ClockEnd> said = clock_in_said_half(c);
        if (said && in_afternoon_half(at) != (said->minutes >= 12 * 60)) return said;
        return std::nullopt;
    };
    bool any = false;
    bool whole = false;
    for_each_joined_span(*t.constraint, [&](const SpanConstraint& s) {
        const std::optional<ClockEnd> start = told(*s.start, found.start);
        const std::optional<ClockEnd> end = told(*s.end, *found.end);
        any = any || start || end;
        whole = whole || ((!start || on_clock_end(found.start, *start, false, s.start->grain())) &&
                          (!end || on_clock_end(*found.end, *end, s.inclusive, s.end->grain())));
    });
    return any && !whole;
}

namespace {

// The clock time a span's start states, alone or with a day, a part of the
// day or a half of it ("9시", "10 de la noche", "Monday at 9"), in minutes
// of the 12-hour clock; none where it states none, or two.
std::optional<std::uint32_t> stated_clock_minutes(const TimeConstraint& c) {
    if (bare_clock_time(c)) return clock_end(c).minutes % (12 * 60);
    const auto* both = constraint_as<IntersectionConstraint>(&c);
    if (both == nullptr) return std::nullopt;
    const std::optional<std::uint32_t> a = stated_clock_minutes(*both->a);
    const std::optional<std::uint32_t> b = stated_clock_minutes(*both->b);
    if (a && b) return std::nullopt;
    return a ? a : b;
}

// The minute of the 12-hour clock a moment's wall clock reads: a start said
// with its seconds ("17時55分23秒") is on its clock time.
std::uint32_t minute_of_half(const Moment& at) {
    return static_cast<std::uint32_t>(second_of_day(at) / 60 % (12 * 60));
}

// The length of a span said for less than a day from its start ("9시부터
// 4시간"), in seconds; none for any other span.
std::optional<std::int64_t> said_length(const SpanConstraint& s) {
    const auto* length = constraint_as<ShiftConstraint>(s.end.get());
    if (length == nullptr || length->generator != s.start) return std::nullopt;
    const auto nominal = length->period.nominal_length_seconds();
    if (!nominal || *nominal >= kDaySeconds) return std::nullopt;
    return *nominal;
}

}  // namespace

std::optional<Interval> runs_its_length(const TimeValue& t, const Interval& found) {
    if (!t.constraint || !found.end) return std::nullopt;
    std::optional<Interval> whole;
    for_each_joined_span(*t.constraint, [&](const SpanConstraint& s) {
        const std::optional<std::int64_t> seconds = said_length(s);
        const std::optional<std::uint32_t> start = stated_clock_minutes(*s.start);
        if (whole || !seconds || !start || minute_of_half(found.start) != *start) return;
        if (found.end->local_seconds() - found.start.local_seconds() >= *seconds) return;
        if (const auto end = moment_add_grains(found.start, *seconds, Grain::Second)) {
            whole = Interval{found.start, found.grain, *end};
        }
    });
    return whole;
}

bool runs_off_its_clocks(const TimeValue& t, const Interval& found) {
    if (!t.constraint || !found.end) return false;
    // As with the cut span above, the occurrence runs on its clocks where it
    // does on those of some span it was joined from: a part of the day
    // joined to the span said ("samedi soir | de 8h à 10h") is one too.
    bool any = false;
    bool on = false;
    for_each_joined_span(*t.constraint, [&](const SpanConstraint& s) {
        const auto* shift = constraint_as<ShiftConstraint>(s.end.get());
        const bool from_its_start = shift != nullptr && shift->generator == s.start;
        // A span said from one time to another, or for a length: not a
        // stretch the words name whole (a week-end), which a day cuts.
        if (!t.from_to && !from_its_start) return;
        const std::optional<std::uint32_t> start = stated_clock_minutes(*s.start);
        const std::optional<std::int64_t> seconds = said_length(s);
        // Said to a clock time, a span the day ends at midnight is cut there
        // unless that is its end ("bis 24 Uhr").
        const std::optional<std::uint32_t> end = from_its_start ? std::nullopt : stated_clock_minutes(*s.end);
        if (!start && !seconds && !end) return;
        any = true;
        const bool cut_at_midnight = end && *end != 0 && second_of_day(*found.end) == 0;
        on = on || ((!start || minute_of_half(found.start) == *start) &&
                    (!seconds || found.end->local_seconds() - found.start.local_seconds() == *seconds) &&
                    !cut_at_midnight);
    });
    return any && !on;
}

bool intersection_cannot_hold(const TimeValue& a, const TimeValue& b) {
    return (weekdays_said(a) & weekdays_said(b)) == 0 || joins_two_spans(a, b);
}

// The cases intersect_constraints and day_of_clock set apart are left to
// them: without them, the intersection is of the two constraints as they
// are, and meets nowhere where their fields do.
bool intersection_meets_nowhere(const TimeValue& a, const TimeValue& b) {
    if (!a.constraint || !b.constraint || ends_day(a) || ends_day(b)) return false;
    // The join reads a span's bare twelve as the twelve of the other's half
    // (with_the_parts_twelve), which the span's own fields do not hold.
    if (a.ends_at_either_twelve || b.ends_at_either_twelve) return false;
    const TimeConstraint& x = *a.constraint;
    const TimeConstraint& y = *b.constraint;
    if (((reaches(x) | reaches(y)) & reach::kWeekday) != 0) return false;
    return !(x.fields() & y.fields()).can_hold();
}

namespace {

// The time of both, over their joined constraint. In line: each join of a
// parse makes one.
[[gnu::always_inline]] inline TimeValue joined_time(ConstraintPtr both, const TimeValue& a, const TimeValue& b) {
    TimeValue t = value_of(std::move(both), Form::empty(), combine_precision(a.precision, b.precision));
    t.direction = a.direction ? a.direction : b.direction;
    t.said_weekdays = static_cast<std::uint8_t>(weekdays_said(a) & weekdays_said(b));
    t.from_to = a.from_to || b.from_to;
    t.clock_beside_clocked_span =
        joins_two_spans(a, b) || clock_said_of_clocked_span(a, b) || clock_said_of_clocked_span(b, a);
    // One of those days said with it is one time again.
    t.on_each_day_of_span = (a.on_each_day_of_span && !holds_a_day(b)) || (b.on_each_day_of_span && !holds_a_day(a)) ||
                            time_of_day_said_of_span_of_days(a, b) || time_of_day_said_of_span_of_days(b, a);
    return t;
}

// A span of clock times said with a part of the day that does not hold it
// whole but holds where it may start ("tomorrow morning from 10 to 2"): the
// span starts in the part and runs whole to its own end (10:00 to 14:00).
// Null for any other pair, which intersects as it is.
ConstraintPtr span_started_in_part(const TimeValue& a, const TimeValue& b) {
    const SpanConstraint* s = span_of_clock_times(a);
    const TimeValue& part = s != nullptr ? b : a;
    if (s == nullptr) s = span_of_clock_times(b);
    if (s == nullptr) return nullptr;
    const std::optional<std::uint32_t> part_hours = hours_of_a_part(part);
    if (!part_hours || span_held_in_hours(*s, *part_hours)) return nullptr;
    const std::uint32_t hours = *part_hours;
    // A start the part holds, from which the span runs no more than half a
    // day: one longer ("evening 9:00-17:00") is no span said in that part.
    const ClockEnd end = clock_end(*s->end);
    const bool starts_in_part = any_start(clock_end(*s->start), [&](std::uint32_t from) {
        return (hours >> ((from / 60) % 24) & 1u) != 0 && first_end_after(from, end) - from <= 12 * 60;
    });
    if (!starts_in_part) return nullptr;
    return std::make_shared<const SpanConstraint>(intersect_constraints(s->start, part.constraint), s->end,
                                                  s->inclusive);
}

// A span of bare hours that ends at twelve said as a number, said with a
// part of the day: that twelve is the twelve of either half, and the part
// holds the one it holds ("this evening from 10 to 12" ends at midnight).
// Any other pair as it is.
std::optional<TimeValue> with_the_parts_twelve(const TimeValue& span, const TimeValue& part) {
    if (!span.ends_at_either_twelve || !hours_of_a_part(part)) return std::nullopt;
    const auto* s = constraint_as<SpanConstraint>(span.constraint.get());
    if (s == nullptr) return std::nullopt;
    GrammarResult<TimeValue> end = refuse();
    if (const auto* h = constraint_as<HourConstraint>(s->end.get()); h != nullptr && h->hour == 12) {
        end = make_hour(12, true);
    } else if (const auto* hm = constraint_as<HourMinuteConstraint>(s->end.get()); hm != nullptr && hm->hour == 12) {
        end = make_hour_minute(12, hm->minute, true);
    }
    if (!end) return std::nullopt;
    TimeValue out = span;
    out.constraint = std::make_shared<const SpanConstraint>(s->start, end->constraint, s->inclusive);
    out.ends_at_either_twelve = false;
    return out;
}

// A month said with a span from a day, or a time of one, or from now, to a
// day of the month, neither with a month of its own ("from Monday to Friday
// the 14th, of August", "del martes a las 8 al jueves 13, de agosto", "5月
// [8日土曜日から14日木曜日まで]"): it is the month of both days, as when
// said with one of them; of the start's day alone where the end has a month
// of its own, of the end's from now.
// Joined to the span as a whole, the span would be looked for in Augusts
// until one runs from a Monday to a Friday the 14th, years away; a weekday
// said with the day only confirms it once the day has its month. Null for
// any other pair.
ConstraintPtr span_of_days_in_month(const TimeValue& a, const TimeValue& b) {
    if (!a.constraint || !b.constraint) return nullptr;
    const bool a_month = constraint_is<MonthConstraint>(*a.constraint);
    if (!a_month && !constraint_is<MonthConstraint>(*b.constraint)) return nullptr;
    const TimeValue& month = a_month ? a : b;
    const auto* s = constraint_as<SpanConstraint>((a_month ? b : a).constraint.get());
    if (s == nullptr || fixes_month(*s->start)) return nullptr;
    // A span from now ("27日月曜日まで": until Monday the 27th): the month is
    // its end's, the span from now to that day of it. Joined whole, the span
    // would be cut to the month, from the month's start.
    // So is it of one from a clock time of no day ("de las 17 al jueves 13,
    // de agosto"): joined whole, the span would be looked for in Augusts
    // until one ends on a Thursday the 13th.
    if (const auto* now = constraint_as<NthFromOriginConstraint>(s->start.get());
        (now != nullptr && now->n == 0 && now->grain() == Grain::Second) || recurs_daily(*s->start)) {
        if (!fixes_day_of_month(*s->end) || fixes_month(*s->end)) return nullptr;
        return std::make_shared<const SpanConstraint>(s->start, intersect_constraints(s->end, month.constraint),
                                                      s->inclusive);
    }
    if (!names_day(*s->start)) return nullptr;
    if (fixes_month(*s->end)) {
        // The end has its own: the month is the start's day's ("6月
        // [28日日曜日から7月9日木曜日まで]"), a day of any month alone.
        if (!fixes_day_of_month(*s->start)) return nullptr;
        return std::make_shared<const SpanConstraint>(intersect_constraints(s->start, month.constraint), s->end,
                                                      s->inclusive);
    }
    if (!fixes_day_of_month(*s->end)) return nullptr;
    const std::uint32_t from = occurrence_fields(*s->start).days;
    const std::uint32_t to = occurrence_fields(*s->end).days;
    // From one day of the month to a later one ("dal 9 all'11, maggio"): the
    // month joined to the span whole holds the same days, and the span stays
    // one of days a weekday beside it is looked for in.
    if (constraint_is<DayOfMonthConstraint>(*s->start) && constraint_is<DayOfMonthConstraint>(*s->end) &&
        from <= to) {
        return nullptr;
    }
    // A first day later in the month than the last runs across the end of a
    // month ("du 28 au 3, septembre"): the month said after the days is the
    // last day's, the first in the month before; said before them, the
    // first day's, the last in the month after.
    const auto* said = constraint_as<MonthConstraint>(month.constraint.get());
    ConstraintPtr start_month = month.constraint;
    ConstraintPtr end_month = month.constraint;
    if (std::has_single_bit(from) && std::has_single_bit(to) && from > to) {
        const std::uint32_t beside = a_month ? said->month % 12 + 1 : (said->month + 10) % 12 + 1;
        (a_month ? end_month : start_month) = std::make_shared<const MonthConstraint>(beside);
    }
    return std::make_shared<const SpanConstraint>(intersect_constraints(s->start, start_month),
                                                  intersect_constraints(s->end, end_month), s->inclusive);
}

// A year said after a span across the new year, from a month to an earlier
// one of the calendar, neither end with a year of its own ("du 28 décembre
// au 3 janvier 2027"): it is the year of the end, after which it is written,
// and the start is in the year before (28 December 2026). Joined to the span
// as a whole, the span would be cut to the year: 1 to 3 January. Null for
// any other pair: a span within one year is joined whole, as a span of a
// year long past is found only so, and so is one whose months are not
// known.
ConstraintPtr span_in_the_ends_year(const TimeValue& a, const TimeValue& b) {
    if (!a.constraint || !b.constraint) return nullptr;
    const bool a_year = constraint_is<YearConstraint>(*a.constraint);
    const auto* year = constraint_as<YearConstraint>((a_year ? a : b).constraint.get());
    const auto* s = constraint_as<SpanConstraint>((a_year ? b : a).constraint.get());
    if (year == nullptr || s == nullptr) return nullptr;
    const CalendarFields from = occurrence_fields(*s->start);
    const CalendarFields to = occurrence_fields(*s->end);
    constexpr std::int64_t kAnyYear = CalendarFields::kAnyYear;
    if (from.year != kAnyYear || to.year != kAnyYear || !std::has_single_bit(from.months) ||
        !std::has_single_bit(to.months) || from.months <= to.months) {
        return nullptr;
    }
    const auto year_before = std::make_shared<const YearConstraint>(year->year - 1);
    const auto year_of_end = std::make_shared<const YearConstraint>(year->year);
    return std::make_shared<const SpanConstraint>(intersect_constraints(s->start, year_before),
                                                  intersect_constraints(s->end, year_of_end), s->inclusive);
}

// A span joined to a time that places one of its ends (a part of the day
// its start lies in, the month or the year of its days), made anew; null
// for any other pair, which intersects as it is.
ConstraintPtr span_placed_by(const TimeValue& a, const TimeValue& b) {
    if (ConstraintPtr span = span_started_in_part(a, b)) return span;
    if (ConstraintPtr span = span_of_days_in_month(a, b)) return span;
    return span_in_the_ends_year(a, b);
}

}  // namespace

TimeValue time_intersect(const TimeValue& a, const TimeValue& b) {
    if (auto twelve = with_the_parts_twelve(a, b)) return time_intersect(*twelve, b);
    if (auto twelve = with_the_parts_twelve(b, a)) return time_intersect(a, *twelve);
    if (ConstraintPtr span = span_placed_by(a, b)) return joined_time(std::move(span), a, b);
    return joined_time(intersect_constraints(day_of_clock(a, b), day_of_clock(b, a)), a, b);
}

TimeValue time_intersect(const TimeValue& a, const TimeValue& b, bool& met_nowhere) {
    if (auto twelve = with_the_parts_twelve(a, b)) return time_intersect(*twelve, b, met_nowhere);
    if (auto twelve = with_the_parts_twelve(b, a)) return time_intersect(a, *twelve, met_nowhere);
    if (ConstraintPtr span = span_placed_by(a, b)) return joined_time(std::move(span), a, b);
    ConstraintPtr both = intersect_constraints(day_of_clock(a, b), day_of_clock(b, a), &met_nowhere);
    if (met_nowhere) return TimeValue{};
    return joined_time(std::move(both), a, b);
}

namespace {

// The month of the other end of a span for an end that names a day of the
// month and no month (`day`), where the other end names one day of one
// month, itself or counted from now ("the 16th of November" read as this
// one), and `day` lies on the same side of the other's day as it does in the
// span (after the start's, before the end's); none otherwise. A weekday and
// a day of no month count from now to the coming month that has them, which
// the other end's month replaces; any other count from now ("next Monday the
// 10th") keeps its own month.
std::optional<TimeValue> the_others_month(const TimeValue& day, const TimeValue& other, bool day_is_start) {
    if (!day.constraint || !other.constraint || !fixes_day_of_month(*day.constraint) ||
        fixes_month(*day.constraint)) {
        return std::nullopt;
    }
    const TimeConstraint& c = *day.constraint;
    if (c.counted_from_origin() && !constraint_is<WeekdayOfMonthDayConstraint>(c)) return std::nullopt;
    const CalendarFields own = c.fields();
    const CalendarFields theirs = occurrence_fields(*other.constraint);
    constexpr CalendarFields kAny;
    if (own.none || theirs.none || own.months != kAny.months || !std::has_single_bit(own.days) ||
        !std::has_single_bit(theirs.days) || !std::has_single_bit(theirs.months) ||
        (day_is_start ? own.days > theirs.days : own.days < theirs.days)) {
        return std::nullopt;
    }
    auto month = make_month(static_cast<std::uint32_t>(std::countr_zero(theirs.months)) + 1);
    if (!month) return std::nullopt;
    return *std::move(month);
}

// An end of a span in the month of the other end, as the_others_month
// tells; the end as it is otherwise. Read alone, "Monday the 10th" before
// "Friday the 14th of August", or "Friday the 14th" after "Monday 10
// August", is the coming month whose day falls on the weekday, months away
// from the other end; the weekday then only confirms the day, as beside a
// date.
TimeValue in_the_others_month(const TimeValue& day, const TimeValue& other, bool day_is_start) {
    const std::optional<TimeValue> month = the_others_month(day, other, day_is_start);
    if (!month) return day;
    TimeValue in_month = time_intersect(day, *month);
    in_month.form = day.form;
    return in_month;
}

// A weekday of every week that starts a span to a date said with its own
// weekday ("da sabato a giovedì 23 gennaio"): the last such weekday before
// the date, as the span's walk takes it, found from the date. Walked from
// each Saturday from now, the date would lie some fifty weeks on, past the
// walk's bound, and only a span of last year would be found. A date said
// without a weekday ("from Monday to August 14th") may run from the coming
// Monday instead: that start is left as it is.
TimeValue in_the_ends_week(const TimeValue& start, const TimeValue& end) {
    if (!start.constraint || !end.constraint || !constraint_is<DayOfWeekConstraint>(*start.constraint) ||
        end.said_weekdays == CalendarFields{}.weekdays || end.constraint->counted_from_origin() ||
        !fixes_day_of_month(*end.constraint) || !fixes_month(*end.constraint)) {
        return start;
    }
    auto before = NthAfterConstraint::make(-1, end.constraint, start.constraint, false);
    if (!before) return start;
    TimeValue t = start;
    t.constraint = *std::move(before);
    return t;
}

}  // namespace

TimeValue time_span(const TimeValue& start, const TimeValue& end, bool inclusive) {
    // A day of the month said without its month at one end is of the month
    // of the other ("from Monday the 10th to Friday the 14th of August",
    // "du lundi 10 août au vendredi 14"), and a weekday alone that starts a
    // span to a date said with its weekday is in that date's week.
    const TimeValue b = in_the_others_month(end, start, false);
    const TimeValue a = in_the_ends_week(in_the_others_month(start, end, true), b);
    const bool both_days =
        a.constraint->grain() == Grain::Day && b.constraint->grain() == Grain::Day;
    TimeValue t = value_of(
        std::make_shared<const SpanConstraint>(a.constraint, b.constraint, inclusive || both_days),
        Form::empty(), combine_precision(a.precision, b.precision));
    // From a span of days to a clock time of none ("del 3 al 5 de mayo a
    // las 8"): the clock time is said of the days, as beside them.
    t.on_each_day_of_span = a.on_each_day_of_span || b.on_each_day_of_span ||
                            time_of_day_said_of_span_of_days(a, b) || time_of_day_said_of_span_of_days(b, a) ||
                            clock_of_the_last_day_or_each(a, b);
    return t;
}

GrammarResult<TimeValue> span_between_times_of_day(const TimeValue& a, const TimeValue& b,
                                                   bool inclusive) {
    const auto* fa = a.form.get_if<forms::TimeOfDay>();
    const auto* fb = b.form.get_if<forms::TimeOfDay>();
    if (fa && fb) {
        const TimeOfDayForm& x = fa->value;
        const TimeOfDayForm& y = fb->value;
        // Two bare hours of the 12-hour clock, the end before the start on
        // the clock, run through noon: "from 11 to 4" is 11:00 to 16:00,
        // never 23:00 to 4:00 with the start alone moved to the evening.
        const auto bare_12_hour = [](const TimeValue& t) {
            const auto* h = constraint_as<HourConstraint>(t.constraint.get());
            return h != nullptr && h->is_12_clock;
        };
        const auto bare_12_hour_minute = [](const TimeValue& t) {
            const auto* h = constraint_as<HourMinuteConstraint>(t.constraint.get());
            return h != nullptr && h->is_12_clock;
        };
        // Twelve said as a number is on both clocks: it says neither.
        const bool mixed = (x.is_12_clock && !y.is_12_clock && y.full_hour >= 12 && !bare_twelve(b)) ||
                           (!x.is_12_clock && x.full_hour >= 13 && y.is_12_clock);
        if (mixed) {
            // Only a bare hour is read again: one said with its half of the
            // day ("from 23:00 to 3 p.m.") keeps it.
            const auto on_24_hour_clock = [&](const TimeValue& t, const TimeOfDayForm& f) -> GrammarResult<TimeValue> {
                if (f.is_12_clock && !bare_12_hour(t) && !bare_12_hour_minute(t)) return t;
                return rebuild_on_24_hour_clock(f);
            };
            auto ra = on_24_hour_clock(a, x);
            if (!ra) return ra;
            auto rb = on_24_hour_clock(b, y);
            if (!rb) return rb;
            return time_span(*ra, *rb, inclusive);
        }
        const bool start_said = (x.kind == TimeOfDayForm::Kind::Hour && bare_12_hour(a)) ||
                                (x.kind == TimeOfDayForm::Kind::HourMinute && bare_12_hour_minute(a));
        const bool through_noon = x.is_12_clock && y.is_12_clock && start_said &&
                                  y.kind == TimeOfDayForm::Kind::Hour && bare_12_hour(b) &&
                                  x.full_hour % 12 > y.full_hour % 12;
        if (through_noon) {
            auto morning = x.kind == TimeOfDayForm::Kind::Hour ? make_hour(x.full_hour % 12, false)
                                                               : make_hour_minute(x.full_hour % 12, x.minute, false);
            if (!morning) return morning;
            auto afternoon = make_hour(y.full_hour % 12 + 12, false);
            if (!afternoon) return afternoon;
            morning->precision = a.precision;
            afternoon->precision = b.precision;
            return time_span(*morning, *afternoon, inclusive);
        }
    }
    TimeValue span = time_span(a, b, inclusive);
    span.ends_at_either_twelve = ends_at_either_twelve(a, b);
    return span;
}

TimeValue last_of(const TimeValue& inner, const TimeValue& base) {
    return value_of(std::make_shared<const LastOfConstraint>(base.constraint, inner.constraint),
                    Form::empty(), combine_precision(inner.precision, base.precision));
}

GrammarResult<TimeValue> time_nth_after(const TimeValue& inner, std::int64_t n,
                                        const TimeValue& base) {
    auto c = NthAfterConstraint::make(n, base.constraint, inner.constraint, true);
    if (!c) return std::unexpected(c.error());
    return value_of(*c, Form::empty(), combine_precision(inner.precision, base.precision));
}

namespace {

// Whether the constraint joins a weekday to a month or a longer period
// ("friday in march"): it holds several days of each, and walked back from
// the origin the period's days come in their own order, so the first found
// is no last one.
bool weekday_of_a_period(const TimeConstraint& c) {
    if (!constraint_is<IntersectionConstraint>(c)) return false;
    // Kept from one call to the next: asked of every join counted from now.
    thread_local std::vector<const TimeConstraint*> operands;
    operands.clear();
    intersection_operands(c, operands);
    const bool weekday = std::ranges::any_of(operands, [](const TimeConstraint* o) {
        return constraint_is<DayOfWeekConstraint>(*o);
    });
    return weekday && std::ranges::any_of(operands, [](const TimeConstraint* o) { return o->grain() <= Grain::Month; });
}

}  // namespace

GrammarResult<TimeValue> time_nth(const TimeValue& inner, std::int64_t n, bool not_immediate) {
    // The last of such a time before now is not the first of the last
    // period that holds it: nothing is made of it.
    if (n < 0 && inner.constraint && weekday_of_a_period(*inner.constraint)) return refuse();
    // A day said with the hours of a day ("next Saturday at 9", "last
    // weekend in the morning") is what the word counts: said on a Saturday
    // morning, next Saturday at 9 is a week away, not an hour, and last
    // Saturday at 9 a week ago, not this morning. A span of days joined to
    // other days ("next weekend on Sunday", a week-end said with hours,
    // which are its Saturday's and Sunday's) counts as that span does: the
    // Sunday of the week-end said now is not the next week-end's.
    // A week-end said with a date ("this weekend on March 3rd") counts the
    // week-end, and the date is one of its days or none: placed after, as
    // hours are.
    ConstraintPtr days = inner.constraint;
    ConstraintPtr placed;
    bool in_a_span = false;
    if (inner.constraint && (constraint_is<IntersectionConstraint>(*inner.constraint) ||
                             puts_span_between_weekdays_on_a_date(*inner.constraint))) {
        std::vector<ConstraintPtr> operands;
        intersection_operands(inner.constraint, operands);
        std::vector<ConstraintPtr> of_days, of_placed;
        for (std::size_t i = 0; i < operands.size(); ++i) {
            if (puts_span_between_weekdays_on_a_date(*operands[i])) {
                const auto& on = static_cast<const DateOnWeekdayConstraint&>(*operands[i]);
                of_placed.push_back(on.date);
                const ConstraintPtr span = on.weekday;
                intersection_operands(span, operands);
                continue;
            }
            ConstraintPtr& o = operands[i];
            const bool daily = recurs_daily(*o);
            in_a_span = in_a_span || (!daily && constraint_is<SpanConstraint>(*o));
            (daily ? of_placed : of_days).push_back(std::move(o));
        }
        if (!of_days.empty() && !of_placed.empty()) {
            days = joined(of_days);
            placed = joined(of_placed);
        }
        in_a_span = in_a_span && of_days.size() > 1;
    }
    auto c = NthFromOriginConstraint::make(n, days, not_immediate, nullptr, nullptr, in_a_span);
    if (!c) return std::unexpected(c.error());
    if (placed) {
        return value_of(std::make_shared<const IntersectionConstraint>(std::move(*c), std::move(placed)), Form::empty(),
                        inner.precision);
    }
    // A week-end counted from now ("next weekend", "le week-end prochain")
    // is still one, which hours said with it are placed in.
    return value_of(*c, is_week_end(inner) ? inner.form : Form::empty(), inner.precision);
}

GrammarResult<TimeValue> time_nth_within(const TimeValue& each, std::int64_t n, const TimeValue& base) {
    if (!base.constraint || !each.constraint) return std::unexpected(rule_error());
    // The time said inside the other is what the checks read of it.
    const TimeValue inner = time_intersect(base, each);
    auto c = NthFromOriginConstraint::make(n, inner.constraint, false, base.constraint, each.constraint);
    if (!c) return std::unexpected(c.error());
    return value_of(*c, Form::empty(), inner.precision);
}

GrammarResult<TimeValue> time_this(const TimeValue& inner, bool not_immediate) {
    const TimeConstraint* c = inner.constraint.get();
    if (c != nullptr && constraint_is<IntersectionConstraint>(*c)) {
        // A date with a time of day is two times the word cannot both
        // count; a date alone, or a weekday said with its date, is the day
        // it counts ("this Friday the 15th"). A month counted from now is a
        // frame the time is in, not a day of its own.
        thread_local std::vector<const TimeConstraint*> operands;
        operands.clear();
        intersection_operands(*c, operands);
        const bool counted_day = std::ranges::any_of(operands, [](const TimeConstraint* o) {
            return o->counted_from_origin() && o->grain() == Grain::Day;
        });
        const bool finer = std::ranges::any_of(operands, [](const TimeConstraint* o) { return o->grain() > Grain::Day; });
        const bool date = finer && fixes_day_of_month(*c) && !names_weekday_of_every_week(*c) &&
                          !puts_weekday_on_a_date(*c);
        if (counted_day || date) return refuse();
    }
    return time_nth(inner, 0, not_immediate);
}

Grain time_node_payload(const TimeValue& time) { return time.constraint->grain(); }

// --- Cycles ----------------------------------------------------------------------------

GrammarResult<TimeValue> cycle_nth(Grain grain, std::int64_t n) {
    auto c = NthFromOriginConstraint::make(n, std::make_shared<const CycleConstraint>(grain), false);
    if (!c) return std::unexpected(c.error());
    return value_of(*c, Form::cycle(grain));
}

GrammarResult<TimeValue> cycle_span_of_n(Grain grain, std::int64_t n, bool not_immediate) {
    auto c = SpanOfNConstraint::make(n, std::make_shared<const CycleConstraint>(grain),
                                     not_immediate);
    if (!c) return std::unexpected(c.error());
    return value_of(*c, Form::cycle(grain));
}

GrammarResult<TimeValue> cycle_nth_after(Grain grain, std::int64_t n, const TimeValue& base) {
    return cycle_after(grain, n, base, false);
}

GrammarResult<TimeValue> cycle_nth_after_not_immediate(Grain grain, std::int64_t n,
                                                       const TimeValue& base) {
    return cycle_after(grain, n, base, true);
}

TimeValue cycle_last_of(Grain grain, const TimeValue& base) {
    return last_of(make_cycle(grain), base);
}

TimeValue easter() { return value_of(easter_constraint(), Form::empty()); }

TimeValue yearly_date(DateOfYear date) { return value_of(yearly_date_constraint(date), Form::empty()); }

// --- Durations -------------------------------------------------------------------------

GrammarResult<TimeValue> in_duration(const DurationAmount& duration) {
    return shifted(duration, now_constraint(), false);
}

GrammarResult<TimeValue> duration_ago(const DurationAmount& duration) {
    return shifted(duration, now_constraint(), true);
}

namespace {

// A day or a week moves by twelve months a year: a shift of years is rounded
// to its month, and "a year after christmas" would lose its day.
DurationAmount in_months_for_a_day(const DurationAmount& duration, const TimeValue& time) {
    const std::optional<std::int64_t> years = duration.period.find(Grain::Year);
    // A length past the limit is refused as it was said, in years.
    if (!years || duration.period.present_count() != 1 || !time.constraint ||
        time.constraint->grain() <= Grain::Month || !check_length(duration.period)) {
        return duration;
    }
    DurationAmount months = duration;
    months.period = Period(Grain::Month, 12 * *years);
    return months;
}

}  // namespace

GrammarResult<TimeValue> duration_after(const DurationAmount& duration, const TimeValue& time) {
    return shifted(in_months_for_a_day(duration, time), time.constraint, false);
}

GrammarResult<TimeValue> duration_before(const DurationAmount& duration, const TimeValue& time) {
    return shifted(in_months_for_a_day(duration, time), time.constraint, true);
}

GrammarResult<DurationAmount> duration_add(const DurationAmount& a, const DurationAmount& b) {
    auto period = period_add(a.period, b.period);
    if (!period) return std::unexpected(period.error());
    DurationAmount out;
    out.period = *period;
    out.precision = combine_precision(a.precision, b.precision);
    out.prefixed = a.prefixed || b.prefixed;
    out.suffixed = a.suffixed || b.suffixed;
    if (a.combination.has_value() != b.combination.has_value()) {
        out.combination = a.combination ? a.combination : b.combination;
    } else {
        out.combination = false;
    }
    return out;
}

bool same_form(const Form& a, const Form& b) {
    if (a.kind() != b.kind()) return false;
    return std::visit(
        [&]<class T>(const T& x) {
            const T& y = *b.get_if<T>();
            if constexpr (std::is_same_v<T, forms::Cycle>) {
                return x.grain == y.grain;
            } else if constexpr (std::is_same_v<T, forms::Year>) {
                return x.year == y.year;
            } else if constexpr (std::is_same_v<T, forms::Month>) {
                return x.month == y.month;
            } else if constexpr (std::is_same_v<T, forms::MonthDay> || std::is_same_v<T, forms::YearMonthDay> ||
                                 std::is_same_v<T, forms::TimeOfDay> || std::is_same_v<T, forms::PartOfDay>) {
                return x.value == y.value;
            } else if constexpr (std::is_same_v<T, forms::DayOfWeek>) {
                return x.not_immediate == y.not_immediate;
            } else if constexpr (std::is_same_v<T, forms::PartOfWeek>) {
                return x.week_end == y.week_end;
            } else if constexpr (std::is_same_v<T, forms::PartOfForm>) {
                return x.position == y.position && same_form(x.inner_form(), y.inner_form());
            } else {
                return true;
            }
        },
        a.variant());
}

namespace {

// The fields of two times that same_time compares besides their constraints.
bool same_fields(const TimeValue& a, const TimeValue& b) {
    return a.direction == b.direction && a.precision == b.precision && a.latent == b.latent &&
           a.report_mode == b.report_mode && a.said_weekdays == b.said_weekdays && a.from_to == b.from_to &&
           a.clock_beside_clocked_span == b.clock_beside_clocked_span &&
           a.on_each_day_of_span == b.on_each_day_of_span && a.said_as_hours == b.said_as_hours &&
           same_form(a.form, b.form);
}

}  // namespace

bool same_time(const TimeValue& a, const TimeValue& b, bool joins_in_any_nesting) {
    const auto alike = [&](const TimeConstraint& x, const TimeConstraint& y) {
        return joins_in_any_nesting ? joins_alike(x, y) : walks_alike(x, y);
    };
    return same_fields(a, b) &&
           (a.constraint == b.constraint || (a.constraint && b.constraint && alike(*a.constraint, *b.constraint)));
}

bool identical_times(const TimeValue& a, const TimeValue& b) {
    return same_fields(a, b) && a.ends_at_either_twelve == b.ends_at_either_twelve &&
           (a.constraint == b.constraint ||
            (a.constraint && b.constraint && same_constraint(*a.constraint, *b.constraint)));
}

}  // namespace grammar
