// Spanish cycles: the cycle words, this, the past and the next cycle, counted
// cycles before or after now, and numbered quarters.

#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/es/rules.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/time_values.hpp"

namespace grammar::es {

namespace {

using Int = FilterMatch<IntegerValue>;
using Ord = FilterMatch<OrdinalNumber>;
using Cyc = FilterMatch<CycleValue>;
using Time = FilterMatch<TimeValue>;
using Text = RegexMatch;

constexpr std::string_view kArticle = "(?:el|l[oa]s?)";
constexpr std::string_view kPast = "(?:pasad|[uúù]ltim)[oa]s?";
constexpr std::string_view kNextAfter = "(?:pr[oóò]xim[oa]s?|que vienen?|siguientes?)";
constexpr std::string_view kNext = "pr[oóò]xim[oa]s?";

bool is_quarter(const CycleValue& c) { return c.grain == Grain::Quarter; }

// The count of whole cycles: c cycles before (negative) or after now.
GrammarResult<Dimension> counted(Grain g, std::int64_t c) { return as_time_value(cycle_span_of_n(g, c, true)); }

}  // namespace

GrammarResult<void> build_rules_es_cycle(RuleSetBuilder& b) {
    const auto unit = [](Grain g) {
        return [g](const Text&) -> GrammarResult<Dimension> { return Dimension(CycleValue{false, g}); };
    };
    VOKRA_TRY(b.rule("second (cycle)").text("segundos?").produce(unit(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("minutos?").produce(unit(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (cycle)").text("horas?").produce(unit(Grain::Hour)));
    VOKRA_TRY(b.rule("day (cycle)").text("d[iíì]as?").produce(unit(Grain::Day)));
    VOKRA_TRY(b.rule("week (cycle)").text("semanas?").produce(unit(Grain::Week)));
    VOKRA_TRY(b.rule("month (cycle)").text("mes(?:es)?").produce(unit(Grain::Month)));
    VOKRA_TRY(b.rule("trimester (cycle)").text("trimestres?").produce(unit(Grain::Quarter)));
    VOKRA_TRY(b.rule("year (cycle)").text("a(?:n|ñ)os?").produce(unit(Grain::Year)));

    // --- this, the past and the next cycle ----------------------------------------------
    const auto now_text_cycle = [](std::int64_t n) {
        return [n](const Text&, const Cyc& c) { return as_time_value(cycle_nth(c->grain, n)); };
    };
    const auto now_text_cycle_text = [](std::int64_t n) {
        return [n](const Text&, const Cyc& c, const Text&) { return as_time_value(cycle_nth(c->grain, n)); };
    };
    const auto around_time = [](std::int64_t n) {
        return [n](const Text&, const Cyc& c, const Text&, const Time& t) {
            return as_time_value(cycle_nth_after(c->grain, n, *t));
        };
    };
    VOKRA_TRY(b.rule("this <cycle>").text("(?:est(?:e|a|os)|en (?:el|l[oa]s?) ?)").cycle().produce(now_text_cycle(0)));
    VOKRA_TRY(b.rule("the <cycle> past").text("(?:el|l[oa]s?) ?").cycle().text(kPast).produce(now_text_cycle_text(-1)));
    VOKRA_TRY(b.rule("the past <cycle>")
                    .text("(?:(?:el|l[oa]s?) )?(?:pasad|[uúù]ltim)[oa]s?")
                    .cycle()
                    .produce(now_text_cycle(-1)));
    VOKRA_TRY(b.rule("the <cycle> next").text("(?:el|l[oa]s?) ?").cycle().text(kNextAfter).produce(now_text_cycle_text(1)));
    VOKRA_TRY(b.rule("the next <cycle>")
                    .text("(?:(?:el|l[oa]s?) )?pr[oóò]xim[oa]s?|siguientes?")
                    .cycle()
                    .produce(now_text_cycle(1)));
    VOKRA_TRY(b.rule("the <cycle> after <time>").text(kArticle).cycle().text(kNextAfter).time().produce(around_time(1)));
    VOKRA_TRY(b.rule("the <cycle> before <time>").text(kArticle).cycle().text("antes de").time().produce(around_time(-1)));

    // --- counted cycles ------------------------------------------------------------------
    const auto count = pred::integer_between(2, 9999);
    const auto text_int_cycle = [](std::int64_t sign) {
        return [sign](const Text&, const Int& n, const Cyc& c) { return counted(c->grain, sign * n->value); };
    };
    const auto int_text_cycle = [](std::int64_t sign) {
        return [sign](const Int& n, const Text&, const Cyc& c) { return counted(c->grain, sign * n->value); };
    };
    const auto text_int_text_cycle = [](std::int64_t sign) {
        return [sign](const Text&, const Int& n, const Text&, const Cyc& c) {
            return counted(c->grain, sign * n->value);
        };
    };
    const auto text_int_cycle_text = [](std::int64_t sign) {
        return [sign](const Text&, const Int& n, const Cyc& c, const Text&) {
            return counted(c->grain, sign * n->value);
        };
    };
    VOKRA_TRY(b.rule("past n <cycle>").text(kPast).integer(count).cycle().produce(text_int_cycle(-1)));
    VOKRA_TRY(b.rule("n past <cycle>").integer(count).text(kPast).cycle().produce(int_text_cycle(-1)));
    VOKRA_TRY(b.rule("the n past <cycle>").text(kArticle).integer(count).text(kPast).cycle().produce(text_int_text_cycle(-1)));
    VOKRA_TRY(b.rule("the past n <cycle>")
                    .text("(?:el|l[oa]s?) (?:pasad|[uúù]ltim)[oa]s?")
                    .integer(count)
                    .cycle()
                    .produce(text_int_cycle(-1)));
    VOKRA_TRY(b.rule("the n <cycle> past").text(kArticle).integer(count).cycle().text(kPast).produce(text_int_cycle_text(-1)));
    VOKRA_TRY(b.rule("next n <cycle>")
                    .text("(?:(?:el|l[oa]s?) )?pr[oóò]xim[oa]s?")
                    .integer(count)
                    .cycle()
                    .produce(text_int_cycle(1)));
    VOKRA_TRY(b.rule("n next <cycle>").integer(count).text(kNext).cycle().produce(int_text_cycle(1)));
    VOKRA_TRY(b.rule("the n next <cycle>").text(kArticle).integer(count).text(kNext).cycle().produce(text_int_text_cycle(1)));
    VOKRA_TRY(b.rule("n <cycle> next").integer(count).cycle().text(kNextAfter).produce(
        [](const Int& n, const Cyc& c, const Text&) { return counted(c->grain, n->value); }));
    VOKRA_TRY(b.rule("the n <cycle> next").text(kArticle).integer(count).cycle().text(kNextAfter).produce(text_int_cycle_text(1)));

    // --- numbered quarters ---------------------------------------------------------------------
    VOKRA_TRY(b.rule("<ordinal> quarter").ordinal().cycle(is_quarter).produce(
        [](const Ord& o, const Cyc&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue year, cycle_nth(Grain::Year, 0));
            return as_time_value(cycle_nth_after(Grain::Quarter, o->value - 1, year));
        }));
    VOKRA_TRY(b.rule("<ordinal> quarter <year>").ordinal().cycle(is_quarter).text("del? ?").time().produce(
        [](const Ord& o, const Cyc&, const Text&, const Time& t) {
            return as_time_value(cycle_nth_after(Grain::Quarter, o->value - 1, *t));
        }));
    return {};
}

}  // namespace grammar::es
