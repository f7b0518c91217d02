#include "grammar/engine/text_map.hpp"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/edits.h>
#include <unicode/uchar.h>

#include "grammar/engine/boundary.hpp"
#include "vokra/common/check.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar {

namespace {

bool starts_a_digit(std::string_view text, std::uint32_t at) { return digit_at(text, at).len != 0; }

// Whether the text ends in a digit of either width.
bool digit_ends(std::string_view text) {
    const auto n = static_cast<std::uint32_t>(text.size());
    return (n >= 1 && digit_at(text, n - 1).len == 1) || (n >= 3 && digit_at(text, n - 3).len == 3);
}

// Whether the text ends in a digit, or in a mark that parts the digits of
// a number (a decimal point, a comma) written right after one: white space
// after either parts two numbers ("1, 2" is one and two, not 1.2). A mark
// with white space on both sides is a text split into words ("3 , 5" of
// "3,5"), which joins as it was written. `start_of` and `end_of` give the
// original offsets of the text's bytes.
bool number_ends(std::string_view text, const std::uint32_t* start_of, const std::uint32_t* end_of) {
    if (digit_ends(text)) return true;
    static constexpr std::string_view kMarks[] = {",", ".", "\u3001", "\uFF0C", "\uFF0E"};
    for (const std::string_view mark : kMarks) {
        if (!text.ends_with(mark)) continue;
        const std::size_t at = text.size() - mark.size();
        if (at > 0 && digit_ends(text.substr(0, at)) && end_of[at - 1] == start_of[at]) return true;
    }
    return false;
}

// The ASCII character a keyboard may type for `cp` instead: the typographic
// apostrophes and an acute accent typed for one (’ ‘ ʼ ´) are ', the
// hyphens, the figure and en dashes and the minus sign (‐ ‑ ‒ – −) are -,
// and the raised small letters of an ordinal's ending (ᵉʳ, ˢᵗ, ⁿᵈ, ʳᵈ, ᵗʰ)
// those letters; none for any other character. The rules write the ASCII
// ones: "jusqu’à vendredi" is "jusqu'à vendredi", "le 1ᵉʳ mai" "le 1er mai".
char typed_as_ascii(char32_t cp) {
    switch (cp) {
    case 0x2019: case 0x2018: case 0x02BC: case 0x00B4: return '\'';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2212: return '-';
    case 0x1D43: return 'a';
    case 0x1D48: return 'd';
    case 0x1D49: return 'e';
    case 0x02B0: return 'h';
    case 0x207F: return 'n';
    case 0x1D52: return 'o';
    case 0x02B3: return 'r';
    case 0x02E2: return 's';
    case 0x1D57: return 't';
    default: return 0;
    }
}

// Whether the white space at `at` that starts with a character of `len`
// bytes, its run ending at `run_end`, is written as one space: a run of
// several characters, or a lone tab or line break. A lone space, or a lone
// space beyond ASCII (a no-break space, which marks groups of digits), stays.
bool folds_to_one_space(std::string_view original, std::uint32_t at, std::uint32_t len, std::uint32_t run_end) {
    return run_end > at + len || (len == 1 && original[at] != ' ');
}

}  // namespace

void MappedText::append_as_written(std::string_view original, std::uint32_t at, std::uint32_t len) {
    for (std::uint32_t k = 0; k < len; ++k) {
        text_ += original[at + k];
        start_of_.push_back(at + k);
        end_of_.push_back(at + k + 1);
    }
}

void MappedText::append_for(char c, std::uint32_t start, std::uint32_t end) {
    text_ += c;
    start_of_.push_back(start);
    end_of_.push_back(end);
}

MappedText MappedText::identity(std::string_view original) {
    MappedText m;
    m.original_ = std::string(original);
    m.text_ = m.original_;
    const auto n = static_cast<std::uint32_t>(original.size());
    m.start_of_.resize(n + 1);
    m.end_of_.resize(n + 1);
    for (std::uint32_t i = 0; i <= n; ++i) {
        m.start_of_[i] = i;
        m.end_of_[i] = i + 1 > n ? n : i + 1;
    }
    return m;
}

bool MappedText::lowercase_plain(std::string_view original, bool drop_white_space, MappedText& m) {
    const auto n = static_cast<std::uint32_t>(original.size());
    m.text_.resize(n);
    m.start_of_.resize(std::size_t{n} + 1);
    m.end_of_.resize(std::size_t{n} + 1);
    char* const text = m.text_.data();
    std::uint32_t* const start_of = m.start_of_.data();
    std::uint32_t* const end_of = m.end_of_.data();
    // Each byte kept maps to itself in the original.
    std::uint32_t out = 0;
    const auto keep = [&](std::uint32_t at, char byte) {
        text[out] = byte;
        start_of[out] = at;
        end_of[out] = at + 1;
        ++out;
    };
    // White space between two digits stays, one space: the words of a text
    // written without spaces are joined, but digits a space parts are two
    // numbers ("50 50%", "1, 2"), not one. Asked at white space only.
    const auto keeps_a_space = [&](std::uint32_t at) {
        if (out == 0 || !number_ends(std::string_view(text, out), start_of, end_of)) return false;
        const std::uint32_t run_end = skip_white_space(original, at);
        if (!starts_a_digit(original, run_end)) return false;
        keep(at, ' ');
        end_of[out - 1] = at + decode_at(original, at).len;
        return true;
    };
    // The end of the run of white space at `at`; the text may not be UTF-8
    // (which the caller then finds), so a byte that starts no character ends it.
    const auto run_end_at = [&](std::uint32_t at) {
        while (at < n) {
            const auto byte = static_cast<unsigned char>(original[at]);
            if (byte < 0x80) {
                if (byte != ' ' && (byte < 0x09 || byte > 0x0D)) break;
                ++at;
                continue;
            }
            const auto step = vokra::common::utf8_step(original, at);
            if (!step.valid() || !is_white_space(static_cast<char32_t>(step.value))) break;
            at += static_cast<std::uint32_t>(step.length);
        }
        return at;
    };
    // Kept, a run of white space is one space, and so is a tab or a line
    // break (folds_to_one_space): the rules' words are parted by one space,
    // and "pasado  mañana" typed with two is the same two words. True when
    // the run at `at`, its first character `len` bytes, was folded.
    const auto folds_a_run = [&](std::uint32_t at, std::uint32_t len) {
        const std::uint32_t run_end = run_end_at(at);
        if (!folds_to_one_space(original, at, len, run_end)) return false;
        keep(at, ' ');
        end_of[out - 1] = run_end;
        return true;
    };
    const auto may_be_white_space = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == ' ' || (b >= 0x09 && b <= 0x0D) || b >= 0x80;
    };
    std::uint32_t at = 0;
    while (at < n) {
        const auto byte = static_cast<unsigned char>(original[at]);
        if (byte < 0x80) {
            // Most bytes are no white space: one comparison tells.
            const bool blank = byte <= ' ' && (byte == ' ' || (byte >= 0x09 && byte <= 0x0D));
            if (!blank) {
                keep(at, static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte));
                ++at;
                continue;
            }
            if (drop_white_space) {
                if (keeps_a_space(at)) {
                    at = skip_white_space(original, at);
                    continue;
                }
                ++at;
                continue;
            }
            // Most spaces stand alone: the next byte tells without a scan.
            const bool alone = byte == ' ' && (at + 1 == n || !may_be_white_space(original[at + 1]));
            if (!alone && folds_a_run(at, 1)) {
                at = run_end_at(at);
                continue;
            }
            keep(at, static_cast<char>(byte));
            ++at;
            continue;
        }
        const auto step = vokra::common::utf8_step(original, at);
        if (!step.valid()) return false;
        const auto cp = static_cast<char32_t>(step.value);
        const auto len = static_cast<std::uint32_t>(step.length);
        // Kana, the ideographs and the Hangul syllables have no case and no
        // white space: a text in those scripts is copied without asking.
        const bool caseless = (cp >= 0x3040 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7A3);
        if (const char ascii = caseless ? '\0' : typed_as_ascii(cp); ascii != '\0') {
            keep(at, ascii);
            end_of[out - 1] = at + len;
            at += len;
            continue;
        }
        if (!caseless && !drop_white_space && is_white_space(cp) && folds_a_run(at, len)) {
            at = run_end_at(at);
            continue;
        }
        if (caseless || !(drop_white_space && is_white_space(cp))) {
            // Lower-casing leaves a character as it is in every context
            // unless its simple lower case is another character (a capital,
            // the capital sigma of the final-sigma rule, the dotted capital I).
            if (!caseless && u_tolower(static_cast<UChar32>(cp)) != static_cast<UChar32>(cp)) return false;
            for (std::uint32_t k = 0; k < len; ++k) keep(at + k, original[at + k]);
        } else if (keeps_a_space(at)) {
            at = skip_white_space(original, at);
            continue;
        }
        at += len;
    }
    m.text_.resize(out);
    start_of[out] = n;
    end_of[out] = out == 0 ? n : end_of[out - 1];
    m.start_of_.resize(std::size_t{out} + 1);
    m.end_of_.resize(std::size_t{out} + 1);
    m.original_ = std::string(original);
    // Every character was decoded well-formed, and only ASCII bytes replaced
    // any.
    m.valid_utf8_ = true;
    return true;
}

MappedText MappedText::lowercase(std::string_view original) {
    MappedText m;
    // Most sentences hold no capital beyond ASCII: their lower case is made
    // byte by byte, each byte mapping to itself.
    if (lowercase_plain(original, false, m)) return m;
    if (!vokra::common::is_valid_utf8(original)) return identity(original);
    MappedText folded = fold_typing(original);
    if (folded.text_ == original) return lowercase_by_icu(original);
    return composed(folded, lowercase_by_icu(folded.text_));
}

MappedText MappedText::fold_typing(std::string_view original) {
    MappedText m;
    m.original_ = std::string(original);
    const auto n = static_cast<std::uint32_t>(original.size());
    m.text_.reserve(n);
    m.start_of_.reserve(std::size_t{n} + 1);
    m.end_of_.reserve(std::size_t{n} + 1);
    for (std::uint32_t at = 0; at < n;) {
        const auto d = decode_at(original, at);
        const std::uint32_t run_end = is_white_space(d.cp) ? skip_white_space(original, at) : at;
        // As in lowercase_plain: a run, a tab or a line break is one space,
        // a mark typed for an ASCII one that mark.
        const char ascii = typed_as_ascii(d.cp);
        if (ascii != '\0' || (run_end > at && folds_to_one_space(original, at, d.len, run_end))) {
            const std::uint32_t end = ascii != '\0' ? at + d.len : run_end;
            m.append_for(ascii != '\0' ? ascii : ' ', at, end);
            at = end;
            continue;
        }
        m.append_as_written(original, at, d.len);
        at += d.len;
    }
    m.start_of_.push_back(n);
    m.end_of_.push_back(n);
    return m;
}

MappedText MappedText::composed(const MappedText& inner, MappedText outer) {
    MappedText m;
    m.original_ = inner.original_;
    m.text_ = std::move(outer.text_);
    m.start_of_.resize(outer.start_of_.size());
    m.end_of_.resize(outer.end_of_.size());
    for (std::size_t i = 0; i < outer.start_of_.size(); ++i) {
        m.start_of_[i] = inner.original_start(outer.start_of_[i]);
        m.end_of_[i] = inner.original_end(outer.end_of_[i]);
    }
    return m;
}

MappedText MappedText::lowercase_by_icu(std::string_view original) {
    MappedText m;
    m.original_ = std::string(original);
    icu::Edits edits;
    UErrorCode status = U_ZERO_ERROR;
    icu::StringByteSink<std::string> sink(&m.text_);
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(original.data(), static_cast<int32_t>(original.size())), sink,
                              &edits, status);
    if (U_FAILURE(status)) return identity(original);
    m.start_of_.resize(m.text_.size() + 1);
    m.end_of_.resize(m.text_.size() + 1);
    auto it = edits.getFineIterator();
    while (it.next(status)) {
        const auto src = static_cast<std::uint32_t>(it.sourceIndex());
        const auto dst = static_cast<std::uint32_t>(it.destinationIndex());
        const auto new_len = static_cast<std::uint32_t>(it.newLength());
        const auto old_len = static_cast<std::uint32_t>(it.oldLength());
        for (std::uint32_t k = 0; k < new_len; ++k) {
            if (it.hasChange()) {
                m.start_of_[dst + k] = src;
                m.end_of_[dst + k] = src + old_len;
            } else {
                m.start_of_[dst + k] = src + k;
                m.end_of_[dst + k] = src + k + 1;
            }
        }
    }
    const auto on = static_cast<std::uint32_t>(original.size());
    m.start_of_[m.text_.size()] = on;
    m.end_of_[m.text_.size()] = on;
    return m;
}

MappedText MappedText::remove_white_space(std::string_view original) {
    if (!vokra::common::is_valid_utf8(original)) return identity(original);
    MappedText m;
    m.original_ = std::string(original);
    std::uint32_t at = 0;
    const auto n = static_cast<std::uint32_t>(original.size());
    m.text_.reserve(n);
    m.start_of_.reserve(std::size_t{n} + 1);
    m.end_of_.reserve(std::size_t{n} + 1);
    while (at < n) {
        const auto d = decode_at(original, at);
        // As in lowercase_plain: digits a space parts stay apart.
        if (is_white_space(d.cp) && number_ends(m.text_, m.start_of_.data(), m.end_of_.data())) {
            const std::uint32_t run_end = skip_white_space(original, at);
            if (starts_a_digit(original, run_end)) {
                m.append_for(' ', at, at + d.len);
                at = run_end;
                continue;
            }
        }
        if (!is_white_space(d.cp)) m.append_as_written(original, at, d.len);
        at += d.len;
    }
    m.start_of_.push_back(n);
    m.end_of_.push_back(n);
    return m;
}

MappedText MappedText::lowercase_without_white_space(std::string_view original) {
    if (MappedText m; lowercase_plain(original, true, m)) return m;
    MappedText inner = remove_white_space(original);
    return composed(inner, lowercase(inner.text()));
}

std::uint32_t MappedText::original_start(std::uint32_t offset) const {
    vokra::common::check_invariant(offset <= text_.size(), "mapped text: offset out of range");
    return start_of_[offset];
}

std::uint32_t MappedText::original_end(std::uint32_t offset) const {
    vokra::common::check_invariant(offset <= text_.size(), "mapped text: offset out of range");
    if (offset == 0) return start_of_[0];
    return end_of_[offset - 1];
}

std::string_view MappedText::original_slice(ByteRange r) const {
    const ByteRange o = original_range(r);
    if (o.end < o.start) return {};
    return std::string_view(original_).substr(o.start, o.end - o.start);
}

}  // namespace grammar
