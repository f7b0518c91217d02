// French intervals: days of a month, parts of a month, spans between dates
// and between times of day, and times with one open end.

#include <string_view>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/fr/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::fr {

namespace {

using namespace produce::matches;

// The night from one weekday to the next: 22:00 on the first up to 06:00
// on the second.
struct NightBetween {
    GrammarResult<Dimension> operator()(const Text&, const Time& first, const Text&, const Time& second) const {
        VOKRA_TRY_ASSIGN(const TimeValue ten_pm, make_hour(22, false));
        VOKRA_TRY_ASSIGN(const TimeValue six_am, make_hour(6, false));
        return Dimension(time_span(time_intersect(*first, ten_pm), time_intersect(*second, six_am), false));
    }
};

// Days of a month written once, after the last day, with the first end
// a day ("du 3 au mardi 5 mars"), a time value ("le 3 au 5 mars", "le 3"
// being a day of the month) or a weekday and the word for the first day
// ("lundi 1er au mercredi 3 mars"); a weekday before the last day is read
// but does not enter the value. Without a month ("du 3 au 5") both ends are
// days of every month.
struct DaysInMonth {
    GrammarResult<Dimension> operator()(const Time& from, const Text&, const Text& to, const Time& month) const {
        return from_time(*from, to, *month);
    }
    GrammarResult<Dimension> operator()(const Time& from, const Text&, const Time& weekday, const Text& to,
                                        const Time& month) const {
        return to_weekday(*from, *weekday, to, *month);
    }
    GrammarResult<Dimension> operator()(const Time&, const Text&, const Text&, const Time&, const Text& to,
                                         const Time& month) const {
        VOKRA_TRY_ASSIGN(const TimeValue first, make_day_of_month(1));
        return from_time(first, to, *month);
    }
    GrammarResult<Dimension> operator()(const Text&, const Text& from, const Text&, const Time&, const Text& to,
                                        const Time& month) const {
        return produce::DaysOfMonthSpan::in_one_month(from, to, *month, false);
    }
    GrammarResult<Dimension> operator()(const Text&, const Time& from, const Text&, const Time& weekday, const Text& to,
                                        const Time& month) const {
        return to_weekday(*from, *weekday, to, *month);
    }
    GrammarResult<Dimension> operator()(const Text&, const Text& from, const Text&, const Text& to,
                                        const Time& month) const {
        return produce::DaysOfMonthSpan::in_one_month(from, to, *month, false);
    }
    GrammarResult<Dimension> operator()(const Text&, const Text& from, const Text&, const Text& to) const {
        VOKRA_TRY_ASSIGN(const TimeValue first, day_in(from));
        VOKRA_TRY_ASSIGN(const TimeValue last, day_in(to));
        return Dimension(time_span(first, last, true));
    }

    static GrammarResult<TimeValue> day_in(const Text& m) {
        VOKRA_TRY_ASSIGN(const std::uint32_t day, read_uint32(m.text(1)));
        return make_day_of_month(day);
    }
    static GrammarResult<Dimension> to_weekday(const TimeValue& from, const TimeValue& weekday, const Text& to,
                                               const TimeValue& month) {
        VOKRA_TRY_ASSIGN(const TimeValue last, day_in(to));
        return produce::span_to_a_day_said_with_its_weekday(from, weekday, last, month);
    }
    // The first end names a day: a clock time before "au 19 juillet" is
    // no day of the month ("du 18 juillet à 9h au 19 juillet à 13h" is no
    // span from 9:00 to the 19th).
    static GrammarResult<Dimension> from_time(const TimeValue& from, const Text& to, const TimeValue& month) {
        if (!from.constraint || !names_day(*from.constraint)) return std::unexpected(rule_error());
        VOKRA_TRY_ASSIGN(const TimeValue last, day_in(to));
        return Dimension(time_span(time_intersect(month, from), time_intersect(month, last), true));
    }
};

}  // namespace

GrammarResult<void> build_rules_fr_intervals(RuleSetBuilder& b) {
    const auto month = pred::form_is(FormKind::Month);
    const auto weekday = pred::form_is(FormKind::DayOfWeek);
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    const auto not_time_of_day = pred::form_is_not(FormKind::TimeOfDay);
    // "le" before a number names a date: "le 12 ce soir" is no
    // midnight.
    VOKRA_TRY(b.rule("le <time>").text("l[ea]").time(pred::is_not_latent).produce(
        [](const Text& the, const Time& t, std::string_view sentence) -> GrammarResult<Dimension> {
            if (produce::starts_with_a_bare_hour(t, sentence)) return std::unexpected(rule_error());
            return produce::same_time(the, t);
        }));

    // --- days of a month -------------------------------------------------------------------------------
    const std::string_view kDay = R"((3[01]|[12]\d|0?[1-9]))";
    const std::string_view kTo = R"(\-|au|jusqu'au)";
    VOKRA_TRY(b.rule("dd-dd <month>(interval)").text(kDay).text(kTo).text(kDay).time(month).produce(
        produce::days_of_month_span));
    VOKRA_TRY(b.rule("<datetime>-dd <month>(interval)").time().text(kTo).text(kDay).time(month).produce(
        DaysInMonth{}));
    VOKRA_TRY(b.rule("<datetime>-<day-of-week> dd <month>(interval)")
                  .time()
                  .text(kTo)
                  .time(weekday)
                  .text(kDay)
                  .time(month)
                  .produce(DaysInMonth{}));
    VOKRA_TRY(b.rule("<day-of-week> 1er-<day-of-week> dd <month>(interval)")
                  .time(weekday)
                  .text(R"(premier|prem\.?|1er|1 er)")
                  .text(kTo)
                  .time(weekday)
                  .text(kDay)
                  .time(month)
                  .produce(DaysInMonth{}));
    VOKRA_TRY(b.rule("du dd-<day-of-week> dd <month>(interval)")
                  .text("du")
                  .text(kDay)
                  .text(kTo)
                  .time(weekday)
                  .text(kDay)
                  .time(month)
                  .produce(DaysInMonth{}));
    VOKRA_TRY(b.rule("du dd-<day-of-week> dd <month>(interval)")
                  .text("du")
                  .time()
                  .text(kTo)
                  .time(weekday)
                  .text(kDay)
                  .time(month)
                  .produce(DaysInMonth{}));
    VOKRA_TRY(b.rule("la nuit <day-of-week> <day-of-week>")
                  .text("(dans|pendant|durant) la nuit (?:du|de)")
                  .time(weekday)
                  .text(kTo)
                  .time(weekday)
                  .produce(NightBetween{}));
    VOKRA_TRY(b.rule("entre dd et dd <month>(interval)")
                  .text("entre(?: le)?")
                  .text(kDay)
                  .text("et(?: le)?")
                  .text(kDay)
                  .time(month)
                  .produce(DaysInMonth{}));
    VOKRA_TRY(b.rule("du dd au dd(interval)").text("du").text(kDay).text("au|jusqu'au").text(kDay).produce(
        DaysInMonth{}));

    // --- parts of a month ---------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("fin <named-month>(interval)").text("fin(?: du mois d[e']? ?)?").time(month).produce(
        produce::days_of_month(25, produce::DaysOfMonth::kLastDay)));
    VOKRA_TRY(b.rule("début <named-month>(interval)").text("d[ée]but(?: du mois d[e'] ?)?").time(month).produce(
        produce::days_of_month(1, 5)));
    VOKRA_TRY(b.rule("première quinzaine de <named-month>(interval)")
                  .text("(?:premi[èe]re|1 ?[èe]re) (?:quinzaine|15 ?aine) d[e']")
                  .time(month)
                  .produce(produce::days_of_month(1, 14)));
    VOKRA_TRY(b.rule("deuxième quinzaine de <named-month>(interval)")
                  .text("(?:deuxi[èe]me|2 ?[èe]me) (?:quinzaine|15 ?aine) d[e']")
                  .time(month)
                  .produce(produce::days_of_month(15, produce::DaysOfMonth::kLastDay)));
    VOKRA_TRY(b.rule("<named-month>").text("mi[- ]").time(month).produce(produce::days_of_month(10, 19)));

    // --- spans between dates and between times of day ------------------------------------------------------
    const std::string_view kDateTo = R"(\-|au|[aà]|jusqu'(?:au|[aà]))";
    // A bare "à" before a clock time is its "at" ("dimanche à 11 heures",
    // "lundi à 9 heures mardi à 10 heures" are two times): it joins two
    // dates into a span only where neither says a time of day.
    const auto whole_days = pred::grain_at_most_as_fine_as(Grain::Day);
    VOKRA_TRY(b.rule("<datetime> - <datetime> (interval)")
                  .time(pred::is_not_latent, not_time_of_day)
                  .text(R"(\-|au|jusqu'(?:au|[aà]))")
                  .time(pred::is_not_latent, not_time_of_day)
                  .produce(produce::span(true)));
    VOKRA_TRY(b.rule("<date> à <date> (interval)")
                  .time(pred::is_not_latent, not_time_of_day, whole_days)
                  .text("[aà]")
                  .time(pred::is_not_latent, not_time_of_day, whole_days)
                  .produce(produce::span(true)));
    VOKRA_TRY(b.rule("<datetime> avant <time-of-day> (interval)")
                  .time(pred::is_not_latent, not_time_of_day)
                  .text("jusqu'(?:au|[aà])|avant(?!-hier)")
                  .time(time_of_day)
                  .produce(produce::span(false)));
    VOKRA_TRY(b.rule("de <datetime> - <datetime> (interval)")
                  .text("depuis|d[e'u]?")
                  .time(pred::is_not_latent, not_time_of_day)
                  .text(kDateTo)
                  .time(pred::is_not_latent, not_time_of_day)
                  .produce(produce::span(true)));
    VOKRA_TRY(b.rule("entre <datetime> et <datetime> (interval)")
                  .text("entre")
                  .time(pred::is_not_latent, not_time_of_day)
                  .text("et")
                  .time(pred::is_not_latent, not_time_of_day)
                  .produce(produce::span(true)));
    const auto sub_year_date = pred::period_finer_than(Grain::Year);
    // A year a span ends with is said as one ("2027"): a bare number after
    // "mardi" is no year of it ("de vendredi 11 à mardi 15").
    const auto year = pred::form_is(FormKind::Year);
    VOKRA_TRY(b.rule("de <datetime> - <datetime> <year> (interval)")
                  .text("depuis|d[e'u]?")
                  .time(pred::is_not_latent, not_time_of_day)
                  .text(kDateTo)
                  .time(pred::is_not_latent, not_time_of_day, sub_year_date)
                  .time(pred::is_not_latent, year)
                  .produce(produce::span(true)));
    VOKRA_TRY(b.rule("entre <datetime> et <datetime> <year> (interval)")
                  .text("entre")
                  .time(pred::is_not_latent, not_time_of_day)
                  .text("et")
                  .time(pred::is_not_latent, not_time_of_day, sub_year_date)
                  .time(pred::is_not_latent, year)
                  .produce(produce::span(true)));
    // "au" before "a": the first alternative that matches is taken, and "a"
    // alone would leave the "u" of "3 du matin au 5pm" unread.
    const std::string_view kTimeTo = R"(\-|au|[aà]|jusqu'(?:au|[aà]))";
    // A first end said with "à", inside it or right before it, is a clock
    // time of its own ("à 8h ce soir | à 23 heures"): "à" before the second
    // one is its "at" too, no "to".
    VOKRA_TRY(b.rule("<time-of-day> - <time-of-day> (interval)")
                  .time(pred::is_not_latent, time_of_day)
                  .text(kTimeTo)
                  .time(pred::is_not_latent, time_of_day)
                  .produce([](const Time& a, const Text& to, const Time& b,
                              std::string_view sentence) -> GrammarResult<Dimension> {
                      const auto at = [](std::string_view word) { return word == "à" || word == "a"; };
                      const std::uint32_t start = a.byte_range().start;
                      if (at(to.whole()) && (at(word_after(sentence, start)) || at(word_before(sentence, start)))) {
                          return std::unexpected(rule_error());
                      }
                      return produce::time_of_day_span(false)(a, to, b, sentence);
                  }));
    // After "de", "au" is tried before "a" (the first that matches is
    // taken): "de 4 du matin au 6pm". Before a bare number it is a day's
    // ("de 5 au 6 janvier"), no hour's.
    VOKRA_TRY(b.rule("de <time-of-day> - <time-of-day> (interval)")
                  .text("(?:midi )?de")
                  .time(time_of_day)
                  .text(R"(au|\-|[aà]|jusqu'(?:au|[aà]))")
                  .time(time_of_day)
                  .produce([](const Text& de, const Time& a, const Text& to, const Time& b,
                              std::string_view sentence) -> GrammarResult<Dimension> {
                      if (to.whole() == "au" && (a->latent || b->latent)) return std::unexpected(rule_error());
                      return produce::time_of_day_span(false)(de, a, to, b, sentence);
                  }));
    VOKRA_TRY(b.rule("entre <time-of-day> et <time-of-day> (interval)")
                  .text("entre")
                  .time(time_of_day)
                  .text("et")
                  .time(time_of_day)
                  .produce(produce::time_of_day_span(false)));

    // --- open ends ------------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("d'ici <duration>").text("d'ici|dans l(?:'|es?)").duration().produce(produce::within_duration));
    VOKRA_TRY(b.rule("avant <time-of-day>")
                  .text("(?:n[ ']importe quand )?jusqu'(?:a|à)")
                  .time()
                  .produce(produce::open_interval(Bound::EndOnlyInterval, Direction::Before)));
    VOKRA_TRY(b.rule("avant <time-of-day>")
                  .text("(?:n[ ']importe quand )?avant(?!-hier)")
                  .time()
                  .produce(produce::open_interval(Bound::Start, Direction::Before)));
    VOKRA_TRY(b.rule("après <time-of-day>").text("apr(?:e|è)s(?!-demain|[ \\-]?midi)").time().produce(
        produce::open_interval(Bound::EndOnlyInterval, Direction::After)));
    VOKRA_TRY(b.rule("après <time-of-day>").text("(?:a|à) partir de").time().produce(
        produce::open_interval(Bound::Start, Direction::After)));
    const auto day_number = pred::integer_between(1, 31);
    VOKRA_TRY(b.rule("après le <day-of-month>").text("apr(?:e|è)s le").integer(day_number).produce(
        produce::open_interval(Bound::EndOnlyInterval, Direction::After)));
    VOKRA_TRY(b.rule("après le <day-of-month>").text("(?:a|à) partir du").integer(day_number).produce(
        produce::open_interval(Bound::Start, Direction::After)));
    return {};
}

}  // namespace grammar::fr
