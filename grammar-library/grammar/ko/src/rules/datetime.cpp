// Korean dates and times are not written yet: the family adds nothing.

#include "grammar/ko/rules.hpp"

namespace grammar::ko {

GrammarResult<void> build_rules_ko_datetime(RuleSetBuilder&) { return {}; }

}  // namespace grammar::ko
