#pragma once
// The stash: every parsed node found so far in one sentence, in insertion
// order, indexed by value kind (for filter patterns) and by rule symbol (for
// the duplicate test of rule application).

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "grammar/engine/node.hpp"
#include "grammar/engine/small_vec.hpp"
#include "grammar/engine/value.hpp"

namespace grammar {

struct ParsedNode {
    NodeRef root_node;
    Dimension value;
};

enum class ParsingStatus : std::uint8_t { Continue = 0, Exhausted = 1 };

class Stash {
public:
    static constexpr std::size_t kKinds = 11;

    Stash() = default;
    Stash(const Stash&) = default;
    Stash(Stash&&) noexcept = default;
    Stash& operator=(const Stash&) = default;
    Stash& operator=(Stash&&) noexcept = default;
    // Leaves its lists' room to the next stash reserved on this thread.
    ~Stash();

    const std::vector<ParsedNode>& values() const noexcept { return values_; }
    std::size_t size() const noexcept { return values_.size(); }
    // The byte range of each value's root node, by position: a rule walking
    // its runs reads these for every value it meets.
    const ByteRange* ranges() const noexcept { return ranges_.data(); }
    // Positions of the values of one kind in insertion order; null when the
    // stash holds none.
    const std::vector<std::uint32_t>* positions(std::uint8_t kind) const noexcept {
        if (kind >= kKinds || by_kind_[kind].empty()) return nullptr;
        return &by_kind_[kind];
    }
    // The value at a position; a position outside the stash stops the program.
    const ParsedNode& at(std::uint32_t position) const {
        if (position >= values_.size()) out_of_range();
        return values_[position];
    }
    // True when some value's root node has this rule symbol and children
    // equal to `children`.
    bool holds(Sym rule_sym, const Children& children) const;
    // True when `same` accepts the children of some value whose root node
    // has this rule symbol and children covering `span`, the first of them
    // ending at `first_end`.
    template <class Same>
    bool holds_any(Sym rule_sym, ByteRange span, std::uint32_t first_end, Same&& same) const {
        if (!indexes(rule_sym.id)) index_all();
        const Slot* s = find_slot(RuleSpan{rule_sym.id, span.start, span.end});
        if (s == nullptr) return false;
        for (std::uint32_t pos = s->last; pos != kNone; pos = earlier_same_key_[pos].value) {
            if (earlier_same_key_[pos].first_end == first_end && same(values_[pos].root_node->children)) return true;
        }
        return false;
    }

    void push(ParsedNode&& node);
    // Keeps in the duplicate test's table only the values of these rule
    // symbols (sorted), until a question about another one: a parse asks
    // the test only of the rules that may meet a node equal to their own
    // (RuleSet::twin_symbols). Called on an empty stash.
    void index_only(std::span<const std::uint32_t> rule_syms);
    // Room for this many values without growing, their nodes lying in a text
    // of `text_bytes` bytes; an empty stash takes the room a stash freed on
    // this thread left.
    void reserve(std::size_t values, std::size_t text_bytes);
    // The slots of the duplicate test's table: what clearing it for a
    // sentence costs.
    std::size_t table_slots() const noexcept { return slots_.size(); }

    // The phrases a rule read up to its last word but for one short word
    // between its last value and that word ("昨日の2日以上前": a time, "の", a
    // count, then "以上" before "前"), where no value reads the word between:
    // what its values read, from the first value's start to the end of the
    // last, and what lies between the last value and the last word.
    struct Unfinished {
        ByteRange read;
        ByteRange between;
        friend bool operator==(const Unfinished&, const Unfinished&) = default;
    };
    const std::vector<Unfinished>& unfinished() const noexcept { return unfinished_; }
    void set_unfinished(std::vector<Unfinished> phrases) { unfinished_ = std::move(phrases); }

private:
    [[noreturn]] static void out_of_range();

    std::vector<ParsedNode> values_;
    std::vector<ByteRange> ranges_;
    std::vector<Unfinished> unfinished_;
    // Values by rule symbol and the span their children cover, so that the
    // duplicate test reads only the values that could be equal: an
    // open-addressed table from (rule, span) to the last value pushed with
    // it, and per value the one pushed with it before. A push allocates
    // nothing but the table's and the lists' growth.
    struct RuleSpan {
        std::uint32_t rule;
        std::uint32_t start;
        std::uint32_t end;
        friend bool operator==(const RuleSpan&, const RuleSpan&) = default;
    };
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    struct Slot {
        RuleSpan key{};
        std::uint32_t last = kNone;
    };
    // The slot where the probe for a key starts.
    std::size_t home(const RuleSpan& k) const noexcept;
    // Places the keys by start in a table of this many slots.
    void place_by_start(std::size_t slots) const noexcept;
    static RuleSpan rule_span(Sym rule_sym, const Children& children) noexcept;
    // The slot of `key`: its own, or the empty one where it would go.
    Slot& slot_of(const RuleSpan& key) const noexcept;
    const Slot* find_slot(const RuleSpan& key) const noexcept;
    void grow() const;
    void rehash(std::size_t slots) const;
    void empty_slots(std::size_t slots) const;
    // Enters the value at `pos` in the table.
    void index(std::uint32_t pos) const;
    bool indexes(std::uint32_t rule_sym) const noexcept {
        return index_all_ || std::ranges::binary_search(indexed_, rule_sym);
    }
    // Enters every value, and every one pushed from now on.
    void index_all() const;

    // The lists of a freed stash, kept for the next one (see stash.cpp).
    struct Room;
    static void drop_room(void* room) noexcept;

    std::array<std::vector<std::uint32_t>, kKinds> by_kind_{};
    // The table is completed when first asked about a rule it leaves out:
    // a question that does not change what the stash holds (and so one
    // stash is asked from one thread at a time, as a parse's stash is).
    mutable std::vector<Slot> slots_;
    mutable std::size_t keys_ = 0;
    mutable bool index_all_ = true;
    mutable SmallVec<std::uint32_t, 8> indexed_;
    // In a large table, a key's home is its start scaled from the text to
    // the table (slots per byte, in 1/2^24; 0: hashed anywhere) plus a few
    // slots its rule and end choose: a rule walks the text from left to
    // right, and so reads the table from left to right, not all over it.
    std::size_t text_bytes_ = 0;
    mutable std::uint64_t start_scale_ = 0;
    // Many keys of one start (times side by side joined every way) overflow
    // their few slots into their neighbours' and probes grow with the line:
    // once a probe runs that long, the keys are hashed anywhere for the
    // rest of the parse.
    mutable bool spread_ = false;
    // Per value, the one pushed with its key before, and where its first
    // child ends: the many nestings of one rule over one span mostly part
    // it in different places, and equal children part it in the same
    // ones, so that the duplicate test reads the children of those alone.
    struct Earlier {
        std::uint32_t value;
        std::uint32_t first_end;
    };
    mutable std::vector<Earlier> earlier_same_key_;
};

}  // namespace grammar
