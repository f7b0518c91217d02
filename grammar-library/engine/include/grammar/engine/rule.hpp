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

    void reset() noexcept {
        applied = false;
        seen_until = 0;
        tested.fill(0);
        for (auto& p : passed) p.clear();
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
    virtual std::size_t pattern_count() const noexcept = 0;
    // The stash kinds the rule reads, one bit per kind (bit k for kind k).
    // Between two passes that add no value of these kinds the rule can make
    // nothing new, and the parse loop does not apply it again. A rule that
    // cannot tell reads every kind.
    static constexpr std::uint32_t kEveryKind = ~std::uint32_t{0};
    virtual std::uint32_t stash_kinds_read() const noexcept { return kEveryKind; }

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
          match_boundaries_(std::move(match_boundaries)) {}
    RuleSet(RuleSet&&) noexcept = default;
    RuleSet& operator=(RuleSet&&) noexcept = default;

    const SymbolTable& symbols() const noexcept { return symbols_; }
    const std::vector<RulePtr>& composition_rules() const noexcept { return composition_; }
    const std::vector<RulePtr>& terminal_rules() const noexcept { return terminal_; }
    // The boundaries the candidate selection applies to stash values.
    const BoundaryList& match_boundaries() const noexcept { return match_boundaries_; }

private:
    SymbolTable symbols_;
    std::vector<RulePtr> composition_;
    std::vector<RulePtr> terminal_;
    BoundaryList match_boundaries_;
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

inline ByteRange range_of(const RegexMatch& m) noexcept { return m.byte_range; }
template <class T>
ByteRange range_of(const FilterMatch<T>& m) noexcept {
    return m.node->byte_range;
}
inline NodeRef node_of(const RegexMatch& m) { return m.node(); }
template <class T>
NodeRef node_of(const FilterMatch<T>& m) {
    return m.node;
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

    GrammarResult<RuleOutput> apply(const Stash& stash, std::string_view sentence) const override {
        RuleMemory fresh;
        return apply(stash, sentence, fresh);
    }

    GrammarResult<RuleOutput> apply(const Stash& stash, std::string_view sentence,
                                    RuleMemory& memory) const override {
        static_assert(sizeof...(Ps) <= RuleMemory::kPatterns);
        const bool applied_before = memory.applied;
        const std::uint32_t seen_until = memory.seen_until;
        memory.applied = true;
        memory.seen_until = static_cast<std::uint32_t>(stash.size());
        Lists owned;
        Views lists{};
        RuleOutput out;
        std::optional<GrammarError> failure;
        if (!match_all<0>(owned, lists, stash, sentence, memory, out, failure)) {
            if (failure) return std::unexpected(std::move(*failure));
            return out;
        }
        Walk w{};
        if (applied_before) {
            std::array<bool, sizeof...(Ps)> has_new{};
            first_new<0>(lists, memory, seen_until, w.new_from, has_new);
            bool any = false;
            for (std::size_t i = sizeof...(Ps); i-- > 0;) {
                w.new_after[i] = any;
                any = any || has_new[i];
            }
            if (!any) return out;
        } else {
            w.new_after.fill(true);
        }
        index_by_start<1>(lists, w.index);
        Run run{};
        walk<0>(lists, w, run, false, stash, sentence, out, failure);
        if (failure) return std::unexpected(std::move(*failure));
        out.status = ParsingStatus::Continue;
        return out;
    }

private:
    using Lists = std::tuple<std::vector<typename Ps::Match>...>;
    // The match list of each pattern: its own search in `Lists`, or the
    // matches the running parse already holds for a text pattern.
    using Views = std::tuple<const std::vector<typename Ps::Match>*...>;
    using Run = std::tuple<const typename Ps::Match*...>;
    // For each long match list after the first, its positions by start (an
    // empty list for short ones), so that the walk finds the matches adjacent
    // to the previous one without reading them all: the work of a rule grows
    // with the number of adjacent pairs, not with the product of the lists.
    using Index = std::array<std::vector<std::uint32_t>, sizeof...(Ps)>;
    static constexpr std::size_t kIndexedFrom = 16;

    // What the walk needs besides the lists: the start index, where each
    // list's matches unseen by the rule begin (the seen ones come first in
    // every list), and whether any later list holds unseen matches.
    struct Walk {
        Index index;
        std::array<std::uint32_t, sizeof...(Ps)> new_from{};
        std::array<bool, sizeof...(Ps)> new_after{};
    };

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
    static void index_by_start(const Views& lists, Index& index) {
        if constexpr (I < sizeof...(Ps)) {
            const auto& list = *std::get<I>(lists);
            if (list.size() >= kIndexedFrom) {
                auto& positions = index[I];
                positions.resize(list.size());
                for (std::uint32_t i = 0; i < positions.size(); ++i) positions[i] = i;
                std::stable_sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
                    return range_of(list[a]).start < range_of(list[b]).start;
                });
            }
            index_by_start<I + 1>(lists, index);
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

    // Matches patterns I.. in order; false (with out.status set, or a
    // pending error) when one of them has no match or fails.
    template <std::size_t I>
    bool match_all(Lists& owned, Views& lists, const Stash& stash, std::string_view sentence, RuleMemory& memory,
                   RuleOutput& out, std::optional<GrammarError>& failure) const {
        if constexpr (I == sizeof...(Ps)) {
            return true;
        } else {
            using P = std::tuple_element_t<I, std::tuple<Ps...>>;
            if constexpr (is_text_pattern_v<P>) {
                if (const auto* cached = cached_text_matches(std::get<I>(patterns_), sentence)) {
                    if (cached->matches.empty()) {
                        out.status = cached->status;
                        return false;
                    }
                    std::get<I>(lists) = &cached->matches;
                    return match_all<I + 1>(owned, lists, stash, sentence, memory, out, failure);
                }
                auto found = find_matches(std::get<I>(patterns_), stash, sentence);
                if (!found) {
                    failure.emplace(std::move(found).error());
                    return false;
                }
                if (found->matches.empty()) {
                    out.status = found->status;
                    return false;
                }
                std::get<I>(owned) = std::move(found->matches);
            } else {
                // Only the values added since the last application are
                // tested; the ones that passed before pass again.
                auto& passed = memory.passed[I];
                auto& tested = memory.tested[I];
                if (const auto* positions = stash.positions(P::kStashKind)) {
                    for (; tested < positions->size(); ++tested) {
                        const std::uint32_t pos = (*positions)[tested];
                        if (filter_accepts(std::get<I>(patterns_), stash.at(pos)) != nullptr) passed.push_back(pos);
                    }
                }
                if (passed.empty()) {
                    out.status = ParsingStatus::Continue;
                    return false;
                }
                auto& list = std::get<I>(owned);
                list.reserve(passed.size());
                for (std::uint32_t pos : passed) {
                    const ParsedNode& pn = stash.at(pos);
                    list.push_back({*P::Traits::find(pn.value), pn.root_node});
                }
            }
            std::get<I>(lists) = &std::get<I>(owned);
            return match_all<I + 1>(owned, lists, stash, sentence, memory, out, failure);
        }
    }

    // Walks the runs of adjacent matches in list order. `any_new` tells
    // whether the run so far holds a match the rule has not seen; where it
    // does not and no later list holds one, only this list's unseen matches
    // can make a new combination.
    template <std::size_t I>
    void walk(const Views& lists, const Walk& w, Run& run, bool any_new, const Stash& stash,
              std::string_view sentence, RuleOutput& out, std::optional<GrammarError>& failure) const {
        if (failure) return;
        if constexpr (I == sizeof...(Ps)) {
            produce(run, stash, sentence, out, failure);
        } else {
            const auto& list = *std::get<I>(lists);
            const std::uint32_t from = any_new || w.new_after[I] ? 0 : w.new_from[I];
            const auto& index = w.index;
            if constexpr (I > 0) {
                if (!index[I].empty()) {
                    // The adjacent matches start at or after the previous
                    // end, before the first non-white-space character; they
                    // are taken in list order, as the plain walk takes them.
                    const ByteRange previous = range_of(*std::get<I - 1>(run));
                    const auto& by_start = index[I];
                    auto it = std::lower_bound(by_start.begin(), by_start.end(), previous.end,
                                               [&](std::uint32_t pos, std::uint32_t offset) {
                                                   return range_of(list[pos]).start < offset;
                                               });
                    SmallVec<std::uint32_t, 8> picked;
                    for (; it != by_start.end() && adjacent(previous, range_of(list[*it]), sentence); ++it) {
                        if (*it >= from) picked.push_back(*it);
                    }
                    std::sort(picked.begin(), picked.end());
                    for (std::uint32_t pos : picked) {
                        std::get<I>(run) = &list[pos];
                        walk<I + 1>(lists, w, run, any_new || pos >= w.new_from[I], stash, sentence, out, failure);
                        if (failure) return;
                    }
                    return;
                }
            }
            for (std::uint32_t pos = from; pos < list.size(); ++pos) {
                const auto& m = list[pos];
                if constexpr (I > 0) {
                    if (!adjacent(range_of(*std::get<I - 1>(run)), range_of(m), sentence)) continue;
                }
                std::get<I>(run) = &m;
                walk<I + 1>(lists, w, run, any_new || pos >= w.new_from[I], stash, sentence, out, failure);
                if (failure) return;
            }
        }
    }

    void produce(const Run& run, const Stash& stash, std::string_view sentence, RuleOutput& out,
                 std::optional<GrammarError>& failure) const {
        Children children;
        std::apply([&](const auto*... m) { (children.push_back(node_of(*m)), ...); }, run);
        if (stash.holds(rule_sym(), children)) return;
        GrammarResult<Dimension> value = std::apply(
            [&](const auto*... m) {
                if constexpr (std::is_invocable_v<const Prod&, const typename Ps::Match&..., std::string_view>) {
                    return prod_(*m..., sentence);
                } else {
                    return prod_(*m...);
                }
            },
            run);
        if (!value) {
            if (value.error().is_rule_error()) return;
            failure.emplace(std::move(value).error());
            out.nodes.clear();
            return;
        }
        const ByteRange range{range_of(*std::get<0>(run)).start, range_of(*std::get<sizeof...(Ps) - 1>(run)).end};
        const std::uint8_t payload = node_payload(*value);
        out.nodes.push_back(ParsedNode{Node::make(rule_sym(), range, payload, std::move(children)), std::move(*value)});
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
