#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine_support.hpp"
#include "grammar/engine/parse.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/rule.hpp"
#include "vokra/common/try.hpp"

namespace grammar {
namespace {

using engine_test::integer;
using engine_test::kNoCheck;

// Digits as integers, letters as ordinals: two kinds the filters can tell apart.
GrammarResult<void> add_terminals(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("digit").text(R"(\d)").produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
        return integer(m.whole()[0] - '0');
    }));
    return {};
}

std::vector<std::int64_t> integers_of(const Stash& s, std::string_view from_rule, const SymbolTable& t) {
    std::vector<std::int64_t> out;
    for (const auto& v : s.values()) {
        if (t.text(v.root_node->rule_sym) != from_rule) continue;
        if (const auto* i = v.value.integer()) out.push_back(i->value);
        if (const auto* o = v.value.get_if<OrdinalNumber>()) out.push_back(o->value);
    }
    return out;
}

TEST(Apply, RunsAreAdjacentSubMatchesInNestedOrder) {
    // A = [ab] (A1 "a", A2 "b"), B = c, C = the integers of the stash (two
    // values over the same "5"): A1-B1, B1-C1 and B1-C2 are adjacent, A2-B1
    // is not (B1 lies before A2).
    RuleSetBuilder b(kNoCheck, {});
    std::vector<std::string> runs;
    ASSERT_TRUE(b.rule("abc")
                    .text("[ab]")
                    .text("c")
                    .integer()
                    .produce([&runs](const RegexMatch& a, const RegexMatch& c, const FilterMatch<IntegerValue>& n)
                                 -> GrammarResult<Dimension> {
                        runs.push_back(std::string(a.whole()) + std::string(c.whole()) + std::to_string(n->value));
                        return Dimension(OrdinalNumber{static_cast<std::int64_t>(runs.size())});
                    }));
    RuleSet set = std::move(b).build();
    const std::string sentence = "a c\t5 b";
    Stash stash;
    stash.push({Node::leaf(Sym{99}, {4, 5}), integer(5)});
    stash.push({Node::leaf(Sym{98}, {4, 5}), integer(50)});
    auto out = set.composition_rules()[0]->apply(stash, sentence);
    ASSERT_TRUE(out);
    EXPECT_EQ(runs, (std::vector<std::string>{"ac5", "ac50"}));
    ASSERT_EQ(out->nodes.size(), 2u);
    const Node& first = *out->nodes[0].root_node;
    EXPECT_EQ(first.byte_range, (ByteRange{0, 5}));
    ASSERT_EQ(first.children.size(), 3u);
    EXPECT_EQ(set.symbols().text(first.children[1]->rule_sym), "c");
    EXPECT_EQ(first.children[2].get(), stash.at(0).root_node.get());
}

// The filters are tested before any text is searched: while one keeps no
// value the rule goes on (a later value may pass it), whatever the order of
// its patterns; once they all keep one, a text pattern without matches
// exhausts the rule.
TEST(Apply, FiltersAreTestedBeforeTextsAndATextWithoutMatchesExhausts) {
    RuleSetBuilder b(kNoCheck, {});
    bool produced = false;
    auto prod = [&produced](const auto&, const auto&) -> GrammarResult<Dimension> {
        produced = true;
        return integer(0);
    };
    ASSERT_TRUE(b.rule("text first").text("x").integer().produce(prod));
    ASSERT_TRUE(b.rule("filter first").integer().text("x").produce(prod));
    RuleSet set = std::move(b).build();
    Stash with_integer;
    with_integer.push({Node::leaf(Sym{99}, {0, 1}), integer(5)});
    struct Case {
        std::size_t rule;
        bool integer_in_stash;
        const char* sentence;
        ParsingStatus status;
    };
    const Case cases[] = {
        {0, false, "no match here", ParsingStatus::Continue},
        {0, false, "x", ParsingStatus::Continue},
        {0, true, "5 no match here", ParsingStatus::Exhausted},
        {1, false, "x", ParsingStatus::Continue},
        {1, false, "no match here", ParsingStatus::Continue},
        {1, true, "5 no match here", ParsingStatus::Exhausted},
    };
    for (const Case& c : cases) {
        auto out = set.composition_rules()[c.rule]->apply(c.integer_in_stash ? with_integer : Stash{}, c.sentence);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->status, c.status) << c.rule << " " << c.sentence;
        EXPECT_TRUE(out->nodes.empty()) << c.rule << " " << c.sentence;
    }
    EXPECT_FALSE(produced);
}

// A later application of a rule offers only runs that hold a value the stash
// gained since, and looks its text patterns up again only then; a text
// pattern never reached before still gives the status when it has no match.
TEST(Apply, ALaterApplicationOffersOnlyRunsWithNewValues) {
    RuleSetBuilder b(kNoCheck, {});
    std::vector<std::string> runs;
    ASSERT_TRUE(b.rule("x <n>")
                    .text("x")
                    .integer(pred::integer_between(5, 9))
                    .produce([&runs](const RegexMatch& x, const FilterMatch<IntegerValue>& n) -> GrammarResult<Dimension> {
                        runs.push_back(std::to_string(x.byte_range.start) + ":" + std::to_string(n->value));
                        return Dimension(OrdinalNumber{n->value});
                    }));
    ASSERT_TRUE(b.rule("<n> y")
                    .integer(pred::integer_between(5, 9))
                    .text("y")
                    .produce([](const FilterMatch<IntegerValue>&, const RegexMatch&) -> GrammarResult<Dimension> {
                        return integer(0);
                    }));
    RuleSet set = std::move(b).build();
    const Rule& x_n = *set.composition_rules()[0];
    const Rule& n_y = *set.composition_rules()[1];
    const std::string sentence = "x 3 x 7 x 9";
    RuleMemory x_memory;
    RuleMemory y_memory;
    Stash stash;
    const auto add = [&](std::uint32_t at) {
        stash.push({Node::leaf(Sym{99}, {at, at + 1}), integer(sentence[at] - '0')});
    };
    struct Step {
        std::uint32_t add_at;
        std::vector<std::string> runs;
        std::size_t nodes;
        ParsingStatus y_status;
    };
    const Step steps[] = {
        {2, {}, 0, ParsingStatus::Continue},        // 3 does not pass
        {6, {"4:7"}, 1, ParsingStatus::Exhausted},  // 7 passes; no "y" in the sentence
        {10, {"8:9"}, 1, ParsingStatus::Exhausted},
    };
    for (const Step& step : steps) {
        add(step.add_at);
        runs.clear();
        auto out = x_n.apply(stash, sentence, x_memory);
        ASSERT_TRUE(out);
        EXPECT_EQ(runs, step.runs) << step.add_at;
        EXPECT_EQ(out->nodes.size(), step.nodes) << step.add_at;
        auto y = n_y.apply(stash, sentence, y_memory);
        ASSERT_TRUE(y);
        EXPECT_EQ(y->status, step.y_status) << step.add_at;
        // Nothing new since: no run is offered again.
        runs.clear();
        auto again = x_n.apply(stash, sentence, x_memory);
        ASSERT_TRUE(again);
        EXPECT_TRUE(runs.empty()) << step.add_at;
        EXPECT_TRUE(again->nodes.empty()) << step.add_at;
    }
}

TEST(Apply, SingleTextPatternMakesANodeWithOneLeafChild) {
    RuleSetBuilder b(kNoCheck, {});
    ASSERT_TRUE(add_terminals(b));
    RuleSet set = std::move(b).build();
    auto out = set.terminal_rules()[0]->apply(Stash{}, "ab7");
    ASSERT_TRUE(out);
    ASSERT_EQ(out->nodes.size(), 1u);
    const Node& n = *out->nodes[0].root_node;
    EXPECT_EQ(set.symbols().text(n.rule_sym), "digit");
    ASSERT_EQ(n.children.size(), 1u);
    EXPECT_EQ(set.symbols().text(n.children[0]->rule_sym), R"(\d)");
    EXPECT_EQ(n.children[0]->byte_range, (ByteRange{2, 3}));
    EXPECT_TRUE(n.children[0]->children.empty());
}

TEST(Apply, DuplicateTestComparesRuleSymbolAndChildren) {
    RuleSetBuilder b(kNoCheck, {});
    ASSERT_TRUE(add_terminals(b));
    auto twice = [](const FilterMatch<IntegerValue>& n) -> GrammarResult<Dimension> { return integer(n->value * 2); };
    ASSERT_TRUE(b.rule("double").integer(pred::integer_between(0, 4)).produce(twice));
    ASSERT_TRUE(b.rule("twice").integer(pred::integer_between(0, 4)).produce(twice));
    ASSERT_TRUE(b.rule("double").integer(pred::integer_between(0, 4)).produce(twice));  // same name, same symbol
    RuleSet set = std::move(b).build();
    auto stash = apply_rules(set, "3");
    ASSERT_TRUE(stash);
    // "double" and "twice" each keep their node. The second "double" rule
    // shares the first one's symbol, but within one pass rules do not see
    // each other's nodes; in the next pass both find theirs in the stash.
    EXPECT_EQ(integers_of(*stash, "twice", set.symbols()), std::vector<std::int64_t>{6});
    EXPECT_EQ(integers_of(*stash, "double", set.symbols()), (std::vector<std::int64_t>{6, 6}));

    // Applying a rule again to a stash holding its node yields nothing.
    auto again = set.composition_rules()[0]->apply(*stash, "3");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->nodes.empty());
}

// Only rules of one name whose patterns read the same (a text's symbol, a
// filter's kind) can make equal nodes, and only their nodes does a parse
// test against the stash: a rule of another name, or of the same name
// reading something else, offers each run once.
TEST(Apply, TwinsAreRulesOfOneNameThatReadTheSame) {
    RuleSetBuilder b(kNoCheck, {});
    ASSERT_TRUE(add_terminals(b));
    auto twice = [](const FilterMatch<IntegerValue>& n) -> GrammarResult<Dimension> { return integer(n->value * 2); };
    ASSERT_TRUE(b.rule("double").integer(pred::integer_between(0, 4)).produce(twice));
    ASSERT_TRUE(b.rule("twice").integer().produce(twice));
    ASSERT_TRUE(b.rule("double").integer(pred::integer_between(5, 9)).produce(twice));
    ASSERT_TRUE(b.rule("half").integer().produce(twice));
    ASSERT_TRUE(b.rule("half").integer().text("x").produce(
        [](const FilterMatch<IntegerValue>& n, const RegexMatch&) -> GrammarResult<Dimension> {
            return integer(n->value);
        }));
    RuleSet set = std::move(b).build();
    EXPECT_EQ(set.twin_symbols(), std::vector<std::uint32_t>{set.symbols().find("double")->id});
}

// "1 2 3" is summed over its whole span twice, parted after "1" and after
// "1 2": each nesting is kept once, and neither is made again.
TEST(Apply, EachNestingOfASpanIsKeptOnce) {
    RuleSetBuilder b(kNoCheck, {});
    ASSERT_TRUE(add_terminals(b));
    ASSERT_TRUE(b.rule("sum").integer().integer().produce(
        [](const FilterMatch<IntegerValue>& x, const FilterMatch<IntegerValue>& y) -> GrammarResult<Dimension> {
            return integer(x->value + y->value);
        }));
    RuleSet set = std::move(b).build();
    auto stash = apply_rules(set, "1 2 3");
    ASSERT_TRUE(stash);
    std::vector<std::int64_t> sums = integers_of(*stash, "sum", set.symbols());
    std::ranges::sort(sums);
    EXPECT_EQ(sums, (std::vector<std::int64_t>{3, 5, 6, 6}));
    std::vector<std::uint32_t> parted_after;
    for (const auto& v : stash->values()) {
        const Node& n = *v.root_node;
        if (set.symbols().text(n.rule_sym) == "sum" && n.byte_range == ByteRange{0, 5}) {
            parted_after.push_back(n.children[0]->byte_range.end);
        }
    }
    std::ranges::sort(parted_after);
    EXPECT_EQ(parted_after, (std::vector<std::uint32_t>{1, 3}));
    auto again = set.composition_rules()[0]->apply(*stash, "1 2 3");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->nodes.empty());
}

TEST(Apply, RuleErrorDropsOneRunAnyOtherErrorFailsTheApply) {
    RuleSetBuilder b(kNoCheck, {});
    ASSERT_TRUE(add_terminals(b));
    ASSERT_TRUE(b.rule("odd only").integer().produce([](const FilterMatch<IntegerValue>& n) -> GrammarResult<Dimension> {
        if (n->value % 2 == 0) return std::unexpected(rule_error());
        return Dimension(OrdinalNumber{n->value});
    }));
    ASSERT_TRUE(b.rule("no eights").integer().produce([](const FilterMatch<IntegerValue>& n) -> GrammarResult<Dimension> {
        if (n->value == 8) return std::unexpected(message_error("eight"));
        return Dimension(OrdinalNumber{n->value});
    }));
    RuleSet set = std::move(b).build();
    auto stash = apply_rules(set, "1 2 3");
    ASSERT_TRUE(stash);
    EXPECT_EQ(integers_of(*stash, "odd only", set.symbols()), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(integers_of(*stash, "no eights", set.symbols()), (std::vector<std::int64_t>{1, 2, 3}));

    auto failed = apply_rules(set, "1 8 3");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "eight");
}

TEST(Apply, NodeRangeSpansFirstToLastSubMatchAndTimeValuesCarryTheirGrain) {
    RuleSetBuilder b(kNoCheck, {});
    ASSERT_TRUE(add_terminals(b));
    ASSERT_TRUE(b.rule("<digit> x").integer().text("x").produce(
        [](const FilterMatch<IntegerValue>& n, const RegexMatch&) -> GrammarResult<Dimension> {
            return integer(n->value);
        }));
    RuleSet set = std::move(b).build();
    auto stash = apply_rules(set, "ab 7  x");
    ASSERT_TRUE(stash);
    ASSERT_EQ(stash->size(), 2u);
    EXPECT_EQ(stash->at(1).root_node->byte_range, (ByteRange{3, 7}));
    EXPECT_EQ(stash->at(1).root_node->children[0].get(), stash->at(0).root_node.get());
    EXPECT_EQ(stash->at(1).root_node->payload, kNoGrain);
}

}  // namespace
}  // namespace grammar

namespace grammar {
namespace {

TEST(Apply, ProductionsMayReadTheSentenceAndUseTheGapForms) {
    RuleSetBuilder b(kNoCheck, {});
    ASSERT_TRUE(add_terminals(b));
    std::vector<bool> gaps;
    ASSERT_TRUE(b.rule("pair").integer().integer().produce(
        [&gaps](const FilterMatch<IntegerValue>& a, const FilterMatch<IntegerValue>& c,
                std::string_view sentence) -> GrammarResult<Dimension> {
            gaps.push_back(whitespace_only_between_nodes(*a.node, *c.node, sentence));
            gaps.push_back(whitespace_only_until_node(a.byte_range().end, *c.node, sentence));
            gaps.push_back(whitespace_only_between(*a.node, c.byte_range().start, sentence));
            gaps.push_back(whitespace_only_between_nodes(*c.node, *a.node, sentence));
            return Dimension(OrdinalNumber{a->value * 10 + c->value});
        }));
    RuleSet set = std::move(b).build();
    auto stash = apply_rules(set, "4\xE3\x80\x80" "2");
    ASSERT_TRUE(stash);
    EXPECT_EQ(gaps, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(integers_of(*stash, "pair", set.symbols()), std::vector<std::int64_t>{42});
}

}  // namespace
}  // namespace grammar
