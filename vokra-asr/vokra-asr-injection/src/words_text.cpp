#include "words_text.hpp"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "vokra/gazetteer/parser.hpp"
#include "vokra/nlu/unicode.hpp"

namespace vokra::asr_injection::text {

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> out;
    auto tokens = vokra::gazetteer::whitespace_tokenizer(text);
    while (auto token = tokens.next()) {
        const std::size_t end = tokens.byte_offset();
        out.push_back(text.substr(end - token->text.size(), token->text.size()));
    }
    return out;
}

std::string_view trim_unicode(std::string_view text) {
    const auto words = split_words(text);
    if (words.empty()) return text.substr(0, 0);
    const auto begin = static_cast<std::size_t>(words.front().data() - text.data());
    const auto end = static_cast<std::size_t>(words.back().data() + words.back().size() - text.data());
    return text.substr(begin, end - begin);
}

std::string to_lower(std::string_view text) { return vokra::nlu::to_lower(text); }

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
