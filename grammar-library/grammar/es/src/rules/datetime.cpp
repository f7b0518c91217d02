// Spanish dates and times are not written yet: the family adds nothing.

#include "grammar/es/rules.hpp"

namespace grammar::es {

GrammarResult<void> build_rules_es_datetime(RuleSetBuilder&) { return {}; }

}  // namespace grammar::es
