#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <set>
#include <vector>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/parse.hpp"
#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"
#include "match_cache.hpp"
#include "sentence_gaps.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar {
namespace {

struct BoundaryCase {
    const char* name;
    BoundaryList list;
    std::string sentence;
    std::uint32_t start, end;
    bool valid;
};

// The boundary test as a parse asks it, answered from the parse's reading of
// its sentence: a text pattern matching exactly text[start, end) is kept
// or not.
bool valid_in_a_parse(const BoundaryList& list, const std::string& sentence, std::uint32_t start, std::uint32_t end) {
    const auto quoted = [](std::string_view t) { return "\\Q" + std::string(t) + "\\E"; };
    const std::string re = "(?<=^" + quoted(sentence.substr(0, start)) + ")" + quoted(sentence.substr(start, end - start)) +
                           "(?=" + quoted(sentence.substr(end)) + "$)";
    RuleSetBuilder b(list, {});
    EXPECT_TRUE(b.rule("span").text(re).produce([](const RegexMatch&) -> GrammarResult<Dimension> {
        IntegerValue i;
        i.value = 0;
        return Dimension(i);
    }));
    auto stash = apply_rules(std::move(b).build(), sentence);
    EXPECT_TRUE(stash.has_value());
    return stash && stash->size() == 1;
}

TEST(Boundaries, ClassesAndModes) {
    const BoundaryList detailed = {{BoundaryClass::Detailed, BoundaryMode::ClassChange}};
    const BoundaryList german = word_boundaries(Language::DE);
    const BoundaryList japanese = word_boundaries(Language::JA);
    const BoundaryList alnum = match_boundaries(Language::EN);
    const BoundaryList alpha_change = {{BoundaryClass::Alphabetic, BoundaryMode::ClassChange}};
    const BoundaryCase cases[] = {
        {"pm after a digit", detailed, "3pm", 1, 3, true},
        {"am inside ham", detailed, "ham", 1, 3, false},
        {"5 inside 150", detailed, "150", 1, 2, false},
        {"kg before a full stop", detailed, "2kg.", 1, 3, true},
        {"upper then lower", detailed, "Kg", 1, 2, true},
        {"two equal punctuation marks", detailed, "--", 1, 2, false},
        {"two different punctuation marks", detailed, "-+", 1, 2, true},
        {"two different non-ASCII digits differ", detailed, "١٢", 2, 4, true},
        {"two equal non-ASCII digits", detailed, "١١", 2, 4, false},
        {"accented lower after lower", detailed, "aé", 1, 3, false},
        {"empty match at sentence start", detailed, "abc", 0, 0, false},
        {"empty sentence", detailed, "", 0, 0, false},
        {"whole sentence", detailed, "abc", 0, 3, true},
        {"german compound inside", german, "montagmorgen", 6, 12, true},
        {"german digit then letter", german, "5uhr", 1, 4, true},
        {"german sentence start", german, "morgen", 0, 6, true},
        {"japanese anything", japanese, "十二時", 3, 6, true},
        {"letter touching a number", alnum, "a12", 1, 3, false},
        {"number touched by a letter", alnum, "12b", 0, 2, false},
        {"number between spaces", alnum, "a 12 b", 2, 4, true},
        {"alphabetic: digit before a letter", alpha_change, "5uhr", 1, 4, true},
        {"alphabetic: digit before a digit", alpha_change, "55", 1, 2, false},
        {"empty list accepts nothing", {}, "a b", 2, 3, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(match_has_valid_boundaries(c.list, c.sentence, c.start, c.end), c.valid) << c.name;
        EXPECT_EQ(valid_in_a_parse(c.list, c.sentence, c.start, c.end), c.valid) << c.name << ", in a parse";
    }
}

TEST(Boundaries, SameClassModeRefusesOnlyAMissingCharacterBefore) {
    const BoundaryList same = {{BoundaryClass::Alphabetic, BoundaryMode::SameClass}};
    EXPECT_FALSE(match_has_valid_boundaries(same, "morgen", 0, 6));  // start side: nothing before
    EXPECT_TRUE(match_has_valid_boundaries(same, "xmorgen", 1, 7));   // end side: nothing after
    EXPECT_FALSE(match_has_valid_boundaries(same, "x morgen", 2, 8)); // space before a letter
    EXPECT_FALSE(valid_in_a_parse(same, "morgen", 0, 6));
    EXPECT_TRUE(valid_in_a_parse(same, "xmorgen", 1, 7));
    EXPECT_FALSE(valid_in_a_parse(same, "x morgen", 2, 8));
}

// A parse answers the boundary test of a character from what it learnt of
// characters before, however many different ones its sentence holds: every
// single character that one parse keeps is one the plain test accepts, and
// the other way round. The sentence has letters of both cases, digits and
// marks of many scripts, each met again after many others.
TEST(Boundaries, AParseClassesManyCharactersAsThePlainTest) {
    std::vector<char32_t> points;
    for (char32_t c = 0xC0; c < 0x2000; c += 5) points.push_back(c);
    for (char32_t c = 0x660; c < 0x66A; ++c) points.push_back(c);  // Arabic-Indic digits
    for (char32_t c = 0x3041; c < 0x3100; c += 3) points.push_back(c);
    std::string sentence;
    for (std::size_t i = 0; i < points.size(); ++i) {
        vokra::common::append_utf8(sentence, points[i]);
        vokra::common::append_utf8(sentence, points[(i * 37) % points.size()]);
        if (i % 3 == 0) sentence += i % 2 == 0 ? "a" : "7";
        if (i % 5 == 0) sentence += ' ';
    }
    const BoundaryList lists[] = {
        {{BoundaryClass::Detailed, BoundaryMode::ClassChange}},
        {{BoundaryClass::Alphanumeric, BoundaryMode::ClassChange}},
        {{BoundaryClass::Alphabetic, BoundaryMode::SameClass}, {BoundaryClass::Detailed, BoundaryMode::ClassChange}},
    };
    for (std::size_t l = 0; l < std::size(lists); ++l) {
        RuleSetBuilder b(lists[l], {});
        ASSERT_TRUE(b.rule("character").text("\\S").produce([](const RegexMatch&) -> GrammarResult<Dimension> {
            IntegerValue i;
            i.value = 0;
            return Dimension(i);
        }));
        auto stash = apply_rules(std::move(b).build(), sentence);
        ASSERT_TRUE(stash.has_value());
        std::set<std::uint32_t> kept;
        for (std::size_t v = 0; v < stash->size(); ++v) kept.insert(stash->ranges()[v].start);
        // Outside the parse: a copy of the sentence is not the parse's.
        const std::string plain = sentence;
        std::size_t accepted = 0;
        for (std::uint32_t at = 0; at < plain.size();) {
            const Decoded d = decode_at(plain, at);
            if (!is_white_space(d.cp)) {
                const bool valid = match_has_valid_boundaries(lists[l], plain, at, at + d.len);
                accepted += valid ? 1 : 0;
                EXPECT_EQ(kept.contains(at), valid) << "list " << l << ", U+" << std::hex << std::uint32_t{d.cp};
            }
            at += d.len;
        }
        EXPECT_GT(accepted, 100u) << "list " << l;
    }
}

TEST(Boundaries, GapTest) {
    struct Case {
        const char* name;
        std::string sentence;
        std::uint32_t from, to;
        bool ok;
    };
    const Case cases[] = {
        {"two spaces and a tab", "a  \tb", 1, 4, true},
        {"no-break space", "a\xC2\xA0" "b", 1, 3, true},
        {"ideographic space", "a\xE3\x80\x80" "b", 1, 4, true},
        {"zero-width space", "a\xE2\x80\x8B" "b", 1, 4, false},
        {"letter", "a x b", 1, 4, false},
        {"comma", "a, b", 1, 3, false},
        {"touching", "ab", 1, 1, true},
        {"overlapping", "abc", 2, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(whitespace_only_between_offsets(c.from, c.to, c.sentence), c.ok) << c.name;
    }
}

// While a parse holds its sentence's table, the gap and boundary tests of
// that sentence read the table; they must answer as the plain tests of a
// copy do, for every pair of character boundaries: runs of white space of
// every kind, at the start, inside and at the end, between characters of
// one to four bytes.
TEST(Boundaries, TheSentenceTableAnswersAsThePlainTests) {
    const std::string sentences[] = {
        "a  \tb c", "  lead", "trail \t ", "x\u00A0\u3000y z", "\u65E5\u672C \u8A9E\u3000\u30C6 ",
        "", "   ", "\u00E9 \u00E8\u2003\u00FC7", "\U0001F600 \U0001F600x", "12kg.\u2028Mai",
    };
    const BoundaryList lists[] = {
        {{BoundaryClass::Detailed, BoundaryMode::ClassChange}},
        {{BoundaryClass::Alphanumeric, BoundaryMode::ClassChange}},
        {{BoundaryClass::Alphabetic, BoundaryMode::SameClass}, {BoundaryClass::Detailed, BoundaryMode::ClassChange}},
    };
    for (const std::string& sentence : sentences) {
        const std::string plain = sentence;
        std::vector<std::uint32_t> offsets;
        for (std::uint32_t at = 0; at < sentence.size(); at += decode_at(sentence, at).len) offsets.push_back(at);
        offsets.push_back(static_cast<std::uint32_t>(sentence.size()));
        const detail::SentenceGaps table(sentence);
        for (const std::uint32_t from : offsets) {
            for (const std::uint32_t to : offsets) {
                EXPECT_EQ(whitespace_only_between_offsets(from, to, sentence),
                          whitespace_only_between_offsets(from, to, plain))
                    << sentence << " " << from << "-" << to;
                if (to < from) continue;
                for (std::size_t l = 0; l < std::size(lists); ++l) {
                    EXPECT_EQ(match_has_valid_boundaries(lists[l], sentence, from, to),
                              match_has_valid_boundaries(lists[l], plain, from, to))
                        << sentence << " " << from << "-" << to << ", list " << l;
                }
            }
        }
    }
}

// The set of ends a parse keeps for a text pattern's matches holds the
// offsets adjacent to one of them and nothing else, whatever the same slot
// held for the sentences parsed before on this thread, longer or shorter.
TEST(TextMatchEnds, ASentenceSetHoldsTheEndsOfItsOwnMatchesAlone) {
    const auto sentence_of = [](std::size_t words, char mark, std::size_t every) {
        std::string s;
        for (std::size_t i = 0; i < words; ++i) s += i % every == 0 ? std::string(1, mark) + " \t " : "word ";
        return s;
    };
    const std::string sentences[] = {
        sentence_of(700, 'x', 7), sentence_of(900, 'z', 11), sentence_of(30, 'y', 3),
        sentence_of(400, 'z', 13), sentence_of(700, 'x', 5), sentence_of(12, 'y', 2),
    };
    const BoundaryList boundaries;
    const int pattern = 0;
    for (const std::string& sentence : sentences) {
        const std::string plain = sentence;
        const detail::SentenceGaps gaps(sentence);
        detail::TextMatchCache cache(sentence);
        PatternMatches<RegexMatch> found;
        std::vector<std::uint32_t> starts;
        for (std::uint32_t at = 0; at < sentence.size(); ++at) {
            if (sentence[at] == ' ' || sentence[at] == '\t' || sentence[at] == 'w') continue;
            if (at > 0 && sentence[at - 1] != ' ') continue;
            starts.push_back(at);
            found.matches.push_back(RegexMatch{{}, {at, at + 1}, Sym{}, sentence});
        }
        const detail::TextKey key{&pattern, 0, 0, &boundaries};
        detail::CachedTextMatches* stored = cache.store(0, key, std::move(found));
        const auto& indexed = cache.indexed(*stored, detail::SentenceGaps::run_ends(sentence));
        ASSERT_FALSE(indexed.ends_before.empty());
        for (std::uint32_t at = 0; at <= sentence.size(); ++at) {
            const bool want = std::ranges::any_of(starts, [&](std::uint32_t start) {
                return at == start || (at < start && whitespace_only_between_offsets(at, start, plain));
            });
            EXPECT_EQ(detail::SentenceGaps::holds(indexed.ends_before.data(), at), want)
                << sentence.size() << " bytes, offset " << at;
        }
    }
}

TEST(BoundariesDeathTest, OffsetsOffCharacterBoundariesStopTheProgram) {
    EXPECT_DEATH(match_has_valid_boundaries({{BoundaryClass::Detailed, BoundaryMode::ClassChange}}, "é", 1, 2), "");
    EXPECT_DEATH(whitespace_only_between_offsets(0, 1, "é"), "");
}

// The white-space test looks the property up only where white space can lie:
// it must agree with the property on every code point.
TEST(Boundaries, WhiteSpaceIsTheUnicodePropertyEverywhere) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const bool want = u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0;
        ASSERT_EQ(is_white_space(c), want) << std::hex << static_cast<std::uint32_t>(c);
    }
}

// The letter test answers the common scripts' blocks in line: it must agree
// with the property on every code point.
TEST(Boundaries, AlphabeticIsTheUnicodePropertyEverywhere) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const bool want = u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) != 0;
        ASSERT_EQ(is_alphabetic(c), want) << std::hex << static_cast<std::uint32_t>(c);
    }
}

// Characters are decoded in line where their bytes allow it: forwards and
// backwards, every character reads as the full decoder reads it, between
// characters of every length.
TEST(Boundaries, EveryCharacterDecodesAsTheFullDecoderReadsIt) {
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string one;
        vokra::common::append_utf8(one, c);
        for (const std::string_view around : {"a", "\u00E9", "\u3042", "\U0001F600"}) {
            const std::string text = std::string(around) + one + std::string(around);
            const auto at = static_cast<std::uint32_t>(around.size());
            const auto end = static_cast<std::uint32_t>(at + one.size());
            const auto want = vokra::common::utf8_step(text, at);
            const Decoded forwards = decode_at(text, at);
            const Decoded backwards = decode_before(text, end);
            ASSERT_EQ(forwards.cp, want.value) << std::hex << static_cast<std::uint32_t>(c);
            ASSERT_EQ(forwards.len, want.length) << std::hex << static_cast<std::uint32_t>(c);
            ASSERT_EQ(backwards.cp, want.value) << std::hex << static_cast<std::uint32_t>(c);
            ASSERT_EQ(backwards.len, want.length) << std::hex << static_cast<std::uint32_t>(c);
        }
    }
}

}  // namespace
}  // namespace grammar
