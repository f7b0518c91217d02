#pragma once
// The date-and-time kit: what the date rules of every language make of their
// matches. A language's date rules are its word tables, its regular
// expressions and calls of these:
//   VOKRA_TRY(produce::add_named_days(b, kDays));
//   b.rule("tomorrow").text("tomorrow").produce(produce::relative_cycle(Grain::Day, 1))
//   b.rule("<hour> past").relative_minute().text("past").time(pred::is_hour).produce(produce::hour_plus_minutes)
// The time values, their forms and constraints are those of time_values.hpp;
// the computations below combine them the way the date rules of the
// languages share.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "grammar/dimension.hpp"
#include "grammar/engine/pattern.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/rule.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/time_values.hpp"

namespace grammar {

// --- flags of a time value -------------------------------------------------------------

// Latent: only a plausible time until another rule confirms it.
TimeValue latent(TimeValue t);
TimeValue not_latent(TimeValue t);
// Latent, and never reported on its own: only another rule that takes it
// makes it a result ("coffee", a solstice).
TimeValue never_alone(TimeValue t);
TimeValue with_form(TimeValue t, Form form);
TimeValue with_precision(TimeValue t, Precision p);
TimeValue with_direction(TimeValue t, Bound bound, Direction direction);

// --- days of the year ----------------------------------------------------------------------

// Weekdays count from Monday, 0, to Sunday, 6.
inline constexpr std::uint8_t kMonday = 0;
inline constexpr std::uint8_t kTuesday = 1;
inline constexpr std::uint8_t kWednesday = 2;
inline constexpr std::uint8_t kThursday = 3;
inline constexpr std::uint8_t kFriday = 4;
inline constexpr std::uint8_t kSaturday = 5;
inline constexpr std::uint8_t kSunday = 6;

// A day that comes back every year, reckoned from constants: a fixed date
// (25 December), the n-th weekday of a month (from 0: the fourth Thursday of
// November is n = 3), the last weekday of a month, a day counted from
// Easter Sunday (-2: Good Friday), or a day a function computes from the
// year (a holiday whose date the law moved).
struct YearlyDay {
    enum class Kind : std::uint8_t { FixedDate, NthWeekday, LastWeekday, FromEaster, ByYear };
    Kind kind;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    std::uint8_t weekday = 0;
    std::int64_t n = 0;
    DateOfYear date = nullptr;
    // The value in the form its computation gives: MonthDay for a fixed
    // date, Empty for a weekday of a month, Easter Sunday itself or a
    // computed day, Cycle for a day counted from Easter.
    GrammarResult<TimeValue> value() const;
};
constexpr YearlyDay fixed_date(std::uint32_t month, std::uint32_t day) {
    return {YearlyDay::Kind::FixedDate, month, day};
}
constexpr YearlyDay nth_weekday_of_month(std::uint8_t weekday, std::int64_t n, std::uint32_t month) {
    return {YearlyDay::Kind::NthWeekday, month, 0, weekday, n};
}
constexpr YearlyDay last_weekday_of_month(std::uint8_t weekday, std::uint32_t month) {
    return {YearlyDay::Kind::LastWeekday, month, 0, weekday};
}
constexpr YearlyDay days_from_easter(std::int64_t days) { return {YearlyDay::Kind::FromEaster, 0, 0, 0, days}; }
constexpr YearlyDay date_by_year(DateOfYear date) { return {YearlyDay::Kind::ByYear, 0, 0, 0, 0, date}; }

// A long week-end: 18:00 three days before a holiday Monday up to 00:00 of
// the day after it.
GrammarResult<TimeValue> long_week_end(const TimeValue& monday);
// The week-end: Friday 18:00 up to Monday 00:00.
GrammarResult<TimeValue> week_end();
// time_intersect(a, b, met_nowhere) as a join reads it: a week-end said
// with a time of every day ("the weekend at 10", "le week-end à 10h") is its
// Saturday and Sunday, where the hours fall, not the Friday evening it
// starts with.
TimeValue intersect_with_week_end_hours(const TimeValue& a, const TimeValue& b, bool& met_nowhere);
// The hours from `start` up to `end` of every day (end 0: up to midnight).
GrammarResult<TimeValue> hour_span(std::uint32_t start, std::uint32_t end);
// One half of every day: 00:00 to 12:00, or 12:00 to 00:00.
GrammarResult<TimeValue> half_of_day(bool morning);

// --- which hours are read on the 12-hour clock -------------------------------------------

// The hours below `twelve_hour_below` may be meant on either half of the day;
// the others are read on the 24-hour clock.
struct Clock {
    std::uint32_t twelve_hour_below;
    constexpr bool is_12_hour(std::uint32_t hour) const noexcept { return hour < twelve_hour_below; }
};
inline constexpr Clock kTwelveHourClock{25};
inline constexpr Clock kTwentyFourHourClock{0};
constexpr Clock twelve_hour_below(std::uint32_t hour) { return {hour}; }

}  // namespace grammar

namespace grammar::pred {

// A time of day given as a whole hour ("3 o'clock", not "3:30" nor "after 3"),
// latent or not.
bool is_hour(const TimeValue& t) noexcept;
// A whole hour said alone, latent or not ("3", "at 3", "3 o'clock"): no half
// of the day ("3 pm") nor day limits it.
bool is_plain_hour(const TimeValue& t) noexcept;

// The night, the one part of the day that runs from one day into the next.
bool is_night(const TimeValue& t) noexcept;
inline bool is_not_night(const TimeValue& t) noexcept { return !is_night(t); }
// A time counted from now, through its intersections, or a span one of whose
// ends is ("tonight", "stasera", "heute Nacht", "今夜", "cette nuit"): a part of
// the day so said is today's or tomorrow's, and no rule places its hours on
// another day said beside it.
bool counted_from_now(const TimeValue& t);
// A night that a day said with it places ("Nacht" of "Freitag Nacht"): one
// not counted from now.
inline bool is_night_of_a_day_said(const TimeValue& t) { return is_night(t) && !counted_from_now(t); }

// A number that is a whole hour from 1 to 23 plus a fraction ("3.5" as half
// past three).
struct HourAnd {
    double fraction;
    bool operator()(const NumberPayload& n) const noexcept;
};
inline constexpr HourAnd hour_and_half{0.5};
inline constexpr HourAnd hour_and_quarter{0.25};

}  // namespace grammar::pred

namespace grammar::produce {

// --- names of days and months ------------------------------------------------------------

// One "named-day" rule per weekday, Monday first, and one "named-month" rule
// per month, January first, in the table's order. A name that is also a
// common word ("may", "sun") is never reported on its own, but is no latent
// time: every rule that takes a name takes it ("may 2019", "sun 3pm").
GrammarResult<void> add_named_days(RuleSetBuilder& b, std::span<const std::string_view, 7> days,
                                   std::span<const std::string_view> common_words = {});
GrammarResult<void> add_named_months(RuleSetBuilder& b, std::span<const std::string_view, 12> months,
                                     std::span<const std::string_view> common_words = {});

// --- the matched time, with its flags changed ------------------------------------------------

// The time value beside the words, not latent ("at <time-of-day>",
// "<time-of-day> o'clock", "at <time-of-day> hours").
struct TimeNotLatent {
    static constexpr bool kKeepsTheValue = true;
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const { return Dimension(not_latent(*t)); }
    GrammarResult<Dimension> operator()(const Time& t, const Text&) const { return Dimension(not_latent(*t)); }
    GrammarResult<Dimension> operator()(const Text&, const Time& t, const Text&) const {
        return Dimension(not_latent(*t));
    }
};
inline constexpr TimeNotLatent time_not_latent{};

// The time value beside the words, latent ("the <part-of-day>").
struct TimeLatent {
    static constexpr bool kKeepsTheValue = true;
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const { return Dimension(latent(*t)); }
};
inline constexpr TimeLatent time_latent{};

// The time value unchanged (a comma after a weekday, a preposition before a
// month, an article or a preposition before a time).
struct SameTime {
    static constexpr bool kKeepsTheValue = true;
    GrammarResult<Dimension> operator()(const Time& t, const Text&) const { return Dimension(*t); }
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const { return Dimension(*t); }
};
inline constexpr SameTime same_time{};

// The time value with a word that says how precise it is ("about noon",
// "3 sharp"); made `not_latent`, the time is confirmed too.
struct TimePrecision {
    Precision precision;
    bool confirms = false;
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const { return of(*t); }
    GrammarResult<Dimension> operator()(const Time& t, const Text&) const { return of(*t); }
    GrammarResult<Dimension> of(const TimeValue& t) const {
        return Dimension(grammar::with_precision(confirms ? grammar::not_latent(t) : t, precision));
    }
    TimePrecision not_latent() const { return {precision, true}; }
};
inline TimePrecision time_precision(Precision p) { return {p}; }

// Whether the time is a bare number taken for a year, which only a day and
// its month said with it confirm (joins_unconfirmed_year): no bound does,
// "after 5" is no time after 2005, "before 9" none before 2009.
bool is_unconfirmed_year(const TimeValue& t) noexcept;
// Whether the time's first word is a bare number read as its hour ("12" of
// "12 ce soir"), not a day ("3" of "3 mars à 15h"): after an article ("le",
// "il") such a number names a date, never a clock time.
bool starts_with_a_bare_hour(const Time& t, std::string_view sentence);

// Whether a time is the current cycle said with an article alone ("the
// day", "the week"), which the words after it count on from ("the week
// after next"): no time a bound or a count is said of ("after the day
// after tomorrow" is no day after today).
inline bool is_a_cycle_said_with_an_article(const TimeValue& t) noexcept {
    return t.report_mode == ReportMode::NeverAlone && t.form.kind() == FormKind::Cycle;
}

// The time value with an open end ("before <time>", "after <time>", "<time>
// onwards", "from <time> onwards"); made `not_latent()`, the time is
// confirmed too ("at the latest <time>").
struct OpenInterval {
    Bound bound;
    Direction direction;
    bool confirms = false;
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const {
        if (is_unconfirmed_year(*t) || is_a_cycle_said_with_an_article(*t)) return std::unexpected(rule_error());
        return Dimension(with_direction(confirms ? grammar::not_latent(*t) : *t, bound, direction));
    }
    OpenInterval not_latent() const { return {bound, direction, true}; }
    GrammarResult<Dimension> operator()(const Time& t, const Text& w) const { return (*this)(w, t); }
    GrammarResult<Dimension> operator()(const Text& w, const Time& t, const Text&) const { return (*this)(w, t); }
    // A day of every month with the open end ("after the 15th").
    GrammarResult<Dimension> operator()(const Text&, const Int& day) const;
};
inline OpenInterval open_interval(Bound bound, Direction direction) { return {bound, direction}; }

// Open after a time ("after <time>"): from a time of day on ("after 5pm"),
// from the end of a day, week, month or year on ("after this year" starts
// with the next one).
struct After {
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const;
};
inline constexpr After after{};

// From the last occurrence of the time on ("since <time>", "from <time>
// on" with a word after the time).
struct Since {
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const;
    GrammarResult<Dimension> operator()(const Text& w, const Time& t, const Text&) const { return (*this)(w, t); }
};
inline constexpr Since since{};

// --- intersections ----------------------------------------------------------------------------

// Both times at once, the first value first ("monday 3pm", "3pm of monday").
// Whether one of two times is a bare number taken for a year and the other
// states no day and month for it: "8 di notte" is eight at night, not a
// night of 2008, and "Jan-1" is no January of 2001.
bool joins_unconfirmed_year(const TimeValue& a, const TimeValue& b) noexcept;
// Whether one of two times is a name that is also a common word (a month
// or weekday never reported alone: "mar", "sun") and the other a bare month
// or weekday name: "el mar el sábado" is the sea on Saturday, not a
// Saturday of March. Beside a day, a year or a clock time the name holds.
bool joins_a_common_word_to_a_name(const TimeValue& a, const TimeValue& b) noexcept;
// Whether the two times are two different units counted from now ("amanhã
// hoje", "tomorrow today"): no time is both; and a unit inside another
// ("hoy esta semana", "hoje agora") is said by the smaller alone: joined,
// the smaller would be counted from the start of the larger; so would a
// duration counted from now beside such a unit ("30 minutes later this
// week").
bool joins_two_units_from_now(const TimeValue& a, const TimeValue& b) noexcept;
// Whether one of two times is a moment counted from now by hours, minutes or
// seconds ("in 20 minutes", "dans 2 heures"): that moment is fixed by now,
// and no other time said beside it narrows it. Joined, it would be counted
// from each occurrence of the other ("21 June in 20 minutes" read as 00:20
// on 21 June), and the two times said one after the other would be lost.
bool joins_a_moment_from_now(const TimeValue& a, const TimeValue& b) noexcept;
// Whether a time is a unit counted from now ("this week", "today", "el mes
// que viene"), and whether it is a moment counted from now by a duration
// ("in 2 hours", "30 minutes later", "hace 3 días"): the two sides of
// joins_two_units_from_now.
bool is_unit_from_now(const TimeValue& t) noexcept;
bool is_shifted_from_now(const TimeValue& t) noexcept;
// Whether a time is now moved by a duration ("2日前", "in 4 hours"), counted
// from nothing said: not a time counted from the coming occurrence of one
// ("3 days after christmas").
bool is_duration_from_now(const TimeValue& t) noexcept;
// Whether `b`, a time now moved by a duration, is said right after `a`, a
// time not counted from now ("金曜日の18時の2日前", "금요일 18시 2일 전"):
// the count is from that time, and their intersection, the time of two
// days ago that falls on a Friday, is not what was said.
inline bool counts_from_the_time_before(const TimeValue& a, const TimeValue& b) noexcept {
    return is_duration_from_now(b) && a.constraint && !holds_count_from_origin(*a.constraint);
}
// Either: a time counted from now, by its unit or by a duration.
inline bool is_offset_from_now(const TimeValue& t) noexcept { return is_unit_from_now(t) || is_shifted_from_now(t); }
// How often a time recurs: with the coarsest field it fixes, a month's every
// year, a day of the month's every month, a weekday's every week, a clock
// time's every day. None for a time counted from now, a year fixed (which
// recurs never) or a time that fixes no field (a computed day).
std::optional<Grain> recurrence(const TimeValue& t);
// Whether a time is a unit counted from now other than the current one
// ("tomorrow", "last week"; not "today", "this week").
bool is_other_unit_from_now(const TimeValue& t) noexcept;
// Whether a time joins a unit counted from now other than the current one
// ("la última semana", "die letzte Woche", "los últimos días") to a longer
// stretch said after it ("de 2019", "von 2019", "de agosto"): said
// so, "last" is the last unit of the stretch, which the intersection does
// not give (the previous week said in March would be read as a week of
// 2019). Such a time was said wrong: neither it nor a piece of it is what
// was meant. The current unit is inside the stretch or not, as said ("hoy
// 2018", "this week of 2019").
bool joins_a_unit_from_now_to_a_longer_time(const TimeValue& t) noexcept;
// Whether one of two times recurs every day (a clock time, a range of
// hours, a part of the day) and the other is a week, a month or a year
// named without a day of it ("next week", "in April", "le mois suivant",
// "2027"): the hours would land on the period's first day, or the first of
// it still to come, which nobody said. Every language's joins refuse it, and
// each is read alone.
bool joins_hours_to_a_named_period(const TimeValue& a, const TimeValue& b) noexcept;
// Whether a clock time of no day is said beside a day said with its own
// clock time: it is no piece of it, though both may say the same hour, but
// a time of its own in a list ("on Friday at 7 pm, on Monday at 7 pm"), not
// the other's hour said again. Two clock times of no day may be one ("12
// midnight").
bool clock_beside_a_clocked_day(const TimeValue& a, const TimeValue& b);
// Whether both of two times state a weekday ("segunda segunda-feira",
// "Monday Monday"): the same weekday said again narrows nothing, where it
// is said so it counts the other ("the second Monday") or lists it, and
// two weekdays meet nowhere. No one time.
bool joins_a_weekday_to_a_weekday(const TimeValue& a, const TimeValue& b);
// Whether a time is a day said with its clock time ("月曜日の9時", "월요일
// 9시"): counted as the n-th of a month or a year, the count is of the day,
// and the clock time is the counted day's, not the n-th of the clock times
// of such days (two a day on the 12-hour clock).
bool day_with_its_clock_time(const TimeValue& t);
// The clock time of a bound that its rule put on today, with the bound ("ab
// 9 Uhr" is from 9:00 today, no day said): beside a day said with it, the
// bound is that day's ("morgen ab 9 Uhr"). None for any other time, and for
// a bound said with today's word ("heute ab 9 Uhr"), whose tree starts with
// that word's time.
std::optional<TimeValue> clock_bound_put_on_today(const TimeValue& t, const Node& node);
// Whether two times cannot be said of one time (any of the above, or a
// combination known not to hold: intersection_cannot_hold).
inline bool cannot_intersect(const TimeValue& a, const TimeValue& b) noexcept {
    return intersection_cannot_hold(a, b) || joins_unconfirmed_year(a, b) || joins_a_common_word_to_a_name(a, b) ||
           joins_two_units_from_now(a, b) || joins_a_moment_from_now(a, b) || joins_hours_to_a_named_period(a, b) ||
           clock_beside_a_clocked_day(a, b) || joins_a_weekday_to_a_weekday(a, b);
}
// Whether one of two times recurs every day (a clock time, a range of
// hours, a part of the day) and the other is a month, a quarter or a year
// with no day in it: the hours land on the period's first day, unless they
// were said as bare numbers ("from 4 to 22 January", "dal 4 al 23 il
// prossimo mese"), which are days (days_said_as_hours).
bool joins_hours_to_a_period_without_day(const TimeValue& a, const TimeValue& b) noexcept;
// Whether one of two times recurs every day and the other is a week: the
// hours would land on the week's first day, which nobody said.
bool joins_hours_to_a_week(const TimeValue& a, const TimeValue& b) noexcept;
// The days of `period` that a range of hours over sentence[range] names
// when it was said as two bare numbers, each the hour it was read as ("4 to
// 22", "dal 4 al 23", "de 18 a 19"): from the first day to the last, both
// included. A rule error when the range is no such pair: a clock word, a
// colon, a half-of-day marker or a number in words ("4pm to 10pm", "de
// cinq à sept"), or words of the span that say hours
// (TimeValue::said_as_hours), leave the hours what they are, and no day is
// made of them.
GrammarResult<TimeValue> days_said_as_hours(const TimeValue& hours, ByteRange range, const TimeValue& period,
                                            std::string_view sentence);
// Whether a time finer than a day that ends in bare digits stands right
// before a month's name, white space between ("à 3 novembre", "lunedì a 3"
// of "da lunedì a 3 novembre"): the number is the month's day, and an hour
// in that month is not what was said.
bool hour_is_a_day_of_the_month_after(const Time& hours, const Time& month, std::string_view sentence);

// Where a language says a weekday before its date ("lundi 2 juin"), one said
// right after a date with its month and no weekday ("2 juin lundi") is that
// date's only when the date falls on it: otherwise it is the next date's
// ("2 juin lundi 9 juin"), or a weekday beside a date of another day, and
// the date is read alone. The date and the weekday, or none.
std::optional<TimeValue> weekday_after_its_date(const Time& a, const Time& b);

// Whether a day of the month said with no month right before a weekday, no
// month after it ("on the third | friday", "am 2. | Dienstag"), is, in a
// language that says its days as ordinals, the count of that weekday in a
// month no word names ("the third Friday"), not the Friday that falls on a
// 3rd: that one it says with the weekday first ("Friday the 3rd",
// "Dienstag, den 2."). Neither piece is what was said.
bool counts_the_weekday_after(const Time& a, const Time& b);

struct Intersect {
    // Reads the times' values, their byte ranges and the sentence alone.
    static constexpr bool kReadsValuesOnly = true;
    // Set by the languages that say a weekday before its date.
    bool weekday_first = false;
    // Set by the languages that say a day of the month as an ordinal, the
    // weekday before it (see counts_the_weekday_after).
    bool ordinal_days = false;
    GrammarResult<Dimension> operator()(const Time& a, const Time& b) const {
        if (ordinal_days && counts_the_weekday_after(a, b)) return std::unexpected(phrase_error());
        // Most pairs meet nowhere: told first, as every other way refuses
        // them too but a weekday said after its date, which is a value of
        // its own even so.
        if (intersection_meets_nowhere(*a, *b) && (!weekday_first || weekdays_said(*b) == 0x7F)) {
            return std::unexpected(rule_error());
        }
        if (cannot_intersect(*a, *b)) return std::unexpected(rule_error());
        if (weekday_first) {
            if (auto on = weekday_after_its_date(a, b)) return Dimension(std::move(*on));
        }
        // A time that cannot hold makes no value: refused before it is made.
        bool nowhere = false;
        Dimension both(intersect_with_week_end_hours(*a, *b, nowhere));
        if (nowhere) return std::unexpected(rule_error());
        return both;
    }
    GrammarResult<Dimension> operator()(const Time& a, const Text&, const Time& b) const { return (*this)(a, b); }
    // Two bare numbers read as a range of hours beside a month, a quarter
    // or a year are days of it ("from 4 to 22 January"): see
    // days_said_as_hours. Any other time is intersected as above.
    GrammarResult<Dimension> operator()(const Time& a, const Time& b, std::string_view sentence) const;
    GrammarResult<Dimension> operator()(const Time& a, const Text&, const Time& b, std::string_view sentence) const {
        return (*this)(a, b, sentence);
    }
};
inline constexpr Intersect intersect{};
inline constexpr Intersect intersect_weekday_first{.weekday_first = true};
inline constexpr Intersect intersect_weekday_first_ordinal_days{.weekday_first = true, .ordinal_days = true};

// Both times at once, the second value first: the time a part of the day,
// a weekday or a month-day qualifies ("morning monday", "morning of monday",
// "monday, march 3").
struct IntersectSwapped {
    static constexpr bool kReadsValuesOnly = true;
    GrammarResult<Dimension> operator()(const Time& a, const Time& b) const {
        if (intersection_meets_nowhere(*b, *a) || cannot_intersect(*a, *b)) return std::unexpected(rule_error());
        bool nowhere = false;
        Dimension both(intersect_with_week_end_hours(*b, *a, nowhere));
        if (nowhere) return std::unexpected(rule_error());
        return both;
    }
    GrammarResult<Dimension> operator()(const Time& a, const Text&, const Time& b) const { return (*this)(a, b); }
    GrammarResult<Dimension> operator()(const Time& a, const Time& b, std::string_view sentence) const;
    GrammarResult<Dimension> operator()(const Time& a, const Text&, const Time& b, std::string_view sentence) const {
        return (*this)(a, b, sentence);
    }
};
inline constexpr IntersectSwapped intersect_swapped{};

// A part of the day of the current day, in the part's form ("this morning").
struct OfToday {
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const;
};
inline constexpr OfToday of_today{};

// --- days relative to now ------------------------------------------------------------------

// The unit of a grain n units from the one holding the reference moment
// ("now": Second 0, "today": Day 0, "tomorrow": Day 1).
struct RelativeCycle {
    Grain grain;
    std::int64_t n;
    GrammarResult<Dimension> operator()(const Text&) const { return as_time_value(cycle_nth(grain, n)); }
};
inline RelativeCycle relative_cycle(Grain grain, std::int64_t n) { return {grain, n}; }

// The n-th occurrence of the time counted from now ("this <time>": 0,
// "last <time>": -1, "<time> after next": 1 passing over the current one).
// A bare number taken for a year has no occurrence counted ("pasado 5" is
// no last 2005).
struct NthOccurrence {
    std::int64_t n;
    bool not_immediate;
    GrammarResult<Dimension> of(const TimeValue& t) const {
        if (is_unconfirmed_year(t)) return std::unexpected(rule_error());
        return as_time_value(time_nth(t, n, not_immediate));
    }
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const { return of(*t); }
    GrammarResult<Dimension> operator()(const Time& t, const Text&) const { return of(*t); }
    GrammarResult<Dimension> operator()(const Text&, const Time& t, const Text&) const { return of(*t); }
};
inline NthOccurrence nth_occurrence(std::int64_t n, bool not_immediate) { return {n, not_immediate}; }
// "this <time>": the occurrence of the time said after the word, never of
// one a day or date beside it joined (time_this).
struct ThisOccurrence {
    bool not_immediate;
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const {
        if (is_unconfirmed_year(*t)) return std::unexpected(rule_error());
        return as_time_value(time_this(*t, not_immediate));
    }
};
inline ThisOccurrence this_occurrence(bool not_immediate) { return {not_immediate}; }

// The time within the cycle n from the one holding the reference moment
// ("monday of next week": a weekday in the week 1).
struct InCycleFromNow {
    Grain grain;
    std::int64_t n;
    GrammarResult<Dimension> operator()(const Time& t, const Text&) const;
    GrammarResult<Dimension> operator()(const Text&, const Time& t, const Text& w) const { return (*this)(t, w); }
};
inline InCycleFromNow in_cycle_from_now(Grain grain, std::int64_t n) { return {grain, n}; }

// The last weekday or cycle inside a time ("last monday of march", "last
// day of march").
// The base may follow the cycle directly or be named before it ("last
// march week"), or be the current cycle of a grain ("last week of the
// month").
struct LastOf {
    GrammarResult<Dimension> operator()(const Text&, const Time& inner, const Text&, const Time& base) const {
        return of(*inner, *base);
    }
    GrammarResult<Dimension> operator()(const Text&, const Cyc& c, const Text&, const Time& base) const {
        return cycle_of(c->grain, *base);
    }
    // The base first ("3월 마지막 금요일", "3월 마지막 주").
    GrammarResult<Dimension> operator()(const Time& base, const Text&, const Time& inner) const {
        return of(*inner, *base);
    }
    GrammarResult<Dimension> operator()(const Time& base, const Text&, const Cyc& c) const {
        return cycle_of(c->grain, *base);
    }
    GrammarResult<Dimension> operator()(const Text&, const Text&, const Cyc& c, const Text& w,
                                        const Time& base) const {
        return (*this)(w, c, w, base);
    }
    GrammarResult<Dimension> operator()(const Text&, const Cyc& c, const Time& base) const {
        return cycle_of(c->grain, *base);
    }
    GrammarResult<Dimension> operator()(const Text&, const Time& base, const Cyc& c) const {
        return cycle_of(c->grain, *base);
    }
    GrammarResult<Dimension> operator()(const Text&, const Cyc& c, const Text&, const Cyc& current) const;

    // No day lies inside a clock time: a base finer than what is looked for
    // in it holds no last one ("letzten Montag um 18 Uhr" is last Monday at
    // six, no Monday of six o'clock).
    static GrammarResult<Dimension> of(const TimeValue& inner, const TimeValue& base);
    static GrammarResult<Dimension> cycle_of(Grain grain, const TimeValue& base) {
        if (base.constraint && base.constraint->grain() > grain) return std::unexpected(rule_error());
        return Dimension(cycle_last_of(grain, base));
    }
};
inline constexpr LastOf last_of{};

// The ordinal-th time inside another ("third monday of march"), with or
// without an article before the ordinal.
struct NthOf {
    GrammarResult<Dimension> operator()(const Ord& o, const Time& t, const Text&, const Time& base) const;
    GrammarResult<Dimension> operator()(const Text&, const Ord& o, const Time& t, const Text& w,
                                        const Time& base) const {
        return (*this)(o, t, w, base);
    }
    // The base first, with or without a word after it ("3월 첫째 화요일",
    // "3월의 첫째 화요일").
    GrammarResult<Dimension> operator()(const Time& base, const Ord& o, const Time& t) const;
    GrammarResult<Dimension> operator()(const Time& base, const Text&, const Ord& o, const Time& t) const {
        return (*this)(base, o, t);
    }
};
inline constexpr NthOf nth_of{};

// The ordinal-th time after another ("second monday after christmas").
struct NthAfter {
    GrammarResult<Dimension> operator()(const Ord& o, const Time& t, const Text&, const Time& base) const;
    GrammarResult<Dimension> operator()(const Text&, const Ord& o, const Time& t, const Text& w,
                                        const Time& base) const {
        return (*this)(o, t, w, base);
    }
};
inline constexpr NthAfter nth_after{};

// --- days of the year and holidays ----------------------------------------------------------------

// A yearly day in the form its computation gives ("christmas" as a month
// and day, "thanksgiving").
struct Yearly {
    YearlyDay day;
    GrammarResult<Dimension> operator()(const Text&) const { return as_time_value(day.value()); }
};
constexpr Yearly yearly(YearlyDay day) { return {day}; }

// A yearly day in the Celebration form ("easter monday").
// Made `never_alone()`, a day only named beside another time.
struct Holiday {
    YearlyDay day;
    bool alone = true;
    GrammarResult<Dimension> operator()(const Text&) const;
    constexpr Holiday never_alone() const { return {day, false}; }
};
constexpr Holiday holiday(YearlyDay day) { return {day}; }

// The long week-end around a holiday Monday ("labor day weekend").
struct LongWeekEnd {
    YearlyDay monday;
    GrammarResult<Dimension> operator()(const Text&) const;
};
constexpr LongWeekEnd long_week_end_of(YearlyDay monday) { return {monday}; }

// A day n days after a yearly day, in no form ("black friday": the day after
// thanksgiving).
struct DaysAfter {
    YearlyDay day;
    std::int64_t n;
    GrammarResult<Dimension> operator()(const Text&) const;
};
constexpr DaysAfter days_after(YearlyDay day, std::int64_t n) { return {day, n}; }

// A weekday counted by an ordinal from a yearly day: the ordinal minus
// `offset` is the count from it ("the 2nd sunday of advent" is the 2 - 5
// = -3rd Sunday after Christmas).
struct OrdinalWeekdayAfter {
    std::uint8_t weekday;
    std::int64_t offset;
    YearlyDay day;
    GrammarResult<Dimension> operator()(const Ord& o, const Text&) const;
};
constexpr OrdinalWeekdayAfter ordinal_weekday_after(std::uint8_t weekday, std::int64_t offset, YearlyDay day) {
    return {weekday, offset, day};
}

// --- spans of the day, the week and the year --------------------------------------------------------

// The hours from `start` up to `end` of every day, in a form ("morning",
// "lunch"), latent or not.
// Made `never_alone()`, a span only named beside another time ("coffee").
struct Hours {
    std::uint32_t start;
    std::uint32_t end;
    Form form;
    bool is_latent;
    bool alone = true;
    // Minutes past the start hour ("dinner" from 17:30).
    std::uint32_t start_minute = 0;
    GrammarResult<Dimension> operator()(const Text&) const;
    Hours never_alone() const { return {start, end, form, true, false, start_minute}; }
};
inline Hours hours(std::uint32_t start, std::uint32_t end, Form form, bool is_latent) {
    return {start, end, std::move(form), is_latent};
}
inline Hours hours_from_minute(std::uint32_t start, std::uint32_t start_minute, std::uint32_t end, Form form,
                               bool is_latent) {
    return {start, end, std::move(form), is_latent, true, start_minute};
}

// The hours from `start` up to `end` of the current day ("tonight"), or of
// the day `day` days from it ("tomorrow morning": 1).
struct HoursToday {
    std::uint32_t start;
    std::uint32_t end;
    PartOfDayForm part;
    std::int64_t day = 0;
    GrammarResult<Dimension> operator()(const Text&) const;
};
inline HoursToday hours_today(std::uint32_t start, std::uint32_t end, PartOfDayForm part) {
    return {start, end, part};
}
inline HoursToday hours_on_day(std::int64_t day, std::uint32_t start, std::uint32_t end, PartOfDayForm part) {
    return {start, end, part, day};
}

// A time of day within the hours from `start` up to `end` of the day ("3 in
// the afternoon"), in no form; made `keeping_form()`, in the clock time's
// form, so that the minutes said after it join it ("3 del mattino e 5").
struct WithinHours {
    std::uint32_t start;
    std::uint32_t end;
    bool keep_form = false;
    GrammarResult<Dimension> operator()(const Time& t, const Text&) const;
    WithinHours keeping_form() const { return {start, end, true}; }
};
inline WithinHours within_hours(std::uint32_t start, std::uint32_t end) { return {start, end}; }

// The hours from `start` up to `end` of the day a time names, in a part of
// the day's form: a word that narrows the day before it ("fin de demain",
// "alla fine di domani") or after it.
struct HoursOfDay {
    std::uint32_t start;
    std::uint32_t end;
    PartOfDayForm part;
    GrammarResult<Dimension> operator()(const Text&, const Time& day) const;
    GrammarResult<Dimension> operator()(const Time& day, const Text&) const;
};
inline HoursOfDay hours_of_day(std::uint32_t start, std::uint32_t end, PartOfDayForm part) {
    return {start, end, part};
}

// From one weekday to another, every week, the last day whole ("during the
// week": Monday to Friday). `which`: as for cycle_said_which, the words after
// the phrase that say which week it is ("durante la semana de la moda"),
// when the phrase names the week with an article; nothing is made of it
// then.
struct Weekdays {
    std::uint8_t first;
    std::uint8_t last;
    std::span<const std::string_view> which{};
    GrammarResult<Dimension> operator()(const Text&) const;
    GrammarResult<Dimension> operator()(const Text& m, std::string_view sentence) const;
};
inline Weekdays weekdays(std::uint8_t first, std::uint8_t last, std::span<const std::string_view> which = {}) {
    return {first, last, which};
}

// The night of a day: from the start hour of that day up to the end hour
// of the next morning, in the Night form ("friday night", "the night of the
// 5th", "this night"). Intersected with the day instead, the night would be
// the small hours that end it.
struct NightOf {
    std::uint32_t start;
    std::uint32_t end;
    GrammarResult<Dimension> operator()(const Time& day, const Time&) const { return of(*day); }
    GrammarResult<Dimension> operator()(const Time&, const Text&, const Time& day) const { return of(*day); }
    GrammarResult<Dimension> operator()(const Text&, const Time&) const;
    GrammarResult<Dimension> of(const TimeValue& day) const;
};
inline NightOf night_of(std::uint32_t start, std::uint32_t end) { return {start, end}; }

// A time followed by a part of the day: the night of a one-day time is the
// night that begins on it ("domani notte" is tomorrow 22:00 up to the next
// morning, not the small hours that end tomorrow's first hours); any other
// pair is the intersection.
struct DayThenPart {
    NightOf night;
    GrammarResult<Dimension> operator()(const Time& day, const Time& part) const;
};
inline DayThenPart day_then_part(std::uint32_t night_start, std::uint32_t night_end) {
    return {{night_start, night_end}};
}

// Friday 18:00 up to Monday 00:00.
struct WeekEnd {
    GrammarResult<Dimension> operator()(const Text&) const { return as_time_value(week_end()); }
};
inline constexpr WeekEnd week_end_span{};

// The ordinal-th or the last week-end of a time ("the 2nd week-end of
// july", "the last week-end of july").
struct NthWeekEndOf {
    GrammarResult<Dimension> operator()(const Ord& o, const Text&, const Time& base) const;
    GrammarResult<Dimension> operator()(const Text&, const Ord& o, const Text& w, const Time& base) const {
        return (*this)(o, w, base);
    }
};
inline constexpr NthWeekEndOf nth_week_end_of{};
struct LastWeekEndOf {
    GrammarResult<Dimension> operator()(const Text&, const Time& base) const;
    // The base first ("11월 마지막 주말").
    GrammarResult<Dimension> operator()(const Time& base, const Text& w) const { return (*this)(w, base); }
};
inline constexpr LastWeekEndOf last_week_end_of{};

// From one month and day to another, every year ("summer": 21 June to 23
// September); made `as_part_of_year()`, in the form PartOfYear, which rules
// of a part of the year take.
struct Season {
    std::uint32_t start_month, start_day, end_month, end_day;
    bool part_of_year = false;
    GrammarResult<Dimension> operator()(const Text&) const;
    Season as_part_of_year() const { return {start_month, start_day, end_month, end_day, true}; }
};
inline Season season(std::uint32_t start_month, std::uint32_t start_day, std::uint32_t end_month,
                     std::uint32_t end_day) {
    return {start_month, start_day, end_month, end_day};
}

// The end of the current week (Thursday to Sunday), month (its last ten
// days, latent) or year (October to December).
// `which`: the words that, right after the phrase, say which cycle it is
// ("prochain" of "la fin du mois prochain", "que viene"): the phrase is then
// no end of the current one, and nothing is made of it.
struct EndOf {
    Grain grain;
    std::span<const std::string_view> which{};
    GrammarResult<Dimension> operator()(const Text&) const;
    GrammarResult<Dimension> operator()(const Text& m, std::string_view sentence) const;
};
inline EndOf end_of(Grain grain, std::span<const std::string_view> which = {}) { return {grain, which}; }

// Days of a named month, both ends included ("the beginning of march": 1 to
// 5); kLastDay as the last one is the month's last day ("the end of march":
// 25 to 31).
struct DaysOfMonth {
    static constexpr std::uint32_t kLastDay = 0;
    std::uint32_t first;
    std::uint32_t last;
    GrammarResult<Dimension> operator()(const Text&, const Time& month) const;
};
inline DaysOfMonth days_of_month(std::uint32_t first, std::uint32_t last) { return {first, last}; }

// From now up to the end of the current day (midnight), week (its Sunday),
// month or year (its December), end included.
struct ByEndOf {
    Grain grain;
    GrammarResult<Dimension> operator()(const Text&) const;
};
inline ByEndOf by_end_of(Grain grain) { return {grain}; }

// A stretch at the start or the end of the week, month or year a time value
// names ("3월 초": the 1st to the 5th of March, "3월 말": the 25th to its
// last day), the last day included.
enum class PeriodPart : std::uint8_t {
    WeekStart,   // Monday and Tuesday
    WeekEnd,     // Friday to Sunday
    YearStart,   // January to March
    YearEnd,     // October to December
    MonthStart,  // the 1st to the 5th
    MonthEnd,    // the 25th to the last day
};
struct PartOfPeriod {
    PeriodPart part;
    GrammarResult<Dimension> operator()(const Time& t, const Text&) const;
};
inline PartOfPeriod part_of_period(PeriodPart part) { return {part}; }

// --- years and days of the month ------------------------------------------------------------------------

// A year written whole ("1984"), or in two parts ("nineteen eighty-four":
// 19 and 84), latent or not.
struct YearOf {
    bool is_latent;
    GrammarResult<Dimension> operator()(const Int& y) const { return of(y->value); }
    GrammarResult<Dimension> operator()(const Text&, const Int& y) const { return of(y->value); }
    GrammarResult<Dimension> operator()(const Int& century, const Int& y) const {
        return of(century->value * 100 + y->value);
    }
    GrammarResult<Dimension> operator()(const Text&, const Int& century, const Int& y) const {
        return (*this)(century, y);
    }
    GrammarResult<Dimension> of(std::int64_t year) const;
};
inline constexpr YearOf year{false};
inline constexpr YearOf latent_year{true};

// A year counted with its word ("2019년"); a year below 100 is completed as
// make_year_month_day completes it ("19년": 2019).
struct CountedYear {
    GrammarResult<Dimension> operator()(const Int& y, const Text&) const;
};
inline constexpr CountedYear counted_year{};

// A month counted with its word ("3월").
struct CountedMonth {
    GrammarResult<Dimension> operator()(const Int& m, const Text&) const;
};
inline constexpr CountedMonth counted_month{};

// A day of every month, latent ("the 3rd"), or not (`day_of_month`, where
// an article confirms it: "el día 3"); a word for the first day alone
// ("premier") is day 1, and a weekday before the day ("mardi 3") places it
// as `time_intersect` does: this month's 3rd when it is a Tuesday, else the
// next month's that is. A number after a weekday that a clock time or a
// range goes on from ("lunes 8-9", "friday 5 pm", "mardi 8h", and with the
// language's words that join the ends of a range, "monday 8 to 9") is no
// day.
struct DayOfMonth {
    bool is_latent = true;
    std::span<const std::string_view> range_words{};
    constexpr DayOfMonth joining_ranges(std::span<const std::string_view> words) const {
        DayOfMonth d = *this;
        d.range_words = words;
        return d;
    }
    GrammarResult<Dimension> operator()(const Text&) const { return of(1); }
    GrammarResult<Dimension> operator()(const Time& weekday, const Int& d, std::string_view sentence) const;
    GrammarResult<Dimension> operator()(const Ord& d) const { return of(d->value); }
    GrammarResult<Dimension> operator()(const Text&, const Ord& d) const { return of(d->value); }
    GrammarResult<Dimension> operator()(const Text&, const Int& d) const { return of(d->value); }
    // Counted with its word after it ("15일").
    GrammarResult<Dimension> operator()(const Int& d, const Text&) const { return of(d->value); }
    GrammarResult<Dimension> of(std::int64_t day) const;
};
inline constexpr DayOfMonth latent_day_of_month{true};
inline constexpr DayOfMonth day_of_month{false};

// A day of the month and the time after it ("el 3 a las 5", "le 3 à 15h");
// a weekday before the day ("mardi 3 15h") places the day as
// `day_of_month` does.
struct DayOfMonthAt {
    GrammarResult<Dimension> operator()(const Text&, const Int& d, const Time& t) const { return of(d->value, *t); }
    GrammarResult<Dimension> operator()(const Text&, const Int& d, const Text&, const Time& t) const {
        return of(d->value, *t);
    }
    GrammarResult<Dimension> operator()(const Time& weekday, const Int& d, const Time& t) const {
        return of(*weekday, d->value, *t);
    }
    GrammarResult<Dimension> operator()(const Text&, const Time& weekday, const Int& d, const Time& t) const {
        return of(*weekday, d->value, *t);
    }
    static GrammarResult<Dimension> of(std::int64_t day, const TimeValue& t);
    static GrammarResult<Dimension> of(const TimeValue& weekday, std::int64_t day, const TimeValue& t);
};
inline constexpr DayOfMonthAt day_of_month_at{};

// A weekday and a day of the month ("monday the 3rd", "el lunes 3").
// A bare number after the weekday is no day where a clock time or a range
// goes on from it, as in `day_of_month`, nor where it is said in one of
// `not_days` (a rough count: "on friday some of us").
struct WeekdayAndDay {
    std::span<const std::string_view> range_words{};
    std::span<const std::string_view> not_days{};
    constexpr WeekdayAndDay joining_ranges(std::span<const std::string_view> words) const {
        WeekdayAndDay d = *this;
        d.range_words = words;
        return d;
    }
    constexpr WeekdayAndDay counting_no_day(std::span<const std::string_view> words) const {
        WeekdayAndDay d = *this;
        d.not_days = words;
        return d;
    }
    GrammarResult<Dimension> operator()(const Time& weekday, const Ord& d) const { return of(*weekday, d->value); }
    GrammarResult<Dimension> operator()(const Time& weekday, const Int& d, std::string_view sentence) const;
    GrammarResult<Dimension> operator()(const Text&, const Time& weekday, const Int& d,
                                        std::string_view sentence) const {
        return (*this)(weekday, d, sentence);
    }
    // At a time of day after them ("mardi 3 15h").
    GrammarResult<Dimension> operator()(const Time& weekday, const Int& d, const Time& t) const;
    GrammarResult<Dimension> of(const TimeValue& weekday, std::int64_t day) const;
};
inline constexpr WeekdayAndDay weekday_and_day{};

// A named month and a day of it, in either order, with or without a word
// between ("march 3", "the 3rd of march", "3 march"); form MonthDay.
struct MonthAndDay {
    GrammarResult<Dimension> operator()(const Time& m, const Ord& d) const { return of(*m, d->value); }
    GrammarResult<Dimension> operator()(const Time& m, const Int& d) const { return of(*m, d->value); }
    GrammarResult<Dimension> operator()(const Time& m, const Text&, const Int& d) const { return of(*m, d->value); }
    GrammarResult<Dimension> operator()(const Ord& d, const Text&, const Time& m) const { return of(*m, d->value); }
    GrammarResult<Dimension> operator()(const Int& d, const Text&, const Time& m) const { return of(*m, d->value); }
    GrammarResult<Dimension> operator()(const Int& d, const Time& m) const { return of(*m, d->value); }
    GrammarResult<Dimension> operator()(const Ord& d, const Time& m) const { return of(*m, d->value); }
    GrammarResult<Dimension> operator()(const Text&, const Int& d, const Time& m) const { return of(*m, d->value); }
    // With an article or preposition before the day ("el 3 de marzo", "il 3
    // marzo", "am 3. März"), or a weekday, which is not compared with the
    // date's ("lunes 3 de marzo").
    GrammarResult<Dimension> operator()(const Text&, const Int& d, const Text&, const Time& m) const {
        return of(*m, d->value);
    }
    GrammarResult<Dimension> operator()(const Time& weekday, const Int& d, const Text&, const Time& m) const {
        return of(*m, d->value, &*weekday);
    }
    GrammarResult<Dimension> of(const TimeValue& month, std::int64_t day, const TimeValue* weekday = nullptr) const;
};
inline constexpr MonthAndDay month_and_day{};

// A weekday and a date ("friday 5/12"): the date, which the weekday only
// confirms; a weekday that does not fit it does not send the date to a year
// where it would.
struct DateWithWeekday {
    GrammarResult<Dimension> operator()(const Time& weekday, const Time& date) const;
};
inline constexpr DateWithWeekday date_with_weekday{};

// The ides of a named month: the 15th of March, May, July and October, the
// 13th of the others.
struct IdesOf {
    GrammarResult<Dimension> operator()(const Text&, const Time& m) const;
};
inline constexpr IdesOf ides_of{};

// A time in the year an integer names ("march of 2026", "3 march of 2026").
struct InYear {
    GrammarResult<Dimension> operator()(const Time& t, const Text&, const Int& y) const;
};
inline constexpr InYear in_year{};

// --- dates in digits ----------------------------------------------------------------------------------

// A date in digits, its year, month and day read from the given groups; a
// two-digit year is completed as make_year_month_day does.
struct NumericDate {
    std::size_t year, month, day;
    GrammarResult<Dimension> operator()(const Text& m) const;
};
inline NumericDate numeric_date(std::size_t year, std::size_t month, std::size_t day) { return {year, month, day}; }

// A month and day in digits, read from the given groups; none for "24/7",
// which says always.
struct NumericMonthDay {
    std::size_t month, day;
    GrammarResult<Dimension> operator()(const Text& m) const;
};
inline NumericMonthDay numeric_month_day(std::size_t month, std::size_t day) { return {month, day}; }

// --- clock times ------------------------------------------------------------------------------------

// A whole hour at all times ("noon": 12, "midnight": 0), on the 24-hour clock,
// named by its word: no part of the day said beside it moves it to the other
// half ("noon this evening" is no midnight).
struct FixedHour {
    std::uint32_t hour;
    GrammarResult<Dimension> operator()(const Text&) const;
};
inline FixedHour fixed_hour(std::uint32_t hour) { return {hour}; }

// Midnight, or the end of a day said in other words: midnight is hour 0, the
// end of the day the midnight that ends it, so that the end of a day said
// with its day is that day's ("end of day tomorrow" is no midnight between
// today and tomorrow). `midnight` is how the word for midnight starts.
struct MidnightOrEndOfDay {
    std::string_view midnight;
    GrammarResult<Dimension> operator()(const Text& t) const {
        return fixed_hour(t.whole().starts_with(midnight) ? 0 : 24)(t);
    }
};
inline constexpr MidnightOrEndOfDay midnight_or_end_of_day(std::string_view midnight) { return {midnight}; }

// An integer after a word that makes it an hour ("at 3"), not latent.
// Where the language counts the hours in the feminine ("la una", "l'una",
// "une heure", "às duas"), the masculine forms of its numbers (`not_hours`,
// static storage: "uno", "un", "um", "dois") count something else ("llama
// a uno", "il a parlé à un"): no hour.
struct HourOf {
    Clock clock;
    std::span<const std::string_view> not_hours{};
    GrammarResult<Dimension> operator()(const Text&, const Int& n, std::string_view sentence) const;
};
inline HourOf hour_of(Clock clock, std::span<const std::string_view> not_hours = {}) { return {clock, not_hours}; }

// A bare integer as a latent hour ("at 3" before its confirmation); the
// masculine forms of `not_hours` as for hour_of.
struct LatentHour {
    Clock clock;
    std::span<const std::string_view> not_hours{};
    GrammarResult<Dimension> operator()(const Int& n, std::string_view sentence) const;
};
inline LatentHour latent_hour(Clock clock, std::span<const std::string_view> not_hours = {}) {
    return {clock, not_hours};
}

// An hour counted with its word ("3시"), not latent.
struct CountedHour {
    Clock clock;
    GrammarResult<Dimension> operator()(const Int& n, const Text&) const;
};
inline CountedHour counted_hour(Clock clock) { return {clock}; }

// A second of the minute counted with its word ("30초").
struct CountedSecond {
    GrammarResult<Dimension> operator()(const Int& n, const Text&) const;
};
inline constexpr CountedSecond counted_second{};

// A decimal number as a latent hour and minutes ("3.5" as 3:30); the
// number's predicate says which fraction it carries.
struct LatentHourAnd {
    std::uint32_t minute;
    Clock clock;
    GrammarResult<Dimension> operator()(const Num& n) const;
};
inline LatentHourAnd latent_hour_and(std::uint32_t minute, Clock clock) { return {minute, clock}; }

// A whole hour in digits, from group 1 ("20h"); the hour's clock as `clock`
// says.
struct HourDigits {
    Clock clock;
    GrammarResult<Dimension> operator()(const Text& m) const;
};
inline HourDigits hour_digits(Clock clock) { return {clock}; }

// Hours and minutes in digits, from groups 1 and 2 ("15:30"); the hour's
// clock as `clock` says; latent() for digits without a separator ("1530"),
// which may be any number.
struct HourMinute {
    Clock clock;
    bool is_latent = false;
    GrammarResult<Dimension> operator()(const Text& m) const;
    HourMinute latent() const { return {clock, true}; }
};
inline HourMinute hour_minute(Clock clock) { return {clock}; }

// Hours, minutes and seconds in digits, from groups 1 to 3.
struct HourMinuteSecond {
    Clock clock;
    GrammarResult<Dimension> operator()(const Text& m) const;
};
inline HourMinuteSecond hour_minute_second(Clock clock) { return {clock}; }

// A time of day in one half of the day, its form kept: group 1 of the half's
// text is `morning_word` for the morning, anything else for the afternoon
// ("3 pm", "3 in the morning"; "0330 am" with hours and minutes in digits,
// read on the 12-hour clock).
struct InHalfOfDay {
    std::string_view morning_word;
    GrammarResult<Dimension> operator()(const Time& t, const Text& half) const;
    GrammarResult<Dimension> operator()(const Text& hour_minute, const Text& half) const;
};
inline InHalfOfDay in_half_of_day(std::string_view morning_word) { return {morning_word}; }

// A time of day in the half of the day its word names, the word before the
// time ("오전 3시"); the time's form is kept.
struct InNamedHalf {
    bool morning;
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const;
};
inline constexpr InNamedHalf in_morning_half{true};
inline constexpr InNamedHalf in_afternoon_half{false};

// An hour word of a table with a suffix, approximate ("threeish"): group 1
// is the word, an hour from 1 to 12 on the 12-hour clock.
struct ApproximateHour {
    std::span<const NumberWord> table;
    GrammarResult<Dimension> operator()(const Text& m) const;
};
inline ApproximateHour approximate_hour(std::span<const NumberWord> table) { return {table}; }

// --- minutes relative to an hour ----------------------------------------------------------------------

// A fixed count of relative minutes ("quarter": 15, "half": 30).
struct RelativeMinutes {
    std::int32_t minutes;
    GrammarResult<Dimension> operator()(const Text&) const { return Dimension(RelativeMinute{minutes}); }
};
inline RelativeMinutes relative_minutes(std::int32_t minutes) { return {minutes}; }

// An integer as relative minutes, with or without the word for minutes.
struct MinutesCount {
    GrammarResult<Dimension> operator()(const Int& n) const {
        return Dimension(RelativeMinute{static_cast<std::int32_t>(n->value)});
    }
    GrammarResult<Dimension> operator()(const Int& n, const Text&) const { return (*this)(n); }
    GrammarResult<Dimension> operator()(const Text&, const Int& n) const { return (*this)(n); }
};
inline constexpr MinutesCount minutes_count{};

// An hour and the minutes after it ("3 20", "20 past 3", "3 and 20", "at 3
// hours 20 minutes"), or before it ("20 to 3", "3 minus 20"). The time is
// read on the 12-hour clock, or made `on_hour_clock()` on the hour's; the
// hour's precision is kept.
struct HourPlusMinutes {
    bool hour_clock = false;
    GrammarResult<Dimension> operator()(const Time& h, const Rel& m) const;
    GrammarResult<Dimension> operator()(const Rel& m, const Text&, const Time& h) const { return (*this)(h, m); }
    GrammarResult<Dimension> operator()(const Time& h, const Text&, const Rel& m) const { return (*this)(h, m); }
    GrammarResult<Dimension> operator()(const Text&, const Time& h, const Text&, const Rel& m, const Text&) const {
        return (*this)(h, m);
    }
    // An integer after the hour as its minutes ("3시 20").
    GrammarResult<Dimension> operator()(const Time& h, const Int& m) const;
    HourPlusMinutes on_hour_clock() const { return {true}; }
};
inline constexpr HourPlusMinutes hour_plus_minutes{};

struct HourMinusMinutes {
    bool hour_clock = false;
    GrammarResult<Dimension> operator()(const Time& h, const Text&, const Rel& m) const;
    GrammarResult<Dimension> operator()(const Rel& m, const Text& w, const Time& h) const { return (*this)(h, w, m); }
    GrammarResult<Dimension> operator()(const Time& h, const Rel& m, const Text& w) const { return (*this)(h, w, m); }
    HourMinusMinutes on_hour_clock() const { return {true}; }
};
inline constexpr HourMinusMinutes hour_minus_minutes{};

// A rule's name and the pattern of the words it reads.
struct NamedWords {
    std::string_view name;
    std::string_view regex;
};

// The minutes counted from an hour in the languages that name the quarter,
// the half and the three quarters and put the minutes after a confirmed hour
// alone, after a minus word or after an "and" word ("8 heures moins le
// quart", "le otto e un quarto"), as rules registered in this order: the
// quarter (15), the half (30), the three quarters (45), a count of 1 to 59
// ("number (as relative minutes)"), the same count with the word for minutes,
// then the hour with the minutes right after it ("<hour-of-day> <integer> (as
// relative minutes)"), after the minus word and after the "and" word. The
// time keeps the clock the hour was read on.
struct HourMinuteWords {
    NamedWords quarter;
    NamedWords half;
    NamedWords three_quarters;
    NamedWords minutes_word;
    NamedWords minus;
    NamedWords plus;
    // Where given, an hour no word confirmed and the minutes right after it,
    // both said in words, ten minutes or more and none of these words after
    // them, are a clock time too ("cinq trente du matin" is 5:30, "six trente
    // ce soir" 18:30; "vingt trente ans" stays numbers).
    std::span<const std::string_view> counted_words{};
};
GrammarResult<void> add_minutes_from_hour(RuleSetBuilder& b, const HourMinuteWords& words);

// An hour and a fixed count of minutes after it, on the 12-hour clock
// ("half three": 3:30).
// Made `on_hour_clock()`, the time keeps the hour's clock ("halb drei").
struct HourAndFixedMinutes {
    std::int32_t minutes;
    bool hour_clock = false;
    GrammarResult<Dimension> operator()(const Text&, const Time& h) const;
    HourAndFixedMinutes on_hour_clock() const { return {minutes, true}; }
};
inline HourAndFixedMinutes hour_and_fixed_minutes(std::int32_t minutes) { return {minutes}; }

// --- intervals and bounds ------------------------------------------------------------------------------

// The end of a span from a clock time said with its half of the day or from
// a part of the day past noon ("entre las 9 de la noche y las 12", "tonight
// until 12"): a bare twelve is the first twelve after the start, midnight
// after an evening, never noon the next day; any other end as it is.
GrammarResult<TimeValue> end_at_twelve_after(const TimeValue& start, const TimeValue& end);

// From one time to another, with or without a word before them ("monday to
// friday", "between 3 and 5"); the end included when asked, and always
// when it is a day or longer: a closed range holds its last day, month or
// year ("from january to march" ends with March, "from 9 to 11" at 11).
// Made `ends_as_asked()`, the end is included only when asked or when both
// ends are days, as `time_span` reads it ("from june to august" ends as
// August begins), for the rules that read their spans so.
// An end said as from one time to another itself ("monday to [tuesday 9 to
// 10]") leaves no span: the words read as "to" were another reading's.
struct Span {
    bool inclusive;
    bool longer_ends_included = true;
    constexpr Span ends_as_asked() const { return {inclusive, false}; }
    GrammarResult<Dimension> operator()(const Time& a, const Text&, const Time& b) const {
        return closed(*a, *b);
    }
    GrammarResult<Dimension> operator()(const Text&, const Time& a, const Text&, const Time& b) const {
        return closed(*a, *b);
    }
    // The interval inside a year written after it ("from monday 15 to
    // wednesday 17 2024"): the whole span is held to the year once.
    GrammarResult<Dimension> operator()(const Text&, const Time& a, const Text&, const Time& b,
                                        const Time& year) const {
        if (a->from_to || b->from_to) return std::unexpected(rule_error());
        TimeValue t = time_intersect(time_span(*a, *b, includes_end(*b)), *year);
        t.from_to = true;
        return Dimension(std::move(t));
    }
    GrammarResult<Dimension> closed(const TimeValue& a, const TimeValue& b) const {
        return from_to(a, b, includes_end(b));
    }
    bool includes_end(const TimeValue& end) const {
        return inclusive || (longer_ends_included && end.constraint->grain() <= Grain::Day);
    }
    // A word after each time ("3일부터 5일까지").
    GrammarResult<Dimension> operator()(const Time& a, const Text&, const Time& b, const Text&) const {
        return from_to(*a, *b, inclusive);
    }
    static GrammarResult<Dimension> from_to(const TimeValue& a, const TimeValue& b, bool inclusive) {
        if (a.from_to || b.from_to) return std::unexpected(rule_error());
        auto end = end_at_twelve_after(a, b);
        if (!end) return std::unexpected(std::move(end).error());
        TimeValue t = time_span(a, *end, inclusive);
        t.from_to = true;
        return Dimension(std::move(t));
    }
};
inline Span span(bool inclusive) { return {inclusive}; }

// From one time to another, the end included when it is a day or longer
// ("3월부터 5월까지" runs through May) and excluded when it is a time of day
// ("3시부터 5시까지" ends at 5).
struct SpanThroughDays {
    GrammarResult<Dimension> operator()(const Time& a, const Text&, const Time& b) const;
    GrammarResult<Dimension> operator()(const Time& a, const Text& w, const Time& b, const Text&) const {
        return (*this)(a, w, b);
    }
};
inline constexpr SpanThroughDays span_through_days{};

// From one time of day to another ("from 3 to 17h"), a 12-hour time paired
// with a 24-hour one read on the 24-hour clock first.
// A hyphen with a letter right before and after it joins the words of one
// number ("quarante-cinq", "dix-sept"): it is no "to" between two times.
bool hyphen_inside_a_word(const Text& joiner, std::string_view sentence);

// The two ends of a span of clock times, one of them placed in its half of
// the day by a word beside it ("de 7h à 9h du soir", "ce soir de 7h à 9h"):
// the other, a bare clock time of the 24-hour clock below noon, is read on
// the 12-hour clock too, so that the word names the half of both (19:00 to
// 21:00, never 7:00 to 21:00); so is a bare twelve at the end, the first
// after the start (21:00 to midnight, 9:00 to noon).
GrammarResult<std::pair<TimeValue, TimeValue>> ends_in_the_half_said(const TimeValue& a, const TimeValue& b);

struct TimeOfDaySpan {
    bool inclusive;
    GrammarResult<Dimension> operator()(const Time& a, const Text& w, const Time& b, std::string_view sentence) const {
        if (hyphen_inside_a_word(w, sentence)) return std::unexpected(rule_error());
        auto ends = ends_in_the_half_said(*a, *b);
        if (!ends) return std::unexpected(std::move(ends).error());
        auto t = span_between_times_of_day(ends->first, ends->second, inclusive);
        if (t) t->from_to = true;
        return as_time_value(std::move(t));
    }
    GrammarResult<Dimension> operator()(const Text&, const Time& a, const Text& w, const Time& b,
                                        std::string_view sentence) const {
        return (*this)(a, w, b, sentence);
    }
    // Without the sentence, for a joiner known to be a word.
    GrammarResult<Dimension> operator()(const Time& a, const Text& w, const Time& b) const {
        return (*this)(a, w, b, std::string_view{});
    }
};
inline TimeOfDaySpan time_of_day_span(bool inclusive) { return {inclusive}; }
// A span of hours made by a rule, marked as said with words that say its
// ends are hours (TimeValue::said_as_hours).
inline GrammarResult<Dimension> said_as_hours(GrammarResult<Dimension> span) {
    if (span) {
        if (auto* t = span->get_if<TimeValue>()) t->said_as_hours = true;
    }
    return span;
}

// From a time that names a day to a day of a month said with its weekday
// ("du lundi au jeudi 3 novembre", "da martedì 3 a venerdì 6 marzo"), both
// ends in the month and included. A start that is a weekday alone is the
// one before the last day, in the month before where the day is early in
// its month, the weekday said with the day confirming it as beside a date;
// any other start is placed in the month. A start that names no day (a
// clock time) opens no such span.
GrammarResult<Dimension> span_to_a_day_said_with_its_weekday(const TimeValue& from, const TimeValue& weekday,
                                                             const TimeValue& day, const TimeValue& month);

// From one day to another of a month, both read from group 1 of their text
// ("july 13-15", "13.-15. juli", "13-15 de julio", "entre el 13 y el 15 de
// julio", "dal 3 al 5 marzo"), or each with its own month ("13 julio - 15
// agosto"), or given as ordinals, ends included. Where a word comes before
// the first day ("vom 13. bis 15. juli"), `days_of_month_span_after_word`
// reads the days from the second and fourth texts.
struct DaysOfMonthSpan {
    bool word_first = false;
    GrammarResult<Dimension> operator()(const Time& month, const Text& from, const Text&, const Text& to) const {
        return in_one_month(from, to, *month, true);
    }
    GrammarResult<Dimension> operator()(const Text& from, const Text&, const Text& to, const Time& month) const {
        return in_one_month(from, to, *month, false);
    }
    GrammarResult<Dimension> operator()(const Text& a, const Text& b, const Text& c, const Text& d,
                                        const Time& month) const {
        return word_first ? in_one_month(b, d, *month, false) : in_one_month(a, c, *month, false);
    }
    GrammarResult<Dimension> operator()(const Text&, const Text& from, const Text&, const Text& to, const Text&,
                                        const Time& month) const {
        return in_one_month(from, to, *month, false);
    }
    GrammarResult<Dimension> operator()(const Text& from, const Time& from_month, const Text& to,
                                        const Time& to_month) const {
        return of(from, *from_month, to, *to_month);
    }
    GrammarResult<Dimension> operator()(const Text&, const Ord& from, const Text&, const Ord& to,
                                        const Time& month) const;
    // With a word before the first day and a weekday before the second
    // ("dal 3 - lunedì 5 marzo"), or each day with its own month ("dal 3
    // marzo al 5 aprile").
    GrammarResult<Dimension> operator()(const Text&, const Text& from, const Text&, const Time&, const Text& to,
                                        const Time& month) const {
        return in_one_month(from, to, *month, false);
    }
    GrammarResult<Dimension> operator()(const Text&, const Text& from, const Time& from_month, const Text&,
                                        const Text& to, const Time& to_month) const {
        return of(from, *from_month, to, *to_month);
    }
    static GrammarResult<Dimension> of(const Text& from, const TimeValue& from_month, const Text& to,
                                       const TimeValue& to_month);
    // The month said once, before the days (`month_first`, "September 28
    // to 3") or after them ("du 28 au 3 septembre"): a first day later in
    // the month than the last is of the month before the one said after
    // the days, and the last day of the month after the one said before
    // them.
    static GrammarResult<Dimension> in_one_month(const Text& from, const Text& to, const TimeValue& month,
                                                 bool month_first);
};
inline constexpr DaysOfMonthSpan days_of_month_span{};
inline constexpr DaysOfMonthSpan days_of_month_span_after_word{true};

// From now on for a duration ("within 2 hours").
struct WithinDuration {
    GrammarResult<Dimension> operator()(const Text&, const Dur& d) const;
    GrammarResult<Dimension> operator()(const Dur& d, const Text& w) const { return (*this)(w, d); }
};
inline constexpr WithinDuration within_duration{};

// From now up to a time ("by monday"), the time included when asked ("by
// the end of march").
struct FromNowUntil {
    bool inclusive;
    GrammarResult<Dimension> operator()(const Text&, const Time& t) const;
    GrammarResult<Dimension> operator()(const Time& t, const Text& w) const { return (*this)(w, t); }
    GrammarResult<Dimension> operator()(const Text& w, const Time& t, const Text&) const { return (*this)(w, t); }
};
inline FromNowUntil from_now_until(bool inclusive) { return {inclusive}; }

// From now up to a time, the time included when it is a day or longer
// ("금요일까지": through Friday) and excluded when it is a time of day
// ("3시까지": up to 3).
struct FromNowThroughDays {
    GrammarResult<Dimension> operator()(const Time& t, const Text&) const;
};
inline constexpr FromNowThroughDays from_now_through_days{};

}  // namespace grammar::produce

namespace grammar {

// Twelve o'clock said of the evening or the night is midnight ("12 Uhr
// nachts", "tonight at 12"): the clock time at hour 24, which on a day is
// the midnight that ends it, its minutes and seconds kept; any other clock
// time as it is.
GrammarResult<TimeValue> twelve_as_midnight(const TimeValue& clock);

// Whether the time names a time of every day and no day: a clock time, a
// part of the day, or a span or an intersection of clock times.
bool recurs_daily(const TimeValue& t) noexcept;

// A time of day said with a part of the day, in either order ("afternoon
// 7:00", "7:30 in the evening", "tomorrow night at 2"). An hour that may be
// on either half of the day goes on the half the part names (digits a
// language reads on the 24-hour clock are read again on the 12-hour clock
// first), and the time is on the part's day, also just past the part's own
// hours: seven in the afternoon is 19:00 where the afternoon ends at 19:00.
// Twelve of the morning is the noon that ends it; twelve of the evening or
// the night the midnight that ends the part's day, and the small hours of a
// night are on the day after it. The hours a part holds with its clock time:
// the morning 0 to 12, the afternoon 12 to 21, the evening 16 to 24, the
// night 18 to 5; any other time of day with the part ("3 in the evening") is
// refused, so that neither is reported as if the other were not said. A
// part of the day in no such form (a meal, "during work") and a value that
// is no time of day are intersected as they are. A latent clock time is read
// only as a whole hour beside a confirmed part. The time keeps the form of
// the time of day as said, read on the 12-hour clock where it may be.
GrammarResult<TimeValue> time_in_part_of_day(const TimeValue& part, const TimeValue& clock);
// A clock time intersected with a day said after it ("at 5 tomorrow", "alle 5
// domani"): a part of the day after them places the clock time in its half
// of the day, as it would right beside it (time_in_part_of_day).
bool is_clock_said_on_a_day(const TimeValue& t);

}  // namespace grammar

namespace grammar::produce {

// time_in_part_of_day as productions: the part first ("afternoon 7:00",
// "la tarde a las 7"), or the time of day first ("7:00 in the afternoon",
// "8 dans la soirée"). Said first, the time of day is whole: the value is
// in no form, so that no minutes nor "pm" are read onto it past its part;
// said after its part it keeps its form, so that a range's end is read on
// the same half of the day ("午後 1 時 から 4 時").
struct PartThenClock {
    GrammarResult<Dimension> operator()(const Time& part, const Time& clock) const {
        return as_time_value(time_in_part_of_day(*part, *clock));
    }
    GrammarResult<Dimension> operator()(const Time& part, const Text&, const Time& clock) const {
        return (*this)(part, clock);
    }
};
inline constexpr PartThenClock part_then_clock{};
struct ClockThenPart {
    GrammarResult<Dimension> operator()(const Time& clock, const Time& part) const;
    GrammarResult<Dimension> operator()(const Time& clock, const Text&, const Time& part) const {
        return (*this)(clock, part);
    }
};
inline constexpr ClockThenPart clock_then_part{};

// The two rules of a clock time with a part of the day beside it, read by
// time_in_part_of_day: "<part-of-day> <time-of-day>" (the clock time
// confirmed: "l'après-midi à 7") and "<time-of-day> <part-of-day>" (the part
// confirmed: "8 dans la soirée"), `between` the words a language says
// between the clock time and the part after it (none when empty: "de|en").
GrammarResult<void> add_clock_with_part_of_day(RuleSetBuilder& b, std::string_view between = {});

}  // namespace grammar::produce
