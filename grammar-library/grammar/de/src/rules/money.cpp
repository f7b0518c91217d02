// German amounts of money: currency words, codes and signs, amounts with
// their cents, and approximate or exact amounts.

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"

namespace grammar::de {

namespace {

using Num = FilterMatch<NumberPayload>;
using Money = FilterMatch<MoneyValue>;
using Unit = FilterMatch<MoneyUnit>;
using Text = RegexMatch;

bool amount_is_cents(const MoneyValue& m) { return m.unit && *m.unit == "cent"; }

Dimension amount(const NumberPayload& n, std::string_view code) {
    return Dimension(MoneyValue{number_as_float(n), code, Precision::Exact});
}

struct Currency {
    std::string_view name;
    std::string_view regex;
    std::string_view code;
};
constexpr Currency kCurrencies[] = {
    {"$", R"(\$|dollar[sn]?)", "$"},
    {"USD", R"(us[d\$]|us[ -]dollar[sn]?)", "USD"},
    {"AUD", R"(au[d\$]|australische[rnm]? dollar[sn]?)", "AUD"},
    {"CAD", R"(cad|can\$|kanadische[rnm]? dollar[sn]?)", "CAD"},
    {"HKD", R"(hk[d\$]|hong ?kong dollar[sn]?)", "HKD"},
    {"EUR", "euros?|eur|€", "EUR"},
    {"£", R"(£|pfund(?:e?s)?|pfd\.)", "£"},
    {"GBP", "gbp|britische[rnms]? pfund(?:e?s)?|pfund(?:e?s)? sterling", "GBP"},
    {"CHF", "chf|(?:schweizer )?frankens?", "CHF"},
    {"KR", "kronen?|kr", "KR"},
    {"DKK", "dkk|d[äa]nische[nr]? kronen?", "DKK"},
    {"NOK", "nok|norwegische[nr]? kronen?", "NOK"},
    {"SEK", "sek|schwedische[nr]? kronen?", "SEK"},
    {"RUB", "₽|(?:russische[rnm]? )?rubel[sn]?|rub", "RUB"},
    {"INR", "inr|₹|(?:indische[rn]? )?rupien?", "INR"},
    {"JPY", "jpy|yens?", "JPY"},
    {"CNY", "cny|(?:chinesische[rnm]? )?yuans?", "CNY"},
    {"¥", "¥", "¥"},
    {"KRW", "krw|₩|(?:s[üu]dkoreanische[rnm]? )?wons?", "KRW"},
    {"BTC", "btc|฿|bitcoins?", "฿"},
    {"cent", "cents?|penn(?:y|ies)|pence|cts?|c|¢", "cent"},
};

auto with_precision(Precision p) {
    return [p](const Text&, const Money& m) -> GrammarResult<Dimension> {
        return Dimension(MoneyValue{m->value, m->unit, p});
    };
}

}  // namespace

GrammarResult<void> build_rules_de_money(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("intersect (X cents)")
                    .amount_of_money()
                    .amount_of_money(amount_is_cents)
                    .produce([](const Money& a, const Money& c) -> GrammarResult<Dimension> {
                        return Dimension(amount_plus_cents(*a, c->value));
                    }));
    for (const Currency& c : kCurrencies) {
        const std::string_view code = c.code;
        VOKRA_TRY(b.rule(c.name).text(c.regex).produce(
            [code](const Text&) -> GrammarResult<Dimension> { return Dimension(MoneyUnit{code}); }));
    }
    VOKRA_TRY(b.rule("<unit> <amount>").money_unit().number().produce(
        [](const Unit& u, const Num& n) -> GrammarResult<Dimension> { return amount(*n, u->code); }));
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(
        [](const Num& n, const Unit& u) -> GrammarResult<Dimension> { return amount(*n, u->code); }));
    VOKRA_TRY(b.rule("about <amount-of-money>")
                    .text("zirka|circa|nahezu|beinahe|ungef[äa]hr|fast|ca\\.?")
                    .amount_of_money()
                    .produce(with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .text("(?:haar|ganz |sehr )?genau|exakt|rund|gerade|pr[äa]zise")
                    .amount_of_money()
                    .produce(with_precision(Precision::Exact)));
    return {};
}

}  // namespace grammar::de
