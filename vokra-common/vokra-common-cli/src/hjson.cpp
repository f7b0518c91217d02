/*
 * Reads Hjson text into a json::Value by recursive descent: once the text has passed a UTF-8
 * check, one Reader walks it by byte position. value() looks at the next character and hands over
 * to the reading for an object, an array, a quoted, multi-line or quoteless value, and object()
 * and array() call value() again for what they hold. These methods share pos_, which a successful
 * reading leaves just past what it took, and skip_white() moves it over the gaps between tokens.
 * Reader errors carry a line and column, worked out only when an error is made.
 */
#include "vokra/common/cli/hjson.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "vokra/common/text.hpp"
#include "vokra/common/try.hpp"
#include "vokra/common/utf8.hpp"

namespace vokra::common::cli {

namespace {

using ValueResult = Result<json::Value>;

bool is_punctuator(char c) { return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':'; }

// A JSON number with nothing else around it but white space, or nothing.
// Leading zeros ("007") make the text a string, as in the format.
std::optional<json::Value> read_number(std::string_view text) {
    text = trim_ascii(text);
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t int_start = i;
    const std::size_t int_digits = digits();
    // Only the digits before the point count here, so "0.5" passes while "00.5" does not. A lone
    // "-" and ".5" have none and are refused.
    if (int_digits == 0 || (int_digits > 1 && text[int_start] == '0')) return std::nullopt;
    bool integral = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        // A point needs a digit after it: "1." is no number, and quoteless() then keeps it as a
        // string.
        if (digits() == 0) return std::nullopt;
        integral = false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return std::nullopt;
        integral = false;
    }
    if (i != text.size()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Whole numbers keep their exact value where a 64-bit integer can hold it: 42 and -7 become
    // signed, 18446744073709551615 fits only the unsigned try, and 18446744073709551616 falls
    // through to a double, which may round. The signed try comes first, so the unsigned one
    // matters only above the signed maximum.
    if (integral) {
        std::int64_t v = 0;
        if (auto r = std::from_chars(first, last, v); r.ec == std::errc() && r.ptr == last) return json::Value(v);
        std::uint64_t u = 0;
        if (auto r = std::from_chars(first, last, u); r.ec == std::errc() && r.ptr == last) return json::Value(u);
    }
    double d = 0;
    // A number outside the range of a double, such as 1e400, is refused here and ends up as a
    // string rather than as infinity.
    if (auto r = std::from_chars(first, last, d); r.ec != std::errc() || r.ptr != last || !std::isfinite(d))
        return std::nullopt;
    return json::Value(d);
}

// Holds only a view, so the text must outlive the Reader. Reading starts from pos_ 0 and moves it
// along, so one Reader serves one document.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Empty text, or text of white space and comments alone, gives an empty object, because the
    // reading without braces accepts zero members. The text "42" fails as an object, since no ':'
    // follows, and is then read again as the number 42.
    ValueResult document() {
        skip_white();
        if (peek() == '{' || peek() == '[') return with_nothing_after(value());
        // Most documents are an object without braces; a lone value is the
        // other reading, and the first error is the one worth reporting.
        auto as_object = with_nothing_after(object(true));
        if (as_object) return as_object;
        // The failed first try has moved pos_, so the second must start over. depth_ needs no
        // reset, since value() lowers it again on failure too.
        pos_ = 0;
        skip_white();
        auto as_value = with_nothing_after(value());
        if (as_value) return as_value;
        return as_object;
    }

private:
    bool at_end() const { return pos_ >= text_.size(); }
    // Gives '\0' past the end, so callers may look ahead without a bounds check. A NUL byte in the
    // text looks the same, which is why loops ask at_end() as well.
    char peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

    std::unexpected<Error> fail(std::string_view what) const { return fail_at(pos_, what); }
    // Counts from 1 and scans from the start of the text. The column goes up once per character,
    // not per byte, so a two-byte letter before the fault adds one.
    std::unexpected<Error> fail_at(std::size_t at, std::string_view what) const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else if (is_utf8_boundary(text_, i)) {
                ++column;
            }
        }
        return std::unexpected(Error(fmt::format("{} at line {} column {}", what, line, column)));
    }

    ValueResult with_nothing_after(ValueResult r) {
        if (!r) return r;
        skip_white();
        if (!at_end()) return fail("trailing characters after the value");
        return r;
    }

    // White space and the three kinds of comments.
    void skip_white() {
        while (!at_end()) {
            const char c = peek();
            // The cast matters where char is signed: bytes of non-ASCII letters would be negative
            // and pass for white space.
            if (static_cast<unsigned char>(c) <= ' ') {
                ++pos_;
            } else if (c == '#' || (c == '/' && peek(1) == '/')) {
                while (!at_end() && peek() != '\n') ++pos_;
            } else if (c == '/' && peek(1) == '*') {
                pos_ += 2;
                while (!at_end() && !(peek() == '*' && peek(1) == '/')) ++pos_;
                // A comment that is never closed runs to the end of the text without an error; the
                // cap keeps pos_ from going beyond it.
                pos_ = std::min(pos_ + 2, text_.size());
            } else {
                return;
            }
        }
    }

    ValueResult value() {
        switch (peek()) {
        case '{':
        case '[': {
            // Nested no deeper than the JSON layer reads: each level is a
            // frame of this reader, and a file of brackets alone would
            // otherwise overflow the stack.
            constexpr unsigned kDeepest = json::ParseOptions{}.max_depth;
            // depth_ counts the brackets already open, so with a limit of 2 "[[1]]" is read and
            // the third '[' of "[[[1]]]" is refused.
            if (depth_ >= kDeepest) return fail(fmt::format("values nested deeper than {} levels", kDeepest));
            ++depth_;
            auto nested = peek() == '{' ? object(false) : array();
            --depth_;
            return nested;
        }
        case '"': return quoted('"');
        case '\'':
            // Three quotes must be tested before one, or ''' would be read as an empty string
            // followed by a stray quote.
            if (peek(1) == '\'' && peek(2) == '\'') return multiline();
            return quoted('\'');
        default: return quoteless();
        }
    }

    ValueResult object(bool without_braces) {
        json::Value out = json::Value::object();
        if (!without_braces) ++pos_;
        skip_white();
        while (!at_end()) {
            if (!without_braces && peek() == '}') {
                ++pos_;
                return out;
            }
            VOKRA_TRY_ASSIGN(std::string key, key_name());
            // An unquoted key ends right at its ':', so this step serves quoted keys, as in "a" :
            // 1.
            skip_white();
            if (peek() != ':') return fail(fmt::format("expected ':' after the key {}", debug_quoted(key)));
            ++pos_;
            // Line breaks count as white space, so a value may start on a later line than its key.
            skip_white();
            VOKRA_TRY_ASSIGN(json::Value v, value());
            set_member(out, std::move(key), std::move(v));
            skip_white();
            // One comma between members is optional and may also stand before the '}'. A second
            // one in a row reaches key_name() and is an error there.
            if (peek() == ',') {
                ++pos_;
                skip_white();
            }
        }
        if (without_braces) return out;
        return fail("end of text inside an object (a '}' is missing)");
    }

    // A repeated key overwrites the earlier value in its place instead of adding a member: {"a":
    // 1, "b": 2, "a": 3} gives a = 3 and b = 2.
    static void set_member(json::Value& object, std::string key, json::Value v) {
        for (auto& [name, existing] : object.as_object()) {
            if (name == key) {
                existing = std::move(v);
                return;
            }
        }
        object.set(std::move(key), std::move(v));
    }

    ValueResult array() {
        json::Value out = json::Value::array();
        ++pos_;
        skip_white();
        while (!at_end()) {
            if (peek() == ']') {
                ++pos_;
                return out;
            }
            // A quoteless string runs to the end of its line and takes commas and brackets with
            // it: in [a, b] the element is "a, b]" and the array is then left unclosed. [1, 2]
            // works because numbers stop at the comma.
            VOKRA_TRY_ASSIGN(json::Value v, value());
            out.push(std::move(v));
            skip_white();
            if (peek() == ',') {
                ++pos_;
                skip_white();
            }
        }
        return fail("end of text inside an array (a ']' is missing)");
    }

    // A key: quoted, or the characters up to the ':' when none of them is
    // white space or punctuation.
    Result<std::string> key_name() {
        if (peek() == '"' || peek() == '\'') {
            // Keys go straight to quoted(), so the ''' form is not available for them.
            VOKRA_TRY_ASSIGN(json::Value v, quoted(peek()));
            return v.as_string();
        }
        const std::size_t start = pos_;
        // Remembers the first white space, so that the error points there and not at the character
        // that proved it wrong.
        std::optional<std::size_t> space;
        while (!at_end()) {
            const char c = peek();
            if (c == ':') {
                if (pos_ == start) return fail("a ':' without a key name (an empty key is written \"\")");
                if (space) return fail_at(*space, "white space in a key name (quote the key)");
                return std::string(text_.substr(start, pos_ - start));
            }
            if (static_cast<unsigned char>(c) <= ' ') {
                if (!space) space = pos_;
            } else if (is_punctuator(c)) {
                return fail(fmt::format("'{}' where a key name was expected (quote a key that holds {{}}[],: or "
                                        "white space)",
                                        c));
            } else if (space) {
                return fail_at(*space, "white space in a key name (quote the key)");
            }
            ++pos_;
        }
        return fail("end of text while reading a key name");
    }

    // A value without quotes: true, false, null or a number when the text
    // before the end of the line, a comma, a closing bracket or a comment is
    // exactly one; otherwise a string to the end of the line, trimmed.
    ValueResult quoteless() {
        const std::size_t start = pos_;
        if (is_punctuator(peek())) return fail(fmt::format("'{}' where a value was expected", peek()));
        while (true) {
            const char c = peek();
            const bool eol = at_end() || c == '\n' || c == '\r';
            // A comma, bracket or comment mark ends the value only if the text so far is a literal
            // or a number: "5 # five" gives 5 and leaves the comment to skip_white(), while "5
            // apples, 3 pears" and "red # dark" stay whole strings.
            if (eol || c == ',' || c == '}' || c == ']' || c == '#' || (c == '/' && (peek(1) == '/' || peek(1) == '*'))) {
                const std::string_view so_far = trim_ascii(text_.substr(start, pos_ - start));
                if (so_far == "true") return json::Value(true);
                if (so_far == "false") return json::Value(false);
                if (so_far == "null") return json::Value(nullptr);
                if (!so_far.empty() && (so_far[0] == '-' || (so_far[0] >= '0' && so_far[0] <= '9'))) {
                    if (auto n = read_number(so_far)) return *n;
                }
                // At the end of the text this may be an empty string, so a last "key:" with
                // nothing after it holds "".
                if (eol) return json::Value(std::string(so_far));
            }
            ++pos_;
        }
    }

    ValueResult quoted(char quote) {
        const std::size_t open = pos_;
        ++pos_;
        std::string out;
        while (true) {
            if (at_end()) return fail_at(open, "a string without its closing quote");
            const char c = peek();
            if (c == quote) {
                ++pos_;
                return json::Value(std::move(out));
            }
            if (c == '\n' || c == '\r') return fail("a line break inside a quoted string (use ''' for several lines)");
            if (c != '\\') {
                out += c;
                ++pos_;
                continue;
            }
            ++pos_;
            // pos_ now stands after the backslash. The loop relies on decode_escape() to append to
            // out and to move pos_ past the escape.
            if (auto decoded = json::decode_escape(text_, pos_, out, /*single_quote=*/true); !decoded)
                return escape_failure(decoded.error());
        }
    }

    // The reader's words for a bad escape, and where it puts them.
    std::unexpected<Error> escape_failure(const json::EscapeFault& fault) const {
        using Kind = json::EscapeFault::Kind;
        // The subtractions shift the reported place back from where decoding stopped, by two bytes
        // if a letter had been read and by one if there was none.
        switch (fault.kind) {
            case Kind::NoLetter: return fail_at(fault.at - 1, "an unknown escape in a string");
            case Kind::Unknown: return fail_at(fault.at - 2, "an unknown escape in a string");
            case Kind::BadHex: return fail_at(fault.at, "a \\u escape needs four hex digits");
            case Kind::LoneTrailing:
            case Kind::LoneLeading:
            case Kind::NotTrailing: break;
        }
        return fail_at(fault.at, "a lone surrogate in a \\u escape");
    }

    // Between ''' marks, taken as written: the indentation of the opening
    // mark is removed from every line, a first line break right after the
    // opening mark and the last one before the closing mark are dropped.
    ValueResult multiline() {
        const std::size_t line_start = text_.rfind('\n', pos_ == 0 ? 0 : pos_ - 1);
        // Counts the bytes before the opening mark on its line, key included: in "  a: '''" the
        // indent is 5. On the first line there is no '\n' before it, so pos_ itself is the count.
        const std::size_t indent = line_start == std::string_view::npos ? pos_ : pos_ - line_start - 1;
        const std::size_t open = pos_;
        pos_ += 3;
        // Removes at most indent white bytes and stops early at text or a line break, so a line
        // indented less loses no text.
        const auto skip_indent = [&] {
            for (std::size_t k = 0; k < indent && !at_end() && static_cast<unsigned char>(peek()) <= ' ' &&
                                    peek() != '\n';
                 ++k)
                ++pos_;
        };
        while (!at_end() && static_cast<unsigned char>(peek()) <= ' ' && peek() != '\n') ++pos_;
        if (peek() == '\n') {
            ++pos_;
            skip_indent();
        }
        std::string out;
        while (true) {
            if (at_end()) return fail_at(open, "a multi-line string without its closing '''");
            const char c = peek();
            if (c == '\'' && peek(1) == '\'' && peek(2) == '\'') {
                pos_ += 3;
                // Only one line break is dropped. White space before the closing mark beyond the
                // indent is already in out, and then the line break before it stays too.
                if (!out.empty() && out.back() == '\n') out.pop_back();
                return json::Value(std::move(out));
            }
            ++pos_;
            if (c == '\n') {
                out += '\n';
                skip_indent();
            } else if (c != '\r') {
                out += c;
            }
        }
    }

    std::string_view text_;
    unsigned depth_ = 0;
    std::size_t pos_ = 0;
};

}  // namespace

Result<json::Value> parse_hjson(std::string_view text) {
    // Checked first so that Reader can compare single bytes: in valid UTF-8 an ASCII byte such as
    // ':' is never part of a longer character.
    if (auto fault = first_utf8_fault(text)) return std::unexpected(Error(fmt::format("invalid UTF-8 at byte {}", fault->offset)));
    return Reader(text).document();
}

}  // namespace vokra::common::cli
