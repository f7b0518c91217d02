// The HJSON reader against an outside reference: Debian's hjson-go program
// ("hjson-cli") converts the same documents to JSON, and both readings must
// be the same value (or both must refuse the document).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "vokra/common/cli/config.hpp"
#include "vokra/common/cli/hjson.hpp"
#include "vokra/common/text.hpp"
#include "vokra/testing/scratch_dir.hpp"

using namespace vokra::common;
using vokra::common::cli::parse_hjson;

namespace {

constexpr const char* kReference = "/usr/bin/hjson-cli";

// Objects compare without regard to member order (the reference sorts its
// keys) and numbers by value (it writes 1e3 as 1000).
bool same(const json::Value& a, const json::Value& b) {
    if (a.is_number() && b.is_number()) return a.as_double() == b.as_double();
    if (a.type() != b.type()) return false;
    if (a.is_string()) return a.as_string() == b.as_string();
    if (a.is_bool()) return a.as_bool() == b.as_bool();
    if (a.is_array()) {
        if (a.as_array().size() != b.as_array().size()) return false;
        for (std::size_t i = 0; i < a.as_array().size(); ++i)
            if (!same(a.as_array()[i], b.as_array()[i])) return false;
        return true;
    }
    if (a.is_object()) {
        if (a.as_object().size() != b.as_object().size()) return false;
        for (const auto& [key, value] : a.as_object()) {
            const json::Value* other = b.find(key);
            if (other == nullptr || !same(value, *other)) return false;
        }
        return true;
    }
    return true;  // null
}

// The reference's JSON for a file, or nothing when it refuses the file.
std::optional<json::Value> reference_reading(const std::filesystem::path& file) {
    const std::string command = std::string(kReference) + " -c '" + file.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    auto v = json::parse(out);
    if (!v) return std::nullopt;
    return std::move(*v);
}

}  // namespace

TEST(Hjson, ReadsDocumentsAsTheReferenceDoes) {
    if (!std::filesystem::exists(kReference)) GTEST_FAIL() << kReference << " is missing: run scripts/install-deps";
    vokra::testing::ScratchDir dir;
    const char* documents[] = {
        // Comments, quoteless keys and values, optional commas.
        "# settings\n{\n  // bus\n  mqtt: localhost:1883\n  /* tls */ mqtt_tls: false\n  port: 1883,\n}\n",
        // Braces around the root are optional.
        "mqtt: h:1\nvokra-asr: {\n  model: /usr/share/model\n  threshold: 0.5\n}\n",
        // A quoteless value runs to the end of the line; a keyword or number
        // before a comma, bracket or comment is that keyword or number.
        "a: 12 apples\nb: true # yes\nc: null\nd: -0.5e3\ne: 007\nf: trues\ng: [1, 2\n3,]\nh: { x: 1, y: 2 }\n",
        // Quoted keys and strings, both quote marks, escapes.
        "\"with space\": \"tab\\there\"\n'single': 'it\\'s \"x\" \\u00e9'\nempty: \"\"\n",
        // Multi-line strings lose the indentation of their opening mark.
        "text:\n  '''\n  first line\n    indented\n  last line\n  '''\nshort: '''one line'''\n",
        // Quoteless strings keep inner punctuation and lose outer white space.
        "url: http://example/a,b]{c}   \nnote: don't // stop\nlist: [\n  one\n  two, three\n]\n",
        // Nested arrays and objects, duplicate keys keep the last value.
        "k: 1\nk: 2\nnested: [[1, [2]], {a: [ {b: \"c\"} ]}]\n",
        // A lone value at the root.
        "[true, false, null]",
        "\"just a string\"",
        // Not an object (white space in a key): the whole text is one
        // quoteless string.
        "key with space: 1\n",
        "a: [1, 2\n",
        // Documents both readers refuse.
        "{ a: 1\n",
        "{ a: [1, 2\n}",
        ": 1\n",
        "a: \"open\n",
        "a: '''never closed\n",
        "{a: 1} b: 2",
    };
    int index = 0;
    for (const char* text : documents) {
        const auto file = dir / ("doc" + std::to_string(index++) + ".hjson");
        std::ofstream(file) << text;
        SCOPED_TRACE(escape_control(text));
        const auto ours = parse_hjson(text);
        const auto reference = reference_reading(file);
        ASSERT_EQ(ours.has_value(), reference.has_value())
            << (ours ? ours->dump() : ours.error().message());
        if (ours) {
            EXPECT_TRUE(same(*ours, *reference)) << ours->dump() << " vs " << reference->dump();
        }
    }
}

TEST(Hjson, SurrogatePairEscapesAndErrorsThatSayWhere) {
    const auto pair = parse_hjson("'\\ud83c\\udfb5'");
    ASSERT_TRUE(pair) << pair.error().message();
    EXPECT_EQ(pair->as_string(), "\xf0\x9f\x8e\xb5");
    EXPECT_FALSE(parse_hjson("'\\udfb5'"));
    const auto r = parse_hjson("{\na: 1\nkey name: 2\n}");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message().find("line 3 column 4"), std::string::npos) << r.error().message();
    EXPECT_FALSE(parse_hjson("a: \"\xc0\xaf\""));  // not UTF-8
}

TEST(Hjson, EscapesReadAsWrittenAndRefusedWithWhere) {
    struct Case {
        const char* text;
        const char* reading;  // the value as JSON, or the refusal
    } cases[] = {
        {"'\\u00e9\\/\\t'", "\"\xc3\xa9/\\t\""},
        {"\"\\'\"", "\"'\""},
        {"'\\", "an unknown escape in a string at line 1 column 2"},
        {"{\n a: 'x\\zy'\n}", "an unknown escape in a string at line 2 column 7"},
        {"'\\u12'", "a \\u escape needs four hex digits at line 1 column 6"},
        {"'\\u12", "a \\u escape needs four hex digits at line 1 column 6"},
        {"'\\udc00'", "a lone surrogate in a \\u escape at line 1 column 8"},
        {"'\\ud800x'", "a lone surrogate in a \\u escape at line 1 column 8"},
        {"'\\ud800\\u0041'", "a lone surrogate in a \\u escape at line 1 column 14"},
        {"'\\ud800\\u00'", "a \\u escape needs four hex digits at line 1 column 12"},
    };
    for (const Case& c : cases) {
        const auto r = parse_hjson(c.text);
        EXPECT_EQ(r ? r->dump() : r.error().message(), c.reading) << escape_control(c.text);
    }
}

TEST(Hjson, NestingIsBoundedAsInJson) {
    const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    EXPECT_TRUE(parse_hjson(nested(128)));
    const auto deeper = parse_hjson(nested(129));
    ASSERT_FALSE(deeper);
    EXPECT_EQ(deeper.error().message(), "values nested deeper than 128 levels at line 1 column 129");
    // Brackets alone, far deeper than any file: refused, not a stack overflow.
    EXPECT_FALSE(parse_hjson(std::string(100000, '[')));
    std::string objects;
    for (int i = 0; i < 50000; ++i) objects += "{a:";
    EXPECT_FALSE(parse_hjson(objects));
}

TEST(Hjson, ConfigurationFilesInHjsonAreRead) {
    vokra::testing::ScratchDir dir;
    std::ofstream(dir / "conf.hjson") << "# bus\nvokra-common: {\n  mqtt: hj:3\n}\n";
    CLI::App app("test");
    cli::CommandLine cl(app);
    cli::add_shared_options(cl);
    cl.parse({"-c", (dir / "conf.hjson").string()});
    const auto settings = cli::resolve_mqtt_settings(cli::load_configuration(cl.matches(), "vokra-asr"));
    ASSERT_TRUE(settings) << settings.error().display();
    EXPECT_EQ(settings->broker, "hj:3");
}
