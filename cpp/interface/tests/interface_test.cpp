// The C interface through the owning wrappers: structure, iterators, the
// algorithms and symbol tables.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fst_support.hpp"
#include "vokra/fst/fst.hpp"
#include "vokra/fst/interface.h"

using namespace fst_test;
using vokra::fst::ArcIteratorPtr;
using vokra::fst::ArcPtr;
using vokra::fst::Fst;
using vokra::fst::MutableArcIteratorPtr;
using vokra::fst::StateIteratorPtr;
using vokra::fst::StringPtr;

namespace {

// The tropical weight of a state that is not final: no finite cost ends a path there.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The label pairs of a state's arcs in stored order, for tests where order matters and a set of
// paths would hide it.
std::vector<std::pair<int, int>> labels(const Fst& f, int state) {
    std::vector<std::pair<int, int>> out;
    for (const ArcRecord& a : f.arcs(state)) out.emplace_back(a.ilabel, a.olabel);
    return out;
}

}  // namespace

// With no states there is no start either, which the interface reports as -1. The algorithms must
// succeed on this input and add nothing.
TEST(FstInterface, EmptyTransducerIsLeftAloneByEveryAlgorithm) {
    Fst f;
    EXPECT_EQ(f.num_states(), 0);
    EXPECT_EQ(f.start(), -1);
    ASSERT_TRUE(f.optimize());
    ASSERT_TRUE(f.rm_epsilon());
    ASSERT_TRUE(f.remove_eps_local());
    EXPECT_EQ(f.num_states(), 0);
    EXPECT_EQ(f.start(), -1);
    const StateIteratorPtr it(fst_state_iterator_new(f.handle()));
    EXPECT_TRUE(fst_state_iterator_done(it.get()));
}

// Checks the basic accessors, then what iterators and arc handles hold on to when the transducer
// or the arc changes.
TEST(FstInterface, StatesFinalWeightsAndIterators) {
    Fst f;
    EXPECT_EQ(f.add_state(), 0);
    EXPECT_EQ(f.add_state(), 1);
    EXPECT_EQ(f.final_weight(1), kInf);
    EXPECT_FALSE(f.is_final(1));
    // The tropical one is 0.0, a final state at no extra cost, as opposed to the infinity of a
    // state that is not final.
    f.set_final(1, tropical_weight_one());
    EXPECT_EQ(f.final_weight(1), 0.0f);
    EXPECT_TRUE(f.is_final(1));

    const ArcIteratorPtr none(fst_arc_iterator_new(f.handle(), 1));
    EXPECT_TRUE(fst_arc_iterator_done(none.get()));

    // A state iterator covers the states that existed when it was made.
    const StateIteratorPtr states(fst_state_iterator_new(f.handle()));
    // Added after the iterator was made, so it must not be visited. It is also the state 2 that
    // the arc below points to.
    f.add_state();
    std::vector<int> seen;
    for (; !fst_state_iterator_done(states.get()); fst_state_iterator_next(states.get()))
        seen.push_back(fst_state_iterator_value(states.get()));
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));

    const ArcPtr arc(fst_arc_new(3, 4, 1, 0.5f));
    // The setters return the arc they were given, so calls can be nested. The inner one runs
    // first: next state 2, then input label 7, while the output label stays 4.
    EXPECT_EQ(fst_arc_nextstate(fst_arc_set_ilabel(fst_arc_set_nextstate(arc.get(), 2), 7)), 2);
    EXPECT_EQ(fst_arc_weight(fst_arc_set_weight(arc.get(), 1.5f)), 1.5f);
    fst_add_arc(f.handle(), 0, arc.get());
    // The same handle is added twice and still belongs to this test: the transducer stores arcs of
    // its own, so the count is 2.
    fst_add_arc(f.handle(), 0, arc.get());
    EXPECT_EQ(f.num_arcs(0), 2);
    const ArcIteratorPtr arcs(fst_arc_iterator_new(f.handle(), 0));
    // The value is an arc handle that the caller must release, apart from the iterator's own.
    const ArcPtr first(fst_arc_iterator_value(arcs.get()));
    EXPECT_EQ(fst_arc_ilabel(first.get()), 7);
    EXPECT_EQ(fst_arc_olabel(first.get()), 4);
    EXPECT_EQ(fst_arc_nextstate(first.get()), 2);
}

// Changes labels behind the back of a sorted transducer and checks that the algorithms afterwards
// still see what it now contains.
TEST(FstInterface, MutableArcIteratorReplacesArcsAndKeepsProperties) {
    Fst f = make_fst(2, {{0, 1, 1, 0.0f, 1}, {0, 2, 2, 0.0f, 1}}, {{1, 0.0f}});
    ASSERT_TRUE(f.arc_sort(true));
    {
        // The inner scope releases the iterator before optimize() rebuilds the states it points
        // into.
        const MutableArcIteratorPtr it(fst_mutable_arc_iterator_new(f.handle(), 0));
        int visited = 0;
        for (; !fst_mutable_arc_iterator_done(it.get()); fst_mutable_arc_iterator_next(it.get())) {
            const ArcPtr arc(fst_mutable_arc_iterator_value(it.get()));
            fst_arc_set_ilabel(arc.get(), 0);  // an epsilon where there was none
            // Changing the arc handle alone does not reach the transducer; set_value stores it at
            // the iterator's position.
            fst_mutable_arc_iterator_set_value(it.get(), arc.get());
            ++visited;
        }
        EXPECT_EQ(visited, 2);
    }
    EXPECT_EQ(labels(f, 0), (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}}));
    // The epsilon is seen by epsilon removal, which only runs on known epsilons.
    ASSERT_TRUE(f.optimize());
    // Both arcs now read nothing, but they write 1 and 2, so they remain two different paths.
    EXPECT_EQ(paths_of(f).size(), 2u);
}

// Arcs with equal labels on the sorted side must keep the order in which they were added.
TEST(FstInterface, ArcSortIsStable) {
    struct Case {
        bool by_input;
        std::vector<std::pair<int, int>> before;
        std::vector<std::pair<int, int>> after;
    };
    // In the first case 5:10 stays ahead of 5:12. The second has equal inputs throughout and must
    // not change at all. The third sorts by output, so 3:5 stays before 1:5 although its input is
    // larger.
    const std::vector<Case> cases = {
        {true, {{5, 10}, {3, 11}, {5, 12}, {1, 13}}, {{1, 13}, {3, 11}, {5, 10}, {5, 12}}},
        {true, {{2, 9}, {2, 1}, {2, 5}}, {{2, 9}, {2, 1}, {2, 5}}},
        {false, {{4, 7}, {3, 5}, {2, 7}, {1, 5}}, {{3, 5}, {1, 5}, {4, 7}, {2, 7}}},
    };
    for (const Case& c : cases) {
        Fst f;
        f.add_state();
        f.set_start(0);
        f.set_final(0, 0.0f);
        // Every arc is a loop on the one state, which is enough here since only the order of the
        // arcs is compared.
        for (const auto& [i, o] : c.before) f.add_arc(0, i, o, 0.0f, 0);
        ASSERT_TRUE(f.arc_sort(c.by_input));
        EXPECT_EQ(labels(f, 0), c.after) << "by_input " << c.by_input;
    }
}

// With the arc 4:7, projecting onto the output must give 7:7 and onto the input 4:4.
TEST(FstInterface, ProjectCopiesOneSideOntoTheOther) {
    for (const bool to_output : {true, false}) {
        Fst f = make_fst(2, {{0, 4, 7, 0.0f, 1}}, {{1, 0.0f}});
        ASSERT_TRUE(f.project(to_output));
        const int l = to_output ? 7 : 4;
        EXPECT_EQ(labels(f, 0), (std::vector<std::pair<int, int>>{{l, l}}));
    }
}

TEST(FstInterface, ShortestPathGivesAtMostTheSuccessfulPaths) {
    // The cheapest arc, 0.5, leads to state 2, which is not final and has no way out. It must not
    // count as a path.
    Fst two = make_fst(3, {{0, 1, 1, 1.0f, 1}, {0, 2, 2, 3.0f, 1}, {0, 3, 3, 0.5f, 2}}, {{1, 0.0f}});
    // Three paths are asked for and only two succeed, at 1.0 and 3.0. The result holds those two,
    // with no filler and no error.
    auto best = two.shortest_path(3, false);
    ASSERT_TRUE(best);
    const Paths expected = {{{{1}, {1}}, 1.0f}, {{{2}, {2}}, 3.0f}};
    EXPECT_EQ(paths_of(*best), expected);

    auto one = two.shortest_path(1, false);
    ASSERT_TRUE(one);
    EXPECT_EQ(paths_of(*one), (Paths{{{{1}, {1}}, 1.0f}}));

    // Without a final state no path succeeds, and the result is an empty transducer rather than a
    // failure.
    Fst none = make_fst(2, {{0, 1, 1, 1.0f, 1}}, {});
    auto empty = none.shortest_path(3, false);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->num_states(), 0);
}

TEST(FstInterface, ComposeConcatAndEpsilonRemovalKeepPaths) {
    // a:x then x:p, b:y then y:q; composition maps a->p and b->q.
    Fst first = make_fst(2, {{0, 1, 10, 1.0f, 1}, {0, 2, 11, 2.0f, 1}}, {{1, 0.0f}});
    Fst second = make_fst(2, {{0, 11, 21, 0.5f, 1}, {0, 10, 20, 0.25f, 1}}, {{1, 1.0f}});
    // The arcs of the second operand were added as 11, 10. Sorting by input lets composition look
    // up the output labels of the first.
    ASSERT_TRUE(second.arc_sort(true));
    auto composed = Fst::compose(first, second);
    ASSERT_TRUE(composed);
    // Weights add up along the matched arcs and the final weight: 1+0.25+1 = 2.25 through label 10
    // and 2+0.5+1 = 3.5 through label 11.
    EXPECT_EQ(paths_of(*composed), (Paths{{{{1}, {20}}, 2.25f}, {{{2}, {21}}, 3.5f}}));

    // Neither side sorted: OpenFst flags the result, which must not pass as success.
    Fst unsorted = make_fst(2, {{0, 11, 21, 0.5f, 1}, {0, 10, 20, 0.25f, 1}}, {{1, 1.0f}});
    Fst first_unsorted = make_fst(2, {{0, 1, 11, 1.0f, 1}, {0, 2, 10, 2.0f, 1}}, {{1, 0.0f}});
    auto failed = Fst::compose(first_unsorted, unsorted);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind(), vokra::fst::FstErrorKind::Operation);

    Fst tail = make_fst(2, {{0, 3, 3, 1.0f, 1}}, {{1, 0.5f}});
    // Concatenation changes the first operand in place. Its weights grow by the arc and final
    // weight of the tail: 1+1+0.5 = 2.5 and 2+1+0.5 = 3.5.
    ASSERT_TRUE(first.concat(tail));
    EXPECT_EQ(paths_of(first), (Paths{{{{1, 3}, {10, 3}}, 2.5f}, {{{2, 3}, {11, 3}}, 3.5f}}));
    EXPECT_EQ(tail.num_states(), 2);  // the second operand is only read

    // Concatenation joins the two parts with epsilon arcs. After removal no arc may have both
    // labels 0, and the paths must be those from before.
    ASSERT_TRUE(first.rm_epsilon());
    for (int s = 0; s < first.num_states(); ++s)
        for (const ArcRecord& a : first.arcs(s)) EXPECT_FALSE(a.ilabel == 0 && a.olabel == 0);
    EXPECT_EQ(paths_of(first), (Paths{{{{1, 3}, {10, 3}}, 2.5f}, {{{2, 3}, {11, 3}}, 3.5f}}));
}

// Optimises three kinds of transducer and compares states, determinism and the best weight of each
// path before and after.
TEST(FstInterface, OptimizeDeterminisesAndMinimisesWithoutChangingPaths) {
    struct Case {
        const char* name;
        Fst fst;
        // Switches the determinism check on. With weights encoded into the labels, arcs with the
        // same input but different weights may stay side by side.
        bool deterministic;  // weights not encoded into the labels
    };
    std::vector<Case> cases;
    // An acceptor with two ways to read "1 2" and one to read "1 3".
    cases.push_back({"acceptor",
                     make_fst(5, {{0, 1, 1, 1.0f, 1}, {0, 1, 1, 2.0f, 2}, {1, 2, 2, 1.0f, 3}, {2, 2, 2, 0.0f, 3},
                                  {2, 3, 3, 1.0f, 4}},
                              {{3, 0.0f}, {4, 0.5f}}),
                     true});
    // A transducer with an epsilon arc and duplicate arcs.
    cases.push_back({"transducer",
                     make_fst(4, {{0, 1, 5, 1.0f, 1}, {0, 1, 5, 1.5f, 1}, {1, 0, 6, 0.5f, 2}, {2, 2, 7, 0.0f, 3},
                                  {0, 2, 8, 4.0f, 3}},
                              {{3, 0.0f}}),
                     true});
    // A weighted cycle: nothing is known about it, so labels and weights are
    // encoded and arcs that differ in weight stay apart.
    cases.push_back({"weighted cycle",
                     make_fst(3, {{0, 1, 1, 1.0f, 1}, {1, 2, 3, 0.5f, 0}, {0, 1, 1, 2.0f, 2}}, {{1, 0.0f}, {2, 3.0f}}),
                     false});
    // Taken by reference because optimize() works in place; the paths and the state count are
    // recorded before it runs.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the cyclic case the paths have no end; collect_paths stops beyond depth 64, so a
        // finite set is compared.
        const Paths before = paths_of(c.fst);
        const int states_before = c.fst.num_states();
        ASSERT_TRUE(c.fst.optimize());
        EXPECT_LE(c.fst.num_states(), states_before);
        // Determinised: no state has two arcs with one input label.
        for (int s = 0; c.deterministic && s < c.fst.num_states(); ++s) {
            // Compares each pair of arcs once by input label alone; different outputs do not
            // excuse a repeated input.
            auto l = labels(c.fst, s);
            for (std::size_t i = 0; i < l.size(); ++i)
                for (std::size_t j = i + 1; j < l.size(); ++j) EXPECT_NE(l[i].first, l[j].first);
        }
        const Paths after = paths_of(c.fst);
        // Equal sizes together with the lookup of each old path rule out both lost and added ones.
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [key, w] : before) {
            ASSERT_TRUE(after.contains(key));
            // Optimising may move weights along a path and add them in another order, so the float
            // totals are compared with a tolerance.
            EXPECT_NEAR(after.at(key), w, 1e-5);
        }
    }
}

// Covers key assignment, lookups that find nothing, a round trip through a text file, and an empty
// table.
TEST(FstInterface, SymbolTables) {
    TempDir dir;
    std::string text;
    // Writes the symbols w0 to w41, each with its own number as key.
    for (int i = 0; i < 42; ++i) {
        // Appended, not "literal" + temporary, which g++ 12 at -O3 warns about falsely.
        text += 'w';
        text += std::to_string(i);
        text += '\t';
        text += std::to_string(i);
        text += '\n';
    }
    write_text(dir / "syms.txt", text);
    SymbolTableHandle raw = symbol_table_read_text((dir / "syms.txt").c_str());
    ASSERT_NE(raw, nullptr);
    // Owns the handle from here on. The raw pointer used below stays valid as long as this table
    // lives.
    const vokra::fst::SymbolTable table(raw, true);
    // A new symbol gets the key after the highest, 41+1 = 42. Adding it again, or adding w7,
    // returns the existing key.
    EXPECT_EQ(symbol_table_add_symbol(raw, "new"), 42);
    EXPECT_EQ(symbol_table_add_symbol(raw, "w7"), 7);
    EXPECT_EQ(symbol_table_add_symbol(raw, "new"), 42);
    EXPECT_EQ(symbol_table_find_key(raw, "absent"), -1);
    EXPECT_EQ(symbol_table_find_key(raw, "w41"), 41);
    EXPECT_TRUE(symbol_table_member_symbol(raw, "w0"));
    // Key 42 is in use, but by "new"; a symbol called w42 was never added.
    EXPECT_FALSE(symbol_table_member_symbol(raw, "w42"));
    EXPECT_TRUE(symbol_table_member_key(raw, 42));
    EXPECT_FALSE(symbol_table_member_key(raw, 43));
    const StringPtr found(symbol_table_find_symbol(raw, 3));
    EXPECT_STREQ(found.get(), "w3");
    const StringPtr absent(symbol_table_find_symbol(raw, 99));
    // An unknown key gives an empty string, not null, so C callers can read the result without a
    // null test, but must still release it.
    ASSERT_NE(absent, nullptr);
    EXPECT_STREQ(absent.get(), "");

    ASSERT_TRUE(symbol_table_write_text(raw, (dir / "out.txt").c_str()));
    const vokra::fst::SymbolTable again(symbol_table_read_text((dir / "out.txt").c_str()), true);
    // The key assigned at run time must survive writing and reading, not just those from the first
    // file.
    EXPECT_EQ(symbol_table_find_key(again.handle(), "new"), 42);

    // An empty table starts at key 0.
    write_text(dir / "empty.txt", "");
    const vokra::fst::SymbolTable empty(symbol_table_read_text((dir / "empty.txt").c_str()), true);
    // An empty file is a valid table, unlike a missing or malformed one, which reads as null.
    ASSERT_NE(empty.handle(), nullptr);
    EXPECT_EQ(symbol_table_add_symbol(empty.handle(), "first"), 0);
}

// At the C level failure is a null handle or false, with no exception and no message; the C++
// wrappers build their errors from that.
TEST(FstInterface, FailedReadsGiveNullAndFailedWritesFalse) {
    TempDir dir;
    EXPECT_EQ(fst_read((dir / "missing.fst").c_str()), nullptr);
    EXPECT_EQ(symbol_table_read_text((dir / "missing.txt").c_str()), nullptr);
    write_text(dir / "garbage.fst", "not a transducer");
    EXPECT_EQ(fst_read((dir / "garbage.fst").c_str()), nullptr);
    // The line has the right two columns, but the key is not a number, so the whole table is
    // rejected.
    write_text(dir / "bad.txt", "a\tnot-a-number\n");
    EXPECT_EQ(symbol_table_read_text((dir / "bad.txt").c_str()), nullptr);

    Fst f = make_fst(1, {}, {{0, 0.0f}});
    // The C writer does not create directories, so a missing parent makes it return false.
    EXPECT_FALSE(fst_write(f.handle(), (dir / "no-such-dir" / "x.fst").c_str()));
    ASSERT_TRUE(fst_write(f.handle(), (dir / "x.fst").c_str()));
    // Reads back the file just written, to show that true meant a complete transducer, final state
    // included.
    Fst back(fst_read((dir / "x.fst").c_str()));
    ASSERT_NE(back.handle(), nullptr);
    EXPECT_EQ(back.num_states(), 1);
    EXPECT_TRUE(back.is_final(0));
}
