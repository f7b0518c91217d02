/*
 * Reads JSON text into a tree of Values, turns those Values into program types, and writes Values
 * or single items back as text. parse runs one recursive descent over the text: parse_value picks
 * a method by the first character, and arrays and objects call it again for what they hold. Values
 * read this way are stamped with the line and column where they end, and the typed readers and
 * RecordReader quote that position when a value does not fit. Writer appends to a caller's string
 * and keeps a stack of open containers to place the commas.
 */
#include "vokra/common/json.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace vokra::common::json {

// The base class is built before the members, so the message is formatted while text still holds
// its words; they are then moved into text_, which keeps them without the position.
Error::Error(ErrorKind kind, std::string text, std::uint32_t line, std::uint32_t column)
    : vokra::common::Error(fmt::format("{} at line {} column {}", text, line, column)),
      kind_(kind),
      text_(std::move(text)),
      line_(line),
      column_(column) {}

// ---- Value ---------------------------------------------------------------

double Value::as_double() const {
    // Integers beyond 2^53 may be rounded. A value that is no number gives 0.0, so the float
    // readers below check is_number first.
    switch (type()) {
        case Type::Int: return static_cast<double>(as_int());
        case Type::UInt: return static_cast<double>(as_uint());
        case Type::Float: return std::get<double>(data_);
        default: return 0.0;
    }
}

// Searches in stored order, so of two equal keys the first is found. nullptr stands for an absent
// key as well as for a value that is no object.
const Value* Value::find(std::string_view key) const {
    if (!is_object()) return nullptr;
    for (const auto& [k, v] : as_object())
        if (k == key) return &v;
    return nullptr;
}

// Appends the member without looking for an earlier one of the same name. A value that is not yet
// an object is first replaced by an empty one, so what it held is lost.
Value& Value::set(std::string key, Value v) {
    if (!is_object()) data_ = Members{};
    auto& m = as_object();
    m.emplace_back(std::move(key), std::move(v));
    return m.back().second;
}

Value& Value::push(Value v) {
    if (!is_array()) data_ = json::Array{};
    auto& a = as_array();
    a.push_back(std::move(v));
    return a.back();
}

std::string Value::dump() const {
    std::string out;
    dump_to(out);
    return out;
}

void Value::dump_to(std::string& out) const {
    Writer w(out);
    w.value(*this);
}

std::string Value::describe() const {
    switch (type()) {
        case Type::Null: return "null";
        case Type::Bool: return fmt::format("boolean `{}`", as_bool());
        case Type::Int: return fmt::format("integer `{}`", as_int());
        case Type::UInt: return fmt::format("integer `{}`", as_uint());
        case Type::Float: {
            std::string s;
            write_f64(s, std::get<double>(data_));
            return fmt::format("floating point `{}`", s);
        }
        case Type::String: {
            std::string s;
            write_string(s, as_string());
            return "string " + s;
        }
        case Type::Array: return "sequence";
        case Type::Object: return "map";
    }
    return "value";
}

// ---- escapes ---------------------------------------------------------------

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at `at`, moved past them.
std::expected<std::uint32_t, EscapeFault> hex4(std::string_view text, std::size_t& at) {
    // Computed before the digits are read: with fewer than four bytes left, escape_error reports
    // the end of the input in place of a bad digit. On failure at rests on the offending byte or
    // on the end of the text.
    const bool truncated = at + 4 > text.size();
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i, ++at) {
        const int h = at < text.size() ? hex_digit(text[at]) : -1;
        if (h < 0) return std::unexpected(EscapeFault{EscapeFault::Kind::BadHex, at, truncated});
        v = (v << 4) | static_cast<std::uint32_t>(h);
    }
    return v;
}

}  // namespace

std::expected<void, EscapeFault> decode_escape(std::string_view text, std::size_t& at, std::string& out,
                                               bool single_quote) {
    using Kind = EscapeFault::Kind;
    // The caller has already taken the backslash, so at points to the letter after it. On success
    // at is past the escape; on failure it tells where the fault was seen, and nothing of this
    // escape has been added to out.
    if (at >= text.size()) return std::unexpected(EscapeFault{Kind::NoLetter, at});
    switch (text[at++]) {
        case '"': out += '"'; return {};
        case '\\': out += '\\'; return {};
        case '/': out += '/'; return {};
        case 'b': out += '\b'; return {};
        case 'f': out += '\f'; return {};
        case 'n': out += '\n'; return {};
        case 'r': out += '\r'; return {};
        case 't': out += '\t'; return {};
        case '\'':
            if (!single_quote) break;
            out += '\'';
            return {};
        case 'u': {
            auto hi = hex4(text, at);
            if (!hi) return std::unexpected(hi.error());
            std::uint32_t cp = *hi;
            // A code point past U+FFFF is spelled as two escapes, a leading surrogate and then a
            // trailing one. Either half without its partner is refused, because a surrogate by
            // itself has no valid UTF-8 form.
            if (cp >= 0xDC00 && cp <= 0xDFFF) return std::unexpected(EscapeFault{Kind::LoneTrailing, at});
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (at + 2 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
                    return std::unexpected(EscapeFault{Kind::LoneLeading, at});
                at += 2;
                auto lo = hex4(text, at);
                if (!lo) return std::unexpected(lo.error());
                if (*lo < 0xDC00 || *lo > 0xDFFF) return std::unexpected(EscapeFault{Kind::NotTrailing, at});
                cp = 0x10000 + ((cp - 0xD800) << 10) + (*lo - 0xDC00);
            }
            append_utf8(out, cp);
            return {};
        }
        default: break;
    }
    return std::unexpected(EscapeFault{Kind::Unknown, at});
}

// ---- parser ----------------------------------------------------------------

namespace {

// One pass over one text, with pos_ as the shared cursor. The methods for single kinds of value
// start with pos_ on its first character and leave it just past the last. After an error pos_ is
// not put back, so a Parser is good for one run. It holds a view, and the text has to outlive it.
class Parser {
public:
    Parser(std::string_view text, ParseOptions options) : text_(text), options_(options) {}

    JsonResult<Value> run() {
        Value root;
        if (auto r = parse_value(root, 0); !r) return std::unexpected(std::move(r.error()));
        skip_ws();
        if (pos_ < text_.size()) return std::unexpected(error_here(ErrorKind::Syntax, "trailing characters", 1));
        return root;
    }

private:
    using Status = Result<void, Error>;

    // Position of the character at pos_ + delta - 1 (1-based column; after a
    // line feed the column is 0, as the reader reports for "expected value").
    Error error_at(std::size_t offset, ErrorKind kind, std::string text) const {
        std::uint32_t line = 1;
        std::size_t line_start = 0;
        for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                line_start = i + 1;
            }
        }
        return Error(kind, std::move(text), line, static_cast<std::uint32_t>(offset - line_start));
    }
    Error error_here(ErrorKind kind, std::string text, std::size_t advance = 1) const {
        return error_at(std::min(pos_ + advance, text_.size()), kind, std::move(text));
    }
    Error eof(std::string_view what) const {
        return error_at(text_.size(), ErrorKind::Eof, fmt::format("EOF while parsing {}", what));
    }

    void mark_end(Value& v) {
        // pos_ is one past the value's last character.
        std::size_t offset = pos_;
        // The scan resumes where the previous value ended, so the positions of a whole text cost
        // one pass. This needs pos_ never to move back between calls, which holds because children
        // are marked before the container around them.
        while (line_scan_ < offset) {
            if (text_[line_scan_] == '\n') {
                ++line_;
                line_start_ = line_scan_ + 1;
            }
            ++line_scan_;
        }
        v.set_position(line_, static_cast<std::uint32_t>(offset - line_start_));
    }

    void skip_ws() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r')
                ++pos_;
            else
                break;
        }
    }

    // depth counts the arrays and objects already open around this value. What follows the value
    // is left for the caller to check.
    Status parse_value(Value& out, unsigned depth) {
        skip_ws();
        if (pos_ >= text_.size()) return std::unexpected(eof("a value"));
        char c = text_[pos_];
        switch (c) {
            case '{': return parse_object(out, depth);
            case '[': return parse_array(out, depth);
            case '"': {
                std::string s;
                if (auto r = parse_string(s); !r) return r;
                out = Value(std::move(s));
                mark_end(out);
                return {};
            }
            case 't': return parse_literal(out, "true", Value(true));
            case 'f': return parse_literal(out, "false", Value(false));
            case 'n': return parse_literal(out, "null", Value(nullptr));
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return parse_number(out);
                return std::unexpected(error_here(ErrorKind::Syntax, "expected value"));
        }
    }

    Status parse_literal(Value& out, std::string_view word, Value v) {
        // Compares byte by byte so that an early end and a wrong letter give different errors: tru
        // at the end of the text is an end of input, while trux is refused at the x. In truex the
        // word itself passes and the caller refuses the x.
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (pos_ + i >= text_.size()) {
                pos_ = text_.size();
                return std::unexpected(eof("a value"));
            }
            if (text_[pos_ + i] != word[i]) {
                pos_ += i;
                return std::unexpected(error_here(ErrorKind::Syntax, "expected ident"));
            }
        }
        pos_ += word.size();
        out = std::move(v);
        mark_end(out);
        return {};
    }

    Status parse_number(Value& out) {
        // First walks over the JSON number grammar, then converts the bytes from start to pos_.
        // The walk is needed because from_chars is looser: it would take 01 as 1, and 1. as a
        // float.
        std::size_t start = pos_;
        bool negative = false;
        if (text_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        if (pos_ >= text_.size()) return std::unexpected(eof("a value"));
        // A leading zero has to stand alone: 0, 0.5 and 0e1 pass, 01 is refused at the 1.
        if (text_[pos_] == '0') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
                return std::unexpected(error_here(ErrorKind::Syntax, "invalid number"));
        } else if (text_[pos_] >= '1' && text_[pos_] <= '9') {
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        } else {
            return std::unexpected(error_here(ErrorKind::Syntax, "invalid number"));
        }
        bool is_float = false;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            is_float = true;
            ++pos_;
            std::size_t digits = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            if (pos_ == digits) {
                if (pos_ >= text_.size()) return std::unexpected(eof("a value"));
                return std::unexpected(error_here(ErrorKind::Syntax, "invalid number"));
            }
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            is_float = true;
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            std::size_t digits = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            if (pos_ == digits) {
                if (pos_ >= text_.size()) return std::unexpected(eof("a value"));
                return std::unexpected(error_here(ErrorKind::Syntax, "invalid number"));
            }
        }
        const char* b = text_.data() + start;
        const char* e = text_.data() + pos_;
        if (!is_float) {
            if (negative) {
                // Negative integers become Int down to -9223372036854775808; one lower overflows
                // from_chars and goes on to the float reading below.
                std::int64_t v = 0;
                auto [p, ec] = std::from_chars(b, e, v);
                if (ec == std::errc() && p == e) {
                    out = Value(v);
                    mark_end(out);
                    return {};
                }
            } else {
                std::uint64_t v = 0;
                auto [p, ec] = std::from_chars(b, e, v);
                if (ec == std::errc() && p == e) {
                    // Non-negative integers become Int while they fit, so the parser yields UInt
                    // just for 9223372036854775808 to 18446744073709551615.
                    out = v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                              ? Value(static_cast<std::int64_t>(v))
                              : Value(v);
                    mark_end(out);
                    return {};
                }
            }
            // Too large for 64 bits: read it as a float, as other readers do.
        }
        double d = 0;
        auto [p, ec] = std::from_chars(b, e, d);
        // A number such as 1e400 has no finite double and is refused, as the writer could put out
        // nothing but null for it.
        if (ec == std::errc::result_out_of_range || !std::isfinite(d))
            return std::unexpected(error_at(pos_, ErrorKind::Syntax, "number out of range"));
        if (ec != std::errc() || p != e)
            return std::unexpected(error_at(pos_, ErrorKind::Syntax, "invalid number"));
        out = Value(d);
        mark_end(out);
        return {};
    }

    // The reader's words for a bad escape, and where it puts them.
    Error escape_error(const EscapeFault& fault) {
        using Kind = EscapeFault::Kind;
        // decode_escape knows offsets but no lines, so its fault becomes an Error here. A bad hex
        // digit has not been passed yet, hence error_here with its step of one; for the other
        // syntax faults the offset already counts the last byte read, hence error_at.
        pos_ = fault.at;
        switch (fault.kind) {
            case Kind::NoLetter: return eof("a string");
            case Kind::BadHex:
                if (fault.truncated) return eof("a string");
                return error_here(ErrorKind::Syntax, "invalid escape");
            case Kind::LoneTrailing:
            case Kind::NotTrailing: return error_at(pos_, ErrorKind::Syntax, "lone leading surrogate in hex escape");
            case Kind::LoneLeading:
                if (pos_ + 2 > text_.size()) return eof("a string");
                return error_at(pos_, ErrorKind::Syntax, "unexpected end of hex escape");
            case Kind::Unknown: break;
        }
        return error_at(pos_, ErrorKind::Syntax, "invalid escape");
    }

    // pos_ at the opening quote; leaves pos_ after the closing quote.
    Status parse_string(std::string& out) {
        // The string is built from runs of plain bytes with decoded escapes in between; run is
        // where the current one began. After an escape it has to be moved on, or the escape's raw
        // text would be copied as well.
        ++pos_;
        std::size_t run = pos_;
        while (true) {
            // Copy plain runs in one go.
            while (pos_ < text_.size()) {
                auto c = static_cast<unsigned char>(text_[pos_]);
                if (c == '"' || c == '\\' || c < 0x20) break;
                ++pos_;
            }
            // Runs end at ASCII bytes, so a multi-byte sequence never spans two runs.
            std::string_view plain = text_.substr(run, pos_ - run);
            // Decoded escapes are whole sequences, so checking the plain runs keeps the entire
            // string valid UTF-8. The error is placed at the run's first byte outside ASCII.
            if (!is_valid_utf8(plain)) {
                std::size_t bad = run;
                while (bad < pos_ && static_cast<unsigned char>(text_[bad]) < 0x80) ++bad;
                return std::unexpected(error_at(bad + 1, ErrorKind::Syntax, "invalid unicode code point"));
            }
            out.append(plain);
            if (pos_ >= text_.size()) return std::unexpected(eof("a string"));
            char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                break;
            }
            if (c != '\\')
                return std::unexpected(error_here(
                    ErrorKind::Syntax, "control character (\\u0000-\\u001F) found while parsing a string"));
            ++pos_;
            if (auto decoded = decode_escape(text_, pos_, out); !decoded)
                return std::unexpected(escape_error(decoded.error()));
            run = pos_;
        }
        return {};
    }

    Status parse_array(Value& out, unsigned depth) {
        // The descent is recursive, so open containers cost stack space and the limit bounds it.
        // With max_depth 2, [[1]] is read and [[[1]]] is refused at the third bracket.
        if (depth + 1 > options_.max_depth)
            return std::unexpected(error_here(ErrorKind::Syntax, "recursion limit exceeded"));
        ++pos_;
        json::Array items;
        skip_ws();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            out = Value(std::move(items));
            mark_end(out);
            return {};
        }
        while (true) {
            Value item;
            if (auto r = parse_value(item, depth + 1); !r) return r;
            items.push_back(std::move(item));
            skip_ws();
            if (pos_ >= text_.size()) return std::unexpected(eof("a list"));
            char c = text_[pos_];
            if (c == ',') {
                ++pos_;
                skip_ws();
                // Without this look ahead parse_value would meet the bracket and report expected
                // value instead.
                if (pos_ < text_.size() && text_[pos_] == ']')
                    return std::unexpected(error_here(ErrorKind::Syntax, "trailing comma"));
                continue;
            }
            if (c == ']') {
                ++pos_;
                break;
            }
            return std::unexpected(error_here(ErrorKind::Syntax, "expected `,` or `]`"));
        }
        out = Value(std::move(items));
        mark_end(out);
        return {};
    }

    Status parse_object(Value& out, unsigned depth) {
        if (depth + 1 > options_.max_depth)
            return std::unexpected(error_here(ErrorKind::Syntax, "recursion limit exceeded"));
        ++pos_;
        Members members;
        skip_ws();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            out = Value(std::move(members));
            mark_end(out);
            return {};
        }
        while (true) {
            skip_ws();
            if (pos_ >= text_.size()) return std::unexpected(eof("an object"));
            if (text_[pos_] != '"') {
                // After a comma the loop comes back here, so a closing brace with members already
                // read means a trailing comma. The brace of an empty object was taken before the
                // loop.
                if (text_[pos_] == '}' && !members.empty())
                    return std::unexpected(error_here(ErrorKind::Syntax, "trailing comma"));
                return std::unexpected(error_here(ErrorKind::Syntax, "key must be a string"));
            }
            std::string key;
            if (auto r = parse_string(key); !r) return r;
            skip_ws();
            if (pos_ >= text_.size()) return std::unexpected(eof("an object"));
            if (text_[pos_] != ':') return std::unexpected(error_here(ErrorKind::Syntax, "expected `:`"));
            ++pos_;
            Value v;
            if (auto r = parse_value(v, depth + 1); !r) return r;
            // Members keep the order of the text, and duplicates are not refused here;
            // RecordReader::open does that for the names it knows.
            members.emplace_back(std::move(key), std::move(v));
            skip_ws();
            if (pos_ >= text_.size()) return std::unexpected(eof("an object"));
            char c = text_[pos_];
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == '}') {
                ++pos_;
                break;
            }
            return std::unexpected(error_here(ErrorKind::Syntax, "expected `,` or `}`"));
        }
        out = Value(std::move(members));
        mark_end(out);
        return {};
    }

    std::string_view text_;
    ParseOptions options_;
    std::size_t pos_ = 0;
    // Incremental line tracking for value positions (values end in order).
    std::size_t line_scan_ = 0;
    std::size_t line_start_ = 0;
    std::uint32_t line_ = 1;
};

}  // namespace

JsonResult<Value> parse(std::string_view text, ParseOptions options) { return Parser(text, options).run(); }

// ---- typed reading -----------------------------------------------------------

Error invalid_type(const Value& v, std::string_view expected) {
    return Error(ErrorKind::Data, fmt::format("invalid type: {}, expected {}", v.describe(), expected), v.line(),
                 v.column());
}

Error invalid_value(const Value& v, std::string_view unexpected, std::string_view expected) {
    return Error(ErrorKind::Data, fmt::format("invalid value: {}, expected {}", unexpected, expected), v.line(),
                 v.column());
}

Error invalid_length(const Value& v, std::size_t length, std::string_view expected) {
    return Error(ErrorKind::Data, fmt::format("invalid length {}, expected {}", length, expected), v.line(),
                 v.column());
}

Error missing_field(const Value& at, std::string_view name) {
    // at is the record that lacks the field, so for a parsed object the position is that of its
    // closing brace.
    return Error(ErrorKind::Data, fmt::format("missing field `{}`", name), at.line(), at.column());
}

Error duplicate_field(const Value& at, std::string_view name) {
    return Error(ErrorKind::Data, fmt::format("duplicate field `{}`", name), at.line(), at.column());
}

namespace {
// "expected `a`", "expected `a` or `b`", "expected one of `a`, `b`, `c`".
std::string expected_names(std::span<const std::string_view> expected, std::string_view none) {
    if (expected.empty()) return fmt::format("there are no {}", none);
    std::string list;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (i != 0) list += (expected.size() == 2) ? " or " : ", ";
        list += fmt::format("`{}`", expected[i]);
    }
    return expected.size() <= 2 ? "expected " + list : "expected one of " + list;
}
}  // namespace

Error unknown_variant(const Value& at, std::string_view variant, std::span<const std::string_view> expected) {
    return Error(ErrorKind::Data,
                 fmt::format("unknown variant `{}`, {}", variant, expected_names(expected, "variants")), at.line(),
                 at.column());
}

Error unknown_field(const Value& at, std::string_view field, std::span<const std::string_view> expected) {
    return Error(ErrorKind::Data, fmt::format("unknown field `{}`, {}", field, expected_names(expected, "fields")),
                 at.line(), at.column());
}

JsonResult<std::size_t> read_unit_variant(const Value& v, std::span<const std::string_view> names) {
    // Two spellings are accepted: the bare name, or an object whose one key is the name and whose
    // value is null. The result is an index into names, so the order of names has to match what
    // the caller maps it to.
    auto lookup = [&](const Value& at, const std::string& name) -> JsonResult<std::size_t> {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return i;
        return std::unexpected(unknown_variant(at, name, names));
    };
    if (v.is_string()) return lookup(v, v.as_string());
    if (v.is_object()) {
        const Members& m = v.as_object();
        if (m.size() != 1) return std::unexpected(invalid_value(v, "map", "map with a single key"));
        auto index = lookup(m.front().second, m.front().first);
        if (!index) return index;
        if (!m.front().second.is_null()) return std::unexpected(invalid_type(m.front().second, "unit variant"));
        return index;
    }
    return std::unexpected(invalid_type(v, "variant identifier"));
}

Error custom(const Value& at, std::string_view text) {
    return Error(ErrorKind::Data, std::string(text), at.line(), at.column());
}

JsonResult<bool> FromJson<bool>::read(const Value& v) {
    if (!v.is_bool()) return std::unexpected(invalid_type(v, "a boolean"));
    return v.as_bool();
}

JsonResult<std::string> FromJson<std::string>::read(const Value& v) {
    if (!v.is_string()) return std::unexpected(invalid_type(v, "a string"));
    return v.as_string();
}

JsonResult<float> FromJson<float>::read(const Value& v) {
    if (!v.is_number()) return std::unexpected(invalid_type(v, "f32"));
    const double d = v.as_double();
    // Halfway between the largest float and 2^128: everything below rounds to
    // a finite float (3.4028235e38, as floats are written, included). A
    // number at or beyond it would be infinity, which is written as null and
    // which no reader takes back.
    constexpr double kLimit = 0x1.ffffffp127;
    if (std::abs(d) >= kLimit) return std::unexpected(invalid_value(v, v.describe(), "f32 (at most 3.4028235e38 in magnitude)"));
    return static_cast<float>(d);
}

JsonResult<double> FromJson<double>::read(const Value& v) {
    if (!v.is_number()) return std::unexpected(invalid_type(v, "f64"));
    return v.as_double();
}

namespace detail {

JsonResult<std::int64_t> read_signed(const Value& v, std::int64_t min, std::int64_t max, std::string_view name) {
    // min and max are inclusive, and name is what the message says was expected. With -128 and
    // 127, a 200 is an invalid value, while 2.0 is an invalid type: a float is refused even when
    // it is whole.
    if (v.type() == Value::Type::Int) {
        std::int64_t x = v.as_int();
        if (x < min || x > max)
            return std::unexpected(invalid_value(v, fmt::format("integer `{}`", x), name));
        return x;
    }
    // Refused whatever max is: a UInt from the parser is above the largest int64.
    if (v.type() == Value::Type::UInt)
        return std::unexpected(invalid_value(v, fmt::format("integer `{}`", v.as_uint()), name));
    return std::unexpected(invalid_type(v, name));
}

JsonResult<std::uint64_t> read_unsigned(const Value& v, std::uint64_t max, std::string_view name) {
    if (v.type() == Value::Type::Int) {
        std::int64_t x = v.as_int();
        // The sign is tested before the cast: -1 would become 18446744073709551615, which a max of
        // that size would let through.
        if (x < 0 || static_cast<std::uint64_t>(x) > max)
            return std::unexpected(invalid_value(v, fmt::format("integer `{}`", x), name));
        return static_cast<std::uint64_t>(x);
    }
    if (v.type() == Value::Type::UInt) {
        if (v.as_uint() > max)
            return std::unexpected(invalid_value(v, fmt::format("integer `{}`", v.as_uint()), name));
        return v.as_uint();
    }
    return std::unexpected(invalid_type(v, name));
}

}  // namespace detail

JsonResult<RecordReader> RecordReader::open(const Value& v, std::string_view record,
                                        std::span<const std::string_view> members, Options options) {
    RecordReader r;
    // Addresses are kept, not copies: values_[i] belongs to names_[i] and points into v, so v has
    // to outlive the reader unchanged. nullptr marks an absent member, which stays distinct from
    // one present as null.
    r.whole_ = &v;
    r.names_.assign(members.begin(), members.end());
    r.values_.assign(members.size(), nullptr);
    if (v.is_object()) {
        for (const auto& [key, value] : v.as_object()) {
            // A key that matches no name runs through the loop without effect, so unknown members
            // are passed over here. A filled slot means the name was seen before.
            for (std::size_t i = 0; i < r.names_.size(); ++i) {
                if (r.names_[i] != key) continue;
                if (r.values_[i] != nullptr) return std::unexpected(duplicate_field(value, key));
                r.values_[i] = &value;
                break;
            }
        }
        return r;
    }
    // The array form gives the members by position and has to hold exactly as many items as there
    // are names. Too few is reported at the array, too many at the first surplus item.
    if (v.is_array() && options.allow_array) {
        const auto& items = v.as_array();
        if (items.size() < members.size()) {
            std::string expected = fmt::format("struct {} with {} element{}", record, members.size(),
                                               members.size() == 1 ? "" : "s");
            return std::unexpected(invalid_length(v, items.size(), expected));
        }
        if (items.size() > members.size())
            return std::unexpected(
                Error(ErrorKind::Data, "trailing characters", items[members.size()].line(), items[members.size()].column()));
        for (std::size_t i = 0; i < items.size(); ++i) r.values_[i] = &items[i];
        return r;
    }
    return std::unexpected(invalid_type(v, fmt::format("struct {}", record)));
}

// ---- writing -------------------------------------------------------------------

void write_string(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Bytes that need no escape are copied in runs, at the next escape or at the end. Those from
    // 0x80 up pass unchanged and unchecked, so the output is valid UTF-8 just when s is.
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        const char* esc = nullptr;
        switch (c) {
            case '"': esc = "\\\""; break;
            case '\\': esc = "\\\\"; break;
            case '\n': esc = "\\n"; break;
            case '\r': esc = "\\r"; break;
            case '\t': esc = "\\t"; break;
            case '\b': esc = "\\b"; break;
            case '\f': esc = "\\f"; break;
            default:
                if (c >= 0x20) continue;
        }
        out.append(s.data() + run, i - run);
        run = i + 1;
        if (esc != nullptr) {
            out += esc;
        } else {
            char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(u, 6);
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

namespace {
// Shortest round-trip text, without '+' or leading zeros in the exponent, and
// ".0" on whole values written without an exponent.
template <class F>
void write_float(std::string& out, F v) {
    // JSON has no notation for infinity or NaN. The null written instead is refused by the float
    // and double readers above.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[64];
    // Without a format argument to_chars picks the shorter of plain and exponent notation: 0.5
    // stays 0.5, while 100000 comes as 1e+05 and leaves here as 1e5. The buffer holds the longest
    // such text, so ec is not looked at.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view s(buf, static_cast<std::size_t>(end - buf));
    auto e = s.find('e');
    if (e == std::string_view::npos) {
        out += s;
        // The .0 makes the parser read 5.0 back as a Float; a bare 5 would come back as an Int.
        if (s.find('.') == std::string_view::npos) out += ".0";
        return;
    }
    out += s.substr(0, e);
    out += 'e';
    std::string_view exp = s.substr(e + 1);
    // For 1e-07 the sign is set aside and the zero dropped, which gives 1e-7. One digit is left in
    // place even if it is a zero.
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    bool neg = !exp.empty() && exp[0] == '-';
    if (neg) {
        out += '-';
        exp.remove_prefix(1);
    }
    while (exp.size() > 1 && exp[0] == '0') exp.remove_prefix(1);
    out += exp;
}
}  // namespace

void write_f32(std::string& out, float v) { write_float(out, v); }
void write_f64(std::string& out, double v) { write_float(out, v); }

void Writer::before_value() {
    // After a key the comma has already been settled by key, so the flag is just cleared.
    // Otherwise the innermost container's entry in first_ decides: in [1,2] it is true for the 1
    // and false for the 2, which gets the comma. At top level the stack is empty and no separator
    // is written.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

Writer& Writer::begin_object() {
    before_value();
    out_ += '{';
    // Has to follow before_value, which settles this object's own comma against the enclosing
    // container; the new entry is for the members to come.
    first_.push_back(true);
    return *this;
}

Writer& Writer::end_object() {
    // Needs a matching begin_object, as an empty stack must not be popped. The enclosing
    // container's entry is on top again, already false, so its next item gets a comma.
    out_ += '}';
    first_.pop_back();
    return *this;
}

Writer& Writer::begin_array() {
    before_value();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

Writer& Writer::end_array() {
    out_ += ']';
    first_.pop_back();
    return *this;
}

Writer& Writer::key(std::string_view name) {
    // Does the comma work itself and sets after_key_, which keeps the value that follows from
    // writing a second one. Exactly one value has to follow a key.
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
    write_string(out_, name);
    out_ += ':';
    after_key_ = true;
    return *this;
}

Writer& Writer::null() {
    before_value();
    out_ += "null";
    return *this;
}

Writer& Writer::value(bool v) {
    before_value();
    out_ += v ? "true" : "false";
    return *this;
}

Writer& Writer::value(std::int64_t v) {
    before_value();
    // The longest 64-bit text, -9223372036854775808, has 20 characters, so 24 are enough.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, end);
    return *this;
}

Writer& Writer::value(std::uint64_t v) {
    before_value();
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, end);
    return *this;
}

Writer& Writer::value(float v) {
    before_value();
    write_f32(out_, v);
    return *this;
}

Writer& Writer::value(double v) {
    before_value();
    write_f64(out_, v);
    return *this;
}

Writer& Writer::value(std::string_view v) {
    before_value();
    write_string(out_, v);
    return *this;
}

Writer& Writer::raw(std::string_view json) {
    // The text goes in as it is: it has to be one complete JSON value, or the output is no longer
    // valid JSON.
    before_value();
    out_ += json;
    return *this;
}

Writer& Writer::value(const Value& v) {
    // Hands over to the overloads above, which place the commas; calling before_value here as well
    // would write them twice. Arrays and objects recurse, so stack use follows the nesting of the
    // value.
    switch (v.type()) {
        case Value::Type::Null: return null();
        case Value::Type::Bool: return value(v.as_bool());
        case Value::Type::Int: return value(v.as_int());
        case Value::Type::UInt: return value(v.as_uint());
        case Value::Type::Float: return value(v.as_double());
        case Value::Type::String: return value(std::string_view(v.as_string()));
        case Value::Type::Array:
            begin_array();
            for (const Value& e : v.as_array()) value(e);
            return end_array();
        case Value::Type::Object:
            begin_object();
            for (const auto& [k, e] : v.as_object()) {
                key(k);
                value(e);
            }
            return end_object();
    }
    return *this;
}

}  // namespace vokra::common::json
