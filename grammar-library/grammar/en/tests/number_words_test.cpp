// The number-word table (tests/data/number_words.tsv, written by
// scripts/number-words from an outside number speller): each cardinal and
// ordinal, alone as a sentence, is extracted whole with its value. The table
// is read in slices so that the slices run side by side.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "grammar/en/rules.hpp"
#include "grammar/testing/stash.hpp"
#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/grammar_parser.hpp"
#include "vokra/common/text.hpp"

namespace grammar::en {
namespace {

// The line number is kept for failure messages. It cannot be worked out from the place in the
// list, because malformed lines are skipped.
struct Row {
    std::size_t line;
    bool ordinal;
    std::int64_t value;
    std::string words;
};

// The file is read on the first call only, and later calls in the same process share the rows.
const std::vector<Row>& table() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> out;
        std::ifstream in(std::string(GRAMMAR_EN_TEST_DATA) + "/number_words.tsv");
        // This failure does not stop the reading. The list then stays empty, and the test ends at
        // its own check for that.
        EXPECT_TRUE(in) << "missing number_words.tsv";
        std::string line;
        // The count goes up in the loop header, so it stays right when a bad line is skipped.
        for (std::size_t n = 1; std::getline(in, line); ++n) {
            const auto f = vokra::common::split(line, '\t');
            if (f.size() != 3 || (f[0] != "cardinal" && f[0] != "ordinal")) {
                ADD_FAILURE() << "number_words.tsv line " << n << " is not kind, value, words";
                continue;
            }
            out.push_back({n, f[0] == "ordinal", std::stoll(std::string(f[1])), std::string(f[2])});
        }
        return out;
    }();
    return rows;
}

// Built once, since every row needs the same rules and model. Without them there is no parser to
// return, hence the abort after the failure is recorded.
const GrammarParser& parser() {
    static const GrammarParser p = [] {
        auto rules = build_rules_en_main();
        auto model = load_ranking_model(embedded_ranking_model(Language::EN));
        if (!rules || !model) {
            ADD_FAILURE() << "the English rules or model do not load";
            std::abort();
        }
        return GrammarParser{std::move(*rules), std::move(*model)};
    }();
    return p;
}

// Serves both as the step through the rows and as the number of test instances. The two must agree
// for each row to be read exactly once.
constexpr std::size_t kSlices = 8;

class EnglishNumberWords : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EnglishNumberWords, EachRowIsExtractedWholeWithItsValue) {
    static const TimeContext context =
        *TimeContext::around(*Moment::from_local({2013, 2, 12, 4, 30, 0}, TimeZone::utc()));
    const auto& rows = table();
    ASSERT_FALSE(rows.empty());
    // Slice 3 takes rows 3, 11, 19 and so on, which spreads the table evenly over the slices.
    for (std::size_t i = GetParam(); i < rows.size(); i += kSlices) {
        const Row& r = rows[i];
        // Only the kind of the row is asked for, so an ordinal cannot be answered with a number.
        const OutputKind kinds[] = {r.ordinal ? OutputKind::Ordinal : OutputKind::Number};
        const auto matches = parser().parse(r.words, context, kinds);
        ASSERT_TRUE(matches) << matches.error().display();
        std::string found;
        bool whole = false;
        for (const auto& m : *matches) {
            const std::string value = debug_text(m.value);
            found += " '" + r.words.substr(m.byte_range.start, m.byte_range.size()) + "' = " + value;
            const std::string wanted =
                (r.ordinal ? "Ordinal(" : "Integer(") + std::to_string(r.value) + ")";
            // A match over part of the words does not count, even with the right value. All
            // matches are still gathered above for the failure message.
            if (m.byte_range.start == 0 && m.byte_range.end == r.words.size() && value == wanted) whole = true;
        }
        EXPECT_TRUE(whole) << "number_words.tsv line " << r.line << ": '" << r.words << "' should be "
                           << r.value << "; found" << found;
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, EnglishNumberWords, ::testing::Range<std::size_t>(0, kSlices));

}  // namespace
}  // namespace grammar::en
