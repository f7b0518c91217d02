#pragma once
// The operations that grammar productions call to build time values: atomic
// constructors with their range checks, the form readers, the combinators,
// cycles, Easter, and durations as times. A rule error ("invalid rule")
// refuses the combination the production was building; a message error ends
// the rule's application.

#include <cstdint>

#include "grammar/dimension.hpp"
#include "grammar/grammar_error.hpp"
#include "grammar/time_constraints.hpp"

namespace grammar {

// --- Atomic values -------------------------------------------------------------
// Each has no direction, precision Exact, latent false and report mode Normal.

// A second of the minute, 0..59; form Empty.
GrammarResult<TimeValue> make_second(std::uint32_t second);
// A clock hour, 0..24; form TimeOfDay Hour.
GrammarResult<TimeValue> make_hour(std::uint32_t hour, bool is_12_clock);
// Hour 0..24 and minute 0..59; form TimeOfDay HourMinute.
GrammarResult<TimeValue> make_hour_minute(std::uint32_t hour, std::uint32_t minute,
                                          bool is_12_clock);
// Hour, minute and second; form TimeOfDay HourMinuteSecond.
GrammarResult<TimeValue> make_hour_minute_second(std::uint32_t hour, std::uint32_t minute,
                                                 std::uint32_t second, bool is_12_clock);
// Minutes before (negative) or after an hour: ten to five, a quarter past
// three. Hour 0..23 and minutes -59..59, else the message errors
// "Invalid hour <h>" and "Invalid relative minutes <m>" (the hour is tested
// first).
GrammarResult<TimeValue> hour_relative_minutes(std::uint32_t hour, std::int32_t relative_minutes,
                                               bool is_12_clock);
// A month of every year, 1..12; form Month(month).
GrammarResult<TimeValue> make_month(std::uint32_t month);
// A day of every month, 1..31; form DayOfMonth.
GrammarResult<TimeValue> make_day_of_month(std::uint32_t day);
// A month and day of every year: month 1..12, day 1..31, not 31 in April,
// June, September or November, not 30 or 31 in February (29 is accepted);
// form MonthDay.
GrammarResult<TimeValue> make_month_day(std::uint32_t month, std::uint32_t day);
// A date: the month and day as make_month_day; a year 0..99 becomes
// 1950..2049 (see make_year); form YearMonthDay with the completed year.
GrammarResult<TimeValue> make_year_month_day(std::int32_t year, std::uint32_t month,
                                             std::uint32_t day);
// A calendar year; 0..49 become 2000..2049 and 50..99 become 1950..1999,
// other years stay; form Year(year).
TimeValue make_year(std::int32_t year);
// A day of every week, 0 Monday .. 6 Sunday (else a rule error); form
// DayOfWeek { not_immediate: true }, so that a weekday named on that weekday
// means the one a week later.
GrammarResult<TimeValue> make_day_of_week(std::uint8_t weekday);
// Every cycle of a grain, one after the other; form Cycle(grain).
TimeValue make_cycle(Grain grain);

// --- Form readers ----------------------------------------------------------------
// On another form: the message error "Form <debug text> is not a ... form".

GrammarResult<TimeOfDayForm> form_time_of_day(const TimeValue& time);
GrammarResult<std::uint32_t> form_month(const TimeValue& time);
GrammarResult<std::int32_t> form_year(const TimeValue& time);
GrammarResult<PartOfDayForm> form_part_of_day(const TimeValue& time);

// --- Combinators -------------------------------------------------------------------

// The weekdays a time was said with: those its constraint holds and those a
// date it stands for only confirmed (TimeValue::said_weekdays).
std::uint8_t weekdays_said(const TimeValue& t);

// Both at once: form Empty; the direction of a, else of b; precision Exact
// only when both are Exact. A day with the 24th hour is the midnight that
// ends that day.
TimeValue time_intersect(const TimeValue& a, const TimeValue& b);
// time_intersect(a, b), unless it would be an intersection whose operands'
// fields share no moment (a time that cannot hold): then `met_nowhere` is
// set and the time returned is empty, found before a time is made, as most
// pairs a parse joins side by side are such.
TimeValue time_intersect(const TimeValue& a, const TimeValue& b, bool& met_nowhere);
// Whether time_intersect(a, b) is known not to hold before it is built: the
// two say different weekdays, or are two spans each from one time to
// another, or one is already such a combination. Cheap where the
// intersection's constraints are not: dates and spans said side by side
// make many such pairs, and each would be built only to be dropped.
bool intersection_cannot_hold(const TimeValue& a, const TimeValue& b);
// Whether `span` is a span from one bare clock time to another ("from 7 to
// 9", "de 19h à 21h") and `part` a part of the day (hours of no clock time,
// known from its fields) that some reading of the span lies whole inside:
// joined, the part places the span and cuts nothing of it.
bool part_holds_span_whole(const TimeValue& span, const TimeValue& part);
// Whether `t` is a part of the day (as above) whose hours all lie past noon
// ("tonight", "demain soir").
bool part_of_day_past_noon(const TimeValue& t);
// Whether `t` is twelve said as a number, bare, on the 24-hour clock: noon
// as said, but the twelve of either half as people say it; its word
// ("noon", "midi") names one half only.
bool bare_twelve(const TimeValue& t);
// Whether a span from `start` to `end` is one from a bare hour of the
// 12-hour clock to a bare twelve (TimeValue::ends_at_either_twelve).
bool ends_at_either_twelve(const TimeValue& start, const TimeValue& end);
// Whether `found`, an occurrence of a from-to time joined from a span said
// from one bare clock time to another, starts or ends elsewhere than at
// those clock times: another time joined to the span cut it ("tonight from
// 5 to 9" walked as 18:00 to 21:00, "tomorrow from 10 pm to 2 am" as 22:00
// to midnight), and the occurrence has an end that was not said.
bool cuts_its_span_of_clock_times(const TimeValue& t, const Interval& found);
// Whether `found`, an occurrence of a span said from a clock time, to
// another time or for a length ("de 10 de la noche a 2 de la madrugada",
// "9시부터 4시간"), starts off that clock time, in either half of the day,
// or, said for a length shorter than a day, lasts another: the day the span
// was said of cut it, where it runs from the night before ("tomorrow from
// 9 for 4 hours" found from midnight) or past the day's end.
bool runs_off_its_clocks(const TimeValue& t, const Interval& found);
// The whole of such a span said for a length, where `found` starts on its
// clock time and the day it was said of cut it short ("내일 밤 10시부터
// 4시간" is 22:00 to 2:00); none for any other.
std::optional<Interval> runs_its_length(const TimeValue& t, const Interval& found);
// Whether time_intersect(a, b, met_nowhere) would meet nowhere, told from
// the fields each operand's constraint keeps, with nothing copied or built.
// False where that cannot be told so: a weekday on either side (a date may
// be kept whatever weekday it falls on) or the 24th hour beside a day (the
// day becomes the next one). Most pairs a parse joins side by side meet
// nowhere, and a refusal should cost no more than this.
bool intersection_meets_nowhere(const TimeValue& a, const TimeValue& b);
// Whether a time states an hour of the clock of its own, alone or with a
// day ("six heures", "demain à 8h"), and is no span from one time to another.
bool states_clock_hour(const TimeValue& t);
// Whether a time states a weekday of its own, alone or with other fields
// ("lundi", "segunda-feira de abril"), and is no span from one time to
// another.
bool states_weekday(const TimeValue& t);
// Whether a time is a clock time at the 24th hour ("end of day", "24 Uhr",
// twelve said of the night): the midnight that ends a day.
bool ends_day(const TimeValue& t);
// From a to b; inclusive when asked or when both have grain Day. Form Empty,
// no direction. An end that names a day of the month and no month, where
// the other names its month and day, is of the other's month when it lies
// on its side of that day: "Monday the 10th" before "Friday the 14th of
// August" is 10 August, "Friday the 14th" after "Monday 10 August" is 14
// August; alone each would be the coming month whose day falls on the
// weekday.
TimeValue time_span(const TimeValue& a, const TimeValue& b, bool inclusive);
// From one time of day to another ("from 3 to 17h"): a 12-hour time paired
// with a 24-hour one is read on the 24-hour clock first; two bare 12-hour
// hours whose end comes first on the clock run through noon ("from 11 to
// 4": 11:00 to 16:00).
GrammarResult<TimeValue> span_between_times_of_day(const TimeValue& a, const TimeValue& b,
                                                   bool inclusive);
// The last <inner> of <base>. Form Empty.
TimeValue last_of(const TimeValue& inner, const TimeValue& base);
// The n-th <inner> after <base>, n from 0. Form Empty. A rule error when
// |n| exceeds kMaxTimeCount.
GrammarResult<TimeValue> time_nth_after(const TimeValue& inner, std::int64_t n,
                                        const TimeValue& base);
// The n-th occurrence of <inner> counted from the reference ("this <time>",
// "next <time>", "last <time>"): n >= 0 forward from the occurrence that holds
// or follows the reference (one further when not_immediate is set and that
// occurrence overlaps the reference), n < 0 backward (-1: the one before).
// Form Empty (a week-end keeps its own), the inner's precision. A rule error
// when |n| exceeds kMaxTimeCount.
GrammarResult<TimeValue> time_nth(const TimeValue& inner, std::int64_t n, bool not_immediate);
// Whether two forms are the same, their parts compared.
bool same_form(const Form& a, const Form& b);
// Whether two times resolve alike and read alike: constraints that walk
// alike and every other field the same. The rules build one time over one
// span through many trees. With `joins_in_any_nesting`, constraints that
// are intersections of the same operands however nested (joins_alike) count
// alike too: times said side by side are joined in every bracketing.
bool same_time(const TimeValue& a, const TimeValue& b, bool joins_in_any_nesting = false);
// Whether two times are one value in every part a production may read of
// them: every field the same, and constraints alike in every part (see
// same_constraint).
bool identical_times(const TimeValue& a, const TimeValue& b);
// Whether the time is the week-end, as its form says.
inline bool is_week_end(const TimeValue& t) noexcept {
    const auto* part = t.form.get_if<forms::PartOfWeek>();
    return part != nullptr && part->week_end;
}
// The n-th occurrence of <each> inside each occurrence of <base>, n from 0,
// counted from its start ("the second Thursday of last month"). Form Empty,
// the precision of both. A rule error when n < 0 or exceeds kMaxTimeCount.
GrammarResult<TimeValue> time_nth_within(const TimeValue& each, std::int64_t n, const TimeValue& base);
// The day among a time's operands, through its intersections: a weekday, a
// date, "tomorrow" ("heute" of "heute Abend"); null for a time of no day
// (a clock time, a part of the day, a month or a year, which hold many).
ConstraintPtr day_said_of(const TimeValue& t);
// This occurrence of <inner> ("this afternoon", "this Monday at 9"), as
// time_nth with n 0. The word reads its own time only: over one that a day
// counted from the reference or a date joins ("afternoon tomorrow",
// "afternoon on 3 March at 4 pm") it would hand that day to its own words,
// so it is a rule error.
GrammarResult<TimeValue> time_this(const TimeValue& inner, bool not_immediate);
// The grain a parse node made for a time value carries: its constraint's grain.
Grain time_node_payload(const TimeValue& time);

// --- Cycles ----------------------------------------------------------------------------
// Form Cycle(grain), precision Exact. Counts above kMaxTimeCount either way
// are rule errors.

// The n-th cycle counted from the one that holds the reference (0: this
// day, 1: tomorrow, -1: yesterday).
GrammarResult<TimeValue> cycle_nth(Grain grain, std::int64_t n);
// |n| consecutive cycles: n > 0 the next n (from the current one, or from the
// next when not_immediate is set), n < 0 the |n| before the current one.
GrammarResult<TimeValue> cycle_span_of_n(Grain grain, std::int64_t n, bool not_immediate);
// The n-th <grain> after <base> (n from 0; negative n counts backward).
GrammarResult<TimeValue> cycle_nth_after(Grain grain, std::int64_t n, const TimeValue& base);
// The same, passing over a first cycle that starts before the base.
GrammarResult<TimeValue> cycle_nth_after_not_immediate(Grain grain, std::int64_t n,
                                                       const TimeValue& base);
// The last <grain> of <base>.
TimeValue cycle_last_of(Grain grain, const TimeValue& base);
// Easter Sunday of each year; form Empty.
TimeValue easter();
// The day each year holds as the function computes it (none in a year it
// gives none for); form Empty.
TimeValue yearly_date(DateOfYear date);

// --- Durations -------------------------------------------------------------------------

// Durations of this many nominal seconds (1,000 years of 360 days) or more
// are refused when turned into times.
inline constexpr std::int64_t kMaxDurationSeconds = 31'104'000'000;

// "in <duration>": now shifted forward. Form Empty, the duration's precision.
GrammarResult<TimeValue> in_duration(const DurationAmount& duration);
// "<duration> ago".
GrammarResult<TimeValue> duration_ago(const DurationAmount& duration);
// "<duration> after <time>".
GrammarResult<TimeValue> duration_after(const DurationAmount& duration, const TimeValue& time);
// "<duration> before <time>".
GrammarResult<TimeValue> duration_before(const DurationAmount& duration, const TimeValue& time);
// "two hours and ten minutes": per-grain sum (a rule error on overflow);
// precision Exact only when both are; prefixed and suffixed when set in
// either; combination the one present value when exactly one operand has
// one, else false.
GrammarResult<DurationAmount> duration_add(const DurationAmount& a, const DurationAmount& b);

}  // namespace grammar
