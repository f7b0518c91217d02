#pragma once
// Reading MessagePack: the parse events of one value, and a pull reader that
// walks them with the record rules our files follow; and the float 32 form
// our writers share. Refusals read
// "invalid type: <found>, expected <what>", "invalid value: ...",
// "invalid length N, expected ...", "missing field `x`", "duplicate field `x`".

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vokra/common/error.hpp"

namespace vokra::common::msgpack {

enum class Tag : std::uint8_t { Nil, Bool, UInt, Int, F32, F64, Str, Bin, Ext, Array, Map, Reserved, Truncated };

struct Event {
    Tag tag;
    std::uint32_t size;  // elements, entries or bytes
    union {
        std::uint64_t u;
        std::int64_t i;
        double f;
        bool b;
        const char* bytes;  // into the parsed text
    };
};

// The events of the first value of `bytes`, in order; what follows the value
// is not read. A reserved marker byte or the end of the bytes inside the value
// ends the list with a Reserved or Truncated event.
std::vector<Event> parse_events(std::string_view bytes);

// Whether the events hold one whole value (no Reserved or Truncated end).
bool complete(std::span<const Event> events);

enum class ReadErrorKind : std::uint8_t {
    Io,              // the bytes ended inside the value
    MessagePack,     // extension type, reserved marker or invalid UTF-8 string
    InvalidType,     // a value of the wrong kind
    InvalidValue,    // a number out of range, a byte string that is not UTF-8
    InvalidLength,   // an array too short (or too long) for a record or tuple
    MissingField,
    DuplicateField,
};

class ReadError : public Error {
public:
    ReadError(ReadErrorKind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    ReadErrorKind kind() const noexcept { return kind_; }

private:
    ReadErrorKind kind_;
};

template <class T>
using ReadResult = Result<T, ReadError>;

// How refusals name what was found: "integer `5`", "floating point `1.0`",
// "string \"a\"", "sequence", "map", ...
std::string describe(const Event& e);

ReadError invalid_type(const Event& found, std::string_view expected);
ReadError invalid_value(std::string_view found, std::string_view expected);
ReadError invalid_length(std::size_t n, std::string_view expected);

// A record's fields in order. An array gives them by position; a map by name
// or, for the first `required` fields, by number (unknown names are skipped
// with their values). The first `required` fields must be present; with
// `exact_length` an array must hold exactly the fields, otherwise the fields
// after `required` may be left out and elements past the fields are skipped.
struct RecordShape {
    std::string_view name;
    std::span<const std::string_view> fields;
    std::size_t required;
    bool exact_length = false;
};

class Reader {
public:
    explicit Reader(std::span<const Event> events) : events_(events) {}

    // The next value's first event; refuses extension types, the reserved
    // marker and the end of the bytes.
    ReadResult<const Event*> next();
    // Skips one whole value (iteratively: nesting depth costs nothing).
    ReadResult<void> skip();

    // Integers up to `max`, in any encoding; `name` is what was expected.
    ReadResult<std::uint64_t> unsigned_integer(std::uint64_t max, std::string_view name);
    ReadResult<std::uint32_t> u32();
    ReadResult<std::size_t> usize();
    // Any number.
    ReadResult<float> f32();
    ReadResult<bool> boolean();
    // A string, or a byte array holding UTF-8.
    ReadResult<std::string> string();
    ReadResult<std::uint32_t> sequence_length();
    ReadResult<std::uint32_t> map_length();
    ReadResult<std::vector<std::uint32_t>> u32_list();
    ReadResult<std::vector<std::string>> string_list();

    // A map, each entry (key and value) read by `entry()`.
    template <class F>
    ReadResult<void> map(F&& entry) {
        auto n = map_length();
        if (!n) return std::unexpected(std::move(n.error()));
        for (std::uint32_t i = 0; i < *n; ++i)
            if (auto r = entry(); !r) return r;
        return {};
    }

    // A record of `shape`, field i read by `field(i)`.
    template <class F>
    ReadResult<void> record(const RecordShape& shape, F&& field) {
        auto head = record_head(shape);
        if (!head) return std::unexpected(std::move(head.error()));
        if (head->is_array) {
            const std::size_t present = std::min<std::size_t>(head->size, shape.fields.size());
            for (std::size_t i = 0; i < present; ++i)
                if (auto r = field(i); !r) return r;
            return array_record_end(shape, head->size);
        }
        std::vector<bool> given(shape.fields.size(), false);
        for (std::uint32_t k = 0; k < head->size; ++k) {
            auto index = map_field(shape, given);
            if (!index) return std::unexpected(std::move(index.error()));
            if (*index == kSkipped) continue;
            if (auto r = field(*index); !r) return r;
        }
        return map_record_end(shape, given);
    }

private:
    struct RecordHead {
        bool is_array;
        std::uint32_t size;
    };
    static constexpr std::size_t kSkipped = static_cast<std::size_t>(-1);

    // The element or entry count of an array or map head.
    ReadResult<std::uint32_t> container_length(Tag tag, std::string_view expected);
    ReadResult<RecordHead> record_head(const RecordShape& shape);
    ReadResult<void> array_record_end(const RecordShape& shape, std::uint32_t size);
    // The next key's field (marked given), or kSkipped once an unknown
    // field's value has been skipped.
    ReadResult<std::size_t> map_field(const RecordShape& shape, std::vector<bool>& given);
    ReadResult<void> map_record_end(const RecordShape& shape, const std::vector<bool>& given) const;

    std::span<const Event> events_;
    std::size_t pos_ = 0;
};

// A float 32 as our files hold it, whatever its value: 0xCA and the bits, big
// endian. (The library's packer writes integral floats as integers, and
// converting 2^64 or more to an integer on the way is undefined.)
std::array<char, 5> f32_bytes(float v);

}  // namespace vokra::common::msgpack
