// Italian dates and times are not written yet: the family adds nothing.

#include "grammar/it/rules.hpp"

namespace grammar::it {

GrammarResult<void> build_rules_it_datetime(RuleSetBuilder&) { return {}; }

}  // namespace grammar::it
