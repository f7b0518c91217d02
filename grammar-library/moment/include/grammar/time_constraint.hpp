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
};

using ConstraintPtr = std::shared_ptr<const TimeConstraint>;

}  // namespace grammar
