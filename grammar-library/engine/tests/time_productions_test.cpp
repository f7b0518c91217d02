/*
 * Runs the date-and-time productions through one small grammar and checks what whole sentences
 * come to at a fixed moment. time_kit_grammar ties the productions to phrases, and time_grammar
 * keeps the single built rule set that the tests share. In the table tests, expect_readings sends
 * each row through time_readings, which parses the sentence and resolves its stash in UTC, then
 * looks for the wanted text among the results. Other tests read unresolved values from
 * apply_rules, or call productions and predicates directly, to check what the resolved text leaves
 * out, such as forms and report modes. Because the grammar is shared, a rule added for one test
 * can give new readings to the sentences of another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine_support.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/rule.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/resolve.hpp"
#include "grammar/testing/stash_readings.hpp"
#include "grammar/engine/twelve_hour_clock.hpp"
#include "vokra/common/try.hpp"

namespace grammar {
namespace {

using engine_test::kDetailed;

// Wednesday 10 January 2024 and Friday 10 January 2025, 08:00 UTC; and
// 13:00 on the first.
constexpr std::int64_t k2024 = 1704873600;
constexpr std::int64_t k2024_1pm = k2024 + 5 * 3600;
constexpr std::int64_t k2025 = 1736496000;

// The index counts from 0, so 3 is the fourth Thursday: in November 2024 the Thursdays are 7, 14,
// 21 and 28, and the 28th is taken. Shared by "thanksgiving" and "black friday", which must move
// together.
constexpr YearlyDay kThanksgiving = nth_weekday_of_month(kThursday, 3, 11);

// A small grammar of the date-and-time kit alone.
RuleSet time_kit_grammar() {
    RuleSetBuilder b(kDetailed, {});
    // A rule the builder refuses is reported with its error text, but the build goes on, so one
    // bad pattern doesn't hide the next.
    const auto add = [](GrammarResult<void> r) { EXPECT_TRUE(r) << (r ? "" : r.error().display()); };
    add(b.rule("ordinal (digits)").text(R"((\d)(?:st|nd|rd|th))").produce(produce::digit_ordinal));
    add(b.rule("christmas").text("christmas").produce(produce::yearly(fixed_date(12, 25))));
    // The ordinal less 5 gives the Sunday counted from Christmas: "4th" is -1, the last Sunday
    // before it, and "1st" is -4. With 25 December 2024 on a Wednesday these are 22 and 1
    // December.
    add(b.rule("nth sunday of advent").ordinal().text("sunday of advent").produce(
        produce::ordinal_weekday_after(kSunday, 5, fixed_date(12, 25))));
    // holiday, unlike yearly, gives the value the Celebration form; days_from_easter(0) alone has
    // an Empty one. The offsets are in days: -2 is the Friday before, and 49 is seven weeks on, so
    // 20 April 2025 leads to 8 June.
    add(b.rule("easter").text("easter").produce(produce::holiday(days_from_easter(0))));
    add(b.rule("good friday").text("good friday").produce(produce::holiday(days_from_easter(-2))));
    add(b.rule("pentecost").text("pentecost").produce(produce::holiday(days_from_easter(49))));
    add(b.rule("thanksgiving").text("thanksgiving").produce(produce::yearly(kThanksgiving)));
    add(b.rule("black friday").text("black friday").produce(produce::days_after(kThanksgiving, 1)));
    // Index 2 is the third Sunday. June 2025 starts on a Sunday, which counts as index 0, so the
    // days are 1, 8 and 15 and the answer is the 15th.
    add(b.rule("fathers day").text("fathers day").produce(produce::yearly(nth_weekday_of_month(kSunday, 2, 6))));
    add(b.rule("memorial day").text("memorial day").produce(produce::yearly(last_weekday_of_month(kMonday, 5))));
    // The bound is exclusive: below 13 puts 12 itself on the 12-hour clock, while the "hh:mm" rule
    // stops below 12 and so reads 12:30 as half past noon.
    add(b.rule("hour (12-hour up to 12)").text(R"((\d\d?) o'clock)").produce(
        [](const produce::Text& m) -> GrammarResult<Dimension> {
            // Returns the error from the lambda when the digits can't be read, which is why its
            // return type is spelled out as a GrammarResult.
            VOKRA_TRY_ASSIGN(const std::uint32_t h, read_uint32(m.text(1)));
            return as_time_value(make_hour(h, twelve_hour_below(13).is_12_hour(h)));
        }));
    add(b.rule("hh:mm (12-hour below 12)").text(R"((\d\d?):(\d\d))").produce(produce::hour_minute(twelve_hour_below(12))));
    add(b.rule("hhhmm (24-hour)").text(R"((\d\d?)h(\d\d))").produce(produce::hour_minute(kTwentyFourHourClock)));
    // The first group gives back a digit when it must: "0715" splits into 07 and 15, "715" into 7
    // and 15. The same production serves the next rule, where a time already read takes the place
    // of the digits. Its "a" is the captured letter that means the morning half.
    add(b.rule("hhmm am|pm").text(R"((\d\d?)(\d\d))").text("([ap])m").produce(produce::in_half_of_day("a")));
    add(b.rule("<time-of-day> am|pm").time(pred::form_is(FormKind::TimeOfDay)).text("([ap])m").produce(
        produce::in_half_of_day("a")));
    add(b.rule("noon").text("noon").produce(produce::fixed_hour(12)));
    // Twelve is made as a 12-hour time and then turned into hour 24, the end of the day and not
    // its start. Minutes rely on that: a quarter before is 23:45 of the same day, a quarter past
    // is 00:15 of the next.
    add(b.rule("twelve at night").text("twelve at night").produce([](const produce::Text&) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const TimeValue twelve, make_hour(12, true));
        return as_time_value(twelve_as_midnight(twelve));
    }));
    add(b.rule("quarter").text("quarter").produce(produce::relative_minutes(15)));
    add(b.rule("<minutes> to <hour>").relative_minute().text("to").time(pred::is_hour).produce(
        produce::hour_minus_minutes));
    add(b.rule("<minutes> past <hour>").relative_minute().text("past").time(pred::is_hour).produce(
        produce::hour_plus_minutes));
    // The same production as "<minutes> to <hour>" with its arguments the other way round; it
    // accepts both orders. Here the minutes are also read on the hour's own clock.
    add(b.rule("<hour> minus <minutes>").time(pred::is_hour).text("minus").relative_minute().produce(
        produce::hour_minus_minutes.on_hour_clock()));
    // Both ends are limited to times of day because the production settles them on one clock:
    // beside "17h00", "3 o'clock" is 03:00, though alone at 08:00 it would be 15:00.
    add(b.rule("from <time-of-day> to <time-of-day>")
            .text("from")
            .time(pred::form_is(FormKind::TimeOfDay))
            .text("to")
            .time(pred::form_is(FormKind::TimeOfDay))
            .produce(produce::time_of_day_span(false)));
    add(b.rule("july").text("july").produce([](const produce::Text&) { return as_time_value(make_month(7)); }));
    add(b.rule("<ordinal> week-end of <month>").ordinal().text("week-end of").time().produce(produce::nth_week_end_of));
    add(b.rule("last week-end of <month>").text("last week-end of").time().produce(produce::last_week_end_of));
    add(b.rule("half <hour>").text("half").time(pred::is_hour).produce(produce::hour_and_fixed_minutes(30)));
    add(b.rule("september").text("september").produce([](const produce::Text&) { return as_time_value(make_month(9)); }));
    add(b.rule("tomorrow").text("tomorrow").produce(produce::relative_cycle(Grain::Day, 1)));
    // The end hour is smaller than the start, so the span crosses midnight, from 18:00 to 05:00
    // the next day. The "<day> night" rule repeats these two hours and has to be kept in step.
    add(b.rule("night").text("night").produce(produce::hours(18, 5, Form::part_of_day(PartOfDayForm::Night), true)));
    // The left side must not be a night, so two nights in a row don't join here. night_of sets the
    // start on the evening of the named day, where a plain intersection would keep that day's
    // small hours.
    add(b.rule("<day> night").time(pred::is_not_night).time(pred::is_night).produce(produce::night_of(18, 5)));
    add(b.rule("after <time>").text("after").time().produce(produce::after));
    add(b.rule("<month> until <month>").time().text("until").time().produce(produce::span(false)));
    // The first argument is the distance in days from the reference day, the next two are the
    // hours: 1, 4, 12 is tomorrow from 04:00 to 12:00.
    add(b.rule("tomorrow morning").text("tomorrow morning").produce(
        produce::hours_on_day(1, 4, 12, PartOfDayForm::Morning)));
    // Four digits are required here, with no optional first one. latent() marks the value, and the
    // mark shows in the resolved text as "latent: true".
    add(b.rule("military hhmm").text(R"(military (\d\d)(\d\d))").produce(
        produce::hour_minute(kTwentyFourHourClock).latent()));
    // Negative minutes count back from the hour, so "halb noon" is 11:30, where "half" with +30
    // goes forward. on_hour_clock keeps the result in the hour's own half of the day, so it can't
    // come out as 23:30.
    add(b.rule("halb <hour>").text("halb").time(pred::is_hour).produce(
        produce::hour_and_fixed_minutes(-30).on_hour_clock()));
    add(b.rule("week (cycle)").text("week").produce(
        [](const produce::Text&) -> GrammarResult<Dimension> { return Dimension(CycleValue{false, Grain::Week}); }));
    add(b.rule("day (cycle)").text("day").produce(
        [](const produce::Text&) -> GrammarResult<Dimension> { return Dimension(CycleValue{false, Grain::Day}); }));
    add(b.rule("last <cycle> of the <cycle>").text("last").cycle().text("of the").cycle().produce(produce::last_of));
    // Takes two ordinals and one month. The "dd <month> - dd <month>" rule gives the same
    // production two days in digits, each with its own month. The last day is held whole in both.
    add(b.rule("from <ordinal> to <ordinal> <month>")
            .text("from")
            .ordinal()
            .text("to")
            .ordinal()
            .time(pred::form_is(FormKind::Month))
            .produce(produce::days_of_month_span));
    // Looks back, not ahead, for its start: on 10 January 2025 "from easter on" begins on 31 March
    // 2024, since the Easter of 2025 is still to come.
    add(b.rule("from <time> on").text("from").time().text("on").produce(produce::since));
    add(b.rule("summer").text("summer").produce(produce::season(6, 21, 9, 23).as_part_of_year()));
    // never_alone makes the value latent and sets its report mode to NeverAlone, which
    // pred::not_never_alone then refuses.
    add(b.rule("coffee").text("coffee").produce(produce::hours(15, 17, Form{forms::Meal{}}, true).never_alone()));
    add(b.rule("solstice").text("solstice").produce(produce::holiday(fixed_date(6, 21)).never_alone()));
    const auto month = pred::form_is(FormKind::Month);
    add(b.rule("february").text("february").produce([](const produce::Text&) { return as_time_value(make_month(2)); }));
    add(b.rule("monday").text("monday").produce([](const produce::Text&) { return as_time_value(make_day_of_week(0)); }));
    add(b.rule("integer").text(R"((\d+))").produce(produce::digits));
    add(b.rule("beginning of <month>").text("beginning of").time(month).produce(produce::days_of_month(1, 5)));
    // kLastDay stands for whatever day the month ends on, so one rule serves February and July. In
    // 2024 the span runs from 25 February up to 1 March, with the 29th inside.
    add(b.rule("end of <month>").text("end of").time(month).produce(
        produce::days_of_month(25, produce::DaysOfMonth::kLastDay)));
    add(b.rule("weekdays").text("weekdays").produce(produce::weekdays(kMonday, kFriday)));
    // The hours bound the time and pick its half of the day: "3 o'clock" could be 03:00 or 15:00,
    // and only 15:00 lies between 12 and 21.
    add(b.rule("<time-of-day> in the afternoon")
            .time(pred::form_is(FormKind::TimeOfDay))
            .text("in the afternoon")
            .produce(produce::within_hours(12, 21)));
    add(b.rule("<weekday> of next week").time(pred::form_is(FormKind::DayOfWeek)).text("of next week").produce(
        produce::in_cycle_from_now(Grain::Week, 1)));
    // The days are read from the text groups and not from integer rules. The second pattern takes
    // in the dash and the spaces around it, so "30 july - 2 february" and "30 july-2 february"
    // both match.
    add(b.rule("dd <month> - dd <month>")
            .text(R"((\d\d?))")
            .time(month)
            .text(R"( *- *(\d\d?))")
            .time(month)
            .produce(produce::days_of_month_span));
    // Static storage keeps the table valid after this function returns, whatever the production
    // holds of it. The number is the divisor: "3 quarters" is 3 / 4 = 0.75.
    static constexpr NumberWord kParts[] = {{"third", 3}, {"quarter", 4}};
    // The plural "s" stays outside the group, so the captured word is "quarter" for "quarters" too
    // and matches its entry in the table.
    add(b.rule("fraction").integer().text("(third|quarter)s?").produce(produce::fraction(kParts)));
    // Days of the month: open after a day, at a time, and spans held to a
    // year written after them.
    const auto day_number = pred::integer_between(1, 31);
    add(b.rule("integer").text(R"((\d{1,4}))").produce(produce::digits_alone));
    add(b.rule("year").integer(pred::integer_between(1000, 2100)).produce(produce::year));
    // Covers two-digit years, so a bare "8" can also be read as a year. That is why "the 21 at 8"
    // needs a test of its own.
    add(b.rule("year (latent)").integer(pred::integer_between(0, 99)).produce(produce::latent_year));
    add(b.rule("the <day>").text("the").integer(day_number).produce(produce::day_of_month));
    // Opens at the start of the day: "after the 15" begins at 00:00 on the 15th. The "after
    // <time>" rule differs, beginning where a day or month ends.
    add(b.rule("after the <day>").text("after the").integer(day_number).produce(
        produce::open_interval(Bound::Start, Direction::After)));
    add(b.rule("the <day> at <time>").text("the").integer(day_number).text("at").time().produce(
        produce::day_of_month_at));
    // The second end must come round more often than once a year: a day of the month does, while
    // "july" does not and is refused. The year is the last time and applies to the whole span.
    add(b.rule("from <date> to <date> <year>")
            .text("from")
            .time(pred::form_is_not(FormKind::TimeOfDay))
            .text("to")
            .time(pred::period_finer_than(Grain::Year))
            .time(pred::form_is(FormKind::Year))
            .produce(produce::span(true)));
    // The dots are escaped, so this matches "p.m." and not "pm". Its production also moves 24-hour
    // digits to the 12-hour clock: "7h15 p.m." is 19:15.
    add(b.rule("<time-of-day> a.m.|p.m.").time(pred::form_is(FormKind::TimeOfDay)).text(R"(([ap])\.m\.)").produce(
        produce::in_written_half_of_day));
    // Shares the words "end of" with the month rule; the predicates tell them apart. is_one_day
    // lets "tomorrow" and "monday" through but not the bare number in "end of 3".
    add(b.rule("end of <day>").text("end of").time(pred::is_one_day).produce(
        produce::hours_of_day(17, 21, PartOfDayForm::Evening)));
    return std::move(b).build();
}

// Built on the first call and then reused by reference. A rule refused while building is therefore
// reported in whichever test happens to call this first.
const RuleSet& time_grammar() {
    static const RuleSet rules = time_kit_grammar();
    return rules;
}

// "span = value" texts of the stash values of a sentence, resolved at a
// moment.
std::vector<std::string> time_readings(std::string_view sentence, std::int64_t at) {
    // The moment is fixed in UTC with no offset, so the results don't depend on the machine's time
    // zone and the wanted texts can spell out "+00:00".
    const TimeContext context = *TimeContext::around(*Moment::from_instant(at, 0, TimeZone::utc()));
    return testing::stash_readings(time_grammar(), sentence, context);
}

// Wanted text of a whole day, from a date written "2024-03-31". It has to follow the printed form
// of a resolved value character for character.
std::string day(const char* date) { return std::string("Time(") + date + " 00:00:00 +00:00, Day, Exact, latent: false)"; }
// Takes the date and time down to the minute, as "2024-01-10 19:15", and adds the seconds itself.
std::string minute(const char* date_time) {
    return std::string("Time(") + date_time + ":00 +00:00, Minute, Exact, latent: false)";
}

struct TimeReadingCase {
    const char* sentence;
    std::int64_t at;
    std::string wanted;
};

// Passes when the wanted text is among the readings, so further readings of the same sentence do
// no harm. A reading that must be absent needs its own loop. A miss prints all the readings found,
// and the remaining rows still run.
void expect_readings(std::span<const TimeReadingCase> cases) {
    for (const TimeReadingCase& c : cases) {
        const auto got = time_readings(c.sentence, c.at);
        EXPECT_NE(std::find(got.begin(), got.end(), c.wanted), got.end())
            << c.sentence << ": wanted " << c.wanted << "; got " << ::testing::PrintToString(got);
    }
}

TEST(TimeProductions, YearlyDaysFallOnTheirDateOfEachYear) {
    // Both moments fall on 10 January, before all of these days, so the coming one belongs to the
    // same year as the moment.
    const TimeReadingCase cases[] = {
        // Easter Sunday was 31 March 2024 and is 20 April 2025.
        {"easter", k2024, "easter = " + day("2024-03-31")},
        {"easter", k2025, "easter = " + day("2025-04-20")},
        {"good friday", k2024, "good friday = " + day("2024-03-29")},
        {"pentecost", k2025, "pentecost = " + day("2025-06-08")},
        // The n-th weekday counts the month's first day when it is that
        // weekday: 1 June 2025 is a Sunday.
        {"fathers day", k2024, "fathers day = " + day("2024-06-16")},
        {"fathers day", k2025, "fathers day = " + day("2025-06-15")},
        {"thanksgiving", k2024, "thanksgiving = " + day("2024-11-28")},
        {"black friday", k2025, "black friday = " + day("2025-11-28")},
        {"memorial day", k2024, "memorial day = " + day("2024-05-27")},
        // Sundays counted from Christmas: 25 December 2024 is a Wednesday.
        {"1st sunday of advent", k2024, "1st sunday of advent = " + day("2024-12-01")},
        {"4th sunday of advent", k2024, "4th sunday of advent = " + day("2024-12-22")},
        {"christmas", k2025, "christmas = " + day("2025-12-25")},
    };
    expect_readings(cases);
}

TEST(TimeProductions, YearlyDaysKeepTheirFormUnlessMadeHolidays) {
    const struct {
        YearlyDay day;
        FormKind form;
    } cases[] = {
        {fixed_date(12, 25), FormKind::MonthDay},
        {kThanksgiving, FormKind::Empty},
        {last_weekday_of_month(kMonday, 5), FormKind::Empty},
        {days_from_easter(0), FormKind::Empty},
        {days_from_easter(1), FormKind::Cycle},
    };
    // Takes the values straight from the YearlyDay, with no parsing, to see the form before a
    // production changes it. Easter itself has an Empty form, while the day after it has that of a
    // cycle.
    for (const auto& c : cases) {
        const auto v = c.day.value();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->form.kind(), c.form);
    }
    for (const char* sentence : {"easter", "good friday"}) {
        auto stash = apply_rules(time_grammar(), sentence);
        ASSERT_TRUE(stash);
        // Must stop the test on failure, because the first value is read just below.
        ASSERT_EQ(stash->values().size(), 1u) << sentence;
        const auto* t = stash->values()[0].value.get_if<TimeValue>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->form.kind(), FormKind::Celebration) << sentence;
    }
}

TEST(TimeProductions, DaysOfTheMonthOpenAtATimeAndHeldToAYear) {
    const TimeReadingCase cases[] = {
        {"after the 15", k2024, "after the 15 = After(2024-01-15 00:00:00 +00:00, Exact, latent: false)"},
        {"the 15 at 9 o'clock", k2024, "the 15 at 9 o'clock = Time(2024-01-15 09:00:00 +00:00, Hour, Exact, latent: false)"},
        // The span of two days of the month is held to the year once.
        {"from the 15 to the 17 2025", k2024,
         "from the 15 to the 17 2025 = Between(2025-01-15 00:00:00 +00:00, 2025-01-18 00:00:00 +00:00, Exact, latent: "
         "false)"},
    };
    expect_readings(cases);
    // A bare number after "at" may be a year alone, but no time of the day
    // named before it: "the 21 at 8" is no 21st of 2008.
    for (const auto& r : time_readings("the 21 at 8", k2024)) {
        // A reading's text starts with the words it covers, so this prefix matches only one that
        // spans the whole sentence. Shorter ones, such as "the 21", are still allowed.
        EXPECT_FALSE(r.starts_with("the 21 at 8 = ")) << r;
    }
    // A month comes back once a year: no second end of a span held to a year.
    for (const auto& r : time_readings("from the 15 to july 2025", k2024)) {
        EXPECT_FALSE(r.starts_with("from the 15 to july 2025 = ")) << r;
    }
}

TEST(TimeProductions, ClockReadsTheHoursItSaysOnTheTwelveHourClock) {
    const Clock clock = twelve_hour_below(12);
    EXPECT_TRUE(clock.is_12_hour(11));
    EXPECT_FALSE(clock.is_12_hour(12));
    // These two clocks don't look at the hour: even 24 is 12-hour on the first, and even 0 is not
    // on the second. twelve_hour_below decides by its bound.
    EXPECT_TRUE(kTwelveHourClock.is_12_hour(24));
    EXPECT_FALSE(kTwentyFourHourClock.is_12_hour(0));
    // At 08:00, a 12-hour 7:15 is the coming evening; a 24-hour one the next
    // morning.
    const TimeReadingCase cases[] = {
        {"7:15", k2024, "7:15 = " + minute("2024-01-10 19:15")},
        {"7h15", k2024, "7h15 = " + minute("2024-01-11 07:15")},
        {"12:30", k2024, "12:30 = " + minute("2024-01-10 12:30")},
        // A half of the day fixes a 12-hour time, in digits or not; at 08:00
        // the morning's 7:15 has gone by, so it is the next morning's.
        {"0715 am", k2024, "0715 am = " + minute("2024-01-11 07:15")},
        {"7:15 am", k2024, "7:15 am = " + minute("2024-01-11 07:15")},
        {"7:15 pm", k2024, "7:15 pm = " + minute("2024-01-10 19:15")},
    };
    expect_readings(cases);
}

// A written half of the day re-reads 24-hour digits on the 12-hour clock;
// a word that narrows a day gives its hours on that day.
TEST(TimeProductions, WrittenHalvesOfTheDayAndTheHoursOfADay) {
    const TimeReadingCase cases[] = {
        {"7h15 p.m.", k2024, "7h15 p.m. = " + minute("2024-01-10 19:15")},
        {"7h15 a.m.", k2024, "7h15 a.m. = " + minute("2024-01-11 07:15")},
        {"7:15 p.m.", k2024, "7:15 p.m. = " + minute("2024-01-10 19:15")},
        {"end of tomorrow", k2024,
         "end of tomorrow = Between(2024-01-11 17:00:00 +00:00, 2024-01-11 21:00:00 +00:00, Exact, latent: false)"},
        {"end of monday", k2024,
         "end of monday = Between(2024-01-15 17:00:00 +00:00, 2024-01-15 21:00:00 +00:00, Exact, latent: false)"},
    };
    expect_readings(cases);
    // A bare number is no day to narrow.
    for (const auto& r : time_readings("end of 3", k2024)) EXPECT_FALSE(r.starts_with("end of")) << r;
}

TEST(TimeProductions, MinutesCountFromTheirHour) {
    // The same phrase is tried at 08:00 and at 13:00. By 13:00 that day's 11:45 has gone by, so
    // the answer moves to the next day's 11:45 and not to 23:45 that evening.
    const TimeReadingCase cases[] = {
        {"quarter to noon", k2024, "quarter to noon = " + minute("2024-01-10 11:45")},
        {"quarter past noon", k2024, "quarter past noon = " + minute("2024-01-10 12:15")},
        {"half 9 o'clock", k2024, "half 9 o'clock = " + minute("2024-01-10 09:30")},
        // Noon said by its word stays in its half with minutes before or
        // after it, whichever clock the rule reads them on: never 23:45.
        {"quarter to noon", k2024_1pm, "quarter to noon = " + minute("2024-01-11 11:45")},
        {"noon minus quarter", k2024_1pm, "noon minus quarter = " + minute("2024-01-11 11:45")},
        // Twelve at night is the midnight that ends the day (hour 24): the
        // minutes before it are that day's last, those after it the next
        // day's first.
        {"quarter to twelve at night", k2024, "quarter to twelve at night = " + minute("2024-01-10 23:45")},
        {"twelve at night minus quarter", k2024, "twelve at night minus quarter = " + minute("2024-01-10 23:45")},
        {"quarter past twelve at night", k2024, "quarter past twelve at night = " + minute("2024-01-11 00:15")},
    };
    expect_readings(cases);
}

TEST(TimeProductions, TimesOfDaySpanOnOneClock) {
    // At 08:00 "3 o'clock" alone is 15:00; paired with "17h00" it is read on
    // the 24-hour clock.
    const TimeReadingCase cases[] = {
        {"from 3 o'clock to 17h00", k2024,
         "from 3 o'clock to 17h00 = Between(2024-01-10 03:00:00 +00:00, 2024-01-10 17:00:00 +00:00, Exact, "
         "latent: false)"},
        {"3 o'clock", k2024, "3 o'clock = Time(2024-01-10 15:00:00 +00:00, Hour, Exact, latent: false)"},
    };
    expect_readings(cases);
}

TEST(TimeProductions, TheNightOfADayStartsOnItsEvening) {
    // Intersected with the day the night would be its small hours.
    const TimeReadingCase cases[] = {
        {"tomorrow night", k2024,
         "tomorrow night = Between(2024-01-11 18:00:00 +00:00, 2024-01-12 05:00:00 +00:00, Exact, latent: false)"},
    };
    expect_readings(cases);
}

TEST(TimeProductions, AfterADayOrMonthStartsAtItsEndAndAfterAnHourAtTheHour) {
    // A day or month is over before "after" begins, so "after july" starts on 1 August. An hour
    // counts as a point, so "after 3 o'clock" starts at 15:00 and not at 16:00.
    const TimeReadingCase cases[] = {
        {"after july", k2024, "after july = After(2024-08-01 00:00:00 +00:00, Exact, latent: false)"},
        {"after tomorrow", k2024, "after tomorrow = After(2024-01-12 00:00:00 +00:00, Exact, latent: false)"},
        {"after 3 o'clock", k2024, "after 3 o'clock = After(2024-01-10 15:00:00 +00:00, Exact, latent: false)"},
    };
    expect_readings(cases);
}

TEST(TimeProductions, AClosedRangeOfMonthsHoldsItsLastMonth) {
    // The end of a Between is exclusive: 1 October keeps the whole of September. Times of day get
    // no such extension, and 17h00 ends the span at 17:00 sharp.
    const TimeReadingCase cases[] = {
        {"july until september", k2024,
         "july until september = Between(2024-07-01 00:00:00 +00:00, 2024-10-01 00:00:00 +00:00, Exact, latent: false)"},
        // Hours keep an open end.
        {"from 3 o'clock to 17h00", k2024,
         "from 3 o'clock to 17h00 = Between(2024-01-10 03:00:00 +00:00, 2024-01-10 17:00:00 +00:00, Exact, "
         "latent: false)"},
    };
    expect_readings(cases);
}

TEST(TimeProductions, WeekEndsOfAMonthRunFromFridayEveningToMonday) {
    // July 2024 starts on a Monday and ends on a Wednesday.
    const TimeReadingCase cases[] = {
        {"1st week-end of july", k2024,
         "1st week-end of july = Between(2024-07-05 18:00:00 +00:00, 2024-07-08 00:00:00 +00:00, Exact, "
         "latent: false)"},
        {"last week-end of july", k2024,
         "last week-end of july = Between(2024-07-26 18:00:00 +00:00, 2024-07-29 00:00:00 +00:00, Exact, "
         "latent: false)"},
    };
    expect_readings(cases);
}

TEST(TimeProductions, PartsOfMonthsAndWeeksKeepTheirLastDayWhole) {
    // Four days after Wednesday the 10th is Sunday the 14th, the last day of its week, when next
    // week's Monday is only a day away.
    const std::int64_t sunday = k2024 + 4 * 86400;
    // The second date is the day after the last one included, so the first five days of February
    // are written "2024-02-01" to "2024-02-06".
    const auto between = [](const char* from, const char* to) {
        return std::string("Between(") + from + " 00:00:00 +00:00, " + to + " 00:00:00 +00:00, Exact, latent: false)";
    };
    const TimeReadingCase cases[] = {
        {"beginning of february", k2024, "beginning of february = " + between("2024-02-01", "2024-02-06")},
        // The last day of the month, whatever its number.
        {"end of february", k2024, "end of february = " + between("2024-02-25", "2024-03-01")},
        {"end of july", k2024, "end of july = " + between("2024-07-25", "2024-08-01")},
        {"weekdays", k2024, "weekdays = " + between("2024-01-08", "2024-01-13")},
        // Each end with its own month, across the year end; the one under
        // way at the reference moment.
        {"30 july - 2 february", k2024, "30 july - 2 february = " + between("2023-07-30", "2024-02-03")},
        // The weekday inside next week: on a Sunday, the next day.
        {"monday of next week", k2024, "monday of next week = " + day("2024-01-15")},
        {"monday of next week", sunday, "monday of next week = " + day("2024-01-15")},
        {"3 o'clock in the afternoon", k2024,
         "3 o'clock in the afternoon = Time(2024-01-10 15:00:00 +00:00, Hour, Exact, latent: false)"},
        {"3 quarters", k2024, "3 quarters = Float(0.75)"},
        {"2 thirds", k2024, "2 thirds = Float(0.6666666666666666)"},
    };
    expect_readings(cases);
}

TEST(TimeProductions, HoursOfAnotherDayAndLatentDigits) {
    const TimeReadingCase cases[] = {
        {"tomorrow morning", k2024,
         "tomorrow morning = Between(2024-01-11 04:00:00 +00:00, 2024-01-11 12:00:00 +00:00, Exact, latent: false)"},
        // Four digits on the 24-hour clock: 07:15 has passed at 08:00.
        {"military 0715", k2024, "military 0715 = Time(2024-01-11 07:15:00 +00:00, Minute, Exact, latent: true)"},
    };
    expect_readings(cases);
}

TEST(TimeProductions, AQualifiedDurationStartsNoSum) {
    // The productions are called directly, with a blank word and a blank node, as only the amount
    // and its marks are checked.
    const produce::Text word{};
    DurationAmount two_hours;
    two_hours.period = Period(Grain::Hour, 2);
    const NodeRef node{};
    const produce::Dur d{two_hours, node};
    // introduced accepts its word before or after the duration, and both orders are tried. as()
    // changes only the precision; the two hours must come out unchanged, with prefixed set.
    for (const auto& [made, precision] :
         {std::pair{produce::introduced(word, d), Precision::Exact},
          std::pair{produce::introduced.as(Precision::Approximate)(d, word), Precision::Approximate}}) {
        ASSERT_TRUE(made);
        const auto* v = made->get_if<DurationAmount>();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->prefixed);
        EXPECT_EQ(v->precision, precision);
        EXPECT_EQ(v->period, two_hours.period);
    }
}

TEST(TimeProductions, HourFractionsAreWholeHoursPlusTheFraction) {
    const NumberPayload cases_true[] = {FloatValue{3.5}, FloatValue{23.5}, FloatValue{1.5}};
    // Each value fails for its own reason: 0.5 has no whole hour, 24.5 is past the end of the day,
    // 3.25 has the wrong fraction, and the integer 3 has none. Halves and quarters are exact in
    // binary, so the sums lose nothing.
    const NumberPayload cases_false[] = {FloatValue{0.5}, FloatValue{24.5}, FloatValue{3.25}, IntegerValue{3}};
    for (const auto& n : cases_true) EXPECT_TRUE(pred::hour_and_half(n)) << number_as_float(n);
    for (const auto& n : cases_false) EXPECT_FALSE(pred::hour_and_half(n)) << number_as_float(n);
    EXPECT_TRUE(pred::hour_and_quarter(FloatValue{3.25}));
}

TEST(TimeProductions, ArgumentOrdersOfTheDayAndCycleProductions) {
    const TimeReadingCase cases[] = {
        // The minutes before an hour keep the hour's clock: at 13:00 noon's
        // half hour before is the next morning's 11:30, not tonight's.
        {"halb noon", k2024_1pm, "halb noon = " + minute("2024-01-11 11:30")},
        // The last day of the current week, Wednesday 10 January 2024.
        {"last day of the week", k2024, "last day of the week = " + day("2024-01-14")},
        {"from 3rd to 5th july", k2024,
         "from 3rd to 5th july = Between(2024-07-03 00:00:00 +00:00, 2024-07-06 00:00:00 +00:00, Exact, latent: false)"},
        {"from easter on", k2025, "from easter on = After(2024-03-31 00:00:00 +00:00, Exact, latent: false)"},
    };
    expect_readings(cases);
}

TEST(TimeProductions, PartsOfTheYearAndValuesNeverReportedAlone) {
    // Uses EXPECT because ASSERT can't be used in a function that returns a value. The TimeValue
    // is returned as a copy, since the stash it comes from ends with the call.
    const auto only_value = [](std::string_view sentence) {
        auto stash = apply_rules(time_grammar(), sentence);
        EXPECT_TRUE(stash);
        EXPECT_EQ(stash->values().size(), 1u) << sentence;
        return *stash->values()[0].value.get_if<TimeValue>();
    };
    EXPECT_EQ(only_value("summer").form.kind(), FormKind::PartOfYear);
    for (const char* s : {"coffee", "solstice"}) {
        const TimeValue v = only_value(s);
        EXPECT_TRUE(v.latent) << s;
        EXPECT_EQ(v.report_mode, ReportMode::NeverAlone) << s;
        EXPECT_FALSE(pred::not_never_alone(v)) << s;
    }
    EXPECT_TRUE(pred::not_never_alone(only_value("summer")));
    EXPECT_EQ(only_value("solstice").form.kind(), FormKind::Celebration);

    // cycle_form_of wants both a cycle and the right grain, so the named month March is refused
    // even when months are asked for. cycle_grain_is takes a set of grains and tests a CycleValue,
    // not a time.
    EXPECT_TRUE(pred::cycle_form_of(Grain::Week)(make_cycle(Grain::Week)));
    EXPECT_FALSE(pred::cycle_form_of(Grain::Week)(make_cycle(Grain::Day)));
    EXPECT_FALSE(pred::cycle_form_of(Grain::Month)(*make_month(3)));
    const auto week_or_day = pred::cycle_grain_is({Grain::Week, Grain::Day});
    EXPECT_TRUE(week_or_day(CycleValue{false, Grain::Day}));
    EXPECT_FALSE(week_or_day(CycleValue{false, Grain::Month}));
}

}  // namespace
}  // namespace grammar
