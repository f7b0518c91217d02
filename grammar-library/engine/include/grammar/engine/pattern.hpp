#pragma once
// The three kinds of pattern a rule is made of: a regular expression over
// the sentence, a regular expression whose matches are dropped when a
// second one matches right after them, and a filter over the stash values of
// one kind. Text matches must pass the pattern's word-boundary list.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/node.hpp"
#include "grammar/engine/position_list.hpp"
#include "grammar/engine/regex.hpp"
#include "grammar/engine/stash.hpp"
#include "grammar/engine/symbols.hpp"
#include "grammar/engine/value.hpp"

namespace grammar {

class RuleSetBuilder;

// A match of a text pattern. Its groups are absent where a capture group
// took no part in the match; a production that needs such a group refuses
// the combination with a rule error through text().
struct RegexMatch {
    Captures groups;
    ByteRange byte_range;
    Sym sym;
    std::string_view sentence;

    std::size_t group_count() const noexcept { return groups.size(); }
    bool has(std::size_t i) const noexcept { return i < groups.size() && groups[i].has_value(); }
    // The text of group i, or a rule error when the group is absent.
    GrammarResult<std::string_view> text(std::size_t i) const;
    // The text of group i when present.
    std::optional<std::string_view> group(std::size_t i) const;
    // The whole match.
    std::string_view whole() const { return sentence.substr(byte_range.start, byte_range.size()); }
    // A new leaf node: the pattern's symbol over the whole match.
    NodeRef node() const { return Node::leaf(sym, byte_range); }
};

// A match of a filter pattern: the stash value, converted to the pattern
// kind's type, and the stash value's own root node, both read in place: the
// stash does not change while a rule is applied, and a match lives no longer
// than that.
template <class T>
struct FilterMatch {
    const T& value;
    const NodeRef& node;

    const T& operator*() const noexcept { return value; }
    const T* operator->() const noexcept { return &value; }
    ByteRange byte_range() const noexcept { return node->byte_range; }
};

template <class M>
struct PatternMatches {
    std::vector<M> matches;
    ParsingStatus status = ParsingStatus::Continue;
};

// The slot a text pattern's matches take in the per-parse match store; the
// builder numbers the patterns it compiles. A pattern without a slot is
// searched afresh each time.
inline constexpr std::uint32_t kNoMatchSlot = ~std::uint32_t{0};

// Which end a match takes when the leftmost-first one falls inside a word:
// none (the match is refused and the search goes on after it), or the
// longest other end from the same start that the boundaries accept, so that
// "(0?[1-9]|1[0-2])" reads the month of "15/10" as 10 instead of refusing
// "15/1".
enum class RefusedEnd : std::uint8_t { Refuse, TakeLongestAtBoundary };

class RegexPattern {
public:
    RegexPattern(Regex regex, Sym sym, BoundaryList boundaries, std::uint32_t match_slot = kNoMatchSlot,
                 RefusedEnd refused_end = RefusedEnd::Refuse)
        : regex_(std::move(regex)), sym_(sym), boundaries_(std::move(boundaries)), match_slot_(match_slot),
          refused_end_(refused_end) {}
    using Match = RegexMatch;

    Sym sym() const noexcept { return sym_; }
    std::uint32_t match_slot() const noexcept { return match_slot_; }
    const Regex& regex() const noexcept { return regex_; }
    const BoundaryList& boundaries() const noexcept { return boundaries_; }
    RefusedEnd refused_end() const noexcept { return refused_end_; }

private:
    Regex regex_;
    Sym sym_;
    BoundaryList boundaries_;
    std::uint32_t match_slot_;
    RefusedEnd refused_end_;
};

class RegexNegLookaheadPattern {
public:
    RegexNegLookaheadPattern(Regex main, Regex lookahead, Sym sym, BoundaryList boundaries,
                             std::uint32_t match_slot = kNoMatchSlot)
        : main_(std::move(main)), lookahead_(std::move(lookahead)), sym_(sym), boundaries_(std::move(boundaries)),
          match_slot_(match_slot) {}
    using Match = RegexMatch;

    Sym sym() const noexcept { return sym_; }
    std::uint32_t match_slot() const noexcept { return match_slot_; }
    const Regex& main() const noexcept { return main_; }
    const Regex& lookahead() const noexcept { return lookahead_; }
    const BoundaryList& boundaries() const noexcept { return boundaries_; }

private:
    Regex main_;
    Regex lookahead_;
    Sym sym_;
    BoundaryList boundaries_;
    std::uint32_t match_slot_;
};

template <FilterKind K>
class FilterPattern {
public:
    using Value = typename FilterTraits<K>::type;
    using Predicate = std::function<bool(const Value&)>;
    using Match = FilterMatch<Value>;
    using Traits = FilterTraits<K>;
    static constexpr FilterKind kKind = K;
    static constexpr std::uint8_t kStashKind = FilterTraits<K>::stash_kind;

    FilterPattern() = default;
    // Predicates of any type, called in turn.
    explicit FilterPattern(std::vector<Predicate> predicates) {
        if (predicates.empty()) return;
        state_ = std::make_shared<const std::vector<Predicate>>(std::move(predicates));
        test_ = &test_each;
        keep_ = &keep_passing_values<test_each>;
    }
    // Predicates whose types are known here: their tests are compiled into
    // one call, so that a value costs one indirect call per filter instead
    // of one per predicate.
    template <class... Preds>
    static FilterPattern of(Preds&&... preds) {
        FilterPattern p;
        if constexpr (sizeof...(Preds) > 0) {
            using Tuple = std::tuple<std::decay_t<Preds>...>;
            p.state_ = std::make_shared<const Tuple>(std::forward<Preds>(preds)...);
            p.test_ = &test_all<Tuple>;
            p.keep_ = &keep_passing_values<test_all<Tuple>>;
        }
        return p;
    }

    // True when the filter has no predicate: it keeps every value.
    bool keeps_all() const noexcept { return test_ == nullptr; }
    bool accepts(const Value& v) const { return test_ == nullptr || test_(state_.get(), v); }

    // Appends to `passed` the positions of positions[from, to) whose stash
    // values are of the pattern's type and pass its predicates. The tests of
    // the whole range are one call, with the predicates compiled into its
    // loop: a parse tests a thousand values and more, a few at a time.
    void keep_passing(const ParsedNode* values, const std::uint32_t* positions, std::uint32_t from,
                      std::uint32_t to, PositionList& passed) const {
        if (keep_ != nullptr) {
            keep_(state_.get(), values, positions, from, to, passed);
            return;
        }
        for (std::uint32_t t = from; t < to; ++t) {
            if (Traits::find(values[positions[t]].value) != nullptr) passed.push_back(positions[t]);
        }
    }

private:
    using Test = bool (*)(const void*, const Value&);
    using Keep = void (*)(const void*, const ParsedNode*, const std::uint32_t*, std::uint32_t, std::uint32_t,
                          PositionList&);

    template <Test test>
    static void keep_passing_values(const void* state, const ParsedNode* values, const std::uint32_t* positions,
                                    std::uint32_t from, std::uint32_t to, PositionList& passed) {
        for (std::uint32_t t = from; t < to; ++t) {
            const std::uint32_t pos = positions[t];
            const Value* v = Traits::find(values[pos].value);
            if (v != nullptr && test(state, *v)) passed.push_back(pos);
        }
    }

    static bool test_each(const void* state, const Value& v) {
        for (const auto& p : *static_cast<const std::vector<Predicate>*>(state)) {
            if (!p(v)) return false;
        }
        return true;
    }
    template <class Tuple>
    static bool test_all(const void* state, const Value& v) {
        return std::apply([&](const auto&... p) { return (static_cast<bool>(std::invoke(p, v)) && ...); },
                          *static_cast<const Tuple*>(state));
    }

    std::shared_ptr<const void> state_;
    Test test_ = nullptr;
    Keep keep_ = nullptr;
};

// The gap test in the shapes productions meet it: true when the sentence
// between the two positions is empty or white space only, false when the
// later position lies before the earlier one.
inline bool whitespace_only_until_node(std::uint32_t offset, const Node& node, std::string_view sentence) {
    return whitespace_only_between_offsets(offset, node.byte_range.start, sentence);
}
inline bool whitespace_only_between(const Node& node, std::uint32_t offset, std::string_view sentence) {
    return whitespace_only_between_offsets(node.byte_range.end, offset, sentence);
}
inline bool whitespace_only_between_nodes(const Node& earlier, const Node& later, std::string_view sentence) {
    return whitespace_only_between_offsets(earlier.byte_range.end, later.byte_range.start, sentence);
}

// Compiles a text pattern with the builder's word boundaries; the source
// text is interned only when it compiles.
GrammarResult<RegexPattern> compile_rule_regex(RuleSetBuilder& builder, std::string_view source,
                                               RefusedEnd refused_end = RefusedEnd::Refuse);
// Compiles a look-ahead text pattern; its symbol is the text
// main + "(?:" + lookahead + ")".
GrammarResult<RegexNegLookaheadPattern> compile_regex_neg_lookahead_pattern(RuleSetBuilder& builder,
                                                                            std::string_view main,
                                                                            std::string_view lookahead);

// Successive non-overlapping matches that pass the boundary test; the
// status is Exhausted when none is kept.
GrammarResult<PatternMatches<RegexMatch>> match_regex_pattern(const RegexPattern& p, std::string_view sentence);
// As above, dropping each match at whose end the look-ahead expression
// matches at once.
GrammarResult<PatternMatches<RegexMatch>> match_regex_neg_lookahead_pattern(const RegexNegLookaheadPattern& p,
                                                                            std::string_view sentence);

// A stash value as the pattern's type, read in place, when it is of that
// type and passes the pattern's predicates; null otherwise.
template <FilterKind K>
const typename FilterTraits<K>::type* filter_accepts(const FilterPattern<K>& p, const ParsedNode& pn) {
    const auto* value = FilterTraits<K>::find(pn.value);
    return value != nullptr && p.accepts(*value) ? value : nullptr;
}

// The stash values of the pattern's kind that pass its predicates, in stash
// order; always Continue.
template <FilterKind K>
PatternMatches<FilterMatch<typename FilterTraits<K>::type>> match_filter_pattern(const FilterPattern<K>& p,
                                                                                 const Stash& stash) {
    PatternMatches<FilterMatch<typename FilterTraits<K>::type>> out;
    const auto* positions = stash.positions(FilterTraits<K>::stash_kind);
    if (positions == nullptr) return out;
    out.matches.reserve(positions->size());
    for (std::uint32_t pos : *positions) {
        const ParsedNode& pn = stash.at(pos);
        if (const auto* value = filter_accepts(p, pn)) out.matches.push_back({*value, pn.root_node});
    }
    return out;
}

}  // namespace grammar
