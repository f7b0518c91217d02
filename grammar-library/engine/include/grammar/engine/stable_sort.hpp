#pragma once
// Stable sorts for the lists of a parse. The short ones (the readings of one
// span, a sentence's matches): std::stable_sort takes a buffer from the heap
// for any list of two or more, which costs more than sorting a few in place.
// The long ones (the values of a long line, by their offsets): sorted in a
// few sweeps over the digits of an unsigned key, lowest first, without a
// comparison, where a sort by comparisons would pass over them some twenty
// times.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace grammar {

inline constexpr std::ptrdiff_t kSortedInPlace = 16;

template <class It, class Less>
void stable_sort_short(It first, It last, Less less) {
    if (last - first > kSortedInPlace) {
        std::stable_sort(first, last, less);
        return;
    }
    // Each one goes after the last of those before it that it does not
    // precede: equal ones keep their order.
    for (It i = first; i != last; ++i) std::rotate(std::upper_bound(first, i, *i, less), i, std::next(i));
}

// The length from which a list is worth sorting in sweeps: below it, the
// table of each sweep costs more than the comparisons it saves.
inline constexpr std::size_t kSweptFrom = 512;

// Sorts `items` by key(item), keeping the order of items of one key, in
// sweeps. `bits` is the width of the widest key (at most 64); `spare` is
// room for the sweeps, which a caller may keep from one list to the next.
template <class T, class Key>
void sort_by_key_sweeps(std::vector<T>& items, std::vector<T>& spare, int bits, Key key) {
    constexpr int kDigitBits = 11;
    constexpr std::uint64_t kDigit = (std::uint64_t{1} << kDigitBits) - 1;
    spare.resize(items.size());
    std::array<std::uint32_t, std::size_t{1} << kDigitBits> at{};
    for (int shift = 0; shift < bits; shift += kDigitBits) {
        at.fill(0);
        for (const T& x : items) ++at[(key(x) >> shift) & kDigit];
        std::uint32_t sum = 0;
        for (std::uint32_t& a : at) sum += std::exchange(a, sum);
        for (const T& x : items) spare[at[(key(x) >> shift) & kDigit]++] = x;
        items.swap(spare);
    }
}

}  // namespace grammar
