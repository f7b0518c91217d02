// Italian percentages.

#include "grammar/engine/productions.hpp"
#include "grammar/it/rules.hpp"

namespace grammar::it {

// Adds one rule that turns a number and its percent sign or word into a percentage.
GrammarResult<void> build_rules_it_percentage(RuleSetBuilder& b) {
    // The space and the final "o" are optional, so "percento" and "per cent" match too.
    return b.rule("<number> per cent").number().text("%|per ?cento?").produce(produce::percentage);
}

}  // namespace grammar::it
