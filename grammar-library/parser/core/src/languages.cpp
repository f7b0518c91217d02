#include "grammar/parser/languages.hpp"

#include "grammar/engine/try.hpp"
#include "grammar/engine/value_ops.hpp"

#if GRAMMAR_HAVE_DE
#include "grammar/de/rules.hpp"
#endif
#if GRAMMAR_HAVE_EN
#include "grammar/en/rules.hpp"
#endif
#if GRAMMAR_HAVE_ES
#include "grammar/es/rules.hpp"
#endif
#if GRAMMAR_HAVE_FR
#include "grammar/fr/rules.hpp"
#endif
#if GRAMMAR_HAVE_IT
#include "grammar/it/rules.hpp"
#endif
#if GRAMMAR_HAVE_PT
#include "grammar/pt/rules.hpp"
#endif
#if GRAMMAR_HAVE_JA
#include "grammar/ja/rules.hpp"
#endif
#if GRAMMAR_HAVE_KO
#include "grammar/ko/rules.hpp"
#endif

namespace grammar {

namespace {

using Temp = FilterMatch<TemperatureReading>;
using Num = FilterMatch<NumberPayload>;

Dimension with_unit(const TemperatureReading& r, std::string_view unit) {
    return Dimension(TemperatureReading{r.value, unit, false});
}

GrammarResult<void> add_french_temperatures(RuleSetBuilder& b) {
    GRAMMAR_TRY(b.rule("number as temp").number().produce([](const Num& n) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{number_as_float(*n), std::nullopt, true});
    }));
    struct UnitRule {
        std::string_view name;
        std::string_view pattern;
        std::string_view unit;
    };
    static constexpr UnitRule units[] = {
        {"<latent temp> degrees", R"((?:deg(?:r[éeè])?s?\.?)|°)", "degree"},
        {"<temp> Celcius", R"(centigrades?|c(?:el[cs]?(?:ius)?)?\.?)", "celsius"},
        {"<temp> Fahrenheit", R"(f(?:ah?reh?n(?:h?eit)?)?\.?)", "fahrenheit"},
        {"<temp> Kelvin", R"(k(?:elvin)?\.?)", "kelvin"},
    };
    for (const UnitRule& u : units) {
        const std::string_view unit = u.unit;
        GRAMMAR_TRY(b.rule(u.name).temperature().text(u.pattern).produce(
            [unit](const Temp& t, const RegexMatch&) -> GrammarResult<Dimension> { return with_unit(*t, unit); }));
    }
    GRAMMAR_TRY(b.rule("<latent temp> en dessous de zero")
                    .temperature()
                    .text(R"(en dessous de (?:0|z[ée]ro))")
                    .produce([](const Temp& t, const RegexMatch&) -> GrammarResult<Dimension> {
                        return Dimension(TemperatureReading{-t->value, t->unit, false});
                    }));
    return {};
}

GrammarResult<void> add_french_percentage(RuleSetBuilder& b) {
    return b.rule("<number> per cent")
        .number()
        .text(R"((?:%|p\.c\.|p. cents?|pour[ -]?cents?))")
        .produce([](const Num& n, const RegexMatch&) -> GrammarResult<Dimension> {
            return Dimension(Percentage{number_as_float(*n)});
        });
}

GrammarResult<void> run(const FamilyBuilder& f, RuleSetBuilder& b) {
    if (!f) return {};
    return f(b);
}

GrammarResult<RuleSet> empty_rules(Language language) { return make_rule_set_builder(language).build(); }

}  // namespace

GrammarResult<RuleSet> build_rules_fr(const FrenchBuilders& builders) {
    RuleSetBuilder b = make_rule_set_builder(Language::FR);
    GRAMMAR_TRY(run(builders.numbers, b));
    GRAMMAR_TRY(run(builders.datetime, b));
    GRAMMAR_TRY(run(builders.cycle, b));
    GRAMMAR_TRY(run(builders.duration, b));
    GRAMMAR_TRY(add_french_temperatures(b));
    GRAMMAR_TRY(run(builders.money, b));
    GRAMMAR_TRY(add_french_percentage(b));
    return std::move(b).build();
}

GrammarResult<RuleSet> build_language_rules(Language language) {
    switch (language) {
    case Language::DE:
#if GRAMMAR_HAVE_DE
        return de::language_entry().build_rules();
#else
        return empty_rules(language);
#endif
    case Language::EN:
#if GRAMMAR_HAVE_EN
        return en::language_entry().build_rules();
#else
        return empty_rules(language);
#endif
    case Language::ES:
#if GRAMMAR_HAVE_ES
        return es::language_entry().build_rules();
#else
        return empty_rules(language);
#endif
    case Language::FR: {
        FrenchBuilders builders;
#if GRAMMAR_HAVE_FR
        builders = {&fr::build_rules_fr_numbers, &fr::build_rules_fr_datetime, &fr::build_rules_fr_cycle,
                    &fr::build_rules_fr_duration, &fr::build_rules_fr_money};
#endif
        return build_rules_fr(builders);
    }
    case Language::IT:
#if GRAMMAR_HAVE_IT
        return it::language_entry().build_rules();
#else
        return empty_rules(language);
#endif
    case Language::PT_PT:
    case Language::PT_BR:
#if GRAMMAR_HAVE_PT
        return pt::language_entry().build_rules();
#else
        return empty_rules(language);
#endif
    case Language::JA:
#if GRAMMAR_HAVE_JA
        return ja::language_entry().build_rules();
#else
        return empty_rules(language);
#endif
    case Language::KO:
#if GRAMMAR_HAVE_KO
        return ko::language_entry().build_rules();
#else
        return empty_rules(language);
#endif
    }
    return empty_rules(language);
}

LanguageRegistry rule_registry() {
    LanguageRegistry r;
    for (Language l : kAllLanguages) r.add({l, [l] { return build_language_rules(l); }, {}});
    return r;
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
