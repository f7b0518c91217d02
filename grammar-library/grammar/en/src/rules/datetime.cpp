// English dates and times: intersections and the words that introduce a
// time, named days and months; the families of datetime_*.cpp follow. The
// registration order fixes the symbol numbers the ranking model refers to.

#include <string_view>

#include "grammar/en/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::en {

using namespace produce::matches;

namespace {

constexpr std::string_view kDays[] = {
    R"(monday|mon\.?)",  R"(tuesday|tues?\.?)", R"(wed?nesday|wed\.?)", R"(thursday|thu(?:rs?)?\.?)",
    R"(friday|fri\.?)", R"(saturday|sat\.?)",  R"(sunday|sun\.?)",
};
constexpr std::string_view kMonths[] = {
    R"(january|jan\.?)", R"(february|feb\.?)", R"(march|mar\.?)",       R"(april|apr\.?)",
    "may",               R"(june|jun\.?)",     R"(july|jul\.?)",        R"(august|aug\.?)",
    R"(september|sept?\.?)", R"(october|oct\.?)", R"(november|nov\.?)", R"(december|dec\.?)",
};

// Names that are also common words: "I may be late", "the sun is shining",
// "march on" hold no date; nor does a given name ("call Jan tomorrow").
constexpr std::string_view kCommonWords[] = {"may", "march", "mar", "sun", "sat", "wed", "jan"};

GrammarResult<void> build_rules_en_time_words(RuleSetBuilder& b) {
    // --- intersections and introducing words ------------------------------------------------
    // Twelve said before midnight is that midnight: "at 12 midnight".
    // A time of every day said beside a week, a month or a year and no day
    // ("in march at 1pm", "june 2030 9:15") names no day of it: the
    // period's first day would be a day nobody said. Two bare numbers beside a month stay its
    // days ("from 4 to 22 january").
    VOKRA_TRY(b.rule("intersect <time>").time(pred::is_not_latent).time(pred::is_not_latent).produce(
        produce::reading_values_only(
            [](const Time& a, const Time& c, std::string_view sentence) -> GrammarResult<Dimension> {
                if (produce::joins_hours_to_a_week(*a, *c)) return std::unexpected(rule_error());
                if (produce::counts_the_weekday_after(a, c)) return std::unexpected(phrase_error());
                if (produce::joins_hours_to_a_period_without_day(*a, *c)) {
                    const bool hours_first = c->constraint->grain() <= Grain::Month;
                    const Time& hours = hours_first ? a : c;
                    auto days =
                        produce::days_said_as_hours(*hours, hours.byte_range(), hours_first ? *c : *a, sentence);
                    if (!days) return std::unexpected(rule_error());
                    return Dimension(std::move(*days));
                }
                const auto* tod = c->form.get_if<forms::TimeOfDay>();
                // Two clock times side by side are one time only where twelve
                // names its noon or midnight; else the second is the first's
                // minutes said apart ("at nine | twenty one pm").
                if (const auto* first = a->form.get_if<forms::TimeOfDay>();
                    first != nullptr && tod != nullptr && first->value.full_hour != 12) {
                    return std::unexpected(rule_error());
                }
                if (tod == nullptr || tod->value.full_hour != 0) return produce::intersect(a, c, sentence);
                VOKRA_TRY_ASSIGN(const TimeValue twelve, twelve_on_the_twelve_hour_clock(*a));
                return produce::intersect(Time{twelve, a.node}, c);
            })));
    VOKRA_TRY(b.rule(R"(intersect by "of", "from", "'s")")
                    .time(pred::is_not_latent)
                    .text("of|from|for|'s")
                    .time(pred::is_not_latent)
                    .produce(produce::intersect));
    VOKRA_TRY(b.rule(R"(intersect by ",")").time(pred::is_not_latent).text(",").time(pred::is_not_latent).produce(
        produce::intersect));
    // "in the second half", "in a second": no day of the month after "in",
    // and "the second" or "the minute" alone name no time. Nor does a bare
    // number become an hour, nor after "on" a year ("put on some sun cream";
    // "in 1850" is a year).
    VOKRA_TRY(b.rule("on|in <date>").text("[oi]n").time().produce(
        [](const Text& w, const Time& t) -> GrammarResult<Dimension> {
            const FormKind kind = t->form.kind();
            const bool day_of_month = kind == FormKind::DayOfMonth;
            const bool tiny_cycle = t->report_mode == ReportMode::NeverAlone && kind == FormKind::Cycle &&
                                    t->constraint->grain() >= Grain::Minute;
            const bool bare_number =
                t->latent && (kind == FormKind::TimeOfDay || (kind == FormKind::Year && w.whole() == "on"));
            if ((w.whole() == "in" && day_of_month) || tiny_cycle || bare_number) return std::unexpected(rule_error());
            return produce::time_not_latent(w, t);
        }));
    VOKRA_TRY(b.rule("during <date>").text("during").time().produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("within <date>").text("within").time().produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("for <date>").text("(?:for|at|on)").time(pred::is_not_latent).produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("for <meal>").text("for").time(pred::form_is(FormKind::Meal)).produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("on a <named-day>").text("on a").time(pred::form_is(FormKind::DayOfWeek)).produce(
        produce::time_not_latent));
    VOKRA_TRY(b.rule("in <named-month>").text("in").time(pred::form_is(FormKind::Month)).produce(
        produce::time_not_latent));

    // --- named days and months ------------------------------------------------------------------
    VOKRA_TRY(produce::add_named_days(b, kDays, kCommonWords));
    return produce::add_named_months(b, kMonths, kCommonWords);
}

}  // namespace

GrammarResult<void> build_rules_en_datetime(RuleSetBuilder& b) {
    VOKRA_TRY(build_rules_en_time_words(b));
    VOKRA_TRY(build_rules_en_holidays(b));
    VOKRA_TRY(build_rules_en_days(b));
    VOKRA_TRY(build_rules_en_clock(b));
    VOKRA_TRY(build_rules_en_numeric_dates(b));
    VOKRA_TRY(build_rules_en_parts_of_day(b));
    VOKRA_TRY(build_rules_en_clock_precision(b));
    return build_rules_en_intervals(b);
}

}  // namespace grammar::en
