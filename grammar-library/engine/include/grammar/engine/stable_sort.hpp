#pragma once
// A stable sort for the short lists of a parse (the readings of one span, a
// sentence's matches): std::stable_sort takes a buffer from the heap for any
// list of two or more, which costs more than sorting a few in place.

#include <algorithm>
#include <cstddef>
#include <iterator>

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

}  // namespace grammar
