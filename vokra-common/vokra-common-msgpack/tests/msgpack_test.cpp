/*
 * Checks what the MessagePack reader accepts and the exact text of what it refuses. Each input is
 * built as bytes, turned into a list of events by parse_events, and then walked by a Reader or
 * handed to describe. Broken bytes still give an event list, and the error comes out only when the
 * reader reaches the broken place. Comparing whole messages pins their wording, so a change of
 * wording in the reader has to be made here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <msgpack.hpp>

#include "vokra/common/msgpack/msgpack.hpp"

namespace vokra::common::msgpack {
namespace {

// Hand-made MessagePack with the library's packer.
class Pack {
public:
    // The count goes only into the header. Nothing checks that n elements follow, which lets a
    // test build an array that is cut short.
    Pack& array(std::uint32_t n) { return (p_.pack_array(n), *this); }
    Pack& map(std::uint32_t n) { return (p_.pack_map(n), *this); }
    // The packer picks the shortest unsigned form, so 1 becomes a single byte. Signed encodings of
    // small positive numbers have to come from raw().
    Pack& uint(std::uint64_t v) { return (p_.pack_uint64(v), *this); }
    Pack& str(std::string_view s) {
        p_.pack_str(static_cast<std::uint32_t>(s.size()));
        p_.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size()));
        return *this;
    }
    // Appends past the packer, for encodings it would not choose or that are not valid. The order
    // with packed values holds because the packer writes straight through to out_ without a
    // buffer.
    Pack& raw(std::initializer_list<std::uint8_t> bytes) {
        for (auto b : bytes) out_.push_back(static_cast<char>(b));
        return *this;
    }
    // The reference lives only as long as the Pack. With a temporary Pack, use it within the same
    // expression or copy it.
    const std::string& text() const { return out_; }

private:
    struct Sink {
        std::string& out;
        void write(const char* data, std::size_t size) { out.append(data, size); }
    };
    // The order of these members matters: sink_ binds to out_ and p_ to sink_, so each must be
    // constructed after the one it refers to.
    std::string out_;
    Sink sink_{out_};
    ::msgpack::packer<Sink> p_{sink_};
};

// The position is the field number: key 1 in a map means "second".
constexpr std::string_view kPairFields[] = {"first", "second", "extra"};

// Reads a record of the pair shape (two unsigned integers and an optional
// third) and gives the fields in the order they were read.
ReadResult<std::string> read_pair(const std::string& bytes, bool exact) {
    const auto events = parse_events(bytes);
    Reader in(events);
    std::string out;
    const RecordShape shape{"Pair", exact ? std::span(kPairFields).first(2) : std::span(kPairFields), 2, exact};
    // The field index is ignored and values are appended as they arrive, so a map giving "second"
    // = 2 and then key 0 = 1 yields "2,1", not "1,2".
    auto r = in.record(shape, [&](std::size_t /*field*/) -> ReadResult<void> {
        auto v = in.u32();
        if (!v) return std::unexpected(std::move(v.error()));
        if (!out.empty()) out += ',';
        out += std::to_string(*v);
        return {};
    });
    // Must come before the check for leftovers: a refused record may stop midway with events still
    // unread, and its own error is the one to report.
    if (!r) return std::unexpected(std::move(r.error()));
    // The record's last byte must be the value's last event.
    if (auto after = in.next(); after) return std::unexpected(ReadError(ReadErrorKind::Io, "value left unread"));
    return out;
}

TEST(MsgpackReader, RecordsInBothFormsAndTheirRefusals) {
    struct Case {
        const char* name;
        std::string bytes;
        bool exact;
        std::string expected;  // the fields read, or the refusal
    };
    // Some inputs are chosen to show the order of checks. In the exact array that is too short,
    // the only element is a string, so reading it first would give a type error instead of the
    // length. In the duplicate case the name "first" and the number 0 mean the same field. 1ULL <<
    // 32 is one more than the largest u32, 4294967295.
    const std::vector<Case> cases = {
        {"array", Pack().array(2).uint(1).uint(2).text(), false, "1,2"},
        {"array with the optional field", Pack().array(3).uint(1).uint(2).uint(3).text(), false, "1,2,3"},
        {"array elements past the fields are skipped", Pack().array(4).uint(1).uint(2).uint(3).array(1).uint(9).text(),
         false, "1,2,3"},
        {"array too short", Pack().array(1).uint(1).text(), false, "invalid length 1, expected struct Pair with 2 elements"},
        {"exact: array too long", Pack().array(3).uint(1).uint(2).uint(3).text(), true,
         "invalid length 3, expected struct Pair with 2 elements"},
        {"exact: array too short, refused before its fields", Pack().array(1).str("x").text(), true,
         "invalid length 1, expected struct Pair with 2 elements"},
        {"map by name and number, unknown names skipped",
         Pack().map(3).str("second").uint(2).str("other").map(1).uint(0).uint(0).uint(0).uint(1).text(), false, "2,1"},
        {"map: field number past the required ones", Pack().map(1).uint(2).uint(0).text(), false,
         "invalid value: integer `2`, expected field index 0 <= i < 2"},
        {"map: duplicate", Pack().map(2).str("first").uint(1).uint(0).uint(1).text(), false, "duplicate field `first`"},
        {"map: missing", Pack().map(1).str("first").uint(1).text(), false, "missing field `second`"},
        {"map: key of another type", Pack().map(1).array(0).uint(1).text(), false,
         "invalid type: sequence, expected field identifier"},
        {"neither", Pack().str("a\"b").text(), false, "invalid type: string \"a\\\"b\", expected struct Pair"},
        {"field of the wrong type", Pack().array(2).uint(1).raw({0xca, 0x3f, 0x80, 0, 0}).text(), false,
         "invalid type: floating point `1.0`, expected u32"},
        {"field out of range", Pack().array(2).uint(1).uint(1ULL << 32).text(), false,
         "invalid value: integer `4294967296`, expected u32"},
    };
    for (const Case& c : cases) {
        auto r = read_pair(c.bytes, c.exact);
        EXPECT_EQ(r ? *r : r.error().message(), c.expected) << c.name;
    }
}

TEST(MsgpackReader, BrokenBytesAreRefusedWhereTheReaderMeetsThem) {
    struct Case {
        const char* name;
        std::string bytes;
        ReadErrorKind kind;
        std::string message;
    };
    // 0xdd starts an array with a four-byte count, here about 1.5 billion, with no elements after
    // it. The extension is well-formed MessagePack, yet refused.
    const std::vector<Case> cases = {
        {"cut short", Pack().array(2).uint(1).text(), ReadErrorKind::Io, "failed to fill whole buffer"},
        {"a count the bytes cannot hold", Pack().raw({0xdd, 0x59, 0x59, 0x59, 0x59}).text(), ReadErrorKind::Io,
         "failed to fill whole buffer"},
        {"reserved marker", Pack().array(2).uint(1).raw({0xc1}).text(), ReadErrorKind::MessagePack,
         "type mismatch: reserved marker byte 0xc1"},
        {"extension", Pack().array(2).uint(1).raw({0xd4, 0x01, 0x00}).text(), ReadErrorKind::MessagePack,
         "type mismatch: extension type"},
    };
    for (const Case& c : cases) {
        const auto events = parse_events(c.bytes);
        // Only input that ends too early must count as incomplete; for the other kind nothing is
        // asserted about complete().
        EXPECT_FALSE(complete(events) && c.kind == ReadErrorKind::Io) << c.name;
        Reader in(events);
        // Skipping the outer value passes through its elements, so the reader gets beyond the good
        // 1 to the broken second element.
        auto r = in.skip();
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().kind(), c.kind) << c.name;
        EXPECT_EQ(r.error().message(), c.message) << c.name;
    }
    // Bytes after the first value are not read.
    EXPECT_TRUE(complete(parse_events(Pack().uint(1).raw({0xc1}).text())));
}

TEST(MsgpackReader, FoundValuesAreNamedCarefully) {
    auto named = [](const std::string& bytes) {
        const auto events = parse_events(bytes);
        return describe(events.front());
    };
    // The nearest single-precision value to 0.1. Widened to double and printed in full it would
    // read 0.10000000149011612, so the text must be made at single precision.
    EXPECT_EQ(named(Pack().raw({0xca, 0x3d, 0xcc, 0xcc, 0xcd}).text()), "floating point `0.1`");
    EXPECT_EQ(named(Pack().raw({0xcb, 0x7f, 0xf8, 0, 0, 0, 0, 0, 0}).text()), "floating point `NaN`");
    EXPECT_EQ(named(Pack().raw({0xca, 0xff, 0x80, 0, 0}).text()), "floating point `-inf`");
    // A signed byte: 0xfb is 251, and 251 - 256 = -5.
    EXPECT_EQ(named(Pack().raw({0xd0, 0xfb}).text()), "integer `-5`");
    EXPECT_EQ(named(Pack().str("tab\there").text()), "string \"tab\\there\"");
    EXPECT_EQ(named(Pack().raw({0xc0}).text()), "unit value");
    EXPECT_EQ(named(Pack().raw({0xc3}).text()), "boolean `true`");
    EXPECT_EQ(named(Pack().raw({0xc4, 0x01, 0x00}).text()), "byte array");
}

TEST(MsgpackReader, StringsMustBeUtf8AndIntegersMayUseSignedEncodings) {
    // The events of strings point into the bytes, which must outlive them.
    const std::string bytes =
        Pack().array(4).raw({0xa1, 0xff}).raw({0xc4, 0x02, 0xc3, 0xa9}).raw({0xd0, 0x05}).raw({0xd0, 0xff}).text();
    const auto events = parse_events(bytes);
    Reader in(events);
    // Takes the array header, so that the reads below get the four elements in turn.
    ASSERT_TRUE(in.sequence_length());
    // The refused string still counts as read: the next call gets the second element.
    auto bad = in.string();
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message(), "invalid UTF-8 in a string");
    EXPECT_EQ(in.string().value(), "\xc3\xa9");  // a byte array holding UTF-8 is a string
    EXPECT_EQ(in.u32().value(), 5u);
    // 0xff as a signed byte is -1. It is refused for its value, not its type, since the signed 5
    // before it was accepted.
    auto negative = in.u32();
    ASSERT_FALSE(negative);
    EXPECT_EQ(negative.error().message(), "invalid value: integer `-1`, expected u32");
}

}  // namespace
}  // namespace vokra::common::msgpack
