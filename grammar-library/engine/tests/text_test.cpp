#include <gtest/gtest.h>

#include "grammar/engine/node.hpp"
#include "grammar/engine/symbols.hpp"
#include "grammar/engine/text_map.hpp"

namespace grammar {
namespace {

TEST(Symbols, InternedInFirstUseOrder) {
    SymbolTable t;
    EXPECT_EQ(t.intern("a").id, 0u);
    EXPECT_EQ(t.intern("b").id, 1u);
    EXPECT_EQ(t.intern("a").id, 0u);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t.text(Sym{1}), "b");
    EXPECT_EQ(debug_text(Sym{12}), "Sym(12)");
    // Keys stay valid when the table moves.
    SymbolTable moved = std::move(t);
    ASSERT_NE(moved.find("b"), nullptr);
    EXPECT_EQ(moved.find("b")->id, 1u);
}

TEST(Nodes, EqualityIsStructuralAndSharingCounts) {
    auto leaf = Node::leaf(Sym{3}, {3, 8});
    EXPECT_EQ(leaf->rule_sym, Sym{3});
    EXPECT_EQ(leaf->byte_range, (ByteRange{3, 8}));
    EXPECT_EQ(leaf->payload, kNoGrain);
    EXPECT_TRUE(leaf->children.empty());

    auto other = Node::leaf(Sym{7}, {9, 12});
    auto parent = Node::make(Sym{1}, {3, 12}, kNoGrain, {leaf, other});
    auto same = Node::make(Sym{1}, {3, 12}, kNoGrain, {Node::leaf(Sym{3}, {3, 8}), Node::leaf(Sym{7}, {9, 12})});
    EXPECT_TRUE(node_eq(*parent, *same));
    EXPECT_FALSE(node_children_ne(parent->children, same->children));
    EXPECT_EQ(leaf.use_count(), 2);

    auto with_grain = Node::make(Sym{1}, {3, 12}, 5, {leaf, other});
    EXPECT_FALSE(node_eq(*parent, *with_grain));
    auto shorter = Node::make(Sym{1}, {3, 12}, kNoGrain, {leaf});
    EXPECT_TRUE(node_children_ne(parent->children, shorter->children));
    auto deeper = Node::make(Sym{1}, {3, 12}, kNoGrain, {leaf, Node::leaf(Sym{8}, {9, 12})});
    EXPECT_FALSE(node_eq(*parent, *deeper));
}

TEST(MappedText, LowerCasingKeepsOffsetsOfTheOriginal) {
    // "İ" (2 bytes) lower-cases to "i" + combining dot (3 bytes).
    const std::string sentence = "\xC4\xB0STANBUL 5";
    auto m = MappedText::lowercase(sentence);
    EXPECT_EQ(m.text(), "i\xCC\x87stanbul 5");
    const auto five = static_cast<std::uint32_t>(m.text().find('5'));
    EXPECT_EQ(m.original_range({five, five + 1}), (ByteRange{10, 11}));
    EXPECT_EQ(m.original_slice({0, five - 1}), "\xC4\xB0STANBUL");
    // Part of an expanded character maps to the whole original character.
    EXPECT_EQ(m.original_slice({0, 1}), "\xC4\xB0");
}

TEST(MappedText, FinalSigmaAndUnchangedText) {
    auto m = MappedText::lowercase("ΟΔΟΣ 3");
    EXPECT_EQ(m.text(), "οδος 3");
    auto same = MappedText::lowercase("abc");
    EXPECT_EQ(same.text(), "abc");
    EXPECT_EQ(same.original_range({1, 2}), (ByteRange{1, 2}));
    EXPECT_EQ(MappedText::lowercase("").text(), "");
}

TEST(MappedText, WhiteSpaceRemovalMapsRangesAcrossTheGaps) {
    auto m = MappedText::lowercase_without_white_space("十二 時 X");
    EXPECT_EQ(m.text(), "十二時x");
    // "二時" in the joined text spans the space of the original.
    EXPECT_EQ(m.original_slice({3, 9}), "二 時");
    EXPECT_EQ(m.original_slice({9, 10}), "X");
}

}  // namespace
}  // namespace grammar
