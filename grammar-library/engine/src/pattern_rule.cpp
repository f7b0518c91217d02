// The one rule class of the builder: its patterns in a small list of a
// variant type, its production behind a typed adapter (RuleDef::produce).
// Applying a rule - matching the patterns, walking the runs of adjacent
// matches, the duplicate test and making the nodes - is compiled here once
// for every rule of every language.

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <iterator>
#include <map>
#include <utility>
#include <variant>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/rule.hpp"
#include "filter_shares.hpp"
#include "match_cache.hpp"
#include "parse_context.hpp"
#include "sentence_gaps.hpp"
#include "stash_adjacency.hpp"
#include "vokra/common/check.hpp"
#include "vokra/common/try.hpp"

namespace grammar::detail {

struct AnyPattern {
    std::variant<RegexPattern, RegexNegLookaheadPattern, FilterPattern<FilterKind::Number>,
                 FilterPattern<FilterKind::Integer>, FilterPattern<FilterKind::AmountOfMoney>,
                 FilterPattern<FilterKind::Ordinal>, FilterPattern<FilterKind::Temperature>,
                 FilterPattern<FilterKind::MoneyUnit>, FilterPattern<FilterKind::Time>,
                 FilterPattern<FilterKind::Duration>, FilterPattern<FilterKind::Cycle>,
                 FilterPattern<FilterKind::UnitOfDuration>, FilterPattern<FilterKind::RelativeMinute>>
        pattern;

    bool is_text() const noexcept { return pattern.index() < 2; }
};

// The rules of a builder by name and by what each of their patterns reads
// (a text pattern's symbol, a filter's kind). Only two rules of one name
// whose patterns read the same can make equal nodes: in a parse, which
// offers a rule each run once, the duplicate test can find a node equal to
// a new one only for such a rule.
struct RuleTwins {
    std::map<std::vector<std::uint32_t>, bool*> first;
};

// The filters of one builder that keep the same values, numbered in the
// order met.
struct FilterClasses {
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    // The builder's number among all builders (from 1), so that a parse
    // never reads one builder's shared list for another's filter.
    std::uint32_t space = next_space();

    // The number of the filter of this pattern kind and predicates; kNone
    // when a predicate has no identity.
    std::uint32_t number(std::size_t kind, const std::vector<PredicateIdentity>& identities) {
        for (const PredicateIdentity& p : identities) {
            if (p.type == nullptr) return kNone;
        }
        for (std::uint32_t n = 0; n < classes.size(); ++n) {
            if (classes[n].kind == kind && same(classes[n].identities, identities)) return n;
        }
        classes.push_back(Class{kind, identities});
        return static_cast<std::uint32_t>(classes.size() - 1);
    }

private:
    struct Class {
        std::size_t kind;
        std::vector<PredicateIdentity> identities;
    };

    static std::uint32_t next_space() noexcept {
        static std::atomic<std::uint32_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    static bool same(const std::vector<PredicateIdentity>& a, const std::vector<PredicateIdentity>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (*a[i].type != *b[i].type || !a[i].same(a[i].value.get(), b[i].value.get())) return false;
        }
        return true;
    }

    std::vector<Class> classes;
};

Production::Production(Production&& o) noexcept
    : object_(std::exchange(o.object_, nullptr)), call_(o.call_), destroy_(o.destroy_) {}

Production::~Production() {
    if (object_ != nullptr) destroy_(object_);
}

namespace {

// The most letters of the one short word a rule's last word may stand
// after ("以上", "余り", "more").
constexpr int kShortWord = 4;

// Whether what lies between two places is one short word and the white
// space around it: a few letters ("以上", "余り"), no digit, sign or mark.
bool one_short_word_between(std::string_view s, std::uint32_t from, std::uint32_t to) {
    int letters = 0;
    bool after_word = false;
    for (std::uint32_t at = from; at < to;) {
        const Decoded d = decode_at(s, at);
        if (is_white_space(d.cp)) {
            after_word = letters > 0;
        } else if (after_word || !is_alphabetic(d.cp) || ++letters > kShortWord) {
            return false;
        }
        at += d.len;
    }
    return letters > 0;
}

// The last place a word that follows one short word from `at` on may
// start: past the word's letters and the white space after them.
std::uint32_t past_one_short_word(std::string_view s, std::uint32_t at) {
    const auto size = static_cast<std::uint32_t>(s.size());
    for (int letters = 0; at < size && letters < kShortWord; ++letters) {
        const Decoded d = decode_at(s, at);
        if (!is_alphabetic(d.cp)) break;
        at += d.len;
    }
    return skip_white_space(s, at);
}

// With the gap table of the parse's sentence (null outside a parse).
bool adjacent(ByteRange earlier, ByteRange later, std::string_view sentence, const std::uint32_t* gaps) {
    if (gaps != nullptr && gaps[earlier.end] != SentenceGaps::kInside && gaps[later.start] != SentenceGaps::kInside) {
        return SentenceGaps::white_space_only(gaps, earlier.end, later.start);
    }
    return whitespace_only_between_offsets(earlier.end, later.start, sentence);
}

GrammarResult<PatternMatches<RegexMatch>> find_matches(const RegexPattern& p, std::string_view s) {
    return match_regex_pattern(p, s);
}
GrammarResult<PatternMatches<RegexMatch>> find_matches(const RegexNegLookaheadPattern& p, std::string_view s) {
    return match_regex_neg_lookahead_pattern(p, s);
}

const Regex& text_regex(const RegexPattern& p) noexcept { return p.regex(); }
const Regex& text_regex(const RegexNegLookaheadPattern& p) noexcept { return p.main(); }

TextKey text_key(const RegexPattern& p) noexcept {
    return {&p, p.sym().id, static_cast<std::uint8_t>(p.refused_end() == RefusedEnd::Refuse ? 0 : 1), &p.boundaries()};
}
TextKey text_key(const RegexNegLookaheadPattern& p) noexcept {
    return {&p, p.sym().id, TextKey::kLookahead, &p.boundaries()};
}

// The matches of a text pattern that the running parse already holds
// (searching once and keeping them on first use); null outside a parse, or
// when the search fails.
template <class P>
CachedTextMatches* cached_text_matches(const P& p, std::string_view sentence, TextMatchCache* cache) {
    if (cache == nullptr || p.match_slot() == kNoMatchSlot) return nullptr;
    bool taken = false;
    const TextKey key = text_key(p);
    if (auto* hit = cache->find(p.match_slot(), key, taken)) return hit;
    // A slot another pattern holds (patterns of two builders in one rule
    // set): this pattern is searched afresh.
    if (taken) return nullptr;
    auto found = find_matches(p, sentence);
    // An error is not kept: the caller searches again and reports it.
    if (!found) return nullptr;
    return cache->store(p.match_slot(), key, std::move(*found));
}

constexpr std::size_t kMaxPatterns = RuleMemory::kPatterns;
// A first list at least this long is walked against the narrowed ends of a
// second text list (see narrow_second_ends).
constexpr std::uint32_t kNarrowedAfter = 8;
// A list position no item reaches.
constexpr std::uint32_t kNoItem = ~std::uint32_t{0};

// A pattern's match list in one application: a text pattern's matches, or
// the stash positions of the values that passed a filter, ascending (read in
// place when a run is offered).
struct MatchList {
    const RegexMatch* texts;
    const std::uint32_t* positions;
    std::uint32_t size;
    // A filter's stash kind, and whether its list is every value of the kind.
    std::uint8_t kind;
    bool whole_kind;
    // A text list's index by start (see TextMatchCache::indexed), or null.
    const std::uint64_t* by_start;
    // The ends after which a match of the list may start (more than those,
    // never fewer), or null when unknown.
    const std::uint64_t* ends_before;
};

// The matches a text pattern's own search found (outside a parse, or for a
// terminal rule), made only where one is needed.
using OwnedMatches = std::unique_ptr<std::array<std::vector<RegexMatch>, kMaxPatterns>>;

class PatternRule;

// What applying a rule reads of each pattern, set once when the rule is
// made, so that an application goes through its patterns without a visit of
// the pattern variant: a text pattern's search, or a filter's kind and the
// test of a range of new values (none for a filter that keeps every value
// of its kind).
struct Step {
    using FindTexts = bool (*)(const PatternRule& rule, const void* pattern, std::size_t i, OwnedMatches& owned,
                               void* walk, ParsingStatus& status);
    using Keep = void (*)(const void* pattern, const ParsedNode* values, const std::uint32_t* positions,
                          std::uint32_t from, std::uint32_t to, PositionList& passed);
    const void* pattern = nullptr;
    FindTexts find_texts = nullptr;
    // A text pattern's expression.
    const Regex* regex = nullptr;
    Keep keep = nullptr;
    std::uint8_t kind = 0;
    // A filter's number among the builder's filters that keep the same
    // values (FilterClasses::kNone when it shares its list with none).
    std::uint32_t shared = 0;
};

template <FilterKind K>
void keep_new_values(const void* pattern, const ParsedNode* values, const std::uint32_t* positions,
                     std::uint32_t from, std::uint32_t to, PositionList& passed) {
    static_cast<const FilterPattern<K>*>(pattern)->keep_passing(values, positions, from, to, passed);
}

class PatternRule final : public Rule {
public:
    // `shared` numbers each filter that keeps the same values as other
    // filters of the builder numbered `space` (FilterClasses::kNone for the
    // others).
    PatternRule(Sym sym, std::vector<AnyPattern> patterns, Production production,
                const std::array<std::uint32_t, kMaxPatterns>& shared, std::uint32_t space)
        : Rule(sym), space_(space), patterns_(std::move(patterns)), production_(std::move(production)) {
        vokra::common::check_invariant(!patterns_.empty() && patterns_.size() <= kMaxPatterns,
                                       "rule: one to six patterns");
        count_ = static_cast<std::uint32_t>(patterns_.size());
        for (std::size_t i = 0; i < patterns_.size(); ++i) {
            std::visit(
                [&](const auto& p) {
                    using P = std::decay_t<decltype(p)>;
                    Step& s = steps_[i];
                    s.pattern = &p;
                    s.shared = shared[i];
                    if constexpr (is_text_pattern_v<P>) {
                        regexes_.push_back(&text_regex(p));
                        s.regex = &text_regex(p);
                        s.find_texts = &PatternRule::find_texts<P>;
                        text_bits_ |= static_cast<std::uint8_t>(1u << i);
                    } else {
                        filter_bits_ |= static_cast<std::uint8_t>(1u << i);
                        kinds_ |= std::uint32_t{1} << P::kStashKind;
                        s.kind = P::kStashKind;
                        constexpr bool every_value_has_the_type = P::kKind != FilterKind::Integer;
                        if (!every_value_has_the_type || !p.keeps_all()) s.keep = &keep_new_values<P::kKind>;
                    }
                },
                patterns_[i].pattern);
        }
        // A value, a word, a value and a last word ("<time> の <duration> 前"):
        // the one shape whose last word, said a word further on, leaves
        // values read that its words change.
        const auto is_text = [&](std::uint32_t i) { return (text_bits_ >> i & 1u) != 0; };
        if (count_ >= 4 && !is_text(0) && is_text(count_ - 1) && !is_text(count_ - 2)) {
            for (std::uint32_t i = 1; i + 2 < count_; ++i) reads_a_last_word_ = reads_a_last_word_ || is_text(i);
        }
    }

    std::size_t pattern_count() const noexcept override { return patterns_.size(); }
    // Set while the rules are built: another rule of the same name reads
    // what this one reads, pattern by pattern (see RuleTwins).
    bool* has_a_twin() noexcept { return &has_a_twin_; }
    // Set while the rules are built: the rule's two patterns are times, and
    // whether its production reads only their values and ranges.
    void set_joins_times(bool reads_values_only) noexcept {
        joins_times_ = true;
        reads_values_only_ = reads_values_only;
    }
    std::uint32_t stash_kinds_read() const noexcept override { return kinds_; }
    std::vector<const Regex*> text_regexes() const override { return regexes_; }
    const std::vector<AnyPattern>& patterns() const noexcept { return patterns_; }

    std::optional<Dimension> produce_unfiltered(std::span<const ParsedNode* const> values,
                                                std::span<const RegexMatch* const> texts, std::size_t unfiltered,
                                                std::string_view sentence) const override {
        if (values.size() != count_ || texts.size() != count_) return std::nullopt;
        std::array<RunMatch, kMaxPatterns> run{};
        for (std::size_t i = 0; i < count_; ++i) {
            const bool fits = std::visit(
                [&](const auto& p) {
                    using P = std::decay_t<decltype(p)>;
                    if constexpr (is_text_pattern_v<P>) {
                        return texts[i] != nullptr;
                    } else {
                        if (values[i] == nullptr) return false;
                        const auto* v = P::Traits::find(values[i]->value);
                        return v != nullptr && (i == unfiltered || p.accepts(*v));
                    }
                },
                patterns_[i].pattern);
            if (!fits) return std::nullopt;
            run[i] = {texts[i], values[i]};
        }
        GrammarResult<Dimension> value = production_(run.data(), sentence);
        if (!value) return std::nullopt;
        return std::move(*value);
    }

    GrammarResult<RuleOutput> apply(const Stash& stash, std::string_view sentence) const override {
        RuleMemory fresh;
        return apply(stash, sentence, fresh);
    }

    GrammarResult<RuleOutput> apply(const Stash& stash, std::string_view sentence,
                                    RuleMemory& memory) const override {
        std::vector<ParsedNode> made;
        auto status = apply_into(stash, sentence, memory, made, ParseContext{});
        if (!status) return std::unexpected(std::move(status).error());
        RuleOutput out;
        out.status = *status;
        for (auto& n : made) out.nodes.push_back(std::move(n));
        return out;
    }

    GrammarResult<ParsingStatus> apply_into(const Stash& stash, std::string_view sentence, RuleMemory& memory,
                                            std::vector<ParsedNode>& made,
                                            const ParseContext& context) const override;

private:
    // One application: the match lists, the run being walked (per pattern,
    // a text match's index or a stash position), from which item each list
    // holds matches the rule has not seen (the seen ones come first in every
    // list), and whether any later list holds unseen matches. Only the
    // entries of the rule's patterns are set: an application that stops at
    // a pattern without matches clears nothing.
    struct Walk {
        Walk(const Stash& s, std::string_view text, RuleMemory& m, std::vector<ParsedNode>& out,
             const ParseContext& c)
            : stash(s), sentence(text), gaps(c.gaps), context(c), memory(m), made(out) {}

        const Stash& stash;
        std::string_view sentence;
        const std::uint32_t* gaps;
        const ParseContext& context;
        RuleMemory& memory;
        std::vector<ParsedNode>& made;
        // Each entry is set whole by the matching of its pattern, so that an
        // application clears nothing ahead.
        std::array<MatchList, kMaxPatterns> lists;
        std::array<std::uint32_t, kMaxPatterns> run;
        std::array<std::uint32_t, kMaxPatterns> fresh_from;
        std::array<bool, kMaxPatterns> new_after;
        std::optional<GrammarError> failure;

        // An item of a list: a text match's index, or a stash position.
        ByteRange range(std::size_t i, std::uint32_t item) const {
            const MatchList& l = lists[i];
            return l.texts != nullptr ? l.texts[item].byte_range : stash.ranges()[item];
        }
        // The stash's set of ends of a kind (see StashAdjacency), or null.
        const std::uint64_t* ends_before(std::uint8_t kind) const {
            return context.kind_ends != nullptr ? context.kind_ends + kind * context.kind_words : nullptr;
        }
    };

    template <class P>
    static bool find_texts(const PatternRule& rule, const void* pattern, std::size_t i, OwnedMatches& owned,
                           void* walk, ParsingStatus& status) {
        return rule.match_text(*static_cast<const P*>(pattern), i, owned, *static_cast<Walk*>(walk), status);
    }
    template <class P>
    bool match_text(const P& pattern, std::size_t i, OwnedMatches& owned, Walk& w, ParsingStatus& status) const;
    bool match_filter(std::size_t i, Walk& w) const;
    bool followed_by_a_start(std::size_t i, Walk& w, bool or_a_word_further) const;

    static void narrow_second_ends(Walk& w, std::uint64_t* set);
    void walk(std::size_t i, Walk& w, bool any_new) const;
    void walk_adjacent_values(std::size_t i, Walk& w, bool any_new, ByteRange previous, std::uint32_t from,
                              const std::uint64_t* next_ends) const;
    bool same_children(const Walk& w, const Children& children) const;
    bool joins_a_rotation_made(const TimeJoins& joins, const Node& left, const Node& right) const;
    void produce(Walk& w) const;
    bool reads_a_piece_of_a_word(const std::array<RunMatch, kMaxPatterns>& run, const Dimension& made,
                                 std::string_view sentence) const;
    void note_unfinished(const Walk& w, std::size_t i, ByteRange previous) const;

    // What every application reads first, from the cache line of the
    // object's start on: a sentence's passes call many rules once or twice
    // each, so each call finds the rule cold.
    std::uint32_t count_ = 0;
    // Bit i: pattern i is a text pattern (text_bits_), a filter (filter_bits_).
    std::uint8_t text_bits_ = 0;
    std::uint8_t filter_bits_ = 0;
    // Whether the rule's shape is a value, a word, a value and a last word.
    bool reads_a_last_word_ = false;
    // The builder's number (see FilterClasses::space).
    std::uint32_t space_ = 0;
    bool has_a_twin_ = false;
    bool joins_times_ = false;
    // The production reads of its times their values and ranges alone, not
    // their trees (see produce).
    bool reads_values_only_ = false;
    std::array<Step, kMaxPatterns> steps_{};
    std::vector<AnyPattern> patterns_;
    Production production_;
    std::uint32_t kinds_ = 0;
    std::vector<const Regex*> regexes_;
};

// The filters are tested first, as they cost a few loads per new value
// where a search costs a walk of the sentence: while one keeps no value, the
// rule makes nothing and no text is searched (Continue). The text patterns
// are searched next, in order, and the first without matches gives the
// status (Exhausted); in a parse, a text after a filter waits (Continue)
// until a value of the filter is followed by a byte its matches start
// with. A later application finds each text pattern that had matches as it
// did before, so it looks those up only where the filters offer new values.
GrammarResult<ParsingStatus> PatternRule::apply_into(const Stash& stash, std::string_view sentence,
                                                     RuleMemory& memory, std::vector<ParsedNode>& made,
                                                     const ParseContext& context) const {
    const bool applied_before = memory.applied;
    const std::uint32_t seen_until = memory.seen_until;
    memory.applied = true;
    memory.seen_until = static_cast<std::uint32_t>(stash.size());
    OwnedMatches owned;
    Walk w(stash, sentence, memory, made, context);
    const std::uint32_t n = count_;
    const std::uint8_t deferred = applied_before ? static_cast<std::uint8_t>(memory.texts_found & text_bits_) : 0;
    for (unsigned bits = filter_bits_; bits != 0; bits &= bits - 1) {
        if (!match_filter(static_cast<std::size_t>(std::countr_zero(bits)), w)) return ParsingStatus::Continue;
    }
    for (unsigned bits = text_bits_ & ~unsigned{deferred}; bits != 0; bits &= bits - 1) {
        const auto i = static_cast<std::uint32_t>(std::countr_zero(bits));
        const Step& s = steps_[i];
        // A text after a filter is searched once a value of the filter is
        // followed by a byte a match can start with: until then no match
        // can continue a run, whatever the sentence holds elsewhere. The
        // last word of a rule that notes the phrases it leaves unfinished is
        // looked for a word further on as well.
        const bool last_word_noted = reads_a_last_word_ && i + 1 == n && context.unfinished != nullptr;
        if (i > 0 && ((filter_bits_ >> (i - 1)) & 1) != 0 && !followed_by_a_start(i, w, last_word_noted)) {
            return ParsingStatus::Continue;
        }
        ParsingStatus status = ParsingStatus::Continue;
        if (!s.find_texts(*this, s.pattern, i, owned, &w, status)) {
            if (w.failure) return std::unexpected(std::move(*w.failure));
            return status;
        }
        memory.texts_found |= static_cast<std::uint8_t>(1u << i);
    }
    if (applied_before) {
        // Text matches were all offered at the first application; a filter
        // list's unseen values are those the stash gained since, at its end.
        bool any = false;
        for (std::uint32_t i = n; i-- > 0;) {
            w.new_after[i] = any;
            if ((text_bits_ >> i) & 1) {
                w.fresh_from[i] = kNoItem;
                continue;
            }
            const MatchList& l = w.lists[i];
            w.fresh_from[i] = seen_until;
            any = any || l.positions[l.size - 1] >= seen_until;
        }
        if (!any) return ParsingStatus::Continue;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (((deferred >> i) & 1) == 0) continue;
            ParsingStatus status = ParsingStatus::Continue;
            if (!steps_[i].find_texts(*this, steps_[i].pattern, i, owned, &w, status)) {
                if (w.failure) return std::unexpected(std::move(*w.failure));
                return status;
            }
        }
    } else {
        // Whole arrays: a fixed size fills in a few stores, where a loop to
        // the pattern count became two calls of memset.
        w.fresh_from.fill(0);
        w.new_after.fill(true);
    }
    // A text match of the second pattern continues a run only when the
    // third has a match right after it: where the first list is long, the
    // second list's set of ends becomes the ends before such matches alone,
    // so that the walk of the first list skips the ends that lead nowhere.
    // Sentences of up to 255 bytes (nearly all): their set fits here.
    std::array<std::uint64_t, 4> narrowed;
    if (n > 2 && w.lists[1].texts != nullptr && w.lists[0].size >= kNarrowedAfter && w.gaps != nullptr &&
        w.lists[1].ends_before != nullptr && w.lists[2].ends_before != nullptr &&
        SentenceGaps::words(sentence.size()) <= narrowed.size()) {
        narrow_second_ends(w, narrowed.data());
    }
    const std::size_t made_before = made.size();
    walk(0, w, false);
    if (w.failure) {
        made.erase(made.begin() + static_cast<std::ptrdiff_t>(made_before), made.end());
        return std::unexpected(std::move(*w.failure));
    }
    return ParsingStatus::Continue;
}

template <class P>
bool PatternRule::match_text(const P& pattern, std::size_t i, OwnedMatches& owned, Walk& w,
                             ParsingStatus& status) const {
    TextMatchCache* cache = w.context.text_matches;
    if (auto* cached = cached_text_matches(pattern, w.sentence, cache)) {
        const auto& matches = cached->found.matches;
        if (matches.empty()) {
            status = cached->found.status;
            return false;
        }
        w.lists[i] = {matches.data(), nullptr, static_cast<std::uint32_t>(matches.size()), 0, false, nullptr,
                      nullptr};
        // Only the walk of a later pattern reads the index and the ends.
        if (i > 0) {
            const CachedTextMatches& c = cache->indexed(*cached, w.gaps);
            w.lists[i].by_start = c.by_start.empty() ? nullptr : c.by_start.data();
            w.lists[i].ends_before = c.ends_before.empty() ? nullptr : c.ends_before.data();
        }
        return true;
    }
    // A sentence without the texts every match holds: the search would
    // find nothing.
    if (!text_regex(pattern).may_match(w.sentence)) {
        status = ParsingStatus::Exhausted;
        return false;
    }
    auto found = find_matches(pattern, w.sentence);
    if (!found) {
        w.failure.emplace(std::move(found).error());
        return false;
    }
    if (found->matches.empty()) {
        status = found->status;
        return false;
    }
    if (!owned) owned = std::make_unique<std::array<std::vector<RegexMatch>, kMaxPatterns>>();
    auto& mine = (*owned)[i];
    mine = std::move(found->matches);
    w.lists[i] = {mine.data(), nullptr, static_cast<std::uint32_t>(mine.size()), 0, false, nullptr, nullptr};
    return true;
}

// Only the values added since the last application are tested; the ones
// that passed before pass again. False when no value passes.
bool PatternRule::match_filter(std::size_t i, Walk& w) const {
    const Step& s = steps_[i];
    const auto* positions = w.stash.positions(s.kind);
    // Without predicates, a filter over a kind whose every value has the
    // filter's type passes every value of the kind: its list is the
    // stash's own, which only grows as the passed list would.
    if (s.keep == nullptr) {
        if (positions == nullptr) return false;
        w.lists[i] = {nullptr, positions->data(), static_cast<std::uint32_t>(positions->size()), s.kind, true,
                      nullptr, w.ends_before(s.kind)};
        return true;
    }
    // A shared filter reads the parse's one list of its values.
    FilterShares::List* list = nullptr;
    if (s.shared != FilterClasses::kNone && w.context.shares != nullptr) {
        list = w.context.shares->list(space_, s.shared);
    }
    PositionList& passed = list != nullptr ? list->passed : w.memory.passed[i];
    if (list == nullptr) w.memory.filled |= static_cast<std::uint8_t>(1u << i);
    if (positions != nullptr) {
        std::uint32_t& tested = list != nullptr ? list->tested : w.memory.tested[i];
        const auto count = static_cast<std::uint32_t>(positions->size());
        // The positions of a kind's list lie inside the stash.
        if (tested < count) s.keep(s.pattern, w.stash.values().data(), positions->data(), tested, count, passed);
        tested = count;
    }
    if (passed.empty()) return false;
    w.lists[i] = {nullptr, passed.data(), passed.size(), s.kind, false, nullptr, w.ends_before(s.kind)};
    return true;
}

// Whether a value of filter list i - 1 ends where a match of text pattern i
// may start: at its end or in the white space after it. Unknown (true)
// outside a parse. The values an earlier application found followed by
// no such byte are not looked at again. `or_a_word_further`: or after one
// short word and the white space after it (see note_unfinished).
bool PatternRule::followed_by_a_start(std::size_t i, Walk& w, bool or_a_word_further) const {
    const std::array<bool, 256>* starts = steps_[i].regex->start_bytes();
    if (w.gaps == nullptr || starts == nullptr) return true;
    const MatchList& previous = w.lists[i - 1];
    const ByteRange* ranges = w.stash.ranges();
    const auto* bytes = reinterpret_cast<const unsigned char*>(w.sentence.data());
    const auto size = static_cast<std::uint32_t>(w.sentence.size());
    // The positions ascend: the values not looked at yet are the last ones.
    std::uint32_t& unfollowed_until = w.memory.unfollowed_until[i];
    const std::uint32_t until = ((w.memory.unfollowed >> i) & 1) != 0 ? unfollowed_until : 0;
    unfollowed_until = static_cast<std::uint32_t>(w.stash.size());
    w.memory.unfollowed |= static_cast<std::uint8_t>(1u << i);
    for (std::uint32_t k = previous.size; k-- > 0 && previous.positions[k] >= until;) {
        const std::uint32_t end = ranges[previous.positions[k]].end;
        std::uint32_t last = w.gaps[end] == SentenceGaps::kInside ? end : w.gaps[end];
        if (or_a_word_further) last = past_one_short_word(w.sentence, last);
        for (std::uint32_t at = end; at <= last && at < size; ++at) {
            if ((*starts)[bytes[at]]) return true;
        }
    }
    return false;
}

// The ends after which a match of the second list starts that the third
// list goes on from, in `set`, which the second list's ends then are.
[[gnu::noinline]] void PatternRule::narrow_second_ends(Walk& w, std::uint64_t* set) {
    std::fill_n(set, SentenceGaps::words(w.sentence.size()), 0);
    MatchList& l = w.lists[1];
    const std::uint64_t* next = w.lists[2].ends_before;
    for (std::uint32_t k = 0; k < l.size; ++k) {
        const ByteRange r = l.texts[k].byte_range;
        if (SentenceGaps::holds(next, r.end)) SentenceGaps::add_ends_before(set, w.sentence, w.gaps, r.start);
    }
    l.ends_before = set;
}

// Walks the runs of adjacent matches in list order. `any_new` tells whether
// the run so far holds a match the rule has not seen; where it does not and
// no later list holds one, only this list's unseen matches can make a new
// combination.
void PatternRule::walk(std::size_t i, Walk& w, bool any_new) const {
    if (i == count_) {
        produce(w);
        return;
    }
    const MatchList& l = w.lists[i];
    const std::uint32_t fresh_from = w.fresh_from[i];
    const std::uint32_t from = any_new || w.new_after[i] ? 0 : fresh_from;
    // A match after whose end no match of the next list starts ends no run:
    // the walk does not look for one, but where the next list is the last
    // word of a rule that notes the phrases it leaves unfinished.
    const bool notes_unfinished = reads_a_last_word_ && w.context.unfinished != nullptr;
    const std::uint64_t* next_ends =
        i + 1 < count_ && !(notes_unfinished && i + 2 == count_) ? w.lists[i + 1].ends_before : nullptr;
    const auto goes_on = [&](ByteRange r) { return next_ends == nullptr || SentenceGaps::holds(next_ends, r.end); };
    const auto item_at = [&](std::uint32_t k) { return l.texts != nullptr ? k : l.positions[k]; };
    if (i == 0) {
        std::uint32_t k = 0;
        if (from != 0) {
            k = l.texts != nullptr
                    ? l.size
                    : static_cast<std::uint32_t>(std::lower_bound(l.positions, l.positions + l.size, from) -
                                                 l.positions);
        }
        if (l.texts == nullptr) {
            // Most values of a long list end where nothing of the next list
            // starts: the loop reads only their ends.
            const ByteRange* ranges = w.stash.ranges();
            for (; k < l.size; ++k) {
                const std::uint32_t item = l.positions[k];
                if (next_ends != nullptr && !SentenceGaps::holds(next_ends, ranges[item].end)) continue;
                w.run[0] = item;
                walk(1, w, item >= fresh_from);
                if (w.failure) return;
            }
            return;
        }
        for (; k < l.size; ++k) {
            if (!goes_on(l.texts[k].byte_range)) continue;
            w.run[0] = k;
            walk(1, w, k >= fresh_from);
            if (w.failure) return;
        }
        return;
    }
    const ByteRange previous = w.range(i - 1, w.run[i - 1]);
    if (l.texts == nullptr && w.context.chains != nullptr && w.gaps != nullptr &&
        w.gaps[previous.end] != SentenceGaps::kInside && w.context.chains->complete()) {
        walk_adjacent_values(i, w, any_new, previous, from, next_ends);
        return;
    }
    if (const std::uint64_t* by_start = l.by_start) {
        // The adjacent matches start at or after the previous end, before
        // the first non-white-space character; they are taken in list
        // order, as the plain walk takes them.
        const std::uint64_t* stop = by_start + l.size;
        const std::uint64_t* it = std::lower_bound(by_start, stop, std::uint64_t{previous.end} << 32);
        SmallVec<std::uint32_t, 8> picked;
        bool met = false;
        for (; it != stop; ++it) {
            const auto item = static_cast<std::uint32_t>(*it);
            const ByteRange r = w.range(i, item);
            if (!adjacent(previous, r, w.sentence, w.gaps)) break;
            met = true;
            if (item >= from && goes_on(r)) picked.push_back(item);
        }
        if (!met && notes_unfinished && i + 1 == count_) note_unfinished(w, i, previous);
        std::sort(picked.begin(), picked.end());
        for (std::uint32_t item : picked) {
            w.run[i] = item;
            walk(i + 1, w, any_new || item >= fresh_from);
            if (w.failure) return;
        }
        return;
    }
    bool met = false;
    for (std::uint32_t k = 0; k < l.size; ++k) {
        const std::uint32_t item = item_at(k);
        const bool seen = item < from;
        if (seen && !notes_unfinished) continue;
        const ByteRange r = w.range(i, item);
        if (!adjacent(previous, r, w.sentence, w.gaps)) continue;
        met = true;
        if (seen || !goes_on(r)) continue;
        w.run[i] = item;
        walk(i + 1, w, any_new || item >= fresh_from);
        if (w.failure) return;
    }
    if (!met && notes_unfinished && i + 1 == count_ && l.texts != nullptr) note_unfinished(w, i, previous);
}

// The run read every value of the rule but its last word, which starts one
// short word further on: the phrase is said, with a word the rule does not
// read inside it.
void PatternRule::note_unfinished(const Walk& w, std::size_t i, ByteRange previous) const {
    const MatchList& l = w.lists[i];
    const auto follows_one_short_word = [&](std::uint32_t k) {
        const ByteRange r = l.texts[k].byte_range;
        return r.start > previous.end && one_short_word_between(w.sentence, previous.end, r.start);
    };
    // The first match of the list that follows: in a long list, found among
    // those that start within the reach of one short word, by the index.
    std::uint32_t first = l.size;
    if (const std::uint64_t* by_start = l.by_start) {
        const std::uint32_t reach = past_one_short_word(w.sentence, skip_white_space(w.sentence, previous.end));
        const std::uint64_t* stop = by_start + l.size;
        for (const std::uint64_t* it = std::lower_bound(by_start, stop, std::uint64_t{previous.end + 1} << 32);
             it != stop && (*it >> 32) <= reach; ++it) {
            const auto k = static_cast<std::uint32_t>(*it);
            if (k < first && follows_one_short_word(k)) first = k;
        }
    } else {
        for (std::uint32_t k = 0; k < l.size && first == l.size; ++k) {
            if (follows_one_short_word(k)) first = k;
        }
    }
    if (first == l.size) return;
    w.context.unfinished->push_back(
        {ByteRange{w.range(0, w.run[0]).start, previous.end}, ByteRange{previous.end, l.texts[first].byte_range.start}});
}

// A filter list after the first, in the outermost parse: the values of the
// list's kind that start in the white space after the previous match (or
// right at its end) are read from the stash's chains by start, and those
// the filter kept are taken in stash order, as the plain walk takes them.
void PatternRule::walk_adjacent_values(std::size_t i, Walk& w, bool any_new, ByteRange previous,
                                       std::uint32_t from, const std::uint64_t* next_ends) const {
    const MatchList& l = w.lists[i];
    const StashAdjacency& starts = *w.context.chains;
    SmallVec<std::uint32_t, 8> picked;
    const std::uint32_t last = w.gaps[previous.end];
    for (std::uint32_t at = previous.end; at <= last; ++at) {
        // Each chain runs from the latest position down.
        for (std::uint32_t p = starts.last_starting(l.kind, at); p != StashAdjacency::kNone && p >= from;
             p = starts.earlier_starting(p)) {
            if (!l.whole_kind && !std::binary_search(l.positions, l.positions + l.size, p)) continue;
            if (next_ends != nullptr && !SentenceGaps::holds(next_ends, w.stash.ranges()[p].end)) continue;
            picked.push_back(p);
        }
    }
    if (picked.size() > 1) std::sort(picked.begin(), picked.end());
    const std::uint32_t fresh_from = w.fresh_from[i];
    for (std::uint32_t p : picked) {
        w.run[i] = p;
        walk(i + 1, w, any_new || p >= fresh_from);
        if (w.failure) return;
    }
}

// The duplicate test reads the run in place, so that a run the stash
// already holds makes no node: equal to a child means the same node, or an
// equal one (for a text match: its symbol over the same range, no payload,
// no children, as the leaf it would make).
bool PatternRule::same_children(const Walk& w, const Children& children) const {
    if (children.size() != count_) return false;
    for (std::size_t i = 0; i < count_; ++i) {
        const Node& child = *children[i];
        const MatchList& l = w.lists[i];
        if (l.texts != nullptr) {
            const RegexMatch& e = l.texts[w.run[i]];
            if (!(child.rule_sym == e.sym && child.byte_range == e.byte_range && child.payload == kNoGrain &&
                  child.children.empty())) {
                return false;
            }
        } else {
            const Node& node = *w.stash.at(w.run[i]).root_node;
            if (!(&node == &child || node_eq(node, child))) return false;
        }
    }
    return true;
}

// A rule that joins two times and reads its own joins as either of them
// ("<time> <time>") would make every bracketing of three or more times side
// by side: five for four times, fourteen for five, each one more value to
// resolve. A join is the same whichever pair is joined first, so "A (B C)"
// is not made where "(A B) C" was, nor the other way round: the first one
// made stays. Every bracketing of four or more times is a rotation of
// another one, and only the first of them is made.
bool PatternRule::joins_a_rotation_made(const TimeJoins& joins, const Node& left, const Node& right) const {
    const std::uint32_t sym = rule_sym().id;
    const auto joined = [&](const Node& x) { return x.rule_sym.id == sym && x.children.size() == 2; };
    if (joined(right)) {
        const Node* first = joins.find(sym, &left, right.children[0].get());
        if (first != nullptr && joins.find(sym, first, right.children[1].get()) != nullptr) return true;
    }
    if (joined(left)) {
        const Node* last = joins.find(sym, left.children[1].get(), &right);
        if (last != nullptr && joins.find(sym, left.children[0].get(), last) != nullptr) return true;
    }
    return false;
}

// Whether a value other than a number takes a number read out of a word of
// a script written with spaces ("venti" of "venticinque", "drei" of
// "dreiviertel"): where a language's numbers match inside words, so that
// its compounds are composed of their pieces, a piece is no number said.
bool PatternRule::reads_a_piece_of_a_word(const std::array<RunMatch, kMaxPatterns>& run, const Dimension& made,
                                          std::string_view sentence) const {
    constexpr std::uint32_t kNumbers = std::uint32_t{1} << static_cast<std::uint8_t>(DimensionKind::Number);
    if ((kinds_ & kNumbers) == 0) return false;
    const DimensionKind kind = made.kind();
    if (kind == DimensionKind::Number || kind == DimensionKind::Ordinal) return false;
    // Most edges meet white space, a digit or a script without spaces: told
    // by the character's first byte (from U+3000 on, 0xE3 or more), before
    // the letter tables are read.
    const auto spaced_letter_at = [&](std::uint32_t at) {
        const auto lead = static_cast<unsigned char>(sentence[at]);
        if (lead < 0x80) return (lead | 0x20) >= 'a' && (lead | 0x20) <= 'z';
        return lead < 0xE3 && is_alphabetic(decode_at(sentence, at).cp);
    };
    const auto inside_a_spaced_word = [&](std::uint32_t at) {
        if (at == 0 || at >= sentence.size() || !spaced_letter_at(at)) return false;
        std::uint32_t before = at - 1;
        while (before > 0 && (static_cast<unsigned char>(sentence[before]) & 0xC0) == 0x80) --before;
        return spaced_letter_at(before);
    };
    for (std::size_t i = 0; i < count_; ++i) {
        const ParsedNode* v = run[i].value;
        if (v == nullptr || v->value.kind() != DimensionKind::Number) continue;
        const ByteRange r = v->root_node->byte_range;
        if (inside_a_spaced_word(r.start) || inside_a_spaced_word(r.end)) return true;
    }
    return false;
}

void PatternRule::produce(Walk& w) const {
    const std::size_t n = count_;
    const ByteRange first = w.range(0, w.run[0]);
    const ByteRange range{first.start, w.range(n - 1, w.run[n - 1]).end};
    // Asked after the production: most runs of a long sentence make no
    // value, and a run the stash already holds is rare. What the production
    // said of such a run, an error too, is passed over as if never made.
    // A parse offers a rule each run once: only a rule with a twin can meet
    // a node equal to the one it would make.
    const bool may_be_held = has_a_twin_ || !w.context.runs_offered_once;
    const auto held = [&] {
        return may_be_held && w.stash.holds_any(rule_sym(), range, first.end, [&](const Children& children) {
                   return same_children(w, children);
               });
    };
    // Each entry the production reads is set below.
    std::array<RunMatch, kMaxPatterns> run;
    for (std::size_t i = 0; i < n; ++i) {
        const MatchList& l = w.lists[i];
        if (l.texts != nullptr) {
            run[i] = {&l.texts[w.run[i]], nullptr};
        } else {
            run[i] = {nullptr, &w.stash.at(w.run[i])};
        }
    }
    TimeJoins* const joins = joins_times_ ? w.context.time_joins : nullptr;
    if (joins != nullptr && joins_a_rotation_made(*joins, *run[0].value->root_node, *run[1].value->root_node)) {
        return;
    }
    // Its words are noted as a phrase left unfinished: no value inside them
    // is reported, unless one reads on across its end.
    const auto note_unfinished_phrase = [&] {
        if (w.context.unfinished != nullptr) w.context.unfinished->push_back({range, ByteRange{range.end, range.end}});
    };
    // A production that reads only the values and ranges of the times it
    // joins (and the sentence) makes of two times what it made of the
    // first ones alike (see TimeJoins::first_alike): a join that the parse
    // drops as the same as the one made first, or a refusal. Neither is
    // made again. Not for a rule with a twin, whose join of the two may be
    // the twin's node, which the look-ups of rotations must find as it is.
    TimeJoins* alike = joins != nullptr && reads_values_only_ && !has_a_twin_ ? joins : nullptr;
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    if (alike != nullptr) {
        left = alike->first_alike(w.stash, w.run[0]);
        right = alike->first_alike(w.stash, w.run[1]);
        // Two times of no other alike: no pair asked before is the same.
        const bool may_be_asked = left != TimeJoins::kNone || right != TimeJoins::kNone;
        if (left == TimeJoins::kNone) left = w.run[0];
        if (right == TimeJoins::kNone) right = w.run[1];
        if (const TimeJoins::Outcome* o = may_be_asked ? alike->outcome(this, left, right) : nullptr) {
            if (o->made) {
                alike->add_unmade(rule_sym().id, run[0].value->root_node.get(), run[1].value->root_node.get());
            } else if (o->refused_the_phrase) {
                note_unfinished_phrase();
            }
            return;
        }
        // What each pair gave is kept once the stash holds two times alike,
        // for a time read alike later; before, no pair is asked again.
        if (!alike->any_alike()) alike = nullptr;
    }
    GrammarResult<Dimension> value = production_(run.data(), w.sentence);
    if (!value) {
        if (value.error().refuses_the_phrase()) note_unfinished_phrase();
        if (value.error().is_rule_error()) {
            if (alike != nullptr) alike->add_outcome(this, left, right, {false, value.error().refuses_the_phrase()});
            return;
        }
        if (held()) return;
        w.failure.emplace(std::move(value).error());
        return;
    }
    // A time whose parts cannot meet ("saturday friday", "9 pm at 8", two
    // weekdays beside one date) would
    // only be walked in vain when resolved, and every larger time built on it
    // too: it is refused as a production's rule error would be.
    const auto* time = value->get_if<TimeValue>();
    if ((time != nullptr && !time->can_hold()) || reads_a_piece_of_a_word(run, *value, w.sentence)) {
        if (alike != nullptr) alike->add_outcome(this, left, right, {false, false});
        return;
    }
    if (held()) return;
    // The parse keeps one join of a rule over a range for each time (see
    // SameTimes in parse.cpp): a join equal to this one made later is
    // dropped. A time of a form of its own is kept whatever precedes it.
    if (alike != nullptr && time != nullptr && time->form.kind() == FormKind::Empty) {
        alike->add_outcome(this, left, right, {true, false});
    }
    NodeRef node = Node::make_with(rule_sym(), range, node_payload(*value), [&](Children& children) {
        for (std::size_t i = 0; i < n; ++i) {
            if (run[i].text != nullptr) {
                children.push_back(run[i].text->node());
            } else {
                children.push_back(run[i].value->root_node);
            }
        }
    });
    if (joins != nullptr) joins->add(node);
    w.made.emplace_back(std::move(node), std::move(*value));
}

}  // namespace

namespace {

// Whether two times of the stash are one value over one range, in every
// part a production may read of a value.
bool same_operand(const ParsedNode& a, const ParsedNode& b) {
    const TimeValue* x = a.value.get_if<TimeValue>();
    const TimeValue* y = b.value.get_if<TimeValue>();
    return x != nullptr && y != nullptr && a.root_node->byte_range == b.root_node->byte_range &&
           identical_times(*x, *y);
}

std::uint64_t operand_hash(const ParsedNode& n) {
    const ByteRange r = n.root_node->byte_range;
    const std::uint64_t h = (std::uint64_t{r.start} << 32 | r.end) * 0x9E3779B97F4A7C15u;
    const TimeValue* t = n.value.get_if<TimeValue>();
    return t != nullptr && t->constraint ? h ^ walk_hash(*t->constraint) : h;
}

}  // namespace

// The node no rule reads, found for a join left unmade.
const Node TimeJoins::kUnmade{};

void TimeJoins::see(const Stash& stash) {
    first_alike_.resize(stash.size(), kNone);
    seen_ = stash.size();
    const std::vector<std::uint32_t>* times = stash.positions(static_cast<std::uint8_t>(DimensionKind::Time));
    if (times == nullptr) return;
    const ParsedNode* values = stash.values().data();
    for (; times_seen_ < times->size(); ++times_seen_) {
        const std::uint32_t at = (*times)[times_seen_];
        const ParsedNode& n = values[at];
        // A guess the rules confirm or drop: the joins read times said.
        if (n.value.get_if<TimeValue>()->latent) continue;
        const std::uint64_t h = operand_hash(n);
        std::uint32_t first = kNone;
        firsts_.any_of(h, [&](std::uint32_t earlier) {
            if (!same_operand(values[earlier], n)) return false;
            first = earlier;
            return true;
        });
        if (first == kNone) {
            firsts_.add(h, at);
            continue;
        }
        first_alike_[first] = first;
        first_alike_[at] = first;
        any_alike_ = true;
    }
}

// --- the rule under definition ------------------------------------------------------------

RuleDraft::RuleDraft(RuleSetBuilder& b)
    : b_(&b), classes_(std::make_unique<FilterClasses>()), twins_(std::make_unique<RuleTwins>()) {}
RuleDraft::~RuleDraft() = default;

void RuleDraft::check(std::uint32_t serial) const {
    vokra::common::check_invariant(open_ && serial == serial_,
                                   "rule builder: a rule goes on after another one was started");
}

std::uint32_t RuleDraft::start(std::string_view name) {
    ++serial_;
    open_ = true;
    name_ = name;
    patterns_.clear();
    identities_.clear();
    error_.reset();
    in_passes_ = false;
    return serial_;
}

void RuleDraft::add_text(std::uint32_t serial, std::string_view source, RefusedEnd refused_end) {
    check(serial);
    if (error_) return;
    auto p = compile_rule_regex(*b_, source, refused_end);
    if (!p) {
        error_.emplace(std::move(p).error());
        return;
    }
    patterns_.push_back(AnyPattern{std::move(*p)});
    identities_.emplace_back();
}

void RuleDraft::add_text_not_followed_by(std::uint32_t serial, std::string_view source,
                                         std::string_view lookahead) {
    check(serial);
    if (error_) return;
    auto p = compile_regex_neg_lookahead_pattern(*b_, source, lookahead);
    if (!p) {
        error_.emplace(std::move(p).error());
        return;
    }
    patterns_.push_back(AnyPattern{std::move(*p)});
    identities_.emplace_back();
}

template <FilterKind K>
void RuleDraft::add_filter(std::uint32_t serial, FilterPattern<K> pattern,
                           std::span<const PredicateIdentity> identities) {
    check(serial);
    patterns_.push_back(AnyPattern{std::move(pattern)});
    identities_.emplace_back(identities.begin(), identities.end());
}

#define GRAMMAR_ADD_FILTER(K) \
    template void RuleDraft::add_filter<K>(std::uint32_t, FilterPattern<K>, std::span<const PredicateIdentity>);
GRAMMAR_ADD_FILTER(FilterKind::Number)
GRAMMAR_ADD_FILTER(FilterKind::Integer)
GRAMMAR_ADD_FILTER(FilterKind::AmountOfMoney)
GRAMMAR_ADD_FILTER(FilterKind::Ordinal)
GRAMMAR_ADD_FILTER(FilterKind::Temperature)
GRAMMAR_ADD_FILTER(FilterKind::MoneyUnit)
GRAMMAR_ADD_FILTER(FilterKind::Time)
GRAMMAR_ADD_FILTER(FilterKind::Duration)
GRAMMAR_ADD_FILTER(FilterKind::Cycle)
GRAMMAR_ADD_FILTER(FilterKind::UnitOfDuration)
GRAMMAR_ADD_FILTER(FilterKind::RelativeMinute)
#undef GRAMMAR_ADD_FILTER

void RuleDraft::place_in_passes(std::uint32_t serial) {
    check(serial);
    in_passes_ = true;
}

namespace {

std::uint8_t stash_kind_of(const AnyPattern& p) {
    return std::visit(
        [](const auto& f) -> std::uint8_t {
            using P = std::decay_t<decltype(f)>;
            if constexpr (is_text_pattern_v<P>) {
                return 0;
            } else {
                return P::kStashKind;
            }
        },
        p.pattern);
}

// What the engine reads of a text pattern of either type.
struct TextOf {
    const Regex& regex;
    Sym sym;
    const BoundaryList& boundaries;
};

TextOf text_of(const AnyPattern& p) {
    if (const auto* r = std::get_if<RegexPattern>(&p.pattern)) return {r->regex(), r->sym(), r->boundaries()};
    const auto& l = std::get<RegexNegLookaheadPattern>(p.pattern);
    return {l.main(), l.sym(), l.boundaries()};
}

// Whether a text pattern's match may start with a digit: a value written
// out, not a word.
bool may_start_with_a_digit(const Regex& regex) {
    const auto* first = regex.start_bytes();
    return first != nullptr && std::any_of(first->begin() + '0', first->begin() + '9' + 1, [](bool on) { return on; });
}

// Whether the patterns are two values with a word between them.
bool two_values_and_a_word(const std::vector<AnyPattern>& patterns) {
    return patterns.size() == 3 && !patterns[0].is_text() && patterns[1].is_text() && !patterns[2].is_text();
}

// Whether such a rule sums two values of one kind ("<duration> and
// <duration>", "<amount> y <cents>").
bool sums_two_values(const std::vector<AnyPattern>& patterns) {
    constexpr auto kDuration = static_cast<std::uint8_t>(DimensionKind::Duration);
    constexpr auto kAmount = static_cast<std::uint8_t>(DimensionKind::AmountOfMoney);
    if (!two_values_and_a_word(patterns)) return false;
    const std::uint8_t kind = stash_kind_of(patterns[0]);
    return kind == stash_kind_of(patterns[2]) && (kind == kDuration || kind == kAmount);
}

// The word a rule of one value and one word reads right beside the value
// ("<time> pm", "minus <number>"), and the word of a rule that sums two
// durations or two amounts ("<duration> and <duration>", "<amount> y
// <cents>"). A text pattern that matches
// digits is a value written out, not a word.
GrammarResult<void> note_word_beside_value(RuleSetBuilder& b, const Rule& rule, const std::vector<AnyPattern>& patterns) {
    WordBesideValue w;
    w.rule = &rule;
    std::size_t word = 0;
    if (sums_two_values(patterns)) {
        word = 1;
        w.kind = stash_kind_of(patterns[0]);
        w.after = true;
        w.sums = true;
    } else if (patterns.size() == 2 && patterns[0].is_text() != patterns[1].is_text()) {
        word = patterns[0].is_text() ? 0 : 1;
        if (may_start_with_a_digit(text_of(patterns[word]).regex)) return {};
        w.kind = stash_kind_of(patterns[1 - word]);
        w.after = word == 1;
    } else {
        return {};
    }
    const TextOf text = text_of(patterns[word]);
    w.word_sym = text.sym;
    w.boundaries = text.boundaries;
    return b.add_word_beside_value(std::move(w), text.regex.source());
}

// The word a rule reads between two values ("<minutes> vor <hour>"); not
// the word of a sum of two durations or amounts, which
// note_word_beside_value keeps, nor digits, which are a value written out.
GrammarResult<void> note_word_between_values(RuleSetBuilder& b, const Rule& rule,
                                             const std::vector<AnyPattern>& patterns) {
    if (!two_values_and_a_word(patterns) || sums_two_values(patterns)) return {};
    const TextOf text = text_of(patterns[1]);
    if (may_start_with_a_digit(text.regex)) return {};
    WordBetweenValues w;
    w.rule = &rule;
    w.first_kind = stash_kind_of(patterns[0]);
    w.second_kind = stash_kind_of(patterns[2]);
    w.word_sym = text.sym;
    w.boundaries = text.boundaries;
    return b.add_word_between_values(std::move(w), text.regex.source());
}

}  // namespace

GrammarResult<void> RuleDraft::finish(std::uint32_t serial, Production production, bool keeps_value,
                                      bool reads_values_only) {
    check(serial);
    open_ = false;
    if (error_) return std::unexpected(std::move(*error_));
    const Sym sym = b_->intern_rule_name(name_);
    bool all_text = true;
    for (const AnyPattern& p : patterns_) all_text = all_text && p.is_text();
    const auto list = all_text && !in_passes_ ? RuleSetBuilder::List::Terminal : RuleSetBuilder::List::Composition;

    std::array<std::uint32_t, kMaxPatterns> shared;
    shared.fill(FilterClasses::kNone);
    for (std::size_t i = 0; i < patterns_.size(); ++i) {
        if (!patterns_[i].is_text()) shared[i] = classes_->number(patterns_[i].pattern.index(), identities_[i]);
    }
    auto rule = std::make_unique<PatternRule>(sym, std::move(patterns_), std::move(production), shared,
                                              classes_->space);
    if (list == RuleSetBuilder::List::Composition && !keeps_value) {
        VOKRA_TRY(note_word_beside_value(*b_, *rule, rule->patterns()));
        VOKRA_TRY(note_word_between_values(*b_, *rule, rule->patterns()));
    }
    std::vector<std::uint32_t> reads{sym.id};
    for (const AnyPattern& p : rule->patterns()) {
        reads.push_back(p.is_text() ? text_of(p).sym.id : 0x80000000u | stash_kind_of(p));
    }
    constexpr auto kTime = static_cast<std::uint8_t>(DimensionKind::Time);
    const std::vector<AnyPattern>& read = rule->patterns();
    if (read.size() == 2 && !read[0].is_text() && !read[1].is_text() && stash_kind_of(read[0]) == kTime &&
        stash_kind_of(read[1]) == kTime) {
        rule->set_joins_times(reads_values_only);
    }
    if (auto [twin, added] = twins_->first.try_emplace(std::move(reads), rule->has_a_twin()); !added) {
        *twin->second = true;
        *rule->has_a_twin() = true;
        b_->note_twin(sym);
    }
    b_->add_rule(std::move(rule), list);
    patterns_.clear();
    identities_.clear();
    return {};
}

}  // namespace grammar::detail
