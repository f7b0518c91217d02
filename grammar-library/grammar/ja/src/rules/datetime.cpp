// Japanese dates and times: the parts of the family in their fixed order,
// which numbers their symbols for the Japanese ranking model.

#include "grammar/ja/rules.hpp"
#include "rules/japanese.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

GrammarResult<void> build_rules_ja_datetime(RuleSetBuilder& b) {
    VOKRA_TRY(build_rules_ja_days(b));
    VOKRA_TRY(build_rules_ja_calendar(b));
    VOKRA_TRY(build_rules_ja_clock(b));
    VOKRA_TRY(build_rules_ja_spans(b));
    return {};
}

}  // namespace grammar::ja
