/*
 * Checks the functions that build times and durations: which arguments they accept, and what form,
 * grain, period, direction and precision the results carry. The atomic constructors return a value
 * or an error, and the combinators join, span, count or shift finished values, so the later tests
 * build their operands with the constructors tested first. Two kinds of refusal are kept apart: a
 * rule error, which reads as invalid rule, and an error with a message of its own. Nothing is
 * resolved against a reference time here; can_hold() and the constraint's own fields are examined
 * instead.
 */
#include <gtest/gtest.h>

#include "grammar/time_constraints.hpp"
#include "grammar/time_values.hpp"

namespace grammar {
namespace {

TEST(AtomicConstructors, AcceptAndRefuseByRange) {
    struct Case {
        const char* what;
        GrammarResult<TimeValue> value;
        bool accepted;
    };
    // Day limits go by the longest the month can be: 29 February is accepted, even with the year
    // 2019, while 30 February and 31 April are refused. Whether the date exists in its year shows
    // only at resolution. Hour 24 is accepted, also with minutes up to 24:59, and seconds stop at
    // 59.
    const Case cases[] = {
        {"second 59", make_second(59), true},
        {"second 60", make_second(60), false},
        {"hour 24", make_hour(24, false), true},
        {"hour 25", make_hour(25, true), false},
        {"24:59", make_hour_minute(24, 59, false), true},
        {"minute 60", make_hour_minute(10, 60, false), false},
        {"hour 25 with minutes", make_hour_minute(25, 0, false), false},
        {"23:59:59", make_hour_minute_second(23, 59, 59, false), true},
        {"second 60 of a time", make_hour_minute_second(23, 59, 60, false), false},
        {"month 12", make_month(12), true},
        {"month 0", make_month(0), false},
        {"month 13", make_month(13), false},
        {"day 31", make_day_of_month(31), true},
        {"day 0", make_day_of_month(0), false},
        {"day 32", make_day_of_month(32), false},
        {"29 February", make_month_day(2, 29), true},
        {"31 December", make_month_day(12, 31), true},
        {"31 January", make_month_day(1, 31), true},
        {"30 February", make_month_day(2, 30), false},
        {"31 April", make_month_day(4, 31), false},
        {"31 June", make_month_day(6, 31), false},
        {"31 September", make_month_day(9, 31), false},
        {"31 November", make_month_day(11, 31), false},
        {"31 October", make_month_day(10, 31), true},
        {"0 March", make_month_day(3, 0), false},
        {"13/1", make_month_day(13, 1), false},
        {"29 February 2019", make_year_month_day(2019, 2, 29), true},
        {"31 April 2019", make_year_month_day(2019, 4, 31), false},
        {"Sunday", make_day_of_week(6), true},
        {"weekday 7", make_day_of_week(7), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.has_value(), c.accepted) << c.what;
        if (c.value) {
            EXPECT_FALSE(c.value->direction) << c.what;
            EXPECT_EQ(c.value->precision, Precision::Exact) << c.what;
            EXPECT_FALSE(c.value->latent) << c.what;
            EXPECT_EQ(c.value->report_mode, ReportMode::Normal) << c.what;
        } else {
            EXPECT_TRUE(c.value.error().is_rule_error()) << c.what;
            EXPECT_EQ(c.value.error().display(), "invalid rule");
        }
    }
}

TEST(AtomicConstructors, FormsAndGrains) {
    struct Case {
        TimeValue value;
        const char* form;
        Grain grain;
        Grain period;
    };
    // Years from 0 to 99 are widened, turning at 50: 49 becomes 2049, 50 becomes 1950 and 0
    // becomes 2000. From 100 up, and below zero, the year is kept, so -3 stays -3.
    // make_year_month_day widens too, and its form shows the widened year. A time with seconds has
    // Minute as its period, although hours and minutes have Day. A bare second leaves the form
    // Empty.
    const Case cases[] = {
        {*make_second(5), "Empty", Grain::Second, Grain::Minute},
        {*make_hour(5, true), "TimeOfDay(Hour { full_hour: 5, is_12_clock: true })", Grain::Hour,
         Grain::Day},
        {*make_hour_minute(17, 45, false),
         "TimeOfDay(HourMinute { full_hour: 17, minute: 45, is_12_clock: false })", Grain::Minute,
         Grain::Day},
        {*make_hour_minute_second(1, 2, 3, true),
         "TimeOfDay(HourMinuteSecond { full_hour: 1, minute: 2, second: 3, is_12_clock: true })",
         Grain::Second, Grain::Minute},
        {*make_month(3), "Month(3)", Grain::Month, Grain::Year},
        {*make_day_of_month(14), "DayOfMonth", Grain::Day, Grain::Month},
        {*make_month_day(3, 14), "MonthDay(Some(MonthDayForm { month: 3, day_of_month: 14 }))",
         Grain::Day, Grain::Year},
        {*make_year_month_day(19, 3, 14),
         "YearMonthDay(Some(YearMonthDayForm { year: 2019, month: 3, day_of_month: 14 }))",
         Grain::Day, Grain::Year},
        {*make_year_month_day(75, 3, 14),
         "YearMonthDay(Some(YearMonthDayForm { year: 1975, month: 3, day_of_month: 14 }))",
         Grain::Day, Grain::Year},
        {*make_year_month_day(-3, 3, 14),
         "YearMonthDay(Some(YearMonthDayForm { year: -3, month: 3, day_of_month: 14 }))",
         Grain::Day, Grain::Year},
        {make_year(49), "Year(2049)", Grain::Year, Grain::Year},
        {make_year(50), "Year(1950)", Grain::Year, Grain::Year},
        {make_year(0), "Year(2000)", Grain::Year, Grain::Year},
        {make_year(100), "Year(100)", Grain::Year, Grain::Year},
        {make_year(2024), "Year(2024)", Grain::Year, Grain::Year},
        {*make_day_of_week(0), "DayOfWeek { not_immediate: true }", Grain::Day, Grain::Week},
        {make_cycle(Grain::Quarter), "Cycle(Quarter)", Grain::Quarter, Grain::Quarter},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(debug_text(c.value.form), c.form);
        EXPECT_EQ(time_node_payload(c.value), c.grain) << c.form;
        EXPECT_EQ(c.value.constraint->period_grain(), c.period) << c.form;
    }
}

TEST(HourRelativeMinutes, MinutesBeforeTheHourGoBackOneHour) {
    struct Case {
        std::uint32_t hour;
        std::int32_t relative;
        bool is_12_clock;
        const char* form;
    };
    // A negative count borrows an hour: 5 with -10 gives hour 4 and 60 - 10 = 50 minutes. Hour 0
    // goes back to 23 on both clocks, and the clock flag is kept as given. Hour 1 depends on the
    // clock: 12:45 on the 12-hour one, 0:45 on the other.
    const Case cases[] = {
        {0, -15, false, "TimeOfDay(HourMinute { full_hour: 23, minute: 45, is_12_clock: false })"},
        {0, -15, true, "TimeOfDay(HourMinute { full_hour: 23, minute: 45, is_12_clock: true })"},
        {1, -15, true, "TimeOfDay(HourMinute { full_hour: 12, minute: 45, is_12_clock: true })"},
        {1, -15, false, "TimeOfDay(HourMinute { full_hour: 0, minute: 45, is_12_clock: false })"},
        {5, 30, false, "TimeOfDay(HourMinute { full_hour: 5, minute: 30, is_12_clock: false })"},
        {5, -10, true, "TimeOfDay(HourMinute { full_hour: 4, minute: 50, is_12_clock: true })"},
        {23, 59, false, "TimeOfDay(HourMinute { full_hour: 23, minute: 59, is_12_clock: false })"},
        {3, 0, false, "TimeOfDay(HourMinute { full_hour: 3, minute: 0, is_12_clock: false })"},
    };
    for (const auto& c : cases) {
        auto t = hour_relative_minutes(c.hour, c.relative, c.is_12_clock);
        ASSERT_TRUE(t) << c.hour << " " << c.relative;
        EXPECT_EQ(debug_text(t->form), c.form);
    }
    struct Bad {
        std::uint32_t hour;
        std::int32_t relative;
        const char* message;
    };
    // The hour is checked before the minutes, so 24 with 60 names the hour. Hour 24 is refused
    // here although make_hour takes it. Minutes of 60 and -60 both lie outside the range, while 59
    // above is inside.
    const Bad bad[] = {{24, 10, "Invalid hour 24"},
                       {24, 60, "Invalid hour 24"},
                       {5, 60, "Invalid relative minutes 60"},
                       {5, -60, "Invalid relative minutes -60"}};
    for (const auto& b : bad) {
        auto t = hour_relative_minutes(b.hour, b.relative, false);
        ASSERT_FALSE(t);
        EXPECT_FALSE(t.error().is_rule_error());
        EXPECT_EQ(t.error().message(), b.message);
    }
}

TEST(FormReaders, ReadTheirFormOrNameTheOneFound) {
    TimeValue month = *make_month(3);
    TimeValue day = *make_day_of_month(2);
    TimeValue clock = *make_hour(5, true);
    TimeValue morning = make_cycle(Grain::Day);
    // A day cycle given a part of day form: the reader goes by the form and does not mind that the
    // constraint is a plain cycle.
    morning.form = Form::part_of_day(PartOfDayForm::Morning);

    EXPECT_EQ(*form_month(month), 3u);
    EXPECT_EQ(*form_year(make_year(2019)), 2019);
    EXPECT_EQ(*form_time_of_day(clock), TimeOfDayForm::hour(5, true));
    EXPECT_EQ(*form_part_of_day(morning), PartOfDayForm::Morning);

    struct Case {
        GrammarResult<int> result;
        const char* message;
    };
    // The readers return results of different types. This folds them into one type so that they
    // fit one table: a success becomes 0 and an error is carried over.
    auto erase = [](auto r) -> GrammarResult<int> {
        if (r) return 0;
        return std::unexpected(r.error());
    };
    const Case cases[] = {
        {erase(form_month(day)), "Form DayOfMonth is not a month form"},
        {erase(form_year(month)), "Form Month(3) is not a year form"},
        {erase(form_time_of_day(month)), "Form Month(3) is not a time of day form"},
        {erase(form_part_of_day(clock)),
         "Form TimeOfDay(Hour { full_hour: 5, is_12_clock: true }) is not a part of day form"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.result);
        EXPECT_FALSE(c.result.error().is_rule_error());
        EXPECT_EQ(c.result.error().message(), c.message);
    }
}

TEST(Combinators, FieldsOfTheValuesTheyBuild) {
    // The operands are made to differ: a is exact, latent and anchored After a start, b is
    // approximate and anchored Before an end. The assertions can then tell which side a field came
    // from.
    TimeValue a = *make_hour(10, false);
    a.direction = BoundedDirection{Bound::Start, Direction::After};
    a.latent = true;
    a.report_mode = ReportMode::Latent;
    TimeValue b = *make_day_of_month(3);
    b.precision = Precision::Approximate;
    b.direction = BoundedDirection{Bound::End, Direction::Before};

    // Where both operands have a direction, the first one's is kept. One approximate side makes
    // the whole approximate, while latent and the report mode go back to their defaults. The finer
    // grain and the shorter period win: Hour over Day, and Day over Month.
    TimeValue both = time_intersect(a, b);
    EXPECT_EQ(both.direction, a.direction);
    EXPECT_EQ(time_intersect(b, *make_hour(3, false)).direction, b.direction);
    EXPECT_FALSE(time_intersect(*make_hour(3, false), *make_month(2)).direction);
    EXPECT_EQ(both.precision, Precision::Approximate);
    EXPECT_FALSE(both.latent);
    EXPECT_EQ(both.report_mode, ReportMode::Normal);
    EXPECT_EQ(debug_text(both.form), "Empty");
    EXPECT_EQ(time_node_payload(both), Grain::Hour);
    EXPECT_EQ(both.constraint->period_grain(), Grain::Day);

    // Unlike a join, a span drops the directions of its ends, though it is approximate as b is.
    TimeValue span = time_span(a, b, false);
    EXPECT_FALSE(span.direction);
    EXPECT_EQ(span.precision, Precision::Approximate);
    EXPECT_EQ(time_node_payload(span), Grain::Hour);
    // Two days make an inclusive span whatever the caller asked.
    auto days = time_span(*make_day_of_month(3), *make_day_of_month(5), false);
    EXPECT_TRUE(dynamic_cast<const SpanConstraint&>(*days.constraint).inclusive);
    // With hours the caller's flag decides. The cast to a reference throws when the constraint is
    // of another type, so a wrong kind fails the test instead of being misread.
    auto hours = time_span(*make_hour(3, false), *make_hour(5, false), false);
    EXPECT_FALSE(dynamic_cast<const SpanConstraint&>(*hours.constraint).inclusive);

    // No flag is passed in: not_immediate follows from the Monday's own form, and the precision
    // from the base b.
    auto nth = time_nth_after(*make_day_of_week(0), 2, b);
    ASSERT_TRUE(nth);
    EXPECT_TRUE(dynamic_cast<const NthAfterConstraint&>(*nth->constraint).not_immediate);
    EXPECT_EQ(nth->precision, Precision::Approximate);
    EXPECT_FALSE(time_nth_after(a, kMaxTimeCount + 1, b));

    // A counted time keeps the precision of its operand but neither its direction nor its form.
    auto this_time = time_nth(b, 0, false);
    ASSERT_TRUE(this_time);
    EXPECT_EQ(this_time->precision, Precision::Approximate);
    EXPECT_FALSE(this_time->direction);
    EXPECT_EQ(debug_text(this_time->form), "Empty");
    // A count of kMaxTimeCount is still allowed, here backwards; one step further is refused.
    EXPECT_TRUE(time_nth(b, -kMaxTimeCount, true));
    EXPECT_FALSE(time_nth(b, -kMaxTimeCount - 1, true));
    // The Fridays of March: the next is one, the last before now no value
    // (walked back, a March's Fridays come first to last).
    const TimeValue fridays_of_march = time_intersect(*make_day_of_week(4), *make_month(3));
    EXPECT_TRUE(time_nth(fridays_of_march, 0, false));
    EXPECT_FALSE(time_nth(fridays_of_march, -1, false));
    EXPECT_TRUE(time_nth(*make_day_of_week(4), -1, false));

    auto tomorrow = cycle_nth(Grain::Day, 1);
    ASSERT_TRUE(tomorrow);
    EXPECT_EQ(debug_text(tomorrow->form), "Cycle(Day)");
    // Counts that reach too far, forwards or backwards, are refused when the value is built,
    // before a walk would have to deal with them.
    EXPECT_FALSE(cycle_nth(Grain::Day, 1'000'000));
    EXPECT_FALSE(cycle_span_of_n(Grain::Week, -20'000, false));
    EXPECT_FALSE(cycle_nth_after(Grain::Day, 50'000, b));
    EXPECT_FALSE(cycle_nth_after_not_immediate(Grain::Day, -50'000, b));
    auto after = cycle_nth_after(Grain::Week, 1, b);
    ASSERT_TRUE(after);
    EXPECT_EQ(debug_text(after->form), "Cycle(Week)");
    // Exact although the base b is approximate, the opposite of time_nth_after above. The form
    // names the cycle, Week, while the grain stays that of the base.
    EXPECT_EQ(after->precision, Precision::Exact);
    EXPECT_EQ(time_node_payload(*after), Grain::Day);  // the base's grain
    EXPECT_EQ(debug_text(cycle_last_of(Grain::Day, b).form), "Empty");
    EXPECT_EQ(debug_text(easter().form), "Empty");
}

// A join refused before it is made is one that could not hold once made;
// one that is made is the join time_intersect makes. A weekday a date only
// confirms is dropped before the fields are compared, and a day of the month
// with a weekday but no month is placed by it: neither is refused. The
// refusal told from the operands alone (intersection_meets_nowhere) is the
// join's own, but for the joins with a weekday, left to the join.
TEST(Combinators, AJoinIsRefusedBeforeItIsMadeOnlyWhereItCouldNotHold) {
    const TimeValue tomorrow = *cycle_nth(Grain::Day, 1);
    struct Case {
        const char* what;
        TimeValue a;
        TimeValue b;
        bool refused;
        // True for the rows whose refusal comes out only once the join is made: those with two
        // weekdays or a weekday and clashing hours, and the one with hour 24. For them
        // intersection_meets_nowhere must answer false.
        bool left_to_the_join = false;
    };
    // 4 December 2026 is a Friday, yet Monday beside it is not refused, because the full date
    // decides. 21 June at 4 pm clashes with 3 March in both month and day. Hour 24 beside tomorrow
    // is let through, as the midnight at that day's end.
    const Case cases[] = {
        {"June and March", *make_month(6), *make_month(3), true},
        {"the 3rd and the 5th", *make_day_of_month(3), *make_day_of_month(5), true},
        {"4 pm and 10 am", *make_hour(16, false), *make_hour(10, false), true},
        {"10:15 and 10:30", *make_hour_minute(10, 15, false), *make_hour_minute(10, 30, false), true},
        {"2026 and 2027", make_year(2026), make_year(2027), true},
        {"21 June at 4 pm and 3 March", time_intersect(*make_month_day(6, 21), *make_hour(16, false)),
         *make_month_day(3, 3), true},
        {"21 June and tomorrow", *make_month_day(6, 21), tomorrow, false},
        {"March and the 3rd", *make_month(3), *make_day_of_month(3), false},
        {"31 April", *make_month(4), *make_day_of_month(31), false},
        {"Friday 4 December 2026, said Monday", *make_year_month_day(2026, 12, 4), *make_day_of_week(0), false},
        {"Friday the 13th", *make_day_of_week(4), *make_day_of_month(13), false},
        {"tomorrow at midnight that ends it", tomorrow, *make_hour(24, false), false},
        {"Monday and Tuesday", *make_day_of_week(0), *make_day_of_week(1), true, true},
        {"Monday at 4 pm and 10 am", time_intersect(*make_day_of_week(0), *make_hour(16, false)),
         *make_hour(10, false), true, true},
        {"midnight that ends the day and 3 pm", *make_hour(24, false), *make_hour(15, false), true, true},
    };
    for (const auto& c : cases) {
        for (const bool swapped : {false, true}) {
            const TimeValue& a = swapped ? c.b : c.a;
            const TimeValue& b = swapped ? c.a : c.b;
            // The two-argument call gives a value even for a clash; the three-argument call
            // reports the clash through nowhere. When it does, whole must be unable to hold, which
            // shows that nothing usable was refused, and meeting is not looked at.
            const TimeValue whole = time_intersect(a, b);
            bool nowhere = false;
            const TimeValue meeting = time_intersect(a, b, nowhere);
            EXPECT_EQ(nowhere, c.refused) << c.what << (swapped ? " (swapped)" : "");
            EXPECT_EQ(intersection_meets_nowhere(a, b), c.refused && !c.left_to_the_join)
                << c.what << (swapped ? " (swapped)" : "");
            if (nowhere) {
                EXPECT_FALSE(whole.can_hold()) << c.what;
                continue;
            }
            // Where the join is made, both calls must agree in whether it can hold, in text, in
            // days and in shape, so that a caller may use either one.
            EXPECT_EQ(meeting.can_hold(), whole.can_hold()) << c.what;
            EXPECT_EQ(debug_text(meeting), debug_text(whole)) << c.what;
            EXPECT_EQ(meeting.constraint->fields().days, whole.constraint->fields().days) << c.what;
            EXPECT_EQ(meeting.constraint->shape(), whole.constraint->shape()) << c.what;
        }
    }
}

// A clock time, weekday, day or month said beside a span said from one time
// to another holds only when no end of the span has its own, and a part of
// the day only when its end names no day; the same span made by a
// language's own word (a part of the day) keeps every clock time inside it.
TEST(Combinators, AFieldBesideASpanWithItsOwn) {
    const TimeValue monday = *make_day_of_week(0);
    const TimeValue tuesday = *make_day_of_week(1);
    const TimeValue wednesday = *make_day_of_week(2);
    const TimeValue nine = *make_hour(9, true);
    const TimeValue ten = *make_hour(10, true);
    const TimeValue eleven = *make_hour(11, true);
    // The form is what marks a part of the day: one row below uses the same 4:00 to 12:00 without
    // it, as a plain span.
    TimeValue morning = time_span(*make_hour(4, false), *make_hour(12, false), false);
    morning.form = Form::part_of_day(PartOfDayForm::Morning);
    // Sets the mark for a span said from one time to another. It works on its own copy, and rows
    // that skip it are spans without the mark.
    const auto said = [](TimeValue t) {
        t.from_to = true;
        return t;
    };
    struct Case {
        const char* what;
        TimeValue span;
        TimeValue beside;
        bool holds;
    };
    // A field at one end is enough: in Monday to Tuesday at 9, the 9 refuses a second clock time.
    // From 9 to 11 names no weekday, so Monday joins it. The 3rd to May 4th has a month at its end
    // and refuses May, while the 3rd to the 5th has none and takes it. Without the mark, 9 to 11
    // takes 10 even though both ends have hours.
    const Case cases[] = {
        {"monday to tuesday at 9, at 10", said(time_span(monday, time_intersect(tuesday, nine), true)), ten, false},
        {"monday at 9 to tuesday, at 10", said(time_span(time_intersect(monday, nine), tuesday, true)), ten, false},
        {"monday to tuesday at 9, wednesday", said(time_span(monday, time_intersect(tuesday, nine), true)), wednesday,
         false},
        {"from 9 to 11, on monday", said(time_span(nine, eleven, false)), monday, true},
        {"monday to tuesday, at 10", said(time_span(monday, tuesday, true)), ten, true},
        {"hours of a day, at 10", time_span(nine, eleven, false), ten, true},
        {"from 9 to 11, in the morning", said(time_span(nine, eleven, false)),
         time_span(*make_hour(4, false), *make_hour(12, false), false), true},
        {"from 9 to 11, beside from 2 to 4", said(time_span(nine, eleven, false)),
         said(time_span(*make_hour(14, false), *make_hour(16, false), false)), false},
        {"may 3rd to may 4th, the 5th", said(time_span(*make_month_day(5, 3), *make_month_day(5, 4), true)),
         *make_day_of_month(5), false},
        {"the 3rd to may 4th, in may", said(time_span(*make_day_of_month(3), *make_month_day(5, 4), true)),
         *make_month(5), false},
        {"the 3rd to the 5th, in may", said(time_span(*make_day_of_month(3), *make_day_of_month(5), true)),
         *make_month(5), true},
        {"a language's span with a clock end, at 10", time_span(monday, time_intersect(tuesday, nine), true), ten,
         true},
        // A part of the day after a span whose end names its day is that
        // day's part; after hours, it is where they lie.
        {"monday to tuesday, in the morning", said(time_span(monday, tuesday, true)), morning, false},
        {"from 9 to 11, in the morning (a part)", said(time_span(nine, eleven, false)), morning, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(time_intersect(c.span, c.beside).can_hold(), c.holds) << c.what;
        EXPECT_EQ(time_intersect(c.beside, c.span).can_hold(), c.holds) << c.what << " (other order)";
        // The mark outlives the join: if either side carries it, so does the result, and a further
        // join can still go by it.
        EXPECT_EQ(time_intersect(c.span, c.beside).from_to, c.span.from_to || c.beside.from_to) << c.what;
    }
}

TEST(SpanBetweenTimesOfDay, MixedClocksAreReadOnThe24HourClock) {
    struct Case {
        TimeValue a;
        TimeValue b;
        bool rebuilt;
    };
    // The rebuild needs a 12-hour time on one side and a 24-hour time past 12 on the other: 3 with
    // 17, or 15 with 5. With 11 or 12 on the 24-hour side, with two 12-hour times or with a month,
    // the operands go in as they are.
    const Case cases[] = {
        {*make_hour(3, true), *make_hour(17, false), true},
        {*make_hour(15, false), *make_hour(5, true), true},
        {*make_hour(3, true), *make_hour(5, true), false},
        {*make_hour(3, true), *make_hour(11, false), false},
        {*make_hour(12, false), *make_hour(5, true), false},
        {*make_month(3), *make_hour(17, false), false},
    };
    for (const auto& c : cases) {
        auto span = span_between_times_of_day(c.a, c.b, false);
        ASSERT_TRUE(span);
        const auto& s = dynamic_cast<const SpanConstraint&>(*span->constraint);
        // Comparing pointers tells a rebuilt constraint from a shared one. When the clocks are
        // mixed both ends are rebuilt, including the one already on the 24-hour clock.
        EXPECT_EQ(s.start.get() != c.a.constraint.get(), c.rebuilt) << debug_text(c.a.form);
        EXPECT_EQ(s.end.get() != c.b.constraint.get(), c.rebuilt) << debug_text(c.b.form);
        if (c.rebuilt) {
            EXPECT_FALSE(dynamic_cast<const HourConstraint&>(*s.start).is_12_clock);
            EXPECT_FALSE(dynamic_cast<const HourConstraint&>(*s.end).is_12_clock);
        }
    }
}

TEST(Durations, LengthLimitAndCheckedArithmetic) {
    auto duration = [](Grain g, std::int64_t n) {
        DurationAmount d;
        d.period.set(g, n);
        return d;
    };
    struct Case {
        const char* what;
        DurationAmount d;
        bool accepted;
    };
    // Each product fits, the sum wraps to a negative length that would pass.
    DurationAmount wraps;
    // At 31,104,000 seconds a year and 604,800 a week, each product comes to about 9.2234e18, just
    // below the int64 maximum.
    wraps.period.set(Grain::Year, 296'533'308'798);
    wraps.period.set(Grain::Week, 15'250'284'452);
    // The limit shows in the seconds rows: 31,104,000,000 is 1000 years of 360 days, and a length
    // that reaches it is refused. So 999 years pass, while 4000 quarters, equal to 1000 years, do
    // not. -5000 years pass, since a negative length lies under the limit.
    const Case cases[] = {
        {"999 years", duration(Grain::Year, 999), true},
        {"1000 years", duration(Grain::Year, 1000), false},
        {"4000 quarters", duration(Grain::Quarter, 4000), false},
        {"10000 hours", duration(Grain::Hour, 10'000), true},
        {"31103999999 seconds", duration(Grain::Second, 31'103'999'999), true},
        {"31104000000 seconds", duration(Grain::Second, 31'104'000'000), false},
        {"-5000 years", duration(Grain::Year, -5000), true},
        {"overflowing years", duration(Grain::Year, std::numeric_limits<std::int64_t>::max()), false},
        {"a sum that overflows", wraps, false},
    };
    TimeValue noon = *make_hour(12, false);
    for (const auto& c : cases) {
        for (auto r : {in_duration(c.d), duration_ago(c.d), duration_after(c.d, noon),
                       duration_before(c.d, noon)}) {
            EXPECT_EQ(r.has_value(), c.accepted) << c.what;
            if (!r) {
                EXPECT_TRUE(r.error().is_rule_error()) << c.what;
            }
        }
    }
    // A count that cannot be negated is refused, not wrapped.
    DurationAmount minimum = duration(Grain::Second, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(duration_ago(minimum));
    EXPECT_FALSE(duration_before(minimum, noon));
}

TEST(Durations, AddSumsPeriodsAndCombinesFlags) {
    auto duration = [](Grain g, std::int64_t n, std::optional<bool> combination = std::nullopt) {
        DurationAmount d;
        d.period.set(g, n);
        d.combination = combination;
        return d;
    };
    // Different grains stay side by side, and equal grains are added into one count. The
    // combination comes out false, not unset, even when neither input sets it.
    auto sum = duration_add(duration(Grain::Hour, 2), duration(Grain::Minute, 30));
    ASSERT_TRUE(sum);
    EXPECT_EQ(debug_text(sum->period), "Period { Hour: 2, Minute: 30 }");
    EXPECT_EQ(sum->combination, false);
    EXPECT_EQ(debug_text(duration_add(duration(Grain::Hour, 1), duration(Grain::Hour, 1))->period),
              "Period { Hour: 2 }");

    struct Case {
        std::optional<bool> a;
        std::optional<bool> b;
        std::optional<bool> sum;
    };
    // The sum is true only when one side is true and the other is unset. Two set flags give false,
    // even true with false, so this is neither an or nor an exclusive or.
    const Case cases[] = {{std::nullopt, std::nullopt, false}, {true, std::nullopt, true},
                          {std::nullopt, true, true},          {false, std::nullopt, false},
                          {true, true, false},                 {true, false, false}};
    for (const auto& c : cases) {
        auto r = duration_add(duration(Grain::Day, 1, c.a), duration(Grain::Day, 1, c.b));
        EXPECT_EQ(r->combination, c.sum);
    }
    // One flag is set on each side, so the result has both only if they are carried over from
    // either operand; one approximate side is likewise enough.
    DurationAmount a = duration(Grain::Day, 1);
    a.prefixed = true;
    a.precision = Precision::Approximate;
    DurationAmount b = duration(Grain::Day, 1);
    b.suffixed = true;
    auto flags = duration_add(a, b);
    EXPECT_TRUE(flags->prefixed && flags->suffixed);
    EXPECT_EQ(flags->precision, Precision::Approximate);
    // Counts are added with a check: the int64 maximum plus 1 is refused as a rule error instead
    // of wrapping to a negative count.
    auto overflow = duration_add(duration(Grain::Day, std::numeric_limits<std::int64_t>::max()),
                                 duration(Grain::Day, 1));
    ASSERT_FALSE(overflow);
    EXPECT_TRUE(overflow.error().is_rule_error());
}

}  // namespace
}  // namespace grammar
