#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <thread>
#include <utility>
#include <vector>

#include "engine_support.hpp"
#include "full_pieces.hpp"
#include "grammar/engine/parse.hpp"
#include "grammar/engine/stable_sort.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/rule.hpp"
#include "vokra/common/try.hpp"

namespace grammar {
namespace {

using engine_test::integer;
using engine_test::kDetailed;
using engine_test::kNoCheck;

auto plus_one = [](const FilterMatch<IntegerValue>& n) -> GrammarResult<Dimension> { return integer(n->value + 1); };

std::size_t count_value(const Stash& s, std::int64_t v) {
    std::size_t n = 0;
    for (const auto& x : s.values()) {
        if (const auto* i = x.value.integer(); i != nullptr && i->value == v) ++n;
    }
    return n;
}

// "x" words become 0; a rule turns each 0 into 1, another each 1 into 2.
RuleSet staged_grammar() {
    RuleSetBuilder b(kDetailed, {});
    EXPECT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    EXPECT_TRUE(b.rule("1 from 0").integer(pred::integer_between(0, 0)).produce(plus_one));
    EXPECT_TRUE(b.rule("2 from 1").integer(pred::integer_between(1, 1)).produce(plus_one));
    return std::move(b).build();
}

std::string words(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += i ? " x" : "x";
    return s;
}

// Ranges that overlap, directly or through others, are one piece; ranges
// that only touch are not; pieces are numbered by their starts, whatever the
// order of the list. An empty range joins the piece it lies inside, or
// opens one by its place among the ranges of its start.
TEST(SentencePieces, OverlappingRangesShareAPieceNumberedByStart) {
    struct Case {
        const char* what;
        std::vector<ByteRange> ranges;
        std::vector<std::uint32_t> pieces;
        std::uint32_t count;
    };
    const Case cases[] = {
        {"none", {}, {}, 0},
        {"apart, listed backwards", {{10, 12}, {0, 3}}, {1, 0}, 2},
        {"touching", {{0, 3}, {3, 5}}, {0, 1}, 2},
        {"chained through a long one", {{8, 9}, {0, 10}, {12, 14}, {2, 3}}, {0, 0, 1, 0}, 2},
        {"same start", {{4, 6}, {4, 9}, {8, 10}, {10, 11}}, {0, 0, 0, 1}, 2},
        {"inside a later-listed one", {{5, 6}, {2, 7}, {0, 1}}, {1, 1, 0}, 2},
        {"empty inside", {{0, 4}, {2, 2}}, {0, 0}, 1},
        {"empty at a start, before", {{3, 3}, {3, 5}}, {0, 1}, 2},
        {"empty at a start, after", {{3, 5}, {3, 3}}, {0, 0}, 1},
    };
    // One list for every case, as a parse keeps it: nothing of the last
    // case is left in the next.
    SentencePieces p;
    for (const Case& c : cases) {
        sentence_pieces(c.ranges, p);
        EXPECT_EQ(p.piece_of, c.pieces) << c.what;
        EXPECT_EQ(p.count, c.count) << c.what;
    }
}

// The pieces kept from pass to pass tell the same full pieces as the whole
// list read after each pass: values inside a piece, beside it (touching,
// which joins nothing), over a gap that joins two full pieces or a full one
// and an open one, and an empty value, after which the list is read.
TEST(SentencePieces, PiecesKeptFromPassToPassTellTheFullOnesAsTheListDoes) {
    const auto many = [](std::uint32_t start, std::uint32_t end, std::size_t n) {
        std::vector<ByteRange> out;
        for (std::size_t i = 0; i < n; ++i) {
            const auto s = static_cast<std::uint32_t>(start + i % (end - start));
            out.push_back(ByteRange{s, std::min(end, s + 1 + static_cast<std::uint32_t>(i % 3))});
        }
        return out;
    };
    struct Pass {
        const char* what;
        std::vector<ByteRange> values;
    };
    const std::size_t over = MAX_STASH_VALUES + 1;
    const std::vector<Pass> passes = {
        {"one piece past the limit, one under", [&] {
             auto v = many(0, 40, over);
             for (const ByteRange r : many(50, 60, 20)) v.push_back(r);
             return v;
         }()},
        {"a value touching the full piece, and one far off", {{40, 45}, {200, 210}}},
        {"a second piece past the limit, and a value touching its start", [&] {
             auto v = many(100, 140, over);
             v.push_back(ByteRange{90, 100});
             return v;
         }()},
        {"a value from an open piece into a full one", {{95, 105}}},
        {"a value over the gap joins the two full pieces", {{39, 101}}},
        {"one joins two open pieces", {{42, 55}}},
        {"one joins the full piece and an open one", {{138, 205}}},
        {"values inside pieces", {{2, 3}, {201, 202}, {201, 203}}},
        {"an empty value", {{300, 300}}},
        {"after it", {{305, 310}, {209, 212}}},
    };
    std::vector<ByteRange> all;
    detail::FullPieces followed;
    std::vector<ByteRange> full_followed, full_listed;
    std::size_t full_seen = 0;
    for (const Pass& p : passes) {
        all.insert(all.end(), p.values.begin(), p.values.end());
        const bool open_listed = detail::FullPieces::from_list(all, full_listed);
        EXPECT_EQ(followed.full(all, full_followed), open_listed) << p.what;
        EXPECT_EQ(full_followed, full_listed) << p.what;
        full_seen = std::max(full_seen, full_listed.size());
    }
    // The passes above do make full pieces, and join them.
    EXPECT_EQ(full_seen, 2u);
    EXPECT_EQ(full_listed.size(), 1u);
}

// Short lists are sorted in place, longer ones by std::stable_sort: either
// way equal keys keep their order.
TEST(ParseLoop, ShortListsSortStablyOnEitherSideOfTheInPlaceLength) {
    const auto by_key = [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; };
    for (const int n : {0, 1, 2, 3, 8, static_cast<int>(kSortedInPlace), static_cast<int>(kSortedInPlace) + 1, 40}) {
        std::vector<std::pair<int, int>> list;
        for (int i = 0; i < n; ++i) list.emplace_back((i * 7) % 5, i);  // keys repeat, out of order
        auto wanted = list;
        std::stable_sort(wanted.begin(), wanted.end(), by_key);
        stable_sort_short(list.begin(), list.end(), by_key);
        EXPECT_EQ(list, wanted) << n;
    }
}

// A long list sorted in sweeps comes out as std::stable_sort leaves it, for
// keys that fill one digit of a sweep, end inside one, or span several.
TEST(ParseLoop, SweepsSortLongListsStably) {
    using Item = std::pair<std::uint64_t, int>;
    const auto by_key = [](const Item& a, const Item& b) { return a.first < b.first; };
    std::vector<Item> spare;
    for (const int bits : {1, 11, 12, 23, 40, 64}) {
        std::vector<Item> list;
        std::uint64_t x = 88172645463325252ull;
        for (int i = 0; i < 3000; ++i) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;  // keys out of order, some repeated
            const std::uint64_t key = bits == 64 ? x : x & ((std::uint64_t{1} << bits) - 1);
            list.emplace_back(i % 3 == 0 && !list.empty() ? list[static_cast<std::size_t>(i / 2)].first : key, i);
        }
        auto wanted = list;
        std::stable_sort(wanted.begin(), wanted.end(), by_key);
        sort_by_key_sweeps(list, spare, bits, [](const Item& item) { return item.first; });
        EXPECT_EQ(list, wanted) << bits;
    }
}

TEST(ParseLoop, NoTerminalMatchGivesAnEmptyStash) {
    auto stash = apply_rules(staged_grammar(), "nothing to see");
    ASSERT_TRUE(stash);
    EXPECT_EQ(stash->size(), 0u);
}

TEST(ParseLoop, NodesOfAPassAreSeenOnlyByLaterPasses) {
    // "2 from 1" comes after "1 from 0" in the list, yet its node needs the
    // next pass.
    RuleSetBuilder b(kDetailed, {});
    std::vector<std::size_t> stash_sizes_seen;
    ASSERT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    ASSERT_TRUE(b.rule("1 from 0").integer(pred::integer_between(0, 0)).produce(plus_one));
    ASSERT_TRUE(b.rule("2 from 1").integer(pred::integer_between(1, 1)).produce(plus_one));
    RuleSet set = std::move(b).build();
    auto stash = apply_rules(set, "x");
    ASSERT_TRUE(stash);
    ASSERT_EQ(stash->size(), 3u);
    EXPECT_EQ(stash->at(1).value.integer()->value, 1);
    EXPECT_EQ(stash->at(2).value.integer()->value, 2);
    EXPECT_EQ(stash->at(2).root_node->children[0].get(), stash->at(1).root_node.get());
}

TEST(ParseLoop, StopsAfterTenPasses) {
    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    ASSERT_TRUE(b.rule("successor").integer().produce(plus_one));
    auto stash = apply_rules(std::move(b).build(), "x");
    ASSERT_TRUE(stash);
    // The terminal value plus one new value per pass.
    EXPECT_EQ(stash->size(), 1u + MAX_PASSES);
    EXPECT_EQ(stash->values().back().value.integer()->value, 10);
}

TEST(ParseLoop, StashLimitIsTestedPerPieceAfterEachPass) {
    struct Case {
        std::size_t words;
        bool one_piece;
        bool pass_two_runs;
    };
    // One piece (a value covering every word overlaps all the others):
    // 299 words leave 599 values after pass 1, so pass 2 runs; 300 words
    // leave 601, no pass 2; 601 words: more than 600 already after the
    // terminal step, yet pass 1 still runs. Without the covering value each
    // word is a piece of its own, and 301 words are far from full.
    const Case cases[] = {{299, true, true}, {300, true, false}, {601, true, false}, {301, false, true}};
    for (const auto& c : cases) {
        RuleSetBuilder b(kDetailed, {});
        ASSERT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
        if (c.one_piece) {
            ASSERT_TRUE(b.rule("all").text("x( x)*").produce([](const RegexMatch&) -> GrammarResult<Dimension> {
                return integer(5);
            }));
        }
        ASSERT_TRUE(b.rule("1 from 0").integer(pred::integer_between(0, 0)).produce(plus_one));
        ASSERT_TRUE(b.rule("2 from 1").integer(pred::integer_between(1, 1)).produce(plus_one));
        auto stash = apply_rules(std::move(b).build(), words(c.words));
        ASSERT_TRUE(stash);
        EXPECT_EQ(count_value(*stash, 1), c.words) << c.words;
        EXPECT_EQ(count_value(*stash, 2), c.pass_two_runs ? c.words : 0u) << c.words;
    }
}

// "y" words join pairwise into ever more overlapping values, past the
// limit; each "x" climbs from 0 to 9, one step a pass. The x words read the
// same with or without the y words beside them, and the y words the same
// with or without the x words.
TEST(ParseLoop, APieceThatFillsUpLeavesTheOtherPiecesAsTheyAreAlone) {
    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    ASSERT_TRUE(b.rule("y").text("y").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(100); }));
    ASSERT_TRUE(b.rule("step").integer(pred::integer_between(0, 8)).produce(plus_one));
    ASSERT_TRUE(b.rule("join")
                    .integer(pred::integer_between(100, 100))
                    .integer(pred::integer_between(100, 100))
                    .produce([](const FilterMatch<IntegerValue>&, const FilterMatch<IntegerValue>&)
                                 -> GrammarResult<Dimension> { return integer(100); }));
    const RuleSet set = std::move(b).build();
    // The values of a stash lying in [from, to), shifted to start at `from`.
    const auto values_in = [](const Stash& s, std::uint32_t from, std::uint32_t to) {
        std::vector<std::tuple<std::uint32_t, std::uint32_t, std::int64_t>> out;
        for (const auto& v : s.values()) {
            const ByteRange r = v.root_node->byte_range;
            if (r.start >= from && r.end <= to) out.emplace_back(r.start - from, r.end - from, v.value.integer()->value);
        }
        return out;
    };
    const std::string ys = "y y y y y y y y y";
    const std::string xs = "x x";
    auto y_alone = apply_rules(set, ys);
    auto x_alone = apply_rules(set, xs);
    auto both = apply_rules(set, ys + " " + xs);
    ASSERT_TRUE(y_alone && x_alone && both);
    ASSERT_GT(y_alone->size(), MAX_STASH_VALUES);
    EXPECT_EQ(count_value(*x_alone, 9), 2u);
    const auto y_end = static_cast<std::uint32_t>(ys.size());
    EXPECT_EQ(values_in(*both, 0, y_end), values_in(*y_alone, 0, y_end));
    EXPECT_EQ(values_in(*both, y_end + 1, y_end + 1 + static_cast<std::uint32_t>(xs.size())),
              values_in(*x_alone, 0, static_cast<std::uint32_t>(xs.size())));
}

// A rule of a value, a word, a value and a last word notes where its last
// word stands one short word further on: the phrase from its first value to
// the end of its last one. Two words, digits or a mark between, or the last
// word right there, leave nothing noted; so does a rule of another shape.
TEST(ParseLoop, APhraseReadButForOneWordBeforeItsLastIsNoted) {
    const auto build = [](bool with_last_word) {
        RuleSetBuilder b(kDetailed, {});
        EXPECT_TRUE(b.rule("n").text("\\d+").produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
            return integer(std::stoll(std::string(m.sentence.substr(m.byte_range.start, m.byte_range.end - m.byte_range.start))));
        }));
        auto sum = [](const FilterMatch<IntegerValue>& a, const RegexMatch&, const FilterMatch<IntegerValue>& c,
                      const RegexMatch&) -> GrammarResult<Dimension> { return integer(a->value + c->value); };
        auto pair = [](const FilterMatch<IntegerValue>& a, const RegexMatch&,
                       const FilterMatch<IntegerValue>& c) -> GrammarResult<Dimension> {
            return integer(a->value + c->value);
        };
        if (with_last_word) {
            EXPECT_TRUE(b.rule("n of n ago").integer().text("of").integer().text("ago").produce(sum));
        } else {
            EXPECT_TRUE(b.rule("n of n").integer().text("of").integer().produce(pair));
        }
        return std::move(b).build();
    };
    const RuleSet rules = build(true);
    struct Case {
        const char* sentence;
        std::vector<Stash::Unfinished> noted;
    };
    const Case cases[] = {
        {"3 of 4 more ago", {{{0, 6}, {6, 12}}}},
        {"x 3 of 4 odd ago", {{{2, 8}, {8, 13}}}},
        {"3 of 4 ago", {}},
        {"3 of 4 and more ago", {}},
        {"3 of 4 5 ago", {}},
        {"3 of 4 - ago", {}},
        {"3 of 4 more", {}},
    };
    for (const Case& c : cases) {
        auto stash = apply_rules(rules, c.sentence);
        ASSERT_TRUE(stash) << c.sentence;
        EXPECT_EQ(stash->unfinished(), c.noted) << c.sentence;
    }
    auto other_shape = apply_rules(build(false), "3 of 4 more ago");
    ASSERT_TRUE(other_shape);
    EXPECT_TRUE(other_shape->unfinished().empty());
}

// A rule that only counts how often the parse loop applies it.
class CountingRule final : public Rule {
public:
    CountingRule(Sym sym, ParsingStatus status, int& calls) : Rule(sym), status_(status), calls_(&calls) {}
    GrammarResult<RuleOutput> apply(const Stash&, std::string_view) const override {
        ++*calls_;
        RuleOutput out;
        out.status = status_;
        return out;
    }
    std::size_t pattern_count() const noexcept override { return 1; }

private:
    ParsingStatus status_;
    int* calls_;
};

TEST(ParseLoop, ExhaustedRulesLeaveThePassesOthersStay) {
    RuleSetBuilder b(kDetailed, {});
    int exhausted_calls = 0;
    int continue_calls = 0;
    ASSERT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    ASSERT_TRUE(b.rule("1 from 0").integer(pred::integer_between(0, 0)).produce(plus_one));
    ASSERT_TRUE(b.rule("2 from 1").integer(pred::integer_between(1, 1)).produce(plus_one));
    b.add_rule(std::make_unique<CountingRule>(b.intern_rule_name("exhausted"), ParsingStatus::Exhausted,
                                              exhausted_calls),
               RuleSetBuilder::List::Composition);
    b.add_rule(std::make_unique<CountingRule>(b.intern_rule_name("continue"), ParsingStatus::Continue,
                                              continue_calls),
               RuleSetBuilder::List::Composition);
    auto stash = apply_rules(std::move(b).build(), "x");
    ASSERT_TRUE(stash);
    // Pass 1 makes 1, pass 2 makes 2, pass 3 makes nothing and ends the loop.
    EXPECT_EQ(stash->size(), 3u);
    EXPECT_EQ(exhausted_calls, 1);
    EXPECT_EQ(continue_calls, 3);
}

TEST(ParseLoop, RulesRunInTheFirstPassAndAgainWhenAKindTheyReadGainsValues) {
    // 0 -> 1 (pass 1) -> 2 (pass 2) -> ordinal 3 (pass 3); "pair" reads an
    // integer then an ordinal and can only match in pass 4, after three
    // passes that added integers only or ordinals only.
    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    ASSERT_TRUE(b.rule("1 from 0").integer(pred::integer_between(0, 0)).produce(plus_one));
    ASSERT_TRUE(b.rule("2 from 1").integer(pred::integer_between(1, 1)).produce(plus_one));
    ASSERT_TRUE(b.rule("ordinal from 2")
                    .integer(pred::integer_between(2, 2))
                    .produce([](const FilterMatch<IntegerValue>&) -> GrammarResult<Dimension> {
                        return Dimension(OrdinalNumber{.value = 3});
                    }));
    ASSERT_TRUE(b.rule("pair")
                    .text("y")
                    .integer(pred::integer_between(0, 0))
                    .ordinal()
                    .produce([](const RegexMatch&, const FilterMatch<IntegerValue>&,
                                const FilterMatch<OrdinalNumber>& o) -> GrammarResult<Dimension> {
                        return integer(100 + o->value);
                    }));
    // A text-only rule in the passes reads no stash value at all.
    ASSERT_TRUE(b.rule("y in passes").text("y").in_passes().produce(
        [](const RegexMatch&) -> GrammarResult<Dimension> { return integer(50); }));
    const RuleSet set = std::move(b).build();
    auto stash = apply_rules(set, "y x x");
    ASSERT_TRUE(stash);
    // Pair runs start at "y", take the 0 of the first "x" and an ordinal
    // that follows it: the one made over the second "x".
    EXPECT_EQ(count_value(*stash, 103), 1u);
    EXPECT_EQ(count_value(*stash, 50), 1u);
    EXPECT_EQ(stash->size(), 2u * 4u + 2u);
}

TEST(ParseLoop, RulesFarDownTheListRunAgainWhenTheirKindGains) {
    // Rules that read every kind ahead of a chain 0 -> 1 -> 2, so that the
    // chain's rules stand in the first, the second or a later word of 64
    // rules: each pass reaches them wherever they stand.
    for (const std::size_t ahead : {std::size_t{0}, std::size_t{62}, std::size_t{63}, std::size_t{64}, std::size_t{130}}) {
        SCOPED_TRACE(ahead);
        RuleSetBuilder b(kDetailed, {});
        std::vector<int> calls(ahead, 0);
        ASSERT_TRUE(
            b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
        for (std::size_t k = 0; k < ahead; ++k) {
            b.add_rule(std::make_unique<CountingRule>(b.intern_rule_name("every kind " + std::to_string(k)),
                                                      ParsingStatus::Continue, calls[k]),
                       RuleSetBuilder::List::Composition);
        }
        ASSERT_TRUE(b.rule("1 from 0").integer(pred::integer_between(0, 0)).produce(plus_one));
        ASSERT_TRUE(b.rule("2 from 1").integer(pred::integer_between(1, 1)).produce(plus_one));
        auto stash = apply_rules(std::move(b).build(), "x");
        ASSERT_TRUE(stash);
        EXPECT_EQ(count_value(*stash, 1), 1u);
        EXPECT_EQ(count_value(*stash, 2), 1u);
        // Three passes: the second and the third follow a pass that gained
        // integers, which a rule of every kind reads.
        EXPECT_EQ(std::ranges::count(calls, 3), static_cast<std::ptrdiff_t>(ahead));
    }
}

// A predicate of plain state with no comparison of its own, which counts
// its tests.
struct CountingAtLeast {
    std::int64_t lo;
    std::int64_t* tests;
    bool operator()(const IntegerValue& v) const {
        ++*tests;
        return v.value >= lo;
    }
};

TEST(ParseLoop, FiltersWhosePlainPredicatesHoldEqualBytesTestEachValueOnce) {
    std::int64_t tests = 0;
    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("digit").text(R"(\d)").produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
        return integer(m.whole()[0] - '0');
    }));
    const auto ordinal_plus = [](std::int64_t base) {
        return [base](const FilterMatch<IntegerValue>& n) -> GrammarResult<Dimension> {
            return Dimension(OrdinalNumber{.value = base + n->value});
        };
    };
    ASSERT_TRUE(b.rule("a").integer(CountingAtLeast{5, &tests}).produce(ordinal_plus(100)));
    ASSERT_TRUE(b.rule("b").integer(CountingAtLeast{5, &tests}).produce(ordinal_plus(200)));
    ASSERT_TRUE(b.rule("c").integer(CountingAtLeast{7, &tests}).produce(ordinal_plus(300)));
    const RuleSet set = std::move(b).build();
    auto stash = apply_rules(set, "3 5 8");
    ASSERT_TRUE(stash);
    std::multiset<std::int64_t> ordinals;
    for (const auto& x : stash->values()) {
        if (const auto* o = x.value.get_if<OrdinalNumber>()) ordinals.insert(o->value);
    }
    // "a" and "b" read one list of the values at least 5; "c", whose bound
    // differs, keeps its own.
    EXPECT_EQ(ordinals, (std::multiset<std::int64_t>{105, 108, 205, 208, 308}));
    EXPECT_EQ(tests, 6);
}

TEST(ParseLoop, LongListsThatGrowBetweenPassesOfferEveryAdjacentPairOnce) {
    // Twenty words give twenty 0s; each of passes 1 to 3 adds the next
    // integer over every word, so the lists of "pair" are long enough to be
    // walked by start and grow in every pass. Every two neighbouring words
    // hold each of the 4 x 4 combinations of values exactly once.
    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    ASSERT_TRUE(b.rule("1 from 0").integer(pred::integer_between(0, 0)).produce(plus_one));
    ASSERT_TRUE(b.rule("2 from 1").integer(pred::integer_between(1, 1)).produce(plus_one));
    ASSERT_TRUE(b.rule("3 from 2").integer(pred::integer_between(2, 2)).produce(plus_one));
    ASSERT_TRUE(b.rule("pair")
                    .integer(pred::integer_between(0, 3))
                    .integer(pred::integer_between(0, 3))
                    .produce([](const FilterMatch<IntegerValue>& a,
                                const FilterMatch<IntegerValue>& c) -> GrammarResult<Dimension> {
                        return Dimension(OrdinalNumber{.value = a->value * 10 + c->value});
                    }));
    const std::size_t n = 20;
    auto stash = apply_rules(std::move(b).build(), words(n));
    ASSERT_TRUE(stash);
    std::map<std::int64_t, std::set<std::uint32_t>> starts_by_pair;
    std::size_t pairs = 0;
    for (const auto& v : stash->values()) {
        const auto* o = v.value.get_if<OrdinalNumber>();
        if (o == nullptr) continue;
        ++pairs;
        starts_by_pair[o->value].insert(v.root_node->byte_range.start);
        EXPECT_EQ(v.root_node->byte_range.size(), 3u);
    }
    EXPECT_EQ(pairs, 16u * (n - 1));
    for (std::int64_t a = 0; a < 4; ++a) {
        for (std::int64_t c = 0; c < 4; ++c) EXPECT_EQ(starts_by_pair[a * 10 + c].size(), n - 1) << a << c;
    }
}

// Matches are adjacent across any white space of the sentence, of one byte
// or of several, and across nothing else; a run of three needs both gaps.
// A text after a filter is looked for once a value of the filter is
// followed by a byte its matches start with: a "y" elsewhere in the sentence
// does not make the rule search, and a value of a later pass that a "y"
// follows still makes its run.
TEST(ParseLoop, ATextAfterAFilterIsFoundOnceAValueEndsBeforeIt) {
    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("digit").text(R"(\d)").produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
        return integer(m.whole()[0] - '0');
    }));
    ASSERT_TRUE(b.rule("<n> z").integer().text("z").produce(
        [](const FilterMatch<IntegerValue>& n, const RegexMatch&) -> GrammarResult<Dimension> {
            return integer(n->value + 100);
        }));
    ASSERT_TRUE(b.rule("<n> y").integer().text("y").produce(
        [](const FilterMatch<IntegerValue>& n, const RegexMatch&) -> GrammarResult<Dimension> {
            return Dimension(OrdinalNumber{.value = n->value});
        }));
    const RuleSet set = std::move(b).build();
    struct Case {
        std::string_view sentence;
        std::vector<std::int64_t> before_y;
    };
    const Case cases[] = {
        {"y 5 6 y", {6}},
        {"y 5 6 z y", {106}},
        {"y 5 6 z", {}},
        {"5 y 6 z y y", {5, 106}},
    };
    for (const Case& c : cases) {
        auto stash = apply_rules(set, c.sentence);
        ASSERT_TRUE(stash) << c.sentence;
        std::vector<std::int64_t> before_y;
        for (const auto& v : stash->values()) {
            if (const auto* o = v.value.get_if<OrdinalNumber>()) before_y.push_back(o->value);
        }
        std::sort(before_y.begin(), before_y.end());
        EXPECT_EQ(before_y, c.before_y) << c.sentence;
    }
}

TEST(ParseLoop, RunsJoinAcrossWhiteSpaceOnly) {
    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    ASSERT_TRUE(b.rule("0 then x")
                    .integer()
                    .text("x")
                    .produce([](const FilterMatch<IntegerValue>&, const RegexMatch&) -> GrammarResult<Dimension> {
                        return Dimension(OrdinalNumber{.value = 2});
                    }));
    ASSERT_TRUE(b.rule("three 0s")
                    .integer()
                    .integer()
                    .integer()
                    .produce([](const FilterMatch<IntegerValue>&, const FilterMatch<IntegerValue>&,
                                const FilterMatch<IntegerValue>&) -> GrammarResult<Dimension> {
                        return Dimension(OrdinalNumber{.value = 3});
                    }));
    const RuleSet set = std::move(b).build();
    struct Case {
        std::string_view sentence;
        std::size_t pairs;
        std::size_t triples;
    };
    const Case cases[] = {
        {"x x x", 2, 1},
        {"x\u3000x\u00a0 \u2003x", 2, 1},
        {"x\t\n x, x", 1, 0},
        {"x\u00b7x x", 1, 0},
        {"x  x\u00b7 x", 1, 0},
    };
    for (const Case& c : cases) {
        auto stash = apply_rules(set, c.sentence);
        ASSERT_TRUE(stash) << c.sentence;
        std::size_t pairs = 0;
        std::size_t triples = 0;
        for (const auto& v : stash->values()) {
            if (const auto* o = v.value.get_if<OrdinalNumber>()) (o->value == 2 ? pairs : triples) += 1;
        }
        EXPECT_EQ(pairs, c.pairs) << c.sentence;
        EXPECT_EQ(triples, c.triples) << c.sentence;
    }
}

// Number words written as one ("tenone", 11) are composed of pieces that
// match inside the word. No value but a number takes such a piece: a
// percentage of "ten" cut out of "tenone" is no value said, one of the
// whole number is, and so is one of a piece at a word's edge or of a piece
// in a script written without spaces.
TEST(ParseLoop, OnlyANumberTakesANumberReadOutOfAWord) {
    RuleSetBuilder b(kNoCheck, {});
    ASSERT_TRUE(b.rule("ten").text("ten|十").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(10); }));
    ASSERT_TRUE(b.rule("one").text("one|一").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(1); }));
    ASSERT_TRUE(b.rule("ten one")
                    .integer(pred::integer_between(10, 10))
                    .integer(pred::integer_between(1, 1))
                    .produce([](const FilterMatch<IntegerValue>& a, const FilterMatch<IntegerValue>& c)
                                 -> GrammarResult<Dimension> { return integer(a->value + c->value); }));
    ASSERT_TRUE(b.rule("<n> pct").integer().text("pct|％").produce(
        [](const FilterMatch<IntegerValue>& n, const RegexMatch&) -> GrammarResult<Dimension> {
            return Dimension(Percentage{static_cast<double>(n->value)});
        }));
    const RuleSet set = std::move(b).build();
    struct Case {
        std::string_view sentence;
        std::vector<double> percentages;
    };
    const Case cases[] = {
        {"tenone pct", {11.0}},
        {"ten one pct", {11.0, 1.0}},
        {"ten pct", {10.0}},
        {"xten pct", {}},
        {"十一％", {11.0, 1.0}},
    };
    for (const Case& c : cases) {
        auto stash = apply_rules(set, c.sentence);
        ASSERT_TRUE(stash) << c.sentence;
        std::vector<double> got;
        for (const auto& v : stash->values()) {
            if (const auto* p = v.value.get_if<Percentage>()) got.push_back(p->value);
        }
        std::ranges::sort(got, std::greater{});
        EXPECT_EQ(got, c.percentages) << c.sentence;
    }
}

// The runs a rule offers, as its production records them in `runs`: in a
// parse of the rule set `build(true)` makes, and outside a parse, applied
// alone to the values of the set `build(false)` makes (the same set without
// the rule, which comes first among its composition rules).
template <class Build>
void expect_runs_in_and_outside_a_parse(const Build& build, std::string_view sentence, std::vector<std::string>& runs,
                                        const std::vector<std::string>& expected) {
    runs.clear();
    auto in_parse = apply_rules(build(true), sentence);
    ASSERT_TRUE(in_parse);
    EXPECT_EQ(runs, expected) << "in a parse";
    runs.clear();
    const RuleSet with_rule = build(true);
    auto values = apply_rules(build(false), sentence);
    ASSERT_TRUE(values);
    auto outside = with_rule.composition_rules()[0]->apply(*values, sentence);
    ASSERT_TRUE(outside);
    EXPECT_EQ(runs, expected) << "outside a parse";
}

// A parse finds the values adjacent to a match through the stash's values
// by start: values that start anywhere in the gap after the match, pushed
// in another order than their starts, some refused by the filter, must be
// offered as a rule applied outside a parse offers them, in stash order.
TEST(ParseLoop, ValuesStartingInTheGapAreOfferedInStashOrder) {
    const BoundaryList no_check = {{BoundaryClass::NoCheck, BoundaryMode::ClassChange}};
    const auto digit_plus = [](std::int64_t add) {
        return [add](const RegexMatch& m) -> GrammarResult<Dimension> { return integer(m.whole().back() - '0' + add); };
    };
    std::vector<std::string> runs;
    const auto build = [&](bool with_pair) {
        RuleSetBuilder b(no_check, {});
        EXPECT_TRUE(b.rule("digit").text(R"(\d)").produce(digit_plus(0)));
        EXPECT_TRUE(b.rule("one space, digit").text(R"( \d)").produce(digit_plus(10)));
        EXPECT_TRUE(b.rule("two spaces, digit").text(R"(  \d)").produce(digit_plus(20)));
        const auto not_18 = [](const IntegerValue& v) { return v.value != 18; };
        if (with_pair) {
            EXPECT_TRUE(b.rule("pair").integer(not_18).integer(not_18).produce(
                [&runs](const FilterMatch<IntegerValue>& a, const FilterMatch<IntegerValue>& c) -> GrammarResult<Dimension> {
                    runs.push_back(std::to_string(a->value) + "-" + std::to_string(c->value));
                    return Dimension(OrdinalNumber{.value = 1});
                }));
        }
        return std::move(b).build();
    };
    // 7 [0,1), 8 [3,4), 9 [5,6), 18 [2,4), 19 [4,6), 28 [1,4): after 7 the
    // gap holds the starts of 28, 18 and 8, pushed as 8, 18, 28.
    const std::string sentence = "7  8 9";
    const std::vector<std::string> expected = {"7-8", "7-28", "8-9", "8-19", "28-9", "28-19"};

    expect_runs_in_and_outside_a_parse(build, sentence, runs, expected);
}

// A long first list is walked only up to the text matches that a value of
// the third pattern follows: every run of three must still be offered, in
// the order of a rule applied outside a parse.
TEST(ParseLoop, RunsOfThreeThroughAMiddleTextAreAllOffered) {
    const BoundaryList no_check = {{BoundaryClass::NoCheck, BoundaryMode::ClassChange}};
    std::vector<std::string> runs;
    const auto build = [&](bool with_run) {
        RuleSetBuilder b(no_check, {});
        EXPECT_TRUE(b.rule("digit").text(R"(\d)").produce(
            [](const RegexMatch& m) -> GrammarResult<Dimension> { return integer(m.whole()[0] - '0'); }));
        if (with_run) {
            EXPECT_TRUE(b.rule("<n> a|b <n>")
                            .integer()
                            .text("a|b")
                            .integer()
                            .produce([&runs](const FilterMatch<IntegerValue>& x, const RegexMatch& t,
                                             const FilterMatch<IntegerValue>& y) -> GrammarResult<Dimension> {
                                runs.push_back(std::to_string(x->value) + std::string(t.whole()) +
                                               std::to_string(y->value));
                                return Dimension(OrdinalNumber{.value = 1});
                            }));
        }
        return std::move(b).build();
    };
    // Nine digits; "b" after 9 and "a" at the end lead nowhere; "a" after 1
    // is followed across two kinds of white space.
    const std::string sentence = "1 a\u3000 2 3 b 4 5 a 6 7 8 9 b a";
    const std::vector<std::string> expected = {"1a2", "3b4", "5a6"};

    expect_runs_in_and_outside_a_parse(build, sentence, runs, expected);
}

TEST(ParseLoop, ANestedParseOfAnotherSentenceSeesItsOwnTextMatches) {
    // A production that parses a second sentence in the middle of a pass
    // must get that sentence's matches, and the outer parse its own after.
    RuleSetBuilder inner_builder(kDetailed, {});
    ASSERT_TRUE(inner_builder.rule("x").text("x").produce(
        [](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    ASSERT_TRUE(inner_builder.rule("x after 0")
                    .integer(pred::integer_between(0, 0))
                    .text("x")
                    .produce([](const FilterMatch<IntegerValue>&, const RegexMatch&) -> GrammarResult<Dimension> {
                        return integer(7);
                    }));
    const RuleSet inner = std::move(inner_builder).build();

    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    ASSERT_TRUE(b.rule("nested")
                    .integer(pred::integer_between(0, 0))
                    .text("x")
                    .produce([&](const FilterMatch<IntegerValue>&, const RegexMatch&) -> GrammarResult<Dimension> {
                        auto s = apply_rules(inner, "x x x x");
                        if (!s) return std::unexpected(std::move(s).error());
                        return integer(static_cast<std::int64_t>(10 + count_value(*s, 7)));
                    }));
    ASSERT_TRUE(b.rule("after nested")
                    .integer(pred::integer_between(13, 13))
                    .text("x")
                    .produce([](const FilterMatch<IntegerValue>&, const RegexMatch&) -> GrammarResult<Dimension> {
                        return integer(20);
                    }));
    auto stash = apply_rules(std::move(b).build(), "x x x");
    ASSERT_TRUE(stash);
    // The inner parse finds three "0 x" pairs, so each outer "0 x" pair
    // makes 13; only the first 13 is followed by an "x".
    EXPECT_EQ(count_value(*stash, 13), 2u);
    EXPECT_EQ(count_value(*stash, 20), 1u);
    EXPECT_EQ(stash->size(), 6u);
}

// Text patterns are searched only where the sentence holds one of the texts
// their matches need, found by one scan of the sentence per parse: a match
// after an earlier one, at the very end, of one byte or of a character of
// several bytes must still be found.
TEST(ParseLoop, TextPatternsFindEveryMatchWhereTheirTextsStand) {
    struct Case {
        const char* re;
        const char* sentence;
        std::vector<std::int64_t> starts;
    };
    const Case cases[] = {
        {"ab", "ab x ab", {0, 5}},
        {"ab", "x ab", {2}},
        {"ab", "x a b", {}},
        {"é", "café é", {6}},
        {",", "3,5 and 4,", {1, 9}},
        {"[oi]n", "go on in", {3, 6}},
        {"(?:the |this )?next", "the nex this next", {8}},
        {R"(\d+ ?(?:am|pm))", "at 7 pm or 9am", {3, 11}},
        {"(?:a|b)c", "xc bc", {3}},
        // Lists of fixed texts, searched from the first required text found
        // less the room a longer listed text needs before it.
        {"(?:ala|la)x?", "x ala", {2}},
        {"(?:x|ab)c", "abc xc", {0, 4}},
        {"(?:月曜|火)日", "の月曜日 火日", {3, 13}},
        {"el|la", "ella el la", {5, 8}},
        {"el|la", "el xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx la el", {0, 74, 77}},
    };
    for (const auto& c : cases) {
        RuleSetBuilder b(kDetailed, {});
        ASSERT_TRUE(b.rule("start").text(c.re).produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
            return integer(m.byte_range.start);
        }));
        // The same expression in a composition rule, searched once per parse.
        ASSERT_TRUE(b.rule("start + 100")
                        .integer(pred::integer_between(0, 99))
                        .text(c.re)
                        .produce([](const FilterMatch<IntegerValue>&, const RegexMatch& m) -> GrammarResult<Dimension> {
                            return integer(100 + m.byte_range.start);
                        }));
        auto stash = apply_rules(std::move(b).build(), c.sentence);
        ASSERT_TRUE(stash);
        std::vector<std::int64_t> starts;
        for (const auto& v : stash->values()) {
            if (v.value.integer()->value < 100) starts.push_back(v.value.integer()->value);
        }
        EXPECT_EQ(starts, c.starts) << c.re << " in " << c.sentence;
    }
}

TEST(ParseLoop, AnExpressionCompiledDuringAParseStillFindsItsText) {
    // Its text was numbered after the parse scanned the sentence.
    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    ASSERT_TRUE(b.rule("late")
                    .integer(pred::integer_between(0, 0))
                    .produce([](const FilterMatch<IntegerValue>&, std::string_view sentence) -> GrammarResult<Dimension> {
                        auto re = Regex::compile("zqv(?:late)?");
                        if (!re) return std::unexpected(std::move(re).error());
                        const auto m = re->find(sentence);
                        return integer(m ? 1000 + (*m)[0]->start : 999);
                    }));
    auto stash = apply_rules(std::move(b).build(), "x zqvlate");
    ASSERT_TRUE(stash);
    EXPECT_EQ(count_value(*stash, 1002), 1u);
}

TEST(ParseLoop, AnErrorOfALaterTerminalRuleFailsTheParse) {
    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("x").text("x").produce([](const RegexMatch&) -> GrammarResult<Dimension> { return integer(0); }));
    ASSERT_TRUE(b.rule("y").text("y").produce(
        [](const RegexMatch&) -> GrammarResult<Dimension> { return std::unexpected(message_error("no y")); }));
    const RuleSet set = std::move(b).build();
    auto failed = apply_rules(set, "x y");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "no y");
    EXPECT_TRUE(apply_rules(set, "x x"));
}

TEST(ParseLoop, SameSentenceSameStashAndInvalidTextIsAnError) {
    const RuleSet set = staged_grammar();
    auto a = apply_rules(set, "x x x");
    auto b = apply_rules(set, "x x x");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->size(), b->size());
    for (std::size_t i = 0; i < a->size(); ++i) {
        EXPECT_EQ(a->at(i).root_node->byte_range, b->at(i).root_node->byte_range);
        EXPECT_EQ(a->at(i).value.integer()->value, b->at(i).value.integer()->value);
    }
    EXPECT_FALSE(apply_rules(set, "x \xFF"));
}

// A stash and its nodes may outlive the thread that made them and be freed
// on another one, while each thread keeps the room of what it freed for
// its next parses until it ends.
TEST(ParseLoop, StashesMadeAndFreedOnOtherThreadsKeepTheirValues) {
    const RuleSet set = staged_grammar();
    const auto summary = [](const Stash& s) {
        std::vector<std::pair<std::uint32_t, std::int64_t>> out;
        for (const auto& v : s.values()) out.emplace_back(v.root_node->byte_range.start, v.value.integer()->value);
        return out;
    };
    auto here = apply_rules(set, words(12));
    ASSERT_TRUE(here);
    const auto expected = summary(*here);
    ASSERT_EQ(expected.size(), 36u);
    std::optional<Stash> there;
    std::thread worker([&] {
        const Stash moved = std::move(*here);
        EXPECT_EQ(summary(moved), expected);
        for (int i = 0; i < 3; ++i) {
            auto made = apply_rules(set, words(12));
            ASSERT_TRUE(made);
            there = std::move(*made);
        }
    });
    worker.join();
    ASSERT_TRUE(there);
    EXPECT_EQ(summary(*there), expected);
    there.reset();
    auto again = apply_rules(set, words(12));
    ASSERT_TRUE(again);
    EXPECT_EQ(summary(*again), expected);
}

// The room of a long sentence's stash stays with the thread, but the next
// short sentence's table of values is sized by that sentence: clearing it
// costs what a sentence holds, not what the longest one before held. A
// parse keeps only the values of rules with a twin in its table; a question
// about any other rule enters every value first.
// The slots of the table once a question about a rule it left out has
// entered every value.
std::size_t every_value_entered(const Stash& stash) {
    static_cast<void>(stash.holds(Sym{~std::uint32_t{0} >> 1}, Children{}));
    return stash.table_slots();
}

TEST(ParseLoop, AShortSentenceAfterALongOneHasATableSizedByItself) {
    const RuleSet set = staged_grammar();
    std::size_t fresh_slots = 0;
    std::thread([&] {
        auto short_one = apply_rules(set, words(3));
        ASSERT_TRUE(short_one);
        fresh_slots = every_value_entered(*short_one);
    }).join();
    std::size_t long_slots = 0;
    std::size_t after_slots = 0;
    std::thread([&] {
        {
            auto long_one = apply_rules(set, words(5000));
            ASSERT_TRUE(long_one);
            long_slots = every_value_entered(*long_one);
        }
        auto short_one = apply_rules(set, words(3));
        ASSERT_TRUE(short_one);
        after_slots = every_value_entered(*short_one);
    }).join();
    ASSERT_GT(long_slots, 16 * fresh_slots);
    EXPECT_EQ(after_slots, fresh_slots);
}

}  // namespace
}  // namespace grammar
