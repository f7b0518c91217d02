// Portuguese amounts of money: currency words and signs, amounts with their
// cents, and approximate or exact amounts.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

using namespace produce::matches;

namespace {

using produce::Currency;

constexpr Currency kCurrencies[] = {
    {"$", R"(\$|d[oó]lar(?:es)?)", "$"},
    {"EUR", "€|euros?", "EUR"},
    {"£", "£|libras?", "£"},
    {"GBP", "gbp|libras? esterlinas?", "GBP"},
    {"USD", "d[oó]lar(?:es)? americanos?", "USD"},
    {"CAD", "d[oó]lar(?:es)? canadenses?", "CAD"},
    {"AUD", "d[oó]lar(?:es) australianos?", "AUD"},
    {"Bitcoin", "฿|bitcoins?", "฿"},
    {"GBP", "libras? inglesas?", "GBP"},
    {"JPY", "jpy|[yi]en(?:es)?(?: japoneses?)?", "JPY"},
    {"¥", "¥", "¥"},
    {"KRW", "wons?|₩", "KRW"},
    {"INR", "r[uú]pias?", "INR"},
    {"CHF", "francos? suíços?", "CHF"},
    {"cent", "centavos?", "cent"},
};

bool sign_or_code(std::string_view unit) {
    for (std::string_view sign : {"$", "€", "£", "¥", "₩", "฿"}) {
        if (unit.find(sign) != std::string_view::npos) return true;
    }
    return unit.size() <= 3;
}

// Words that go on with the sentence after the cents ("envia 12 euros e 40
// para a Ana"): any other word after them may say what else they count ("20
// euros e 3 maçãs").
constexpr std::string_view kWordsGoingOn[] = {
    "a", "à", "ao", "para", "pra", "por", "de", "do", "da", "em", "no", "na", "o", "os", "as", "ou",
    "com", "sem", "cada", "que", "hoje", "amanhã", "ontem", "agora", "já", "mais", "menos", "mas",
    // The pronouns, before or as the subject of a verb ("15 euros 50 você paga").
    "eu", "tu", "você", "ele", "ela", "nós", "vocês", "eles", "elas", "me", "te", "se", "lhe", "nos",
};

// A bare number after an amount as its cents; before a scale word it counts
// that scale and is no number of cents, before another word what that word
// says.
GrammarResult<Dimension> cents_after(const Money& a, const Num& n, std::string_view sentence) {
    return produce::joined_cents(*a, n, sentence, {"mil", "bilh", "bili", "trilh"}, kWordsGoingOn);
}

}  // namespace

GrammarResult<void> build_rules_pt_money(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("intersect (X cents)").amount_of_money(pred::not_in_cents).amount_of_money(pred::in_cents).produce(
        produce::plus_cents));
    // "3 euros e 99 cêntimos", "3 euros com 99 centavos".
    VOKRA_TRY(b.rule("intersect (and X cents)")
                  .amount_of_money(pred::not_in_cents)
                  .text("e|com")
                  .amount_of_money(pred::in_cents)
                  .produce(produce::plus_cents));
    // A bare number after an amount is its cents only when the amount is
    // whole and the number a whole 1..99 that no scale word follows:
    // "10 euros 50", but not "10 euros 2020", "4,25 euros 32" nor
    // "3 euros 20 mil vezes".
    VOKRA_TRY(b.rule("intersect").amount_of_money(pred::not_in_cents).number().produce(cents_after));
    VOKRA_TRY(produce::add_currency_units(b, kCurrencies));
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("<amount> of <unit>").number().text("de").money_unit().produce(produce::amount_in_unit));
    // Only a sign or a code stands before its amount ("€ 10", "R$ 12,50",
    // "gbp 30"); a currency word there is the unit of the amount before it,
    // and the number after it is another number ("3 euros 20 mil vezes" is
    // no 20,000 euros).
    VOKRA_TRY(b.rule("<unit> <amount>").money_unit().number().produce(
        [](const Unit& u, const Num& n, std::string_view sentence) -> GrammarResult<Dimension> {
            const ByteRange r = u.byte_range();
            if (!sign_or_code(sentence.substr(r.start, r.size()))) return std::unexpected(rule_error());
            return produce::amount_in_unit(n, u);
        }));
    VOKRA_TRY(b.rule("about <amount-of-money>").text("cerca de").amount_of_money().produce(produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>").text("exatamente").amount_of_money().produce(produce::with_precision(Precision::Exact)));
    return {};
}

GrammarResult<void> build_rules_pt_money_words(RuleSetBuilder& b) {
    // The Brazilian real ("R$ 12,50", "50 reais"), which would otherwise read
    // as dollars from the "$" in its sign, and the cents of the euro as
    // Portugal names them.
    static constexpr Currency kLaterCurrencies[] = {
        {"BRL", R"(r\$|reais|real)", "BRL"},
        {"cent", "c[eê]ntimos?", "cent"},
    };
    VOKRA_TRY(produce::add_currency_units(b, kLaterCurrencies));
    // "dois euros e cinquenta" and "quinze dólares com cinquenta" are 2.50
    // euros and 15.50 dollars, as "dois euros cinquenta" is.
    VOKRA_TRY(b.rule("intersect (and X)")
                  .amount_of_money(pred::not_in_cents)
                  .text("e|com")
                  .number()
                  .produce([](const Money& a, const Text&, const Num& n, std::string_view sentence) {
                      return produce::joined_cents(*a, n, sentence, {"mil", "bilh", "bili", "trilh"}, kWordsGoingOn);
                  }));
    return {};
}

}  // namespace grammar::pt
