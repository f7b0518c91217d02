// The Portuguese corpora of both variants (the training corpus of the one
// Portuguese ranking model) at stash level and through extraction with the
// embedded model, their held-back parts, and the symbol numbering the model
// depends on.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::pt {
namespace {

std::string data(const std::string& file) { return std::string(GRAMMAR_PT_TEST_DATA) + "/" + file; }

struct Variant {
    Language language;
    const char* prefix;
};
constexpr Variant kVariants[] = {{Language::PT_PT, "pt_pt"}, {Language::PT_BR, "pt_br"}};

TEST(PortugueseCorpus, EveryFamilyOfBothVariantsLeavesItsValueInTheStash) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.prefix);
        const Corpus c = testing::read_corpus_file(data(std::string(v.prefix) + "_corpus.tsv"), v.language);
        testing::expect_stash_holds_corpus(c, {"number", "ordinal", "money", "temperature", "percentage", "duration"});
    }
}

TEST(PortugueseCorpus, ExtractionWithTheEmbeddedModelReportsTheExpectedValue) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.prefix);
        testing::expect_extraction_reports_corpus(
            testing::read_corpus_file(data(std::string(v.prefix) + "_corpus.tsv"), v.language));
    }
}

// The held-back parts, which the model never trained on, are reported as well.
TEST(PortugueseCorpus, TheHeldBackPartsAreReportedToo) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.prefix);
        const Corpus held = testing::read_corpus_file(data(std::string(v.prefix) + "_heldout.tsv"), v.language);
        ASSERT_FALSE(held.examples.empty());
        testing::expect_stash_holds_corpus(held, {});
        testing::expect_extraction_reports_corpus(held);
    }
}

// The symbol numbering is the contract with the ranking model: the golden
// dump, and the fixed places of the numbered rules' texts. The texts after
// the date and time rules keep their distances from the first of them
// ("segundos?"), and the words registered after the numbered rules come after
// the last numbered text, "<number> per cent".
TEST(PortugueseSymbols, MatchTheGoldenDumpAndTheFixedNumbering) {
    const RuleSet rules = testing::language_rules(Language::PT_PT);
    const SymbolTable& symbols = rules.symbols();
    EXPECT_EQ(dump_symbol_table(symbols), testing::read_file(data("pt_symbols.txt")));

    const std::pair<std::uint32_t, const char*> fixed[] = {
        {0, "intersect"}, {1, "(cero|uma?|dois|duas|tr[eéê]s|quatro|cinco|s[eé]is|sete|oito|nove|dez)"},
        {9, "v[íi]rgula"}, {18, "ordinals (primero..10)"}, {20, "ordinal (digits)"},
    };
    for (const auto& [sym, text] : fixed) EXPECT_EQ(symbols.text(Sym{sym}), text) << sym;

    const Sym* first = symbols.find("segundos?");
    ASSERT_NE(first, nullptr);
    const std::pair<std::uint32_t, const char*> after_dates[] = {
        {0, "segundos?"},   {14, "seconde (unit-of-duration)"}, {22, "quarter of an hour"},
        {32, "e"},          {33, "<duration> y <duration>"},    {52, "<latent temp> below zero"},
        {55, R"((c|ca|can|cad|a|aud|hk|hkd|mx|mxn|nz|nzd)\$|\$|d[oó]lar(?:es)?)"}, {62, "GBP"}, {74, "¥"}, {82, "cent"},
    };
    for (const auto& [offset, text] : after_dates) {
        EXPECT_EQ(symbols.text(Sym{first->id + offset}), text) << offset;
    }
    const Sym* per_cent = symbols.find("<number> per cent");
    ASSERT_NE(per_cent, nullptr);
    const std::uint32_t last = per_cent->id;
    for (const char* added : {"(zero)", "number (11..19)", "abaixo de zero", R"(r\$|reais|real)", "daqui a|dentro de"}) {
        const Sym* s = symbols.find(added);
        ASSERT_NE(s, nullptr) << added;
        EXPECT_GT(s->id, last) << added;
    }
}

}  // namespace
}  // namespace grammar::pt
