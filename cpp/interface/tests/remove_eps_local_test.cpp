// Local epsilon removal: the worked patterns, and on random transducers the
// two promises: never larger, and every path keeps its labels and weight.

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "fst_support.hpp"

using namespace fst_test;
using vokra::fst::Fst;

namespace {

// Arcs are compared by position, so their order counts too; the first number of an expected entry,
// its origin, is not compared. On a size mismatch ASSERT_EQ leaves this helper, which keeps the
// loop inside both lists, but the calling test goes on.
void expect_arcs(const Fst& f, int state, const std::vector<A>& expected) {
    const auto got = f.arcs(state);
    ASSERT_EQ(got.size(), expected.size()) << "state " << state;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].ilabel, expected[i].ilabel) << "state " << state << " arc " << i;
        EXPECT_EQ(got[i].olabel, expected[i].olabel) << "state " << state << " arc " << i;
        EXPECT_FLOAT_EQ(got[i].weight, expected[i].weight) << "state " << state << " arc " << i;
        EXPECT_EQ(got[i].nextstate, expected[i].to) << "state " << state << " arc " << i;
    }
}

constexpr int x = 1, y = 2, z = 3, w = 4;

}  // namespace

TEST(RemoveEpsLocal, TransducerWithoutStartIsUntouched) {
    Fst f;
    f.add_state();
    f.add_state();
    f.add_arc(0, 0, 0, 1.0f, 1);
    f.set_final(1, 0.0f);
    ASSERT_TRUE(f.remove_eps_local());
    EXPECT_EQ(f.num_states(), 2);
    EXPECT_EQ(f.num_arcs(0), 1);
}

TEST(RemoveEpsLocal, OneWayInSeveralWaysOutSplitsTheWeight) {
    Fst f = make_fst(3, {{0, x, 0, 1.0f, 1}, {1, 0, y, 2.0f, 2}, {1, z, w, 5.0f, 2}}, {{2, 0.0f}});
    ASSERT_TRUE(f.remove_eps_local());
    ASSERT_EQ(f.num_states(), 3);
    // The x arc carries no output and the y arc no input, so they merge into x:y with 1 + 2 = 3.
    // The z arc cannot join, so the old arc stays for it and 3 moves forward: 1 becomes 4 and 5
    // becomes 2. The path still costs 6, and the smallest weight leaving state 1 is still 2.
    expect_arcs(f, 0, {{0, x, 0, 4.0f, 1}, {0, x, y, 3.0f, 2}});
    expect_arcs(f, 1, {{1, z, w, 2.0f, 2}});
    EXPECT_EQ(paths_of(f), (Paths{{{{x}, {y}}, 3.0f}, {{{x, z}, {w}}, 6.0f}}));
}

TEST(RemoveEpsLocal, EpsilonIntoFinalStateBecomesFinalWeight) {
    Fst f = make_fst(2, {{0, 0, 0, 1.0f, 1}}, {{1, 2.0f}});
    ASSERT_TRUE(f.remove_eps_local());
    // State 1 is dropped once its final weight has moved back over the arc: 1 + 2 = 3.
    ASSERT_EQ(f.num_states(), 1);
    EXPECT_EQ(f.num_arcs(0), 0);
    EXPECT_FLOAT_EQ(f.final_weight(0), 3.0f);
}

TEST(RemoveEpsLocal, WhenNothingIsKeptTheArcDisappears) {
    Fst f = make_fst(4, {{0, x, 0, 1.0f, 1}, {1, 0, y, 2.0f, 2}, {1, 0, z, 3.0f, 3}}, {{2, 0.0f}, {3, 0.0f}});
    // Both arcs leaving state 1 have an epsilon input, so each merges with the x arc, giving 1 + 2
    // = 3 and 1 + 3 = 4. State 1 then has no use: four states become three, three arcs two.
    ASSERT_TRUE(f.remove_eps_local());
    ASSERT_EQ(f.num_states(), 3);
    EXPECT_EQ(paths_of(f), (Paths{{{{x}, {y}}, 3.0f}, {{{x}, {z}}, 4.0f}}));
    EXPECT_EQ(total_arcs(f), 2);
}

TEST(RemoveEpsLocal, LeavesAloneWhatItCannotMerge) {
    const std::vector<std::pair<const char*, std::vector<A>>> cases = {
        // an epsilon self-loop is never merged
        {"self-loop", {{0, 0, 0, 1.0f, 0}, {0, x, x, 0.5f, 1}, {1, y, y, 0.0f, 2}}},
        // both labels carried on both sides
        {"labelled chain", {{0, x, y, 1.0f, 1}, {1, z, w, 2.0f, 2}}},
        // nothing of the next state can be combined: no weight changes
        {"no combination", {{0, x, y, 1.0f, 1}, {1, z, w, 2.0f, 2}, {1, w, z, 3.0f, 2}}},
    };
    for (const auto& [name, arcs] : cases) {
        SCOPED_TRACE(name);
        Fst f = make_fst(3, arcs, {{2, 0.0f}});
        // Taken before the call, which changes f in place.
        const Paths before = paths_of(f);
        ASSERT_TRUE(f.remove_eps_local());
        EXPECT_EQ(paths_of(f), before);
        EXPECT_EQ(total_arcs(f), static_cast<int>(arcs.size()));
    }
}

TEST(RemoveEpsLocal, RandomTransducersNeverGrowAndKeepEveryPath) {
    // The fixed seed lets a round number from a failure message be replayed with the same build.
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        const int n = 2 + static_cast<int>(rng() % 6);
        Fst f;
        for (int s = 0; s < n; ++s) f.add_state();
        f.set_start(0);
        const int arcs = 1 + static_cast<int>(rng() % 10);
        for (int i = 0; i < arcs; ++i) {
            const int from = static_cast<int>(rng() % (n - 1));
            // Arcs run from a lower to a higher state, so there are no cycles and the paths can be
            // listed. As from is at most n - 2, the modulus is at least 1; with n = 4 and from =
            // 1, to is 2 or 3.
            const int to = from + 1 + static_cast<int>(rng() % (n - 1 - from));
            f.add_arc(from, static_cast<int>(rng() % 3), static_cast<int>(rng() % 3),
                      static_cast<float>(rng() % 8) * 0.5f, to);
        }
        for (int s = 1; s < n; ++s)
            if (rng() % 3 == 0 || s == n - 1) f.set_final(s, static_cast<float>(rng() % 4) * 0.5f);
        const Paths before = paths_of(f);
        const int states = f.num_states();
        const int total = total_arcs(f);
        ASSERT_TRUE(f.remove_eps_local()) << "round " << round;
        EXPECT_LE(f.num_states(), states) << "round " << round;
        EXPECT_LE(total_arcs(f), total) << "round " << round;
        const Paths after = paths_of(f);
        // Equal sizes plus each old key being found also rule out new paths.
        ASSERT_EQ(after.size(), before.size()) << "round " << round;
        for (const auto& [key, weight] : before) {
            ASSERT_TRUE(after.contains(key)) << "round " << round;
            EXPECT_FLOAT_EQ(after.at(key), weight) << "round " << round;
        }
    }
}
