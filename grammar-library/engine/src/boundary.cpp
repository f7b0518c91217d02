#include "grammar/engine/boundary.hpp"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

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

Decoded decode_before_beyond_ascii(std::string_view s, std::uint32_t at) {
    std::uint32_t start = at - 1;
    while (start > 0 && !vokra::common::is_utf8_boundary(s, start)) --start;
    return decode_at(s, start);
}

std::uint32_t skip_white_space(std::string_view s, std::uint32_t at) {
    while (at < s.size()) {
        // Most characters around a value are ASCII: no decoding.
        if (const auto byte = static_cast<unsigned char>(s[at]); byte < 0x80) {
            if (byte != ' ' && (byte < 0x09 || byte > 0x0D)) break;
            ++at;
            continue;
        }
        const Decoded d = decode_at(s, at);
        if (!is_white_space(d.cp)) break;
        at += d.len;
    }
    return at;
}

bool is_white_space_beyond_ascii(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE); }
bool is_alphabetic_beyond_ascii(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }
bool is_numeric(char32_t c) {
    const auto cat = u_charType(static_cast<UChar32>(c));
    return cat == U_DECIMAL_DIGIT_NUMBER || cat == U_LETTER_NUMBER || cat == U_OTHER_NUMBER;
}
bool is_han(char32_t c) {
    if (c < 0x3000) return false;
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_HAN && U_SUCCESS(status);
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

// The codes of the classes of the ASCII characters (see code_of) by
// boundary class kind, made before any parse.
using AsciiCodes = std::array<std::array<std::uint32_t, 0x80>, 3>;
const AsciiCodes kAsciiCodes = [] {
    AsciiCodes t{};
    for (std::size_t k = 0; k < t.size(); ++k) {
        for (char32_t c = 0; c < 0x80; ++c) t[k][c] = code_of(classify(static_cast<BoundaryClass>(k), c));
    }
    return t;
}();

// The code of the class of the character beyond ASCII starting at `at`
// in well-formed UTF-8. The codes of the characters met so far on this
// thread are kept by kind in a small table by the character's bytes: a
// class depends on the character alone, so that they serve every later
// parse, and a character met again is not decoded. A slot that another
// character takes is asked anew.
std::uint32_t code_beyond_ascii(BoundaryClass kind, std::string_view s, std::uint32_t at) noexcept {
    struct Seen {
        // The character's bytes, first byte highest; never 0.
        std::uint32_t bytes = 0;
        std::array<std::uint32_t, 3> codes{};
    };
    constexpr unsigned kSeenBits = 9;
    thread_local constinit std::array<Seen, std::size_t{1} << kSeenBits> table{};
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
    std::uint32_t bytes = (std::uint32_t{p[0]} << 8) | p[1];
    if (p[0] >= 0xE0) bytes = (bytes << 8) | p[2];
    if (p[0] >= 0xF0) bytes = (bytes << 8) | p[3];
    Seen& seen = table[(bytes * 0x9E3779B1u) >> (32 - kSeenBits)];
    if (seen.bytes != bytes) seen = {bytes, {}};
    std::uint32_t& code = seen.codes[static_cast<std::size_t>(kind)];
    if (code == 0) code = code_of(classify(kind, decode_beyond_ascii(s, at).cp));
    return code;
}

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

// The code of the class of the character starting at `at` (before the
// end), and of the one ending at `at` (after the start), in well-formed
// UTF-8.
std::uint32_t code_at(BoundaryClass kind, std::string_view s, std::uint32_t at) {
    const auto byte = static_cast<unsigned char>(s[at]);
    if (byte < 0x80) return kAsciiCodes[static_cast<std::size_t>(kind)][byte];
    return code_beyond_ascii(kind, s, at);
}
std::uint32_t code_before(BoundaryClass kind, std::string_view s, std::uint32_t at) {
    const auto byte = static_cast<unsigned char>(s[at - 1]);
    if (byte < 0x80) return kAsciiCodes[static_cast<std::size_t>(kind)][byte];
    return code_beyond_ascii(kind, s, start_before(s, at));
}

// match_has_valid_boundaries over the sentence of the running parse, which
// is well-formed UTF-8: the characters at the ends of the match are read
// from the sentence itself, which the search has just read. A table by
// offset would be as long as the line, and the tests of every rule's
// matches would walk all of it.
bool valid_boundaries_in_parse(std::string_view s, const BoundaryList& list, std::uint32_t start,
                               std::uint32_t end) {
    const auto n = static_cast<std::uint32_t>(s.size());
    if (start > n || end > n || inside_a_character(s, start) || inside_a_character(s, end)) {
        broken("offset is not on a character boundary");
    }
    if (end < start) broken("match ends before it starts");
    bool start_ok = false;
    bool end_ok = false;
    for (const auto& check : list) {
        if (check.kind == BoundaryClass::NoCheck) return true;
        const BoundaryClass kind = check.kind;
        if (!start_ok) {
            const std::uint32_t before = start > 0 ? code_before(kind, s, start) : kAbsentCode;
            const std::uint32_t first = end > start ? code_at(kind, s, start) : kAbsentCode;
            start_ok = accepts_codes(check.mode, before, first);
        }
        if (!end_ok) {
            const std::uint32_t last = end > start ? code_before(kind, s, end) : kAbsentCode;
            const std::uint32_t after = end < n ? code_at(kind, s, end) : kAbsentCode;
            end_ok = accepts_codes(check.mode, last, after);
        }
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
    // One pass over the characters, ASCII without decoding (the sentence is
    // well-formed UTF-8): a character that is not white space ends the run
    // of white space before it, whose characters are then given its start.
    constexpr std::uint32_t kNoRun = kInside;
    std::uint32_t run = kNoRun;
    const auto end_run = [&](std::uint32_t end) {
        for (std::uint32_t at = run; at < end; ++at) {
            if (!inside_a_character(sentence, at)) t.ends[at] = end;
        }
        run = kNoRun;
    };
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
        if (blank) {
            if (run == kNoRun) run = at;
        } else {
            if (run != kNoRun) end_run(at);
            t.ends[at] = at;
        }
        at += len;
    }
    if (run != kNoRun) end_run(n);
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
