#pragma once
// What a parse looks up once and hands every rule it applies, instead of
// each application looking it up again: the sentence's gap table, the
// stash's sets of ends by kind, the shared filter lists and the text
// matches found so far. A rule applied outside a parse gets an empty
// context and works without them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "grammar/engine/stash.hpp"
#include "hashed_entries.hpp"

namespace grammar::detail {

class FilterShares;
class StashAdjacency;
class TextMatchCache;

// The nodes that the rules joining two times made in a parse, by rule and
// by their two children: a join looks up the other bracketings of the
// times it joins (see PatternRule::joins_a_rotation_made). A thread's
// parses reuse one table.
class TimeJoins {
public:
    void clear() { joins_.clear(); }
    // The node of rule `rule_sym` that joins `left` to `right`, or null.
    const Node* find(std::uint32_t rule_sym, const Node* left, const Node* right) const {
        const Key key{rule_sym, left, right};
        const Node* found = nullptr;
        joins_.any_of(hash(key), [&](const Join& j) {
            if (!(j.key == key)) return false;
            found = j.node.get();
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

private:
    struct Key {
        std::uint32_t rule_sym;
        const Node* left;
        const Node* right;
        bool operator==(const Key&) const = default;
    };
    struct Join {
        Key key;
        NodeRef node;
    };
    static std::uint64_t hash(const Key& k) noexcept {
        return (reinterpret_cast<std::uintptr_t>(k.left) * 0x9E3779B97F4A7C15u) ^
               (reinterpret_cast<std::uintptr_t>(k.right) * 0xC2B2AE3D27D4EB4Fu) ^ k.rule_sym;
    }
    HashedEntries<Join> joins_;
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
