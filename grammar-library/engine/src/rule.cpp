#include "grammar/engine/rule.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <ranges>
#include <string>
#include <vector>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/reach.hpp"
#include "grammar/engine/text_map.hpp"
#include "grammar/engine/time_productions.hpp"
#include "match_cache.hpp"
#include "text_holds.hpp"
#include "trusted_text.hpp"
#include "vokra/common/check.hpp"
#include "vokra/common/try.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar {

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void already_borrowed() { vokra::common::invariant_broken("rule list: already borrowed"); }

// The match from the same start as a refused one whose end the boundaries
// accept, the longest first.
std::optional<Captures> match_at_boundary(const Regex& re, const BoundaryList& boundaries, std::string_view sentence,
                                          ByteRange refused) {
    for (std::uint32_t end : re.match_ends_at(sentence, refused.start)) {
        if (end == refused.end || end == refused.start) continue;
        if (!match_has_valid_boundaries(boundaries, sentence, refused.start, end)) continue;
        if (auto caps = re.find_between(sentence, refused.start, end)) return caps;
    }
    return std::nullopt;
}

template <class Keep>
GrammarResult<PatternMatches<RegexMatch>> match_text(const Regex& re, Sym sym, const BoundaryList& boundaries,
                                                     std::string_view sentence, Keep&& keep,
                                                     RefusedEnd refused_end = RefusedEnd::Refuse) {
    // The matches are gathered in the thread's scratch list, which keeps its
    // room, and handed over in a list of their exact number: a pattern
    // matching at many places (one that matches the empty text matches at
    // every character) would otherwise grow its list step by step.
    thread_local std::vector<RegexMatch> scratch;
    std::vector<RegexMatch>& found = scratch;
    found.clear();
    const auto utf8 = detail::TrustedSentence::covers(sentence) ? Regex::Utf8::Trusted : Regex::Utf8::Check;
    const auto push = [&](Captures& caps) {
        const ByteRange whole = *caps[0];
        if (!keep(whole)) return;
        // Made from its members in the list: a match made empty first is
        // zeroed whole, its groups' room with it.
        found.emplace_back(std::move(caps), whole, sym, sentence);
    };
    // The successive matches whose ends the boundaries accept; a refused one
    // may give way to a match of another end from its start (where the
    // pattern takes one), and the search goes on after the end taken. A
    // refused match uses up no text: the search goes on from its second
    // character, so that a match starting inside it ("el" inside "del"
    // before a match that may start with "el") is still found. Text that is
    // not UTF-8 has no match.
    if (utf8 == Regex::Utf8::Trusted || Regex::valid_utf8(sentence)) {
        std::size_t at = 0;
        while (at <= sentence.size()) {
            auto caps = re.find_at(sentence, at, Regex::Utf8::Trusted);
            if (!caps) break;
            ByteRange whole = *(*caps)[0];
            if (match_has_valid_boundaries(boundaries, sentence, whole.start, whole.end)) {
                push(*caps);
            } else if (auto other = refused_end == RefusedEnd::Refuse
                                        ? std::nullopt
                                        : match_at_boundary(re, boundaries, sentence, whole)) {
                whole = *(*other)[0];
                push(*other);
            } else {
                at = Regex::next_char(sentence, whole.start);
                continue;
            }
            at = whole.end > whole.start ? whole.end : Regex::next_char(sentence, whole.end);
        }
    }
    PatternMatches<RegexMatch> out;
    if (!found.empty()) {
        if (auto& spare = detail::spare_match_lists(); !spare.empty()) {
            out.matches = std::move(spare.back());
            spare.pop_back();
        }
        out.matches.reserve(found.size());
        std::move(found.begin(), found.end(), std::back_inserter(out.matches));
    }
    out.status = out.matches.empty() ? ParsingStatus::Exhausted : ParsingStatus::Continue;
    return out;
}

}  // namespace

GrammarResult<std::string_view> RegexMatch::text(std::size_t i) const {
    if (!has(i)) return std::unexpected(rule_error());
    const ByteRange r = *groups[i];
    return sentence.substr(r.start, r.size());
}

std::optional<std::string_view> RegexMatch::group(std::size_t i) const {
    if (!has(i)) return std::nullopt;
    const ByteRange r = *groups[i];
    return sentence.substr(r.start, r.size());
}

namespace {

// Sentences are lower-cased before rules see them, so a capital letter that a
// grammar writes in a rule's expression ("MLK") could never match: such an
// expression matches without regard to case.
Regex::Case rule_case(std::string_view source) noexcept {
    return Regex::has_literal_capital(source) ? Regex::Case::Insensitive : Regex::Case::Sensitive;
}

}  // namespace

GrammarResult<RegexPattern> compile_rule_regex(RuleSetBuilder& builder, std::string_view source,
                                               RefusedEnd refused_end) {
    auto re = Regex::compile(source, rule_case(source));
    if (!re) return std::unexpected(std::move(re).error());
    const Sym sym = builder.intern_rule_name(source);
    // The same expression with the same boundaries and the same way of
    // taking its ends finds the same matches: one slot holds them.
    std::string key(reinterpret_cast<const char*>(&sym.id), sizeof sym.id);
    key.push_back(static_cast<char>(refused_end));
    for (const BoundaryCheck& b : builder.word_boundaries()) {
        key.push_back(static_cast<char>(b.kind));
        key.push_back(static_cast<char>(b.mode));
    }
    const std::uint32_t slot = builder.match_slot_for(std::move(key));
    return RegexPattern(std::move(*re), sym, builder.word_boundaries(), slot, refused_end);
}

GrammarResult<RegexNegLookaheadPattern> compile_regex_neg_lookahead_pattern(RuleSetBuilder& builder,
                                                                            std::string_view main,
                                                                            std::string_view lookahead) {
    auto m = Regex::compile(main, rule_case(main));
    if (!m) return std::unexpected(std::move(m).error());
    auto l = Regex::compile(lookahead, rule_case(lookahead));
    if (!l) return std::unexpected(std::move(l).error());
    std::string combined;
    combined.reserve(main.size() + lookahead.size() + 4);
    combined.append(main).append("(?:").append(lookahead).append(")");
    const Sym sym = builder.intern_rule_name(combined);
    return RegexNegLookaheadPattern(std::move(*m), std::move(*l), sym, builder.word_boundaries(),
                                    builder.take_match_slot());
}

GrammarResult<PatternMatches<RegexMatch>> match_regex_pattern(const RegexPattern& p, std::string_view sentence) {
    return match_text(p.regex(), p.sym(), p.boundaries(), sentence, [](ByteRange) { return true; }, p.refused_end());
}

GrammarResult<PatternMatches<RegexMatch>> match_regex_neg_lookahead_pattern(const RegexNegLookaheadPattern& p,
                                                                            std::string_view sentence) {
    return match_text(p.main(), p.sym(), p.boundaries(), sentence, [&](ByteRange whole) {
        // The look-ahead is searched in the rest of the sentence, so that
        // "^" binds at the end of the main match.
        const auto rest = sentence.substr(whole.end);
        const auto la = p.lookahead().find(rest, Regex::Utf8::Trusted);
        return !(la && (*la)[0]->start == 0);
    });
}

RuleSetBuilder::RuleSetBuilder(BoundaryList word_boundaries, BoundaryList match_boundaries)
    : word_boundaries_(std::move(word_boundaries)),
      match_boundaries_(std::move(match_boundaries)),
      draft_(std::make_unique<detail::RuleDraft>(*this)) {}

RuleSetBuilder::~RuleSetBuilder() = default;

void RuleSetBuilder::add_rule(RulePtr rule, List list) {
    bool& busy = list == List::Terminal ? terminal_busy_ : composition_busy_;
    if (busy) already_borrowed();
    busy = true;
    (list == List::Terminal ? terminal_ : composition_).push_back(std::move(rule));
    busy = false;
}

GrammarResult<void> RuleSetBuilder::set_value_endings(std::string_view source) {
    auto re = Regex::compile(source);
    if (!re) return std::unexpected(std::move(re).error());
    value_endings_ = std::make_shared<const Regex>(std::move(*re));
    return {};
}

namespace {

// An expression of a table of words, compiled; none for an empty one.
GrammarResult<void> compile_words(const std::string& source, std::optional<Regex>& out) {
    if (source.empty()) return {};
    // Read beside the values once the rules have run, never in their passes.
    auto re = Regex::compile(source, Regex::Case::Sensitive, Regex::Scan::Apart);
    if (!re) return std::unexpected(std::move(re).error());
    out.emplace(std::move(*re));
    return {};
}

// An expression matching any of `words` as written, the longest first
// where one starts another ("mil millones" before "mil"); none for no words.
GrammarResult<void> compile_word_list(std::span<const std::string_view> words, std::optional<Regex>& out) {
    std::vector<std::string_view> sorted(words.begin(), words.end());
    std::ranges::sort(sorted, [](std::string_view a, std::string_view b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    std::string source;
    for (const std::string_view w : sorted) {
        if (w.empty()) return std::unexpected(message_error("a word of a value-changing list is empty"));
        if (!source.empty()) source += '|';
        for (const char c : w) {
            if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) source += '\\';
            source += c;
        }
    }
    return compile_words(source, out);
}

}  // namespace

GrammarResult<void> RuleSetBuilder::set_reading_cues(const ReadingCues& cues) {
    auto compiled = std::make_shared<CompiledReadingCues>();
    VOKRA_TRY(compile_words(cues.time_before, compiled->time_before));
    VOKRA_TRY(compile_words(cues.time_after, compiled->time_after));
    VOKRA_TRY(compile_words(cues.time_words, compiled->time_words));
    VOKRA_TRY(compile_words(cues.articles, compiled->articles));
    VOKRA_TRY(compile_words(cues.counted_after, compiled->counted_after));
    VOKRA_TRY(compile_words(cues.counters, compiled->counters));
    VOKRA_TRY(compile_words(cues.particles, compiled->particles));
    VOKRA_TRY(compile_words(cues.year_links, compiled->year_links));
    VOKRA_TRY(compile_words(cues.year_before, compiled->year_before));
    VOKRA_TRY(compile_words(cues.counts_before, compiled->counts_before));
    VOKRA_TRY(compile_words(cues.range_joiners, compiled->range_joiners));
    VOKRA_TRY(compile_words(cues.spoken_years, compiled->spoken_years));
    VOKRA_TRY(compile_words(cues.part_clock_links, compiled->part_clock_links));
    VOKRA_TRY(compile_words(cues.word_enders, compiled->word_enders));
    VOKRA_TRY(compile_words(cues.time_links, compiled->time_links));
    VOKRA_TRY(compile_words(cues.span_links, compiled->span_links));
    VOKRA_TRY(compile_words(cues.counted_from_before, compiled->counted_from_before));
    VOKRA_TRY(compile_words(cues.counted_from_after, compiled->counted_from_after));
    VOKRA_TRY(compile_words(cues.counted_on_from_before, compiled->counted_on_from_before));
    VOKRA_TRY(compile_words(cues.counted_from_a_word_before, compiled->counted_from_a_word_before));
    VOKRA_TRY(compile_words(cues.counted_from_earlier, compiled->counted_from_earlier));
    VOKRA_TRY(compile_words(cues.negations, compiled->negations));
    compiled->exclusions_before = cues.exclusions_before;
    VOKRA_TRY(compile_words(cues.exclusions_after, compiled->exclusions_after));
    VOKRA_TRY(compile_words(cues.any_day_hours, compiled->any_day_hours));
    VOKRA_TRY(compile_words(cues.plural_units, compiled->plural_units));
    VOKRA_TRY(compile_words(cues.definite_articles, compiled->definite_articles));
    VOKRA_TRY(compile_words(cues.possessives, compiled->possessives));
    compiled->of_words = cues.of_words;
    compiled->counted_from_words = cues.counted_from_words;
    compiled->nouns_capitalized = cues.nouns_capitalized;
    compiled->currency_names_after = cues.currency_names_after;
    compiled->hours_said_with_a_word = cues.hours_said_with_a_word;
    compiled->hours_said_with_their_article = cues.hours_said_with_their_article;
    compiled->clock_hours_by_their_unit = cues.clock_hours_by_their_unit;
    VOKRA_TRY(compile_words(cues.repeats_before, compiled->repeats_before));
    VOKRA_TRY(compile_words(cues.repeats_after, compiled->repeats_after));
    VOKRA_TRY(compile_words(cues.rate_words, compiled->rate_words));
    VOKRA_TRY(compile_words(cues.unit_rate_words, compiled->unit_rate_words));
    VOKRA_TRY(compile_words(cues.times_words, compiled->times_words));
    VOKRA_TRY(compile_words(cues.rate_offsets, compiled->rate_offsets));
    VOKRA_TRY(compile_words(cues.rate_links_after, compiled->rate_links_after));
    VOKRA_TRY(compile_words(cues.list_joiners, compiled->list_joiners));
    VOKRA_TRY(compile_words(cues.zone_after, compiled->zone_after));
    VOKRA_TRY(compile_words(cues.zone_before, compiled->zone_before));
    VOKRA_TRY(compile_words(cues.signs_after, compiled->signs_after));
    VOKRA_TRY(compile_words(cues.pronoun_ones, compiled->pronoun_ones));
    VOKRA_TRY(compile_words(cues.clock_things, compiled->clock_things));
    VOKRA_TRY(compile_words(cues.level_things, compiled->level_things));
    VOKRA_TRY(compile_words(cues.streets, compiled->streets));
    VOKRA_TRY(compile_words(cues.streets_after, compiled->streets_after));
    VOKRA_TRY(compile_words(cues.ordinal_markers, compiled->ordinal_markers));
    VOKRA_TRY(compile_words(cues.prices, compiled->prices));
    for (const ReadingCues::SpanWords& span : cues.spans) {
        std::optional<Regex> openers;
        std::optional<Regex> joiners;
        VOKRA_TRY(compile_words(span.openers, openers));
        VOKRA_TRY(compile_words(span.joiners, joiners));
        if (openers && joiners) compiled->spans.emplace_back(std::move(*openers), std::move(*joiners));
    }
    VOKRA_TRY(compile_words(cues.month_links, compiled->month_links));
    reading_cues_ = std::move(compiled);
    return {};
}

// The side of the time a word changes, or the times it changes: those of
// every day; or a name no time is read from, which changes the times on
// either side as a word does. Outside the file's anonymous namespace:
// TimeChangingWords, declared in the header, holds it.
enum class WordSide : std::uint8_t { Either, After, Before, EveryDay, Name };

// The words are few and short: each place near a time that one of them
// may start at is found by its byte, and the words starting with that byte
// are compared there.
struct TimeChangingWords {
    // Grouped by their first byte: those starting with byte b are
    // words[first[b]] to words[first[b + 1]].
    std::vector<std::string> words;
    std::array<std::uint16_t, 257> first{};
    // Whether some word starts with byte b.
    std::array<bool, 256> starts{};
    // The words of one prefix (their first four bytes, all of a shorter
    // word) lie together, words[begin, end), and a place asks for the
    // prefixes of its first byte's word lengths: a few lookups, however many
    // words share that byte (in Korean or Japanese nearly all share a few).
    struct PrefixGroup {
        std::uint32_t prefix = 0;
        std::uint16_t begin = 0;
        std::uint16_t end = 0;
        std::uint8_t length = 0;
        // For a group of many words, its tails: tails[tails_begin,
        // tails_end); the others have none.
        std::uint32_t tails_begin = 0;
        std::uint32_t tails_end = 0;
        // And the indices of its words of fewer than eight bytes, in
        // tail_ids[short_begin, short_end).
        std::uint32_t short_begin = 0;
        std::uint32_t short_end = 0;
    };
    std::vector<PrefixGroup> groups;
    // Many words share the prefix of a phrase ("deux heures", "dans la"):
    // in a group of many, a place with eight bytes left asks only the words
    // whose next four bytes are its own, found by a search of the group's
    // tails (sorted by those bytes), and the words too short to have four
    // there; a place with fewer asks the short words alone. Each list keeps
    // the order of `words`, the order the whole group gives its words in.
    struct Tail {
        std::uint32_t bytes = 0;
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };
    static constexpr std::uint16_t kTailsFrom = 8;
    // The bytes of a word's prefix and tail: a shorter word has no tail.
    static constexpr std::size_t kTailBytes = 8;
    std::vector<Tail> tails;
    std::vector<std::uint16_t> tail_ids;
    // Open addressing over the groups by prefix and length: a group's index
    // plus one, 0 where the slot is empty.
    std::vector<std::uint16_t> group_slots;
    // Per first byte, the lengths of its words' prefixes (bit L - 1 for L
    // bytes, 1 to 4).
    std::array<std::uint8_t, 256> prefix_lengths{};
    // The slot is the hash's low bits: the product's high half is turned
    // down to them. Its low bits depend only on the low bits of the prefix,
    // its first two bytes, which in a script of three-byte letters most
    // prefixes share ("の…" with every kana word), and the words of a
    // script would all ask one run of slots.
    static std::uint32_t slot_hash(std::uint32_t prefix, std::uint32_t length) noexcept {
        return std::rotr((prefix ^ (length << 29)) * 0x9E3779B1u, 16);
    }
    // The group of the words whose prefix is the first `length` bytes of
    // `here` (packed as packed_prefix packs them), or null.
    const PrefixGroup* group(std::uint32_t here, std::uint32_t length) const noexcept {
        const std::uint32_t prefix = length >= 4 ? here : here & ((std::uint32_t{1} << (8 * length)) - 1);
        const auto mask = static_cast<std::uint32_t>(group_slots.size() - 1);
        for (std::uint32_t i = slot_hash(prefix, length) & mask;; i = (i + 1) & mask) {
            const std::uint16_t g = group_slots[i];
            if (g == 0) return nullptr;
            const PrefixGroup& found = groups[g - 1];
            if (found.prefix == prefix && found.length == length) return &found;
        }
    }
    // Per word, the times it changes: on either side, only one after it (it
    // opens a range), only one before it (said after a range's start), or
    // only a time of every day (it says every day).
    std::vector<WordSide> sides;
    // The words of every day that hold no other (may_say_every_day).
    std::vector<std::string> every_day;
    // Per word, its next four bytes after the prefix, packed as the prefix
    // is (zero for the bytes it lacks): in a group most words differ there,
    // and are turned away without a comparison of their whole text.
    std::vector<std::uint32_t> seconds;
    std::uint32_t longest = 0;
    // The longest word starting with byte b: a place further back than that
    // before the white space ahead of a time starts no word that reaches it.
    std::array<std::uint32_t, 256> longest_from{};
    // The first three bytes of every word of three bytes or more, hashed
    // into a set of bits, and whether some word starting with byte b is
    // shorter: in text of many-byte letters most places start with a byte
    // that some word starts with, and their next two bytes turn them away.
    std::vector<std::uint64_t> triples = std::vector<std::uint64_t>(kTripleBits / 64);
    std::array<bool, 256> short_from{};
    static constexpr std::uint32_t kTripleBits = 1u << 16;
    static std::uint32_t triple_of(const unsigned char* b) noexcept {
        return (std::uint32_t{b[0]} * 961u + std::uint32_t{b[1]} * 31u + std::uint32_t{b[2]}) & (kTripleBits - 1);
    }
    bool may_start_at(const unsigned char* b, std::size_t left) const noexcept {
        if (short_from[b[0]]) return true;
        if (left < 3) return false;
        const std::uint32_t t = triple_of(b);
        return (triples[t / 64] >> (t % 64)) & 1u;
    }
};

namespace {

// Up to the first four bytes of `text`, the first in the lowest byte; zero
// for the bytes it lacks.
std::uint32_t packed_prefix(std::string_view text) noexcept {
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i) {
        packed |= std::uint32_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return packed;
}

using TimeWordInputs = std::vector<std::pair<std::string, std::uint8_t>>;

// Each word as the sentences are read: lower-cased, its typed marks the
// ASCII ones ("premier lundi d’août" of a calendar is found in the sentence
// read as "premier lundi d'août").
void add_inputs(TimeWordInputs& inputs, std::span<const std::string_view> words, WordSide side) {
    for (const std::string_view w : words) {
        inputs.emplace_back(MappedText::lowercase(w).text(), static_cast<std::uint8_t>(side));
    }
}

GrammarResult<std::shared_ptr<TimeChangingWords>> time_changing_list(const TimeWordInputs& inputs) {
    auto list = std::make_shared<TimeChangingWords>();
    // Each word with the side of the time it changes.
    std::vector<std::pair<std::string, WordSide>> all;
    for (const auto& [w, side] : inputs) all.emplace_back(w, static_cast<WordSide>(side));
    for (const auto& [w, side] : all) {
        if (w.empty()) return std::unexpected(message_error("a time-changing word is empty"));
        list->longest = std::max(list->longest, static_cast<std::uint32_t>(w.size()));
        list->starts[static_cast<unsigned char>(w.front())] = true;
        std::uint32_t& from_here = list->longest_from[static_cast<unsigned char>(w.front())];
        from_here = std::max(from_here, static_cast<std::uint32_t>(w.size()));
        if (w.size() < 3) {
            list->short_from[static_cast<unsigned char>(w.front())] = true;
        } else {
            const std::uint32_t t = TimeChangingWords::triple_of(reinterpret_cast<const unsigned char*>(w.data()));
            list->triples[t / 64] |= std::uint64_t{1} << (t % 64);
        }
    }
    // By first byte, then by the bytes of their prefix, the words of one
    // prefix together: every word is tried at each place, in any order.
    const auto key = [](const std::string& w) {
        const std::uint32_t length = static_cast<std::uint32_t>(std::min<std::size_t>(w.size(), 4));
        return std::pair{packed_prefix(w), length};
    };
    std::stable_sort(all.begin(), all.end(), [&](const auto& a, const auto& b) {
        const auto fa = static_cast<unsigned char>(a.first.front()), fb = static_cast<unsigned char>(b.first.front());
        return fa != fb ? fa < fb : key(a.first) < key(b.first);
    });
    for (auto& [w, side] : all) {
        list->seconds.push_back(w.size() > 4 ? packed_prefix(std::string_view(w).substr(4)) : 0);
        list->words.push_back(std::move(w));
        list->sides.push_back(side);
    }
    std::size_t i = 0;
    for (std::size_t b = 0; b < 256; ++b) {
        list->first[b] = static_cast<std::uint16_t>(i);
        while (i < list->words.size() && static_cast<unsigned char>(list->words[i].front()) == b) ++i;
    }
    list->first[256] = static_cast<std::uint16_t>(i);
    if (list->words.size() >= std::numeric_limits<std::uint16_t>::max()) {
        return std::unexpected(message_error("too many time-changing words"));
    }
    for (std::size_t k = 0; k < list->words.size(); ++k) {
        const std::string& w = list->words[k];
        const std::uint32_t prefix = packed_prefix(w);
        const auto length = static_cast<std::uint8_t>(std::min<std::size_t>(w.size(), 4));
        auto& groups = list->groups;
        if (groups.empty() || groups.back().prefix != prefix || groups.back().length != length) {
            groups.push_back({prefix, static_cast<std::uint16_t>(k), static_cast<std::uint16_t>(k), length});
            list->prefix_lengths[static_cast<unsigned char>(w.front())] |= std::uint8_t(1u << (length - 1));
        }
        groups.back().end = static_cast<std::uint16_t>(k + 1);
    }
    for (auto& group : list->groups) {
        if (group.end - group.begin < TimeChangingWords::kTailsFrom) continue;
        auto& ids = list->tail_ids;
        group.short_begin = static_cast<std::uint32_t>(ids.size());
        for (std::uint16_t k = group.begin; k < group.end; ++k) {
            if (list->words[k].size() < TimeChangingWords::kTailBytes) ids.push_back(k);
        }
        group.short_end = static_cast<std::uint32_t>(ids.size());
        std::vector<std::uint32_t> seen;
        for (std::uint16_t k = group.begin; k < group.end; ++k) {
            if (list->words[k].size() >= TimeChangingWords::kTailBytes) seen.push_back(list->seconds[k]);
        }
        std::ranges::sort(seen);
        const auto [unique_end, _] = std::ranges::unique(seen);
        seen.erase(unique_end, seen.end());
        group.tails_begin = static_cast<std::uint32_t>(list->tails.size());
        for (const std::uint32_t bytes : seen) {
            TimeChangingWords::Tail tail{bytes, static_cast<std::uint32_t>(ids.size()), 0};
            for (std::uint16_t k = group.begin; k < group.end; ++k) {
                if (list->words[k].size() < TimeChangingWords::kTailBytes || list->seconds[k] == bytes) {
                    ids.push_back(k);
                }
            }
            tail.end = static_cast<std::uint32_t>(ids.size());
            list->tails.push_back(tail);
        }
        group.tails_end = static_cast<std::uint32_t>(list->tails.size());
    }
    std::size_t slots = 16;
    while (slots < 2 * list->groups.size()) slots *= 2;
    list->group_slots.assign(slots, 0);
    for (std::size_t g = 0; g < list->groups.size(); ++g) {
        const auto& group = list->groups[g];
        std::size_t i = TimeChangingWords::slot_hash(group.prefix, group.length) & (slots - 1);
        while (list->group_slots[i] != 0) i = (i + 1) & (slots - 1);
        list->group_slots[i] = static_cast<std::uint16_t>(g + 1);
    }
    // A text holds a word of every day if and only if it holds one that no
    // other such word lies inside: the others need not be looked for.
    std::vector<std::string_view> every_day;
    for (std::size_t k = 0; k < list->words.size(); ++k) {
        if (list->sides[k] == WordSide::EveryDay) every_day.push_back(list->words[k]);
    }
    std::ranges::sort(every_day);
    const auto [every_day_end, _] = std::ranges::unique(every_day);
    every_day.erase(every_day_end, every_day.end());
    for (const std::string_view w : every_day) {
        if (std::ranges::none_of(every_day, [&](std::string_view inner) {
                return inner.size() < w.size() && w.find(inner) != std::string_view::npos;
            })) {
            list->every_day.emplace_back(w);
        }
    }
    return list;
}

}  // namespace

GrammarResult<void> RuleSetBuilder::set_time_changing_words(std::span<const std::string_view> words) {
    time_changing_inputs_.clear();
    add_inputs(time_changing_inputs_, words, WordSide::Either);
    VOKRA_TRY_ASSIGN(time_changing_words_, time_changing_list(time_changing_inputs_));
    return {};
}

GrammarResult<void> RuleSetBuilder::add_words_of_every_day(std::span<const std::string_view> words) {
    add_inputs(time_changing_inputs_, words, WordSide::EveryDay);
    VOKRA_TRY_ASSIGN(time_changing_words_, time_changing_list(time_changing_inputs_));
    return {};
}

std::vector<std::string> word_pairs(std::span<const std::string_view> firsts,
                                    std::span<const std::string_view> seconds) {
    std::vector<std::string> pairs;
    pairs.reserve(firsts.size() * seconds.size());
    for (const std::string_view f : firsts) {
        for (const std::string_view s : seconds) pairs.push_back(std::string(f) + " " + std::string(s));
    }
    return pairs;
}

GrammarResult<void> RuleSetBuilder::set_day_number_words(std::span<const std::string_view> words) {
    auto list = std::make_shared<std::vector<std::string>>();
    for (const std::string_view w : words) {
        if (w.empty()) return std::unexpected(message_error("a day-number word is empty"));
        list->emplace_back(w);
    }
    // The longest first: "do dia" is tried before "dia".
    std::stable_sort(list->begin(), list->end(), [](const std::string& a, const std::string& b) {
        return a.size() > b.size();
    });
    day_number_words_ = std::move(list);
    return {};
}

GrammarResult<void> RuleSetBuilder::set_time_changing_words(std::span<const std::string_view> words,
                                                            std::span<const std::string_view> unread_names) {
    return set_time_changing_words(words, unread_names, {}, {});
}

GrammarResult<void> RuleSetBuilder::set_time_changing_words(std::span<const std::string_view> words,
                                                            std::span<const std::string_view> unread_names,
                                                            std::span<const std::string_view> range_openers) {
    return set_time_changing_words(words, unread_names, range_openers, {});
}

GrammarResult<void> RuleSetBuilder::set_time_changing_words(std::span<const std::string_view> words,
                                                            std::span<const std::string_view> unread_names,
                                                            std::span<const std::string_view> range_openers,
                                                            std::span<const std::string_view> range_closers) {
    time_changing_inputs_.clear();
    add_inputs(time_changing_inputs_, words, WordSide::Either);
    add_inputs(time_changing_inputs_, unread_names, WordSide::Name);
    add_inputs(time_changing_inputs_, range_openers, WordSide::After);
    add_inputs(time_changing_inputs_, range_closers, WordSide::Before);
    VOKRA_TRY_ASSIGN(time_changing_words_, time_changing_list(time_changing_inputs_));
    return {};
}

GrammarResult<void> RuleSetBuilder::set_value_changing_words(const ValueChangingWords& words) {
    auto compiled = std::make_shared<CompiledValueChangingWords>();
    VOKRA_TRY(compile_words(words.before, compiled->before));
    VOKRA_TRY(compile_words(words.after, compiled->after));
    // Only where `after` has no quicker test of its own: a list of texts,
    // or the bytes a match starts with.
    if (compiled->after && compiled->after->literal_texts() == 0 && compiled->after->start_bytes() == nullptr) {
        VOKRA_TRY(compile_words("\\G(?:" + words.after + ")(?:(?![A-Za-z])|(?<=[\\x{3000}-\\x{10FFFF}]))",
                                compiled->after_to_word_end));
    }
    VOKRA_TRY(compile_words(words.joining, compiled->joining));
    VOKRA_TRY(compile_words(words.fraction_joining, compiled->fraction_joining));
    VOKRA_TRY(compile_words(words.parts_before, compiled->parts_before));
    VOKRA_TRY(compile_words(words.count_joining, compiled->count_joining));
    VOKRA_TRY(compile_word_list(words.scales, compiled->scales));
    VOKRA_TRY(compile_word_list(words.eras, compiled->eras));
    VOKRA_TRY(compile_words(words.one_articles, compiled->one_articles));
    VOKRA_TRY(compile_words(words.phrases_ending_in_a_sign, compiled->phrases_ending_in_a_sign));
    value_changing_words_ = std::move(compiled);
    return {};
}

RuleSet RuleSetBuilder::build() && {
    RuleSet set(std::move(symbols_), std::move(composition_), std::move(terminal_), std::move(match_boundaries_));
    set.set_value_endings(std::move(value_endings_));
    set.set_reading_cues(std::move(reading_cues_));
    set.set_time_changing_words(std::move(time_changing_words_));
    set.set_day_number_words(std::move(day_number_words_));
    set.set_value_changing_words(std::move(value_changing_words_));
    set.set_words_beside_values(
        std::make_shared<const WordsBesideValues>(std::move(words_beside_values_)));
    set.set_words_between_values(std::make_shared<const WordsBetweenValues>(std::move(words_between_values_)));
    std::ranges::sort(twin_symbols_);
    twin_symbols_.erase(std::ranges::unique(twin_symbols_).begin(), twin_symbols_.end());
    set.set_twin_symbols(std::move(twin_symbols_));
    return set;
}

WordsBesideValues::WordsBesideValues(std::vector<WordBesideValue> all) : words(std::move(all)) {
    std::size_t groups = 0;
    for (const WordBesideValue& w : words) groups = std::max<std::size_t>(groups, std::size_t{w.kind} * 2 + 2);
    first.assign(groups * 256 + 1, 0);
    // The texts of each word that is a list of them (none empty).
    std::vector<const std::vector<std::string>*> listed(words.size(), nullptr);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::vector<std::string>* texts = words[i].regex->listed_texts();
        if (texts != nullptr && std::ranges::none_of(*texts, &std::string::empty)) listed[i] = texts;
    }
    // The words after a value whose texts start beyond ASCII, and the ASCII
    // bytes such a word's other texts start with.
    std::vector<bool> by_texts_after(words.size(), false);
    std::vector<std::vector<unsigned char>> ascii(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!words[i].after || listed[i] == nullptr) continue;
        for (const std::string& t : *listed[i]) {
            const auto lead = static_cast<unsigned char>(t.front());
            if (lead >= 0x80) {
                by_texts_after[i] = true;
            } else if (std::ranges::find(ascii[i], lead) == ascii[i].end()) {
                ascii[i].push_back(lead);
            }
        }
    }
    // Each word at every byte its match may start (after the value) or end
    // with (before it), in the order of the words; a word looked up by its
    // characters only at the ASCII ones.
    const auto each_place = [&](auto&& at_place) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            const WordBesideValue& w = words[i];
            const std::size_t group = std::size_t{w.kind} * 2 + (w.after ? 1 : 0);
            if (by_texts_after[i]) {
                for (const unsigned char byte : ascii[i]) at_place(group * 256 + byte, i);
                continue;
            }
            if (!w.after && listed[i] != nullptr) continue;
            const std::array<bool, 256>* edge = w.after ? w.regex->start_bytes() : w.regex->end_bytes();
            for (std::size_t byte = 0; byte < 256; ++byte) {
                if (edge == nullptr || (*edge)[byte]) at_place(group * 256 + byte, i);
            }
        }
    };
    each_place([&](std::size_t place, std::size_t) { ++first[place + 1]; });
    for (std::size_t p = 1; p < first.size(); ++p) first[p] += first[p - 1];
    indices.resize(first.back());
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    each_place([&](std::size_t place, std::size_t i) { indices[next[place]++] = static_cast<std::uint16_t>(i); });
    // The tries of the listed words, by kind: built with a map of children
    // per node, then laid out with each node's edges by byte. A word after
    // a value is spelled from its first byte on, one before it from its
    // last byte back.
    struct Building {
        std::map<unsigned char, std::uint32_t> children;
        std::vector<std::uint16_t> words;
    };
    const auto build_tries = [&](bool after, std::vector<TextTrie>& tries) {
        std::vector<std::vector<Building>> building;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i].after != after || listed[i] == nullptr || (after && !by_texts_after[i])) continue;
            const std::size_t kind = words[i].kind;
            if (building.size() <= kind) building.resize(kind + 1);
            auto& nodes = building[kind];
            if (nodes.empty()) nodes.emplace_back();
            for (const std::string& t : *listed[i]) {
                if (after && static_cast<unsigned char>(t.front()) < 0x80) continue;
                std::uint32_t node = 0;
                for (std::size_t k = 0; k < t.size(); ++k) {
                    const auto byte = static_cast<unsigned char>(after ? t[k] : t[t.size() - 1 - k]);
                    auto found = nodes[node].children.find(byte);
                    if (found == nodes[node].children.end()) {
                        const auto added = static_cast<std::uint32_t>(nodes.size());
                        nodes[node].children.emplace(byte, added);
                        nodes.emplace_back();
                        node = added;
                    } else {
                        node = found->second;
                    }
                }
                auto& ending = nodes[node].words;
                if (ending.empty() || ending.back() != i) ending.push_back(static_cast<std::uint16_t>(i));
            }
        }
        tries.resize(building.size());
        for (std::size_t kind = 0; kind < building.size(); ++kind) {
            TextTrie& trie = tries[kind];
            for (const Building& b : building[kind]) {
                TextTrie::Node n;
                n.first = static_cast<std::uint32_t>(trie.edges.size());
                n.count = static_cast<std::uint32_t>(b.children.size());
                for (const auto& [byte, child] : b.children) trie.edges.push_back(TextTrie::Edge{byte, child});
                n.words_first = static_cast<std::uint32_t>(trie.words_ending.size());
                n.words_count = static_cast<std::uint32_t>(b.words.size());
                trie.words_ending.insert(trie.words_ending.end(), b.words.begin(), b.words.end());
                trie.nodes.push_back(n);
            }
        }
    };
    build_tries(true, after_by_texts);
    build_tries(false, before_by_texts);
}

GrammarResult<void> RuleSetBuilder::add_word_beside_value(WordBesideValue word, std::string_view source) {
    // Searched after the rules have run, beside a few values: apart from the
    // parse's scan.
    auto regex = Regex::compile(source, Regex::Case::Sensitive, Regex::Scan::Apart);
    if (!regex) return std::unexpected(std::move(regex).error());
    word.regex = std::move(*regex);
    words_beside_values_.push_back(std::move(word));
    return {};
}

WordsBetweenValues::WordsBetweenValues(std::vector<WordBetweenValues> all) : words(std::move(all)) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::array<bool, 256>* starts = words[i].regex->start_bytes();
        for (std::size_t byte = 0; byte < 256; ++byte) {
            if (starts == nullptr || (*starts)[byte]) by_first_byte[byte].push_back(static_cast<std::uint16_t>(i));
        }
    }
}

GrammarResult<void> RuleSetBuilder::add_word_between_values(WordBetweenValues word, std::string_view source) {
    auto regex = Regex::compile(source, Regex::Case::Sensitive, Regex::Scan::Apart);
    if (!regex) return std::unexpected(std::move(regex).error());
    // A word that white space alone matches stands between any two values.
    if (regex->matches_between(" ", 0, 1)) return {};
    word.regex = std::move(*regex);
    words_between_values_.push_back(std::move(word));
    return {};
}

namespace {

// Whether the expression matches text[start, end) whole. Asked of most
// values a parse reports: a range that holds none of the texts every match
// holds is refused before the engine is set up for it.
bool matches_whole(const Regex& re, std::string_view text, std::uint32_t start, std::uint32_t end) {
    return re.matches_between(text, start, end);
}

// The offset where the white space that ends at `at` begins.
std::uint32_t white_space_start(std::string_view text, std::uint32_t at) {
    while (at > 0) {
        if (const auto byte = static_cast<unsigned char>(text[at - 1]); byte < 0x80) {
            if (byte != ' ' && (byte < 0x09 || byte > 0x0D)) break;
            --at;
            continue;
        }
        std::uint32_t prev = at - 1;
        while (prev > 0 && !vokra::common::is_utf8_boundary(text, prev)) --prev;
        if (!is_white_space(decode_at(text, prev).cp)) break;
        at = prev;
    }
    return at;
}

// The longest cue before a value: a few words.
constexpr std::uint32_t kCueBytes = 32;

// The first place a match of `re` ending at `end` may start, looked for at
// most `reach` bytes back: no nearer than its longest match allows.
std::uint32_t earliest_start(const Regex& re, std::uint32_t end, std::uint32_t reach) {
    const std::size_t most = std::min<std::size_t>(re.match_bytes().second, reach);
    return end > most ? end - static_cast<std::uint32_t>(most) : 0;
}

// Whether a match of `re` may end right before text[end] (end > 0), by its
// last byte: the searches back from a value try every start before it.
bool may_end_at(const Regex& re, std::string_view text, std::uint32_t end) {
    const std::array<bool, 256>* last = re.end_bytes();
    return last == nullptr || (*last)[static_cast<unsigned char>(text[end - 1])];
}

// Whether a whole match of the cue ends at `cue_end` and starts at the start
// of a word before `before`.
bool cue_ending_at(const Regex& cue, std::string_view text, std::uint32_t cue_end, std::uint32_t before) {
    const std::uint32_t lowest = earliest_start(cue, cue_end, kCueBytes);
    // Asked before most values: where no cue ends with the last byte, or the
    // stretch holds none of the texts a cue requires, no start is tried.
    if (lowest >= before || !may_end_at(cue, text, cue_end) ||
        !cue.may_match(text.substr(0, cue_end), lowest)) {
        return false;
    }
    for (std::uint32_t at = lowest; at < before; ++at) {
        if (!vokra::common::is_utf8_boundary(text, at)) continue;
        if (at > 0) {
            std::uint32_t prev = at - 1;
            while (prev > 0 && !vokra::common::is_utf8_boundary(text, prev)) --prev;
            if (is_alphabetic(decode_at(text, prev).cp)) continue;  // inside a word
        }
        if (matches_whole(cue, text, at, cue_end)) return true;
    }
    return false;
}

}  // namespace

bool RuleSet::is_time_particle(std::string_view text, ByteRange r) const {
    return has_time_particle() && r.start < r.end && r.end <= text.size() &&
           matches_whole(*reading_cues_->time_after, text, r.start, r.end);
}

bool RuleSet::ordinal_marker_after(std::string_view text, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->ordinal_markers || end > text.size()) return false;
    const std::uint32_t from = skip_white_space(text, end);
    return from < text.size() && !reading_cues_->ordinal_markers->match_ends_at(text, from).empty();
}

bool RuleSet::calls_for_time(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    if (!reading_cues_ || end > text.size() || start >= end) return false;
    const CompiledReadingCues& cues = *reading_cues_;
    if (cues.time_words && matches_whole(*cues.time_words, text, start, end)) return true;
    if (cues.time_after) {
        const std::uint32_t from = skip_white_space(text, end);
        if (from < text.size() && !cues.time_after->match_ends_at(text, from).empty()) return true;
    }
    return time_called_before(text, start);
}

bool RuleSet::time_called_before(std::string_view text, std::uint32_t start) const {
    if (!reading_cues_ || !reading_cues_->time_before || start > text.size()) return false;
    // The cue ends where the white space before the value begins.
    const std::uint32_t cue_end = white_space_start(text, start);
    if (cue_end == start) return false;  // glued to the word before, or none
    return cue_ending_at(*reading_cues_->time_before, text, cue_end, cue_end);
}

bool RuleSet::time_cue_from_before(std::string_view text, std::uint32_t start, std::uint32_t before) const {
    if (!reading_cues_ || !reading_cues_->time_before || start > text.size()) return false;
    const std::uint32_t cue_end = white_space_start(text, start);
    return cue_end != start && before <= cue_end && cue_ending_at(*reading_cues_->time_before, text, cue_end, before);
}

bool RuleSet::starts_with_time_cue(std::string_view text, std::uint32_t at) const {
    if (!reading_cues_ || !reading_cues_->time_before || at >= text.size()) return false;
    for (const std::uint32_t e : reading_cues_->time_before->match_ends_at(text, at)) {
        if (e > at && e < text.size() && skip_white_space(text, e) > e &&
            match_has_valid_boundaries(match_boundaries_, text, at, e)) {
            return true;
        }
    }
    return false;
}

bool RuleSet::is_article(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->articles || end > text.size() || start >= end) return false;
    const std::uint32_t next = skip_white_space(text, end);
    if (next == end || next >= text.size()) return false;
    // Before a count in digits it is the article of what that count
    // describes ("ein 5 Sterne Hotel", "un 3 pièces"): two counts are not
    // said one after the other.
    const char32_t after = decode_at(text, next).cp;
    return (is_alphabetic(after) || (after >= U'0' && after <= U'9')) &&
           matches_whole(*reading_cues_->articles, text, start, end);
}

bool RuleSet::is_clock_thing(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->clock_things || end > text.size() || start >= end) return false;
    return matches_whole(*reading_cues_->clock_things, text, start, end);
}

bool RuleSet::is_level_thing(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->level_things || end > text.size() || start >= end) return false;
    return matches_whole(*reading_cues_->level_things, text, start, end);
}

bool RuleSet::is_definite_article(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->definite_articles || end > text.size() || start >= end) return false;
    return matches_whole(*reading_cues_->definite_articles, text, start, end);
}

bool RuleSet::noun_written_at(const MappedText& text, std::uint32_t at) const {
    if (!reading_cues_ || !reading_cues_->nouns_capitalized || at >= text.text().size()) return false;
    const std::string& original = text.original();
    const std::uint32_t written = text.original_start(at);
    return written < original.size() && is_uppercase(decode_at(original, written).cp);
}

bool RuleSet::name_written_at(const MappedText& text, std::uint32_t at) const {
    if ((reading_cues_ && reading_cues_->nouns_capitalized) || at >= text.text().size()) return false;
    const std::string& original = text.original();
    const std::uint32_t written = text.original_start(at);
    if (written >= original.size()) return false;
    const Decoded first = decode_at(original, written);
    if (!is_uppercase(first.cp) || written + first.len >= original.size() ||
        !is_lowercase(decode_at(original, written + first.len).cp)) {
        return false;
    }
    // A word of the sentence before it: no sentence's first word.
    std::uint32_t before = written;
    while (before > 0 && (original[before - 1] == ' ' || original[before - 1] == '\t')) --before;
    if (before == 0 || before == written) return false;
    const char last = original[before - 1];
    return last != '.' && last != '!' && last != '?' && last != ':' && last != '"' && last != '\n';
}

bool RuleSet::counts_how_often(std::string_view text, std::uint32_t end) const {
    return reading_cues_ && cue_word_after(reading_cues_->times_words, text, end);
}

bool RuleSet::counts_a_thing(std::string_view text, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->counted_after || end > text.size()) return false;
    const std::uint32_t from = skip_white_space(text, end);
    if (from >= text.size()) return false;
    for (const std::uint32_t e : reading_cues_->counted_after->match_ends_at(text, from)) {
        if (e == text.size() || !is_alphabetic(decode_at(text, e).cp)) return true;
    }
    return false;
}

namespace {

// Whether a match of `re` may start at text[at], by its first byte.
bool may_start_at(const Regex& re, std::string_view text, std::uint32_t at) {
    const std::array<bool, 256>* first = re.start_bytes();
    return first == nullptr || (*first)[static_cast<unsigned char>(text[at])];
}

// As ends_right_before, for words of `re` that start a word: only the word
// starts before `start` are tried. Where the match starts; none for none.
std::optional<std::uint32_t> words_end_right_before(const Regex& re, const BoundaryList& boundaries,
                                                    std::string_view text, std::uint32_t start) {
    const std::uint32_t edge = white_space_start(text, start);
    if (edge == start || edge == 0 || !may_end_at(re, text, edge)) return std::nullopt;
    constexpr std::uint32_t kLongest = 24;
    const std::uint32_t first = earliest_start(re, edge, kLongest);
    if (!re.may_match(text.substr(0, edge), first)) return std::nullopt;
    for (std::uint32_t from = first; from < edge; ++from) {
        if (from > 0 && text[from - 1] != ' ' && text[from - 1] != '\t') continue;
        if (!may_start_at(re, text, from)) continue;
        const auto ends = re.match_ends_at(text.substr(0, edge), from);
        if (std::find(ends.begin(), ends.end(), edge) != ends.end() &&
            match_has_valid_boundaries(boundaries, text, from, edge)) {
            return from;
        }
    }
    return std::nullopt;
}

// Where the longest match of `re` that ends right before text[start, ..),
// white space between, starts; none where no match ends there.
std::optional<std::uint32_t> start_right_before(const Regex& re, const BoundaryList& boundaries, std::string_view text,
                                                std::uint32_t start) {
    const std::uint32_t edge = white_space_start(text, start);
    if (edge == 0 || !may_end_at(re, text, edge)) return std::nullopt;
    constexpr std::uint32_t kLongest = 40;
    const std::uint32_t first = earliest_start(re, edge, kLongest);
    // Each start below is tested for the texts a word requires over the rest
    // of the stretch: where the stretch holds none of them, no start can.
    if (!re.may_match(text.substr(0, edge), first)) return std::nullopt;
    for (std::uint32_t from = first; from < edge; ++from) {
        if (!vokra::common::is_utf8_boundary(text, from)) continue;
        if (matches_whole(re, text, from, edge) && match_has_valid_boundaries(boundaries, text, from, edge)) return from;
    }
    return std::nullopt;
}

// Whether a match of `re` ends right before text[start, ..), white space
// between allowed, and lies on the match boundaries. The words it stands
// for are a few characters: the places it may start at are the character
// starts of the stretch before.
bool ends_right_before(const Regex& re, const BoundaryList& boundaries, std::string_view text, std::uint32_t start) {
    return start_right_before(re, boundaries, text, start).has_value();
}

}  // namespace

bool RuleSet::unread_year_before(std::string_view text, std::uint32_t start) const {
    if (!reading_cues_ || !reading_cues_->year_before || start > text.size()) return false;
    return ends_right_before(*reading_cues_->year_before, match_boundaries_, text, start);
}

bool RuleSet::counted_before(std::string_view text, std::uint32_t start) const {
    return count_start_before(text, start).has_value();
}

std::optional<std::uint32_t> RuleSet::count_start_before(std::string_view text, std::uint32_t start) const {
    if (!reading_cues_ || !reading_cues_->counts_before || start > text.size()) return std::nullopt;
    return start_right_before(*reading_cues_->counts_before, match_boundaries_, text, start);
}

std::optional<ByteRange> RuleSet::unread_range_digits(std::string_view text, std::uint32_t start) const {
    if (!reading_cues_ || !reading_cues_->range_joiners || start >= text.size()) return std::nullopt;
    const Regex& joiners = *reading_cues_->range_joiners;
    const auto digits_before = [&](std::uint32_t at) -> std::optional<ByteRange> {
        // No white space ends at `at` after most bytes before it.
        if (at == 0) return std::nullopt;
        if (const auto byte = static_cast<unsigned char>(text[at - 1]);
            byte < 0x80 && byte != ' ' && (byte < 0x09 || byte > 0x0D)) {
            return std::nullopt;
        }
        const std::uint32_t edge = white_space_start(text, at);
        if (edge >= at || edge == 0 || !is_ascii_digit(text[edge - 1])) return std::nullopt;
        // Digits a time ends in: an hour, a minute or a day (one or two), a
        // year (four). Others count something else ("salle 204 à 15 h"),
        // and the word after them joins no time to them.
        std::uint32_t first = edge - 1;
        while (first > 0 && is_ascii_digit(text[first - 1])) --first;
        const std::uint32_t digits = edge - first;
        if (digits > 2 && digits != 4) return std::nullopt;
        return ByteRange{first, edge};
    };
    // The time starts with the word ("à 6 de ..."). Digits before the word
    // are looked for first: most places have none.
    if (const auto digits = digits_before(start); digits && range_joiner_at(text, start)) return digits;
    // Or right after it ("5 à [6 heures]").
    const std::uint32_t edge = white_space_start(text, start);
    if (edge == start) return std::nullopt;
    constexpr std::uint32_t kLongest = 12;
    for (std::uint32_t from = earliest_start(joiners, edge, kLongest); from < edge; ++from) {
        if (!vokra::common::is_utf8_boundary(text, from)) continue;
        const auto digits = digits_before(from);
        if (!digits) continue;
        if (matches_whole(joiners, text, from, edge) && match_has_valid_boundaries(match_boundaries_, text, from, edge)) {
            return digits;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> RuleSet::range_joiner_at(std::string_view text, std::uint32_t at) const {
    if (!reading_cues_ || !reading_cues_->range_joiners || at >= text.size()) return std::nullopt;
    for (const std::uint32_t e : reading_cues_->range_joiners->match_ends_at(text, at)) {
        if (e > at && e < text.size() && (text[e] == ' ' || text[e] == '\t') &&
            match_has_valid_boundaries(match_boundaries_, text, at, e)) {
            return e;
        }
    }
    return std::nullopt;
}

bool RuleSet::starts_unread_range(std::string_view text, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->range_joiners || end == 0 || end >= text.size()) return false;
    if (text[end - 1] < '0' || text[end - 1] > '9') return false;
    const std::uint32_t from = skip_white_space(text, end);
    if (from == end || from >= text.size()) return false;
    for (const std::uint32_t e : reading_cues_->range_joiners->match_ends_at(text, from)) {
        if (e <= from || !match_has_valid_boundaries(match_boundaries_, text, from, e)) continue;
        const std::uint32_t other = skip_white_space(text, e);
        if (other > e && other < text.size() && text[other] >= '0' && text[other] <= '9') return true;
    }
    return false;
}

std::optional<RuleSet::UnbuiltSpan> RuleSet::opens_unbuilt_span(std::string_view text, std::uint32_t start,
                                                                 std::uint32_t end,
                                                                 OwnWords own_words,
                                                                 bool open_ended, bool length_after,
                                                                 bool no_day_of_number) const {
    if (!reading_cues_ || reading_cues_->spans.empty() || start >= end || end > text.size()) return std::nullopt;
    const auto blank = [&](std::uint32_t at) { return text[at] == ' ' || text[at] == '\t'; };
    // A joiner at `at` with a word after it, before `limit`: where that word
    // starts. A word that starts a time of its own ("a las 9") joins nothing.
    const auto joined_at = [&](const Regex& joiners, std::uint32_t at,
                               std::uint32_t limit) -> std::optional<std::uint32_t> {
        if (!may_start_at(joiners, text, at) || own_words.hold(at)) return std::nullopt;
        for (const std::uint32_t e : joiners.match_ends_at(text, at)) {
            if (e <= at || !match_has_valid_boundaries(match_boundaries_, text, at, e)) continue;
            const std::uint32_t other = skip_white_space(text, e);
            if (other > e && other < limit) return other;
        }
        return std::nullopt;
    };
    const std::uint32_t after = skip_white_space(text, end);
    for (const auto& [openers, joiners] : reading_cues_->spans) {
        // The joiner after the time, with a word after it: the second end
        // was not read with the first. Or inside an open interval: the two
        // ends were read as one time with an open end ("hoy por la tarde
        // hasta mañana"). The joiner first: it is rarer than the opener.
        std::optional<UnbuiltSpan> span;
        if (after > end && after < text.size()) {
            if (const auto second = joined_at(joiners, after, static_cast<std::uint32_t>(text.size()))) {
                span = UnbuiltSpan{after, *second};
            }
        }
        for (std::uint32_t i = start + 1; !span && open_ended && i + 1 < end; ++i) {
            if (!blank(i - 1) || blank(i)) continue;
            if (const auto second = joined_at(joiners, i, end)) span = UnbuiltSpan{i, *second};
        }
        // A span said with its length is one the rules did not build only
        // where they left its opener out of the time ("from 10 am for 3
        // hours"); a time read with it ("desde las 10") is the open span
        // the words say.
        const bool by_length = !span && length_after;
        if (by_length) span = UnbuiltSpan{after, after};
        if (!span) continue;
        // The opener before the time, or its first word ("desde el lunes",
        // an open span that a joiner after it would have closed). After a
        // number the word links it to what follows ("2 de oct"): no opener.
        if (const auto opener = words_end_right_before(openers, match_boundaries_, text, start)) {
            const std::uint32_t edge = white_space_start(text, *opener);
            if (no_day_of_number || edge == 0 || edge == *opener || text[edge - 1] < '0' || text[edge - 1] > '9') {
                return span;
            }
        }
        if (by_length) continue;
        for (const std::uint32_t e : openers.match_ends_at(text, start)) {
            if (e > start && e < end && blank(e) && match_has_valid_boundaries(match_boundaries_, text, start, e)) {
                return span;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> RuleSet::span_opener_after(std::string_view text, std::uint32_t end) const {
    if (!reading_cues_ || end >= text.size()) return std::nullopt;
    const std::uint32_t at = skip_white_space(text, end);
    if (at == end || at >= text.size()) return std::nullopt;
    for (const auto& [openers, joiners] : reading_cues_->spans) {
        if (!may_start_at(openers, text, at)) continue;
        // The longest opener: "between the" before "between".
        std::optional<std::uint32_t> word;
        for (const std::uint32_t e : openers.match_ends_at(text, at)) {
            if (e <= at || !match_has_valid_boundaries(match_boundaries_, text, at, e)) continue;
            const std::uint32_t next = skip_white_space(text, e);
            if (next > e && next < text.size() && (!word || next > *word)) word = next;
        }
        if (word) return word;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> RuleSet::month_link_after(std::string_view text, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->month_links || end >= text.size()) return std::nullopt;
    const std::uint32_t at = skip_white_space(text, end);
    if (at == end || at >= text.size() || !may_start_at(*reading_cues_->month_links, text, at)) return std::nullopt;
    for (const std::uint32_t e : reading_cues_->month_links->match_ends_at(text, at)) {
        if (e <= at || !match_has_valid_boundaries(match_boundaries_, text, at, e)) continue;
        const std::uint32_t word = skip_white_space(text, e);
        if (word > e && word < text.size() &&
            (is_alphabetic(decode_at(text, word).cp) || (text[word] >= '0' && text[word] <= '9'))) {
            return word;
        }
    }
    return std::nullopt;
}

bool RuleSet::starts_with_year_link(std::string_view text, std::uint32_t start) const {
    if (!reading_cues_ || !reading_cues_->year_links || start >= text.size()) return false;
    for (const std::uint32_t e : reading_cues_->year_links->match_ends_at(text, start)) {
        if (e > start && (e == text.size() || !is_alphabetic(decode_at(text, e).cp))) return true;
    }
    return false;
}

namespace {

// Whether a match of `cue` starts at text[at].
bool cue_starts_at(const std::optional<Regex>& cue, std::string_view text, std::uint32_t at) {
    return cue && at < text.size() && !cue->match_ends_at(text, at).empty();
}

// Whether the word that ends at text[end) is one of `cue`'s.
bool cue_ends_at(const std::optional<Regex>& cue, std::string_view text, std::uint32_t end) {
    if (!cue || end > text.size() || end == 0) return false;
    std::uint32_t start = end;
    while (start > 0 && text[start - 1] != ' ' && text[start - 1] != '\t') --start;
    return start < end && matches_whole(*cue, text, start, end);
}

}  // namespace

bool RuleSet::repeats_length(std::string_view text, ByteRange range) const {
    if (!has_repetition_words() || range.start >= range.end || range.end > text.size()) return false;
    const CompiledReadingCues& cues = *reading_cues_;
    if (cues.repeats_before && words_end_right_before(*cues.repeats_before, match_boundaries_, text, range.start)) {
        return true;
    }
    if (!cues.repeats_after) return false;
    const std::uint32_t at = skip_white_space(text, range.end);
    if (at >= text.size()) return false;
    for (const std::uint32_t e : cues.repeats_after->match_ends_at(text, at)) {
        if (e > at && match_has_valid_boundaries(match_boundaries_, text, at, e)) return true;
    }
    return false;
}

bool RuleSet::may_say_a_rate(std::string_view text) const {
    if (!reading_cues_ || !reading_cues_->rate_words) return false;
    const CompiledReadingCues& cues = *reading_cues_;
    return cues.rate_words->may_match(text) || (cues.unit_rate_words && cues.unit_rate_words->may_match(text));
}

bool RuleSet::unit_of_a_rate(std::string_view text, ByteRange range, const QuantitySpans& spans,
                             bool part_of_day) const {
    if (!reading_cues_ || !reading_cues_->rate_words || range.start >= range.end || range.end > text.size()) {
        return false;
    }
    const CompiledReadingCues& cues = *reading_cues_;
    const auto blank = [&](std::uint32_t at) { return text[at] == ' ' || text[at] == '\t'; };
    // The rate's word starts the range ("a day") or ends right before it
    // ("por | noche"); the unit after it is one word.
    std::optional<std::uint32_t> word;
    std::uint32_t unit = range.start;
    const auto find_word = [&](const Regex& words) {
        for (const std::uint32_t e : words.match_ends_at(text, range.start)) {
            if (e < range.end && blank(e) && match_has_valid_boundaries(match_boundaries_, text, range.start, e)) {
                word = range.start;
                unit = skip_white_space(text, e);
            }
        }
        if (!word) word = words_end_right_before(words, match_boundaries_, text, range.start);
    };
    find_word(*cues.rate_words);
    if (!word && !part_of_day && cues.unit_rate_words) find_word(*cues.unit_rate_words);
    if (!word) return false;
    for (std::uint32_t at = unit; at < range.end; ++at) {
        if (blank(at)) return false;
    }
    // A unit's word, no number ("a la | una" is one o'clock, "per | 4" a
    // count).
    if (unit >= range.end || !is_alphabetic(decode_at(text, unit).cp)) return false;
    if (cues.rate_offsets) {
        const std::uint32_t next = skip_white_space(text, range.end);
        if (next > range.end && next < text.size()) {
            for (const std::uint32_t e : cues.rate_offsets->match_ends_at(text, next)) {
                if (e > next && match_has_valid_boundaries(match_boundaries_, text, next, e)) return false;
            }
        }
    }
    const auto [first, last] = std::ranges::equal_range(spans.by_start, unit, {}, &QuantitySpans::Span::start);
    if (std::any_of(first, last, [](const QuantitySpans::Span& sp) {
            return sp.kind == DimensionKind::Number || sp.kind == DimensionKind::Ordinal;
        })) {
        return false;
    }
    const std::uint32_t before = white_space_start(text, *word);
    if (before == *word || before == 0) return false;
    if (cue_ends_at(cues.times_words, text, before)) return true;
    const auto quantity_ends_at = [&](std::uint32_t at) {
        const auto [from, to] = std::ranges::equal_range(spans.by_end, at, {}, &QuantitySpans::Span::end);
        return std::any_of(from, to, [](const QuantitySpans::Span& sp) { return sp.kind != DimensionKind::MoneyUnit; });
    };
    if (quantity_ends_at(before)) return true;
    // Or the word a quantity counts ("5 pills | a day", "100 km | an hour").
    const auto counted = static_cast<std::uint32_t>(word_before(text, before).data() - text.data());
    const std::uint32_t count_end = white_space_start(text, counted);
    return count_end < counted && count_end > 0 && quantity_ends_at(count_end);
}

std::uint32_t RuleSet::rate_link_after(std::string_view text, std::uint32_t at) const {
    if (!says_rates_unit_first() || at >= text.size()) return at;
    std::uint32_t longest = at;
    for (const std::uint32_t e : reading_cues_->rate_links_after->match_ends_at(text, at)) longest = std::max(longest, e);
    return longest;
}

namespace {

// Where a short word of `words` (a particle, a joiner: a character or two)
// that ends at text[end) starts, glued to what goes before it; `keep` says
// whether a start is taken. The first such start, none where none.
template <class Keep>
std::optional<std::uint32_t> short_word_ending_at(const Regex& words, std::string_view text, std::uint32_t end,
                                                  Keep&& keep) {
    constexpr std::uint32_t kLongestWord = 6;
    for (std::uint32_t from = end > kLongestWord ? end - kLongestWord : 0; from < end; ++from) {
        if (vokra::common::is_utf8_boundary(text, from) && matches_whole(words, text, from, end) && keep(from)) {
            return from;
        }
    }
    return std::nullopt;
}

}  // namespace

std::uint32_t RuleSet::rate_link_before(std::string_view text, std::uint32_t end) const {
    if (!says_rates_unit_first() || end == 0 || end > text.size()) return end;
    return short_word_ending_at(*reading_cues_->rate_links_after, text, end, [](std::uint32_t) { return true; })
        .value_or(end);
}

bool RuleSet::counter_at(std::string_view text, std::uint32_t at) const {
    if (!reading_cues_ || !reading_cues_->counters) return false;
    at = skip_white_space(text, at);
    return at < text.size() && !reading_cues_->counters->match_ends_at(text, at).empty();
}

std::optional<std::uint32_t> RuleSet::list_joiner_before(std::string_view text, std::uint32_t start) const {
    if (!reading_cues_ || !reading_cues_->list_joiners || start == 0 || start > text.size()) return std::nullopt;
    const Regex& joiners = *reading_cues_->list_joiners;
    if (const auto spaced = words_end_right_before(joiners, match_boundaries_, text, start)) return spaced;
    // Or glued to the word before it ("8시와 | 20시", "8時と20時"): not inside a
    // word of an alphabet ("band | 8 pm").
    const std::uint32_t edge = white_space_start(text, start);
    return short_word_ending_at(joiners, text, edge, [&](std::uint32_t from) {
        return from > 0 && from + 1 < edge && !is_letter_of_spaced_script(decode_before(text, from).cp);
    });
}

bool RuleSet::may_list_inside(std::string_view text, ByteRange range) const {
    return reading_cues_ && reading_cues_->list_joiners && range.start < range.end && range.end <= text.size() &&
           reading_cues_->list_joiners->may_match(text.substr(0, range.end), range.start);
}

std::optional<std::uint32_t> RuleSet::list_joiner_after(std::string_view text, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->list_joiners || end >= text.size()) return std::nullopt;
    const std::uint32_t at = skip_white_space(text, end);
    // Glued to the word before, only where no letter of an alphabet ends it.
    if (at == end && end > 0 && is_letter_of_spaced_script(decode_before(text, end).cp)) return std::nullopt;
    std::optional<std::uint32_t> longest;
    for (const std::uint32_t e : reading_cues_->list_joiners->match_ends_at(text, at)) {
        if (e > at && match_has_valid_boundaries(match_boundaries_, text, at, e) && (!longest || e > *longest)) longest = e;
    }
    return longest;
}

bool RuleSet::counts_from_before(std::string_view text, std::uint32_t at) const {
    return reading_cues_ && cue_starts_at(reading_cues_->counted_from_before, text, at);
}

bool RuleSet::counts_from_after(std::string_view text, std::uint32_t end) const {
    return reading_cues_ && cue_ends_at(reading_cues_->counted_from_after, text, end);
}

RuleSet::CueEdge RuleSet::counts_on_from_before(std::string_view text, ByteRange range) const {
    if (!reading_cues_ || !reading_cues_->counted_on_from_before || range.end > text.size() ||
        range.start >= range.end) {
        return CueEdge::None;
    }
    const Regex& words = *reading_cues_->counted_on_from_before;
    // The words are short ("later", "plus tard", "後に"): a few places back.
    constexpr std::uint32_t kLongestWords = 16;
    for (std::uint32_t from = range.end; from-- > range.start && range.end - from <= kLongestWords;) {
        if (!vokra::common::is_utf8_boundary(text, from)) continue;
        if (matches_whole(words, text, from, range.end) &&
            match_has_valid_boundaries(match_boundaries_, text, from, range.end)) {
            return CueEdge::End;
        }
    }
    for (const std::uint32_t e : words.match_ends_at(text, range.start)) {
        if (e > range.start && e <= range.end && match_has_valid_boundaries(match_boundaries_, text, range.start, e)) {
            return CueEdge::Start;
        }
    }
    return CueEdge::None;
}

std::optional<std::uint32_t> RuleSet::counted_from_a_word_before(std::string_view text, ByteRange range) const {
    if (!reading_cues_ || !reading_cues_->counted_from_a_word_before || range.start >= range.end ||
        range.end > text.size() || white_space_start(text, range.start) == 0) {
        return std::nullopt;
    }
    // Said after a word: none at the start of the text.
    const Regex& words = *reading_cues_->counted_from_a_word_before;
    for (const std::uint32_t e : words.match_ends_at(text, range.start)) {
        if (e > range.start && e <= range.end && match_has_valid_boundaries(match_boundaries_, text, range.start, e)) {
            return range.start;
        }
    }
    return start_right_before(words, match_boundaries_, text, range.start);
}

bool RuleSet::counted_from_earlier(std::string_view text, std::uint32_t end) const {
    return reading_cues_ && cue_word_after(reading_cues_->counted_from_earlier, text, end);
}

bool RuleSet::counts_from_words_after(std::string_view text, std::uint32_t end) const {
    if (!counts_from_after(text, end)) return false;
    const std::uint32_t at = skip_white_space(text, end);
    return at > end && at < text.size() && is_alphabetic(decode_at(text, at).cp);
}

namespace {

// Whether `word`, a word of `text`, is one of `cue`'s; with `elided`, or
// starts with an elided one ("l'" of "l'après-midi").
bool word_is(const Regex& cue, std::string_view text, std::string_view word, bool elided) {
    if (word.empty()) return false;
    const auto start = static_cast<std::uint32_t>(word.data() - text.data());
    const auto size = static_cast<std::uint32_t>(word.size());
    if (matches_whole(cue, text, start, start + size)) return true;
    const std::size_t apostrophe = word.find('\'');
    return elided && apostrophe != std::string_view::npos && apostrophe + 1 < size &&
           matches_whole(cue, text, start, start + static_cast<std::uint32_t>(apostrophe) + 1);
}

// Whether a thing is named right after `of`, a word of `text` that is one
// of the cues' of-words or counted-from words, and where its words start:
// named with an article, in `of` itself ("du", "della", "des") or after it
// ("of the", "de la", "before the"), or with a possessive after it ("before
// my"); after a word that counts from what follows, past an of-word too
// ("antes de | la fiesta", "prima di | mia madre"). After a bare "de" or
// "di" a verb says what to do then ("alle 5 di chiamare", "no dia 20 de
// pagar a renda"), and after a bare "nach" a place is where to go ("am Abend
// nach Hause").
std::optional<std::uint32_t> named_thing_after(const CompiledReadingCues& cues, std::string_view text,
                                               std::string_view of, bool counted_from) {
    const auto start_of = [&](std::string_view w) { return static_cast<std::uint32_t>(w.data() - text.data()); };
    const Regex& articles = *cues.definite_articles;
    const auto names = [&](std::string_view w) {
        return word_is(articles, text, w, true) || (cues.possessives && word_is(*cues.possessives, text, w, false));
    };
    const std::uint32_t of_end = start_of(of) + static_cast<std::uint32_t>(of.size());
    std::string_view thing = word_after(text, of_end);
    if (thing.empty() || start_of(thing) == of_end) return std::nullopt;
    if (word_is(articles, text, of, false) || names(thing)) return start_of(thing);
    if (!counted_from || !is_one_of(thing, cues.of_words)) return std::nullopt;
    const std::uint32_t link_end = start_of(thing) + static_cast<std::uint32_t>(thing.size());
    const std::string_view after_link = word_after(text, link_end);
    if (after_link.empty() || start_of(after_link) == link_end || !names(after_link)) return std::nullopt;
    return start_of(after_link);
}

}  // namespace

std::optional<RuleSet::WhatFollows> RuleSet::said_of_what_follows(std::string_view text, ByteRange range) const {
    if (!reading_cues_ || reading_cues_->of_words.empty() || !reading_cues_->definite_articles ||
        range.end > text.size() || range.start >= range.end) {
        return std::nullopt;
    }
    const auto start_of = [&](std::string_view w) { return static_cast<std::uint32_t>(w.data() - text.data()); };
    // Asked of every range: the word after it first, which is seldom one.
    const std::string_view of = word_after(text, range.end);
    if (start_of(of) == range.end) return std::nullopt;
    const bool counted_from = is_one_of(of, reading_cues_->counted_from_words);
    if (!counted_from && !is_one_of(of, reading_cues_->of_words)) return std::nullopt;
    const std::optional<std::uint32_t> thing = named_thing_after(*reading_cues_, text, of, counted_from);
    if (!thing) return std::nullopt;
    const Regex& articles = *reading_cues_->definite_articles;
    const WhatFollows thing_start{*thing, counted_from};
    // The time is said with an article too, among its words ("on the
    // evening") or right before them ("la | noche").
    for (std::uint32_t at = range.start; at < range.end;) {
        const std::string_view word = word_after(text, at);
        const std::uint32_t from = start_of(word);
        if (from >= range.end) break;
        const std::string_view inside = word.substr(0, std::min<std::size_t>(word.size(), range.end - from));
        if (word_is(articles, text, inside, true)) return thing_start;
        at = from + static_cast<std::uint32_t>(std::max<std::size_t>(inside.size(), 1));
    }
    const std::string_view before = word_before(text, range.start);
    if (start_of(before) + before.size() < range.start && word_is(articles, text, before, true)) {
        return thing_start;
    }
    // Or elided and glued to it ("l'|après-midi"): a reading that leaves the
    // article out is the same time.
    if (range.start > 0 && text[range.start - 1] == '\'') {
        std::uint32_t from = range.start - 1;
        while (from > 0 && text[from - 1] != ' ' && text[from - 1] != '\t') --from;
        if (word_is(articles, text, text.substr(from, range.start - from), true)) return thing_start;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> RuleSet::thing_counted_from_after(std::string_view text, std::uint32_t end) const {
    if (!reading_cues_ || reading_cues_->counted_from_words.empty() || !reading_cues_->definite_articles ||
        end > text.size()) {
        return std::nullopt;
    }
    const std::string_view word = word_after(text, end);
    if (word.empty() || static_cast<std::uint32_t>(word.data() - text.data()) == end ||
        !is_one_of(word, reading_cues_->counted_from_words)) {
        return std::nullopt;
    }
    return named_thing_after(*reading_cues_, text, word, true);
}

bool RuleSet::is_of_word(std::string_view word) const {
    return reading_cues_ && !word.empty() && is_one_of(word, reading_cues_->of_words);
}

bool RuleSet::is_counted_from_word(std::string_view word) const {
    return reading_cues_ && !word.empty() && is_one_of(word, reading_cues_->counted_from_words);
}

bool RuleSet::hours_of_any_day(std::string_view text, ByteRange range) const {
    return reading_cues_ && reading_cues_->any_day_hours && range.start < range.end && range.end <= text.size() &&
           matches_whole(*reading_cues_->any_day_hours, text, range.start, range.end);
}

bool RuleSet::excludes(std::string_view text, ByteRange range) const {
    if (!reading_cues_ || range.end > text.size() || range.start >= range.end) return false;
    if (reading_cues_->exclusions_after && cue_starts_at(reading_cues_->exclusions_after, text,
                                                         skip_white_space(text, range.end))) {
        return true;
    }
    return white_space_start(text, range.start) < range.start &&
           follows_one_of(text, range.start, reading_cues_->exclusions_before);
}

bool RuleSet::negates_before(std::string_view text, std::uint32_t start) const {
    if (!reading_cues_ || start > text.size()) return false;
    const std::uint32_t end = white_space_start(text, start);
    return end < start && cue_ends_at(reading_cues_->negations, text, end);
}

bool RuleSet::ends_a_word_of_ideographs(std::string_view text, std::uint32_t at) const {
    return reading_cues_ && cue_starts_at(reading_cues_->word_enders, text, at);
}

bool RuleSet::ends_with_a_word_ender(std::string_view text, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->word_enders || end > text.size()) return false;
    // The particles are a few characters long, and glued to their word: no
    // word edge lies where they start.
    constexpr int kLongestEnder = 3;
    std::uint32_t from = end;
    for (int chars = 0; chars < kLongestEnder && from > 0; ++chars) {
        from -= decode_before(text, from).len;
        if (matches_whole(*reading_cues_->word_enders, text, from, end)) return true;
    }
    return false;
}

bool RuleSet::spoken_year_after(std::string_view text, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->spoken_years || end > text.size()) return false;
    std::uint32_t at = skip_white_space(text, end);
    if (at < text.size() && text[at] == ',') {
        at = skip_white_space(text, at + 1);
    } else if (reading_cues_->year_links) {
        for (const std::uint32_t e : reading_cues_->year_links->match_ends_at(text, at)) {
            if (e > at && e < text.size() && is_white_space(decode_at(text, e).cp)) {
                at = skip_white_space(text, e);
                break;
            }
        }
    }
    if (at >= text.size()) return false;
    for (const std::uint32_t e : reading_cues_->spoken_years->match_ends_at(text, at)) {
        if (e > at && (e == text.size() || !is_alphabetic(decode_at(text, e).cp))) return true;
    }
    return false;
}

bool RuleSet::unread_year_after(std::string_view text, std::uint32_t end, bool states_month, bool states_day,
                                bool of_years) const {
    if (end > text.size()) return false;
    if (states_month && spoken_year_after(text, end)) return true;
    const auto digit = [&](std::uint32_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    std::uint32_t at = skip_white_space(text, end);
    bool joined = false;
    // Joined by a word ("de", "of") rather than a sign.
    bool linked = false;
    bool dash = false;
    if (at < text.size() && (text[at] == ',' || text[at] == '-' || text[at] == '/' || text[at] == '\'')) {
        joined = true;
        dash = text[at] == '-';
        at = skip_white_space(text, at + 1);
    }
    if (!digit(at) && reading_cues_ && reading_cues_->year_links && at < text.size()) {
        for (const std::uint32_t e : reading_cues_->year_links->match_ends_at(text, at)) {
            if (e > at && (e == text.size() || !is_alphabetic(decode_at(text, e).cp))) {
                const std::uint32_t next = skip_white_space(text, e);
                if (digit(next) || (next < text.size() && text[next] == '\'')) {
                    joined = true;
                    linked = true;
                    at = next;
                    break;
                }
            }
        }
        if (at < text.size() && text[at] == '\'') at = skip_white_space(text, at + 1);
    }
    if (!digit(at) || (at > 0 && digit(at - 1))) return false;
    std::uint32_t stop = at;
    while (digit(stop)) ++stop;
    // Digits that go on as a clock time, a decimal, another date or a
    // longer number ("20:15", "2015.3", "11/22", "17.°").
    if (stop < text.size() && (text[stop] == ':' || text[stop] == '/' || text[stop] == '-' ||
                               (text[stop] == '.' && stop + 1 < text.size() &&
                                !is_white_space(decode_at(text, stop + 1).cp)) ||
                               (text[stop] == ',' && digit(stop + 1)))) {
        return false;
    }
    if (stop < text.size() && is_alphabetic(decode_at(text, stop).cp) && !value_range_is_reportable(text, at, stop)) {
        return false;
    }
    const std::uint32_t digits = stop - at;
    if (digits == 4) return (text[at] == '1' || text[at] == '2') && !counts_a_thing(text, stop);
    // Any number after a year that states none is the year said ("en el
    // año 247", "los años 90").
    if (of_years && digits <= 3) return !counts_a_thing(text, stop);
    // A day without its month, linked by a word to a month's number ("el
    // 17 del 11", "the 9 of 8"): the month said is not read.
    if (states_day && !states_month && linked && digits <= 2) {
        const int month = digits == 1 ? text[at] - '0' : (text[at] - '0') * 10 + (text[at + 1] - '0');
        if (month >= 1 && month <= 12 && !counts_a_thing(text, stop)) return true;
    }
    if (digits != 2 || !states_month) return false;
    // Two digits with a word after them count it ("el 5 de mayo en 10
    // minutos").
    const std::uint32_t after = skip_white_space(text, stop);
    if (after < text.size() && (digit(after) || is_alphabetic(decode_at(text, after).cp))) return false;
    // Two digits after a month alone say no day of it: a day would be 31 at
    // most, and the rules read a month's day.
    // After a day, a dash starts a range of days ("noviembre 19-20").
    const int value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    if (dash && states_day) return false;
    return joined || states_day || value > 31;
}

bool RuleSet::is_counted(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->counters || end > text.size() || start >= end) return false;
    const std::uint32_t from = skip_white_space(text, end);
    if (from >= text.size()) return false;
    for (const std::uint32_t e : reading_cues_->counters->match_ends_at(text, from)) {
        if (e > from && match_has_valid_boundaries(match_boundaries_, text, start, e)) return true;
    }
    return false;
}

bool RuleSet::counter_glued_at(std::string_view text, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->counters || end == 0 || end >= text.size()) return false;
    // Digits: a word's last syllable before another word glued to it
    // ("내일회의") is no number.
    if (text[end - 1] < '0' || text[end - 1] > '9') return false;
    return std::ranges::any_of(reading_cues_->counters->match_ends_at(text, end),
                               [&](std::uint32_t e) { return e > end; });
}

namespace {

// Whether text[start..end) is white space, or a match of `words` with white
// space around it; `blank` answers for white space alone.
bool link_between(const Regex* words, std::string_view text, std::uint32_t start, std::uint32_t end, bool blank) {
    if (end > text.size() || start > end) return false;
    const std::uint32_t from = skip_white_space(text, start);
    if (from >= end) return blank;
    std::uint32_t to = end;
    while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t')) --to;
    return words != nullptr && matches_whole(*words, text, from, to);
}

}  // namespace

bool RuleSet::links_part_and_clock(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    const Regex* words =
        reading_cues_ && reading_cues_->part_clock_links ? &*reading_cues_->part_clock_links : nullptr;
    return link_between(words, text, start, end, true);
}

bool RuleSet::links_day_and_month(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    const Regex* words = reading_cues_ && reading_cues_->month_links ? &*reading_cues_->month_links : nullptr;
    return link_between(words, text, start, end, false);
}

bool RuleSet::links_span_ends(std::string_view text, ByteRange a, ByteRange b) const {
    if (!reading_cues_ || !reading_cues_->span_links || a.end > b.start || b.start > text.size()) return false;
    const Regex& words = *reading_cues_->span_links;
    if (link_between(&words, text, a.end, b.start, false)) return true;
    // The word read as the last of the first time ("5時から"), white space at
    // most before the second.
    if (skip_white_space(text, a.end) < b.start) return false;
    constexpr std::uint32_t kLongestSpanLink = 16;
    for (std::uint32_t from = a.end; from-- > a.start;) {
        if (!vokra::common::is_utf8_boundary(text, from)) continue;
        if (matches_whole(words, text, from, a.end)) return from > a.start;
        if (a.end - from >= kLongestSpanLink) break;
    }
    return false;
}

bool RuleSet::links_times(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    const Regex* words = reading_cues_ && reading_cues_->time_links ? &*reading_cues_->time_links : nullptr;
    return link_between(words, text, start, end, false);
}

std::optional<std::uint32_t> RuleSet::word_linked_before(std::string_view text, std::uint32_t at) const {
    if (!reading_cues_ || !reading_cues_->time_links || at > text.size()) return std::nullopt;
    const std::uint32_t to = white_space_start(text, at);
    // A link is a short word: a particle, glued to the word before it or not.
    constexpr std::uint32_t kLongestLink = 8;
    for (std::uint32_t from = to; from > 0 && to - from < kLongestLink;) {
        from -= decode_before(text, from).len;
        if (!matches_whole(*reading_cues_->time_links, text, from, to)) continue;
        const std::uint32_t word_end = white_space_start(text, from);
        if (word_end > 0 && is_alphabetic(decode_before(text, word_end).cp)) return word_end;
    }
    return std::nullopt;
}

bool RuleSet::is_particle(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->particles || end > text.size() || start >= end) return false;
    const std::uint32_t next = skip_white_space(text, end);
    if (next < text.size()) {
        const char32_t cp = decode_at(text, next).cp;
        if (is_alphabetic(cp) || (cp >= U'0' && cp <= U'9')) return false;
    }
    return matches_whole(*reading_cues_->particles, text, start, end);
}

namespace {

// The match of a word beside a value that starts at `at`, as the rule's own
// search finds it there (its look-arounds reading the whole sentence), and
// where it ends; searched only where a match starts.
template <typename Word>
std::optional<std::pair<Captures, std::uint32_t>> word_at(const Word& w, std::string_view text, std::uint32_t at) {
    if (w.regex->match_ends_at(text, at).empty()) return std::nullopt;
    auto groups = w.regex->find_at(text, at, Regex::Utf8::Trusted);
    if (!groups || !(*groups)[0] || (*groups)[0]->start != at) return std::nullopt;
    const std::uint32_t end = (*groups)[0]->end;
    if (end <= at || !match_has_valid_boundaries(w.boundaries, text, at, end)) return std::nullopt;
    return std::pair{std::move(*groups), end};
}

}  // namespace

void RuleSet::readings_with_words_beside(std::string_view text, std::span<const ParsedNode* const> values,
                                         std::vector<ReadingWithWord>& out) const {
    if (!words_beside_values_ || values.empty()) return;
    const ByteRange range = values.front()->root_node->byte_range;
    if (range.start >= range.end || range.end > text.size()) return;
    const std::uint8_t kind = value_kind(values.front()->value);
    const std::uint32_t after = skip_white_space(text, range.end);
    const std::uint32_t before = white_space_start(text, range.start);
    // A word before the value starts a few characters back at most, as far
    // as the words of rules reach.
    constexpr std::uint32_t kReachBack = 24;
    const auto produce = [&](const WordBesideValue& w, const Captures& groups, ByteRange word) {
        const bool whole = match_has_valid_boundaries(match_boundaries_, text, word.start, word.end);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (value_kind(values[i]->value) != kind) continue;
            const RegexMatch match{groups, word, w.word_sym, text};
            std::array<const ParsedNode*, 2> operands{};
            std::array<const RegexMatch*, 2> texts{};
            operands[w.after ? 0 : 1] = values[i];
            texts[w.after ? 1 : 0] = &match;
            if (auto made = w.rule->produce_unfiltered(operands, texts, w.after ? 0 : 1, text)) {
                out.push_back(ReadingWithWord{std::move(*made), word, static_cast<std::uint32_t>(i), whole});
            }
        }
    };
    const auto& words = words_beside_values_->words;
    if (after < text.size()) {
        words_beside_values_->each_after(kind, text, after, [&](std::uint16_t i) {
            const WordBesideValue& w = words[i];
            if (w.sums) return;
            if (auto found = word_at(w, text, after)) produce(w, found->first, ByteRange{after, found->second});
        });
    }
    if (before == 0) return;
    // The words found before the value, produced in the order of the
    // words, each word's nearest start first.
    struct Found {
        std::uint16_t word;
        std::uint32_t from;
        Captures groups;
    };
    std::vector<Found> found;
    // The search of the word from `from`, as the rule's own finds it.
    const auto found_from = [&](std::uint16_t i, std::uint32_t from) {
        const WordBesideValue& w = words[i];
        if (!vokra::common::is_utf8_boundary(text, from)) return;
        auto groups = w.regex->find_at(text, from, Regex::Utf8::Trusted);
        if (!groups || !(*groups)[0] || (*groups)[0]->start != from || (*groups)[0]->end != before ||
            !match_has_valid_boundaries(w.boundaries, text, from, before)) {
            return;
        }
        found.push_back(Found{i, from, std::move(*groups)});
    };
    const auto& back = words_beside_values_->before_by_texts;
    if (kind < back.size()) back[kind].each_before(text, before, before - std::min(before, kReachBack), found_from);
    for (const std::uint16_t i : words_beside_values_->at(kind, false, static_cast<unsigned char>(text[before - 1]))) {
        const WordBesideValue& w = words[i];
        // Only the places as far back as the word's matches are long: most
        // words have a few lengths, and the places in between start none.
        const auto [fewest, most] = w.regex->match_bytes();
        if (fewest > before) continue;
        const std::uint32_t reach = static_cast<std::uint32_t>(before - std::min<std::size_t>({before, kReachBack, most}));
        const std::uint32_t latest = before - static_cast<std::uint32_t>(std::max<std::size_t>(fewest, 1));
        // Most places back start no match: the bytes a match may start with
        // turn them away before the expression is run.
        const std::array<bool, 256>* starts = w.regex->start_bytes();
        for (std::uint32_t from = latest + 1; from-- > reach;) {
            if (starts != nullptr && !(*starts)[static_cast<unsigned char>(text[from])]) continue;
            if (!vokra::common::is_utf8_boundary(text, from)) continue;
            if (w.regex->matches_between(text, from, before)) found_from(i, from);
        }
    }
    std::ranges::stable_sort(found, {}, &Found::word);
    for (const Found& f : found) produce(words[f.word], f.groups, ByteRange{f.from, before});
}

bool RuleSet::reads_across(std::string_view text, const Stash& stash, const QuantitySpans& spans, ByteRange first,
                           std::uint8_t first_kind, ByteRange second, std::uint8_t second_kind) const {
    if (!words_between_values_) return false;
    if (first.end > second.start || second.end > text.size()) return false;
    // The word is the second value's first: read there as another word of
    // it ("vor" of "vor halb neun" as "before"). A word left unread between
    // two values may as well join them ("una y diez | y | dos treinta"),
    // whatever a rule would make of them as one; but where the first ends
    // in a bare hour, which the rule takes only when it is no guess, and the
    // second, a time, starts with the rule's other value, the word and the
    // hour are said of it: "tre | e | venti del pomeriggio" is no eight in
    // the evening ("venti" is the hour's minutes), "10, | tonight" no
    // evening alone.
    const std::uint32_t at = skip_white_space(text, first.end);
    if (at > second.start || at >= second.end) return false;
    const bool word_between = at < second.start;
    constexpr auto kTime = static_cast<std::uint8_t>(DimensionKind::Time);
    if (word_between && second_kind != kTime) return false;
    const ByteRange* ranges = stash.ranges();
    // A bare hour guessed from a number: the rule's hour but for the guess.
    const auto guessed_hour = [&](const ParsedNode& v) {
        const TimeValue* t = v.value.get_if<TimeValue>();
        return t != nullptr && t->latent && t->form.kind() == FormKind::TimeOfDay && pred::is_hour(*t);
    };
    if (word_between) {
        // The times over `first` alone: the selection asks this of each
        // value it reports, and a long line holds many times.
        const QuantitySpans::Time over_first{first.start, first.end, 0, false};
        if (std::ranges::none_of(std::ranges::equal_range(spans.times, over_first.key(), {}, &QuantitySpans::Time::key),
                                 [&](const QuantitySpans::Time& t) { return guessed_hour(stash.at(t.position)); })) {
            return false;
        }
    }
    for (const std::uint16_t i : words_between_values_->by_first_byte[static_cast<unsigned char>(text[at])]) {
        const WordBetweenValues& w = words_between_values_->words[i];
        // Words read as the kinds reported there: a phrase of them the
        // filters refused ("for the 9th of May | for 2 days") is two values
        // said one after the other, but for a guessed hour said before the
        // word.
        if (word_between ? w.first_kind != kTime : w.first_kind == first_kind && w.second_kind == second_kind) continue;
        auto found = word_at(w, text, at);
        if (!found || found->second > (word_between ? second.start : second.end)) continue;
        const std::uint32_t next = skip_white_space(text, found->second);
        if (word_between ? next != second.start : (next < second.start || next >= second.end)) continue;
        const auto* firsts = stash.positions(w.first_kind);
        const auto* seconds = stash.positions(w.second_kind);
        if (firsts == nullptr || seconds == nullptr) continue;
        const RegexMatch word{found->first, ByteRange{at, found->second}, w.word_sym, text};
        const std::array<const RegexMatch*, 3> texts{nullptr, &word, nullptr};
        // A value reported as another kind than the rule's is not a guess
        // of that kind: a latent time of its words ("minus 3" as a year)
        // joins no phrase.
        const auto guess_of_other_kind = [&](std::uint32_t position, std::uint8_t reported, std::uint8_t wanted) {
            const TimeValue* t = stash.at(position).value.get_if<TimeValue>();
            return reported != wanted && t != nullptr && t->latent;
        };
        for (const std::uint32_t a : *firsts) {
            if (ranges[a].end != first.end || ranges[a].start < first.start) continue;
            // With the word between, the first is such a guess, which the
            // rule refused ("mañana a las 8 | , | el sábado" ends in no
            // guess); else a guess reported as another kind joins no phrase.
            if (word_between ? ranges[a].start != first.start || !guessed_hour(stash.at(a))
                             : guess_of_other_kind(a, first_kind, w.first_kind)) {
                continue;
            }
            for (const std::uint32_t b : *seconds) {
                if (ranges[b].start != next || ranges[b].end > second.end) continue;
                if (guess_of_other_kind(b, second_kind, w.second_kind)) continue;
                const std::array<const ParsedNode*, 3> operands{&stash.at(a), nullptr, &stash.at(b)};
                // Read with both filters, the phrase is in the parse, and
                // the ranking chose the pieces over it.
                if (w.rule->produce_unfiltered(operands, texts, operands.size(), text)) continue;
                // Only a clock time a filter refused is left to the rule (a
                // half hour where it reads a whole one): another filter's
                // refusal says what the words are not, a number too large
                // for a tens word's units, a minute for a part of the day,
                // and a latent time is a guess that the words are one ("3"
                // of "for 3 days").
                const auto relaxed = [&](std::size_t operand) {
                    const TimeValue* t = operands[operand]->value.get_if<TimeValue>();
                    return t != nullptr && !t->latent && t->form.kind() == FormKind::TimeOfDay &&
                           w.rule->produce_unfiltered(operands, texts, operand, text);
                };
                if (word_between ? w.rule->produce_unfiltered(operands, texts, 0, text).has_value()
                                 : relaxed(0) || relaxed(2)) {
                    return true;
                }
            }
        }
    }
    return false;
}

std::optional<ByteRange> RuleSet::joins_a_bare_number(std::string_view text, const Stash& stash,
                                                      const QuantitySpans& spans, DimensionKind kind,
                                                      std::uint32_t start, std::uint32_t end) const {
    if (!words_beside_values_ || start >= end || end > text.size()) return std::nullopt;
    const std::uint32_t after = skip_white_space(text, end);
    if (after >= text.size()) return std::nullopt;
    // The number of a sum's second part starting at `next`, or none.
    const auto bare_number_at = [&](std::uint32_t next) -> std::optional<ByteRange> {
        const auto first_there = std::ranges::lower_bound(spans.by_start, next, {}, &QuantitySpans::Span::start);
        const auto there = std::ranges::subrange(
            first_there, std::ranges::upper_bound(first_there, spans.by_start.end(), next, {}, &QuantitySpans::Span::start));
        // A measure there counts its own unit ("3 weeks and 2 euros", "5000
        // dollars 70 degrees").
        const auto measure_there = [&](DimensionKind k) {
            return std::ranges::any_of(there, [k](const QuantitySpans::Span& q) { return q.kind == k; });
        };
        // Every bare number is a guess of a temperature too: only one with
        // its unit is a measure.
        const auto temperature_there = std::ranges::any_of(there, [&](const QuantitySpans::Span& q) {
            const TemperatureReading* t =
                q.kind == DimensionKind::Temperature ? stash.at(q.position).value.get_if<TemperatureReading>() : nullptr;
            return t != nullptr && !t->latent;
        });
        if (measure_there(kind) || measure_there(DimensionKind::Duration) ||
            measure_there(DimensionKind::AmountOfMoney) || measure_there(DimensionKind::Percentage) ||
            temperature_there) {
            return std::nullopt;
        }
        // The longest number there, the first the stash holds of that length.
        // After an amount it is a count of cents, a whole 1 to 99 ("10 euros
        // e 2020" says no cents).
        std::uint32_t number_end = 0;
        std::uint32_t shortest_end = 0;
        std::uint32_t longest_at = 0;
        for (const QuantitySpans::Span& q : there) {
            if (q.kind != DimensionKind::Number) continue;
            if (shortest_end == 0 || q.end < shortest_end) shortest_end = q.end;
            if (q.end < number_end || (q.end == number_end && q.position > longest_at)) continue;
            number_end = q.end;
            longest_at = q.position;
        }
        if (number_end == 0) return std::nullopt;
        // A time said from there reads the number with more words ("2 hours
        // 10 am to noon"): it is no count left over.
        const auto time_there = std::ranges::lower_bound(spans.times, next, {}, &QuantitySpans::Time::start);
        for (auto t = time_there; t != spans.times.end() && t->start == next; ++t) {
            const TimeValue* v = stash.at(t->position).value.get_if<TimeValue>();
            if (t->end > number_end && v != nullptr && !v->latent) return std::nullopt;
        }
        const IntegerValue* longest = stash.at(longest_at).value.integer();
        if (kind == DimensionKind::AmountOfMoney && (longest == nullptr || longest->value < 1 || longest->value > 99)) {
            return std::nullopt;
        }
        // Words after it may say what else it counts ("20 euros y 3
        // manzanas"), but as often they go on with the sentence ("dos euros
        // y quince a Ana"): only a word the language counts after a number,
        // or a counter glued to its digits ("3冊", which the rules may read
        // into the number; kana of the syllabary written for endings is a
        // particle or a copula, "30です"), says it is no count of cents. A
        // letter after a number word of a script written with spaces goes on
        // with the word ("fünf" of "fünfundzwanzig"): no counter.
        const auto glued_counter = [&](std::uint32_t at) {
            if (at >= text.size()) return false;
            const char32_t last = decode_before(text, at).cp;
            if (is_letter_of_spaced_script(last)) return false;
            const char32_t letter = decode_at(text, at).cp;
            return is_alphabetic(letter) && !(letter >= U'\u3041' && letter <= U'\u309F');
        };
        // After a length, digits with a scale glued to them ("45m" of "2h
        // 45m", read as 45 million) are the next unit's count, said with a
        // letter of that unit no rule reads: the sum is not read whole.
        if (kind == DimensionKind::Duration && longest != nullptr && longest->suffixed) {
            return ByteRange{next, number_end};
        }
        // Nor is one before a word of times ("10 euros 3 fois", "1 hour 3
        // times"): it says how often.
        if (glued_counter(shortest_end) || counts_a_thing(text, number_end) || counts_how_often(text, number_end)) {
            return std::nullopt;
        }
        return ByteRange{next, number_end};
    };
    std::optional<ByteRange> number;
    words_beside_values_->each_after(static_cast<std::uint8_t>(kind), text, after, [&](std::uint16_t i) {
        const WordBesideValue& w = words_beside_values_->words[i];
        if (number || !w.sums) return;
        if (const auto found = word_at(w, text, after)) number = bare_number_at(skip_white_space(text, found->second));
    });
    if (number) return number;
    // A duration goes on into a bare count said right after it ("1 Stunde
    // 20"), where the language reads no such sum as one: the count is the
    // minutes of the hours as much as it is a number of its own. So does an
    // amount into a count its rules did not take as its cents, for a word
    // after it ("5 euros 50 je crois", "10 euros 3 fois").
    if ((kind == DimensionKind::Duration || kind == DimensionKind::AmountOfMoney) && after > end) {
        return bare_number_at(after);
    }
    return std::nullopt;
}

bool RuleSet::value_range_is_reportable(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    if (match_has_valid_boundaries(match_boundaries_, text, start, end)) return true;
    if (!value_endings_ || end <= start || end >= text.size()) return false;
    const Decoded first = decode_at(text, start);
    if (start + first.len == end && is_alphabetic(first.cp)) return false;
    // The endings are written on the word of the value: one ends before the
    // white space after it. Each place in that word where a match may end
    // is asked whether the endings reach it, which costs a short anchored
    // match where listing every end of a long repeated alternation costs
    // an automaton run over all of them.
    for (std::uint32_t e = end; e < text.size() && skip_white_space(text, e) == e;) {
        e += decode_at(text, e).len;
        if (match_has_valid_boundaries(match_boundaries_, text, start, e) && value_endings_->matches_between(text, end, e)) {
            return true;
        }
    }
    return false;
}

// A time joined by a slash to digits it did not take ("August/10/2012"),
// or by a dot or a colon between digits ("2015.5.13", "2015.3", "7:56:30"):
// a date or a clock time written in digits that the rules read only a piece
// of.
std::optional<std::uint32_t> RuleSet::joined_digits_cut(std::string_view text, std::uint32_t start,
                                                        std::uint32_t end) {
    const auto joins = [&](std::uint32_t at) { return text[at] == '/' || text[at] == '.' || text[at] == ':'; };

    if (end + 1 < text.size() && joins(end) && is_ascii_digit(text[end + 1]) &&
        (text[end] == '/' || (end > start && is_ascii_digit(text[end - 1])))) {
        return end;
    }
    // Or ends with the point or colon itself, digits right after it: "5." of
    // "5.50" is no ordinal.
    if (end < text.size() && end >= start + 2 && (text[end - 1] == '.' || text[end - 1] == ':') &&
        is_ascii_digit(text[end]) && is_ascii_digit(text[end - 2])) {
        return end - 1;
    }
    if (start >= 2 && joins(start - 1) && is_ascii_digit(text[start - 2]) &&
        (text[start - 1] == '/' || (start < text.size() && is_ascii_digit(text[start])))) {
        return start;
    }
    return std::nullopt;
}

bool RuleSet::digits_go_on(std::string_view text, std::uint32_t start, std::uint32_t end) {
    if (end <= start || end + 1 >= text.size() || !is_ascii_digit(text[end - 1])) return false;
    const auto letter = [&](std::uint32_t at) {
        const auto c = static_cast<unsigned char>(text[at]);
        return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c >= 0x80;
    };
    if (text[end] == '/') return letter(end + 1);
    // A comma with digits after it: a decimal ("245,17") or a group of
    // thousands ("1,500") went on.
    if (text[end] == ',') return is_ascii_digit(text[end + 1]);
    if (text[end] != '-' || !is_ascii_digit(text[end + 1])) return false;
    std::uint32_t after = end + 1;
    while (after < text.size() && after - end <= 3 && is_ascii_digit(text[after])) ++after;
    // "29/2-1/3" is two dates.
    const bool starts_a_date = after + 1 < text.size() && (text[after] == '/' || text[after] == '.') &&
                               is_ascii_digit(text[after + 1]);
    return after - end <= 3 && !starts_a_date;
}

namespace {

// Whether text[word) is a word of the list that changes the times of `side`.
bool listed_as(const TimeChangingWords* list, WordSide side, std::string_view text, ByteRange word) {
    if (list == nullptr || word.end > text.size() || word.start >= word.end) return false;
    const std::string_view w = text.substr(word.start, word.size());
    const auto b = static_cast<unsigned char>(w.front());
    for (std::uint16_t k = list->first[b], to = list->first[b + 1]; k < to; ++k) {
        if (list->sides[k] == side && list->words[k] == w) return true;
    }
    return false;
}

}  // namespace

bool RuleSet::closes_a_range(std::string_view text, ByteRange word) const {
    return listed_as(time_changing_words_.get(), WordSide::Before, text, word);
}

bool RuleSet::says_every_day(std::string_view text, ByteRange word) const {
    return listed_as(time_changing_words_.get(), WordSide::EveryDay, text, word);
}

bool RuleSet::may_say_every_day(std::string_view text) const {
    return time_changing_words_ && detail::holds_any_of(text, time_changing_words_->every_day);
}

bool RuleSet::is_unread_name(std::string_view text, ByteRange word) const {
    return listed_as(time_changing_words_.get(), WordSide::Name, text, word);
}

RuleSet::TimeWords RuleSet::time_changing_words_at(std::string_view text, std::uint32_t start, std::uint32_t end,
                                                  std::vector<ByteRange>* beside_words) const {
    if (joined_digits_cut(text, start, end)) return TimeWords::Unread;
    if (!time_changing_words_ || end > text.size() || start > end) return TimeWords::None;
    // Asked of every time a sentence reports: only the places a word could
    // touch the range from are looked at, from the longest word's length
    // before the white space ahead of it to the end of the white space after
    // it, and where a word lies is settled before its boundaries are checked.
    const TimeChangingWords& list = *time_changing_words_;
    const std::uint32_t ahead = white_space_start(text, start);
    const std::uint32_t behind = skip_white_space(text, end);
    const auto ascii_letter = [](unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    TimeWords found = TimeWords::None;
    bool unread = false;
    // Most bytes of the stretch start no word: the loop over them reads the
    // byte and its entry only.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const bool* starts = list.starts.data();
    const std::uint32_t last = std::min<std::uint32_t>(behind + 1, static_cast<std::uint32_t>(text.size()));
    // A word before the range may be linked to it ("現地時間の | 10時"): the
    // link is a short particle.
    constexpr std::uint32_t kLongestLink = 8;
    const std::uint32_t link = reading_cues_ && reading_cues_->time_links ? kLongestLink : 0;
    const std::uint32_t reach = list.longest + link;
    for (std::uint32_t at = ahead > reach ? ahead - reach : 0; at < last; ++at) {
        const unsigned char b = bytes[at];
        if (!starts[b] || at + list.longest_from[b] + link < ahead) continue;
        // A word of letters does not start right after a letter.
        if (at > 0 && ascii_letter(bytes[at - 1]) && ascii_letter(b)) continue;
        if (!list.may_start_at(bytes + at, text.size() - at)) continue;
        const std::uint32_t here = packed_prefix(text.substr(at));
        const std::size_t left = text.size() - at;
        const std::uint32_t here_second = left > 4 ? packed_prefix(text.substr(at + 4)) : 0;
        for (std::uint32_t lengths = list.prefix_lengths[b]; lengths != 0; lengths &= lengths - 1) {
            const auto length = static_cast<std::uint32_t>(std::countr_zero(lengths)) + 1;
            if (length > left) break;
            const TimeChangingWords::PrefixGroup* g = list.group(here, length);
            if (g == nullptr) continue;
            // The words the place may hold: in a group of many, those of its
            // tail (a word of more bytes than are left is none).
            const std::uint16_t* ids = nullptr;
            std::uint32_t first = g->begin, past = g->end;
            if (g->tails_end > g->tails_begin) {
                ids = list.tail_ids.data();
                first = g->short_begin;
                past = g->short_end;
                const auto* from = list.tails.data() + g->tails_begin;
                const auto* to = list.tails.data() + g->tails_end;
                const auto by_bytes = [](const TimeChangingWords::Tail& t, std::uint32_t b) { return t.bytes < b; };
                const auto* tail =
                    left >= TimeChangingWords::kTailBytes ? std::lower_bound(from, to, here_second, by_bytes) : to;
                if (tail != to && tail->bytes == here_second) {
                    first = tail->begin;
                    past = tail->end;
                }
            }
            for (std::uint32_t i = first; i < past; ++i) {
                const auto k = ids != nullptr ? ids[i] : static_cast<std::uint16_t>(i);
                const std::string& word = list.words[k];
                if (word.size() > left) continue;
                if (word.size() > 4) {
                    const std::size_t next = std::min<std::size_t>(word.size() - 4, 4);
                    const std::uint32_t mask = next == 4 ? ~std::uint32_t{0} : (std::uint32_t{1} << (8 * next)) - 1;
                    if ((here_second & mask) != list.seconds[k] ||
                        (word.size() > 8 && std::memcmp(text.data() + at + 8, word.data() + 8, word.size() - 8) != 0)) {
                        continue;
                    }
                }
                const ByteRange w{at, at + static_cast<std::uint32_t>(word.size())};
                const bool inside = w.start >= start && w.end <= end;
                if (!inside && w.start >= end && list.sides[k] == WordSide::After) continue;
                if (!inside && w.end <= start && list.sides[k] == WordSide::Before) continue;
                const bool beside =
                    !inside && (w.start >= end ? whitespace_only_between_offsets(end, w.start, text)
                                               : w.end > start || whitespace_only_between_offsets(w.end, start, text) ||
                                                     links_times(text, w.end, start));
                if (!(inside || beside) || !match_has_valid_boundaries(match_boundaries_, text, w.start, w.end)) {
                    continue;
                }
                if (beside && beside_words == nullptr) return TimeWords::Unread;
                if (beside) {
                    beside_words->push_back(w);
                    unread = true;
                    continue;
                }
                // Read inside a range, a word said after a stretch's start is
                // the rules' ("10時から"): it says nothing of a join of that
                // range with other times.
                if (list.sides[k] != WordSide::Before) found = TimeWords::Read;
            }
        }
    }
    return unread ? TimeWords::Unread : found;
}

namespace {

bool is_blank_or_comma(char c) noexcept { return c == ' ' || c == '\t' || c == ','; }
bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }
bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
bool is_letter_or_digit(char c) noexcept {
    const auto b = static_cast<unsigned char>(c);
    return is_digit(c) || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') || b >= 0x80;
}

// The length of a day's number at text[at..]: one or two digits, 1 to 31,
// a German ordinal's dot or an English ordinal's letters allowed, no letter
// or digit after it; 0 if none.
std::size_t day_number_at(std::string_view text, std::size_t at) {
    std::size_t end = at;
    int day = 0;
    while (end < text.size() && is_digit(text[end])) {
        if (end - at == 2) return 0;
        day = day * 10 + (text[end++] - '0');
    }
    if (end == at || day < 1 || day > 31) return 0;
    // "7:30" is a clock time.
    if (end < text.size() && text[end] == ':') return 0;
    if (end < text.size() && text[end] == '.') ++end;
    // Or an English ordinal's letters ("5th", "21st").
    static constexpr std::string_view kOrdinalEnds[] = {"st", "nd", "rd", "th"};
    for (const std::string_view e : kOrdinalEnds) {
        if (text.substr(end).starts_with(e)) {
            end += e.size();
            break;
        }
    }
    if (end < text.size() && is_letter_or_digit(text[end])) return 0;
    return end - at;
}

// The length of a date of digits at text[at..] ("04/21/2016", "21.4."):
// two or three groups of digits joined by one of "/", "." or "-"; 0 if
// none.
std::size_t digit_date_at(std::string_view text, std::size_t at) {
    std::size_t end = at;
    int groups = 0;
    char separator = 0;
    while (true) {
        const std::size_t from = end;
        while (end < text.size() && end - from < 4 && is_digit(text[end])) ++end;
        if (end == from) return 0;
        ++groups;
        const bool joined = end + 1 < text.size() && (text[end] == '/' || text[end] == '.' || text[end] == '-') &&
                            is_digit(text[end + 1]) && (groups == 1 || text[end] == separator);
        if (!joined || groups == 3) break;
        separator = text[end++];
    }
    // Two groups are a date when a slash joins them ("4/21"): "2.5" is a
    // number, "8-10" a range.
    if (groups < 2 || (groups == 2 && separator != '/') || (end < text.size() && is_letter_or_digit(text[end]))) {
        return 0;
    }
    return end - at;
}

}  // namespace

std::uint32_t RuleSet::day_number_word_end(std::string_view text, std::uint32_t at) const {
    std::uint32_t end = at;
    if (!day_number_words_ || at >= text.size() || (at > 0 && is_letter_or_digit(text[at - 1]))) return end;
    for (const std::string& w : *day_number_words_) {
        // The first byte first: most places start none of the words.
        if (w.size() <= end - at || text[at] != w[0] || !text.substr(at).starts_with(w)) continue;
        if (at + w.size() < text.size() && is_letter_or_digit(text[at + w.size()])) continue;
        end = at + static_cast<std::uint32_t>(w.size());
    }
    return end;
}

bool RuleSet::day_number_word_ends_at(std::string_view text, std::uint32_t end) const {
    if (!day_number_words_ || end > text.size() || (end < text.size() && is_letter_or_digit(text[end]))) return false;
    return std::ranges::any_of(*day_number_words_, [&](const std::string& w) {
        if (w.empty() || w.size() > end) return false;
        const std::size_t at = end - w.size();
        return text.substr(at, w.size()) == w && (at == 0 || !is_letter_or_digit(text[at - 1]));
    });
}

bool RuleSet::day_and_month_link_before(std::string_view text, std::uint32_t word) const {
    if (!reading_cues_ || !reading_cues_->month_links || word >= text.size() ||
        !is_alphabetic(decode_at(text, word).cp)) {
        return false;
    }
    // The link ends where the blanks before the word start; it is one word.
    std::uint32_t link_end = word;
    while (link_end > 0 && is_blank(text[link_end - 1])) --link_end;
    if (link_end == word || link_end == 0) return false;
    std::uint32_t link = link_end;
    while (link > 0 && !is_blank_or_comma(text[link - 1])) --link;
    if (!reading_cues_->month_links->matches_between(text, link, link_end)) return false;
    std::uint32_t day_end = link;
    while (day_end > 0 && is_blank(text[day_end - 1])) --day_end;
    if (day_end == link) return false;
    std::uint32_t day = day_end;
    while (day > 0 && !is_blank_or_comma(text[day - 1])) --day;
    return day_number_at(text, day) == day_end - day;
}

bool RuleSet::beside_an_unread_day(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    if (end > text.size() || start > end) return false;
    const auto whole_word_at = [&](std::size_t at, const std::string& w) {
        // The first byte first: most places start none of the words.
        if (!w.empty() && (at >= text.size() || text[at] != w[0])) return false;
        return text.substr(at).starts_with(w) && (at == 0 || !is_letter_or_digit(text[at - 1])) &&
               (at + w.size() >= text.size() || !is_letter_or_digit(text[at + w.size()]));
    };
    // After: white space or a comma, then a date of digits, or a word of the
    // list and a day's number.
    std::size_t at = end;
    while (at < text.size() && is_blank_or_comma(text[at])) ++at;
    if (at > end && at < text.size()) {
        if (digit_date_at(text, at) > 0) return true;
        if (day_number_words_) {
            for (const std::string& w : *day_number_words_) {
                if (!whole_word_at(at, w)) continue;
                std::size_t n = at + w.size();
                while (n < text.size() && is_blank(text[n])) ++n;
                if (day_number_at(text, n) > 0) return true;
            }
        }
    }
    // Before: a date of digits, or a word of the list and a day's number,
    // then white space or a comma.
    std::size_t back = start;
    while (back > 0 && is_blank_or_comma(text[back - 1])) --back;
    if (back == start) return false;
    std::size_t from = back;
    while (from > 0 && !is_blank_or_comma(text[from - 1])) --from;
    if (from == back) return false;
    const std::size_t length = back - from;
    if (digit_date_at(text, from) == length) return true;
    // A date of a number, a link and a word is the clock time's only where
    // no comma stands between them ("el 5 de mayo, 10 personas").
    if (text.substr(back, start - back).find(',') == std::string_view::npos &&
        day_and_month_link_before(text, static_cast<std::uint32_t>(from))) {
        return true;
    }
    if (!day_number_words_ || day_number_at(text, from) != length) return false;
    std::size_t word_end = from;
    while (word_end > 0 && is_blank(text[word_end - 1])) --word_end;
    return day_number_word_ends_at(text, static_cast<std::uint32_t>(word_end));
}

namespace {

bool ascii_letter_or_digit(char c) {
    const auto u = static_cast<unsigned char>(c);
    return is_ascii_digit(c) || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z');
}

// Whether a match of a word ends at `e`: the text ends, or no letter goes
// on, but for words in scripts written without spaces ("ダース").
bool ends_a_word(std::string_view text, std::uint32_t from, std::uint32_t e) {
    if (e <= from) return false;
    if (e == text.size() || !is_alphabetic(decode_at(text, e).cp)) return true;
    std::uint32_t last = e - 1;
    while (last > from && !vokra::common::is_utf8_boundary(text, last)) --last;
    return decode_at(text, last).cp >= 0x3000;
}

// Whether `re` matches text[from, ..) up to the end of a word. `to_word_end`,
// when given, is `re` to where a word may end (see
// CompiledValueChangingWords::after_to_word_end): most places are settled by
// one search of it, without the list of every end of `re`.
bool matches_word_from(const Regex& re, std::string_view text, std::uint32_t from,
                       const Regex* to_word_end) {
    if (from >= text.size()) return false;
    if (to_word_end != nullptr) {
        const auto first = to_word_end->find_at(text, from, Regex::Utf8::Trusted);
        if (!first) return false;
        if (ends_a_word(text, from, static_cast<std::uint32_t>((*first)[0]->end))) return true;
    }
    for (const std::uint32_t e : re.match_ends_at(text, from)) {
        if (ends_a_word(text, from, e)) return true;
    }
    return false;
}

// Whether a word of `words.after` starts at `from`.
bool after_word_from(const CompiledValueChangingWords& words, std::string_view text, std::uint32_t from) {
    return matches_word_from(*words.after, text, from, words.after_to_word_end ? &*words.after_to_word_end : nullptr);
}

// The starts of the words of `re` that end at `end` (white space right
// before `end` excluded): at most kCueBytes back.
template <class F>
bool any_word_ending_at(const Regex& re, std::string_view text, std::uint32_t end, F&& on_start) {
    if (end == 0 || !may_end_at(re, text, end)) return false;
    const std::uint32_t lowest = earliest_start(re, end, kCueBytes);
    // No match in text[lowest, end) is none at any place after it either.
    if (!re.may_match(text.substr(0, end), lowest)) return false;
    const std::array<bool, 256>* starts = re.start_bytes();
    std::uint32_t at = lowest;
    while (at < end && !vokra::common::is_utf8_boundary(text, at)) ++at;
    // Each character is read once, for whether the next one starts a word:
    // a word of letters starts after no letter, a sign or a symbol anywhere
    // ("温度は－１": the minus after は is its number's), and a word of a
    // script written without spaces after any character ("外は氷点下4").
    bool after_a_letter = at > 0 && is_alphabetic(decode_before(text, at).cp);
    while (at < end) {
        const Decoded c = decode_at(text, at);
        if ((!after_a_letter || !is_alphabetic(c.cp) || is_of_spaceless_script(c.cp)) &&
            (starts == nullptr || (*starts)[static_cast<unsigned char>(text[at])]) &&
            matches_whole(re, text, at, end) && on_start(at)) {
            return true;
        }
        after_a_letter = is_alphabetic(c.cp);
        at += std::max<std::uint32_t>(c.len, 1);
        while (at < end && !vokra::common::is_utf8_boundary(text, at)) ++at;
    }
    return false;
}

// Whether one of `words.phrases_ending_in_a_sign` ends with the sign word
// text[sign_start, sign_end), started before it ("au moins" of "moins").
bool sign_ends_a_phrase_of(const CompiledValueChangingWords& words, std::string_view text, std::uint32_t sign_start,
                           std::uint32_t sign_end) {
    return words.phrases_ending_in_a_sign &&
           any_word_ending_at(*words.phrases_ending_in_a_sign, text, sign_end,
                              [&](std::uint32_t from) { return from < sign_start; });
}

// The minus sign U+2212.
constexpr std::string_view kMinusSign = "\xE2\x88\x92";

// The digits and decimal marks around `at`: a list of numbers when it holds
// two commas or more and no point ("22,24,26"), whose commas part numbers.
bool in_number_list(std::string_view text, std::uint32_t at) {
    std::uint32_t from = at, to = at;
    const auto part = [&](std::uint32_t i) { return is_ascii_digit(text[i]) || text[i] == ',' || text[i] == '.'; };
    while (from > 0 && part(from - 1)) --from;
    while (to < text.size() && part(to)) ++to;
    const std::string_view run = text.substr(from, to - from);
    const bool point = std::ranges::any_of(std::views::iota(std::size_t{0}, run.size()), [&](std::size_t i) {
        return run[i] == '.' && i + 1 < run.size() && is_ascii_digit(run[i + 1]);
    });
    return std::ranges::count(run, ',') >= 2 && !point;
}

// Digits, a decimal mark, an exponent or a sign glued to text[start, end)
// that the value did not take.
bool glued_to_unread_signs(std::string_view text, std::uint32_t start, std::uint32_t end, DimensionKind kind) {
    const auto at = [&](std::int64_t i) -> char {
        return i >= 0 && i < static_cast<std::int64_t>(text.size()) ? text[static_cast<std::size_t>(i)] : '\0';
    };
    const std::int64_t s = start, e = end;
    // A value may start with its decimal mark (".2").
    const bool digit_first = is_ascii_digit(at(s)) || ((at(s) == '.' || at(s) == ',') && is_ascii_digit(at(s + 1)));
    const bool digit_last = is_ascii_digit(at(e - 1));
    // After it: "1.3e6", "2^5", "192.168.1.2", "1,5", "1e-3".
    const char a = at(e), a1 = at(e + 1), a2 = at(e + 2);
    if (a == '^' || (digit_last && is_ascii_digit(a))) return true;
    if (digit_last && a == '.' && is_ascii_digit(a1)) return true;
    if (digit_last && a == ',' && is_ascii_digit(a1) && !in_number_list(text, end)) return true;
    if (digit_last && (a == 'e' || a == 'x') &&
        (is_ascii_digit(a1) || ((a1 == '+' || a1 == '-') && is_ascii_digit(a2)))) {
        return true;
    }
    // Before it: the same marks, and a sign it did not read ("-5", "- 5").
    const char b = at(s - 1), b1 = at(s - 2);
    if (b == '^' || (digit_first && is_ascii_digit(b))) return true;
    if ((at(s) == '.' || at(s) == ',') && digit_first && is_ascii_digit(b)) return true;
    if (b == 'e' && is_ascii_digit(b1) && digit_first) return true;
    if (digit_first && b == '.' && is_ascii_digit(b1)) return true;
    if (digit_first && b == ',' && is_ascii_digit(b1) && !in_number_list(text, start - 1)) return true;
    if (digit_first && (b == 'e' || b == 'x') && is_ascii_digit(b1)) return true;
    if ((b == '+' || b == '-') && (b1 == 'e' || b1 == '^' || b1 == 'x') && is_ascii_digit(at(s - 3))) return true;
    // A piece of a chain of slashes ("5/17/2018").
    const std::string_view self = text.substr(start, end - start);
    if (self.find('/') != std::string_view::npos &&
        ((b == '/' && is_ascii_digit(b1)) || (a == '/' && is_ascii_digit(a1)))) {
        return true;
    }
    const auto minus_sign_ends_at = [&](std::uint32_t i) {
        return i >= kMinusSign.size() && text.substr(i - kMinusSign.size(), kMinusSign.size()) == kMinusSign;
    };
    // A sign glued to it, not to a word before ("SCP-173" is a name).
    if (b == '-' && !ascii_letter_or_digit(b1)) return true;
    if (minus_sign_ends_at(start)) return true;
    // A sign apart from a number ("- 5"), not a dash ("-- 5").
    if (kind != DimensionKind::Number && kind != DimensionKind::Temperature) return false;
    const std::uint32_t sign_end = white_space_start(text, start);
    if (sign_end < start && sign_end > 0) {
        const std::int64_t se = sign_end;
        if (at(se - 1) == '-' && (se == 1 || at(se - 2) == ' ') && at(se - 3) != '-') return true;
        if (minus_sign_ends_at(sign_end)) return true;
    }
    return false;
}

// Digits right after a number that continue it: a group of three after a
// number of one to three digits ("1 234 567"), or a fraction less than one
// ("2 1/4"; "2 10/4" is a number and a date).
bool continues_digits(std::string_view text, std::uint32_t left_start, std::uint32_t left_end,
                      std::uint32_t right_start) {
    std::uint32_t run = 0;
    while (run < left_end && is_ascii_digit(text[left_end - 1 - run])) ++run;
    if (run == 0) return false;
    std::uint32_t i = right_start;
    while (i < text.size() && is_ascii_digit(text[i])) ++i;
    const std::uint32_t digits = i - right_start;
    if (digits == 0) return false;
    if (i + 1 < text.size() && text[i] == '/' && is_ascii_digit(text[i + 1])) {
        std::uint32_t k = i + 1;
        while (k < text.size() && is_ascii_digit(text[k])) ++k;
        const std::string_view num = text.substr(right_start, digits), den = text.substr(i + 1, k - i - 1);
        return num.size() < den.size() || (num.size() == den.size() && num < den);
    }
    const bool left_is_group = left_end - left_start == run && run <= 3;
    // A particle may be written on the last group ("40 000과").
    const bool group_ends = i == text.size() || !is_alphabetic(decode_at(text, i).cp) ||
                            decode_at(text, i).cp >= 0xAC00;
    return left_is_group && digits == 3 && group_ends;
}

bool is_count_kind(DimensionKind k) { return k == DimensionKind::Number || k == DimensionKind::Ordinal; }

// Whether a word between quantities of these kinds joins them into one
// value: counts and percentages ("2 sobre 5 por ciento"), an amount and its
// cents ("25 euros con 50"); not an amount over a duration ("$100 over 3
// years").
bool is_measure_kind(DimensionKind k) {
    return k == DimensionKind::Duration || k == DimensionKind::AmountOfMoney;
}

bool joins_with(DimensionKind left, DimensionKind right) {
    const auto count = [](DimensionKind k) { return is_count_kind(k) || k == DimensionKind::Percentage; };
    // A count of a measure joined to a number is a share of them ("3 jours
    // sur 7", "2 days out of 3"), as an amount is a price per so many.
    return (count(left) && count(right)) ||
           (left == DimensionKind::AmountOfMoney &&
            (right == DimensionKind::Number || right == DimensionKind::AmountOfMoney)) ||
           (left == DimensionKind::Duration && right == DimensionKind::Number);
}

// Whether two quantities side by side, white space between, are one value
// the rules did not read as one: digits on both sides ("2 1/4", "1 234"),
// a number before an ordinal word ("cinq huitièmes", "cuadragésimo
// séptimo"), an amount before another currency, a unit without its number,
// parts of a duration.
bool one_value_with(const QuantitySpans::Span& left, bool digits_continue, const QuantitySpans::Span& right,
                    bool apart) {
    const DimensionKind left_kind = left.kind;
    if (digits_continue) return true;
    // An amount before a currency the rules did not read with it ("10 $ 30
    // $"), but not one glued into the next word ("c" of "can").
    if (left_kind == DimensionKind::AmountOfMoney &&
        ((right.kind == DimensionKind::MoneyUnit && right.whole_word) ||
         (right.kind == DimensionKind::AmountOfMoney && right.word))) {
        return true;
    }

    // Not before "first", "second": a count of them ("os 2000 primeiros").
    if (is_count_kind(left_kind) && right.kind == DimensionKind::Ordinal && right.word && !right.first_or_second) {
        return true;
    }
    // The rest are words: a word that goes on ("조" of "조각") is no
    // neighbour. A unit read without the number before it ("2.5 割" is no
    // 10 %).
    if (!right.whole_word) return false;
    if (left_kind == DimensionKind::Number && right.spaceless && right.one_char && !is_count_kind(right.kind)) {
        return true;
    }
    // Kanji number words apart, or after a zero that holds a place, that the
    // rules did not join ("一万零五百"), but digits said one by one ("零 一 二").
    if (left.kind == DimensionKind::Number && right.kind == DimensionKind::Number && left.spaceless &&
        right.spaceless && left.word && right.word && !(left.one_char && right.one_char) &&
        (apart || left.ends_in_zero)) {
        return true;
    }
    // A number word before a fraction of words it is not read with ("tres
    // dois milésimos", "three two thousandths"): one value the rules did not
    // read, neither its count nor its fraction.
    if (left_kind == DimensionKind::Number && right.kind == DimensionKind::Number && left.word && right.word &&
        right.fraction && apart) {
        return true;
    }
    // A fraction word after a duration it is not read with ("2년 반").
    if (left_kind == DimensionKind::Duration && right.kind == DimensionKind::Number && right.word && right.fraction) {
        return true;
    }
    // Parts of a duration written with their units glued ("1년 한 달"), or
    // apart where a count is said in words before its unit ("한 달 21일").
    return left_kind == DimensionKind::Duration && (left.one_word || (left.word && apart)) &&
           right.kind == DimensionKind::Duration;
}

// The quantity spans that start at `at`, and those that end there.
auto spans_starting_at(const QuantitySpans& spans, std::uint32_t at) {
    const auto first = std::ranges::lower_bound(spans.by_start, at, {}, &QuantitySpans::Span::start);
    return std::ranges::subrange(first, spans.by_start.end()) |
           std::views::take_while([at](const QuantitySpans::Span& sp) { return sp.start == at; });
}
auto spans_ending_at(const QuantitySpans& spans, std::uint32_t at) {
    const auto first = std::ranges::lower_bound(spans.by_end, at, {}, &QuantitySpans::Span::end);
    return std::ranges::subrange(first, spans.by_end.end()) |
           std::views::take_while([at](const QuantitySpans::Span& sp) { return sp.end == at; });
}

// A measure whose count a number may be said with: "two or three minutes",
// "10 to 15 percent".
bool is_counted_measure(DimensionKind k) {
    return k == DimensionKind::Duration || k == DimensionKind::AmountOfMoney || k == DimensionKind::Temperature ||
           k == DimensionKind::Percentage;
}

// Whether a bare number and a measure are a rough count said as a list, a
// comma between ("zwei, drei Tage", "dos, tres días", "wait 5, 10 minutes"):
// neighbouring counts, the second larger and at most twice the first, of the
// one unit said once. Neither is what was said. A number that a time reads
// on from ("May 5, 6 days later") is that time's.
bool listed_as_a_rough_count(std::string_view text, std::uint32_t start, std::uint32_t end, DimensionKind kind,
                             const QuantitySpans& spans) {
    const auto count_of = [&](std::uint32_t at, std::uint32_t before) -> std::int64_t {
        for (const auto& sp : spans_starting_at(spans, at)) {
            if (sp.kind == DimensionKind::Number && sp.integer > 0 && sp.end < before) return sp.integer;
        }
        return -1;
    };
    const auto read_on_by_a_time = [&](std::uint32_t from, std::uint32_t to) {
        return std::ranges::any_of(spans.times, [&](const QuantitySpans::Time& t) {
            return !t.guess && t.start <= from && to <= t.end && (t.start < from || to < t.end);
        });
    };
    const auto neighbours = [](std::int64_t a, std::int64_t b) { return a > 0 && a < b && b <= 2 * a; };
    const auto comma_then_space = [&](std::uint32_t at) {
        return at + 1 < text.size() && text[at] == ',' && (text[at + 1] == ' ' || text[at + 1] == '\t');
    };
    if (kind == DimensionKind::Number) {
        if (!comma_then_space(end) || read_on_by_a_time(start, end)) return false;
        std::int64_t a = -1;
        for (const auto& sp : spans_starting_at(spans, start)) {
            if (sp.kind == DimensionKind::Number && sp.end == end) a = sp.integer;
        }
        const std::uint32_t other = skip_white_space(text, end + 1);
        for (const auto& sp : spans_starting_at(spans, other)) {
            if (is_counted_measure(sp.kind) && neighbours(a, count_of(other, sp.end))) return true;
        }
        return false;
    }
    if (!is_counted_measure(kind)) return false;
    const std::uint32_t ahead = white_space_start(text, start);
    if (ahead == start || ahead < 2 || !comma_then_space(ahead - 1)) return false;
    const std::int64_t b = count_of(start, end);
    return std::ranges::any_of(spans_ending_at(spans, ahead - 1), [&](const QuantitySpans::Span& sp) {
        return sp.kind == DimensionKind::Number && neighbours(sp.integer, b) && !read_on_by_a_time(sp.start, sp.end);
    });
}

// Whether a number and the measure after it, a word of `joiners` between
// ("two or three minutes", "2-3 hours"), were said as one quantity that the
// rules did not read: no measure of the parse holds both. The measure must
// start with its own count and go on past it (a bare "3" or "2 hundred"
// read as a latent temperature is no measure counted). `kind` is that of text[start, end).
// So are a measure and a bare count of its unit after it ("an hour or two");
// `sum_words` join no such count, and with `after_only` only that count is
// looked for.
bool joined_to_a_counted_measure(std::string_view text, std::uint32_t start, std::uint32_t end, DimensionKind kind,
                                 const QuantitySpans& spans, const Regex& joiners, const Regex* sum_words,
                                 bool after_only = false) {
    const auto from_start = [&](std::uint32_t at) {
        auto it = std::lower_bound(spans.by_start.begin(), spans.by_start.end(), at,
                                   [](const QuantitySpans::Span& sp, std::uint32_t v) { return sp.start < v; });
        return std::ranges::subrange(it, spans.by_start.end());
    };
    const auto from = [&](std::uint32_t at) { return spans_starting_at(spans, at); };
    const auto read_whole = [&](std::uint32_t first, std::uint32_t last) {
        // A span that ends at `last` or later starts no earlier than this.
        const std::uint32_t reach = last > spans.longest ? last - spans.longest : 0;
        for (const auto& sp : from_start(reach)) {
            if (sp.start > first) break;
            if (is_counted_measure(sp.kind) && sp.end >= last) return true;
        }
        return false;
    };
    // The measure at text[at, measure_end) starts with a count of its own
    // and goes on past every number read there: a unit follows the count.
    const auto counted_from = [&](std::uint32_t at, std::uint32_t measure_end) {
        std::uint32_t count_end = 0;
        for (const auto& sp : from(at)) {
            if (sp.kind == DimensionKind::Number) count_end = std::max(count_end, sp.end);
        }
        return count_end > 0 && count_end < measure_end;
    };
    // A time read from the joiner to the end of the measure or past it.
    const auto starts_a_time = [&](std::uint32_t at, std::uint32_t measure_end) {
        auto t = std::ranges::lower_bound(spans.times, at, {}, &QuantitySpans::Time::start);
        for (; t != spans.times.end() && t->start == at; ++t) {
            if (t->end >= measure_end) return true;
        }
        return false;
    };
    // A time over the measure and the number after it ("5 minutes to 10")
    // reads them together.
    const auto time_holds = [&](std::uint32_t from_at, std::uint32_t to) {
        constexpr std::uint32_t kReach = 64;
        auto t = std::ranges::lower_bound(spans.times, from_at > kReach ? from_at - kReach : 0, {},
                                          &QuantitySpans::Time::start);
        for (; t != spans.times.end() && t->start <= from_at; ++t) {
            if (t->end >= to) return true;
        }
        return false;
    };
    // Where a measure over text[m_start, m_end) has a bare number after it, a
    // joiner between ("an hour or two", "5 minutes or 10"), the number's end:
    // another count of the same unit, the two one quantity; 0 if none. The
    // measure goes on past any number it starts with ("an hour" counts one),
    // and a number that starts a measure of its own ("5 minutes or 10
    // seconds") counts that one.
    const auto bare_count_after = [&](std::uint32_t m_start, std::uint32_t m_end) -> std::uint32_t {
        for (const auto& sp : from(m_start)) {
            if (sp.kind == DimensionKind::Number && sp.end >= m_end) return 0;
        }
        const std::uint32_t next = skip_white_space(text, m_end);
        if (next == m_end || next >= text.size()) return 0;
        for (const std::uint32_t e : joiners.match_ends_at(text, next)) {
            // A word of a sum joins no second count: "$4.25 and 32" is a
            // list, and a sum's own checks read "2 hours and 15". Nor does a
            // dash after a measure, which sets off what follows ("70 $ - un
            // ...").
            if (!ends_a_word(text, next, e) || !is_alphabetic(decode_at(text, next).cp) ||
                (sum_words != nullptr && sum_words->matches_between(text, next, e))) {
                continue;
            }
            const std::uint32_t other = skip_white_space(text, e);
            if (other == e || other >= text.size()) continue;
            std::uint32_t number_end = 0, longest = 0;
            for (const auto& sp : from(other)) {
                if (sp.kind == DimensionKind::Number) number_end = std::max(number_end, sp.end);
                longest = std::max(longest, sp.end);
            }
            // A time that the number starts ("a 21 de junho") is said of its
            // own.
            for (auto t = std::ranges::lower_bound(spans.times, other, {}, &QuantitySpans::Time::start);
                 t != spans.times.end() && t->start == other; ++t) {
                longest = std::max(longest, t->end);
            }
            if (number_end > 0 && longest == number_end && !read_whole(m_start, number_end) &&
                !time_holds(m_start, number_end)) {
                return number_end;
            }
        }
        return 0;
    };
    if (kind == DimensionKind::Number) {
        // The bare count after such a measure.
        const std::uint32_t joiner_end = white_space_start(text, start);
        if (joiner_end < start && any_word_ending_at(joiners, text, joiner_end, [&](std::uint32_t at) {
                const std::uint32_t before = white_space_start(text, at);
                auto it = std::lower_bound(spans.by_end.begin(), spans.by_end.end(), before,
                                           [](const QuantitySpans::Span& sp, std::uint32_t v) { return sp.end < v; });
                for (; it != spans.by_end.end() && it->end == before; ++it) {
                    if (is_counted_measure(it->kind) && bare_count_after(it->start, it->end) == end) return true;
                }
                return false;
            })) {
            return true;
        }
        const std::uint32_t next = skip_white_space(text, end);
        if (next >= text.size()) return false;
        for (const std::uint32_t e : joiners.match_ends_at(text, next)) {
            if (!ends_a_word(text, next, e)) continue;
            const std::uint32_t other = skip_white_space(text, e);
            for (const auto& sp : from(other)) {
                if (is_counted_measure(sp.kind) && counted_from(other, sp.end) && !read_whole(start, sp.end) &&
                    !starts_a_time(next, sp.end)) {
                    return true;
                }
            }
        }
        return false;
    }
    if (!is_counted_measure(kind)) return false;
    if (bare_count_after(start, end) > 0) return true;
    if (after_only || !counted_from(start, end)) return false;
    const std::uint32_t ahead = white_space_start(text, start);
    return any_word_ending_at(joiners, text, ahead, [&](std::uint32_t at) {
        if (starts_a_time(at, end)) return false;
        const std::uint32_t before = white_space_start(text, at);
        auto it = std::lower_bound(spans.by_end.begin(), spans.by_end.end(), before,
                                   [](const QuantitySpans::Span& sp, std::uint32_t v) { return sp.end < v; });
        for (; it != spans.by_end.end() && it->end == before; ++it) {
            if (it->kind == DimensionKind::Number && !read_whole(it->start, end)) return true;
        }
        return false;
    });
}

}  // namespace

bool RuleSet::names_units(std::string_view text, ByteRange range) const {
    if (!reading_cues_ || !reading_cues_->plural_units || range.end > text.size()) return false;
    // Word by word: a unit starts one.
    for (std::uint32_t at = range.start; at < range.end; at = skip_white_space(text, at)) {
        if (matches_word_from(*reading_cues_->plural_units, text, at, nullptr)) return true;
        while (at < range.end && text[at] != ' ' && text[at] != '\t') ++at;
    }
    return false;
}

bool RuleSet::joins_a_counted_measure(std::string_view text, std::uint32_t start, std::uint32_t end,
                                      DimensionKind kind, const QuantitySpans& spans, bool after_only) const {
    if (!value_changing_words_ || !value_changing_words_->count_joining || start >= end || end > text.size()) {
        return false;
    }
    const Regex* sums = value_changing_words_->fraction_joining ? &*value_changing_words_->fraction_joining : nullptr;
    return joined_to_a_counted_measure(text, start, end, kind, spans, *value_changing_words_->count_joining, sums,
                                       after_only);
}

bool RuleSet::fraction_word_after(std::string_view text, std::uint32_t end) const {
    if (!value_changing_words_ || !value_changing_words_->after || end > text.size()) return false;
    const std::uint32_t next = skip_white_space(text, end);
    return next > end && next < text.size() && after_word_from(*value_changing_words_, text, next);
}

bool RuleSet::sum_word_between(std::string_view text, std::uint32_t from, std::uint32_t to) const {
    if (!value_changing_words_ || !value_changing_words_->fraction_joining || from >= to || to > text.size()) {
        return false;
    }
    const std::uint32_t start = skip_white_space(text, from);
    const std::uint32_t end = white_space_start(text, to);
    return start < end && matches_whole(*value_changing_words_->fraction_joining, text, start, end);
}

std::optional<ByteRange> RuleSet::fraction_word_range_after(std::string_view text, std::uint32_t end) const {
    if (!value_changing_words_ || !value_changing_words_->after || end > text.size()) return std::nullopt;
    const std::uint32_t next = skip_white_space(text, end);
    if (next >= text.size()) return std::nullopt;
    std::uint32_t longest = next;
    for (const std::uint32_t e : value_changing_words_->after->match_ends_at(text, next)) {
        if (e > longest && ends_a_word(text, next, e)) longest = e;
    }
    if (longest == next) return std::nullopt;
    return ByteRange{next, longest};
}

std::optional<std::uint32_t> RuleSet::zone_said_from(std::string_view text, std::uint32_t at) const {
    if (!reading_cues_ || !reading_cues_->zone_after || at >= text.size()) return std::nullopt;
    std::optional<std::uint32_t> longest;
    for (const std::uint32_t e : reading_cues_->zone_after->match_ends_at(text, at)) {
        if (e > at && match_has_valid_boundaries(match_boundaries_, text, at, e) && (!longest || e > *longest)) {
            longest = e;
        }
    }
    return longest;
}

bool RuleSet::cue_word_after(const std::optional<Regex>& cue, std::string_view text, std::uint32_t end) const {
    if (!cue || end >= text.size()) return false;
    const std::uint32_t at = skip_white_space(text, end);
    if (at == end || at >= text.size()) return false;
    return std::ranges::any_of(cue->match_ends_at(text, at), [&](std::uint32_t e) {
        return e > at && match_has_valid_boundaries(match_boundaries_, text, at, e);
    });
}

bool RuleSet::sign_said_after(std::string_view text, std::uint32_t end) const {
    return reading_cues_ && cue_word_after(reading_cues_->signs_after, text, end);
}

bool RuleSet::one_said_as_a_pronoun(std::string_view text, std::uint32_t start) const {
    if (!reading_cues_ || !reading_cues_->pronoun_ones || start > text.size()) return false;
    return white_space_start(text, start) < start &&
           ends_right_before(*reading_cues_->pronoun_ones, match_boundaries_, text, start);
}

bool RuleSet::said_as_a_price(std::string_view text, std::uint32_t start) const {
    if (!reading_cues_ || !reading_cues_->prices || start > text.size()) return false;
    return white_space_start(text, start) < start &&
           ends_right_before(*reading_cues_->prices, match_boundaries_, text, start);
}

bool RuleSet::street_named_after(std::string_view text, std::uint32_t end) const {
    if (!reading_cues_ || !reading_cues_->streets_after || end > text.size()) return false;
    const auto start_of = [&](std::string_view w) { return static_cast<std::uint32_t>(w.data() - text.data()); };
    // The name, one word, then the street's word, matched whole; blanks
    // before each.
    const std::string_view name = word_after(text, end);
    if (name.empty() || start_of(name) == end) return false;
    const auto name_end = start_of(name) + static_cast<std::uint32_t>(name.size());
    const std::string_view street = word_after(text, name_end);
    if (street.empty() || start_of(street) == name_end) return false;
    return matches_whole(*reading_cues_->streets_after, text, start_of(street),
                         start_of(street) + static_cast<std::uint32_t>(street.size()));
}

bool RuleSet::names_a_street(std::string_view text, std::uint32_t start) const {
    if (!reading_cues_ || !reading_cues_->streets || start > text.size()) return false;
    // The word before, or the two ("rue du"), matched whole: no search of
    // the sentence for the cue's words.
    const std::uint32_t end = white_space_start(text, start);
    if (end == start || end == 0) return false;
    std::uint32_t from = end;
    for (int words = 0; words < 2 && from > 0; ++words) {
        while (from > 0 && !is_space_or_tab(text[from - 1])) --from;
        if (from < end && matches_whole(*reading_cues_->streets, text, from, end)) return true;
        from = white_space_start(text, from);
    }
    return false;
}

bool RuleSet::may_say_a_zone(std::string_view text) const {
    if (!reading_cues_) return false;
    const CompiledReadingCues& cues = *reading_cues_;
    return (cues.zone_after && cues.zone_after->may_match(text)) ||
           (cues.zone_before && cues.zone_before->may_match(text));
}

bool RuleSet::zone_said_before(std::string_view text, std::uint32_t start) const {
    if (!reading_cues_ || !reading_cues_->zone_before || start > text.size()) return false;
    const std::uint32_t ahead = white_space_start(text, start);
    return ahead > 0 &&
           any_word_ending_at(*reading_cues_->zone_before, text, ahead, [](std::uint32_t) { return true; });
}

bool RuleSet::is_count_joiner(std::string_view text, std::uint32_t start, std::uint32_t end) const {
    if (!value_changing_words_ || !value_changing_words_->count_joining || start >= end || end > text.size()) {
        return false;
    }
    return matches_whole(*value_changing_words_->count_joining, text, start, end);
}

bool RuleSet::counted_by_an_article(std::string_view text, std::uint32_t start) const {
    if (!value_changing_words_ || !value_changing_words_->one_articles || start > text.size()) return false;
    const std::uint32_t ahead = white_space_start(text, start);
    return ahead < start && any_word_ending_at(*value_changing_words_->one_articles, text, ahead,
                                               [](std::uint32_t) { return true; });
}

bool RuleSet::sign_ends_a_phrase(std::string_view text, std::uint32_t start) const {
    if (!value_changing_words_ || !value_changing_words_->phrases_ending_in_a_sign || !value_changing_words_->before ||
        start == 0 || start >= text.size()) {
        return false;
    }
    const CompiledValueChangingWords& words = *value_changing_words_;
    for (const std::uint32_t e : words.before->match_ends_at(text, start)) {
        if (e > start && ends_a_word(text, start, e) && sign_ends_a_phrase_of(words, text, start, e)) return true;
    }
    return false;
}

bool RuleSet::may_end_a_phrase_in_a_sign(std::string_view text) const {
    return value_changing_words_ && value_changing_words_->phrases_ending_in_a_sign &&
           value_changing_words_->phrases_ending_in_a_sign->may_match(text);
}

bool RuleSet::value_is_changed_beside(std::string_view text, std::uint32_t start, std::uint32_t end,
                                      DimensionKind kind, const QuantitySpans& spans) const {
    if (end > text.size() || start >= end) return false;
    if (glued_to_unread_signs(text, start, end, kind)) return true;
    // Digits joined by a colon to more digits are a clock time or a ratio
    // ("10:15"), and by a slash to a date the parse read over both ("12" of
    // "10/12/2025"), which no count is a piece of. Groups of digits slashed
    // apart are counts of their own ("2222/2222" of a telephone number).
    const auto digit_at = [&](std::uint32_t at) { return at < text.size() && is_ascii_digit(text[at]); };
    const auto time_over = [&](std::uint32_t from, std::uint32_t to) {
        if (spans.times_reach.size() != spans.times.size()) {
            return std::ranges::any_of(spans.times, [&](const auto& t) { return t.start <= from && to <= t.end; });
        }
        return one_reaches(spans.times, spans.times_reach, from, true, to);
    };
    // The value's own digits at each end: an amount's number ("89" of "89
    // euro") is what the date would hold.
    std::uint32_t first_run_end = start;
    while (digit_at(first_run_end)) ++first_run_end;
    std::uint32_t last_run_start = end;
    while (last_run_start > start && digit_at(last_run_start - 1)) --last_run_start;
    const auto joined_by = [&](char c) {
        return (digit_at(end - 1) && end + 1 < text.size() && text[end] == c && digit_at(end + 1) &&
                (c == ':' || time_over(last_run_start, end + 2))) ||
               (digit_at(start) && start >= 2 && text[start - 1] == c && digit_at(start - 2) &&
                (c == ':' || time_over(start - 2, first_run_end)));
    };
    if (joined_by(':') || joined_by('/')) return true;
    // A count in digits before a proper fraction written with a slash that
    // the rules did not read with it ("1 3/5"; "2 10/4" is a date): the
    // count is the whole part.
    if (is_count_kind(kind) && end > 0 && grammar::digit_at(text, end - 1).len == 1) {
        const auto digits = [&](std::uint32_t& at) {
            std::uint64_t v = 0;
            const std::uint32_t from = at;
            for (DigitAt d = grammar::digit_at(text, at); d.len != 0 && at - from < 18; d = grammar::digit_at(text, at)) {
                v = v * 10 + d.value;
                at += d.len;
            }
            return at > from ? std::optional<std::uint64_t>(v) : std::nullopt;
        };
        std::uint32_t at = skip_white_space(text, end);
        if (at > end) {
            const auto top = digits(at);
            if (top && at + 1 < text.size() && text[at] == '/') {
                ++at;
                const auto bottom = digits(at);
                if (bottom && *top < *bottom) return true;
            }
        }
    }
    const bool word = !is_ascii_digit(text[start]) && is_alphabetic(decode_at(text, start).cp);
    // A word starts where no letter goes before it ("한" of "방문한" is
    // no number beside the next word).
    const auto word_starts_at = [&](std::uint32_t at) {
        if (at == 0) return true;
        std::uint32_t prev = at - 1;
        while (prev > 0 && !vokra::common::is_utf8_boundary(text, prev)) --prev;
        return !is_alphabetic(decode_at(text, prev).cp);
    };
    const std::uint32_t next = skip_white_space(text, end);
    const std::uint32_t ahead = white_space_start(text, start);
    const auto starting_at = [&](std::uint32_t at) { return spans_starting_at(spans, at); };
    const auto ending_at = [&](std::uint32_t at) { return spans_ending_at(spans, at); };
    // Another quantity joined to it by a hyphen ("demi-million",
    // "septante-huitième"); a word that is none stays ("neunhundert-Euro-Ticket").
    const auto letter = [](char c) { return ascii_letter_or_digit(c) && !is_ascii_digit(c); };
    if (end + 1 < text.size() && text[end] == '-' && letter(text[end + 1]) && letter(text[end - 1]) &&
        !starting_at(end + 1).empty()) {
        return true;
    }
    if (start >= 2 && text[start - 1] == '-' && letter(text[start - 2]) && letter(text[start]) &&
        !ending_at(start - 1).empty()) {
        return true;
    }
    // A number word the rules read on into the next word with ("mille" of
    // "mille deux et deux tiers"): where that reading is not reported, its
    // first words are no number of their own either.
    const auto reads_on = [&](const QuantitySpans::Span& sp) {
        return sp.kind == DimensionKind::Number && sp.whole_word && sp.end > next;
    };
    if (kind == DimensionKind::Number && word && next > end && std::ranges::any_of(starting_at(start), reads_on)) {
        return true;
    }
    // Another quantity right beside it.
    QuantitySpans::Span self{start, end, kind, word, false, false, false, false, false, false, true, false, false, false, 0};
    for (const auto& sp : starting_at(start)) {
        if (sp.end == end && sp.kind == kind) self = sp;
    }
    // A temperature with minutes glued after it ("37度5分", "三十七度五分"):
    // the minutes are tenths of its degree, one value the rules did not
    // read, and the minutes are no duration either.
    if (next == end && kind == DimensionKind::Temperature &&
        std::ranges::any_of(starting_at(end), [](const auto& sp) { return sp.kind == DimensionKind::Duration; })) {
        return true;
    }
    if (ahead == start && kind == DimensionKind::Duration &&
        std::ranges::any_of(ending_at(start), [](const auto& sp) { return sp.kind == DimensionKind::Temperature; })) {
        return true;
    }
    // Number words of a script written without spaces (kana, kanji) may be glued
    // ("一万零二百五十").
    const char32_t first_cp = decode_at(text, start).cp;
    const bool spaceless = word && is_of_spaceless_script(first_cp);
    // An amount written with its currency first ("$20"): a currency after it
    // that starts another amount written so ("$20 $30") is that amount's.
    const auto starts_with_currency = [&](std::uint32_t at) {
        return std::ranges::any_of(starting_at(at), [](const auto& sp) { return sp.kind == DimensionKind::MoneyUnit; });
    };
    const auto amount_with_currency_first_at = [&](std::uint32_t at) {
        return starts_with_currency(at) && std::ranges::any_of(starting_at(at), [](const auto& sp) {
                   return sp.kind == DimensionKind::AmountOfMoney;
               });
    };
    const bool next_amount_of_its_own =
        kind == DimensionKind::AmountOfMoney && next > end && starts_with_currency(start) &&
        amount_with_currency_first_at(next);
    if ((next > end && word_starts_at(start)) || (next == end && spaceless)) {
        // A number before an amount that starts with its currency and did
        // not take the number ("75 USD million").
        bool currency = false, amount = false;
        for (const auto& sp : starting_at(next)) {
            if (next_amount_of_its_own &&
                (sp.kind == DimensionKind::MoneyUnit || sp.kind == DimensionKind::AmountOfMoney)) {
                continue;
            }
            if (one_value_with(self, continues_digits(text, start, end, next), sp, next > end)) return true;
            // A currency glued into the next word is none ("c" of "cool").
            currency = currency || (sp.kind == DimensionKind::MoneyUnit && sp.whole_word);
            amount = amount || (sp.kind == DimensionKind::AmountOfMoney && !sp.one_word);
        }
        if (kind == DimensionKind::Number && currency && amount) return true;
        // A temperature before a currency: its unit was a scale suffix ("3k
        // euros" where the rules read no such suffix).
        if (kind == DimensionKind::Temperature && currency) return true;
    }
    // The same amount from the other side: it starts with its currency and a
    // number it did not take goes before it.
    // A currency right before an amount or a number that did not take it
    // and that ends no amount before it ("€" of "€20 €30" where the rules
    // read only "20 €30"): the amount was written otherwise than read.
    // The currency may end a longer value ("cent" of "cinquante pour cent"),
    // which holds it; an amount that has a currency before it as well
    // ("500 ¥" of "¥500 ¥800") is no such value.
    const auto currency_ends_at = [&](std::uint32_t at) -> std::optional<std::uint32_t> {
        for (const auto& sp : ending_at(at)) {
            if (sp.kind == DimensionKind::MoneyUnit && sp.whole_word) return sp.start;
        }
        return std::nullopt;
    };
    if (kind == DimensionKind::AmountOfMoney || kind == DimensionKind::Number) {
        const auto currency = starts_with_currency(start) ? std::nullopt : currency_ends_at(ahead);
        if (currency && std::ranges::none_of(ending_at(ahead), [&](const auto& sp) {
                return sp.start < *currency &&
                       !(sp.kind == DimensionKind::AmountOfMoney && currency_ends_at(white_space_start(text, sp.start)));
            })) {
            return true;
        }
    }
    // A number that ends an amount written with its currency first ("20"
    // of "$20 $30") is that amount's.
    if (kind == DimensionKind::AmountOfMoney && ahead < start && starts_with_currency(start) &&
        std::ranges::any_of(ending_at(ahead), [](const auto& sp) { return sp.kind == DimensionKind::Number; }) &&
        std::ranges::none_of(ending_at(ahead), [&](const auto& sp) {
            return sp.kind == DimensionKind::AmountOfMoney && starts_with_currency(sp.start);
        })) {
        return true;
    }
    if (ahead < start || spaceless) {
        for (const auto& sp : ending_at(ahead)) {
            if (ahead < start && !word_starts_at(sp.start)) continue;
            // Two amounts each written with its currency first ("R$ 20 R$ 30").
            if (kind == DimensionKind::AmountOfMoney && sp.kind == DimensionKind::AmountOfMoney &&
                starts_with_currency(start) && starts_with_currency(sp.start)) {
                continue;
            }
            if (one_value_with(sp, continues_digits(text, sp.start, ahead, start), self, ahead < start)) return true;
        }
    }
    if (!value_changing_words_) return false;
    const CompiledValueChangingWords& words = *value_changing_words_;
    // An amount said with the word of its currency first, an article that
    // counts one before it ("a dollar fifty").
    if (kind == DimensionKind::AmountOfMoney &&
        std::ranges::any_of(starting_at(start),
                            [](const auto& sp) { return sp.kind == DimensionKind::MoneyUnit && sp.word; }) &&
        counted_by_an_article(text, start)) {
        return true;
    }
    // A measure (a temperature, an amount, a duration) whose number has a
    // scale suffix glued to its digits that the rules did not read ("200k
    // K", "3k euros") holds that number's value, not the one said. A longer
    // number inside the measure that takes the suffix is a reading of it.
    if ((words.after || words.scales) && (kind == DimensionKind::Temperature || is_measure_kind(kind))) {
        for (auto it = std::lower_bound(spans.by_start.begin(), spans.by_start.end(), start,
                                        [](const QuantitySpans::Span& sp, std::uint32_t v) { return sp.start < v; });
             it != spans.by_start.end() && it->start < end; ++it) {
            const QuantitySpans::Span& inner = *it;
            if (inner.kind != DimensionKind::Number || inner.end >= end || !is_ascii_digit(text[inner.end - 1]) ||
                !is_alphabetic(decode_at(text, inner.end).cp)) {
                continue;
            }
            const bool suffix_read = std::ranges::any_of(
                std::ranges::subrange(it, spans.by_start.end()) |
                    std::views::take_while([&](const QuantitySpans::Span& sp) { return sp.start < inner.end; }),
                [&](const QuantitySpans::Span& sp) {
                    return sp.kind == DimensionKind::Number && sp.end > inner.end && sp.end <= end;
                });
            if (suffix_read) continue;
            // A scale word of a script with letter case ("3k"), not one of a
            // script that writes its number words glued ("3억 달러" reads it).
            const bool cased_suffix = ascii_letter_or_digit(text[inner.end]);
            for (const std::optional<Regex>* suffixes : {&words.after, &words.scales}) {
                if (!*suffixes || (suffixes == &words.scales && !cased_suffix)) continue;
                for (const std::uint32_t e : (*suffixes)->match_ends_at(text.substr(0, end), inner.end)) {
                    // The unit goes on after it: a suffix that ends the measure
                    // ("5m") or runs into more digits ("5m30") is its unit.
                    if (e < end && !is_ascii_digit(text[e]) && ends_a_word(text, inner.end, e)) return true;
                }
            }
        }
    }
    // An ordinal before a fraction word is its own ("the second half").
    if (words.after && kind != DimensionKind::Ordinal && next < text.size() &&
        after_word_from(words, text, next)) {
        return true;
    }
    // A number word before another that such a word follows: the fraction
    // may count both ("three two fifths" may be 32 fifths).
    if (words.after && kind == DimensionKind::Number && word && next > end && next < text.size()) {
        for (const auto& sp : starting_at(next)) {
            if (sp.kind != DimensionKind::Number || !sp.word) continue;
            const std::uint32_t after = skip_white_space(text, sp.end);
            if (after > sp.end && after < text.size() && after_word_from(words, text, after)) return true;
        }
    }
    // A scale word after a number, or after an amount written with its
    // number last ("2.5 bn", "$5 bn"); a measure whose unit follows its
    // number takes none. Only a whole word: in a script written without
    // spaces a scale word may start another ("3조각" is three pieces), and
    // after a number word of such a script it is one the rules read ("삼만")
    // or another word ("하나만": only one).
    const auto scalable = [&] {
        if (kind == DimensionKind::Number) return is_ascii_digit(text[end - 1]) || decode_before(text, end).cp < 0x3000;
        return kind == DimensionKind::AmountOfMoney && is_ascii_digit(text[end - 1]);
    };
    if (words.scales && next < text.size() && scalable()) {
        for (const std::uint32_t e : words.scales->match_ends_at(text, next)) {
            if (e == text.size() || !is_alphabetic(decode_at(text, e).cp)) return true;
        }
    }
    // An era on either side.
    if (words.eras && ((next < text.size() && matches_word_from(*words.eras, text, next, nullptr)) ||
                       (ahead > 0 && any_word_ending_at(*words.eras, text, ahead, [](std::uint32_t) { return true; })))) {
        return true;
    }
    // A sign said twice is read as one ("minus minus five"). An ordinal's
    // own first word is no sign: the word before "vigésimo quinto" that
    // ends in -ésimo is a part of the ordinal the rules did not read.
    const auto starts_signed = [&] {
        if (kind == DimensionKind::Ordinal) return false;
        if (!words.before) return false;
        for (const std::uint32_t e : words.before->match_ends_at(text.substr(0, end), start)) {
            if (e < end && ends_a_word(text, start, e)) return true;
        }
        return false;
    };
    // The sign before it is looked for first: most values have none, and
    // then whether the value starts with one does not matter. The last word
    // of a bound or an approximation ("au moins 10 euros", "plus ou moins 10
    // euros") is none.
    const auto no_phrase_ends_with = [&](std::uint32_t sign) { return !sign_ends_a_phrase_of(words, text, sign, ahead); };
    if (words.before && ahead > 0 && any_word_ending_at(*words.before, text, ahead, no_phrase_ends_with) &&
        !starts_signed()) {
        return true;
    }
    if (words.parts_before && ahead > 0 && ahead < start &&
        any_word_ending_at(*words.parts_before, text, ahead, [](std::uint32_t) { return true; })) {
        return true;
    }
    // A word joining it to another quantity, on either side; in a language
    // that writes its particles on the word before, glued to that quantity
    // ("삼과 오분의 일").
    // A fraction of any size: one strictly between -1 and 1, or a number with
    // a denominator word after its count inside it ("three halves", "이분의
    // 삼", "三分の四"). A whole joined to it is a sum the rules did not read
    // as much as to a proper one.
    const auto a_fraction = [&](const QuantitySpans::Span& sp) {
        if (sp.fraction) return true;
        if (sp.kind != DimensionKind::Number || !sp.float_number || !words.after) return false;
        for (const auto& count : starting_at(sp.start)) {
            if (count.kind != DimensionKind::Number || count.end >= sp.end) continue;
            const std::uint32_t at = skip_white_space(text, count.end);
            if (at < sp.end && after_word_from(words, text, at)) return true;
        }
        return false;
    };
    // Whether the word joining a number to a fraction goes on from the number
    // ending at `from` to a fraction, through at most `links` more numbers
    // joined the same way: "thirty and four and two sevenths" and "이십과
    // 삼과 오분의 삼" are a sum or a list, neither sure, and so is each
    // number of it.
    const auto fraction_joined_after = [&](const Regex& re, std::uint32_t from, int links, const auto& go_on) -> bool {
        const std::uint32_t at = skip_white_space(text, from);
        if (at >= text.size()) return false;
        for (const std::uint32_t e : re.match_ends_at(text, at)) {
            if (!ends_a_word(text, at, e)) continue;
            for (const auto& sp : starting_at(skip_white_space(text, e))) {
                if (a_fraction(sp)) return true;
                if (links > 0 && sp.kind == DimensionKind::Number && go_on(re, sp.end, links - 1, go_on)) return true;
            }
        }
        return false;
    };
    // A list joined so is short: a few links are looked along.
    constexpr int kJoinedNumbersLooked = 3;
    const auto joined = [&](const Regex& re, bool fraction_only) {
        if (fraction_only && kind == DimensionKind::Number &&
            fraction_joined_after(re, end, kJoinedNumbersLooked, fraction_joined_after)) {
            return true;
        }
        // A time the joining word starts that reads the quantity after it
        // ("in 2008" of "$3 million in 2008") says when, no ratio.
        const auto a_time_from = [&](std::uint32_t at, std::uint32_t reach) {
            return std::ranges::any_of(std::ranges::equal_range(spans.times, at, {}, &QuantitySpans::Time::start),
                                       [&](const QuantitySpans::Time& t) { return t.end >= reach && !t.guess; });
        };
        if (next < text.size()) {
            for (const std::uint32_t e : re.match_ends_at(text, next)) {
                if (!ends_a_word(text, next, e)) continue;
                const std::uint32_t other = skip_white_space(text, e);
                // The longest quantity there decides: "3" of "3 years" is a
                // duration's.
                std::uint32_t joined_end = 0, other_end = 0;
                for (const auto& sp : starting_at(other)) {
                    if (fraction_only && a_fraction(sp)) return true;
                    if (is_measure_kind(sp.kind) && !joins_with(kind, sp.kind)) other_end = std::max(other_end, sp.end);
                    if (joins_with(kind, sp.kind)) joined_end = std::max(joined_end, sp.end);
                }
                if (!fraction_only && joined_end > other_end && !a_time_from(next, joined_end)) return true;
            }
        }
        if (ahead == 0 || (fraction_only && !a_fraction(self)) || !may_end_at(re, text, ahead)) return false;
        const std::uint32_t lowest = earliest_start(re, ahead, kCueBytes);
        // Matched in the whole sentence: a joining word may look at what
        // follows it ("、" before a group of three digits).
        const auto joins_here = [&](std::uint32_t at) {
            const auto ends = re.match_ends_at(text, at);
            return std::find(ends.begin(), ends.end(), ahead) != ends.end();
        };
        // No match in text[lowest..] is none at any place after it either.
        if (!re.may_match(text, lowest)) return false;
        const std::array<bool, 256>* starts = re.start_bytes();
        for (std::uint32_t at = lowest; at < ahead; ++at) {
            if (!vokra::common::is_utf8_boundary(text, at) ||
                (starts != nullptr && !(*starts)[static_cast<unsigned char>(text[at])]) || !joins_here(at)) {
                continue;
            }
            std::uint32_t joined_start = UINT32_MAX, other_start = UINT32_MAX;
            bool any = false;
            for (const auto& sp : ending_at(white_space_start(text, at))) {
                any = true;
                if (is_measure_kind(sp.kind) && !joins_with(sp.kind, kind)) other_start = std::min(other_start, sp.start);
                if (joins_with(sp.kind, kind)) joined_start = std::min(joined_start, sp.start);
            }
            if (any && (fraction_only || joined_start < other_start)) return true;
        }
        return false;
    };
    if (listed_as_a_rough_count(text, start, end, kind, spans)) return true;
    if (words.joining && joined(*words.joining, false)) return true;
    if (words.fraction_joining && joined(*words.fraction_joining, true)) return true;
    return words.count_joining &&
           joined_to_a_counted_measure(text, start, end, kind, spans, *words.count_joining,
                                       words.fraction_joining ? &*words.fraction_joining : nullptr);
}

}  // namespace grammar
