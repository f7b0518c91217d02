#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine_support.hpp"
#include "grammar/engine/parse.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"
#include "vokra/common/try.hpp"

namespace grammar {
namespace {

using engine_test::integer;
using engine_test::kDetailed;
using engine_test::kNoCheck;

ParsedNode stash_value(Sym sym, ByteRange r, Dimension v) { return {Node::leaf(sym, r), std::move(v)}; }

std::vector<std::string> texts(const PatternMatches<RegexMatch>& m) {
    std::vector<std::string> out;
    for (const auto& x : m.matches) out.emplace_back(x.whole());
    return out;
}

TEST(TextPatterns, MatchesPassTheBoundaryTest) {
    RuleSetBuilder b(kDetailed, {});
    auto p = compile_rule_regex(b, "am");
    ASSERT_TRUE(p);
    auto in_ham = match_regex_pattern(*p, "ham");
    ASSERT_TRUE(in_ham);
    EXPECT_TRUE(in_ham->matches.empty());
    EXPECT_EQ(in_ham->status, ParsingStatus::Exhausted);
    auto at_three = match_regex_pattern(*p, "3am and 4am");
    ASSERT_TRUE(at_three);
    EXPECT_EQ(texts(*at_three), (std::vector<std::string>{"am", "am"}));
    EXPECT_EQ(at_three->status, ParsingStatus::Continue);
    EXPECT_EQ(at_three->matches[0].byte_range, (ByteRange{1, 3}));
    EXPECT_EQ(at_three->matches[0].sym, p->sym());
}

TEST(TextPatterns, AScopeChangesTheBoundariesOfThePatternsCompiledInIt) {
    RuleSetBuilder b(kNoCheck, {});
    auto before = compile_rule_regex(b, "sett");
    std::optional<GrammarResult<RegexPattern>> inside;
    {
        WordBoundariesScope whole(b, whole_word_boundaries());
        inside = compile_rule_regex(b, "sett");
    }
    auto after = compile_rule_regex(b, "sett");
    ASSERT_TRUE(before && *inside && after);
    for (const auto* p : {&*before, &**inside, &*after}) {
        auto m = match_regex_pattern(*p, "sett");
        ASSERT_TRUE(m);
        EXPECT_EQ(texts(*m), (std::vector<std::string>{"sett"}));
    }
    // Inside a word only the patterns compiled outside the scope match.
    auto in_word = match_regex_pattern(**inside, "settanta");
    ASSERT_TRUE(in_word);
    EXPECT_TRUE(in_word->matches.empty());
    for (const auto* p : {&*before, &*after}) {
        auto m = match_regex_pattern(*p, "settanta");
        ASSERT_TRUE(m);
        EXPECT_EQ(texts(*m), (std::vector<std::string>{"sett"}));
    }
}

TEST(TextPatterns, CapitalLettersInARuleExpressionMatchTheLowerCasedSentence) {
    RuleSetBuilder b(kDetailed, {});
    auto p = compile_rule_regex(b, "(?:MLK|Martin Luther King,?)(?: Jr.?| Junior)? day");
    ASSERT_TRUE(p);
    for (const char* sentence : {"mlk day", "martin luther king jr day", "martin luther king, junior day"}) {
        auto m = match_regex_pattern(*p, sentence);
        ASSERT_TRUE(m);
        EXPECT_EQ(texts(*m), (std::vector<std::string>{sentence})) << sentence;
    }
    // The symbol keeps the text as written.
    EXPECT_EQ(b.symbols().text(p->sym()), "(?:MLK|Martin Luther King,?)(?: Jr.?| Junior)? day");
    // Escapes are not literals: an expression with only \W or \p{Lu} keeps its case.
    EXPECT_FALSE(Regex::has_literal_capital(R"(a\Wb\p{Lu}\S)"));
    EXPECT_TRUE(Regex::has_literal_capital(R"(\dA)"));
    auto upper = compile_rule_regex(b, R"(\p{Lu})");
    ASSERT_TRUE(upper);
    auto none = match_regex_pattern(*upper, "a");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->matches.empty());
}

TEST(TextPatterns, AbsentGroupIsKeptAbsentAndOnlyRefusesTheProductionThatNeedsIt) {
    RuleSetBuilder b(kNoCheck, {});
    auto p = compile_rule_regex(b, "a(b)?");
    ASSERT_TRUE(p);
    auto without = match_regex_pattern(*p, "a");
    ASSERT_TRUE(without);
    ASSERT_EQ(without->matches.size(), 1u);
    const RegexMatch& m = without->matches[0];
    EXPECT_FALSE(m.has(1));
    ASSERT_FALSE(m.text(1));
    EXPECT_TRUE(m.text(1).error().is_rule_error());
    auto with = match_regex_pattern(*p, "ab");
    ASSERT_TRUE(with);
    ASSERT_EQ(with->matches.size(), 1u);
    EXPECT_EQ(with->matches[0].groups[0], (ByteRange{0, 2}));
    EXPECT_EQ(with->matches[0].groups[1], (ByteRange{1, 2}));
    EXPECT_EQ(*with->matches[0].text(1), "b");
}

TEST(TextPatterns, LookAheadDropsOnlyMatchesFollowedAtOnce) {
    RuleSetBuilder b(kNoCheck, {});
    auto p = compile_regex_neg_lookahead_pattern(b, R"(\d+k)", "[a-z]");
    ASSERT_TRUE(p);
    EXPECT_EQ(b.symbols().text(p->sym()), R"(\d+k(?:[a-z]))");
    const std::pair<const char*, bool> cases[] = {{"10k", true}, {"10kg", false}, {"10k mg", true}};
    for (const auto& [sentence, kept] : cases) {
        auto m = match_regex_neg_lookahead_pattern(*p, sentence);
        ASSERT_TRUE(m);
        EXPECT_EQ(!m->matches.empty(), kept) << sentence;
    }
}

// A group whose shorter alternative comes first ends inside "10": refused
// by default; with TakeLongestAtBoundary the match takes the end the
// boundaries accept, with the groups of that match, and the search goes on
// after it.
TEST(TextPatterns, ARefusedEndCanGiveWayToTheLongestEndAtABoundary) {
    RuleSetBuilder b(kDetailed, {});
    constexpr std::string_view kDayMonth = R"((3[01]|[12]\d|0?[1-9])[-/](0?[1-9]|1[0-2]))";
    auto plain = compile_rule_regex(b, kDayMonth);
    auto retried = compile_rule_regex(b, kDayMonth, RefusedEnd::TakeLongestAtBoundary);
    ASSERT_TRUE(plain && retried);
    EXPECT_EQ(plain->sym(), retried->sym());
    EXPECT_TRUE(match_regex_pattern(*plain, "15/10")->matches.empty());

    struct Case {
        const char* sentence;
        std::vector<std::string> wanted;
    };
    const Case cases[] = {
        {"15/10", {"15/10"}},
        {"15/10 e 5/11 ou 31/1", {"15/10", "5/11", "31/1"}},
        {"31/12/2019", {"31/12"}},
        // No end of the match stands at a boundary: still refused.
        {"15/123", {}},
        // The start is inside a number: no end helps.
        {"115/10", {}},
    };
    for (const auto& c : cases) {
        auto m = match_regex_pattern(*retried, c.sentence);
        ASSERT_TRUE(m);
        EXPECT_EQ(texts(*m), c.wanted) << c.sentence;
        EXPECT_EQ(m->status, c.wanted.empty() ? ParsingStatus::Exhausted : ParsingStatus::Continue) << c.sentence;
    }
    auto ten = match_regex_pattern(*retried, "dia 15/10");
    ASSERT_TRUE(ten);
    ASSERT_EQ(ten->matches.size(), 1u);
    EXPECT_EQ(*ten->matches[0].text(1), "15");
    EXPECT_EQ(*ten->matches[0].text(2), "10");
    EXPECT_EQ(ten->matches[0].byte_range, (ByteRange{4, 9}));
    // A match the boundaries accept is kept as the leftmost-first search found it.
    auto one = match_regex_pattern(*retried, "15/1");
    ASSERT_TRUE(one);
    ASSERT_EQ(one->matches.size(), 1u);
    EXPECT_EQ(*one->matches[0].text(2), "1");
}

// A match the boundaries refuse uses up no text: a match that starts inside
// it ("el" of "del" before "mes") is found, in both ways of taking ends.
TEST(TextPatterns, ARefusedMatchHidesNoMatchStartingInsideIt) {
    RuleSetBuilder b(kDetailed, {});
    auto month = compile_rule_regex(b, "(?:el )?mes");
    auto date = compile_rule_regex(b, R"((?:el )?([12]\d|0?[1-9])/(1[0-2]|0?[1-9]))", RefusedEnd::TakeLongestAtBoundary);
    ASSERT_TRUE(month && date);
    struct Case {
        const RegexPattern* pattern;
        const char* sentence;
        std::vector<std::string> wanted;
    };
    const Case cases[] = {
        {&*month, "del mes", {"mes"}},
        {&*month, "el mes del mes", {"el mes", "mes"}},
        // Every match that starts inside the word ends inside the next one.
        {&*month, "del mesón", {}},
        {&*date, "del 15/10", {"15/10"}},
        {&*date, "el 5/1 del 7/2", {"el 5/1", "7/2"}},
        {&*date, "115/10", {}},
    };
    for (const auto& c : cases) {
        auto m = match_regex_pattern(*c.pattern, c.sentence);
        ASSERT_TRUE(m);
        EXPECT_EQ(texts(*m), c.wanted) << c.sentence;
    }
}

TEST(FilterPatterns, KindPredicatesAndIntegerOnly) {
    Stash stash;
    FloatValue three;
    three.value = 3.0f;
    stash.push(stash_value(Sym{0}, {0, 1}, integer(5)));
    stash.push(stash_value(Sym{0}, {2, 3}, Dimension(three)));
    stash.push(stash_value(Sym{0}, {4, 6}, integer(40)));
    stash.push(stash_value(Sym{1}, {7, 8}, Dimension(Percentage{1.0f})));

    auto all_numbers = match_filter_pattern(FilterPattern<FilterKind::Number>(), stash);
    EXPECT_EQ(all_numbers.matches.size(), 3u);
    EXPECT_EQ(all_numbers.status, ParsingStatus::Continue);
    auto integers = match_filter_pattern(FilterPattern<FilterKind::Integer>(), stash);
    ASSERT_EQ(integers.matches.size(), 2u);
    EXPECT_EQ(integers.matches[1]->value, 40);
    // The match carries the stash value's own node.
    EXPECT_EQ(integers.matches[0].node.get(), stash.at(0).root_node.get());
    auto small = match_filter_pattern(
        FilterPattern<FilterKind::Integer>({pred::integer_between(0, 9), pred::not_prefixed}), stash);
    ASSERT_EQ(small.matches.size(), 1u);
    EXPECT_EQ(small.matches[0]->value, 5);
    auto times = match_filter_pattern(FilterPattern<FilterKind::Time>(), stash);
    EXPECT_TRUE(times.matches.empty());
    EXPECT_EQ(times.status, ParsingStatus::Continue);
}

// The stash of a long line places the keys of its table by their start:
// values of many rules over one start and many ends (times side by side
// joined every way) crowd one place, and each is still found as pushed,
// and no other is.
TEST(Stash, ValuesCrowdedAtOneStartOfALongLineAreFoundAsPushed) {
    constexpr std::uint32_t kBytes = 40000;
    Stash stash;
    stash.reserve(20000, kBytes);
    std::vector<NodeRef> leaves;
    for (std::uint32_t at = 0; at + 2 <= kBytes; at += 4) {
        ParsedNode v = stash_value(Sym{0}, {at, at + 2}, integer(1));
        leaves.push_back(v.root_node);
        stash.push(std::move(v));
    }
    const auto join = [&](std::size_t k) {
        Children c;
        c.push_back(leaves[0]);
        c.push_back(leaves[k]);
        return c;
    };
    constexpr std::uint32_t kRules = 8;
    constexpr std::size_t kJoins = 600;
    for (std::uint32_t rule = 1; rule <= kRules; ++rule) {
        for (std::size_t k = 1; k <= kJoins; ++k) {
            ASSERT_FALSE(stash.holds(Sym{rule}, join(k))) << rule << " " << k;
            stash.push(ParsedNode{Node::make(Sym{rule}, ByteRange{0, leaves[k]->byte_range.end}, kNoGrain, join(k)),
                                  integer(2)});
        }
    }
    for (std::uint32_t rule = 1; rule <= kRules; ++rule) {
        for (std::size_t k = 1; k <= kJoins; ++k) EXPECT_TRUE(stash.holds(Sym{rule}, join(k))) << rule << " " << k;
    }
    EXPECT_FALSE(stash.holds(Sym{kRules + 1}, join(1)));
    EXPECT_FALSE(stash.holds(Sym{1}, join(kJoins + 1)));
    EXPECT_EQ(stash.size(), leaves.size() + kRules * kJoins);
}

TEST(RuleBuilder, InternsPatternTextsThenTheNameAndSortsRulesIntoLists) {
    RuleSetBuilder b(kDetailed, {});
    auto one = [](const RegexMatch&) -> GrammarResult<Dimension> { return integer(1); };
    auto two = [](const RegexMatch&, const RegexMatch&) -> GrammarResult<Dimension> { return integer(2); };
    ASSERT_TRUE(b.rule("single").text("single").produce(one));
    ASSERT_TRUE(b.rule("pair").text("x").text("y").produce(two));
    ASSERT_TRUE(b.rule("in passes").text("z").in_passes().produce(one));
    ASSERT_TRUE(b.rule("composed").number().text("x").produce(
        [](const FilterMatch<NumberPayload>&, const RegexMatch&) -> GrammarResult<Dimension> { return integer(3); }));
    // A failing expression consumes no symbol and adds no rule.
    auto bad = b.rule("broken").text("ok").text("(").produce(two);
    ASSERT_FALSE(bad);
    EXPECT_FALSE(bad.error().is_rule_error());

    const std::vector<std::string> expected = {"single", "x", "y", "pair", "z", "in passes", "composed", "ok"};
    ASSERT_EQ(b.symbols().size(), expected.size());
    for (std::uint32_t i = 0; i < expected.size(); ++i) EXPECT_EQ(b.symbols().text(Sym{i}), expected[i]);

    RuleSet set = std::move(b).build();
    ASSERT_EQ(set.terminal_rules().size(), 2u);
    ASSERT_EQ(set.composition_rules().size(), 2u);
    EXPECT_EQ(set.terminal_rules()[0]->rule_sym(), Sym{0});
    EXPECT_EQ(set.composition_rules()[0]->rule_sym(), Sym{5});
    EXPECT_TRUE(dump_symbol_table(set.symbols()).starts_with("0\tsingle\n1\tx\n2\ty\n"));
}

// Values whose word goes on with an ending of the language's list (a counter,
// particles) are reported up to the value; other words keep the value inside.
TEST(RuleSet, AValueMayEndBeforeAWordEndingOfItsList) {
    const BoundaryList alnum = {{BoundaryClass::Alphanumeric, BoundaryMode::ClassChange}};
    RuleSetBuilder b(kDetailed, alnum);
    ASSERT_TRUE(b.set_value_endings("(?:개|명)?(?:을|를|이|입니다)*"));
    ASSERT_FALSE(b.set_value_endings("("));
    const RuleSet with = std::move(b).build();
    const RuleSet without = RuleSetBuilder(kDetailed, alnum).build();
    struct Case {
        std::string_view text;
        std::uint32_t start, end;
        bool reportable;
    };
    const Case cases[] = {
        {"3 개", 0, 1, true},              // a boundary already
        {"3개를 샀다", 0, 1, true},        // counter and particle
        {"3명입니다", 0, 1, true},         // counter and copula
        {"삼십을", 0, 6, true},            // a particle alone
        {"3개들이", 0, 1, false},          // 들 is on no list
        {"3층", 0, 1, false},              // nor is 층 on this one
        {"일을", 0, 3, false},             // a value of one letter keeps its word
        {"x3개를", 1, 2, false},           // the start still needs its boundary
        {"3개", 0, 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(with.value_range_is_reportable(c.text, c.start, c.end), c.reportable) << c.text;
        EXPECT_EQ(without.value_range_is_reportable(c.text, c.start, c.end), c.text == "3 개") << c.text;
    }
}

// A production that gives its value as it is.
struct SameNumber {
    static constexpr bool kKeepsTheValue = true;
    GrammarResult<Dimension> operator()(const RegexMatch&, const FilterMatch<IntegerValue>& n) const {
        return integer(n->value);
    }
};

// The words a rule reads beside a value come from the rules themselves:
// what a rule of one value and one word would make of a value and that word
// right beside it, its filter's condition left out ("pm" after 13, which
// the filter refuses). The words of a production that keeps the value, and
// of rules of more patterns, are none.
TEST(RuleSet, TheWordsBesideAValueAreTheRulesOwn) {
    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("digits").text(R"(\d+)").produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
        return integer(std::stoll(std::string(m.whole())));
    }));
    // "<n> pm": twelve more, for hours up to twelve only.
    ASSERT_TRUE(b.rule("<n> pm")
                    .integer(pred::integer_between(1, 12))
                    .text("pm")
                    .produce([](const FilterMatch<IntegerValue>& n, const RegexMatch&) -> GrammarResult<Dimension> {
                        return integer(n->value + 12);
                    }));
    ASSERT_TRUE(b.rule("minus <n>").text("minus").integer().produce(
        [](const RegexMatch&, const FilterMatch<IntegerValue>& n) -> GrammarResult<Dimension> {
            return integer(-n->value);
        }));
    ASSERT_TRUE(b.rule("around <n>").text("around").integer().produce(SameNumber{}));
    // Words before a value that end alike, lists of texts and one that is
    // none: each reading tells its word's length.
    const auto length_of = [](const RegexMatch& m, const FilterMatch<IntegerValue>& n) -> GrammarResult<Dimension> {
        return integer(n->value * 1000 + static_cast<std::int64_t>(m.whole().size()));
    };
    ASSERT_TRUE(b.rule("min... <n>").text(R"(min\w+)").integer().produce(length_of));
    ASSERT_TRUE(b.rule("plus or minus <n>").text("plus or minus|or minus").integer().produce(length_of));
    // Words of one script whose characters share their first byte: lists
    // of texts, and one word that is no list, asked in the order of the
    // rules whichever way each is found.
    const auto plus = [](std::int64_t more) {
        return [more](const FilterMatch<IntegerValue>& n, const RegexMatch&) -> GrammarResult<Dimension> {
            return integer(n->value + more);
        };
    };
    ASSERT_TRUE(b.rule("<n> 時").integer().text("時").produce(plus(100)));
    ASSERT_TRUE(b.rule("<n> 日").integer().text("日").produce(plus(200)));
    ASSERT_TRUE(b.rule("<n> 時 digits").integer().text(R"(時\d*)").produce(plus(300)));
    ASSERT_TRUE(b.rule("<n> 時間").integer().text("時間?").produce(plus(400)));
    ASSERT_TRUE(b.rule("<n> plus <n>")
                    .integer()
                    .text("plus")
                    .integer()
                    .produce([](const FilterMatch<IntegerValue>& a, const RegexMatch&,
                                const FilterMatch<IntegerValue>& c) -> GrammarResult<Dimension> {
                        return integer(a->value + c->value);
                    }));
    const RuleSet rules = std::move(b).build();
    const auto number = [](std::int64_t v) {
        return "Number(Integer { value: " + std::to_string(v) +
               ", grain: None, group: false, prefixed: false, suffixed: false, combination: None, precision: Exact, "
               "never_alone: false })";
    };

    struct Case {
        std::string_view sentence;
        std::string_view value;  // the digits asked about, the first of them in the sentence
        std::vector<std::string> readings;
    };
    const Case cases[] = {
        {"13 pm", "13", {number(25)}},
        {"minus  7", "7", {number(-7), number(7005)}},
        // The nearest start of a word first, the words in their order.
        {"plus or minus 7", "7", {number(-7), number(7005), number(7008), number(7013)}},
        {"aplus or minus 7", "7", {number(-7), number(7005), number(7008)}},
        {"ominus 7", "7", {}},
        {"13 pmx", "13", {}},
        {"around 7", "7", {}},
        {"7 plus 8", "7", {}},
        {"7", "7", {}},
        {"13時", "13", {number(113), number(313), number(413)}},
        {"13 日", "13", {number(213)}},
        {"13時間", "13", {number(113), number(313), number(413)}},
        {"13 月", "13", {}},
    };
    for (const Case& c : cases) {
        auto parse = parse_sentence(rules, c.sentence);
        ASSERT_TRUE(parse) << c.sentence;
        // The checks read the sentence as the rules do (lower-cased, its runs
        // of white space one space).
        const std::string& text = parse->text.text();
        const auto at = static_cast<std::uint32_t>(text.find(c.value));
        const ParsedNode* value = nullptr;
        for (const ParsedNode& v : parse->stash.values()) {
            if (v.root_node->byte_range == ByteRange{at, at + static_cast<std::uint32_t>(c.value.size())}) value = &v;
        }
        ASSERT_NE(value, nullptr) << c.sentence;
        std::vector<RuleSet::ReadingWithWord> readings;
        const ParsedNode* values[] = {value};
        rules.readings_with_words_beside(text, values, readings);
        std::vector<std::string> got;
        for (const auto& r : readings) got.push_back(debug_text(r.value));
        EXPECT_EQ(got, c.readings) << c.sentence;
    }
}

}  // namespace
}  // namespace grammar
