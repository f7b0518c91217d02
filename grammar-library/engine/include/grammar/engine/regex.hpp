#pragma once
// Compiled regular expressions for the grammars: UTF-8 with Unicode classes
// (\d, \s, \w cover every script), leftmost-first alternation, greedy
// repetition, "$" only at the very end of the text searched, JIT where the
// platform offers it. A compiled expression is shared read-only between
// threads; match scratch space is kept per thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grammar/engine/small_vec.hpp"
#include "grammar/grammar_error.hpp"

namespace grammar {

struct ByteRange {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
    std::uint32_t size() const noexcept { return end - start; }
};

// Capture groups of one match, group 0 first; a group that took no part in
// the match is absent (std::nullopt), an empty group is an empty range.
using Captures = SmallVec<std::optional<ByteRange>, 4>;

class Regex {
public:
    // Limits of a compiled expression.
    static constexpr std::size_t kMaxCompiledBytes = 10 * 1024 * 1024;
    static constexpr std::uint32_t kNestingLimit = 250;
    static constexpr std::size_t kMatchHeapLimitKiB = 2 * 1024;

    enum class Case { Sensitive, Insensitive };
    // Whether a parse's one scan of its sentence looks for the texts the
    // expression requires, so that its searches during the parse test them
    // by a lookup: worth it for the expressions of rules, searched in every
    // pass. An expression searched only after the rules have run (a word
    // list read beside the values found) tests its texts itself, and costs
    // the scan of every sentence nothing.
    enum class Scan { WithTheParse, Apart };
    // Compiles `source`; the error carries the engine's message.
    static GrammarResult<Regex> compile(std::string_view source, Case letter_case = Case::Sensitive,
                                        Scan scan = Scan::WithTheParse);
    // Whether `source` holds a capital letter as a literal (not as part of an
    // escape such as \W or \p{Lu}).
    static bool has_literal_capital(std::string_view source) noexcept;

    const std::string& source() const noexcept;
    // Number of capture groups, group 0 included.
    std::size_t group_count() const noexcept;
    // Texts of which every match holds one, read from the source; a search
    // in a text holding none of them fails at once. Empty when the source
    // tells nothing sure (every search runs the engine).
    const std::vector<std::string>& required_texts() const noexcept;
    // How many texts the expression can match when it can match only a
    // short list of fixed texts (searched then without the general engine:
    // a byte trie gives the same matches); 0 for any other expression.
    std::size_t literal_texts() const noexcept;
    // The texts of such a list, in the order the engine prefers them; null
    // for any other expression.
    const std::vector<std::string>* listed_texts() const noexcept;
    // How many characters the expression matches runs of, when it can
    // match only a run of one or more of a short list of characters
    // (searched then without the general engine too); 0 for any other.
    std::size_t run_characters() const noexcept;

    // Whether a search checks that the text is well-formed UTF-8 (no match in
    // a text that is not), or trusts a text already checked.
    enum class Utf8 { Check, Trusted };

    // False when no match can lie in text[from..]: the text holds none of
    // the required texts there. True tells nothing.
    bool may_match(std::string_view text, std::size_t from = 0) const;
    // By byte, whether a match can start with it, when that is known (the
    // expression matches no empty text); null when a match may start with
    // any byte.
    const std::array<bool, 256>* start_bytes() const noexcept;
    // By byte, whether a match can end with it, when that is known (every
    // match ends with one of a few known texts, none of them empty, as in a
    // list of texts); null otherwise.
    const std::array<bool, 256>* end_bytes() const noexcept;
    // The fewest and the most bytes a match can span, as far as the reading
    // of the expression knows: 0 and SIZE_MAX where it knows nothing.
    std::pair<std::size_t, std::size_t> match_bytes() const noexcept;

    // The leftmost-first match in text[from..], its ranges relative to the
    // start of `text`. "^" and "$" bind to the ends of `text`.
    std::optional<Captures> find_at(std::string_view text, std::size_t from, Utf8 utf8 = Utf8::Check) const;
    // The leftmost-first match in `text` (search over a sub-text: pass the
    // sub-text itself, so that "^" binds at its start).
    std::optional<Captures> find(std::string_view text, Utf8 utf8 = Utf8::Check) const {
        return find_at(text, 0, utf8);
    }

    // The ends of the matches that start exactly at `start`, longest first:
    // every way the expression can match there, not only the leftmost-first
    // one. Empty when none, or when the expression uses what this search
    // cannot follow (back-references). The text is trusted to be UTF-8.
    // Cheap where no match can start: the first byte, the list's texts or
    // the required texts turn most places away before the engine runs.
    SmallVec<std::uint32_t, 8> match_ends_at(std::string_view text, std::size_t start) const;
    // The leftmost-first match that starts at `start` and ends exactly at
    // `end`, with its groups. The text after `end` is not looked at, so an
    // expression that looks ahead sees the end of the text there.
    std::optional<Captures> find_between(std::string_view text, std::size_t start, std::size_t end) const;
    // Whether match_ends_at(text.substr(0, end), start) holds `end`, by one
    // search instead of the list of every end. The text is trusted to be
    // UTF-8.
    bool matches_between(std::string_view text, std::size_t start, std::size_t end) const;

    // Every successive non-overlapping match, left to right; after an empty
    // match the search moves on by one character.
    template <class F>
    void for_each_match(std::string_view text, F&& f, Utf8 utf8 = Utf8::Check) const {
        if (utf8 == Utf8::Check && !valid_utf8(text)) return;
        std::size_t at = 0;
        while (at <= text.size()) {
            auto m = find_at(text, at, Utf8::Trusted);
            if (!m) return;
            const ByteRange whole = *(*m)[0];
            if (!f(*m)) return;
            if (whole.end > whole.start) {
                at = whole.end;
            } else {
                at = next_char(text, whole.end);
            }
        }
    }

    // Byte offset of the character after the one at `at` (text.size() + 1
    // when `at` is already the end).
    static std::size_t next_char(std::string_view text, std::size_t at) noexcept;
    static bool valid_utf8(std::string_view text) noexcept;

    struct Impl;

private:
    friend class TextScreen;
    explicit Regex(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

// Groups of expressions (the text patterns of each rule), asked of every
// sentence whether all of one group may match in it (Regex::may_match of
// each, from its start). Inside a parse the answers are read from the
// sentence scan through one flat list of the groups' sets of required
// texts, so that the hundreds of questions a sentence asks read neither the
// expressions nor their compiled forms.
class TextScreen {
    struct Entry {
        // The set of the expression's required texts in the sentence scan.
        std::uint32_t set;
        const Regex* expression;
    };

public:
    TextScreen() = default;
    // The expressions must outlive the screen.
    explicit TextScreen(const std::vector<std::vector<const Regex*>>& groups);

    // The screen over one sentence, valid while the sentence and the scan
    // of the parse over it (if any) are.
    class Sentence {
    public:
        bool may_match_all(std::size_t group) const {
            const TextScreen& s = *screen_;
            for (std::uint32_t k = s.heads_[group], to = s.heads_[group + 1]; k < to; ++k) {
                const Entry& e = s.entries_[k];
                // From the sentence's start: a set the scan found anywhere
                // may match.
                if (e.set < known_) {
                    std::uint32_t mark;
                    std::memcpy(&mark, seen_ + std::size_t{e.set} * stride_, sizeof mark);
                    if (mark != scan_) return false;
                } else if (!e.expression->may_match(sentence_)) {
                    return false;
                }
            }
            return true;
        }
        // Every group of which all may match, ascending: the groups of the
        // sets the sentence scan found, and those that require no text, so
        // that a short sentence does not ask each group of a large screen.
        void groups_that_may_match(std::vector<std::uint32_t>& out) const;

    private:
        friend class TextScreen;
        const TextScreen* screen_ = nullptr;
        // The sets the scan found, in the order of their first text.
        const std::vector<std::uint32_t>* found_ = nullptr;
        std::string_view sentence_;
        // The scan's marks by set, `stride_` bytes apart, for the sets below
        // `known_` (none when the sentence is not the scan's): a set holds
        // a text of the sentence when its mark is `scan_`. Read as bytes:
        // the marks are one member of each of the scan's entries.
        const unsigned char* seen_ = nullptr;
        std::size_t stride_ = 0;
        std::uint32_t known_ = 0;
        std::uint32_t scan_ = 0;
    };
    Sentence in(std::string_view sentence) const;

private:
    // Group g's entries: entries_[heads_[g] .. heads_[g + 1]). An
    // expression that requires no text is left out: it may match anywhere.
    std::vector<std::uint32_t> heads_;
    std::vector<Entry> entries_;
    // Group g's number of entries, counted down as the scan's sets are read.
    std::vector<std::uint16_t> entry_counts_;
    // The groups of no entry, a bit each; the group of each entry by its set
    // (set_groups_[set_heads_[set] .. set_heads_[set + 1])), and the
    // highest set of any entry.
    std::vector<std::uint64_t> free_groups_;
    std::vector<std::uint32_t> set_heads_;
    std::vector<std::uint32_t> set_groups_;
    std::uint32_t top_set_ = 0;
};

// While alive, the searches of this thread over exactly `text` that test
// the texts an expression requires, outside a parse's own scan, remember for
// each expression where the last of its texts starts in `text`: the checks
// after a parse test the rest of a long line from each of its values, and
// each such test then costs a lookup. `text` must not change meanwhile. One
// opened while another is alive does nothing.
class RequiredTextsOf {
public:
    explicit RequiredTextsOf(std::string_view text);
    ~RequiredTextsOf();
    RequiredTextsOf(const RequiredTextsOf&) = delete;
    RequiredTextsOf& operator=(const RequiredTextsOf&) = delete;

private:
    bool active_ = false;
};

// The source text handed to the engine: \w and \W rewritten to the Unicode
// word class (letters, marks, decimal digits, connector punctuation, joiners)
// and \s to the Unicode White_Space property, where the engine's own classes
// differ. Exposed for tests.
std::string translate_regex_source(std::string_view source);

// For every match of `re` in `text`, its capture groups as texts (absent
// where a group took no part). An empty list when nothing matches.
GrammarResult<std::vector<std::vector<std::optional<std::string_view>>>> capture_groups_or_error(
    const Regex& re, std::string_view text);

}  // namespace grammar
