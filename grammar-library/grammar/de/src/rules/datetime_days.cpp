// German days: now and the days around it, this, next and last, the last
// and n-th of a time, years, and days of the month with named months.

#include <algorithm>
#include <cstdint>

#include "grammar/de/rules.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

bool leaves_a_bare_day_undated(std::string_view words_before, const TimeValue& time) {
    if (!time.latent || time.form.kind() != FormKind::DayOfMonth) return false;
    // The day ("der Tag") takes a masculine article, alone or in a
    // preposition's contraction.
    static constexpr std::string_view kArticles[] = {"der", "dem", "den", "des", "am", "zum", "vom"};
    // The words' last, past the space a pattern may take after it.
    return std::ranges::find(kArticles, word_before(words_before, words_before.size())) == std::end(kArticles);
}

using namespace produce::matches;

namespace {

GrammarResult<TimeValue> month_day(const TimeValue& month, std::int64_t day) {
    VOKRA_TRY_ASSIGN(const std::uint32_t m, form_month(month));
    return make_month_day(m, static_cast<std::uint32_t>(day));
}

// A weekday with a day of a named month, and a year ("montag 3. märz 2014");
// a day the month does not have is refused.
struct WeekdayDayMonth {
    GrammarResult<Dimension> operator()(const Time& weekday, const Ord& d, const Time& month) const {
        VOKRA_TRY_ASSIGN(const TimeValue md, month_day(*month, d->value));
        return Dimension(time_intersect(md, *weekday));
    }
    GrammarResult<Dimension> operator()(const Time& weekday, const Ord& d, const Time& month, const Time& y) const {
        VOKRA_TRY_ASSIGN(const std::int32_t year, form_year(*y));
        VOKRA_TRY_ASSIGN(const TimeValue md, month_day(*month, d->value));
        return Dimension(time_intersect(time_intersect(make_year(year), md), *weekday));
    }
};

// A named month and a day of it, with another time before or after them
// ("märz 3 15 uhr", "montag märz 3").
struct MonthDayAndTime {
    static GrammarResult<Dimension> of(const TimeValue& month, std::int64_t day, const TimeValue& other) {
        VOKRA_TRY_ASSIGN(const TimeValue dom, make_day_of_month(static_cast<std::uint32_t>(day)));
        return Dimension(time_intersect(time_intersect(month, dom), other));
    }
    GrammarResult<Dimension> operator()(const Time& month, const Int& d, const Time& other) const {
        return of(*month, d->value, *other);
    }
    GrammarResult<Dimension> operator()(const Time& other, const Time& month, const Int& d) const {
        return of(*month, d->value, *other);
    }
};

// A day of a named month and a year in digits ("3. märz 19").
GrammarResult<Dimension> day_month_year(const Ord& d, const Time& month, const Text& y) {
    VOKRA_TRY_ASSIGN(const TimeValue dom, make_day_of_month(static_cast<std::uint32_t>(d->value)));
    VOKRA_TRY_ASSIGN(const std::int32_t year, read_int32(y.text(1)));
    return Dimension(time_intersect(time_intersect(*month, dom), make_year(year)));
}

// A date said as two ordinals, the day's and the month's ("am siebten
// vierten", "am 7. vierter"): 7.4. said aloud. A day the month does not have
// is refused.
GrammarResult<Dimension> day_and_month_ordinals(const Ord& d, const Ord& m) {
    VOKRA_TRY_ASSIGN(const TimeValue date,
                     make_month_day(static_cast<std::uint32_t>(m->value), static_cast<std::uint32_t>(d->value)));
    return Dimension(date);
}
GrammarResult<Dimension> day_and_month_ordinals_year(const Ord& d, const Ord& m, const Text& y) {
    VOKRA_TRY_ASSIGN(const TimeValue date,
                     make_month_day(static_cast<std::uint32_t>(m->value), static_cast<std::uint32_t>(d->value)));
    VOKRA_TRY_ASSIGN(const std::int32_t year, read_int32(y.text(1)));
    return Dimension(time_intersect(date, make_year(year)));
}

}  // namespace

GrammarResult<void> build_rules_de_days(RuleSetBuilder& b) {
    // --- now and the days around it ----------------------------------------------------------------
    // The words for the present name the current day, except those that name
    // this very moment.
    VOKRA_TRY(b.rule("now")
                    .text("(?:genau ?)?jetzt|aktuelle(?:r|n|s|m)?|gegenw[äa]rtige(?:r|n|s|m)?|(?:diesen|im|in diesem) "
                          "(?:moment|augenblick)|nun|sofort|gerade (?:eben|jetzt)")
                    .produce(produce::relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("today")
                    .text("heute?|(?:um diese |zu dieser |zur|der)zeit|um diesen zeitpunkt|zu diesem zeitpunkt|"
                          "derzeitig|momentan")
                    .produce(produce::relative_cycle(Grain::Day, 0)));
    // After "diese" it is this morning, not tomorrow ("an diesem Morgen"),
    // and so after an article ("über den Morgen", "einen Morgen").
    VOKRA_TRY(b.rule("tomorrow")
                    .text("(?<!\\bam |diesen |diesem |dieser |dieses |diese |\\bden |\\bdem |\\bder |\\bdes |einen |einem |"
                          "ganzen )morgen")
                    .produce(produce::relative_cycle(Grain::Day, 1)));
    VOKRA_TRY(b.rule("after tomorrow").text("[üu]bermorgen").produce(produce::relative_cycle(Grain::Day, 2)));
    VOKRA_TRY(b.rule("after after tomorrow").text("[üu]ber[üu]bermorgen").produce(
        produce::relative_cycle(Grain::Day, 3)));
    VOKRA_TRY(b.rule("yesterday").text("gestern").produce(produce::relative_cycle(Grain::Day, -1)));
    VOKRA_TRY(b.rule("before yesterday").text("vorgestern").produce(produce::relative_cycle(Grain::Day, -2)));
    VOKRA_TRY(b.rule("before before yesterday").text("vorvorgestern").produce(produce::relative_cycle(Grain::Day, -3)));

    // --- this, next, last ------------------------------------------------------------------------------
    const auto qualifiable = pred::not_never_alone;
    // A bare number is no hour to count from: "die nächsten zwei" are the
    // next two of something, no two o'clock.
    const auto counted = pred::is_not_bare_number;
    // A part of the day after "diesem" is today's, by the rule of "this
    // <part-of-day>": "an diesem Vormittag" said in the afternoon is not
    // tomorrow's.
    VOKRA_TRY(b.rule("this <time>")
                    .text("diese[nrsm]?|(?:im )?laufende[nrs]")
                    .time(qualifiable, counted, pred::form_is_not({FormKind::PartOfDay, FormKind::Meal}))
                    .produce(produce::this_occurrence(false)));
    VOKRA_TRY(b.rule("next <time>")
                    .text("(?:de[rnms] |die |das )?(?:n[äa]chst|kommend)e[nsrm]?")
                    .time(qualifiable, counted)
                    .produce(produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("last <time>")
                    .text("(?:de[rnms] |die |das )?(?:letzt|vor(?:her)?ig|vergangen)e[nsmr]?")
                    .time(qualifiable, counted)
                    .produce(produce::nth_occurrence(-1, false)));
    VOKRA_TRY(b.rule("before last <time>")
                    .text("(?:de[rnms] |die |das )?(?:vorvergangene|vorletzte)[srnm]?")
                    .time(qualifiable, counted)
                    .produce(produce::nth_occurrence(-2, false)));
    VOKRA_TRY(b.rule("after next <time>")
                    .text("(?:de[rnms] |die |das )?[üu]bern[äa]chste[rsnm]")
                    .time(qualifiable, counted)
                    .produce(produce::nth_occurrence(1, true)));
    VOKRA_TRY(b.rule("<time> after next").time(qualifiable, counted).text("nach de[mrn] n[äa]chsten").produce(
        produce::nth_occurrence(1, true)));

    // --- last and n-th of a time ---------------------------------------------------------------------------
    const auto day_of_week = pred::form_is(FormKind::DayOfWeek);
    const auto month = pred::form_is(FormKind::Month);
    const auto day_of_month = pred::integer_between(1, 31);
    VOKRA_TRY(b.rule("last <day-of-week> of <time>")
                    .text("(?:de[rnms] |die |das )?letzte[rns]?")
                    .time(day_of_week)
                    .text("um|im|in der")
                    .time(qualifiable)
                    .produce(produce::last_of));
    VOKRA_TRY(b.rule(" <day-of-week> <ordinal> <month>")
                    .time(day_of_week)
                    .ordinal(day_of_month)
                    .time(month)
                    .produce(WeekdayDayMonth{}));
    VOKRA_TRY(b.rule(" <day-of-week> <ordinal> <month> <year>")
                    .time(day_of_week)
                    .ordinal(day_of_month)
                    .time(month)
                    .time(pred::form_is(FormKind::Year), pred::is_not_latent)
                    .produce(WeekdayDayMonth{}));
    // The week-end is no cycle: the last one of a month is looked for in it
    // as a weekday is ("das letzte Wochenende im November").
    VOKRA_TRY(b.rule("last week-end of <time>")
                    .text("(?:de[rnms] |die |das )?letzte[rns]? wochen ?ende (?:im|in der|des)")
                    .time(pred::is_not_latent)
                    .produce(produce::last_week_end_of));
    VOKRA_TRY(b.rule("last <cycle> of <time>")
                    .text("letzte(?:r|n|s)?")
                    .cycle()
                    .text("um|im|in der|des")
                    .time()
                    .produce(produce::last_of));
    VOKRA_TRY(b.rule("last <cycle> of this <cycle>")
                    .text("letzte(?:r|n|s)?")
                    .cycle()
                    .text("(?:i[nm]s?|a[nm]) (?:de(?:r|m|s|n)|die|das)|(?:i[nm]s?|a[nm])|(?:de(?:r|m|s|n)|die|das)")
                    .cycle()
                    .produce(produce::last_of));
    VOKRA_TRY(b.rule("last <cycle> of <time-cycle>")
                    .text("letzte(?:r|n|s)?")
                    .cycle()
                    .time(pred::form_is(FormKind::Cycle))
                    .produce(produce::last_of));
    VOKRA_TRY(b.rule("last <month> <cycle>")
                    .text("letzte(?:r|n|s)?")
                    .time(month)
                    .cycle(pred::cycle_grain_is({Grain::Week, Grain::Day}))
                    .produce(produce::last_of));
    // The article agrees with the cycle: "die letzte Woche", "das letzte Jahr".
    VOKRA_TRY(b.rule("the last <cycle> of <time>")
                    .text("d(?:e[rsnm]|ie|as)")
                    .text("letzte(?:r|n|s)?")
                    .cycle()
                    .text("um|im|in der")
                    .time()
                    .produce(produce::last_of));
    VOKRA_TRY(b.rule("nth <time> of <time>").ordinal().time().text("im|in de(?:r|n)|de(?:s|n)").time().produce(
        produce::nth_of));
    // "nach" is a word of its own: "am 22. April nachmittags" is no 22nd April after lunch.
    VOKRA_TRY(b.rule("nth <time> after <time>").ordinal().time().text_not_followed_by("nach", R"(\p{L})").time().produce(
        produce::nth_after));
    VOKRA_TRY(b.rule("in <month>").text("im").time(month).produce(produce::same_time));
    VOKRA_TRY(b.rule("in <year>").text("im(?: jahre?n?)|in").time(pred::form_is(FormKind::Year)).produce(
        produce::same_time));

    // --- years -------------------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("year").integer(pred::integer_between(1900, 2100)).produce(produce::year));
    VOKRA_TRY(b.rule("year").text("(?:de[rnms]|das|die) jahre?s?n?").integer(pred::integer_between(-1000, 2100)).produce(
        produce::year));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(-1000, 1899)).produce(produce::latent_year));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(2101, 2200)).produce(produce::latent_year));

    // --- days of the month -------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("the <day-of-month> (ordinal)").text("de(?:r|n|m|s)").ordinal(day_of_month).produce(
        produce::day_of_month));
    VOKRA_TRY(b.rule("<day-of-month> (ordinal)").ordinal(day_of_month).produce(produce::latent_day_of_month));
    VOKRA_TRY(b.rule("the <day-of-month> (non ordinal)").text("de(?:r|n|m|s)").integer(day_of_month).produce(
        produce::latent_day_of_month));
    VOKRA_TRY(b.rule("<named-month> <day-of-month> (ordinal)").time(month).ordinal(day_of_month).produce(
        produce::month_and_day));
    VOKRA_TRY(b.rule("<named-month> <day-of-month> (non ordinal) <time>")
                    .time(month)
                    .integer(day_of_month)
                    .time()
                    .produce(MonthDayAndTime{}));
    VOKRA_TRY(b.rule("<time> <named-month> <day-of-month> (non ordinal)")
                    .time()
                    .time(month)
                    .integer(day_of_month)
                    .produce(MonthDayAndTime{}));
    VOKRA_TRY(b.rule("<day-of-week> <named-month> <day-of-month> (non ordinal)")
                    .time(day_of_week)
                    .time(month)
                    .integer(day_of_month)
                    .produce(MonthDayAndTime{}));
    VOKRA_TRY(b.rule("<day-of-month> (non ordinal) of <named-month>")
                    .integer(day_of_month)
                    .text("vom|von|im")
                    .time(month)
                    .produce(produce::month_and_day));
    VOKRA_TRY(b.rule("<day-of-month> (non ordinal) <named-month>").integer(day_of_month).time(month).produce(
        produce::month_and_day));
    VOKRA_TRY(b.rule("the <day-of-month> (non ordinal) of <named-month>")
                    .text("de[rnms]")
                    .integer(day_of_month)
                    .text("vom|von|im")
                    .time(month)
                    .produce(produce::month_and_day));
    VOKRA_TRY(b.rule("the <day-of-month> (non ordinal) <named-month>")
                    .text("de[rnms]")
                    .integer(day_of_month)
                    .time(month)
                    .produce(produce::month_and_day));
    VOKRA_TRY(b.rule("<day-of-month>(ordinal) <named-month>").ordinal(day_of_month).time(month).produce(
        produce::month_and_day));
    VOKRA_TRY(b.rule("<day-of-month>(ordinal) <named-month> year")
                    .ordinal(day_of_month)
                    .time(month)
                    .text(R"((\d{2,4}))")
                    .produce(day_month_year));
    const auto month_number = pred::integer_between(1, 12);
    VOKRA_TRY(b.rule("<day-of-month>(ordinal) <month>(ordinal)")
                    .ordinal(day_of_month)
                    .ordinal(month_number)
                    .produce(day_and_month_ordinals));
    VOKRA_TRY(b.rule("<day-of-month>(ordinal) <month>(ordinal) year")
                    .ordinal(day_of_month)
                    .ordinal(month_number)
                    .text(R"((\d{4}))")
                    .produce(day_and_month_ordinals_year));
    VOKRA_TRY(b.rule("the ides of <named-month>").text("die iden (des?)").time(month).produce(produce::ides_of));
    return {};
}

}  // namespace grammar::de
