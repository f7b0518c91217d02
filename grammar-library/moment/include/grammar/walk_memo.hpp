#pragma once
// While a memo lives on a thread, the meetings of two times each named from
// the origin ("tomorrow morning" with "next month") are walked once per pair
// and origin. The readings of one parse join the same times in many orders
// and nest them in many intersections, and each would walk the same few
// dozen occurrences of both again. A meeting found in the memo spends the
// steps its walk spent, so every budget runs out where it would without it.

#include <memory>

namespace grammar {

class WalkMemo {
public:
    WalkMemo();
    ~WalkMemo();
    WalkMemo(const WalkMemo&) = delete;
    WalkMemo& operator=(const WalkMemo&) = delete;

    // What the memo holds; made and read where the walks are made.
    struct Walks;
    // The memo in force on this thread (the innermost), null without one.
    static Walks* current();

private:
    WalkMemo* outer_;
    std::unique_ptr<Walks> walks_;
};

}  // namespace grammar
