#include <gtest/gtest.h>

#include "grammar/engine/regex.hpp"

namespace grammar {
namespace {

Regex compile(std::string_view s) {
    auto re = Regex::compile(s);
    EXPECT_TRUE(re.has_value()) << s << ": " << (re ? "" : re.error().message());
    return *re;
}

std::vector<std::string> all_matches(const Regex& re, std::string_view text) {
    std::vector<std::string> out;
    re.for_each_match(text, [&](const Captures& c) {
        out.emplace_back(text.substr(c[0]->start, c[0]->size()));
        return true;
    });
    return out;
}

TEST(Regex, UnicodeClassesCoverEveryScript) {
    struct Case {
        const char* re;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {R"(^\d+$)", "١٢٣", true},          // Arabic-Indic digits
        {R"(^\d+$)", "１２", true},          // full-width digits
        {R"(^\w+$)", "école", true},
        {R"(^\w+$)", "e\xCC\x81t\xC3\xA9", true},  // combining acute accent is a word character
        {R"(^\w+$)", "日本語", true},
        {R"(^\w+$)", "a-b", false},
        {R"(^\W$)", "-", true},
        {R"(^\W$)", "é", false},
        {R"(^a\sb$)", "a\xC2\xA0" "b", true},  // no-break space
        {R"(^a\sb$)", "a\xC2\x85" "b", true},  // next line
        {R"(^a\sb$)", "a\xE2\x80\x8B" "b", false},  // zero-width space is not white space
        {R"(^[\w-]+$)", "día-1", true},
        {R"(^\S+$)", "abc", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compile(c.re).find(c.text).has_value(), c.matches) << c.re << " on " << c.text;
    }
}

TEST(Regex, TranslationLeavesEscapesAndQuotingAlone) {
    EXPECT_EQ(translate_regex_source(R"(\\w)"), R"(\\w)");
    EXPECT_EQ(translate_regex_source(R"(\Q\w\E)"), R"(\Q\w\E)");
    EXPECT_EQ(translate_regex_source(R"([]\d])"), R"([]\d])");
    EXPECT_NE(translate_regex_source(R"(\w)"), R"(\w)");
}

TEST(Regex, DollarBindsOnlyAtTheVeryEnd) {
    EXPECT_FALSE(compile("a$").find("a\n").has_value());
    EXPECT_TRUE(compile("a$").find("ba").has_value());
    EXPECT_FALSE(compile("^b").find("a\nb").has_value());
}

TEST(Regex, AlternationIsLeftmostFirstAndRepetitionGreedy) {
    EXPECT_EQ(all_matches(compile("a|ab"), "ab"), std::vector<std::string>{"a"});
    EXPECT_EQ(all_matches(compile("ab|a"), "ab"), std::vector<std::string>{"ab"});
    EXPECT_EQ(all_matches(compile(R"(\d+)"), "12 345"), (std::vector<std::string>{"12", "345"}));
}

TEST(Regex, EveryEndFromOneStartLongestFirstAndTheMatchOfOneEnd) {
    const Regex re = compile("(a|ab)(c?)");
    const auto ends = re.match_ends_at("xabc", 1);
    EXPECT_EQ(std::vector<std::uint32_t>(ends.begin(), ends.end()), (std::vector<std::uint32_t>{4, 3, 2}));
    EXPECT_TRUE(re.match_ends_at("xabc", 0).empty());
    const auto ab = re.find_between("xabc", 1, 3);
    ASSERT_TRUE(ab);
    EXPECT_EQ((*ab)[1], (ByteRange{1, 3}));
    EXPECT_EQ((*ab)[2], (ByteRange{3, 3}));
    EXPECT_FALSE(re.find_between("xabc", 1, 1));
    EXPECT_FALSE(re.find_between("xabc", 2, 4));
}

TEST(Regex, EmptyMatchesMoveOnByOneCharacter) {
    // "é" is two bytes: the search must step over it whole.
    EXPECT_EQ(all_matches(compile("x*"), "éx"), (std::vector<std::string>{"", "x", ""}));
}

TEST(Regex, AbsentGroupDiffersFromEmptyGroup) {
    auto optional = compile("a(b)?").find("a");
    ASSERT_TRUE(optional);
    EXPECT_FALSE((*optional)[1].has_value());
    auto empty = compile("a(b*)").find("a");
    ASSERT_TRUE(empty);
    ASSERT_TRUE((*empty)[1].has_value());
    EXPECT_EQ((*empty)[1]->size(), 0u);
    auto branch = compile("(x)|(a)").find("a");
    ASSERT_TRUE(branch);
    EXPECT_FALSE((*branch)[1].has_value());
    EXPECT_TRUE((*branch)[2].has_value());
}

TEST(Regex, SearchInASubTextBindsTheStartAnchorThere) {
    const std::string_view sentence = "10kg";
    const auto rest = sentence.substr(3);
    EXPECT_TRUE(compile("^g").find(rest).has_value());
    EXPECT_FALSE(compile("^g").find(sentence).has_value());
}

TEST(Regex, CompileErrorsCarryTheEnginesMessage) {
    auto bad = Regex::compile("(unclosed");
    ASSERT_FALSE(bad);
    EXPECT_FALSE(bad.error().is_rule_error());
    EXPECT_NE(bad.error().message().find("(unclosed"), std::string::npos);

    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "(";
    deep += "a";
    for (int i = 0; i < 300; ++i) deep += ")";
    EXPECT_FALSE(Regex::compile(deep).has_value());
}

TEST(Regex, CaptureGroupsOfEveryMatch) {
    auto none = capture_groups_or_error(compile(R"((\d)(x)?)"), "abc");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    auto groups = capture_groups_or_error(compile(R"((\d)(x)?)"), "1x 2");
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 2u);
    EXPECT_EQ((*groups)[0][0], "1x");
    EXPECT_EQ((*groups)[0][2], "x");
    EXPECT_EQ((*groups)[1][1], "2");
    EXPECT_FALSE((*groups)[1][2].has_value());
}

// The substring test that starts a search: the texts read from the source,
// and searches whose matches lie where the reading must not go wrong
// (optional parts, empty branches, look-arounds, repetition, characters of
// several bytes, searches from an offset).
TEST(Regex, RequiredTextsAreReadOnlyWhereSure) {
    struct Case {
        const char* re;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {R"(monday|mon\.?)", {"mon"}},
        {R"((?:the |this )?next)", {"next"}},
        {R"([oi]n)", {"in", "on"}},
        {R"(\d+ ?(?:am|pm))", {"am", "pm"}},
        {R"(at(?=\d))", {"at"}},
        {R"(é?t)", {"t"}},
        {R"([^a]bc)", {"bc"}},
        {R"((?<name>ab)+c)", {"abc"}},
        // Nothing sure: every search runs the engine.
        {R"((?:a|)b?)", {}},
        {R"(x*)", {}},
        {R"(\w+)", {}},
        {R"((?i)abc)", {}},
        {R"((a)\1)", {}},
        {R"(\Qa.b\E)", {}},
        {R"(x{0}|y?)", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(compile(c.re).required_texts(), c.texts) << c.re;
    // Case-blind expressions fold beyond ASCII: no substring test.
    auto blind = Regex::compile("MLK", Regex::Case::Insensitive);
    ASSERT_TRUE(blind);
    EXPECT_TRUE(blind->required_texts().empty());
    EXPECT_TRUE(blind->find("mlk day").has_value());
}

TEST(Regex, TheSubstringTestNeverRefusesAMatch) {
    struct Case {
        const char* re;
        const char* text;
        const char* match;  // null: no match
    };
    const Case cases[] = {
        {R"((?<=x)y)", "xy", "y"},
        {R"(a(?=bc))", "abc", "a"},
        {R"(a(?!bc))", "abd", "a"},
        {R"((?:a|)b)", "b", "b"},
        {R"(caf(?:é|e)s?)", "un café", "café"},
        {R"(\$\d)", "pay $5", "$5"},
        {R"([.,]5)", "3,5", ",5"},
        {R"((?:ab)+c)", "ababc", "ababc"},
        {R"(x{0}y)", "y", "y"},
        {R"((?:ab){0,2}c)", "c", "c"},
        {R"(ab{2,3}c)", "abbc", "abbc"},
        {R"(monday|mon\.?)", "tues", nullptr},
        {R"((?:the |this )?next)", "the nex", nullptr},
    };
    for (const auto& c : cases) {
        const auto m = compile(c.re).find(c.text);
        if (c.match == nullptr) {
            EXPECT_FALSE(m.has_value()) << c.re << " on " << c.text;
        } else {
            ASSERT_TRUE(m.has_value()) << c.re << " on " << c.text;
            EXPECT_EQ(std::string_view(c.text).substr((*m)[0]->start, (*m)[0]->size()), c.match) << c.re;
        }
    }
    // A search from an offset looks for the texts in the rest only.
    const auto ab = compile("ab");
    const auto later = ab.find_at("abcab", 3);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ((*later)[0]->start, 3u);
    EXPECT_FALSE(ab.find_at("abcxx", 1).has_value());
}

}  // namespace
}  // namespace grammar
