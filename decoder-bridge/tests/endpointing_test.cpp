/*
 * Checks parse_endpointing_rules, which turns one line of text into rules named rule1 to rule5.
 * Rules are separated by colons, and each has four fields separated by commas: a flag and three
 * numbers. The tests cover the default text, the spellings each field accepts, and which error is
 * given when a text has more than one fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vokra/decoder_bridge/endpointing.hpp"

namespace {

using vokra::decoder_bridge::EndpointingRule;
using vokra::decoder_bridge::EndpointingRulesError;
using vokra::decoder_bridge::parse_endpointing_rules;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(EndpointingRules, DefaultTextGivesTheFiveDefaultRules) {
    auto config = parse_endpointing_rules(vokra::decoder_bridge::kDefaultEndpointingRules);
    ASSERT_TRUE(config);
    ASSERT_EQ(config->container.size(), 5u);
    // The fields are the need for speech, the trailing silence in seconds, the greatest relative
    // cost and the shortest utterance. An infinite cost places no limit on it.
    EXPECT_EQ(config->rule("rule1"), (EndpointingRule{false, 4.0f, kInf, 0.0f}));
    EXPECT_EQ(config->rule("rule2"), (EndpointingRule{true, 0.5f, 2.0f, 0.0f}));
    EXPECT_EQ(config->rule("rule3"), (EndpointingRule{true, 1.0f, 8.0f, 0.0f}));
    EXPECT_EQ(config->rule("rule4"), (EndpointingRule{true, 2.0f, kInf, 0.0f}));
    EXPECT_EQ(config->rule("rule5"), (EndpointingRule{false, 0.0f, kInf, 10.0f}));
    EXPECT_EQ(config->rule("rule1").debug(),
              "EndpointingRule { must_contain_nonsilence: false, min_trailing_silence: 4.0, max_relative_cost: inf, "
              "min_utterance_length: 0.0 }");
    // The two checks together pin the printed order: rule1 comes first, and the closing 10.0
    // belongs to rule5.
    EXPECT_TRUE(config->debug().starts_with("EndpointingConfiguration { container: {\"rule1\": EndpointingRule { "));
    EXPECT_TRUE(config->debug().ends_with("min_utterance_length: 10.0 }} }"));
}

// The flag and the numbers differ in strictness. "true" in any of the cases tried gives true, and
// other text, even "1", an empty field or " true" with a space, gives false without an error.
// Numbers may have a sign, an exponent or a bare point, as in "+2", "1e1", ".5" and "1.".
TEST(EndpointingRules, FieldsAreReadStrictly) {
    struct Case {
        const char* first_rule;
        EndpointingRule expected;
    };
    const Case cases[] = {
        {"TRUE,1e1,-inf,+2", {true, 10.0f, -kInf, 2.0f}},
        {"True,.5,1.,0", {true, 0.5f, 1.0f, 0.0f}},
        {"yes,0,0,0", {false, 0, 0, 0}},
        {"1,0,0,0", {false, 0, 0, 0}},
        {",0,0,0", {false, 0, 0, 0}},
        {" true,0,0,0", {false, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_rule);
        // Only the first rule is under test; the four fillers are there because a text without
        // exactly five rules is refused.
        auto config = parse_endpointing_rules(std::string(c.first_rule) + ":a,0,0,0:a,0,0,0:a,0,0,0:a,0,0,0");
        ASSERT_TRUE(config);
        EXPECT_EQ(config->rule("rule1"), c.expected);
    }
    // Kept out of the table because NaN is not equal to itself, so comparing whole rules could not
    // confirm it.
    auto nan = parse_endpointing_rules("a,NaN,0,0:a,0,0,0:a,0,0,0:a,0,0,0:a,0,0,0");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(nan->rule("rule1").min_trailing_silence));
}

// The number of rules is checked before their contents: the third text has faulty fields in its
// first two rules, yet its trailing colon makes six parts and that is what gets reported. After
// that the leftmost fault wins, so "x" in rule 2 is named before the empty field in rule 4. "Inf"
// is refused although "inf" is accepted.
TEST(EndpointingRules, MalformedTextsAreRefusedWithTheFirstFault) {
    struct Case {
        const char* text;
        const char* debug;
    };
    const Case cases[] = {
        {"a,0,0,0:a,0,0,0:a,0,0,0:a,0,0,0", "BadRulesCount"},
        {"a,0,0,0:a,0,0,0:a,0,0,0:a,0,0,0:a,0,0,0:", "BadRulesCount"},
        {"a,0,0:a,x,0,0:a,0,0,0:a,0,0,0:a,0,0,0:", "BadRulesCount"},
        {"a,0,0,0,:a,0,0,0:a,0,0,0:a,0,0,0:a,0,0,0", "BadParametersCount"},
        {"a,0,0,0:a,0,0:a,0,0,0:a,0,0,0:a,0,0,0", "BadParametersCount"},
        {"a, 1,0,0:a,0,0,0:a,0,0,0:a,0,0,0:a,0,0,0", "WrongFormat(ParseFloatError { kind: Invalid })"},
        {"a,0,,0:a,0,0,0:a,0,0,0:a,0,0,0:a,0,0,0", "WrongFormat(ParseFloatError { kind: Empty })"},
        {"a,0,0,0:a,x,0,0:a,0,0,0:a,,0,0:a,0,0,0", "WrongFormat(ParseFloatError { kind: Invalid })"},
        {"a,0,0,0:a,0,,x:a,0,0,0:a,0,0,0:a,0,0,0", "WrongFormat(ParseFloatError { kind: Empty })"},
        {"a,Inf,0,0:a,0,0,0:a,0,0,0:a,0,0,0:a,0,0,0", "WrongFormat(ParseFloatError { kind: Invalid })"},
        {"a,1e,0,0:a,0,0,0:a,0,0,0:a,0,0,0:a,0,0,0", "WrongFormat(ParseFloatError { kind: Invalid })"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto config = parse_endpointing_rules(c.text);
        ASSERT_FALSE(config);
        EXPECT_EQ(config.error().debug(), c.debug);
    }
}

}  // namespace
