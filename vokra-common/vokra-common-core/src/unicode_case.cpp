/*
 * Lowercases text and strips accents from words, working on ICU's UTF-16 strings between a
 * conversion from UTF-8 and one back. Both public functions use the root locale, so the result
 * does not change with the language settings of the machine. Folding takes one character at a time
 * through decomposing, dropping marks and recomposing, and lowercases the whole at the end.
 */
#include "vokra/common/utf8.hpp"

// The case mappings go through ICU, whose tables follow the Unicode version.

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <vector>

namespace vokra::common {

namespace {

std::string to_utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

bool is_mark(UChar32 c) {
    auto t = u_charType(c);
    return t == U_NON_SPACING_MARK || t == U_COMBINING_SPACING_MARK || t == U_ENCLOSING_MARK;
}

const icu::Normalizer2& nfd() {
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance, so it must not be deleted; the static limits the lookup to
    // the first call.
    static const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
    return *n;
}

const icu::Normalizer2& nfc() {
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    return *n;
}

}  // namespace

std::string unicode_lower(std::string_view text) {
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    s.toLower(icu::Locale::getRoot());
    return to_utf8(s);
}

std::string fold_accents_and_case(std::string_view word) {
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(word.data(), static_cast<int32_t>(word.size())));
    // Trim characters with the White_Space property at both ends.
    int32_t begin = 0, end = s.length();
    while (begin < end && u_isUWhiteSpace(s.char32At(begin))) begin = s.moveIndex32(begin, 1);
    while (end > begin) {
        // `end` is one past the last character, so step back a whole code point, which can be two
        // UTF-16 units.
        int32_t prev = s.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(s.char32At(prev))) break;
        end = prev;
    }
    icu::UnicodeString out;
    for (int32_t i = begin; i < end; i = s.moveIndex32(i, 1)) {
        UChar32 c = s.char32At(i);
        icu::UnicodeString decomposition;
        if (!nfd().getDecomposition(c, decomposition)) decomposition = icu::UnicodeString(c);
        std::vector<UChar32> kept;
        for (int32_t j = 0; j < decomposition.length(); j = decomposition.moveIndex32(j, 1)) {
            UChar32 d = decomposition.char32At(j);
            if (!is_mark(d)) kept.push_back(d);
        }
        // A combining mark standing alone leaves nothing behind.
        if (kept.empty()) continue;
        UChar32 composed = kept[0];
        bool ok = true;
        // é decomposes to e and an accent, keeps only e and skips this loop. A Hangul syllable
        // decomposes into letters that are not marks, and these are joined again pair by pair.
        for (std::size_t k = 1; k < kept.size() && ok; ++k) {
            UChar32 pair = nfc().composePair(composed, kept[k]);
            if (pair < 0)
                ok = false;
            else
                composed = pair;
        }
        if (ok) out.append(composed);
    }
    out.toLower(icu::Locale::getRoot());
    return to_utf8(out);
}

}  // namespace vokra::common
