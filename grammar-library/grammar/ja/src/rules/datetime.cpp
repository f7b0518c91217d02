// Japanese dates and times are not written yet: the family adds nothing.

#include "grammar/ja/rules.hpp"

namespace grammar::ja {

GrammarResult<void> build_rules_ja_datetime(RuleSetBuilder&) { return {}; }

}  // namespace grammar::ja
