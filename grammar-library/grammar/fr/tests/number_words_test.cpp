// The generated French number-word table (cardinals and ordinals written by
// an outside number-to-words package, see scripts/number-words) read back
// through extraction with the embedded French model: each line's words must
// come out as one number or ordinal of the line's value.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "grammar/fr/rules.hpp"
#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/extraction.hpp"
#include "grammar/parser/training.hpp"

namespace grammar::fr {
namespace {

struct Line {
    bool ordinal = false;
    std::string value;
    std::string words;
};

std::vector<Line> table() {
    std::ifstream in(std::string(GRAMMAR_FR_TEST_DATA) + "/number_words.tsv");
    EXPECT_TRUE(in) << "missing number-word table";
    std::vector<Line> out;
    std::string line;
    while (std::getline(in, line)) {
        const auto a = line.find('\t');
        const auto b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        out.push_back({line.substr(0, a) == "ordinal", line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return out;
}

// Forms the rules do not read, each by a limit the rules keep: the scale
// word "billion" (10^12) is none of the French scale words; "quatre-vingt"
// takes "unième" only after a space or "et"; "un" before "millionième" and
// "milliardième" is no multiplier (the multiplier starts at 2).
bool kept_limit(const Line& l) {
    if (l.words.find("billion") != std::string::npos) return true;
    return l.words == "quatre-vingt-unième" || l.words == "un millionième" || l.words == "un milliardième";
}

TEST(FrenchNumberWords, EveryGeneratedFormIsReadWithItsValue) {
    auto rules = build_rules_fr_main();
    ASSERT_TRUE(rules);
    auto model = load_ranking_model(embedded_ranking_model(Language::FR));
    ASSERT_TRUE(model) << model.error().detail();
    const BuiltinEntityParser parser{GrammarParser{std::move(*rules), std::move(*model)}, std::nullopt,
                                     supported_entity_kinds(Language::FR), Language::FR};
    const auto local = parse_reference("2013-02-12 04:30:00");
    const auto reference = Moment::from_local(*local, TimeZone::utc());
    ASSERT_TRUE(reference);

    const auto lines = table();
    ASSERT_FALSE(lines.empty());
    for (const Line& l : lines) {
        const bool limit = kept_limit(l);
        const std::string wanted = (l.ordinal ? "Ordinal(" : "Integer(") + l.value + ")";
        const auto matches = extract_grammar_matches(parser, l.words, std::nullopt, *reference);
        ASSERT_TRUE(matches) << l.words;
        std::vector<std::string> reported;
        bool found = false;
        for (const auto& m : *matches) {
            const std::string span = l.words.substr(m.byte_range.start, m.byte_range.size());
            const std::string value = debug_text(m.value);
            if (span == l.words && value == wanted) found = true;
            reported.push_back(span + " = " + value);
        }
        if (limit) {
            EXPECT_FALSE(found) << "'" << l.words << "' is read now: drop it from the kept limits";
        } else {
            EXPECT_TRUE(found) << "'" << l.words << "' should be " << wanted
                               << "; reported: " << ::testing::PrintToString(reported);
        }
    }
}

}  // namespace
}  // namespace grammar::fr
