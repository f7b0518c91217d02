// English amounts of money: amounts joined with their cents, currency words,
// codes and signs, amounts with their unit, and approximate or exact amounts.

#include "grammar/en/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"

namespace grammar::en {

using namespace produce::matches;

namespace {

using produce::Currency;

constexpr Currency kCurrencies[] = {
    {"$", R"(\$|dollars?)", "$"},
    {"USD", R"(us[d\$]|(?:us|american) dollars?|bucks?)", "USD"},
    {"AUD", R"(au[d\$]|australian dollars?)", "AUD"},
    {"CAD", R"(cad|canadian dollars?)", "CAD"},
    {"HKD", R"(hkd|hk dollars?|hong[- ]?kong dollars?)", "HKD"},
    {"EUR", R"(€|(?:[e€]uro?s?))", "EUR"},
    {"£", R"(£|pounds?)", "£"},
    {"GBP", R"(gbp|(?:sterling|british) pounds?|sterlings?|quids?)", "GBP"},
    {"CHF", R"(chf|swiss francs?)", "CHF"},
    {"KR", R"(kroner?|crowns?|kr)", "KR"},
    {"DKK", R"(dkk|danish (?:kroner?|crowns?))", "DKK"},
    {"NOK", R"(nok|norwegian (?:kroner?|crowns?))", "NOK"},
    {"SEK", R"(sek|swedish (?:krona|kronor|crowns?))", "SEK"},
    {"RUB", R"((?:russian )?rubles?|rub)", "RUB"},
    {"INR", R"(inr|rs\.?|(?:indian )?rupees?)", "INR"},
    {"JPY", R"(jpy|yens?)", "JPY"},
    {"CNY", R"(cny|cnh|rmb|yuans?|renmimbis?)", "CNY"},
    {"¥", R"(¥)", "¥"},
    {"KRW", R"(₩|krw|(?:south[- ]?)?korean wons?|wons?)", "KRW"},
    {"฿", R"(฿|bitcoins?)", "฿"},
    {"cent", R"(cents?|penn(?:y|ies)|c|¢)", "cent"},
};

// A bare number before a scale word counts that scale ("$3,000 two hundred
// times") and is no number of cents.
constexpr std::string_view kScaleWords[] = {"hundred", "thousand", "million", "billion", "trillion", "dozen"};

// Words that go on with the sentence after a number that ends an amount
// ("3 dollars 20 each", "5 dollars and 50 to Anna"): any other word after it
// may say what else it counts ("10 dollars 3 times", "5 dollars and 3
// apples").
constexpr std::string_view kWordsGoingOn[] = {
    "a", "an", "the", "to", "for", "from", "of", "on", "in", "at", "by", "with", "and", "or", "but", "so",
    "each", "per", "please", "plus", "minus", "more", "less", "now", "then", "today", "tonight", "tomorrow",
    "yesterday", "that", "is", "was",
    // The pronouns, before or as the subject of a verb ("5 dollars 50 I think").
    "i", "you", "he", "she", "it", "we", "they", "me", "him", "her", "us", "them",
};

}  // namespace

GrammarResult<void> build_rules_en_money(RuleSetBuilder& b) {
    // --- amounts joined with their cents ------------------------------------------------
    // A bare number after an amount is its cents only when the amount is
    // whole and the number is a whole 1..99 that no scale word follows:
    // "3 dollars 20", but not "$22.5 million" nor "$4.25 and 32 people".
    VOKRA_TRY(produce::add_amounts_with_cents(b, "and", kScaleWords, kWordsGoingOn));

    // --- currency units -----------------------------------------------------------------
    VOKRA_TRY(produce::add_currency_units(b, kCurrencies));

    // --- amounts, precision ---------------------------------------------------------------
    VOKRA_TRY(b.rule("<unit> <amount>").money_unit().number().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("about <amount-of-money>")
                    .text(R"((?:about|approx(?:\.|imately)?|close to|near(?: to)?|around|almost))")
                    .amount_of_money()
                    .produce(produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .text("exactly|precisely")
                    .amount_of_money()
                    .produce(produce::with_precision(Precision::Exact)));
    return {};
}

}  // namespace grammar::en
