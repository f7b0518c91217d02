#include "grammar/parser/grammar_parser.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/hashed_entries.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/reach.hpp"
#include "grammar/engine/stable_sort.hpp"
#include "grammar/engine/thread_kept.hpp"
#include "grammar/time_constraints.hpp"
#include "grammar/walk_budget.hpp"
#include "grammar/walk_memo.hpp"
#include "selection_checks.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar {

namespace {

// The time walks of one piece of a sentence (candidates that overlap,
// directly or through others) together: a piece of many overlapping time
// candidates that do not resolve would otherwise pay the bound of one
// resolution once per candidate. Counted per piece, so that what one piece
// reads does not depend on the rest of the sentence. Ordinary sentences use
// a few hundred steps.
constexpr std::uint64_t kPieceWalkSteps = 200'000;
// And each reading's walks alone: a reading whose parts cannot meet (two
// times side by side joined into one) walks until its bound, and the piece's
// whole bound spent on one or two of them leaves the readings of the parts
// beside it unresolved. The readings of ordinary sentences take a few dozen
// steps; capped at two hundred, no reading of a large set of outside
// sentences changes.
constexpr std::uint64_t kReadingWalkSteps = 2'000;
// And the readings of one range together, once they met nowhere: the rules
// read the same words as the same times joined in many orders and through
// many rules (two dates side by side: dozens of readings), and when three
// of them walked to their bound the others meet nowhere too. Spent whole
// before a reading resolves, it would leave the readings beside them, and
// the sentence, to pay for every order. No reading of a large set of
// outside sentences resolves after more than about half of it was spent.
constexpr std::uint64_t kRangeWalkSteps = 3 * kReadingWalkSteps;
// And each reading of a time left to be read alone beside a join that met
// nowhere, asked whether it meets somewhere before it is left.
constexpr std::uint64_t kSideReadingWalkSteps = kReadingWalkSteps / 4;

// Characters of a text before each of its byte offsets (and its end), read
// once per sentence rather than once per candidate.
void chars_before_offsets(std::string_view text, std::vector<std::uint32_t>& out) {
    out.assign(text.size() + 1, 0);
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = n;
        if (vokra::common::is_utf8_boundary(text, i)) ++n;
    }
    out[text.size()] = n;
}


// The characters before the ends of each match, counted in one pass over
// the text up to the last end: counted from the text's start for each match,
// a long text of many matches would be read once per match.
void count_chars_before(std::string_view text, std::vector<ParserMatch>& matches) {
    if (matches.empty()) return;
    SmallVec<std::pair<std::uint32_t, std::uint32_t*>, 2 * selection::kUsualReported> ends;
    ends.reserve(2 * matches.size());
    for (ParserMatch& m : matches) {
        ends.emplace_back(m.byte_range.start, &m.char_range.start);
        ends.emplace_back(m.byte_range.end, &m.char_range.end);
    }
    std::ranges::sort(ends, {}, &std::pair<std::uint32_t, std::uint32_t*>::first);
    std::size_t offset = 0;
    std::size_t chars = 0;
    for (const auto& [end, out] : ends) {
        const std::size_t to = std::min<std::size_t>(end, text.size());
        if (to > offset) {
            chars += vokra::common::utf8_chars_before(text.substr(offset), to - offset);
            offset = to;
        }
        *out = static_cast<std::uint32_t>(chars);
    }
}

// The byte ranges already reported, disjoint, by start; overlap tests in
// logarithmic time.
class TakenRanges {
public:
    // Kept in `by_end`, which it clears: a sentence reports few ranges, and
    // the list keeps its room from one sentence to the next.
    explicit TakenRanges(std::vector<ByteRange>& by_end) : by_end_(by_end) { by_end_.clear(); }
    bool overlaps(ByteRange r) const {
        // The first range that ends after r starts is the only one that can
        // overlap it without a later one overlapping it too: the last one
        // before those that end by r's start.
        const auto it = std::ranges::partition_point(by_end_, [&](const ByteRange& t) { return t.end > r.start; });
        return it != by_end_.begin() && std::prev(it)->start < r.end;
    }
    void add(ByteRange r) {
        by_end_.insert(std::ranges::partition_point(by_end_, [&](const ByteRange& t) { return t.end > r.end; }), r);
    }
    // The pieces of r no range holds yet: the ranges stay disjoint.
    void add_uncovered(ByteRange r) {
        std::uint32_t from = r.start;
        while (from < r.end) {
            // The range that holds `from`, or the first that starts after it.
            std::uint32_t to = r.end;
            bool held = false;
            for (const ByteRange& t : by_end_) {
                if (t.start <= from && from < t.end) {
                    held = true;
                    to = t.end;
                    break;
                }
                if (from < t.start && t.start < to) to = t.start;
            }
            if (!held) add(ByteRange{from, to});
            from = std::min(to, r.end);
        }
    }

private:
    // Latest end first, and of equal ends the last added first: the ranges
    // of one length are tried from the sentence's end back, so each one
    // added moves only the ranges of other lengths that end before it, not
    // every range of its own length reported before it.
    std::vector<ByteRange>& by_end_;
};

// Ranges by start, then by end.
struct ByteRangeOrder {
    bool operator()(const ByteRange& a, const ByteRange& b) const {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    }
};

// The spans of the number words that are read only inside a larger value
// (IntegerValue::never_alone) where no counter follows them: no reading of
// such a span is reported, neither the number nor the same word read again
// as a latent temperature or hour. So is a word that counts tenths or
// hundredths alone, no number before it, right before kana: the stem of a
// word ("分かる" understand, "割と" rather), no per cent.
class LoneWords {
public:
    LoneWords(const Stash& stash, const RuleSet& rules, std::string_view text) {
        if (const auto* numbers = stash.positions(static_cast<std::uint8_t>(DimensionKind::Number))) {
            for (const std::uint32_t pos : *numbers) {
                const ParsedNode& v = stash.at(pos);
                const auto* i = std::get_if<IntegerValue>(v.value.get_if<NumberPayload>());
                if (i == nullptr || !i->never_alone) continue;
                const ByteRange r = v.root_node->byte_range;
                if (!rules.is_counted(text, r.start, r.end)) spans_.push_back(r);
            }
        }
        if (const auto* shares = stash.positions(static_cast<std::uint8_t>(DimensionKind::Percentage))) {
            for (const std::uint32_t pos : *shares) {
                const ByteRange r = stash.at(pos).root_node->byte_range;
                if (r.end >= text.size() || !is_han(decode_at(text, r.start).cp) ||
                    decode_at(text, r.start).len != r.size()) {
                    continue;
                }
                const char32_t next = decode_at(text, r.end).cp;
                if (next >= 0x3041 && next <= 0x309F) spans_.push_back(r);
            }
        }
        // Asked of every range: a long line holds many such words.
        std::ranges::sort(spans_, ByteRangeOrder{});
    }
    bool refuses(ByteRange r) const { return std::ranges::binary_search(spans_, r, ByteRangeOrder{}); }

private:
    std::vector<ByteRange> spans_;
};

// The number words the rules read whole, for readings that join pieces cut
// out of one: in a language whose number words are written glued
// ("ventitré"), a number pattern matches inside such a word ("venti" of
// "ventitré"), and a reading that meets another value at that point ("sabato
// venti" and the hour "tré") reads neither what was said nor a piece of it.
class NumberWords {
public:
    // A piece cut out of a number word is a number with an edge inside a
    // word ("venti" of "ventitré"), or the first word of a number said in
    // words apart ("dix" of "dix sept"): where the stash holds neither,
    // which is most sentences, no time is looked into.
    NumberWords(const Stash& stash, std::string_view text) {
        const auto* numbers = stash.positions(static_cast<std::uint8_t>(DimensionKind::Number));
        if (numbers == nullptr) return;
        bool cut = false;
        for (const std::uint32_t pos : *numbers) {
            const ParsedNode& v = stash.at(pos);
            const ByteRange r = v.root_node->byte_range;
            cut = cut || inside_a_word(text, r.start) || inside_a_word(text, r.end);
            // A number below a hundred said in words apart, no sign before
            // it, is a sum of its words ("dix sept", "twenty two"), which no
            // hour and minute are; "seven thirty" read as 730 is a number
            // said in pairs.
            const IntegerValue* n = v.value.integer();
            if (n != nullptr && n->value >= 0 && n->value < 100 && !n->prefixed &&
                text.substr(r.start, r.size()).find(' ') != std::string_view::npos) {
                apart_.push_back(r);
            }
            if (n != nullptr && is_scale(n->value) && r.start > 0 && is_alphabetic(decode_at(text, r.start).cp)) {
                scales_.push_back(r.start);
            }
        }
        // A scale word said after a number multiplies it ("two thousand"):
        // where the rules read the two as one number, the scale word starts
        // no value of its own, and a time that takes the number before it as
        // a day and the words from it as a year ("May two | thousand and
        // nine") splits one number.
        if (!apart_.empty() || !scales_.empty()) {
            for (const std::uint32_t pos : *numbers) number_spans_.push_back(stash.at(pos).root_node->byte_range);
            std::ranges::sort(number_spans_, ByteRangeOrder{});
        }
        if (!scales_.empty()) {
            // Each scale word looked up among the numbers by start, the
            // furthest end of those before it kept: a long line holds many
            // of both.
            std::vector<std::uint32_t> furthest;
            furthest_ends(number_spans_, furthest);
            std::erase_if(scales_, [&](std::uint32_t at) {
                return !one_reaches(number_spans_, furthest, at, false, at + 1);
            });
            std::ranges::sort(scales_);
        }
        if (!cut && apart_.empty() && scales_.empty()) return;
        for (const DimensionKind kind : {DimensionKind::Number, DimensionKind::Ordinal}) {
            const auto* values = stash.positions(static_cast<std::uint8_t>(kind));
            if (values == nullptr) continue;
            for (const std::uint32_t pos : *values) {
                const ParsedNode& v = stash.at(pos);
                roots_.push_back(&*v.root_node);
                if (cut && kind == DimensionKind::Number && v.root_node->byte_range.size() >= 2) {
                    words_.push_back(v.root_node->byte_range);
                }
            }
        }
        std::ranges::sort(roots_);
        // On a long line of many, by start, each with the furthest end of
        // those up to it: whether a point lies inside one is a search.
        if (words_.size() > kWalked) {
            std::ranges::sort(words_, ByteRangeOrder{});
            furthest_ends(words_, words_reach_);
        }
        if (apart_.size() > kWalked) std::ranges::sort(apart_, ByteRangeOrder{});
    }

    // Whether two pieces of the tree of a time meet inside a word, at a
    // point inside a number word of the stash, or are the words of one
    // number said apart, white space between (10:07 of "dix sept"); the
    // pieces of a number or an ordinal ("venti" and "tré" of 23, "einund"
    // and "zwanzigste") are its composition, not looked into.
    bool splits_one(std::string_view text, const ParsedNode& value) const {
        if ((words_.empty() && apart_.empty() && scales_.empty()) || value.value.kind() != DimensionKind::Time) {
            return false;
        }
        return splits(text, *value.root_node);
    }

private:
    bool splits(std::string_view text, const Node& n) const {
        if (n.children.size() < 2 || std::ranges::binary_search(roots_, &n)) return false;
        for (std::size_t i = 1; i < n.children.size(); ++i) {
            const ByteRange before = n.children[i - 1]->byte_range;
            const ByteRange after = n.children[i]->byte_range;
            const std::uint32_t at = after.start;
            if (std::ranges::binary_search(scales_, at)) return true;
            if (at == before.end && inside_a_word(text, at) && inside_a_number_word(at)) return true;
            // The pieces before end with the number's first words and this
            // one is its last word, white space between ("à dix" and
            // "sept"), the number's own joining word a piece between or
            // not ("vinte", "e" and "três" of 23, "vingt", "et" and "un").
            // A joining word of words the rules do not read as one number
            // ("diez y siete") is the clock's.
            if (before.end < after.start &&
                text.substr(before.end, after.start - before.end).find_first_not_of(" \t") == std::string_view::npos &&
                std::ranges::binary_search(number_spans_, after, ByteRangeOrder{}) &&
                said_apart(ByteRange{n.children.front()->byte_range.start, before.end}, after.end)) {
                return true;
            }
        }
        return std::ranges::any_of(n.children, [&](const NodeRef& c) { return splits(text, *c); });
    }

    // A power of ten from a hundred up: the value of a scale word.
    static bool is_scale(std::int64_t v) {
        if (v < 100) return false;
        while (v % 10 == 0) v /= 10;
        return v == 1;
    }

    // A sentence's few words are walked; a long line's are searched.
    static constexpr std::size_t kWalked = 32;

    // Whether a number said apart starts inside `first` and ends at `end`.
    bool said_apart(ByteRange first, std::uint32_t end) const {
        const auto said = [&](const ByteRange& w) { return w.start >= first.start && w.start < first.end && w.end == end; };
        if (apart_.size() <= kWalked) return std::ranges::any_of(apart_, said);
        for (auto w = std::ranges::lower_bound(apart_, first.start, {}, &ByteRange::start);
             w != apart_.end() && w->start < first.end; ++w) {
            if (said(*w)) return true;
        }
        return false;
    }

    bool inside_a_number_word(std::uint32_t at) const {
        if (words_reach_.empty()) {
            return std::ranges::any_of(words_, [&](const ByteRange& w) { return w.start < at && at < w.end; });
        }
        return one_reaches(words_, words_reach_, at, false, at + 1);
    }

    static bool inside_a_word(std::string_view text, std::uint32_t at) {
        if (at == 0 || at >= text.size()) return false;
        return is_alphabetic(decode_before(text, at).cp) && is_alphabetic(decode_at(text, at).cp);
    }

    // The lists, kept by the thread with their room from one sentence to
    // the next: a sentence in a script without spaces fills them all.
    struct Lists {
        std::vector<ByteRange> words;
        std::vector<std::uint32_t> words_reach;
        std::vector<ByteRange> apart;
        std::vector<ByteRange> number_spans;
        std::vector<const Node*> roots;
        std::vector<std::uint32_t> scales;
        auto all() { return std::tie(words, words_reach, apart, number_spans, roots, scales); }
        // The room of an unusually long text is not kept.
        void release() {
            constexpr std::size_t kKept = 4096;
            if (roots.capacity() > kKept || number_spans.capacity() > kKept) {
                *this = Lists{};
                return;
            }
            std::apply([](auto&... list) { (list.clear(), ...); }, all());
        }
    };
    ThreadKept<Lists> lists_;
    std::vector<ByteRange>& words_ = lists_->words;
    std::vector<std::uint32_t>& words_reach_ = lists_->words_reach;
    // The numbers below a hundred said in words apart, and where every
    // number lies, by start.
    std::vector<ByteRange>& apart_ = lists_->apart;
    std::vector<ByteRange>& number_spans_ = lists_->number_spans;
    std::vector<const Node*>& roots_ = lists_->roots;
    // Where a scale word starts inside a number the rules read across it,
    // by offset.
    std::vector<std::uint32_t>& scales_ = lists_->scales;
};

// The numbers of a parse that the rules composed of numbers in digits
// (selection::composes_digits), and whether the tree of a value holds one:
// asked of every reading the selection looks at, found once a parse.
class ComposedDigits {
public:
    ComposedDigits(const Stash& stash, std::string_view text, std::span<const std::uint32_t> number_starts) {
        for (const DimensionKind kind : {DimensionKind::Number, DimensionKind::Ordinal}) {
            const auto* numbers = stash.positions(static_cast<std::uint8_t>(kind));
            if (numbers == nullptr) continue;
            for (const std::uint32_t pos : *numbers) {
                const ParsedNode& v = stash.at(pos);
                if (selection::composes_digits(text, v, number_starts)) composed_.push_back(&*v.root_node);
            }
        }
        std::ranges::sort(composed_);
    }

    bool held_by(const ParsedNode& value) const { return !composed_.empty() && holds(*value.root_node); }

private:
    bool holds(const Node& n) const {
        if (std::ranges::binary_search(composed_, &n)) return true;
        return std::ranges::any_of(n.children, [&](const NodeRef& c) { return holds(*c); });
    }

    std::vector<const Node*> composed_;
};

}  // namespace

bool value_is_latent(const Dimension& value) {
    switch (value.kind()) {
    case DimensionKind::Temperature: return value.get_if<TemperatureReading>()->latent;
    case DimensionKind::Time: return value.get_if<TimeValue>()->latent;
    case DimensionKind::MoneyUnit:
    case DimensionKind::Cycle:
    case DimensionKind::UnitOfDuration:
    case DimensionKind::RelativeMinute: return true;
    default: return false;
    }
}

bool candidate_order(const Candidate& a, const Candidate& b) {
    const std::uint32_t la = a.byte_range.size();
    const std::uint32_t lb = b.byte_range.size();
    if (la != lb) return la < lb;
    if (a.byte_range.start != b.byte_range.start) return a.byte_range.start < b.byte_range.start;
    if (a.kind_rank != b.kind_rank) return a.kind_rank < b.kind_rank;
    if (a.node->value.kind() == b.node->value.kind() && a.score != b.score && !std::isnan(a.score) &&
        !std::isnan(b.score)) {
        return a.score < b.score;
    }
    if (a.tree_height != b.tree_height) return a.tree_height > b.tree_height;
    if (a.tree_size != b.tree_size) return a.tree_size > b.tree_size;
    return false;
}

namespace {

// The rank of a value's kind among the requested kinds (the last requested
// ranks 0), none for a value that is never reported alone or whose kind was
// not requested. Read once from the kinds: asked of every value of a parse.
class KindRanks {
public:
    explicit KindRanks(std::span<const OutputKind> kinds) {
        ranks_.fill(kNone);
        for (std::size_t i = kinds.size(); i-- > 0;) {
            auto& rank = ranks_[static_cast<std::size_t>(dimension_kind(kinds[i]))];
            if (rank == kNone) rank = static_cast<std::uint32_t>(kinds.size() - 1 - i);
        }
    }
    std::optional<std::uint32_t> of(const Dimension& v) const {
        const DimensionKind kind = v.kind();
        if (kind == DimensionKind::Cycle || kind == DimensionKind::UnitOfDuration ||
            kind == DimensionKind::RelativeMinute) {
            return std::nullopt;
        }
        if (kind == DimensionKind::Time && v.get_if<TimeValue>()->report_mode == ReportMode::NeverAlone) {
            return std::nullopt;
        }
        const std::uint32_t rank = ranks_[static_cast<std::size_t>(kind)];
        return rank == kNone ? std::nullopt : std::optional<std::uint32_t>(rank);
    }

private:
    // Plain ranks, kNone for a kind not requested: a table of optionals is
    // copied out a member at a time and read back whole, which stalls the
    // read of every value of the parse.
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    std::array<std::uint32_t, kDimensionKindCount> ranks_{};
};

// Whether a candidate was measured: a measured tree holds at least its root.
bool is_measured(const Candidate& c) { return c.tree_size != 0; }

// A candidate's tree height, size and score.
void measure_candidate(Candidate& c, TreeScorer& scorer) {
    const Node& root = *c.node->root_node;
    c.tree_height = root.tree_height;
    c.tree_size = root.tree_size;
    c.score = scorer.score(root);
}

// The candidates of a parse in stash order; with kinds, only those of a
// requested kind, ranked (measuring and scoring the others would be lost
// work).
std::vector<Candidate> collect_candidates(const SentenceParse& parse, const RuleSet& rules, const Model& model,
                                          std::optional<std::span<const OutputKind>> kinds) {
    const std::string& text = parse.text.text();
    TreeScorer scorer(model);
    std::vector<std::uint32_t> chars;
    chars_before_offsets(parse.text.original(), chars);
    const auto chars_before = [&](std::uint32_t offset) {
        return chars[std::min<std::size_t>(offset, chars.size() - 1)];
    };
    const LoneWords lone(parse.stash, rules, text);
    const NumberWords number_words(parse.stash, text);
    const selection::DigitGroups digit_groups(text);
    std::vector<Candidate> out;
    const std::optional<KindRanks> ranks = kinds ? std::optional<KindRanks>(*kinds) : std::nullopt;
    for (const ParsedNode& value : parse.stash.values()) {
        std::uint32_t rank = 0;
        if (ranks) {
            const auto r = ranks->of(value.value);
            if (!r) continue;
            rank = *r;
        }
        const Node& root = *value.root_node;
        if (!rules.value_range_is_reportable(text, root.byte_range.start, root.byte_range.end) ||
            !parse.on_word_edges(root.byte_range) || lone.refuses(root.byte_range) ||
            number_words.splits_one(text, value) ||
            selection::year_in_digit_groups(digit_groups, text, value)) {
            continue;
        }
        Candidate c;
        c.node = &value;
        c.byte_range = root.byte_range;
        const ByteRange original = parse.original_range(root);
        c.char_range = {chars_before(original.start), chars_before(original.end)};
        measure_candidate(c, scorer);
        c.latent = value_is_latent(value.value);
        c.kind_rank = rank;
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::vector<Candidate> build_candidates(const SentenceParse& parse, const RuleSet& rules, const Model& model) {
    return collect_candidates(parse, rules, model, std::nullopt);
}

std::vector<Candidate> filter_and_sort(std::vector<Candidate> candidates, std::span<const OutputKind> kinds) {
    std::vector<Candidate> kept;
    const KindRanks ranks(kinds);
    for (Candidate& c : candidates) {
        const auto rank = ranks.of(c.node->value);
        if (!rank) continue;
        c.kind_rank = *rank;
        kept.push_back(c);
    }
    std::stable_sort(kept.begin(), kept.end(), candidate_order);
    return kept;
}

std::vector<Candidate> ranked_candidates(const SentenceParse& parse, const RuleSet& rules, const Model& model,
                                         std::span<const OutputKind> kinds) {
    std::vector<Candidate> kept = collect_candidates(parse, rules, model, kinds);
    std::stable_sort(kept.begin(), kept.end(), candidate_order);
    return kept;
}


namespace {

// Each candidate's place (length, start, kind rank) and its index, which
// keeps the order of equal places the stable one.
struct Place {
    std::uint32_t length;
    std::uint32_t start;
    std::uint32_t rank;
    std::uint32_t index;
    bool same_span(const Place& o) const { return length == o.length && start == o.start; }
    // By length, start, rank and index, compared as one number: a long
    // line sorts many thousands of places, and a field-by-field compare
    // branches on each.
    unsigned __int128 key() const {
        return static_cast<unsigned __int128>(std::uint64_t{length} << 32 | start) << 64 |
               (std::uint64_t{rank} << 32 | index);
    }
    bool operator<(const Place& o) const { return key() < o.key(); }
};

// Sorts places made in index order as operator< does. The index is their
// last key and grows along the list, so a stable sort by length, start and
// rank orders them as a sort by all four: a long line's places are sorted in
// sweeps over the bits of those three keys; a short list by comparisons.
void sort_places(std::vector<Place>& places, std::vector<Place>& spare) {
    if (places.size() < kSweptFrom) {
        std::sort(places.begin(), places.end());
        return;
    }
    std::uint32_t lengths = 0, starts = 0, ranks = 0;
    for (const Place& p : places) {
        lengths |= p.length;
        starts |= p.start;
        ranks |= p.rank;
    }
    const int start_bits = std::bit_width(starts), rank_bits = std::bit_width(ranks);
    const int bits = std::bit_width(lengths) + start_bits + rank_bits;
    if (bits > 64) {
        std::sort(places.begin(), places.end());
        return;
    }
    sort_by_key_sweeps(places, spare, bits, [&](const Place& p) {
        return ((std::uint64_t{p.length} << start_bits | p.start) << rank_bits) | p.rank;
    });
}

// A time resolved in selection, with the steps its walk was allowed and
// spent, and whether it was cut short.
struct WalkedTime {
    const TimeValue* time;
    std::uint64_t allowed;
    std::uint64_t steps;
    bool cut;
    ResolvedValue value;
};

// The lists the selection of a sentence fills, kept by the thread (see
// ThreadKept) with the room they had from one sentence to the next.
struct SelectionLists {
    // The readings of the requested kinds, in stash order.
    std::vector<Candidate> kept;
    // Their places, sorted: groups of one range are tried from the last.
    std::vector<Place> places;
    // Room for the sort of the places.
    std::vector<Place> places_sorted;
    // Their ranges, which the pieces of the sentence are made of.
    std::vector<ByteRange> ranges;
    // The time-walk steps left to each piece.
    std::vector<std::uint64_t> steps_left;
    // The readings of the range being tried.
    std::vector<Candidate*> group;
    // The ranges reported, by end, latest first.
    std::vector<ByteRange> taken;
    // The pieces of the sentence the candidates' ranges make.
    SentencePieces pieces;
    // What the checks fill and read.
    selection::CheckLists checks;
    // The times resolved, by the hash of their walk, and whether each join
    // of times said side by side that was looked into joins two counted
    // from now, by its node.
    HashedEntries<WalkedTime> walked;
    HashedEntries<std::pair<const Node*, bool>> joins_seen;

    // Every list, once: what is cleared is what the selection binds.
    auto lists() { return std::tie(kept, places, ranges, steps_left, group, taken); }
    // Cleared for the next sentence; the room an unusually long text needed
    // is not kept for the rest of the thread's life, but kept while the
    // texts go on needing much of it: a run of long lines would otherwise
    // allocate it, and fault its pages in, for each line.
    void release() {
        if (kept.capacity() > kKeptCandidates && kept.capacity() > 4 * kept.size()) {
            *this = SelectionLists{};
            return;
        }
        std::apply([](auto&... list) { (list.clear(), ...); }, lists());
        places_sorted.clear();
        checks.clear();
        walked.clear();
        joins_seen.clear();
    }
    static constexpr std::size_t kKeptCandidates = 4096;
};

constexpr std::size_t kUsualMatches = 4;

// The candidates of the requested kinds, their places sorted, and the
// pieces of the sentence their ranges make, each with its walk steps.
void place_candidates(const SentenceParse& parse, std::span<const OutputKind> kinds, SelectionLists& lists) {
    lists.kept.reserve(parse.stash.size());
    lists.places.reserve(parse.stash.size());
    const KindRanks ranks(kinds);
    for (const ParsedNode& value : parse.stash.values()) {
        const auto rank = ranks.of(value.value);
        if (!rank) continue;
        const ByteRange range = value.root_node->byte_range;
        lists.places.push_back(Place{range.size(), range.start, *rank, static_cast<std::uint32_t>(lists.kept.size())});
        // Made in the list, not copied there from a candidate made apart.
        Candidate& c = lists.kept.emplace_back();
        c.node = &value;
        c.byte_range = range;
        c.kind_rank = *rank;
    }
    sort_places(lists.places, lists.places_sorted);
    lists.ranges.resize(lists.kept.size());
    std::ranges::transform(lists.kept, lists.ranges.begin(), &Candidate::byte_range);
    sentence_pieces(lists.ranges, lists.pieces);
    lists.steps_left.assign(lists.pieces.count, kPieceWalkSteps);
}

bool is_a_time(const Candidate* c) { return selection::is_time(*c); }
bool is_a_time_or_duration(const Candidate* c) {
    return selection::is_time(*c) || c->node->value.kind() == DimensionKind::Duration;
}

// A time said of a thing named after it is that thing's ("the morning of
// the wedding", "le lendemain du mariage", "the spring of the move"), and a
// day of the month its place in that thing ("el dos | de la lista", "il
// giorno 3 | del viaggio"). A clock time, or a date with its month, said so
// has checks of its own ("18h do dia 20").
bool is_said_of_a_thing(const Candidate* c) {
    const TimeValue* t = c->node != nullptr ? c->node->value.get_if<TimeValue>() : nullptr;
    if (t == nullptr) return false;
    switch (t->form.kind()) {
    case FormKind::TimeOfDay:
    case FormKind::MonthDay:
    case FormKind::YearMonthDay:
    case FormKind::DayOfWeek:
    case FormKind::Year:
    case FormKind::Month: return false;
    default: return true;
    }
}

// Of those, a time whose words say no day, or say the unit alone ("der Tag |
// danach": the day after that one): one said with its day is of that day
// whatever it is counted from ("am zweiten Weihnachtstag | vor der
// Bescherung").
bool is_counted_from_a_thing(const Candidate* c) {
    if (!is_said_of_a_thing(c)) return false;
    const TimeValue* t = c->node->value.get_if<TimeValue>();
    return selection::says_no_day(c) || t->form.kind() == FormKind::Cycle;
}

// A length that may be how far a time is from another: none said as a
// stretch with its word ("for two hours").
bool is_an_offset_length(const Candidate* c) {
    const DurationAmount* d = c->node->value.get_if<DurationAmount>();
    return d != nullptr && !d->prefixed;
}

// A time shifted from now by a duration, or a unit counted from now ("in 3
// days", "next year"): it meets nowhere only past the years a time is
// looked for in.
bool counted_from_now(const Candidate& c) {
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    return t != nullptr && t->constraint && !t->direction && produce::is_offset_from_now(*t);
}

bool is_on_each_day_of_span(const Candidate& c) {
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    return t != nullptr && t->on_each_day_of_span;
}

// The day the words compute that a reading says with a weekday, and nothing
// else ("3 weeks after christmas | on friday"); null for any other reading.
const DateOnWeekdayConstraint* weekday_said_of_a_computed_day(const Candidate& c) {
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    if (t == nullptr || !t->constraint || !constraint_is<DateOnWeekdayConstraint>(*t->constraint) ||
        !puts_weekday_on_computed_day(*t->constraint)) {
        return nullptr;
    }
    return static_cast<const DateOnWeekdayConstraint*>(t->constraint.get());
}

// Whether a reading that joins times said apart (selection::joins_times_apart)
// joins a phrase the rules read as hours of today, where no word of it says
// today (ReadingCues::any_day_hours: "after work"), to a day said beside it
// ("on friday"): the hours are that day's, and where the join meets nowhere,
// neither is read apart as if the other were not there (today's hours would
// be another day's). `phrases` holds the days counted from now inside the
// times of such phrases.
bool hours_of_today_beside_a_day(const Candidate& c, std::span<const TimeConstraint* const> phrases) {
    if (phrases.empty()) return false;
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    thread_local std::vector<const TimeConstraint*> operands;
    operands.clear();
    intersection_operands(*t->constraint, operands);
    bool today = false, day = false;
    for (const TimeConstraint* op : operands) {
        if (std::ranges::binary_search(phrases, op)) {
            today = true;
        } else if (op->grain() == Grain::Day && !op->counted_from_origin()) {
            day = true;
        } else if (const auto* nth = constraint_as<NthFromOriginConstraint>(op);
                   nth != nullptr && op->grain() == Grain::Day && nth->n != 0) {
            // A day counted from now but today ("tomorrow | after work"): the
            // hours are that day's, not today's.
            day = true;
        } else if (op->counted_from_origin()) {
            return false;
        }
    }
    return today && day;
}

// The times a join of times said apart joins, in one order whatever order
// the rules joined them in: the rules join the same times in many orders.
void sorted_operands(const TimeConstraint& c, std::vector<const TimeConstraint*>& out) {
    out.clear();
    intersection_operands(c, out);
    std::ranges::sort(out);
}

// Whether a reading joins two times said side by side, nothing but white
// space between, each counted from now: asked by the resolution of a
// reading and by the splits of a range into times said apart.
class CountedSideBySide {
public:
    CountedSideBySide(selection::SentenceChecks& s, HashedEntries<std::pair<const Node*, bool>>& seen)
        : s_(s), joins_seen_(seen) {}

    // Whether the reading joins two times said side by side, nothing but
    // white space between, each counted from now ("next month | tomorrow
    // morning", "heute Nachmittag | übermorgen"): each names its own moment,
    // and joined, one would be counted from the other. A word that links them
    // ("3日後の来週") reads one from the other as said.
    bool operator()(const Candidate& c) { return counted_side_by_side(*c.node->root_node); }

private:
    // Of the join a node makes, or one it is made of ("la semaine prochaine
    // demain" of "la semaine prochaine demain soir").
    // The readings of a range share their pieces, and side-by-side times
    // share them many times over: each node is looked into once a parse.
    bool counted_side_by_side(const Node& n) {
        const std::uint64_t key = node_key(n);
        if (const auto* seen = joins_seen_.find(key, [&](const auto& e) { return e.first == &n; })) return seen->second;
        bool joins = false;
        if (n.children.size() == 2) {
            const Node& a = *n.children[0];
            const Node& b = *n.children[1];
            joins = whitespace_only_between_offsets(a.byte_range.end, b.byte_range.start, s_.text) && counted(a) &&
                    counted(b);
        }
        joins = joins || std::ranges::any_of(n.children, [&](const NodeRef& child) {
                    return !child->children.empty() && counted_side_by_side(*child);
                });
        joins_seen_.add(key, {&n, joins});
        return joins;
    }
    // A node's address, its bits mixed: nodes are aligned, and the low bits
    // of their addresses alike.
    static std::uint64_t node_key(const Node& n) {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&n)) * 0x9E3779B97F4A7C15u;
    }
    // Whether `n` is the tree of a time of the parse counted from now. Looked
    // up among the times by its range: the joins of times side by side ask of
    // a few nodes, again and again, and a long line holds thousands of times
    // that no join asks of.
    bool counted(const Node& n) {
        const auto& times = s_.quantities().times;
        const QuantitySpans::Time over{n.byte_range.start, n.byte_range.end, 0, false};
        const auto [from, to] = std::ranges::equal_range(times, over.key(), {}, &QuantitySpans::Time::key);
        return std::any_of(from, to, [&](const QuantitySpans::Time& t) {
            const ParsedNode& v = s_.parse.stash.at(t.position);
            if (v.root_node.get() != &n) return false;
            const TimeValue* time = v.value.get_if<TimeValue>();
            return time != nullptr && time->constraint && holds_count_from_origin(*time->constraint);
        });
    }

    selection::SentenceChecks& s_;
    HashedEntries<std::pair<const Node*, bool>>& joins_seen_;
};

// What the split of a refused range into times said apart does with a time
// the check finds wrong where another is not: a word beside the range that
// the rules did not read may change the whole join ("early | in the day
// Wednesday"), so the join refuses them all; a part of the day and a clock
// time of neighbours that the rules did not read together are two of its
// times, and the others are read alone.
enum class OneWrong { Refuses, Taken };

// The sides of the ranges refused whose readings join times said apart
// ("on Friday at 10 am tomorrow" before "evening"). Where the check that
// refused such a range finds nothing wrong with either of two complete times
// said one after the other that make it, the check found the join wrong,
// not the words: they are not taken, and the two are left to be read alone.
// Where it finds one of them wrong and not the other, the words it refused
// are that one's: it is left to the check, and the other is read alone.
// A range that reads words of the refused range across its sides ("at 10 am
// tomorrow evening") joins a piece of one time to the other.
class SidesApart {
public:
    SidesApart(std::span<const Place> places, std::span<Candidate> kept, const selection::SentenceChecks& s,
               CountedSideBySide& counted)
        : places_(places), kept_(kept), s_(s), text_(s.text), counted_(counted) {}

    // Whether `r` reads a piece of a side left to be read alone with words
    // outside it.
    bool cut(ByteRange r) const {
        return std::ranges::any_of(sides_, [&](const ByteRange& side) {
            const bool overlaps = side.start < r.end && r.start < side.end;
            const bool holds = r.start <= side.start && side.end <= r.end;
            const bool inside = side.start <= r.start && r.end <= side.end;
            return overlaps && !holds && !inside;
        });
    }
    // Whether the range splits into two times said one after the other, at
    // a space, of which `objects` finds at most one wrong, or finds a time wrong
    // that a longer time over the words beyond the range is not ("morgen"
    // of "morgen Abend"); the two are then left to be read alone. The split
    // is the one whose first time is the longest, as the sentence is read
    // from its start ("on Friday at 10 am | tomorrow evening", not "on
    // Friday | at 10 am tomorrow evening"): where the check finds that one
    // wrong, which time a clock time between is of is not known.
    // `confirm` is asked last, before the pair is left.
    template <class Objects, class Confirm>
    bool leave(ByteRange range, Objects&& objects, Confirm&& confirm, OneWrong one_wrong = OneWrong::Refuses) {
        for (std::uint32_t k = range.end - 1; k > range.start; --k) {
            if (!is_space_or_tab(text_[k]) || is_space_or_tab(text_[k - 1])) continue;
            std::uint32_t next = k;
            while (next < range.end && is_space_or_tab(text_[next])) ++next;
            // A comma that ends the first time is no word of it ("tomorrow
            // at 9 am, | on Friday").
            const std::uint32_t first_end = text_[k - 1] == ',' && k - 1 > range.start ? k - 1 : k;
            const ByteRange first{range.start, first_end};
            const ByteRange second{next, range.end};
            if (next == range.end || inside_one_time(k, next) || !whole(first) || !whole(second)) continue;
            std::optional<ByteRange> a = sound(first, objects, Beyond::No);
            std::optional<ByteRange> b = a ? sound(second, objects, Beyond::No) : std::nullopt;
            if (!a || !b) {
                a = sound(first, objects, Beyond::Before);
                b = a || one_wrong == OneWrong::Taken ? sound(second, objects, Beyond::After) : std::nullopt;
            }
            // A side the check finds wrong holds the words it refused: they
            // are taken, and the other side is read as it is alone ("in three
            // days | tomorrow morning" before "from 2 to 4 pm" refuses the
            // morning only), unless it reads a piece of a side already left
            // to be read alone, which would leave pieces of both.
            wrong_.clear();
            if (!a && !b) return false;
            if (!a || !b) {
                if (one_wrong == OneWrong::Refuses || cut(a ? *a : *b)) return false;
                wrong_.push_back(a ? second : first);
            }
            if (!confirm()) {
                wrong_.clear();
                return false;
            }
            // A time beyond the range that reads a side on is that side's
            // reading ("tomorrow evening" of "tomorrow"): no other reads a
            // piece of it.
            sides_.push_back(a ? widest(*a, Beyond::Before) : first);
            sides_.push_back(b ? widest(*b, Beyond::After) : second);
            return true;
        }
        return leave_in_pieces(range, objects, confirm, one_wrong);
    }
    // The sides the check found wrong in the range last left: their words
    // are what it refused.
    std::span<const ByteRange> found_wrong() const { return wrong_; }
    // Whether a clock time inside the range is followed, white space between,
    // by a date or a weekday inside it: the clock time may be of the time
    // before it or of that day ("on May 1st at 10 am | on the 14th of July").
    bool holds_clock_before_day(ByteRange range) {
        read_clocks_and_days();
        const auto first = std::ranges::upper_bound(clocks_by_end_, range.start, {}, &ByteRange::end);
        for (auto clock = first; clock != clocks_by_end_.end() && clock->end < range.end; ++clock) {
            if (clock->start < range.start) continue;
            // Days further on have the words of the first one not right
            // after the clock time between too.
            for (auto day = std::ranges::upper_bound(days_by_start_, clock->end, {}, &ByteRange::start);
                 day != days_by_start_.end() && day->start < range.end; ++day) {
                if (!whitespace_only_between_offsets(clock->end, day->start, text_)) break;
                if (day->end <= range.end) return true;
            }
        }
        return false;
    }
    // Whether every reading `which` picks meets nowhere, found within the
    // walk steps of one range: a join that has an occurrence may be one time
    // said whole ("tomorrow morning"), whose words the check takes.
    // The rules join the same times in many orders: each set of operands
    // is walked once.
    template <class Which>
    bool meet_nowhere(std::span<Candidate* const> readings, Which& which) {
        WalkBudget budget(kRangeWalkSteps);
        walked_.clear();
        for (const Candidate* c : readings) {
            if (!which(c)) continue;
            const TimeValue* t = c->node->value.get_if<TimeValue>();
            if (t == nullptr || !t->constraint) return false;
            if (fields_meet_nowhere(*t->constraint) || walked_already(*t->constraint)) continue;
            WalkBudget own(kReadingWalkSteps);
            if (!resolve_value(c->node->value.clone(), s_.context).is_none() || budget.exhausted()) return false;
        }
        return true;
    }

private:
    // Where no split in two leaves two whole times, three or more times said
    // one after the other ("next week | on Friday morning | in ten
    // minutes"): the range is split into whole times, each first one the
    // longest, and left as such when `objects` finds none of them wrong.
    // The first may read words before the range on and the last words
    // after it, as in a split in two.
    template <class Objects, class Confirm>
    bool leave_in_pieces(ByteRange range, Objects& objects, Confirm& confirm, OneWrong one_wrong) {
        read_times();
        pieces_.clear();
        no_pieces_from_.clear();
        if (!pieces_from(range.start, range, pieces_) || pieces_.size() < 3) return false;
        // How many pieces `objects` finds sound; `found_` holds each one's
        // range, or the piece itself where it is found wrong.
        wrong_.clear();
        const auto sound_all = [&](bool beyond) {
            found_.clear();
            found_sound_.clear();
            std::size_t sound_pieces = 0;
            for (std::size_t i = 0; i < pieces_.size(); ++i) {
                const Beyond b = !beyond                     ? Beyond::No
                                 : i == 0                    ? Beyond::Before
                                 : i + 1 == pieces_.size() ? Beyond::After
                                                             : Beyond::No;
                const std::optional<ByteRange> r = sound(pieces_[i], objects, b);
                sound_pieces += r.has_value();
                found_.push_back(r.value_or(pieces_[i]));
                found_sound_.push_back(r.has_value());
                // Where one found wrong refuses them all, the others are not asked.
                if (!r && one_wrong == OneWrong::Refuses) break;
            }
            return sound_pieces;
        };
        // As in a split in two, the words of a piece the check finds wrong
        // are taken, and the others are read alone.
        if (sound_all(false) < pieces_.size() &&
            sound_all(true) < (one_wrong == OneWrong::Refuses ? pieces_.size() : std::size_t{1})) {
            return false;
        }
        bool sound_cut = false;
        for (std::size_t i = 0; i < found_.size(); ++i) {
            if (!found_sound_[i]) wrong_.push_back(found_[i]);
            sound_cut = sound_cut || (found_sound_[i] && cut(found_[i]));
        }
        if ((!wrong_.empty() && sound_cut) || !confirm()) {
            wrong_.clear();
            return false;
        }
        sides_.push_back(found_sound_.front() ? widest(found_.front(), Beyond::Before) : found_.front());
        sides_.insert(sides_.end(), found_.begin() + 1, found_.end() - 1);
        sides_.push_back(found_sound_.back() ? widest(found_.back(), Beyond::After) : found_.back());
        return true;
    }
    // Whether the words of `range` from `start` on are whole times said one
    // after the other, at spaces, none split inside a time of one form;
    // their ranges are added to `out`, the longest first time first. No
    // piece is the whole range.
    bool pieces_from(std::uint32_t start, ByteRange range, std::vector<ByteRange>& out) {
        if (std::ranges::find(no_pieces_from_, start) != no_pieces_from_.end()) return false;
        const auto first = std::ranges::lower_bound(by_start_, start, {}, &ByteRange::start);
        auto r = std::ranges::upper_bound(by_start_, std::pair(start, range.end), {},
                                          [](const ByteRange& x) { return std::pair(x.start, x.end); });
        while (r != first) {
            const ByteRange piece = *--r;
            if (piece.end != range.end && !is_space_or_tab(text_[piece.end])) continue;
            if (piece == range) continue;
            std::uint32_t next = piece.end;
            while (next < range.end && is_space_or_tab(text_[next])) ++next;
            if (next != range.end && inside_one_time(piece.end, next)) continue;
            if (next != range.end && clock_before_day(piece, ByteRange{next, range.end})) continue;
            if (!whole(piece)) continue;
            out.push_back(piece);
            if (next == range.end || pieces_from(next, range, out)) return true;
            out.pop_back();
        }
        no_pieces_from_.push_back(start);
        return false;
    }

    // Whether `before` ends in a clock time and `after` starts with a date
    // or a weekday: the clock time may be of the day before it or of that
    // one ("übermorgen um 8 Uhr | am 3. März"), and no split between them
    // is known to be right.
    bool clock_before_day(ByteRange before, ByteRange after) {
        read_clocks_and_days();
        // The longest clock time inside `before` that ends it, and the
        // shortest day that starts `after`.
        auto clock = std::ranges::lower_bound(clocks_by_end_, std::pair(before.end, before.start), {},
                                              [](const ByteRange& r) { return std::pair(r.end, r.start); });
        const auto day = std::ranges::lower_bound(days_by_start_, after.start, {}, &ByteRange::start);
        return clock != clocks_by_end_.end() && clock->end == before.end && day != days_by_start_.end() &&
               day->start == after.start && day->end <= after.end;
    }
    void read_clocks_and_days() {
        if (!clocks_read_) {
            clocks_read_ = true;
            for (const Place& p : places_) {
                const TimeValue* t = kept_[p.index].node->value.get_if<TimeValue>();
                if (t == nullptr) continue;
                const ByteRange r{p.start, p.start + p.length};
                if (!t->latent && t->form.kind() == FormKind::TimeOfDay) clocks_by_end_.push_back(r);
                if (t->constraint && t->constraint->grain() <= Grain::Day && names_day(*t->constraint) &&
                    !holds_count_from_origin(*t->constraint)) {
                    days_by_start_.push_back(r);
                }
            }
            std::ranges::sort(clocks_by_end_, {}, [](const ByteRange& r) { return std::pair(r.end, r.start); });
            std::ranges::sort(days_by_start_, {}, [](const ByteRange& r) { return std::pair(r.start, r.end); });
        }
    }
    // Whether a time of one form (a date, a clock time, no join of times)
    // holds the words on both sides of the split ("March | 3rd" of "March
    // 3rd"): the split is inside one time.
    bool inside_one_time(std::uint32_t end, std::uint32_t start) {
        if (!solid_read_) {
            solid_read_ = true;
            for (const Place& p : places_) {
                const Candidate& c = kept_[p.index];
                const TimeValue* t = c.node->value.get_if<TimeValue>();
                if (t == nullptr || t->form.kind() == FormKind::Empty || value_is_latent(c.node->value) ||
                    selection::off_word_edges(s_, c.byte_range)) {
                    continue;
                }
                solid_.push_back(c.byte_range);
                longest_ = std::max(longest_, c.byte_range.size());
            }
            std::ranges::sort(solid_, {}, &ByteRange::start);
        }
        const std::uint32_t from = end > longest_ ? end - longest_ : 0;
        for (auto r = std::ranges::lower_bound(solid_, from, {}, &ByteRange::start);
             r != solid_.end() && r->start < end; ++r) {
            if (r->end > start) return true;
        }
        return false;
    }
    // Whether a time over `side` is one time: one that meets somewhere.
    // One said whole meets within a few dozen steps; the readings of a side
    // together are walked as far as one reading is. Asked of the same sides
    // by many splits, each is walked once.
    bool whole(ByteRange side) {
        const auto known = std::ranges::find(whole_known_, side, &std::pair<ByteRange, bool>::first);
        if (known != whole_known_.end()) return known->second;
        WalkBudget budget(kReadingWalkSteps);
        walked_.clear();
        bool meets = false;
        for (const Candidate* c : readings_over(side)) {
            if (!is_a_time(c)) continue;
            const TimeValue* t = c->node->value.get_if<TimeValue>();
            if (!t->constraint || fields_meet_nowhere(*t->constraint) || walked_already(*t->constraint)) continue;
            // Two times counted from now joined are no one time, whatever
            // the walk finds (ReadingResolver does not report them).
            if (selection::joins_times_apart(*c) && counted_(*c)) continue;
            WalkBudget own(kSideReadingWalkSteps);
            meets = !resolve_value(c->node->value.clone(), s_.context).is_none();
            if (meets || budget.exhausted()) break;
        }
        whole_known_.emplace_back(side, meets);
        return meets;
    }
    // Whether a reading of the same operands was walked since `walked_` was
    // cleared; notes these.
    bool walked_already(const TimeConstraint& c) {
        sorted_operands(c, operands_);
        if (std::ranges::find(walked_, operands_) != walked_.end()) return true;
        walked_.push_back(operands_);
        return false;
    }
    // The candidates over `r`.
    std::vector<Candidate*>& readings_over(ByteRange r) {
        const auto key = [](const Place& p) { return std::pair(p.length, p.start); };
        const auto [from, to] = std::ranges::equal_range(places_, std::pair(r.size(), r.start), {}, key);
        readings_.clear();
        for (auto p = from; p != to; ++p) readings_.push_back(&kept_[p->index]);
        return readings_;
    }

    enum class Beyond { No, Before, After };

    // The range of a time over `side`, or over it and words beyond the
    // range before or after it, that `objects` does not find wrong.
    template <class Objects>
    std::optional<ByteRange> sound(ByteRange side, Objects& objects, Beyond beyond) {
        if (!objected(side, objects)) return side;
        if (beyond == Beyond::No) return std::nullopt;
        std::optional<ByteRange> found;
        each_time_on(side, beyond, [&](const ByteRange& r) {
            const bool sound = !cuts_a_time(beyond == Beyond::After ? r.end : r.start) && whole(r) &&
                               !objected(r, objects);
            if (sound) found = r;
            return sound;
        });
        return found;
    }
    // The longest time that reads `side` on beyond it, before or after,
    // meets somewhere and takes no piece of a time of one form, nor of a
    // side already left to be read alone; `side` where none does.
    ByteRange widest(ByteRange side, Beyond beyond) {
        ByteRange widest = side;
        each_time_on(side, beyond, [&](const ByteRange& r) {
            const std::uint32_t edge = beyond == Beyond::After ? r.end : r.start;
            if (!inside_one_time(edge, edge) && !cut(r) && whole(r)) widest = r;
            return false;
        });
        return widest;
    }
    // Each time that reads `side` on beyond it, shortest first, until
    // `visit` says it is done.
    template <class Visit>
    void each_time_on(ByteRange side, Beyond beyond, Visit&& visit) {
        read_times();
        if (beyond == Beyond::After) {
            auto r = std::ranges::upper_bound(by_start_, std::pair(side.start, side.end), {},
                                              [](const ByteRange& x) { return std::pair(x.start, x.end); });
            for (; r != by_start_.end() && r->start == side.start; ++r) {
                if (visit(*r)) return;
            }
            return;
        }
        auto r = std::ranges::lower_bound(by_end_, std::pair(side.end, side.start), {},
                                          [](const ByteRange& x) { return std::pair(x.end, x.start); });
        while (r != by_end_.begin() && (--r)->end == side.end) {
            if (visit(*r)) return;
        }
    }
    void read_times() {
        if (!by_start_.empty()) return;
        for (const Place& p : places_) {
            if (!is_a_time(&kept_[p.index])) continue;
            by_start_.push_back(ByteRange{p.start, p.start + p.length});
        }
        std::ranges::sort(by_start_, {}, [](const ByteRange& r) { return std::pair(r.start, r.end); });
        by_start_.erase(std::unique(by_start_.begin(), by_start_.end()), by_start_.end());
        for (const ByteRange& r : by_start_) longest_time_ = std::max(longest_time_, r.size());
        by_end_ = by_start_;
        std::ranges::sort(by_end_, {}, [](const ByteRange& r) { return std::pair(r.end, r.start); });
    }
    // Whether a time on word edges holds the words on both sides of `at`:
    // a longer time over the words beyond a range that ends there takes a
    // piece of it ("matin" of "demain matin").
    bool cuts_a_time(std::uint32_t at) {
        const std::uint32_t from = at > longest_time_ ? at - longest_time_ : 0;
        for (auto r = std::ranges::lower_bound(by_start_, from, {}, &ByteRange::start);
             r != by_start_.end() && r->start < at; ++r) {
            if (r->end > at && !selection::off_word_edges(s_, *r)) return true;
        }
        return false;
    }
    // Whether the candidates over `r` hold no time, or `objects` finds them
    // wrong.
    template <class Objects>
    bool objected(ByteRange r, Objects& objects) {
        std::vector<Candidate*>& readings = readings_over(r);
        if (std::ranges::none_of(readings, is_a_time)) return true;
        selection::RangeGroup g{r, readings};
        return objects(g);
    }

    std::span<const Place> places_;
    std::span<Candidate> kept_;
    const selection::SentenceChecks& s_;
    std::string_view text_;
    CountedSideBySide& counted_;
    std::vector<Candidate*> readings_;
    std::vector<ByteRange> sides_;
    // The ranges of the times of one form, by start, read once a range is
    // split.
    bool solid_read_ = false;
    std::vector<ByteRange> solid_;
    std::uint32_t longest_ = 0;
    // The ranges of the times, by start and by end, read once a range is
    // split.
    std::vector<ByteRange> by_start_;
    std::vector<ByteRange> by_end_;
    std::uint32_t longest_time_ = 0;
    // The operands of a reading, and those of the readings walked.
    std::vector<const TimeConstraint*> operands_;
    std::vector<std::vector<const TimeConstraint*>> walked_;
    // The sides found whole or not.
    std::vector<std::pair<ByteRange, bool>> whole_known_;
    // The pieces of a range split in more than two, the ranges found sound
    // over them, and the starts from which no split into whole times was
    // found.
    std::vector<ByteRange> pieces_;
    std::vector<ByteRange> found_;
    std::vector<bool> found_sound_;
    std::vector<ByteRange> wrong_;
    std::vector<std::uint32_t> no_pieces_from_;
    // The clock times by end and the days by start, read once a range is
    // split in more than two.
    bool clocks_read_ = false;
    std::vector<ByteRange> clocks_by_end_;
    std::vector<ByteRange> days_by_start_;
};

// Whether the range joins a clock time at one of its ends to a day on its
// other side, and the rules read that clock time with a time on its other
// side too ("à 9h le 12 mai" and "le 4 avril à 9h" of "le 4 avril à 9h le
// 12 mai"): which of the two the clock time is of is not known, and
// `clock` is where it is. Not where the day, or the time before the clock
// time, has a clock time of its own ("tomorrow at 7 | on June 5th at 2 pm",
// "at 3 pm tomorrow | at 5 pm on Friday").
bool clock_between_times(selection::SentenceChecks& s, ByteRange range, ByteRange& clock) {
    const std::string_view text = s.text;
    const auto& times = s.quantities().times;
    const auto value = [&](const QuantitySpans::Time& t) -> const TimeValue* {
        const TimeValue* v = s.parse.stash.at(t.position).value.get_if<TimeValue>();
        return v != nullptr && !v->latent && v->constraint ? v : nullptr;
    };
    const auto is_clock = [&](const QuantitySpans::Time& t) {
        const TimeValue* v = value(t);
        return v != nullptr && v->form.kind() == FormKind::TimeOfDay;
    };
    // A time that is no clock time alone, said from word edge to word edge.
    const auto joined = [&](const QuantitySpans::Time& t) {
        const TimeValue* v = value(t);
        return v != nullptr && v->form.kind() != FormKind::TimeOfDay &&
               !selection::off_word_edges(s, ByteRange{t.start, t.end});
    };
    const auto starting_at = [&](std::uint32_t at) {
        return std::ranges::equal_range(times, at, {}, &QuantitySpans::Time::start);
    };
    // A day, no longer, said from `from` to `end`; a day counted from now
    // ("in three days", "dopodomani") only with `counted`.
    const auto day_over = [&](std::uint32_t from, std::uint32_t end, bool counted) {
        return std::ranges::any_of(starting_at(from), [&](const QuantitySpans::Time& t) {
            const TimeValue* v = value(t);
            return t.end == end && v != nullptr && v->constraint->grain() == Grain::Day &&
                   (counted || !holds_count_from_origin(*v->constraint));
        });
    };
    // A part of the day said after the date is no time of its own there
    // ("heute Abend"): the clock time before may still be the date's.
    const auto part_of_day_over = [&](std::uint32_t from, std::uint32_t end) {
        return std::ranges::any_of(starting_at(from), [&](const QuantitySpans::Time& t) {
            const TimeValue* v = value(t);
            return t.end == end && v != nullptr &&
                   (v->form.kind() == FormKind::PartOfDay || v->form.kind() == FormKind::Meal);
        });
    };
    // A part of a day said from `from` to `end`, with its day ("ce soir") or
    // after it ("heute Abend"): the clock time before it is of that part, or
    // of the time before the clock time.
    const auto days_part_over = [&](std::uint32_t from, std::uint32_t end) {
        return part_of_day_over(from, end) ||
               std::ranges::any_of(starting_at(from), [&](const QuantitySpans::Time& t) {
                   const TimeValue* v = value(t);
                   const std::uint32_t part = after_blanks(text, t.end);
                   return t.end < end && part > t.end && v != nullptr && v->constraint->grain() == Grain::Day &&
                          part_of_day_over(part, end);
               });
    };
    // Whether the rules read the longest date said from `from` with a time of
    // the day after it ("on June 5th at 2 pm", "il 12 maggio dalle 15 alle
    // 17").
    const auto clock_after_day = [&](std::uint32_t from) {
        std::uint32_t end = from;
        for (const QuantitySpans::Time& t : starting_at(from)) {
            const TimeValue* v = value(t);
            if (v != nullptr && v->constraint->grain() <= Grain::Day) end = std::max(end, t.end);
        }
        const std::uint32_t after = after_blanks(text, end);
        return std::ranges::any_of(starting_at(from), [&](const QuantitySpans::Time& t) {
            const TimeValue* v = value(t);
            return t.end > end && v != nullptr && v->constraint->grain() > Grain::Day &&
                   !part_of_day_over(from, t.end) && !(after > end && part_of_day_over(after, t.end));
        });
    };
    // Whether a time said from `start` ends before `clock_start`: the time
    // read with the clock time joins it to another, not to words of its own
    // ("dans" of "dans deux heures").
    const auto time_before = [&](std::uint32_t start, std::uint32_t clock_start) {
        return std::ranges::any_of(starting_at(start),
                                   [&](const QuantitySpans::Time& t) { return t.end < clock_start && value(t); });
    };
    // The times that start up to a few words before `at`.
    constexpr std::uint32_t kReach = 64;
    const auto near_before = [&](std::uint32_t at) {
        const auto from = std::ranges::lower_bound(times, at > kReach ? at - kReach : 0, {}, &QuantitySpans::Time::start);
        const auto to = std::ranges::lower_bound(times, at, {}, &QuantitySpans::Time::start);
        return std::ranges::subrange(from, to);
    };
    // Whether a time finer than a day ends right before `start`, white space
    // between.
    const auto clock_before = [&](std::uint32_t start) {
        const std::uint32_t end = before_blanks(text, start);
        return end < start && std::ranges::any_of(near_before(end), [&](const QuantitySpans::Time& t) {
                   const TimeValue* v = value(t);
                   return t.end == end && v != nullptr && v->constraint->grain() > Grain::Day;
               });
    };
    // Where a time said after `end` starts: right after it, or after a short
    // word that joins the two ("alle 18 e | il 9 maggio").
    const auto next_time = [&](std::uint32_t end) {
        const std::uint32_t at = after_blanks(text, end);
        if (at == end || !starting_at(at).empty()) return at;
        constexpr std::uint32_t kJoiner = 3;
        std::uint32_t word_end = at;
        while (word_end < text.size() && word_end - at <= kJoiner && !is_space_or_tab(text[word_end])) ++word_end;
        const std::uint32_t after = after_blanks(text, word_end);
        return word_end - at <= kJoiner && after > word_end ? after : at;
    };
    // The clock time first, then the day; a time before it read with it.
    for (const QuantitySpans::Time& c : starting_at(range.start)) {
        if (c.end >= range.end || !is_clock(c)) continue;
        const std::uint32_t day = next_time(c.end);
        // Said right after the clock time, a day counted from now is when
        // the time said before the clock time is moved to ("on April 9th at
        // 10 am | in two days"); a word that joins it to the clock time
        // makes it a day of its own the clock time may be of ("domani alle
        // 18 e dopodomani").
        const bool joined_by_a_word = day > after_blanks(text, c.end);
        if (day == c.end || !(day_over(day, range.end, joined_by_a_word) || days_part_over(day, range.end)) ||
            clock_after_day(day) || clock_before(c.start)) {
            continue;
        }
        if (std::ranges::any_of(near_before(c.start), [&](const QuantitySpans::Time& t) {
                return t.end == c.end && joined(t) && time_before(t.start, c.start);
            })) {
            clock = ByteRange{c.start, c.end};
            return true;
        }
    }
    // The clock time last, after a time; a day after it read with it.
    if (!time_before(range.start, range.end)) return false;
    for (auto c = std::ranges::upper_bound(times, range.start, {}, &QuantitySpans::Time::start);
         c != times.end() && c->start < range.end; ++c) {
        const std::uint32_t day = after_blanks(text, c->end);
        if (c->end != range.end || day == c->end || !is_clock(*c) || !time_before(range.start, c->start)) continue;
        if (clock_after_day(day)) continue;
        if (std::ranges::any_of(starting_at(c->start), [&](const QuantitySpans::Time& t) {
                return t.end > c->end && joined(t) && day_over(day, t.end, false);
            })) {
            clock = ByteRange{c->start, c->end};
            return true;
        }
    }
    return false;
}

// Whether a clock time over the range shares words with another clock time
// that reads on past one of its ends, and no time reads the words of both
// ("um drei viertel" and "viertel acht" of "um drei viertel acht", 7:45 said
// in a way no rule reads): the words are one clock time, neither of the two.
// Or, with `minutes_after`, whether a clock time that starts inside the
// range reads on past its end only with the minutes said after it ("alle
// tre e mezza" of "dalle due alle tre | e mezza", where the rules join no
// minutes to the bare hour the span ends in): the range would report the
// hour as if its minutes were not said. `both` is where the two lie.
bool clock_said_across(selection::SentenceChecks& s, ByteRange range, ByteRange& both, bool minutes_after = false) {
    const auto& times = s.quantities().times;
    const auto clock = [&](const QuantitySpans::Time& t) {
        const TimeValue* v = s.parse.stash.at(t.position).value.get_if<TimeValue>();
        return v != nullptr && !v->latent && v->form.kind() == FormKind::TimeOfDay;
    };
    // The words both read are a quarter or a half of an hour, no number: a
    // number between two clock times ("10 10:20") is a reading of each.
    const auto* minutes = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::RelativeMinute));
    const auto* numbers = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Number));
    const ByteRange* ranges = s.parse.stash.ranges();
    // The quarter or half may follow the word that joins it to its hour
    // ("y cuarto", "e mezza"), which the minutes' own reading may leave out.
    const auto quarter_or_half_over = [&](ByteRange shared) {
        shared.start = after_blanks(s.text, shared.start);
        shared.end = before_blanks(s.text, shared.end);
        const auto over = [&](const std::vector<std::uint32_t>* at, ByteRange r) {
            return at != nullptr && std::ranges::any_of(*at, [&](std::uint32_t p) {
                       return ranges[p].start == r.start && ranges[p].end == r.end;
                   });
        };
        if (minutes == nullptr) return false;
        return std::ranges::any_of(*minutes, [&](std::uint32_t p) {
            const ByteRange m = ranges[p];
            if (m.end != shared.end || m.start < shared.start || over(numbers, m)) return false;
            // Nothing but one joining word before the minutes.
            const std::string_view before = s.text.substr(shared.start, m.start - shared.start);
            return before.empty() || before.find(' ') == before.size() - 1;
        });
    };
    constexpr std::uint32_t kReach = 64;
    const auto from = std::ranges::lower_bound(times, range.start > kReach ? range.start - kReach : 0, {},
                                               &QuantitySpans::Time::start);
    for (auto t = from; t != times.end() && t->start < range.end; ++t) {
        const bool across = minutes_after ? t->start > range.start && t->end > range.end
                                          : (t->start < range.start && t->end > range.start && t->end < range.end) ||
                                                (t->start > range.start && t->end > range.end);
        const ByteRange read_by_one = minutes_after
                                          ? ByteRange{range.end, t->end}
                                          : ByteRange{std::max(t->start, range.start), std::min(t->end, range.end)};
        if (!across || !clock(*t) || selection::off_word_edges(s, ByteRange{t->start, t->end}) ||
            !quarter_or_half_over(read_by_one)) {
            continue;
        }
        const ByteRange r{std::min(t->start, range.start), std::max(t->end, range.end)};
        bool read_whole = false;
        for (auto w = std::ranges::lower_bound(times, r.start > kReach ? r.start - kReach : 0, {},
                                               &QuantitySpans::Time::start);
             !read_whole && w != times.end() && w->start <= r.start; ++w) {
            const TimeValue* v = s.parse.stash.at(w->position).value.get_if<TimeValue>();
            read_whole = w->end >= r.end && v != nullptr && !v->latent;
        }
        if (!read_whole) {
            both = r;
            return true;
        }
    }
    return false;
}

// Whether minutes said with their unit word follow right after the range
// ("24時 | 30分", "24시 | 30분"), which no time reads with the hour the range
// ends in: the rules join no minutes to that hour, and the hour alone is not
// the time said. `both` is where the two lie.
bool minutes_said_apart(selection::SentenceChecks& s, ByteRange range, ByteRange& both) {
    const auto* minutes = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::RelativeMinute));
    if (minutes == nullptr) return false;
    const QuantitySpans& q = s.quantities();
    // The minutes start with their count: most ranges have no number right
    // after them, and nothing more is looked for.
    const std::uint32_t at = after_blanks(s.text, range.end);
    const auto numbers_at = std::ranges::equal_range(q.by_start, at, {}, &QuantitySpans::Span::start);
    const auto is_number = [](const QuantitySpans::Span& n) { return n.kind == DimensionKind::Number; };
    if (std::ranges::none_of(numbers_at, is_number)) return false;
    const auto& times = q.times;
    const auto starting_before_end = std::ranges::upper_bound(times, range.end, {}, &QuantitySpans::Time::start);
    const auto value = [&](const QuantitySpans::Time& t) {
        const TimeValue* v = s.parse.stash.at(t.position).value.get_if<TimeValue>();
        return v != nullptr && !v->latent ? v : nullptr;
    };
    // The range ends in a clock hour.
    const auto inside = std::ranges::subrange(
        std::ranges::lower_bound(times.begin(), starting_before_end, range.start, {}, &QuantitySpans::Time::start),
        starting_before_end);
    if (std::ranges::none_of(inside, [&](const QuantitySpans::Time& t) {
            const TimeValue* v = value(t);
            return t.end == range.end && v != nullptr && v->form.kind() == FormKind::TimeOfDay;
        })) {
        return false;
    }
    const ByteRange* ranges = s.parse.stash.ranges();
    for (const std::uint32_t p : *minutes) {
        const ByteRange m = ranges[p];
        // Minutes said as a bare number are no minutes with their word.
        if (m.start != at || selection::a_number_said_over(q, m)) continue;
        // A time that reads the hour with them starts before the range ends
        // and reaches past the minutes: only those from the first that may
        // reach so far are looked at.
        const auto reaching = std::min(
            times.begin() + (std::ranges::lower_bound(q.times_reach, m.end) - q.times_reach.begin()),
            starting_before_end);
        const bool read_with_them =
            std::any_of(reaching, starting_before_end, [&](const QuantitySpans::Time& t) {
                return t.end >= m.end && value(t) != nullptr;
            });
        if (!read_with_them) {
            both = ByteRange{range.start, m.end};
            return true;
        }
    }
    return false;
}

// Refuses readings of the range being tried, naming the check that refused
// each to the trace. Each returns whether no reading of the range is left.
class Refusals {
public:
    Refusals(selection::RangeGroup& g, TakenRanges& taken, SelectionTrace* trace)
        : g_(g), taken_(taken), trace_(trace) {}
    // Every reading; the words of the range are left to shorter ones.
    bool all(SelectionCheck check) {
        if (trace_ != nullptr) [[unlikely]] {
            for (const Candidate* c : g_.readings) selection::note_refusal(trace_, c->node, g_.range, check);
        }
        return true;
    }
    // Every reading, and the range is taken: nothing inside it is reported.
    bool all_taking(SelectionCheck check) {
        taken_.add(g_.range);
        return all(check);
    }
    // The readings `which` picks.
    template <class Which>
    bool drop(SelectionCheck check, Which which) {
        std::erase_if(g_.readings, [&](const Candidate* c) {
            if (!which(c)) return false;
            selection::note_refusal(trace_, c->node, g_.range, check);
            return true;
        });
        return g_.readings.empty();
    }
    // Those, and the range is taken.
    template <class Which>
    bool drop_taking(SelectionCheck check, Which which) {
        taken_.add(g_.range);
        return drop(check, which);
    }
    // Those; the range is taken unless every reading dropped joins times
    // said apart and `sides` leaves two of them to be read alone.
    template <class Which, class Objects>
    bool drop_taking(SelectionCheck check, Which which, SidesApart& sides, Objects&& objects) {
        take_unless_sides(which, sides, objects, OneWrong::Taken);
        return drop(check, which);
    }
    // Every reading, the range taken unless its times join times said
    // apart and `sides` leaves two of them to be read alone. Returns
    // whether the range was taken.
    template <class Objects>
    bool all_taking(SelectionCheck check, SidesApart& sides, Objects&& objects,
                    OneWrong one_wrong = OneWrong::Refuses) {
        const bool taken = take_unless_sides(is_a_time, sides, objects, one_wrong);
        all(check);
        return taken;
    }

private:
    template <class Which, class Objects>
    bool take_unless_sides(Which& which, SidesApart& sides, Objects& objects, OneWrong one_wrong) {
        const bool joins = std::ranges::any_of(g_.readings, which) &&
                           std::ranges::all_of(g_.readings, [&](const Candidate* c) {
                               return !which(c) || selection::joins_times_apart(*c);
                           });
        if (joins &&
            sides.leave(g_.range, objects, [&] { return sides.meet_nowhere(g_.readings, which); }, one_wrong)) {
            for (const ByteRange& wrong : sides.found_wrong()) taken_.add(wrong);
            return false;
        }
        taken_.add(g_.range);
        return true;
    }

    selection::RangeGroup& g_;
    TakenRanges& taken_;
    SelectionTrace* trace_;
};

// The first check that refuses a reading of the range, in the order they are
// made. A check that finds the range said wrong marks it so: no piece of it
// is reported, nor, where its date's day was left unread, a clock time
// beside it.
std::optional<SelectionCheck> refused_reading(selection::SentenceChecks& s, selection::RangeGroup& g,
                                              const Candidate& c, TreeScorer& scorer) {
    using namespace selection;
    using enum SelectionCheck;
    const auto wrong = [&](SelectionCheck check, bool day_unread = false) {
        g.said_wrong = true;
        g.day_unread = g.day_unread || day_unread;
        return std::optional(check);
    };
    // Another place's clock moves a clock time or a part of the day, no day.
    if (g.zone_said && finer_than_a_day(&c)) return wrong(ZoneSaidBeside);
    switch (reads_listed_clocks(s, g, c, scorer)) {
        case ListedClocks::Whole: return ClocksListed;
        case ListedClocks::AfterACue: return wrong(ClocksListed);
        case ListedClocks::None: break;
    }
    if (!is_time(c)) {
        if (s.sign_ends_a_phrase(g.range.start)) return SignEndsAPhrase;
        if (amount_after_a_currency_name(s, c, g.range)) return CurrencyNameBefore;
        note_span_of_days(s, g, c);
        if (c.node->value.kind() == DimensionKind::Duration && parts_meet_inside_a_word(s, c)) return OffWordEdges;
        if (sums_a_date(s, g, c)) return SumOfDates;
        if (counts_a_dates_year(s, g, c)) return wrong(LeavesYearUnread);
        if (c.node->value.kind() == DimensionKind::Duration && crosses_a_count_from_now(s, c, g.range)) {
            return PhraseReadApart;
        }
        if (c.node->value.kind() == DimensionKind::Duration && (g.unit_of_a_rate || ends_in_a_rates_unit(s, g.range))) {
            return UnitOfARate;
        }
        return piece_of_unread_range(s, g, c) ? wrong(EndOfUnreadRange) : std::nullopt;
    }
    if (counts_a_thing(g) || bare_hour_before_a_word(s, c, g.range) || bare_hour_after_a_thing(s, c, g.range)) {
        return CountsAThing;
    }
    if (g.unit_of_a_rate) return UnitOfARate;
    // A clock time or a part of the day beside a rate is of each day ("twice
    // a day | at 8"); a day beside one is the next of them, as a day said
    // with "every" is ("once a week | on friday").
    if (g.beside_a_rate && finer_than_a_day(&c)) return wrong(UnitOfARate);
    if (parts_meet_inside_a_word(s, c)) return OffWordEdges;
    if (unconfirmed_year(c)) return two_numbers_said_as_one(s, g.range) ? wrong(UnconfirmedYear) : UnconfirmedYear;
    if (hours_of_a_year(c)) return wrong(HoursOfAYear);
    if (year_or_length_from_now(s, g, c)) return wrong(YearOrLengthFromNow);
    if (ends_inside_a_measure(s, g)) return EndsInsideAMeasure;
    if (joins_a_counted_measure(s, g)) return wrong(JoinsACountedMeasure);
    if (month_leaves_day_unread(s, g, c)) return wrong(MonthLeavesDayUnread, true);
    if (leaves_year_unread(s, g, c)) return wrong(LeavesYearUnread);
    if (piece_of_unread_range(s, g, c)) return wrong(EndOfUnreadRange);
    if (leaves_count_unread(s, g, c)) return wrong(LeavesCountUnread);
    if (joins_unit_to_longer_time(c)) return wrong(JoinsUnitToLongerTime);
    if (said_of_a_longer_unit(s, g, c)) return wrong(SaidOfALongerUnit);
    if (a_unit_said_of_it(s, g, c)) return wrong(UnitSaidOfIt);
    if (dash_joins_unread_digits(s, g)) return wrong(DigitsGoOn);
    if (opens_unbuilt_span(s, g, c)) return wrong(EndOfUnreadRange, true);
    if (days_of_unread_month(g)) return wrong(DaysOfUnreadMonth, true);
    if (claims_amount_digits(s, g)) {
        g.claims_amount = true;
        return ClaimsAmountDigits;
    }
    if (counts_from_a_stretch(s, c)) return CountsFromAStretch;
    if (g.repeated_length) return RepeatedLength;
    if (starts_a_stretch(s, g)) return wrong(CountsFromAStretch);
    if (far_year_said_as_a_number(s, c)) return FarYearSaidAsANumber;
    if (crosses_a_count_from_now(s, c, g.range)) return PhraseReadApart;
    return std::nullopt;
}

// Resolves the readings of a range, each once its checks let it, and says
// why one is not reported.
class ReadingResolver {
public:
    ReadingResolver(selection::SentenceChecks& s, const TimeContext& context, SelectionTrace* trace,
                    CountedSideBySide& counted, TreeScorer& scorer, HashedEntries<WalkedTime>& walked)
        : s_(s), context_(context), trace_(trace), counted_(counted), scorer_(scorer), walked_(walked) {}

    // The value of reading `c`, or nothing when a check refuses it or it
    // meets nowhere. Its walk spends the piece's and the range's steps.
    std::optional<ResolvedValue> resolve(selection::RangeGroup& g, Candidate& c, std::uint64_t& left,
                                         std::uint64_t& range_left) {
        using namespace selection;
        using enum SelectionCheck;
        const auto refused = [&](SelectionCheck check) {
            note_refusal(trace_, c.node, g.range, check);
            return std::nullopt;
        };
        const auto unresolved = [&] {
            note_unresolved(s_, g, c);
            return refused(Unresolved);
        };
        walked_to_nowhere_ = false;
        // Two times said side by side that the rules joined are resolved
        // before they are checked: they meet nowhere, and no check may call
        // the range said wrong and so lose both.
        const bool apart = joins_times_apart(c);
        std::optional<SelectionCheck> check;
        if (!apart && (check = refused_reading(s_, g, c, scorer_))) return refused(*check);
        // The rules join the same times in many orders; once they met
        // nowhere, the other joins of them are not walked again, nor, when
        // the walk that found it was not cut short, a join of them and more
        // times: each time joined only narrows.
        if (apart && counted_(c)) return unresolved();
        if (apart) {
            sorted_operands(*c.node->value.get_if<TimeValue>()->constraint, operands_);
            if (std::ranges::any_of(met_nowhere_, [&](const MetNowhere& met) {
                    return met.operands == operands_ || (met.surely && std::ranges::includes(operands_, met.operands));
                })) {
                return unresolved();
            }
        }
        // A reading whose operands' fields cannot meet, or a time of day
        // said of a span of days, resolves to nothing, found without a walk.
        const TimeValue* time = c.node->value.get_if<TimeValue>();
        const bool nowhere = time != nullptr && time->constraint &&
                             (time->on_each_day_of_span || fields_meet_nowhere(*time->constraint));
        bool cut_short = false;
        ResolvedValue resolved = nowhere ? ResolvedValue(resolved::None{}) : [&] {
            const std::uint64_t allowed = std::min({left, kReadingWalkSteps, range_left});
            WalkBudget budget(allowed);
            const bool walks = time != nullptr && time->constraint != nullptr;
            const std::size_t hash = walks ? walk_hash(*time->constraint) : 0;
            std::optional<ResolvedValue> known = walks ? walked_before(*time, hash, allowed, budget) : std::nullopt;
            ResolvedValue r = known ? std::move(*known) : resolve_value(c.node->value.clone(), context_);
            if (!known && walks) remember(*time, hash, allowed, budget.steps_used(), budget.exhausted(), r);
            left -= budget.steps_used();
            range_left -= budget.steps_used();
            cut_short = budget.exhausted();
            return r;
        }();
        if (resolved.is_none()) {
            g.span_cut = resolved.get_if<resolved::None>()->span_cut;
            if (apart) met_nowhere_.push_back({operands_, !cut_short});
            walked_to_nowhere_ = !nowhere && !cut_short;
            return unresolved();
        }
        if (apart && (check = refused_reading(s_, g, c, scorer_))) return refused(*check);
        return resolved;
    }

    // Whether the last reading resolved was walked whole and met nowhere
    // (no check refused it, no field of it contradicts another).
    bool walked_to_nowhere() const noexcept { return walked_to_nowhere_; }

    // Whether the reading is a day the words compute said with a weekday
    // that day does not fall on: the day alone is found, the two together
    // nowhere. Asked of a reading that met nowhere.
    bool weekday_off_its_computed_day(const Candidate& c) const {
        const DateOnWeekdayConstraint* on = weekday_said_of_a_computed_day(c);
        if (on == nullptr) return false;
        TimeValue day = *c.node->value.get_if<TimeValue>();
        day.constraint = on->date;
        return !resolve_value(Dimension(std::move(day)), context_).is_none();
    }

private:
    bool walked_to_nowhere_ = false;

    // The value of a time that walks like one resolved before, found without
    // its walk where that walk tells what this one would do with `allowed`
    // steps: it spends the same steps from `budget` (and every budget in
    // force), or, where it would be cut short, all of them. The rules read
    // the same time through many trees, each a reading of its own.
    std::optional<ResolvedValue> walked_before(const TimeValue& time, std::size_t hash, std::uint64_t allowed,
                                               WalkBudget& budget) {
        const WalkedTime* w = same_walk(time, hash);
        if (w == nullptr) return std::nullopt;
        if (!w->cut && w->steps <= allowed) {
            WalkBudget::spend(w->steps);
            if (budget.exhausted()) return ResolvedValue(resolved::None{});
            return w->value;
        }
        // A walk that needs more steps than it is allowed is cut short once
        // it has spent them all, and resolves to nothing.
        if (!w->cut || allowed <= w->allowed) {
            WalkBudget::spend(allowed + 1);
            return ResolvedValue(resolved::None{});
        }
        return std::nullopt;
    }
    // `hash`: the time's walk_hash.
    void remember(const TimeValue& time, std::size_t hash, std::uint64_t allowed, std::uint64_t steps, bool cut,
                  const ResolvedValue& value) {
        if (WalkedTime* same = same_walk(time, hash)) {
            *same = WalkedTime{&time, allowed, steps, cut, value};
        } else {
            walked_.add(hash, WalkedTime{&time, allowed, steps, cut, value});
        }
    }
    WalkedTime* same_walk(const TimeValue& time, std::size_t hash) {
        return walked_.find(hash, [&](const WalkedTime& w) { return same_time(*w.time, time); });
    }

    selection::SentenceChecks& s_;
    const TimeContext& context_;
    SelectionTrace* trace_;
    CountedSideBySide& counted_;
    TreeScorer& scorer_;
    HashedEntries<WalkedTime>& walked_;
    // The operands of a reading that joins times said apart, and those of
    // the joins that met nowhere: surely when their walk was not cut short.
    struct MetNowhere {
        std::vector<const TimeConstraint*> operands;
        bool surely;
    };
    std::vector<const TimeConstraint*> operands_;
    std::vector<MetNowhere> met_nowhere_;
};

}  // namespace

std::vector<ParserMatch> select_matches(const SentenceParse& parse, const GrammarParser& parser,
                                        const TimeContext& context, std::span<const OutputKind> kinds,
                                        SelectionTrace* trace) {
    using namespace selection;
    using enum SelectionCheck;
    std::vector<ParserMatch> out;
    if (kinds.empty()) return out;
    // Rank: the candidates are tried in the reverse of candidate_order, as
    // ranked_candidates sorts them. Its first keys (length, start) put the
    // readings of one span together, and only inside such a group do kind
    // ranks, scores and trees order them: a group whose range overlaps one
    // already reported is passed over without measuring, scoring or
    // checking the boundaries of its range.
    // The readings resolved below join the same times many times over.
    const WalkMemo memo;
    ThreadKept<SelectionLists> thread_lists;
    place_candidates(parse, kinds, *thread_lists);
    auto [kept, places, ranges, steps_left, group, taken_ranges] = thread_lists->lists();
    const SentencePieces& pieces = thread_lists->pieces;
    const std::string& text = parse.text.text();
    const RequiredTextsOf required_texts(text);

    TreeScorer scorer(parser.model);
    TakenRanges taken(taken_ranges);
    // The ranges of times said wrong (taken, nothing reported over them).
    std::vector<ByteRange> said_wrong;
    const LoneWords lone(parse.stash, parser.rule_set, text);
    const NumberWords number_words(parse.stash, text);
    const selection::DigitGroups digit_groups(text);
    SentenceChecks s(parse, parser.rule_set, context, thread_lists->checks);
    s.times_asked = std::ranges::find(kinds, OutputKind::Time) != kinds.end();
    const ComposedDigits composed_digits(parse.stash, text, s.lists.number_starts);
    CountedSideBySide counted(s, thread_lists->joins_seen);
    ReadingResolver resolver(s, context, trace, counted, scorer, thread_lists->walked);
    // The days counted from now inside the times of the stash read from a
    // phrase of hours of any day ("after work"), sorted, found when first
    // asked.
    std::vector<const TimeConstraint*> phrase_days;
    bool phrase_days_read = false;
    const auto days_of_phrases = [&]() -> std::span<const TimeConstraint* const> {
        if (!phrase_days_read) {
            phrase_days_read = true;
            std::vector<const TimeConstraint*> operands;
            for (const QuantitySpans::Time& t : s.quantities().times) {
                const TimeValue* time = parse.stash.at(t.position).value.get_if<TimeValue>();
                if (time == nullptr || !time->constraint || time->form.kind() != FormKind::PartOfDay ||
                    !parser.rule_set.hours_of_any_day(text, ByteRange{t.start, t.end})) {
                    continue;
                }
                operands.clear();
                intersection_operands(*time->constraint, operands);
                for (const TimeConstraint* op : operands) {
                    if (op->counted_from_origin()) phrase_days.push_back(op);
                }
            }
            std::ranges::sort(phrase_days);
        }
        return phrase_days;
    };
    SidesApart sides(places, kept, s, counted);
    // A clock time of no day right after a day the rules read with it ("na
    // quarta às 11h"), where that day went to another time or was refused
    // with one ("às sete e meia na quarta | às 11h"): the clock time is of
    // that day or it is not read.
    const auto clock_after_a_taken_day = [&](const RangeGroup& g) {
        if (!g.has_time || !std::ranges::any_of(g.readings, clock_only)) return false;
        // The words of a day and its link are a few.
        constexpr std::uint32_t kDayWords = 32;
        const auto& times = s.quantities().times;
        const auto said = [&](const QuantitySpans::Time& t) -> const TimeValue* {
            const TimeValue* v = parse.stash.at(t.position).value.get_if<TimeValue>();
            return v != nullptr && !v->latent && v->can_hold() && !v->direction && v->constraint ? v : nullptr;
        };
        const std::uint32_t from = g.range.start > kDayWords ? g.range.start - kDayWords : 0;
        for (auto t = std::ranges::lower_bound(times, from, {}, &QuantitySpans::Time::start);
             t != times.end() && t->start < g.range.start; ++t) {
            const TimeValue* v = t->end == g.range.end ? said(*t) : nullptr;
            if (v == nullptr || recurs_daily(*v)) continue;
            // The day said before the clock time, and taken.
            const auto same_start = std::ranges::equal_range(times, t->start, {}, &QuantitySpans::Time::start);
            const bool day = std::ranges::any_of(same_start, [&](const QuantitySpans::Time& d) {
                const TimeValue* dv = d.end <= g.range.start ? said(d) : nullptr;
                return dv != nullptr && dv->constraint->grain() == Grain::Day;
            });
            if (day && taken.overlaps(ByteRange{t->start, g.range.start})) return true;
        }
        return false;
    };
    for (auto group_end = places.end(); group_end != places.begin();) {
        auto group_begin = std::prev(group_end);
        while (group_begin != places.begin() && std::prev(group_begin)->same_span(*group_begin)) --group_begin;
        group.clear();
        for (auto p = group_begin; p != group_end; ++p) group.push_back(&kept[p->index]);
        group_end = group_begin;
        RangeGroup g{group.front()->byte_range, group};
        const ByteRange range = g.range;
        std::uint64_t& left = steps_left[pieces.piece_of[group_begin->index]];
        Refusals refuse(g, taken, trace);
        bool counted_from = false, of_a_time = false;
        // What a hyphen joins the range to.
        HyphenedWord hyphened;
        // A time that reads on into the words of a time said wrong is a
        // piece of that phrase, and none of its words is read apart: "9h" of
        // "de 9h à 17h du lundi au vendredi" (17h on each of five days) is
        // no nine hours.
        if (!said_wrong.empty() && std::ranges::any_of(said_wrong, [&](const ByteRange& w) {
                return w.start < range.end && range.start < w.end && (range.start < w.start || w.end < range.end);
            }) && std::ranges::any_of(group, is_a_time)) {
            taken.add_uncovered(range);
        }
        // A range cut inside a word leaves its pieces unread, unless every
        // reading of it read on past the particle that closed a time ("오늘
        // 15시에 5" of "5건"): that is no value the word cut.
        const auto note_cut = [&] {
            if (!std::ranges::all_of(group, [&](const Candidate* c) { return reads_past_a_time_particle(s, c); })) {
                note_cut_value(s, range);
            }
        };
        // A weekday cut out of the words of its count ("第2 | 月曜日") is
        // counted by them as one the rules read apart from them is.
        const auto note_counted = [&] {
            for (const Candidate* c : group) {
                if (is_a_time(c) && note_count_unread(s, range, *c)) break;
            }
        };
        // The words of a weekday counted from a time said beside it
        // ("friday | before march 3", "クリスマス前の | 金曜日"), when the range
        // reads them.
        ByteRange weekday_words;
        // Check the range. One that ends inside a word, or inside digits
        // another value reads whole, is passed over before it can take the
        // words of a shorter one ("12時半に昼" of "12 時 半 に 昼休み").
        if ((taken.overlaps(range) && refuse.all(OverlapsReported)) || (sides.cut(range) && refuse.all(CutsASide)) ||
            (off_word_edges(s, range) && (note_cut(), note_counted(), refuse.all(OffWordEdges))) ||
            (cuts_digits_read_whole(s, range) && refuse.all(OffWordEdges)) ||
            (cuts_a_run_of_digits(text, range) && refuse.all(OffWordEdges)) ||
            (cuts_a_glued_amount(s, range) && refuse.all(OffWordEdges)) ||
            (cuts_a_word_read_whole(s, range) && refuse.all(OffWordEdges)) ||
            (piece_of_a_hyphened_word(s, range, hyphened) &&
             refuse.drop(OffWordEdges, [&](const Candidate* c) { return refused_in_a_hyphened_word(c, hyphened); })) ||
            // A count with the marker of an ordinal after it ("3日目").
            (s.rules.ordinal_marker_after(text, range.end) && refuse.drop(OffWordEdges, counted_as_an_ordinal)) ||
            (a_unit_said_alone(s, g) && refuse.all(ValueChangedBeside)) ||
            (inside_an_unfinished_phrase(s, range) && refuse.all(UnfinishedPhrase)) ||
            (starts_in_a_measures_words(s, range) && refuse.all(OffWordEdges)) ||
            (starts_at_a_signed_number(s, range) && refuse.drop(OffWordEdges, is_a_time)) ||
            (takes_a_unit_first_measures_number(s, range) && refuse.all(OffWordEdges)) ||
            (piece_of_a_length_in_unit_letters(s, range) && refuse.all_taking(SumWithoutItsUnit)) ||
            (piece_of_cut_value(s, range) && refuse.all(PieceOfCutValue)) ||
            (starts_with_a_named_cycle(s, range) && refuse.all(NameNotTime)) ||
            (names_a_street(s, g) && refuse.all_taking(NameNotTime)) ||
            // A number said right after what a thing costs, in digits or in
            // words ("cuesta | 2.50", "coûte | deux cinquante"), is an
            // amount, no clock time; a time that starts with a word of its
            // own ("kostet | um 8 Uhr", "cuesta | mañana") is not changed.
            (((text[range.start] >= '0' && text[range.start] <= '9') ||
              std::ranges::binary_search(s.lists.number_starts, range.start)) &&
             std::ranges::any_of(group, is_a_time) && s.rules.said_as_a_price(text, range.start) &&
             refuse.drop(CountsAThing, is_a_time)) ||
            (length_inside_an_unread_name(s, g) &&
             refuse.drop(NameNotTime,
                         [](const Candidate* c) { return c->node->value.kind() == DimensionKind::Duration; })) ||
            (std::ranges::any_of(group, bare_part_of_the_day) && one_counted_before(s, range) &&
             refuse.drop(CountsAThing, is_a_time)) ||
            (std::ranges::any_of(group, is_said_of_a_thing) &&
             ((said_of_a_thing_before(s, range) && refuse.drop(SaidOfAThingBefore, is_counted_from_a_thing)) ||
              // "the night | before", "am Abend | davor": that other day's.
              (s.rules.counted_from_earlier(text, range.end) &&
               refuse.drop(TimesLinkedApart, is_counted_from_a_thing)))) ||
            (said_of_what_follows(s, range, counted_from, of_a_time) &&
             (of_a_time ? refuse.drop_taking(SaidOfWhatFollows, is_said_of_a_thing)
                        : refuse.drop(SaidOfWhatFollows, counted_from ? is_counted_from_a_thing : is_said_of_a_thing))) ||
            // A length right before a word that counts a time from a thing
            // named after it ("ten minutes | before the meeting", "zwei
            // Wochen | nach der Hochzeit"): the rules read the length and the
            // word with a time after it as that time moved by the length;
            // said of a thing they do not read, neither it nor its number is
            // what was said.
            (std::ranges::any_of(group, is_an_offset_length) && s.rules.thing_counted_from_after(text, range.end) &&
             refuse.drop_taking(SaidOfWhatFollows, is_an_offset_length)) ||
            (lone.refuses(range) && refuse.all(LoneNumberWord)) ||
            refuse.drop(SplitsANumberWord,
                        [&](const Candidate* c) { return number_words.splits_one(text, *c->node); }) ||
            refuse.drop(DigitsComposed, [&](const Candidate* c) { return composed_digits.held_by(*c->node); }) ||
            refuse.drop(YearInDigitGroups,
                        [&](const Candidate* c) { return selection::year_in_digit_groups(digit_groups, text, *c->node); }) ||
            (takes_anothers_day(s, range) && refuse.all(TakesAnothersDay)) ||
            (weekday_counted_from_a_bound(s, range, weekday_words) &&
             (taken.add(weekday_words), refuse.all(SaidOfWhatFollows))) ||
            (day_counted_from_a_time_before(s, range, weekday_words) &&
             (taken.add(weekday_words), refuse.all(TimesLinkedApart))) ||
            (weekday_off_its_date(s, range) && refuse.drop(WeekdayOffItsDate, is_a_time)) ||
            refuse.drop(SpanInsideAMoment, [&](const Candidate* c) { return span_inside_a_moment(s, *c, range); })) {
            continue;
        }
        // Readings of one kind rank are told apart by score and tree.
        bool ranks_shared = false;
        for (std::size_t i = 1; i < group.size(); ++i) {
            ranks_shared = ranks_shared || group[i]->kind_rank == group[i - 1]->kind_rank;
        }
        g.read(s);
        // A word beside that puts the time where it never is was said with
        // it, as are the words after a clock time that another time reads in
        // the other half of the day: neither is reported ("du matin" of
        // "demain soir à 10 h du matin").
        std::optional<ByteRange> impossible_word, changing_word;
        const auto refuse_changed_by_word = [&](SelectionCheck check) {
            if (impossible_word) taken.add(*impossible_word);
            // A day the word changed is the day of a clock time said after it.
            if (changing_word) note_day_changed_by_words(s, g, std::span(&*changing_word, 1));
            return refuse.all_taking(check);
        };
        // So is the fraction word said of a quantity ("a quarter" of "3
        // dollars and a quarter" is no quarter of a year).
        std::optional<ByteRange> fraction_word;
        const auto refuse_changed_with_fraction = [&] {
            if (fraction_word) {
                taken.add(*fraction_word);
                s.lists.fraction_words.push_back(*fraction_word);
            }
            return refuse.all_taking(ValueChangedBeside);
        };
        if (time_word_unread(g)) {
            // A name the rules do not read that holds one of the times
            // joined ("merry christmas | tomorrow at 9") is no word said of
            // the whole join: the time inside it is taken, the other is read
            // alone.
            const bool holds_one_side = std::ranges::all_of(g.unread_words, [&](const ByteRange& w) {
                return w.start < range.end && range.start < w.end && (w.start < range.start || range.end < w.end) &&
                       s.rules.is_unread_name(s.text, w);
            });
            const bool range_taken = refuse.all_taking(
                TimeWordUnread, sides,
                [&](RangeGroup& side) {
                    side.read(s);
                    return time_word_unread(side);
                },
                !g.unread_words.empty() && holds_one_side ? OneWrong::Taken : OneWrong::Refuses);
            // A word no other time apart from the range reads was said of
            // the range: it is no time of its own either ("abends" of
            // "morgen früh um 7 Uhr abends"; "früh" of "morgen früh | am 3.
            // März" is the morning's).
            if (range_taken) {
                for (const ByteRange& word : g.unread_words) {
                    if (!selection::read_by_a_time_apart(s, word, range)) taken.add(word);
                }
                note_unread_by_word(s, g);
            }
            continue;
        }
        // A part of the day joined to the words that count it from a day
        // after it as to a bound ("the evening | before christmas") is said
        // wrong, and none of its words is read apart; the rules' reading of
        // the part that follows the day ("the morning after new year's
        // day") stays.
        if (joins_a_part_counted_from_a_day(s, g) &&
            refuse.drop(SaidOfWhatFollows, [](const Candidate* c) {
                const TimeValue* t = c->node->value.get_if<TimeValue>();
                return t != nullptr && t->direction.has_value();
            })) {
            said_wrong.push_back(range);
            taken.add(range);
            continue;
        }
        if ((takes_a_dates_day(s, g) && refuse.drop(TakesADatesDay, finer_than_a_day)) ||
            (std::ranges::any_of(group, latent_hour_and_minutes) && two_numbers_joined_by_a_word(s, range) &&
             refuse.drop(PartOfASum, latent_hour_and_minutes)) ||
            (takes_an_offsets_duration(s, g) && refuse.drop(TakesAnOffsetsDuration, not_an_offset)) ||
            (part_and_clock_apart(s, g) &&
             refuse.drop_taking(PartAndClockApart, is_a_time, sides, [&](RangeGroup& side) {
                 side.read(s);
                 return part_and_clock_apart(s, side);
             })) ||
            // The neighbours first: they settle most groups without looking
            // into their values.
            (digits_go_on(s, g) && refuse.drop_taking(DigitsGoOn, is_a_time)) ||
            (clock_digits_after(s, g) && refuse.drop_taking(ClockDigitsAfter, is_a_time)) ||
            (clock_beside_unread_day(s, g) && refuse.drop_taking(ClockApartFromItsDay, clock_only)) ||
            (clock_after_a_taken_day(g) && refuse.drop_taking(ClockApartFromItsDay, clock_only)) ||
            (weekday_beside_date(s, g) && refuse.drop_taking(WeekdayBesideDate, weekday_only)) ||
            (changed_by_word_beside(s, g, impossible_word, changing_word) &&
             refuse_changed_by_word(ChangedByWordBeside)) ||
            (clock_read_otherwise_after(s, g, impossible_word) && refuse_changed_by_word(ClockSaidOtherwise)) ||
            (clock_read_otherwise_before(s, g) && refuse.all(ClockSaidOtherwise)) ||
            (takes_a_clocks_words(s, g) && refuse.all(TakesAClocksWords)) ||
            (bare_part_counts_a_thing(s, g) && refuse.all(CountsAThing)) ||
            (date_in_digits_before_a_unit(s, g) && refuse.drop(CountsAThing, a_day_and_month)) ||
            (described_after_an_article(s, g) && refuse.drop(CountsAThing, is_a_time)) ||
            (sum_without_its_unit(s, g) && refuse.all_taking(SumWithoutItsUnit)) ||
            (temperature_sign_unread(s, g) && refuse.all_taking(ValueChangedBeside)) ||
            (one_said_as_a_pronoun(s, g) && refuse.all_taking(CountsAThing)) ||
            ((sum_takes_a_measures_number(s, g) || sum_part_read_as_a_time(s, g)) && refuse.all(ValueChangedBeside)) ||
            refuse.drop(ValueChangedBeside, [&](const Candidate* c) { return reads_quarters_of_a_fraction(s, c); }) ||
            refuse.drop(NumberAfterTimeParticle, [&](const Candidate* c) { return reads_past_a_time_particle(s, c); }) ||
            (value_changed_beside(s, g, fraction_word) && refuse_changed_with_fraction())) {
            continue;
        }
        if (ranks_shared) {
            // Readings of one kind rank lie side by side in the group, and
            // only they are compared by score and tree: a reading alone in
            // its rank is measured only if it is reported.
            for (std::size_t i = 0; i < group.size(); ++i) {
                const std::uint32_t rank = group[i]->kind_rank;
                if ((i > 0 && group[i - 1]->kind_rank == rank) ||
                    (i + 1 < group.size() && group[i + 1]->kind_rank == rank)) {
                    measure_candidate(*group[i], scorer);
                }
            }
            stable_sort_short(group.begin(), group.end(),
                              [](const Candidate* a, const Candidate* b) { return candidate_order(*a, *b); });
        }
        // Where the words around call it a time, a time is tried first (the
        // group is tried from its end).
        g.read_ranked();
        const auto not_called = [&g](const Candidate* c) { return not_called_a_time(g, c); };
        if ((calls_for_time(s, g) && refuse.drop(CallsForTime, not_called)) ||
            (length_called_a_clock_hour(s, g) && refuse.all_taking(CallsForTime)) ||
            // The number scaled by a unit's letter, and the temperature
            // guessed from it; an amount ("5m dollars") or a length that
            // reads the letter as its unit ("5m" as minutes) stays.
            (std::ranges::any_of(group, [&](const Candidate* c) { return scaled_by_a_unit_letter(s, *c); }) &&
             refuse.drop_taking(CountsAThing, [](const Candidate* c) {
                 const DimensionKind kind = c->node->value.kind();
                 return kind == DimensionKind::Number || kind == DimensionKind::Temperature;
             })) ||
            refuse.drop(CountsAThing, [&](const Candidate* c) { return cents_written_as_celsius(s, *c); }) ||
            (article_or_particle(s, g) && refuse.all(ArticleOrParticle)) ||
            (ends_in_particle(s, g) && refuse.drop(EndsInParticle, is_a_time)) ||
            (ends_in_article(s, g) && refuse.drop(ArticleOrParticle, is_a_time))) {
            continue;
        }
        // Resolve: the first reading that passes its checks and resolves is
        // reported.
        g.read_for_readings(s);
        bool reported = false;
        std::uint64_t range_left = kRangeWalkSteps;
        for (auto it = group.rbegin(); it != group.rend(); ++it) {
            Candidate& c = **it;
            const bool day_was_unread = g.day_unread;
            std::optional<ResolvedValue> resolved = resolver.resolve(g, c, left, range_left);
            // The best reading of the words is a time on each day of a span:
            // a reading the ranking put after it joins them otherwise only
            // to find one moment.
            if (!resolved && is_on_each_day_of_span(c)) break;
            // The best reading of the words is a day they compute said with
            // a weekday it does not fall on ("3 weeks after christmas | on
            // friday"): a reading the ranking put after it, with the weekday
            // said of the day counted from ("christmas on friday" as the
            // 25th, three weeks on), would report the day as if the weekday
            // were not there.
            if (!resolved && resolver.walked_to_nowhere() && resolver.weekday_off_its_computed_day(c)) {
                g.said_wrong = true;
                break;
            }
            // The best reading of the words is a span from one clock time to
            // another that the times said with it cut ("tomorrow morning
            // from 10 to 2"): the words say no time, and a reading the
            // ranking put after it ("from 5 | to 9" as 8:55) or a piece of
            // the range would report what was said as if some words were not
            // there.
            if (!resolved && g.span_cut) {
                g.said_wrong = true;
                break;
            }
            // A reading refused because the day said right beside the words
            // was left unread ("giugno | 5"): no reading of the same words
            // reads it, and one the ranking put after it ("il primo" taken
            // for the 1st of the month) would report them as if the day were
            // not there.
            if (!resolved && g.day_unread && !day_was_unread) break;
            // The best reading is a time counted from now, which meets
            // nowhere only past the years a time is looked for in ("in 72
            // years"): a reading the ranking put after it ("72년 후" as after
            // '72), or of a piece of the words ("72년" as '72), would report
            // them as another time.
            if (!resolved && resolver.walked_to_nowhere() && counted_from_now(c)) {
                g.said_wrong = true;
                break;
            }
            if (!resolved) continue;
            // A day taken from the part of the day said after it, where the
            // two read apart meet somewhere: a join of them that meets
            // nowhere leaves its sides to be read alone instead.
            if (is_a_time(&c) && (takes_a_parts_day(s, g) || takes_a_days_part(s, g))) {
                refuse.all(TakesAnothersDay);
                break;
            }
            // A value that takes a word of a time the rules read whole from
            // one pattern: asked of a reading that resolved, so that a join
            // that meets nowhere is first split into the times said apart.
            if (ByteRange both; cuts_a_phrase_read_whole(s, range, both)) {
                taken.add(both);
                refuse.all(OffWordEdges);
                break;
            }
            // So does one that reads on from the day of a date said with its
            // month.
            if (is_a_time_or_duration(&c) && starts_in_a_dates_day(s, range)) {
                refuse.all(TakesADatesDay);
                break;
            }
            // A clock time between two times, each read with it: it is read
            // with neither, and they are read alone.
            if (ByteRange clock; is_a_time(&c) && clock_between_times(s, range, clock)) {
                taken.add(clock);
                refuse.all(ClockBetweenTimes);
                break;
            }
            if (ByteRange both; is_a_time(&c) &&
                                c.node->value.get_if<TimeValue>()->form.kind() == FormKind::TimeOfDay &&
                                clock_said_across(s, range, both)) {
                taken.add(both);
                refuse.all(ClockBetweenTimes);
                break;
            }
            // Only a reading that ends in a whole hour: one with minutes of
            // its own was read with them.
            const TimeValue* time = c.node->value.get_if<TimeValue>();
            if (ByteRange both; time != nullptr && time->constraint && time->constraint->grain() == Grain::Hour &&
                                clock_said_across(s, range, both, true)) {
                taken.add(both);
                refuse.all(MinutesCutOff);
                break;
            }
            if (ByteRange both; time != nullptr && time->constraint && time->constraint->grain() == Grain::Hour &&
                                minutes_said_apart(s, range, both)) {
                taken.add(both);
                refuse.all(MinutesCutOff);
                break;
            }
            if (length_read_as_a_clock(s, c, scorer)) {
                refuse.all_taking(LengthReadAsAClock);
                break;
            }
            reported = true;
            taken.add(range);
            if (!is_measured(c)) measure_candidate(c, scorer);
            // A rule's expression may take the space before a word it
            // leaves out (" fortnight" of "(?:a|one)? fortnight"): the
            // words said are reported, not the space around them.
            ByteRange said = c.node->root_node->byte_range;
            said.start = std::min(after_blanks(text, said.start), said.end);
            said.end = std::max(before_blanks(text, said.end), said.start);
            const ByteRange original = parse.text.original_range(said);
            // Room for a sentence's few matches at once, not grown one by one.
            if (out.capacity() == 0) out.reserve(kUsualMatches);
            out.push_back(ParserMatch{std::move(*resolved), original, ByteRange{}, c.tree_height, c.tree_size,
                                      c.score, value_is_latent(c.node->value)});
            note_reported(s, c, range);
            if (trace != nullptr) [[unlikely]] {
                trace->reported.push_back(c.node);
                for (auto rest = std::next(it); rest != group.rend(); ++rest) {
                    note_refusal(trace, (*rest)->node, range, Outranked);
                }
            }
            break;
        }
        if (!reported && !g.said_wrong && std::ranges::any_of(group, [&](const Candidate* c) {
                // The join is asked first: most ranges hold none, and the
                // phrases are then not looked for.
                return selection::joins_times_apart(*c) && hours_of_today_beside_a_day(*c, days_of_phrases());
            })) {
            g.said_wrong = true;
        }
        if (!reported && !g.said_wrong && std::ranges::any_of(group, is_a_time) &&
            selection::counted_of_a_longer_time_after(s, range)) {
            g.said_wrong = true;
        }
        if (g.said_wrong && !reported) {
            taken.add(range);
            said_wrong.push_back(range);
            s.lists.dates_said.push_back(range);
        }
        // Times said side by side whose joins all met nowhere are read
        // apart, each whole: no time over words of both sides takes a piece
        // of one ("afternoon tomorrow" of "this afternoon | tomorrow" would
        // leave "this" unread). Not where they hold a clock time said right
        // before a date or weekday, which may be of either, nor where a
        // reading took an amount's count: that is no join of times.
        if (!reported && !g.said_wrong && !g.claims_amount && std::ranges::any_of(group, is_a_time) &&
            std::ranges::all_of(group, [](const Candidate* c) { return !is_a_time(c) || joins_times_apart(*c); }) &&
            !sides.holds_clock_before_day(range)) {
            const auto none_wrong = [](RangeGroup&) { return false; };
            sides.leave(range, none_wrong, [] { return true; });
        }
        if (g.day_unread && !reported) {
            s.lists.dates_unread.push_back(ByteRange{std::min(g.day_from, range.start), range.end});
        }
    }
    // Check the values reported beside one another.
    refuse_beside_unread_dates(s, out, trace);
    refuse_offsets_beside_units(s, out, trace);
    refuse_second_ends(s, out, trace);
    refuse_times_read_apart(s, out, trace);
    refuse_signs_after_numbers(s, out, trace);
    refuse_parts_of_sums_unread(s, out, trace);
    refuse_parts_after_unread_currencies(s, out, trace);
    refuse_values_in_fraction_words(s, out, trace);
    refuse_days_of_clocks_apart(s, out, trace);
    refuse_parts_counted_from_days(s, out, trace);
    refuse_times_after_unread_units(s, out, trace);
    refuse_times_linked_apart(s, out, trace);
    refuse_times_of_counts_read_apart(s, out, trace);
    refuse_current_hours_beside_times(s, out, trace);
    refuse_days_linked_to_months_apart(s, out, trace);
    refuse_days_listed_with_a_date(s, out, trace);
    refuse_clocks_listed_with_their_half(s, out, trace);
    refuse_guessed_days(s, out, trace);
    refuse_times_listed_with_each_day(s, out, trace);
    refuse_clocks_beside_spans_of_days(s, out, trace);
    refuse_negated_bounds(s, out, trace);
    refuse_excluded_times(s, out, trace);
    refuse_times_of_weeks_said_before(s, out, trace);
    refuse_counted_weekdays(s, out, trace);
    refuse_pieces_of_cut_spans(s, out, trace);
    refuse_parts_of_other_days(s, out, trace);
    refuse_phrases_read_apart(s, out, trace);
    count_chars_before(parse.text.original(), out);
    return out;
}


GrammarResult<std::vector<ParserMatch>> GrammarParser::parse(std::string_view sentence, const TimeContext& context,
                                                             std::span<const OutputKind> kinds,
                                                             bool join_words) const {
    auto parsed = parse_sentence(rule_set, sentence, join_words);
    if (!parsed) return std::unexpected(std::move(parsed).error());
    return select_matches(*parsed, *this, context, kinds);
}

}  // namespace grammar
