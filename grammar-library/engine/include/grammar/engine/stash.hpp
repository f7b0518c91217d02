#pragma once
// The stash: every parsed node found so far in one sentence, in insertion
// order, indexed by value kind (for filter patterns) and by rule symbol (for
// the duplicate test of rule application).

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "grammar/engine/node.hpp"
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

    const std::vector<ParsedNode>& values() const noexcept { return values_; }
    std::size_t size() const noexcept { return values_.size(); }
    // Positions of the values of one kind in insertion order; null when the
    // stash holds none.
    const std::vector<std::uint32_t>* positions(std::uint8_t kind) const noexcept;
    // The value at a position; a position outside the stash stops the program.
    const ParsedNode& at(std::uint32_t position) const {
        if (position >= values_.size()) out_of_range();
        return values_[position];
    }
    // True when some value's root node has this rule symbol and children
    // equal to `children`.
    bool holds(Sym rule_sym, const Children& children) const;

    void push(ParsedNode node);

private:
    [[noreturn]] static void out_of_range();

    std::vector<ParsedNode> values_;
    // Values by rule symbol and the span their children cover, so that the
    // duplicate test reads only the values that could be equal.
    struct RuleSpan {
        std::uint32_t rule;
        std::uint32_t start;
        std::uint32_t end;
        friend bool operator==(const RuleSpan&, const RuleSpan&) = default;
    };
    struct RuleSpanHash {
        std::size_t operator()(const RuleSpan& k) const noexcept;
    };
    static RuleSpan rule_span(Sym rule_sym, const Children& children) noexcept;

    std::array<std::vector<std::uint32_t>, kKinds> by_kind_{};
    std::unordered_map<RuleSpan, std::vector<std::uint32_t>, RuleSpanHash> by_rule_;
};

}  // namespace grammar
