// The English rule set: the family builders in their fixed order, then the
// temperature, money, currency and percentage rules.

#include <cmath>

#include "grammar/en/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"

namespace grammar::en {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Money = FilterMatch<MoneyValue>;
using Temp = FilterMatch<TemperatureReading>;
using Unit = FilterMatch<MoneyUnit>;
using Text = RegexMatch;

bool latent(const TemperatureReading& t) { return t.latent; }
bool in_cents(const MoneyValue& m) { return m.unit && *m.unit == "cent"; }
bool whole_amount(const MoneyValue& m) { return m.value == std::floor(m.value); }

// Whether the next word after `offset` is a scale word: the number before it
// is then the count of that scale ("$3,000 two hundred times"), not cents.
bool scale_word_follows(std::string_view sentence, std::uint32_t offset) {
    std::size_t at = offset;
    while (at < sentence.size() && (sentence[at] == ' ' || sentence[at] == '\t')) ++at;
    const std::string_view rest = sentence.substr(at);
    for (std::string_view word : {"hundred", "thousand", "million", "billion", "trillion", "dozen"}) {
        if (rest.starts_with(word)) return true;
    }
    return false;
}

// A temperature with a new unit.
auto with_unit(std::string_view unit, bool keep_latent) {
    return [unit, keep_latent](const Temp& t, const Text&) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{t->value, unit, keep_latent});
    };
}

// An amount and the cents (or bare number) after it.
Dimension plus_cents(const MoneyValue& amount, double cents) {
    return Dimension(amount_plus_cents(amount, cents));
}

Dimension amount(const NumberPayload& n, std::string_view code) {
    return Dimension(MoneyValue{number_as_float(n), code, Precision::Exact});
}

// The currency units: rule name (also the code the unit carries) and the
// words and signs that name it.
struct Currency {
    std::string_view code;
    std::string_view regex;
};
constexpr Currency kCurrencies[] = {
    {"$", R"(\$|dollars?)"},
    {"USD", R"(us[d\$]|(?:us|american) dollars?|bucks?)"},
    {"AUD", R"(au[d\$]|australian dollars?)"},
    {"CAD", R"(cad|canadian dollars?)"},
    {"HKD", R"(hkd|hk dollars?|hong[- ]?kong dollars?)"},
    {"EUR", R"(€|(?:[e€]uro?s?))"},
    {"£", R"(£|pounds?)"},
    {"GBP", R"(gbp|(?:sterling|british) pounds?|sterlings?|quids?)"},
    {"CHF", R"(chf|swiss francs?)"},
    {"KR", R"(kroner?|crowns?|kr)"},
    {"DKK", R"(dkk|danish (?:kroner?|crowns?))"},
    {"NOK", R"(nok|norwegian (?:kroner?|crowns?))"},
    {"SEK", R"(sek|swedish (?:krona|kronor|crowns?))"},
    {"RUB", R"((?:russian )?rubles?|rub)"},
    {"INR", R"(inr|rs\.?|(?:indian )?rupees?)"},
    {"JPY", R"(jpy|yens?)"},
    {"CNY", R"(cny|cnh|rmb|yuans?|renmimbis?)"},
    {"¥", R"(¥)"},
    {"KRW", R"(₩|krw|(?:south[- ]?)?korean wons?|wons?)"},
    {"฿", R"(฿|bitcoins?)"},
    {"cent", R"(cents?|penn(?:y|ies)|c|¢)"},
};

GrammarResult<void> build_own_rules(RuleSetBuilder& b) {
    // --- temperatures ---------------------------------------------------------------
    VOKRA_TRY(b.rule("number as temp").number().produce([](const Num& n) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{number_as_float(*n), std::nullopt, true});
    }));
    VOKRA_TRY(b.rule("<latent temp> degrees")
                    .temperature(latent)
                    .text(R"((?:deg(?:ree?)?s?\.?)|°)")
                    .produce(with_unit("degree", true)));
    VOKRA_TRY(b.rule("<temp> Celcius")
                    .temperature(latent)
                    .text(R"(centigrade|c(?:el[cs]?(?:ius)?)?\.?)")
                    .produce(with_unit("celsius", false)));
    VOKRA_TRY(b.rule("<temp> Fahrenheit")
                    .temperature(latent)
                    .text(R"(f(?:ah?rh?eh?n(?:h?eit)?)?\.?)")
                    .produce(with_unit("fahrenheit", false)));
    VOKRA_TRY(b.rule("<temp> Kelvin").temperature().text(R"(k(?:elvin)?\.?)").produce(with_unit("kelvin", false)));

    // --- amounts joined with their cents ------------------------------------------------
    VOKRA_TRY(b.rule("intersect (X cents)").amount_of_money().amount_of_money(in_cents).produce(
        [](const Money& a, const Money& c) -> GrammarResult<Dimension> { return plus_cents(*a, c->value); }));
    VOKRA_TRY(b.rule("intersect (and X cents)")
                    .amount_of_money()
                    .text("and")
                    .amount_of_money(in_cents)
                    .produce([](const Money& a, const Text&, const Money& c) -> GrammarResult<Dimension> {
                        return plus_cents(*a, c->value);
                    }));
    // A bare number after an amount is its cents only when the amount is
    // whole and the number is a whole 1..99 that no scale word follows:
    // "3 dollars 20", but not "$22.5 million" nor "$4.25 and 32 people".
    const auto cents = pred::integer_between(1, 99);
    VOKRA_TRY(b.rule("intersect").amount_of_money(whole_amount).integer(cents).produce(
        [](const Money& a, const Int& n, std::string_view sentence) -> GrammarResult<Dimension> {
            if (scale_word_follows(sentence, n.byte_range().end)) return std::unexpected(rule_error());
            return plus_cents(*a, static_cast<double>(n->value));
        }));
    VOKRA_TRY(b.rule("intersect (and number)")
                    .amount_of_money(whole_amount)
                    .text("and")
                    .integer(cents)
                    .produce([](const Money& a, const Text&, const Int& n,
                                std::string_view sentence) -> GrammarResult<Dimension> {
                        if (scale_word_follows(sentence, n.byte_range().end)) return std::unexpected(rule_error());
                        return plus_cents(*a, static_cast<double>(n->value));
                    }));

    // --- currency units -----------------------------------------------------------------
    for (const Currency& c : kCurrencies) {
        VOKRA_TRY(produce::add_currency_unit(b, {c.code, c.regex, c.code}));
    }

    // --- amounts, precision, percentages ---------------------------------------------------
    VOKRA_TRY(b.rule("<unit> <amount>").money_unit().number().produce(
        [](const Unit& u, const Num& n) -> GrammarResult<Dimension> { return amount(*n, u->code); }));
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(
        [](const Num& n, const Unit& u) -> GrammarResult<Dimension> { return amount(*n, u->code); }));
    VOKRA_TRY(b.rule("about <amount-of-money>")
                    .text(R"((?:about|approx(?:\.|imately)?|close to|near(?: to)?|around|almost))")
                    .amount_of_money()
                    .produce([](const Text&, const Money& a) -> GrammarResult<Dimension> {
                        return Dimension(MoneyValue{a->value, a->unit, Precision::Approximate});
                    }));
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .text("exactly|precisely")
                    .amount_of_money()
                    .produce([](const Text&, const Money& a) -> GrammarResult<Dimension> {
                        return Dimension(MoneyValue{a->value, a->unit, Precision::Exact});
                    }));
    VOKRA_TRY(b.rule("<number> per cent")
                    .number()
                    .text(R"((?:%|p\.c\.|per ?cents?))")
                    .produce([](const Num& n, const Text&) -> GrammarResult<Dimension> {
                        return Dimension(Percentage{number_as_float(*n)});
                    }));
    return {};
}

}  // namespace

GrammarResult<RuleSet> build_rules_en_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::EN);
    VOKRA_TRY(build_rules_en_numbers(b));
    VOKRA_TRY(build_rules_en_datetime(b));
    VOKRA_TRY(build_rules_en_cycle(b));
    VOKRA_TRY(build_rules_en_duration(b));
    VOKRA_TRY(build_own_rules(b));
    return std::move(b).build();
}

}  // namespace grammar::en
