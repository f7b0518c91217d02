#include "grammar/ko/rules.hpp"

namespace grammar::ko {

// Korean dates and times come later; the builder adds nothing yet.
GrammarResult<void> build_rules_ko_datetime(RuleSetBuilder&) { return {}; }

}  // namespace grammar::ko
