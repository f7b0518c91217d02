#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "vokra/common/regex/regex.hpp"

namespace vokra::common::regex {
namespace {

// The groups of the match at `from`, "-" for a group that took no part;
// "none" when nothing matches.
std::string groups_at(const Regex& re, std::string_view text, std::size_t from = 0,
                      Regex::Utf8 utf8 = Regex::Utf8::Check) {
    const auto m = re.find_at(text, from, utf8);
    if (!m) return "none";
    std::string out;
    for (std::size_t g = 0; g < re.group_count(); ++g) {
        const auto range = m->group(g);
        out += g == 0 ? "" : "|";
        out += range ? std::string(text.substr(range->first, range->second - range->first)) : "-";
    }
    return out;
}

TEST(Regex, MatchesAndTheirGroups) {
    struct Case {
        const char* pattern;
        Regex::Options options;
        std::string_view text;
        std::size_t from;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"(a)|(b)", {}, "xb", 0, "b|-|b"},                // a group that took no part
        {"a(x?)b", {}, "ab", 0, "ab|"},                   // an empty group
        {"\\d+", {}, "\xd9\xa3\xd9\xa4 7", 0, "\xd9\xa3\xd9\xa4"},  // Unicode digits
        {"\\w+", {}, "\xc3\xa9t\xc3\xa9!", 0, "\xc3\xa9t\xc3\xa9"},
        {"lamp", {.caseless = true}, "LAMP", 0, "LAMP"},
        {"lamp", {}, "LAMP", 0, "none"},
        {"a$", {}, "a\n", 0, "a"},                        // "$" before a final line end
        {"a$", {.dollar_end_only = true}, "a\n", 0, "none"},
        {"^b", {}, "ab", 1, "none"},                      // "^" binds to the start of the text
        {"b", {}, "ab", 1, "b"},
        {"b", {}, "ab", 3, "none"},                       // past the end
        {"\xc3\xa9", {}, "\xc3\xa9", 1, "none"},          // inside a character
        {"a", {}, "a\xff", 0, "none"},                    // not UTF-8
    };
    for (const Case& c : cases) {
        auto re = Regex::compile(c.pattern, c.options);
        ASSERT_TRUE(re) << c.pattern;
        EXPECT_EQ(groups_at(*re, c.text, c.from), c.expected) << c.pattern << " in " << c.text;
    }
    // A text already checked is trusted.
    auto re = Regex::compile("a", {});
    EXPECT_EQ(groups_at(*re, "a\xff", 0, Regex::Utf8::Trusted), "a");
}

TEST(Regex, NamedGroupsAndCompileErrors) {
    auto re = Regex::compile("(?<room>\\w+) (?<device>\\w+)", {});
    ASSERT_TRUE(re);
    EXPECT_EQ(re->group_count(), 3u);
    EXPECT_EQ(re->group_number("device"), 2u);
    EXPECT_EQ(re->group_number("floor"), std::nullopt);
    EXPECT_GT(re->compiled_size(), 0u);

    auto bad = Regex::compile("ab(", {});
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().offset, 3u);
    EXPECT_NE(bad.error().message.find("missing closing parenthesis"), std::string::npos) << bad.error().message;

    EXPECT_FALSE(Regex::compile("((((a))))", {.nesting_limit = 3}));
    EXPECT_TRUE(Regex::compile("((((a))))", {}));
}

TEST(Regex, ASearchThatHitsAMatchingLimitFindsNothingAndSaysWhy) {
    // At the first position every way of splitting the run of "a" between
    // the two alternatives is tried before the search moves on: far beyond
    // the engine's match limit. (The "c" is there so that the search is not
    // skipped for want of it.)
    auto re = Regex::compile("(a|a)*c", {});
    ASSERT_TRUE(re);
    const std::string text = std::string(40, 'a') + "bc";
    std::string stopped;
    EXPECT_FALSE(re->find_at(text, 0, Regex::Utf8::Check, &stopped));
    EXPECT_NE(stopped.find("limit"), std::string::npos) << stopped;
    // An ordinary miss says nothing.
    stopped.clear();
    EXPECT_FALSE(re->find_at("b", 0, Regex::Utf8::Check, &stopped));
    EXPECT_EQ(stopped, "");
}

TEST(Regex, EveryEndOfTheMatchesFromOneStartAndTheMatchOfOneEnd) {
    auto re = Regex::compile("(a|ab)(c?)", {});
    ASSERT_TRUE(re);
    EXPECT_EQ(re->match_ends("xabc", 1), (std::vector<std::size_t>{4, 3, 2}));
    EXPECT_TRUE(re->match_ends("xabc", 0).empty());  // anchored at the start given
    // Text before the start is looked at, not taken; where nothing can start
    // there is no end.
    auto after_x = Regex::compile("(?<=x)ab?", {});
    ASSERT_TRUE(after_x);
    EXPECT_EQ(after_x->match_ends("xab", 1), (std::vector<std::size_t>{3, 2}));
    EXPECT_TRUE(after_x->match_ends("yab", 1).empty());
    EXPECT_TRUE(after_x->match_ends("xab", 2).empty());
    const auto ab = re->find_between("xabc", 1, 3);
    ASSERT_TRUE(ab);
    EXPECT_EQ(ab->group(1), (std::pair<std::size_t, std::size_t>{1, 3}));
    EXPECT_EQ(ab->group(2), (std::pair<std::size_t, std::size_t>{3, 3}));
    EXPECT_FALSE(re->find_between("xabc", 2, 4));

    // A repetition the normal compile would make possessive still shows its
    // shorter ends.
    auto digits = Regex::compile("\\d+", {});
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->match_ends("123x", 0), (std::vector<std::size_t>{3, 2, 1}));
    // A start inside a character, or ill-formed text to be checked: nothing.
    auto any = Regex::compile(".", {});
    ASSERT_TRUE(any);
    EXPECT_TRUE(any->match_ends("\xc3\xa9", 1).empty());
    EXPECT_TRUE(any->match_ends("a\xff", 0).empty());
    EXPECT_FALSE(any->find_between("a\xff", 0, 1));
}

TEST(Regex, EveryEndOfAListRepeatedThatFollowsManyAlternativesAtOnce) {
    // Words that share their first letters, repeated: after each letter the
    // search follows every word that starts with it, and the words again.
    std::string list;
    for (char a = 'a'; a <= 'e'; ++a) {
        for (char b = 'a'; b <= 'z'; ++b) {
            for (const std::string_view tail : {"", "x", "xy"}) {
                if (!list.empty()) list += '|';
                list += std::string{'q', a, b} + std::string(tail);
            }
        }
    }
    auto re = Regex::compile("(?:" + list + ")*", {});
    ASSERT_TRUE(re);
    EXPECT_EQ(re->match_ends("1qazqbx", 1), (std::vector<std::size_t>{7, 4, 1}));
}

}  // namespace
}  // namespace vokra::common::regex
