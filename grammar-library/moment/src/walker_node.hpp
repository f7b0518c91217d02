#pragma once
// The node behind a walker, and walker kinds that keep their functions by
// value: the library's own walks build these instead of chains of shared
// std::function combinators, so that a walk allocates one node per walker
// and nothing per step. Each kind yields what the combinator it stands for
// yields, spending the same budget steps.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "grammar/walk_budget.hpp"
#include "grammar/walker.hpp"

namespace grammar {

namespace detail {

class WalkerNode {
public:
    virtual ~WalkerNode() = default;
    virtual std::optional<Interval> next() = 0;
    virtual std::unique_ptr<WalkerNode> clone() const = 0;
};

// A node that is copied whole to clone it.
template <class Self>
class CopiedNode : public WalkerNode {
public:
    std::unique_ptr<WalkerNode> clone() const final {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

// Walker::sequence with `at` kept by value.
template <class At>
class SequenceOf final : public CopiedNode<SequenceOf<At>> {
public:
    explicit SequenceOf(At at) : at_(std::move(at)) {}
    std::optional<Interval> next() override {
        if (done_ || !WalkBudget::spend()) return std::nullopt;
        auto out = at_(index_++);
        if (!out) done_ = true;
        return out;
    }

private:
    At at_;
    std::int64_t index_ = 0;
    bool done_ = false;
};

// Walker::filter_map with the function kept by value.
template <class F>
class FilterMapOf final : public CopiedNode<FilterMapOf<F>> {
public:
    FilterMapOf(Walker inner, F f) : inner_(std::move(inner)), f_(std::move(f)) {}
    std::optional<Interval> next() override {
        while (auto item = inner_.next()) {
            if (auto out = f_(*item)) return out;
        }
        return std::nullopt;
    }

private:
    Walker inner_;
    F f_;
};

// Walker::take_while with the predicate kept by value.
template <class P>
class TakeWhileOf final : public CopiedNode<TakeWhileOf<P>> {
public:
    TakeWhileOf(Walker inner, P p) : inner_(std::move(inner)), p_(std::move(p)) {}
    std::optional<Interval> next() override {
        if (done_) return std::nullopt;
        auto item = inner_.next();
        if (item && p_(*item)) return item;
        done_ = true;
        return std::nullopt;
    }

private:
    Walker inner_;
    P p_;
    bool done_ = false;
};

}  // namespace detail

struct WalkerAccess {
    template <class Node, class... Args>
    static Walker make(Args&&... args) {
        return Walker(std::make_unique<Node>(std::forward<Args>(args)...));
    }
};

template <class At>
Walker sequence_of(At at) {
    return WalkerAccess::make<detail::SequenceOf<At>>(std::move(at));
}
template <class F>
Walker filter_map_of(Walker inner, F f) {
    return WalkerAccess::make<detail::FilterMapOf<F>>(std::move(inner), std::move(f));
}
template <class P>
Walker take_while_of(Walker inner, P p) {
    return WalkerAccess::make<detail::TakeWhileOf<P>>(std::move(inner), std::move(p));
}

}  // namespace grammar
