// Transducers made and changed through the interface, checked with the
// command-line tools of the transducer library (fstcompile, fstinfo,
// fstprint, fstequivalent and friends).

#include <string>

#include <gtest/gtest.h>

#include "fst_support.hpp"
#include "vokra/fst/fst.hpp"

using namespace fst_test;
using vokra::fst::Fst;

namespace {

// Returns the value that follows a key in the tool's report, without the padding: "# of states"
// followed by spaces and 3 gives "3". The first occurrence of the key counts, and an absent key
// gives an empty string.
std::string info_line(const std::string& info, const std::string& key) {
    const auto at = info.find(key);
    if (at == std::string::npos) return {};
    const auto end = info.find('\n', at);
    // If the last line has no newline, end is npos and the length is huge; substr then cuts it at
    // the end of the text.
    std::string line = info.substr(at + key.size(), end - at - key.size());
    return line.substr(line.find_first_not_of(' '));
}

}  // namespace

TEST(FstTools, BuiltTransducerPrintsAndReportsAsExpected) {
    TempDir dir;
    Fst f = make_fst(3, {{0, 5, 10, 0.5f, 1}, {0, 3, 11, 0.0f, 2}, {0, 5, 12, 1.0f, 2}, {1, 1, 13, 0.25f, 2}},
                     {{2, 1.5f}});
    // Sorting by input label moves 3:11 to the front of state 0. The two arcs with input 5 keep
    // their order, 5:10 before 5:12, as the printout below expects.
    ASSERT_TRUE(f.arc_sort(true));
    ASSERT_TRUE(vokra::fst::write_fst_file(f, dir / "f.fst"));

    const auto printed = run("fstprint " + (dir / "f.fst").string());
    ASSERT_EQ(printed.status, 0);
    // fstprint leaves out a weight of zero, which is why the first line has four columns. The last
    // line is the final state with its weight.
    EXPECT_EQ(printed.output,
              "0\t2\t3\t11\n"
              "0\t1\t5\t10\t0.5\n"
              "0\t2\t5\t12\t1\n"
              "1\t2\t1\t13\t0.25\n"
              "2\t1.5\n");

    // Only the property bits the transducer carries, nothing recomputed.
    const auto info = run("fstinfo --test_properties=false " + (dir / "f.fst").string());
    ASSERT_EQ(info.status, 0);
    EXPECT_EQ(info_line(info.output, "# of states"), "3");
    EXPECT_EQ(info_line(info.output, "# of arcs"), "4");
    // The flag must have been set by arc_sort and carried through the file, which the order of the
    // printed arcs alone would not show.
    EXPECT_EQ(info_line(info.output, "input label sorted"), "y");
    EXPECT_EQ(info_line(info.output, "error"), "n");
}

// Runs one grammar through optimize() and through the command-line tools and compares the results,
// then checks how projection treats the symbol tables.
TEST(FstTools, CompiledTransducerReadsAndOptimisesToAnEquivalentOne) {
    TempDir dir;
    write_text(dir / "syms.txt", "<eps> 0\na 1\nb 2\nc 3\n");
    // An acceptor (the tools compare only those) with two ways to read "a b",
    // an epsilon, a duplicate arc and a weighted choice.
    write_text(dir / "g.txt",
               "0 1 a a 1\n0 2 a a 2\n1 3 b b 1\n2 3 b b 0\n2 4 <eps> <eps> 0.5\n4 5 c c 1\n4 5 c c 3\n3\n5 0.25\n");
    // Keeping the symbols stores both tables inside the compiled file, so later steps need no
    // separate symbol file.
    const std::string syms = " --isymbols=" + (dir / "syms.txt").string() + " --osymbols=" +
                             (dir / "syms.txt").string() + " --keep_isymbols --keep_osymbols ";
    ASSERT_EQ(run("fstcompile" + syms + (dir / "g.txt").string() + " " + (dir / "g.fst").string()).status, 0);

    auto g = vokra::fst::read_fst_file(dir / "g.fst");
    ASSERT_TRUE(g) << g.error().display();
    // The text uses states 0 to 5. "a b" costs 1+1 through state 1 and 2+0 through state 2, both
    // 2; "a c" costs 2+0.5+1+0.25 = 3.75 by the cheaper of the duplicate arcs.
    EXPECT_EQ(g->num_states(), 6);
    ASSERT_TRUE(g->optimize());
    ASSERT_TRUE(vokra::fst::write_fst_file(*g, dir / "ours.fst"));

    // The same with the tools: epsilon removal, determinisation, minimisation.
    const std::string theirs = (dir / "theirs.fst").string();
    // The shell reports the status of the last command in a pipeline, so this checks fstminimize
    // directly; a broken earlier stage shows up through its missing or bad input.
    ASSERT_EQ(run("fstrmepsilon " + (dir / "g.fst").string() + " | fstdeterminize | fstminimize - " + theirs).status,
              0);
    const auto equivalent = run("fstequivalent " + (dir / "ours.fst").string() + " " + theirs);
    EXPECT_EQ(equivalent.status, 0) << equivalent.output;
    // Equivalence holds for a larger machine too, so the state counts are compared to show that
    // ours is as small as theirs.
    EXPECT_EQ(info_line(run("fstinfo " + (dir / "ours.fst").string()).output, "# of states"),
              info_line(run("fstinfo " + theirs).output, "# of states"));

    // Projection onto the output takes the output symbols as input symbols too.
    write_text(dir / "out.txt", "<eps> 0\nx 1\n");
    // One arc that reads a and writes x, with different tables on the two sides, so the printout
    // tells which side survived.
    write_text(dir / "t.txt", "0 1 a x 1\n1\n");
    ASSERT_EQ(run("fstcompile --isymbols=" + (dir / "syms.txt").string() + " --osymbols=" +
                  (dir / "out.txt").string() + " --keep_isymbols --keep_osymbols " + (dir / "t.txt").string() +
                  " " + (dir / "t.fst").string())
                  .status,
              0);
    auto p = vokra::fst::read_fst_file(dir / "t.fst");
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->project(true));
    ASSERT_TRUE(vokra::fst::write_fst_file(*p, dir / "p.fst"));
    const auto printed = run("fstprint " + (dir / "p.fst").string() + " | head -1");
    // Both labels print as x: the label and its table were taken from the output side.
    EXPECT_EQ(printed.output, "0\t1\tx\tx\t1\n");
    const auto info = run("fstinfo " + (dir / "p.fst").string()).output;
    EXPECT_EQ(info_line(info, "acceptor"), "y");
    EXPECT_EQ(info_line(info, "input symbol table"), info_line(info, "output symbol table"));
    // The table is named after the file it was read from, so the name proves that the input side
    // now carries the output table.
    EXPECT_EQ(info_line(info, "input symbol table"), (dir / "out.txt").string());
}

TEST(FstTools, OtherFileTypesAndMismatchedSymbolTables) {
    TempDir dir;
    write_text(dir / "in.txt", "<eps> 0\na 1\n");
    write_text(dir / "other.txt", "<eps> 0\nb 1\n");
    write_text(dir / "g.txt", "0 1 a a 0.5\n1\n");
    // Compiles whatever g.txt holds at the time of the call, with one table for both sides, and
    // returns the tool's status.
    const auto compile = [&](const std::string& syms, const std::string& out) {
        return run("fstcompile --isymbols=" + (dir / syms).string() + " --osymbols=" + (dir / syms).string() +
                   " --keep_isymbols --keep_osymbols " + (dir / "g.txt").string() + " " + (dir / out).string())
            .status;
    };
    ASSERT_EQ(compile("in.txt", "a.fst"), 0);
    // The symbol b has key 1 in its table, just as a has in the other. The numeric labels of both
    // transducers agree, and only the tables differ.
    write_text(dir / "g.txt", "0 1 b b 0.5\n1\n");
    ASSERT_EQ(compile("other.txt", "b.fst"), 0);

    // A constant transducer file is read into a mutable one.
    ASSERT_EQ(run("fstconvert --fst_type=const " + (dir / "a.fst").string() + " " + (dir / "c.fst").string()).status,
              0);
    auto c = vokra::fst::read_fst_file(dir / "c.fst");
    ASSERT_TRUE(c) << c.error().display();
    const int s = c->add_state();  // mutable
    // The file holds states 0 and 1, so the added one is 2. No arc leads to it, so the paths below
    // stay the same.
    EXPECT_EQ(s, 2);
    EXPECT_EQ(paths_of(*c), (Paths{{{{1}, {1}}, 0.5f}}));

    // Concatenating transducers whose symbol tables disagree leaves the first
    // in error, which is reported and refused by the writer.
    auto a = vokra::fst::read_fst_file(dir / "a.fst");
    auto b = vokra::fst::read_fst_file(dir / "b.fst");
    ASSERT_TRUE(a && b);
    auto joined = a->concat(*b);
    ASSERT_FALSE(joined);
    EXPECT_EQ(joined.error().kind(), vokra::fst::FstErrorKind::Operation);
    EXPECT_FALSE(vokra::fst::write_fst_file(*a, dir / "joined.fst"));
    // The writer refuses before it opens a temporary file, so nothing appears under the target
    // name.
    EXPECT_FALSE(std::filesystem::exists(dir / "joined.fst"));
}
