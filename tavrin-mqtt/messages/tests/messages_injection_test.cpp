// Injection request and status records.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "messages_support.hpp"
#include "tavrin/messages/injection.hpp"
#include "vokra/testing/scratch_dir.hpp"

using namespace tavrin;
using namespace std::chrono;
using messages_test::accept;
using messages_test::expect_refusals;
using messages_test::refusal;
using messages_test::Refusal;

namespace {

UtcDateTime at(int y, unsigned mo, unsigned d, nanoseconds time) {
    return UtcDateTime{sys_days(year(y) / month(mo) / day(d)), time};
}

// A request whose only operation adds `values` to the entity "e".
std::string request_with_values(std::string_view values) {
    return std::string(R"({"operations":[["add",{"e":)") + std::string(values) + "}]]}";
}

}  // namespace

TEST(MessagesInjection, RequestWriterGivesTheCompactForm) {
    InjectionRequestMessage empty;
    EXPECT_EQ(serialize_injection_request(empty), R"({"operations":[],"lexicon":{},"crossLanguage":null,"id":null})");

    InjectionRequestMessage r;
    r.operations.push_back({InjectionKind::Add, {{"city", {{"paris", 1}, {"new york", 3}}}}});
    r.operations.push_back({InjectionKind::AddFromVanilla, {}});
    r.lexicon = {{"paris", {"p a r i", "p a r i s"}}};
    r.cross_language = "en";
    r.id = "req-1";
    EXPECT_EQ(serialize_injection_request(r),
              R"({"operations":[["add",{"city":[["paris",1],["new york",3]]}],["addFromVanilla",{}]],"lexicon":{"paris":["p a r i","p a r i s"]},"crossLanguage":"en","id":"req-1"})");
}

TEST(MessagesInjection, RequestReaderAcceptsEveryInputForm) {
    EXPECT_EQ(accept<InjectionRequestMessage>(R"({"operations":[]})"), InjectionRequestMessage{});
    EXPECT_EQ(accept<InjectionRequestMessage>(R"([[],{},null,null])"), InjectionRequestMessage{});

    auto r = accept<InjectionRequestMessage>(
        R"({"x":{"y":[1]},"id":"i","operations":[[{"addFromVanilla":null},{"e":["first",["second",3],["max",4294967295]],"e2":[],"e2":["last"]}]],"lexicon":{"w":["a b"]},"crossLanguage":"de_DE-1"})");
    ASSERT_EQ(r.operations.size(), 1u);
    EXPECT_EQ(r.operations[0].kind, InjectionKind::AddFromVanilla);
    EXPECT_EQ(r.operations[0].values.at("e"),
              (std::vector<EntityValue>{{"first", 1}, {"second", 3}, {"max", 4294967295u}}));
    EXPECT_EQ(r.operations[0].values.at("e2"), (std::vector<EntityValue>{{"last", 1}}));  // the last one wins
    EXPECT_EQ(r.lexicon.at("w"), (std::vector<std::string>{"a b"}));
    EXPECT_EQ(r.cross_language, "de_DE-1");
    EXPECT_EQ(r.id, "i");
    // Written again, plain strings become pairs, and the record reads back equal.
    EXPECT_NE(serialize_injection_request(r).find(R"(["first",1])"), std::string::npos);
    EXPECT_EQ(accept<InjectionRequestMessage>(serialize_injection_request(r)), r);
}

TEST(MessagesInjection, RequestFileFromDiskRoundTrips) {
    InjectionRequestMessage r;
    r.operations.push_back({InjectionKind::Add, {{"city", {{"paris", 1}, {"köln", 2}}}, {"room", {{"attic", 7}}}}});
    r.lexicon = {{"köln", {"k 2 l n"}}, {"attic", {"a t i k", "a t I k"}}};
    r.id = "from-file";
    const vokra::testing::ScratchDir scratch;
    const auto path = scratch / "request.json";
    {
        std::ofstream out(path);
        out << "\n  " << serialize_injection_request(r) << "\n";
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto read = deserialize_injection_request(text.str());
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(*read, r);
}

TEST(MessagesInjection, RequestRefusals) {
    static const Refusal refused[] = {
        {R"({})", "missing field `operations`"},
        {R"({"operations":[],"lexicon":null})", "invalid type: null, expected a map"},
        {R"({"operations":[],"operations":[]})", "duplicate field `operations`"},
        {R"({"operations":{}})", "invalid type: map, expected a sequence"},
        {R"({"operations":[["add"]]})", "invalid length 1, expected a tuple of size 2"},
        {R"({"operations":[[]]})", "invalid length 0, expected a tuple of size 2"},
        {R"({"operations":[["add",{},1]]})", "invalid length 3, expected a tuple of size 2"},
        {R"({"operations":["add"]})", "invalid type: string \"add\", expected a tuple of size 2"},
        {R"({"operations":[["Add",{}]]})", "unknown variant `Add`, expected `add` or `addFromVanilla`"},
        {R"({"operations":[[1,{}]]})", "invalid type: integer `1`, expected variant identifier"},
        {R"({"operations":[["add",[]]]})", "invalid type: sequence, expected a map"},
        {R"({"operations":[["add",{"e":"v"}]]})", "invalid type: string \"v\", expected a sequence"},
        {R"({"operations":[],"lexicon":{"w":"a"}})", "invalid type: string \"a\", expected a sequence"},
        {R"({"operations":[],"lexicon":{"w":[1]}})", "invalid type: integer `1`, expected a string"},
        {R"({"operations":[],"crossLanguage":1})", "invalid type: integer `1`, expected a string"},
        {R"({"operations":[],"id":[]})", "invalid type: sequence, expected a string"},
        {R"([])", "invalid length 0, expected struct InjectionRequestMessage with 4 elements"},
        {R"([[]])", "invalid length 2, expected struct InjectionRequestMessage with 4 elements"},
        {R"([[],{}])", "invalid length 2, expected struct InjectionRequestMessage with 4 elements"},
        {R"([[],{},null])", "invalid length 3, expected struct InjectionRequestMessage with 4 elements"},
        {R"([[],{},null,null,null])", "trailing characters"},
        {R"("x")", "invalid type: string \"x\", expected struct InjectionRequestMessage"},
    };
    expect_refusals<InjectionRequestMessage>(refused);
}

// Entity values are a string, or a pair of a string and a count that fits 32
// bits. Any other value keeps the reader's fixed refusal, and its cause says
// which entity's value it is, what its values look like and what this one is.
TEST(MessagesInjection, EntityValueRefusalsNameTheEntityAndTheFormsItTakes) {
    constexpr std::string_view kNoVariant = "data did not match any variant of untagged enum DeEntityValue";
    const auto cause = [](std::string_view entity, std::string_view found) {
        return "each value of the entity \"" + std::string(entity) +
               "\" is a string, or a pair of a string and a count from 0 to 4294967295 written as a whole number, "
               "such as [\"kitchen\", 2]; this one is " +
               std::string(found);
    };
    const struct {
        std::string payload;
        std::string cause;
    } cases[] = {
        {request_with_values(R"([["a","2"]])"), cause("e", "a pair whose count is string \"2\"")},
        {request_with_values(R"([["a",3.0]])"), cause("e", "a pair whose count is floating point `3.0`")},
        {request_with_values(R"([["a",-1]])"), cause("e", "a pair whose count is integer `-1`")},
        {request_with_values(R"([["a",4294967296]])"), cause("e", "a pair whose count is integer `4294967296`")},
        {request_with_values(R"([["a",null]])"), cause("e", "a pair whose count is null")},
        {request_with_values(R"([[1,2]])"), cause("e", "a pair whose value is integer `1`")},
        {request_with_values(R"([[["a"],2]])"), cause("e", "a pair whose value is sequence")},
        {request_with_values(R"([["a"]])"), cause("e", "a sequence of 1 value")},
        {request_with_values(R"([["a",1,2]])"), cause("e", "a sequence of 3 values")},
        {request_with_values(R"([[]])"), cause("e", "a sequence of 0 values")},
        {request_with_values(R"([3])"), cause("e", "integer `3`")},
        {request_with_values(R"([null])"), cause("e", "null")},
        {request_with_values(R"([true])"), cause("e", "boolean `true`")},
        {request_with_values(R"([{"kitchen":2}])"), cause("e", "a map")},
        // The entity whose value is refused, among others that read.
        {R"({"operations":[["add",{"city":["paris"],"room":["hall",["wine cellar","2"]]}]]})",
         cause("room", "a pair whose count is string \"2\"")},
        // Outside text is shown escaped and cut to its first characters.
        {R"({"operations":[["add",{"r\noom":[["x","two\tthree"]]}]]})",
         cause("r\\noom", "a pair whose count is string \"two\\tthree\"")},
        {R"({"operations":[["add",{")" + std::string(100, 'n') + R"(":[7]}]]})",
         cause(std::string(40, 'n') + "...", "integer `7`")},
        {request_with_values(R"([["a",")" + std::string(100, 'x') + R"("]])"),
         cause("e", "a pair whose count is string \"" + std::string(40, 'x') + "...\"")},
    };
    for (const auto& c : cases) {
        auto read = deserialize_injection_request(c.payload);
        ASSERT_FALSE(read) << c.payload;
        EXPECT_EQ(read.error().text(), kNoVariant) << c.payload;
        ASSERT_NE(read.error().cause(), nullptr) << c.payload;
        EXPECT_EQ(read.error().cause()->message(), c.cause) << c.payload;
    }
    // The whole chain as the inject command shows it: the position of the
    // value, then the line that says what it should be.
    auto read = deserialize_injection_request(R"({"operations":[["add",{"room":[["wine cellar","2"]]}]]})");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().display(),
              std::string(kNoVariant) + " at line 1 column 50 -> caused by: " +
                  cause("room", "a pair whose count is string \"2\""));
}

// The request is outside input whose language code reaches file paths and
// whose values end up one per line in files: both are checked when read.
TEST(MessagesInjection, RequestRefusesUnsafeLanguageCodesAndMultiLineValues) {
    constexpr std::string_view kCode =
        "expected a bare language code (ASCII letters, digits, \"-\" and \"_\")";
    struct Case {
        std::string text;
        std::string_view error;
    } cases[] = {
        {R"({"operations":[],"crossLanguage":"../../etc"})",
         "invalid value: string \"../../etc\", expected a bare language code (ASCII letters, digits, \"-\" and \"_\")"},
        {R"({"operations":[],"crossLanguage":"en/us"})", kCode},
        {R"({"operations":[],"crossLanguage":""})", kCode},
        {R"({"operations":[],"crossLanguage":"en us"})", kCode},
        {R"([[],{},"fr\n",null])", kCode},
        {request_with_values(R"(["two\nlines"])"),
         "invalid value: string \"two\\nlines\", expected an entity value without line breaks or other control "
         "characters"},
        {request_with_values(R"([["cr\r",2]])"), "an entity value without line breaks or other control characters"},
        {request_with_values(R"(["tab\tin"])"), "an entity value without line breaks or other control characters"},
        {request_with_values(R"(["nul\u0000"])"), "an entity value without line breaks or other control characters"},
        {request_with_values("[\"next\xC2\x85line\"]"), "an entity value without line breaks or other control characters"},
        {request_with_values(R"(["sep\u2028line"])"), "an entity value without line breaks or other control characters"},
        {R"({"operations":[],"lexicon":{"w":["a\nb"]}})",
         "a pronunciation without line breaks or other control characters"},
        {R"({"operations":[],"lexicon":{"w\n":["a"]}})", "a word without line breaks or other control characters"},
    };
    for (const auto& c : cases) {
        auto error = refusal<InjectionRequestMessage>(c.text);
        EXPECT_TRUE(error.ends_with(c.error)) << c.text << " -> " << error;
    }
    // Ordinary codes and values, non-ASCII letters included, are untouched.
    auto ok = accept<InjectionRequestMessage>(
        R"({"operations":[["add",{"e":["São Paulo","東京"]}]],"lexicon":{"東京":["t o o k j o o"]},"crossLanguage":"pt_BR"})");
    EXPECT_EQ(ok.cross_language, "pt_BR");
}

TEST(MessagesInjection, StatusDatesFormatAsTheShortestFraction) {
    struct Case {
        UtcDateTime time;
        std::string_view text;
    } cases[] = {
        {at(2019, 5, 3, 14h + 5min + 9s + 120ms), "2019-05-03T14:05:09.120Z"},
        {at(2019, 5, 3, 14h + 5min + 9s), "2019-05-03T14:05:09Z"},
        {at(2019, 5, 3, 9s + 1us), "2019-05-03T00:00:09.000001Z"},
        {at(2019, 5, 3, 9s + 1ns), "2019-05-03T00:00:09.000000001Z"},
        {at(2019, 5, 3, 23h + 59min + 59s + 999999999ns), "2019-05-03T23:59:59.999999999Z"},
        {at(5, 1, 2, 0s), "0005-01-02T00:00:00Z"},
        {at(12345, 1, 2, 0s), "+12345-01-02T00:00:00Z"},
        {at(-1, 1, 2, 0s), "-0001-01-02T00:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_utc_date_time(c.time), c.text);
        auto parsed = parse_date_time(c.text);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
        EXPECT_EQ(*parsed, c.time) << c.text;
    }
}

TEST(MessagesInjection, StatusReadsDatesWithOffsetsIntoUtc) {
    EXPECT_EQ(serialize_injection_status({}), R"({"lastInjectionDate":null})");
    EXPECT_EQ(accept<InjectionStatusMessage>("{}"), InjectionStatusMessage{});
    EXPECT_EQ(accept<InjectionStatusMessage>("[null]"), InjectionStatusMessage{});

    auto status = deserialize_injection_status(R"({"lastInjectionDate":"2019-05-03T14:05:09.5+00:00"})");
    ASSERT_TRUE(status);
    EXPECT_EQ(serialize_injection_status(*status), R"({"lastInjectionDate":"2019-05-03T14:05:09.500Z"})");

    struct Case {
        std::string_view text;
        UtcDateTime utc;
    } cases[] = {
        {"2019-05-03T16:05:09+02:00", at(2019, 5, 3, 14h + 5min + 9s)},
        {"2019-05-03T01:00:00+02:00", at(2019, 5, 2, 23h)},
        {"2019-12-31T23:30:00-01:00", at(2020, 1, 1, 30min)},
        {" 2019 - 05 - 03 T 14 : 05 : 09.25 Z ", at(2019, 5, 3, 14h + 5min + 9s + 250ms)},
        {"2019-05-03T14:05:09.1234567891Z", at(2019, 5, 3, 14h + 5min + 9s + 123456789ns)},
        {"2019-05-03T14:05:09+0130", at(2019, 5, 3, 12h + 35min + 9s)},
    };
    for (const auto& c : cases) {
        auto parsed = parse_date_time(c.text);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
        EXPECT_EQ(*parsed, c.utc) << c.text;
    }

    static const Refusal refused[] = {
        {R"({"lastInjectionDate":1556892309})",
         "invalid type: integer `1556892309`, expected a formatted date and time string or a unix timestamp"},
        {R"({"lastInjectionDate":"2019-05-03"})", "premature end of input"},
        {R"({"lastInjectionDate":"2019-05-03T14:05:09"})", "premature end of input"},
        {R"({"lastInjectionDate":"2019-05-03T14:05:09Z trailing"})", "trailing input"},
        {R"({"lastInjectionDate":"2019-05-03T14:05:09 .5Z"})", "input contains invalid characters"},
        {R"({"lastInjectionDate":"2019/05/03T14:05:09Z"})", "input contains invalid characters"},
        {R"({"lastInjectionDate":"2019-13-03T14:05:09Z"})", "input is out of range"},
        {R"({"lastInjectionDate":"2019-02-30T14:05:09Z"})", "input is out of range"},
        {R"({"lastInjectionDate":"2019-05-03T24:05:09Z"})", "input is out of range"},
        {R"({"lastInjectionDate":null,"lastInjectionDate":null})", "duplicate field `lastInjectionDate`"},
        {R"([])", "invalid length 0, expected struct InjectionStatusMessage with 1 element"},
        {R"([null,null])", "trailing characters"},
        {R"("2019")", "invalid type: string \"2019\", expected struct InjectionStatusMessage"},
    };
    expect_refusals<InjectionStatusMessage>(refused);
}
