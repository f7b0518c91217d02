// The library's parse events collected into a flat list, and the pull reader
// over it.

#include "vokra/common/msgpack/msgpack.hpp"

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <msgpack.hpp>

#include "vokra/common/json.hpp"
#include "vokra/common/text.hpp"

namespace vokra::common::msgpack {

namespace {

// Collects the library's parse events in order. The parse stops at the end
// of the first complete value, at a reserved marker, or where the bytes run
// out; the last two leave a final marker event.
struct EventCollector {
    // Owned by parse_events; the collector only refers to it and must not outlive that call.
    std::vector<Event>& events;

    // Sets the tag and size; the visit methods then fill the one union member that belongs to the
    // tag, and readers must look at no other. The result is true because a visitor that returns
    // false makes the library stop parsing.
    bool push(Tag tag, std::uint32_t size = 0) {
        Event e{};
        e.tag = tag;
        e.size = size;
        events.push_back(e);
        return true;
    }
    bool visit_nil() { return push(Tag::Nil); }
    bool visit_boolean(bool v) {
        push(Tag::Bool);
        events.back().b = v;
        return true;
    }
    // The library reports unsigned encodings here and signed encodings (of
    // any value) as negative integers.
    bool visit_positive_integer(std::uint64_t v) {
        push(Tag::UInt);
        events.back().u = v;
        return true;
    }
    bool visit_negative_integer(std::int64_t v) {
        push(Tag::Int);
        events.back().i = v;
        return true;
    }
    bool visit_float32(float v) {
        push(Tag::F32);
        // Widening to double is exact, so casting back to float later gives the number that was
        // read.
        events.back().f = v;
        return true;
    }
    bool visit_float64(double v) {
        push(Tag::F64);
        events.back().f = v;
        return true;
    }
    bool visit_str(const char* v, std::uint32_t size) {
        push(Tag::Str, size);
        // Points into the parsed bytes without copying, so those bytes must outlive the event
        // list.
        events.back().bytes = v;
        return true;
    }
    bool visit_bin(const char* v, std::uint32_t size) {
        push(Tag::Bin, size);
        events.back().bytes = v;
        return true;
    }
    // The content is dropped, since Reader::next() refuses the value by its tag alone.
    bool visit_ext(const char*, std::uint32_t) { return push(Tag::Ext); }
    // The declared count is all that marks where a container ends: its elements simply follow in
    // the list, and the item and end callbacks add nothing. Readers have to count, as skip() does.
    bool start_array(std::uint32_t n) { return push(Tag::Array, n); }
    bool start_array_item() { return true; }
    bool end_array_item() { return true; }
    bool end_array() { return true; }
    bool start_map(std::uint32_t n) { return push(Tag::Map, n); }
    bool start_map_key() { return true; }
    bool end_map_key() { return true; }
    bool start_map_value() { return true; }
    bool end_map_value() { return true; }
    bool end_map() { return true; }
    void parse_error(std::size_t, std::size_t) { push(Tag::Reserved); }
    void insufficient_bytes(std::size_t, std::size_t) { push(Tag::Truncated); }
};

// Never reserve more than this from a length read in the bytes.
constexpr std::size_t kMaxReserve = 4096;

ReadError error(ReadErrorKind kind, std::string text) { return ReadError(kind, std::move(text)); }

// Writes a number for an error message. An F32 event stores its value as a double, so `single`
// chooses the float writer for it.
std::string float_text(double v, bool single) {
    std::string s;
    if (single)
        json::write_f32(s, static_cast<float>(v));
    else
        json::write_f64(s, v);
    // JSON has no infinities or NaN, so a "null" from the writer is replaced with a name taken
    // from the value itself.
    if (s == "null") s = std::isnan(v) ? "NaN" : (v > 0 ? "inf" : "-inf");
    return s;
}

std::string struct_with(std::string_view name, std::size_t n) {
    return fmt::format("struct {} with {} element{}", name, n, n == 1 ? "" : "s");
}

// Used both when the list has run out and when it ends in a Truncated event, so callers see one
// kind of refusal for both.
ReadError eof() { return error(ReadErrorKind::Io, "failed to fill whole buffer"); }

}  // namespace

// The library's return value isn't needed: a parse that fails leaves a Reserved or Truncated event
// at the end of the list, which complete() and Reader::next() look for.
std::vector<Event> parse_events(std::string_view bytes) {
    std::vector<Event> events;
    EventCollector collector{events};
    std::size_t offset = 0;
    ::msgpack::parse(bytes.data(), bytes.size(), offset, collector);
    return events;
}

// Checking the last event is enough because the parse stops at the first marker. An empty list is
// not complete. An extension value does count as complete here, although a Reader refuses it.
bool complete(std::span<const Event> events) {
    return !events.empty() && events.back().tag != Tag::Reserved && events.back().tag != Tag::Truncated;
}

// Signed and unsigned encodings read the same in messages, and a byte array is named without its
// content. The default takes in extension types and the two end markers, which next() refuses
// before a reader method could describe them.
std::string describe(const Event& e) {
    switch (e.tag) {
        case Tag::Nil: return "unit value";
        case Tag::Bool: return fmt::format("boolean `{}`", e.b);
        case Tag::UInt: return fmt::format("integer `{}`", e.u);
        case Tag::Int: return fmt::format("integer `{}`", e.i);
        case Tag::F32: return fmt::format("floating point `{}`", float_text(e.f, true));
        case Tag::F64: return fmt::format("floating point `{}`", float_text(e.f, false));
        case Tag::Str: return fmt::format("string {}", debug_quoted(std::string_view(e.bytes, e.size)));
        case Tag::Bin: return "byte array";
        case Tag::Array: return "sequence";
        case Tag::Map: return "map";
        default: return "value";
    }
}

ReadError invalid_type(const Event& found, std::string_view expected) {
    return error(ReadErrorKind::InvalidType, fmt::format("invalid type: {}, expected {}", describe(found), expected));
}

// Takes the found part as text, not as an event, so that string() can name just "byte array".
ReadError invalid_value(std::string_view found, std::string_view expected) {
    return error(ReadErrorKind::InvalidValue, fmt::format("invalid value: {}, expected {}", found, expected));
}

ReadError invalid_length(std::size_t n, std::string_view expected) {
    return error(ReadErrorKind::InvalidLength, fmt::format("invalid length {}, expected {}", n, expected));
}

// The pointer leads into the caller's event storage, so it stays good across later calls for as
// long as that storage does.
ReadResult<const Event*> Reader::next() {
    if (pos_ >= events_.size()) return std::unexpected(eof());
    const Event& e = events_[pos_++];
    switch (e.tag) {
        // Steps back so that the marker stays next and further calls fail the same way. An
        // extension value, in contrast, has been passed when its error is returned.
        case Tag::Truncated: --pos_; return std::unexpected(eof());
        case Tag::Reserved:
            --pos_;
            return std::unexpected(error(ReadErrorKind::MessagePack, "type mismatch: reserved marker byte 0xc1"));
        case Tag::Ext: return std::unexpected(error(ReadErrorKind::MessagePack, "type mismatch: extension type"));
        default: return &e;
    }
}

ReadResult<void> Reader::skip() {
    // Counts the values still to be read. For [1, {2: 3}] it goes from 1 to 2 at the array, 1
    // after the number, 2 at the map (a key and a value), then 1 and 0. Since next() does the
    // reading, an extension type inside a skipped value is still refused.
    std::uint64_t pending = 1;
    while (pending > 0) {
        auto e = next();
        if (!e) return std::unexpected(std::move(e.error()));
        --pending;
        if ((*e)->tag == Tag::Array) pending += (*e)->size;
        // Doubled in 64 bits, because a map can declare up to 2^32 - 1 entries and twice that
        // doesn't fit in 32.
        if ((*e)->tag == Tag::Map) pending += 2ULL * (*e)->size;
    }
    return {};
}

ReadResult<std::uint64_t> Reader::unsigned_integer(std::uint64_t max, std::string_view name) {
    auto e = next();
    if (!e) return std::unexpected(std::move(e.error()));
    const Event& ev = **e;
    if (ev.tag == Tag::UInt) {
        if (ev.u > max) return std::unexpected(invalid_value(describe(ev), name));
        return ev.u;
    }
    // A signed encoding may hold a value that isn't negative, so a 5 written as a signed byte is
    // accepted here.
    if (ev.tag == Tag::Int) {
        // The sign is tested before the cast: -1 would turn into 2^64 - 1, which passes when `max`
        // is the largest 64-bit number.
        if (ev.i < 0 || static_cast<std::uint64_t>(ev.i) > max) return std::unexpected(invalid_value(describe(ev), name));
        return static_cast<std::uint64_t>(ev.i);
    }
    return std::unexpected(invalid_type(ev, name));
}

ReadResult<std::uint32_t> Reader::u32() {
    // This limit is what makes the narrowing cast below lossless.
    auto v = unsigned_integer(std::numeric_limits<std::uint32_t>::max(), "u32");
    if (!v) return std::unexpected(std::move(v.error()));
    return static_cast<std::uint32_t>(*v);
}

ReadResult<std::size_t> Reader::usize() {
    auto v = unsigned_integer(std::numeric_limits<std::size_t>::max(), "usize");
    if (!v) return std::unexpected(std::move(v.error()));
    return static_cast<std::size_t>(*v);
}

ReadResult<float> Reader::f32() {
    auto e = next();
    if (!e) return std::unexpected(std::move(e.error()));
    const Event& ev = **e;
    switch (ev.tag) {
        // Whole numbers are accepted because writers may store integral floats as integers. Above
        // 2^24 they may be rounded to a nearby float.
        case Tag::UInt: return static_cast<float>(ev.u);
        case Tag::Int: return static_cast<float>(ev.i);
        case Tag::F32:
        case Tag::F64: return static_cast<float>(ev.f);
        default: return std::unexpected(invalid_type(ev, "f32"));
    }
}

ReadResult<bool> Reader::boolean() {
    auto e = next();
    if (!e) return std::unexpected(std::move(e.error()));
    // Strict: the integers 0 and 1 are refused, not read as false and true.
    if ((*e)->tag != Tag::Bool) return std::unexpected(invalid_type(**e, "a boolean"));
    return (*e)->b;
}

ReadResult<std::string> Reader::string() {
    auto e = next();
    if (!e) return std::unexpected(std::move(e.error()));
    const Event& ev = **e;
    if (ev.tag == Tag::Str || ev.tag == Tag::Bin) {
        std::string_view bytes(ev.bytes, ev.size);
        // The same bad bytes give different errors. A string must be UTF-8 by its type, so this is
        // a format error; a byte array may hold anything, so only its use as text is refused.
        if (!is_valid_utf8(bytes)) {
            if (ev.tag == Tag::Str) return std::unexpected(error(ReadErrorKind::MessagePack, "invalid UTF-8 in a string"));
            return std::unexpected(invalid_value("byte array", "a string"));
        }
        // Copies the bytes, so the result doesn't depend on the parsed text staying alive.
        return std::string(bytes);
    }
    return std::unexpected(invalid_type(ev, "a string"));
}

// Consumes only the head. The caller must then read as many elements as returned, or a key and a
// value for each map entry, or the reader is left in the middle of the container.
ReadResult<std::uint32_t> Reader::container_length(Tag tag, std::string_view expected) {
    auto e = next();
    if (!e) return std::unexpected(std::move(e.error()));
    if ((*e)->tag != tag) return std::unexpected(invalid_type(**e, expected));
    return (*e)->size;
}

ReadResult<std::uint32_t> Reader::sequence_length() { return container_length(Tag::Array, "a sequence"); }
ReadResult<std::uint32_t> Reader::map_length() { return container_length(Tag::Map, "a map"); }

namespace {

// A sequence, each element read by `read_one`.
template <class T>
ReadResult<std::vector<T>> read_list(Reader& in, ReadResult<T> (Reader::*read_one)()) {
    auto n = in.sequence_length();
    if (!n) return std::unexpected(std::move(n.error()));
    std::vector<T> out;
    // A head of five bytes can declare about four billion elements. Beyond the cap the vector
    // grows only as elements are really read, and a count that is too high ends in the
    // end-of-bytes error.
    out.reserve(std::min<std::size_t>(*n, kMaxReserve));
    for (std::uint32_t i = 0; i < *n; ++i) {
        auto v = (in.*read_one)();
        if (!v) return std::unexpected(std::move(v.error()));
        out.push_back(std::move(*v));
    }
    return out;
}

}  // namespace

ReadResult<std::vector<std::uint32_t>> Reader::u32_list() { return read_list(*this, &Reader::u32); }
ReadResult<std::vector<std::string>> Reader::string_list() { return read_list(*this, &Reader::string); }

// The count is checked only for arrays, and only for exact shapes. A map may hold unknown fields,
// so its count proves nothing, and map_record_end() looks for gaps instead.
ReadResult<Reader::RecordHead> Reader::record_head(const RecordShape& shape) {
    auto e = next();
    if (!e) return std::unexpected(std::move(e.error()));
    const Event& head = **e;
    if (head.tag == Tag::Array) {
        if (shape.exact_length && head.size != shape.fields.size())
            return std::unexpected(invalid_length(head.size, struct_with(shape.name, shape.fields.size())));
        return RecordHead{true, head.size};
    }
    if (head.tag == Tag::Map) return RecordHead{false, head.size};
    return std::unexpected(invalid_type(head, fmt::format("struct {}", shape.name)));
}

// Runs after record() has read the fields that are present, so a short array is refused only once
// `field` has been called for those. With three fields of which two are required, size 1 is
// refused, size 2 passes, and size 5 has its last two elements skipped.
ReadResult<void> Reader::array_record_end(const RecordShape& shape, std::uint32_t size) {
    // Trailing fields past the required ones are optional.
    if (size < shape.required) return std::unexpected(invalid_length(size, struct_with(shape.name, shape.required)));
    for (std::size_t i = shape.fields.size(); i < size; ++i)
        if (auto r = skip(); !r) return r;
    return {};
}

ReadResult<std::size_t> Reader::map_field(const RecordShape& shape, std::vector<bool>& given) {
    auto key = next();
    if (!key) return std::unexpected(std::move(key.error()));
    const Event& ke = **key;
    std::optional<std::size_t> index;
    switch (ke.tag) {
        case Tag::UInt:
            // The limit is the required count, not the field count: with three fields and two
            // required, key 2 is refused and the third field can be given only by name. An unknown
            // number is an error where an unknown name is skipped, and a signed key falls to the
            // default below.
            if (ke.u >= shape.required)
                return std::unexpected(
                    invalid_value(describe(ke), fmt::format("field index 0 <= i < {}", shape.required)));
            index = static_cast<std::size_t>(ke.u);
            break;
        case Tag::Str:
        case Tag::Bin: {
            // Compared as raw bytes with no UTF-8 check; a key that isn't valid text just has to
            // match no field.
            const std::string_view text(ke.bytes, ke.size);
            for (std::size_t i = 0; i < shape.fields.size(); ++i)
                if (shape.fields[i] == text) index = i;
            break;
        }
        default: return std::unexpected(invalid_type(ke, "field identifier"));
    }
    if (!index) {
        // The value has to be consumed here so that the next call starts on a key again.
        if (auto r = skip(); !r) return std::unexpected(std::move(r.error()));
        return kSkipped;
    }
    // Tested before the value is read. Names and numbers share these marks, so giving field 0 once
    // by number and once by name is a duplicate.
    if (given[*index])
        return std::unexpected(
            error(ReadErrorKind::DuplicateField, fmt::format("duplicate field `{}`", shape.fields[*index])));
    given[*index] = true;
    return *index;
}

// Names the first gap in the shape's order, whatever order the map had. `given` holds one entry
// for each field, so `required` must not exceed the field count.
ReadResult<void> Reader::map_record_end(const RecordShape& shape, const std::vector<bool>& given) const {
    for (std::size_t i = 0; i < shape.required; ++i)
        if (!given[i])
            return std::unexpected(error(ReadErrorKind::MissingField, fmt::format("missing field `{}`", shape.fields[i])));
    return {};
}

std::array<char, 5> f32_bytes(float v) {
    // Copies the bits unchanged, so negative zero, infinities and NaN need no special case. For
    // 1.0 they are 0x3F800000, and the result is CA 3F 80 00 00.
    const auto bits = std::bit_cast<std::uint32_t>(v);
    return {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
            static_cast<char>(bits >> 8), static_cast<char>(bits)};
}

}  // namespace vokra::common::msgpack
