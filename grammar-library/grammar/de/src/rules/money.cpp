// German amounts of money: currency words, codes and signs, amounts with
// their cents, and approximate or exact amounts.

#include <string_view>

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"

namespace grammar::de {

using namespace produce::matches;

namespace {

using produce::Currency;

constexpr Currency kCurrencies[] = {
    {"$", R"(\$|dollar[sn]?)", "$"},
    {"USD", R"(us[d\$]|us[ -]dollar[sn]?)", "USD"},
    {"AUD", R"(au[d\$]|australische[rnm]? dollar[sn]?)", "AUD"},
    {"CAD", R"(cad|kanadische[rnm]? dollar[sn]?)", "CAD"},
    {"HKD", R"(hkd|hong ?kong dollar[sn]?)", "HKD"},
    {"EUR", "euros?|eur|€", "EUR"},
    {"£", R"(£|pfund(?:e?s)?|pfd\.)", "£"},
    {"GBP", "gbp|britische[rnms]? pfund(?:e?s)?|pfund(?:e?s)? sterling", "GBP"},
    {"CHF", "chf|(?:schweizer )?frankens?", "CHF"},
    {"KR", "kronen?|kr", "KR"},
    {"DKK", "dkk|d[äa]nische[nr]? kronen?", "DKK"},
    {"NOK", "nok|norwegische[nr]? kronen?", "NOK"},
    // "sek" is the seconds of a duration ("123,45 sek"), not the code.
    {"SEK", "schwedische[nr]? kronen?", "SEK"},
    {"RUB", "₽|(?:russische[rnm]? )?rubel[sn]?|rub", "RUB"},
    {"INR", "inr|₹|(?:indische[rn]? )?rupien?", "INR"},
    {"JPY", "jpy|yens?", "JPY"},
    {"CNY", "cny|(?:chinesische[rnm]? )?yuans?", "CNY"},
    {"¥", "¥", "¥"},
    {"KRW", "krw|₩|(?:s[üu]dkoreanische[rnm]? )?wons?", "KRW"},
    {"BTC", "btc|฿|bitcoins?", "฿"},
    {"cent", "cents?|penn(?:y|ies)|pence|cts?|c|¢", "cent"},
};

// Before a scale word a number counts that scale ("3 euro 20 millionen")
// and is no number of cents.
constexpr std::string_view kScaleWords[] = {"hundert", "tausend", "million", "milliard", "mio", "mrd", "dutzend"};

}  // namespace

GrammarResult<void> build_rules_de_money(RuleSetBuilder& b) {
    // --- amounts joined with their cents ("zwei euro fünfzig", "15 dollar und 15") -------
    VOKRA_TRY(produce::add_amounts_with_cents(b, "und", kScaleWords, {}));

    // --- currency units and amounts -----------------------------------------------------------
    VOKRA_TRY(produce::add_currency_units(b, kCurrencies));
    VOKRA_TRY(b.rule("<unit> <amount>").money_unit().number().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("<amount>-<unit>").number().text("-").money_unit().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("about <amount-of-money>")
                    .text("zirka|circa|nahezu|beinahe|ungef[äa]hr|fast|ca\\.?")
                    .amount_of_money()
                    .produce(produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .text("(?:haar|ganz |sehr )?genau|exakt|rund|gerade|pr[äa]zise")
                    .amount_of_money()
                    .produce(produce::with_precision(Precision::Exact)));
    return {};
}

}  // namespace grammar::de
