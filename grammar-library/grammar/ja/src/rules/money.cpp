// Japanese amounts of money: currency words, codes and signs, amounts with
// their cents, and approximate or exact amounts.

#include <cstdint>
#include <string_view>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/ja/rules.hpp"
#include "rules/japanese.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

using namespace produce::matches;

namespace {

using produce::Currency;

// The sentence is lower-cased before matching: Latin codes are written in
// lower case here.
constexpr Currency kCurrencies[] = {
    {"USD", "米ドル|アメリカドル", "USD"},
    {"$", "ドル|\\$|＄", "$"},
    {"EUR", "ユーロ|€", "EUR"},
    {"£", "ポンド|£", "£"},
    {"GBP", "gbp|英ポンド|イギリスポンド", "GBP"},
    {"JPY", "jpy|(?:日本)?円", "JPY"},
    {"CNY", "cny|(?:人民)?元", "CNY"},
    {"¥", "¥", "¥"},
    {"Krones (Swedish, Danish, ...)", "kr|クローネ", "KR"},
    {"Danish Krones", "dkk|デンマーククローネ", "DKK"},
    {"Swedish Krones", "sek|スウェーデンクローナ", "SEK"},
    {"Norwegian Krones", "nok|ノルウェークローネ", "NOK"},
    {"Swiss Francs", "chf|スイスフラン", "CHF"},
    {"KRW", "韓国ウォン|ウォン|₩", "KRW"},
    {"INR", "インドルピー|ルピー", "INR"},
    {"RUB", "ルーブル|ルーブリ", "RUB"},
    {"AUD", "豪ドル|オーストラリアドル", "AUD"},
    {"HKD", "香港ドル", "HKD"},
    {"CAD", "カナダドル", "CAD"},
    {"Bitcoin", "ビットコイン|ビット|฿", "฿"},
    {"cent", "銭|セント", "cent"},
};

}  // namespace

// Amounts are built from the bottom up: the unit rules further down turn a number and a currency
// word into an amount, and the rules at the top join two amounts, or an amount and a number, into
// one. A registration that fails ends the function with its error, leaving the later rules
// unregistered.
GrammarResult<void> build_rules_ja_money(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("intersect <money> (X cents)")
                  .amount_of_money()
                  .amount_of_money(pred::in_cents)
                  .produce(produce::plus_cents));
    // The cents joined by と: "千円と五十銭" is 1000.50 yen.
    VOKRA_TRY(b.rule("intersect <money> and (X cents)")
                  .amount_of_money()
                  .text("と")
                  .amount_of_money(pred::in_cents)
                  .produce(produce::plus_cents));
    // 5ドル50: only a whole amount and a whole 1..99 read as its cents.
    VOKRA_TRY(b.rule("intersect <money>")
                  .amount_of_money(pred::whole_not_in_cents)
                  .number(pred::integer_between(1, 99))
                  .produce([](const Money& a, const Num& n, std::string_view sentence) -> GrammarResult<Dimension> {
                      // The range above tests the value alone, and a number read with its counter
                      // keeps its value: 3個 is 3 and would pass as three cents. This check reads
                      // the written characters and what follows them, so 20 before 万 is refused
                      // too.
                      if (!bare_number(sentence, n.node->byte_range)) return std::unexpected(rule_error());
                      // The number goes in as a count of cents, not as decimal digits: 5ドル5 is
                      // 5.05, and 5ドル50 is 5.50.
                      return Dimension(amount_plus_cents(*a, number_as_float(*n)));
                  }));

    // The table's last row makes 銭 and セント units like the others, so 五十銭 becomes an amount of its
    // own that the cents rules can join.
    VOKRA_TRY(produce::add_currency_units(b, kCurrencies));

    // The number may itself be composed: in 1.5万円 the count is already 15000 when 円 is joined to
    // it.
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(produce::amount_in_unit));
    VOKRA_TRY(b.rule("about <amount-of-money>").text("約|だいたい|およそ").amount_of_money().produce(
        produce::with_precision(Precision::Approximate)));
    // The same rule name serves the words said after the amount, as in 500円くらい.
    VOKRA_TRY(b.rule("about <amount-of-money>").amount_of_money().text("ほど|くらい|ぐらい|程|位").produce(
        produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>").text("ちょうど|まさに").amount_of_money().produce(
        produce::with_precision(Precision::Exact)));
    return {};
}

}  // namespace grammar::ja
