// French cycles: the cycle words, this, last and next cycle, a count of
// cycles before or after now, and a cycle placed in or beside a time
// ("le premier jour de mars", "le lendemain du 3 mars").

#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/fr/rules.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/time_values.hpp"

namespace grammar::fr {

namespace {

using Int = FilterMatch<IntegerValue>;
using Ord = FilterMatch<OrdinalNumber>;
using Cyc = FilterMatch<CycleValue>;
using Time = FilterMatch<TimeValue>;
using Text = RegexMatch;

// The cycle n cycles from the one that holds now.
GrammarResult<Dimension> nth(const CycleValue& c, std::int64_t n) { return as_time_value(cycle_nth(c.grain, n)); }
// n whole cycles after now (n > 0) or before it (n < 0), the current one
// left out.
GrammarResult<Dimension> counted(const CycleValue& c, std::int64_t n) {
    return as_time_value(cycle_span_of_n(c.grain, n, true));
}

}  // namespace

GrammarResult<void> build_rules_fr_cycle(RuleSetBuilder& b) {
    // --- cycle words ---------------------------------------------------------------------
    const auto cycle = [](Grain g) {
        return [g](const Text&) -> GrammarResult<Dimension> { return Dimension(CycleValue{false, g}); };
    };
    VOKRA_TRY(b.rule("seconde (cycle)").text("secondes?").produce(cycle(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("minutes?").produce(cycle(Grain::Minute)));
    VOKRA_TRY(b.rule("heure (cycle)").text("heures?").produce(cycle(Grain::Hour)));
    VOKRA_TRY(b.rule("jour (cycle)").text("jour(?:n[ée]e?)?s?").produce(cycle(Grain::Day)));
    VOKRA_TRY(b.rule("semaine (cycle)").text("semaines?").produce(cycle(Grain::Week)));
    VOKRA_TRY(b.rule("mois (cycle)").text("mois").in_passes().produce(cycle(Grain::Month)));
    VOKRA_TRY(b.rule("année (cycle)").text("an(?:n[ée]e?)?s?").in_passes().produce(cycle(Grain::Year)));

    // --- this, last and next cycle ---------------------------------------------------------
    VOKRA_TRY(b.rule("ce|dans le <cycle>").text("(?:cet?t?e?s?)|(?:dans l[ae']? ?)").cycle().produce(
        [](const Text&, const Cyc& c) { return nth(*c, 0); }));
    VOKRA_TRY(b.rule("ce <cycle> (la ou ci)").text("cet?t?e?s?").cycle().text("-?ci").produce(
        [](const Text&, const Cyc& c, const Text&) { return nth(*c, 0); }));
    VOKRA_TRY(b.rule("le <cycle> dernier").text("l[ae']? ?").cycle().text("derni[èe]re?|pass[ée]e?").produce(
        [](const Text&, const Cyc& c, const Text&) { return nth(*c, -1); }));
    VOKRA_TRY(b.rule("le <cycle> prochain|suivant|d'après")
                    .text("l[ae']? ?|une? ?")
                    .cycle()
                    .text("prochaine?|suivante?|qui suit|(?:d'? ?)?apr[eèé]s")
                    .produce([](const Text&, const Cyc& c, const Text&) { return nth(*c, 1); }));
    VOKRA_TRY(b.rule("<cycle> dernier")
                    .cycle()
                    .text("derni[èe]re?|pass[ée]e?|pr[eé]c[eé]dente?|(?:d')? ?avant")
                    .produce([](const Cyc& c, const Text&) { return nth(*c, -1); }));
    VOKRA_TRY(b.rule("<cycle> prochain|suivant|d'après")
                    .cycle()
                    .text("prochaine?|suivante?|qui suit|(?:d')? ?apr[eèé]s")
                    .produce([](const Cyc& c, const Text&) { return nth(*c, 1); }));
    const auto count = pred::integer_between(2, 9999);
    VOKRA_TRY(b.rule("n <cycle> avant").integer(count).cycle().text("(?:d')? ?avant|plus t[oô]t").produce(
        [](const Int& n, const Cyc& c, const Text&) { return nth(*c, -n->value); }));
    VOKRA_TRY(b.rule("n <cycle> après")
                    .integer(count)
                    .cycle()
                    .text("(?:d')? ?apr[eèé]s|qui sui(?:t|ves?)|plus tard")
                    .produce([](const Int& n, const Cyc& c, const Text&) { return nth(*c, n->value); }));

    // --- the cycle beside a time, counted cycles ---------------------------------------------
    VOKRA_TRY(b.rule("le <cycle> après|suivant <time>")
                    .text("l[ea']? ?")
                    .cycle()
                    .text("suivante?|apr[eèé]s")
                    .time()
                    .produce([](const Text&, const Cyc& c, const Text&, const Time& t) {
                        return as_time_value(cycle_nth_after(c->grain, 1, *t));
                    }));
    VOKRA_TRY(b.rule("le <cycle> avant|précédent <time>")
                    .text("l[ea']? ?")
                    .cycle()
                    .text("avant|pr[ée]c[ée]dent")
                    .time()
                    .produce([](const Text&, const Cyc& c, const Text&, const Time& t) {
                        return as_time_value(cycle_nth_after(c->grain, -1, *t));
                    }));
    constexpr std::string_view kLast = "derni.re?s?";
    constexpr std::string_view kNext = "prochaine?s?|suivante?s?|apr[eèé]s";
    constexpr std::string_view kBefore = "pass[eèé][eèé]?s?|pr[eé]c[eé]dente?s?|(?:d')? ?avant|plus t[oô]t";
    constexpr std::string_view kAfter = "prochaine?s?|suivante?s?|apr[eèé]s|qui sui(?:t|ves?)|plus tard";
    VOKRA_TRY(b.rule("les n derniers <cycle>").text("[cld]es").integer(count).text(kLast).cycle().produce(
        [](const Text&, const Int& n, const Text&, const Cyc& c) { return counted(*c, -n->value); }));
    VOKRA_TRY(b.rule("n derniers <cycle>").integer(count).text(kLast).cycle().produce(
        [](const Int& n, const Text&, const Cyc& c) { return counted(*c, -n->value); }));
    VOKRA_TRY(b.rule("les n prochains <cycle>").text("[cld]es").integer(count).text(kNext).cycle().produce(
        [](const Text&, const Int& n, const Text&, const Cyc& c) { return counted(*c, n->value); }));
    VOKRA_TRY(b.rule("n prochains <cycle>").integer(count).text(kNext).cycle().produce(
        [](const Int& n, const Text&, const Cyc& c) { return counted(*c, n->value); }));
    VOKRA_TRY(b.rule("les n <cycle> passes|precedents").text("[cld]es").integer(count).cycle().text(kBefore).produce(
        [](const Text&, const Int& n, const Cyc& c, const Text&) { return counted(*c, -n->value); }));
    VOKRA_TRY(b.rule("n <cycle> passes|precedents").integer(count).cycle().text(kBefore).produce(
        [](const Int& n, const Cyc& c, const Text&) { return counted(*c, -n->value); }));
    VOKRA_TRY(b.rule("les n <cycle> suivants").text("[cld]es").integer(count).cycle().text(kAfter).produce(
        [](const Text&, const Int& n, const Cyc& c, const Text&) { return counted(*c, n->value); }));
    VOKRA_TRY(b.rule("n <cycle> suivants").integer(count).cycle().text(kAfter).produce(
        [](const Int& n, const Cyc& c, const Text&) { return counted(*c, n->value); }));

    // --- a cycle of a time, the day after and before a time -----------------------------------
    const auto of_time = [](const CycleValue& c, std::int64_t n, const TimeValue& t) {
        return as_time_value(cycle_nth_after_not_immediate(c.grain, n, t));
    };
    VOKRA_TRY(b.rule("<ordinal> <cycle> de <time>").ordinal().cycle().text("d['eu]|en").time().produce(
        [of_time](const Ord& o, const Cyc& c, const Text&, const Time& t) { return of_time(*c, o->value - 1, *t); }));
    VOKRA_TRY(b.rule("le <ordinal> <cycle> de <time>")
                    .text("l[ea]")
                    .ordinal()
                    .cycle()
                    .text("d['eu]|en")
                    .time()
                    .produce([of_time](const Text&, const Ord& o, const Cyc& c, const Text&, const Time& t) {
                        return of_time(*c, o->value - 1, *t);
                    }));
    VOKRA_TRY(b.rule("le <cycle> de <time>").text("l[ea]").cycle().text("d['eu]|en").time().produce(
        [of_time](const Text&, const Cyc& c, const Text&, const Time& t) { return of_time(*c, 0, *t); }));
    const CycleValue day{false, Grain::Day};
    VOKRA_TRY(b.rule("le lendemain du <time>").text("(?:le|au)? ?lendemain du").time().produce(
        [of_time, day](const Text&, const Time& t) { return of_time(day, 1, *t); }));
    VOKRA_TRY(b.rule("le veille du <time>").text("(la )?veille du").time().produce(
        [of_time, day](const Text&, const Time& t) { return of_time(day, -1, *t); }));
    return {};
}

}  // namespace grammar::fr
