/*
 * Checks the UTF-8 helpers on whole, broken and borderline byte sequences, then the lower-casing
 * and accent folding built for Unicode text. Validation, fault finding and lossy conversion run
 * over one table, so a change to one that the others don't follow fails here. Later tests cover
 * stepping through code points, turning byte offsets into character counts and back, and writing a
 * code point that the step function must read again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

using namespace vokra::common;

// One table for the validator, the first fault and the lossy conversion: they
// must agree on every case, since components use different ones of them.
TEST(Utf8, OneStrictnessForValidationFaultsAndLossyText) {
    // A fault gives its byte offset, the bytes it covers and whether the text ended before the
    // sequence could be completed. Lossy text gets one replacement character for each such
    // stretch: E2 82 before an x is a good start of two bytes and gives one, while in E0 80 AF the
    // second byte can't follow the first, so each byte gives its own.
    struct Case {
        std::string bytes;
        std::optional<Utf8Fault> fault;
        std::string lossy;
    } cases[] = {
        {"plain", std::nullopt, "plain"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", std::nullopt, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},
        {"\xf4\x8f\xbf\xbf", std::nullopt, "\xf4\x8f\xbf\xbf"},  // U+10FFFF
        // The ends of the three-byte ranges, on either side of the overlongs
        // and the surrogates.
        {"\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf", std::nullopt,
         "\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf"},
        {"\xe0\x9f\xbf", Utf8Fault{0, 1, false}, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xed\xbf\xbf", Utf8Fault{0, 1, false}, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"a\xc0\xaf", Utf8Fault{1, 1, false}, "a\xef\xbf\xbd\xef\xbf\xbd"},             // overlong '/'
        {"\xe0\x80\xaf", Utf8Fault{0, 1, false}, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // overlong, 3 bytes
        {"\xed\xa0\x80", Utf8Fault{0, 1, false}, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // surrogate
        {"\xf4\x90\x80\x80", Utf8Fault{0, 1, false}, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xff", Utf8Fault{0, 1, false}, "\xef\xbf\xbd"},
        {"ab\xe2\x82", Utf8Fault{2, 2, true}, "ab\xef\xbf\xbd"},          // ends inside a sequence
        {"\xe2\x82x", Utf8Fault{0, 2, false}, "\xef\xbf\xbdx"},           // broken off by an ASCII byte
        {"\xf0\x9f\x8e", Utf8Fault{0, 3, true}, "\xef\xbf\xbd"},
        {"\xc3", Utf8Fault{0, 1, true}, "\xef\xbf\xbd"},
        // Faults after and among runs of ASCII long enough to be read a word at a time.
        {"abcdefgh\xff", Utf8Fault{8, 1, false}, "abcdefgh\xef\xbf\xbd"},
        {"abcdefg\xffhijklmnop", Utf8Fault{7, 1, false}, "abcdefg\xef\xbf\xbdhijklmnop"},
        {"abcdefghijklmno\xe2\x82", Utf8Fault{15, 2, true}, "abcdefghijklmno\xef\xbf\xbd"},
        {"caf\xc3\xa9 abcdefgh \xed\xa0\x80", Utf8Fault{15, 1, false},
         "caf\xc3\xa9 abcdefgh \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(escape_control(c.bytes));
        EXPECT_EQ(is_valid_utf8(c.bytes), !c.fault);
        const auto fault = first_utf8_fault(c.bytes);
        // Must stop the test on a mismatch, since both faults are dereferenced below.
        ASSERT_EQ(fault.has_value(), c.fault.has_value());
        if (fault) {
            EXPECT_EQ(fault->offset, c.fault->offset);
            EXPECT_EQ(fault->length, c.fault->length);
            EXPECT_EQ(fault->truncated, c.fault->truncated);
        }
        EXPECT_EQ(lossy_utf8(c.bytes), c.lossy);
    }
}

TEST(Utf8, IteratorGivesCodePointsWithOffsets) {
    const std::string text = "a\xc3\xa9\xff\xf0\x9f\x8e\xb5";
    std::vector<std::pair<std::size_t, char32_t>> seen;
    std::vector<bool> valid;
    for (const auto& c : utf8_chars(text)) {
        seen.emplace_back(c.offset, c.step.value);
        // Kept apart from the value because a real U+FFFD in the text decodes to the same value as
        // a bad byte does.
        valid.push_back(c.step.valid());
    }
    // Offsets count bytes: the accented letter takes 1 and 2, the bad byte takes 3 alone, and
    // decoding picks up again at 4.
    const std::vector<std::pair<std::size_t, char32_t>> expected = {
        {0, U'a'}, {1, U'\u00e9'}, {3, kReplacementCharacter}, {4, U'\U0001F3B5'}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(valid, (std::vector<bool>{true, true, false, true}));
}

TEST(Utf8, CharacterOffsetsOfValidText) {
    const std::string text = "h\xc3\xa9llo \xe2\x82\xac!";  // 8 characters, 11 bytes
    EXPECT_EQ(utf8_length(text), 8u);
    // Bytes 0 to 2 hold h and the two-byte letter, so two characters lie before offset 3. An
    // offset beyond the end counts the whole text.
    EXPECT_EQ(utf8_chars_before(text, 3), 2u);
    EXPECT_EQ(utf8_chars_before(text, 100), 8u);
    EXPECT_EQ(utf8_offset_of_char(text, 2), 3u);
    // Character 7 is the exclamation mark, after the three-byte euro sign at bytes 7 to 9. Index
    // 8, one past the last character, gives the end of the text.
    EXPECT_EQ(utf8_offset_of_char(text, 7), 10u);
    EXPECT_EQ(utf8_offset_of_char(text, 8), text.size());
    EXPECT_FALSE(is_utf8_boundary(text, 2));
    EXPECT_TRUE(is_utf8_boundary(text, 3));
    EXPECT_TRUE(is_utf8_boundary(text, text.size()));
    // The end itself is a boundary, but nothing after it is.
    EXPECT_FALSE(is_utf8_boundary(text, text.size() + 1));
}

TEST(Utf8, AppendWritesWhatTheStepReads) {
    // Picked around the edges: U+0800 is the first to need three bytes and U+FFFF the last to fit
    // in them, U+D7FF and U+E000 enclose the surrogates, and U+10FFFF is the highest code point.
    for (char32_t cp : {U'\x41', U'\u00e9', U'\u0800', U'\u20ac', U'\ud7ff', U'\ue000', U'\uffff', U'\U0001F3B5',
                        U'\U0010FFFF'}) {
        // A new string for each code point, so that its size is the encoded length checked below.
        std::string s;
        append_utf8(s, cp);
        const auto step = utf8_step(s, 0);
        EXPECT_TRUE(step.valid());
        EXPECT_EQ(step.value, cp);
        EXPECT_EQ(step.length, s.size());
    }
}

TEST(Utf8, LowerCaseAndAccentFolding) {
    // The same capital sigma gives two different letters depending on its place in the word, so
    // lower-casing can't work one character at a time.
    EXPECT_EQ(unicode_lower("\xce\x9f\xce\xa3 \xce\xa3\xce\x9f"), "\xce\xbf\xcf\x82 \xcf\x83\xce\xbf");  // final sigma
    // The result is also longer in bytes, three instead of two, so the output can't be written
    // over the input.
    EXPECT_EQ(unicode_lower("\xc4\xb0"), "i\xcc\x87");  // one character becomes two
    // The key drops outer white space, Unicode spaces included, then case and accents. Sharp s,
    // the stroked o and the stroked l stay because Unicode doesn't split them into a letter and a
    // mark. Hangul syllables do split, into their jamo, yet must come out whole.
    struct Case {
        std::string word, key;
    } cases[] = {
        {"  Chantaient ", "chantaient"},
        {"\xc3\x89l\xc3\xa9phants", "elephants"},
        {"\xc3\x85", "a"},
        {"\xc3\xb1", "n"},
        {"\xe2\x84\xaa", "k"},  // Kelvin sign
        {"\xc3\x9f\xc3\xb8\xc5\x82", "\xc3\x9f\xc3\xb8\xc5\x82"},
        {"\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"},  // Hangul stays
        {"a\xcc\x81", "a"},  // a lone combining mark disappears
        {"\xe2\x80\x83x\xc2\xa0", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(fold_accents_and_case(c.word), c.key) << c.word;
}
