#pragma once
// The text-pattern matches of the current parse on this thread. The
// sentence does not change between the passes of one parse, so each text
// pattern of a composition rule is searched once and its matches are handed
// to every later pass. Valid only while the parse that set it runs.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "grammar/engine/pattern.hpp"
#include "sentence_gaps.hpp"

namespace grammar::detail {

// A match list after a rule's first at least this long is walked through
// its index by start (the entries as start << 32 | list position,
// ascending), so that the walk finds the matches adjacent to the previous
// one without reading them all: the work of a rule grows with the number of
// adjacent pairs, not with the product of the lists.
inline constexpr std::size_t kIndexedFrom = 4;

// A text pattern's matches in one parse, with their index by start when the
// list is long enough to be walked through one.
// Both are made on first use by a pattern after a rule's first: most text
// patterns are a rule's first or only one.
struct CachedTextMatches {
    PatternMatches<RegexMatch> found;
    bool indexed = false;
    std::vector<std::uint64_t> by_start;
    // The ends after which a match starts (see SentenceGaps::add_ends_before);
    // empty when the sentence has no gap table.
    std::vector<std::uint64_t> ends_before;
    // The words of the set that its matches set (a word may be listed
    // twice), when listed: the only ones the set of a later sentence clears.
    std::vector<std::uint32_t> set_words;
    bool words_listed = false;
};

// Lists of matches that parses of this thread no longer hold, emptied but
// keeping their room: a search takes one for the matches it found, so that
// the lists of one parse reuse the memory of the parse before.
inline std::vector<std::vector<RegexMatch>>& spare_match_lists() noexcept {
    thread_local std::vector<std::vector<RegexMatch>> lists;
    return lists;
}
inline constexpr std::size_t kMostSpareMatchLists = 1024;

// What a text pattern's matches depend on besides the sentence: its symbol
// (its expression's source), the form of its search and its word
// boundaries. Patterns with equal keys find the same matches.
struct TextKey {
    const void* pattern;
    std::uint32_t sym;
    // A plain expression refusing a match, one taking another end, or one
    // with a look-ahead (never equal to another pattern's).
    std::uint8_t form;
    const BoundaryList* boundaries;

    bool same(const TextKey& o) const {
        if (pattern == o.pattern) return true;
        return form != kLookahead && sym == o.sym && form == o.form && *boundaries == *o.boundaries;
    }
    static constexpr std::uint8_t kLookahead = 2;
};

class TextMatchCache {
public:
    explicit TextMatchCache(std::string_view sentence)
        : sentence_(sentence), previous_(current()), parse_(++parses()) {
        // The outermost parse of a thread reuses the thread's slot table; a
        // parse started inside a production keeps its own. An entry stored
        // by an earlier parse is empty to this one: nothing is cleared.
        entries_ = previous_ == nullptr ? &pooled() : &own_;
        current() = this;
    }
    ~TextMatchCache() { current() = previous_; }
    TextMatchCache(const TextMatchCache&) = delete;
    TextMatchCache& operator=(const TextMatchCache&) = delete;

    // The cache of the running parse when it is over exactly this sentence.
    static TextMatchCache* active_for(std::string_view s) noexcept {
        TextMatchCache* c = current();
        if (c == nullptr || s.data() != c->sentence_.data() || s.size() != c->sentence_.size()) return nullptr;
        return c;
    }

    // The stored matches of the pattern in `slot`, or null; `taken` tells
    // whether another pattern holds the slot.
    CachedTextMatches* find(std::uint32_t slot, const TextKey& key, bool& taken) {
        taken = false;
        if (slot >= entries_->size()) return nullptr;
        Entry& e = (*entries_)[slot];
        if (e.parse != parse_) return nullptr;
        if (e.key.same(key)) return &e.found;
        taken = true;
        return nullptr;
    }
    CachedTextMatches* store(std::uint32_t slot, const TextKey& key, PatternMatches<RegexMatch> found) {
        if (slot >= entries_->size()) entries_->resize(std::size_t{slot} + 1);
        Entry& e = (*entries_)[slot];
        // The list an earlier parse stored here is kept for later searches.
        if (auto& earlier = e.found.found.matches; earlier.capacity() > 0) {
            if (auto& spare = spare_match_lists(); spare.size() < kMostSpareMatchLists) {
                earlier.clear();
                spare.push_back(std::move(earlier));
            }
        }
        e.parse = parse_;
        e.key = key;
        e.found.found = std::move(found);
        e.found.indexed = false;
        return &e.found;
    }
    // The matches with their index by start and their set of ends, made now
    // when not yet made.
    const CachedTextMatches& indexed(CachedTextMatches& e, const std::uint32_t* gaps) const {
        if (e.indexed) return e;
        return index(e, gaps);
    }

private:
    // indexed() the first time: out of line, so that the later calls (most
    // of them) are a test.
    [[gnu::noinline]] const CachedTextMatches& index(CachedTextMatches& e, const std::uint32_t* gaps) const {
        e.indexed = true;
        auto& keys = e.by_start;
        keys.clear();
        const auto& matches = e.found.matches;
        if (matches.size() >= kIndexedFrom) {
            for (std::uint32_t pos = 0; pos < matches.size(); ++pos) {
                keys.push_back((std::uint64_t{matches[pos].byte_range.start} << 32) | pos);
            }
            // A search finds its matches left to right: mostly in order.
            if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
        }
        // Every word of the set beyond those its last matches set is clear:
        // the set of a long line costs its matches, not the line's length
        // for every pattern with a match in it. The set of a short sentence
        // is cleared whole.
        auto& ends = e.ends_before;
        if (e.words_listed) {
            for (const std::uint32_t word : e.set_words) ends[word] = 0;
        } else {
            std::fill(ends.begin(), ends.end(), 0);
        }
        e.set_words.clear();
        e.words_listed = false;
        if (gaps == nullptr) {
            ends.clear();
            return e;
        }
        const std::size_t words = SentenceGaps::words(sentence_.size());
        ends.resize(words, 0);
        e.words_listed = words > kListedFrom;
        for (const RegexMatch& m : matches) {
            const std::uint32_t start = m.byte_range.start;
            const std::uint32_t first = SentenceGaps::add_ends_before(ends.data(), sentence_, gaps, start);
            if (!e.words_listed) continue;
            // Matches come mostly in order: a word just listed is not listed again.
            for (std::uint32_t word = first >> 6; word <= start >> 6; ++word) {
                if (e.set_words.empty() || e.set_words.back() != word) e.set_words.push_back(word);
            }
        }
        return e;
    }

    // The words a set of ends is cleared by are listed in a sentence of more
    // offsets than this many words hold.
    static constexpr std::size_t kListedFrom = 16;

    struct Entry {
        // The parse that stored it.
        std::uint64_t parse = 0;
        TextKey key{};
        CachedTextMatches found;
    };
    static TextMatchCache*& current() noexcept {
        [[gnu::tls_model("initial-exec")]] thread_local constinit TextMatchCache* cache = nullptr;
        return cache;
    }
    // Parses started on this thread so far.
    static std::uint64_t& parses() noexcept {
        thread_local constinit std::uint64_t count = 0;
        return count;
    }
    static std::vector<Entry>& pooled() noexcept {
        thread_local std::vector<Entry> entries;
        return entries;
    }
    std::string_view sentence_;
    TextMatchCache* previous_;
    std::uint64_t parse_;
    std::vector<Entry> own_;
    std::vector<Entry>* entries_ = nullptr;
};

}  // namespace grammar::detail
