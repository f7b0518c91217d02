// Portuguese cycles: the cycle words.

#include "grammar/engine/productions.hpp"
#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

// Each rule maps a noun, singular or plural, to a cycle of one grain. A new rule placed between
// these would shift the symbol numbers that the ranking model refers to.
GrammarResult<void> build_rules_pt_cycle(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("second (cycle)").text("segundos?").produce(produce::cycle_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("minutos?").produce(produce::cycle_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (cycle)").text("horas?").produce(produce::cycle_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (cycle)").text("dias?").produce(produce::cycle_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (cycle)").text("semanas?").produce(produce::cycle_of(Grain::Week)));
    // The plural loses the accent, so the class must take both letters: "mês" and "meses" match,
    // as does "mes".
    VOKRA_TRY(b.rule("month (cycle)").text("m[eê]s(?:es)?").produce(produce::cycle_of(Grain::Month)));
    VOKRA_TRY(b.rule("year (cycle)").text("anos?").produce(produce::cycle_of(Grain::Year)));
    return {};
}

}  // namespace grammar::pt
