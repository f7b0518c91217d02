// Korean amounts of money: currency words, codes and signs, amounts with the
// unit before or after the number, cents added to an amount, and
// approximate or exact amounts.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/ko/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

namespace {

using produce::Currency;

// The code is the rule's own: "달러" gives "$" and "usd" gives "USD".
constexpr Currency kCurrencies[] = {
    {"KRW", "₩|원|krw", "KRW"},
    {"$", R"(\$|달러|불)", "$"},
    {"cent", "cents?|센[트|츠]|c|¢", "cent"},
    {"EUR", "€|유로|euro?", "EUR"},
    {"£", "£|파운드|영국파운드", "£"},
    {"GBP", "gbp", "GBP"},
    {"AUD", "aud|호주달러", "AUD"},
    {"USD", R"(us[d\$])", "USD"},
    {"PTS", "pta?s?", "PTS"},
    {"INR", "inr|rs(?:. )?|(?:R|r)upees?|루피|인도루피", "INR"},
    {"AED", "디르함|aed|dirhams?", "AED"},
};

}  // namespace

GrammarResult<void> build_rules_ko_money(RuleSetBuilder& b) {
    // Only an amount in cents is added as cents: "3달러 50센트".
    VOKRA_TRY(b.rule("intersect (X cents)").amount_of_money().amount_of_money(pred::in_cents).produce(produce::plus_cents));
    VOKRA_TRY(produce::add_currency_units(b, kCurrencies));
    VOKRA_TRY(b.rule("<unit> <amount>").money_unit().number().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("about <amount-of-money>").text("대략|약|대충|얼추").amount_of_money().produce(
        produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("<amount-of-money> about").amount_of_money().text("정도|쯤").produce(
        produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>").text("딱|정확히").amount_of_money().produce(
        produce::with_precision(Precision::Exact)));
    return {};
}

}  // namespace grammar::ko
