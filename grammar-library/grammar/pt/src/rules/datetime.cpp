// Portuguese dates and times: intersections of adjacent time values, weekday
// and month names, the moment and the days named from it, clock times and
// dates written in digits; then, after the numbered rules, the days two days
// from today, weekdays by their number, the last weekday, days of the month
// and years, hours after "às" and whole hours in digits. The registration
// order fixes the symbol numbers the Portuguese ranking model refers to.

#include <array>
#include <string_view>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

using namespace produce::matches;

namespace {

constexpr std::array<std::string_view, 7> kDays = {
    "segunda(?:[- ]feira)?", "ter[cç]a(?:[- ]feira)?", "quarta(?:[- ]feira)?", "quinta(?:[- ]feira)?",
    "sexta(?:[- ]feira)?",   "s[aá]bado",              "domingo",
};
constexpr std::array<std::string_view, 12> kMonths = {
    "janeiro", "fevereiro", "mar[cç]o", "abril",   "maio",     "junho",
    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro",
};

// Words after which hours and minutes in digits count a duration ("daqui a
// 2h", "o filme dura 1h30"): no clock time.
constexpr std::string_view kBeforeDuration[] = {
    "daqui a", "dentro de", "depois de", "cerca de", "mais de", "menos de", "há",     "ha",
    "em",      "por",       "durante",   "após",     "apos",    "dura",     "duram", "durou",
    "demora",  "demoram",   "demorou",   "leva",     "levam",   "levou",    "quase", "faltam",
};

bool counts_a_duration(const Text& m, std::string_view sentence) {
    return follows_one_of(sentence, m.byte_range.start, kBeforeDuration);
}

// An hour below 12 written with ":" or "." or in words may be meant on
// either half of the day; from 12 on it is read on the 24-hour clock.
constexpr Clock kClock = twelve_hour_below(12);

}  // namespace

GrammarResult<void> build_rules_pt_datetime(RuleSetBuilder& b) {
    // --- intersections of two adjacent time values --------------------------------------
    VOKRA_TRY(b.rule("intersect").time(pred::is_not_latent).time(pred::is_not_latent).produce(produce::intersect));
    VOKRA_TRY(b.rule("intersect by `de`")
                  .time(pred::is_not_latent)
                  .text("de")
                  .time(pred::is_not_latent)
                  .produce(produce::intersect));
    VOKRA_TRY(b.rule(R"(two time tokens separated by ",")")
                  .time(pred::is_not_latent)
                  .text(",")
                  .time(pred::is_not_latent)
                  .produce(produce::intersect));

    // --- weekday and month names ------------------------------------------------------------
    VOKRA_TRY(produce::add_named_days(b, kDays));
    VOKRA_TRY(produce::add_named_months(b, kMonths));

    // --- the moment and the days around it ----------------------------------------------------
    VOKRA_TRY(b.rule("right now").text("agora mesmo").produce(produce::relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("now").text("agora").produce(produce::relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("today").text("hoje").produce(produce::relative_cycle(Grain::Day, 0)));
    VOKRA_TRY(b.rule("tomorrow").text("amanh[aã]").produce(produce::relative_cycle(Grain::Day, 1)));
    VOKRA_TRY(b.rule("yesterday").text("ontem").produce(produce::relative_cycle(Grain::Day, -1)));

    // --- clock times and dates in digits --------------------------------------------------------
    // Written with "h" ("7h30"), the time is on the 24-hour clock.
    VOKRA_TRY(b.rule("hh(:|h)mm (time-of-day)")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:h\.]([0-5]\d))")
                  .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (counts_a_duration(m, sentence)) return std::unexpected(rule_error());
                      const bool with_h = m.whole().find('h') != std::string_view::npos;
                      return produce::hour_minute(with_h ? kTwentyFourHourClock : kClock)(m);
                  }));
    VOKRA_TRY(b.rule("hh:mm:ss")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d)[:.]([0-5]\d))")
                  .produce(produce::hour_minute_second(kClock)));
    // Day, month and year is the written order: a date whose first group has
    // two digits is never read year first ("25-12-20" is 25 December 2020).
    VOKRA_TRY(b.rule("dd[/-.]mm[/-.]yyyy")
                  .text(R"((3[01]|[12]\d|0?[1-9])[-/.](0?[1-9]|1[0-2])[-/.](\d{2,4}))")
                  .produce(produce::numeric_date(3, 2, 1)));
    VOKRA_TRY(b.rule("yyyy-mm-dd")
                  .text(R"((\d{4})-(0?[1-9]|1[0-2])-(3[01]|[12]\d|0?[1-9]))")
                  .produce(produce::numeric_date(1, 2, 3)));
    // The month ends the expression, and the day and month of a date with a
    // year ("12/01" in "12/01/2016") are no date of the current year.
    VOKRA_TRY(b.rule("dd[/-]mm")
                  .text(R"((3[01]|[12]\d|0?[1-9])[-/](0?[1-9]|1[0-2])(?![-/.]?\d))")
                  .produce(produce::numeric_month_day(2, 1)));
    return {};
}

GrammarResult<void> build_rules_pt_datetime_words(RuleSetBuilder& b) {
    // --- days two days from today ------------------------------------------------------------
    VOKRA_TRY(b.rule("day after tomorrow").text("depois de amanh[aã]").produce(
        produce::relative_cycle(Grain::Day, 2)));
    VOKRA_TRY(b.rule("day before yesterday").text("anteontem|antes de ontem").produce(
        produce::relative_cycle(Grain::Day, -2)));

    // --- weekdays by their number, Sunday the first ("2ª feira" is Monday) ----------------------
    VOKRA_TRY(b.rule("named-day").text("([2-6])[ªa][- ]?feira").produce([](const Text& m) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const auto number, m.text(1));
        return as_time_value(make_day_of_week(static_cast<std::uint8_t>(number[0] - '2')));
    }));

    // --- the last weekday --------------------------------------------------------------------
    // "último domingo" and "domingo passado" are the Sunday before now; "o
    // último domingo de março" is the last Sunday inside March, "o último
    // domingo do mês" the last one of the current month.
    const auto weekday = pred::form_is(FormKind::DayOfWeek);
    VOKRA_TRY(b.rule("last <day-of-week> of <time>")
                  .text("[úu]ltim[oa]")
                  .time(weekday)
                  .text("d[eoa]")
                  .time(pred::is_not_latent)
                  .produce(produce::last_of));
    VOKRA_TRY(b.rule("last <day-of-week> of this month|year")
                  .text("[úu]ltim[oa]")
                  .time(weekday)
                  .text("d(?:o|este|esse) (m[eê]s|ano)")
                  .produce([](const Text&, const Time& day, const Text& m) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const auto period, m.text(1));
                      VOKRA_TRY_ASSIGN(const TimeValue base,
                                       cycle_nth(period == "ano" ? Grain::Year : Grain::Month, 0));
                      return Dimension(last_of(*day, base));
                  }));
    VOKRA_TRY(b.rule("last <day-of-week>").text("[úu]ltim[oa]").time(weekday).produce(
        produce::nth_occurrence(-1, false)));
    VOKRA_TRY(b.rule("<day-of-week> last").time(weekday).text("passad[oa]").produce(
        produce::nth_occurrence(-1, false)));

    // --- days of the month and years -----------------------------------------------------------
    const auto day_of_month = pred::integer_between(1, 31);
    const auto month = pred::form_is(FormKind::Month);
    VOKRA_TRY(b.rule("<day-of-month> de <named-month>")
                  .integer(day_of_month)
                  .text("de")
                  .time(month)
                  .produce(produce::month_and_day));
    VOKRA_TRY(b.rule("<day-of-month> (ordinal) de <named-month>")
                  .ordinal(pred::ordinal_between(1, 31))
                  .text("de")
                  .time(month)
                  .produce(produce::month_and_day));
    VOKRA_TRY(b.rule("<named-month|month-day> de <year>")
                  .time(pred::form_is({FormKind::Month, FormKind::MonthDay}))
                  .text("de")
                  .integer(pred::integer_between(1000, 2100))
                  .produce(produce::in_year));

    // --- clock times ------------------------------------------------------------------------
    // "às sete horas" is an hour of the clock, no duration of seven hours.
    VOKRA_TRY(b.rule("at <hour> o'clock")
                  .text("às|à")
                  .integer(pred::integer_between(0, 23))
                  .text("horas?")
                  .produce([](const Text&, const Int& h, const Text&) -> GrammarResult<Dimension> {
                      const auto hour = static_cast<std::uint32_t>(h->value);
                      return as_time_value(make_hour(hour, kClock.is_12_hour(hour)));
                  }));
    // "amanhã às 8h30": a time and the clock time said after "às".
    VOKRA_TRY(b.rule("intersect by `às`")
                  .time(pred::is_not_latent)
                  .text("às|à|as")
                  .time(pred::form_is(FormKind::TimeOfDay))
                  .produce(produce::intersect));
    VOKRA_TRY(b.rule("hh h (time-of-day)")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))h(?!\d))")
                  .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (counts_a_duration(m, sentence)) return std::unexpected(rule_error());
                      return produce::hour_digits(kTwentyFourHourClock)(m);
                  }));
    return {};
}

}  // namespace grammar::pt
