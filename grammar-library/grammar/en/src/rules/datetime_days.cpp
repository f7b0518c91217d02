// English days: now and the days around it, the ends of periods, this, next
// and last, the n-th and last of a time, years and days of the month; and
// dates in digits.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "grammar/en/rules.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::en {

using namespace produce::matches;

GrammarResult<void> build_rules_en_days(RuleSetBuilder& b) {
    // --- now and the days around it ------------------------------------------------------------------
    VOKRA_TRY(b.rule("absorption of , after named day").time(pred::form_is(FormKind::DayOfWeek)).text(",").produce(
        produce::same_time));
    // The optional space belongs between "right" and "now": a match that
    // starts with it ("is now") is refused, and build_rules_en_now reads the
    // word alone.
    VOKRA_TRY(b.rule("now")
                    .text("(?:just|right)? ?now|immediately|at this very moment|at the present time")
                    .produce([](const Text& now) -> GrammarResult<Dimension> {
                        if (now.whole().starts_with(' ')) return std::unexpected(rule_error());
                        return produce::relative_cycle(Grain::Second, 0)(now);
                    }));
    VOKRA_TRY(b.rule("today").text("todays?|(?:at this time)").produce(produce::relative_cycle(Grain::Day, 0)));
    VOKRA_TRY(b.rule("tomorrow").text("(?:tmrw?|tomm?or?rows?)").produce(produce::relative_cycle(Grain::Day, 1)));
    VOKRA_TRY(b.rule("yesterday").text("yesterdays?").produce(produce::relative_cycle(Grain::Day, -1)));

    // --- ends of periods ---------------------------------------------------------------------------------
    // "the end of the week of the wedding" is the end of that week.
    VOKRA_TRY(b.rule("end of week").text("(?:the )?end of (?:the )?week").produce(
        produce::end_of(Grain::Week, kCycleComplements)));
    VOKRA_TRY(b.rule("by the end of week").text("by (?:the )?end of (?:the )?week").produce(
        produce::by_end_of(Grain::Week)));
    VOKRA_TRY(b.rule("EOM|End of month").text("(?:the )?(?:eom|end of (?:the )?month)").produce(
        produce::end_of(Grain::Month)));
    VOKRA_TRY(b.rule("by the end of month").text("by (?:the )?(?:eom|end of (?:the )?month)").produce(
        produce::by_end_of(Grain::Month)));
    VOKRA_TRY(b.rule("EOY|End of year").text("(?:the )?(?:eoy|end of (?:the )?year)").produce(
        produce::end_of(Grain::Year)));
    VOKRA_TRY(b.rule("by the end of year").text("by (?:the )?(?:eoy|end of (?:the )?year)").produce(
        produce::by_end_of(Grain::Year)));

    // --- this, next, last ----------------------------------------------------------------------------------
    // The weekday right after the word, as for "next <time>" below.
    VOKRA_TRY(b.rule("this|next <day-of-week>").text("this|(?:the )?next").time(pred::form_is(FormKind::DayOfWeek)).produce(
        [](const Text& w, const Time& t) -> GrammarResult<Dimension> {
            if (produce::starts_with_a_word(*t.node)) return std::unexpected(rule_error());
            return produce::nth_occurrence(0, true)(w, t);
        }));
    // A bare number is no hour or year to count from; "the" alone does not
    // make a time of a name that is also a common word ("the sun").
    const auto counted = pred::is_not_bare_number;
    VOKRA_TRY(b.rule("this <time>").text("the|this|current|coming").time(counted).produce(
        [](const Text& w, const Time& t) -> GrammarResult<Dimension> {
            if (w.whole() == "the" && t->report_mode == ReportMode::NeverAlone) return std::unexpected(rule_error());
            // Before a clock time joined to the part of the day said first,
            // the word is that part's: "this morning at 8" is today's
            // morning, also once 8 has passed ("this <part-of-day>"), no next
            // 8 in a morning.
            const auto said_of_a_value = [](const NodeRef& child) { return !child->children.empty(); };
            if (t->form.kind() == FormKind::TimeOfDay && std::ranges::count_if(t.node->children, said_of_a_value) > 1) {
                return std::unexpected(rule_error());
            }
            // "coming thursday" said on a Thursday is next week's.
            return produce::this_occurrence(w.whole() == "coming")(w, t);
        }));
    // A part of the day counted from now is that of the next or the last
    // day, as "last night" is the night before today's: "next evening" is
    // tomorrow's, also when today's has not begun, "last morning"
    // yesterday's.
    // Nor do they count a time already counted from now: "the past 5 weeks
    // and 4 days ago" is a span and a day.
    const auto of_the_day = [](std::int64_t n, bool not_immediate) {
        return [n, not_immediate](const Text& w, const Time& t, std::string_view sentence) -> GrammarResult<Dimension> {
            const ByteRange r = t.byte_range();
            const std::string_view inner = sentence.substr(r.start, r.size());
            if (inner.ends_with("ago") || inner.ends_with("later") || inner.ends_with("from now")) {
                return std::unexpected(rule_error());
            }
            // Nor a time said with its own word before it: "the week after
            // next | on tuesday" holds no "next on tuesday".
            if (produce::starts_with_a_word(*t.node)) return std::unexpected(rule_error());
            // A part of the day said with hours ("next evening from 7 to
            // 9") is the part of that day with them, read by intersection.
            static constexpr std::string_view kParts[] = {"morning", "afternoon", "evening", "night"};
            if (t->form.kind() != FormKind::PartOfDay && is_one_of(word_after(sentence, r.start), kParts)) {
                return std::unexpected(rule_error());
            }
            if (t->form.kind() != FormKind::PartOfDay) return produce::nth_occurrence(n, not_immediate)(w, t);
            VOKRA_TRY_ASSIGN(const TimeValue day, cycle_nth(Grain::Day, n == 0 ? 1 : -1));
            if (pred::is_night(*t)) return produce::night_of(kNightStart, kNightEnd).of(day);
            return Dimension(time_intersect(day, *t));
        };
    };
    VOKRA_TRY(b.rule("next <time>").text("(?:the |this )?next").time(counted).produce(of_the_day(0, true)));
    VOKRA_TRY(b.rule("last <time>").text("(?:this past|(?:the |this )?last)").time(counted).produce(
        of_the_day(-1, false)));

    // --- n-th and last of a time ------------------------------------------------------------------------------
    // "the week after next": "the week" is the current week alone, which has
    // no occurrence after the next one nor before the last; said of a unit,
    // the words count two units on from the current one, or back ("the day
    // after next" is the day after tomorrow, "the week before last" the week
    // two weeks ago).
    const auto nth_occurrence_or_unit = [](std::int64_t n, bool not_immediate, std::int64_t units) {
        return [=](const Time& t, const Text& w) -> GrammarResult<Dimension> {
            if (const auto* unit = t->form.get_if<forms::Cycle>();
                unit != nullptr && t->report_mode == ReportMode::NeverAlone) {
                return produce::relative_cycle(unit->grain, units)(w);
            }
            return produce::nth_occurrence(n, not_immediate)(t, w);
        };
    };
    VOKRA_TRY(b.rule("<time> after next").time(counted).text("after next").produce(nth_occurrence_or_unit(1, true, 2)));
    VOKRA_TRY(b.rule("<time> before last").time(counted).text("before last").produce(
        nth_occurrence_or_unit(-2, false, -2)));
    VOKRA_TRY(b.rule("last <day-of-week> of <time>")
                    .text("(?:the )?last")
                    .time(pred::form_is(FormKind::DayOfWeek))
                    .text("of")
                    .time()
                    .produce(produce::last_of));
    // The week-end is no cycle, and the last one of a month is looked for in
    // it as a weekday is: "the last weekend of november".
    VOKRA_TRY(b.rule("last week-end of <time>")
                    .text(R"((?:the )?last week(?:\s|-)?end (?:of|in))")
                    .time(pred::is_not_latent)
                    .produce(produce::last_week_end_of));
    VOKRA_TRY(b.rule("last <cycle> of <time>")
                    .text("(?:the )?last")
                    .cycle()
                    .text("of|in")
                    .time()
                    .produce(produce::last_of));
    VOKRA_TRY(b.rule("nth <time> of <time>").ordinal().time().text("of|in").time().produce(produce::nth_of));
    VOKRA_TRY(b.rule("nth <time> of <time>")
                    .text("the")
                    .ordinal()
                    .time()
                    .text("of|in")
                    .time()
                    .produce(produce::nth_of));
    VOKRA_TRY(b.rule("nth <time> after <time>").ordinal().time().text("after").time().produce(produce::nth_after));
    VOKRA_TRY(b.rule("nth <time> after <time>")
                    .text("the")
                    .ordinal()
                    .time()
                    .text("after")
                    .time()
                    .produce(produce::nth_after));

    // --- years ---------------------------------------------------------------------------------------------------
    const auto four_digits = pred::integer_between(1000, 2100);
    const auto century = pred::integer_between(19, 21);
    const auto two_digits = pred::integer_between(10, 99);
    VOKRA_TRY(b.rule("the year integer").text("(?:the )?year").integer(four_digits).produce(produce::year));
    // The word says it is a year: "the year nineteen eighty four".
    VOKRA_TRY(b.rule("the year composed").text("(?:the )?year").integer(century).integer(two_digits).produce(
        produce::year));
    VOKRA_TRY(b.rule("year").integer(four_digits).produce(produce::year));
    VOKRA_TRY(b.rule("year short").integer(pred::integer_between(1, 99)).produce(produce::latent_year));
    VOKRA_TRY(b.rule("year composed").integer(century).integer(two_digits).produce(produce::latent_year));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(-1000, 999)).produce(produce::latent_year));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(2101, 2200)).produce(produce::latent_year));

    // --- days of the month -----------------------------------------------------------------------------------------
    const auto day_of_month = pred::integer_between(1, 31);
    const auto month = pred::form_is(FormKind::Month);
    VOKRA_TRY(b.rule("the <day-of-month> (ordinal)").text("the").ordinal(day_of_month).produce(
        produce::latent_day_of_month));
    VOKRA_TRY(b.rule("<day-of-month> (ordinal)").ordinal(day_of_month).produce(produce::latent_day_of_month));
    VOKRA_TRY(b.rule("the <day-of-month> (non ordinal)").text("the").integer(day_of_month).produce(
        produce::latent_day_of_month));
    VOKRA_TRY(b.rule("<named-day> <day-of-month> (ordinal)")
                    .time(pred::form_is(FormKind::DayOfWeek))
                    .ordinal(day_of_month)
                    .produce(produce::weekday_and_day));
    // "monday 8 to 9" is a range of hours, no 8th.
    static constexpr std::string_view kRangeWords[] = {"to", "till", "until", "through", "thru"};
    // A rough count after the weekday counts what follows ("on friday some
    // of us"): no day of the month.
    VOKRA_TRY(b.rule("<named-day> <day-of-month> (non ordinal)")
                    .time(pred::form_is(FormKind::DayOfWeek))
                    .integer(day_of_month)
                    .produce(produce::weekday_and_day.joining_ranges(kRangeWords).counting_no_day(kRoughCounts)));
    VOKRA_TRY(b.rule("<named-day> <month-day>")
                    .time(pred::form_is(FormKind::DayOfWeek))
                    .time(pred::form_is(FormKind::MonthDay))
                    .produce(produce::date_with_weekday));
    // A year said in one number word goes on from the day's number more
    // often than it is a year: "july twenty four" is the 24th.
    VOKRA_TRY(b.rule("<month-day> <year>")
                    .time(pred::form_is(FormKind::MonthDay))
                    .time(pred::form_is(FormKind::Year))
                    .produce([](const Time& day, const Time& year, std::string_view sentence) -> GrammarResult<Dimension> {
                        const ByteRange r = year.byte_range();
                        const std::string_view text = sentence.substr(r.start, r.size());
                        const bool one_word = std::ranges::all_of(
                            text, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
                        if (year->latent && one_word) return std::unexpected(rule_error());
                        // A century said as the day's number starts the
                        // year said in words after it: "june nineteen
                        // ninety nine" is June 1999, no 19 June.
                        const ByteRange d = day.byte_range();
                        const std::string_view said = sentence.substr(d.start, r.start - d.start);
                        const auto* date = day->form.get_if<forms::MonthDay>();
                        const auto* y = year->form.get_if<forms::Year>();
                        if (year->latent && date != nullptr && date->value && y != nullptr &&
                            said_in_words(sentence, d.start, r.end)) {
                            for (const auto& [word, century] : {std::pair{"eighteen ", 18}, std::pair{"nineteen ", 19},
                                                                std::pair{"twenty ", 20}}) {
                                if (!said.ends_with(word)) continue;
                                VOKRA_TRY_ASSIGN(const TimeValue month, make_month(date->value->month));
                                const TimeValue whole = make_year(century * 100 + y->year % 100);
                                return Dimension(time_intersect(month, whole));
                            }
                        }
                        return produce::intersect_swapped(day, year);
                    }));
    VOKRA_TRY(b.rule("<named-month> <day-of-month> (ordinal)").time(month).ordinal(day_of_month).produce(
        produce::month_and_day));
    VOKRA_TRY(b.rule("<named-month> <day-of-month> (non ordinal)").time(month).integer(day_of_month).produce(
        produce::month_and_day));
    VOKRA_TRY(b.rule("<named-month> the <day-of-month> (non ordinal)")
                    .time(month)
                    .text("the")
                    .integer(day_of_month)
                    .produce(produce::month_and_day));
    VOKRA_TRY(b.rule("<day-of-month> (ordinal) of <named-month>")
                    .ordinal(day_of_month)
                    .text("of|in")
                    .time(month)
                    .produce(produce::month_and_day));
    VOKRA_TRY(b.rule("<day-of-month> (non ordinal) of <named-month>")
                    .integer(day_of_month)
                    .text("of|in")
                    .time(month)
                    .produce(produce::month_and_day));
    VOKRA_TRY(b.rule("<day-of-month> (non ordinal) <named-month>").integer(day_of_month).time(month).produce(
        produce::month_and_day));
    VOKRA_TRY(b.rule("<day-of-month>(ordinal) <named-month>").ordinal(day_of_month).time(month).produce(
        produce::month_and_day));
    VOKRA_TRY(b.rule("the ides of <named-month>").text("the ides? of").time(month).produce(produce::ides_of));
    return {};
}

GrammarResult<void> build_rules_en_apostrophe_years(RuleSetBuilder& b) {
    // "June '87", "summer of '99": the apostrophe says the two digits are a
    // year, read in the window of two-digit years.
    return b.rule("apostrophe year").text("['’]").integer(pred::integer_between(0, 99)).produce(
        [](const Text&, const Int& y) { return produce::year.of(y->value); });
}

GrammarResult<void> build_rules_en_now(RuleSetBuilder& b) {
    // "now" without the space before it; its text is the rule's name, so
    // this adds no symbol.
    return b.rule("now").text("now").produce(produce::relative_cycle(Grain::Second, 0));
}

GrammarResult<void> build_rules_en_numeric_dates(RuleSetBuilder& b) {
    // --- dates in digits ---------------------------------------------------------------------------------------------------
    // Groups: year, month, day in the order each form writes them. A month or
    // day that ends the expression tries 10..12 before one digit: the other
    // order would stop inside "05/10" and the match would be dropped at the
    // boundary check.
    VOKRA_TRY(b.rule("yyyy-mm-dd - ISO")
                    .text(R"((\d{4})[-/](0?[1-9]|1[0-2])[-/](3[01]|[12]\d|0?[1-9]))")
                    .produce(produce::numeric_date(1, 2, 3)));
    VOKRA_TRY(b.rule("dd/mm/yy or dd/mm/yyyy - Non ambiguous cases - Non US standard")
                    .text(R"((1[3-9]|2\d|3[01])[-/\.](0?[1-9]|1[0-2])[-/\.](\d{2,4}))")
                    .produce(produce::numeric_date(3, 2, 1)));
    VOKRA_TRY(b.rule("mm/dd/yy or mm/dd/yyyy - Non ambiguous cases - US standard")
                    .text(R"((0?[1-9]|1[0-2])[-/\.](1[3-9]|2\d|3[01])[-/\.](\d{2,4}))")
                    .produce(produce::numeric_date(3, 1, 2)));
    VOKRA_TRY(b.rule("mm/dd/yy or mm/dd/yyyy - Ambiguous cases - interpret as US standard")
                    .text(R"((0?[1-9]|1[0-2])[-/\.](0?[1-9]|1[0-2])[-/\.](\d{2,4}))")
                    .produce(produce::numeric_date(3, 1, 2)));
    // A month and day written with a dot read as a decimal too ("6.25 BTC"):
    // a date only beside another time or a word that makes it one.
    VOKRA_TRY(b.rule("dd/mm - Non ambiguous cases - Non US standard")
                    .text(R"((1[3-9]|2\d|3[01])[/\.](1[0-2]|0?[1-9]))")
                    .produce(dotted_alone(produce::numeric_month_day(2, 1))));
    VOKRA_TRY(b.rule("mm/dd - Non ambiguous cases - US standard")
                    .text(R"((0?[1-9]|1[0-2])[/\.](3[01]|2\d|1[3-9]))")
                    .produce(dotted_alone(produce::numeric_month_day(1, 2))));
    VOKRA_TRY(b.rule("mm/dd - Ambiguous cases - interpret as US standard")
                    .text(R"((0?[1-9]|1[0-2])[/\.](1[0-2]|0?[1-9]))")
                    .produce(dotted_alone(produce::numeric_month_day(1, 2))));
    return {};
}

}  // namespace grammar::en
