#pragma once
// For the stash of the outermost running parse on a thread: per value kind,
// the offsets after which a value of that kind starts with nothing but white
// space between. A rule walking its runs tests a match's end against the
// set of the next pattern's kind before looking for a match adjacent to it:
// most ends have none. The set holds the starts of every value of the kind,
// whatever a filter keeps of them, so that it only ever says too much.
//
// It also chains the values of each kind by start offset, so that a walk
// finds the values adjacent to a match by reading the few offsets of the
// gap after it, instead of a list of every value the filter keeps.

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
        s.offsets = sentence.size() + 1;
        s.by_start.reset(s.offsets * Stash::kKinds);
        s.complete = true;
        state_ = &s;
    }
    ~StashAdjacency() {
        if (state_ != nullptr) state_->stash = nullptr;
    }
    StashAdjacency(const StashAdjacency&) = delete;
    StashAdjacency& operator=(const StashAdjacency&) = delete;

    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    // The value at stash `position`, of this kind, starting at `start`, is
    // in the stash. Positions are added in stash order.
    void add(std::uint8_t kind, std::uint32_t start, std::uint32_t position) {
        if (state_ == nullptr) return;
        State& s = *state_;
        if (kind >= Stash::kKinds || start >= s.offsets) {
            s.by_start.skip();
            s.complete = false;
            return;
        }
        SentenceGaps::add_ends_before(s.ends.data() + kind * s.words, s.sentence, s.gaps, start);
        s.by_start.add(kind * s.offsets + start, position);
    }

    // Whether every value of the stash is in the chains.
    bool complete() const noexcept { return state_->complete; }
    // The chains: the last stash position of a value of `kind` starting at
    // `offset`, kNone when none, then from each position the one before it
    // of the same kind and start. Null when the stash is not followed.
    const StashAdjacency* chains() const noexcept { return state_ != nullptr ? this : nullptr; }
    std::uint32_t last_starting(std::uint8_t kind, std::uint32_t offset) const noexcept {
        return state_->by_start.last[kind * state_->offsets + offset];
    }
    std::uint32_t earlier_starting(std::uint32_t position) const noexcept {
        return state_->by_start.earlier[position];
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
    // Stash positions chained by an entry (kind and offset): the last one
    // added at each entry, and per position the one added before it at the
    // same entry. Only the entries set are cleared for the next parse.
    struct Chains {
        std::vector<std::uint32_t> last;
        std::vector<std::uint32_t> earlier;
        std::vector<std::uint32_t> touched;

        void reset(std::size_t entries) {
            if (last.size() < entries) {
                last.assign(entries, kNone);
            } else {
                for (std::uint32_t t : touched) last[t] = kNone;
            }
            touched.clear();
            earlier.clear();
        }
        void add(std::size_t entry, std::uint32_t position) {
            std::uint32_t& l = last[entry];
            if (l == kNone) touched.push_back(static_cast<std::uint32_t>(entry));
            earlier.push_back(l);
            l = position;
        }
        void skip() { earlier.push_back(kNone); }
    };

    struct State {
        const Stash* stash = nullptr;
        std::string_view sentence;
        const std::uint32_t* gaps = nullptr;
        std::size_t words = 0;
        std::vector<std::uint64_t> ends;
        std::size_t offsets = 0;
        Chains by_start;
        bool complete = true;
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
