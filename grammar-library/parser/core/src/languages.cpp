#include "grammar/parser/languages.hpp"

#include <span>

#include "grammar/de/rules.hpp"
#include "grammar/en/rules.hpp"
#include "grammar/es/rules.hpp"
#include "grammar/fr/rules.hpp"
#include "grammar/it/rules.hpp"
#include "grammar/ja/rules.hpp"
#include "grammar/ko/rules.hpp"
#include "grammar/pt/rules.hpp"

namespace grammar {

namespace {

using enum DimensionKind;
constexpr DimensionKind kEveryKind[] = {Number, Ordinal, Duration, Time, AmountOfMoney, Temperature, Percentage};
constexpr DimensionKind kNoPercentages[] = {Number, Ordinal, Duration, Time, AmountOfMoney, Temperature};

struct LanguageRow {
    Language language;
    // The stem of the model's file names, and the language's directory.
    std::string_view model_name;
    GrammarResult<RuleSet> (*build_rules)();
    // The kinds of value the rules extract today.
    std::span<const DimensionKind> kinds;
};

// The one table of the languages.
constexpr LanguageRow kLanguages[] = {
    {Language::DE, "de", de::build_rules_de_main, kEveryKind},
    {Language::EN, "en", en::build_rules_en_main, kEveryKind},
    {Language::ES, "es", es::build_rules_es_main, kEveryKind},
    {Language::FR, "fr", fr::build_rules_fr_main, kEveryKind},
    {Language::IT, "it", it::build_rules_it_main, kEveryKind},
    // Both Portuguese variants share one rule set and one ranking model.
    {Language::PT_PT, "pt", pt::build_rules_pt_main, kEveryKind},
    {Language::PT_BR, "pt", pt::build_rules_pt_main, kEveryKind},
    {Language::JA, "ja", ja::build_rules_ja_main, kEveryKind},
    // Korean reads no percentages.
    {Language::KO, "ko", ko::build_rules_ko_main, kNoPercentages},
};

// A row for every language of kLanguageCodes, in its order: a language added
// there without its rules and model here does not build.
static_assert([] {
    if (std::size(kLanguages) != kAllLanguages.size()) return false;
    for (std::size_t i = 0; i < kAllLanguages.size(); ++i) {
        if (kLanguages[i].language != kAllLanguages[i]) return false;
    }
    return true;
}(), "the language table has one row per language, in the order of kLanguageCodes");

const LanguageRow* row_of(Language language) {
    for (const LanguageRow& row : kLanguages) {
        if (row.language == language) return &row;
    }
    return nullptr;
}

}  // namespace

GrammarResult<RuleSet> build_language_rules(Language language) {
    const LanguageRow* row = row_of(language);
    if (row == nullptr) return make_rule_set_builder(language).build();
    return row->build_rules();
}

std::vector<DimensionKind> extracted_kinds(Language language) {
    const LanguageRow* row = row_of(language);
    if (row == nullptr) return {};
    return {row->kinds.begin(), row->kinds.end()};
}

std::string_view model_name(Language language) {
    const LanguageRow* row = row_of(language);
    return row == nullptr ? std::string_view() : row->model_name;
}

}  // namespace grammar
