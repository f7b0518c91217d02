/*
 * Runs the rule set from sample::build() over short sentences and checks which rule matched which
 * stretch of text, what value it produced and which productions are refused. The SampleGrammar
 * tests share one RuleSet, made before the first of them and deleted after the last. Its parse()
 * helper flattens a parse into Found rows, which has() and value_of() search by rule name and
 * exact text; tests that need payloads, byte ranges or errors call parse_sentence themselves. The
 * tests at the end do without the fixture: they go through a LanguageRegistry to the debug
 * commands and look up the settings of single languages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "grammar/engine/debug.hpp"
#include "grammar/engine/parse.hpp"
#include "grammar/testing/sample_grammar.hpp"

namespace grammar {
namespace {

// One row for each value in a parse's stash. The strings are copies, so the rows outlive the
// parse, which is local to parse().
struct Found {
    std::string rule;
    std::string text;  // cut from the sentence as given
    // The debug dump of the value, so tests look for a fragment in it, such as "Minute: 30", and
    // don't compare typed values.
    std::string value;
};

class SampleGrammar : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto built = sample::build();
        // ASSERT_TRUE returns from this function on failure, so the move below only happens with a
        // rule set that was built.
        ASSERT_TRUE(built) << built.error().display();
        rules_ = new RuleSet(std::move(*built));
    }
    static void TearDownTestSuite() {
        // Deleting a null pointer does nothing, so this also holds when set-up stopped before
        // making the rule set.
        delete rules_;
        rules_ = nullptr;
    }

    static std::vector<Found> parse(std::string_view sentence) {
        auto p = parse_sentence(*rules_, sentence);
        // EXPECT and not ASSERT, since ASSERT needs a function returning void. A failed parse
        // marks the test as failed and gives the caller an empty list.
        EXPECT_TRUE(p) << sentence << ": " << (p ? "" : p.error().display());
        std::vector<Found> out;
        if (!p) return out;
        for (const auto& v : p->stash.values()) {
            out.push_back({std::string(rules_->symbols().text(v.root_node->rule_sym)),
                           std::string(p->original_text(*v.root_node)), debug_text(v.value)});
        }
        return out;
    }

    // Both fields must be equal as a whole: a match of the same rule on a longer or shorter
    // stretch doesn't count.
    static bool has(const std::vector<Found>& found, std::string_view rule, std::string_view text) {
        return std::any_of(found.begin(), found.end(),
                           [&](const Found& f) { return f.rule == rule && f.text == text; });
    }
    // Gives the first row that fits, or nullopt. Callers that dereference the result assert has()
    // with the same arguments first.
    static std::optional<std::string> value_of(const std::vector<Found>& found, std::string_view rule,
                                               std::string_view text) {
        for (const auto& f : found) {
            if (f.rule == rule && f.text == text) return f.value;
        }
        return std::nullopt;
    }

    static RuleSet* rules_;
};

RuleSet* SampleGrammar::rules_ = nullptr;

TEST_F(SampleGrammar, CompositionNeedsAdjacencyAndMagnitude) {
    auto found = parse("forty two and twenty, one");
    EXPECT_TRUE(has(found, "intersect", "forty two"));
    EXPECT_FALSE(has(found, "intersect", "twenty, one"));  // a comma is not a gap
    // The word "and" stands between the numbers and the smaller one comes first, so neither
    // adjacency nor magnitude allows composing them.
    EXPECT_FALSE(has(found, "intersect", "two and twenty"));
    // Twice composed: "hundred" (grain 2) + "forty two" (grain none after composing).
    auto hundred = parse("hundred forty two");
    // The shorter composition stays among the values next to the longer one that covers it.
    EXPECT_TRUE(has(hundred, "intersect", "hundred forty"));
    EXPECT_TRUE(has(hundred, "intersect", "hundred forty two"));
}

TEST_F(SampleGrammar, SignSuffixAndPerCent) {
    auto found = parse("minus 5 and 10k and 10kg and 7 %");
    EXPECT_TRUE(has(found, "numbers prefix with -, negative or minus", "minus 5"));
    EXPECT_TRUE(has(found, "numbers suffixes (K, M, G)", "10k"));
    EXPECT_FALSE(has(found, "numbers suffixes (K, M, G)", "10kg"));
    EXPECT_TRUE(has(found, "<number> per cent", "7 %"));
    // A prefixed number is not prefixed again.
    EXPECT_FALSE(has(parse("minus minus 5"), "numbers prefix with -, negative or minus", "minus minus 5"));
}

TEST_F(SampleGrammar, WordBoundariesKeepMatchesOutOfWords) {
    auto found = parse("someone 3pm");
    EXPECT_FALSE(has(found, "integer (1..9)", "one"));  // "one" inside "someone"
    EXPECT_TRUE(has(parse("one"), "integer (1..9)", "one"));
    // The 5 has a digit on either side, so a match of it alone would begin and end inside a
    // number.
    EXPECT_FALSE(has(parse("150"), "integer (numeric)", "5"));
}

TEST_F(SampleGrammar, TimesCarryTheirGrainAndComposeByForm) {
    // Parsed directly because Found doesn't carry the node's payload, which is where the grain is
    // checked.
    auto p = parse_sentence(*rules_, "at 7 o'clock");
    ASSERT_TRUE(p);
    bool seen = false;
    for (const auto& v : p->stash.values()) {
        if (rules_->symbols().text(v.root_node->rule_sym) != "at <time-of-day>") continue;
        seen = true;
        EXPECT_EQ(v.root_node->payload, static_cast<std::uint8_t>(Grain::Hour));
        EXPECT_EQ(p->original_text(*v.root_node), "at 7 o'clock");
    }
    // Without this flag the test would pass if the rule never matched, as the loop would then
    // check nothing.
    EXPECT_TRUE(seen);
    // 25 is refused by the filter; 24 by nothing.
    EXPECT_FALSE(has(parse("25 o'clock"), "<integer> o'clock", "25 o'clock"));
    EXPECT_TRUE(has(parse("24 o'clock"), "<integer> o'clock", "24 o'clock"));
}

TEST_F(SampleGrammar, DurationsInAFinerGrain) {
    auto found = parse("2 hours 30");
    EXPECT_TRUE(has(found, "<integer> <unit-of-duration>", "2 hours"));
    ASSERT_TRUE(has(found, "<duration> <integer>", "2 hours 30"));
    // The bare 30 is read one unit below hours, as 30 minutes.
    EXPECT_NE(value_of(found, "<duration> <integer>", "2 hours 30")->find("Minute: 30"), std::string::npos);
    auto decimal = parse("1.5 hours");
    ASSERT_TRUE(has(decimal, "<decimal> hours", "1.5 hours"));
    // 1.5 hours is 1.5 * 60 = 90, held in minutes because hours can't express it as a whole
    // number.
    EXPECT_NE(value_of(decimal, "<decimal> hours", "1.5 hours")->find("Minute: 90"), std::string::npos);
}

TEST_F(SampleGrammar, AbsentCaptureGroupRefusesOnlyTheProductionThatNeedsIt) {
    auto found = parse("12h and 12h30");
    // "hh h mm" needs the minutes: refused for "12h", kept for "12h30".
    EXPECT_FALSE(has(found, "hh h mm", "12h"));
    EXPECT_TRUE(has(found, "hh h mm", "12h30"));
    // The other rules of the sentence still produce.
    EXPECT_TRUE(has(found, "hh h", "12h"));
}

TEST_F(SampleGrammar, UnreadableOrOverflowingDigitsAreRefusedNotFatal) {
    // Full-width and Arabic-Indic digits match \d but are not readable;
    // 20 digits overflow; 25 decimals are beyond the decimal-hours arithmetic.
    const std::pair<const char*, const char*> cases[] = {
        {"\xEF\xBC\x91\xEF\xBC\x92 o'clock one", "integer (numeric)"},
        {"\xD9\xA1\xD9\xA2 one", "integer (numeric)"},
        {"99999999999999999999 hours", "integer (numeric)"},
        {"1.0000000000000000000000001 hours", "<decimal> hours"},
    };
    for (const auto& [sentence, refused_rule] : cases) {
        auto p = parse_sentence(*rules_, sentence);
        ASSERT_TRUE(p) << sentence;
        // The first two sentences end in "one", which yields a value by itself, so a refused
        // number must not empty the whole parse.
        EXPECT_FALSE(p->stash.values().empty()) << sentence;  // other rules still produce
        for (const auto& v : p->stash.values()) {
            EXPECT_NE(rules_->symbols().text(v.root_node->rule_sym), refused_rule) << sentence;
        }
    }
    // The same sentence with readable digits does produce.
    EXPECT_TRUE(has(parse("12 o'clock"), "<integer> o'clock", "12 o'clock"));
}

TEST_F(SampleGrammar, LowerCasedMatchingReportsRangesOfTheSentenceAsGiven) {
    // "İ" grows by a byte when lower-cased; the ranges after it must not move.
    auto p = parse_sentence(*rules_, "\xC4\xB0ki MINUS Five");
    ASSERT_TRUE(p);
    bool seen = false;
    for (const auto& v : p->stash.values()) {
        if (rules_->symbols().text(v.root_node->rule_sym) != "numbers prefix with -, negative or minus") continue;
        seen = true;
        EXPECT_EQ(p->original_text(*v.root_node), "MINUS Five");
        // "İ" takes 2 bytes, "ki" 2 and the space 1, so "MINUS" starts at 5 and the ten bytes of
        // "MINUS Five" end at 15. In the lower-cased text, one byte longer, the same words lie at
        // 6 to 16.
        EXPECT_EQ(p->original_range(*v.root_node), (ByteRange{5, 15}));
    }
    EXPECT_TRUE(seen);
}

TEST_F(SampleGrammar, OneRuleSetServesSeveralThreadsAtOnce) {
    const std::string sentence = "at 7 o'clock minus forty two and 10k, 2 hours 30 and 12h30";
    auto expected = parse_sentence(*rules_, sentence);
    ASSERT_TRUE(expected);
    const std::string reference = dump_parse(*expected, rules_->symbols());
    // One slot per thread, so the threads write their dumps without a lock.
    std::vector<std::string> dumps(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < dumps.size(); ++t) {
        // t is captured by value because the loop goes on changing it; what is captured by
        // reference outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                auto p = parse_sentence(*rules_, sentence);
                if (p) dumps[t] = dump_parse(*p, rules_->symbols());
            }
        });
    }
    // Joining comes before the dumps are read, and before the thread objects are destroyed, which
    // would end the program if they were still joinable.
    for (auto& th : threads) th.join();
    for (const auto& d : dumps) EXPECT_EQ(d, reference);
}

TEST_F(SampleGrammar, DebugDumpShowsValuesTreesAndScores) {
    auto p = parse_sentence(*rules_, "twenty one");
    ASSERT_TRUE(p);
    const std::string dump =
        dump_parse(*p, rules_->symbols(), [](const ParsedNode&) -> std::optional<double> { return 0.5; });
    EXPECT_NE(dump.find("intersect [0..10] \"twenty one\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("(score 0.5)"), std::string::npos) << dump;
    // The leading spaces are part of the check: they show the leaf indented beneath the nodes
    // above it. Its range ends at 6, the length of "twenty".
    EXPECT_NE(dump.find("      (twenty|thirty|forty|fifty) [0..6] \"twenty\""), std::string::npos) << dump;
}

}  // namespace
}  // namespace grammar

namespace grammar {
namespace {

TEST(DebugCommand, PrintsTheParseOfARegisteredLanguage) {
    LanguageRegistry registry;
    // The registry is given a function that builds the rule set, not a finished one.
    registry.add({Language::EN, [] { return sample::build(); }});
    registry.add({Language::JA, [] { return sample::build(word_boundaries(Language::JA), match_boundaries(Language::JA)); }});

    auto en = debug_sentence(registry, Language::EN, "Twenty One", "2026-12-16T09:30:00", "Europe/Paris");
    ASSERT_TRUE(en) << en.error().display();
    EXPECT_NE(en->find("language EN\nreference 2026-12-16T09:30:00 (Europe/Paris)\n"), std::string::npos) << *en;
    EXPECT_NE(en->find("intersect [0..10] \"Twenty One\""), std::string::npos) << *en;

    // Japanese sentences are parsed without white space and mapped back.
    auto ja = debug_sentence(registry, Language::JA, "twenty  one", "2026-12-16T09:30:00", "Asia/Tokyo");
    ASSERT_TRUE(ja) << ja.error().display();
    // The range covers all 11 bytes of the sentence, both spaces included, though the rules
    // matched a text without them.
    EXPECT_NE(ja->find("intersect [0..11] \"twenty  one\""), std::string::npos) << *ja;

    auto symbols = debug_symbols(registry, Language::EN);
    ASSERT_TRUE(symbols);
    // Ids follow the order of first use, so the pattern \d+ comes before the name of the rule that
    // uses it.
    EXPECT_TRUE(symbols->starts_with("0\t\\d+\n1\tinteger (numeric)\n2\t")) << *symbols;

    // KO is a known language that was not added to this registry, so the failure comes back as an
    // error naming it.
    auto missing = debug_sentence(registry, Language::KO, "x", "2026-12-16T09:30:00", "UTC");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "no rule set for language KO");
}

TEST(Registry, LanguageCodesAndBoundarySettings) {
    // Codes are accepted in lower or upper case, and an unknown one gives an empty result.
    EXPECT_EQ(language_from_code("pt_br"), Language::PT_BR);
    EXPECT_EQ(language_from_code("EN"), Language::EN);
    EXPECT_FALSE(language_from_code("xx"));
    EXPECT_EQ(word_boundaries(Language::DE).size(), 2u);
    EXPECT_EQ(word_boundaries(Language::FR), (BoundaryList{{BoundaryClass::Detailed, BoundaryMode::ClassChange}}));
    EXPECT_EQ(match_boundaries(Language::KO), (BoundaryList{{BoundaryClass::Alphanumeric, BoundaryMode::ClassChange}}));
    EXPECT_EQ(match_boundaries(Language::JA)[0].kind, BoundaryClass::NoCheck);
    EXPECT_TRUE(parses_without_white_space(Language::JA));
    EXPECT_FALSE(parses_without_white_space(Language::KO));
}

}  // namespace
}  // namespace grammar
