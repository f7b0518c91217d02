// The Japanese rule set: numbers, dates and times, the cycles, durations,
// then temperatures, amounts of money and, last, percentages. Japanese
// sentences reach the rules without white space and with no word-boundary
// check, so every pattern matches wherever its expression does.

#include <cstdint>
#include <string_view>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/ja/rules.hpp"
#include "grammar/time_values.hpp"
#include "rules/japanese.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Cyc = FilterMatch<CycleValue>;
using Time = FilterMatch<TimeValue>;
using Temp = FilterMatch<TemperatureReading>;
using Money = FilterMatch<MoneyValue>;
using Unit = FilterMatch<MoneyUnit>;
using Text = RegexMatch;

bool quarter_number(const IntegerValue& v) { return static_cast<std::uint64_t>(v.value) - 1 < 4; }
bool quarter_grain(const CycleValue& c) { return c.grain == Grain::Quarter; }

GrammarResult<void> add_cycles(RuleSetBuilder& b) {
    const auto unit = [](Grain g) {
        return [g](const Text&) -> GrammarResult<Dimension> { return Dimension(CycleValue{false, g}); };
    };
    VOKRA_TRY(b.rule("second (cycle)").text("秒").produce(unit(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("分").produce(unit(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (cycle)").text("時").produce(unit(Grain::Hour)));
    VOKRA_TRY(b.rule("day (cycle)").text("日").produce(unit(Grain::Day)));
    VOKRA_TRY(b.rule("week (cycle)").text("週").produce(unit(Grain::Week)));
    VOKRA_TRY(b.rule("month (cycle)").text("(?:カ|か|ヶ)?月").produce(unit(Grain::Month)));
    VOKRA_TRY(b.rule("quarter (cycle)").text("四半期").produce(unit(Grain::Quarter)));
    VOKRA_TRY(b.rule("year (cycle)").text("年").produce(unit(Grain::Year)));

    const auto nth = [](std::int64_t n) {
        return [n](const Text&, const Cyc& c) { return as_time_value(cycle_nth(c->grain, n)); };
    };
    VOKRA_TRY(b.rule("this <cycle>").text("今|当").cycle().produce(nth(0)));
    VOKRA_TRY(b.rule("last <cycle>").text("去|先|昨|前の?").cycle().produce(nth(-1)));
    VOKRA_TRY(b.rule("new year").text("新年").produce([](const Text&) { return as_time_value(cycle_nth(Grain::Year, 1)); }));
    VOKRA_TRY(b.rule("next <cycle>").text("来|次の").cycle().produce(nth(1)));
    VOKRA_TRY(b.rule("<cycle> after next <cycle>").text("再来").cycle().produce(nth(2)));

    // Runs of whole cycles next to the present: 過去3日間 the three days
    // before today, 今後2週間 the two weeks after this one.
    const auto run = [](bool past) {
        return [past](const Text&, const Int& n, const Cyc& c, const Text&) -> GrammarResult<Dimension> {
            const auto count = static_cast<std::int64_t>(past ? 0 - static_cast<std::uint64_t>(n->value)
                                                              : static_cast<std::uint64_t>(n->value));
            return as_time_value(cycle_span_of_n(c->grain, count, true));
        };
    };
    // The same rule twice: the ranking model counts both.
    VOKRA_TRY(b.rule("last n <cycle>").text("過去").integer().cycle().text("間で?").produce(run(true)));
    VOKRA_TRY(b.rule("last n <cycle>").text("過去").integer().cycle().text("間で?").produce(run(true)));
    VOKRA_TRY(b.rule("last n <cycle>").text("ここ").integer().cycle().text("間?で").produce(run(true)));
    VOKRA_TRY(b.rule("next n <cycle>").text("次の|これから|今から|今後").integer().cycle().text("間").produce(run(false)));
    VOKRA_TRY(b.rule("<1..4> quarter")
                  .text("第")
                  .integer(quarter_number)
                  .cycle(quarter_grain)
                  .produce([](const Text&, const Int& q, const Cyc&) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(auto year, cycle_nth(Grain::Year, 0));
                      return as_time_value(cycle_nth_after(Grain::Quarter, q->value - 1, year));
                  }));
    VOKRA_TRY(b.rule("<year> <1..4>quarter")
                  .time()
                  .text("第")
                  .integer(quarter_number)
                  .cycle(quarter_grain)
                  .produce([](const Time& t, const Text&, const Int& q, const Cyc&) {
                      return as_time_value(cycle_nth_after(Grain::Quarter, q->value - 1, *t));
                  }));
    return {};
}

constexpr std::string_view kDegree = "度|ど|°";

GrammarResult<void> add_temperatures(RuleSetBuilder& b) {
    const auto number_then_unit = [](std::string_view unit) {
        return [unit](const Num& n, const Text&) -> GrammarResult<Dimension> {
            return Dimension(TemperatureReading{number_as_float(*n), unit, false});
        };
    };
    const auto framed = [](std::string_view unit, bool below_zero) {
        return [unit, below_zero](const Text&, const Num& n, const Text&) -> GrammarResult<Dimension> {
            const double v = number_as_float(*n);
            return Dimension(TemperatureReading{below_zero ? -v : v, unit, false});
        };
    };
    VOKRA_TRY(b.rule("<temp> degree").number().text(kDegree).produce(number_then_unit("degree")));
    VOKRA_TRY(b.rule("<temp> Celsius").number().text("°c|℃").produce(number_then_unit("celsius")));
    VOKRA_TRY(b.rule("<temp> Fahrenheit").number().text("°f|℉").produce(number_then_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<temp> Kelvin").number().text("°k|ケルビン").produce(number_then_unit("kelvin")));
    VOKRA_TRY(b.rule("<temp> Celsius").text("摂氏").number().text(kDegree).produce(framed("celsius", false)));
    VOKRA_TRY(b.rule("<temp> Celsius below zero")
                  .text("摂氏(?:マイナス|零下|れいか|-)")
                  .number()
                  .text(kDegree)
                  .produce(framed("celsius", true)));
    VOKRA_TRY(b.rule("<temp> Fahrenheit").text("華氏|カ氏").number().text(kDegree).produce(framed("fahrenheit", false)));
    VOKRA_TRY(b.rule("<temp> Fahrenheit below zero")
                  .text("(?:華氏|カ氏)(?:マイナス|零下|れいか|-)")
                  .number()
                  .text(kDegree)
                  .produce(framed("fahrenheit", true)));
    VOKRA_TRY(b.rule("<latent temp> below zero")
                  .text("マイナス|零下|れいか|-")
                  .temperature()
                  .produce([](const Text& sign, const Temp& t) -> GrammarResult<Dimension> {
                      // "10-25度" is a range, not minus twenty-five degrees.
                      if (sign.whole() == "-" && sign_is_hyphen(sign.sentence, sign.byte_range.start)) {
                          return std::unexpected(rule_error());
                      }
                      return Dimension(TemperatureReading{-t->value, t->unit, false});
                  }));
    return {};
}

bool is_cent(const MoneyValue& m) { return m.unit == std::optional<std::string_view>("cent"); }
bool is_not_cent(const MoneyValue& m) { return !is_cent(m); }

// Words after a number that make it a count or a larger number, never the
// cents of the amount before it (5ドル20万回, 100円3個).
constexpr std::string_view kNotCentsAfter[] = {
    "十", "百", "千", "万", "億", "つ", "人", "個", "本", "枚", "回", "台", "冊", "匹", "杯", "件", "名", "着", "点",
    "番", "歳", "才", "分", "秒", "時", "日", "週", "月", "年", "度", "%", "％", "パーセント", "円", "ドル",
};

// Cents are a bare number, digits or kanji digits and 十 (not 3個), with
// no count word or larger number right after it.
bool reads_as_cents(std::string_view sentence, ByteRange number) {
    const std::string_view text = sentence.substr(number.start, number.size());
    for (std::uint32_t at = 0; at < text.size();) {
        const Decoded d = decode_at(text, at);
        if (!written_digit(d.cp) && std::u32string_view(U"零一二三四五六七八九十").find(d.cp) == std::u32string_view::npos) {
            return false;
        }
        at += d.len;
    }
    const std::string_view rest = sentence.substr(number.end);
    for (std::string_view w : kNotCentsAfter) {
        if (rest.starts_with(w)) return false;
    }
    return true;
}

GrammarResult<void> add_money(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("intersect <money> (X cents)")
                  .amount_of_money()
                  .amount_of_money(is_cent)
                  .produce([](const Money& a, const Money& c) -> GrammarResult<Dimension> {
                      return Dimension(amount_plus_cents(*a, c->value));
                  }));
    // 5ドル50: only a whole amount and a whole 1..99 read as its cents.
    VOKRA_TRY(b.rule("intersect <money>")
                  .amount_of_money(is_not_cent, whole_amount)
                  .number(pred::integer_between(1, 99))
                  .produce([](const Money& a, const Num& n, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (!reads_as_cents(sentence, n.node->byte_range)) return std::unexpected(rule_error());
                      return Dimension(amount_plus_cents(*a, number_as_float(*n)));
                  }));

    const auto currency = [&b](std::string_view name, std::string_view regex, std::string_view code) {
        return produce::add_currency_unit(b, {name, regex, code});
    };
    // The sentence is lower-cased before matching: Latin codes are written
    // in lower case here.
    VOKRA_TRY(currency("USD", "米ドル|アメリカドル", "USD"));
    VOKRA_TRY(currency("$", "ドル|\\$|＄", "$"));
    VOKRA_TRY(currency("EUR", "ユーロ|€", "EUR"));
    VOKRA_TRY(currency("£", "ポンド|£", "£"));
    VOKRA_TRY(currency("GBP", "gbp|英ポンド|イギリスポンド", "GBP"));
    VOKRA_TRY(currency("JPY", "jpy|(?:日本)?円", "JPY"));
    VOKRA_TRY(currency("CNY", "cny|(?:人民)?元", "CNY"));
    VOKRA_TRY(currency("¥", "¥", "¥"));
    VOKRA_TRY(currency("Krones (Swedish, Danish, ...)", "kr|クローネ", "KR"));
    VOKRA_TRY(currency("Danish Krones", "dkk|デンマーククローネ", "DKK"));
    VOKRA_TRY(currency("Swedish Krones", "sek|スウェーデンクローナ", "SEK"));
    VOKRA_TRY(currency("Norwegian Krones", "nok|ノルウェークローネ", "NOK"));
    VOKRA_TRY(currency("Swiss Francs", "chf|スイスフラン", "CHF"));
    VOKRA_TRY(currency("KRW", "韓国ウォン|ウォン|₩", "KRW"));
    VOKRA_TRY(currency("INR", "インドルピー|ルピー", "INR"));
    VOKRA_TRY(currency("RUB", "ルーブル|ルーブリ", "RUB"));
    VOKRA_TRY(currency("AUD", "豪ドル|オーストラリアドル", "AUD"));
    VOKRA_TRY(currency("HKD", "香港ドル", "HKD"));
    VOKRA_TRY(currency("CAD", "カナダドル", "CAD"));
    VOKRA_TRY(currency("Bitcoin", "ビットコイン|ビット|฿", "฿"));
    VOKRA_TRY(currency("cent", "銭", "cent"));

    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(
        [](const Num& n, const Unit& u) -> GrammarResult<Dimension> {
            return Dimension(MoneyValue{number_as_float(*n), u->code, Precision::Exact});
        }));
    const auto marked = [](Precision p) {
        return [p](const MoneyValue& m) -> GrammarResult<Dimension> { return Dimension(MoneyValue{m.value, m.unit, p}); };
    };
    VOKRA_TRY(b.rule("about <amount-of-money>").text("約|だいたい|およそ").amount_of_money().produce(
        [marked](const Text&, const Money& m) { return marked(Precision::Approximate)(*m); }));
    VOKRA_TRY(b.rule("about <amount-of-money>").amount_of_money().text("ほど|くらい|ぐらい|程|位").produce(
        [marked](const Money& m, const Text&) { return marked(Precision::Approximate)(*m); }));
    VOKRA_TRY(b.rule("exactly <amount-of-money>").text("ちょうど|まさに").amount_of_money().produce(
        [marked](const Text&, const Money& m) { return marked(Precision::Exact)(*m); }));
    return {};
}

GrammarResult<void> add_percentages(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("<number> per cent").number().text("パーセント|%|％").produce(
        [](const Num& n, const Text&) -> GrammarResult<Dimension> { return Dimension(Percentage{number_as_float(*n)}); }));
    const auto fixed = [](double v) {
        return [v](const Text&) -> GrammarResult<Dimension> { return Dimension(Percentage{v}); };
    };
    VOKRA_TRY(b.rule("ten per cent").text("割").produce(fixed(10.0)));
    VOKRA_TRY(b.rule("one per cent").text("分").produce(fixed(1.0)));
    VOKRA_TRY(b.rule("zero dot one per cent").text("厘").produce(fixed(0.1)));
    // 3割 is thirty per cent: the count multiplies the tenth.
    VOKRA_TRY(b.rule("<number> tenths").number(pred::number_between(0.0, 10.0)).text("割").produce(
        [](const Num& n, const Text&) -> GrammarResult<Dimension> {
            return Dimension(Percentage{decimal_shift(number_as_float(*n), 1)});
        }));
    return {};
}

}  // namespace

GrammarResult<RuleSet> build_rules_ja_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::JA);
    VOKRA_TRY(build_rules_ja_numbers(b));
    VOKRA_TRY(build_rules_ja_datetime(b));
    VOKRA_TRY(add_cycles(b));
    VOKRA_TRY(build_rules_ja_duration(b));
    VOKRA_TRY(add_temperatures(b));
    VOKRA_TRY(add_money(b));
    VOKRA_TRY(add_percentages(b));
    return std::move(b).build();
}

}  // namespace grammar::ja
