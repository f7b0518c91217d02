// Portuguese percentages.

#include "grammar/engine/productions.hpp"
#include "grammar/pt/rules.hpp"

namespace grammar::pt {

// Turns a number followed by "%", "por cento" or "porcento" into a percentage.
GrammarResult<void> build_rules_pt_percentage(RuleSetBuilder& b) {
    // The symbol test finds the last numbered text by this exact rule name.
    return b.rule("<number> per cent").number().text("(?:%|por ?cento)").produce(produce::percentage);
}

}  // namespace grammar::pt
