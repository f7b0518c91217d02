#pragma once
// Compiled regular expressions over UTF-8 text: Unicode properties for the
// classes, leftmost-first alternation, greedy repetition, JIT where the
// platform offers it. A compiled expression is shared read-only between
// threads; match scratch space is kept per thread.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "vokra/common/error.hpp"

namespace vokra::common::regex {

class Regex {
public:
    struct Options {
        bool caseless = false;
        // "$" binds only at the very end of the text, not before a final
        // line end.
        bool dollar_end_only = false;
        // Nested parentheses allowed (the engine's own default).
        std::uint32_t nesting_limit = 250;
        // Heap memory one search may use; 0 leaves the engine's default.
        std::size_t match_heap_limit_kib = 0;
    };

    struct CompileError {
        std::string message;  // the engine's text
        std::size_t offset;   // in the pattern, where compiling stopped
    };

    static Result<Regex, CompileError> compile(std::string_view pattern, const Options& options);

    // Number of capture groups, group 0 included.
    std::size_t group_count() const noexcept;
    // Bytes the compiled form takes.
    std::size_t compiled_size() const noexcept;
    // The number of the group named `name`.
    std::optional<std::size_t> group_number(std::string_view name) const;

    // The groups of one match, as byte ranges of the text searched. A view of
    // the calling thread's scratch space: valid until that thread's next
    // search.
    class Match {
    public:
        // Absent for a group that took no part in the match (or beyond the
        // expression's groups); an empty group is an empty range.
        std::optional<std::pair<std::size_t, std::size_t>> group(std::size_t index) const noexcept;

    private:
        friend class Regex;
        Match(const std::size_t* offsets, std::size_t set) : offsets_(offsets), set_(set) {}
        const std::size_t* offsets_;
        std::size_t set_;  // groups up to the highest one set
    };

    // Whether a search checks that the text is well-formed UTF-8 (no match in
    // a text that is not), or trusts a text already checked.
    enum class Utf8 { Check, Trusted };

    // The leftmost-first match in text[from..]; "^" and "$" bind to the ends
    // of `text`. None when nothing matches, when `from` is past the end or
    // inside a character, and when the search hits a matching limit (then
    // `stopped` receives the engine's text).
    std::optional<Match> find_at(std::string_view text, std::size_t from, Utf8 utf8 = Utf8::Check,
                                 std::string* stopped = nullptr) const;

    // The ends of the matches that start exactly at `start`, longest first:
    // every way the expression can match there, not only the leftmost-first
    // one (at most 32, the longest kept). Empty when none, or when the
    // expression uses what this search cannot follow (back-references).
    std::vector<std::size_t> match_ends(std::string_view text, std::size_t start, Utf8 utf8 = Utf8::Check) const;
    // The leftmost-first match that starts at `start` and ends exactly at
    // `end`, with its groups. The text after `end` is not looked at, so an
    // expression that looks ahead sees the end of the text there.
    std::optional<Match> find_between(std::string_view text, std::size_t start, std::size_t end,
                                      Utf8 utf8 = Utf8::Check) const;
    // Whether some match starts at `start` and ends exactly at `end`, by any
    // way the expression can match (as match_ends would list it); the text
    // after `end` is not looked at. False when the search hits a matching
    // limit.
    bool matches_between(std::string_view text, std::size_t start, std::size_t end, Utf8 utf8 = Utf8::Check) const;

    struct Impl;

private:
    explicit Regex(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

}  // namespace vokra::common::regex
