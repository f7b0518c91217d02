#include "grammar/engine/node.hpp"

#include <new>

namespace grammar {

namespace {

// The memory of the nodes freed on a thread, each block holding the next.
// Trivially destructible, so that it stays usable while the thread's other
// objects are destroyed: once the thread's cleanup has run, a node is freed
// at once.
struct FreeNodes {
    void* head = nullptr;
    std::uint32_t count = 0;
    bool closed = false;
};
constinit thread_local FreeNodes free_nodes;

// Enough for the nodes of the longest sentences a parse meets. A list long
// enough for a long line's nodes saves their allocations but leaves the
// allocator's heap emptier between parses: it gives more of it back, and
// the next parse pays a page fault for each page it takes again.
constexpr std::uint32_t kKeptNodes = 4096;

struct FreeNodesCleanup {
    ~FreeNodesCleanup() {
        FreeNodes& f = free_nodes;
        while (f.head != nullptr) {
            void* next = *static_cast<void**>(f.head);
            ::operator delete(f.head);
            f.head = next;
        }
        f.count = 0;
        f.closed = true;
    }
};
thread_local FreeNodesCleanup free_nodes_cleanup;

}  // namespace

void* Node::operator new(std::size_t size) {
    FreeNodes& f = free_nodes;
    if (size == sizeof(Node) && f.head != nullptr) {
        void* p = f.head;
        f.head = *static_cast<void**>(p);
        --f.count;
        return p;
    }
    return ::operator new(size);
}

void Node::operator delete(void* p, std::size_t size) noexcept {
    FreeNodes& f = free_nodes;
    if (size != sizeof(Node) || f.closed || f.count >= kKeptNodes) {
        ::operator delete(p);
        return;
    }
    // The first block kept on a thread registers the cleanup at its end.
    if (f.count == 0) static_cast<void>(&free_nodes_cleanup);
    *static_cast<void**>(p) = f.head;
    f.head = p;
    ++f.count;
}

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
