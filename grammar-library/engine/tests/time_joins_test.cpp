#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine_support.hpp"
#include "grammar/engine/parse.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/rule.hpp"
#include "grammar/engine/time_productions.hpp"

namespace grammar {
namespace {

using engine_test::kDetailed;
using produce::Text;
using produce::Time;

// How often the join's production ran.
struct Calls {
    int joins = 0;
};

// "monday" read by two rules (one value over one range through two trees),
// "tuesday", "nine" and "june", and the join of two adjacent times,
// counted: marked as reading the values and ranges alone, or not (as a
// production that reads the trees of its times is).
RuleSet joining_grammar(bool reading_values_only, const std::shared_ptr<Calls>& calls) {
    RuleSetBuilder b(kDetailed, {});
    const auto add = [](GrammarResult<void> r) { EXPECT_TRUE(r) << (r ? "" : r.error().display()); };
    const auto weekday = [](std::uint8_t d) { return [d](const Text&) { return as_time_value(make_day_of_week(d)); }; };
    add(b.rule("monday").text("monday").produce(weekday(kMonday)));
    add(b.rule("monday, a word of the week").text("mon(day)").produce(weekday(kMonday)));
    add(b.rule("tuesday").text("tuesday").produce(weekday(kTuesday)));
    add(b.rule("nine").text("nine").produce([](const Text&) { return as_time_value(make_hour(9, false)); }));
    add(b.rule("june").text("june").produce([](const Text&) { return as_time_value(make_month(6)); }));
    const auto counted = [calls](const Time& a, const Time& c) {
        ++calls->joins;
        return produce::intersect(a, c);
    };
    if (reading_values_only) {
        add(b.rule("intersect").time().time().produce(produce::reading_values_only(counted)));
    } else {
        add(b.rule("intersect").time().time().produce(counted));
    }
    return std::move(b).build();
}

// The stash as the selection reads it: each value in order, its rule, its
// range, its value and the trees under it.
std::string tree(const RuleSet& rules, const Node& n) {
    std::string s = std::string(rules.symbols().text(n.rule_sym)) + "[" + std::to_string(n.byte_range.start) + "," +
                    std::to_string(n.byte_range.end) + "]";
    if (n.children.empty()) return s;
    s += "(";
    for (const NodeRef& c : n.children) s += tree(rules, *c) + " ";
    return s + ")";
}

std::vector<std::string> stash_of(const RuleSet& rules, std::string_view sentence) {
    auto stash = apply_rules(rules, sentence);
    EXPECT_TRUE(stash) << (stash ? "" : stash.error().display());
    std::vector<std::string> out;
    if (!stash) return out;
    for (const ParsedNode& v : stash->values()) out.push_back(tree(rules, *v.root_node) + " " + debug_text(v.value));
    for (const Stash::Unfinished& u : stash->unfinished()) {
        out.push_back("unfinished " + std::to_string(u.read.start) + "," + std::to_string(u.read.end));
    }
    return out;
}

// Two readings of one phrase, each joined with the same time beside it,
// give the same join, which the parse drops as the first one's duplicate:
// a production that reads only values and ranges is asked once for each
// pair of readings alike, whether it joins them or refuses them, and the
// stash holds what it holds when every pair is asked, in the same order
// (the first of equal joins, and the joins of three times built on it).
TEST(TimeJoins, ReadingsAlikeAreJoinedOnceByAProductionOfValuesAlone) {
    struct Case {
        const char* sentence;
        // Joins asked of each production.
        int asked_of_every_pair;
        int asked_of_values_only;
    };
    const Case cases[] = {
        // Both readings of "monday" with "nine" (the second reading's join
        // is the first's), "nine june" (refused), then "monday nine" with
        // "june".
        {"monday nine june", 4, 3},
        // Both readings with "june" and with "nine", then "june" with
        // "monday nine" ("june monday" with "nine" is a rotation of it).
        {"june monday nine", 5, 3},
        // Both readings refused beside another weekday: asked once.
        {"monday tuesday", 2, 1},
        {"tuesday monday nine", 5, 3},
        // No reading alike: every pair is asked.
        {"tuesday nine june", 3, 3},
    };
    for (const Case& c : cases) {
        const auto every = std::make_shared<Calls>();
        const auto alone = std::make_shared<Calls>();
        const RuleSet unmarked = joining_grammar(false, every);
        const RuleSet marked = joining_grammar(true, alone);
        EXPECT_EQ(stash_of(marked, c.sentence), stash_of(unmarked, c.sentence)) << c.sentence;
        EXPECT_EQ(every->joins, c.asked_of_every_pair) << c.sentence;
        EXPECT_EQ(alone->joins, c.asked_of_values_only) << c.sentence;
    }
}

// The mark passes the production's sentence through, where it takes one.
TEST(TimeJoins, TheMarkKeepsWhatTheProductionTakes) {
    const auto with_sentence = produce::reading_values_only(
        [](const Time&, const Time&, std::string_view s) -> GrammarResult<Dimension> {
            return as_time_value(make_hour(static_cast<std::uint32_t>(s.size()), false));
        });
    static_assert(detail::reads_values_only<decltype(with_sentence)>);
    static_assert(detail::reads_values_only<produce::Intersect>);
    static_assert(!detail::reads_values_only<decltype([](const Time& a, const Time&) { return *a; })>);
    RuleSetBuilder b(kDetailed, {});
    ASSERT_TRUE(b.rule("nine").text("nine").produce([](const Text&) { return as_time_value(make_hour(9, false)); }));
    ASSERT_TRUE(b.rule("sized").time().time().produce(with_sentence));
    const RuleSet rules = std::move(b).build();
    auto stash = apply_rules(rules, "nine nine");
    ASSERT_TRUE(stash);
    bool sized = false;
    for (const ParsedNode& v : stash->values()) {
        if (rules.symbols().text(v.root_node->rule_sym) != "sized") continue;
        sized = true;
        EXPECT_EQ(debug_text(v.value), debug_text(Dimension(*make_hour(9, false))));
    }
    EXPECT_TRUE(sized);
}

}  // namespace
}  // namespace grammar
