#include "grammar/engine/stash.hpp"

#include "vokra/common/check.hpp"

namespace grammar {

void Stash::out_of_range() {
    vokra::common::invariant_broken("stash: position out of range");
}

std::size_t Stash::hash(const RuleSpan& k) noexcept {
    std::uint64_t h = k.rule;
    h = h * 0x9E3779B97F4A7C15ull + k.start;
    h = h * 0x9E3779B97F4A7C15ull + k.end;
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// Equal children cover the same span (equal nodes have equal ranges).
Stash::RuleSpan Stash::rule_span(Sym rule_sym, const Children& children) noexcept {
    if (children.empty()) return {rule_sym.id, 0, 0};
    return {rule_sym.id, children[0]->byte_range.start, children[children.size() - 1]->byte_range.end};
}

const Stash::Slot* Stash::find_slot(const RuleSpan& key) const noexcept {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.last == kNone) return nullptr;
        if (s.key == key) return &s;
    }
}

Stash::Slot& Stash::slot_of(const RuleSpan& key) noexcept {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.last == kNone || s.key == key) return s;
    }
}

// Keeps the table at most half full, so that every probe ends at an empty slot.
void Stash::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& s : old) {
        if (s.last != kNone) slot_of(s.key) = s;
    }
}

bool Stash::holds(Sym rule_sym, const Children& children) const {
    const RuleSpan key = rule_span(rule_sym, children);
    return holds_any(rule_sym, ByteRange{key.start, key.end},
                     [&](const Children& held) { return !node_children_ne(held, children); });
}

void Stash::reserve(std::size_t values) {
    values_.reserve(values);
    earlier_same_key_.reserve(values);
}

void Stash::push(ParsedNode node) {
    const auto pos = static_cast<std::uint32_t>(values_.size());
    vokra::common::check_invariant(pos != kNone, "stash: too many values");
    const std::uint8_t kind = value_kind(node.value);
    vokra::common::check_invariant(kind < kKinds, "stash: value without a kind");
    const RuleSpan key = rule_span(node.root_node->rule_sym, node.root_node->children);
    values_.push_back(std::move(node));
    by_kind_[kind].push_back(pos);
    if ((keys_ + 1) * 2 > slots_.size()) grow();
    Slot& s = slot_of(key);
    if (s.last == kNone) {
        s.key = key;
        ++keys_;
    }
    earlier_same_key_.push_back(s.last);
    s.last = pos;
}

}  // namespace grammar
