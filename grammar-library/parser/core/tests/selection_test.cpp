#include <gtest/gtest.h>

#include <limits>

#include "grammar/parser/grammar_parser.hpp"
#include "grammar/time_values.hpp"
#include "grammar/testing/test_grammar.hpp"

namespace grammar {
namespace {

TimeContext context_at(LocalDateTime local, TimeZone zone = TimeZone::utc()) {
    return *TimeContext::around(*Moment::from_local(local, zone));
}

Dimension hour(std::uint32_t h) { return Dimension(*make_hour(h, false)); }
Dimension unresolvable_time() { return Dimension(TimeValue{}); }
Dimension number(std::int64_t v) { return Dimension(IntegerValue{v}); }
Dimension ordinal(std::int64_t v) { return Dimension(OrdinalNumber{v}); }
Dimension duration(Grain g, std::int64_t n) { return Dimension(DurationAmount{Period(g, n)}); }

// A stash made by hand: each value a node of its own rule symbol over a byte
// range; a node of a larger height gets a chain of children.
class HandStash {
public:
    explicit HandStash(std::string sentence) : sentence_(std::move(sentence)) {}

    HandStash& add(std::uint32_t sym, ByteRange range, Dimension value, std::uint32_t height = 1) {
        NodeRef n = Node::make(Sym{sym}, range, kNoGrain, {});
        for (std::uint32_t i = 1; i < height; ++i) {
            Children c;
            c.push_back(n);
            n = Node::make(Sym{sym}, range, kNoGrain, std::move(c));
        }
        stash_.push(ParsedNode{n, std::move(value)});
        return *this;
    }

    SentenceParse parse() const { return SentenceParse{MappedText::lowercase(sentence_), stash_}; }
    // The parse of the sentence read with its words joined: the ranges added
    // are in the text without white space.
    SentenceParse joined_parse() const {
        return SentenceParse{MappedText::lowercase_without_white_space(sentence_), stash_, true};
    }

private:
    std::string sentence_;
    Stash stash_;
};

GrammarParser accepting_parser(Model model = {}) {
    RuleSetBuilder b({{BoundaryClass::NoCheck, BoundaryMode::ClassChange}},
                     {{BoundaryClass::NoCheck, BoundaryMode::ClassChange}});
    return GrammarParser{std::move(b).build(), std::move(model)};
}

std::vector<ByteRange> ranges(const std::vector<ParserMatch>& ms) {
    std::vector<ByteRange> out;
    for (const auto& m : ms) out.push_back(m.byte_range);
    return out;
}

TEST(CandidateSelection, WorkedOrderingExample) {
    // c2's rule has class false only: it scores minus infinity, c3 scores 0.
    Model model;
    ClassInfo info;
    info.example_count = 1;
    model.classifiers[12] = Classifier{std::nullopt, info};
    const GrammarParser parser = accepting_parser(model);
    const OutputKind kinds[] = {OutputKind::Number, OutputKind::Ordinal, OutputKind::Duration, OutputKind::Time};
    const TimeContext ctx = context_at({2019, 3, 15, 10, 0, 0});

    for (bool c3_resolves : {true, false}) {
        HandStash h("abcdefghijklmn");
        h.add(11, {4, 6}, number(5))                                      // c1
            .add(12, {0, 10}, hour(18))                                   // c2
            .add(13, {0, 10}, c3_resolves ? hour(19) : unresolvable_time())  // c3
            .add(14, {4, 6}, ordinal(5))                                  // c4
            .add(15, {8, 14}, duration(Grain::Hour, 2))                   // c5
            .add(16, {12, 14}, number(7));                                // c6
        const SentenceParse p = h.parse();
        const auto sorted = filter_and_sort(build_candidates(p, parser.rule_set, parser.model), kinds);
        std::vector<std::uint32_t> order;
        for (const auto& c : sorted) order.push_back(c.node->root_node->rule_sym.id);
        EXPECT_EQ(order, (std::vector<std::uint32_t>{14, 11, 16, 15, 12, 13}));
        EXPECT_EQ(sorted[4].score, -std::numeric_limits<float>::infinity());
        EXPECT_EQ(sorted[1].kind_rank, 3u);

        // Filtering before measuring and scoring gives the same candidates,
        // whichever kinds are asked for.
        const std::vector<std::vector<OutputKind>> kind_lists = {
            {std::begin(kinds), std::end(kinds)},
            {OutputKind::Time, OutputKind::Number},
            {OutputKind::Ordinal},
            {OutputKind::Percentage},
        };
        for (const auto& asked : kind_lists) {
            const auto expected = filter_and_sort(build_candidates(p, parser.rule_set, parser.model), asked);
            const auto ranked = ranked_candidates(p, parser.rule_set, parser.model, asked);
            ASSERT_EQ(ranked.size(), expected.size()) << asked.size() << " kinds";
            for (std::size_t i = 0; i < ranked.size(); ++i) {
                EXPECT_EQ(ranked[i].node, expected[i].node) << i;
                EXPECT_EQ(ranked[i].kind_rank, expected[i].kind_rank) << i;
                EXPECT_EQ(ranked[i].score, expected[i].score) << i;
                EXPECT_EQ(ranked[i].tree_size, expected[i].tree_size) << i;
                EXPECT_EQ(ranked[i].char_range.start, expected[i].char_range.start) << i;
            }
        }

        const auto matches = select_matches(p, parser, ctx, kinds);
        ASSERT_EQ(ranges(matches), (std::vector<ByteRange>{{0, 10}, {12, 14}}));
        // Each match carries its candidate's measures, whether the candidate
        // shared its range with another (c2, c3) or stood alone (c6).
        const Candidate& chosen_time = sorted[c3_resolves ? 5 : 4];
        const Candidate& alone = sorted[2];
        ASSERT_EQ(alone.node->root_node->rule_sym.id, 16u);
        for (const auto& [m, c] : {std::pair{&matches[0], &chosen_time}, std::pair{&matches[1], &alone}}) {
            EXPECT_EQ(m->score, c->score);
            EXPECT_EQ(m->tree_height, c->tree_height);
            EXPECT_EQ(m->tree_size, c->tree_size);
            EXPECT_GT(m->tree_size, 0u);
            EXPECT_EQ(m->char_range, c->char_range);
        }
        const auto* t = matches[0].value.get_if<resolved::Time>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->moment.text(), c3_resolves ? "2019-03-15 19:00:00 +00:00" : "2019-03-15 18:00:00 +00:00");
    }
}

TEST(CandidateSelection, KindRanksOverlapsAndTies) {
    const GrammarParser parser = accepting_parser();
    const TimeContext ctx = context_at({2019, 3, 15, 10, 0, 0});
    auto kinds_of = [](const std::vector<ParserMatch>& ms) {
        std::vector<ResolvedKind> out;
        for (const auto& m : ms) out.push_back(m.value.kind());
        return out;
    };
    HandStash same_span("one two");
    same_span.add(1, {0, 3}, number(1)).add(2, {0, 3}, ordinal(1));
    const std::vector<OutputKind> number_first = {OutputKind::Number, OutputKind::Ordinal};
    const std::vector<OutputKind> ordinal_first = {OutputKind::Ordinal, OutputKind::Number};
    EXPECT_EQ(kinds_of(select_matches(same_span.parse(), parser, ctx, number_first)),
              std::vector<ResolvedKind>{ResolvedKind::Integer});
    EXPECT_EQ(kinds_of(select_matches(same_span.parse(), parser, ctx, ordinal_first)),
              std::vector<ResolvedKind>{ResolvedKind::Ordinal});
    // The last occurrence of a kind counts: Number outranks Time.
    HandStash time_number("seven");
    time_number.add(1, {0, 5}, number(7)).add(2, {0, 5}, hour(7));
    const std::vector<OutputKind> repeated = {OutputKind::Time, OutputKind::Number, OutputKind::Time};
    EXPECT_EQ(kinds_of(select_matches(time_number.parse(), parser, ctx, repeated)),
              std::vector<ResolvedKind>{ResolvedKind::Integer});
    EXPECT_TRUE(select_matches(time_number.parse(), parser, ctx, {}).empty());

    // Taken 0..15 blocks what lies inside or crosses its end; touching ranges
    // are both reported; of two equally long overlapping ranges the later wins.
    HandStash overlaps("0123456789abcdefghijklmnopqrstuvwxyz");
    overlaps.add(1, {0, 15}, number(1))
        .add(2, {4, 7}, number(2))
        .add(3, {12, 20}, number(3))
        .add(4, {15, 18}, number(4))
        .add(5, {20, 24}, number(5))
        .add(6, {22, 26}, number(6));
    EXPECT_EQ(ranges(select_matches(overlaps.parse(), parser, ctx, number_first)),
              (std::vector<ByteRange>{{0, 15}, {22, 26}, {15, 18}}));

    // Same span and kind, equal scores: the lower tree wins, whatever the stash order.
    for (bool tall_first : {true, false}) {
        HandStash heights("twelve");
        heights.add(1, {0, 6}, number(tall_first ? 10 : 12), tall_first ? 3 : 1)
            .add(2, {0, 6}, number(tall_first ? 12 : 10), tall_first ? 1 : 3);
        const auto ms = select_matches(heights.parse(), parser, ctx, number_first);
        ASSERT_EQ(ms.size(), 1u);
        EXPECT_EQ(ms[0].value.get_if<resolved::Integer>()->value, 12);
        EXPECT_EQ(ms[0].tree_height, 1u);
    }
}

TEST(CandidateSelection, ValuesThatAreNeverReported) {
    const GrammarParser parser = accepting_parser();
    const TimeContext ctx = context_at({2019, 3, 15, 10, 0, 0});
    TimeValue never = *make_hour(7, false);
    never.report_mode = ReportMode::NeverAlone;
    TimeValue latent_mode = *make_hour(8, false);
    latent_mode.report_mode = ReportMode::Latent;
    HandStash h("abcdefghij");
    h.add(1, {0, 2}, Dimension(never))
        .add(2, {2, 4}, Dimension(latent_mode))
        .add(3, {4, 6}, Dimension(MoneyUnit{"USD"}))
        .add(4, {6, 8}, Dimension(UnitOfDuration{Grain::Hour}))
        // A long value that resolves to nothing leaves the shorter one inside it.
        .add(5, {0, 10}, unresolvable_time());
    const std::vector<OutputKind> all(kAllOutputKinds.begin(), kAllOutputKinds.end());
    EXPECT_EQ(ranges(select_matches(h.parse(), parser, ctx, all)), (std::vector<ByteRange>{{2, 4}}));
}

TEST(CandidateSelection, ANumberWordReadOnlyInsideALargerValue) {
    RuleSetBuilder b({{BoundaryClass::NoCheck, BoundaryMode::ClassChange}},
                     {{BoundaryClass::NoCheck, BoundaryMode::ClassChange}});
    ASSERT_TRUE(b.set_reading_cues({.counters = "c"}));
    const GrammarParser parser{std::move(b).build(), Model{}};
    const TimeContext ctx = context_at({2019, 3, 15, 10, 0, 0});
    const auto lone = [](std::int64_t v) {
        IntegerValue i{v};
        i.never_alone = true;
        return Dimension(i);
    };
    // "2 c 4 x 34": the 2 before a counter is reported, the 4 alone is not,
    // nor the same word read as a latent temperature; a number composed of
    // such words is a number of its own.
    HandStash h("2 c 4 x 3 4");
    h.add(1, {0, 1}, lone(2))
        .add(2, {4, 5}, lone(4))
        .add(3, {4, 5}, Dimension(TemperatureReading{4.0, std::nullopt, true}))
        .add(4, {8, 9}, lone(3))
        .add(5, {10, 11}, lone(4))
        .add(6, {8, 11}, number(34));
    const std::vector<OutputKind> all(kAllOutputKinds.begin(), kAllOutputKinds.end());
    EXPECT_EQ(ranges(select_matches(h.parse(), parser, ctx, all)), (std::vector<ByteRange>{{8, 11}, {0, 1}}));
}

TEST(CandidateSelection, WordsJoinedAreReportedFromWordEdgeToWordEdge) {
    const GrammarParser parser = accepting_parser();
    const TimeContext ctx = context_at({2019, 3, 15, 10, 0, 0});
    const OutputKind kinds[] = {OutputKind::Number};
    // "ab cd ef" read as "abcdef": the longest value ends inside "cd" and
    // does not take "ab" from the value that ends at its word's edge.
    HandStash h("ab cd ef");
    h.add(1, {0, 3}, number(1)).add(2, {0, 2}, number(2)).add(3, {2, 6}, number(3));
    EXPECT_EQ(ranges(select_matches(h.joined_parse(), parser, ctx, kinds)),
              (std::vector<ByteRange>{{3, 8}, {0, 2}}));
    // Read as it stands, the same ranges are taken by length, and reported
    // without the spaces around their words.
    EXPECT_EQ(ranges(select_matches(h.parse(), parser, ctx, kinds)), (std::vector<ByteRange>{{3, 5}, {0, 2}}));
}

TEST(CandidateSelection, RangesOfTheSentenceAsGiven) {
    const GrammarParser parser = accepting_parser();
    const TimeContext ctx = context_at({2019, 3, 15, 10, 0, 0});
    // "é 12": the match at byte 3 starts at character 2.
    HandStash h("\xC3\xA9 12");
    h.add(1, {3, 5}, number(12));
    const OutputKind kinds[] = {OutputKind::Number};
    const auto ms = select_matches(h.parse(), parser, ctx, kinds);
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0].byte_range, (ByteRange{3, 5}));
    EXPECT_EQ(ms[0].char_range, (ByteRange{2, 4}));
}

class TestGrammarParse : public ::testing::Test {
protected:
    void SetUp() override {
        auto rules = testing::build_test_grammar();
        ASSERT_TRUE(rules) << rules.error().display();
        parser_.emplace(GrammarParser{std::move(*rules), Model{}});
    }
    std::optional<GrammarParser> parser_;
};

TEST_F(TestGrammarParse, ReportsTheLongestReadings) {
    const TimeContext ctx = context_at({2019, 3, 15, 10, 0, 0});
    const std::vector<OutputKind> all(kAllOutputKinds.begin(), kAllOutputKinds.end());
    auto ms = parser_->parse("Hundred Forty Two and 7 % in 2 hours 30", ctx, all);
    ASSERT_TRUE(ms) << ms.error().display();
    std::vector<std::string> seen;
    for (const auto& m : *ms) seen.push_back(debug_text(m.value));
    ASSERT_EQ(ms->size(), 3u) << ::testing::PrintToString(seen);
    // Selection order: the longest first.
    EXPECT_EQ(ms->at(0).byte_range, (ByteRange{0, 17}));
    EXPECT_EQ(ms->at(0).value.get_if<resolved::Integer>()->value, 142);
    EXPECT_EQ(ms->at(1).byte_range, (ByteRange{29, 39}));
    EXPECT_EQ(ms->at(1).value.get_if<resolved::Duration>()->period, [] {
        Period p(Grain::Hour, 2);
        p.set(Grain::Minute, 30);
        return p;
    }());
    EXPECT_EQ(ms->at(2).value.get_if<resolved::Percentage>()->value, 7.0f);

    // A sentence the rules cannot read is an error of the parse.
    EXPECT_FALSE(parser_->parse("\xFF", ctx, all));
}

}  // namespace
}  // namespace grammar
