#pragma once
// Lazy, clonable sequences of intervals. Copying a walker copies its
// iteration state and shares its functions; consumers work on copies, so one
// walker can feed several sequences.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "grammar/moment.hpp"

namespace grammar {

namespace detail {
class WalkerNode;
}

class Walker {
public:
    using Step = std::function<std::optional<Interval>(const Interval&)>;
    using Predicate = std::function<bool(const Interval&)>;
    using Transform = std::function<Interval(const Interval&)>;
    using PartialTransform = std::function<std::optional<Interval>(const Interval&)>;
    using Expand = std::function<Walker(const Interval&)>;

    // The empty walker.
    Walker();
    // Yields the list from its LAST element to its first.
    static Walker vector(std::vector<Interval> items);
    // Yields one interval.
    static Walker once(Interval item);
    // Yields first, then step(first), and so on, until a step gives none.
    static Walker generator(Interval first, Step step);
    // Yields at(0), at(1), ... until one gives none. Each element is computed
    // from its index, so steps do not drift (a wall-clock time moved by a
    // daylight-saving gap does not move the ones after it).
    using At = std::function<std::optional<Interval>(std::int64_t)>;
    static Walker sequence(At at);

    Walker map(Transform f) &&;
    Walker filter(Predicate keep) &&;
    Walker filter_map(PartialTransform f) &&;
    Walker flat_map(Expand f) &&;
    Walker take_while(Predicate p) &&;
    Walker skip_while(Predicate p) &&;
    Walker skip(std::uint64_t count) &&;
    Walker take(std::uint64_t count) &&;
    Walker chain(Walker second) &&;

    std::optional<Interval> next();
    // The interval after skipping `count`, none when the walk ends before.
    std::optional<Interval> nth(std::uint64_t count);
    // Every remaining interval (the walk must be bounded).
    std::vector<Interval> collect();

    Walker(const Walker& other);
    Walker& operator=(const Walker& other);
    Walker(Walker&&) noexcept;
    Walker& operator=(Walker&&) noexcept;
    ~Walker();

private:
    // The library's own walks build their nodes directly (moment/src/walker_node.hpp).
    friend struct WalkerAccess;
    explicit Walker(std::unique_ptr<detail::WalkerNode> node);
    // Null for the empty walker, which needs no node.
    std::unique_ptr<detail::WalkerNode> node_;
};

// Forward: the matching intervals from the origin onward, increasing in time.
// Backward: those before it, decreasing.
struct BiWalker {
    Walker forward;
    Walker backward;
};

}  // namespace grammar
