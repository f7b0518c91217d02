// Korean reads no percentages: the family adds nothing, and the kinds the
// Korean parser extracts leave them out.

#include "grammar/ko/rules.hpp"

namespace grammar::ko {

GrammarResult<void> build_rules_ko_percentage(RuleSetBuilder&) { return {}; }

}  // namespace grammar::ko
