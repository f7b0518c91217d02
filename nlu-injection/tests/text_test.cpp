#include <gtest/gtest.h>

#include "vokra/nlu/stemmer.hpp"
#include "vokra/nlu/tokenize.hpp"

using namespace vokra::nlu;

namespace {
struct Tok {
    std::string value;
    std::size_t b0, b1, c0, c1;
};
}  // namespace

TEST(Tokenize, WordsAndSymbolsWithByteAndCharRanges) {
    struct Case {
        std::string sentence;
        std::vector<Tok> tokens;
    } cases[] = {
        {"", {}},
        {" \t\n", {}},
        {"Hello, world!", {{"Hello", 0, 5, 0, 5}, {"world", 7, 12, 7, 12}, {"!", 12, 13, 12, 13}}},
        {"\xc2\xbfqu\xc3\xa9?", {{"qu\xc3\xa9", 2, 6, 1, 4}, {"?", 6, 7, 4, 5}}},
        {"5\xe2\x82\xac", {{"5", 0, 1, 0, 1}, {"\xe2\x82\xac", 1, 4, 1, 2}}},
        {"100%", {{"100", 0, 3, 0, 3}, {"%", 3, 4, 3, 4}}},
        {"3.14", {{"3", 0, 1, 0, 1}, {"14", 2, 4, 2, 4}}},
        {"a&b", {{"a", 0, 1, 0, 1}, {"&", 1, 2, 1, 2}, {"b", 2, 3, 2, 3}}},
        {"l'avion", {{"l", 0, 1, 0, 1}, {"avion", 2, 7, 2, 7}}},
        {"?!?", {{"?!?", 0, 3, 0, 3}}},
        {"$ 5", {{"$", 0, 1, 0, 1}, {"5", 2, 3, 2, 3}}},
        {"snake_case", {{"snake_case", 0, 10, 0, 10}}},
        {"$\xc6\x92", {{"\xc6\x92", 1, 3, 1, 2}}},  // the symbol run overlaps the word: dropped whole
        {"a\xf0\x9f\x8e\xb5 b", {{"a", 0, 1, 0, 1}, {"b", 6, 7, 3, 4}}},
    };
    for (const auto& c : cases) {
        auto tokens = tokenize(c.sentence);
        ASSERT_EQ(tokens.size(), c.tokens.size()) << c.sentence;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].value, c.tokens[i].value) << c.sentence;
            EXPECT_EQ(tokens[i].range, (Range{c.tokens[i].b0, c.tokens[i].b1})) << c.sentence;
            EXPECT_EQ(tokens[i].char_range, (Range{c.tokens[i].c0, c.tokens[i].c1})) << c.sentence;
        }
    }
}

TEST(Tokenize, SubstringByCharRange) {
    EXPECT_EQ(substring_by_char_range("h\xc3\xa9llo", 1, 3), "\xc3\xa9l");
    EXPECT_EQ(substring_by_char_range("h\xc3\xa9llo", 2, 2), "");
    EXPECT_EQ(substring_by_char_range("h\xc3\xa9llo", 3, 10), "lo");
    EXPECT_EQ(substring_by_char_range("h\xc3\xa9llo", 7, 9), "");
}

TEST(Stemmer, StemsValuesTokenByToken) {
    HashMapStemmer stemmer({{"chantaient", "chant"}, {"elephants", "elephant"}, {"les", "le"}});
    EXPECT_EQ(stemmer.stem("  Chantaient "), "chant");
    EXPECT_EQ(stemmer.stem("\xc3\x89l\xc3\xa9phants"), "elephant");
    EXPECT_EQ(stemmer.stem(" Xyz "), " Xyz ");

    auto stemmed = stem_values({{"Les \xc3\x89l\xc3\xa9phants!", "Les \xc3\x89l\xc3\xa9phants!"}, {"x", "Le   Chant"},
                                {"y", ",.-"}},
                               &stemmer, CustomEntityParserUsage::WithStems);
    ASSERT_TRUE(stemmed);
    EXPECT_EQ(*stemmed, (std::vector<EntityValue>{{"Les \xc3\x89l\xc3\xa9phants!", "le elephant !"},
                                                   {"x", "Le Chant"},
                                                   {"y", ""}}));

    EXPECT_TRUE(stem_values({}, nullptr, CustomEntityParserUsage::WithStems)->empty());
    auto missing = stem_values({{"a", "a"}}, nullptr, CustomEntityParserUsage::WithStems);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              "Internal injection error: found WithStems parser usage but no stemmer in NLU engine.");

    EXPECT_EQ(unique_values({{"a", "x"}, {"b", "x"}, {"a", "x"}}), (std::vector<EntityValue>{{"a", "x"}, {"b", "x"}}));
}
