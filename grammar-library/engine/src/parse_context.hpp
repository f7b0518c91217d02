#pragma once
// What a parse looks up once and hands every rule it applies, instead of
// each application looking it up again: the sentence's gap table, the
// stash's sets of ends by kind, the shared filter lists and the text
// matches found so far. A rule applied outside a parse gets an empty
// context and works without them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "grammar/engine/hashed_entries.hpp"
#include "grammar/engine/stash.hpp"

namespace grammar::detail {

class FilterShares;
class StashAdjacency;
class TextMatchCache;

// The nodes that the rules joining two times made in a parse, by rule and
// by their two children: a join looks up the other bracketings of the
// times it joins (see PatternRule::joins_a_rotation_made). A thread's
// parses reuse one table.
//
// It also keeps what each rule that reads only its times' values and
// ranges made of each pair of times (see PatternRule::produce): the words
// of one phrase read by several rules give equal times over one range,
// and each one joined with the same time beside it gives the same join,
// which the parse then drops as a duplicate of the first.
class TimeJoins {
public:
    void clear() {
        joins_.clear();
        outcomes_.clear();
        firsts_.clear();
        first_alike_.clear();
        seen_ = 0;
        times_seen_ = 0;
        any_alike_ = false;
    }
    // The node of rule `rule_sym` that joins `left` to `right`, or null; a
    // join left unmade as the same as one made before (add_unmade) is
    // `unmade()`, which no rule reads.
    const Node* find(std::uint32_t rule_sym, const Node* left, const Node* right) const {
        const Key key{rule_sym, left, right};
        const Node* found = nullptr;
        joins_.any_of(hash(key), [&](const Join& j) {
            if (!(j.key == key)) return false;
            found = j.node ? j.node.get() : unmade();
            return true;
        });
        return found;
    }
    // A node of two children, just made. The table holds it: no node it
    // names is freed, and its address taken by another, while it is used.
    void add(const NodeRef& node) {
        const Key key{node->rule_sym.id, node->children[0].get(), node->children[1].get()};
        joins_.add(hash(key), Join{key, node});
    }
    // A join of `left` to `right` the parse would have dropped as a
    // duplicate, left unmade. A rotation of it is made as it would have
    // been: found made, but read by no rule.
    void add_unmade(std::uint32_t rule_sym, const Node* left, const Node* right) {
        const Key key{rule_sym, left, right};
        joins_.add(hash(key), Join{key, NodeRef{}});
    }
    static const Node* unmade() noexcept { return &kUnmade; }

    // The stash position of the first time of the stash that is the same
    // value over the same range as the one at `position` (see same_operand
    // in pattern_rule.cpp), or kNone when no other time is, and for a
    // latent time: most times have none, and their joins are looked up
    // nowhere. The times the stash gained since the last call are compared
    // first.
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    std::uint32_t first_alike(const Stash& stash, std::uint32_t position) {
        if (seen_ < stash.size()) see(stash);
        return first_alike_[position];
    }

    // Whether first_alike found two times alike in the stash so far.
    bool any_alike() const noexcept { return any_alike_; }

    // What a rule made of a pair of times, by the first positions alike of
    // the two (a time of no alike by its own position): a join of no form
    // of its own, or nothing (a refusal).
    struct Outcome {
        bool made = false;
        // The production refused the phrase (see GrammarError::refuses_the_phrase).
        bool refused_the_phrase = false;
    };
    const Outcome* outcome(const void* rule, std::uint32_t left, std::uint32_t right) const {
        const PairKey key{rule, left, right};
        const Outcome* found = nullptr;
        outcomes_.any_of(pair_hash(key), [&](const Asked& m) {
            if (!(m.key == key)) return false;
            found = &m.outcome;
            return true;
        });
        return found;
    }
    void add_outcome(const void* rule, std::uint32_t left, std::uint32_t right, Outcome outcome) {
        const PairKey key{rule, left, right};
        outcomes_.add(pair_hash(key), Asked{key, outcome});
    }

private:
    struct Key {
        std::uint32_t rule_sym;
        const Node* left;
        const Node* right;
        bool operator==(const Key&) const = default;
    };
    struct Join {
        Key key;
        // Null for a join left unmade.
        NodeRef node;
    };
    static std::uint64_t hash(const Key& k) noexcept {
        return (reinterpret_cast<std::uintptr_t>(k.left) * 0x9E3779B97F4A7C15u) ^
               (reinterpret_cast<std::uintptr_t>(k.right) * 0xC2B2AE3D27D4EB4Fu) ^ k.rule_sym;
    }
    struct PairKey {
        const void* rule;
        std::uint32_t left;
        std::uint32_t right;
        bool operator==(const PairKey&) const = default;
    };
    struct Asked {
        PairKey key;
        Outcome outcome;
    };
    static std::uint64_t pair_hash(const PairKey& k) noexcept {
        return ((std::uint64_t{k.left} << 32 | k.right) * 0x9E3779B97F4A7C15u) ^
               (reinterpret_cast<std::uintptr_t>(k.rule) * 0xC2B2AE3D27D4EB4Fu);
    }
    // Compares the times the stash gained since the last call with those
    // before them.
    void see(const Stash& stash);
    static const Node kUnmade;

    HashedEntries<Join> joins_;
    HashedEntries<Asked> outcomes_;
    // The first position of each range and value among the times seen, and
    // per stash position the first alike (kNone for a time with none, and
    // for any other value).
    HashedEntries<std::uint32_t> firsts_;
    std::vector<std::uint32_t> first_alike_;
    std::size_t seen_ = 0;
    std::size_t times_seen_ = 0;
    bool any_alike_ = false;
};

struct ParseContext {
    // See SentenceGaps::run_ends.
    const std::uint32_t* gaps = nullptr;
    // See StashAdjacency::ends_before: kind k's set at kind_words * k.
    const std::uint64_t* kind_ends = nullptr;
    std::size_t kind_words = 0;
    // The stash values by kind and start (StashAdjacency::last_starting).
    const StashAdjacency* chains = nullptr;
    FilterShares* shares = nullptr;
    TextMatchCache* text_matches = nullptr;
    // Where the rules that read a word after their last value leave a
    // phrase unfinished (see Stash::unfinished), or null.
    std::vector<Stash::Unfinished>* unfinished = nullptr;
    // The joins of two times made so far, or null.
    TimeJoins* time_joins = nullptr;
    // The parse loop's own applications: each rule is offered a run once.
    bool runs_offered_once = false;
};

}  // namespace grammar::detail
