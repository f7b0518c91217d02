// French amounts of money: currency units, a number with its unit, cents
// after an amount, approximate and exact amounts.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/fr/rules.hpp"

namespace grammar::fr {

using namespace produce::matches;

namespace {

// The currency units: rule name, the words and signs that name the
// currency, and the code its amounts carry (none for "balles").
using produce::Currency;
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
    // Kronor are said in words: "sek" is no French word, and a number
    // before it ("ça dure 123,45 sek") is no amount of money.
    {"SEK", R"(couronnes? su[ée]doises?)", "SEK"},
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

// Words that go on with the sentence after a number that ends an amount
// ("10 euros 50 pour le pain", "3 euros 20 s'il te plaît"): any other word
// after it may say what else it counts ("10 euros 3 fois").
constexpr std::string_view kWordsGoingOn[] = {
    "à", "au", "aux", "pour", "par", "de", "du", "des", "d'", "en", "le", "la", "les", "l'", "un", "une", "et",
    "ou", "mais", "avec", "sans", "chacun", "chaque", "que", "qui", "s'", "plus", "moins", "aujourd'hui",
    "demain", "hier", "maintenant", "c'est", "est",
    // The pronouns, before or as the subject of a verb ("5 euros 50 je crois").
    "je", "j'", "tu", "il", "elle", "on", "nous", "vous", "ils", "elles", "ça", "ce", "c'", "me", "m'", "te",
    "t'", "se", "lui", "leur",
};

}  // namespace

GrammarResult<void> build_rules_fr_money(RuleSetBuilder& b) {
    // --- amounts joined with their cents ------------------------------------------------
    VOKRA_TRY(b.rule("intersect (X cents)").amount_of_money().amount_of_money(pred::in_cents).produce(produce::plus_cents));
    VOKRA_TRY(b.rule("intersect (and X cents)")
                  .amount_of_money()
                  .text("et")
                  .amount_of_money(pred::in_cents)
                  .produce(produce::plus_cents));
    // "3 euros 50": a whole number of cents from 1 to 99; "12 euros 3
    // millions", "3,50 euros 2" and "3 euros 150" are no amounts with cents.
    VOKRA_TRY(b.rule("intersect")
                  .amount_of_money(pred::whole_not_in_cents)
                  .number(pred::integer_between(1, 99))
                  .produce([](const Money& a, const Num& n, std::string_view sentence) {
                      return produce::joined_cents(*a, n, sentence, {"cent", "mill"}, kWordsGoingOn);
                  }));

    // --- currency units -----------------------------------------------------------------
    VOKRA_TRY(produce::add_currency_units(b, kCurrencies));

    // --- amounts, precision ---------------------------------------------------------------
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("<amount> de <unit>").integer(pred::is_not_group).text("d[e']").money_unit().produce(
        produce::amount_in_unit));
    VOKRA_TRY(b.rule("<amount> de <unit>").integer(pred::is_group).text("d[e']").money_unit().produce(
        produce::AmountInUnit{Precision::Approximate}));
    VOKRA_TRY(b.rule("about <amount-of-money>")
                    .text("(?:autour|pas loin|pr[eè]s|aux alentours) d[e']|environ|presque|"
                          "(?:approximative|quasi)ment")
                    .amount_of_money()
                    .produce(produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .text("(?:tr[eè]s )?exactement|pr[eé]cis[eé]ment|pile(?: poil)?")
                    .amount_of_money()
                    .produce(produce::with_precision(Precision::Exact)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .amount_of_money()
                    .text("pile(?: poil)?|tout rond")
                    .produce(produce::with_precision(Precision::Exact)));
    return {};
}

GrammarResult<void> build_rules_fr_money_words(RuleSetBuilder& b) {
    // "12 euros et 40", "deux euros et quinze à Anna": the cents after
    // "et", unless a word after them says what else they count ("20 euros
    // et 3 pommes").
    static constexpr std::string_view kGoingOn[] = {
        "à", "a", "au", "aux", "pour", "par", "de", "du", "des", "en", "le", "la", "les", "l'", "et", "ou",
        "avec", "sans", "chaque", "que", "aujourd'hui", "demain", "hier", "maintenant", "plus", "moins", "mais",
        "s'il", "svp", "merci",
    };
    return b.rule("intersect (et X)")
        .amount_of_money(pred::whole_not_in_cents)
        .text("et")
        .integer(pred::integer_between(1, 99))
        .produce([](const Money& a, const Text&, const Int& n, std::string_view sentence) {
            return produce::joined_cents(*a, n, sentence, {"cent", "mill"}, kGoingOn);
        });
}

}  // namespace grammar::fr
