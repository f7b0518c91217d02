// English integers, decimals and ordinals: the value (with its grain and
// flags) that a sentence leaves over its whole text.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "grammar/testing/stash.hpp"

namespace grammar::en {
namespace {

using testing::contains;
using testing::values_over;

struct Int {
    std::int64_t value;
    std::optional<std::uint8_t> grain = std::nullopt;
    bool group = false;
    bool prefixed = false;
    bool suffixed = false;
    Precision precision = Precision::Exact;
};
std::string text(const Int& i) {
    IntegerValue v;
    v.value = i.value;
    v.grain = i.grain;
    v.group = i.group;
    v.prefixed = i.prefixed;
    v.suffixed = i.suffixed;
    v.precision = i.precision;
    return debug_text(Dimension(v));
}
std::string text_float(double value, bool prefixed = false, bool suffixed = false) {
    FloatValue f;
    f.value = value;
    f.prefixed = prefixed;
    f.suffixed = suffixed;
    return debug_text(Dimension(f));
}
std::string text_ordinal(std::int64_t value, std::optional<std::uint8_t> grain = std::nullopt,
                         bool prefixed = false) {
    OrdinalNumber o;
    o.value = value;
    o.grain = grain;
    o.prefixed = prefixed;
    return debug_text(Dimension(o));
}

TEST(EnglishIntegers, WordsDigitsAndCompositions) {
    testing::expect_made_values(Language::EN, DimensionKind::Number, {
        {"twenty one", text(Int{21})},
        {"twenty-one", text(Int{21})},
        {"twenty - one", text(Int{21})},
        {"ninety nine", text(Int{99})},
        {"ten one", text(Int{11})},
        {"ten-one", text(Int{11})},
        {"20 1", text(Int{21})},
        {"20-1", text(Int{21})},
        {"one twenty two", text(Int{122, 1})},
        {"1 22", text(Int{122, 1})},
        {"one ten", text(Int{110, 1})},
        {"two hundred five", text(Int{205, 1})},
        {"two hundred and five", text(Int{205, 1})},
        {"fourteen", text(Int{14, 1})},
        {"forty", text(Int{40, 1})},
        {"fourty", text(Int{40, 1})},
        {"zero", text(Int{0, 1})},
        {"nil", text(Int{0, 1})},
        {"nought", text(Int{0, 1})},
        {"none", text(Int{0, 1})},
        {"single", text(Int{1, 1})},
        {"a pair of", text(Int{2, 1})},
        {"a couple of", text(Int{2, 1})},
        {"couple", text(Int{2, 1})},
        {"some", text(Int{3, 1})},
        {"several", text(Int{4, 1})},
        {"a bunch of", text(Int{10, 1})},
        {"a few", text(Int{3, 1, false, false, false, Precision::Approximate})},
        {"few", text(Int{3, 1, false, false, false, Precision::Approximate})},
        {"007", text(Int{7})},
        {"999999999999999999", text(Int{999'999'999'999'999'999})},
        {"1,234,567", text(Int{1'234'567})},
        {"12,345", text(Int{12'345})},
    });
}

TEST(EnglishIntegers, CompositionKeepsTheSecondGrainAndDropsTheApproximation) {
    // "two hundred" has grain 2, so "a few" (3, grain 1) may follow it; the
    // sum is exact.
    testing::expect_made_values(Language::EN, DimensionKind::Number, {{"two hundred a few", text(Int{203, 1})}});
    // A float second part makes a float.
    testing::expect_made_values(Language::EN, DimensionKind::Number, {{"two hundred 3.5", text_float(203.5)}});
    // A first part of grain 9 takes a second part up to 999,999,999.
    testing::expect_made_values(Language::EN, DimensionKind::Number, {{"one billion 999999999", text(Int{1'999'999'999})}});
}

TEST(EnglishIntegers, WhatDoesNotCompose) {
    for (const char* sentence : {
             "three two",            // a word below twenty has grain 1
             "two hundred 300",      // the second part must stay below 100
             "two hundred minus 5",  // nor may it be negative
             "twenty eleven",        // a unit must be 1..9
             "one five",             // a missing hundred needs 10..99 after it
             "12,34",                // a separator needs three digits after it
             "1,2345",               // and a boundary after them
             "1234567890123456789",  // more than 18 digits
             "minus minus 5",        // one sign only
             "zero hundred",         // a multiplier counts from 1
             "one thousand five thousand",  // to 999 in words (digits count any)
             "100 dozen",            // dozens count up to 99
             "5.",                   // a decimal needs a digit after the point
         }) {
        EXPECT_TRUE(values_over(Language::EN, sentence, DimensionKind::Number).empty()) << sentence;
    }
}

TEST(EnglishIntegers, MultipliersAndDozens) {
    testing::expect_made_values(Language::EN, DimensionKind::Number, {
        {"hundred", text(Int{100, 2})},
        {"hundreds", text(Int{100, 2})},
        {"thousands", text(Int{1'000, 3})},
        {"billion", text(Int{1'000'000'000, 9})},
        {"two hundred", text(Int{200, 2})},
        {"five thousand", text(Int{5'000, 3})},
        {"999 billion", text(Int{999'000'000'000, 9})},
        {"two hundred thousand", text(Int{200'000, 3})},
        {"dozen", text(Int{12, 1, true})},
        {"three dozen", text(Int{36, 1, true})},
        {"dozen dozen", text(Int{144, 1, true})},
    });
}

TEST(EnglishDecimals, DigitsHalvesQuartersAndSpokenPoints) {
    testing::expect_made_values(Language::EN, DimensionKind::Number, {
        {"3.5", text_float(3.5)},
        {".75", text_float(0.75)},
        {"three and a half", text_float(3.5)},
        {"3 and a quarter", text_float(3.25)},
        // An integer beyond 24 bits keeps every digit.
        {"16777217 and a half", text_float(16777217.5)},
        {"minus 3 and a half", text_float(-2.5)},
        {"two point five", text_float(2.5)},
        {"three point fourteen", text_float(3.14)},
        {"one point zero five", text_float(1.05)},
        {"three point oh oh seven", text_float(3.007)},
        {"one point twenty", text_float(1.2)},
        {"one point zero", text_float(1.0)},
        {"one point fourteen", text_float(1.14)},
        // A float after the point counts its whole text ("0.5": 3).
        {"two point 0.5", text_float(2.0005)},
    });
    // The spoken decimal takes neither a signed first part (-2 + 0.5) nor a
    // suffixed last part (2 + 5000 x 10^-4); the sign and the suffix apply to
    // the whole decimal instead.
    const auto signed_decimal = values_over(Language::EN, "minus two point five", DimensionKind::Number);
    EXPECT_FALSE(contains(signed_decimal, text_float(-1.5)));
    EXPECT_TRUE(contains(signed_decimal, text_float(-2.5, true)));
    EXPECT_EQ(values_over(Language::EN, "two point 5k", DimensionKind::Number),
              (std::vector<std::string>{text(Int{2'500, std::nullopt, false, false, true})}));
}

TEST(EnglishDecimals, SeparatorsKeepEveryDigit) {
    testing::expect_made_values(Language::EN, DimensionKind::Number, {
        {"1,234.56", text_float(1234.56)},
        {"1,234,567.891", text_float(1234567.891)},
    });
    for (const char* sentence : {"1,23.4", "1,234."}) {
        EXPECT_TRUE(values_over(Language::EN, sentence, DimensionKind::Number).empty()) << sentence;
    }
}

TEST(EnglishNumbers, SignsAndSuffixes) {
    testing::expect_made_values(Language::EN, DimensionKind::Number, {
        {"-5", text(Int{-5, std::nullopt, false, true})},
        {"- 5", text(Int{-5, std::nullopt, false, true})},
        {"minus 5", text(Int{-5, std::nullopt, false, true})},
        {"negative 5", text(Int{-5, std::nullopt, false, true})},
        {"minus 3.5", text_float(-3.5, true)},
        {"minus 0.0", text_float(-0.0, true)},
        {"3k", text(Int{3'000, std::nullopt, false, false, true})},
        {"3 k", text(Int{3'000, std::nullopt, false, false, true})},
        {"three k", text(Int{3'000, 1, false, false, true})},
        {"2m", text(Int{2'000'000, std::nullopt, false, false, true})},
        {"1g", text(Int{1'000'000'000, std::nullopt, false, false, true})},
        // A float whose product is whole becomes an integer.
        {"1.5k", text(Int{1'500, std::nullopt, false, false, true})},
        {"0.3k", text(Int{300, std::nullopt, false, false, true})},
        {"1.1k", text(Int{1'100, std::nullopt, false, false, true})},
        {"3.14159k", text_float(3141.59, false, true)},
        {"1.2345k", text_float(1234.5, false, true)},
        // Sign first: the float -2.5 becomes a fresh integer; suffix
        // first: 2500 is negated with both marks.
        {"-2.5k", text(Int{-2'500, std::nullopt, false, false, true})},
        {"-2.5k", text(Int{-2'500, std::nullopt, false, true, true})},
    });
    // Punctuation after the letter does not stop it.
    for (const char* sentence : {"3k.", "3k, then", "3k$"}) {
        EXPECT_TRUE(contains(values_over(Language::EN, sentence, DimensionKind::Number, "3k"),
                             text(Int{3'000, std::nullopt, false, false, true})))
            << sentence;
    }
    for (const char* sentence : {"3kg", "5km", "2gb", "3k5", "3kk"}) {
        const auto found = values_over(Language::EN, sentence, DimensionKind::Number);
        for (const auto& v : found) EXPECT_EQ(v.find("suffixed: true"), std::string::npos) << sentence << ": " << v;
        // Nor does a suffixed number cover the digit and the letter alone.
        const std::string head(sentence, 2);
        for (const auto& v : values_over(Language::EN, sentence, DimensionKind::Number, head)) {
            EXPECT_EQ(v.find("suffixed: true"), std::string::npos) << sentence << ": " << v;
        }
    }
    // A float too large for 64 bits saturates.
    testing::expect_made_values(Language::EN, DimensionKind::Number, {{"99999999999999999999.5g",
                    text(Int{std::numeric_limits<std::int64_t>::max(), std::nullopt, false, false, true})}});
}

TEST(EnglishOrdinals, WordsDigitsAndCompositions) {
    testing::expect_made_values(Language::EN, DimensionKind::Ordinal, {
        {"first", text_ordinal(1)},
        {"zeroth", text_ordinal(0)},
        {"nineteenth", text_ordinal(19)},
        {"fourteenth", text_ordinal(14)},
        {"twentieth", text_ordinal(20)},
        {"fortieth", text_ordinal(40)},
        {"ninetieth", text_ordinal(90)},
        {"twenty first", text_ordinal(21)},
        {"twenty-first", text_ordinal(21)},
        {"twenty - first", text_ordinal(21)},
        {"ten first", text_ordinal(11)},
        {"20 1st", text_ordinal(21)},
        {"hundredth", text_ordinal(100, 2)},
        {"billionth", text_ordinal(1'000'000'000, 9)},
        {"two hundredth", text_ordinal(200, 2)},
        {"5 thousandth", text_ordinal(5'000, 3)},
        {"999 millionth", text_ordinal(999'000'000, 6)},
        {"1000 hundredth", text_ordinal(1'100)},
        {"one hundred first", text_ordinal(101)},
        {"one hundred and first", text_ordinal(101)},
        {"one hundred twenty first", text_ordinal(121)},
        {"two thousand third", text_ordinal(2'003)},
        {"two thousand five hundredth", text_ordinal(2'500)},
        {"two thousand hundredth", text_ordinal(2'100)},
        {"one million two thousandth", text_ordinal(1'002'000)},
        {"zero first", text_ordinal(1)},
        {"1st", text_ordinal(1)},
        {"22nd", text_ordinal(22)},
        {"103rd", text_ordinal(103)},
        {"4th", text_ordinal(4)},
        {"21th", text_ordinal(21)},
        {"2st", text_ordinal(2)},
        {"12 th", text_ordinal(12)},
        {"12  th", text_ordinal(12)},
        {"007th", text_ordinal(7)},
        {"0th", text_ordinal(0)},
        {"000th", text_ordinal(0)},
        {"9223372036854775807th", text_ordinal(std::numeric_limits<std::int64_t>::max())},
        {"the first", text_ordinal(1, std::nullopt, true)},
        {"the hundredth", text_ordinal(100, std::nullopt, true)},
        {"the twenty first", text_ordinal(21, std::nullopt, true)},
        {"twenty the first", text_ordinal(21)},
    });
}

TEST(EnglishOrdinals, WhatDoesNotCompose) {
    for (const char* sentence : {
             "fourtieth",
             "twenty eleventh",
             "one thousand one thousandth",
         }) {
        EXPECT_TRUE(values_over(Language::EN, sentence, DimensionKind::Ordinal).empty()) << sentence;
    }
}

TEST(EnglishOrdinals, DigitsBeyond64BitsAreDroppedWithoutFailingTheSentence) {
    const auto p = testing::parse(Language::EN, "the 9223372036854775808th and the 2nd");
    bool second = false;
    for (const auto& v : p.stash.values()) {
        if (v.value.kind() != DimensionKind::Ordinal) continue;
        EXPECT_NE(p.original_text(*v.root_node), "9223372036854775808th");
        if (debug_text(v.value) == text_ordinal(2)) second = true;
    }
    EXPECT_TRUE(second);
}

TEST(EnglishNumbers, NonAsciiDigitsAreDroppedWithoutFailingTheSentence) {
    // Arabic-Indic digits match the Unicode digit class of the expressions
    // but are no numbers of these rules.
    for (const char* sentence : {"٣ and 4", "٣.٥ and 4", "٣rd and 4", "1,٢٣٤.5 and 4"}) {
        const auto p = testing::parse(Language::EN, sentence);
        bool four = false;
        for (const auto& v : p.stash.values()) {
            if (debug_text(v.value) == text(Int{4})) four = true;
        }
        EXPECT_TRUE(four) << sentence;
    }
}

}  // namespace
}  // namespace grammar::en
