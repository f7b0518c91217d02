/*
 * Implements lazy walks over intervals: a Walker owns a chain of nodes, and each call to next()
 * pulls through it from the source at the far end. Combinators move the walker they are called on
 * into a new node, so building a chain runs none of the functions it is given. The generator and
 * sequence sources pay a step to the budgets in force on the current thread before they produce an
 * item, which is what bounds an endless walk. Copying a walker clones its nodes at their current
 * position, while the nodes defined here share their functions with their clones.
 */
#include "grammar/walker.hpp"

#include <algorithm>
#include <limits>

#include "grammar/walk_budget.hpp"
#include "walker_node.hpp"

namespace grammar {

namespace {
// Innermost budget of this thread, the others being linked through outer_; null means that no
// limit is in force.
thread_local WalkBudget* current_budget = nullptr;
}  // namespace

WalkBudget::WalkBudget(std::uint64_t steps)
    : outer_(current_budget), limit_(steps), left_(steps) {
    current_budget = this;
}

// Budgets form a stack per thread, so they must end on the thread that made them and in reverse
// order of creation.
WalkBudget::~WalkBudget() { current_budget = outer_; }

bool WalkBudget::spend() {
    // A step counts against every budget in force: the innermost bounds one
    // resolution, an outer one the whole sentence.
    for (WalkBudget* b = current_budget; b != nullptr; b = b->outer_) {
        // All budgets are checked before any is charged, so a refused step costs nothing.
        if (b->left_ == 0) {
            // Marks the empty budget and those nested inside it: with 3 left inside and 0 outside
            // both are marked, with 0 inside and 3 outside only the inner one is.
            for (WalkBudget* c = current_budget; c != b->outer_; c = c->outer_) c->exhausted_ = true;
            return false;
        }
    }
    for (WalkBudget* b = current_budget; b != nullptr; b = b->outer_) --b->left_;
    return true;
}

bool WalkBudget::spend(std::uint64_t steps) {
    // With 5 left inside and 2 outside, spend(3) takes 2 from both, leaving 3 and 0; the
    // single-step call then finds the outer one empty, marks both and returns false.
    std::uint64_t left = steps;
    for (WalkBudget* b = current_budget; b != nullptr; b = b->outer_) left = std::min(left, b->left_);
    for (WalkBudget* b = current_budget; b != nullptr; b = b->outer_) b->left_ -= left;
    // The step after the last one left fails as it would have, marking the
    // same budgets.
    return left == steps || spend();
}

std::uint64_t WalkBudget::left_in_force() {
    // This maximum is also the answer when no budget is in force.
    std::uint64_t left = std::numeric_limits<std::uint64_t>::max();
    for (WalkBudget* b = current_budget; b != nullptr; b = b->outer_) left = std::min(left, b->left_);
    return left;
}

namespace {

using detail::WalkerNode;

// Yields from the back, so {A, B, C} comes out as C, B, A and removing an item shifts no others.
// No budget steps are spent on it.
class VectorNode final : public WalkerNode {
public:
    explicit VectorNode(std::vector<Interval> items) : items_(std::move(items)) {}
    std::optional<Interval> next() override {
        if (items_.empty()) return std::nullopt;
        Interval last = std::move(items_.back());
        items_.pop_back();
        return last;
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<VectorNode>(items_);
    }

private:
    std::vector<Interval> items_;
};

class OnceNode final : public WalkerNode {
public:
    explicit OnceNode(std::optional<Interval> item) : item_(std::move(item)) {}
    std::optional<Interval> next() override {
        std::optional<Interval> out = std::move(item_);
        // A moved-from optional still holds a value, so without the reset the item would be
        // yielded again.
        item_.reset();
        return out;
    }
    std::unique_ptr<WalkerNode> clone() const override { return std::make_unique<OnceNode>(item_); }

private:
    std::optional<Interval> item_;
};

// Keeps the next item ready and computes its successor while handing it out, so the step function
// runs one item ahead of the caller.
class GeneratorNode final : public WalkerNode {
public:
    GeneratorNode(std::optional<Interval> current, std::shared_ptr<const Walker::Step> step)
        : current_(std::move(current)), step_(std::move(step)) {}
    std::optional<Interval> next() override {
        // A refused step leaves current_ in place, so the walk can resume from the same item once
        // there is budget again.
        if (!current_ || !WalkBudget::spend()) return std::nullopt;
        std::optional<Interval> out = std::move(current_);
        current_ = (*step_)(*out);
        return out;
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<GeneratorNode>(current_, step_);
    }

private:
    std::optional<Interval> current_;
    std::shared_ptr<const Walker::Step> step_;
};

// Asks for index 0, 1, 2 and so on until nothing comes back. The call that finds the end is paid
// for too, so draining three items costs four steps. A refused step changes neither index_ nor
// done_.
class SequenceNode final : public WalkerNode {
public:
    SequenceNode(std::shared_ptr<const Walker::At> at, std::int64_t index, bool done)
        : at_(std::move(at)), index_(index), done_(done) {}
    std::optional<Interval> next() override {
        if (done_ || !WalkBudget::spend()) return std::nullopt;
        auto out = (*at_)(index_++);
        if (!out) done_ = true;
        return out;
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<SequenceNode>(at_, index_, done_);
    }

private:
    std::shared_ptr<const Walker::At> at_;
    std::int64_t index_;
    bool done_;
};

// A node over one inner walker with a shared function.
template <class Fn>
class InnerNode : public WalkerNode {
public:
    InnerNode(Walker inner, std::shared_ptr<const Fn> fn) : inner_(std::move(inner)), fn_(std::move(fn)) {}

protected:
    Walker inner_;
    // Shared with the clones, so state captured by the function is common to them.
    std::shared_ptr<const Fn> fn_;
};

class MapNode final : public InnerNode<Walker::Transform> {
public:
    using InnerNode::InnerNode;
    std::optional<Interval> next() override {
        auto item = inner_.next();
        if (!item) return std::nullopt;
        return (*fn_)(*item);
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<MapNode>(inner_, fn_);
    }
};

class FilterNode final : public InnerNode<Walker::Predicate> {
public:
    using InnerNode::InnerNode;
    std::optional<Interval> next() override {
        // One call may pull many items. If none passes on an endless source, the loop ends when
        // the budget refuses that source a step.
        while (auto item = inner_.next()) {
            if ((*fn_)(*item)) return item;
        }
        return std::nullopt;
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<FilterNode>(inner_, fn_);
    }
};

class FilterMapNode final : public InnerNode<Walker::PartialTransform> {
public:
    using InnerNode::InnerNode;
    std::optional<Interval> next() override {
        while (auto item = inner_.next()) {
            if (auto out = (*fn_)(*item)) return out;
        }
        return std::nullopt;
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<FilterMapNode>(inner_, fn_);
    }
};

class FlatMapNode final : public InnerNode<Walker::Expand> {
public:
    FlatMapNode(Walker inner, std::shared_ptr<const Walker::Expand> fn, std::optional<Walker> sub)
        : InnerNode(std::move(inner), std::move(fn)), sub_(std::move(sub)) {}
    std::optional<Interval> next() override {
        // Loops because an item may expand to an empty walker: expansions {} and {X} give X on the
        // first call.
        for (;;) {
            if (sub_) {
                if (auto item = sub_->next()) return item;
                sub_.reset();
            }
            auto outer = inner_.next();
            if (!outer) return std::nullopt;
            sub_ = (*fn_)(*outer);
        }
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<FlatMapNode>(inner_, fn_, sub_);
    }

private:
    // The expansion being drained, if there is one; a clone copies it and so resumes in the
    // middle.
    std::optional<Walker> sub_;
};

// The first item to fail is pulled from the inner walker and dropped, and the end is final: if A
// and B pass, C fails and D would pass, the result is A, B.
class TakeWhileNode final : public InnerNode<Walker::Predicate> {
public:
    TakeWhileNode(Walker inner, std::shared_ptr<const Walker::Predicate> fn, bool done)
        : InnerNode(std::move(inner), std::move(fn)), done_(done) {}
    std::optional<Interval> next() override {
        if (done_) return std::nullopt;
        auto item = inner_.next();
        if (item && (*fn_)(*item)) return item;
        done_ = true;
        return std::nullopt;
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<TakeWhileNode>(inner_, fn_, done_);
    }

private:
    bool done_;
};

class SkipWhileNode final : public InnerNode<Walker::Predicate> {
public:
    SkipWhileNode(Walker inner, std::shared_ptr<const Walker::Predicate> fn, bool started)
        : InnerNode(std::move(inner), std::move(fn)), started_(started) {}
    std::optional<Interval> next() override {
        if (started_) return inner_.next();
        // Set before the loop, so the predicate serves the first call only; later items pass
        // through even if they would match it.
        started_ = true;
        while (auto item = inner_.next()) {
            if (!(*fn_)(*item)) return item;
        }
        return std::nullopt;
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<SkipWhileNode>(inner_, fn_, started_);
    }

private:
    bool started_;
};

class SkipNode final : public WalkerNode {
public:
    SkipNode(Walker inner, std::uint64_t count) : inner_(std::move(inner)), count_(count) {}
    std::optional<Interval> next() override {
        for (; count_ > 0; --count_) {
            if (!inner_.next()) {
                // The inner walker ended inside the skipped part, so nothing is left to skip on
                // later calls.
                count_ = 0;
                return std::nullopt;
            }
        }
        return inner_.next();
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<SkipNode>(inner_, count_);
    }

private:
    Walker inner_;
    std::uint64_t count_;
};

class TakeNode final : public WalkerNode {
public:
    TakeNode(Walker inner, std::uint64_t count) : inner_(std::move(inner)), count_(count) {}
    std::optional<Interval> next() override {
        // Returns without touching the inner walker, so take(3) over a sequence costs three steps,
        // not four.
        if (count_ == 0) return std::nullopt;
        --count_;
        return inner_.next();
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<TakeNode>(inner_, count_);
    }

private:
    Walker inner_;
    std::uint64_t count_;
};

class ChainNode final : public WalkerNode {
public:
    ChainNode(Walker first, Walker second, bool first_done)
        : first_(std::move(first)), second_(std::move(second)), first_done_(first_done) {}
    std::optional<Interval> next() override {
        if (!first_done_) {
            if (auto item = first_.next()) return item;
            // Remembered so that first_ is not asked again after its first empty answer.
            first_done_ = true;
        }
        return second_.next();
    }
    std::unique_ptr<WalkerNode> clone() const override {
        return std::make_unique<ChainNode>(first_, second_, first_done_);
    }

private:
    Walker first_;
    Walker second_;
    bool first_done_;
};

template <class Fn>
std::shared_ptr<const Fn> share(Fn fn) {
    return std::make_shared<const Fn>(std::move(fn));
}

}  // namespace

// The special members are defined here because destroying a unique_ptr needs WalkerNode to be a
// complete type. A walker without a node acts as an empty walk.
Walker::Walker() = default;
Walker::Walker(std::unique_ptr<detail::WalkerNode> node) : node_(std::move(node)) {}
Walker::Walker(const Walker& other) : node_(other.node_ ? other.node_->clone() : nullptr) {}
Walker& Walker::operator=(const Walker& other) {
    // The clone is complete before the old node is released, so a throw while cloning leaves this
    // walker as it was.
    if (this != &other) node_ = other.node_ ? other.node_->clone() : nullptr;
    return *this;
}
Walker::Walker(Walker&&) noexcept = default;
Walker& Walker::operator=(Walker&&) noexcept = default;
Walker::~Walker() = default;

Walker Walker::vector(std::vector<Interval> items) {
    return Walker(std::make_unique<VectorNode>(std::move(items)));
}

Walker Walker::once(Interval item) { return Walker(std::make_unique<OnceNode>(std::move(item))); }

Walker Walker::generator(Interval first, Step step) {
    return Walker(std::make_unique<GeneratorNode>(std::move(first), share(std::move(step))));
}

Walker Walker::sequence(At at) {
    return Walker(std::make_unique<SequenceNode>(share(std::move(at)), 0, false));
}

// Rvalue-qualified, like the other combinators, because the node is moved out: the walker it was
// called on is empty afterwards.
Walker Walker::map(Transform f) && {
    return Walker(std::make_unique<MapNode>(std::move(*this), share(std::move(f))));
}
Walker Walker::filter(Predicate keep) && {
    return Walker(std::make_unique<FilterNode>(std::move(*this), share(std::move(keep))));
}
Walker Walker::filter_map(PartialTransform f) && {
    return Walker(std::make_unique<FilterMapNode>(std::move(*this), share(std::move(f))));
}
Walker Walker::flat_map(Expand f) && {
    return Walker(
        std::make_unique<FlatMapNode>(std::move(*this), share(std::move(f)), std::nullopt));
}
Walker Walker::take_while(Predicate p) && {
    return Walker(std::make_unique<TakeWhileNode>(std::move(*this), share(std::move(p)), false));
}
Walker Walker::skip_while(Predicate p) && {
    return Walker(std::make_unique<SkipWhileNode>(std::move(*this), share(std::move(p)), false));
}
Walker Walker::skip(std::uint64_t count) && {
    return Walker(std::make_unique<SkipNode>(std::move(*this), count));
}
Walker Walker::take(std::uint64_t count) && {
    return Walker(std::make_unique<TakeNode>(std::move(*this), count));
}
Walker Walker::chain(Walker second) && {
    return Walker(std::make_unique<ChainNode>(std::move(*this), std::move(second), false));
}

std::optional<Interval> Walker::next() {
    if (!node_) return std::nullopt;
    return node_->next();
}

// Counts from zero and consumes what it passes: nth(0) is next(), and nth(2) drops two items and
// returns the third.
std::optional<Interval> Walker::nth(std::uint64_t count) {
    for (; count > 0; --count) {
        if (!next()) return std::nullopt;
    }
    return next();
}

// Drains the walker, so an endless one needs a budget in force or a take() first.
std::vector<Interval> Walker::collect() {
    std::vector<Interval> out;
    while (auto item = next()) out.push_back(std::move(*item));
    return out;
}

}  // namespace grammar
