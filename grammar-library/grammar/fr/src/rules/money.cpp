// French amounts of money: currency units, a number with its unit, cents
// after an amount, approximate and exact amounts.

#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/fr/rules.hpp"

namespace grammar::fr {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Money = FilterMatch<MoneyValue>;
using Unit = FilterMatch<MoneyUnit>;
using Text = RegexMatch;

bool in_cents(const MoneyValue& m) { return m.unit && *m.unit == "cent"; }
// A whole amount not in cents: only such an amount takes a bare number of
// cents after it ("3 euros 50").
bool whole_not_in_cents(const MoneyValue& m) { return !in_cents(m) && whole_amount(m); }
bool collective(const IntegerValue& v) { return v.group; }
bool not_collective(const IntegerValue& v) { return !v.group; }

std::optional<std::string_view> unit_of(const MoneyUnit& u) {
    if (u.code.empty()) return std::nullopt;
    return u.code;
}

Dimension plus_cents(const MoneyValue& amount, float cents) { return Dimension(amount_plus_cents(amount, cents)); }

// The currency units: rule name, the words and signs that name the
// currency, and the code its amounts carry (none for "balles").
struct Currency {
    std::string_view name;
    std::string_view regex;
    std::string_view code;
};
constexpr Currency kCurrencies[] = {
    {"$", R"(\$|dollars?)", "$"},
    {"EUR", R"(€|(?:[e€]uro?s?))", "EUR"},
    {"£", R"(£|livres?)", "£"},
    {"USD", R"(us[d\$]|dollars? am[eé]ricains?)", "USD"},
    {"AUD", R"(au[d\$]|dollars? australiens?)", "AUD"},
    {"CAD", R"(cad|dollars? canadiens?)", "CAD"},
    {"HKD", R"(hkd|dollars? de hong[- ]kong)", "HKD"},
    {"KR", R"(kr|couronnes?)", "KR"},
    {"DKK", R"(dkk|couronnes? danoises?)", "DKK"},
    {"NOK", R"(nok|couronnes? norv[ée]giennes?)", "NOK"},
    {"SEK", R"(sek|couronnes? su[ée]doises?)", "SEK"},
    {"CHF", R"(chf|francs? suisses?)", "CHF"},
    {"RUB", R"(rub|roubles?)", "RUB"},
    {"INR", R"(inr|roupies?)", "INR"},
    {"JPY", R"(jpy|yens?)", "JPY"},
    {"RMB|CNH|CNY", R"(cny|cnh|rmb|yuans?|renmimbis?)", "CNY"},
    {"¥", R"(¥)", "¥"},
    {"KRW", R"(₩|krw|wons? (?:sud[- ])?cor[ée]ns?|wons?)", "KRW"},
    {"Bitcoin", R"(฿|bitcoins?)", "฿"},
    {"GBP", R"(gbp|livres? sterlings?)", "GBP"},
    {"cent", R"(centimes?|cents?|penn(?:y|ies)|fens?)", "cent"},
    {"unnamed currency", R"((?:balle)s?)", ""},
};

}  // namespace

GrammarResult<void> build_rules_fr_money(RuleSetBuilder& b) {
    // --- amounts joined with their cents ------------------------------------------------
    VOKRA_TRY(b.rule("intersect (X cents)").amount_of_money().amount_of_money(in_cents).produce(
        [](const Money& a, const Money& c) -> GrammarResult<Dimension> { return plus_cents(*a, c->value); }));
    VOKRA_TRY(b.rule("intersect (and X cents)")
                    .amount_of_money()
                    .text("et")
                    .amount_of_money(in_cents)
                    .produce([](const Money& a, const Text&, const Money& c) -> GrammarResult<Dimension> {
                        return plus_cents(*a, c->value);
                    }));
    // "3 euros 50": a whole number of cents from 1 to 99; "12 euros 3
    // millions", "3,50 euros 2" and "3 euros 150" are no amounts with cents.
    VOKRA_TRY(b.rule("intersect")
                    .amount_of_money(whole_not_in_cents)
                    .number(pred::integer_between(1, 99))
                    .produce([](const Money& a, const Num& n, std::string_view sentence) -> GrammarResult<Dimension> {
                        if (next_word_starts_with(sentence, n.node->byte_range.end, {"cent", "mill"})) {
                            return std::unexpected(rule_error());
                        }
                        return plus_cents(*a, number_as_float(*n));
                    }));

    // --- currency units -----------------------------------------------------------------
    for (const Currency& c : kCurrencies) {
        VOKRA_TRY(b.rule(c.name).text(c.regex).produce([code = c.code](const Text&) -> GrammarResult<Dimension> {
            return Dimension(MoneyUnit{code});
        }));
    }

    // --- amounts, precision ---------------------------------------------------------------
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(
        [](const Num& n, const Unit& u) -> GrammarResult<Dimension> {
            return Dimension(MoneyValue{number_as_float(*n), unit_of(*u), Precision::Exact});
        }));
    const auto amount_of = [](Precision p) {
        return [p](const Int& n, const Text&, const Unit& u) -> GrammarResult<Dimension> {
            return Dimension(MoneyValue{static_cast<float>(n->value), unit_of(*u), p});
        };
    };
    VOKRA_TRY(b.rule("<amount> de <unit>").integer(not_collective).text("d[e']").money_unit().produce(
        amount_of(Precision::Exact)));
    VOKRA_TRY(b.rule("<amount> de <unit>").integer(collective).text("d[e']").money_unit().produce(
        amount_of(Precision::Approximate)));
    const auto hedge = [](Precision p) {
        return [p](const Text&, const Money& a) -> GrammarResult<Dimension> {
            return Dimension(MoneyValue{a->value, a->unit, p});
        };
    };
    VOKRA_TRY(b.rule("about <amount-of-money>")
                    .text("(?:autour|pas loin|pr[eè]s|aux alentours) d[e']|environ|presque|"
                          "(?:approximative|quasi)ment")
                    .amount_of_money()
                    .produce(hedge(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .text("(?:tr[eè]s )?exactement|pr[eé]cis[eé]ment|pile(?: poil)?")
                    .amount_of_money()
                    .produce(hedge(Precision::Exact)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .amount_of_money()
                    .text("pile(?: poil)?|tout rond")
                    .produce([](const Money& a, const Text&) -> GrammarResult<Dimension> {
                        return Dimension(MoneyValue{a->value, a->unit, Precision::Exact});
                    }));
    return {};
}

}  // namespace grammar::fr
