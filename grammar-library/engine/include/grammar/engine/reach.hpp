#pragma once
// Ranges sorted by start, each with the furthest end of those up to it:
// whether one of them holds a place is then one search, where a long line's
// many ranges would be walked at each place asked about.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace grammar {

// reach[i]: the furthest end of by_start[0 .. i]. `Range` has `start` and
// `end`, and by_start is sorted by start.
template <class Range>
void furthest_ends(const std::vector<Range>& by_start, std::vector<std::uint32_t>& reach) {
    reach.clear();
    reach.reserve(by_start.size());
    std::uint32_t furthest = 0;
    for (const Range& r : by_start) reach.push_back(furthest = std::max(furthest, r.end));
}

// Whether one of by_start that starts before `at` (at or before it, with
// `or_at`) ends at `to` or after it.
template <class Range>
bool one_reaches(const std::vector<Range>& by_start, const std::vector<std::uint32_t>& reach, std::uint32_t at,
                 bool or_at, std::uint32_t to) {
    const auto first_after = or_at ? std::ranges::upper_bound(by_start, at, {}, &Range::start)
                                   : std::ranges::lower_bound(by_start, at, {}, &Range::start);
    const auto count = static_cast<std::size_t>(first_after - by_start.begin());
    return count > 0 && reach[count - 1] >= to;
}

}  // namespace grammar
