// The owning wrappers: file operations with their messages, safe writes,
// symbol-table lookups and text conversion.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fst_support.hpp"
#include "vokra/fst/fst.hpp"

using namespace fst_test;
using namespace std::string_literals;
using vokra::fst::Fst;
using vokra::fst::FstErrorKind;
using vokra::fst::SymbolTable;

namespace {

// Leaves syms.txt behind in dir, replacing an earlier one, so directory listings must count it.
// EXPECT is used because a fatal gtest assertion needs a function returning void.
SymbolTable table_with(const TempDir& dir, const std::string& text) {
    write_text(dir / "syms.txt", text);
    auto table = vokra::fst::read_symbol_table(dir / "syms.txt");
    EXPECT_TRUE(table) << table.error().display();
    // The table sits inside the result object, so without std::move the return would try to copy
    // it.
    return std::move(*table);
}

std::vector<std::string> entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(FstWrappers, MissingFilesAndBadPathsGiveTheirMessages) {
    TempDir dir;
    // The quote in the name shows that the message prints the path in escaped form: a"b.fst
    // appears as a\"b.fst.
    const std::string missing = (dir / "a\"b.fst").string();
    auto fst = vokra::fst::read_fst_file(missing);
    ASSERT_FALSE(fst);
    EXPECT_EQ(fst.error().display(), "fst at path \"" + (dir / "a\\\"b.fst").string() + "\" doesn't exist");
    auto table = vokra::fst::read_symbol_table(dir / "none.txt");
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error().display(), "symbol table at path \"" + (dir / "none.txt").string() + "\" doesn't exists");

    // A NUL byte: the read treats the path as missing, the write refuses to convert it.
    const std::string with_nul = (dir / "x").string() + "\0y"s;
    EXPECT_EQ(vokra::fst::read_fst_file(with_nul).error().kind(), FstErrorKind::Missing);
    Fst f = make_fst(1, {}, {{0, 0.0f}});
    auto written = vokra::fst::write_fst_file(f, with_nul);
    ASSERT_FALSE(written);
    // The position counts bytes from 0, so it equals the length of the text before the NUL.
    EXPECT_EQ(written.error().display(), "Can't create ffi::CString from fst_filename: " + with_nul +
                                             " -> caused by: nul byte found in provided data at position: " +
                                             std::to_string((dir / "x").string().size()));

    // Not UTF-8.
    const std::string latin1 = (dir / "caf\xe9.fst").string();
    // The file really exists, so the error comes from its name and not from its absence. The byte
    // e9 opens a multi-byte UTF-8 sequence, but a plain dot follows it.
    write_text(latin1, "x");
    auto bad = vokra::fst::read_fst_file(latin1);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().display(), "could not convert path \"" + latin1 + "\"");
    EXPECT_EQ(vokra::fst::write_symbol_table(table_with(dir, "a 0\n"), latin1).error().display(),
              "could not convert path \"" + latin1 + "\"");

    // A file that exists but holds no transducer or table.
    write_text(dir / "junk", "junk junk junk\n");
    // The kind separates a file with bad content (Read) from one that is not there (Missing).
    EXPECT_EQ(vokra::fst::read_fst_file(dir / "junk").error().kind(), FstErrorKind::Read);
    EXPECT_EQ(vokra::fst::read_symbol_table(dir / "junk").error().kind(), FstErrorKind::Read);
}

TEST(FstWrappers, WritesReplaceTheTargetOnlyWhenTheyWork) {
    TempDir dir;
    Fst good = make_fst(2, {{0, 1, 1, 0.5f, 1}}, {{1, 0.0f}});
    ASSERT_TRUE(vokra::fst::write_fst_file(good, dir / "g.fst"));
    // Kept as raw bytes, so that even a partial overwrite by the refused write below would show.
    const std::string before = read_text(dir / "g.fst");

    // A transducer in error is refused and the good file stays as it was.
    Fst unsorted = make_fst(2, {{0, 1, 3, 0.0f, 1}, {0, 1, 2, 0.0f, 1}}, {{1, 0.0f}});
    // The output labels 3, 2 of the first meet the input labels 3, 2 of the second. Neither side
    // is sorted, and composition needs at least one that is.
    Fst other = make_fst(2, {{0, 3, 1, 0.0f, 1}, {0, 2, 1, 0.0f, 1}}, {{1, 0.0f}});
    auto broken = Fst::compose(unsorted, other);
    ASSERT_FALSE(broken);
    // Fst::compose hands back an error instead of a transducer, so the C function is called
    // directly to get one that carries the error flag.
    Fst in_error(fst_compose(unsorted.handle(), other.handle()));
    ASSERT_TRUE(in_error.has_error());
    auto refused = vokra::fst::write_fst_file(in_error, dir / "g.fst");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), FstErrorKind::Write);
    EXPECT_EQ(read_text(dir / "g.fst"), before);

    // A directory that does not exist is an error, not a silent success.
    auto nowhere = vokra::fst::write_fst_file(good, dir / "missing" / "g.fst");
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error().kind(), FstErrorKind::Write);
    SymbolTable table = table_with(dir, "<eps> 0\na 1\n");
    EXPECT_FALSE(vokra::fst::write_symbol_table(table, dir / "missing" / "s.txt"));

    // A target that is a directory cannot be replaced; the scratch file goes away.
    std::filesystem::create_directory(dir / "taken");
    EXPECT_FALSE(vokra::fst::write_symbol_table(table, dir / "taken"));
    // The exact list shows that none of the failed writes above left a scratch file; syms.txt
    // comes from table_with.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"g.fst", "syms.txt", "taken"}));

    ASSERT_TRUE(vokra::fst::write_symbol_table(table, dir / "s.txt"));
    auto back = vokra::fst::read_symbol_table(dir / "s.txt");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->find_symbol(1), "a");
    auto fst_back = vokra::fst::read_fst_file(dir / "g.fst");
    ASSERT_TRUE(fst_back);
    EXPECT_EQ(paths_of(*fst_back), paths_of(good));
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"g.fst", "s.txt", "syms.txt", "taken"}));
}

TEST(FstWrappers, SymbolLookups) {
    TempDir dir;
    SymbolTable table = table_with(dir, "<eps> 0\na 1\nb 2\n");
    // The lookup has two layers: the outer result fails on text that cannot be passed on, the
    // inner optional is empty when the symbol is absent. The star removes just the outer one.
    EXPECT_EQ(*table.find_key("b"), 2);
    EXPECT_EQ(*table.find_key(""), std::nullopt);
    EXPECT_EQ(*table.find_key("c"), std::nullopt);
    EXPECT_TRUE(*table.contains_symbol("a"));
    // Adding a symbol that is present returns its existing key; a new one gets 3 here, after the
    // highest key 2.
    EXPECT_EQ(*table.add_symbol("a"), 1);
    EXPECT_EQ(*table.add_symbol("c"), 3);

    const std::vector<std::string> none;
    EXPECT_TRUE(table.keys_of(none)->empty());
    const std::vector<std::string> present = {"c", "a"};
    // Keys come back in the order asked for, not in table order.
    EXPECT_EQ(*table.keys_of(present), (std::vector<std::int32_t>{3, 1}));
    const std::vector<std::string> gap = {"a", "zz", "b"};
    // One absent symbol fails the whole request, and the message names it.
    EXPECT_EQ(table.keys_of(gap).error().display(), "Symbol not in symbol table 'zz'");

    // Cut at the NUL this would read as "a", which is in the table, so a shortened lookup would
    // succeed with key 1 instead of failing.
    const std::string nul = "a\0b"s;
    const std::string expected = "Can't create ffi::CString from symbol: " + nul +
                                 " -> caused by: nul byte found in provided data at position: 1";
    EXPECT_EQ(table.contains_symbol(nul).error().display(), expected);
    EXPECT_EQ(table.find_key(nul).error().display(), expected);
    EXPECT_EQ(table.add_symbol(nul).error().display(), expected);
    const std::vector<std::string> with_nul = {"a", nul};
    EXPECT_EQ(table.keys_of(with_nul).error().display(), expected);
    EXPECT_EQ(*table.find_key("c"), 3);  // nothing was added
}

TEST(FstWrappers, BorrowedTableOutlivesItsWrapper) {
    TempDir dir;
    SymbolTable owner = table_with(dir, "a 0\n");
    { const SymbolTable borrowed(owner.handle(), false); }
    // The borrowed wrapper was built with false and is gone by now; had it freed the table, this
    // lookup would use released memory.
    EXPECT_EQ(*owner.find_key("a"), 0);
}

TEST(FstWrappers, PronunciationStrings) {
    auto ok = vokra::fst::pronunciation_to_c_strings("hello", "h @ l oU");
    ASSERT_TRUE(ok);
    EXPECT_STREQ(ok->first.c_str(), "hello");
    EXPECT_STREQ(ok->second.c_str(), "h @ l oU");
    // Both texts hold a NUL, at 2 and at 1; getting 2 shows that the word's error is the one
    // reported. The s suffix keeps the bytes after the NUL in the string.
    EXPECT_EQ(vokra::fst::pronunciation_to_c_strings("he\0llo"s, "x\0"s).error().position(), 2u);
    EXPECT_EQ(vokra::fst::pronunciation_to_c_strings("hello", "x\0"s).error().display(),
              "nul byte found in provided data at position: 1");
}
