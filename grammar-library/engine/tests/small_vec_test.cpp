#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

#include "grammar/engine/small_vec.hpp"

namespace grammar {
namespace {

// Counts the elements alive, so that a list that grows past its inline room,
// shrinks or moves shows each element made and destroyed once.
struct Counted {
    static inline int alive = 0;
    int value = 7;
    Counted() { ++alive; }
    Counted(const Counted& o) : value(o.value) { ++alive; }
    Counted(Counted&& o) noexcept : value(o.value) { ++alive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
};

TEST(SmallVec, SizedAndResizedAcrossItsInlineRoom) {
    {
        SmallVec<Counted, 4> v(6);
        ASSERT_EQ(v.size(), 6u);
        EXPECT_EQ(Counted::alive, 6);
        v[5].value = 3;
        v.resize(2);
        EXPECT_EQ(Counted::alive, 2);
        v.resize(9);
        ASSERT_EQ(v.size(), 9u);
        EXPECT_EQ(Counted::alive, 9);
        for (const Counted& c : v) EXPECT_EQ(c.value, 7);
        SmallVec<Counted, 4> moved = std::move(v);
        EXPECT_EQ(moved.size(), 9u);
        EXPECT_TRUE(v.empty());
        EXPECT_EQ(Counted::alive, 9);
    }
    EXPECT_EQ(Counted::alive, 0);

    // Plain values start at zero, inline or not.
    for (const std::size_t n : {std::size_t{3}, std::size_t{12}}) {
        SmallVec<std::size_t, 4> zeros(n);
        ASSERT_EQ(zeros.size(), n);
        for (const std::size_t z : zeros) EXPECT_EQ(z, 0u);
    }
}

}  // namespace
}  // namespace grammar
