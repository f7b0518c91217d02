#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "grammar/engine/regex.hpp"
#include "sentence_texts.hpp"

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

// The same expression searched by the engine from every start: an optional
// "\G" matches the empty text wherever it is tried, and neither the list
// reading nor the skip to the bytes a match starts with follows it.
Regex engine_only(std::string_view s) { return compile(std::string(R"((?:\G)?(?:)") + std::string(s) + ")"); }

// Every search from every offset (inside characters and past the end too),
// and the successive matches, give what the engine alone gives: searching
// the text as is, and searching it as the sentence of a parse, whose scan
// tells where the texts each match holds lie.
void expect_same_as_engine(const Regex& re, std::string_view source, std::span<const std::string_view> texts) {
    const Regex engine = engine_only(source);
    ASSERT_EQ(engine.literal_texts(), 0u);
    for (const bool scanned : {false, true}) {
        for (const std::string_view text : texts) {
            std::optional<detail::SentenceTexts> scan;
            if (scanned) scan.emplace(text);
            for (std::size_t from = 0; from <= text.size() + 1; ++from) {
                const auto got = re.find_at(text, from);
                const auto want = engine.find_at(text, from);
                ASSERT_EQ(got.has_value(), want.has_value())
                    << source << " on " << text << " from " << from << (scanned ? " scanned" : "");
                if (!got) continue;
                EXPECT_EQ(std::vector(got->begin(), got->end()), std::vector(want->begin(), want->end()))
                    << source << " on " << text << " from " << from << (scanned ? " scanned" : "");
            }
            EXPECT_EQ(all_matches(re, text), all_matches(engine, text))
                << source << " on " << text << (scanned ? " scanned" : "");
        }
    }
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

TEST(Regex, EveryEndFromOneStartWhicheverWayTheExpressionIsSearched) {
    // A list of texts (searched by its trie), an expression with known first
    // bytes or required texts, and one only the engine reads give the same
    // ends: every one, longest first, nothing where no match starts.
    struct Case {
        const char* source;
        Regex::Case letter_case;
        const char* text;
        std::uint32_t start;
        std::vector<std::uint32_t> ends;
    };
    const Case cases[] = {
        {"(a|ab)(c?)", Regex::Case::Sensitive, "xabc", 1, {4, 3, 2}},
        {"(a|ab)(c?)", Regex::Case::Insensitive, "xABC", 1, {4, 3, 2}},
        {"(a|ab)(c?)", Regex::Case::Sensitive, "xabc", 2, {}},
        // The empty text in the list: a match at the end of the text too.
        {"b?", Regex::Case::Sensitive, "ab", 0, {0}},
        {"b?", Regex::Case::Sensitive, "ab", 1, {2, 1}},
        {"b?", Regex::Case::Sensitive, "ab", 2, {2}},
        // No match starts inside a character.
        {"é|éa", Regex::Case::Sensitive, "éa", 1, {}},
        {"é|éa", Regex::Case::Sensitive, "éa", 0, {3, 2}},
        {R"(a\d*)", Regex::Case::Sensitive, "a12", 0, {3, 2, 1}},
        {R"(a\d*)", Regex::Case::Sensitive, "a12", 1, {}},
        {R"(a\d*)", Regex::Case::Sensitive, "a12", 3, {}},
        // What goes before the start is looked at, not taken.
        {"(?<=x)ab?", Regex::Case::Sensitive, "xab", 1, {3, 2}},
        {"(?<=x)ab?", Regex::Case::Sensitive, "yab", 1, {}},
        {R"(\p{L}+teenths?)", Regex::Case::Sensitive, "fifteenths", 0, {10, 9}},
        {R"(\p{L}+teenths?)", Regex::Case::Sensitive, "fifteen", 0, {}},
        // The text after an end is not looked at from there.
        {"ab(?!c)", Regex::Case::Sensitive, "abc", 0, {}},
        // An end is told by the byte before it, what is looked at after
        // it taking no part ("b", not "c", ends the first).
        {"ab(?=c)|cd", Regex::Case::Sensitive, "abcd", 0, {2}},
        {"ab(?=c)|cd", Regex::Case::Sensitive, "abcd", 2, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " in " + c.text + " at " + std::to_string(c.start));
        auto re = Regex::compile(c.source, c.letter_case);
        ASSERT_TRUE(re);
        const auto ends = re->match_ends_at(c.text, c.start);
        EXPECT_EQ(std::vector<std::uint32_t>(ends.begin(), ends.end()), c.ends);
        // Asked of one end at a time, with the text cut there, the answer is
        // the same: a repetition gives back as much as the end needs.
        const std::string_view text = c.text;
        for (std::uint32_t end = c.start; end <= text.size(); ++end) {
            const auto cut = re->match_ends_at(text.substr(0, end), c.start);
            EXPECT_EQ(re->matches_between(text, c.start, end), std::ranges::find(cut, end) != cut.end()) << "to " << end;
        }
    }
    auto ahead = Regex::compile("ab(?!c)");
    ASSERT_TRUE(ahead);
    EXPECT_TRUE(ahead->matches_between("abc", 0, 2));
}

TEST(Regex, TheBytesEveryMatchEndsWithAreKnownWhereTheExpressionSaysThem) {
    // A list of texts, none empty, or an expression whose matches all end
    // with known texts: their last bytes. A match that may be empty or end
    // with any character: not known.
    struct Case {
        const char* source;
        Regex::Case letter_case;
        std::string ends;  // empty: not known
    };
    const Case cases[] = {
        {"(?:ou|e|a)(?: as| os)?|-", Regex::Case::Sensitive, "-aesu"},
        {"é|ya", Regex::Case::Sensitive, "\xA9" "a"},
        {"ou|e?", Regex::Case::Sensitive, ""},
        {R"(\p{L}+s)", Regex::Case::Sensitive, "s"},
        {R"((?:\p{L}+ )?(?:half|third) of(?: an?)?)", Regex::Case::Sensitive, "afn"},
        {"ab(?=c)|x\\b", Regex::Case::Sensitive, "bx"},
        {"(?:ab)+", Regex::Case::Sensitive, "b"},
        {"(?:ab)*", Regex::Case::Sensitive, ""},
        {"a.", Regex::Case::Sensitive, ""},
        {R"(a\p{L}+)", Regex::Case::Sensitive, ""},
        {"ou|e", Regex::Case::Insensitive, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        auto re = Regex::compile(c.source, c.letter_case);
        ASSERT_TRUE(re);
        const auto* ends = re->end_bytes();
        if (c.ends.empty()) {
            EXPECT_EQ(ends, nullptr);
            continue;
        }
        ASSERT_NE(ends, nullptr);
        std::string got;
        for (std::size_t b = 0; b < 256; ++b) {
            if ((*ends)[b]) got.push_back(static_cast<char>(b));
        }
        std::string wanted = c.ends;
        std::ranges::sort(wanted, [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
        EXPECT_EQ(got, wanted);
    }
}

TEST(Regex, TheBytesAMatchSpansLieWithinTheBoundsReadFromTheExpression) {
    // The bounds are read from the expression; every match the engine finds
    // from any start lies within them, and where the reading does not follow
    // the expression they tell nothing.
    constexpr std::size_t kAny = SIZE_MAX;
    struct Case {
        const char* source;
        std::size_t fewest;
        std::size_t most;
    };
    const Case cases[] = {
        {"este", 4, 4},
        {"(?:a partir|despu[eé]s) del?|desde", 5, 12},
        {"est(?:e|a)s?", 4, 5},
        {"[ú|u]ltimo", 6, 7},
        {R"(\d{1,2}h)", 2, 9},
        {R"(\p{L}+ de)", 4, kAny},
        {"a(?=b)|c\\b", 1, 1},
        {"(?:ab){2,3}|x*", 0, kAny},
        {"[^a]..", 3, 12},
        {"오후|午前中", 6, 9},
        {"(?i)abc", 0, kAny},
    };
    const std::string_view texts[] = {"este desde ayer a partir del lunes", "después de 10h30 y estas",
                                      "último de ulimo ababab xx c", "오후 午前中 cab ba", "ABC abc"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Regex re = compile(c.source);
        const auto [fewest, most] = re.match_bytes();
        EXPECT_EQ(fewest, c.fewest);
        EXPECT_EQ(most, c.most);
        for (const std::string_view text : texts) {
            for (std::size_t start = 0; start <= text.size(); ++start) {
                if (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) continue;
                for (const std::uint32_t end : re.match_ends_at(text, start)) {
                    EXPECT_GE(end - start, fewest) << text.substr(start);
                    EXPECT_LE(end - start, most) << text.substr(start);
                }
            }
        }
    }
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
        {R"([、,，\.．]5)", {",5", ".5", "、5", "，5", "．5"}},
        {R"((?<name>ab)+c)", {"abc"}},
        // A '-' first or last in a class is itself; elsewhere a range.
        {R"((\d{4})[-/](\d\d))", {"-", "/"}},
        {R"(\d[.-]\d)", {"-", "."}},
        {R"(\d[a-c]\d)", {}},
        // Two lists too long to join: the longer is read as pieces of its
        // texts (their endings here), cut where a character starts.
        {R"((?:one|two(?=x))|(?:a|b|c|d|e|f|g|h)x[yz]w)", {"one", "two", "xyw", "xzw"}},
        {R"((?:ab|c(?=d))|(?:ka|ke|ki|ko|ku|ta|te|to)[éè])",
         {"c", "ab", "aè", "aé", "eè", "eé", "iè", "ié", "oè", "oé", "uè", "ué"}},
        // Alternatives that each say a blank or none before a common word
        // are counted by their words, not cut down to that common word.
        {R"(\d+ ?th ?of|first ?of|last ?of|past ?of|next ?of|top ?of|end ?of|final)",
         {"thof", "endof", "final", "th of", "topof", "end of", "lastof", "nextof", "pastof", "top of", "firstof",
          "last of", "next of", "past of", "first of"}},
        // A list of fixed texts keeps them all.
        {R"((?:one|two)|(?:a|b|c|d|e|f|g|h)x[yz]w)",
         {"one", "two", "axyw", "axzw", "bxyw", "bxzw", "cxyw", "cxzw", "dxyw", "dxzw", "exyw", "exzw", "fxyw",
          "fxzw", "gxyw", "gxzw", "hxyw", "hxzw"}},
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
        {R"((?:\d|〇)*[、,，\.．]\d)", "一〇．5", "〇．5"},
        {R"(x[\-é]y)", "a xéy", "xéy"},
        {R"([\.{a}]x)", "ax", "ax"},  // braces after an escaped character are members
        {R"([\d{]x)", "{x", "{x"},
        {R"((?:ab)+c)", "ababc", "ababc"},
        {R"(x{0}y)", "y", "y"},
        {R"((?:ab){0,2}c)", "c", "c"},
        {R"(ab{2,3}c)", "abbc", "abbc"},
        {R"(monday|mon\.?)", "tues", nullptr},
        {R"((?:the |this )?next)", "the nex", nullptr},
        {R"((?:one|two(?=x))|(?:a|b|c|d|e|f|g|h)x[yz]w)", "la gxzw", "gxzw"},
        {R"((?:one|two(?=x))|(?:a|b|c|d|e|f|g|h)x[yz]w)", "twox", "two"},
        {R"((?:one|two(?=x))|(?:a|b|c|d|e|f|g|h)x[yz]w)", "ixyw twoy", nullptr},
        {R"((?:ab|c(?=d))|(?:ka|ke|ki|ko|ku|ta|te|to)[éè])", "un toè", "toè"},
        {R"((?:ab|c(?=d))|(?:ka|ke|ki|ko|ku|ta|te|to)[éè])", "pié", nullptr},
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

// Expressions that can match only a short list of fixed texts are searched
// without the engine. Each search, from every offset of texts holding
// characters of several bytes, must find what the engine finds: the same
// start, the alternative the engine prefers there, the same groups.
TEST(Regex, ListsOfFixedTextsMatchAsTheEngineDoes) {
    struct Case {
        const char* re;
        std::size_t texts;  // 0: left to the engine
    };
    const Case cases[] = {
        {"el|la", 2},
        {"a|ab", 2},
        {"ab|a", 2},
        {"a(?: las)?", 2},
        {"(?:ab|a)(?:c|bc)", 4},                  // leftmost-first, not longest
        {"(月曜|火曜|水曜)日?", 6},
        {"の?", 2},                                // matches empty at every start
        {R"(てん|テン|[、,，\.．]|点)", 8},
        {R"(\-|al?)", 3},
        {"(und[eé]cimo|[cz]ero|un[oa]?|dos)", 8},
        {"(a)|(b)", 2},
        {"(?:(x)|y)(z)?", 4},
        {"a||b", 3},
        {"[|a]b", 2},
        {"x(?:)y", 1},
        {"[-/]x", 2},
        {"[/-]|-", 3},
        {"[-]", 1},
        // Matches that start before the text each of them holds.
        {"(?:la )?tarde", 2},
        {R"(d?el(?: d[iíì]a)?)", 8},
        {R"((?:el|la )?pr[oóò]xim[oa])", 18},
        // Left to the engine: anchors, boundaries, classes of many
        // characters, repetition, options, look-around, lazy marks.
        {"^el|la", 0},
        {"el$", 0},
        {R"(\bel)", 0},
        {"a*", 0},
        {"[a-c]x", 0},
        {"[+--]x", 0},
        {R"([\--/])", 0},
        {"[^a]b", 0},
        {"(?i)ab", 0},
        {"(?<n>a)b", 0},
        {"ab??", 0},
        {"ab?+", 0},
        {"a(?=b)", 0},
        {R"(\d|x)", 0},
        {"a.b", 0},
        {"a{2}", 0},
        {R"(\Qab\E)", 0},
    };
    const std::string_view texts[] = {
        "",
        "el la ela",
        "abc ab a abbc xyz xz zz",
        "月曜日と火曜水曜日の",
        "xのの の",
        "1,5．3点 てんテン",
        "de la a las al-a",
        "undécimo uno una un cero zero dos",
        "|b ab",
        "é",
        "-x /x .x ,x +x a-x",
        "la tarde y tarde, latarde la la  tarde",
        "el día del dìa de el deel",
        "el próximo la proxima próxima elpróximo la la próximo",
    };
    for (const auto& c : cases) {
        const Regex re = compile(c.re);
        EXPECT_EQ(re.literal_texts(), c.texts) << c.re;
        expect_same_as_engine(re, c.re, texts);
    }
    // A capital letter makes a rule's expression case-blind, which the list
    // reading does not follow.
    auto blind = Regex::compile("MLK|b", Regex::Case::Insensitive);
    ASSERT_TRUE(blind);
    EXPECT_EQ(blind->literal_texts(), 0u);
    EXPECT_TRUE(blind->find("the mlk day").has_value());
    // A text that is not well-formed UTF-8 holds no match unless trusted.
    EXPECT_FALSE(compile("el|la").find("el\xFF").has_value());
}

// A run of one or more characters of a short list is searched by walking the
// text. Each search, from every offset of texts holding characters of
// several bytes, must find what the engine finds: the first run, whole.
TEST(Regex, RunsOfListedCharactersMatchAsTheEngineDoes) {
    struct Case {
        const char* re;
        std::size_t characters;  // 0: not searched as a run
    };
    const Case cases[] = {
        {"[일이삼사오육칠팔구십백천만억조]+", 15},
        {"x+", 1},
        {"(é+)", 1},
        {R"((?:[ab\-]+))", 3},
        {"([-,，]+)", 3},
        {"[abcdefghijklmnopqrst]+", 20},  // more than the substring test reads
        // Left to the engine or to the list of fixed texts.
        {"[a-c]+", 0},
        {"[^ab]+", 0},
        {"[ab]+?", 0},
        {"[ab]++", 0},
        {"[ab]*", 0},
        {"([ab])+", 0},
        {"x[ab]+", 0},
        {"[ab]+|c", 0},
        {"(?:ab)+", 0},
        {"[ab]", 0},
    };
    const std::string_view texts[] = {
        "", "삼십이 일 이십오 만원 사", "xx x éé é", "a-b,，ab c t", "일이삼", "abé", "말 칠",
    };
    for (const auto& c : cases) {
        const Regex re = compile(c.re);
        EXPECT_EQ(re.run_characters(), c.characters) << c.re;
        expect_same_as_engine(re, c.re, texts);
    }
}

// The engine's search starts at the first byte that can start a match, read
// from the source. Where the reading could go wrong: classes with ranges,
// a literal '-', characters of several bytes, \d beyond ASCII, optional
// and empty-matching pieces, look-behind across the skipped text, and "\G",
// which binds to where the search starts.
TEST(Regex, SearchesSkipToWhereAMatchCanStartAndFindTheSame) {
    const char* const cases[] = {
        R"(\d+)",
        R"((\d{1,3})[:h.]([0-5]\d))",
        R"([a-c]x)",
        R"([a-c-e]x)",
        R"([-a]b)",
        R"([\d.,]5)",
        R"([à-ü]x)",
        R"([éa]x)",
        R"((?:a|\d)z)",
        R"(a?b)",
        R"(x*y)",
        R"((?<=x)y)",
        R"((?<!a)b\d)",
        R"(\Gab)",
        R"(\bé\w)",
        R"((?:de|del)\s+\d)",
        R"([^a]b)",
        R"((?=a)\w+)",
        R"(^\d)",
    };
    const std::string_view texts[] = {
        "", "12 345", "7h30 x 23:59", "ax bx dx -x ex -b ab", "3.5 ,5 ٣5", "४२ १२ ８ 〇 ௫", "ᥐ᥆ ꧐5 𝟓", "àx üx ýx éx", "az 1z ٣z",
        "b ab aab", "xxy y", "xy ay y", "ab b1 bb2", "abab xab", "é éa eé", "de 5 del  7", "1 x",
    };
    for (const char* re : cases) expect_same_as_engine(compile(re), re, texts);
}

// An expression whose matches start with a digit is tried at each offset
// that holds one while they are far apart, and searched by the engine once
// they crowd: either way it finds what the engine finds from every offset,
// in words with a few figures, in a line of figures, in a script whose
// characters share a digit's first byte, and where the first figures start
// no match.
TEST(Regex, SearchesOfExpressionsStartingWithDigitsFindWhatTheEngineFinds) {
    const char* const cases[] = {
        R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d))",
        R"(0*(\d+) ?(st|nd|rd|th))",
        R"((\d*\.\d+))",
        R"(\b\d\d?h)",
        R"((?<=\s)\d+x)",
        R"((?<!\d)\d{3}(?!\d))",
        R"([\d.]\d 시)",
        R"(^\d)",
        R"(\d+$)",
        // Calls itself whole, and steers the search: searched as written.
        R"(\d(?:-(?R))?)",
        R"(\d+(*SKIP)x)",
    };
    std::string words, figures, hangul;
    for (int i = 0; i < 40; ++i) {
        words += "the words of a sentence go on ";
        if (i % 7 == 3) words += std::to_string(i) + " then " + std::to_string(i % 4) + ".5 ";
        figures += std::to_string(i * 37 % 100) + (i % 3 == 0 ? "." : " ");
        hangul += "가나 다꿈 ";
        if (i % 9 == 8) hangul += std::to_string(i) + " 시 ";
    }
    words += "at 9:45 on the 21st 123x";
    figures += "7:59 8h 2nd";
    hangul += "3.5 시 12h";
    const std::string_view texts[] = {words, figures, hangul, "5 then 12:30 and 4th", "١٢:٣٠ ٣rd ४२h", "1-2-3 12y 3x"};
    for (const char* re : cases) expect_same_as_engine(compile(re), re, texts);
}

// An expression searched apart from the parse has its texts left out of the
// sentence scan: it finds what the engine finds, inside a parse or not, and
// still refuses at once a text that holds none of the texts it requires.
TEST(Regex, AnExpressionSearchedApartFromTheParseStillTestsItsTexts) {
    struct Case {
        const char* re;
        const char* without;  // holds none of the required texts
    };
    const Case cases[] = {
        {R"(sur|over|out of)", "3 su 4 ove"},                       // a list of texts
        {R"((?:\p{L}+ )?(?:half|third) of(?: an?)?)", "a hal"},  // the engine's search
        {R"([-−]+)", "3 4 5"},                                       // a run of characters
        {R"(moins\s+\d)", "moin 3"},
        // Texts of a script whose characters share their first bytes, and
        // bytes of the texts' ends at the end of other characters.
        {R"(後に|以内)", "後で にに 以上 内"},
    };
    const std::string_view texts[] = {"", "3 sur 4 out of 5 over", "two third of an hour", "−3 -- 4",
                                      "moins  3 moins", "3時間後に", "に後に以内", "以"};
    for (const auto& c : cases) {
        const auto apart = Regex::compile(c.re, Regex::Case::Sensitive, Regex::Scan::Apart);
        ASSERT_TRUE(apart.has_value()) << c.re;
        EXPECT_EQ(apart->required_texts(), compile(c.re).required_texts()) << c.re;
        ASSERT_FALSE(apart->required_texts().empty()) << c.re;
        expect_same_as_engine(*apart, c.re, texts);
        for (const bool scanned : {false, true}) {
            std::optional<detail::SentenceTexts> scan;
            if (scanned) scan.emplace(c.without);
            EXPECT_FALSE(apart->may_match(c.without)) << c.re << (scanned ? " scanned" : "");
            EXPECT_FALSE(apart->find(c.without).has_value()) << c.re << (scanned ? " scanned" : "");
        }
    }
}

// The checks after a parse ask whether the rest of a long line holds an
// expression's texts from each of its values, in any order: while the line
// is held, each answer is the one the line itself gives, from every start,
// whichever starts were asked before; another text is answered as before,
// and the same buffer holding other words is read anew once let go.
TEST(Regex, AHeldLineAnswersEachStartAsTheLineDoes) {
    // "ana|nan" is found at overlapping places ("bananas"), each of its
    // texts apart.
    const char* const sources[] = {R"(prochaine?s?\b)", R"(de la|du)", R"(\d+ h)", R"((?:x|y)z)", R"(ana|nan)"};
    std::string line;
    for (int i = 0; i < 60; ++i) {
        line += (i == 1                ? "xyz "
                 : i % 17 == 3         ? "la semaine prochaine "
                 : i % 23 == 5         ? "du 3 h "
                 : i == 11 || i == 40  ? "bananas "
                                       : "un mot ");
    }
    line += "de la";  // a text that ends where the line does
    const std::size_t n = line.size();
    std::vector<std::size_t> forward(n + 2), backward, mixed;
    for (std::size_t i = 0; i < forward.size(); ++i) forward[i] = i;
    backward.assign(forward.rbegin(), forward.rend());
    for (std::size_t i = 0; i < forward.size(); ++i) mixed.push_back(forward[(i * 97) % forward.size()]);
    for (const char* source : sources) {
        const auto re = Regex::compile(source, Regex::Case::Sensitive, Regex::Scan::Apart);
        ASSERT_TRUE(re.has_value()) << source;
        std::vector<bool> may(n + 2);
        std::vector<std::vector<std::uint32_t>> ends(n + 2);
        for (std::size_t from = 0; from < n + 2; ++from) {
            may[from] = re->may_match(line, from);
            const auto e = re->match_ends_at(line, from);
            ends[from].assign(e.begin(), e.end());
        }
        ASSERT_FALSE(std::ranges::all_of(may, [](bool b) { return b; })) << source;
        ASSERT_TRUE(std::ranges::any_of(may, [](bool b) { return b; })) << source;
        for (const auto* order : {&forward, &backward, &mixed}) {
            const RequiredTextsOf held(line);
            for (const std::size_t from : *order) {
                EXPECT_EQ(re->may_match(line, from), may[from]) << source << " from " << from;
                const auto e = re->match_ends_at(line, from);
                EXPECT_EQ(std::vector<std::uint32_t>(e.begin(), e.end()), ends[from]) << source << " from " << from;
            }
            // Another text of the same length, while the line is held.
            const std::string other(n, ' ');
            EXPECT_FALSE(re->may_match(other, 0)) << source;
        }
    }
    // The buffer of a line let go, holding other words of the same length.
    const auto next = Regex::compile(R"(prochaine?s?\b)", Regex::Case::Sensitive, Regex::Scan::Apart);
    ASSERT_TRUE(next.has_value());
    std::string buffer(line.size(), 'a');
    {
        const RequiredTextsOf held(buffer);
        EXPECT_FALSE(next->may_match(buffer, 0));
    }
    buffer.replace(buffer.size() - 9, 9, "prochaine");
    const RequiredTextsOf held(buffer);
    EXPECT_TRUE(next->may_match(buffer, 0));
    EXPECT_TRUE(next->may_match(buffer, buffer.size() - 9));
    EXPECT_FALSE(next->may_match(buffer, buffer.size() - 8));
}

// A rule whose text patterns cannot all match in a sentence is not applied
// to it: the screen answers as each expression's own test does, whether the
// sentence is the one the parse's scan read or not, asked group by group or
// for the list of the groups that may match.
TEST(Regex, TheScreenOfEachRulesTextsAnswersAsTheExpressionsDo) {
    const Regex de = compile("del?|de la");
    const Regex tarde = compile(R"(tarde\b)");
    const Regex digits = compile(R"(\d+)");
    const Regex anything = compile(R"((?i)x?)");  // requires no text
    // A text longer than the bytes the scan compares at once.
    const Regex day_after = compile("pasado mañana");
    const std::vector<std::vector<const Regex*>> groups = {
        {},           {&de},          {&tarde},           {&de, &tarde},         {&anything},
        {&digits, &de}, {&anything, &tarde}, {&tarde, &tarde}, {&day_after}, {&day_after, &tarde},
    };
    const TextScreen screen(groups);
    // The long text whole, cut short by the sentence's end, and differing
    // only past its first bytes.
    const std::string_view sentences[] = {"",         "a las 5 de la tarde",        "de noche",
                                          "tarde 7",  "x",                          "pasado mañana por la tarde",
                                          "el pasado mañan", "pasado manana tarde", "tarde pasado mañana"};
    std::vector<std::uint32_t> listed;
    for (const std::string_view sentence : sentences) {
        std::vector<bool> want;
        std::vector<std::uint32_t> want_listed;
        for (const auto& group : groups) {
            want.push_back(std::ranges::all_of(group, [&](const Regex* re) { return re->may_match(sentence); }));
            if (want.back()) want_listed.push_back(static_cast<std::uint32_t>(want.size() - 1));
        }
        for (const bool scanned : {false, true}) {
            std::optional<detail::SentenceTexts> scan;
            if (scanned) scan.emplace(sentence);
            const TextScreen::Sentence in = screen.in(sentence);
            for (std::size_t g = 0; g < groups.size(); ++g) {
                EXPECT_EQ(in.may_match_all(g), want[g])
                    << "group " << g << " in \"" << sentence << '"' << (scanned ? " scanned" : "");
            }
            in.groups_that_may_match(listed);
            EXPECT_EQ(listed, want_listed) << "in \"" << sentence << '"' << (scanned ? " scanned" : "");
        }
        // Another sentence's scan, which holds every text, tells nothing of
        // this one.
        const std::string other = "5 de la tarde";
        detail::SentenceTexts scan(other);
        const TextScreen::Sentence in = screen.in(sentence);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            EXPECT_EQ(in.may_match_all(g), want[g]) << "group " << g << " in \"" << sentence << "\" beside another";
        }
        in.groups_that_may_match(listed);
        EXPECT_EQ(listed, want_listed) << "in \"" << sentence << "\" beside another";
    }
    // The answers themselves, not only their agreement with the expressions.
    const TextScreen::Sentence in = screen.in("a las 5 de la tarde");
    EXPECT_TRUE(in.may_match_all(0));
    EXPECT_TRUE(in.may_match_all(3));
    EXPECT_FALSE(screen.in("de noche").may_match_all(3));
    EXPECT_TRUE(screen.in("x").may_match_all(4));
}

}  // namespace
}  // namespace grammar
