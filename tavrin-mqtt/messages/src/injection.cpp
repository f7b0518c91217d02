// Injection request and status records.

#include <fmt/format.h>

#include "support.hpp"
#include "tavrin/messages/injection.hpp"
#include "vokra/common/text.hpp"

namespace tavrin {

namespace {

// Reads and writes injection requests, which add entity values and pronunciations, and injection
// status records with their dates. A request's parts have reader functions of their own, which
// check the shape of the JSON by hand and refuse control characters in entity values, lexicon
// words and pronunciations. Dates pass through parse_date_time, which turns text with any offset
// into UTC, and format_utc_date_time, which writes it back. The first fault ends a read, and its
// error is returned in place of a partial result.
constexpr std::string_view kKinds[] = {"add", "addFromVanilla"};
constexpr std::string_view kUntaggedEntityValue = "data did not match any variant of untagged enum DeEntityValue";
constexpr std::string_view kTuple = "a tuple of size 2";

// True when the UTF-8 text holds a C0 or C1 control character, DEL, or a
// line or paragraph separator.
bool has_control_character(std::string_view s) {
    // Works on bytes, not decoded characters. U+0080 to U+009F are C2 80 to C2 9F in UTF-8, and
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9. Tab is below 0x20 and so counts as a control
    // character too.
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // Gives 0 past the end of the text, so a sequence cut short at the end matches neither
        // pattern and nothing is read out of bounds.
        auto next = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
        if (c == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) return true;
        if (c == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) return true;
    }
    return false;
}

// Reads a string that has to stay on one line; what names the thing being read in the refusal. A
// value that is no string keeps the error of json::read.
json::JsonResult<std::string> read_line_text(const json::Value& v, std::string_view what) {
    auto s = json::read<std::string>(v);
    if (!s) return s;
    if (has_control_character(*s))
        return std::unexpected(json::invalid_value(
            v, v.describe(), fmt::format("{} without line breaks or other control characters", what)));
    return s;
}

// Accepts ASCII letters, digits, "-" and "_" in any order, without looking the code up in a list:
// "en" and "pt_BR" pass, while "en US" and the empty string do not.
bool is_language_code(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

json::JsonResult<InjectionKind> read_injection_kind(const json::Value& v) {
    auto i = json::read_unit_variant(v, kKinds);
    if (!i) return std::unexpected(std::move(i.error()));
    return static_cast<InjectionKind>(*i);
}

// A part of a refused entity value as the line under the refusal shows it:
// a string cut to its first characters, other values by their kind.
std::string shown_part(const json::Value& v) {
    if (v.is_string()) return fmt::format("string \"{}\"", vokra::common::shown_value(v.as_string()));
    if (v.is_object()) return "a map";
    return v.describe();
}

// Why a value of `entity` is neither form, in the words of the request's
// writer: the entity, the forms its values take and what this one is. The
// refusal itself stays the reader's fixed text; this is its cause.
std::string entity_value_fault(std::string_view entity, const json::Value& v) {
    // Covers the refused shapes from the outside in: first a wrong length, then a pair, then
    // anything else. ["kitchen"] becomes "a sequence of 1 value". In a pair the count is blamed if
    // the first element is a string, otherwise the value is.
    std::string found;
    if (v.is_array() && v.as_array().size() != 2) {
        const std::size_t n = v.as_array().size();
        found = fmt::format("a sequence of {} value{}", n, n == 1 ? "" : "s");
    } else if (v.is_array()) {
        const auto& pair = v.as_array();
        found = pair[0].is_string() ? "a pair whose count is " + shown_part(pair[1])
                                    : "a pair whose value is " + shown_part(pair[0]);
    } else {
        found = shown_part(v);
    }
    return fmt::format("each value of the entity \"{}\" is a string, or a pair of a string and a count from 0 to "
                       "4294967295 written as a whole number, such as [\"kitchen\", 2]; this one is {}",
                       vokra::common::shown_value(entity), found);
}

// Takes "kitchen" or ["kitchen", 2]. The count must be an integer that fits in 32 unsigned bits,
// so -1, 2.5 and 4294967296 are refused; a bare string leaves the count at the default of
// EntityValue.
json::JsonResult<EntityValue> read_entity_value(std::string_view entity, const json::Value& v) {
    EntityValue out;
    if (v.is_string()) {
        out.value = v.as_string();
    } else if (v.is_array() && v.as_array().size() == 2 && v.as_array()[0].is_string() &&
               v.as_array()[1].type() == json::Value::Type::Int && v.as_array()[1].as_int() >= 0 &&
               v.as_array()[1].as_int() <= std::numeric_limits<std::uint32_t>::max()) {
        out.value = v.as_array()[0].as_string();
        out.count = static_cast<std::uint32_t>(v.as_array()[1].as_int());
    } else {
        // The fixed text is the error itself, and the detailed explanation, which names the
        // entity, is attached as its cause.
        json::Error refused = json::custom(v, kUntaggedEntityValue);
        refused.set_cause(vokra::common::Error(entity_value_fault(entity, v)));
        return std::unexpected(std::move(refused));
    }
    // The shape is known to be right by now, so the text is either v or the first element of the
    // pair. Control characters are looked for only here, and so get their own message and not the
    // one for a wrong shape.
    const json::Value& text = v.is_string() ? v : v.as_array()[0];
    VOKRA_TRY_ASSIGN(out.value, read_line_text(text, "an entity value"));
    return out;
}

}  // namespace

// The string comes back exactly as it was given, with no change of case or separator.
json::JsonResult<std::string> read_language_code(const json::Value& v) {
    auto s = json::read<std::string>(v);
    if (!s) return s;
    if (!is_language_code(*s))
        return std::unexpected(json::invalid_value(
            v, v.describe(), "a bare language code (ASCII letters, digits, \"-\" and \"_\")"));
    return s;
}

// Expects a list of pairs, each a kind and a map from entity to its values, such as [["add",
// {"room": ["kitchen", ["hall", 2]]}]]. Operations keep their order and are not merged, even if
// two have the same kind.
json::JsonResult<InjectionOperations> read_injection_operations(const json::Value& v) {
    if (!v.is_array()) return std::unexpected(json::invalid_type(v, "a sequence"));
    std::vector<InjectionOperation> out;
    for (const json::Value& op : v.as_array()) {
        // The type and length are checked before pair[0] and pair[1] are touched, since both
        // accesses rely on there being two elements.
        if (!op.is_array()) return std::unexpected(json::invalid_type(op, kTuple));
        const auto& pair = op.as_array();
        if (pair.size() != 2) return std::unexpected(json::invalid_length(op, pair.size(), kTuple));
        InjectionOperation o;
        VOKRA_TRY_ASSIGN(o.kind, read_injection_kind(pair[0]));
        if (!pair[1].is_object()) return std::unexpected(json::invalid_type(pair[1], "a map"));
        for (const auto& [entity, list] : pair[1].as_object()) {
            if (!list.is_array()) return std::unexpected(json::invalid_type(list, "a sequence"));
            std::vector<EntityValue> values;
            values.reserve(list.as_array().size());
            for (const json::Value& e : list.as_array()) {
                auto value = read_entity_value(entity, e);
                if (!value) return std::unexpected(std::move(value.error()));
                values.push_back(std::move(*value));
            }
            // If an entity occurs twice within one operation, the later list replaces the earlier
            // one; the two are not joined.
            o.values.insert_or_assign(entity, std::move(values));
        }
        out.push_back(std::move(o));
    }
    return out;
}

// Mirrors the nesting that read_injection_operations expects. Each entity value is written as a
// pair with its count, so one that was read as a bare string comes out in the longer form.
void write_injection_operations(json::Writer& w, const InjectionOperations& operations) {
    w.begin_array();
    for (const InjectionOperation& op : operations) {
        w.begin_array().value(injection_kind_name(op.kind)).begin_object();
        for (const auto& [entity, values] : op.values) {
            w.key(entity).begin_array();
            for (const EntityValue& e : values) w.begin_array().value(e.value).value(e.count).end_array();
            w.end_array();
        }
        w.end_object().end_array();
    }
    w.end_array();
}

json::JsonResult<InjectionLexicon> read_injection_lexicon(const json::Value& v) {
    if (!v.is_object()) return std::unexpected(json::invalid_type(v, "a map"));
    InjectionLexicon out;
    // Words are the keys of the map, so they are checked here directly, while pronunciations go
    // through read_line_text. The word is checked before the type of its list, which decides the
    // error reported when both are wrong.
    for (const auto& [word, list] : v.as_object()) {
        if (has_control_character(word))
            return std::unexpected(json::invalid_value(list, fmt::format("word {}", json::Value(word).describe()),
                                                       "a word without line breaks or other control characters"));
        if (!list.is_array()) return std::unexpected(json::invalid_type(list, "a sequence"));
        std::vector<std::string> pronunciations;
        for (const json::Value& p : list.as_array()) {
            auto text = read_line_text(p, "a pronunciation");
            if (!text) return std::unexpected(std::move(text.error()));
            pronunciations.push_back(std::move(*text));
        }
        // As with entities, a repeated word keeps its last list. An empty list is accepted and
        // leaves the word with no pronunciations.
        out.insert_or_assign(word, std::move(pronunciations));
    }
    return out;
}

void write_injection_lexicon(json::Writer& w, const InjectionLexicon& lexicon) {
    w.begin_object();
    for (const auto& [word, pronunciations] : lexicon) {
        w.key(word).begin_array();
        for (const auto& p : pronunciations) w.value(p);
        w.end_array();
    }
    w.end_object();
}

// Inverse of read_injection_kind over the same table, so kKinds has to follow the order of
// InjectionKind.
std::string_view injection_kind_name(InjectionKind k) { return kKinds[static_cast<std::size_t>(k)]; }

json::JsonResult<InjectionRequestMessage> InjectionRequestMessage::from_json(const json::Value& v) {
    static constexpr std::string_view kRecord = "struct InjectionRequestMessage with 4 elements";
    if (!v.is_array()) return detail::read_record<InjectionRequestMessage>(v, "InjectionRequestMessage", {.allow_array = false});
    // Only the lexicon has a default in the array form, so a short array
    // reports the first missing position that has none.
    const auto& items = v.as_array();
    // An empty array reports length 0, one or two elements report 2, and three report 3. A fifth
    // element is refused as trailing, so just arrays of four go on.
    if (items.empty()) return std::unexpected(json::invalid_length(v, 0, kRecord));
    if (items.size() < 4) return std::unexpected(json::invalid_length(v, items.size() < 3 ? 2 : 3, kRecord));
    if (items.size() > 4) return std::unexpected(detail::trailing_element(items[4]));
    // The order of the pointers is the order of the record's fields. All four are set, because the
    // length was checked above.
    const std::array<const json::Value*, 4> values{&items[0], &items[1], &items[2], &items[3]};
    return detail::read_fields<InjectionRequestMessage>(values, v);
}

void InjectionRequestMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

std::string serialize_injection_request(const InjectionRequestMessage& request) { return to_json(request); }

json::JsonResult<InjectionRequestMessage> deserialize_injection_request(std::string_view text) {
    return json::from_text<InjectionRequestMessage>(text);
}

// ---- status and its date ----------------------------------------------------------

std::string format_utc_date_time(const UtcDateTime& t) {
    using namespace std::chrono;
    // Years 0 to 9999 are written with four digits and no sign. Others carry a sign, so 10000
    // becomes "+10000" and -5 becomes "-0005", which parse_date_time can read back.
    year_month_day ymd(t.day);
    int y = static_cast<int>(ymd.year());
    std::string out = (y >= 0 && y <= 9999) ? fmt::format("{:04}", y) : fmt::format("{:+05}", y);
    hh_mm_ss<nanoseconds> hms(t.time_of_day);
    out += fmt::format("-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()), hms.hours().count(), hms.minutes().count(),
                       hms.seconds().count());
    auto ns = hms.subseconds().count();
    // Uses the shortest of three, six or nine digits that loses nothing, and no fraction for whole
    // seconds: 500000000 ns gives ".500", 2000 ns gives ".000002" and 1500 ns gives ".000001500".
    if (ns != 0) {
        if (ns % 1000000 == 0)
            out += fmt::format(".{:03}", ns / 1000000);
        else if (ns % 1000 == 0)
            out += fmt::format(".{:06}", ns / 1000);
        else
            out += fmt::format(".{:09}", ns);
    }
    out += 'Z';
    return out;
}

namespace {

constexpr std::string_view kOutOfRange = "input is out of range";
constexpr std::string_view kInvalid = "input contains invalid characters";
constexpr std::string_view kTooShort = "premature end of input";
constexpr std::string_view kTrailing = "trailing input";

// A cursor over the text that moves forward only. peek reads the current character without a
// bounds check, so callers test at_end first. The text is viewed, not copied, and must outlive the
// scanner.
class DateScanner {
public:
    explicit DateScanner(std::string_view s) : s_(s) {}

    void skip_blanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    bool at_end() const { return i_ >= s_.size(); }
    char peek() const { return s_[i_]; }
    void advance() { ++i_; }

    // Skips blanks before the expected character, so "2024 - 01" is read like "2024-01". Text that
    // has run out and a wrong character give different errors.
    vokra::common::Result<void, std::string> literal(char c) {
        skip_blanks();
        if (at_end()) return std::unexpected(std::string(kTooShort));
        if (s_[i_] != c) return std::unexpected(std::string(kInvalid));
        ++i_;
        return {};
    }

    // At least `min` and at most `max` decimal digits, after blanks when allowed.
    vokra::common::Result<std::int64_t, std::string> number(std::size_t min, std::size_t max, bool blanks = true) {
        // Stops after max digits even if more follow, leaving them for the next step to refuse:
        // for "123" with max 2 it returns 12. The callers' largest max is 9, so v cannot overflow.
        if (blanks) skip_blanks();
        std::size_t start = i_;
        std::int64_t v = 0;
        while (i_ < s_.size() && i_ - start < max && s_[i_] >= '0' && s_[i_] <= '9') v = v * 10 + (s_[i_++] - '0');
        if (i_ - start < min) return std::unexpected(std::string(at_end() ? kTooShort : kInvalid));
        return v;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

vokra::common::Result<UtcDateTime, std::string> parse_date_time(std::string_view text) {
    using namespace std::chrono;
    DateScanner sc(text);
    auto fail = [](std::string_view e) { return std::unexpected(std::string(e)); };
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, nanos = 0;
    sc.skip_blanks();
    int sign = 1;
    if (!sc.at_end() && (sc.peek() == '+' || sc.peek() == '-')) {
        sign = sc.peek() == '-' ? -1 : 1;
        sc.advance();
    }
    // Blanks are not allowed between the sign and the year. Up to nine digits are taken, so
    // "20240101" is read whole as a year and then fails for want of the "-".
    VOKRA_TRY_ASSIGN(year, sc.number(1, 9, false));
    year *= sign;
    VOKRA_TRY(sc.literal('-'));
    VOKRA_TRY_ASSIGN(month, sc.number(1, 2));
    VOKRA_TRY(sc.literal('-'));
    VOKRA_TRY_ASSIGN(day, sc.number(1, 2));
    VOKRA_TRY(sc.literal('T'));
    VOKRA_TRY_ASSIGN(hour, sc.number(1, 2));
    VOKRA_TRY(sc.literal(':'));
    VOKRA_TRY_ASSIGN(minute, sc.number(1, 2));
    VOKRA_TRY(sc.literal(':'));
    VOKRA_TRY_ASSIGN(second, sc.number(1, 2));
    // A fraction must follow the seconds directly, as the blanks are skipped only after it. Digits
    // past the ninth are read but dropped, and fewer are padded with zeros: ".5" becomes 500000000
    // ns. A point with no digit after it is refused.
    if (!sc.at_end() && sc.peek() == '.') {
        sc.advance();
        std::int64_t digits = 0;
        bool any = false;
        while (!sc.at_end() && sc.peek() >= '0' && sc.peek() <= '9') {
            if (digits < 9) {
                nanos = nanos * 10 + (sc.peek() - '0');
                ++digits;
            }
            any = true;
            sc.advance();
        }
        if (!any) return fail(sc.at_end() ? kTooShort : kInvalid);
        for (; digits < 9; ++digits) nanos *= 10;
    }
    sc.skip_blanks();
    if (sc.at_end()) return fail(kTooShort);
    std::int64_t offset_minutes = 0;
    // The zone is required, as "Z", "z" or a signed offset. In an offset the colon may be left
    // out, so "+0200" equals "+02:00", but both parts need two digits.
    if (sc.peek() == 'Z' || sc.peek() == 'z') {
        sc.advance();
    } else if (sc.peek() == '+' || sc.peek() == '-') {
        int offset_sign = sc.peek() == '-' ? -1 : 1;
        sc.advance();
        std::int64_t oh = 0, om = 0;
        VOKRA_TRY_ASSIGN(oh, sc.number(2, 2));
        sc.skip_blanks();
        if (!sc.at_end() && sc.peek() == ':') sc.advance();
        VOKRA_TRY_ASSIGN(om, sc.number(2, 2));
        if (oh > 23 || om > 59) return fail(kOutOfRange);
        // The sign applies to hours and minutes together: "-05:30" gives -330, not -270.
        offset_minutes = offset_sign * (oh * 60 + om);
    } else {
        return fail(kInvalid);
    }
    sc.skip_blanks();
    if (!sc.at_end()) return fail(kTrailing);
    if (year < -262143 || year > 262142 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 59)
        return fail(kOutOfRange);
    year_month_day ymd{std::chrono::year(static_cast<int>(year)), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    // Catches days that pass the simple limit of 31 but do not exist in their month, such as 30
    // February.
    if (!ymd.ok()) return fail(kOutOfRange);
    nanoseconds local = hours(hour) + std::chrono::minutes(minute) + seconds(second) + nanoseconds(nanos) -
                        std::chrono::minutes(offset_minutes);
    sys_days d = sys_days(ymd);
    // Taking off the offset can leave local below zero or beyond 24 hours. Rounding down, not
    // towards zero, keeps the time of day from 0 up to 24 hours: 2024-01-01T00:30:00+02:00 gives
    // -90 minutes, a shift of -1 day and the result 2023-12-31T22:30:00Z.
    auto shift = floor<days>(local);
    return UtcDateTime{d + shift, local - shift};
}

json::JsonResult<UtcDateTime> read_date_time(const json::Value& v) {
    if (!v.is_string())
        return std::unexpected(json::invalid_type(v, "a formatted date and time string or a unix timestamp"));
    auto parsed = parse_date_time(v.as_string());
    // The parser reports plain text, which is wrapped here into a JSON error tied to the value it
    // came from.
    if (!parsed) return std::unexpected(json::custom(v, parsed.error()));
    return *parsed;
}

// Writes the instant in UTC, so the offset that the text had when it was read is not restored.
void write_date_time(json::Writer& w, const UtcDateTime& t) { w.value(format_utc_date_time(t)); }

json::JsonResult<InjectionStatusMessage> InjectionStatusMessage::from_json(const json::Value& v) {
    return detail::read_record<InjectionStatusMessage>(v, "InjectionStatusMessage");
}

void InjectionStatusMessage::write_json(json::Writer& w) const { detail::write_record(*this, w); }

std::string serialize_injection_status(const InjectionStatusMessage& status) { return to_json(status); }

json::JsonResult<InjectionStatusMessage> deserialize_injection_status(std::string_view text) {
    return json::from_text<InjectionStatusMessage>(text);
}

}  // namespace tavrin
