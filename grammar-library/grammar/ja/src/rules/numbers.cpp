// Japanese numbers: digit runs (ASCII, full-width, 〇), the kanji digits and
// the unit kanji 十 百 千 万 億 with their multipliers, composed into longer
// numerals; numbers with counter words, ordinals with 目, decimals and
// negative numbers.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/ja/rules.hpp"
#include "rules/japanese.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

using namespace produce::matches;

namespace {

constexpr NumberWord kKanjiDigits[] = {
    {"零", 0}, {"一", 1}, {"二", 2}, {"三", 3}, {"四", 4}, {"五", 5}, {"六", 6}, {"七", 7}, {"八", 8}, {"九", 9},
};

// The words people count things with (三人, 五枚, 二つ): a number before one
// is still that number, and with 目 after it an ordinal.
constexpr std::string_view kCounterWords =
    "(?:尾|台|名|枚|話|部|面|両|問|拍子|条|段|輪|門|倍|番|畳|合|膳|錠|ページ|頁|例|字|文|行|語|把|羽|頭|つ|人|個|冊|"
    "匹|回|曲|本|杯|点|種類|種|等|足|階|カ国|ヶ国|クラス|丁|件|体|勝|区|口|坪|基|局|席|式|振|挺|敗|束|校|株|機|歩|滴|発|"
    "社|票|組|艦|行|通り|通|隻|首|客|戸|着|箱|脚|軒|切れ|品|斤|粒|貫|句|巻|画|稿|筆|言|級)";

// The ideographic comma 、 lists items ("６、５": six and five); it is no
// decimal point.
constexpr std::string_view kDecimalPoint = "てん|テン|[,，\\.．]|点";

// n times a unit kanji; the range of n is the filter's.
auto times(std::int64_t unit, std::optional<std::uint8_t> grain = std::nullopt) {
    return [unit, grain](const Int& n, const Text&) -> GrammarResult<Dimension> {
        return Dimension(plain_integer(n->value * unit, grain));
    };
}

// A count before 万 or 億: a whole 1..9999, or a decimal above 0 and up to
// 9999, so that 1.5万 is 15000 and not 1.5 beside 10000.
bool myriad_count(const NumberPayload& n) noexcept {
    if (const auto* i = std::get_if<IntegerValue>(&n)) return i->value >= 1 && i->value <= 9999;
    const double v = std::get<FloatValue>(n).value;
    return v > 0.0 && v <= 9999.0;
}

// A count times 万 or 億. The count may itself be a number word of a
// thousand or more (千万 is ten million), which the kit's scaled refuses.
auto myriads(std::uint8_t grain) {
    return [grain](const Num& n, const Text&) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(auto v, scale_number(*n, grain));
        return Dimension(v);
    };
}

// "3,000", "１，２００": digits grouped by thousands.
constexpr std::string_view kDigits = "(\\d{1,3}(?:[,，]\\d{3})+(?!\\d)|\\d+|〇)";

// A decimal point between two written digits belongs to a decimal written
// in digits ("3.05"), which the float rule reads whole.
bool between_digits(const Text& point) {
    const std::string_view s = point.sentence;
    const std::uint32_t start = point.byte_range.start;
    const std::uint32_t end = point.byte_range.end;
    if (start == 0 || end >= s.size()) return false;
    return written_digit(decode_before(s, start).cp) && written_digit(decode_at(s, end).cp);
}

// A comma is a decimal point between written digits only ("３，１４"):
// after or before a number word it lists numbers ("二百五, 二百五").
bool comma_beside_a_word(const Text& point) {
    const std::string_view p = point.whole();
    if (p != "," && p != "，") return false;
    const std::string_view s = point.sentence;
    const std::uint32_t start = point.byte_range.start;
    const std::uint32_t end = point.byte_range.end;
    return start == 0 || end >= s.size() || !written_digit(decode_before(s, start).cp) ||
           !written_digit(decode_at(s, end).cp);
}

// Whether 数 goes before the unit numerals that end at `start` ("数十",
// "数百万"): some tens, some millions, no count of them.
bool after_several(std::string_view sentence, std::uint32_t start) {
    static constexpr std::u32string_view kUnits = U"十百千万億兆 ";
    for (std::uint32_t at = start; at > 0;) {
        const Decoded d = decode_before(sentence, at);
        if (d.cp == U'数') return true;
        if (kUnits.find(d.cp) == std::u32string_view::npos) return false;
        at -= d.len;
    }
    return false;
}

// A unit numeral said alone, unless 数 goes before it.
auto unit_numeral(std::int64_t value, std::optional<std::uint8_t> grain) {
    return [value, grain](const Text& m) -> GrammarResult<Dimension> {
        if (after_several(m.sentence, m.byte_range.start)) return std::unexpected(rule_error());
        return produce::constant(value, grain)(m);
    };
}

}  // namespace

std::string normalize_digits(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::uint32_t at = 0; at < text.size();) {
        const Decoded d = decode_at(text, at);
        if (d.cp >= 0xFF10 && d.cp <= 0xFF19) {
            out += static_cast<char>('0' + (d.cp - 0xFF10));
        } else if (d.cp == 0x3007) {
            out += '0';
        } else {
            out.append(text.substr(at, d.len));
        }
        at += d.len;
    }
    return out;
}

bool sign_is_hyphen(std::string_view sentence, std::uint32_t offset) {
    if (offset == 0 || offset > sentence.size()) return false;
    const char32_t c = decode_before(sentence, offset).cp;
    if (written_digit(c) || is_numeric(c)) return true;
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
    return c == U'.' || c == U',' || c == U'-' || c == 0xFF0C || c == 0xFF0E;
}

namespace {

// Words after a number that make it a count or a larger number (5ドル20万回,
// 100円3個, 8時7時半).
constexpr std::string_view kCountWords[] = {
    "十", "百", "千", "万", "億", "つ", "人", "個", "本", "枚", "回", "台", "冊", "匹", "杯", "件", "名", "着", "点",
    "番", "歳", "才", "分", "秒", "時", "日", "週", "月", "年", "度", "%", "％", "パーセント", "円", "ドル",
};

}  // namespace

bool number_before(std::string_view sentence, std::uint32_t at) {
    if (at == 0 || at > sentence.size()) return false;
    const char32_t c = decode_before(sentence, at).cp;
    return written_digit(c) || std::u32string_view(U"一二三四五六七八九十百千万数何").find(c) != std::u32string_view::npos;
}

namespace {

// Whether the 万 at `at` starts the word for "by any chance", 万一 or 万が一,
// no number before it: ten thousand and one is said 一万一.
bool starts_by_any_chance(std::string_view sentence, std::uint32_t at) {
    const std::string_view rest = sentence.substr(at);
    return (rest.starts_with("万一") || rest.starts_with("万が一")) && !number_before(sentence, at);
}

}  // namespace

bool bare_number(std::string_view sentence, ByteRange number) {
    const std::string_view text = sentence.substr(number.start, number.size());
    for (std::uint32_t at = 0; at < text.size();) {
        const Decoded d = decode_at(text, at);
        if (!written_digit(d.cp) && std::u32string_view(U"零一二三四五六七八九十").find(d.cp) == std::u32string_view::npos) {
            return false;
        }
        at += d.len;
    }
    const std::string_view rest = rest_after_blanks(sentence, number.end);
    return std::ranges::none_of(kCountWords, [&](std::string_view w) { return rest.starts_with(w); });
}

GrammarResult<void> build_rules_ja_numbers(RuleSetBuilder& b) {
    // --- composition: 二千 + 三百 + 四十五 ------------------------------------------------------
    const auto compose = [](const Num& a, const Num& c) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(auto v, compose_numbers_guarded(*a, *c));
        return Dimension(v);
    };
    VOKRA_TRY(b.rule("intersect").number(pred::integer_grain_above(1)).number().produce(compose));
    VOKRA_TRY(b.rule("intersect")
                  .number(pred::integer_grain_above(1))
                  .number(pred::integer_grain_above(1))
                  .number()
                  .produce([](const Num& a, const Num& m, const Num& c) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(auto inner, compose_numbers_guarded(*m, *c));
                      VOKRA_TRY_ASSIGN(auto v, compose_numbers_guarded(*a, inner));
                      return Dimension(v);
                  }));

    // --- digits and kanji pieces ------------------------------------------------------------------
    VOKRA_TRY(b.rule("number as digits").text(kDigits).produce([](const Text& m) -> GrammarResult<Dimension> {
        // Digits joined to more digits by a decimal point are part of that
        // decimal, not a number of their own ("5" in "2.5").
        if (joined_to_longer_number(m.sentence, m.byte_range.start, m.byte_range.end)) {
            return std::unexpected(rule_error());
        }
        VOKRA_TRY_ASSIGN(auto text, m.text(1));
        std::string digits = normalize_digits(text);
        std::erase(digits, ',');
        VOKRA_TRY_ASSIGN(auto v, read_integer(digits));
        return Dimension(plain_integer(v));
    }));
    VOKRA_TRY(b.rule("0..9").text("(零|一|二|三|四|五|六|七|八|九)").produce([](const Text& m) -> GrammarResult<Dimension> {
        // A digit glued to another digit is no number of its own: the run
        // is a number said digit by digit ("四五六七"), or two digits say a
        // rough count ("二三日" is two or three days, "一二回" once or twice).
        const auto digit_at = [&](std::uint32_t at) {
            static constexpr std::string_view kDigitKanji[] = {"〇", "零", "一", "二", "三", "四",
                                                               "五", "六", "七", "八", "九"};
            return at + 3 <= m.sentence.size() && is_one_of(m.sentence.substr(at, 3), kDigitKanji);
        };
        if ((m.byte_range.start >= 3 && digit_at(m.byte_range.start - 3)) || digit_at(m.byte_range.end) ||
            (m.sentence.substr(m.byte_range.end).starts_with("昨") && before_last_at(m.sentence, m.byte_range.end)) ||
            (m.byte_range.start >= 3 && starts_by_any_chance(m.sentence, m.byte_range.start - 3)) ||
            (m.byte_range.start >= 6 && starts_by_any_chance(m.sentence, m.byte_range.start - 6))) {
            return std::unexpected(rule_error());
        }
        VOKRA_TRY_ASSIGN(auto text, m.text(1));
        VOKRA_TRY_ASSIGN(auto v, lookup_number_word(kKanjiDigits, text));
        return Dimension(plain_integer(v));
    }));
    VOKRA_TRY(b.rule("10").text("十").produce(unit_numeral(10, std::nullopt)));
    VOKRA_TRY(b.rule("10..19").text("十").integer(pred::integer_between(1, 9)).produce(
        [](const Text& ten, const Int& n) -> GrammarResult<Dimension> {
            if (after_several(ten.sentence, ten.byte_range.start)) return std::unexpected(rule_error());
            return Dimension(plain_integer(10 + n->value));
        }));
    // A count of one may be written before 十 and 百 as before 千 ("一十二億",
    // "一百万"): read alone, the 一 is a number of its own, and the rest
    // another.
    VOKRA_TRY(b.rule("20..90").integer(pred::integer_between(1, 9)).text("十").produce(times(10)));
    VOKRA_TRY(b.rule("21..99 for kanji")
                  .integer(pred::integer_between(1, 9))
                  .text("十")
                  .integer(pred::integer_between(1, 9))
                  .produce([](const Int& a, const Text&, const Int& c) -> GrammarResult<Dimension> {
                      return Dimension(plain_integer(10 * a->value + c->value));
                  }));
    VOKRA_TRY(b.rule("100").text("百").produce(unit_numeral(100, 2)));
    VOKRA_TRY(b.rule("200..900").integer(pred::integer_between(1, 9)).text("百").produce(times(100, 2)));
    VOKRA_TRY(b.rule("1_000").text("千").produce(unit_numeral(1000, 3)));
    // 一千 is said before 万 ("一千万": ten million) as often as 千 alone.
    VOKRA_TRY(b.rule("2000..9000").integer(pred::integer_between(1, 9)).text("千").produce(times(1000, 3)));
    VOKRA_TRY(b.rule("10_000").text("万").produce([myriad = unit_numeral(10000, 4)](const Text& m)
                                                     -> GrammarResult<Dimension> {
        if (starts_by_any_chance(m.sentence, m.byte_range.start)) return std::unexpected(rule_error());
        return myriad(m);
    }));
    VOKRA_TRY(b.rule("1_0000..99990000").number(myriad_count).text("万").produce(myriads(4)));
    VOKRA_TRY(b.rule("100_000_000").text("億").produce(unit_numeral(100000000, 8)));
    VOKRA_TRY(b.rule("1_00000000..999900000000").number(myriad_count).text("億").produce(myriads(8)));
    VOKRA_TRY(b.rule("1_000000000000").text("兆").produce(unit_numeral(1000000000000, 12)));
    VOKRA_TRY(b.rule("1_000000000000..9999_000000000000").number(myriad_count).text("兆").produce(myriads(12)));
    // Kanji digits said one by one, with no unit kanji between, write a
    // number digit by digit ("一二三四" is 1234, "〇五" 5). Two digits alone
    // say a rough count instead ("二三日" is two or three days).
    VOKRA_TRY(b.rule("kanji digits").text("([〇零一二三四五六七八九]{3,}|[〇零][〇零一二三四五六七八九]+)").produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const std::string_view text, m.text(1));
            std::string digits;
            for (std::uint32_t at = 0; at < text.size();) {
                const Decoded d = decode_at(text, at);
                const std::string_view kanji = text.substr(at, d.len);
                VOKRA_TRY_ASSIGN(const auto v, kanji == "〇" ? 0 : lookup_number_word(kKanjiDigits, kanji));
                digits += static_cast<char>('0' + v);
                at += d.len;
            }
            VOKRA_TRY_ASSIGN(const auto v, read_integer(digits));
            return Dimension(plain_integer(v));
        }));

    // --- counters and ordinals ----------------------------------------------------------------------
    const auto non_negative = pred::integer_between(0, std::numeric_limits<std::int64_t>::max());
    VOKRA_TRY(b.rule("cardinal number with quantifier")
                  .integer(non_negative)
                  .text(kCounterWords)
                  .produce([](const Int& n, const Text&) -> GrammarResult<Dimension> { return Dimension(*n); }));
    VOKRA_TRY(b.rule("ordinal number")
                  .integer(non_negative)
                  .text(kCounterWords)
                  .text("目")
                  .produce([](const Int& n, const Text&, const Text&) -> GrammarResult<Dimension> {
                      return Dimension(plain_ordinal(n->value));
                  }));
    VOKRA_TRY(b.rule("ordinal number special first").text("最初").in_passes().produce(
        [](const Text&) -> GrammarResult<Dimension> { return Dimension(plain_ordinal(1)); }));

    // --- decimals ---------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("float number")
                  // A comma starts no decimal: matched from one, the
                  // digits after it would be taken from the number they
                  // start ("3割,4.5割").
                  .text("((?:\\d|〇)+[,，\\.．](?:\\d|〇)+|[\\.．](?:\\d|〇)+)")
                  .in_passes()
                  .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(auto text, m.text(1));
                      std::string digits = normalize_digits(text);
                      // Byte-wise, the set finds the first byte of ，．
                      // as well.
                      const std::size_t point = digits.find_first_of(",，．.");
                      // A comma before three digits groups thousands ("3,000"):
                      // the digits rule reads it.
                      const std::size_t point_len = digits[point] == ',' || digits[point] == '.' ? 1 : 3;
                      const std::string_view sep(digits.data() + point, point_len);
                      if ((sep == "," || sep == "，") && digits.size() - point - point_len == 3) {
                          return std::unexpected(rule_error());
                      }
                      // Only a full stop starts a decimal without its integer
                      // part (".5"); after a comma the digits begin the next
                      // item of a list ("1時間,30分").
                      if (point == 0 && sep != ".") return std::unexpected(rule_error());
                      // Nor the last point of a run of them ("...9" is 9).
                      if (point == 0 && m.byte_range.start > 0) {
                          const std::string_view before = sentence.substr(0, m.byte_range.start);
                          if (before.ends_with(".") || before.ends_with("．") || before.ends_with("…")) {
                              return std::unexpected(rule_error());
                          }
                      }
                      // The separator becomes a full stop; erased and
                      // assigned rather than replaced, which g++ 12 at -O3
                      // reports as an overlapping copy.
                      digits.erase(point + 1, point_len - 1);
                      digits[point] = '.';
                      VOKRA_TRY_ASSIGN(auto v, read_decimal(digits, '.'));
                      return Dimension(plain_decimal(v));
                  }));
    VOKRA_TRY(b.rule("number dot number")
                  .number(pred::not_prefixed)
                  .text(kDecimalPoint)
                  .number(pred::not_suffixed)
                  .produce([](const Num& a, const Text& point, const Num& c) -> GrammarResult<Dimension> {
                      if (between_digits(point) || comma_beside_a_word(point)) return std::unexpected(rule_error());
                      return Dimension(plain_decimal(point_value(number_as_float(*a), number_as_float(*c), 0)));
                  }));
    VOKRA_TRY(b.rule("number dot number")
                  .number(pred::not_prefixed)
                  .text(kDecimalPoint)
                  .text("((?:零|一|二|三|四|五|六|七|八|九|ゼロ)+)")
                  .produce([](const Num& a, const Text& point, const Text& m) -> GrammarResult<Dimension> {
                      if (comma_beside_a_word(point)) return std::unexpected(rule_error());
                      std::string digits = "0.";
                      for (std::uint32_t at = 0; at < m.whole().size();) {
                          const std::string_view rest = m.whole().substr(at);
                          if (rest.starts_with("ゼロ")) {
                              digits += '0';
                              at += std::string_view("ゼロ").size();
                              continue;
                          }
                          const Decoded d = decode_at(m.whole(), at);
                          if (auto v = lookup_number_word(kKanjiDigits, rest.substr(0, d.len))) {
                              digits += static_cast<char>('0' + *v);
                          }
                          at += d.len;
                      }
                      VOKRA_TRY_ASSIGN(auto f, read_decimal(digits, '.'));
                      return Dimension(plain_decimal(decimal_sum(number_as_float(*a), f)));
                  }));

    // --- signs ------------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("numbers prefix with -, negative or minus")
                  .text("-|マイナス|零下|れいか")
                  .number(pred::not_prefixed)
                  .produce([](const Text& sign, const Num& n) -> GrammarResult<Dimension> {
                      // "10-12" is a range, not ten and minus twelve.
                      if (sign.whole() == "-" && sign_is_hyphen(sign.sentence, sign.byte_range.start)) {
                          return std::unexpected(rule_error());
                      }
                      VOKRA_TRY_ASSIGN(auto v, apply_negative_sign(*n));
                      return Dimension(v);
                  }));

    // --- fractions --------------------------------------------------------------------------------------
    // 4分の3: three of four parts, the denominator first.
    VOKRA_TRY(b.rule("fraction").number(pred::not_prefixed).text("分の").number(pred::not_suffixed).produce(
        [](const Num& denominator, const Text&, const Num& numerator) -> GrammarResult<Dimension> {
            const double d = number_as_float(*denominator);
            if (d == 0.0) return std::unexpected(rule_error());
            return Dimension(plain_decimal(number_as_float(*numerator) / d));
        }));
    return {};
}

}  // namespace grammar::ja
