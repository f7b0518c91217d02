#pragma once
// The interface behind every time value: a rule that lists, lazily, the
// intervals it matches around an origin. Constraints are immutable and shared.

#include <memory>

#include "grammar/grain.hpp"
#include "grammar/moment.hpp"
#include "grammar/walker.hpp"

namespace grammar {

class TimeConstraint {
public:
    virtual ~TimeConstraint() = default;
    // The finest grain the constraint fixes (an hour: Hour).
    virtual Grain grain() const = 0;
    // The grain of the cycle in which the constraint repeats (an hour: Day).
    virtual Grain period_grain() const = 0;
    // The matching intervals from the origin onward (forward, increasing) and
    // before it (backward, decreasing).
    virtual BiWalker to_walker(const Interval& origin, const TimeContext& context) const = 0;
    // True when the constraint's one occurrence is counted from the origin
    // of the walk ("next week", "the last 3 days", "in 2 hours"): walked from
    // an occurrence of another constraint it would be counted from there
    // instead, so a combinator places it from its own origin.
    virtual bool counted_from_origin() const { return false; }
};

using ConstraintPtr = std::shared_ptr<const TimeConstraint>;

}  // namespace grammar
