#include "grammar/engine/boundary.hpp"

#include <unicode/uchar.h>

#include <optional>
#include <string>

#include "sentence_gaps.hpp"
#include "vokra/common/check.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar {

namespace {

[[noreturn]] void broken(const char* what) {
    vokra::common::invariant_broken(std::string("grammar engine: ") + what);
}

void require_boundary(std::string_view s, std::uint32_t at) {
    if (!is_char_boundary(s, at)) broken("offset is not on a character boundary");
}

// A character class as an entry sees it. Characters that are a class of
// their own compare by code point; `absent` differs from every character.
struct Cls {
    enum Tag : std::uint8_t { Absent, Letter, Other, Upper, Lower, Digit, Alnum, Own } tag;
    char32_t own = 0;
    friend bool operator==(const Cls&, const Cls&) = default;
};

Cls classify(BoundaryClass kind, std::optional<char32_t> c) {
    if (!c) return {Cls::Absent};
    const char32_t cp = *c;
    switch (kind) {
    case BoundaryClass::Alphanumeric:
        if (cp < 0x80) {
            if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')) return {Cls::Alnum};
            return {Cls::Own, cp};
        }
        if (is_alphabetic(cp) || is_numeric(cp)) return {Cls::Alnum};
        return {Cls::Own, cp};
    case BoundaryClass::Alphabetic:
        if (cp < 0x80) {
            if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')) return {Cls::Letter};
            return {Cls::Other};
        }
        return is_alphabetic(cp) ? Cls{Cls::Letter} : Cls{Cls::Other};
    case BoundaryClass::Detailed:
        if (cp < 0x80) {
            if (cp >= 'A' && cp <= 'Z') return {Cls::Upper};
            if (cp >= 'a' && cp <= 'z') return {Cls::Lower};
            if (cp >= '0' && cp <= '9') return {Cls::Digit};
            return {Cls::Own, cp};
        }
        if (is_uppercase(cp)) return {Cls::Upper};
        if (is_lowercase(cp)) return {Cls::Lower};
        return {Cls::Own, cp};
    case BoundaryClass::NoCheck:
        break;
    }
    return {Cls::Absent};
}

bool accepts(BoundaryCheck check, std::optional<char32_t> before, std::optional<char32_t> after) {
    if (check.kind == BoundaryClass::NoCheck) return true;
    const Cls b = classify(check.kind, before);
    const Cls a = classify(check.kind, after);
    if (check.mode == BoundaryMode::ClassChange) return !(a == b);
    if (!after) return true;
    if (!before) return false;
    return a == b;
}

}  // namespace

bool is_char_boundary(std::string_view s, std::uint32_t at) noexcept { return vokra::common::is_utf8_boundary(s, at); }

Decoded decode_at(std::string_view s, std::uint32_t at) {
    const auto step = vokra::common::utf8_step(s, at);
    if (!step.valid()) broken("invalid UTF-8");
    return {step.value, step.length};
}

Decoded decode_before(std::string_view s, std::uint32_t at) {
    std::uint32_t start = at - 1;
    while (start > 0 && !vokra::common::is_utf8_boundary(s, start)) --start;
    return decode_at(s, start);
}

bool is_white_space(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}
bool is_alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }
bool is_numeric(char32_t c) {
    const auto cat = u_charType(static_cast<UChar32>(c));
    return cat == U_DECIMAL_DIGIT_NUMBER || cat == U_LETTER_NUMBER || cat == U_OTHER_NUMBER;
}
bool is_uppercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE); }
bool is_lowercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE); }

bool match_has_valid_boundaries(const BoundaryList& list, std::string_view s, std::uint32_t start,
                                std::uint32_t end) {
    require_boundary(s, start);
    require_boundary(s, end);
    if (end < start) broken("match ends before it starts");
    std::optional<char32_t> outside_before, first, last, outside_after;
    if (start > 0) outside_before = decode_before(s, start).cp;
    if (end > start) {
        first = decode_at(s, start).cp;
        last = decode_before(s, end).cp;
    }
    if (end < s.size()) outside_after = decode_at(s, end).cp;
    bool start_ok = false;
    bool end_ok = false;
    for (const auto& check : list) {
        start_ok = start_ok || accepts(check, outside_before, first);
        end_ok = end_ok || accepts(check, last, outside_after);
        if (start_ok && end_ok) return true;
    }
    return false;
}

namespace {

struct GapTable {
    std::string_view sentence;
    std::vector<std::uint32_t> ends;
    bool active = false;

    static GapTable& current() noexcept {
        thread_local GapTable t;
        return t;
    }
};

}  // namespace

namespace detail {

SentenceGaps::SentenceGaps(std::string_view sentence) {
    GapTable& t = GapTable::current();
    if (t.active) return;
    const auto n = static_cast<std::uint32_t>(sentence.size());
    t.ends.assign(std::size_t{n} + 1, kInside);
    t.ends[n] = n;
    // From the end, so that a white-space character's run goes on where
    // the next character's ends. The sentence is well-formed UTF-8.
    std::uint32_t at = n;
    while (at > 0) {
        const Decoded d = decode_before(sentence, at);
        const std::uint32_t start = at - d.len;
        t.ends[start] = is_white_space(d.cp) ? t.ends[at] : start;
        at = start;
    }
    t.sentence = sentence;
    t.active = true;
    active_ = true;
}

SentenceGaps::~SentenceGaps() {
    if (active_) GapTable::current().active = false;
}

const std::uint32_t* SentenceGaps::run_ends(std::string_view text) noexcept {
    const GapTable& t = GapTable::current();
    if (!t.active || text.data() != t.sentence.data() || text.size() != t.sentence.size()) return nullptr;
    return t.ends.data();
}

}  // namespace detail

bool whitespace_only_between_offsets(std::uint32_t from, std::uint32_t to, std::string_view s) {
    if (to < from) return false;
    if (const std::uint32_t* ends = detail::SentenceGaps::run_ends(s);
        ends != nullptr && to <= s.size() && ends[from] != detail::SentenceGaps::kInside &&
        ends[to] != detail::SentenceGaps::kInside) {
        return ends[from] >= to;
    }
    require_boundary(s, from);
    require_boundary(s, to);
    std::uint32_t at = from;
    while (at < to) {
        const auto byte = static_cast<unsigned char>(s[at]);
        if (byte < 0x80) {
            // Most gaps are one ASCII space: no decoding needed.
            if (byte != ' ' && (byte < 0x09 || byte > 0x0D)) return false;
            ++at;
            continue;
        }
        const auto d = decode_at(s, at);
        if (!is_white_space(d.cp)) return false;
        at += d.len;
    }
    return true;
}

}  // namespace grammar
