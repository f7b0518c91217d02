#pragma once
// The words around a match, for rules whose text is read apart by its
// neighbours ("na sexta" is a weekday, "a sexta vez" an ordinal; "às 2h" is
// a clock time, "daqui a 2h" none; "la tarde" is the afternoon, "más tarde"
// none).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace grammar {

inline bool is_one_of(std::string_view word, std::span<const std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Asked around most values a rule reads: plain loops over the bytes, where
// the searches of a string view test each byte against a set by a call.
inline bool is_space_or_tab(char c) noexcept { return c == ' ' || c == '\t'; }

// Where the spaces and tabs at `at` end (`at` where none starts).
inline std::uint32_t after_blanks(std::string_view sentence, std::uint32_t at) noexcept {
    while (at < sentence.size() && is_space_or_tab(sentence[at])) ++at;
    return at;
}

// Where the spaces and tabs that end at `at` start (`at` where none ends there).
inline std::uint32_t before_blanks(std::string_view sentence, std::uint32_t at) noexcept {
    while (at > 0 && is_space_or_tab(sentence[at - 1])) --at;
    return at;
}

// The word that ends before `offset`, past spaces and tabs; empty when none.
inline std::string_view word_before(std::string_view sentence, std::size_t offset) {
    std::size_t end = before_blanks(sentence, static_cast<std::uint32_t>(std::min(offset, sentence.size())));
    std::size_t start = end;
    while (start > 0 && !is_space_or_tab(sentence[start - 1])) --start;
    return sentence.substr(start, end - start);
}

// The word written after an elided article or pronoun ("ultima" of
// "l'ultima", "ai" of "j'ai"); the word itself where none is elided onto it.
inline std::string_view without_elision(std::string_view word) {
    const std::size_t apostrophe = word.rfind('\'');
    return apostrophe == std::string_view::npos ? word : word.substr(apostrophe + 1);
}

// The word that starts after `offset`, past spaces and tabs, up to the next
// space or punctuation mark; empty when none.
inline std::string_view word_after(std::string_view sentence, std::size_t offset) {
    std::size_t start = std::min(offset, sentence.size());
    while (start < sentence.size() && is_space_or_tab(sentence[start])) ++start;
    std::size_t end = start;
    while (end < sentence.size()) {
        const char c = sentence[end];
        if (is_space_or_tab(c) || c == ',' || c == '.' || c == ';' || c == ':' || c == '!' || c == '?') break;
        ++end;
    }
    return sentence.substr(start, end - start);
}

// True when the words before `offset`, past spaces and tabs, end with one of
// `phrases` as whole words ("daqui a" before "2h").
inline bool follows_one_of(std::string_view sentence, std::size_t offset, std::span<const std::string_view> phrases) {
    std::string_view before = sentence.substr(0, offset);
    before = before.substr(0, before.find_last_not_of(" \t") + 1);
    if (before.empty()) return false;
    // Asked of every clock time: the last byte turns most phrases away
    // before a comparison.
    return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view p) {
        if (p.empty() || p.back() != before.back() || !before.ends_with(p)) return false;
        const std::size_t start = before.size() - p.size();
        return start == 0 || before[start - 1] == ' ' || before[start - 1] == '\t';
    });
}

// True when the words after `offset`, past spaces and tabs, start with one of
// `phrases` as whole words ("prochain" after "la fin du mois").
inline bool precedes_one_of(std::string_view sentence, std::size_t offset, std::span<const std::string_view> phrases) {
    const std::string_view after =
        sentence.substr(after_blanks(sentence, static_cast<std::uint32_t>(std::min(offset, sentence.size()))));
    return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view p) {
        if (p.empty() || !after.starts_with(p)) return false;
        if (after.size() == p.size()) return true;
        const char c = after[p.size()];
        return is_space_or_tab(c) || c == ',' || c == '.' || c == ';' || c == ':' || c == '!' || c == '?';
    });
}

// True when a digit and "-" or "/" come right before `offset`: what starts
// there ends a range of dates in digits ("14/6/2019" in "13/5-14/6/2019").
inline bool ends_a_digit_range(std::string_view sentence, std::size_t offset) {
    if (offset < 2 || offset > sentence.size()) return false;
    const char joint = sentence[offset - 1];
    const char digit = sentence[offset - 2];
    return (joint == '-' || joint == '/') && digit >= '0' && digit <= '9';
}

// True when the text from `start` to `end` holds no digit: it was said in
// words ("tres veinte", not "3 20").
inline bool said_in_words(std::string_view sentence, std::size_t start, std::size_t end) {
    const std::size_t from = std::min(start, sentence.size());
    const std::string_view text = sentence.substr(from, std::clamp(end, from, sentence.size()) - from);
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace grammar
