// German dates and times: intersections and the words that introduce a
// time, named days and months; the families of datetime_*.cpp follow. The
// registration order fixes the symbol numbers the ranking model refers to.

#include <array>
#include <string_view>

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

namespace {

// "so" without its full stop is Sunday only before a date or clock time in
// digits ("So 10 Uhr"), and never alone ("so 10 Minuten" is about ten
// minutes): "so früh wie möglich" holds no day.
constexpr std::array<std::string_view, 7> kDays = {
    R"(montags?|mo\.?)",  R"(die?nstags?|di\.?)", R"(mittwochs?|mi\.?)",          R"(donn?erstags?|do\.?)",
    R"(freitage?s?|fr\.?)", R"(sonnabends?|samstags?|sa\.?)", R"(sonntags?|so\.|so(?= ?\d))",
};
// The rules keep reading these words after the builder has returned.
constexpr std::string_view kCommonDayWords[] = {"so"};
// A month's short name that is also a given name ("ruf Jan an"): a month
// only in a date said with it ("am 3. Jan", "im Jan").
constexpr std::string_view kCommonMonthWords[] = {"jan"};
constexpr std::array<std::string_view, 12> kMonths = {
    R"(januars?|j[äa]nners?|j[äa]n\.?)", R"(februars?|feb\.?)", R"(m[äa]rz(?:es)?|m[äa]r\.?)",
    R"(aprils?|apr\.?)",                 "maie?s?",             R"(junis?|jun\.?)",
    R"(julis?|jul\.?)",                  R"(auguste?s?|aug\.?)", R"(septembers?|sept?\.?)",
    R"(oktobers?|okt\.?)",               R"(novembers?|nov\.?)", R"(dezembers?|dez\.?)",
};

// The kit's join, where a bound "ab" put on today comes after a day said
// with it ("morgen ab 9 Uhr", "am Freitag, ab 14 Uhr"): the bound is that
// day's, where today's would meet it nowhere.
using produce::matches::Text;
using produce::matches::Time;

template <class Join>
struct WithBoundsOfTheDaySaid {
    Join join;
    GrammarResult<Dimension> operator()(const Time& a, const Time& b, std::string_view sentence) const {
        const std::optional<TimeValue> bound = produce::clock_bound_put_on_today(*b, *b.node);
        if (!bound || recurs_daily(*a) || a->direction) return join(a, b, sentence);
        return join(a, Time{*bound, b.node}, sentence);
    }
    GrammarResult<Dimension> operator()(const Time& a, const Text&, const Time& b, std::string_view sentence) const {
        return (*this)(a, b, sentence);
    }
};

GrammarResult<void> build_rules_de_time_words(RuleSetBuilder& b) {
    // --- intersections and introducing words ------------------------------------------------
    // Two adjacent times join unless one is only a plausible reading; a part
    // of the day joins through its own rules, which place a clock time in it.
    VOKRA_TRY(b.rule("intersect <time>")
                    .time(pred::form_is_not(FormKind::PartOfDay), pred::is_not_latent)
                    .time(pred::form_is_not(FormKind::PartOfDay), pred::is_not_latent)
                    .produce(WithBoundsOfTheDaySaid{produce::intersect_weekday_first_ordinal_days}));
    VOKRA_TRY(b.rule("intersect by 'of', 'from', 's")
                    .time(pred::is_not_latent)
                    .text("von|de(?:r|s|n|m)|im")
                    .time(pred::is_not_latent)
                    .produce(produce::intersect));
    VOKRA_TRY(b.rule("intersect by ','")
                    .time(pred::is_not_latent)
                    .text(",")
                    .time(pred::is_not_latent)
                    .produce(WithBoundsOfTheDaySaid{produce::intersect_weekday_first}));
    VOKRA_TRY(b.rule("during period of time").text("im (?:laufe|verlauf)").time().produce(produce::same_time));
    VOKRA_TRY(b.rule("on a named-day").text("an einem|an dem").time(pred::form_is(FormKind::DayOfWeek)).produce(
        produce::same_time));

    // --- named days and months ------------------------------------------------------------------
    VOKRA_TRY(produce::add_named_days(b, kDays, kCommonDayWords));
    VOKRA_TRY(b.rule("the month <named-month>").text("de[srnm] monats").time(pred::form_is(FormKind::Month)).produce(
        produce::same_time));
    return produce::add_named_months(b, kMonths, kCommonMonthWords);
}

}  // namespace

GrammarResult<void> build_rules_de_datetime(RuleSetBuilder& b) {
    VOKRA_TRY(build_rules_de_time_words(b));
    VOKRA_TRY(build_rules_de_holidays(b));
    VOKRA_TRY(build_rules_de_days(b));
    VOKRA_TRY(build_rules_de_clock(b));
    VOKRA_TRY(build_rules_de_parts_of_day(b));
    return build_rules_de_intervals(b);
}

}  // namespace grammar::de
