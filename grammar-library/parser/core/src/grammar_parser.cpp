#include "grammar/parser/grammar_parser.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/stable_sort.hpp"
#include "grammar/engine/thread_kept.hpp"
#include "grammar/engine/time_productions.hpp"
#include "vokra/common/utf8.hpp"
#include "grammar/time_constraints.hpp"
#include "grammar/walk_budget.hpp"

namespace grammar {

namespace {

// The time walks of one piece of a sentence (candidates that overlap,
// directly or through others) together: a piece of many overlapping time
// candidates that do not resolve would otherwise pay the bound of one
// resolution once per candidate. Counted per piece, so that what one piece
// reads does not depend on the rest of the sentence. Ordinary sentences use
// a few hundred steps.
constexpr std::uint64_t kPieceWalkSteps = 200'000;

struct TreeMeasure {
    std::uint32_t height;
    std::uint32_t size;
};

TreeMeasure measure(const Node& n) {
    TreeMeasure m{1, 1};
    std::uint32_t tallest = 0;
    for (const auto& child : n.children) {
        const TreeMeasure c = measure(*child);
        tallest = std::max(tallest, c.height);
        m.size += c.size;
    }
    m.height += tallest;
    return m;
}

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

// Sorts offsets into a text and drops their repeats, for lists that are
// only asked whether an offset is in them: read back in order from a set of
// bits, where a sort of the few values a sentence has mostly mispredicts its
// comparisons.
void sort_offsets(std::vector<std::uint32_t>& offsets, std::vector<std::uint64_t>& bits) {
    if (offsets.size() < 2) return;
    bits.assign(std::ranges::max(offsets) / 64 + 1, 0);
    for (const std::uint32_t at : offsets) bits[at >> 6] |= std::uint64_t{1} << (at & 63);
    offsets.clear();
    for (std::size_t w = 0; w < bits.size(); ++w) {
        for (std::uint64_t b = bits[w]; b != 0; b &= b - 1) {
            offsets.push_back(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(b))));
        }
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
        // overlap it without a later one overlapping it too.
        auto it = std::ranges::upper_bound(by_end_, r.start, {}, &ByteRange::end);
        return it != by_end_.end() && it->start < r.end;
    }
    void add(ByteRange r) { by_end_.insert(std::ranges::upper_bound(by_end_, r.end, {}, &ByteRange::end), r); }

private:
    std::vector<ByteRange>& by_end_;  // by end, then in the order added
};

// The spans of the number words that are read only inside a larger value
// (IntegerValue::never_alone) where no counter follows them: no reading of
// such a span is reported, neither the number nor the same word read again
// as a latent temperature or hour.
class LoneWords {
public:
    LoneWords(const Stash& stash, const RuleSet& rules, std::string_view text) {
        const auto* numbers = stash.positions(static_cast<std::uint8_t>(DimensionKind::Number));
        if (numbers == nullptr) return;
        for (const std::uint32_t pos : *numbers) {
            const ParsedNode& v = stash.at(pos);
            const auto* i = std::get_if<IntegerValue>(v.value.get_if<NumberPayload>());
            if (i == nullptr || !i->never_alone) continue;
            const ByteRange r = v.root_node->byte_range;
            if (!rules.is_counted(text, r.start, r.end)) spans_.push_back(r);
        }
    }
    bool refuses(ByteRange r) const { return std::ranges::find(spans_, r) != spans_.end(); }

private:
    std::vector<ByteRange> spans_;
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
        for (std::size_t i = kinds.size(); i-- > 0;) {
            auto& rank = ranks_[static_cast<std::size_t>(dimension_kind(kinds[i]))];
            if (!rank) rank = static_cast<std::uint32_t>(kinds.size() - 1 - i);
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
        return ranks_[static_cast<std::size_t>(kind)];
    }

private:
    std::array<std::optional<std::uint32_t>, kDimensionKindCount> ranks_{};
};

// A candidate's tree height, size and score.
void measure_candidate(Candidate& c, TreeScorer& scorer) {
    const Node& root = *c.node->root_node;
    const TreeMeasure m = measure(root);
    c.tree_height = m.height;
    c.tree_size = m.size;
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
            !parse.on_word_edges(root.byte_range) || lone.refuses(root.byte_range)) {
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

bool is_time(const Candidate& c) { return c.node->value.kind() == DimensionKind::Time; }

// The days a reported day, or span of days or hours, covers on its wall clock
// (days since 1970-01-01): the first and the last. None for a time that is no
// span ("after 5", "before Friday") or a clock time of a day.
struct DaySpan {
    std::int64_t first;
    std::int64_t last;
};

std::int64_t local_day(const Moment& m) {
    const std::int64_t s = m.local_seconds();
    return s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
}

std::optional<DaySpan> day_span(const ResolvedValue& value) {
    const auto span_of = [](const Moment& start, const std::optional<Moment>& end) -> std::optional<DaySpan> {
        if (!end || *end <= start) return DaySpan{local_day(start), local_day(start)};
        const std::optional<Moment> before_end = Moment::from_instant(
            end->nanosecond() > 0 ? end->unix_seconds() : end->unix_seconds() - 1, 0, end->zone());
        if (!before_end) return std::nullopt;
        return DaySpan{local_day(start), local_day(*before_end)};
    };
    if (const auto* t = value.get_if<resolved::Time>()) {
        // A day said with its own clock time ("Monday 9 am") is a time of its
        // own, beside which another clock time may be another day's.
        if (t->grain > Grain::Day) return std::nullopt;
        return span_of(t->moment, moment_add_grains(t->moment, 1, t->grain));
    }
    if (const auto* i = value.get_if<resolved::TimeInterval>()) {
        if (i->shape != resolved::IntervalShape::Between) return std::nullopt;
        return span_of(i->first, i->second);
    }
    return std::nullopt;
}

// The first moment of a reported time, if it is one.
std::optional<Moment> first_moment(const ResolvedValue& value) {
    if (const auto* t = value.get_if<resolved::Time>()) return t->moment;
    if (const auto* i = value.get_if<resolved::TimeInterval>()) return i->first;
    return std::nullopt;
}

// Whether the text between two values is close enough to make them one
// phrase: at most two words, and no end of a sentence or clause.
bool near_in_phrase(std::string_view gap) {
    int words = 0;
    bool in_word = false;
    for (const char ch : gap) {
        if (ch == '.' || ch == '!' || ch == '?' || ch == ';' || ch == '\n') return false;
        const auto u = static_cast<unsigned char>(ch);
        const bool part = (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') || u >= 0x80;
        if (part && !in_word) ++words;
        in_word = part;
    }
    return words <= 2;
}

// Whether a day and a month in digits joined by a dash ("7-6", "12-25")
// come after `end`, past blanks and a comma, with no letter or digit
// after them: a date the rules did not read beside a weekday.
bool dash_date_after(std::string_view text, std::uint32_t end) {
    std::size_t at = end;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == ',')) ++at;
    if (at == end) return false;
    const auto digits = [&](std::size_t& i, int& value) {
        const std::size_t from = i;
        value = 0;
        while (i < text.size() && i - from < 3 && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
        return i > from && i - from <= 2;
    };
    int first = 0;
    int second = 0;
    if (!digits(at, first) || at >= text.size() || text[at] != '-') return false;
    ++at;
    if (!digits(at, second)) return false;
    if (at < text.size()) {
        const auto u = static_cast<unsigned char>(text[at]);
        if ((u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') || u >= 0x80) return false;
    }
    return first >= 1 && second >= 1 && std::min(first, second) <= 12 && std::max(first, second) <= 31;
}

// Whether two reported values do not overlap and stand close in one phrase.
bool apart_in_phrase(const ByteRange& a, const ByteRange& b, std::string_view text) {
    const bool before = a.end <= b.start;
    if (!before && b.end > a.start) return false;
    return near_in_phrase(before ? text.substr(a.end, b.start - a.end) : text.substr(b.end, a.start - b.end));
}

// The weekday of a local day number (day 0 is Thursday 1 January 1970).
int weekday_of(std::int64_t day) { return static_cast<int>(((day % 7) + 7) % 7); }

// What selection knows of each value it reports, beside the value: its
// text range, and whether it is a clock time of no day, a latent one (a bare
// number guessed as an hour), whether it starts or ends with a duration
// ("21 days ago", "vor 21 Tagen"), and whether it is a weekday alone, a date
// of its day's number, or one with its month.
struct ReportedFacts {
    ByteRange range;
    bool clock_only = false;
    bool guessed = false;
    bool counted = false;
    bool ends_counted = false;
    bool weekday_only = false;
    bool dated = false;
    bool has_month = false;
    bool time = false;
    // A time that fixes a day of the month and states no month.
    bool day_without_month = false;
    bool shifted_from_now = false;
};

// Removes the values reported for which `drop(i)` holds (asked in order,
// by their places before any removal), and their facts with them.
template <class Drop>
void remove_reported(std::vector<ParserMatch>& out, std::vector<ReportedFacts>& facts, Drop drop) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (drop(i)) continue;
        if (kept != i) {
            out[kept] = std::move(out[i]);
            facts[kept] = facts[i];
        }
        ++kept;
    }
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end());
    facts.resize(kept);
}

// A moment counted from now by a duration ("in 2 hours", "30 minutes later")
// said beside a unit counted from now that the rules did not join to it
// ("... this week", "... la semana que viene", "... tomorrow"): the offset
// was meant from that unit, or inside it, and now plus the duration is not
// what was said. It is not reported; the unit stands where it was reported.
// Beside a single day that holds the moment ("today in 2 hours") the day
// only confirms it.
void drop_offsets_beside_units(std::vector<ParserMatch>& out, std::vector<ReportedFacts>& facts,
                               std::span<const ByteRange> units, std::string_view text) {
    const auto holds = [&](const ByteRange& unit, std::int64_t day) {
        for (std::size_t j = 0; j < out.size(); ++j) {
            if (facts[j].range.start != unit.start || facts[j].range.end != unit.end) continue;
            const std::optional<DaySpan> days = day_span(out[j].value);
            return days && days->first == days->last && days->first == day;
        }
        return false;
    };
    // Decided before any removal: `holds` looks at the values as reported.
    std::vector<bool> dropped(out.size(), false);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!facts[i].shifted_from_now) continue;
        const std::optional<Moment> at = first_moment(out[i].value);
        dropped[i] = std::ranges::any_of(units, [&](const ByteRange& unit) {
            return apart_in_phrase(facts[i].range, unit, text) && !(at && holds(unit, local_day(*at)));
        });
    }
    remove_reported(out, facts, [&](std::size_t i) { return dropped[i]; });
}

// A clock time read apart from the day said beside it ("7:00 on next
// Sunday", "Friday at the office at 3") is a time of that day, not of the
// reference day: where the rules did not join them and the clock time falls
// on another day than its neighbour, the clock time is not reported. The
// neighbour is one day, or a part of one. And an offset whose duration was
// read as one part of a list of durations is not reported either.
// Likewise a weekday read apart from an offset or a date of one day beside
// it ("Monday two weeks from now", "Friday the 15") is not reported: the
// date says which day was meant, as a date with its month does whatever
// weekday it falls on. An offset or a day's number that falls on another
// weekday is not what was meant either, and is not reported.

void drop_times_read_apart(std::vector<ParserMatch>& out, std::span<const ReportedFacts> facts,
                           std::span<const std::uint32_t> duration_starts,
                           std::span<const std::uint32_t> duration_ends, std::span<const std::uint32_t> number_starts,
                           std::string_view text) {
    std::vector<bool> dropped(out.size(), false);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!facts[i].weekday_only) continue;
        const std::optional<DaySpan> weekday = day_span(out[i].value);
        if (!weekday || weekday->first != weekday->last) continue;
        for (std::size_t j = 0; j < out.size(); ++j) {
            const ReportedFacts& other = facts[j];
            if (j == i || other.weekday_only || !(other.counted || other.ends_counted || other.dated)) continue;
            const std::optional<DaySpan> days = day_span(out[j].value);
            if (!days || days->first != days->last || days->first == weekday->first) continue;
            if (!apart_in_phrase(facts[i].range, facts[j].range, text)) continue;
            dropped[i] = true;
            if (!other.has_month && weekday_of(days->first) != weekday_of(weekday->first)) dropped[j] = true;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A bare number guessed as an hour is reported as such a guess; a
        // part of the day is not, latent or not ("fin de la soirée mardi" is
        // Tuesday's, not tonight).
        if (!facts[i].clock_only || facts[i].guessed) continue;
        const std::optional<Moment> at = first_moment(out[i].value);
        if (!at) continue;
        const std::int64_t day = local_day(*at);
        for (std::size_t j = 0; j < out.size() && !dropped[i]; ++j) {
            if (j == i || facts[j].clock_only) continue;
            // Only a single day says which day the clock time is on: beside a
            // week or a month it may be any of their days.
            const std::optional<DaySpan> days = day_span(out[j].value);
            if (!days || days->first != days->last) continue;
            if (!apart_in_phrase(facts[i].range, facts[j].range, text)) continue;
            dropped[i] = day < days->first || day > days->last;
        }
    }
    // A time counted by a duration ("21 days ago") right after another
    // duration and a comma ("1 month, 21 days ago") counts by their sum, of
    // which the rules read one part: neither is what was said.
    const auto blank_back = [&](std::size_t at) {
        while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) --at;
        return at;
    };
    constexpr std::string_view kIdeographicComma = "\u3001";
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!facts[i].counted || !first_moment(out[i].value)) continue;
        std::size_t at = blank_back(facts[i].range.start);
        if (at > 0 && text[at - 1] == ',') {
            --at;
        } else if (at >= kIdeographicComma.size() &&
                   text.substr(at - kIdeographicComma.size()).starts_with(kIdeographicComma)) {
            at -= kIdeographicComma.size();
        } else {
            continue;
        }
        at = blank_back(at);
        if (!std::ranges::binary_search(duration_ends, static_cast<std::uint32_t>(at))) continue;
        dropped[i] = true;
        for (std::size_t j = 0; j < out.size(); ++j) {
            if (out[j].value.kind() == ResolvedKind::Duration && facts[j].range.end == at) dropped[j] = true;
        }
    }
    // And one that ends with its duration ("vor 2 Jahren, 3 Monaten").
    const auto blank_on = [&](std::size_t at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        return at;
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!facts[i].ends_counted || !first_moment(out[i].value)) continue;
        std::size_t at = blank_on(facts[i].range.end);
        if (at < text.size() && text[at] == ',') {
            ++at;
        } else if (text.substr(at).starts_with(kIdeographicComma)) {
            at += kIdeographicComma.size();
        } else {
            continue;
        }
        at = blank_on(at);
        // The duration after the comma is a count of its own ("3 Monaten"),
        // not one said with a word ("pour 2h").
        if (!std::ranges::binary_search(duration_starts, static_cast<std::uint32_t>(at)) ||
            !std::ranges::binary_search(number_starts, static_cast<std::uint32_t>(at))) {
            continue;
        }
        dropped[i] = true;
        for (std::size_t j = 0; j < out.size(); ++j) {
            if (out[j].value.kind() == ResolvedKind::Duration && facts[j].range.start == at) dropped[j] = true;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (dropped[i]) continue;
        if (kept != i) out[kept] = std::move(out[i]);
        ++kept;
    }
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end());
}

bool is_quantity_kind(DimensionKind k) {
    switch (k) {
        case DimensionKind::Number:
        case DimensionKind::Ordinal:
        case DimensionKind::AmountOfMoney:
        case DimensionKind::Percentage:
        case DimensionKind::Temperature:
        case DimensionKind::Duration:
            return true;
        default:
            return false;
    }
}


// The quantities of a parse (and the currencies), as neighbours of the
// values reported.
bool ends_in_a_letter(std::string_view text, const ByteRange& range) {
    if (range.end <= range.start) return false;
    std::uint32_t at = range.end - 1;
    while (at > range.start && !vokra::common::is_utf8_boundary(text, at)) --at;
    return is_alphabetic(decode_at(text, at).cp);
}

void read_quantity_spans(const Stash& stash, std::string_view text, QuantitySpans& spans) {
    spans.by_start.clear();
    spans.by_end.clear();
    spans.times.clear();
    spans.by_start.reserve(stash.size());
    if (const auto* times = stash.positions(static_cast<std::uint8_t>(DimensionKind::Time))) {
        spans.times.reserve(times->size());
    }
    for (const ParsedNode& v : stash.values()) {
        const DimensionKind kind = v.value.kind();
        if (kind == DimensionKind::Time) spans.times.emplace_back(v.root_node->byte_range.start, v.root_node->byte_range.end);
        if (!is_quantity_kind(kind) && kind != DimensionKind::MoneyUnit) continue;
        const ByteRange r = v.root_node->byte_range;
        if (r.start >= r.end || r.end > text.size()) continue;
        const Decoded first_char = decode_at(text, r.start);
        const bool word = is_alphabetic(first_char.cp);
        bool fraction = false;
        if (const FloatValue* f = v.value.float_number()) {
            fraction = f->value > -1.0 && f->value < 1.0 && f->value != std::trunc(f->value);
        }
        const IntegerValue* i = v.value.integer();
        const bool one = i != nullptr && i->value == 1;
        const bool never_alone = i != nullptr && i->never_alone;
        const OrdinalNumber* ordinal = v.value.get_if<OrdinalNumber>();
        const bool first_or_second = ordinal != nullptr && ordinal->value <= 2;
        const char32_t first_cp = first_char.cp;
        const bool spaceless = first_cp >= 0x3000 && first_cp < 0xA000;
        const bool whole_word = spaceless || r.end == text.size() || !is_alphabetic(decode_at(text, r.end).cp);
        const std::string_view covered = text.substr(r.start, r.size());
        const bool one_word = std::ranges::none_of(covered, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
        const bool one_char = r.start + first_char.len == r.end;
        constexpr std::string_view kZero = "\u96F6";
        const bool ends_in_zero = !one_char && covered.ends_with(kZero);
        spans.by_start.push_back(QuantitySpans::Span{r.start, r.end, kind, word, fraction, one_word, one, one_char, never_alone, spaceless, whole_word, first_or_second, ends_in_zero});
    }
    std::ranges::sort(spans.by_start, {}, &QuantitySpans::Span::start);
    spans.by_end = spans.by_start;
    std::ranges::sort(spans.by_end, {}, &QuantitySpans::Span::end);
}

// Whether a time over `range` ends inside a measure that starts with a
// count inside the time and goes on past its end ("between two and four
// hours", "from 5 to 10 dollars"): the last number counts the measure and
// is no hour, and the time read from it is not what was said. A time that
// takes the unit word as its own clock word ends with it and stays.
bool ends_inside_a_measure(const QuantitySpans& spans, std::string_view text, const ByteRange& range) {
    // The count starts a word of its own ("일" of "월요일" counts nothing).
    const auto starts_a_word = [&](std::uint32_t at) {
        std::uint32_t prev = at - 1;
        while (prev > 0 && !vokra::common::is_utf8_boundary(text, prev)) --prev;
        return !is_alphabetic(decode_at(text, prev).cp);
    };
    bool measure = false, count = false;
    std::uint32_t at = UINT32_MAX;
    for (const auto& sp : spans.by_start) {
        if (sp.start >= range.end) break;
        if (sp.start <= range.start) continue;
        if (sp.start != at) {
            if (measure && count) return true;
            at = sp.start;
            measure = count = false;
        }
        if (!starts_a_word(sp.start)) continue;
        // The measure's count is the time's last number.
        count = count || (sp.kind == DimensionKind::Number && sp.end == range.end);
        measure = measure || (sp.end > range.end && (sp.kind == DimensionKind::Duration ||
                                                     sp.kind == DimensionKind::AmountOfMoney ||
                                                     sp.kind == DimensionKind::Temperature));
    }
    return measure && count;
}

// Whether a time over `range` ends in a number, or starts with a measure,
// that is joined to the count of another measure or to a number by a word
// the rules did not read (RuleSet::joins_a_counted_measure).
bool joins_a_counted_measure_at_an_end(const RuleSet& rules, const QuantitySpans& spans, std::string_view text,
                                       const ByteRange& range) {
    for (const auto& sp : spans.by_end) {
        if (sp.end > range.end) break;
        if (sp.end == range.end && sp.start > range.start && sp.kind == DimensionKind::Number &&
            rules.joins_a_counted_measure(text, sp.start, sp.end, sp.kind, spans)) {
            return true;
        }
    }
    auto it = std::lower_bound(spans.by_start.begin(), spans.by_start.end(), range.start,
                               [](const QuantitySpans::Span& sp, std::uint32_t v) { return sp.start < v; });
    for (; it != spans.by_start.end() && it->start == range.start; ++it) {
        if (it->end <= range.end &&
            (it->kind == DimensionKind::Duration || it->kind == DimensionKind::AmountOfMoney) &&
            rules.joins_a_counted_measure(text, it->start, it->end, it->kind, spans)) {
            return true;
        }
    }
    return false;
}

// Whether a time over `range` is said in numbers alone: no number written
// with a separator or a letter glued to it ("10:30", "5/3", "9h") and no
// word that changes a time (a part of the day, a 12-hour marker) read
// inside it, as `words`, those found over the range, say.
bool said_in_bare_numbers(std::string_view text, const ByteRange& range, RuleSet::TimeWords words) {
    // Digits glued to anything but digits or a dash of a range: "10:30",
    // "5/3", "9h", "5pm".
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::uint32_t i = range.start; i + 1 < range.end; ++i) {
        const char c = text[i + 1];
        if (digit(text[i]) && !digit(c) && c != ' ' && c != '\t' && c != '-') return false;
    }
    return words != RuleSet::TimeWords::Read;
}

// A year the rules still hold for latent, a bare number or one after a
// preposition ("in 15", "bis zu 35", "in einer"): nothing said it is a year.
// Whether a word right beside a time, which a rule reads with times on that
// side, would make of it a time that cannot occur ("13:00 am", "15h du
// matin"): the time alone is then not what was said.
bool made_impossible_by_a_word_beside(const RuleSet& rules, std::string_view text, const ParsedNode& value,
                                      std::vector<Dimension>& readings) {
    if (value.value.kind() != DimensionKind::Time || !value.value.get_if<TimeValue>()->can_hold()) return false;
    readings.clear();
    rules.readings_with_words_beside(text, value, readings);
    return std::ranges::any_of(readings, [](const Dimension& reading) {
        const TimeValue* t = reading.get_if<TimeValue>();
        return t != nullptr && !t->can_hold();
    });
}

bool is_unconfirmed_year(const Dimension& value) {
    const TimeValue* t = value.get_if<TimeValue>();
    if (t == nullptr || !t->latent) return false;
    if (t->form.kind() == FormKind::Year) return true;
    // Also with a word that made it an open interval ("23 から").
    if (!t->constraint || t->constraint->grain() != Grain::Year) return false;
    const StatedDateFields stated = stated_date_fields(*t->constraint);
    return stated.year > 0 && !stated.month;
}

// Whether a dash joins text[start, end) to digits or letters it did not take
// where the date is written with a dash between a month's name and its
// numbers ("Sep-23-2020", "el 1-Ene", "23-2020-septiembre").
bool dash_joins_unread_part(std::string_view text, std::uint32_t start, std::uint32_t end) {
    const auto letter = [&](std::uint32_t at) { return (text[at] | 0x20) >= 'a' && (text[at] | 0x20) <= 'z'; };
    const auto digit = [&](std::uint32_t at) { return text[at] >= '0' && text[at] <= '9'; };
    if (start >= end || end > text.size()) return false;
    if (end + 1 < text.size() && text[end] == '-' &&
        ((letter(end - 1) && digit(end + 1)) || (digit(end - 1) && letter(end + 1)))) {
        return true;
    }
    return start >= 2 && text[start - 1] == '-' &&
           ((letter(start) && digit(start - 2)) || (digit(start) && letter(start - 2)));
}

// Whether a day of the month said without its month, text[start, end), is
// joined to more of its date that the rules did not read: a month after a
// slash ("el 2/oct"), or a number right before the word that links it ("del
// 11" after "el 17"): the month is there, unread, and the day alone is not
// what was said.
bool day_joins_unread_date(const RuleSet& rules, std::string_view text, std::uint32_t start, std::uint32_t end) {
    const auto digit = [&](std::uint32_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    const auto letter = [&](std::uint32_t at) {
        return at < text.size() && (((text[at] | 0x20) >= 'a' && (text[at] | 0x20) <= 'z') ||
                                    static_cast<unsigned char>(text[at]) >= 0x80);
    };
    if (start >= end || end > text.size()) return false;
    if (end < text.size() && digit(end - 1) && text[end] == '/' && letter(end + 1)) return true;
    std::uint32_t before = start;
    while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
    return before < start && before > 0 && digit(before - 1) && rules.starts_with_year_link(text, start);
}

// Whether text[start, end) is joined by a dash to digits it did not take
// ("desde 4-23", the "8 de la mañana" of "6-8 de la mañana"): a range or a
// date the rules did not read, of which a time is no piece. The same digits
// may still be a number ("+1-222").
bool dash_joins_unread_digits(std::string_view text, std::uint32_t start, std::uint32_t end) {
    const auto digit = [&](std::uint32_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    if (start >= end || end > text.size()) return false;
    if (end < text.size() && text[end] == '-' && digit(end - 1) && digit(end + 1)) return true;
    return start >= 2 && text[start - 1] == '-' && digit(start - 2) && digit(start);
}

// A date that states no year, with a year written right after it that the
// rules did not read with it ("12 de janeiro, 2016", "August 99", "the last
// week of 2016"), or before it with its counter ("1391 年 12 月 5 日"), or a
// piece of a date written with dashes: not the date that was said.
bool leaves_year_unread(const Dimension& value, const RuleSet& rules, std::string_view text, std::uint32_t start,
                        std::uint32_t end) {
    const TimeValue* t = value.get_if<TimeValue>();
    if (t == nullptr || !t->constraint) return false;
    // Most dates have no digit or dash right beside them: nothing to look at.
    const auto digit_near = [&] {
        for (std::uint32_t at = end; at < text.size() && at < end + 16; ++at) {
            if (text[at] >= '0' && text[at] <= '9') return true;
        }
        return end < text.size() && (text[end] == '-' || text[end] == '/');
    };
    const auto digit_ahead = [&] {
        std::uint32_t at = start;
        while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) --at;
        return at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9';
    };
    const bool before = start > 0 && (text[start - 1] == '-' || rules.has_year_before_cue() || digit_ahead());
    if (!before && !digit_near() && !rules.spoken_year_after(text, end)) return false;
    const StatedDateFields stated = stated_date_fields(*t->constraint);
    const Grain grain = t->constraint->grain();
    if (stated.year) return false;
    if ((stated.month || stated.day) && dash_joins_unread_part(text, start, end)) return true;
    if (stated.day && !stated.month && grain == Grain::Day && day_joins_unread_date(rules, text, start, end)) return true;
    // A day counted from now too, but for today: "der letzte Tag von 2019"
    // is no yesterday, "hoy 2018" is today.
    const bool other_day_from_now = produce::is_other_unit_from_now(*t);
    if (!(stated.month || grain < Grain::Day || stated.day || other_day_from_now)) return false;
    return rules.unread_year_after(text, end, stated.month, stated.day, grain == Grain::Year) ||
           rules.unread_year_before(text, start);
}

// A month said without its day, with a day's number right after it ("avril
// 22", "Gen ventidue") or right before it ("16. Nov.") that the rules did
// not read with it: the day was said, and the month, or the first of its
// weekdays, is not what was said. A number with a clock word or more digits
// after it ("avril 22h", "avril 2027") is no day.
// Where the unread day before the month starts goes to `said_from`, so that
// a clock time said before the whole date is found beside it.
bool month_leaves_day_unread(const Dimension& value, std::string_view text, std::uint32_t start, std::uint32_t end,
                             std::span<const std::uint32_t> number_starts, std::uint32_t& said_from) {
    said_from = start;
    const TimeValue* t = value.get_if<TimeValue>();
    if (t == nullptr || !t->constraint) return false;
    const auto digit = [&](std::uint32_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    const auto blank = [&](std::uint32_t i) { return i < text.size() && (text[i] == ' ' || text[i] == '\t'); };
    std::uint32_t at = end;
    while (blank(at)) ++at;
    bool day_after = false;
    if (at > end && digit(at)) {
        std::uint32_t after = at;
        int day = 0;
        while (digit(after) && after - at < 3) day = day * 10 + (text[after++] - '0');
        day_after = after - at <= 2 && !digit(after) && day >= 1 && day <= 31 &&
                    (after == text.size() || (!is_alphabetic(decode_at(text, after).cp) && text[after] != ':'));
    } else if (at > end && at < text.size() && std::ranges::binary_search(number_starts, at)) {
        day_after = is_alphabetic(decode_at(text, at).cp);
    }
    // A day's number ending at `e`: one or two digits, a dot or the letters
    // of an ordinal after them ("16.", "1ro", "2nd", "1º", "1ª").
    const auto day_ends_at = [&](std::uint32_t e, bool linked) {
        if (e > 0 && text[e - 1] == '.') {
            --e;
        } else if (e >= 2 && (text.substr(e - 2, 2) == "\u00BA" || text.substr(e - 2, 2) == "\u00AA")) {
            e -= 2;
        } else {
            static constexpr std::string_view kOrdinalEnds[] = {"ro", "do", "er", "st", "nd", "rd", "th", "o"};
            for (const std::string_view o : kOrdinalEnds) {
                // The last byte first: most places end in none of them.
                if (e > o.size() && text[e - 1] == o.back() && text.substr(e - o.size(), o.size()) == o &&
                    digit(e - o.size() - 1)) {
                    e -= static_cast<std::uint32_t>(o.size());
                    break;
                }
            }
        }
        std::uint32_t b = e;
        while (b > 0 && digit(b - 1) && e - b < 3) --b;
        said_from = b;
        if (!(b < e && e - b <= 2 && (b == 0 || !(digit(b - 1) || is_alphabetic(decode_at(text, b - 1).cp))))) {
            return false;
        }
        // With a word between, only a day of a month is one ("32 de outubro"
        // is a count of something of October).
        int day = 0;
        for (std::uint32_t i = b; i < e; ++i) day = day * 10 + (text[i] - '0');
        return linked ? day >= 1 && day <= 31 : true;
    };
    bool day_before = false;
    std::uint32_t before = start;
    while (before > 0 && blank(before - 1)) --before;
    if (before < start && before > 0) {
        day_before = day_ends_at(before, false);
        // Or with a word of two letters between ("1ro de Ene", "5 of May").
        std::uint32_t w = before;
        while (w > 0 && before - w < 3 && text[w - 1] >= 'a' && text[w - 1] <= 'z') --w;
        if (!day_before && before - w == 2 && w > 0 && blank(w - 1)) {
            std::uint32_t e = w;
            while (e > 0 && blank(e - 1)) --e;
            day_before = e > 0 && e < w && day_ends_at(e, true);
        }
    }
    if (!day_before) said_from = start;
    if (!day_after && !day_before) return false;
    const StatedDateFields stated = stated_date_fields(*t->constraint);
    return stated.month && !stated.day && (day_before || (stated.year == 0 && t->constraint->grain() >= Grain::Month));
}

// Whether a date written in digits starts at text[at]: digits, then "/",
// "-" or "." and a digit ("3/14/2025"), not a bare number ("de 9 a 11").
bool written_date_at(std::string_view text, std::uint32_t at) {
    const auto digit = [&](std::uint32_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    std::uint32_t i = at;
    while (digit(i) && i - at < 4) ++i;
    return i > at && i + 1 < text.size() && (text[i] == '/' || text[i] == '-' || text[i] == '.') && digit(i + 1);
}

// Whether a time is a span of days of a month that does not state the month
// ("entre el 4 y el 9"). A word after it is its month far more often than
// after a single day ("el día 20 de pagar" is no month).
bool spans_days_only(const TimeValue& t) {
    const auto* span = t.constraint ? constraint_as<SpanConstraint>(t.constraint.get()) : nullptr;
    if (span == nullptr) return false;
    const StatedDateFields start = stated_date_fields(*span->start);
    const StatedDateFields end = stated_date_fields(*span->end);
    return start.day && end.day && !start.month && !end.month && start.year == 0 && end.year == 0;
}

// Where a clock time written in digits ("19:30", "7 : 00") lies right
// after text[.., end), white space between at most; none when there is none.
std::optional<ByteRange> clock_digits_after(std::string_view text, std::uint32_t end) {
    const auto digit = [&](std::uint32_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    const auto spaces = [&](std::uint32_t at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        return at;
    };
    const std::uint32_t start = spaces(end);
    std::uint32_t at = start;
    if (!digit(at)) return std::nullopt;
    ++at;
    if (digit(at)) ++at;
    at = spaces(at);
    if (at < text.size() && text[at] == ':') {
        ++at;
    } else if (text.substr(at).starts_with("\uFF1A")) {
        at += 3;
    } else {
        return std::nullopt;
    }
    at = spaces(at);
    if (!digit(at) || !digit(at + 1) || digit(at + 2)) return std::nullopt;
    return ByteRange{start, at + 2};
}

// Whether a value is one day, neither a part of one nor more days.
bool names_one_day(const ResolvedValue& value) {
    const auto* t = value.get_if<resolved::Time>();
    if (t == nullptr || t->grain != Grain::Day) return false;
    const std::optional<DaySpan> days = day_span(value);
    return days && days->first == days->last;
}

// A weekday alone ("月曜日", "next monday" is no such), said right before or
// after one of `dates`, with white space, a comma or "、" between at most.
bool weekday_beside(std::span<const ByteRange> dates, std::string_view text, ByteRange weekday) {
    const auto only_separators = [&](std::uint32_t from, std::uint32_t to) {
        if (from > to || to - from > 8) return false;
        std::string_view gap = text.substr(from, to - from);
        while (!gap.empty()) {
            if (gap.front() == ' ' || gap.front() == ',' || gap.front() == '\t') {
                gap.remove_prefix(1);
            } else if (gap.starts_with("\u3001")) {
                gap.remove_prefix(3);
            } else {
                return false;
            }
        }
        return true;
    };
    return std::ranges::any_of(dates, [&](const ByteRange& d) {
        return only_separators(d.end, weekday.start) || only_separators(weekday.end, d.start);
    });
}

// The parts of the day and the clock times a parse found, to tell a time
// said beside the other kind that the rules did not read with it ("tonight
// at 3am" read as tonight and today's 3:00, "morgens von 5 bis 7" as the
// morning and 17-19): the part changes the clock time and the clock time
// narrows the part, so neither alone is what was said.
class PartsBesideClocks {
public:
    // Read anew for each parse, the lists keeping their room.
    void read(const Stash& stash) {
        for (auto* list : {&times_, &parts_, &clocks_, &meals_, &half_stated_}) list->clear();
        // Most parses hold no part of the day, or no clock time: the forms
        // tell, before the constraints are asked whether they can hold.
        bool part = false, clock = false;
        for (const ParsedNode& v : stash.values()) {
            const TimeValue* t = v.value.get_if<TimeValue>();
            if (t == nullptr) continue;
            const FormKind k = t->form.kind();
            part = part || k == FormKind::PartOfDay || k == FormKind::Meal;
            clock = clock || (!t->latent && (k == FormKind::TimeOfDay || t->from_to));
        }
        if (!part || !clock) return;
        times_.reserve(stash.size());
        for (const ParsedNode& v : stash.values()) {
            const TimeValue* t = v.value.get_if<TimeValue>();
            // A time that cannot hold joins nothing.
            if (t == nullptr || !t->can_hold()) continue;
            const ByteRange r = v.root_node->byte_range;
            times_.push_back(r);
            // A meal names its hours as a part of the day does ("all'ora
            // di pranzo alle 11" is lunch or 11:00, not both).
            if (t->form.kind() == FormKind::PartOfDay || t->form.kind() == FormKind::Meal) {
                parts_.push_back(r);
                if (t->form.kind() == FormKind::Meal) meals_.push_back(r);
            } else if (!t->latent && (t->form.kind() == FormKind::TimeOfDay || (t->from_to && recurs_daily(*t)))) {
                clocks_.push_back(r);
                // Noon, or an hour past twelve or with its a.m./p.m.: no
                // meal beside it moves it to the other half of the day.
                if (const auto* clock = t->form.get_if<forms::TimeOfDay>(); clock && !clock->value.is_12_clock) {
                    half_stated_.push_back(r);
                }
            }
        }
        // A clock time inside the name of a part ("midi" of "après-midi") is
        // none.
        std::erase_if(clocks_, [&](const ByteRange& c) {
            return std::ranges::any_of(parts_, [&](const ByteRange& p) { return c.start >= p.start && c.end <= p.end; });
        });
    }
    // Whether the parse holds both kinds at all: otherwise no range is said
    // apart.
    bool any() const { return !parts_.empty() && !clocks_.empty(); }
    // Whether the time read over `range` is a part of the day with a clock
    // time beside it, or a clock time with a time holding a part of the day
    // beside it, the other not read into it. `finer` says whether a reading
    // of the range is finer than a day: "Morgen" read as tomorrow is no part.
    bool said_apart(const RuleSet& rules, std::string_view text, ByteRange range, bool finer) const {
        if (!any()) return false;
        const auto inside = [&](const ByteRange& r, const ByteRange& in) { return r.start >= in.start && r.end <= in.end; };
        const auto holds = [&](const std::vector<ByteRange>& spans, const ByteRange& in) {
            return std::ranges::any_of(spans, [&](const ByteRange& r) { return inside(r, in); });
        };
        // A few bytes apart at most: a link is a short word.
        constexpr std::uint32_t kGap = 16;
        const auto beside = [&](const ByteRange& r) {
            return (r.end <= range.start && range.start - r.end <= kGap &&
                    rules.links_part_and_clock(text, r.end, range.start)) ||
                   (r.start >= range.end && r.start - range.end <= kGap &&
                    rules.links_part_and_clock(text, range.end, r.start));
        };
        const auto apart = [&](const ByteRange& u) { return u.end <= range.start || u.start >= range.end; };
        const bool part = holds(parts_, range);
        const bool clock = holds(clocks_, range);
        // A meal beside a clock time whose half of the day is stated: the
        // clock time is the moment, inside or outside the meal's hours.
        const auto only_meals = [&](const ByteRange& t) {
            return holds(meals_, t) && !std::ranges::any_of(parts_, [&](const ByteRange& p) {
                return inside(p, t) && !std::ranges::any_of(meals_, [&](const ByteRange& m) {
                    return m.start == p.start && m.end == p.end;
                });
            });
        };
        const bool half_stated = holds(half_stated_, range);
        if (part && !clock && finer) {
            const bool meal = only_meals(range);
            // Not a clock time that ends or starts a time holding a part of
            // its own.
            return std::ranges::any_of(clocks_, [&](const ByteRange& c) {
                if (meal && holds(half_stated_, c)) return false;
                return beside(c) && !std::ranges::any_of(times_, [&](const ByteRange& t) {
                    return inside(c, t) && apart(t) && holds(parts_, t);
                });
            });
        }
        if (clock && !part) {
            // Not a time beside it with a clock time of its own: another
            // moment ("el jueves a mediodía las 6 de la tarde del lunes"), nor
            // one whose part a longer time reads with a clock time ("de la
            // tarde del lunes" of "las 6 de la tarde del lunes").
            return std::ranges::any_of(times_, [&](const ByteRange& t) {
                if (half_stated && only_meals(t)) return false;
                return beside(t) && holds(parts_, t) && !holds(clocks_, t) &&
                       !std::ranges::any_of(times_, [&](const ByteRange& u) {
                           return inside(t, u) && apart(u) && holds(clocks_, u);
                       });
            });
        }
        return false;
    }

private:
    std::vector<ByteRange> times_;
    std::vector<ByteRange> parts_;
    std::vector<ByteRange> clocks_;
    std::vector<ByteRange> meals_;
    std::vector<ByteRange> half_stated_;
};

// The places where the ordinals of a parse end, each with where it starts.
// A word that ends a time begun before it ("quinta" of "das 8 às 10 na
// quinta") is that time's weekday, no ordinal left unread.
class OrdinalEnds {
public:
    explicit OrdinalEnds(const Stash& stash) {
        const auto* ordinals = stash.positions(static_cast<std::uint8_t>(DimensionKind::Ordinal));
        if (ordinals == nullptr || ordinals->empty()) return;
        ranges_.reserve(ordinals->size());
        for (const std::uint32_t pos : *ordinals) ranges_.push_back(stash.at(pos).root_node->byte_range);
        const auto* times = stash.positions(static_cast<std::uint8_t>(DimensionKind::Time));
        if (times == nullptr) return;
        std::erase_if(ranges_, [&](const ByteRange& r) {
            return std::ranges::any_of(*times, [&](std::uint32_t pos) {
                const ByteRange t = stash.at(pos).root_node->byte_range;
                return t.end == r.end && t.start < r.start;
            });
        });
    }
    // Whether an ordinal ends right before text[start, ..), white space
    // between, and starts before it.
    bool right_before(std::string_view text, std::uint32_t start) const {
        if (ranges_.empty()) return false;
        std::uint32_t edge = start;
        while (edge > 0 && (text[edge - 1] == ' ' || text[edge - 1] == '\t')) --edge;
        return std::ranges::any_of(ranges_, [&](const ByteRange& r) { return r.end == edge && r.start < edge; });
    }

private:
    std::vector<ByteRange> ranges_;
};

// A weekday or a week with an ordinal or a count right before it that the
// rules did not read with it ("the third Tuesday", "第 三 火曜日"): which one
// was meant is not known, and the next one is not what was said.
bool leaves_count_unread(const Dimension& value, const RuleSet& rules, const OrdinalEnds& ordinals,
                         const Stash& stash, std::string_view text, std::uint32_t start) {
    const TimeValue* t = value.get_if<TimeValue>();
    if (t == nullptr || !t->constraint) return false;
    if (!ordinals.right_before(text, start) && !rules.counted_before(text, start)) return false;
    if (t->form.kind() == FormKind::DayOfWeek || t->constraint->grain() == Grain::Week ||
        without_weekdays(t->constraint) != t->constraint) {
        return true;
    }
    // Also a time that starts with such a weekday or week and spans more
    // ("the third Tuesday evening", "第 三 火曜日 の 夜"), whose value no
    // longer shows the weekday; a date with its day stands ("2nd Monday
    // July 11th" is July 11th after a 2nd).
    if (fixes_day_of_month(*t->constraint)) return false;
    return std::ranges::any_of(stash.values(), [&](const ParsedNode& v) {
        const TimeValue* w = v.value.get_if<TimeValue>();
        return w != nullptr && w->constraint && v.root_node->byte_range.start == start &&
               (w->form.kind() == FormKind::DayOfWeek || w->constraint->grain() == Grain::Week);
    });
}

// A time that states a year outside the years a parse resolves ("1391년
// 12월 5일"): no piece of it is the date that was said.
bool states_year_outside(const Dimension& value, const TimeContext& context) {
    const TimeValue* t = value.get_if<TimeValue>();
    if (t == nullptr || !t->constraint) return false;
    const std::int64_t year = stated_date_fields(*t->constraint).year;
    return year > 0 && (year < context.min.start.local().year || year > context.max.start.local().year);
}

// The spans of the sentence that are amounts and temperatures said with
// their unit, and where the currency symbols written before digits end: the
// digits of "$5.00", "35 °C" or "2 $" are no date and no clock time.
class Amounts {
public:
    // Read anew for each parse, the lists keeping their room.
    void read(const Stash& stash, std::string_view text) {
        spans_.clear();
        symbol_ends_.clear();
        for (const ParsedNode& v : stash.values()) {
            const ByteRange r = v.root_node->byte_range;
            switch (v.value.kind()) {
            case DimensionKind::AmountOfMoney: spans_.push_back(r); break;
            case DimensionKind::Temperature:
                if (!v.value.get_if<TemperatureReading>()->latent) spans_.push_back(r);
                break;
            case DimensionKind::MoneyUnit:
                if (r.size() > 0 && !is_alphabetic(decode_at(text, r.start).cp)) {
                    symbol_ends_.push_back(r.end);
                }
                break;
            default: break;
            }
        }
    }

    // Whether a time over `r` takes digits of an amount: it starts right
    // after a currency symbol, or holds the start of an amount without
    // holding the amount.
    bool claims_amount_digits(ByteRange r) const {
        if (std::ranges::find(symbol_ends_, r.start) != symbol_ends_.end()) return true;
        for (const ByteRange a : spans_) {
            const bool overlaps = a.start < r.end && r.start < a.end;
            const bool holds = r.start <= a.start && a.end <= r.end;
            const bool inside = a.start <= r.start && r.end <= a.end;
            if (overlaps && !holds && !inside) return true;
        }
        return false;
    }

private:
    std::vector<ByteRange> spans_;
    std::vector<std::uint32_t> symbol_ends_;
};

// The clock times among the candidates, and the spans said from one time to
// another (their values' from_to), by start. A day said between two of them
// could belong to either: it is read with the one before it ("dalle 9 alle
// 11 lunedì dalle 14 alle 16 martedì" is Monday's and Tuesday's spans, not a
// bare span, Monday's afternoon and a bare Tuesday), unless that one has a
// day of its own ("lunedì à 9 heures mardi à 10 heures"): then it is the
// next one's. The reading of the day with the other time is not reported.
class SpansSaidFromTo {
public:
    SpansSaidFromTo(const Stash& stash, std::string_view text) : text_(text) {
        const auto* times = stash.positions(static_cast<std::uint8_t>(DimensionKind::Time));
        if (times == nullptr) return;
        timed_.reserve(times->size());
        for (const std::uint32_t pos : *times) {
            const ParsedNode& v = stash.at(pos);
            const TimeValue* t = v.value.get_if<TimeValue>();
            if (t == nullptr || t->latent) continue;
            if (!t->from_to && !(t->constraint && t->constraint->grain() > Grain::Day)) continue;
            timed_.push_back(v.root_node->byte_range);
            // A part of the day is no clock time: "domenica pomeriggio" is the
            // day's afternoon, whatever is said before it.
            if (recurs_daily(*t) && (t->from_to || t->form.kind() == FormKind::TimeOfDay)) {
                clocks_.push_back(v.root_node->byte_range);
            }
        }
        // With fewer than two clock times no day lies between two: nothing
        // is asked of the lists.
        if (clocks_.size() < 2) {
            timed_.clear();
            clocks_.clear();
            return;
        }
        for (auto* list : {&timed_, &clocks_}) {
            std::ranges::sort(*list, less);
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
    }

    // Whether the time over `x` reads a day said between two clock times
    // with the one it does not belong to.
    bool takes_anothers_day(ByteRange x) const {
        if (clocks_.size() < 2 || !has(timed_, x)) return false;
        for (const ByteRange& q : timed_) {
            if (q.start >= x.end) break;
            // x = day + clock time, q = clock time + the same day.
            if (q.start < x.start && q.end > x.start && q.end < x.end) {
                const std::uint32_t after = blanks_on(q.end, x.end);
                if (after > q.end && has(clocks_, ByteRange{after, x.end}) &&
                    clock_without_own_day(q.start, x.start, 0)) {
                    return true;
                }
            }
            // x = clock time + day, q = the same day + clock time.
            if (q.start > x.start && q.start < x.end && q.end > x.end) {
                const std::uint32_t after = blanks_on(x.end, q.end);
                if (after > x.end && has(clocks_, ByteRange{after, q.end}) && clock_before(x.start, q.start) &&
                    !clock_without_own_day(x.start, q.start, 0)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    // An object, not a function: the sorts and searches call it in line.
    static constexpr auto less = [](const ByteRange& a, const ByteRange& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    };
    static bool has(const std::vector<ByteRange>& list, ByteRange r) {
        return std::ranges::binary_search(list, r, less);
    }
    std::uint32_t blanks_on(std::uint32_t at, std::uint32_t limit) const {
        while (at < limit && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == ',')) ++at;
        return at;
    }
    // Whether a clock time of no day starts at `start` and ends before
    // `limit`, the day's words (and its preposition) after it.
    bool clock_before(std::uint32_t start, std::uint32_t limit) const {
        return std::ranges::any_of(clocks_, [&](const ByteRange& p) { return p.start == start && p.end < limit; });
    }
    // Whether such a clock time has no day said right before it that is its
    // own.
    bool clock_without_own_day(std::uint32_t start, std::uint32_t limit, int depth) const {
        for (const ByteRange& p : clocks_) {
            if (p.start > start) break;
            if (p.start != start || p.end >= limit) continue;
            if (!has_own_day(p, depth)) return true;
        }
        return false;
    }
    // Whether a day said right before the clock time `p` is its own: a time
    // of the day and `p` was read, and that day is not the clock time's
    // before it.
    bool has_own_day(ByteRange p, int depth) const {
        if (depth > 8) return false;
        for (const ByteRange& w : timed_) {
            if (w.start >= p.start) break;
            if (w.end != p.end) continue;
            bool day_is_earlier_clocks = false;
            for (const ByteRange& q : timed_) {
                if (q.start >= w.start) break;
                if (q.end <= w.start || q.end >= p.start) continue;
                if (clock_without_own_day(q.start, w.start + 1, depth + 1)) {
                    day_is_earlier_clocks = true;
                    break;
                }
            }
            if (!day_is_earlier_clocks) return true;
        }
        return false;
    }

    std::string_view text_;
    // The times that hold a clock time or are said from one time to another,
    // and those of them that name no day.
    std::vector<ByteRange> timed_;
    std::vector<ByteRange> clocks_;
};

// Where a day said by its number lies beside a month's or a weekday's name
// that no reported time reads with it, so that the date was said and not
// read: the number glued to the name by brackets, a slash, a dash or a dot
// ("Mar/14(Wed)", "(dec-18)", "Wed.14.Mar"), or, where `after_clocks`
// holds the end of a time of the clock reported without its date, a number
// after it (a comma and blanks between at most) with a month's name after
// the number, a linking word between at most, that no reported time reads
// with the number ("9pm, 3 of Xyz", "las 9, tres de Xyz"). A name is a word
// the rules read as a month or a weekday, or, after such a time, a short
// word they read as nothing, written as a shortened month's name is: with a
// capital or a dot ("Xyz", "jan."). With no such time before it, a number
// in digits before a short word with both, inside a sentence, is one too
// ("Mi., 14. Mrz. um 12 Uhr").
// A glued date spans its words from blank to blank, so that a clock time
// glued to it is inside it; the other from the number to the name.
class UnreadDaySpots {
public:
    UnreadDaySpots(const Stash& stash, const RuleSet& rules, const MappedText& text,
                   std::span<const ReportedFacts> facts, std::span<const std::uint32_t> after_clocks,
                   std::span<const ByteRange> days_without_month)
        : stash_(stash), rules_(rules), mapped_(text), text_(text.text()), facts_(facts) {
        for (std::uint32_t at = 0; at < text_.size(); ++at) {
            if (!digit(at) || (at > 0 && (digit(at - 1) || letter_before(at)))) continue;
            std::uint32_t e = at;
            while (digit(e)) ++e;
            if (e - at > 2 || day_value(at, e) < 1 || day_value(at, e) > 31 ||
                (e < text_.size() && text_[e] == ':') || (at > 0 && text_[at - 1] == ':')) {
                at = e;
                continue;
            }
            if (!letter(e)) glued_beside(ByteRange{at, e});
            const std::uint32_t mark = ordinal_mark_end(e);
            // A day written as an ordinal with more than a dot ("1.º",
            // "3rd") is a day of whatever month is said after it.
            const bool ordinal = mark > e + 1 || (mark > e && text_[e] != '.');
            counted_from(at, day_number_end(at), ordinal ? Before::AnythingOrdinal : Before::Anything);
            if (mark > e) after_a_weekday(ByteRange{at, mark});
            at = e;
        }
        for (const std::uint32_t end : after_clocks) counted_after(end);
        // A day read without its month, the month said after it ("alle 21,
        // il 3 di Xyz" read as the 3rd at 21:00): the whole time is a piece.
        for (const ByteRange& d : days_without_month) counted_from(d.start, d.end, Before::TimeOfTheDay);
    }
    const std::vector<ByteRange>& glued() const noexcept { return glued_; }
    const std::vector<ByteRange>& counted() const noexcept { return counted_; }

private:
    bool digit(std::uint32_t at) const { return at < text_.size() && text_[at] >= '0' && text_[at] <= '9'; }
    bool letter(std::uint32_t at) const { return at < text_.size() && is_alphabetic(decode_at(text_, at).cp); }
    bool blank(std::uint32_t at) const { return at < text_.size() && (text_[at] == ' ' || text_[at] == '\t'); }
    // Whether the character that ends at `at` is a letter.
    bool letter_before(std::uint32_t at) const {
        if (at == 0 || at > text_.size()) return false;
        std::uint32_t from = at - 1;
        while (from > 0 && !vokra::common::is_utf8_boundary(text_, from)) --from;
        return letter(from);
    }
    static bool glue(char c) { return c == '/' || c == '-' || c == '.' || c == '(' || c == ')' || c == '[' || c == ']'; }
    int day_value(std::uint32_t from, std::uint32_t to) const {
        int v = 0;
        for (std::uint32_t i = from; i < to; ++i) v = v * 10 + (text_[i] - '0');
        return v;
    }
    // The names read in the parse, found once asked for.
    const std::vector<ByteRange>& names() {
        if (names_) return *names_;
        names_.emplace();
        for (const ParsedNode& v : stash_.values()) {
            const TimeValue* t = v.value.get_if<TimeValue>();
            if (t == nullptr) continue;
            const FormKind k = t->form.kind();
            if (k != FormKind::Month && k != FormKind::DayOfWeek) continue;
            const ByteRange r = v.root_node->byte_range;
            if (r.start < r.end && text_.substr(r.start, r.size()).find_first_of(" \t") == std::string_view::npos) {
                names_->push_back(r);
            }
        }
        return *names_;
    }
    bool read_together(const ByteRange& a, const ByteRange& b) const {
        const std::uint32_t from = std::min(a.start, b.start), to = std::max(a.end, b.end);
        return std::ranges::any_of(facts_, [&](const ReportedFacts& f) {
            return f.time && f.range.start <= from && to <= f.range.end;
        });
    }
    bool read_as_date(const ByteRange& a) const {
        return std::ranges::any_of(facts_, [&](const ReportedFacts& f) {
            return f.time && f.has_month && f.range.start <= a.start && a.end <= f.range.end;
        });
    }
    void glued_beside(const ByteRange day) {
        std::uint32_t after = day.end;
        while (after < text_.size() && after - day.end < 3 && glue(text_[after])) ++after;
        std::uint32_t before = day.start;
        while (before > 0 && day.start - before < 3 && glue(text_[before - 1])) --before;
        if (!(after > day.end && letter(after)) && !(before < day.start && letter_before(before))) return;
        for (const ByteRange& name : names()) {
            const bool glued = (after > day.end && name.start == after) || (before < day.start && name.end == before);
            if (!glued || read_together(day, name)) continue;
            // A date read with its month is what was said, and a weekday
            // glued to it is left to the date; a month glued to a day read
            // with another is not.
            if (!stash_month_at(name) && read_as_date(day)) continue;
            std::uint32_t from = std::min(day.start, name.start), to = std::max(day.end, name.end);
            while (from > 0 && !blank(from - 1) && text_[from - 1] != ',') --from;
            while (to < text_.size() && !blank(to) && text_[to] != ',') ++to;
            glued_.push_back(ByteRange{from, to});
            return;
        }
    }
    // The end of the mark that makes the digits ending at `e` an ordinal
    // ("23.", "23rd", "1er", "2e", "3ro", "23º", "23°"), `e` if none.
    std::uint32_t ordinal_mark_end(std::uint32_t e) const {
        static constexpr std::string_view kMarks[] = {
            ".\u00BA", ".\u00AA", ".", "\u00B0", "\u00BA", "\u00AA", "st", "nd", "rd", "th", "er", "re", "ro", "do", "to", "mo", "vo", "no", "e", "o", "a"};
        if (e >= text_.size()) return e;
        for (const std::string_view m : kMarks) {
            // The first byte first: most days are followed by none of them.
            if (text_[e] != m[0] || !text_.substr(e).starts_with(m)) continue;
            const auto end = static_cast<std::uint32_t>(e + m.size());
            if (!letter(end) && !digit(end)) return end;
        }
        return e;
    }
    // A day written as an ordinal right after a weekday's name, white space
    // or a comma between ("Freitag, 23.", "viernes 23º"), where no time
    // reads the two: the weekday names that date, which the rules did not
    // read.
    void after_a_weekday(const ByteRange day) {
        std::uint32_t back = day.start;
        while (back > 0 && day.start - back < 3 && (blank(back - 1) || text_[back - 1] == ',')) --back;
        if (back == day.start || !letter_before(back) || read_as_date(day)) return;
        for (const ByteRange& name : names()) {
            if (name.end != back || stash_month_at(name) || read_together(day, name)) continue;
            counted_.push_back(ByteRange{name.start, day.end});
            return;
        }
    }
    bool stash_month_at(const ByteRange& name) const {
        return std::ranges::any_of(stash_.values(), [&](const ParsedNode& v) {
            const TimeValue* t = v.value.get_if<TimeValue>();
            return t != nullptr && t->form.kind() == FormKind::Month && v.root_node->byte_range.start == name.start &&
                   v.root_node->byte_range.end == name.end;
        });
    }
    std::uint32_t skip_blanks(std::uint32_t at) const {
        while (blank(at)) ++at;
        return at;
    }
    // The end of a day's number starting at `at`: digits 1 to 31, or a
    // number or an ordinal of the parse said in words; `at` if none.
    std::uint32_t day_number_end(std::uint32_t at) const {
        if (digit(at)) {
            std::uint32_t e = at;
            while (digit(e)) ++e;
            if (e - at > 2 || day_value(at, e) < 1 || day_value(at, e) > 31) return at;
            if (e < text_.size() && text_[e] == '.') ++e;
            while (letter(e) && e - at < 5) e += decode_at(text_, e).len;  // "1st", "1er", "1º"
            return letter(e) ? at : e;
        }
        std::uint32_t best = at;
        for (const ParsedNode& v : stash_.values()) {
            const ByteRange r = v.root_node->byte_range;
            if (r.start != at || r.end <= best || letter(r.end)) continue;
            std::int64_t n = 0;
            if (const IntegerValue* i = v.value.integer()) {
                n = i->value;
            } else if (const OrdinalNumber* o = v.value.get_if<OrdinalNumber>()) {
                n = o->value;
            }
            if (n >= 1 && n <= 31) best = r.end;
        }
        return best;
    }
    // Whether the sentence has a capital at `at` and no capital after it:
    // the text read is lower-cased, the capital is the sentence's.
    bool capital_at(std::uint32_t at) const {
        const std::string& said = mapped_.original();
        const std::uint32_t first = mapped_.original_start(at);
        if (first >= said.size() || said[first] < 'A' || said[first] > 'Z') return false;
        const std::uint32_t second = mapped_.original_start(at + 1);
        return second >= said.size() || !(said[second] >= 'A' && said[second] <= 'Z');
    }
    // Whether a short word the parse reads as nothing starts at `at`,
    // written as a shortened month's name is: three or four letters, with
    // a capital or a dot after them; its letters end at `end`.
    bool unread_short_name(std::uint32_t at, std::uint32_t& end) const {
        end = at;
        while (end < text_.size() && ((text_[end] | 0x20) >= 'a' && (text_[end] | 0x20) <= 'z')) ++end;
        if (end - at < 3 || end - at > 4 || letter(end) || digit(end)) return false;
        const bool dotted = end < text_.size() && text_[end] == '.';
        if (!capital_at(at) && !dotted) return false;
        return std::ranges::none_of(stash_.values(),
                                    [&](const ParsedNode& v) { return v.root_node->byte_range.start == at; });
    }
    void counted_after(std::uint32_t clock_end) {
        std::uint32_t at = skip_blanks(clock_end);
        if (at < text_.size() && text_[at] == ',') at = skip_blanks(at + 1);
        if (at == clock_end) return;
        // A word that names a day by its number may come first ("alle 21,
        // il 3 Xyz").
        if (const std::uint32_t word = rules_.day_number_word_end(text_, at); word > at && blank(word)) {
            at = skip_blanks(word);
        }
        counted_from(at, day_number_end(at), Before::Clock);
    }
    // What comes before a day's number that a month's name may follow.
    enum class Before : std::uint8_t {
        // A clock time of no date and a comma ("9pm, 3 Xyz").
        Clock,
        // The rest of a time that read the day without its month ("alle
        // 21, il 3 de Xyz").
        TimeOfTheDay,
        // Anything: the number is in digits, or written as an ordinal.
        Anything,
        AnythingOrdinal,
    };
    // A day's number over text[at, day_end) with a month's name after it,
    // a linking word between at most. After a clock time the name is one
    // the rules read, or a short one they do not with a capital or a dot;
    // after a time that read the day alone, a short one also needs the
    // linking word or its dot (a capital alone may start a name: "on the
    // 3rd Bob comes"). After anything else it is only a short one with its
    // capital and a dot that ends no sentence ("14. Mrz. um 12 Uhr"): a
    // name the rules read with a number beside it may be another value's
    // ("$12 December 27"), unless the number is written as an ordinal ("el
    // 1.º de julio").
    void counted_from(std::uint32_t at, std::uint32_t day_end, Before before) {
        if (day_end == at) return;
        std::uint32_t name_at = skip_blanks(day_end);
        if (name_at == day_end || !letter(name_at)) return;
        bool linked = false;
        if (rules_.starts_with_year_link(text_, name_at)) {
            std::uint32_t e = name_at;
            while (letter(e)) e += decode_at(text_, e).len;
            const std::uint32_t next = skip_blanks(e);
            if (next == e) return;
            name_at = next;
            linked = true;
        }
        const ByteRange day{at, day_end};
        std::uint32_t name_end = name_at;
        if (before != Before::Anything) {
            for (const ByteRange& name : names()) {
                if (name.start == name_at && stash_month_at(name) && !read_together(day, name)) name_end = name.end;
            }
        }
        if (name_end == name_at) {
            if (!unread_short_name(name_at, name_end)) return;
            const bool dotted = name_end < text_.size() && text_[name_end] == '.';
            if (before == Before::TimeOfTheDay && !linked && !dotted) return;
            if (before == Before::Anything || before == Before::AnythingOrdinal) {
                // With its capital and its dot, and more of the sentence
                // after it.
                const std::uint32_t next = skip_blanks(name_end + 1);
                const bool ends = next > name_end + 1 && next < text_.size() && !capital_at(next);
                if (!dotted || !capital_at(name_at) || !ends) return;
                ++name_end;
            }
        }
        if (read_together(day, ByteRange{name_at, name_end})) return;
        counted_.push_back(ByteRange{at, name_end});
    }

    const Stash& stash_;
    const RuleSet& rules_;
    const MappedText& mapped_;
    std::string_view text_;
    std::span<const ReportedFacts> facts_;
    std::optional<std::vector<ByteRange>> names_;
    std::vector<ByteRange> glued_;
    std::vector<ByteRange> counted_;
};

// Each candidate's place (length, start, kind rank) and its index, which
// keeps the order of equal places the stable one.
struct Place {
    std::uint32_t length;
    std::uint32_t start;
    std::uint32_t rank;
    std::uint32_t index;
    bool same_span(const Place& o) const { return length == o.length && start == o.start; }
    bool operator<(const Place& o) const {
        return std::tie(length, start, rank, index) < std::tie(o.length, o.start, o.rank, o.index);
    }
};

// The lists the selection of a sentence fills, kept by the thread (see
// ThreadKept) with the room they had from one sentence to the next.
struct SelectionLists {
    // The readings of the requested kinds, in stash order.
    std::vector<Candidate> kept;
    // Their places, sorted: groups of one range are tried from the last.
    std::vector<Place> places;
    // Their ranges, which the pieces of the sentence are made of.
    std::vector<ByteRange> ranges;
    // The time-walk steps left to each piece.
    std::vector<std::uint64_t> steps_left;
    // The readings of the range being tried.
    std::vector<Candidate*> group;
    // The ranges reported, by end.
    std::vector<ByteRange> taken;
    // Read (and cleared) when first asked for: the quantities of the parse,
    // its parts of the day and clock times, its amounts.
    QuantitySpans quantities;
    PartsBesideClocks parts_and_clocks;
    Amounts amounts;
    // What the rules would make of a value and a word beside it.
    std::vector<Dimension> readings;
    // The pieces of the sentence the candidates' ranges make.
    SentencePieces pieces;
    // The dates reported with their day and month, and the times said wrong
    // and not reported ("二〇〇九 年 十月 十二 日" with an unread year): a
    // weekday said with one is no day of its own. A day's number without its
    // month is left to the weekday beside it (drop_times_read_apart): where
    // they disagree neither is what was meant.
    std::vector<ByteRange> dates_said;
    // Beside each value reported, in the same order.
    std::vector<ReportedFacts> out_facts;
    // Where the durations start and end, and where the numbers start,
    // each sorted, each offset once.
    std::vector<std::uint32_t> duration_starts;
    std::vector<std::uint32_t> duration_ends;
    std::vector<std::uint32_t> number_starts;
    // The set of offsets those lists are sorted through (sort_offsets).
    std::vector<std::uint64_t> offset_bits;
    // The dates not reported because a day's number beside them was not read.
    std::vector<ByteRange> dates_unread;
    // The spans whose first end was not reported because the rules did not
    // build them: a time after their joiner is no moment meant either.
    std::vector<RuleSet::UnbuiltSpan> spans_unbuilt;
    // The dates said with a weekday after them that they do not fall on.
    std::vector<ByteRange> weekdays_refused;
    // The units counted from now the parse found, reported or not ("this
    // week" of "two hours later this week", which "later" touches): a day or
    // longer; now itself is where an offset from now counts from ("in two
    // weeks from now").
    std::vector<ByteRange> units_from_now;
    // Where the times that bound nothing ("a las 9", not "hasta las 9")
    // start: a word that starts one is no joiner of a span.
    std::vector<std::uint32_t> bare_time_starts;
    // Where the dates said with their day and month start, and end: a time
    // finer than a day that ends inside one ("lunedì a 3" of "da lunedì a 3
    // novembre", "lunes a 3" of "lunes a 3 de noviembre") reads the day's
    // number as an hour.
    std::vector<ByteRange> month_days;
    // Where the units said by their word start ("año" of "del año", "mois"
    // of "du mois"), with their grain: the last or the next unit counted from
    // now said of one ("el último mes del año", "la semaine dernière du
    // mois") was meant as the last unit of that one, which no rule read: the
    // previous month is not what was said.
    std::vector<std::pair<std::uint32_t, Grain>> unit_words;
    // The offsets from now said with a word before their duration ("dans 2
    // heures", "tra due ore", "in 2 hours"): a time that starts with that
    // duration and goes on past the offset ("2 heures la semaine
    // prochaine", "due ore domani") reads the count of hours as a clock
    // time, which the word before it says it is not.
    std::vector<ByteRange> offsets_from_now;

    // Every list, once: what is cleared is what the selection binds.
    auto lists() {
        return std::tie(kept, places, ranges, steps_left, group, taken, dates_said, out_facts, duration_starts,
                        duration_ends, number_starts, offset_bits, dates_unread, spans_unbuilt, weekdays_refused,
                        units_from_now, bare_time_starts, month_days, unit_words, offsets_from_now);
    }
    // Cleared for the next sentence; the room an unusually long text needed
    // is not kept for the rest of the thread's life.
    void release() {
        if (kept.capacity() > kKeptCandidates) {
            *this = SelectionLists{};
            return;
        }
        std::apply([](auto&... list) { (list.clear(), ...); }, lists());
    }
    static constexpr std::size_t kKeptCandidates = 4096;
};

constexpr std::size_t kUsualMatches = 4;

}  // namespace

std::vector<ParserMatch> select_matches(const SentenceParse& parse, const GrammarParser& parser,
                                        const TimeContext& context, std::span<const OutputKind> kinds) {
    std::vector<ParserMatch> out;
    if (kinds.empty()) return out;
    // The candidates are tried in the reverse of candidate_order, as
    // ranked_candidates sorts them. Its first keys (length, start) put the
    // readings of one span together, and only inside such a group do kind
    // ranks, scores and trees order them: a group whose range overlaps one
    // already reported is passed over without measuring, scoring or
    // checking the boundaries of its range.
    ThreadKept<SelectionLists> thread_lists;
    auto [kept, places, ranges, steps_left, group, taken_ranges, dates_said, out_facts, duration_starts,
          duration_ends, number_starts, offset_bits, dates_unread, spans_unbuilt, weekdays_refused, units_from_now,
          bare_time_starts, month_days, unit_words, offsets_from_now] = thread_lists->lists();
    kept.reserve(parse.stash.size());
    places.reserve(parse.stash.size());
    const std::string& text = parse.text.text();
    const RuleSet& rules = parser.rule_set;
    const KindRanks ranks(kinds);
    for (const ParsedNode& value : parse.stash.values()) {
        const auto rank = ranks.of(value.value);
        if (!rank) continue;
        Candidate c;
        c.node = &value;
        c.byte_range = value.root_node->byte_range;
        c.kind_rank = *rank;
        places.push_back(Place{c.byte_range.size(), c.byte_range.start, c.kind_rank,
                               static_cast<std::uint32_t>(kept.size())});
        kept.push_back(c);
    }
    std::sort(places.begin(), places.end());
    ranges.resize(kept.size());
    std::ranges::transform(kept, ranges.begin(), &Candidate::byte_range);
    SentencePieces& pieces = thread_lists->pieces;
    sentence_pieces(ranges, pieces);
    steps_left.assign(pieces.count, kPieceWalkSteps);

    // Counted for each of the few matches reported, not tabled for the sentence.
    const auto chars_before = [&](std::uint32_t offset) {
        return static_cast<std::uint32_t>(vokra::common::utf8_chars_before(parse.text.original(), offset));
    };
    TreeScorer scorer(parser.model);
    TakenRanges taken(taken_ranges);
    const LoneWords lone(parse.stash, rules, text);
    const OrdinalEnds ordinals(parse.stash);
    const SpansSaidFromTo from_to_spans(parse.stash, text);
    Amounts& amounts = thread_lists->amounts;
    bool amounts_read = false;
    QuantitySpans& quantities = thread_lists->quantities;
    bool quantities_read = false;
    const auto spans_of_quantities = [&]() -> const QuantitySpans& {
        if (!quantities_read) read_quantity_spans(parse.stash, text, quantities);
        quantities_read = true;
        return quantities;
    };
    std::vector<Dimension>& readings = thread_lists->readings;
    PartsBesideClocks& parts_and_clocks = thread_lists->parts_and_clocks;
    bool parts_and_clocks_read = false;
    // Sized once from the stash's count of each kind: grown a value at a
    // time, each list would be allocated again and again for every sentence.
    const auto count_of = [&](DimensionKind kind) {
        const auto* at = parse.stash.positions(static_cast<std::uint8_t>(kind));
        return at == nullptr ? std::size_t{0} : at->size();
    };
    bare_time_starts.reserve(count_of(DimensionKind::Time));
    number_starts.reserve(count_of(DimensionKind::Number));
    duration_starts.reserve(count_of(DimensionKind::Duration));
    duration_ends.reserve(count_of(DimensionKind::Duration));
    for (const ParsedNode& v : parse.stash.values()) {
        if (v.value.kind() == DimensionKind::Time) {
            const TimeValue& t = *v.value.get_if<TimeValue>();
            if (!t.direction) bare_time_starts.push_back(v.root_node->byte_range.start);
            if (!t.latent && produce::is_unit_from_now(t) && t.constraint->grain() <= Grain::Day) {
                units_from_now.push_back(v.root_node->byte_range);
            }
            const ByteRange r = v.root_node->byte_range;
            if (!t.latent && (t.form.kind() == FormKind::MonthDay || t.form.kind() == FormKind::YearMonthDay) &&
                r.start < text.size() && text[r.start] >= '0' && text[r.start] <= '9') {
                month_days.push_back(r);
            }
        }
        if (const CycleValue* cycle = v.value.get_if<CycleValue>()) {
            unit_words.emplace_back(v.root_node->byte_range.start, cycle->grain);
        }
        if (v.value.kind() == DimensionKind::Number) number_starts.push_back(v.root_node->byte_range.start);
        if (v.value.kind() != DimensionKind::Duration) continue;
        duration_starts.push_back(v.root_node->byte_range.start);
        duration_ends.push_back(v.root_node->byte_range.end);
    }
    for (auto* offsets : {&bare_time_starts, &duration_starts, &duration_ends, &number_starts}) {
        sort_offsets(*offsets, offset_bits);
    }
    for (const ParsedNode& v : parse.stash.values()) {
        const TimeValue* t = v.value.get_if<TimeValue>();
        if (t == nullptr || t->latent) continue;
        const ByteRange r = v.root_node->byte_range;
        if (!std::ranges::binary_search(duration_ends, r.end) || std::ranges::binary_search(duration_starts, r.start)) {
            continue;
        }
        if (produce::is_shifted_from_now(*t) || produce::is_unit_from_now(*t)) offsets_from_now.push_back(r);
    }
    const auto said_of_a_longer_unit = [&](const Dimension& value, const ByteRange& r) {
        const TimeValue* t = value.get_if<TimeValue>();
        if (unit_words.empty() || t == nullptr || !produce::is_other_unit_from_now(*t)) return false;
        // One or two short linking words between ("del", "du", "de la",
        // "of"), the last one maybe glued by an apostrophe ("dell'anno").
        const Grain grain = t->constraint->grain();
        std::uint32_t at = r.end;
        for (int words = 0; words < 2; ++words) {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
            const std::uint32_t word = at;
            while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\'' && at - word <= 5) ++at;
            if (at == word || at == text.size()) return false;
            if (text[at] == '\'') {
                ++at;
            } else if (text[at] == ' ' || text[at] == '\t') {
                while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
            } else {
                return false;
            }
            if (std::ranges::any_of(unit_words, [&](const auto& u) { return u.first == at && u.second < grain; })) {
                return true;
            }
        }
        return false;
    };
    const auto takes_a_dates_day = [&](const ByteRange& r) {
        return std::ranges::any_of(month_days, [&](const ByteRange& d) {
            return r.start < d.start && d.start < r.end && r.end < d.end;
        });
    };
    const auto takes_an_offsets_duration = [&](const ByteRange& r) {
        return std::ranges::binary_search(duration_starts, r.start) &&
               std::ranges::any_of(offsets_from_now, [&](const ByteRange& o) {
                   return o.start < r.start && r.start < o.end && o.end < r.end;
               });
    };
    for (auto group_end = places.end(); group_end != places.begin();) {
        auto group_begin = std::prev(group_end);
        while (group_begin != places.begin() && std::prev(group_begin)->same_span(*group_begin)) --group_begin;
        group.clear();
        for (auto p = group_begin; p != group_end; ++p) group.push_back(&kept[p->index]);
        group_end = group_begin;
        const ByteRange range = group.front()->byte_range;
        std::uint64_t& left = steps_left[pieces.piece_of[group_begin->index]];
        // A range that ends inside a word is passed over before it can
        // take the words of a shorter one ("12時半に昼" of "12 時 半 に
        // 昼休み").
        if (taken.overlaps(range) || !rules.value_range_is_reportable(text, range.start, range.end) ||
            !parse.on_word_edges(range) || lone.refuses(range)) {
            continue;
        }
        if (from_to_spans.takes_anothers_day(range)) continue;
        // A weekday said after a date that does not fall on it is not that
        // date's: no time made of the weekday and the end of the date
        // ("juin lundi" of "2 juin lundi") takes the date's words.
        if (std::ranges::any_of(weekdays_refused, [&](const ByteRange& r) {
                return r.start < range.start && range.end <= r.end;
            })) {
            std::erase_if(group, [](const Candidate* c) { return is_time(*c); });
            if (group.empty()) continue;
        }
        // Readings of one kind rank are told apart by score and tree.
        bool ranks_shared = false;
        for (std::size_t i = 1; i < group.size(); ++i) {
            ranks_shared = ranks_shared || group[i]->kind_rank == group[i - 1]->kind_rank;
        }
        // A time beside a word that changes it, which the rules did not read
        // with it, is not what was said: no reading of it, nor a time inside
        // it, is reported.
        const bool has_time = std::ranges::any_of(group, [](const Candidate* c) { return is_time(*c); });
        const auto words =
            has_time ? rules.time_changing_words_at(text, range.start, range.end) : RuleSet::TimeWords::None;
        if (words == RuleSet::TimeWords::Unread) {
            // A day so changed names no day for a clock time said with it
            // either ("20:00 sur samedi prochain d'après-midi").
            if (std::ranges::any_of(group, [](const Candidate* c) {
                    const TimeValue* t = c->node->value.get_if<TimeValue>();
                    return t != nullptr && !t->latent && t->constraint && t->constraint->grain() <= Grain::Day &&
                           t->constraint->grain() >= Grain::Week;
                })) {
                dates_unread.push_back(range);
            }
            taken.add(range);
            continue;
        }
        if (has_time && !month_days.empty() && takes_a_dates_day(range)) {
            std::erase_if(group, [](const Candidate* c) {
                const TimeValue* t = c->node->value.get_if<TimeValue>();
                return t != nullptr && t->constraint && t->constraint->grain() > Grain::Day;
            });
            if (group.empty()) continue;
        }
        if (has_time && !offsets_from_now.empty() && takes_an_offsets_duration(range)) {
            // An offset from another anchor that starts with the same
            // duration ("dos días a partir del lunes" of "dentro de dos
            // días a partir del lunes") counts it, as said.
            std::erase_if(group, [](const Candidate* c) {
                return is_time(*c) &&
                       constraint_as<ShiftConstraint>(c->node->value.get_if<TimeValue>()->constraint.get()) ==
                           nullptr;
            });
            if (group.empty()) continue;
        }
        if (has_time && !parts_and_clocks_read) {
            parts_and_clocks.read(parse.stash);
            parts_and_clocks_read = true;
        }
        if (has_time && parts_and_clocks.any() &&
            parts_and_clocks.said_apart(rules, text, range, std::ranges::any_of(group, [](const Candidate* c) {
                const TimeValue* t = c->node->value.get_if<TimeValue>();
                return t != nullptr && t->constraint && t->constraint->grain() > Grain::Day;
            }))) {
            std::erase_if(group, [](const Candidate* c) { return is_time(*c); });
            taken.add(range);
            if (group.empty()) continue;
        }
        // A clock time said with a day the rules did not read ("8pm on 15")
        // is no time of the reference day: its readings as a time are not
        // reported, nor a time inside it.
        const auto clock_only = [](const Candidate* c) {
            return is_time(*c) && recurs_daily(*c->node->value.get_if<TimeValue>());
        };
        const auto weekday_only = [](const Candidate* c) {
            return is_time(*c) && c->node->value.get_if<TimeValue>()->form.kind() == FormKind::DayOfWeek;
        };
        const auto has_month = [](const Candidate* c) {
            if (!is_time(*c)) return false;
            const FormKind k = c->node->value.get_if<TimeValue>()->form.kind();
            return k == FormKind::MonthDay || k == FormKind::YearMonthDay;
        };
        const auto dated = [&](const Candidate* c) {
            return has_month(c) ||
                   (is_time(*c) && c->node->value.get_if<TimeValue>()->form.kind() == FormKind::DayOfMonth);
        };
        // The neighbours first: they settle most groups without looking
        // into their values.
        if (has_time && RuleSet::digits_go_on(text, range.start, range.end)) {
            std::erase_if(group, [](const Candidate* c) { return is_time(*c); });
            taken.add(range);
            if (group.empty()) continue;
        }
        // A part of the day or a clock time right before a clock time in
        // digits that no time of the parse starts with ("夜 19:30" where the
        // rules read no such clock): it is not what was said.
        if (has_time && range.end < text.size()) {
            const auto clock = clock_digits_after(text, range.end);
            const auto read_as_time = [&](const ByteRange& digits) {
                return std::ranges::any_of(parse.stash.values(), [&](const ParsedNode& v) {
                    const ByteRange r = v.root_node->byte_range;
                    return v.value.kind() == DimensionKind::Time && r.start == digits.start && r.end >= digits.end;
                });
            };
            if (clock && !read_as_time(*clock)) {
                const auto finer_than_a_day = [](const Candidate* c) {
                    if (!is_time(*c)) return false;
                    const TimeValue& t = *c->node->value.get_if<TimeValue>();
                    return t.constraint && t.constraint->grain() > Grain::Day;
                };
                if (std::ranges::any_of(group, finer_than_a_day)) {
                    std::erase_if(group, [](const Candidate* c) { return is_time(*c); });
                    taken.add(range);
                    if (group.empty()) continue;
                }
            }
        }
        if (has_time && !dates_said.empty() && std::ranges::any_of(group, weekday_only) &&
            weekday_beside(dates_said, text, range)) {
            std::erase_if(group, weekday_only);
            taken.add(range);
            if (group.empty()) continue;
        }
        if (has_time && rules.beside_an_unread_day(text, range.start, range.end) &&
            std::ranges::any_of(group, clock_only)) {
            std::erase_if(group, clock_only);
            taken.add(range);
            if (group.empty()) continue;
        }
        // Nor is a weekday said with a date the rules did not read ("friday
        // 7-6", "monday, 12/05"): it is that date's, not the next such
        // weekday.
        if (has_time && std::ranges::any_of(group, weekday_only) &&
            (rules.beside_an_unread_day(text, range.start, range.end) || dash_date_after(text, range.end))) {
            std::erase_if(group, weekday_only);
            taken.add(range);
            if (group.empty()) continue;
        }
        // A time with a word right beside it that a rule reads with times and
        // that makes one that cannot occur, which no reading took with it
        // ("13:00 am" read as 13:00): it is not what was said, and nothing
        // inside it is reported.
        if (has_time && std::ranges::any_of(group, [&](const Candidate* c) {
                return made_impossible_by_a_word_beside(rules, text, *c->node, readings);
            })) {
            taken.add(range);
            continue;
        }
        // A quantity beside a sign, a word or another quantity that changes
        // its value, which the rules did not read with it, is not what was
        // said: it is not reported, nor a quantity inside it.
        // Its count reading (a number, an ordinal) is the one looked at where
        // it has one: the same digits read as a latent temperature join no
        // fraction.
        std::optional<DimensionKind> quantity_kind;
        for (const Candidate* c : group) {
            const DimensionKind k = c->node->value.kind();
            if (!is_quantity_kind(k)) continue;
            if (!quantity_kind || k == DimensionKind::Number ||
                (k == DimensionKind::Ordinal && quantity_kind != DimensionKind::Number)) {
                quantity_kind = k;
            }
        }
        if (quantity_kind) {
            if (rules.value_is_changed_beside(text, range.start, range.end, *quantity_kind, spans_of_quantities())) {
                // Nor another reading of the same words: "uno" of "uno
                // sobre 3" is no first of the month.
                taken.add(range);
                continue;
            }
        } else if (has_time && ends_in_a_letter(text, range) && rules.fraction_word_after(text, range.end)) {
            // A time that ends in a number word before a fraction word it
            // was not read with ("at three two fifths") is no 3:02.
            if (std::ranges::any_of(spans_of_quantities().by_end, [&](const QuantitySpans::Span& sp) {
                    return sp.end == range.end && sp.start >= range.start && sp.word &&
                           sp.kind == DimensionKind::Number;
                })) {
                taken.add(range);
                continue;
            }
        }
        if (ranks_shared) {
            for (Candidate* c : group) measure_candidate(*c, scorer);
            stable_sort_short(group.begin(), group.end(),
                              [](const Candidate* a, const Candidate* b) { return candidate_order(*a, *b); });
        }
        // Where the words around call it a time, a time is tried first (the
        // group is tried from its end); a latent one, a bare number that
        // could be an hour, not before the number itself.
        const bool has_number = std::ranges::any_of(
            group, [](const Candidate* c) { return c->node->value.kind() == DimensionKind::Number; });
        const auto called = [has_number](const Candidate* c) {
            return is_time(*c) && !(has_number && value_is_latent(c->node->value));
        };
        if (std::ranges::any_of(group, called) && !std::ranges::all_of(group, called) &&
            rules.calls_for_time(text, range.start, range.end)) {
            // The other readings are not tried: a time that cannot be
            // resolved ("1928년에", before the years a parse resolves) leaves
            // no duration of 1928 years behind it.
            std::erase_if(group, [&](const Candidate* c) { return !called(c); });
        }
        // An article, or a verb's particle that ends a sentence, is no value
        // of any kind: its other readings ("une" as one o'clock) are no
        // better, whether or not a number was asked for.
        if (((has_number || has_time) && rules.is_article(text, range.start, range.end)) ||
            rules.is_particle(text, range.start, range.end)) {
            continue;
        }
        // Nor is it the hour of a longer time ("trag es am 22. April
        // nachmittags ein" is no 13:00): the time without it is tried.
        if (has_time) {
            std::uint32_t last_word = range.end;
            while (last_word > range.start && text[last_word - 1] != ' ' && text[last_word - 1] != '\t') --last_word;
            if (last_word > range.start && rules.is_particle(text, last_word, range.end)) {
                std::erase_if(group, [](const Candidate* c) { return is_time(*c); });
                if (group.empty()) continue;
            }
        }
        // A number that counts the word after it ("c'est 8 euros", "sono le
        // 8 persone") ends no time, whichever kinds were asked for.
        const bool counts_a_thing = has_time && rules.counts_a_thing(text, range.end);
        // A time that was said wrong resolves to nothing, and no piece of it
        // is reported as if it were what was said: a date the calendar lacks
        // (29 February 2014), or a time with a word that changes it whose
        // combination has no occurrence.
        bool said_wrong = false;
        bool day_unread = false;
        // A span of days before a word the link joins it to, or a span of
        // hours before digits ("de las 8 a las 9 de 3/14/2025"): of a month
        // or a date the rules did not read.
        const std::optional<std::uint32_t> linked = has_time ? rules.month_link_after(text, range.end) : std::nullopt;
        const bool days_of_unread_month =
            linked && std::ranges::any_of(group, [&](const Candidate* c) {
                const TimeValue* t = c->node->value.get_if<TimeValue>();
                if (t == nullptr) return false;
                return written_date_at(text, *linked) ? t->from_to && t->constraint && t->constraint->grain() > Grain::Day
                              : spans_days_only(*t);
            });
        std::uint32_t day_from = range.start;
        bool reported = false;
        for (auto it = group.rbegin(); it != group.rend(); ++it) {
            Candidate& c = **it;
            // Nor a duration said as the end of a range of hours the rules
            // did not read ("4:00 au 7 heures").
            if (c.node->value.kind() == DimensionKind::Duration && rules.ends_unread_range(text, range.start)) {
                said_wrong = true;
                continue;
            }
            if (is_time(c)) {
                if (counts_a_thing || is_unconfirmed_year(c.node->value)) continue;
                // Its last number counts the measure said after it: the
                // measure stands, the time goes.
                if (range.end < text.size() && said_in_bare_numbers(text, range, words) &&
                    ends_inside_a_measure(spans_of_quantities(), text, range)) {
                    continue;
                }
                // Nor is a time whose last number, or whose measure it
                // counts from, is joined to the count of another ("le cinq
                // ou six minutes", "10~15분 뒤에").
                if (joins_a_counted_measure_at_an_end(rules, spans_of_quantities(), text, range)) {
                    said_wrong = true;
                    continue;
                }
                if (month_leaves_day_unread(c.node->value, text, range.start, range.end, number_starts, day_from)) {
                    said_wrong = true;
                    day_unread = true;
                    continue;
                }
                if (leaves_year_unread(c.node->value, rules, text, range.start, range.end) ||
                    rules.ends_unread_range(text, range.start) ||
                    // A bare number before the word stays a guess of an
                    // hour (latent), as a guess it may start the range.
                    (!value_is_latent(c.node->value) && rules.starts_unread_range(text, range.end)) ||
                    leaves_count_unread(c.node->value, rules, ordinals, parse.stash, text, range.start) ||
                    produce::joins_a_unit_from_now_to_a_longer_time(*c.node->value.get_if<TimeValue>()) ||
                    said_of_a_longer_unit(c.node->value, range) ||
                    dash_joins_unread_digits(text, range.start, range.end)) {
                    said_wrong = true;
                    continue;
                }
                const TimeValue& said = *c.node->value.get_if<TimeValue>();
                // The first end of a span whose second end the rules did not
                // read, or read apart ("de martes a ...", "de 4 du matin au
                // 6pm"): neither end is the moment meant. A span built whole
                // is no first end, and a word read as the start of the time
                // after it ("do domingo a tarde") joins no span.
                if (!said.from_to) {
                    if (const auto span = rules.opens_unbuilt_span(text, range.start, range.end, bare_time_starts,
                                                                       said.direction.has_value())) {
                        spans_unbuilt.push_back(*span);
                        // Nor is a clock time said with it that end's.
                        said_wrong = true;
                        day_unread = true;
                        continue;
                    }
                }
                // Days said without their month before a word that joins
                // them to one the rules did not read ("entre el 4 y el 9 de
                // ..."): days of that month, not of this one, nor hours; and
                // hours of that date, not of today.
                if (days_of_unread_month) {
                    said_wrong = true;
                    day_unread = true;
                    continue;
                }
                if (!amounts_read) {
                    amounts.read(parse.stash, text);
                    amounts_read = true;
                }
                if (amounts.claims_amount_digits(range)) continue;
            }
            ResolvedValue resolved = [&] {
                WalkBudget budget(left);
                ResolvedValue r = resolve_value(c.node->value.clone(), context);
                left -= budget.steps_used();
                return r;
            }();
            if (resolved.is_none()) {
                if (is_time(c) && puts_weekday_on_a_date(c.node->value)) weekdays_refused.push_back(range);
                said_wrong = said_wrong || (is_time(c) && words == RuleSet::TimeWords::Read) ||
                             puts_weekday_on_computed_day(c.node->value) ||
                             states_missing_date(c.node->value) || (is_time(c) && states_year_outside(c.node->value, context));
                continue;
            }
            reported = true;
            taken.add(range);
            if (const TimeValue* t = c.node->value.get_if<TimeValue>();
                t != nullptr && t->constraint && fixes_day_of_month(*t->constraint) &&
                stated_date_fields(*t->constraint).month) {
                dates_said.push_back(range);
            }
            if (!ranks_shared) measure_candidate(c, scorer);
            const ByteRange original = parse.original_range(*c.node->root_node);
            // Room for a sentence's few matches at once, not grown one by one.
            if (out.capacity() == 0) out.reserve(kUsualMatches);
            out.push_back(ParserMatch{std::move(resolved), original,
                                      ByteRange{chars_before(original.start), chars_before(original.end)},
                                      c.tree_height, c.tree_size, c.score, value_is_latent(c.node->value)});
            out_facts.push_back(ReportedFacts{
                .range = range,
                .clock_only = clock_only(&c),
                .guessed = value_is_latent(c.node->value) &&
                           !(is_time(c) && c.node->value.get_if<TimeValue>()->form.kind() == FormKind::PartOfDay),
                .counted = std::ranges::binary_search(duration_starts, range.start),
                .ends_counted = std::ranges::binary_search(duration_ends, range.end),
                .weekday_only = weekday_only(&c),
                .dated = dated(&c),
                .has_month = has_month(&c),
                .time = is_time(c),
                .day_without_month = [&] {
                    const TimeValue* t = c.node->value.get_if<TimeValue>();
                    return t != nullptr && t->constraint && fixes_day_of_month(*t->constraint) &&
                           !stated_date_fields(*t->constraint).month;
                }(),
                // Also a unit counted by a duration said with it ("in 3
                // days", "3 days ago").
                .shifted_from_now = is_time(c) && (produce::is_shifted_from_now(*c.node->value.get_if<TimeValue>()) ||
                                                   (produce::is_unit_from_now(*c.node->value.get_if<TimeValue>()) &&
                                                    (std::ranges::binary_search(duration_starts, range.start) ||
                                                     std::ranges::binary_search(duration_ends, range.end)))),
            });
            break;
        }
        if (said_wrong && !reported) {
            taken.add(range);
            dates_said.push_back(range);
        }
        if (day_unread && !reported) dates_unread.push_back(ByteRange{std::min(day_from, range.start), range.end});
    }
    // A date said with a day's number the rules left apart from its month's
    // or weekday's name: no time is read from a piece of it, and a weekday
    // or a clock time said with it is that date's.
    std::vector<ByteRange> dates_in_pieces;
    // A clock time, or a time of the clock on a day no date of which was
    // said ("ce soir à 21h"), not guessed. Now is no such time.
    const auto hour_of_no_date = [&](std::size_t i) {
        const ReportedFacts& f = out_facts[i];
        if (!f.time || f.guessed || f.dated) return false;
        if (f.clock_only) return true;
        const auto* t = out[i].value.get_if<resolved::Time>();
        return t != nullptr && (t->grain == Grain::Hour || t->grain == Grain::Minute);
    };
    {
        std::vector<std::uint32_t> clock_ends;
        std::vector<ByteRange> days_without_month;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (hour_of_no_date(i)) clock_ends.push_back(out_facts[i].range.end);
            if (out_facts[i].day_without_month) days_without_month.push_back(out_facts[i].range);
        }
        const UnreadDaySpots spots(parse.stash, rules, parse.text, out_facts, clock_ends, days_without_month);
        for (const auto* found : {&spots.glued(), &spots.counted()}) {
            dates_in_pieces.insert(dates_in_pieces.end(), found->begin(), found->end());
        }
        dates_unread.insert(dates_unread.end(), dates_in_pieces.begin(), dates_in_pieces.end());
    }
    // A clock time of no day right beside a date whose day the rules did not
    // read ("16. Nov. 2016 10:38") is that date's, not today's.
    if (!dates_unread.empty()) {
        remove_reported(out, out_facts, [&](std::size_t i) {
            const ByteRange a = out_facts[i].range;
            const auto near = [&](const ByteRange& d) {
                if (d.end <= a.start) return near_in_phrase(text.substr(d.end, a.start - d.end));
                if (a.end <= d.start) return near_in_phrase(text.substr(a.end, d.start - a.end));
                return false;
            };
            const bool beside =
                (out_facts[i].clock_only && !out_facts[i].guessed && std::ranges::any_of(dates_unread, near)) ||
                (hour_of_no_date(i) && std::ranges::any_of(dates_in_pieces, near));
            // Nor is a day's number read alone inside that date ("el 22" of
            // "el 22 do febrero"): it is that month's day.
            const bool day_of_it = out_facts[i].dated && !out_facts[i].has_month &&
                                   std::ranges::any_of(dates_unread, [&](const ByteRange& d) {
                                       return a.start < d.end && d.start < a.end;
                                   });
            // Nor a weekday said right beside it, nor a time read from a
            // piece of a date the rules left in pieces, nor a day named
            // right beside such a date ("this friday (dec-18)").
            const bool weekday_of_it =
                out_facts[i].time && !out_facts[i].dated &&
                (out_facts[i].weekday_only ? weekday_beside(dates_unread, text, a)
                                           : names_one_day(out[i].value) && weekday_beside(dates_in_pieces, text, a));
            const bool piece_of_it = out_facts[i].time && std::ranges::any_of(dates_in_pieces, [&](const ByteRange& d) {
                                         return a.start < d.end && d.start < a.end;
                                     });
            return beside || day_of_it || weekday_of_it || piece_of_it;
        });
    }
    if (!units_from_now.empty()) drop_offsets_beside_units(out, out_facts, units_from_now, text);
    // A time said after the joiner of a span whose first end was not
    // reported, as its first word or after one short word ("au 6pm", "e as
    // 5pm"), is that span's second end.
    if (!spans_unbuilt.empty()) {
        const auto second_end = [&](const ReportedFacts& f) {
            if (!f.time) return false;
            return std::ranges::any_of(spans_unbuilt, [&](const RuleSet::UnbuiltSpan& s) {
                if (f.range.start < s.joiner) return false;
                if (f.range.start <= s.second) return true;
                const std::string_view gap = std::string_view(text).substr(s.second, f.range.start - s.second);
                const std::size_t blank = gap.find_first_of(" \t");
                return gap.size() <= 8 && blank != std::string_view::npos &&
                       gap.find_first_not_of(" \t", blank) == std::string_view::npos;
            });
        };
        remove_reported(out, out_facts, [&](std::size_t i) { return second_end(out_facts[i]); });
    }
    drop_times_read_apart(out, out_facts, duration_starts, duration_ends, number_starts, text);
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
