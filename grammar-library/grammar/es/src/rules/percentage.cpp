// Spanish percentages.

#include "grammar/engine/productions.hpp"
#include "grammar/es/rules.hpp"

namespace grammar::es {

GrammarResult<void> build_rules_es_percentage(RuleSetBuilder& b) {
    // The marker is what makes a number a percentage: "3 perros" is none.
    return b.rule("<number> per cent").number().text(R"(%|p\.c\.|por ?cien(?:tos?)?)").produce(produce::percentage);
}

}  // namespace grammar::es
