// French dates and times are not written yet: the family adds nothing.

#include "grammar/fr/rules.hpp"

namespace grammar::fr {

GrammarResult<void> build_rules_fr_datetime(RuleSetBuilder&) { return {}; }

}  // namespace grammar::fr
