// English percentages.

#include "grammar/en/rules.hpp"
#include "grammar/engine/productions.hpp"

namespace grammar::en {

// Adds one rule: a number followed by "%", "p.c." or a spelling of "per cent" becomes a
// percentage.
GrammarResult<void> build_rules_en_percentage(RuleSetBuilder& b) {
    return b.rule("<number> per cent").number().text(R"((?:%|p\.c\.|per ?cents?))").produce(produce::percentage);
}

}  // namespace grammar::en
