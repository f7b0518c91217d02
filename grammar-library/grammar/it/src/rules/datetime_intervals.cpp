// Italian intervals: ranges of days in a month, parts of a month, spans
// between dates and between times of day, and times open on one side.

#include <string_view>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/it/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::it {

namespace {

using namespace produce::matches;

constexpr std::string_view kDay = R"((3[01]|[12]\d|0?[1-9]))";
constexpr std::string_view kFrom = "dal?(?:l['o])?";
constexpr std::string_view kTo = "(?:fino )?a(?:l(?:l['o])?)?";
// A hyphen, "all'" or "allo": a plain "al" or "a" is no connector here.
constexpr std::string_view kDash = R"(\-|a(?:l(?:l['o])))";

GrammarResult<TimeValue> day_in(const Text& m, std::size_t group) {
    VOKRA_TRY_ASSIGN(const std::uint32_t d, read_uint32(m.text(group)));
    return make_day_of_month(d);
}

// From a first time or day to a last day of a month, both included: each
// end is placed in the month, the month first. The weekdays said with the
// days are not checked against them.
struct DaysInMonth {
    static Dimension of(const TimeValue& first_month, const TimeValue& first, const TimeValue& last_month,
                        const TimeValue& last) {
        return Dimension(time_span(time_intersect(first_month, first), time_intersect(last_month, last), true));
    }
    // "3-5 marzo": both days in one text.
    GrammarResult<Dimension> operator()(const Text& days, const Time& m) const {
        VOKRA_TRY_ASSIGN(const TimeValue first, day_in(days, 1));
        VOKRA_TRY_ASSIGN(const TimeValue last, day_in(days, 2));
        return of(*m, first, *m, last);
    }
    // "il 3 al 5 marzo", "il 3 - venerdì 5 marzo", "da lunedì 3 - venerdì 7
    // marzo": any time, then the last day.
    GrammarResult<Dimension> operator()(const Time& first, const Text& last, const Time& m) const {
        // The first end names a day: a clock time is no day of the month.
        if (!first->constraint || !names_day(*first->constraint)) return std::unexpected(rule_error());
        VOKRA_TRY_ASSIGN(const TimeValue z, day_in(last, 1));
        return of(*m, *first, *m, z);
    }
    GrammarResult<Dimension> operator()(const Time& first, const Text&, const Time& weekday, const Text& last,
                                        const Time& m) const {
        return to_weekday(first, *weekday, last, m);
    }
    GrammarResult<Dimension> operator()(const Text&, const Time& first, const Text&, const Time& weekday,
                                        const Text& last, const Time& m) const {
        return to_weekday(first, *weekday, last, m);
    }
    static GrammarResult<Dimension> to_weekday(const Time& first, const TimeValue& weekday, const Text& last,
                                               const Time& m) {
        VOKRA_TRY_ASSIGN(const TimeValue z, day_in(last, 1));
        return produce::span_to_a_day_said_with_its_weekday(*first, weekday, z, *m);
    }
    // "lunedì primo - venerdì 5 marzo": the first day of the month.
    GrammarResult<Dimension> operator()(const Time&, const Text&, const Text&, const Time&, const Text& last,
                                        const Time& m) const {
        VOKRA_TRY_ASSIGN(const TimeValue first, make_day_of_month(1));
        VOKRA_TRY_ASSIGN(const TimeValue z, day_in(last, 1));
        return of(*m, first, *m, z);
    }
};
constexpr DaysInMonth days_in_month{};

}  // namespace

GrammarResult<void> build_rules_it_intervals(RuleSetBuilder& b) {
    const auto month = pred::form_is(FormKind::Month);
    const auto day_of_week = pred::form_is(FormKind::DayOfWeek);
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    const auto date = pred::form_is_not(FormKind::TimeOfDay);

    // --- days of a month ------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("dd-dd <month>(interval)")
                  .text(R"((3[01]|[12]\d|0?[1-9])(?: ?\- ?|al(?:l')? )(3[01]|[12]\d|0?[1-9]))")
                  .time(month)
                  .produce(days_in_month));
    // The separator is outside the group, which holds the day alone.
    VOKRA_TRY(b.rule("<datetime>-dd <month>(interval)")
                  .time()
                  .text(R"((?:\-|al(?:l')? ?)(3[01]|[12]\d|0?[1-9]))")
                  .time(month)
                  .produce(days_in_month));
    VOKRA_TRY(b.rule("<datetime>-<day-of-week> dd <month>(interval)")
                  .time()
                  .text(kDash)
                  .time(day_of_week)
                  .text(kDay)
                  .time(month)
                  .produce(days_in_month));
    VOKRA_TRY(b.rule("<day-of-week> 1st-<day-of-week> dd <month> to (interval)")
                  .time(day_of_week)
                  .text("(?:1|prim)o")
                  .text(kDash)
                  .time(day_of_week)
                  .text(kDay)
                  .time(month)
                  .produce(days_in_month));
    VOKRA_TRY(b.rule("from <datetime> to <day-of-week> dd <month> (interval)")
                  .text(kFrom)
                  .time()
                  .text(kDash)
                  .time(day_of_week)
                  .text(kDay)
                  .time(month)
                  .produce(days_in_month));
    // Registered twice, at two places of the order the model knows.
    const auto from_day_to_weekday_day = [&] {
        return b.rule("from dd-<day-of-week> dd <month> to (interval)")
            .text(kFrom)
            .text(kDay)
            .text(kDash)
            .time(day_of_week)
            .text(kDay)
            .time(month)
            .produce(produce::days_of_month_span);
    };
    VOKRA_TRY(from_day_to_weekday_day());
    VOKRA_TRY(b.rule("from dd to dd <month> (interval)")
                  .text(kFrom)
                  .text(kDay)
                  .text(R"(\-|(?:fino )?a(?:l(?:l['o])?)?)")
                  .text(kDay)
                  .time(month)
                  .produce(produce::days_of_month_span_after_word));
    VOKRA_TRY(b.rule("from dd <month> to dd <month> (interval)")
                  .text(kFrom)
                  .text(kDay)
                  .time(month)
                  .text(kTo)
                  .text(kDay)
                  .time(month)
                  .produce(produce::days_of_month_span));
    VOKRA_TRY(from_day_to_weekday_day());
    VOKRA_TRY(b.rule("between dd and dd <month>(interval)")
                  .text("tra(?: il|l')?")
                  .text(kDay)
                  .text("e(?: il|l')?")
                  .text(kDay)
                  .time(month)
                  .produce(produce::days_of_month_span_after_word));
    // The closing day follows its connector in the same text, so that every
    // match carries it (a lone hyphen would carry none).
    VOKRA_TRY(b.rule("from dd to dd(interval)")
                  .text(R"(dal(?:l'?)? ?(3[01]|[12]\d|0?[1-9]))")
                  .text(R"((?:\-|al(?:l'))(3[01]|[12]\d|0?[1-9]))")
                  .produce([](const Text& first, const Text& last) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const TimeValue a, day_in(first, 1));
                      VOKRA_TRY_ASSIGN(const TimeValue z, day_in(last, 1));
                      return Dimension(time_span(a, z, true));
                  }));

    // --- parts of a month --------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("end (of) <named-month>(interval) (French: 'fin janvier')")
                  .text("fine (?:(?:del mese )?d[i'])?")
                  .time(month)
                  .produce(produce::days_of_month(25, produce::DaysOfMonth::kLastDay)));
    VOKRA_TRY(b.rule("beginning (of) <named-month>(interval) (French: 'début janvier')")
                  .text("inizio (?:(?:del mese )?d[i'])?")
                  .time(month)
                  .produce(produce::days_of_month(1, 5)));
    VOKRA_TRY(b.rule("first half of <named-month>(interval) (French: 'quinzaine')")
                  .text("prima (met[a|à]|parte|quindicina|15ina) d[i']")
                  .time(month)
                  .produce(produce::days_of_month(1, 14)));
    VOKRA_TRY(b.rule("second half of <named-month>(interval) (French: 'quinzaine')")
                  .text("seconda (met[a|à]|parte|quindicina|15ina) d[i']")
                  .time(month)
                  .produce(produce::days_of_month(15, produce::DaysOfMonth::kLastDay)));
    VOKRA_TRY(b.rule("mid - <named-month>").text("met[àa] (?:d[i'])?").time(month).produce(
        produce::days_of_month(10, 19)));
    // The end of this month, unless a word after "mese" says which month
    // ("alla fine del mese prossimo" is the end of next month, which no rule
    // reads).
    static constexpr std::string_view kWhichMonth[] = {"prossimo", "scorso", "passato", "successivo", "dopo"};
    VOKRA_TRY(b.rule("end of the month").text("(?:a |alla )?fine (?:del )?mese").produce(
        produce::end_of(Grain::Month, kWhichMonth)));

    // --- spans between dates and between times of day ----------------------------------------------------------
    const auto not_latent = pred::is_not_latent;
    // A plain "a" before a time that starts with its clock time is "at"
    // ("giovedì a mezzanotte | domenica" is Thursday's midnight, not the days
    // from Thursday up to Sunday's midnight).
    VOKRA_TRY(b.rule("<datetime> - <datetime> (interval)")
                  .time(not_latent, date)
                  .text(kTo)
                  .time(not_latent, date)
                  .produce([](const Time& a, const Text& to, const Time& b) -> GrammarResult<Dimension> {
                      if (to.whole() == "a" && states_clock_hour(*b) && !states_clock_hour(*a)) {
                          return std::unexpected(rule_error());
                      }
                      return produce::span(true)(a, to, b);
                  }));
    // "fino a" closes the span; a plain "a" before a time is "at"
    // ("dopodomani a mezzogiorno" is noon, not the morning up to it).
    VOKRA_TRY(b.rule("<datetime> avant <time-of-day> (interval)")
                  .time(not_latent, date)
                  .text("fino a(?:l(?:l['o])?)?|prima(?: d[i'])")
                  .time(time_of_day)
                  .produce(produce::span(false)));
    VOKRA_TRY(b.rule("from <datetime> - <datetime> (interval)")
                  .text(kFrom)
                  .time(not_latent, date)
                  .text(kTo)
                  .time(not_latent, date)
                  .produce(produce::span(true)));
    VOKRA_TRY(b.rule("between <datetime> and <datetime> (interval)")
                  .text("tra")
                  .time(not_latent, date)
                  .text("e")
                  .time(not_latent, date)
                  .produce(produce::span(true)));
    // The second end must not come back every year, or the year after it
    // would be read into it.
    const auto not_yearly = pred::period_finer_than(Grain::Year);
    // A year a span ends with is said as one ("2027"): a bare number after
    // "martedì" is no year of it ("da venerdì 11 a martedì 15").
    VOKRA_TRY(b.rule("from <datetime> - <datetime> <year> (interval)")
                  .text(kFrom)
                  .time(not_latent, date)
                  .text(kTo)
                  .time(not_latent, date, not_yearly)
                  .time(not_latent, pred::form_is(FormKind::Year))
                  .produce(produce::span(true)));
    VOKRA_TRY(b.rule("between <datetime> and <datetime> <year> (interval)")
                  .text("tra")
                  .time(not_latent, date)
                  .text("e")
                  .time(not_latent, date, not_yearly)
                  .time(not_latent, pred::form_is(FormKind::Year))
                  .produce(produce::span(true)));
    VOKRA_TRY(b.rule("<time-of-day> - <time-of-day> (interval)")
                  .time(not_latent, time_of_day)
                  .text(kTo)
                  .time(not_latent, time_of_day)
                  .produce(produce::time_of_day_span(false)));
    VOKRA_TRY(b.rule("from <time-of-day> - <time-of-day> (interval)")
                  .text(kFrom)
                  .time(time_of_day)
                  .text(kTo)
                  .time(time_of_day)
                  .produce(produce::time_of_day_span(false)));
    VOKRA_TRY(b.rule("between <time-of-day> and <time-of-day> (interval)")
                  .text("tra")
                  .time(time_of_day)
                  .text("e")
                  .time(time_of_day)
                  .produce(produce::time_of_day_span(false)));

    // --- times open on one side ----------------------------------------------------------------------------------------
    // After an article "prima" is the ordinal "first" ("la prima domenica"),
    // never "before".
    constexpr std::string_view kBefore = "(?<!\\bla )(?<!\\bl')prima|entro";
    constexpr std::string_view kFromOn = "dopo|a partire da(?:l(?:l['e])?)?";
    VOKRA_TRY(b.rule("by/before <duration> (French: 'd ici'").text(kBefore).duration().produce(produce::within_duration));
    VOKRA_TRY(b.rule("before <time-of-day>").text(kBefore).time().produce(
        produce::open_interval(Bound::EndOnlyInterval, Direction::Before)));
    VOKRA_TRY(b.rule("before <time-of-day>").text(kBefore).time().produce(
        produce::open_interval(Bound::Start, Direction::Before)));
    VOKRA_TRY(b.rule("after <time-of-day>").text("dopo").time().produce(
        produce::open_interval(Bound::EndOnlyInterval, Direction::After)));
    VOKRA_TRY(b.rule("after <time-of-day>").text(kFromOn).time().produce(
        produce::open_interval(Bound::Start, Direction::After)));
    VOKRA_TRY(b.rule("after the <day-of-month>").text(kFromOn).integer(pred::integer_between(1, 31)).produce(
        produce::open_interval(Bound::EndOnlyInterval, Direction::After)));
    VOKRA_TRY(b.rule("after le <day-of-month>").text(kFromOn).integer(pred::integer_between(1, 31)).produce(
        produce::open_interval(Bound::Start, Direction::After)));
    return {};
}

}  // namespace grammar::it
