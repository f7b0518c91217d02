// German percentages.

#include "grammar/de/rules.hpp"
#include "grammar/engine/productions.hpp"

namespace grammar::de {

// Percentage points ("prozentpunkte") and "vom hundert" are read as plain percentages, just like
// the sign.
GrammarResult<void> build_rules_de_percentage(RuleSetBuilder& b) {
    return b.rule("<number> per cent").number().text("(?:%|prozentpunkte?n?|prozente?s?|vom hundert)").produce(produce::percentage);
}

}  // namespace grammar::de
