// The English corpus, the training corpus of the English ranking model, at
// two levels: the parse of each sentence at its reference moment holds the
// expected value over the expected span, and the parser with the embedded
// English model reports that value when asked for the expected kind.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "en_fixture.hpp"
#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/grammar_parser.hpp"
#include "grammar/parser/training.hpp"

namespace grammar::en {
namespace {

Corpus read_corpus_file(const std::string& name) {
    std::ifstream in(std::string(GRAMMAR_EN_TEST_DATA) + "/" + name);
    EXPECT_TRUE(in) << "missing " << name;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = read_corpus(text, Language::EN);
    if (!read) {
        ADD_FAILURE() << name << ": " << read.error().display();
        return Corpus{};
    }
    return std::move(*read);
}

// The held-back part: the embedded model is never trained on it.
const Corpus& held_back() {
    static const Corpus c = read_corpus_file("en_heldout.tsv");
    return c;
}

const Corpus& corpus() {
    static const Corpus c = [] {
        std::ifstream in(std::string(GRAMMAR_EN_TEST_DATA) + "/en_corpus.tsv");
        EXPECT_TRUE(in) << "missing corpus";
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto read = read_corpus(text, Language::EN);
        if (!read) {
            ADD_FAILURE() << read.error().display();
            return Corpus{};
        }
        return std::move(*read);
    }();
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

TEST(EnglishCorpus, EveryFamilyLeavesItsValueInTheStash) {
    std::map<std::string, int> per_family;
    for (const auto& e : corpus().examples) {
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
    for (const char* family :
         {"number", "ordinal", "money", "temperature", "percentage", "duration", "clock", "approximate", "relative day",
          "named day", "named month", "date digits", "interval", "this next last", "nth of", "part of day", "meal",
          "season", "holiday", "year", "cycle", "quarter", "bound", "resolution"}) {
        EXPECT_GT(per_family[family], 0) << family;
    }
}

TEST(EnglishCorpus, ExtractionWithTheEmbeddedModelReportsTheExpectedValue) {
    auto rules = build_rules_en_main();
    ASSERT_TRUE(rules);
    auto model = load_ranking_model(embedded_ranking_model(Language::EN));
    ASSERT_TRUE(model) << model.error().detail();
    const GrammarParser parser{std::move(*rules), std::move(*model)};
    for (const auto& e : corpus().examples) {
        const auto context = context_of(e);
        ASSERT_TRUE(context);
        const OutputKind kinds[] = {e.kind};
        const auto matches = parser.parse(e.sentence, *context, kinds);
        ASSERT_TRUE(matches) << matches.error().display();
        std::vector<std::string> reported;
        bool found = false;
        for (const auto& m : *matches) {
            const std::string span(e.sentence.substr(m.byte_range.start, m.byte_range.size()));
            const std::string value = debug_text(m.value);
            if (span == e.span && value == e.value) found = true;
            reported.push_back(span + " = " + value);
        }
        EXPECT_TRUE(found) << where(e) << "; reported: " << ::testing::PrintToString(reported);
    }
}

TEST(EnglishCorpus, TheHeldBackPartIsReadAtLeastAsWellWithTheModelAsWithout) {
    ASSERT_FALSE(held_back().examples.empty());
    auto agreement = [](Model model) {
        auto rules = build_rules_en_main();
        EXPECT_TRUE(rules);
        const GrammarParser parser{std::move(*rules), std::move(model)};
        auto a = ranking_agreement(parser, held_back());
        EXPECT_TRUE(a) << a.error().display();
        return a ? *a : RankingAgreement{};
    };
    auto model = load_ranking_model(embedded_ranking_model(Language::EN));
    ASSERT_TRUE(model) << model.error().detail();
    const RankingAgreement with_model = agreement(std::move(*model));
    const RankingAgreement without = agreement(Model{});
    EXPECT_EQ(with_model.examples, held_back().examples.size());
    EXPECT_GE(with_model.agreed, without.agreed);
    // Every held-back example can be read: the grammar leaves its value in
    // the stash, whatever the ranking makes of it.
    for (const auto& e : held_back().examples) {
        const auto context = context_of(e);
        ASSERT_TRUE(context);
        bool found = false;
        const auto p = testing::parse(e.sentence);
        for (const auto& v : p.stash.values()) {
            if (v.value.kind() == dimension_kind(e.kind) && p.original_text(*v.root_node) == e.span &&
                debug_text(resolve_value(v.value, *context)) == e.value) {
                found = true;
            }
        }
        EXPECT_TRUE(found) << where(e);
    }
}

}  // namespace
}  // namespace grammar::en
