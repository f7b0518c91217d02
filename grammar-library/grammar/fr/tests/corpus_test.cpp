// The French corpus, the training corpus of the French ranking model, at
// two levels: the parse of each sentence at its reference moment holds the
// expected value over the expected span, and the parser with the embedded
// French model reports that value when asked for the expected kind.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

#include "fr_fixture.hpp"
#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/grammar_parser.hpp"
#include "grammar/parser/training.hpp"

namespace grammar::fr {
namespace {

Corpus load(const std::string& name) {
    std::ifstream in(std::string(GRAMMAR_FR_TEST_DATA) + "/" + name);
    EXPECT_TRUE(in) << "missing " << name;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = read_corpus(text, Language::FR);
    if (!read) {
        ADD_FAILURE() << read.error().display();
        return Corpus{};
    }
    return std::move(*read);
}

// The part the embedded model is trained on.
const Corpus& corpus() {
    static const Corpus c = load("fr_corpus.tsv");
    return c;
}

// The part the model never sees.
const Corpus& held_back() {
    static const Corpus c = load("fr_heldback.tsv");
    return c;
}

std::optional<TimeContext> context_of(const CorpusExample& e) {
    auto zone = e.zone == "UTC" ? vokra::common::Result<TimeZone>(TimeZone::utc()) : TimeZone::locate(e.zone);
    if (!zone) return std::nullopt;
    auto m = Moment::from_local(e.reference, *zone);
    if (!m) return std::nullopt;
    return TimeContext::around(*m);
}

std::string where(const CorpusExample& e) {
    return "corpus line " + std::to_string(e.line) + " (" + e.family + "): '" + e.sentence + "' should hold " +
           e.value + " over '" + e.span + "'";
}

TEST(FrenchCorpus, EveryFamilyLeavesItsValueInTheStash) {
    std::map<std::string, int> per_family;
    std::vector<CorpusExample> all = corpus().examples;
    all.insert(all.end(), held_back().examples.begin(), held_back().examples.end());
    for (const auto& e : all) {
        const auto context = context_of(e);
        ASSERT_TRUE(context) << "corpus line " << e.line << ": bad reference or zone";
        const auto p = testing::parse(e.sentence);
        std::vector<std::string> seen;
        bool found = false;
        for (const auto& v : p.stash.values()) {
            if (v.value.kind() != dimension_kind(e.kind)) continue;
            if (p.original_text(*v.root_node) != e.span) continue;
            const std::string resolved = debug_text(resolve_value(v.value, *context));
            if (resolved == e.value) found = true;
            seen.push_back(resolved);
        }
        EXPECT_TRUE(found) << where(e) << "; values there: " << ::testing::PrintToString(seen);
        ++per_family[e.family];
    }
    for (const char* family : {"number", "ordinal", "money", "temperature", "percentage", "duration", "time"}) {
        EXPECT_GT(per_family[family], 0) << family;
    }
}

GrammarParser embedded_parser() {
    auto rules = build_rules_fr_main();
    EXPECT_TRUE(rules);
    auto model = load_ranking_model(embedded_ranking_model(Language::FR));
    EXPECT_TRUE(model) << model.error().detail();
    return GrammarParser{std::move(*rules), std::move(*model)};
}

// Whether the parser, asked for the example's kind, reports its value over
// its span; `reported` lists what it reported.
bool reports_expected(const GrammarParser& parser, const CorpusExample& e, std::vector<std::string>& reported) {
    const auto context = context_of(e);
    EXPECT_TRUE(context);
    if (!context) return false;
    const OutputKind kinds[] = {e.kind};
    const auto matches = parser.parse(e.sentence, *context, kinds);
    EXPECT_TRUE(matches) << matches.error().display();
    if (!matches) return false;
    bool found = false;
    for (const auto& m : *matches) {
        const std::string span(e.sentence.substr(m.byte_range.start, m.byte_range.size()));
        const std::string value = debug_text(m.value);
        if (span == e.span && value == e.value) found = true;
        reported.push_back(span + " = " + value);
    }
    return found;
}

TEST(FrenchCorpus, ExtractionWithTheEmbeddedModelReportsTheExpectedValue) {
    const GrammarParser parser = embedded_parser();
    for (const auto& e : corpus().examples) {
        std::vector<std::string> reported;
        EXPECT_TRUE(reports_expected(parser, e, reported))
            << where(e) << "; reported: " << ::testing::PrintToString(reported);
    }
}

// The ranking on sentences it was not trained on: the agreement is
// reported, and each disagreement named.
TEST(FrenchCorpus, HeldBackAgreementIsReported) {
    const GrammarParser parser = embedded_parser();
    std::size_t agreed = 0;
    for (const auto& e : held_back().examples) {
        std::vector<std::string> reported;
        if (reports_expected(parser, e, reported)) {
            ++agreed;
        } else {
            std::cout << "held back, not agreed: " << where(e) << "; reported: "
                      << ::testing::PrintToString(reported) << "\n";
        }
    }
    const std::size_t total = held_back().examples.size();
    ASSERT_GT(total, 0u);
    std::cout << "held-back agreement: " << agreed << " of " << total << "\n";
    ::testing::Test::RecordProperty("held_back_agreed", static_cast<int>(agreed));
    ::testing::Test::RecordProperty("held_back_total", static_cast<int>(total));
}

}  // namespace
}  // namespace grammar::fr
