// Spanish cycles: the cycle words, this, the past and the next cycle, counted
// cycles before or after now, and numbered quarters.

#include <algorithm>
#include <string_view>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/es/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::es {

using namespace produce::matches;

namespace {

constexpr std::string_view kArticle = "(?:el|l[oa]s?)";
constexpr std::string_view kPast = "(?:pasad|[uúù]ltim)[oa]s?";
constexpr std::string_view kNextAfter = "(?:pr[oóò]xim[oa]s?|que vienen?|siguientes?)";
constexpr std::string_view kNext = "pr[oóò]xim[oa]s?";

bool is_quarter(const CycleValue& c) { return c.grain == Grain::Quarter; }

}  // namespace

GrammarResult<void> build_rules_es_cycle(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("second (cycle)").text("segundos?").produce(produce::cycle_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("minutos?").produce(produce::cycle_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (cycle)").text("horas?").produce(produce::cycle_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (cycle)").text("d[iíì]as?").produce(produce::cycle_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (cycle)").text("semanas?").produce(produce::cycle_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (cycle)").text("mes(?:es)?").produce(produce::cycle_of(Grain::Month)));
    VOKRA_TRY(b.rule("trimester (cycle)").text("trimestres?").produce(produce::cycle_of(Grain::Quarter)));
    VOKRA_TRY(b.rule("year (cycle)").text("a(?:n|ñ)os?").produce(produce::cycle_of(Grain::Year)));

    // --- this, the past and the next cycle ----------------------------------------------
    // "en la semana 27" names a week by its number, which no rule reads: no
    // current week.
    VOKRA_TRY(b.rule("this <cycle>").text("(?:est(?:e|a|os)|en (?:el|l[oa]s?) ?)").cycle().produce(
        [](const produce::Text& w, const produce::Cyc& c, std::string_view sentence) -> GrammarResult<Dimension> {
            // "en los años", "en las semanas" say some of them, not this one.
            if (w.whole().starts_with("en los") || w.whole().starts_with("en las")) return std::unexpected(rule_error());
            // "en el año de la pandemia" is that year.
            static constexpr std::string_view kArticles[] = {"en"};
            return produce::current_cycle(kArticles, kCycleComplements)(w, c, sentence);
        }));
    VOKRA_TRY(b.rule("the <cycle> past").text("(?:el|l[oa]s?) ?").cycle().text(kPast).produce(produce::cycle_from_now(-1)));
    VOKRA_TRY(b.rule("the past <cycle>")
                    .text("(?:(?:el|l[oa]s?) )?(?:pasad|[uúù]ltim)[oa]s?")
                    .cycle()
                    .produce(produce::cycle_from_now(-1)));
    // Without its article, as a heading says it: "semana pasada", "mes
    // anterior"; one cycle, so the singular only. "anterior a" counts from
    // the time after it ("el año anterior a la boda"), not from now.
    VOKRA_TRY(b.rule("<cycle> past")
                    .cycle()
                    .text("pasad[oa]|anterior")
                    .produce([](const produce::Cyc& c, const produce::Text& w,
                                std::string_view sentence) -> GrammarResult<Dimension> {
                        const std::string_view next = word_after(sentence, w.byte_range.end);
                        if (w.whole() == "anterior" && (next == "a" || next == "al")) return std::unexpected(rule_error());
                        return produce::cycle_from_now(-1)(c, w);
                    }));
    VOKRA_TRY(b.rule("the <cycle> next").text("(?:el|l[oa]s?) ?").cycle().text(kNextAfter).produce(
        produce::cycle_from_now(1)));
    VOKRA_TRY(b.rule("the next <cycle>")
                    .text("(?:(?:el|l[oa]s?) )?pr[oóò]xim[oa]s?|siguientes?")
                    .cycle()
                    .produce(produce::cycle_from_now(1)));
    // "siguiente" says the cycle that follows the time ("la semana siguiente
    // a la boda"); "que viene" and "próximo" say the next one from now, and
    // the time after them is of it: "la semana próxima el viernes" is
    // Friday of next week, no week after a Friday.
    VOKRA_TRY(b.rule("the <cycle> after <time>").text(kArticle).cycle().text(kNextAfter).time().produce(
        [](const Text& a, const Cyc& c, const Text& next, const Time& t) -> GrammarResult<Dimension> {
            if (!next.whole().starts_with("sig")) return std::unexpected(rule_error());
            return produce::cycle_after_time(1)(a, c, next, t);
        }));
    VOKRA_TRY(b.rule("the <cycle> before <time>").text(kArticle).cycle().text("antes de").time().produce(
        produce::cycle_after_time(-1)));

    // --- counted cycles ------------------------------------------------------------------
    const auto count = pred::integer_between(2, 9999);
    const auto past = produce::cycle_run(-1);
    const auto coming = produce::cycle_run(1);
    VOKRA_TRY(b.rule("past n <cycle>").text(kPast).integer(count).cycle().produce(past));
    VOKRA_TRY(b.rule("n past <cycle>").integer(count).text(kPast).cycle().produce(past));
    VOKRA_TRY(b.rule("the n past <cycle>").text(kArticle).integer(count).text(kPast).cycle().produce(past));
    VOKRA_TRY(b.rule("the past n <cycle>")
                    .text("(?:el|l[oa]s?) (?:pasad|[uúù]ltim)[oa]s?")
                    .integer(count)
                    .cycle()
                    .produce(past));
    VOKRA_TRY(b.rule("the n <cycle> past").text(kArticle).integer(count).cycle().text(kPast).produce(past));
    VOKRA_TRY(b.rule("next n <cycle>")
                    .text("(?:(?:el|l[oa]s?) )?pr[oóò]xim[oa]s?")
                    .integer(count)
                    .cycle()
                    .produce(coming));
    VOKRA_TRY(b.rule("n next <cycle>").integer(count).text(kNext).cycle().produce(coming));
    VOKRA_TRY(b.rule("the n next <cycle>").text(kArticle).integer(count).text(kNext).cycle().produce(coming));
    VOKRA_TRY(b.rule("n <cycle> next").integer(count).cycle().text(kNextAfter).produce(coming));
    VOKRA_TRY(b.rule("the n <cycle> next").text(kArticle).integer(count).cycle().text(kNextAfter).produce(coming));

    // --- numbered quarters ---------------------------------------------------------------------
    VOKRA_TRY(b.rule("<ordinal> quarter").ordinal().cycle(is_quarter).produce(produce::numbered_quarter));
    VOKRA_TRY(b.rule("<ordinal> quarter <year>").ordinal().cycle(is_quarter).text("del? ?").time().produce(
        produce::numbered_quarter));
    return {};
}

}  // namespace grammar::es
