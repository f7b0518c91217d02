#include "grammar/pt/rules.hpp"

namespace grammar::pt {

// Portuguese dates and times are not written yet: the family adds nothing.
GrammarResult<void> build_rules_pt_datetime(RuleSetBuilder&) { return {}; }

}  // namespace grammar::pt
