#pragma once
// The values each shared filter keeps in the running parse on this thread.
// Filters of one kind whose predicates are the same tests (see
// detail::PredicateIdentity) keep the same values, so each new stash value
// is tested once for all of them and they read one list. A parse started
// inside another one keeps the outer parse's lists: its filters test
// their values on their own.

#include <cstdint>
#include <vector>

#include "grammar/engine/stash.hpp"

namespace grammar::detail {

class FilterShares {
public:
    // The stash values one shared filter keeps: the positions that passed,
    // ascending, of the first `tested` values of its kind.
    struct List {
        std::uint32_t space = 0;
        std::uint32_t tested = 0;
        std::vector<std::uint32_t> passed;
    };

    explicit FilterShares(const Stash& stash) {
        State& s = state();
        if (s.stash != nullptr) return;
        s.stash = &stash;
        for (List& l : s.lists) l.space = 0;
        active_ = true;
    }
    ~FilterShares() {
        if (active_) state().stash = nullptr;
    }
    FilterShares(const FilterShares&) = delete;
    FilterShares& operator=(const FilterShares&) = delete;

    // The list of shared filter `id` of the builder numbered `space` (never
    // 0) over `stash`; null when the stash is not the parse's, or when a
    // filter of another builder holds the list.
    static List* list(const Stash& stash, std::uint32_t space, std::uint32_t id) {
        State& s = state();
        if (s.stash != &stash) return nullptr;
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
    bool active_ = false;
};

}  // namespace grammar::detail
