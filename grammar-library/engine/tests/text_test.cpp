#include <gtest/gtest.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/edits.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grammar/engine/node.hpp"
#include "grammar/engine/symbols.hpp"
#include "grammar/engine/text_map.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar {
namespace {

TEST(Symbols, InternedInFirstUseOrder) {
    SymbolTable t;
    EXPECT_EQ(t.intern("a").id, 0u);
    EXPECT_EQ(t.intern("b").id, 1u);
    EXPECT_EQ(t.intern("a").id, 0u);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t.text(Sym{1}), "b");
    EXPECT_EQ(debug_text(Sym{12}), "Sym(12)");
    // Keys stay valid when the table moves.
    SymbolTable moved = std::move(t);
    ASSERT_NE(moved.find("b"), nullptr);
    EXPECT_EQ(moved.find("b")->id, 1u);
}

TEST(Nodes, EqualityIsStructuralAndSharingCounts) {
    auto leaf = Node::leaf(Sym{3}, {3, 8});
    EXPECT_EQ(leaf->rule_sym, Sym{3});
    EXPECT_EQ(leaf->byte_range, (ByteRange{3, 8}));
    EXPECT_EQ(leaf->payload, kNoGrain);
    EXPECT_TRUE(leaf->children.empty());

    auto other = Node::leaf(Sym{7}, {9, 12});
    auto parent = Node::make(Sym{1}, {3, 12}, kNoGrain, {leaf, other});
    auto same = Node::make(Sym{1}, {3, 12}, kNoGrain, {Node::leaf(Sym{3}, {3, 8}), Node::leaf(Sym{7}, {9, 12})});
    EXPECT_TRUE(node_eq(*parent, *same));
    EXPECT_FALSE(node_children_ne(parent->children, same->children));
    EXPECT_EQ(leaf.use_count(), 2);

    auto with_grain = Node::make(Sym{1}, {3, 12}, 5, {leaf, other});
    EXPECT_FALSE(node_eq(*parent, *with_grain));
    auto shorter = Node::make(Sym{1}, {3, 12}, kNoGrain, {leaf});
    EXPECT_TRUE(node_children_ne(parent->children, shorter->children));
    auto deeper = Node::make(Sym{1}, {3, 12}, kNoGrain, {leaf, Node::leaf(Sym{8}, {9, 12})});
    EXPECT_FALSE(node_eq(*parent, *deeper));
}

TEST(MappedText, LowerCasingKeepsOffsetsOfTheOriginal) {
    // "İ" (2 bytes) lower-cases to "i" + combining dot (3 bytes).
    const std::string sentence = "\xC4\xB0STANBUL 5";
    auto m = MappedText::lowercase(sentence);
    EXPECT_EQ(m.text(), "i\xCC\x87stanbul 5");
    const auto five = static_cast<std::uint32_t>(m.text().find('5'));
    EXPECT_EQ(m.original_range({five, five + 1}), (ByteRange{10, 11}));
    EXPECT_EQ(m.original_slice({0, five - 1}), "\xC4\xB0STANBUL");
    // Part of an expanded character maps to the whole original character.
    EXPECT_EQ(m.original_slice({0, 1}), "\xC4\xB0");
}

TEST(MappedText, FinalSigmaAndUnchangedText) {
    auto m = MappedText::lowercase("ΟΔΟΣ 3");
    EXPECT_EQ(m.text(), "οδος 3");
    auto same = MappedText::lowercase("abc");
    EXPECT_EQ(same.text(), "abc");
    EXPECT_EQ(same.original_range({1, 2}), (ByteRange{1, 2}));
    EXPECT_EQ(MappedText::lowercase("").text(), "");
}

// What ICU's full lower-casing makes of a text, and for each byte of the
// result the original character it came from, as its edits tell.
struct IcuLowercase {
    std::string text;
    std::vector<std::uint32_t> start_of;
    std::vector<std::uint32_t> end_of;
};

IcuLowercase icu_lowercase(std::string_view s) {
    IcuLowercase r;
    icu::Edits edits;
    UErrorCode status = U_ZERO_ERROR;
    icu::StringByteSink<std::string> sink(&r.text);
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(s.data(), static_cast<int32_t>(s.size())), sink, &edits,
                              status);
    EXPECT_FALSE(U_FAILURE(status));
    r.start_of.resize(r.text.size());
    r.end_of.resize(r.text.size());
    auto it = edits.getFineIterator();
    while (it.next(status)) {
        const auto src = static_cast<std::uint32_t>(it.sourceIndex());
        const auto dst = static_cast<std::uint32_t>(it.destinationIndex());
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(it.newLength()); ++k) {
            r.start_of[dst + k] = it.hasChange() ? src : src + k;
            r.end_of[dst + k] = it.hasChange() ? src + static_cast<std::uint32_t>(it.oldLength()) : src + k + 1;
        }
    }
    return r;
}

// Sentences whose characters beyond ASCII lower-case to themselves, and
// sentences with a character beyond ASCII that changes (a capital, a
// title-case letter, a capital Roman numeral, the final sigma, the dotted
// capital I), with white space of several kinds.
const std::vector<std::string> kCasingSentences = {
    "",
    "   ",
    "Recuérdame el próximo Viernes a las 7:30 de la tarde",
    "Recuérdame el PRÓXIMO viernes",
    "明日の 7時に\u3000起こして X",
    "다음 주 금요일 오후 3시 30분에",
    "ΟΔΟΣ 3 οδός",
    "\u0130stanbul \u01C5 \u216B",
    "stra\u00DFe \uFB00 \u03C2 \u0149",
    "a\u00A0b\xC2\x85" "c\td\u2009e",
};

// `s` with each run of white space, and each lone tab or line break, one
// space, and the marks typed for ASCII ones those: what the rules read of
// what was typed.
std::string folded(std::string_view s) {
    const auto white = [&](std::size_t at) {
        return at < s.size() && u_hasBinaryProperty(static_cast<UChar32>(vokra::common::utf8_step(s, at).value),
                                                     UCHAR_WHITE_SPACE);
    };
    std::string out;
    for (std::size_t at = 0; at < s.size();) {
        const std::size_t len = vokra::common::utf8_step(s, at).length;
        if (!white(at)) {
            const char32_t cp = vokra::common::utf8_step(s, at).value;
            const bool apostrophe = cp == 0x2019 || cp == 0x2018 || cp == 0x02BC || cp == 0x00B4;
            const bool dash = cp == 0x2010 || cp == 0x2011 || cp == 0x2012 || cp == 0x2013 || cp == 0x2212;
            static constexpr std::pair<char32_t, char> kRaised[] = {{0x1D43, 'a'}, {0x1D48, 'd'}, {0x1D49, 'e'},
                                                                    {0x02B0, 'h'}, {0x207F, 'n'}, {0x1D52, 'o'},
                                                                    {0x02B3, 'r'}, {0x02E2, 's'}, {0x1D57, 't'}};
            const auto* raised = std::ranges::find(kRaised, cp, &std::pair<char32_t, char>::first);
            const std::string letter = raised != std::end(kRaised) ? std::string(1, raised->second) : std::string();
            out += apostrophe ? std::string_view("'") : dash ? std::string_view("-")
                 : !letter.empty() ? std::string_view(letter) : s.substr(at, len);
            at += len;
            continue;
        }
        std::size_t end = at + len;
        while (white(end)) end += vokra::common::utf8_step(s, end).length;
        // A lone space, or a lone one beyond ASCII, stays.
        const bool lone = end == at + len && (s[at] == ' ' || len > 1);
        out += lone ? s.substr(at, len) : std::string_view(" ");
        at = end;
    }
    return out;
}

TEST(MappedText, LowerCaseAndOffsetsAreIcusForEverySentence) {
    for (const std::string& s : kCasingSentences) {
        SCOPED_TRACE(s);
        const IcuLowercase want = icu_lowercase(folded(s));
        const auto m = MappedText::lowercase(s);
        ASSERT_EQ(m.text(), want.text);
        // Offsets where nothing was folded; the folds have a test of their own.
        if (folded(s) != s) continue;
        for (std::uint32_t i = 0; i < want.text.size(); ++i) {
            EXPECT_EQ(m.original_start(i), want.start_of[i]) << i;
            EXPECT_EQ(m.original_end(i + 1), want.end_of[i]) << i;
        }
        EXPECT_EQ(m.original_start(static_cast<std::uint32_t>(want.text.size())), s.size());
    }
}

// Every character of the blocks of the scripts written without capitals
// and around them, a few hundred to a line: each one lower-cases as ICU has
// it, and none is dropped as white space unless ICU says it is one.
TEST(MappedText, WholeScriptsWithoutCaseLowerCaseAsIcuHasThem) {
    for (const auto& [first, last] : {std::pair<char32_t, char32_t>{0x2F00, 0xA0FF}, {0xAB00, 0xD7FF}}) {
        for (char32_t from = first; from <= last; from += 256) {
            std::string line;
            for (char32_t c = from; c < from + 256 && c <= last; ++c) vokra::common::append_utf8(line, c);
            SCOPED_TRACE(static_cast<std::uint32_t>(from));
            const IcuLowercase want = icu_lowercase(line);
            ASSERT_EQ(MappedText::lowercase(line).text(), want.text);
            ASSERT_EQ(MappedText::lowercase_without_white_space(line).text(),
                      MappedText::lowercase(MappedText::remove_white_space(line).text()).text());
        }
    }
}

TEST(MappedText, LowerCaseWithoutWhiteSpaceIsTheTwoStepsComposed) {
    for (const std::string& s : kCasingSentences) {
        SCOPED_TRACE(s);
        const auto inner = MappedText::remove_white_space(s);
        const auto outer = MappedText::lowercase(inner.text());
        const auto m = MappedText::lowercase_without_white_space(s);
        ASSERT_EQ(m.text(), outer.text());
        for (std::uint32_t i = 0; i <= m.text().size(); ++i) {
            EXPECT_EQ(m.original_start(i), inner.original_start(outer.original_start(i))) << i;
            EXPECT_EQ(m.original_end(i), inner.original_end(outer.original_end(i))) << i;
        }
    }
}

// A sentence as typed, the text the rules read of it, and a word of that
// text with the original words it maps back to.
struct TypedCase {
    std::string sentence, text, word, original;
};

void expect_maps_back(const MappedText& m, const TypedCase& c) {
    const auto at = static_cast<std::uint32_t>(m.text().find(c.word));
    ASSERT_NE(at, std::string::npos) << m.text();
    EXPECT_EQ(m.original_slice({at, at + static_cast<std::uint32_t>(c.word.size())}), c.original);
}

TEST(MappedText, RunsOfWhiteSpaceAreOneSpaceMappedToTheWholeRun) {
    // Plain text and text with a capital beyond ASCII take two ways through
    // the lower-casing: both fold the same.
    const TypedCase cases[] = {
        {"pasado  mañana", "pasado mañana", "pasado mañana", "pasado  mañana"},
        {"in an hour\tand \u00A0a half", "in an hour and a half", "hour and a", "hour\tand \u00A0a"},
        {"\u00DCbermorgen \t um 9", "\u00FCbermorgen um 9", "morgen um", "morgen \t um"},
        {"  lead", " lead", " lead", "  lead"},
        {"1\u00A0500 \u20AC", "1\u00A0500 \u20AC", "1\u00A0500", "1\u00A0500"},
        {"3\u3000\u3000時", "3 時", "3 時", "3\u3000\u3000時"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.sentence);
        const auto m = MappedText::lowercase(c.sentence);
        ASSERT_EQ(m.text(), c.text);
        expect_maps_back(m, c);
    }
}

TEST(MappedText, MarksTypedForAsciiOnesAreThoseMarks) {
    const TypedCase cases[] = {
        {"jusqu\u2019\u00E0 vendredi", "jusqu'\u00E0 vendredi", "qu'", "qu\u2019"},
        {"Aujourd\u00B4hui \u00E0 15h", "aujourd'hui \u00E0 15h", "d'h", "d\u00B4h"},
        {"apr\u00E8s\u2011demain", "apr\u00E8s-demain", "s-d", "s\u2011d"},
        {"\u22125 \u00B0C, 9\u201317 Uhr", "-5 \u00B0c, 9-17 uhr", "9-17", "9\u201317"},
        {"\u00C9T\u00C9 \u2019", "\u00E9t\u00E9 '", "'", "\u2019"},
        {"le 1\u1D49\u02B3 mai, June 2\u207F\u1D48", "le 1er mai, june 2nd", "1er", "1\u1D49\u02B3"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.sentence);
        for (const auto& m : {MappedText::lowercase(c.sentence), MappedText::lowercase_without_white_space(c.sentence)}) {
            expect_maps_back(m, c);
        }
        EXPECT_EQ(MappedText::lowercase(c.sentence).text(), c.text);
    }
}

TEST(MappedText, TextThatIsNotUtf8IsKeptAsItIs) {
    // A bad byte after a capital, a truncated character, a surrogate.
    for (const std::string& s : {std::string("AB\xFF" "C"), std::string("X\xC3"), std::string("A \xED\xA0\x80 B")}) {
        const auto size = static_cast<std::uint32_t>(s.size());
        for (const auto& m : {MappedText::lowercase(s), MappedText::lowercase_without_white_space(s)}) {
            EXPECT_EQ(m.text(), s);
            EXPECT_EQ(m.original_range({1, size}), (ByteRange{1, size}));
            // A parse then checks it, and refuses it.
            EXPECT_FALSE(m.valid_utf8());
        }
    }
}

TEST(MappedText, WhiteSpaceRemovalMapsRangesAcrossTheGaps) {
    auto m = MappedText::lowercase_without_white_space("十二 時 X");
    EXPECT_EQ(m.text(), "十二時x");
    // "二時" in the joined text spans the space of the original.
    EXPECT_EQ(m.original_slice({3, 9}), "二 時");
    EXPECT_EQ(m.original_slice({9, 10}), "X");
}

TEST(MappedText, WhiteSpaceBetweenDigitsStaysOneSpace) {
    // Between digits of either width, in both ways of joining; not beside one.
    for (const bool plain : {true, false}) {
        const std::string s = plain ? "50  50% 2 時" : "５０\u3000５０％ 2 時";
        const auto m = plain ? MappedText::lowercase_without_white_space(s) : MappedText::remove_white_space(s);
        EXPECT_EQ(m.text(), plain ? "50 50%2時" : "５０ ５０％2時");
        const std::uint32_t space = plain ? 2 : 6;
        const std::uint32_t digit = plain ? 1 : 3;
        EXPECT_EQ(m.original_slice({space, space + 1}), plain ? " " : "\u3000");
        EXPECT_EQ(m.original_slice({0, space + 1 + digit}), plain ? "50  5" : "５０\u3000５");
    }
}

TEST(MappedText, WhiteSpaceAfterANumbersMarkStaysOneSpace) {
    // A comma or a point right after a digit, then white space and a digit:
    // two numbers, in both ways of joining. Without the digit right before,
    // or with no digit after, the white space goes.
    struct Case {
        std::string sentence;
        std::string joined;
    };
    const Case cases[] = {
        {"1, 2個", "1, 2個"},
        {"3. 5キロ", "3. 5キロ"},
        {"４，\u3000５日", "４， ５日"},
        {"7\u3001 8", "7\u3001 8"},
        {"はい, 2個", "はい,2個"},
        {"3. 次", "3.次"},
        {"3 , 5", "3,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(MappedText::lowercase_without_white_space(c.sentence).text(), c.joined);
        EXPECT_EQ(MappedText::remove_white_space(c.sentence).text(), c.joined);
    }
}

}  // namespace
}  // namespace grammar
