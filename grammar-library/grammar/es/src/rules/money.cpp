// Spanish amounts of money: currency words, codes and signs, amounts with
// their cents, and approximate or exact amounts.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/es/rules.hpp"

namespace grammar::es {

using namespace produce::matches;

namespace {

using produce::Currency;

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

}  // namespace

GrammarResult<void> build_rules_es_money(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("intersect (X cents)")
                    .amount_of_money(pred::not_in_cents)
                    .amount_of_money(pred::in_cents)
                    .produce(produce::plus_cents));
    VOKRA_TRY(b.rule("intersect (and X cents)")
                    .amount_of_money(pred::not_in_cents)
                    .text("y|con")
                    .amount_of_money(pred::in_cents)
                    .produce(produce::plus_cents));
    // A bare number after an amount is its cents only when the amount is
    // whole and the number a whole 1..99 that no scale word follows:
    // "10 dólares 50", but not "22,5 dólares 3" nor "3 dólares 20 mil".
    VOKRA_TRY(b.rule("intersect")
                    .amount_of_money(pred::whole_not_in_cents)
                    .integer(pred::integer_between(1, 99))
                    .produce([](const Money& a, const Int& n, std::string_view sentence) {
                        return produce::joined_cents(*a, n, sentence, {"cien", "mil", "mill", "bill"}, kWordsGoingOn);
                    }));
    // "diez euros con veinte": after "con" the bare number is the cents,
    // unless a word after it says what else it counts ("20 euros con 3
    // monedas"); so after "y" (build_rules_es_money_words).
    VOKRA_TRY(b.rule("intersect (con X)")
                    .amount_of_money(pred::whole_not_in_cents)
                    .text("con")
                    .integer(pred::integer_between(1, 99))
                    .produce([](const Money& a, const Text&, const Int& n, std::string_view sentence) {
                        return produce::joined_cents(*a, n, sentence, {"cien", "mil", "mill", "bill"}, kWordsGoingOn);
                    }));
    VOKRA_TRY(produce::add_currency_units(b, kCurrencies));
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("<amount> of <unit>").number().text("de").money_unit().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("<unit> <amount>").money_unit().number().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("about <amount-of-money>")
                    .text("aproximadamente|sobre|cerca de|casi|un[oa]s")
                    .amount_of_money()
                    .produce(produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("<amount-of-money> about")
                    .amount_of_money()
                    .text("m[aáà]s o menos|aproximadamente")
                    .produce(produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(
        b.rule("exactly <amount-of-money>").text("exactamente").amount_of_money().produce(produce::with_precision(Precision::Exact)));
    VOKRA_TRY(b.rule("<amount-of-money> exactly").amount_of_money().text("exactos").produce(produce::with_precision(Precision::Exact)));
    return {};
}

GrammarResult<void> build_rules_es_money_words(RuleSetBuilder& b) {
    // "12 euros y 40", "dos euros y quince a Ana": the cents after "y",
    // unless a word after them says what else they count ("20 euros y 3
    // manzanas").
    return b.rule("intersect (y X)")
        .amount_of_money(pred::whole_not_in_cents)
        .text("y")
        .integer(pred::integer_between(1, 99))
        .produce([](const Money& a, const Text&, const Int& n, std::string_view sentence) {
            return produce::joined_cents(*a, n, sentence, {"cien", "mil", "mill", "bill"}, kWordsGoingOn);
        });
}

}  // namespace grammar::es
