#pragma once
// The values a rule set leaves in the stash of a sentence, as text.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/parse.hpp"
#include "grammar/resolve.hpp"

namespace grammar::testing {

// "span = value" for each stash value of the sentence, resolved in the
// context; none when the rules fail on it (a test failure).
inline std::vector<std::string> stash_readings(const RuleSet& rules, std::string_view sentence,
                                               const TimeContext& context) {
    auto stash = apply_rules(rules, sentence);
    EXPECT_TRUE(stash) << sentence;
    std::vector<std::string> out;
    if (!stash) return out;
    for (const auto& v : stash->values()) {
        const ByteRange r = v.root_node->byte_range;
        out.push_back(std::string(sentence.substr(r.start, r.size())) + " = " +
                      debug_text(resolve_value(v.value, context)));
    }
    return out;
}

}  // namespace grammar::testing
