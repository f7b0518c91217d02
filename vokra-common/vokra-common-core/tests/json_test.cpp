/*
 * Pins down how JSON is parsed, read into typed values and written, including the exact wording
 * and position of errors. Most tests run a table of inputs through one loop and print the failing
 * input. A small record type stands in for the callers' own types: from_text parses a text and
 * reads it through the type's from_json. The number tests also read the written text back, to show
 * that no precision is lost on the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "vokra/common/json.hpp"

namespace json = vokra::common::json;

namespace {

// A record with a required text, an optional text and a required number, which covers the ways a
// field can be read.
struct Sample {
    std::string site_id;
    std::optional<std::string> session_id;
    std::uint32_t count = 0;

    static json::JsonResult<Sample> from_json(const json::Value& v) {
        // The order of this list matters twice: the numbers passed to required and optional are
        // positions in it, and a record written as an array is matched to it element by element.
        auto r = json::RecordReader::open(v, "Sample", {"siteId", "sessionId", "count"});
        if (!r) return std::unexpected(r.error());
        Sample s;
        // Fields are read in turn and the first failure is returned, so an object that lacks
        // several required fields reports the earliest one read.
        auto site = r->required<std::string>(0);
        if (!site) return std::unexpected(site.error());
        s.site_id = *site;
        // A field that is absent and one that is null both leave session_id empty; neither is an
        // error.
        auto session = r->optional<std::string>(1);
        if (!session) return std::unexpected(session.error());
        s.session_id = *session;
        auto count = r->required<std::uint32_t>(2);
        if (!count) return std::unexpected(count.error());
        s.count = *count;
        return s;
    }
};

}  // namespace

TEST(Json, ReadErrorsCarryTheirTextAndPosition) {
    // Columns count from 1 on the current line. A syntax error points at the offending byte, as in
    // "[1 2]" with column 4, and text that ends too soon points at its last byte, so empty input
    // has column 0. An error about a field's value points at the end of that value: 1.0 fills
    // columns 23 to 25 and is reported at 25. A missing field is noticed at the closing brace.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"{\"siteId\":\"a\"", "EOF while parsing an object at line 1 column 13"},
        {"[1,2", "EOF while parsing a list at line 1 column 4"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"x", "expected value at line 1 column 1"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{} x", "trailing characters at line 1 column 4"},
        {"01", "invalid number at line 1 column 2"},
        {"1e999", "number out of range at line 1 column 5"},
        {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\\q\"", "invalid escape at line 1 column 3"},
        {"\"\\'\"", "invalid escape at line 1 column 3"},
        {"\"\\", "EOF while parsing a string at line 1 column 2"},
        {"\"\\u12g4\"", "invalid escape at line 1 column 6"},
        {"\"\\ug\"", "EOF while parsing a string at line 1 column 5"},
        {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"\\ud800x\"", "unexpected end of hex escape at line 1 column 7"},
        {"\"\\ud800\"", "EOF while parsing a string at line 1 column 8"},
        {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\\ud800\\u00zz\"", "invalid escape at line 1 column 12"},
        {"\"ab\xff\"", "invalid unicode code point at line 1 column 4"},
        {"\"caf\xc3\"", "invalid unicode code point at line 1 column 5"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"\n\n  nul!", "expected ident at line 3 column 6"},
        // Records
        {"{\"siteId\":\"a\",\"count\":1,\"siteId\":\"b\"}", "duplicate field `siteId` at line 1 column 36"},
        {"{\"siteId\":\"a\"}", "missing field `count` at line 1 column 14"},
        {"{\"count\":1}", "missing field `siteId` at line 1 column 11"},
        {"{\"siteId\":5,\"count\":1}", "invalid type: integer `5`, expected a string at line 1 column 11"},
        {"{\"siteId\":\"a\",\"count\":1.0}", "invalid type: floating point `1.0`, expected u32 at line 1 column 25"},
        {"{\"siteId\":\"a\",\"count\":1e2}", "invalid type: floating point `100.0`, expected u32 at line 1 column 25"},
        {"{\"siteId\":\"a\",\"count\":-1}", "invalid value: integer `-1`, expected u32 at line 1 column 24"},
        {"{\"siteId\":\"a\",\"count\":4294967296}",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 32"},
        {"[\"a\",null]", "invalid length 2, expected struct Sample with 3 elements at line 1 column 10"},
        {"[\"a\",null,1,2]", "trailing characters at line 1 column 13"},
        {"\"a\"", "invalid type: string \"a\", expected struct Sample at line 1 column 3"},
        {"null", "invalid type: null, expected struct Sample at line 1 column 4"},
    };
    for (const auto& c : cases) {
        auto r = json::from_text<Sample>(c.text);
        // Stops at the first input that is wrongly accepted, because there is no error to read in
        // that case.
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().message(), c.error) << c.text;
    }
}

TEST(Json, RecordsReadFromObjectOrArray) {
    // The unknown member `other` is skipped with all that is nested in it, the members come in
    // another order than the record lists them, and blanks around the object are allowed.
    auto a = json::from_text<Sample>(R"( {"other":{"x":[1,2]},"count":3,"sessionId":null,"siteId":"kitchen"} )");
    ASSERT_TRUE(a) << a.error().message();
    EXPECT_EQ(a->site_id, "kitchen");
    EXPECT_FALSE(a->session_id);
    EXPECT_EQ(a->count, 3u);
    // Without names the position decides: "kitchen" is field 0, "s1" field 1 and 7 field 2.
    auto b = json::from_text<Sample>(R"(["kitchen","s1",7])");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->session_id, "s1");
}

TEST(Json, RecursionIsLimited) {
    // 127 nested lists have to pass and 129 have to fail; the test leaves open what happens at
    // 128.
    std::string deep(127, '[');
    deep += std::string(127, ']');
    EXPECT_TRUE(json::parse(deep));
    std::string deeper(129, '[');
    deeper += std::string(129, ']');
    auto r = json::parse(deeper);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "recursion limit exceeded");
}

TEST(Json, StringsRoundTripWithEscapes) {
    auto v = json::parse(R"("a\"b\\c\/d\n\u00e9\ud83c\udfb5\u0001")");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->as_string(), "a\"b\\c/d\n\xc3\xa9\xf0\x9f\x8e\xb5\x01");
    // Writing does not restore the escapes that were read: the slash, é and the note come out as
    // they are, while the quote, backslash, newline and control character are escaped again.
    EXPECT_EQ(v->dump(), "\"a\\\"b\\\\c/d\\n\xc3\xa9\xf0\x9f\x8e\xb5\\u0001\"");
    // Half a surrogate pair is no character, whether the second half comes alone or the first is
    // followed by something else.
    EXPECT_FALSE(json::parse(R"("\udc00")"));
    EXPECT_FALSE(json::parse(R"("\ud800x")"));
}

TEST(Json, FloatsAreWrittenShortestWithFraction) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1.0"},         {0.1f, "0.1"},     {-2.5f, "-2.5"},   {0.87f, "0.87"},
        {1e20f, "1e20"},       {1.5e-7f, "1.5e-7"}, {123456.0f, "123456.0"},
        {std::numeric_limits<float>::infinity(), "null"}, {std::nanf(""), "null"},
    };
    for (const auto& c : cases) {
        std::string out;
        json::write_f32(out, c.value);
        EXPECT_EQ(out, c.text);
        // Infinity and NaN are written as null, which holds no number to read back.
        if (std::isfinite(c.value)) {
            auto back = json::from_text<float>(out);
            ASSERT_TRUE(back);
            // Exact equality is intended: the shortest text still has to name this one float and
            // no neighbour.
            EXPECT_EQ(*back, c.value);
        }
    }
}

// A double keeps every digit it was read with: the shortest text that reads
// back as the same double, not the 17 digits that describe its binary value.
TEST(Json, DoublesAreWrittenShortestWithFraction) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so it would expose a detour through float.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold either; the literal itself is
    // already rounded to the even neighbour ending in 992.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1234567.89, "1234567.89"},
        {16777217.0, "16777217.0"},
        {10.99, "10.99"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-4.5, "-4.5"},
        {1e300, "1e300"},
        {2.5e-8, "2.5e-8"},
        {9007199254740993.0, "9007199254740992.0"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
    };
    for (const auto& c : cases) {
        std::string out;
        json::write_f64(out, c.value);
        EXPECT_EQ(out, c.text);
        if (std::isfinite(c.value)) {
            auto back = json::from_text<double>(out);
            ASSERT_TRUE(back) << out;
            EXPECT_EQ(*back, c.value) << out;
        }
    }
}

// A float is read when it rounds to a finite float; beyond that it would be
// infinity, written as null, and the record could not be read back.
TEST(Json, F32ReadsOnlyNumbersThatRoundToAFiniteFloat) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // The two long numbers sit on either side of the limit. Read as a double,
    // 3.4028235677973366e38 is the midpoint between kMax and 2^128, and a tie there rounds to
    // infinity; the one ending in 62 lies below it and rounds down to kMax. Numbers too small for
    // a float are not refused: 1e-50 becomes 0.
    struct Case {
        const char* text;
        std::optional<float> value;  // absent: refused
    } cases[] = {
        {"0.5", 0.5f},
        {"21", 21.0f},
        {"1e-50", 0.0f},
        {"3.4028235e38", kMax},
        {"-3.4028235e38", -kMax},
        {"3.4028235677973362e38", kMax},
        {"3.4028235677973366e38", std::nullopt},
        {"1e39", std::nullopt},
        {"-1e39", std::nullopt},
        {"99999999999999999999999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        auto r = json::from_text<float>(c.text);
        if (c.value) {
            ASSERT_TRUE(r) << c.text << ": " << r.error().message();
            EXPECT_EQ(*r, *c.value) << c.text;
        } else {
            ASSERT_FALSE(r) << c.text << " read as " << *r;
            // Only the fixed parts of the message are compared, since the number between them
            // differs from case to case.
            EXPECT_NE(r.error().message().find("invalid value: floating point `"), std::string::npos)
                << r.error().message();
            EXPECT_NE(r.error().message().find("expected f32 (at most 3.4028235e38 in magnitude)"), std::string::npos)
                << r.error().message();
        }
    }
}

TEST(Json, WriterIsCompactAndOrdered) {
    std::string out;
    json::Writer w(out);
    // Members appear in the order of the calls, and the writer sets the commas and colons itself.
    // An empty optional is written as null and not left out, and key() leaves its value to the
    // next call, here a whole array.
    w.begin_object()
        .member("siteId", "kitchen")
        .member("sessionId", std::optional<std::string>{})
        .member("n", 3)
        .key("list")
        .begin_array()
        .value(1.0f)
        .value(true)
        .begin_object()
        .end_object()
        .end_array()
        .end_object();
    EXPECT_EQ(out, R"({"siteId":"kitchen","sessionId":null,"n":3,"list":[1.0,true,{}]})");
}

TEST(Json, LargeIntegersKeepTheirRange) {
    // The first two are the largest unsigned and the smallest signed 64-bit integer, so neither
    // type alone could hold both. The third is one past the unsigned range and becomes a Float
    // instead of an error.
    auto v = json::parse("[18446744073709551615,-9223372036854775808,18446744073709551616]");
    ASSERT_TRUE(v);
    EXPECT_EQ(json::read<std::uint64_t>(v->as_array()[0]).value(), 18446744073709551615ull);
    EXPECT_EQ(json::read<std::int64_t>(v->as_array()[1]).value(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(v->as_array()[2].type(), json::Value::Type::Float);
}

TEST(Json, UnitVariantsReadFromNameOrSingleKeyObject) {
    static constexpr std::string_view kNames[] = {"Approximate", "Exact"};
    // `index` is the position in kNames. A variant is either its bare name or an object with that
    // name as its single key and null as its value. Names match case exactly, so "exact" is
    // refused, and an object with no key gets the same message as one with two.
    struct Case {
        const char* text;
        std::optional<std::size_t> index;
        const char* error;
    } cases[] = {
        {"\"Exact\"", 1, nullptr},
        {"{\"Approximate\":null}", 0, nullptr},
        {"\"exact\"", std::nullopt, "unknown variant `exact`, expected `Approximate` or `Exact` at line 1 column 7"},
        {"{\"Exact\":true}", std::nullopt, "invalid type: boolean `true`, expected unit variant at line 1 column 13"},
        {"{}", std::nullopt, "invalid value: map, expected map with a single key at line 1 column 2"},
        {"{\"Exact\":null,\"Approximate\":null}", std::nullopt,
         "invalid value: map, expected map with a single key at line 1 column 33"},
        {"1", std::nullopt, "invalid type: integer `1`, expected variant identifier at line 1 column 1"},
    };
    for (const auto& c : cases) {
        auto v = json::parse(c.text);
        // Every text here is well-formed JSON, so a failure at this point is the parser's and not
        // that of the variant reader.
        ASSERT_TRUE(v) << c.text;
        auto r = json::read_unit_variant(*v, kNames);
        if (c.index) {
            ASSERT_TRUE(r) << c.text << ": " << r.error().message();
            EXPECT_EQ(*r, *c.index) << c.text;
        } else {
            ASSERT_FALSE(r) << c.text;
            EXPECT_EQ(r.error().message(), c.error) << c.text;
        }
    }
    static constexpr std::string_view kFields[] = {"start", "end"};
    // text() gives the wording without the line and column that message() shows in the cases
    // above.
    EXPECT_EQ(json::unknown_field(json::Value(), "x", kFields).text(), "unknown field `x`, expected `start` or `end`");
}
