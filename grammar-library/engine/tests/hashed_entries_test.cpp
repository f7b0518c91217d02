#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "grammar/engine/hashed_entries.hpp"

namespace grammar {
namespace {

// A table grown past its first slots, with hashes that collide, finds each
// value by its own test, updates it in place, and is empty once cleared.
TEST(HashedEntries, FindsEachValueOfAGrownTableUntilCleared) {
    HashedEntries<std::pair<int, int>> table;
    const auto hash_of = [](int key) { return static_cast<std::uint64_t>(key % 7); };
    for (int key = 0; key < 300; ++key) table.add(hash_of(key), {key, key * 2});
    for (const int key : {0, 7, 150, 299}) {
        auto* found = table.find(hash_of(key), [&](const std::pair<int, int>& v) { return v.first == key; });
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(found->second, key * 2);
        found->second = -1;
    }
    EXPECT_TRUE(table.any_of(hash_of(150), [](const std::pair<int, int>& v) { return v == std::pair{150, -1}; }));
    EXPECT_EQ(table.find(hash_of(300), [](const std::pair<int, int>& v) { return v.first == 300; }), nullptr);

    table.clear();
    EXPECT_EQ(table.find(hash_of(7), [](const std::pair<int, int>&) { return true; }), nullptr);
    table.add(hash_of(7), {7, 1});
    ASSERT_NE(table.find(hash_of(7), [](const std::pair<int, int>& v) { return v.first == 7; }), nullptr);
}

}  // namespace
}  // namespace grammar
