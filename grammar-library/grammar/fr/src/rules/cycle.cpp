// French cycles: the cycle words, this, last and next cycle, a count of
// cycles before or after now, and a cycle placed in or beside a time
// ("le premier jour de mars", "le lendemain du 3 mars").

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/fr/rules.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::fr {

using namespace produce::matches;

GrammarResult<void> build_rules_fr_cycle(RuleSetBuilder& b) {
    // --- cycle words ---------------------------------------------------------------------
    VOKRA_TRY(b.rule("seconde (cycle)").text("secondes?").produce(produce::cycle_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("minutes?").produce(produce::cycle_of(Grain::Minute)));
    VOKRA_TRY(b.rule("heure (cycle)").text("heures?").produce(produce::cycle_of(Grain::Hour)));
    VOKRA_TRY(b.rule("jour (cycle)").text("jour(?:n[ée]e?)?s?").produce(produce::cycle_of(Grain::Day)));
    VOKRA_TRY(b.rule("semaine (cycle)").text("semaines?").produce(produce::cycle_of(Grain::Week)));
    VOKRA_TRY(b.rule("mois (cycle)").text("mois").in_passes().produce(produce::cycle_of(Grain::Month)));
    VOKRA_TRY(b.rule("année (cycle)").text("an(?:n[ée]e?)?s?").in_passes().produce(produce::cycle_of(Grain::Year)));

    // --- this, last and next cycle ---------------------------------------------------------
    // "après" and "avant" are words of their own where they start no
    // "après-demain", "après-midi" or "avant-hier", which are written as one
    // word: "dans 5 minutes après-demain" counts no minutes after tomorrow.
    // Written apart, "3 jours après demain" counts from tomorrow, but "après
    // midi" is still the afternoon.
    // "dans la semaine de la rentrée" is that week, "cette semaine de
    // vacances" this one.
    static constexpr std::string_view kArticles[] = {"dans"};
    VOKRA_TRY(b.rule("ce|dans le <cycle>").text("(?:cet?t?e?s?)|(?:dans l[ae']? ?)").cycle().produce(
        produce::current_cycle(kArticles, kCycleComplements)));
    VOKRA_TRY(b.rule("ce <cycle> (la ou ci)").text("cet?t?e?s?").cycle().text("-?ci").produce(produce::cycle_from_now(0)));
    VOKRA_TRY(b.rule("le <cycle> dernier").text("l[ae']? ?").cycle().text("derni[èe]re?|pass[ée]e?").produce(
        produce::cycle_from_now(-1)));
    VOKRA_TRY(b.rule("le <cycle> prochain|suivant|d'après")
                    .text("l[ae']? ?|une? ?")
                    .cycle()
                    .text("prochaine?|suivante?|qui suit|(?:d'? ?)?apr[eèé]s(?!-demain|[ \\-]?midi)")
                    .produce(produce::cycle_from_now(1)));
    VOKRA_TRY(b.rule("<cycle> dernier")
                    .cycle()
                    .text("derni[èe]re?|pass[ée]e?|pr[eé]c[eé]dente?|(?:d')? ?avant(?!-hier)")
                    .produce(produce::cycle_from_now(-1)));
    VOKRA_TRY(b.rule("<cycle> prochain|suivant|d'après")
                    .cycle()
                    .text("prochaine?|suivante?|qui suit|(?:d')? ?apr[eèé]s(?!-demain|[ \\-]?midi)")
                    .produce(produce::cycle_from_now(1)));
    const auto count = pred::integer_between(2, 9999);
    VOKRA_TRY(b.rule("n <cycle> avant").integer(count).cycle().text("(?:d')? ?avant(?!-hier)|plus t[oô]t").produce(
        produce::cycle_from_now(-1)));
    VOKRA_TRY(b.rule("n <cycle> après")
                    .integer(count)
                    .cycle()
                    .text("(?:d')? ?apr[eèé]s(?!-demain|[ \\-]?midi)|qui sui(?:t|ves?)|plus tard")
                    .produce(produce::cycle_from_now(1)));

    // --- the cycle beside a time, counted cycles ---------------------------------------------
    VOKRA_TRY(b.rule("le <cycle> après|suivant <time>")
                    .text("l[ea']? ?")
                    .cycle()
                    .text("suivante?|(?:d'? ?)?apr[eèé]s(?!-demain|[ \\-]?midi)")
                    .time()
                    .produce(produce::cycle_after_time(1)));
    VOKRA_TRY(b.rule("le <cycle> avant|précédent <time>")
                    .text("l[ea']? ?")
                    .cycle()
                    .text("(?:d'? ?)?avant(?!-hier)|pr[ée]c[ée]dent")
                    .time()
                    .produce(produce::cycle_after_time(-1)));
    constexpr std::string_view kLast = "derni.re?s?";
    constexpr std::string_view kNext = "prochaine?s?|suivante?s?|apr[eèé]s(?!-demain|[ \\-]?midi)";
    constexpr std::string_view kBefore = "pass[eèé][eèé]?s?|pr[eé]c[eé]dente?s?|(?:d')? ?avant(?!-hier)|plus t[oô]t";
    constexpr std::string_view kAfter = "prochaine?s?|suivante?s?|apr[eèé]s(?!-demain|[ \\-]?midi)|qui sui(?:t|ves?)|plus tard";
    const auto past = produce::cycle_run(-1);
    const auto coming = produce::cycle_run(1);
    VOKRA_TRY(b.rule("les n derniers <cycle>").text("[cld]es").integer(count).text(kLast).cycle().produce(past));
    VOKRA_TRY(b.rule("n derniers <cycle>").integer(count).text(kLast).cycle().produce(past));
    VOKRA_TRY(b.rule("les n prochains <cycle>").text("[cld]es").integer(count).text(kNext).cycle().produce(coming));
    VOKRA_TRY(b.rule("n prochains <cycle>").integer(count).text(kNext).cycle().produce(coming));
    VOKRA_TRY(b.rule("les n <cycle> passes|precedents").text("[cld]es").integer(count).cycle().text(kBefore).produce(past));
    VOKRA_TRY(b.rule("n <cycle> passes|precedents").integer(count).cycle().text(kBefore).produce(past));
    VOKRA_TRY(b.rule("les n <cycle> suivants").text("[cld]es").integer(count).cycle().text(kAfter).produce(coming));
    VOKRA_TRY(b.rule("n <cycle> suivants").integer(count).cycle().text(kAfter).produce(coming));

    // --- a cycle of a time, the day after and before a time -----------------------------------
    VOKRA_TRY(b.rule("<ordinal> <cycle> de <time>").ordinal().cycle().text("d['eu]|en").time().produce(
        produce::nth_cycle_of));
    VOKRA_TRY(b.rule("le <ordinal> <cycle> de <time>")
                    .text("l[ea]")
                    .ordinal()
                    .cycle()
                    .text("d['eu]|en")
                    .time()
                    .produce(produce::nth_cycle_of));
    const auto of_time = [](Grain g, std::int64_t n, const TimeValue& t) {
        return as_time_value(produce::cycle_after(g, n, t, true));
    };
    VOKRA_TRY(b.rule("le <cycle> de <time>").text("l[ea]").cycle().text("d['eu]|en").time().produce(
        produce::cycle_after_time(0)));
    VOKRA_TRY(b.rule("le lendemain du <time>").text("(?:le|au)? ?lendemain du").time().produce(
        [of_time](const Text&, const Time& t) { return of_time(Grain::Day, 1, *t); }));
    VOKRA_TRY(b.rule("le veille du <time>").text("(la )?veille du").time().produce(
        [of_time](const Text&, const Time& t) { return of_time(Grain::Day, -1, *t); }));
    return {};
}

}  // namespace grammar::fr
