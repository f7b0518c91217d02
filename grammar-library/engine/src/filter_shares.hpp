#pragma once
// The values each shared filter keeps in the running parse. Filters of one
// kind whose predicates are the same tests (see detail::PredicateIdentity)
// keep the same values, so each new stash value is tested once for all of
// them and they read one list. The outermost parse of a thread reuses the
// thread's lists; a parse started inside another one keeps none: its
// filters test their values on their own.

#include <cstdint>
#include <vector>

#include "grammar/engine/position_list.hpp"
#include "grammar/engine/stash.hpp"

namespace grammar::detail {

class FilterShares {
public:
    // The stash values one shared filter keeps: the positions that passed,
    // ascending, of the first `tested` values of its kind.
    struct List {
        std::uint32_t space = 0;
        std::uint32_t tested = 0;
        PositionList passed;
    };

    explicit FilterShares(const Stash& stash) {
        State& s = state();
        if (s.stash != nullptr) return;
        s.stash = &stash;
        for (List& l : s.lists) l.space = 0;
        state_ = &s;
    }
    ~FilterShares() {
        if (state_ != nullptr) state_->stash = nullptr;
    }
    FilterShares(const FilterShares&) = delete;
    FilterShares& operator=(const FilterShares&) = delete;

    // False in a parse started inside another one.
    bool active() const noexcept { return state_ != nullptr; }

    // The list of shared filter `id` of the builder numbered `space` (never
    // 0); null when the shares are not active, or when a filter of another
    // builder holds the list.
    List* list(std::uint32_t space, std::uint32_t id) {
        if (state_ == nullptr) return nullptr;
        State& s = *state_;
        if (id >= s.lists.size()) s.lists.resize(std::size_t{id} + 1);
        List& l = s.lists[id];
        if (l.space == 0) {
            l.space = space;
            l.tested = 0;
            l.passed.clear();
        }
        return l.space == space ? &l : nullptr;
    }

private:
    struct State {
        const Stash* stash = nullptr;
        std::vector<List> lists;
    };
    static State& state() noexcept {
        thread_local State s;
        return s;
    }
    State* state_ = nullptr;
};

}  // namespace grammar::detail
