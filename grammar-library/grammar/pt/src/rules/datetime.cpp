// Portuguese dates and times: intersections of adjacent time values, weekday
// and month names, the moment and the days named from it, clock times and
// dates written in digits. The registration order fixes the symbol numbers
// the Portuguese ranking model refers to.

#include <array>
#include <string_view>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

namespace {

constexpr std::array<std::string_view, 7> kDays = {
    "segunda(?:[- ]feira)?", "ter[cç]a(?:[- ]feira)?", "quarta(?:[- ]feira)?", "quinta(?:[- ]feira)?",
    "sexta(?:[- ]feira)?",   "s[aá]bado",              "domingo",
};
constexpr std::array<std::string_view, 12> kMonths = {
    "janeiro", "fevereiro", "mar[cç]o", "abril",   "maio",     "junho",
    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro",
};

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
    // "agora" names the whole current day, like "hoje"; only "agora mesmo"
    // names the current second.
    VOKRA_TRY(b.rule("right now").text("agora mesmo").produce(produce::relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("now").text("agora").produce(produce::relative_cycle(Grain::Day, 0)));
    VOKRA_TRY(b.rule("today").text("hoje").produce(produce::relative_cycle(Grain::Day, 0)));
    VOKRA_TRY(b.rule("tomorrow").text("amanh[aã]").produce(produce::relative_cycle(Grain::Day, 1)));
    VOKRA_TRY(b.rule("yesterday").text("ontem").produce(produce::relative_cycle(Grain::Day, -1)));

    // --- clock times and dates in digits --------------------------------------------------------
    // An hour below 12 may be meant on either half of the day; from 12 on it
    // is read on the 24-hour clock, seconds or not.
    const Clock clock = twelve_hour_below(12);
    VOKRA_TRY(b.rule("hh(:|h)mm (time-of-day)")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:h\.]([0-5]\d))")
                  .produce(produce::hour_minute(clock)));
    VOKRA_TRY(b.rule("hh:mm:ss")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d)[:.]([0-5]\d))")
                  .produce(produce::hour_minute_second(clock)));
    VOKRA_TRY(b.rule("dd[/-.]mm[/-.]yyyy")
                  .text(R"((3[01]|[12]\d|0?[1-9])[-/.](0?[1-9]|1[0-2])[-/.](\d{2,4}))")
                  .produce(produce::numeric_date(3, 2, 1)));
    VOKRA_TRY(b.rule("yyyy-mm-dd")
                  .text(R"((\d{2,4})-(0?[1-9]|1[0-2])-(3[01]|[12]\d|0?[1-9]))")
                  .produce(produce::numeric_date(1, 2, 3)));
    // The month ends the expression: its one-digit reading of "10" to "12"
    // would end inside the number, so the match takes its two digits.
    VOKRA_TRY(b.rule("dd[/-]mm")
                  .text(R"((3[01]|[12]\d|0?[1-9])[-/](0?[1-9]|1[0-2]))", RefusedEnd::TakeLongestAtBoundary)
                  .produce(produce::numeric_month_day(2, 1)));
    return {};
}

}  // namespace grammar::pt
