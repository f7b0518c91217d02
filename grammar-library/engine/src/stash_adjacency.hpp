#pragma once
// For the stash of the outermost running parse on a thread: per value kind,
// the offsets after which a value of that kind starts with nothing but white
// space between. A rule walking its runs tests a match's end against the
// set of the next pattern's kind before looking for a match adjacent to it:
// most ends have none. The set holds the starts of every value of the kind,
// whatever a filter keeps of them, so that it only ever says too much.

#include <cstdint>
#include <string_view>
#include <vector>

#include "grammar/engine/stash.hpp"
#include "sentence_gaps.hpp"

namespace grammar::detail {

class StashAdjacency {
public:
    // Follows `stash` over `sentence` when the sentence has its gap table;
    // a parse inside another one keeps the outer parse's sets, and its own
    // walks test every pair.
    StashAdjacency(const Stash& stash, std::string_view sentence) : gaps_(SentenceGaps::run_ends(sentence)) {
        State& s = state();
        if (gaps_ == nullptr || s.stash != nullptr) return;
        s.stash = &stash;
        s.sentence = sentence;
        s.gaps = gaps_;
        s.words = SentenceGaps::words(sentence.size());
        s.ends.assign(s.words * Stash::kKinds, 0);
        state_ = &s;
    }
    ~StashAdjacency() {
        if (state_ != nullptr) state_->stash = nullptr;
    }
    StashAdjacency(const StashAdjacency&) = delete;
    StashAdjacency& operator=(const StashAdjacency&) = delete;

    // A value of this kind starting at `start` is in the stash.
    void add(std::uint8_t kind, std::uint32_t start) noexcept {
        if (state_ == nullptr || kind >= Stash::kKinds) return;
        State& s = *state_;
        SentenceGaps::add_ends_before(s.ends.data() + kind * s.words, s.sentence, s.gaps, start);
    }

    // The sets of the kinds, kind k's at words * k, or null when the stash
    // is not followed.
    const std::uint64_t* ends_before(std::size_t& words) const noexcept {
        if (state_ == nullptr) return nullptr;
        const State& s = *state_;
        words = s.words;
        return s.ends.data();
    }

private:
    struct State {
        const Stash* stash = nullptr;
        std::string_view sentence;
        const std::uint32_t* gaps = nullptr;
        std::size_t words = 0;
        std::vector<std::uint64_t> ends;
    };
    static State& state() noexcept {
        thread_local State s;
        return s;
    }
    const std::uint32_t* gaps_;
    // The thread's sets while this object follows a stash, else null.
    State* state_ = nullptr;
};

}  // namespace grammar::detail
