// French numbers and ordinals as the stash holds them after a parse.

#include <gtest/gtest.h>

#include "grammar/testing/stash.hpp"

namespace grammar::fr {
namespace {

using testing::resolved_over;
constexpr auto kNumber = DimensionKind::Number;

TEST(FrenchOrdinals, DigitsAndArticles) {
    // The article marks the ordinal and drops its scale.
    const SentenceParse p = testing::parse(Language::FR, "le centième");
    bool seen = false;
    for (const auto& v : p.stash.values()) {
        const auto* o = v.value.get_if<OrdinalNumber>();
        if (o == nullptr || p.original_text(*v.root_node) != "le centième") continue;
        seen = true;
        EXPECT_TRUE(o->prefixed);
        EXPECT_FALSE(o->grain.has_value());
    }
    EXPECT_TRUE(seen);
}

TEST(FrenchNumbers, AnUnreadableDigitOrdinalEndsTheParseCleanly) {
    // Twenty digits do not fit in 64 bits: the combination is dropped, the
    // rest of the sentence is still read.
    EXPECT_TRUE(resolved_over(Language::FR, "99999999999999999999ème et 3", kNumber, "3").size() == 1);
}

}  // namespace
}  // namespace grammar::fr
