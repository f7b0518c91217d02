#pragma once
// A bound on the work of the walks made on one thread while a budget lives.
// Nested constraints multiply each other's walks (an intersection searches
// inside each interval of its coarser side, a span walks its end from each
// start), so a short sentence holding a few adjacent time spans could keep a
// thread busy for minutes. Every interval a generator or sequence produces
// spends one step; once the steps are spent, every walk ends early and the
// budget says so, and its owner must treat what it found as unusable. The
// count is of steps, not time, so a result does not depend on the machine.

#include <cstdint>

namespace grammar {

class WalkBudget {
public:
    explicit WalkBudget(std::uint64_t steps);
    ~WalkBudget();
    WalkBudget(const WalkBudget&) = delete;
    WalkBudget& operator=(const WalkBudget&) = delete;

    // True once a walk was cut short because the steps ran out.
    bool exhausted() const { return exhausted_; }
    std::uint64_t steps_used() const { return limit_ - left_; }

    // Spends one step of every budget in force on this thread (budgets nest:
    // the innermost made last); false, marking the budgets that ran out and
    // those inside them as exhausted, when any is spent. Without a budget
    // every step is allowed.
    static bool spend();
    // Spends `steps` steps as that many calls of spend() would, one after
    // the other: for a walk whose steps are known without making it again.
    static bool spend(std::uint64_t steps);
    // The steps left before some budget in force runs out: the most a walk
    // may spend now without being cut short (every step without a budget).
    static std::uint64_t left_in_force();

private:
    WalkBudget* outer_;
    std::uint64_t limit_;
    std::uint64_t left_;
    bool exhausted_ = false;
};

}  // namespace grammar
