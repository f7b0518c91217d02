// The parser file: MessagePack written with the library's packer (smallest
// forms; the threshold always a float 32), and read with the shared pull
// reader and its record rules.
#include <msgpack.hpp>

#include "vokra/common/msgpack/msgpack.hpp"
#include "vokra/gazetteer/files.hpp"

namespace vokra::gazetteer {

// ---- writing -----------------------------------------------------------------------

namespace {

// The minimal stream that msgpack::packer asks for. It appends to a string it does not own, which
// has to outlive it.
struct StringBuffer {
    std::string& out;
    void write(const char* data, std::size_t size) { out.append(data, size); }
};

// Narrow front to the library's packer. buffer_ must stay declared before packer_, because members
// are built in that order and packer_ is built on buffer_.
class Packer {
public:
    explicit Packer(std::string& out) : buffer_{out}, packer_(buffer_) {}

    // Values take the space they need: 5 fits in one byte, 200 takes two and 300 takes three, type
    // byte included.
    void uint(std::uint64_t v) { packer_.pack_uint64(v); }
    void str(std::string_view s) {
        // The header announces the byte count and the body must follow with exactly that many
        // bytes. MessagePack lengths have at most 32 bits, hence the casts.
        packer_.pack_str(static_cast<std::uint32_t>(s.size()));
        packer_.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size()));
    }
    void array(std::size_t n) { packer_.pack_array(static_cast<std::uint32_t>(n)); }
    void map(std::size_t n) { packer_.pack_map(static_cast<std::uint32_t>(n)); }
    // Writes to the buffer directly, going round the packer, so that f32_bytes alone decides the
    // form. The bytes land in the right place because the packer writes into the same buffer.
    void f32(float v) {
        const auto bytes = common::msgpack::f32_bytes(v);
        buffer_.write(bytes.data(), bytes.size());
    }
    // n has to equal the number of items walked: the header promises n elements, and a different
    // count would shift everything read after it.
    template <class Range>
    void uint_array(const Range& items, std::size_t n) {
        array(n);
        for (std::uint32_t v : items) uint(v);
    }

private:
    StringBuffer buffer_;
    msgpack::packer<StringBuffer> packer_;
};

}  // namespace

// Writes the fields by position, without names. The order here, the order of kParserFields and the
// case numbers in read_parser_fields describe one layout and have to change together.
std::string write_parser(const Parser& parser) {
    std::string out;
    Packer p(out);
    // The eleventh element exists only if the parser tracks injected indexes, so this condition
    // must agree with the one on the last write.
    p.array(parser.injected_indexes ? 11 : 10);

    const auto& tokens = parser.tokens_symbol_table;
    p.array(2);
    p.map(tokens.string_to_index.size());
    for (const auto& [text, index] : tokens.string_to_index) {
        p.str(text);
        p.uint(index);
    }
    // The counter is stored because it cannot be worked out from the entries: after the highest
    // index is removed, the largest one left no longer tells which comes next.
    p.uint(tokens.available_index);

    const auto& resolved = parser.resolved_symbol_table;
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
    // Being optional, this field has to stay last; anywhere else its absence would move the fields
    // behind it.
    if (parser.injected_indexes) p.uint_array(*parser.injected_indexes, parser.injected_indexes->size());
    return out;
}

// ---- reading ----------------------------------------------------------------------------

namespace {

namespace mp = common::msgpack;
using mp::Reader;
template <class T>
using R = mp::ReadResult<T>;

constexpr std::string_view kTokenTableFields[] = {"string_to_index", "available_index"};
constexpr std::string_view kResolvedTableFields[] = {"index_to_resolved", "available_index"};
// The position of a name is its field number in the switch of read_parser_fields.
constexpr std::string_view kParserFields[] = {
    "tokens_symbol_table", "resolved_symbol_table", "token_to_resolved_values", "resolved_value_to_tokens",
    "n_stop_words",        "additional_stop_words", "stop_words",               "edge_cases",
    "injected_values",     "threshold",             "injected_indexes"};
// Leaves out injected_indexes, the one field that write_parser may omit.
constexpr std::size_t kParserFieldCount = 10;

// Moves a value that was read into its place, or passes the error on and leaves the target as it
// was. This lets each field be read in a single return statement.
template <class T>
R<void> assign(T& target, R<T> value) {
    if (!value) return std::unexpected(std::move(value.error()));
    target = std::move(*value);
    return {};
}

// Fills the table from a map of text to index, followed by the counter. The entries are cleared
// first so that none from before the read survive, and if a text is repeated the last index wins.
R<void> read_token_table(Reader& in, TokenSymbolTable& table) {
    return in.record({"TokenSymbolTable", kTokenTableFields, 2}, [&](std::size_t field) -> R<void> {
        if (field == 1) return assign(table.available_index, in.u32());
        table.string_to_index.clear();
        return in.map([&]() -> R<void> {
            auto key = in.string();
            if (!key) return std::unexpected(std::move(key.error()));
            auto index = in.u32();
            if (!index) return std::unexpected(std::move(index.error()));
            table.string_to_index.insert_or_assign(std::move(*key), *index);
            return {};
        });
    });
}

// Mirrors read_token_table with key and value swapped: here the index comes first, as write_parser
// puts it.
R<void> read_resolved_table(Reader& in, ResolvedSymbolTable& table) {
    return in.record({"ResolvedSymbolTable", kResolvedTableFields, 2}, [&](std::size_t field) -> R<void> {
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
    auto e = in.next();
    if (!e) return std::unexpected(std::move(e.error()));
    if ((*e)->tag != mp::Tag::Array) return std::unexpected(mp::invalid_type(**e, "a tuple of size 2"));
    std::uint32_t n = (*e)->size;
    if (n < 2) {
        // The pair's elements come before the refusal, as a streaming read
        // meets them.
        if (n == 1) {
            // With a single element, a bad rank is reported as its own error; the length error
            // follows only if the rank could be read.
            if (auto rank = in.u32(); !rank) return std::unexpected(std::move(rank.error()));
        }
        return std::unexpected(mp::invalid_length(n, "a tuple of size 2"));
    }
    ValueTokens out;
    if (auto r = assign(out.rank, in.u32()); !r) return std::unexpected(std::move(r.error()));
    if (auto r = assign(out.tokens, in.u32_list()); !r) return std::unexpected(std::move(r.error()));
    // Surplus elements must be consumed, or the reader would take them for the next map entry. A
    // list of four elements has two skipped here.
    for (std::uint32_t i = 2; i < n; ++i)
        if (auto r = in.skip(); !r) return std::unexpected(std::move(r.error()));
    return out;
}

// The file holds a plain list; repeated indexes collapse in the set.
R<IndexHashSet> read_index_hash_set(Reader& in) {
    auto list = in.u32_list();
    if (!list) return std::unexpected(std::move(list.error()));
    return IndexHashSet(list->begin(), list->end());
}

// Each case has to consume exactly its own field, since the next read starts where this one
// stopped.
R<void> read_parser_fields(Reader& in, Parser& parser) {
    return in.record({"Parser", kParserFields, kParserFieldCount}, [&](std::size_t field) -> R<void> {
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
                    // The order of the list in the file is not relied on; from_unsorted builds the
                    // set from whatever order it finds.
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
                parser.injected_values = StringHashSet(std::make_move_iterator(list->begin()),
                                                       std::make_move_iterator(list->end()));
                return {};
            }
            case 9: return assign(parser.threshold, in.f32());
            default: {
                auto list = in.u32_list();
                if (!list) return std::unexpected(std::move(list.error()));
                // Even an empty list sets the optional. An injection then takes it as a complete
                // record and does not search for injected texts as it does when the field is
                // absent.
                parser.injected_indexes = IndexSet::from_unsorted(std::move(*list));
                return {};
            }
        }
    });
}

// The switch has no default, so a compiler can warn when a new kind is not mapped. The return
// after it covers values outside the enumeration.
ReadErrorKind read_error_kind(mp::ReadErrorKind kind) {
    switch (kind) {
        case mp::ReadErrorKind::Io: return ReadErrorKind::Io;
        case mp::ReadErrorKind::MessagePack: return ReadErrorKind::MessagePack;
        case mp::ReadErrorKind::InvalidType: return ReadErrorKind::InvalidType;
        case mp::ReadErrorKind::InvalidValue: return ReadErrorKind::InvalidValue;
        case mp::ReadErrorKind::InvalidLength: return ReadErrorKind::InvalidLength;
        case mp::ReadErrorKind::MissingField: return ReadErrorKind::MissingField;
        case mp::ReadErrorKind::DuplicateField: return ReadErrorKind::DuplicateField;
    }
    return ReadErrorKind::MessagePack;
}

}  // namespace

// `events` is named and declared before the reader that walks it, so it lives through the whole
// read. Stop words and edge cases are taken as stored, not computed again. On failure the
// half-filled parser is dropped and only the error is returned.
common::Result<Parser, ReadError> read_parser(std::string_view bytes) {
    const std::vector<mp::Event> events = mp::parse_events(bytes);
    Reader in(events);
    Parser parser;
    if (auto r = read_parser_fields(in, parser); !r)
        return std::unexpected(ReadError(read_error_kind(r.error().kind()), r.error().message()));
    return parser;
}

}  // namespace vokra::gazetteer
