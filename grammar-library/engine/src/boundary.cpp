#include "grammar/engine/boundary.hpp"

#include <unicode/uchar.h>

#include <array>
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
    if (!vokra::common::is_utf8_boundary(s, at)) broken("offset is not on a character boundary");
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

// A class as one number, equal for equal classes: its tag above the code
// point of a character that is a class of its own (21 bits hold any).
std::uint32_t code_of(const Cls& c) { return ((std::uint32_t{c.tag} + 1) << 21) | static_cast<std::uint32_t>(c.own); }
constexpr std::uint32_t kAbsentCode = (std::uint32_t{Cls::Absent} + 1) << 21;

// Whether a side between the classes `b` and `a` passes; an absent class
// is an end of the sentence.
bool accepts_classes(BoundaryMode mode, const Cls& b, const Cls& a) {
    if (mode == BoundaryMode::ClassChange) return !(a == b);
    if (a.tag == Cls::Absent) return true;
    if (b.tag == Cls::Absent) return false;
    return a == b;
}

bool accepts(BoundaryCheck check, std::optional<char32_t> before, std::optional<char32_t> after) {
    if (check.kind == BoundaryClass::NoCheck) return true;
    return accepts_classes(check.mode, classify(check.kind, before), classify(check.kind, after));
}

}  // namespace

Decoded decode_beyond_ascii(std::string_view s, std::uint32_t at) {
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
    // White space beyond ASCII lies at U+0085, U+00A0, U+1680, in
    // U+2000..U+205F and at U+3000: asked of every character of a sentence,
    // the property is looked up only there.
    const bool may_be = c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x205F) || c == 0x3000;
    return may_be && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}
bool is_alphabetic_beyond_ascii(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }
bool is_numeric(char32_t c) {
    const auto cat = u_charType(static_cast<UChar32>(c));
    return cat == U_DECIMAL_DIGIT_NUMBER || cat == U_LETTER_NUMBER || cat == U_OTHER_NUMBER;
}
bool is_uppercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE); }
bool is_lowercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE); }

namespace {

// The sentence of the current parse on this thread, read once: where each
// white-space run ends (see SentenceGaps), so that the gap test between two
// offsets is one lookup.
struct GapTable {
    std::string_view sentence;
    std::vector<std::uint32_t> ends;
    bool active = false;

    static GapTable& current() noexcept {
        thread_local GapTable t;
        return t;
    }
    // The table of the running parse, or null: a plain pointer, so that
    // the tests asked of it read it without the guard of the table's own
    // construction.
    static GapTable*& running() noexcept {
        [[gnu::tls_model("initial-exec")]] thread_local constinit GapTable* table = nullptr;
        return table;
    }
    static GapTable* of(std::string_view text) noexcept {
        GapTable* t = running();
        if (t == nullptr || text.data() != t->sentence.data() || text.size() != t->sentence.size()) return nullptr;
        return t;
    }
};

// The codes of the classes of characters (see code_of) by boundary class
// kind. A boundary test reads the characters at the ends of a match from
// the sentence itself, which the search has just read: a table by offset
// would be as long as the line, and the tests of every rule's matches would
// walk all of it. A class depends on the character alone, so that the
// codes of the characters beyond ASCII met so far are kept for every later
// parse on the thread, in a small table by code point.
class ClassCodes {
public:
    static std::uint32_t of(BoundaryClass kind, char32_t cp) noexcept {
        const auto k = static_cast<std::size_t>(kind);
        if (cp < 0x80) return ascii()[k][cp];
        Seen& seen = beyond_ascii()[(cp * 0x9E3779B1u) >> (32 - kSeenBits)];
        if (seen.cp != cp) seen = {cp, {}};
        if (seen.codes[k] == 0) seen.codes[k] = code_of(classify(kind, cp));
        return seen.codes[k];
    }

private:
    using Ascii = std::array<std::array<std::uint32_t, 0x80>, 3>;
    static const Ascii& ascii() noexcept {
        static const Ascii table = [] {
            Ascii t{};
            for (std::size_t k = 0; k < t.size(); ++k) {
                for (char32_t c = 0; c < 0x80; ++c) t[k][c] = code_of(classify(static_cast<BoundaryClass>(k), c));
            }
            return t;
        }();
        return table;
    }
    // A character beyond ASCII with its codes, 0 until asked; a slot that
    // another character takes is asked anew.
    struct Seen {
        char32_t cp = 0;
        std::array<std::uint32_t, 3> codes{};
    };
    static constexpr unsigned kSeenBits = 9;
    static std::array<Seen, std::size_t{1} << kSeenBits>& beyond_ascii() noexcept {
        thread_local constinit std::array<Seen, std::size_t{1} << kSeenBits> seen{};
        return seen;
    }
};

// accepts_classes on the codes of the classes.
bool accepts_codes(BoundaryMode mode, std::uint32_t b, std::uint32_t a) {
    if (mode == BoundaryMode::ClassChange) return a != b;
    if (a == kAbsentCode) return true;
    if (b == kAbsentCode) return false;
    return a == b;
}

bool inside_a_character(std::string_view s, std::uint32_t at) {
    return at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80;
}

// Where the character before `at` starts (`at` > 0, on a character
// boundary of well-formed UTF-8).
std::uint32_t start_before(std::string_view s, std::uint32_t at) {
    std::uint32_t start = at - 1;
    while (start > 0 && inside_a_character(s, start)) --start;
    return start;
}

// match_has_valid_boundaries over the sentence of the running parse, which
// is well-formed UTF-8.
bool valid_boundaries_in_parse(std::string_view s, const BoundaryList& list, std::uint32_t start,
                               std::uint32_t end) {
    const auto n = static_cast<std::uint32_t>(s.size());
    if (start > n || end > n || inside_a_character(s, start) || inside_a_character(s, end)) {
        broken("offset is not on a character boundary");
    }
    if (end < start) broken("match ends before it starts");
    // The characters around each end, decoded when first needed.
    std::optional<char32_t> before, first, last, after;
    bool decoded = false;
    bool start_ok = false;
    bool end_ok = false;
    for (const auto& check : list) {
        if (check.kind == BoundaryClass::NoCheck) return true;
        if (!decoded) {
            decoded = true;
            if (start > 0) before = decode_at(s, start_before(s, start)).cp;
            if (end > start) {
                first = decode_at(s, start).cp;
                last = decode_at(s, start_before(s, end)).cp;
            }
            if (end < n) after = decode_at(s, end).cp;
        }
        const auto code = [&](const std::optional<char32_t>& c) {
            return c ? ClassCodes::of(check.kind, *c) : kAbsentCode;
        };
        start_ok = start_ok || accepts_codes(check.mode, code(before), code(first));
        end_ok = end_ok || accepts_codes(check.mode, code(last), code(after));
        if (start_ok && end_ok) return true;
    }
    return false;
}

}  // namespace

bool match_has_valid_boundaries(const BoundaryList& list, std::string_view s, std::uint32_t start,
                                std::uint32_t end) {
    if (GapTable::of(s) != nullptr) return valid_boundaries_in_parse(s, list, start, end);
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

namespace detail {

SentenceGaps::SentenceGaps(std::string_view sentence) {
    GapTable& t = GapTable::current();
    if (t.active) return;
    const auto n = static_cast<std::uint32_t>(sentence.size());
    t.ends.assign(std::size_t{n} + 1, kInside);
    t.ends[n] = n;
    // The characters first, ASCII without decoding (the sentence is
    // well-formed UTF-8); a white-space character's start is marked, its
    // run's end found below.
    for (std::uint32_t at = 0; at < n;) {
        const auto byte = static_cast<unsigned char>(sentence[at]);
        std::uint32_t len = 1;
        bool blank = false;
        if (byte < 0x80) {
            blank = byte == ' ' || (byte >= 0x09 && byte <= 0x0D);
        } else {
            const Decoded d = decode_at(sentence, at);
            blank = is_white_space(d.cp);
            len = d.len;
        }
        t.ends[at] = blank ? n : at;
        at += len;
    }
    // Then the runs from the end, so that a white-space character's run
    // goes on where the next character's ends.
    for (std::uint32_t at = n; at > 0;) {
        const std::uint32_t start = start_before(sentence, at);
        if (t.ends[start] != start) t.ends[start] = t.ends[at];
        at = start;
    }
    t.sentence = sentence;
    t.active = true;
    GapTable::running() = &t;
    active_ = true;
}

SentenceGaps::~SentenceGaps() {
    if (active_) {
        GapTable::current().active = false;
        GapTable::running() = nullptr;
    }
}

const std::uint32_t* SentenceGaps::run_ends(std::string_view text) noexcept {
    const GapTable* t = GapTable::of(text);
    return t == nullptr ? nullptr : t->ends.data();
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
