// Japanese temperatures: a number and its unit after it (20度, 20℃) or
// framed by the scale (摂氏20度), below zero (マイナス5度).

#include <string_view>

#include "grammar/engine/productions.hpp"
#include "grammar/ja/rules.hpp"
#include "rules/japanese.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

using namespace produce::matches;

namespace {

constexpr std::string_view kDegree = "度|ど|°";

// 度 counts times as well as degrees: "二度目" is the second time and
// "もう一度" once more, written with white space between the words or
// without: no temperature. So are "一度も" (not once), "一度だけ" (only
// once) and "二度と" (never again) with the number in its kanji: the
// phrases say how often, and degrees said so are as rare.
bool counts_times(const Num& n, const Text& unit) {
    const std::string_view s = unit.sentence;
    std::size_t after = unit.byte_range.end;
    while (after < s.size() && s[after] == ' ') ++after;
    const std::string_view rest = s.substr(after);
    if (rest.starts_with("目")) return true;
    const ByteRange number = n.node->byte_range;
    const std::string_view said = s.substr(number.start, number.end - number.start);
    if ((said == "一" && (rest.starts_with("も") || rest.starts_with("だけ"))) ||
        (said == "二" && rest.starts_with("と"))) {
        return true;
    }
    if (number_as_float(*n) != 1.0) return false;
    std::size_t before = n.node->byte_range.start;
    while (before > 0 && s[before - 1] == ' ') --before;
    return s.substr(0, before).ends_with("もう");
}

}  // namespace

GrammarResult<void> build_rules_ja_temperature(RuleSetBuilder& b) {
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
    VOKRA_TRY(b.rule("<temp> degree").number().text(kDegree).produce(
        [](const Num& n, const Text& unit) -> GrammarResult<Dimension> {
            if (counts_times(n, unit)) return std::unexpected(rule_error());
            return Dimension(TemperatureReading{number_as_float(*n), "degree", false});
        }));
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
    // 氷点下 says below the freezing point, which is zero on the scale the
    // degrees are read on: 氷点下5度 is -5.
    VOKRA_TRY(b.rule("<latent temp> below zero")
                  .text("マイナス|零下|れいか|氷点下|ひょうてんか|-")
                  .temperature()
                  .produce([](const Text& sign, const Temp& t) -> GrammarResult<Dimension> {
                      // "10-25度" is a range, not minus twenty-five degrees.
                      if (sign.whole() == "-" && sign_is_hyphen(sign.sentence, sign.byte_range.start)) {
                          return std::unexpected(rule_error());
                      }
                      return produce::below_zero(t, sign);
                  }));
    return {};
}

}  // namespace grammar::ja
