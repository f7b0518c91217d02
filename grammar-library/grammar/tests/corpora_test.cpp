// Every language's corpus, the training corpus of its ranking model, read at
// stash level and through extraction with the embedded model; its held-back
// part, which the model never trained on, read the same way; and its golden
// symbol dump, the numbering the model names rules by.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "grammar/engine/registry.hpp"
#include "grammar/testing/corpus.hpp"
#include "vokra/common/text.hpp"

namespace grammar {
namespace {

struct Variant {
    Language language;
    // The file prefix of its corpus and held-back part ("pt_br").
    std::string prefix;
};

struct LanguageCorpora {
    // The directory under grammar-library/grammar/, and the name of its
    // golden symbol dump (<dir>_symbols.txt): one rule set for all variants.
    std::string dir;
    std::vector<Variant> variants;
    // Families the corpus must hold at least one example of.
    std::vector<std::string> families;
};

void PrintTo(const LanguageCorpora& l, std::ostream* out) { *out << l.dir; }

// The families each language's corpus is known to hold, so that a corpus
// cannot lose one unnoticed; a language not named here is read all the same.
const std::map<std::string, std::vector<std::string>, std::less<>> kFamilies = {
    {"de",
     {"number", "ordinal", "money", "temperature", "percentage", "duration", "cycle", "alarm", "reminder", "calendar",
      "clock", "holiday", "period", "monthend", "yearend", "dst"}},
    {"en",
     {"number", "ordinal", "money", "temperature", "percentage", "duration", "clock", "approximate", "relative day",
      "named day", "named month", "date digits", "interval", "this next last", "nth of", "part of day", "meal",
      "season", "holiday", "year", "cycle", "quarter", "bound", "resolution"}},
    {"es",
     {"number", "ordinal", "money", "temperature", "percentage", "duration", "cycle", "quarter", "named day",
      "named month", "holiday", "relative day", "next and last", "month part", "year", "day of month", "clock",
      "part of day", "interval", "open interval", "qualified duration", "week and season", "nth and last", "digits",
      "assistant"}},
    {"fr", {"number", "ordinal", "money", "temperature", "percentage", "duration", "time"}},
    {"it",
     {"number", "ordinal", "money", "temperature", "percentage", "duration", "cycle", "relative day", "named day",
      "named month", "clock", "part of day", "date", "interval", "bound"}},
    {"ja",
     {"number", "ordinal", "money", "temperature", "percentage", "duration", "cycle", "clock", "relative day",
      "named day", "date", "part of day", "month part", "nth of", "interval", "bound", "holiday", "season"}},
    {"ko",
     {"number", "ordinal", "money", "temperature", "duration", "cycle", "clock", "date", "relative", "part of day",
      "season", "holiday", "bound", "approximate", "interval", "position", "resolution"}},
    {"pt", {"number", "ordinal", "money", "temperature", "percentage", "duration"}},
};

// One row per language directory, its variants in the language table's
// order ("pt": pt_pt, pt_br).
std::vector<LanguageCorpora> languages() {
    std::vector<LanguageCorpora> rows;
    for (const Language l : kAllLanguages) {
        const std::string dir(model_name(l));
        if (rows.empty() || rows.back().dir != dir) {
            const auto families = kFamilies.find(dir);
            rows.push_back({dir, {}, families == kFamilies.end() ? std::vector<std::string>{} : families->second});
        }
        rows.back().variants.push_back({l, vokra::common::ascii_lower(language_code(l))});
    }
    return rows;
}

std::string data_file(const LanguageCorpora& l, const std::string& name) {
    return std::string(GRAMMAR_LANGUAGES_DIR) + "/" + l.dir + "/tests/data/" + name;
}

Corpus corpus_of(const LanguageCorpora& l, const Variant& v) {
    return testing::read_corpus_file(data_file(l, v.prefix + "_corpus.tsv"), v.language);
}

Corpus held_back_of(const LanguageCorpora& l, const Variant& v) {
    return testing::read_corpus_file(data_file(l, v.prefix + "_heldout.tsv"), v.language);
}

// Where two texts first differ, as a line number and the two lines: a whole
// symbol table printed twice says nothing.
std::string first_difference(const std::string& got, const std::string& want) {
    std::istringstream g(got), w(want);
    std::string gl, wl;
    for (int line = 1;; ++line) {
        const bool more_g = static_cast<bool>(std::getline(g, gl));
        const bool more_w = static_cast<bool>(std::getline(w, wl));
        if (!more_g && !more_w) return "no difference";
        if (!more_g || !more_w || gl != wl) {
            return "line " + std::to_string(line) + ": built '" + (more_g ? gl : "<end>") + "', golden '" +
                   (more_w ? wl : "<end>") + "'";
        }
    }
}

class Corpora : public ::testing::TestWithParam<LanguageCorpora> {};

TEST_P(Corpora, EveryExampleLeavesItsValueInTheStashAndEveryFamilyIsThere) {
    for (const Variant& v : GetParam().variants) {
        SCOPED_TRACE(v.prefix);
        testing::expect_stash_holds_corpus(corpus_of(GetParam(), v), GetParam().families);
    }
}

TEST_P(Corpora, ExtractionWithTheEmbeddedModelReportsEveryExample) {
    for (const Variant& v : GetParam().variants) {
        SCOPED_TRACE(v.prefix);
        testing::expect_extraction_reports_corpus(corpus_of(GetParam(), v));
    }
}

// The held-back part is read like the corpus, and the model ranks it at
// least as well as no model does; the agreement is printed and recorded.
TEST_P(Corpora, TheHeldBackPartIsReadAndRankedAtLeastAsWellAsWithoutTheModel) {
    for (const Variant& v : GetParam().variants) {
        SCOPED_TRACE(v.prefix);
        const Corpus held = held_back_of(GetParam(), v);
        ASSERT_FALSE(held.examples.empty());
        testing::expect_stash_holds_corpus(held, {});
        testing::expect_extraction_reports_corpus(held);

        const auto agreement = [&](Model model) {
            const GrammarParser parser{testing::language_rules(v.language), std::move(model)};
            auto a = ranking_agreement(parser, held);
            EXPECT_TRUE(a) << a.error().display();
            return a ? *a : RankingAgreement{};
        };
        auto model = load_ranking_model(embedded_ranking_model(v.language));
        ASSERT_TRUE(model) << model.error().detail();
        const RankingAgreement with_model = agreement(std::move(*model));
        const RankingAgreement without = agreement(Model{});
        EXPECT_EQ(with_model.examples, static_cast<std::size_t>(std::count_if(
                                           held.examples.begin(), held.examples.end(),
                                           [](const CorpusExample& e) { return e.ranked(); })));
        EXPECT_GE(with_model.agreed, without.agreed);
        for (std::size_t i : with_model.disagreeing) {
            std::cout << v.prefix << " held back, not agreed: " << testing::where(held.examples[i]) << "\n";
        }
        std::cout << v.prefix << " held-back agreement: " << with_model.agreed << " of " << with_model.examples
                  << " (without a model: " << without.agreed << ")\n";
        RecordProperty(v.prefix + "_held_back_agreed", static_cast<int>(with_model.agreed));
        RecordProperty(v.prefix + "_held_back_total", static_cast<int>(with_model.examples));
    }
}

// The numbering is the contract with the ranking model: every build numbers
// the texts as the golden dump says (rewritten with `grammar-model symbols`
// together with the model when rules are added).
TEST_P(Corpora, EveryBuildNumbersTheSymbolsAsTheGoldenDump) {
    const std::string golden = testing::read_file(data_file(GetParam(), GetParam().dir + "_symbols.txt"));
    for (const Variant& v : GetParam().variants) {
        SCOPED_TRACE(v.prefix);
        for (int build = 0; build < 2; ++build) {
            const std::string built = dump_symbol_table(testing::language_rules(v.language).symbols());
            EXPECT_TRUE(built == golden) << first_difference(built, golden);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Corpora, ::testing::ValuesIn(languages()),
                         [](const ::testing::TestParamInfo<LanguageCorpora>& info) { return info.param.dir; });

}  // namespace
}  // namespace grammar
