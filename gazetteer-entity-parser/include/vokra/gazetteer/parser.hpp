#pragma once
// A gazetteer entity parser: recognises the known values of one entity in a
// text by their whitespace tokens. Plain value records (the parser file
// stores every field), the operations on them in memory, value injection,
// matching, and the parser folder ("metadata.json" and the parser file).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vokra/common/error.hpp"
#include "vokra/gazetteer/errors.hpp"

namespace vokra::gazetteer {

template <class T>
using ParserResult = common::Result<T, ParserError>;

// 64-bit FNV-1a over the key's bytes (an index as its four little-endian
// bytes), reduced to the machine word: cheap on the short keys that dominate.
struct Fnv1aHash {
    using is_transparent = void;
    std::size_t operator()(std::uint32_t index) const noexcept;
    std::size_t operator()(std::string_view bytes) const noexcept;
    std::size_t operator()(const std::string& bytes) const noexcept { return (*this)(std::string_view(bytes)); }
};

// An ascending set of indexes held in a sorted vector.
class IndexSet {
public:
    IndexSet() = default;
    // Sorts and drops repeats.
    static IndexSet from_unsorted(std::vector<std::uint32_t> indexes);

    bool insert(std::uint32_t index);
    bool erase(std::uint32_t index);
    bool contains(std::uint32_t index) const;
    std::size_t size() const noexcept { return items_.size(); }
    bool empty() const noexcept { return items_.empty(); }
    void clear() noexcept { items_.clear(); }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }
    const std::vector<std::uint32_t>& items() const noexcept { return items_; }
    bool operator==(const IndexSet&) const = default;

private:
    std::vector<std::uint32_t> items_;
};

using IndexHashSet = std::unordered_set<std::uint32_t, Fnv1aHash>;
using StringHashSet = std::unordered_set<std::string, Fnv1aHash, std::equal_to<>>;

// The tokens (single words) the parser knows.
struct TokenSymbolTable {
    // Ordered byte-wise; a prefix comes before the longer string.
    std::map<std::string, std::uint32_t, std::less<>> string_to_index;
    // The index the next new token receives; never handed out twice.
    std::uint32_t available_index = 0;

    // The token's index, giving it a new one when it is not known yet.
    std::uint32_t add_symbol(std::string token);
    // The text carrying this index (a full scan), or null.
    const std::string* find_index(std::uint32_t index) const;
    void remove_symbol(std::string_view token);

    bool operator==(const TokenSymbolTable&) const = default;
};

// The resolved values, the values a match reports.
struct ResolvedSymbolTable {
    std::map<std::uint32_t, std::string> index_to_resolved;
    // The index the next resolved value receives; never handed out twice.
    std::uint32_t available_index = 0;

    // Always a new index, also for a value already present.
    std::uint32_t add_symbol(std::string value);
    // Every index holding exactly this value, ascending (a full scan).
    std::vector<std::uint32_t> find_symbol(std::string_view value) const;
    // Whether an entry was there.
    bool remove_index(std::uint32_t index);

    bool operator==(const ResolvedSymbolTable&) const = default;
};

// A resolved value's rank (the smaller wins ties between matches) and its
// token indexes in text order, repeats kept.
struct ValueTokens {
    std::uint32_t rank = 0;
    std::vector<std::uint32_t> tokens;
    bool operator==(const ValueTokens&) const = default;
};

// Character positions (Unicode scalar values), end exclusive.
struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const Range&) const = default;
};

// One whitespace token of a text.
struct TextToken {
    Range range;
    std::string text;
    bool operator==(const TextToken&) const = default;
};

// Splits a text on Unicode White_Space, lazily, counting positions in
// characters. Punctuation stays inside tokens; nothing is case-folded.
class WhitespaceTokenizer {
public:
    explicit WhitespaceTokenizer(std::string_view text) : text_(text) {}
    std::optional<TextToken> next();
    // The byte offset just after the last token returned.
    std::size_t byte_offset() const noexcept { return byte_; }

private:
    std::string_view text_;
    std::size_t byte_ = 0;
    std::size_t chars_ = 0;
};

WhitespaceTokenizer whitespace_tokenizer(std::string_view text);

// A value to inject: what a match reports, and the text whose tokens match.
struct GazetteerValue {
    std::string resolved_value;
    std::string raw_value;
};

// One match in a text.
struct ParsedValue {
    std::string resolved_value;
    Range range;            // characters of the text, end exclusive
    std::string raw_value;  // the text's characters in `range`
    bool operator==(const ParsedValue&) const = default;
};

// The description written to "metadata.json".
struct ParserConfig {
    std::string version;
    std::string parser_filename;
    float threshold = 0.0f;
    std::set<std::string> stop_words;
    std::set<std::string> edge_cases;
    bool operator==(const ParserConfig&) const = default;
};

struct Parser {
    TokenSymbolTable tokens_symbol_table;
    ResolvedSymbolTable resolved_symbol_table;
    // For each token, the resolved values whose token list holds it.
    std::unordered_map<std::uint32_t, IndexSet, Fnv1aHash> token_to_resolved_values;
    std::unordered_map<std::uint32_t, ValueTokens, Fnv1aHash> resolved_value_to_tokens;
    // How many tokens, those in the most values, count as stop words.
    std::size_t n_stop_words = 0;
    std::vector<std::string> additional_stop_words;
    IndexHashSet stop_words;
    // Values all of whose tokens are stop words: matched only in full.
    IndexHashSet edge_cases;
    // Resolved value texts ever injected; only grows.
    StringHashSet injected_values;
    // Share of a value's tokens a match must reach.
    float threshold = 0.0f;
    // The resolved indexes added by injection since the last from-vanilla
    // injection. Absent for a parser whose file predates this record; the
    // first injection then takes every index whose text is in
    // `injected_values`. Written after the ten fields above only when present.
    std::optional<IndexSet> injected_indexes;

    bool operator==(const Parser&) const = default;

    // The rank and tokens of a resolved value, or a Lookup error.
    ParserResult<const ValueTokens*> get_tokens(std::uint32_t resolved_index) const;
    // The set of resolved values of a token, or a Lookup error.
    ParserResult<IndexSet*> get_resolved_values(std::uint32_t token_index);
    ParserResult<const IndexSet*> get_resolved_values(std::uint32_t token_index) const;

    // Rebuilds `stop_words` from `n_stop_words` and `additional_stop_words`
    // (an additional word that is no token yet becomes one).
    void compute_stop_words();
    // Rebuilds `edge_cases` from `stop_words`.
    void compute_edge_cases();

    // Adds values, ranked before every value already there, in list order.
    // With `from_vanilla`, first takes out the values earlier injections
    // added. Rebuilds stop words and edge cases.
    ParserResult<void> inject_new_values(std::vector<GazetteerValue> values, bool from_vanilla);

    // The matches of the text, ordered by position, never overlapping.
    ParserResult<std::vector<ParsedValue>> run(std::string_view text) const;

    ParserConfig make_config() const;

    // Writes a new parser folder; the folder must not exist yet.
    ParserResult<void> dump(const std::filesystem::path& folder) const;
    // Writes the parser folder beside `folder` and swaps it into place, so
    // that a failed write leaves the former folder (or symbolic link) as it
    // was. `folder` need not exist.
    ParserResult<void> rewrite(const std::filesystem::path& folder) const;
    // Loads a parser folder.
    static ParserResult<Parser> from_folder(const std::filesystem::path& folder);
};

}  // namespace vokra::gazetteer
