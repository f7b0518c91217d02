// Matching texts against a parser, through the library and through the
// command-line tool, and the failures of a parser whose tables disagree.
#include <cstdio>
#include <functional>
#include <thread>
#include <sys/wait.h>

#include "gazetteer_support.hpp"
#include "vokra/common/json.hpp"

using namespace gazetteer_test;

namespace {

// One row drives both the library test and the tool test. The values go through make_parser, which
// resolves each raw value to itself plus "!", so "jazz" is expected back as "jazz!".
struct Example {
    const char* what;
    std::vector<std::string> values;  // raw values, ranked in list order
    std::vector<std::string> stop_words;
    float threshold;
    std::string text;
    // Compared as a whole list, so order and count matter too. The end is exclusive and both
    // offsets count characters: in "à  café..." the two-byte "à" is one character, so the match
    // starts at 3.
    std::vector<std::string> matches;  // "resolved@start-end:raw"
};

// Row positions matter: the tool test names its folders by them and later opens "parser6", the "an
// unknown word between" row. Add new rows after that one, or adjust the name there.
const std::vector<Example>& examples() {
    // The thresholds sit on either side of a share of found tokens. "rolling stones" has two of
    // the three tokens of "the rolling stones", about 0.67, so it passes 0.5 and fails 0.7. "new"
    // alone has one of two: it passes at exactly 0.5, so the limit is inclusive, and fails at 0.6.
    static const std::vector<Example> all = {
        {"empty text", {"new york"}, {}, 0.5f, "", {}},
        {"white space only", {"new york"}, {}, 0.5f, " \t ", {}},
        {"unknown tokens", {"new york"}, {}, 0.5f, "los angeles", {}},
        {"a stop word missing, low threshold", {"the rolling stones"}, {"the"}, 0.5f, "rolling stones",
         {"the rolling stones!@0-14:rolling stones"}},
        {"a stop word missing, high threshold", {"the rolling stones"}, {"the"}, 0.7f, "rolling stones", {}},
        {"the stop word taken in", {"the rolling stones"}, {"the"}, 0.7f, "the rolling stones",
         {"the rolling stones!@0-18:the rolling stones"}},
        {"an unknown word between", {"new york"}, {}, 0.5f, "new big york",
         {"new york!@0-3:new", "new york!@8-12:york"}},
        {"an unknown word between, high threshold", {"new york"}, {}, 0.6f, "new big york", {}},
        {"order matters", {"new york"}, {}, 0.5f, "york new", {"new york!@0-4:york", "new york!@5-8:new"}},
        {"order matters, high threshold", {"new york"}, {}, 0.6f, "york new", {}},
        {"overlap: the lower rank wins", {"new york", "york city"}, {}, 0.5f, "new york city",
         {"new york!@0-8:new york", "york city!@9-13:city"}},
        {"overlap: the cut loser falls below the threshold", {"new york", "york city"}, {}, 0.6f, "new york city",
         {"new york!@0-8:new york"}},
        {"overlap: ranks swapped", {"york city", "new york"}, {}, 0.5f, "new york city",
         {"new york!@0-3:new", "york city!@4-13:york city"}},
        {"overlap: more tokens win over rank", {"york", "new york"}, {}, 0.5f, "new york",
         {"new york!@0-8:new york"}},
        {"overlap: the shorter value wins", {"new york city", "new york"}, {}, 0.5f, "new york",
         {"new york!@0-8:new york"}},
        {"an edge case in full", {"the who"}, {"the", "who"}, 0.5f, "the who", {"the who!@0-7:the who"}},
        {"an edge case in part", {"the who"}, {"the", "who"}, 0.1f, "who", {}},
        {"a value twice", {"jazz"}, {}, 0.5f, "jazz and more jazz", {"jazz!@0-4:jazz", "jazz!@14-18:jazz"}},
        {"look back takes one stop word", {"the beatles"}, {"the"}, 0.5f, "the the beatles",
         {"the beatles!@4-15:the beatles"}},
        {"a stop word restarts the match", {"the beatles"}, {"the"}, 0.5f, "beatles the",
         {"the beatles!@0-7:beatles", "the beatles!@8-11:the"}},
        {"a stop word alone", {"the beatles"}, {"the"}, 0.5f, "the", {}},
        {"threshold above one", {"new york"}, {}, 1.1f, "new york", {}},
        {"threshold zero", {"new york"}, {}, 0.0f, "york", {"new york!@0-4:york"}},
        {"a repeated token", {"new new york"}, {}, 0.5f, "new new york", {"new new york!@0-12:new new york"}},
        {"no case folding", {"new york"}, {}, 0.5f, "New York", {}},
        {"characters, not bytes", {"café del mar"}, {}, 0.5f, "à  café\u00A0del mar",
         {"café del mar!@3-15:café\u00A0del mar"}},
        {"a malformed byte counts as a character", {"new york"}, {}, 0.5f, "\xFF\xC3 new york",
         {"new york!@3-11:new york"}},
        {"two values, several matches", {"the rolling stones", "new york"}, {"the"}, 0.5f,
         "play the rolling stones live in new york",
         {"the rolling stones!@5-23:the rolling stones", "new york!@32-40:new york"}},
    };
    return all;
}

// Gives the same text form as Example::matches; the tool test builds that form again from JSON, so
// one expectation serves both paths.
std::string describe(const gz::ParsedValue& v) {
    return fmt::format("{}@{}-{}:{}", v.resolved_value, v.range.start, v.range.end, v.raw_value);
}

// Leaves n_stop_words at 0, so the stop words are just those the row names, not the most frequent
// tokens of its values.
gz::Parser parser_of(const Example& e) { return make_parser(e.values, e.threshold, e.stop_words); }

// Nothing is special to the shell inside single quotes except the quote itself, which is written
// by closing, escaping and reopening: it's becomes 'it'\''s'. An empty text becomes '', which
// still reaches the tool as an argument.
std::string shell_quote(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

struct ToolRun {
    // Stays -1 when the pipe cannot be opened, which no exit code can equal.
    int status = -1;
    std::string out;
};

// The arguments are pasted into a shell command as they are, so the caller quotes whatever may
// hold spaces or special characters.
ToolRun run_tool(const std::string& arguments) {
    ToolRun run;
    // popen with "r" captures standard output only; the redirection brings the error messages into
    // the same text.
    std::string command = std::string(GAZETTEER_PARSE_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
    // Comes after reading to the end of the output: pclose waits for the child, and a child
    // blocked on a full pipe would never finish.
    int status = ::pclose(pipe);
    // pclose returns a wait status, not an exit code; the macros extract the code, and an end by
    // signal is reported as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(Matching, FindsTheExpectedValues) {
    for (const auto& e : examples()) {
        gz::Parser parser = parser_of(e);
        auto found = parser.run(e.text);
        // The streamed message is evaluated only when the assertion fails, so error() is not
        // called on a successful result.
        ASSERT_TRUE(found.has_value()) << e.what << ": " << found.error().display();
        std::vector<std::string> got;
        for (const auto& v : *found) got.push_back(describe(v));
        EXPECT_EQ(got, e.matches) << e.what;
    }
}

// Both threads call run on the same parser object, with a separate output vector each, so the
// parser is the only thing they share.
TEST(Matching, RunsOfOneParserMayOverlapInTime) {
    gz::Parser parser = make_parser({"new york", "york city", "the beatles"}, 0.5f, {"the"});
    std::vector<std::vector<gz::ParsedValue>> a, b;
    auto work = [&](std::vector<std::vector<gz::ParsedValue>>& out) {
        for (int i = 0; i < 200; ++i) out.push_back(*parser.run("the beatles in new york city"));
    };
    // std::thread copies its arguments; std::ref is what lets each thread fill the caller's
    // vector.
    std::thread t1(work, std::ref(a)), t2(work, std::ref(b));
    // Both joins come before the vectors are read, and before parser and work, which the threads
    // use by reference, go out of scope.
    t1.join();
    t2.join();
    EXPECT_EQ(a, b);
    // "the beatles", "new york" and "city": "new york" has the lower rank and keeps "york", and
    // "york city" survives with one token of two at threshold 0.5.
    EXPECT_EQ(a.front().size(), 3u);
}

// Each case starts from an intact parser for "new york", where "new" is token 0, "york" is token 1
// and the value has index 0, then breaks one link between the tables. The expected message names
// the index that could not be found.
TEST(Matching, AParserWhoseTablesDisagreeFailsWithTheLookupThatFailed) {
    struct Case {
        const char* what;
        std::function<void(gz::Parser&)> damage;
        std::string text;
        std::string error;
    };
    // The first four fail while tokens are being matched. The last gets through that stage,
    // because the resolved text is looked up only when filtering, hence its different prefix.
    const std::vector<Case> cases = {
        {"token without resolved set", [](gz::Parser& p) { p.token_to_resolved_values.erase(0); }, "new york",
         "Error when finding possible matches -> caused by: Cannot find token index 0 in `token_to_resolved_values`"},
        {"value without tokens entry", [](gz::Parser& p) { p.resolved_value_to_tokens.erase(0); }, "new",
         "Error when finding possible matches -> caused by: Cannot find resolved value index 0 in "
         "`resolved_value_to_tokens`"},
        {"token missing from the value's list",
         [](gz::Parser& p) { p.resolved_value_to_tokens[0].tokens = {7, 1, 9}; }, "new",
         "Error when finding possible matches -> caused by: Missing token 0 from list [7, 1, 9]"},
        {"token missing at a restart",
         [](gz::Parser& p) { p.resolved_value_to_tokens[0].tokens = {0, 1}; p.token_to_resolved_values[2].insert(0); },
         "new big york york",
         "Error when finding possible matches -> caused by: Missing token 2 from list [0, 1]"},
        {"value missing from the resolved table",
         [](gz::Parser& p) { p.resolved_symbol_table.index_to_resolved.erase(0); }, "new york",
         "Error when filtering possible matches -> caused by: Missing key for resolved value 0"},
    };
    for (const auto& c : cases) {
        gz::Parser parser = make_parser({"new york"}, 0.5f);
        // Compared as std::string, since == on two char pointers would compare addresses. This
        // case needs both this remapping and the set that its damage step creates for token 2:
        // without the set, the lookup would stop earlier with the first case's error.
        if (std::string(c.what) == "token missing at a restart") {
            // "york" also names token 2, which the value does not list.
            parser.tokens_symbol_table.string_to_index["york"] = 2;
        }
        c.damage(parser);
        auto found = parser.run(c.text);
        ASSERT_FALSE(found.has_value()) << c.what;
        EXPECT_EQ(found.error().display(), c.error) << c.what;
        // Failures of both stages, finding and filtering, carry the same kind.
        EXPECT_EQ(found.error().kind(), gz::ParserErrorKind::Match);
    }
}

TEST(MatchingTool, PrintsTheMatchesOfASentenceAsJson) {
    TempDir dir;
    int n = 0;
    for (const auto& e : examples()) {
        // A folder of its own for each row, so that no dump meets the files of another.
        auto folder = dir / fmt::format("parser{}", n++);
        ASSERT_TRUE(parser_of(e).dump(folder));
        ToolRun run = run_tool(shell_quote(folder.string()) + " " + shell_quote(e.text));
        // A row without matches also exits with 0; the tool then prints an empty array.
        ASSERT_EQ(run.status, 0) << e.what << ": " << run.out;
        auto printed = vokra::common::json::parse(run.out);
        ASSERT_TRUE(printed.has_value()) << e.what << ": " << run.out;
        std::vector<std::string> got;
        for (const auto& m : printed->as_array()) {
            // The offsets are read as doubles, so a whole number has to print without a fraction,
            // 3 and not 3.0, to equal the expected text.
            got.push_back(fmt::format("{}@{}-{}:{}", m.find("resolved_value")->as_string(),
                                      m.find("range")->find("start")->as_double(),
                                      m.find("range")->find("end")->as_double(), m.find("raw_value")->as_string()));
        }
        EXPECT_EQ(got, e.matches) << e.what;
    }
    // Several words are joined with single spaces.
    ToolRun joined = run_tool(shell_quote((dir / "parser6").string()) + " new big york");
    // Compares the exact output, so key order, the absence of spaces and the final newline are
    // fixed here, which the parsed comparison above does not check.
    EXPECT_EQ(joined.out, "[{\"resolved_value\":\"new york!\",\"range\":{\"start\":0,\"end\":3},\"raw_value\":\"new\"},"
                          "{\"resolved_value\":\"new york!\",\"range\":{\"start\":8,\"end\":12},\"raw_value\":\"york\"}]\n");
}

TEST(MatchingTool, ReportsALoadFailureWithItsCauses) {
    TempDir dir;
    ToolRun run = run_tool(shell_quote((dir / "absent").string()) + " new york");
    EXPECT_EQ(run.status, 1);
    // rfind with position 0 can match only at the start, so this is a prefix test: whatever
    // follows the first cause is left open.
    EXPECT_EQ(run.out.rfind("error: Error when opening the metadata file -> caused by: No such file or directory", 0), 0u)
        << run.out;
}
