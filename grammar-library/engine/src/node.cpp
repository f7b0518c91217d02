#include "grammar/engine/node.hpp"

namespace grammar {

bool node_children_ne(const Children& a, const Children& b) {
    if (a.size() != b.size()) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].get() == b[i].get()) continue;
        if (!node_eq(*a[i], *b[i])) return true;
    }
    return false;
}

bool node_eq(const Node& a, const Node& b) {
    if (&a == &b) return true;
    return a.rule_sym == b.rule_sym && a.byte_range == b.byte_range && a.payload == b.payload &&
           !node_children_ne(a.children, b.children);
}

}  // namespace grammar
