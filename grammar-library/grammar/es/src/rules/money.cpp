// Spanish amounts of money: currency words, codes and signs, amounts with
// their cents, and approximate or exact amounts.

#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/es/rules.hpp"

namespace grammar::es {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Money = FilterMatch<MoneyValue>;
using Unit = FilterMatch<MoneyUnit>;
using Text = RegexMatch;

bool amount_is_cents(const MoneyValue& m) { return m.unit && *m.unit == "cent"; }
bool amount_is_not_cents(const MoneyValue& m) { return !amount_is_cents(m); }
bool whole_not_cents(const MoneyValue& m) { return amount_is_not_cents(m) && whole_amount(m); }

Dimension amount(const NumberPayload& n, std::string_view code) {
    return Dimension(MoneyValue{number_as_float(n), code, Precision::Exact});
}

struct Currency {
    std::string_view name;
    std::string_view regex;
    std::string_view code;
};
constexpr Currency kCurrencies[] = {
    {"$", R"(\$|d[oóò]lar(?:es)?)", "$"},
    {"EUR", "€|(?:[e€]uro?s?)", "EUR"},
    {"£", "(?:pound|libra)s?|£", "£"},
    {"USD", R"(us[d\$]|d[oóò]lar(?:es)? (?:estadounidense|americano)s?)", "USD"},
    {"CAD", "cad|d[oóò]lar(?:es)? canadienses?", "CAD"},
    {"AUD", "d[oóò]lar(?:es)? australianos?", "AUD"},
    {"Bitcoin", "฿|bitc[oóò]in(?:e?s)?", "฿"},
    {"GBP", "gbp|libras? esterlinas?", "GBP"},
    {"JPY", "jpy|yen(?:es)?(?: japoneses?)?", "JPY"},
    {"¥", "¥", "¥"},
    {"KRW", "₩|krw|won(?:es)?(?: surcoreanos?)?", "KRW"},
    {"RMB|CNH|CNY", "cny|cnh|rmb|yuan(?:es)?(?: chinos?)?|renmimbis?", "CNY"},
    {"INR", "rupias?", "INR"},
    {"HKD", "hkd|d[oóò]lar(?:es)? de hong[- ]kong", "HKD"},
    {"CHF", "chf|francos suizos?", "CHF"},
    {"KR", "kr|coronas?", "KR"},
    {"DKK", "dkk|coronas? danesas?", "DKK"},
    {"NOK", "nok|coronas? noruegas?", "NOK"},
    {"SEK", "sek|coronas? suecas?", "SEK"},
    {"cent", "c[eéè]nt(?:avo|imo)s?", "cent"},
};

// A number before one of these words counts it ("20 mil"): it is no cents.
bool scale_word_follows(std::string_view sentence, std::uint32_t offset) {
    return next_word_starts_with(sentence, offset, {"cien", "mil", "mill", "bill"});
}

auto with_precision(Precision p) {
    return [p](const MoneyValue& m) -> GrammarResult<Dimension> { return Dimension(MoneyValue{m.value, m.unit, p}); };
}

}  // namespace

GrammarResult<void> build_rules_es_money(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("intersect (X cents)")
                    .amount_of_money(amount_is_not_cents)
                    .amount_of_money(amount_is_cents)
                    .produce([](const Money& a, const Money& c) -> GrammarResult<Dimension> {
                        return Dimension(amount_plus_cents(*a, c->value));
                    }));
    VOKRA_TRY(b.rule("intersect (and X cents)")
                    .amount_of_money(amount_is_not_cents)
                    .text("y")
                    .amount_of_money(amount_is_cents)
                    .produce([](const Money& a, const Text&, const Money& c) -> GrammarResult<Dimension> {
                        return Dimension(amount_plus_cents(*a, c->value));
                    }));
    // A bare number after an amount is its cents only when the amount is
    // whole and the number a whole 1..99 that no scale word follows:
    // "10 dólares 50", but not "22,5 dólares 3" nor "3 dólares 20 mil".
    VOKRA_TRY(b.rule("intersect")
                    .amount_of_money(whole_not_cents)
                    .integer(pred::integer_between(1, 99))
                    .produce([](const Money& a, const Int& n, std::string_view sentence) -> GrammarResult<Dimension> {
                        if (scale_word_follows(sentence, n.byte_range().end)) return std::unexpected(rule_error());
                        return Dimension(amount_plus_cents(*a, static_cast<float>(n->value)));
                    }));
    for (const Currency& c : kCurrencies) {
        const std::string_view code = c.code;
        VOKRA_TRY(b.rule(c.name).text(c.regex).produce(
            [code](const Text&) -> GrammarResult<Dimension> { return Dimension(MoneyUnit{code}); }));
    }
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(
        [](const Num& n, const Unit& u) -> GrammarResult<Dimension> { return amount(*n, u->code); }));
    VOKRA_TRY(b.rule("<amount> of <unit>").number().text("de").money_unit().produce(
        [](const Num& n, const Text&, const Unit& u) -> GrammarResult<Dimension> { return amount(*n, u->code); }));
    VOKRA_TRY(b.rule("<unit> <amount>").money_unit().number().produce(
        [](const Unit& u, const Num& n) -> GrammarResult<Dimension> { return amount(*n, u->code); }));
    const auto before = [](Precision p) {
        return [p](const Text&, const Money& m) { return with_precision(p)(*m); };
    };
    const auto after = [](Precision p) {
        return [p](const Money& m, const Text&) { return with_precision(p)(*m); };
    };
    VOKRA_TRY(b.rule("about <amount-of-money>")
                    .text("aproximadamente|sobre|cerca de|casi|un[oa]s")
                    .amount_of_money()
                    .produce(before(Precision::Approximate)));
    VOKRA_TRY(b.rule("<amount-of-money> about")
                    .amount_of_money()
                    .text("m[aáà]s o menos|aproximadamente")
                    .produce(after(Precision::Approximate)));
    VOKRA_TRY(
        b.rule("exactly <amount-of-money>").text("exactamente").amount_of_money().produce(before(Precision::Exact)));
    VOKRA_TRY(b.rule("<amount-of-money> exactly").amount_of_money().text("exactos").produce(after(Precision::Exact)));
    return {};
}

}  // namespace grammar::es
