// German dates and times are not written yet: the family adds nothing.

#include "grammar/de/rules.hpp"

namespace grammar::de {

GrammarResult<void> build_rules_de_datetime(RuleSetBuilder&) { return {}; }

}  // namespace grammar::de
