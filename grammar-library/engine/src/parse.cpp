#include "grammar/engine/parse.hpp"

#include <algorithm>
#include <bit>
#include <numeric>
#include <tuple>
#include <vector>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/hashed_entries.hpp"
#include "grammar/engine/reach.hpp"
#include "filter_shares.hpp"
#include "full_pieces.hpp"
#include "match_cache.hpp"
#include "parse_context.hpp"
#include "sentence_gaps.hpp"
#include "stash_adjacency.hpp"
#include "sentence_texts.hpp"
#include "trusted_text.hpp"

#include "grammar/time_values.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar {

namespace {

// The joins a parse's rules made, by rule and span. Times said side by side
// are joined into one time over one span through many trees (each
// bracketing of the pieces, each rule that reads a piece), and every copy
// would be joined again with every time beside it: four expressions made
// over a thousand nodes. A join whose rule, span and time equal one made
// before adds no reading and is left out, and so does one of the same
// times joined in another bracketing ("(a b) c" beside "a (b c)"). Only
// joins (times of no form of their own): the trees of one expression's
// words are told apart by the ranking, which keeps the best of them.
class SameTimes {
public:
    void clear() { entries_.clear(); }
    // Whether the stash holds a node of the rule over the span with the same
    // time; if not, the node about to be pushed at `position` is entered.
    bool held(const Stash& stash, const ParsedNode& n, std::uint32_t position) {
        const TimeValue* t = n.value.get_if<TimeValue>();
        if (t == nullptr || t->form.kind() != FormKind::Empty) return false;
        const Node& root = *n.root_node;
        const std::uint64_t hash =
            (((std::uint64_t{root.rule_sym.id} << 20) ^ root.byte_range.start) * 0x9E3779B97F4A7C15u) ^
            (std::uint64_t{root.byte_range.end} << 32) ^ (t->constraint ? join_hash(*t->constraint) : 0);
        const bool same = entries_.any_of(hash, [&](std::uint32_t held_at) {
            const ParsedNode& other = stash.at(held_at);
            const Node& other_root = *other.root_node;
            return other_root.rule_sym.id == root.rule_sym.id && other_root.byte_range == root.byte_range &&
                   same_time(*other.value.get_if<TimeValue>(), *t, true);
        });
        if (!same) entries_.add(hash, position);
        return same;
    }

private:
    HashedEntries<std::uint32_t> entries_;
};

// The working lists of one parse: the memories of the composition rules,
// the nodes one pass makes and the rules still live. The outermost parse of
// a thread reuses the thread's lists, so that they keep their room from one
// sentence to the next; a parse started inside a production keeps its own.
class ParseLists {
public:
    explicit ParseLists(std::size_t count) : outermost_(!busy()) {
        if (outermost_) {
            busy() = true;
            lists_ = &pooled();
        }
        // A memory is cleared when its rule joins the passes: most rules
        // never do in a given sentence.
        auto& memories = lists_->memories;
        if (memories.size() < count) memories.resize(count);
        lists_->fresh.clear();
    }
    ~ParseLists() {
        // The nodes of the last pass hold their children: none stays behind.
        lists_->fresh.clear();
        lists_->time_joins.clear();
        if (outermost_) busy() = false;
    }
    ParseLists(const ParseLists&) = delete;
    ParseLists& operator=(const ParseLists&) = delete;

    RuleMemory& memory(std::size_t i) noexcept { return lists_->memories[i]; }
    std::vector<ParsedNode>& fresh() noexcept { return lists_->fresh; }
    // Bit i % 64 of word i / 64: composition rule i is still in the passes.
    std::vector<std::uint64_t>& live() noexcept { return lists_->live; }
    std::vector<std::uint64_t>& applied() noexcept { return lists_->applied; }
    std::vector<std::uint32_t>& may_match() noexcept { return lists_->may_match; }
    SameTimes& same_times() noexcept { return lists_->same_times; }
    detail::TimeJoins& time_joins() noexcept { return lists_->time_joins; }

private:
    struct Lists {
        SameTimes same_times;
        detail::TimeJoins time_joins;
        std::vector<RuleMemory> memories;
        std::vector<ParsedNode> fresh;
        std::vector<std::uint64_t> live;
        // The rules a pass applies.
        std::vector<std::uint64_t> applied;
        // The rules whose text patterns may match in the sentence.
        std::vector<std::uint32_t> may_match;
    };
    static bool& busy() noexcept {
        thread_local bool taken = false;
        return taken;
    }
    static Lists& pooled() noexcept {
        thread_local Lists lists;
        return lists;
    }
    bool outermost_;
    Lists own_;
    Lists* lists_ = &own_;
};

constexpr std::size_t kUsualStashValues = 64;
constexpr std::size_t kShortLine = 1024;

// Whether a range overlaps one of the disjoint stretches, ordered by start.
bool overlaps_any(const std::vector<ByteRange>& stretches, ByteRange r) {
    auto it = std::upper_bound(stretches.begin(), stretches.end(), r.start,
                               [](std::uint32_t offset, const ByteRange& s) { return offset < s.end; });
    return it != stretches.end() && it->start < r.end;
}

// The rules a pass applies, in `applied`: every live rule in the first pass;
// after it, the live rules that read one of the kinds the previous pass
// gained (see `gained` in apply_rules). Out of line: the loop of the passes
// stays small.
[[gnu::noinline]] void rules_to_apply(const RuleSet& rules, bool first_pass, std::uint32_t gained,
                                      const std::vector<std::uint64_t>& live, std::vector<std::uint64_t>& applied) {
    const std::size_t words = live.size();
    if (first_pass) {
        applied.assign(live.begin(), live.end());
        return;
    }
    applied.assign(words, 0);
    for (std::uint32_t g = gained; g != 0; g &= g - 1) {
        const auto readers = rules.composition_readers(static_cast<std::uint32_t>(std::countr_zero(g)));
        for (std::size_t w = 0; w < words; ++w) applied[w] |= readers[w];
    }
    for (std::size_t w = 0; w < words; ++w) applied[w] &= live[w];
}

}  // namespace

void sentence_pieces(std::span<const ByteRange> ranges, SentencePieces& out) {
    out.count = 0;
    out.piece_of.resize(ranges.size());
    std::uint32_t last = 0;
    bool any_empty = false;
    for (const ByteRange& r : ranges) {
        last = std::max(last, r.end);
        any_empty = any_empty || r.end <= r.start;
    }
    if (any_empty) {
        // An empty range opens a piece or joins one by its place among the
        // ranges of its start: they are taken in the order of a sort by
        // start, then by position in the list.
        std::vector<std::uint32_t> order(ranges.size());
        std::iota(order.begin(), order.end(), std::uint32_t{0});
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return ranges[a].start != ranges[b].start ? ranges[a].start < ranges[b].start : a < b;
        });
        std::uint32_t end = 0;
        for (const std::uint32_t i : order) {
            const ByteRange r = ranges[i];
            if (out.count == 0 || r.start >= end) {
                ++out.count;
                end = r.end;
            } else {
                end = std::max(end, r.end);
            }
            out.piece_of[i] = out.count - 1;
        }
        return;
    }
    // Asked after every parse: the furthest end reached from each start,
    // read in the order of the offsets, finds the pieces without sorting
    // the ranges. Each entry then holds the piece of its start.
    thread_local std::vector<std::uint32_t> at_start;
    at_start.assign(std::size_t{last} + 1, 0);
    for (const ByteRange& r : ranges) at_start[r.start] = std::max(at_start[r.start], r.end);
    std::uint32_t end = 0;
    for (std::uint32_t offset = 0; offset <= last; ++offset) {
        const std::uint32_t reach = at_start[offset];
        if (reach == 0) continue;  // no range starts here (a range ends after its start)
        if (out.count == 0 || offset >= end) {
            ++out.count;
            end = reach;
        } else {
            end = std::max(end, reach);
        }
        at_start[offset] = out.count - 1;
    }
    for (std::size_t i = 0; i < ranges.size(); ++i) out.piece_of[i] = at_start[ranges[i].start];
}

namespace {

// apply_rules of a sentence known to be well-formed UTF-8.
GrammarResult<Stash> apply_rules_to_utf8(const RuleSet& rules, std::string_view sentence) {
    const detail::TrustedSentence trusted(sentence);
    const detail::SentenceTexts required_texts(sentence);
    // Which rules' text patterns may match, read from the scan just made.
    const TextScreen::Sentence terminal_texts = rules.terminal_texts().in(sentence);
    const TextScreen::Sentence composition_texts = rules.composition_texts().in(sentence);
    const detail::SentenceGaps gaps(sentence);
    Stash stash;
    stash.index_only(rules.twin_symbols());
    // Room for what most sentences of this length make, so that the stash
    // seldom grows: a request holds about a value per byte, a long line of
    // ordinary text a value for about every eight bytes.
    const std::size_t expected = std::max(sentence.size() / 4, std::min(sentence.size(), kShortLine));
    stash.reserve(std::max(kUsualStashValues, expected), sentence.size());
    detail::StashAdjacency adjacency(stash, sentence);
    detail::FilterShares shared_filters(stash);
    // The text patterns are searched once per parse: every rule and every
    // pass sees the same sentence.
    detail::TextMatchCache text_matches(sentence);
    detail::ParseContext context;
    context.gaps = detail::SentenceGaps::run_ends(sentence);
    context.kind_ends = adjacency.ends_before(context.kind_words);
    context.chains = adjacency.chains();
    context.shares = shared_filters.active() ? &shared_filters : nullptr;
    context.text_matches = detail::TextMatchCache::active_for(sentence);
    std::vector<Stash::Unfinished> unfinished;
    context.unfinished = &unfinished;
    context.runs_offered_once = true;
    const auto& composition = rules.composition_rules();
    ParseLists lists(composition.size());
    SameTimes& same_times = lists.same_times();
    same_times.clear();
    context.time_joins = &lists.time_joins();
    // Whether the terminal rules' nodes are in: only joins are compared.
    bool composed = false;
    // Moves the nodes of a pass into the stash; the kinds they hold, as
    // bits. A call per pass, not per node: where the call is not in line,
    // its cost is paid a few times a parse.
    const auto push_all = [&](std::vector<ParsedNode>& nodes) {
        std::uint32_t kinds = 0;
        for (ParsedNode& n : nodes) {
            if (composed && same_times.held(stash, n, static_cast<std::uint32_t>(stash.size()))) continue;
            const std::uint8_t kind = value_kind(n.value);
            kinds |= std::uint32_t{1} << kind;
            adjacency.add(kind, n.root_node->byte_range.start, static_cast<std::uint32_t>(stash.size()));
            stash.push(std::move(n));
        }
        return kinds;
    };
    std::vector<ParsedNode>& fresh = lists.fresh();
    // A terminal rule is applied once: each starts with a clean memory.
    RuleMemory terminal_memory;
    const auto& terminal = rules.terminal_rules();
    std::vector<std::uint32_t>& may_match = lists.may_match();
    terminal_texts.groups_that_may_match(may_match);
    for (const std::uint32_t i : may_match) {
        terminal_memory.reset();
        auto status = terminal[i]->apply_into(stash, sentence, terminal_memory, fresh, context);
        if (!status) return std::unexpected(std::move(status).error());
    }
    // The kinds the stash holds values of.
    std::uint32_t present = push_all(fresh);
    std::size_t previous = stash.size();
    composed = true;

    // The rules not exhausted yet, in list order: an exhausted rule leaves
    // the passes for good, and a rule with a text pattern that cannot match
    // in this sentence never joins them.
    const std::size_t words = rules.composition_words();
    std::vector<std::uint64_t>& live = lists.live();
    std::vector<std::uint64_t>& applied = lists.applied();
    live.assign(words, 0);
    composition_texts.groups_that_may_match(may_match);
    for (const std::uint32_t i : may_match) {
        lists.memory(i).reset();
        live[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    // The kinds that gained values in the previous pass. After the first
    // pass, a rule that reads none of them sees the very matches it saw when
    // it was last applied, and every node it made from them is in the stash
    // now: applying it again would add nothing.
    std::uint32_t gained = 0;
    // The pieces of the sentence that were full after a pass: a node that
    // overlaps one is not added, so that the words of a piece read the same
    // whatever the other pieces of the sentence hold.
    std::vector<ByteRange> full;
    detail::FullPieces full_pieces;
    for (std::size_t pass = 0; pass < MAX_PASSES; ++pass) {
        fresh.clear();
        rules_to_apply(rules, pass == 0, gained, live, applied);
        // Every filter of a rule must match: while the stash holds no value
        // of one of its kinds, the rule makes nothing. It is applied in the
        // pass after such a value arrives, as its kind then gained. The
        // kinds the stash lacks take their rules out by words of bits.
        for (std::uint32_t k = ~present & rules.composition_kinds_needed(); k != 0; k &= k - 1) {
            const auto needing = rules.composition_needing(static_cast<std::uint32_t>(std::countr_zero(k)));
            for (std::size_t w = 0; w < words; ++w) applied[w] &= ~needing[w];
        }
        for (std::size_t w = 0; w < words; ++w) {
            for (std::uint64_t bits = applied[w]; bits != 0; bits &= bits - 1) {
                const auto i = static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
                auto status = composition[i]->apply_into(stash, sentence, lists.memory(i), fresh, context);
                if (!status) return std::unexpected(std::move(status).error());
                if (*status == ParsingStatus::Exhausted) live[w] &= ~(std::uint64_t{1} << (i % 64));
            }
        }
        if (!full.empty()) {
            std::erase_if(fresh, [&](const ParsedNode& n) { return overlaps_any(full, n.root_node->byte_range); });
        }
        gained = push_all(fresh);
        present |= gained;
        if (stash.size() <= previous) break;
        previous = stash.size();
        if (previous > MAX_STASH_VALUES && !full_pieces.full(std::span(stash.ranges(), stash.size()), full)) break;
    }
    if (!unfinished.empty()) {
        // A word between that some value reads (a numeral, "の間") is no word
        // left unread: known once the stash is whole. A value that ends
        // inside a word of letters of an alphabet ("Mo" of "Monat") reads on
        // across nothing.
        const ByteRange* ranges = stash.ranges();
        const auto ends_inside_a_word = [&](const ByteRange& v) {
            return v.end < sentence.size() && v.end > 0 && is_letter_of_spaced_script(decode_before(sentence, v.end).cp) &&
                   is_letter_of_spaced_script(decode_at(sentence, v.end).cp);
        };
        std::erase_if(unfinished, [&](const Stash::Unfinished& u) {
            return std::any_of(ranges, ranges + stash.size(), [&](const ByteRange& v) {
                return v.start < u.between.end && u.between.start < v.end && !ends_inside_a_word(v);
            });
        });
        std::ranges::sort(unfinished, {}, [](const Stash::Unfinished& u) {
            return std::tuple(u.read.start, u.read.end, u.between.start, u.between.end);
        });
        unfinished.erase(std::ranges::unique(unfinished).begin(), unfinished.end());
        stash.set_unfinished(std::move(unfinished));
    }
    return stash;
}

}  // namespace

GrammarResult<Stash> apply_rules(const RuleSet& rules, std::string_view sentence) {
    if (!vokra::common::is_valid_utf8(sentence)) {
        return std::unexpected(message_error("sentence is not valid UTF-8"));
    }
    return apply_rules_to_utf8(rules, sentence);
}

namespace {

// Whether a sentence of a language written without spaces was split into
// its words: its pieces between white space are words of a character or
// three, not phrases with a space here and there ("これは 7万円です").
bool split_into_words(std::string_view s) {
    std::size_t pieces = 0, chars = 0;
    bool in_piece = false;
    for (std::size_t i = 0; i < s.size();) {
        const Decoded d = decode_at(s, static_cast<std::uint32_t>(i));
        const bool blank = is_white_space(d.cp);
        if (!blank) {
            ++chars;
            if (!in_piece) ++pieces;
        }
        in_piece = !blank;
        i += d.len;
    }
    return pieces > 1 && chars <= 3 * pieces;
}

}  // namespace

GrammarResult<SentenceParse> parse_sentence(const RuleSet& rules, std::string_view sentence,
                                            bool remove_white_space) {
    MappedText text = remove_white_space ? MappedText::lowercase_without_white_space(sentence)
                                         : MappedText::lowercase(sentence);
    // The lower case of a well-formed sentence is checked where it was made.
    auto stash = text.valid_utf8() ? apply_rules_to_utf8(rules, text.text()) : apply_rules(rules, text.text());
    if (!stash) return std::unexpected(std::move(stash).error());
    SentenceParse parse{std::move(text), std::move(*stash), remove_white_space};
    if (remove_white_space) {
        parse.split_into_words = split_into_words(parse.text.original());
        // A word the rules read is a value of text matches and at most one
        // level of values over them: a word with its counter or prefix
        // ("来週", "3個"), not a phrase of several such words. That is a
        // tree three nodes high at most, a height each node keeps.
        for (const ParsedNode& v : parse.stash.values()) {
            if (v.root_node->tree_height <= 3) parse.rule_words.push_back(v.root_node->byte_range);
        }
        // A sentence's few words are walked; a long line's are searched.
        if (parse.rule_words.size() > SentenceParse::kWordsWalked) {
            std::ranges::sort(parse.rule_words, {}, &ByteRange::start);
            furthest_ends(parse.rule_words, parse.rule_word_reach);
        }
    }
    return parse;
}

bool SentenceParse::on_word_edges(ByteRange r) const {
    if (!words_joined) return true;
    const std::string& original = text.original();
    const ByteRange o = text.original_range(r);
    // Between two letters or digits of a script written with spaces ("x12"),
    // inside a word whatever the sentence's script.
    const auto inside_a_spaced_word = [&](std::uint32_t at) {
        if (at == 0 || at >= original.size()) return false;
        const char32_t before = decode_before(original, at).cp, after = decode_at(original, at).cp;
        const auto spaced = [](char32_t c) { return c < 0x3000 && (is_alphabetic(c) || (c >= '0' && c <= '9')); };
        return spaced(before) && spaced(after);
    };
    // White space parts words, and so does a comma: a word of a sentence
    // split into words ends before the comma written right after it ("1,"
    // of "1, 2, 3").
    const auto at_word_gap = [&](std::uint32_t at, bool start) {
        if (start ? at == 0 : at >= original.size()) return true;
        const char32_t c = start ? decode_before(original, at).cp : decode_at(original, at).cp;
        return is_white_space(c) || (!start && (c == U',' || c == U'\u3001' || c == U'\uFF0C'));
    };
    if (at_word_gap(o.start, true) && at_word_gap(o.end, false)) return true;
    if (split_into_words || inside_a_spaced_word(o.start) || inside_a_spaced_word(o.end)) return false;
    if (rule_word_reach.empty()) {
        return std::ranges::none_of(rule_words, [&](const ByteRange& w) {
            return (w.start < r.start && r.start < w.end) || (w.start < r.end && r.end < w.end);
        });
    }
    // Inside a word: one that starts before the point reaches past it.
    const auto inside_a_word = [&](std::uint32_t at) { return one_reaches(rule_words, rule_word_reach, at, false, at + 1); };
    return !inside_a_word(r.start) && !inside_a_word(r.end);
}

bool SentenceParse::piece_of_a_compound(ByteRange r, const RuleSet& rules) const {
    const std::string& joined = text.text();
    if (!words_joined || split_into_words || r.start >= r.end || r.end > joined.size()) return false;
    const auto hiragana = [](char32_t c) { return c >= 0x3041 && c <= 0x309F; };
    // A value written in hiragana, with hiragana right after it that end no
    // word, is the start of a longer word in kana ("いま" of "います", the
    // verb "to be"; of "いまいち").
    {
        bool all_kana = true;
        for (std::uint32_t at = r.start; at < r.end && all_kana;) {
            const Decoded d = decode_at(joined, at);
            all_kana = hiragana(d.cp);
            at += d.len;
        }
        const ByteRange o = text.original_range(r);
        const std::string& original = text.original();
        if (all_kana && o.end < original.size() && hiragana(decode_at(original, o.end).cp) &&
            !rules.ends_a_word_of_ideographs(joined, r.end)) {
            return true;
        }
    }
    const Decoded lone = decode_at(joined, r.start);
    if (lone.len != r.size() || !is_han(lone.cp)) return false;
    const std::string& original = text.original();
    const ByteRange o = text.original_range(r);
    // Whether the ideograph right beside the value, on one side, is one that
    // no other value reads. Where white space stands between, it is none:
    // the sentence parted the two.
    const auto unread_han_beside = [&](bool before) {
        if (before ? o.start == 0 : o.end >= original.size()) return false;
        const Decoded d = before ? decode_before(original, o.start) : decode_at(original, o.end);
        if (!is_han(d.cp)) return false;
        const ByteRange beside = before ? ByteRange{r.start - decode_before(joined, r.start).len, r.start}
                                        : ByteRange{r.end, r.end + decode_at(joined, r.end).len};
        // An ideograph after it with kana after that which end no word is
        // the stem of a verb or an adjective ("今戻ります", "朝起きる"): the
        // value is a word before it.
        if (!before && beside.end < joined.size()) {
            const char32_t next = decode_at(joined, beside.end).cp;
            const bool hiragana = next >= 0x3041 && next <= 0x309F;
            if (hiragana && !rules.ends_a_word_of_ideographs(joined, beside.end)) return false;
        }
        return std::ranges::none_of(stash.values(), [&](const ParsedNode& v) {
            const ByteRange w = v.root_node->byte_range;
            const DimensionKind kind = v.value.kind();
            // A unit or a cycle alone ("日" of "朝日") names no value.
            const bool names_a_value = kind != DimensionKind::Cycle && kind != DimensionKind::UnitOfDuration &&
                                       kind != DimensionKind::MoneyUnit && kind != DimensionKind::RelativeMinute;
            const bool apart = w.end <= r.start || r.end <= w.start;
            return names_a_value && apart && w.start <= beside.start && beside.end <= w.end;
        });
    };
    return unread_han_beside(true) || unread_han_beside(false);
}

}  // namespace grammar
