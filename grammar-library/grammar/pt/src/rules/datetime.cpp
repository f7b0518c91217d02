// Portuguese dates and times: intersections of adjacent time values, weekday
// and month names, the moment and the days named from it, clock times and
// dates written in digits. The registration order fixes the symbol numbers
// the Portuguese ranking model refers to.

#include <array>
#include <cstdint>
#include <string_view>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/pt/rules.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

namespace {

using Time = FilterMatch<TimeValue>;
using Text = RegexMatch;

GrammarResult<Dimension> intersection(const Time& a, const Time& b) { return Dimension(time_intersect(*a, *b)); }
GrammarResult<Dimension> intersection_by_word(const Time& a, const Text&, const Time& b) {
    return Dimension(time_intersect(*a, *b));
}

// The unit of a grain n units from the one holding the reference moment.
auto relative_cycle(Grain grain, std::int64_t n) {
    return [grain, n](const Text&) { return as_time_value(cycle_nth(grain, n)); };
}

// A date in digits; the year's two-digit completion is make_year_month_day's.
auto full_date(std::size_t year, std::size_t month, std::size_t day) {
    return [=](const Text& m) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const std::int32_t y, read_int32(m.text(year)));
        VOKRA_TRY_ASSIGN(const std::uint32_t mo, read_uint32(m.text(month)));
        VOKRA_TRY_ASSIGN(const std::uint32_t d, read_uint32(m.text(day)));
        return as_time_value(make_year_month_day(y, mo, d));
    };
}

}  // namespace

GrammarResult<void> build_rules_pt_datetime(RuleSetBuilder& b) {
    // --- intersections of two adjacent time values --------------------------------------
    VOKRA_TRY(b.rule("intersect").time(pred::is_not_latent).time(pred::is_not_latent).produce(intersection));
    VOKRA_TRY(b.rule("intersect by `de`")
                  .time(pred::is_not_latent)
                  .text("de")
                  .time(pred::is_not_latent)
                  .produce(intersection_by_word));
    VOKRA_TRY(b.rule(R"(two time tokens separated by ",")")
                  .time(pred::is_not_latent)
                  .text(",")
                  .time(pred::is_not_latent)
                  .produce(intersection_by_word));

    // --- weekday and month names ------------------------------------------------------------
    // Weekdays are numbered from Monday, 0, to Sunday, 6.
    constexpr std::array<std::string_view, 7> kDays = {
        "segunda(?:[- ]feira)?", "ter[cç]a(?:[- ]feira)?", "quarta(?:[- ]feira)?", "quinta(?:[- ]feira)?",
        "sexta(?:[- ]feira)?",   "s[aá]bado",              "domingo",
    };
    for (std::uint8_t d = 0; d < kDays.size(); ++d) {
        VOKRA_TRY(b.rule("named-day").text(kDays[d]).produce(
            [d](const Text&) { return as_time_value(make_day_of_week(d)); }));
    }
    constexpr std::array<std::string_view, 12> kMonths = {
        "janeiro", "fevereiro", "mar[cç]o", "abril",   "maio",     "junho",
        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro",
    };
    for (std::uint32_t m = 1; m <= kMonths.size(); ++m) {
        VOKRA_TRY(b.rule("named-month").text(kMonths[m - 1]).produce(
            [m](const Text&) { return as_time_value(make_month(m)); }));
    }

    // --- the moment and the days around it ----------------------------------------------------
    // "agora" names the whole current day, like "hoje"; only "agora mesmo"
    // names the current second.
    VOKRA_TRY(b.rule("right now").text("agora mesmo").produce(relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("now").text("agora").produce(relative_cycle(Grain::Day, 0)));
    VOKRA_TRY(b.rule("today").text("hoje").produce(relative_cycle(Grain::Day, 0)));
    VOKRA_TRY(b.rule("tomorrow").text("amanh[aã]").produce(relative_cycle(Grain::Day, 1)));
    VOKRA_TRY(b.rule("yesterday").text("ontem").produce(relative_cycle(Grain::Day, -1)));

    // --- clock times and dates in digits --------------------------------------------------------
    // An hour below 12 may be meant on either half of the day; from 12 on it
    // is read on the 24-hour clock, seconds or not.
    const auto clock_of = [](std::uint32_t hour) { return hour < 12; };
    VOKRA_TRY(b.rule("hh(:|h)mm (time-of-day)")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:h\.]([0-5]\d))")
                  .produce([clock_of](const Text& m) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const std::uint32_t h, read_uint32(m.text(1)));
                      VOKRA_TRY_ASSIGN(const std::uint32_t min, read_uint32(m.text(2)));
                      return as_time_value(make_hour_minute(h, min, clock_of(h)));
                  }));
    VOKRA_TRY(b.rule("hh:mm:ss")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d)[:.]([0-5]\d))")
                  .produce([clock_of](const Text& m) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const std::uint32_t h, read_uint32(m.text(1)));
                      VOKRA_TRY_ASSIGN(const std::uint32_t min, read_uint32(m.text(2)));
                      VOKRA_TRY_ASSIGN(const std::uint32_t s, read_uint32(m.text(3)));
                      return as_time_value(make_hour_minute_second(h, min, s, clock_of(h)));
                  }));
    VOKRA_TRY(b.rule("dd[/-.]mm[/-.]yyyy")
                  .text(R"((3[01]|[12]\d|0?[1-9])[-/.](0?[1-9]|1[0-2])[-/.](\d{2,4}))")
                  .produce(full_date(3, 2, 1)));
    VOKRA_TRY(b.rule("yyyy-mm-dd")
                  .text(R"((\d{2,4})-(0?[1-9]|1[0-2])-(3[01]|[12]\d|0?[1-9]))")
                  .produce(full_date(1, 2, 3)));
    // The month ends the expression: its one-digit reading of "10" to "12"
    // would end inside the number, so the match takes its two digits.
    VOKRA_TRY(b.rule("dd[/-]mm")
                  .text(R"((3[01]|[12]\d|0?[1-9])[-/](0?[1-9]|1[0-2]))", RefusedEnd::TakeLongestAtBoundary)
                  .produce([](const Text& m) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const std::uint32_t mo, read_uint32(m.text(2)));
                      VOKRA_TRY_ASSIGN(const std::uint32_t d, read_uint32(m.text(1)));
                      return as_time_value(make_month_day(mo, d));
                  }));
    return {};
}

}  // namespace grammar::pt
