// French percentages.

#include "grammar/engine/productions.hpp"
#include "grammar/fr/rules.hpp"

namespace grammar::fr {

// "pour[ -]?cents?" takes "pour cent", "pour-cent" and "pourcent", each with or without a final
// "s".
GrammarResult<void> build_rules_fr_percentage(RuleSetBuilder& b) {
    return b.rule("<number> per cent")
        .number()
        .text(R"((?:%|p\.c\.|p. cents?|pour[ -]?cents?))")
        .produce(produce::percentage);
}

}  // namespace grammar::fr
