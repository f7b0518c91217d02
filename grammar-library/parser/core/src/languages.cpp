#include "grammar/parser/languages.hpp"

#include "grammar/de/rules.hpp"
#include "grammar/en/rules.hpp"
#include "grammar/es/rules.hpp"
#include "grammar/fr/rules.hpp"
#include "grammar/it/rules.hpp"
#include "grammar/ja/rules.hpp"
#include "grammar/ko/rules.hpp"
#include "grammar/pt/rules.hpp"

namespace grammar {

GrammarResult<RuleSet> build_language_rules(Language language) {
    switch (language) {
    case Language::DE: return de::build_rules_de_main();
    case Language::EN: return en::build_rules_en_main();
    case Language::ES: return es::build_rules_es_main();
    case Language::FR: return fr::build_rules_fr_main();
    case Language::IT: return it::build_rules_it_main();
    // Both Portuguese variants share one rule set and one ranking model.
    case Language::PT_PT:
    case Language::PT_BR: return pt::build_rules_pt_main();
    case Language::JA: return ja::build_rules_ja_main();
    case Language::KO: return ko::build_rules_ko_main();
    }
    return make_rule_set_builder(language).build();
}

std::vector<DimensionKind> extracted_kinds(Language language) {
    using enum DimensionKind;
    switch (language) {
    case Language::EN:
    case Language::ES:
    case Language::FR:
    case Language::DE:
    case Language::IT:
    case Language::JA:
    case Language::PT_PT:
    case Language::PT_BR: return {Number, Ordinal, Duration, Time, AmountOfMoney, Temperature, Percentage};
    // Korean reads no percentages.
    case Language::KO: return {Number, Ordinal, Duration, Time, AmountOfMoney, Temperature};
    }
    return {};
}

std::string_view model_name(Language language) {
    switch (language) {
    case Language::DE: return "de";
    case Language::EN: return "en";
    case Language::ES: return "es";
    case Language::FR: return "fr";
    case Language::IT: return "it";
    case Language::PT_PT:
    case Language::PT_BR: return "pt";
    case Language::JA: return "ja";
    case Language::KO: return "ko";
    }
    return "";
}

}  // namespace grammar
