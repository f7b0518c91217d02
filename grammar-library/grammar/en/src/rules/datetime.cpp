// English dates and times. Their rules come with the date-and-time grammar;
// until then this builder adds nothing, and the symbols of the later
// builders follow directly on the numbers'.

#include "grammar/en/rules.hpp"

namespace grammar::en {

GrammarResult<void> build_rules_en_datetime(RuleSetBuilder&) { return {}; }

}  // namespace grammar::en
