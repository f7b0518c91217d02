#include "words_text.hpp"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "vokra/common/utf8.hpp"

namespace vokra::asr_injection::text {

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t word = text.size();  // start of the word being read, the size outside one
    for (const auto& c : vokra::common::utf8_chars(text)) {
        // A bad sequence is no white space: it belongs to a word.
        const bool space = c.step.valid() && vokra::common::is_white_space(c.step.value);
        if (space && word != text.size()) {
            out.push_back(text.substr(word, c.offset - word));
            word = text.size();
        } else if (!space && word == text.size()) {
            word = c.offset;
        }
    }
    if (word != text.size()) out.push_back(text.substr(word));
    return out;
}

std::string_view trim_unicode(std::string_view text) {
    const auto words = split_words(text);
    if (words.empty()) return text.substr(0, 0);
    const auto begin = static_cast<std::size_t>(words.front().data() - text.data());
    const auto end = static_cast<std::size_t>(words.back().data() + words.back().size() - text.data());
    return text.substr(begin, end - begin);
}

std::vector<std::string> grapheme_clusters(std::string_view text) {
    std::vector<std::string> out;
    const auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Creating a break iterator costs far more than using one: each thread keeps its own.
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_FAILURE(status) ? nullptr : std::move(made);
    }();
    if (!it) {
        // Without break data every code point stands alone.
        for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
            std::string piece;
            icu::UnicodeString(s.char32At(i)).toUTF8String(piece);
            out.push_back(std::move(piece));
        }
        return out;
    }
    it->setText(s);
    for (int32_t begin = it->first(), end = it->next(); end != icu::BreakIterator::DONE; begin = end, end = it->next()) {
        std::string piece;
        s.tempSubStringBetween(begin, end).toUTF8String(piece);
        out.push_back(std::move(piece));
    }
    return out;
}

std::vector<std::string> split_on(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(separator, at)) != std::string_view::npos; at = found + separator.size())
        out.emplace_back(text.substr(at, found - at));
    out.emplace_back(text.substr(at));
    return out;
}

}  // namespace vokra::asr_injection::text
