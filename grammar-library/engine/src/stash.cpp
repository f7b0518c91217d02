#include "grammar/engine/stash.hpp"

#include "vokra/common/check.hpp"

namespace grammar {

const std::vector<std::uint32_t>* Stash::positions(std::uint8_t kind) const noexcept {
    if (kind >= kKinds || by_kind_[kind].empty()) return nullptr;
    return &by_kind_[kind];
}

void Stash::out_of_range() {
    vokra::common::invariant_broken("stash: position out of range");
}

std::size_t Stash::RuleSpanHash::operator()(const RuleSpan& k) const noexcept {
    std::uint64_t h = k.rule;
    h = h * 0x9E3779B97F4A7C15ull + k.start;
    h = h * 0x9E3779B97F4A7C15ull + k.end;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// Equal children cover the same span (equal nodes have equal ranges).
Stash::RuleSpan Stash::rule_span(Sym rule_sym, const Children& children) noexcept {
    if (children.empty()) return {rule_sym.id, 0, 0};
    return {rule_sym.id, children[0]->byte_range.start, children[children.size() - 1]->byte_range.end};
}

bool Stash::holds(Sym rule_sym, const Children& children) const {
    auto it = by_rule_.find(rule_span(rule_sym, children));
    if (it == by_rule_.end()) return false;
    for (std::uint32_t pos : it->second) {
        if (!node_children_ne(values_[pos].root_node->children, children)) return true;
    }
    return false;
}

void Stash::push(ParsedNode node) {
    const auto pos = static_cast<std::uint32_t>(values_.size());
    const std::uint8_t kind = value_kind(node.value);
    vokra::common::check_invariant(kind < kKinds, "stash: value without a kind");
    by_kind_[kind].push_back(pos);
    by_rule_[rule_span(node.root_node->rule_sym, node.root_node->children)].push_back(pos);
    values_.push_back(std::move(node));
}

}  // namespace grammar
