// Hashing, index sets, whitespace tokens, symbol tables and the derived
// sets of a parser.
#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "vokra/common/utf8.hpp"
#include "vokra/gazetteer/parser.hpp"

namespace vokra::gazetteer {

namespace {
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;
}  // namespace

// Shifts pick the bytes low first, so the hash does not depend on the machine's byte order: index
// 0x0102 feeds 02, 01, 00, 00.
std::size_t Fnv1aHash::operator()(std::uint32_t index) const noexcept {
    std::uint64_t h = kFnvOffset;
    for (int i = 0; i < 4; ++i) {
        h ^= (index >> (8 * i)) & 0xFFu;
        h *= kFnvPrime;
    }
    return static_cast<std::size_t>(h);
}

std::size_t Fnv1aHash::operator()(std::string_view bytes) const noexcept {
    std::uint64_t h = kFnvOffset;
    for (char c : bytes) {
        // A plain char may be signed; without the cast a byte of 0x80 or more would sign-extend
        // and disturb the upper bits of h as well.
        h ^= static_cast<unsigned char>(c);
        h *= kFnvPrime;
    }
    return static_cast<std::size_t>(h);
}

// ---- IndexSet ---------------------------------------------------------------

IndexSet IndexSet::from_unsorted(std::vector<std::uint32_t> indexes) {
    // std::unique drops only neighbouring repeats, so the sort has to come first: {5, 2, 5}
    // becomes {2, 5, 5}, then {2, 5}.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    IndexSet s;
    s.items_ = std::move(indexes);
    return s;
}

bool IndexSet::insert(std::uint32_t index) {
    // New indexes are the largest so far in the common case.
    if (items_.empty() || items_.back() < index) {
        items_.push_back(index);
        return true;
    }
    // The index is at most the largest item here, so a position is found. Inserting there keeps
    // the ascending order that the binary searches in erase and contains rely on: 4 goes into {2,
    // 5, 9} between 2 and 5.
    auto it = std::lower_bound(items_.begin(), items_.end(), index);
    if (it != items_.end() && *it == index) return false;
    items_.insert(it, index);
    return true;
}

bool IndexSet::erase(std::uint32_t index) {
    auto it = std::lower_bound(items_.begin(), items_.end(), index);
    if (it == items_.end() || *it != index) return false;
    items_.erase(it);
    return true;
}

bool IndexSet::contains(std::uint32_t index) const {
    return std::binary_search(items_.begin(), items_.end(), index);
}

// ---- whitespace tokens ---------------------------------------------------------

namespace {

// Decodes one character at `i`; each byte of a malformed sequence counts as
// one character.
char32_t decode(std::string_view s, std::size_t& i) {
    const auto step = vokra::common::utf8_step(s, i);
    i += step.valid() ? step.length : 1;
    return step.value;
}

using vokra::common::is_white_space;

}  // namespace

std::optional<TextToken> WhitespaceTokenizer::next() {
    // Skip white space.
    while (byte_ < text_.size()) {
        // decode advances a copy of the offset. byte_ takes it over only for white space, so the
        // first character of the token is left for the second loop.
        std::size_t at = byte_;
        if (!is_white_space(decode(text_, at))) break;
        byte_ = at;
        ++chars_;
    }
    // Nothing but white space was left. byte_ stays at the end, so further calls return nullopt
    // too.
    if (byte_ >= text_.size()) return std::nullopt;
    std::size_t start_byte = byte_;
    std::size_t start = chars_;
    while (byte_ < text_.size()) {
        std::size_t at = byte_;
        // The white space that ends a token is not consumed, which keeps byte_offset() right after
        // the token. With a two-byte first character, "é b" gives range 0 to 1 and byte offset 2,
        // then "b" with range 2 to 3 and byte offset 4.
        if (is_white_space(decode(text_, at))) break;
        byte_ = at;
        ++chars_;
    }
    return TextToken{Range{start, chars_}, std::string(text_.substr(start_byte, byte_ - start_byte))};
}

WhitespaceTokenizer whitespace_tokenizer(std::string_view text) { return WhitespaceTokenizer(text); }

// ---- symbol tables ------------------------------------------------------------------

std::uint32_t TokenSymbolTable::add_symbol(std::string token) {
    auto it = string_to_index.find(token);
    if (it != string_to_index.end()) return it->second;
    // The counter only moves up, so a token that was removed and is added again gets a new index,
    // and records still holding the old one cannot come to mean another token.
    std::uint32_t index = available_index++;
    string_to_index.emplace(std::move(token), index);
    return index;
}

const std::string* TokenSymbolTable::find_index(std::uint32_t index) const {
    for (const auto& [text, i] : string_to_index)
        if (i == index) return &text;
    return nullptr;
}

void TokenSymbolTable::remove_symbol(std::string_view token) {
    auto it = string_to_index.find(token);
    // Erasing through the iterator allows the lookup by string_view without building a string. An
    // unknown token changes nothing, and available_index is not lowered.
    if (it != string_to_index.end()) string_to_index.erase(it);
}

std::uint32_t ResolvedSymbolTable::add_symbol(std::string value) {
    std::uint32_t index = available_index++;
    index_to_resolved.insert_or_assign(index, std::move(value));
    return index;
}

std::vector<std::uint32_t> ResolvedSymbolTable::find_symbol(std::string_view value) const {
    std::vector<std::uint32_t> out;
    // The map is walked in key order, so the indexes come out ascending without a sort.
    for (const auto& [index, text] : index_to_resolved)
        if (text == value) out.push_back(index);
    return out;
}

bool ResolvedSymbolTable::remove_index(std::uint32_t index) { return index_to_resolved.erase(index) > 0; }

// ---- lookups and derived sets ---------------------------------------------------------

ParserResult<const ValueTokens*> Parser::get_tokens(std::uint32_t resolved_index) const {
    auto it = resolved_value_to_tokens.find(resolved_index);
    if (it == resolved_value_to_tokens.end())
        return std::unexpected(ParserError(
            ParserErrorKind::Lookup,
            fmt::format("Cannot find resolved value index {} in `resolved_value_to_tokens`", resolved_index)));
    // The pointer refers to the entry inside the map. It survives a rehash, but not the removal of
    // that entry.
    return &it->second;
}

ParserResult<IndexSet*> Parser::get_resolved_values(std::uint32_t token_index) {
    auto it = token_to_resolved_values.find(token_index);
    if (it == token_to_resolved_values.end())
        return std::unexpected(ParserError(
            ParserErrorKind::Lookup,
            fmt::format("Cannot find token index {} in `token_to_resolved_values`", token_index)));
    return &it->second;
}

ParserResult<const IndexSet*> Parser::get_resolved_values(std::uint32_t token_index) const {
    // The other overload only looks the token up, so casting const away changes nothing, and the
    // set is handed back as const.
    auto r = const_cast<Parser*>(this)->get_resolved_values(token_index);
    if (!r) return std::unexpected(std::move(r.error()));
    return *r;
}

void Parser::compute_stop_words() {
    std::vector<std::pair<std::uint32_t, std::size_t>> counts;
    counts.reserve(token_to_resolved_values.size());
    for (const auto& [token, values] : token_to_resolved_values) counts.emplace_back(token, values.size());
    // Most values first; ties by index so that the cut is reproducible.
    auto by_count = [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    };
    // Without this limit, an n_stop_words above the number of tokens would put the middle iterator
    // of partial_sort past the end.
    std::size_t keep = std::min(n_stop_words, counts.size());
    // Only the first `keep` places need their order. With keep 2 and token counts 4:5, 7:3, 9:3,
    // tokens 4 and 7 are taken, 9 losing the tie to the smaller index.
    std::partial_sort(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(keep), counts.end(), by_count);
    IndexHashSet fresh;
    fresh.reserve(keep + additional_stop_words.size());
    for (std::size_t i = 0; i < keep; ++i) fresh.insert(counts[i].first);
    for (const std::string& word : additional_stop_words) {
        std::uint32_t t = tokens_symbol_table.add_symbol(word);
        fresh.insert(t);
        // A word that has just become a token gets an empty value set, so that get_resolved_values
        // finds it instead of returning a Lookup error. A set already there is left as it is.
        token_to_resolved_values.try_emplace(t);
    }
    stop_words = std::move(fresh);
}

// Reads stop_words, so it must run after compute_stop_words whenever that set changes. With stop
// words {1, 2}, a value with tokens [1, 2] is an edge case and one with [1, 3] is not. A value
// without tokens counts as one too, since all_of is true for an empty list.
void Parser::compute_edge_cases() {
    IndexHashSet fresh;
    for (const auto& [r, entry] : resolved_value_to_tokens) {
        bool all_stop = std::all_of(entry.tokens.begin(), entry.tokens.end(),
                                    [&](std::uint32_t t) { return stop_words.contains(t); });
        if (all_stop) fresh.insert(r);
    }
    edge_cases = std::move(fresh);
}

}  // namespace vokra::gazetteer
