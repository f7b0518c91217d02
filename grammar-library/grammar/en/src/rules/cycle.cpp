// English cycles ("last week", "the third day of"). Their rules come with the
// cycle grammar; until then this builder adds nothing.

#include "grammar/en/rules.hpp"

namespace grammar::en {

GrammarResult<void> build_rules_en_cycle(RuleSetBuilder&) { return {}; }

}  // namespace grammar::en
