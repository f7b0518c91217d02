#include <gtest/gtest.h>

#include "grammar/testing/calendar_fixture.hpp"
#include "grammar/walk_budget.hpp"
#include "grammar/walker.hpp"

namespace grammar {
namespace {

using testing::at;
using testing::first;

std::vector<Interval> days(int count) {
    std::vector<Interval> out;
    Moment m = at(TimeZone::utc(), "2024-01-01");
    for (int i = 0; i < count; ++i) {
        out.push_back(testing::interval(*moment_add_grains(m, i, Grain::Day), Grain::Day));
    }
    return out;
}

int day_of(const Interval& i) { return i.start.local().day; }

std::vector<int> day_numbers(Walker w) {
    std::vector<int> out;
    while (auto i = w.next()) out.push_back(day_of(*i));
    return out;
}

TEST(Walker, KindsCompose) {
    auto plus_day = [](const Interval& i) -> std::optional<Interval> {
        auto m = moment_add_grains(i.start, 1, Grain::Day);
        if (!m) return std::nullopt;
        return testing::interval(*m, Grain::Day);
    };
    Walker gen = Walker::generator(days(1)[0], plus_day);
    auto odd = [](const Interval& i) { return day_of(i) % 2 == 1; };
    auto below = [](int d) { return [d](const Interval& i) { return day_of(i) < d; }; };

    EXPECT_EQ(day_numbers(Walker::vector(days(3))), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(day_numbers(Walker(gen).take(3)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(day_numbers(Walker(gen).filter(odd).take(3)), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(day_numbers(Walker(gen).skip(2).take(2)), (std::vector<int>{3, 4}));
    EXPECT_EQ(day_numbers(Walker(gen).take_while(below(4))), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(day_numbers(Walker(gen).skip_while(below(4)).take(2)), (std::vector<int>{4, 5}));
    EXPECT_EQ(day_numbers(Walker(gen).take(2).chain(Walker::vector(days(2)))),
              (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(day_numbers(Walker(gen).take(3).map([&](const Interval& i) { return *plus_day(i); })),
              (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(day_numbers(Walker(gen).take(4).filter_map([&](const Interval& i) {
                  return odd(i) ? std::nullopt : plus_day(i);
              })),
              (std::vector<int>{3, 5}));
    // Each interval expands into itself and the next two days.
    EXPECT_EQ(day_numbers(Walker(gen).take(2).flat_map([&](const Interval& i) {
                  return Walker::generator(i, plus_day).take(3);
              })),
              (std::vector<int>{1, 2, 3, 2, 3, 4}));
    EXPECT_EQ(day_numbers(Walker::sequence([&](std::int64_t i) -> std::optional<Interval> {
                  if (i == 3) return std::nullopt;
                  return days(5)[static_cast<std::size_t>(i) * 2];
              })),
              (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(day_numbers(Walker{}).empty());
}

TEST(Walker, ClonesCopyTheStateAndShareTheFunctions) {
    int calls = 0;
    Walker w = Walker::vector(days(4)).map([&calls](const Interval& i) {
        ++calls;
        return i;
    });
    ASSERT_EQ(day_of(*w.next()), 4);
    Walker copy = w;
    EXPECT_EQ(day_numbers(std::move(copy)), (std::vector<int>{3, 2, 1}));
    // The original did not move on when its copy did.
    EXPECT_EQ(day_numbers(std::move(w)), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(calls, 7);
    // A skip that was half consumed keeps its progress in the copy.
    Walker skipping = Walker::vector(days(5)).skip(1);
    EXPECT_EQ(day_of(*skipping.next()), 4);
    Walker skip_copy = skipping;
    EXPECT_EQ(day_of(*skip_copy.next()), 3);
    EXPECT_EQ(day_of(*skipping.nth(1)), 2);
}

// A walk that never yields: the same day again and again, none kept.
Walker endless_search() {
    const Interval day = days(1)[0];
    return Walker::sequence([day](std::int64_t) { return std::optional<Interval>(day); })
        .filter([](const Interval&) { return false; });
}

TEST(WalkBudget, EndsEveryWalkOnceItsStepsAreSpentAndSaysSo) {
    // Without a budget the search above would never end.
    {
        WalkBudget budget(1000);
        EXPECT_FALSE(endless_search().next());
        EXPECT_TRUE(budget.exhausted());
        EXPECT_EQ(budget.steps_used(), 1000u);
        // Spent means spent: later walks under it end at once.
        EXPECT_FALSE(Walker(Walker::generator(days(1)[0], [](const Interval& i) {
                         return std::optional<Interval>(i);
                     })).next());
    }
    // A walk that fits is untouched, and the budget is gone with its scope.
    {
        WalkBudget budget(3);
        EXPECT_EQ(day_numbers(Walker::generator(days(1)[0], [](const Interval&) {
                      return std::optional<Interval>{};
                  })),
                  (std::vector<int>{1}));
        EXPECT_FALSE(budget.exhausted());
        EXPECT_EQ(budget.steps_used(), 1u);
    }
    EXPECT_EQ(day_numbers(Walker::sequence([](std::int64_t i) -> std::optional<Interval> {
                  if (i == 5000) return std::nullopt;
                  return days(1)[0];
              }).take(4)),
              (std::vector<int>{1, 1, 1, 1}));
}

TEST(WalkBudget, NestedBudgetsEachBoundTheirOwnWalks) {
    WalkBudget sentence(1500);
    {
        WalkBudget one(1000);
        EXPECT_FALSE(endless_search().next());
        EXPECT_TRUE(one.exhausted());
    }
    EXPECT_FALSE(sentence.exhausted());
    EXPECT_EQ(sentence.steps_used(), 1000u);
    {
        // The outer budget runs out first: the inner one is marked too, so
        // its owner knows its walk was cut short.
        WalkBudget two(1000);
        EXPECT_FALSE(endless_search().next());
        EXPECT_TRUE(two.exhausted());
        EXPECT_EQ(two.steps_used(), 500u);
    }
    EXPECT_TRUE(sentence.exhausted());
}

// Many steps spent at once leave every budget as one step at a time would:
// the same steps left, the same budgets marked, the same answer.
TEST(WalkBudget, StepsSpentAtOnceCountAsSpentOneByOne) {
    struct Case {
        const char* what;
        std::uint64_t outer, inner, already, steps;
    };
    const Case cases[] = {
        {"none", 10, 5, 0, 0},
        {"within both", 10, 5, 1, 3},
        {"the inner budget's last step", 10, 5, 0, 5},
        {"one past the inner budget", 10, 5, 0, 6},
        {"the outer budget runs out first", 4, 50, 1, 9},
        {"both already spent", 3, 3, 3, 1},
    };
    struct State {
        bool spent, outer_exhausted, inner_exhausted;
        std::uint64_t outer_used, inner_used;
        bool operator==(const State&) const = default;
    };
    const auto run = [](const Case& c, bool at_once) {
        WalkBudget outer(c.outer);
        WalkBudget inner(c.inner);
        for (std::uint64_t i = 0; i < c.already; ++i) WalkBudget::spend();
        bool spent = true;
        if (at_once) {
            spent = WalkBudget::spend(c.steps);
        } else {
            for (std::uint64_t i = 0; i < c.steps; ++i) spent = WalkBudget::spend() && spent;
        }
        return State{spent, outer.exhausted(), inner.exhausted(), outer.steps_used(), inner.steps_used()};
    };
    for (const Case& c : cases) EXPECT_EQ(run(c, true), run(c, false)) << c.what;
    // Without a budget every step is allowed.
    EXPECT_TRUE(WalkBudget::spend(1'000'000));
}

}  // namespace
}  // namespace grammar
