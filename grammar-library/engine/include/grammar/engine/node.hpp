#pragma once
// Parse-tree nodes. A node is immutable once made and shared by its parents
// and the stash through a non-atomic reference count: nodes never leave the
// parse (and the thread) that made them.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "grammar/engine/regex.hpp"
#include "grammar/engine/small_vec.hpp"
#include "grammar/engine/symbols.hpp"
#include "vokra/common/check.hpp"

namespace grammar {

class Node;
class TreeScorer;

// Shared pointer to a node, counted without atomics.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(const NodeRef& o) noexcept : p_(o.p_) { retain(); }
    NodeRef(NodeRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    NodeRef& operator=(const NodeRef& o) noexcept {
        NodeRef(o).swap(*this);
        return *this;
    }
    NodeRef& operator=(NodeRef&& o) noexcept {
        NodeRef(std::move(o)).swap(*this);
        return *this;
    }
    ~NodeRef();

    const Node& operator*() const noexcept { return *p_; }
    const Node* operator->() const noexcept { return p_; }
    const Node* get() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void swap(NodeRef& o) noexcept { std::swap(p_, o.p_); }
    long use_count() const noexcept;

private:
    friend NodeRef make_node_ref(Node* fresh) noexcept;
    explicit NodeRef(Node* p) noexcept : p_(p) {}
    void retain() noexcept;
    Node* p_ = nullptr;
};

// Three inline: a rule that joins two values with a word between them
// ("<date> at <time>") is among the commonest, and its node then takes no
// memory of its own for its children.
using Children = SmallVec<NodeRef, 3>;

// The grain byte a node carries: a grain code 0..7, or kNoGrain.
inline constexpr std::uint8_t kNoGrain = 8;

class Node {
public:
    Sym rule_sym;
    ByteRange byte_range;
    std::uint8_t payload = kNoGrain;
    // The height of the tree under this node (a leaf's is 1), set when the
    // node is made: a node never changes once made, and the selection
    // measures thousands of trees that share their subtrees.
    std::uint16_t tree_height = 1;
    Children children;

    // A new shared node.
    static NodeRef make(Sym rule_sym, ByteRange range, std::uint8_t payload, Children children);
    // A new shared node whose children `add_children(children)` appends in
    // place, so that no list of them is made and moved in.
    template <class AddChildren>
    static NodeRef make_with(Sym rule_sym, ByteRange range, std::uint8_t payload, AddChildren&& add_children);
    // The leaf of a text match: the pattern's symbol, the whole match, no
    // payload, no children.
    static NodeRef leaf(Sym pattern_sym, ByteRange range) {
        return make_with(pattern_sym, range, kNoGrain, [](Children&) {});
    }

    // A parse makes and frees about a hundred nodes: the memory of nodes
    // freed on a thread serves the next ones made there.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

private:
    friend class NodeRef;
    friend class TreeScorer;
    mutable std::uint32_t count_ = 0;
    // The score of this node's tree by the scorer of stamp `scored_by_` on
    // this thread (0: none). A tree's nodes are scored where they are read,
    // instead of in a table by address: on a long line that table outgrows
    // the caches, and every look-up missed.
    mutable std::uint32_t scored_by_ = 0;
    mutable float score_ = 0.0f;

public:
    // The number of nodes of the tree under this node, itself included, set
    // as its height is.
    std::uint32_t tree_size = 1;
};

inline NodeRef make_node_ref(Node* fresh) noexcept {
    NodeRef r(fresh);
    r.retain();
    return r;
}

inline void NodeRef::retain() noexcept {
    if (p_ == nullptr) return;
    vokra::common::check_invariant(p_->count_ != UINT32_MAX, "node reference count overflow");
    ++p_->count_;
}

inline NodeRef::~NodeRef() {
    if (p_ != nullptr && --p_->count_ == 0) delete p_;
}

inline long NodeRef::use_count() const noexcept { return p_ ? static_cast<long>(p_->count_) : 0; }

template <class AddChildren>
NodeRef Node::make_with(Sym rule_sym, ByteRange range, std::uint8_t payload, AddChildren&& add_children) {
    auto* n = new Node;
    // Owned from here, so that a child list that fails to grow frees it.
    NodeRef ref = make_node_ref(n);
    n->rule_sym = rule_sym;
    n->byte_range = range;
    n->payload = payload;
    add_children(n->children);
    std::uint32_t tallest = 0;
    for (const NodeRef& child : n->children) {
        tallest = std::max<std::uint32_t>(tallest, child->tree_height);
        n->tree_size += child->tree_size;
    }
    n->tree_height = static_cast<std::uint16_t>(std::min<std::uint32_t>(tallest + 1, UINT16_MAX));
    return ref;
}

inline NodeRef Node::make(Sym rule_sym, ByteRange range, std::uint8_t payload, Children children) {
    return make_with(rule_sym, range, payload, [&](Children& c) { c = std::move(children); });
}

// Equal symbol, range, payload and children (each the same node or equal).
bool node_eq(const Node& a, const Node& b);
// False only when both lists have the same length and each pair is the same
// node or equal nodes.
bool node_children_ne(const Children& a, const Children& b);

}  // namespace grammar
