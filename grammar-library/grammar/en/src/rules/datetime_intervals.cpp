// English intervals between two times, and bounds: within, by, until,
// before, after and since.

#include <string_view>

#include "grammar/en/rules.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/time_constraints.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::en {

using namespace produce::matches;

namespace {

// Words after which two bare hours are opening or working hours.
constexpr std::string_view kHoursWords[] = {"open", "opens", "closed", "work", "works", "working"};

// From one bare hour to another that comes before it on the clock: the
// range runs through noon, whatever the time it is said at. "from 9 to 5" is
// 9:00 to 17:00, never 21:00 to 5:00 because it is said in the evening.
GrammarResult<Dimension> hours_between(const TimeValue& from, const TimeValue& to) {
    // An end at twelve after a start said with its half is that half's next
    // twelve ("from 9 pm to 12" ends at midnight).
    VOKRA_TRY_ASSIGN(const auto ends, produce::ends_in_the_half_said(from, to));
    const TimeValue& a = ends.first;
    const TimeValue& c = ends.second;
    if (pred::is_plain_hour(a) && pred::is_plain_hour(c)) {
        VOKRA_TRY_ASSIGN(const TimeOfDayForm start, form_time_of_day(a));
        VOKRA_TRY_ASSIGN(const TimeOfDayForm end, form_time_of_day(c));
        if (start.is_12_clock && end.is_12_clock && start.full_hour % 12 > end.full_hour % 12) {
            VOKRA_TRY_ASSIGN(TimeValue morning, make_hour(start.full_hour % 12, false));
            VOKRA_TRY_ASSIGN(TimeValue afternoon, make_hour(end.full_hour % 12 + 12, false));
            morning.precision = a.precision;
            afternoon.precision = c.precision;
            return Dimension(time_span(morning, afternoon, false));
        }
    }
    // "from 10:30 to 3" runs through noon as well, as the kit's span of
    // times of day reads two bare 12-hour times.
    if (pred::is_plain_hour(c) && constraint_as<HourMinuteConstraint>(a.constraint.get()) != nullptr) {
        return as_time_value(span_between_times_of_day(a, c, false));
    }
    TimeValue span = time_span(a, c, false);
    span.ends_at_either_twelve = ends_at_either_twelve(a, c);
    return Dimension(std::move(span));
}

// Said from one time of day to another: no end of another span, and no span
// to hold a clock time said beside it.
GrammarResult<Dimension> span_of_hours(const TimeValue& a, const TimeValue& c) {
    auto d = hours_between(a, c);
    if (d) {
        if (auto* t = d->get_if<TimeValue>()) t->from_to = true;
    }
    return d;
}

// A dash with no space joins words of one number or one clock time, no
// range: between a tens word and a digit ("nine twenty-one am" is 9:21), or
// before minutes no hour has ("five-thirty", "seven-fifteen",
// "eleven-oh-five").
bool joins_a_number_word(const Text& to, std::string_view sentence) {
    const ByteRange r = to.byte_range;
    if (to.whole() != "-" || r.start == 0 || r.end >= sentence.size() || is_space_or_tab(sentence[r.start - 1]) ||
        is_space_or_tab(sentence[r.end])) {
        return false;
    }
    std::string_view after = word_after(sentence, r.end);
    after = after.substr(0, after.find('-'));
    if (after == "oh" || lookup_number_word(kTens, after)) return true;
    // After "at" or "for" a range is said "from": "at five-ten am" is 5:10.
    static constexpr std::string_view kAtOrFor[] = {"at", "for", "@"};
    std::string_view before = word_before(sentence, r.start);
    const bool said_at = follows_one_of(sentence, r.start - before.size(), kAtOrFor);
    before = before.substr(before.rfind('-') + 1);
    const auto tens = lookup_number_word(kTens, before);
    const auto number = lookup_number_word(kZeroToNineteen, after);
    return number && ((tens && *number >= 1 && *number <= 9) || *number >= 13 || (said_at && *number >= 10));
}

// From one time of day to another. One end must be more than a bare number
// ("10 to 4" is minutes to the hour, "3 to 4 apples" counts), unless the word
// before says they are hours: "open 9 to 5". After "at", an hour counted in
// fives before a bare hour is minutes to it: "at twenty to nine" is 8:40. An
// hour said alone before an hour said with its half is in that half, before
// it: "5 to 6pm" is 17:00 to 18:00; one that cannot come before the end in
// the same half makes no range ("at ten to seven in the morning" is 6:50,
// not 22:00 to 7:00).
GrammarResult<Dimension> range_of_times_of_day(const Time& a, const Text& to, const Time& c,
                                               std::string_view sentence) {
    if (!previous_word_is(sentence, a.byte_range().start, kHoursWords)) {
        if (a->latent && c->latent) return std::unexpected(rule_error());
        const std::string_view start = sentence.substr(a.byte_range().start);
        // So before an hour said with its half, whose half is the time's
        // ("at ten to eleven am" is 10:50 am), and there after "for" too
        // ("an alarm for ten to eleven am"): a range would be said "from".
        static constexpr std::string_view kAt[] = {"at", "@"};
        static constexpr std::string_view kFor[] = {"for"};
        const bool after_at =
            start.starts_with("at ") || start.starts_with("@") || follows_one_of(sentence, a.byte_range().start, kAt);
        const bool to_a_said_hour = pred::is_hour(*c) && !c->latent && to.whole() == "to" &&
                                    (after_at || follows_one_of(sentence, a.byte_range().start, kFor));
        // So is one to noon or midnight said by its word: "ten to midnight"
        // is 23:50, "twenty till noon" 11:40.
        const auto* end = c->form.get_if<forms::TimeOfDay>();
        const bool to_noon_or_midnight = end != nullptr && end->value.names_its_half &&
                                         (to.whole() == "to" || to.whole() == "till" || to.whole() == "til");
        if (pred::is_plain_hour(*a) &&
            ((pred::is_plain_hour(*c) && c->latent && after_at) || to_a_said_hour || to_noon_or_midnight)) {
            VOKRA_TRY_ASSIGN(const TimeOfDayForm hour, form_time_of_day(*a));
            if (hour.full_hour % 5 == 0) return std::unexpected(rule_error());
        }
    }
    if (pred::is_plain_hour(*a) && pred::is_hour(*c) && !pred::is_plain_hour(*c)) {
        VOKRA_TRY_ASSIGN(const TimeOfDayForm start, form_time_of_day(*a));
        VOKRA_TRY_ASSIGN(const TimeOfDayForm end, form_time_of_day(*c));
        if (start.full_hour % 12 >= end.full_hour % 12) return std::unexpected(rule_error());
    }
    return span_of_hours(*a, *c);
}

// "from 9 to 5", "between 9 and 5".
GrammarResult<Dimension> introduced_range_of_times_of_day(const Text&, const Time& a, const Text&, const Time& c) {
    return span_of_hours(*a, *c);
}

}  // namespace

GrammarResult<void> build_rules_en_intervals(RuleSetBuilder& b) {
    // --- intervals ---------------------------------------------------------------------------------------------------------------
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    const auto not_time_of_day = pred::form_is_not(FormKind::TimeOfDay);
    const std::string_view kTo = R"(\-|to|th?ru|through|(?:un)?til(?:l)?)";
    VOKRA_TRY(b.rule("<month> dd-dd (interval)")
                    .time(pred::form_is(FormKind::Month))
                    .text(R"((3[01]|[12]\d|0?[1-9]))")
                    .text(kTo)
                    .text(R"((3[01]|[12]\d|0?[1-9]))")
                    .produce(produce::days_of_month_span));
    // The end may be a day of the month said alone, read in the start's month:
    // "from may the fourth till the twelfth".
    const auto end = [](const TimeValue& t) { return !t.latent || t.form.kind() == FormKind::DayOfMonth; };
    // A month and a year joined by a dash are one month: "Dec-2018".
    VOKRA_TRY(b.rule("<datetime> - <datetime> (interval)")
                    .time(not_time_of_day, pred::is_not_latent)
                    .text(kTo)
                    .time(not_time_of_day, end)
                    .produce([](const Time& a, const Text& to, const Time& c) -> GrammarResult<Dimension> {
                        if (a->form.kind() == FormKind::Month && c->form.kind() == FormKind::Year) {
                            return std::unexpected(rule_error());
                        }
                        return produce::span(true)(a, to, c);
                    }));
    // Said with "from", the span stops where its end begins unless both ends
    // are days: "from June to August" ends as August begins, "from Monday to
    // Friday" holds Friday.
    VOKRA_TRY(b.rule("from <datetime> - <datetime> (interval)")
                    .text("from")
                    .time(not_time_of_day, pred::is_not_latent)
                    .text(R"((?:on )?(?:\-|to|th?ru|through|(?:un)?til(?:l)?))")
                    .time(not_time_of_day, end)
                    .produce(produce::span(false).ends_as_asked()));
    VOKRA_TRY(b.rule("between <datetime> and <datetime> (interval)")
                    .text("between")
                    .time(not_time_of_day, pred::is_not_latent)
                    .text("and")
                    .time(not_time_of_day, end)
                    .produce(produce::span(true)));
    // The colon stays in the expression, whose text is a numbered symbol,
    // but joins no range: "7:15" is a clock time, not 7 to 15.
    VOKRA_TRY(b.rule("<time-of-day> - <time-of-day> (interval)")
                    .time(time_of_day)
                    .text(R"(\-|:|to|th?ru|through|(?:un)?til(?:l)?)")
                    .time(time_of_day)
                    .produce([](const Time& a, const Text& to, const Time& c,
                                std::string_view sentence) -> GrammarResult<Dimension> {
                        if (to.whole() == ":" || joins_a_number_word(to, sentence)) {
                            return std::unexpected(rule_error());
                        }
                        return range_of_times_of_day(a, to, c, sentence);
                    }));
    VOKRA_TRY(b.rule("from <time-of-day> - <time-of-day> (interval)")
                    .text("(?:later than|from)")
                    .time(time_of_day)
                    .text(R"((?:(?:but )?before)|\-|to|th?ru|through|(?:un)?til(?:l)?)")
                    .time(time_of_day)
                    .produce(introduced_range_of_times_of_day));
    VOKRA_TRY(b.rule("between <time-of-day> and <time-of-day> (interval)")
                    .text("between")
                    .time(time_of_day)
                    .text("and")
                    .time(time_of_day)
                    .produce(introduced_range_of_times_of_day));
    // Up to now, the time is the last one: "between seven o'clock and now"
    // said at 10:20 is from 08:00 to now.
    VOKRA_TRY(b.rule("between <time> and now (interval)")
                    .text("between")
                    .time(pred::is_not_latent)
                    .text("and (?:right )?now")
                    .produce([](const Text&, const Time& t, const Text&) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(const TimeValue last, time_nth(*t, -1, false));
                        VOKRA_TRY_ASSIGN(const TimeValue now, cycle_nth(Grain::Second, 0));
                        return Dimension(time_span(last, now, false));
                    }));
    VOKRA_TRY(b.rule("<datetime> before <time-of-day> (interval)")
                    .time(not_time_of_day, pred::is_not_latent)
                    .text("until|before|not after")
                    .time(time_of_day)
                    .produce(produce::span(false)));

    // --- bounds and approximate times ------------------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("within <duration>").text("within").duration().produce(produce::within_duration));
    VOKRA_TRY(b.rule("by <time>").text("by").time(pred::is_not_latent).produce(produce::from_now_until(false)));
    VOKRA_TRY(b.rule("by the end of <time>").text("by (?:the )?end of").time().produce(produce::from_now_until(true)));
    // "Up to" a bare number is a level ("turn the volume up to eleven"), not
    // a time; "until eleven" and "up to 5 pm" are times.
    VOKRA_TRY(b.rule("until <time>")
                    .text("(?:anytime |sometimes? )?(?:(?:un)?til(?:l)?|through|up to)")
                    .time()
                    .produce([](const Text& m, const Time& t) -> GrammarResult<Dimension> {
                        if (m.whole().ends_with("up to") && !pred::is_not_bare_number(*t)) {
                            return std::unexpected(rule_error());
                        }
                        return produce::open_interval(Bound::EndOnlyInterval, Direction::Before)(m, t);
                    }));
    VOKRA_TRY(b.rule("before <time>")
                    .text("(?:anytime |sometimes? )?before")
                    .time()
                    .produce(produce::open_interval(Bound::Start, Direction::Before)));
    VOKRA_TRY(b.rule("after <time-of-day>").text("(?:anytime |sometimes? )?after").time().produce(produce::after));
    VOKRA_TRY(b.rule("since <time-of-day>").text("since").time().produce(produce::since));
    VOKRA_TRY(b.rule("about <duration>").text("(?:about|around|approximately)").time(pred::is_not_latent).produce(
        produce::time_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <duration>").text("exactly|precisely").time(pred::is_not_latent).produce(
        produce::time_precision(Precision::Exact)));
    return {};
}

GrammarResult<void> build_rules_en_directions(RuleSetBuilder& b) {
    // "past wednesday", "previous wednesday": the one before now.
    // After a count ("15 mins past nine", "two quarters past 6pm") "past"
    // counts minutes the rules did not read: no time before now.
    VOKRA_TRY(b.rule("last <time>").text("(?:the )?(?:past|previous)").time(pred::is_not_bare_number).produce(
        [](const Text& w, const Time& t, std::string_view sentence) -> GrammarResult<Dimension> {
            if (after_a_count(sentence, w.byte_range.start)) return std::unexpected(rule_error());
            return produce::nth_occurrence(-1, false)(w, t);
        }));
    // "three weeks from tomorrow", "5 minutes later" ("from now" and "from
    // today" have their rule).
    VOKRA_TRY(b.rule("<duration> after <time>")
                    .duration()
                    .text(R"(from(?! (?:today|now)\b))")
                    .time(pred::is_not_bare_number)
                    .produce(produce::after_time));
    VOKRA_TRY(b.rule("<duration> hence").duration().text("later").produce(produce::from_now));
    // "Dec-2018": the month of that year.
    return b.rule("intersect <time>")
        .time(pred::form_is(FormKind::Month))
        .text("-")
        .time(pred::form_is(FormKind::Year))
        .produce(produce::intersect);
}

GrammarResult<void> build_rules_en_day_spans(RuleSetBuilder& b) {
    // "10 to 22 august 2012": the days of the month named after them.
    const auto month = [](const TimeValue& t) {
        return pred::grain_at_least_as_fine_as(Grain::Month)(t) && pred::grain_at_most_as_fine_as(Grain::Month)(t);
    };
    return b.rule("dd-dd <month> (interval)")
        .text(R"((3[01]|[12]\d|0?[1-9]))")
        .text(R"(\-|to|th?ru|through|(?:un)?til(?:l)?)")
        .text(R"((3[01]|[12]\d|0?[1-9]))")
        .time(month)
        .produce(produce::days_of_month_span);
}

GrammarResult<void> build_rules_en_halves_and_week_ends(RuleSetBuilder& b) {
    const auto of_grain = [](Grain g) {
        return [g](const TimeValue& t) {
            return pred::is_not_latent(t) && pred::grain_at_least_as_fine_as(g)(t) &&
                   pred::grain_at_most_as_fine_as(g)(t);
        };
    };
    // "the second half of 2025": July to the end of December of that year.
    VOKRA_TRY(b.rule("<first|second> half of <year>")
                  .text("(?:in |during )?the (first|second) half of")
                  .time(of_grain(Grain::Year))
                  .produce([](const Text& which, const Time& year) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const auto half, which.text(1));
                      const std::uint32_t first = half == "first" ? 1 : 7;
                      VOKRA_TRY_ASSIGN(const TimeValue from, make_month(first));
                      VOKRA_TRY_ASSIGN(const TimeValue to, make_month(first + 5));
                      // The months are spanned first and then placed in the
                      // year, as the days of a week are.
                      return Dimension(time_intersect(*year, time_span(from, to, true)));
                  }));
    // "the weekend of halloween": the week-end nearest the day, that of the
    // week holding the day two days before it. A Monday or a Tuesday is the
    // end of the week-end before it, a Thursday the eve of the one after.
    VOKRA_TRY(b.rule("the week-end of <day>")
                  .text(R"((?:the )?week(?:\s|-)?end of)")
                  .time(of_grain(Grain::Day))
                  .produce([](const Text&, const Time& day) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const TimeValue two_days_before, cycle_nth_after(Grain::Day, -2, *day));
                      VOKRA_TRY_ASSIGN(const TimeValue week, cycle_nth_after(Grain::Week, 0, two_days_before));
                      VOKRA_TRY_ASSIGN(const TimeValue week_end_days, week_end());
                      return Dimension(time_intersect(week, week_end_days));
                  }));
    return {};
}

}  // namespace grammar::en
