// German cycles: the cycle nouns in their inflected forms, this, last, next
// and the one before or after them (singular: one cycle; plural: a rough
// span of cycles), the cycle next to a time, the last or next n cycles,
// ordinal cycles of a time and ordinal quarters.

#include <cstdint>
#include <span>

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

using namespace produce::matches;

namespace {

// A cycle noun's number: the cycle value's marker holds whether the noun was
// plural ("Tage", "Wochen"), which decides between the one-cycle and the
// span form of the relative rules.
bool is_singular_cycle(const CycleValue& c) { return !c.marker; }
bool is_plural_cycle(const CycleValue& c) { return c.marker; }
bool is_quarter_cycle(const CycleValue& c) { return c.grain == Grain::Quarter; }
// 1..9999 as one unsigned comparison: 0 and negative counts wrap above.
bool is_count_1_to_9999(const IntegerValue& v) { return static_cast<std::uint64_t>(v.value) - 1 < 9999; }

// The inflection endings of one cycle noun: the regex captures the ending,
// and the ending tells singular from plural.
struct Endings {
    std::span<const std::string_view> plural;
    std::span<const std::string_view> singular;
};

constexpr std::string_view kEnPlural[] = {"en"};
constexpr std::string_view kESingular[] = {"e"};
constexpr std::string_view kDayPlural[] = {"gen", "ge"};
constexpr std::string_view kDaySingular[] = {"ges", "gs", "g"};
constexpr std::string_view kMonthPlural[] = {"ten", "te"};
constexpr std::string_view kMonthSingular[] = {"tes", "ts", "t"};
constexpr std::string_view kQuarterPlural[] = {"len", "le"};
constexpr std::string_view kQuarterSingular[] = {"les", "ls", "l"};
constexpr std::string_view kYearPlural[] = {"ren", "re"};
constexpr std::string_view kYearSingular[] = {"res", "rs", "r"};

bool listed(std::span<const std::string_view> list, std::string_view ending) {
    for (std::string_view e : list) {
        if (e == ending) return true;
    }
    return false;
}

auto cycle_noun(Grain grain, Endings endings) {
    return [grain, endings](const Text& m) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const std::string_view ending, m.text(1));
        if (listed(endings.plural, ending)) return Dimension(CycleValue{true, grain});
        if (listed(endings.singular, ending)) return Dimension(CycleValue{false, grain});
        return std::unexpected(rule_error());
    };
}

// A rough span of cycles, both ends included ("die nächsten Tage": from
// tomorrow to three days ahead).
auto cycle_span(std::int64_t from, std::int64_t to) {
    return [from, to](const Text&, const Cyc& c) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const TimeValue start, cycle_nth(c->grain, from));
        VOKRA_TRY_ASSIGN(const TimeValue end, cycle_nth(c->grain, to));
        TimeValue span = time_span(start, end, true);
        span.precision = Precision::Approximate;
        return Dimension(std::move(span));
    };
}

}  // namespace

GrammarResult<void> build_rules_de_cycle(RuleSetBuilder& b) {
    // --- cycle nouns ---------------------------------------------------------------------
    VOKRA_TRY(b.rule("second (cycle)").text("sekund(en|e)").produce(cycle_noun(Grain::Second, {kEnPlural, kESingular})));
    VOKRA_TRY(b.rule("minute (cycle)").text("minut(en|e)").produce(cycle_noun(Grain::Minute, {kEnPlural, kESingular})));
    VOKRA_TRY(b.rule("hour (cycle)").text("stund(en|e)").produce(cycle_noun(Grain::Hour, {kEnPlural, kESingular})));
    VOKRA_TRY(b.rule("day (cycle)").text("ta(gen|ges|ge|gs|g)").produce(cycle_noun(Grain::Day, {kDayPlural, kDaySingular})));
    VOKRA_TRY(b.rule("week (cycle)").text("woch(en|e)").produce(cycle_noun(Grain::Week, {kEnPlural, kESingular})));
    VOKRA_TRY(b.rule("month (cycle)")
                  .text("mona(ten|tes|te|ts|t)")
                  .produce(cycle_noun(Grain::Month, {kMonthPlural, kMonthSingular})));
    VOKRA_TRY(b.rule("quarter (cycle)")
                  .text("quarta(len|les|le|ls|l)")
                  .produce(cycle_noun(Grain::Quarter, {kQuarterPlural, kQuarterSingular})));
    VOKRA_TRY(b.rule("year (cycle)")
                  .text("jah(ren|res|re|rs|r)")
                  .produce(cycle_noun(Grain::Year, {kYearPlural, kYearSingular})));

    // --- this, last, before last, next and after next --------------------------------------
    // The singular words also take the -n forms ("letzten Monat"): the noun
    // decides which rule of a pair yields.
    // "in der Woche der Hochzeit" is that week, "diese Woche der
    // Entscheidung" this one.
    // "in der Woche nach der Hochzeit" is the week after it, as the rules
    // of a cycle after or before a time read it: no current week either.
    static constexpr std::string_view kArticles[] = {"der", "des"};
    static constexpr std::string_view kSaidWhich[] = {"der", "des", "eines", "einer", "vom", "von", "nach", "vor"};
    VOKRA_TRY(b.rule("this <cycle>")
                  .text("(?:in )?diese(?:r|n|s|m)?|de[sr]")
                  .cycle(is_singular_cycle)
                  .produce(produce::current_cycle(kArticles, kSaidWhich)));
    VOKRA_TRY(b.rule("this <cycle>").text("(?:in )?diesen").cycle(is_plural_cycle).produce(cycle_span(-1, 2)));
    VOKRA_TRY(b.rule("last <cycle>")
                  .text("(?:die )?(?:letzte(?:r|n|s)?|vergangene(?:r|n|s)?|vor(?:her)?ige(?:r|n|s)?)")
                  .cycle(is_singular_cycle)
                  .produce(produce::cycle_from_now(-1)));
    VOKRA_TRY(b.rule("last <cycle>")
                  .text("(?:die )?(?:letzten|vergangenen|vor(?:her)?igen)")
                  .cycle(is_plural_cycle)
                  .produce(cycle_span(-3, -1)));
    VOKRA_TRY(b.rule("before last <cycle>")
                  .text("(?:die )?(?:vorvergangene[rnm]?|vorletzte[srnm]?)")
                  .cycle(is_singular_cycle)
                  .produce(produce::cycle_from_now(-2)));
    VOKRA_TRY(b.rule("before last <cycle>")
                  .text("(?:die )?(?:vorvergangenen|vorletzten)")
                  .cycle(is_plural_cycle)
                  .produce(cycle_span(-5, -3)));
    VOKRA_TRY(b.rule("next <cycle>")
                  .text("(?:die )?(?:n[äa]chste[rns]?|kommende[rns]?|folgende[rns]?)")
                  .cycle(is_singular_cycle)
                  .produce(produce::cycle_from_now(1)));
    VOKRA_TRY(b.rule("next <cycle>")
                  .text("(?:die )?(?:n[äa]chsten|kommenden|folgenden)")
                  .cycle(is_plural_cycle)
                  .produce(cycle_span(1, 3)));
    VOKRA_TRY(b.rule("after next <cycle>")
                  .text("(?:die )?[üu]bern[äa]chste[rnms]?")
                  .cycle(is_singular_cycle)
                  .produce(produce::cycle_from_now(2)));
    VOKRA_TRY(b.rule("after next <cycle>")
                  .text("(?:die )?[üu]bern[äa]chsten")
                  .cycle(is_plural_cycle)
                  .produce(cycle_span(3, 5)));

    // --- the cycle right after or before a time ------------------------------------------------
    constexpr std::string_view kArticle =
        "(?:i[nm]s?|a[nm]) (?:de(?:r|m|s|n)|die|das)|(?:i[nm]s?|a[nm])|(?:de(?:r|m|s|n)|die|das)";
    VOKRA_TRY(b.rule("the <cycle> after <time>")
                  .text(kArticle)
                  .cycle()
                  .text_not_followed_by("nach", R"(\p{L})")
                  .time()
                  .produce(produce::cycle_after_time(1)));
    VOKRA_TRY(b.rule("the <cycle> before <time>").text(kArticle).cycle().text("vor").time().produce(produce::cycle_after_time(-1)));

    // --- the last or next n whole cycles, the current one not counted ---------------------------
    VOKRA_TRY(b.rule("last n <cycle>").text("letzten?|vergangenen?").integer(is_count_1_to_9999).cycle().produce(produce::cycle_run(-1)));
    VOKRA_TRY(b.rule("next n <cycle>").text("n[äa]chsten?|kommenden?").integer(is_count_1_to_9999).cycle().produce(produce::cycle_run(1)));

    // --- ordinal cycles, counted from the start of a time -----------------------------------------
    VOKRA_TRY(b.rule("<ordinal> <cycle> of/nach <time>")
                  .ordinal()
                  .cycle()
                  .text("im|in(?: de[mr])?|von|nach|de[sr]")
                  .time()
                  .produce(produce::nth_cycle_of));
    // "der erste Tag des Monats": counted from the start of the current month.
    VOKRA_TRY(b.rule("<ordinal> <cycle> of/nach <time>")
                  .ordinal()
                  .cycle()
                  .text("de[sr]")
                  .cycle()
                  .produce([](const Ord& o, const Cyc& c, const Text&, const Cyc& of) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const TimeValue base, cycle_nth(of->grain, 0));
                      return produce::NthCycleOf::of(*o, *c, base);
                  }));
    // A latent time is no anchor: "die ersten zwei Tage" counts days, not the
    // first day of the year two.
    VOKRA_TRY(b.rule("<ordinal> <time> <cycle>").ordinal().time(pred::is_not_latent).cycle().produce(
        produce::nth_cycle_of));

    // --- ordinal quarters: of the current year, or of a time ---------------------------------------
    VOKRA_TRY(b.rule("<ordinal> quarter").ordinal().cycle(is_quarter_cycle).produce(produce::numbered_quarter));
    VOKRA_TRY(b.rule("<ordinal> quarter <year>").ordinal().cycle(is_quarter_cycle).time().produce(
        produce::numbered_quarter));
    return {};
}

}  // namespace grammar::de
