// Italian clock times: latent hours, noon and midnight, hours with "ore" and
// "alle", times in digits, minutes relative to an hour, and dates in digits.

#include <string_view>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/it/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::it {

GrammarResult<void> build_rules_it_clock(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    // An hour below 12 may be meant on either half of the day; from 12 on it
    // is read on the 24-hour clock.
    const Clock clock = twelve_hour_below(12);
    // The hours are counted in the feminine ("l'una"): "uno" and "un" count
    // something else ("lo do a uno").
    static constexpr std::string_view kNotHours[] = {"uno", "un"};

    // --- hours ------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("time-of-day (latent)").integer(pred::integer_between(1, 23)).produce(
        produce::latent_hour(clock, kNotHours)));
    VOKRA_TRY(b.rule("time-of-day (latent)").integer(pred::integer_between(0, 0)).produce(
        produce::latent_hour(kTwentyFourHourClock)));
    VOKRA_TRY(b.rule("noon").text("mezzo(giorno|d[íìi])").produce(produce::fixed_hour(12)));
    VOKRA_TRY(b.rule("midnight").text("mezzanotte").produce(produce::fixed_hour(0)));
    VOKRA_TRY(b.rule("<time-of-day> hours").time(pred::is_hour).text("or[ae]").produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("hours <time-of-day>").text("or[ae]").time(pred::is_hour).produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("at <time-of-day>").text("a(?:l(?:l['e]))?").time(time_of_day).produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("at <time-of-day> oclock")
                  .text("a(?:l(?:l['e]))?")
                  .integer(pred::integer_between(1, 23))
                  .produce(produce::hour_of(clock, kNotHours)));
    VOKRA_TRY(b.rule("around <time-of-day>")
                  .text("verso|interno a|(?:approssim|indic|orient)ativamente|(?:all'in)?circa|più o meno|"
                        "pressappoco|suppergiù|grosso modo")
                  .time(time_of_day)
                  .produce(produce::time_precision(Precision::Approximate).not_latent()));

    // --- times in digits ---------------------------------------------------------------------------
    // After "il" the digits are a day and more, never a clock time ("il
    // 4.22").
    VOKRA_TRY(b.rule("hh(:|h)mm (time-of-day)")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:\.h]([0-5]\d))")
                  .produce([clock](const produce::Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      std::string_view before = sentence.substr(0, m.byte_range.start);
                      while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
                      const bool after_il = before.ends_with("il") || before.ends_with("Il");
                      const bool whole_word = before.size() == 2 || (before.size() > 2 && before[before.size() - 3] == ' ');
                      if (after_il && whole_word) return std::unexpected(rule_error());
                      return produce::hour_minute(clock)(m);
                  }));
    VOKRA_TRY(b.rule("hh:mm:ss")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:\.h]([0-5]\d)[:.]([0-5]\d))")
                  .produce(produce::hour_minute_second(kTwentyFourHourClock)));
    VOKRA_TRY(b.rule("hhmm (military time-of-day)")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))([0-5]\d))", RefusedEnd::TakeLongestAtBoundary)
                  .produce(produce::hour_minute(kTwentyFourHourClock).latent()));

    // --- minutes relative to an hour -----------------------------------------------------------------
    VOKRA_TRY(produce::add_minutes_from_hour(
        b, {.quarter = {"quarter (relative minutes)", "(?:(?:e )?un )?quarto"},
            .half = {"half (relative minutes)", "e mezz[oa]"},
            .three_quarters = {"three quarters (relative minutes)", "(?:3|tre) quarti d'ora"},
            .minutes_word = {"number minutes (as relative minutes)", R"(min(?:\.|ut[oi])?)"},
            .minus = {"<hour-of-day> minus <integer> (as relative minutes)", "meno"},
            .plus = {"<hour-of-day> and/past <relative minutes>", "e"}}));
    // "mancano 5 minuti alle nove": the hour less the minutes said
    // before it (3:50), read as the minute rules read them.
    VOKRA_TRY(b.rule("<relative minutes> to <hour-of-day>")
                  .text("mancano")
                  .relative_minute()
                  .text("a(?:l(?:l['e]))?")
                  .time(pred::is_hour)
                  .produce([](const produce::Text& w, const produce::Rel& m, const produce::Text&,
                              const produce::Time& h) {
                      return produce::hour_minus_minutes.on_hour_clock()(h, w, m);
                  }));

    // --- dates in digits --------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("yyyy-mm-dd - ISO")
                  .text(R"((\d{4})[-/](0?[1-9]|1[0-2])[-/](3[01]|[12]\d|0?[1-9]))")
                  .produce(produce::numeric_date(1, 2, 3)));
    VOKRA_TRY(b.rule("dd/mm/yy or dd/mm/yyyy")
                  .text(R"((0?[1-9]|[12]\d|3[01])[-\./](0?[1-9]|1[0-2])[-\./](\d{2,4}))")
                  .produce(produce::numeric_date(3, 2, 1)));
    VOKRA_TRY(b.rule("dd/mm")
                  .text(R"((0?[1-9]|[12]\d|3[01])[-\./](1[0-2]|0?[1-9]))")
                  .produce(produce::numeric_month_day(2, 1)));
    return {};
}

}  // namespace grammar::it
