#pragma once
// The project's one JSON layer, with the protocol's semantics:
//  - reading: a document tree that remembers where each value ended (line and
//    column), typed conversions with precise errors ("invalid type: string
//    \"x\", expected u32 at line 1 column 9"), integers refused when written
//    with a fraction or exponent, nesting limited to 128 levels, anything but
//    white space after the value refused;
//  - records: RecordReader reads a record from an object (members in any
//    order, unknown ones skipped, duplicates refused, the first missing
//    required member in declared order reported) or from an array of every
//    member in declared order;
//  - writing: compact, members in the order written, 32- and 64-bit floats
//    each in the shortest form that reads back as the same value ("0.1",
//    "1234567.89", "1.0" for whole values, null when not finite).

#include <concepts>
#include <cstdint>
#include <limits>
#include <expected>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vokra/common/error.hpp"

namespace vokra::common::json {

enum class ErrorKind : std::uint8_t { Syntax, Eof, Data };

class Error : public vokra::common::Error {
public:
    Error(ErrorKind kind, std::string text, std::uint32_t line, std::uint32_t column);
    ErrorKind kind() const noexcept { return kind_; }
    // The text without its position.
    const std::string& text() const noexcept { return text_; }
    std::uint32_t line() const noexcept { return line_; }
    std::uint32_t column() const noexcept { return column_; }

private:
    ErrorKind kind_;
    std::string text_;
    std::uint32_t line_;
    std::uint32_t column_;
};

template <class T>
using JsonResult = Result<T, Error>;

class Value;
using Array = std::vector<Value>;
using Members = std::vector<std::pair<std::string, Value>>;  // in document order, duplicates kept

class Value {
public:
    enum class Type : std::uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int v) : data_(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : data_(v) {}
    Value(std::uint64_t v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(json::Array a) : data_(std::move(a)) {}
    Value(Members m) : data_(std::move(m)) {}

    static Value array() { return Value(json::Array{}); }
    static Value object() { return Value(Members{}); }

    Type type() const noexcept { return static_cast<Type>(data_.index()); }
    bool is_null() const noexcept { return type() == Type::Null; }
    bool is_bool() const noexcept { return type() == Type::Bool; }
    bool is_string() const noexcept { return type() == Type::String; }
    bool is_array() const noexcept { return type() == Type::Array; }
    bool is_object() const noexcept { return type() == Type::Object; }
    bool is_number() const noexcept {
        return type() == Type::Int || type() == Type::UInt || type() == Type::Float;
    }

    // Unchecked accessors: call only after checking the type.
    bool as_bool() const { return std::get<bool>(data_); }
    std::int64_t as_int() const { return std::get<std::int64_t>(data_); }
    std::uint64_t as_uint() const { return std::get<std::uint64_t>(data_); }
    double as_double() const;  // any number
    const std::string& as_string() const { return std::get<std::string>(data_); }
    const json::Array& as_array() const { return std::get<json::Array>(data_); }
    json::Array& as_array() { return std::get<json::Array>(data_); }
    const Members& as_object() const { return std::get<Members>(data_); }
    Members& as_object() { return std::get<Members>(data_); }

    // First member of that name in an object, else null.
    const Value* find(std::string_view key) const;
    // Object building: appends a member.
    Value& set(std::string key, Value v);
    // Array building.
    Value& push(Value v);

    // Where the value ended in the text it was parsed from (1-based line,
    // column of its last character); 0 for built values.
    std::uint32_t line() const noexcept { return line_; }
    std::uint32_t column() const noexcept { return column_; }
    void set_position(std::uint32_t line, std::uint32_t column) noexcept {
        line_ = line;
        column_ = column;
    }

    // Compact JSON text.
    std::string dump() const;
    void dump_to(std::string& out) const;

    // How reading errors name this value: string "x", integer `5`,
    // floating point `1.5`, boolean `true`, null, sequence, map.
    std::string describe() const;

private:
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, json::Array, Members>
        data_;
    std::uint32_t line_ = 0;
    std::uint32_t column_ = 0;
};

struct ParseOptions {
    unsigned max_depth = 128;
};

// Parses one JSON value followed only by white space.
JsonResult<Value> parse(std::string_view text, ParseOptions options = {});

// One escape of a quoted string, as JSON writes them ("\n", "\u00e9",
// "\ud83c\udfb5" for one character past U+FFFF), and "\'" where a reader
// takes single quotes too. `at` is at the letter after the backslash; on
// success it is moved past the escape and the character is appended to
// `out`. On failure the fault says what went wrong and where: each reader
// words it its own way.
struct EscapeFault {
    enum class Kind : std::uint8_t {
        NoLetter,      // the text ends right after the backslash
        Unknown,       // no escape has that letter; `at` is after it
        BadHex,        // "\u" without four hex digits; `at` is the first that is not one
        LoneTrailing,  // a trailing surrogate alone; `at` is after its digits
        LoneLeading,   // a leading surrogate not followed by "\u"; `at` is after its digits
        NotTrailing,   // a leading surrogate followed by a "\u" of no trailing one; `at` after it
    };
    Kind kind;
    std::size_t at;
    bool truncated = false;  // BadHex: the text ends before the four digits would
};
std::expected<void, EscapeFault> decode_escape(std::string_view text, std::size_t& at, std::string& out,
                                               bool single_quote = false);

// Errors of typed reading, positioned at the value.
Error invalid_type(const Value& v, std::string_view expected);
Error invalid_value(const Value& v, std::string_view unexpected, std::string_view expected);
Error invalid_length(const Value& v, std::size_t length, std::string_view expected);
Error missing_field(const Value& at, std::string_view name);
Error duplicate_field(const Value& at, std::string_view name);
Error unknown_variant(const Value& at, std::string_view variant, std::span<const std::string_view> expected);
Error unknown_field(const Value& at, std::string_view field, std::span<const std::string_view> expected);
Error custom(const Value& at, std::string_view text);

// ---- typed reading --------------------------------------------------------

// Specialise FromJson<T> with `static JsonResult<T> read(const Value&)` for a
// record type, or give the type a static member `from_json(const Value&)`.
template <class T, class = void>
struct FromJson;

template <class T>
JsonResult<T> read(const Value& v) {
    if constexpr (requires { { T::from_json(v) } -> std::same_as<JsonResult<T>>; })
        return T::from_json(v);
    else
        return FromJson<T>::read(v);
}

// Parses and reads in one go (what a subscription callback does).
template <class T>
JsonResult<T> from_text(std::string_view text) {
    auto v = parse(text);
    if (!v) return std::unexpected(std::move(v.error()));
    return read<T>(*v);
}

template <>
struct FromJson<bool> {
    static JsonResult<bool> read(const Value& v);
};
template <>
struct FromJson<std::string> {
    static JsonResult<std::string> read(const Value& v);
};
template <>
struct FromJson<float> {
    static JsonResult<float> read(const Value& v);
};
template <>
struct FromJson<double> {
    static JsonResult<double> read(const Value& v);
};
template <>
struct FromJson<Value> {
    static JsonResult<Value> read(const Value& v) { return v; }
};

namespace detail {
JsonResult<std::int64_t> read_signed(const Value& v, std::int64_t min, std::int64_t max, std::string_view name);
JsonResult<std::uint64_t> read_unsigned(const Value& v, std::uint64_t max, std::string_view name);
template <class T>
constexpr std::string_view int_name() {
    if constexpr (std::is_same_v<T, std::int8_t>) return "i8";
    else if constexpr (std::is_same_v<T, std::int16_t>) return "i16";
    else if constexpr (std::is_same_v<T, std::int32_t>) return "i32";
    else if constexpr (std::is_same_v<T, std::int64_t>) return "i64";
    else if constexpr (std::is_same_v<T, std::uint8_t>) return "u8";
    else if constexpr (std::is_same_v<T, std::uint16_t>) return "u16";
    else if constexpr (std::is_same_v<T, std::uint32_t>) return "u32";
    else if constexpr (std::is_same_v<T, std::uint64_t>) return "u64";
    else if constexpr (std::is_signed_v<T>) return "i64";
    else return "u64";
}
}  // namespace detail

template <class T>
struct FromJson<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static JsonResult<T> read(const Value& v) {
        if constexpr (std::is_signed_v<T>) {
            auto r = detail::read_signed(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                         detail::int_name<T>());
            if (!r) return std::unexpected(std::move(r.error()));
            return static_cast<T>(*r);
        } else {
            auto r = detail::read_unsigned(v, std::numeric_limits<T>::max(), detail::int_name<T>());
            if (!r) return std::unexpected(std::move(r.error()));
            return static_cast<T>(*r);
        }
    }
};

template <class T>
struct FromJson<std::optional<T>> {
    static JsonResult<std::optional<T>> read(const Value& v) {
        if (v.is_null()) return std::optional<T>{};
        auto r = json::read<T>(v);
        if (!r) return std::unexpected(std::move(r.error()));
        return std::optional<T>(std::move(*r));
    }
};

template <class T>
struct FromJson<std::vector<T>> {
    static JsonResult<std::vector<T>> read(const Value& v) {
        if (!v.is_array()) return std::unexpected(invalid_type(v, "a sequence"));
        std::vector<T> out;
        out.reserve(v.as_array().size());
        for (const Value& e : v.as_array()) {
            auto r = json::read<T>(e);
            if (!r) return std::unexpected(std::move(r.error()));
            out.push_back(std::move(*r));
        }
        return out;
    }
};

template <class T>
struct FromJson<std::map<std::string, T>> {
    static JsonResult<std::map<std::string, T>> read(const Value& v) {
        if (!v.is_object()) return std::unexpected(invalid_type(v, "a map"));
        std::map<std::string, T> out;
        for (const auto& [k, e] : v.as_object()) {
            auto r = json::read<T>(e);
            if (!r) return std::unexpected(std::move(r.error()));
            out.insert_or_assign(k, std::move(*r));
        }
        return out;
    }
};

// Reads a variant without data of an enumeration, given as its name (a
// string) or as an object whose single member is the name with the value
// null; returns the name's index in `names`. Other strings are unknown
// variants; a one-member object whose value is not null is an invalid type,
// an object of another size an invalid value; any other JSON value an
// invalid type, expected "variant identifier".
JsonResult<std::size_t> read_unit_variant(const Value& v, std::span<const std::string_view> names);

// Reads one record of declared members from an object or, when allowed, from
// an array holding every member in declared order.
class RecordReader {
public:
    struct Options {
        bool allow_array = true;
    };

    // `record` is the record's name ("SiteMessage"); errors say
    // "struct SiteMessage" and "struct SiteMessage with 2 elements".
    static JsonResult<RecordReader> open(const Value& v, std::string_view record,
                                     std::span<const std::string_view> members, Options options);
    static JsonResult<RecordReader> open(const Value& v, std::string_view record,
                                     std::initializer_list<std::string_view> members, Options options) {
        return open(v, record, std::span<const std::string_view>(members.begin(), members.size()), options);
    }
    static JsonResult<RecordReader> open(const Value& v, std::string_view record,
                                     std::initializer_list<std::string_view> members) {
        return open(v, record, members, Options{});
    }

    // The member's value, or null when it is absent.
    const Value* get(std::size_t index) const { return values_[index]; }

    // A required member: absent gives "missing field `name`".
    template <class T>
    JsonResult<T> required(std::size_t index) const {
        const Value* v = values_[index];
        if (v == nullptr) return std::unexpected(missing_field(*whole_, names_[index]));
        return json::read<T>(*v);
    }

    // An optional member: absent or null gives nullopt.
    template <class T>
    JsonResult<std::optional<T>> optional(std::size_t index) const {
        const Value* v = values_[index];
        if (v == nullptr || v->is_null()) return std::optional<T>{};
        auto r = json::read<T>(*v);
        if (!r) return std::unexpected(std::move(r.error()));
        return std::optional<T>(std::move(*r));
    }

    // A member whose absence means its default.
    template <class T>
    JsonResult<T> or_default(std::size_t index, T fallback = T{}) const {
        const Value* v = values_[index];
        if (v == nullptr || v->is_null()) return fallback;
        return json::read<T>(*v);
    }

    const Value& whole() const { return *whole_; }

private:
    const Value* whole_ = nullptr;
    std::vector<std::string_view> names_;
    std::vector<const Value*> values_;
};

// ---- writing -------------------------------------------------------------

void write_string(std::string& out, std::string_view s);
void write_f32(std::string& out, float v);
void write_f64(std::string& out, double v);

// A compact streaming writer. Commas are placed by the writer.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    Writer& begin_object();
    Writer& end_object();
    Writer& begin_array();
    Writer& end_array();
    Writer& key(std::string_view name);

    Writer& null();
    Writer& value(bool v);
    Writer& value(std::int64_t v);
    Writer& value(std::uint64_t v);
    Writer& value(int v) { return value(static_cast<std::int64_t>(v)); }
    Writer& value(unsigned v) { return value(static_cast<std::uint64_t>(v)); }
    Writer& value(long long v) { return value(static_cast<std::int64_t>(v)); }
    Writer& value(unsigned long long v) { return value(static_cast<std::uint64_t>(v)); }
    Writer& value(float v);
    Writer& value(double v);
    Writer& value(std::string_view v);
    Writer& value(const std::string& v) { return value(std::string_view(v)); }
    Writer& value(const char* v) { return value(std::string_view(v)); }
    Writer& value(const Value& v);
    template <class T>
    Writer& value(const std::optional<T>& v) {
        if (!v) return null();
        return value(*v);
    }
    // A value already in JSON form.
    Writer& raw(std::string_view json);

    // key(name) then value(v).
    template <class T>
    Writer& member(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }

    std::string& buffer() { return out_; }

private:
    void before_value();

    std::string& out_;
    std::vector<bool> first_;  // one flag per open container
    bool after_key_ = false;
};

}  // namespace vokra::common::json
