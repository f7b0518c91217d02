#pragma once
// Rules, the rule-set builder and the built rule set.
//
// A language adds a rule by naming it, listing its one to six patterns in
// order and giving its production:
//
//   VOKRA_TRY(b.rule("integer (0..99)")
//                   .text(R"(\d{1,2})")
//                   .produce([](const RegexMatch& m) -> GrammarResult<Dimension> { ... }));
//
// The texts of the text patterns are interned as they are compiled, in
// pattern order, and the rule name after them, so that the symbol numbers
// come out in the order the ranking models expect. A rule whose patterns are
// all text patterns goes to the terminal list (applied once per sentence),
// any other to the composition list (applied in passes); in_passes() puts a
// text-only rule in the composition list where a grammar wants that.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/pattern.hpp"
#include "grammar/engine/stash.hpp"
#include "grammar/engine/symbols.hpp"

namespace grammar {

struct RuleOutput {
    SmallVec<ParsedNode, 1> nodes;
    ParsingStatus status = ParsingStatus::Continue;
};

// What the running parse remembers of one rule between its applications.
// The stash only grows and productions and predicates read nothing but
// their matches, so every combination of values the rule was offered before
// either made a node the stash now holds or was refused for good: a later
// application needs to offer only the combinations holding a newer value,
// and a filter pattern needs to test only the values added since.
struct RuleMemory {
    static constexpr std::size_t kPatterns = 6;
    bool applied = false;
    // The stash size at the last application: values at positions below it
    // were offered then.
    std::uint32_t seen_until = 0;
    // Per filter pattern: how many entries of its kind's position list were
    // tested, and the stash positions of those that passed, ascending.
    std::array<std::uint32_t, kPatterns> tested{};
    std::array<std::vector<std::uint32_t>, kPatterns> passed{};
    // The walk's index of a long match list by start (start << 32 | list
    // position, ascending). A filter's list only grows, so its index is
    // kept and the entries added since are merged in; `indexed` counts the
    // entries it holds.
    std::array<std::vector<std::uint64_t>, kPatterns> by_start{};
    std::array<std::uint32_t, kPatterns> indexed{};
    // Bit i: passed[i] or by_start[i] may hold entries.
    std::uint8_t filled = 0;

    void reset() noexcept {
        applied = false;
        seen_until = 0;
        tested.fill(0);
        indexed.fill(0);
        for (std::size_t i = 0; filled != 0; ++i, filled >>= 1) {
            if ((filled & 1) == 0) continue;
            passed[i].clear();
            by_start[i].clear();
        }
    }
};

class Rule {
public:
    explicit Rule(Sym sym) : sym_(sym) {}
    virtual ~Rule() = default;
    Rule(const Rule&) = delete;
    Rule& operator=(const Rule&) = delete;

    Sym rule_sym() const noexcept { return sym_; }
    // Matches the patterns, forms the runs of adjacent sub-matches, skips
    // those the stash already holds and turns the others into new parsed
    // nodes. A rule error of the production drops one run; any other error
    // is returned. The stash is not modified.
    virtual GrammarResult<RuleOutput> apply(const Stash& stash, std::string_view sentence) const = 0;
    // The same, offering only the combinations the rule has not seen in this
    // parse (see RuleMemory), which it updates: the nodes made are the ones
    // apply() would make, in the same order.
    virtual GrammarResult<RuleOutput> apply(const Stash& stash, std::string_view sentence,
                                            RuleMemory& memory) const {
        memory.applied = true;
        memory.seen_until = static_cast<std::uint32_t>(stash.size());
        return apply(stash, sentence);
    }
    // The same, appending the new nodes to `made` (the parse loop's list of
    // one pass) instead of returning them; on an error `made` is as before.
    virtual GrammarResult<ParsingStatus> apply_into(const Stash& stash, std::string_view sentence, RuleMemory& memory,
                                                    std::vector<ParsedNode>& made) const {
        auto out = apply(stash, sentence, memory);
        if (!out) return std::unexpected(std::move(out).error());
        for (auto& n : out->nodes) made.push_back(std::move(n));
        return out->status;
    }
    virtual std::size_t pattern_count() const noexcept = 0;
    // The stash kinds the rule reads, one bit per kind (bit k for kind k).
    // Between two passes that add no value of these kinds the rule can make
    // nothing new, and the parse loop does not apply it again. A rule that
    // cannot tell reads every kind.
    static constexpr std::uint32_t kEveryKind = ~std::uint32_t{0};
    virtual std::uint32_t stash_kinds_read() const noexcept { return kEveryKind; }
    // The expressions of the rule's text patterns (for a look-ahead pattern,
    // the main one). In a sentence where one of them cannot match, the rule
    // makes nothing, and the parse loop does not apply it.
    virtual std::vector<const Regex*> text_regexes() const { return {}; }

private:
    Sym sym_;
};

using RulePtr = std::unique_ptr<const Rule>;

class RuleSet {
public:
    RuleSet(SymbolTable symbols, std::vector<RulePtr> composition, std::vector<RulePtr> terminal,
            BoundaryList match_boundaries)
        : symbols_(std::move(symbols)),
          composition_(std::move(composition)),
          terminal_(std::move(terminal)),
          match_boundaries_(std::move(match_boundaries)) {
        composition_kinds_.reserve(composition_.size());
        for (const auto& r : composition_) {
            composition_kinds_.push_back(r->stash_kinds_read());
            composition_texts_.push_back(r->text_regexes());
        }
        for (const auto& r : terminal_) terminal_texts_.push_back(r->text_regexes());
    }
    RuleSet(RuleSet&&) noexcept = default;
    RuleSet& operator=(RuleSet&&) noexcept = default;

    const SymbolTable& symbols() const noexcept { return symbols_; }
    const std::vector<RulePtr>& composition_rules() const noexcept { return composition_; }
    const std::vector<RulePtr>& terminal_rules() const noexcept { return terminal_; }
    // The stash kinds each composition rule reads (Rule::stash_kinds_read).
    const std::vector<std::uint32_t>& composition_kinds() const noexcept { return composition_kinds_; }
    // The text expressions of each rule (Rule::text_regexes), by list.
    const std::vector<std::vector<const Regex*>>& composition_texts() const noexcept { return composition_texts_; }
    const std::vector<std::vector<const Regex*>>& terminal_texts() const noexcept { return terminal_texts_; }
    // The boundaries the candidate selection applies to stash values.
    const BoundaryList& match_boundaries() const noexcept { return match_boundaries_; }

private:
    SymbolTable symbols_;
    std::vector<RulePtr> composition_;
    std::vector<RulePtr> terminal_;
    BoundaryList match_boundaries_;
    std::vector<std::uint32_t> composition_kinds_;
    std::vector<std::vector<const Regex*>> composition_texts_;
    std::vector<std::vector<const Regex*>> terminal_texts_;
};

template <class... Ps>
class RuleDef;

class RuleSetBuilder {
public:
    RuleSetBuilder(BoundaryList word_boundaries, BoundaryList match_boundaries)
        : word_boundaries_(std::move(word_boundaries)), match_boundaries_(std::move(match_boundaries)) {}
    RuleSetBuilder(const RuleSetBuilder&) = delete;
    RuleSetBuilder& operator=(const RuleSetBuilder&) = delete;

    // Starts the definition of a rule (see the top of this header).
    RuleDef<> rule(std::string_view name);

    Sym intern_rule_name(std::string_view text) { return symbols_.intern(text); }
    // A fresh match slot for a text pattern being compiled.
    std::uint32_t take_match_slot() noexcept { return match_slots_++; }
    const BoundaryList& word_boundaries() const noexcept { return word_boundaries_; }
    const SymbolTable& symbols() const noexcept { return symbols_; }

    enum class List { Terminal, Composition };
    void add_rule(RulePtr rule, List list);

    // The finished rule set; the builder is spent.
    RuleSet build() &&;

private:
    SymbolTable symbols_;
    std::vector<RulePtr> composition_;
    std::vector<RulePtr> terminal_;
    BoundaryList word_boundaries_;
    BoundaryList match_boundaries_;
    std::uint32_t match_slots_ = 0;
    bool composition_busy_ = false;
    bool terminal_busy_ = false;
};

inline Sym intern_rule_name(RuleSetBuilder& b, std::string_view text) { return b.intern_rule_name(text); }

namespace detail {

template <class P>
inline constexpr bool is_text_pattern_v =
    std::is_same_v<P, RegexPattern> || std::is_same_v<P, RegexNegLookaheadPattern>;

inline GrammarResult<PatternMatches<RegexMatch>> find_matches(const RegexPattern& p, const Stash&,
                                                              std::string_view s) {
    return match_regex_pattern(p, s);
}
inline GrammarResult<PatternMatches<RegexMatch>> find_matches(const RegexNegLookaheadPattern& p, const Stash&,
                                                              std::string_view s) {
    return match_regex_neg_lookahead_pattern(p, s);
}

bool adjacent(ByteRange earlier, ByteRange later, std::string_view sentence);

// The matches of a text pattern that the running parse over this sentence
// already holds (searching once and keeping them on first use); null
// outside a parse, or when the search fails.
const PatternMatches<RegexMatch>* cached_text_matches(const RegexPattern& p, std::string_view sentence);
const PatternMatches<RegexMatch>* cached_text_matches(const RegexNegLookaheadPattern& p, std::string_view sentence);

template <class Prod, class... Ps>
class TypedRule final : public Rule {
public:
    TypedRule(Sym sym, std::tuple<Ps...> patterns, Prod prod)
        : Rule(sym), patterns_(std::move(patterns)), prod_(std::move(prod)) {}

    std::size_t pattern_count() const noexcept override { return sizeof...(Ps); }
    std::uint32_t stash_kinds_read() const noexcept override { return (kind_bit<Ps>() | ... | 0u); }
    std::vector<const Regex*> text_regexes() const override {
        std::vector<const Regex*> out;
        std::apply(
            [&](const auto&... p) {
                (
                    [&] {
                        if constexpr (is_text_pattern_v<std::decay_t<decltype(p)>>) out.push_back(&text_regex(p));
                    }(),
                    ...);
            },
            patterns_);
        return out;
    }

    GrammarResult<RuleOutput> apply(const Stash& stash, std::string_view sentence) const override {
        RuleMemory fresh;
        return apply(stash, sentence, fresh);
    }

    GrammarResult<RuleOutput> apply(const Stash& stash, std::string_view sentence,
                                    RuleMemory& memory) const override {
        std::vector<ParsedNode> made;
        auto status = apply_into(stash, sentence, memory, made);
        if (!status) return std::unexpected(std::move(status).error());
        RuleOutput out;
        out.status = *status;
        for (auto& n : made) out.nodes.push_back(std::move(n));
        return out;
    }

    GrammarResult<ParsingStatus> apply_into(const Stash& stash, std::string_view sentence, RuleMemory& memory,
                                            std::vector<ParsedNode>& made) const override {
        static_assert(sizeof...(Ps) <= RuleMemory::kPatterns);
        const bool applied_before = memory.applied;
        const std::uint32_t seen_until = memory.seen_until;
        memory.applied = true;
        memory.seen_until = static_cast<std::uint32_t>(stash.size());
        Lists owned;
        Views lists{};
        ParsingStatus status = ParsingStatus::Continue;
        std::optional<GrammarError> failure;
        if (!match_all<0>(owned, lists, stash, sentence, memory, status, failure)) {
            if (failure) return std::unexpected(std::move(*failure));
            return status;
        }
        Walk w{stash, sentence, memory, made, made.size()};
        if (applied_before) {
            std::array<bool, sizeof...(Ps)> has_new{};
            first_new<0>(lists, memory, seen_until, w.new_from, has_new);
            bool any = false;
            for (std::size_t i = sizeof...(Ps); i-- > 0;) {
                w.new_after[i] = any;
                any = any || has_new[i];
            }
            if (!any) return ParsingStatus::Continue;
        } else {
            w.new_after.fill(true);
        }
        index_by_start<1>(lists, w);
        Run run{};
        walk<0>(lists, w, run, false, failure);
        if (failure) {
            made.erase(made.begin() + static_cast<std::ptrdiff_t>(w.made_before), made.end());
            return std::unexpected(std::move(*failure));
        }
        return ParsingStatus::Continue;
    }

private:
    // What a pattern's match list holds: a text pattern's matches, or the
    // stash positions of the values that passed a filter (read in place
    // when a run is offered).
    template <class P>
    using Entry = std::conditional_t<is_text_pattern_v<P>, RegexMatch, std::uint32_t>;
    using Lists = std::tuple<std::vector<Entry<Ps>>...>;
    // The match list of each pattern: its own search in `Lists`, the matches
    // the running parse already holds for a text pattern, or the rule
    // memory's list of a filter's passed values.
    using Views = std::tuple<const std::vector<Entry<Ps>>*...>;
    using Run = std::tuple<const Entry<Ps>*...>;
    // For each long match list after the first, its positions by start (an
    // empty list for short ones), so that the walk finds the matches adjacent
    // to the previous one without reading them all: the work of a rule grows
    // with the number of adjacent pairs, not with the product of the lists.
    static constexpr std::size_t kIndexedFrom = 16;

    // What the walk needs besides the lists: the start index (start << 32 |
    // list position, ascending), where each list's matches unseen by the
    // rule begin (the seen ones come first in every list), and whether any
    // later list holds unseen matches.
    struct Walk {
        const Stash& stash;
        std::string_view sentence;
        RuleMemory& memory;
        std::vector<ParsedNode>& made;
        std::size_t made_before;
        std::array<std::uint32_t, sizeof...(Ps)> new_from{};
        std::array<bool, sizeof...(Ps)> new_after{};
        std::array<bool, sizeof...(Ps)> indexed{};
    };

    template <class P>
    static ByteRange range_of(const Entry<P>& e, const Stash& stash) {
        if constexpr (is_text_pattern_v<P>) {
            return e.byte_range;
        } else {
            return stash.at(e).root_node->byte_range;
        }
    }

    // The match a production takes: the text match itself, or the stash
    // value as the filter's type with its node.
    template <class P>
    static decltype(auto) match_of(const Entry<P>& e, const Stash& stash) {
        if constexpr (is_text_pattern_v<P>) {
            return static_cast<const RegexMatch&>(e);
        } else {
            const ParsedNode& pn = stash.at(e);
            return typename P::Match{*P::Traits::find(pn.value), pn.root_node};
        }
    }

    template <class P>
    static NodeRef node_of(const Entry<P>& e, const Stash& stash) {
        if constexpr (is_text_pattern_v<P>) {
            return e.node();
        } else {
            return stash.at(e).root_node;
        }
    }

    // A text pattern's matches were all offered at the first application;
    // a filter pattern's unseen matches are those of the values the stash
    // gained since.
    template <std::size_t I>
    static void first_new(const Views& lists, const RuleMemory& memory, std::uint32_t seen_until,
                          std::array<std::uint32_t, sizeof...(Ps)>& new_from,
                          std::array<bool, sizeof...(Ps)>& has_new) {
        if constexpr (I < sizeof...(Ps)) {
            using P = std::tuple_element_t<I, std::tuple<Ps...>>;
            const auto size = static_cast<std::uint32_t>(std::get<I>(lists)->size());
            if constexpr (is_text_pattern_v<P>) {
                new_from[I] = size;
            } else {
                const auto& passed = memory.passed[I];
                new_from[I] = static_cast<std::uint32_t>(
                    std::lower_bound(passed.begin(), passed.end(), seen_until) - passed.begin());
            }
            has_new[I] = new_from[I] < size;
            first_new<I + 1>(lists, memory, seen_until, new_from, has_new);
        }
    }

    template <std::size_t I>
    static void index_by_start(const Views& lists, Walk& w) {
        if constexpr (I < sizeof...(Ps)) {
            using P = std::tuple_element_t<I, std::tuple<Ps...>>;
            const auto& list = *std::get<I>(lists);
            if (list.size() >= kIndexedFrom) {
                // Equal starts stay in list order: the position breaks the tie.
                auto& keys = w.memory.by_start[I];
                const auto key = [&](std::uint32_t i) {
                    return (std::uint64_t{range_of<P>(list[i], w.stash).start} << 32) | i;
                };
                if constexpr (is_text_pattern_v<P>) {
                    keys.resize(list.size());
                    for (std::uint32_t i = 0; i < list.size(); ++i) keys[i] = key(i);
                    std::sort(keys.begin(), keys.end());
                } else {
                    w.memory.filled |= std::uint8_t{1} << I;
                    auto& done = w.memory.indexed[I];
                    const std::size_t old = keys.size();
                    for (std::uint32_t i = done; i < list.size(); ++i) keys.push_back(key(i));
                    done = static_cast<std::uint32_t>(list.size());
                    std::sort(keys.begin() + static_cast<std::ptrdiff_t>(old), keys.end());
                    merge_tail(keys, old);
                }
                w.indexed[I] = true;
            }
            index_by_start<I + 1>(lists, w);
        }
    }

    // Merges the sorted keys[from..] into the sorted keys[..from].
    static void merge_tail(std::vector<std::uint64_t>& keys, std::size_t from) {
        if (from == 0 || from == keys.size() || keys[from - 1] < keys[from]) return;
        SmallVec<std::uint64_t, 16> tail;
        tail.reserve(keys.size() - from);
        for (std::size_t i = from; i < keys.size(); ++i) tail.push_back(keys[i]);
        std::size_t a = from;
        std::size_t b = tail.size();
        std::size_t out = keys.size();
        while (b > 0) {
            if (a > 0 && keys[a - 1] > tail[b - 1]) {
                keys[--out] = keys[--a];
            } else {
                keys[--out] = tail[--b];
            }
        }
    }

    template <class P>
    static constexpr std::uint32_t kind_bit() noexcept {
        if constexpr (is_text_pattern_v<P>) {
            return 0;
        } else {
            return std::uint32_t{1} << P::kStashKind;
        }
    }

    // Matches patterns I.. in order; false (with `status` set, or a pending
    // error) when one of them has no match or fails.
    template <std::size_t I>
    bool match_all(Lists& owned, Views& lists, const Stash& stash, std::string_view sentence, RuleMemory& memory,
                   ParsingStatus& status, std::optional<GrammarError>& failure) const {
        if constexpr (I == sizeof...(Ps)) {
            return true;
        } else {
            using P = std::tuple_element_t<I, std::tuple<Ps...>>;
            const P& pattern = std::get<I>(patterns_);
            if constexpr (is_text_pattern_v<P>) {
                if (const auto* cached = cached_text_matches(pattern, sentence)) {
                    if (cached->matches.empty()) {
                        status = cached->status;
                        return false;
                    }
                    std::get<I>(lists) = &cached->matches;
                    return match_all<I + 1>(owned, lists, stash, sentence, memory, status, failure);
                }
                // A sentence without the texts every match holds: the
                // search would find nothing.
                if (!text_regex(pattern).may_match(sentence)) {
                    status = ParsingStatus::Exhausted;
                    return false;
                }
                auto found = find_matches(pattern, stash, sentence);
                if (!found) {
                    failure.emplace(std::move(found).error());
                    return false;
                }
                if (found->matches.empty()) {
                    status = found->status;
                    return false;
                }
                std::get<I>(owned) = std::move(found->matches);
                std::get<I>(lists) = &std::get<I>(owned);
            } else {
                // Only the values added since the last application are
                // tested; the ones that passed before pass again.
                auto& passed = memory.passed[I];
                if (const auto* positions = stash.positions(P::kStashKind)) {
                    const std::uint32_t count = static_cast<std::uint32_t>(positions->size());
                    for (std::uint32_t t = memory.tested[I]; t < count; ++t) {
                        const std::uint32_t pos = (*positions)[t];
                        if (filter_accepts(pattern, stash.at(pos)) != nullptr) passed.push_back(pos);
                    }
                    memory.tested[I] = count;
                    memory.filled |= std::uint8_t{1} << I;
                }
                if (passed.empty()) {
                    status = ParsingStatus::Continue;
                    return false;
                }
                std::get<I>(lists) = &passed;
            }
            return match_all<I + 1>(owned, lists, stash, sentence, memory, status, failure);
        }
    }

    static const Regex& text_regex(const RegexPattern& p) noexcept { return p.regex(); }
    static const Regex& text_regex(const RegexNegLookaheadPattern& p) noexcept { return p.main(); }

    // Walks the runs of adjacent matches in list order. `any_new` tells
    // whether the run so far holds a match the rule has not seen; where it
    // does not and no later list holds one, only this list's unseen matches
    // can make a new combination.
    template <std::size_t I>
    void walk(const Views& lists, Walk& w, Run& run, bool any_new, std::optional<GrammarError>& failure) const {
        if (failure) return;
        if constexpr (I == sizeof...(Ps)) {
            produce(run, w, failure);
        } else {
            using P = std::tuple_element_t<I, std::tuple<Ps...>>;
            const auto& list = *std::get<I>(lists);
            const std::uint32_t from = any_new || w.new_after[I] ? 0 : w.new_from[I];
            if constexpr (I > 0) {
                using Before = std::tuple_element_t<I - 1, std::tuple<Ps...>>;
                const ByteRange previous = range_of<Before>(*std::get<I - 1>(run), w.stash);
                if (w.indexed[I]) {
                    // The adjacent matches start at or after the previous
                    // end, before the first non-white-space character; they
                    // are taken in list order, as the plain walk takes them.
                    const auto& by_start = w.memory.by_start[I];
                    auto it = std::lower_bound(by_start.begin(), by_start.end(),
                                               std::uint64_t{previous.end} << 32);
                    SmallVec<std::uint32_t, 8> picked;
                    for (; it != by_start.end(); ++it) {
                        const auto pos = static_cast<std::uint32_t>(*it);
                        if (!adjacent(previous, range_of<P>(list[pos], w.stash), w.sentence)) break;
                        if (pos >= from) picked.push_back(pos);
                    }
                    std::sort(picked.begin(), picked.end());
                    for (std::uint32_t pos : picked) {
                        std::get<I>(run) = &list[pos];
                        walk<I + 1>(lists, w, run, any_new || pos >= w.new_from[I], failure);
                        if (failure) return;
                    }
                    return;
                }
                for (std::uint32_t pos = from; pos < list.size(); ++pos) {
                    if (!adjacent(previous, range_of<P>(list[pos], w.stash), w.sentence)) continue;
                    std::get<I>(run) = &list[pos];
                    walk<I + 1>(lists, w, run, any_new || pos >= w.new_from[I], failure);
                    if (failure) return;
                }
            } else {
                for (std::uint32_t pos = from; pos < list.size(); ++pos) {
                    std::get<I>(run) = &list[pos];
                    walk<I + 1>(lists, w, run, any_new || pos >= w.new_from[I], failure);
                    if (failure) return;
                }
            }
        }
    }

    // The duplicate test reads the run in place, so that a run the stash
    // already holds makes no node: equal to a child means the same node, or
    // an equal one (for a text match: its symbol over the same range, no
    // payload, no children, as the leaf it would make).
    template <std::size_t... Is>
    static bool same_children(const Run& run, const Children& children, const Stash& stash,
                              std::index_sequence<Is...>) {
        if (children.size() != sizeof...(Ps)) return false;
        return (same_child<std::tuple_element_t<Is, std::tuple<Ps...>>>(*std::get<Is>(run), *children[Is], stash) &&
                ...);
    }
    template <class P>
    static bool same_child(const Entry<P>& e, const Node& child, const Stash& stash) {
        if constexpr (is_text_pattern_v<P>) {
            return child.rule_sym == e.sym && child.byte_range == e.byte_range && child.payload == kNoGrain &&
                   child.children.empty();
        } else {
            const Node& node = *stash.at(e).root_node;
            return &node == &child || node_eq(node, child);
        }
    }

    void produce(const Run& run, Walk& w, std::optional<GrammarError>& failure) const {
        const Stash& stash = w.stash;
        const ByteRange range{range_of<std::tuple_element_t<0, std::tuple<Ps...>>>(*std::get<0>(run), stash).start,
                              range_of<std::tuple_element_t<sizeof...(Ps) - 1, std::tuple<Ps...>>>(
                                  *std::get<sizeof...(Ps) - 1>(run), stash)
                                  .end};
        if (stash.holds_any(rule_sym(), range, [&](const Children& children) {
                return same_children(run, children, stash, std::index_sequence_for<Ps...>{});
            })) {
            return;
        }
        GrammarResult<Dimension> value = std::apply(
            [&](const auto*... m) {
                if constexpr (std::is_invocable_v<const Prod&, const typename Ps::Match&..., std::string_view>) {
                    return prod_(match_of<Ps>(*m, stash)..., w.sentence);
                } else {
                    return prod_(match_of<Ps>(*m, stash)...);
                }
            },
            run);
        if (!value) {
            if (value.error().is_rule_error()) return;
            failure.emplace(std::move(value).error());
            return;
        }
        Children children;
        std::apply([&](const auto*... m) { (children.push_back(node_of<Ps>(*m, stash)), ...); }, run);
        const std::uint8_t payload = node_payload(*value);
        w.made.push_back(ParsedNode{Node::make(rule_sym(), range, payload, std::move(children)), std::move(*value)});
    }

    std::tuple<Ps...> patterns_;
    Prod prod_;
};

}  // namespace detail

// One rule under definition. Each pattern call compiles (and interns) its
// pattern at once; the first failure is kept and returned by produce().
template <class... Ps>
class RuleDef {
public:
    RuleDef(RuleSetBuilder& b, std::string name, std::tuple<std::optional<Ps>...> patterns,
            std::optional<GrammarError> error,
            bool in_passes)
        : b_(&b), name_(std::move(name)), patterns_(std::move(patterns)), error_(std::move(error)),
          in_passes_(in_passes) {}

    // A regular expression over the sentence; with RefusedEnd::TakeLongestAtBoundary
    // a match that ends inside a word takes another end where it can (see
    // RefusedEnd).
    RuleDef<Ps..., RegexPattern> text(std::string_view source, RefusedEnd refused_end = RefusedEnd::Refuse) && {
        static_assert(sizeof...(Ps) < 6, "a rule has at most six patterns");
        if (error_) return next<RegexPattern>(std::nullopt);
        auto p = compile_rule_regex(*b_, source, refused_end);
        if (!p) {
            error_.emplace(std::move(p).error());
            return next<RegexPattern>(std::nullopt);
        }
        return next<RegexPattern>(std::move(*p));
    }

    // A regular expression whose matches are dropped when `lookahead`
    // matches right after them.
    RuleDef<Ps..., RegexNegLookaheadPattern> text_not_followed_by(std::string_view source,
                                                                  std::string_view lookahead) && {
        static_assert(sizeof...(Ps) < 6, "a rule has at most six patterns");
        if (error_) return next<RegexNegLookaheadPattern>(std::nullopt);
        auto p = compile_regex_neg_lookahead_pattern(*b_, source, lookahead);
        if (!p) {
            error_.emplace(std::move(p).error());
            return next<RegexNegLookaheadPattern>(std::nullopt);
        }
        return next<RegexNegLookaheadPattern>(std::move(*p));
    }

    // The stash values of kind K that pass every predicate.
    template <FilterKind K, class... Preds>
    RuleDef<Ps..., FilterPattern<K>> filter(Preds&&... preds) && {
        static_assert(sizeof...(Ps) < 6, "a rule has at most six patterns");
        std::vector<typename FilterPattern<K>::Predicate> list;
        (list.emplace_back(std::forward<Preds>(preds)), ...);
        return next<FilterPattern<K>>(FilterPattern<K>(std::move(list)));
    }
    template <class... P> auto number(P&&... p) && { return std::move(*this).template filter<FilterKind::Number>(std::forward<P>(p)...); }
    template <class... P> auto integer(P&&... p) && { return std::move(*this).template filter<FilterKind::Integer>(std::forward<P>(p)...); }
    template <class... P> auto amount_of_money(P&&... p) && { return std::move(*this).template filter<FilterKind::AmountOfMoney>(std::forward<P>(p)...); }
    template <class... P> auto ordinal(P&&... p) && { return std::move(*this).template filter<FilterKind::Ordinal>(std::forward<P>(p)...); }
    template <class... P> auto temperature(P&&... p) && { return std::move(*this).template filter<FilterKind::Temperature>(std::forward<P>(p)...); }
    template <class... P> auto money_unit(P&&... p) && { return std::move(*this).template filter<FilterKind::MoneyUnit>(std::forward<P>(p)...); }
    template <class... P> auto time(P&&... p) && { return std::move(*this).template filter<FilterKind::Time>(std::forward<P>(p)...); }
    template <class... P> auto duration(P&&... p) && { return std::move(*this).template filter<FilterKind::Duration>(std::forward<P>(p)...); }
    template <class... P> auto cycle(P&&... p) && { return std::move(*this).template filter<FilterKind::Cycle>(std::forward<P>(p)...); }
    template <class... P> auto unit_of_duration(P&&... p) && { return std::move(*this).template filter<FilterKind::UnitOfDuration>(std::forward<P>(p)...); }
    template <class... P> auto relative_minute(P&&... p) && { return std::move(*this).template filter<FilterKind::RelativeMinute>(std::forward<P>(p)...); }

    // Places a text-only rule in the composition list.
    RuleDef in_passes() && {
        in_passes_ = true;
        return std::move(*this);
    }

    // Finishes the rule: interns its name and appends it to its list. The
    // production takes one argument per pattern (const RegexMatch& for a
    // text pattern, const FilterMatch<T>& for a filter), optionally followed
    // by the sentence (std::string_view), and returns a
    // GrammarResult<Dimension>.
    template <class Prod>
    GrammarResult<void> produce(Prod prod) && {
        static_assert(sizeof...(Ps) >= 1, "a rule has at least one pattern");
        static_assert(std::is_invocable_r_v<GrammarResult<Dimension>, const Prod&, const typename Ps::Match&...> ||
                          std::is_invocable_r_v<GrammarResult<Dimension>, const Prod&, const typename Ps::Match&...,
                                                std::string_view>,
                      "the production must take one match per pattern (and optionally the sentence) and return "
                      "GrammarResult<Dimension>");
        if (error_) return std::unexpected(std::move(*error_));
        const Sym sym = b_->intern_rule_name(name_);
        constexpr bool all_text = (detail::is_text_pattern_v<Ps> && ...);
        auto patterns = std::apply([](auto&&... p) { return std::tuple<Ps...>(std::move(*p)...); }, std::move(patterns_));
        b_->add_rule(std::make_unique<detail::TypedRule<Prod, Ps...>>(sym, std::move(patterns), std::move(prod)),
                     all_text && !in_passes_ ? RuleSetBuilder::List::Terminal : RuleSetBuilder::List::Composition);
        return {};
    }

private:
    template <class... Qs>
    friend class RuleDef;

    template <class P>
    RuleDef<Ps..., P> next(std::optional<P> p) {
        return RuleDef<Ps..., P>(*b_, std::move(name_), std::tuple_cat(std::move(patterns_), std::make_tuple(std::move(p))),
                                 std::move(error_), in_passes_);
    }

    RuleSetBuilder* b_;
    std::string name_;
    std::tuple<std::optional<Ps>...> patterns_;
    std::optional<GrammarError> error_;
    bool in_passes_ = false;
};

inline RuleDef<> RuleSetBuilder::rule(std::string_view name) {
    return RuleDef<>(*this, std::string(name), {}, std::nullopt, false);
}

}  // namespace grammar
