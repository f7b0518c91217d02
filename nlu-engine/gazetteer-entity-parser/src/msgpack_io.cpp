// The parser file: MessagePack written with the library's packer (smallest
// forms), and read through the library's parse events into a flat event
// list, which a pull reader then walks with the record rules.
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <msgpack.hpp>

#include "vokra/common/json.hpp"
#include "vokra/common/text.hpp"
#include "vokra/gazetteer/files.hpp"

namespace vokra::gazetteer {

// ---- writing -----------------------------------------------------------------------

namespace {

// The sink msgpack::packer writes to: it needs nothing but write(data, size). It refers to the
// caller's string, which must outlive it.
struct StringBuffer {
    std::string& out;
    void write(const char* data, std::size_t size) { out.append(data, size); }
};

// A thin front for the library's packer that appends to the string given at construction. buffer_
// is declared before packer_ because the packer is built with a reference to it.
class Packer {
public:
    explicit Packer(std::string& out) : buffer_{out}, packer_(buffer_) {}

    // Takes 64 bits for every integer field; the packer picks the shortest encoding, so 5 takes
    // one byte, 200 two and 300 three.
    void uint(std::uint64_t v) { packer_.pack_uint64(v); }
    // A string is a header with its length in bytes, not characters, followed by the raw bytes.
    // Both calls are needed to make one value.
    void str(std::string_view s) {
        packer_.pack_str(static_cast<std::uint32_t>(s.size()));
        packer_.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size()));
    }
    // Writes the header alone. MessagePack has no end mark for containers, so the caller must
    // follow with exactly n values here, and n key and value pairs after map().
    void array(std::size_t n) { packer_.pack_array(static_cast<std::uint32_t>(n)); }
    void map(std::size_t n) { packer_.pack_map(static_cast<std::uint32_t>(n)); }
    void f32(float v) { packer_.pack_float(v); }
    template <class Range>
    void uint_array(const Range& items, std::size_t n) {
        // n has to equal the number of items the loop visits, or the values that follow would be
        // taken for elements of this array.
        array(n);
        for (std::uint32_t v : items) uint(v);
    }

private:
    StringBuffer buffer_;
    msgpack::packer<StringBuffer> packer_;
};

}  // namespace

// Writes the parser as a positional array, without field names. The order of the writes below is
// the format: it has to match kParserFields, whose positions read_parser_fields switches on.
std::string write_parser(const Parser& parser) {
    std::string out;
    Packer p(out);
    // The eleventh field is announced only when injected_indexes is present. The reader accepts a
    // ten-element array and then leaves that field unset.
    p.array(parser.injected_indexes ? 11 : 10);

    const auto& tokens = parser.tokens_symbol_table;
    // Each symbol table is a nested record of two elements, its map and then its available_index,
    // in the order of kTokenTableFields.
    p.array(2);
    p.map(tokens.string_to_index.size());
    for (const auto& [text, index] : tokens.string_to_index) {
        p.str(text);
        p.uint(index);
    }
    p.uint(tokens.available_index);

    const auto& resolved = parser.resolved_symbol_table;
    // Same shape as the token table, but this map runs the other way: the index is the key and the
    // text the value.
    p.array(2);
    p.map(resolved.index_to_resolved.size());
    for (const auto& [index, text] : resolved.index_to_resolved) {
        p.uint(index);
        p.str(text);
    }
    p.uint(resolved.available_index);

    p.map(parser.token_to_resolved_values.size());
    for (const auto& [token, values] : parser.token_to_resolved_values) {
        p.uint(token);
        p.uint_array(values, values.size());
    }

    p.map(parser.resolved_value_to_tokens.size());
    for (const auto& [r, entry] : parser.resolved_value_to_tokens) {
        p.uint(r);
        // The entry is a pair, rank first, as read_value_tokens expects it.
        p.array(2);
        p.uint(entry.rank);
        p.uint_array(entry.tokens, entry.tokens.size());
    }

    p.uint(parser.n_stop_words);
    p.array(parser.additional_stop_words.size());
    for (const auto& w : parser.additional_stop_words) p.str(w);
    p.uint_array(parser.stop_words, parser.stop_words.size());
    p.uint_array(parser.edge_cases, parser.edge_cases.size());
    p.array(parser.injected_values.size());
    for (const auto& v : parser.injected_values) p.str(v);
    p.f32(parser.threshold);
    // Must test the same condition as the array header above, or the count would be wrong. A
    // present but empty set is still written, as a zero-length array, so it stays distinct from an
    // absent one.
    if (parser.injected_indexes) p.uint_array(*parser.injected_indexes, parser.injected_indexes->size());
    return out;
}

// ---- reading: events -------------------------------------------------------------------

namespace {

// The last two are not values: they mark the place where the parse stopped, and Reader::next turns
// them into errors.
enum class Tag : std::uint8_t { Nil, Bool, UInt, Int, F32, F64, Str, Bin, Ext, Array, Map, Reserved, Truncated };

// One parse event. The tag tells which union member is set: u for UInt, i for Int, f for both
// float widths, b for Bool, bytes for Str and Bin. The bytes are not copied but point into the
// input, which must stay alive while events are read.
struct Event {
    Tag tag;
    std::uint32_t size;  // elements, entries or bytes
    union {
        std::uint64_t u;
        std::int64_t i;
        double f;
        bool b;
        const char* bytes;
    };
};

// Collects the library's parse events in order. The parse stops at the end
// of the first complete value, at a reserved marker, or where the bytes run
// out; the last two leave a final marker event.
struct EventCollector {
    std::vector<Event>& events;

    // Appends a zeroed event; visitors with a payload then fill it in through events.back(). The
    // true that is returned tells the library to go on parsing.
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
    // Widening to double is exact, and the tag remembers the width so that messages can print the
    // number as a single again.
    bool visit_float32(float v) {
        push(Tag::F32);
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
        events.back().bytes = v;
        return true;
    }
    bool visit_bin(const char* v, std::uint32_t size) {
        push(Tag::Bin, size);
        events.back().bytes = v;
        return true;
    }
    // The payload is dropped because Reader::next refuses extension types wherever it meets them,
    // skipped values included.
    bool visit_ext(const char*, std::uint32_t) { return push(Tag::Ext); }
    // Containers leave one event with their count, and their contents follow as plain events with
    // no end event. For example, [1, {2: 3}] becomes Array 2, UInt 1, Map 1, UInt 2, UInt 3.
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
    // Recording the failure as an event keeps what was parsed before it, so an error in an earlier
    // field is reported before this one.
    void parse_error(std::size_t, std::size_t) { push(Tag::Reserved); }
    void insufficient_bytes(std::size_t, std::size_t) { push(Tag::Truncated); }
};

// Never reserve more than this from a length read in the file.
constexpr std::size_t kMaxReserve = 4096;

ReadError error(ReadErrorKind kind, std::string text) { return ReadError(kind, std::move(text)); }

// Formats a float for an error message. With single set, the value is narrowed back first, so it
// prints with the digits of the float in the file rather than those of its widened double.
std::string float_text(double v, bool single) {
    std::string s;
    if (single)
        common::json::write_f32(s, static_cast<float>(v));
    else
        common::json::write_f64(s, v);
    // The JSON writers give null for numbers JSON cannot hold, so the sign and the NaN test
    // recover which one it was.
    if (s == "null") s = std::isnan(v) ? "NaN" : (v > 0 ? "inf" : "-inf");
    return s;
}

// How refusals name what was found.
std::string describe(const Event& e) {
    // The default branch stands for Ext, Reserved and Truncated, which do not get here through
    // next().
    switch (e.tag) {
        case Tag::Nil: return "unit value";
        case Tag::Bool: return fmt::format("boolean `{}`", e.b);
        case Tag::UInt: return fmt::format("integer `{}`", e.u);
        case Tag::Int: return fmt::format("integer `{}`", e.i);
        case Tag::F32: return fmt::format("floating point `{}`", float_text(e.f, true));
        case Tag::F64: return fmt::format("floating point `{}`", float_text(e.f, false));
        case Tag::Str: return fmt::format("string {}", common::debug_quoted(std::string_view(e.bytes, e.size)));
        case Tag::Bin: return "byte array";
        case Tag::Array: return "sequence";
        case Tag::Map: return "map";
        default: return "value";
    }
}

// What the reading functions return: a value, or the first error met, which callers hand up
// unchanged.
template <class T>
using R = common::Result<T, ReadError>;

// A forward cursor over the collected events, which it refers to and which must outlive it. A
// value is consumed before its type is checked, so after an error the position means nothing to
// the caller and the whole read has to stop.
class Reader {
public:
    explicit Reader(const std::vector<Event>& events) : events_(events) {}

    // The next value's first event; refuses extension types, the reserved
    // marker and the end of the bytes.
    R<const Event*> next() {
        // Running past the last event gives the same error as the Truncated marker.
        if (pos_ >= events_.size()) return std::unexpected(IoEof());
        const Event& e = events_[pos_++];
        switch (e.tag) {
            // Stepping back leaves the cursor on the marker, so a further call fails in the same
            // way instead of moving past it.
            case Tag::Truncated: --pos_; return std::unexpected(IoEof());
            case Tag::Reserved:
                --pos_;
                return std::unexpected(error(ReadErrorKind::MessagePack, "type mismatch: reserved marker byte 0xc1"));
            case Tag::Ext: return std::unexpected(error(ReadErrorKind::MessagePack, "type mismatch: extension type"));
            // The pointer leads into the event vector and holds as long as that vector is not
            // changed.
            default: return &e;
        }
    }

    static ReadError IoEof() { return error(ReadErrorKind::Io, "failed to fill whole buffer"); }
    static ReadError invalid_type(const Event& e, std::string_view expected) {
        return error(ReadErrorKind::InvalidType, fmt::format("invalid type: {}, expected {}", describe(e), expected));
    }
    static ReadError invalid_value(std::string_view found, std::string_view expected) {
        return error(ReadErrorKind::InvalidValue, fmt::format("invalid value: {}, expected {}", found, expected));
    }
    static ReadError invalid_length(std::size_t n, std::string_view expected) {
        return error(ReadErrorKind::InvalidLength, fmt::format("invalid length {}, expected {}", n, expected));
    }

    // Skips one whole value (iteratively: nesting depth costs nothing).
    R<void> skip() {
        // Counts the values still owed. For [1, {2: 3}] it goes from 1 to 2 at the array, 1 after
        // the number, 2 at the map, then 1 and 0.
        std::uint64_t pending = 1;
        while (pending > 0) {
            auto e = next();
            if (!e) return std::unexpected(std::move(e.error()));
            --pending;
            if ((*e)->tag == Tag::Array) pending += (*e)->size;
            // A map owes a key and a value per entry. The 64-bit factor keeps the doubling from
            // wrapping for counts above 2^31.
            if ((*e)->tag == Tag::Map) pending += 2ULL * (*e)->size;
        }
        return {};
    }

    // Reads an integer from 0 to max inclusive, in either encoding: a signed 5 is as good as an
    // unsigned one. A number out of range is an invalid value, anything else an invalid type; name
    // is the expected type in both messages.
    R<std::uint64_t> unsigned_integer(std::uint64_t max, std::string_view name) {
        auto e = next();
        if (!e) return std::unexpected(std::move(e.error()));
        const Event& ev = **e;
        if (ev.tag == Tag::UInt) {
            if (ev.u > max) return std::unexpected(invalid_value(describe(ev), name));
            return ev.u;
        }
        if (ev.tag == Tag::Int) {
            // The sign has to be tested before the cast: -1 would become 2^64 - 1, which passes
            // the limit when max is that large, as in usize() on 64-bit platforms.
            if (ev.i < 0 || static_cast<std::uint64_t>(ev.i) > max)
                return std::unexpected(invalid_value(describe(ev), name));
            return static_cast<std::uint64_t>(ev.i);
        }
        return std::unexpected(invalid_type(ev, name));
    }

    // The limit makes the cast lossless: 4294967295 is read, 4294967296 is refused.
    R<std::uint32_t> u32() {
        auto v = unsigned_integer(std::numeric_limits<std::uint32_t>::max(), "u32");
        if (!v) return std::unexpected(std::move(v.error()));
        return static_cast<std::uint32_t>(*v);
    }

    R<std::size_t> usize() {
        auto v = unsigned_integer(std::numeric_limits<std::size_t>::max(), "usize");
        if (!v) return std::unexpected(std::move(v.error()));
        return static_cast<std::size_t>(*v);
    }

    // Integers are taken as well, so a threshold stored as 1 reads as 1.0. Values that a float
    // cannot hold exactly are rounded.
    R<float> f32() {
        auto e = next();
        if (!e) return std::unexpected(std::move(e.error()));
        const Event& ev = **e;
        switch (ev.tag) {
            case Tag::UInt: return static_cast<float>(ev.u);
            case Tag::Int: return static_cast<float>(ev.i);
            case Tag::F32:
            case Tag::F64: return static_cast<float>(ev.f);
            default: return std::unexpected(invalid_type(ev, "f32"));
        }
    }

    // Takes a string or a byte array, provided the bytes are valid UTF-8, and copies them, so the
    // result does not depend on the input buffer.
    R<std::string> string() {
        auto e = next();
        if (!e) return std::unexpected(std::move(e.error()));
        const Event& ev = **e;
        if (ev.tag == Tag::Str || ev.tag == Tag::Bin) {
            std::string_view bytes(ev.bytes, ev.size);
            if (!common::is_valid_utf8(bytes)) {
                // Bad UTF-8 is reported by encoding: a malformed string is a MessagePack error,
                // while a byte array is an invalid value where a string was expected.
                if (ev.tag == Tag::Str)
                    return std::unexpected(error(ReadErrorKind::MessagePack, "invalid UTF-8 in a string"));
                return std::unexpected(invalid_value("byte array", "a string"));
            }
            return std::string(bytes);
        }
        return std::unexpected(invalid_type(ev, "a string"));
    }

    // Consumes the array's header event only; the caller must then read exactly that many
    // elements.
    R<std::uint32_t> sequence_length() {
        auto e = next();
        if (!e) return std::unexpected(std::move(e.error()));
        if ((*e)->tag != Tag::Array) return std::unexpected(invalid_type(**e, "a sequence"));
        return (*e)->size;
    }

    R<std::vector<std::uint32_t>> u32_list() {
        auto n = sequence_length();
        if (!n) return std::unexpected(std::move(n.error()));
        std::vector<std::uint32_t> out;
        // The count comes from the file and may be far larger than the data behind it. Reserving
        // at most kMaxReserve bounds the cost up front; longer lists grow as their elements are
        // really read.
        out.reserve(std::min<std::size_t>(*n, kMaxReserve));
        for (std::uint32_t i = 0; i < *n; ++i) {
            auto v = u32();
            if (!v) return std::unexpected(std::move(v.error()));
            out.push_back(*v);
        }
        return out;
    }

    R<std::vector<std::string>> string_list() {
        auto n = sequence_length();
        if (!n) return std::unexpected(std::move(n.error()));
        std::vector<std::string> out;
        out.reserve(std::min<std::size_t>(*n, kMaxReserve));
        for (std::uint32_t i = 0; i < *n; ++i) {
            auto v = string();
            if (!v) return std::unexpected(std::move(v.error()));
            out.push_back(std::move(*v));
        }
        return out;
    }

    // A map, each entry read by `entry`.
    template <class F>
    R<void> map(F&& entry) {
        // entry must consume exactly one key and one value, or the next call would start in the
        // wrong place. Repeated keys are not refused here; what happens to them is up to entry.
        auto e = next();
        if (!e) return std::unexpected(std::move(e.error()));
        if ((*e)->tag != Tag::Map) return std::unexpected(invalid_type(**e, "a map"));
        std::uint32_t n = (*e)->size;
        for (std::uint32_t i = 0; i < n; ++i)
            if (auto r = entry(); !r) return r;
        return {};
    }

    // A record: an array of its fields in order, or a map keyed by field
    // name or number. `field(i)` reads field i; `names` are the record's
    // fields, of which the first `numbered` may also be named by number.
    template <class F>
    R<void> record(std::string_view name, std::span<const std::string_view> names, std::size_t numbered, F&& field) {
        // field(i) must consume exactly one value. Fields from position `numbered` on are optional
        // in both forms, and in the map form they can be given by name only.
        auto e = next();
        if (!e) return std::unexpected(std::move(e.error()));
        const Event& head = **e;
        if (head.tag == Tag::Array) {
            std::uint32_t n = head.size;
            // Walks our own fields, not the array, so that a short array is caught at the first
            // field it lacks. For Parser, with 11 names and 10 numbered, 10 elements end the loop
            // at i = 10 with success, while 9 fail at i = 9 with an invalid length.
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (i >= n) {
                    if (i >= numbered) return {};  // trailing fields of our own are optional
                    return std::unexpected(invalid_length(n, fmt::format("struct {} with {} elements", name, numbered)));
                }
                if (auto r = field(i); !r) return r;
            }
            // Elements beyond the known fields are read and dropped, which leaves the cursor just
            // behind the record.
            for (std::size_t i = names.size(); i < n; ++i)
                if (auto r = skip(); !r) return r;
            return {};
        }
        if (head.tag == Tag::Map) {
            // Marks the fields seen, to refuse repeats at once and to find the missing ones after
            // the loop.
            std::vector<bool> given(names.size(), false);
            for (std::uint32_t k = 0; k < head.size; ++k) {
                auto key = next();
                if (!key) return std::unexpected(std::move(key.error()));
                const Event& ke = **key;
                std::optional<std::size_t> index;
                switch (ke.tag) {
                    case Tag::UInt:
                        // Numbers reach the required fields only: for Parser, 9 is the threshold
                        // and 10 is refused. A key in a signed encoding falls to the default
                        // branch as an invalid type.
                        if (ke.u >= numbered)
                            return std::unexpected(
                                invalid_value(describe(ke), fmt::format("field index 0 <= i < {}", numbered)));
                        index = static_cast<std::size_t>(ke.u);
                        break;
                    case Tag::Str:
                    case Tag::Bin: {
                        // Names are compared byte by byte, with no UTF-8 check. A name that
                        // matches nothing leaves index empty.
                        std::string_view text(ke.bytes, ke.size);
                        for (std::size_t i = 0; i < names.size(); ++i)
                            if (names[i] == text) index = i;
                        break;
                    }
                    default: return std::unexpected(invalid_type(ke, "field identifier"));
                }
                if (!index) {
                    // The value of an unknown field still has to be consumed, or it would be taken
                    // for the next key.
                    if (auto r = skip(); !r) return r;
                    continue;
                }
                // Refused before the second value is read, so a repeat cannot overwrite the first.
                // Mixing a name and a number for the same field counts as a repeat too.
                if (given[*index])
                    return std::unexpected(
                        error(ReadErrorKind::DuplicateField, fmt::format("duplicate field `{}`", names[*index])));
                given[*index] = true;
                if (auto r = field(*index); !r) return r;
            }
            // Map entries may come in any order, so absence is known only now; the first gap in
            // declared order is the one reported.
            for (std::size_t i = 0; i < numbered; ++i)
                if (!given[i])
                    return std::unexpected(
                        error(ReadErrorKind::MissingField, fmt::format("missing field `{}`", names[i])));
            return {};
        }
        return std::unexpected(invalid_type(head, fmt::format("struct {}", name)));
    }

private:
    const std::vector<Event>& events_;
    std::size_t pos_ = 0;
};

// Positions in these lists are the numbers passed to the field callbacks, so reordering names
// changes both the file format and the meaning of those numbers.
constexpr std::string_view kTokenTableFields[] = {"string_to_index", "available_index"};
constexpr std::string_view kResolvedTableFields[] = {"index_to_resolved", "available_index"};
// Positions match the switch in read_parser_fields and the write order in write_parser. The
// optional injected_indexes has to stay last, since a shorter array can leave out trailing fields
// only.
constexpr std::string_view kParserFields[] = {
    "tokens_symbol_table", "resolved_symbol_table", "token_to_resolved_values", "resolved_value_to_tokens",
    "n_stop_words",        "additional_stop_words", "stop_words",               "edge_cases",
    "injected_values",     "threshold",             "injected_indexes"};
// The required fields, which is the list above without injected_indexes.
constexpr std::size_t kParserFieldCount = 10;

// Moves a finished read into its place, or passes its error on and leaves the target as it was.
template <class T>
R<void> assign(T& target, R<T> value) {
    if (!value) return std::unexpected(std::move(value.error()));
    target = std::move(*value);
    return {};
}

R<void> read_token_table(Reader& in, TokenSymbolTable& table) {
    return in.record("TokenSymbolTable", kTokenTableFields, 2, [&](std::size_t field) -> R<void> {
        if (field == 1) return assign(table.available_index, in.u32());
        // Clearing first makes the table hold what the file gives and nothing from before.
        table.string_to_index.clear();
        return in.map([&]() -> R<void> {
            auto key = in.string();
            if (!key) return std::unexpected(std::move(key.error()));
            auto index = in.u32();
            if (!index) return std::unexpected(std::move(index.error()));
            // If a text occurs twice in the map, the later index replaces the earlier one.
            table.string_to_index.insert_or_assign(std::move(*key), *index);
            return {};
        });
    });
}

// The counterpart of read_token_table with key and value swapped: the index is read first, and a
// repeated index keeps its last text.
R<void> read_resolved_table(Reader& in, ResolvedSymbolTable& table) {
    return in.record("ResolvedSymbolTable", kResolvedTableFields, 2, [&](std::size_t field) -> R<void> {
        if (field == 1) return assign(table.available_index, in.u32());
        table.index_to_resolved.clear();
        return in.map([&]() -> R<void> {
            auto index = in.u32();
            if (!index) return std::unexpected(std::move(index.error()));
            auto value = in.string();
            if (!value) return std::unexpected(std::move(value.error()));
            table.index_to_resolved.insert_or_assign(*index, std::move(*value));
            return {};
        });
    });
}

// The (rank, token list) pair.
R<ValueTokens> read_value_tokens(Reader& in) {
    // Checks the array itself instead of calling sequence_length(), so that the message names a
    // pair rather than a sequence.
    auto e = in.next();
    if (!e) return std::unexpected(std::move(e.error()));
    if ((*e)->tag != Tag::Array) return std::unexpected(Reader::invalid_type(**e, "a tuple of size 2"));
    std::uint32_t n = (*e)->size;
    if (n < 2) {
        // The pair's elements come before the refusal, as a streaming read
        // meets them.
        if (n == 1) {
            // So a lone element of the wrong type is reported as such: ["x"] gives an invalid
            // type, while [3] passes here and fails on its length of 1.
            if (auto rank = in.u32(); !rank) return std::unexpected(std::move(rank.error()));
        }
        return std::unexpected(Reader::invalid_length(n, "a tuple of size 2"));
    }
    ValueTokens out;
    if (auto r = assign(out.rank, in.u32()); !r) return std::unexpected(std::move(r.error()));
    if (auto r = assign(out.tokens, in.u32_list()); !r) return std::unexpected(std::move(r.error()));
    // Elements after the pair are consumed and ignored, which keeps the surrounding map aligned.
    for (std::uint32_t i = 2; i < n; ++i)
        if (auto r = in.skip(); !r) return std::unexpected(std::move(r.error()));
    return out;
}

// Reads the complete list before building the set, so an error in any element yields no set at
// all.
R<IndexHashSet> read_index_hash_set(Reader& in) {
    auto list = in.u32_list();
    if (!list) return std::unexpected(std::move(list.error()));
    return IndexHashSet(list->begin(), list->end());
}

// Fills the parser field by field as record() meets them; in the map form that is file order, so
// no case may rely on another having run. After an error the parser is left partly filled.
R<void> read_parser_fields(Reader& in, Parser& parser) {
    return in.record("Parser", kParserFields, kParserFieldCount, [&](std::size_t field) -> R<void> {
        switch (field) {
            case 0: return read_token_table(in, parser.tokens_symbol_table);
            case 1: return read_resolved_table(in, parser.resolved_symbol_table);
            case 2:
                parser.token_to_resolved_values.clear();
                return in.map([&]() -> R<void> {
                    auto token = in.u32();
                    if (!token) return std::unexpected(std::move(token.error()));
                    auto values = in.u32_list();
                    if (!values) return std::unexpected(std::move(values.error()));
                    // The order of the list is not checked while reading, so it goes through
                    // from_unsorted rather than being taken as sorted.
                    parser.token_to_resolved_values.insert_or_assign(*token, IndexSet::from_unsorted(std::move(*values)));
                    return {};
                });
            case 3:
                parser.resolved_value_to_tokens.clear();
                return in.map([&]() -> R<void> {
                    auto r = in.u32();
                    if (!r) return std::unexpected(std::move(r.error()));
                    auto entry = read_value_tokens(in);
                    if (!entry) return std::unexpected(std::move(entry.error()));
                    parser.resolved_value_to_tokens.insert_or_assign(*r, std::move(*entry));
                    return {};
                });
            case 4: return assign(parser.n_stop_words, in.usize());
            case 5: return assign(parser.additional_stop_words, in.string_list());
            case 6: return assign(parser.stop_words, read_index_hash_set(in));
            case 7: return assign(parser.edge_cases, read_index_hash_set(in));
            case 8: {
                auto list = in.string_list();
                if (!list) return std::unexpected(std::move(list.error()));
                // Moving iterators take the strings out of the list instead of copying them; the
                // list is not used again.
                parser.injected_values = StringHashSet(std::make_move_iterator(list->begin()),
                                                       std::make_move_iterator(list->end()));
                return {};
            }
            case 9: return assign(parser.threshold, in.f32());
            // Position 10, injected_indexes. It runs only when the file has the field, so an
            // absent one leaves the member as the Parser was constructed, and an empty list still
            // makes it present.
            default: {
                auto list = in.u32_list();
                if (!list) return std::unexpected(std::move(list.error()));
                parser.injected_indexes = IndexSet::from_unsorted(std::move(*list));
                return {};
            }
        }
    });
}

}  // namespace

// Reads in two passes: the library turns the bytes into events, then the Reader walks them into a
// Parser. The input has to live only until the return, because strings are copied out. The parser
// is returned only when every required field was read.
common::Result<Parser, ReadError> read_parser(std::string_view bytes) {
    std::vector<Event> events;
    EventCollector collector{events};
    std::size_t offset = 0;
    // The result of the parse is not needed: a failure shows as a marker event when the walk
    // reaches it. Since one value is parsed, bytes after it are not looked at.
    msgpack::parse(bytes.data(), bytes.size(), offset, collector);
    Reader in(events);
    Parser parser;
    if (auto r = read_parser_fields(in, parser); !r) return std::unexpected(std::move(r.error()));
    return parser;
}

}  // namespace vokra::gazetteer
