// Italian amounts of money: currency words, codes and signs, amounts with
// their cents, and approximate or exact amounts.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/it/rules.hpp"
#include "words.hpp"

namespace grammar::it {

using namespace produce::matches;

namespace {

using produce::Currency;

// Each row pairs a pattern with the unit written in the result, the last field. A bare word shared
// by several currencies keeps a general unit and the qualified form a precise one: "corone" gives
// KR, "corone danesi" DKK; "lire" gives £, "sterline" GBP. Cents are a row of their own, so "50
// centesimi" is first an amount in cents and joins the euros later.
constexpr Currency kCurrencies[] = {
    {"$", R"(\$|dollar[oi])", "$"},
    {"EUR", "€|[e€]ur(?:o?s?|i)", "EUR"},
    {"£", "lir[ae]|pound|£", "£"},
    {"GBP", "gbp|(?:lir[ae] )?sterlin[ae](?: britannich?[ae]| ingles[ei])?", "GBP"},
    {"USD", R"(\$|us[d\$]|dollar[oi]? (?:american[oi]|u\.?s\.?a\.?|statunitens[ei]))", "USD"},
    {"AUD", R"(au[d\$]|dollar[oi] australian[oi])", "AUD"},
    {"CAD", "cad|dollar[oi] canades[ei]", "CAD"},
    {"HKD", "hkd|dollar[oi] di hong[- ]?kong", "HKD"},
    {"KR", "kr|coron[ae]", "KR"},
    {"DKK", "dkk|coron[ae] danes[ei]", "DKK"},
    {"NOK", "nok|coron[ae] norveges[ei]", "NOK"},
    {"SEK", "sek|coron[ae] svedes[ei]", "SEK"},
    {"CHF", "chf|franch?[oi] svizzer[oi]", "CHF"},
    {"RUB", "rub(?:l[oi])?", "RUB"},
    {"INR", "inr|rupi[ae]", "INR"},
    {"JPY", "jpy|yens?(?: giappones[ei])?", "JPY"},
    {"RMB|CNH|CNY", "cny|cnh|rmb|yuans?(?: cines[ei])?|renminbis?", "CNY"},
    {"¥", "¥", "¥"},
    {"KRW", "₩|krw|won(?: (?:sud[- ]?)?corean[oi])?", "KRW"},
    {"Bitcoin", "฿|bitcoins?", "฿"},
    {"cent", "cent(?:esim[oi]|s)?", "cent"},
};

}  // namespace

// Amounts build up in steps: a currency word becomes a unit, a number beside it makes an amount,
// and the other rules join cents to that amount or mark how precise it is. "10 euro e 50
// centesimi" is two amounts, then one.
GrammarResult<void> build_rules_it_money(RuleSetBuilder& b) {
    // The two predicates fix the order: "10 euro 50 centesimi" joins, "50 centesimi 10 euro" does
    // not.
    VOKRA_TRY(b.rule("intersect (X cents)").amount_of_money(pred::not_in_cents).amount_of_money(pred::in_cents).produce(
        produce::plus_cents));
    VOKRA_TRY(b.rule("intersect (and X cents)")
                  .amount_of_money(pred::not_in_cents)
                  .text("e")
                  .amount_of_money(pred::in_cents)
                  .produce(produce::plus_cents));
    // A bare number after a whole amount is its cents only when it is a whole
    // 1..99 that no scale word ("20 mila") follows: "10 euro 50", but not
    // "4,25 euro e 32 persone" nor "3 euro 20 mila volte".
    const auto cents = [](const Money& a, const Num& n, std::string_view sentence) {
        // The sentence is passed because the word that rules cents out stands after the match.
        // With "cent" next, as in "10 euro 50 centesimi", the number has its own unit and the
        // rules above join it.
        return produce::joined_cents(*a, n, sentence, {"cent", "mil", "miliard"}, kWordsGoingOn);
    };
    // After "e" a word may say what else the number counts ("20 euro e 3
    // mele"): no cents there.
    const auto and_cents = [](const Money& a, const Text&, const Num& n, std::string_view sentence) {
        // The unnamed parameter takes the matched "e", which adds nothing to the value.
        return produce::joined_cents(*a, n, sentence, {"cent", "mil", "miliard"}, kWordsGoingOn);
    };
    VOKRA_TRY(b.rule("intersect (and X)").amount_of_money(pred::whole_not_in_cents).text("e").number().produce(and_cents));
    VOKRA_TRY(b.rule("intersect").amount_of_money(pred::whole_not_in_cents).number().produce(cents));
    VOKRA_TRY(b.rule("intersect").amount_of_money(pred::whole_not_in_cents).text("e").number().produce(and_cents));
    VOKRA_TRY(produce::add_currency_units(b, kCurrencies));
    // "50 centesimi" passes here too, giving the cents amounts the first two rules need.
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(produce::amount_in_unit));
    // The sign or code said first: "€ 10", "EUR 10".
    VOKRA_TRY(b.rule("<unit> <amount>").money_unit().number().produce(produce::amount_in_unit));
    // Italian puts "di" or "d'" between a word like "milioni" and what it counts: "due milioni di
    // euro".
    VOKRA_TRY(b.rule("<amount> of <unit>").integer(pred::is_not_group).text("d[i']").money_unit().produce(
        produce::amount_in_unit));
    VOKRA_TRY(b.rule("approx <amount-of-money>")
                    .text("verso|interno a|(?:approssim|indic|orient)ativamente|(?:all'in)?circa|quasi|più o meno|"
                          "pressappoco|suppergiù|grosso modo")
                    .amount_of_money()
                    .produce(produce::with_precision(Precision::Approximate)));
    // Fewer words than before the amount: "quasi" and "verso" only come first.
    VOKRA_TRY(b.rule("<amount-of-money> approx")
                    .amount_of_money()
                    .text("(?:all'in)?circa|più o meno")
                    .produce(produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .text("(?:esatt|precis)amente")
                    .amount_of_money()
                    .produce(produce::with_precision(Precision::Exact)));
    // After the amount an adjective agreeing with the currency also counts: "10 euro precisi".
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .amount_of_money()
                    .text("(?:esatt|precis)amente|(?:precis|esatt)[oiae]")
                    .produce(produce::with_precision(Precision::Exact)));
    return {};
}

}  // namespace grammar::it
