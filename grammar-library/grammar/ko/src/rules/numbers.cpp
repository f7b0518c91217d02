// Korean numbers: digits, Sino-Korean numerals written with digit and unit
// syllables ("이천이십사"), native numerals ("다섯", "스물"), their
// compositions, decimals read with 점, signs, fractions and ordinals.

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/ko/rules.hpp"
#include "korean.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

using namespace produce::matches;

namespace {

// Native numerals, one table per rule: each rule reads only its own words.
constexpr NumberWord kNativeUnits[] = {
    {"하나", 1}, {"둘", 2}, {"셋", 3}, {"넷", 4}, {"다섯", 5}, {"여섯", 6}, {"일곱", 7}, {"여덟", 8}, {"아홉", 9},
};
// The forms before a counter ("두 개", "스무 시간"); twenty's is 스무.
constexpr NumberWord kAttributiveUnits[] = {{"한", 1}, {"두", 2}, {"세", 3}, {"네", 4}, {"스무", 20}};
constexpr NumberWord kNativeTens[] = {
    {"열", 10}, {"스물", 20}, {"서른", 30}, {"마흔", 40}, {"쉰", 50}, {"예순", 60}, {"일흔", 70}, {"여든", 80}, {"아흔", 90},
};

// What a Sino-Korean syllable counts for when it opens a part of a numeral;
// 만, 억 and 조 open nothing and count 0.
constexpr NumberWord kSinoDigits[] = {
    {"일", 1}, {"이", 2}, {"삼", 3}, {"사", 4}, {"오", 5}, {"육", 6}, {"칠", 7}, {"팔", 8}, {"구", 9},
    {"십", 1}, {"백", 1}, {"천", 1},
};
// Whether a number starts with a native numeral ("다섯", "한", "스물 둘"),
// after its sign.
bool said_in_native_numerals(std::string_view number) {
    for (const std::string_view sign : {"-", "마이너스", "마이나스", "음수"}) {
        if (number.starts_with(sign)) {
            number.remove_prefix(sign.size());
            break;
        }
    }
    while (number.starts_with(' ')) number.remove_prefix(1);
    const auto starts = [number](std::span<const NumberWord> words) {
        return std::ranges::any_of(words, [number](const NumberWord& w) { return number.starts_with(w.text); });
    };
    return starts(kNativeUnits) || starts(kAttributiveUnits) || starts(kNativeTens);
}

// The syllables read after 점, as decimal digits.
constexpr NumberWord kSpokenDigits[] = {
    {"영", 0}, {"일", 1}, {"이", 2}, {"삼", 3}, {"사", 4}, {"오", 5}, {"육", 6}, {"칠", 7}, {"팔", 8}, {"구", 9},
};

// 점 and the digits after it, glued ("삼점일사") or said apart ("삼십 점 오");
// the last digit stops before the copula glued to it ("칠이야" is 7 and
// 이야).
constexpr std::string_view kDigitsAfterPoint =
    "(점|쩜)([영일이삼사오육칠팔구]+?(?=이[야에다고며면라었]|[^영일이삼사오육칠팔구]|$)|"
    "(?: [영일이삼사오육칠팔구]+(?=[\\s.,?!]|$))*(?: [영일이삼사오육칠팔구]+?(?=이[야에다고며면라었]|[^영일이삼사오육칠팔구]|$)))";

// Every Hangul syllable is three bytes in UTF-8.
constexpr std::size_t kSyllable = 3;

std::int64_t opening_digit(std::string_view part) {
    if (part.size() < kSyllable) return 0;
    const auto d = lookup_number_word(kSinoDigits, part.substr(0, kSyllable));
    return d ? *d : 0;
}

struct Part {
    std::int64_t value = 0;
    std::optional<std::uint8_t> grain{};
};

// Splits `text` at the last occurrence of `unit` at or after `from`: the
// part up to and including it, and the rest.
std::optional<std::string_view> take_through_last(std::string_view& text, std::string_view unit) {
    const auto at = text.rfind(unit);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view head = text.substr(0, at + unit.size());
    text.remove_prefix(at + unit.size());
    return head;
}

// A numeral below 10,000 ("삼천이백", "십", "오십만" without its 만): the
// thousands run to the last 천, the hundreds from there to the last 백, the
// tens to the last 십, and each part counts the syllable it opens with
// ("삼오" is 3). The grain is the exponent of the lowest unit written, tens
// and units both counting 1.
Part small_units(std::string_view text) {
    std::int64_t digits[4] = {0, 0, 0, 0};
    constexpr std::string_view kUnits[] = {"천", "백", "십"};
    for (int i = 0; i < 3; ++i) {
        if (const auto head = take_through_last(text, kUnits[i])) digits[i] = opening_digit(*head);
    }
    digits[3] = opening_digit(text);
    Part p;
    p.value = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    if (digits[2] != 0 || digits[3] != 0) {
        p.grain = 1;
    } else if (digits[1] != 0) {
        p.grain = 2;
    } else if (digits[0] != 0) {
        p.grain = 3;
    }
    return p;
}

// A whole Sino-Korean numeral: its 조, 억 and 만 parts and the rest, each
// below 10,000; a large unit written alone counts one of itself.
IntegerValue sino_korean(std::string_view text) {
    struct Large {
        std::string_view unit;
        std::int64_t scale;
        std::uint8_t grain_offset;
    };
    constexpr Large kLarge[] = {{"조", 1'000'000'000'000, 11}, {"억", 100'000'000, 7}, {"만", 10'000, 3}};
    Part parts[3];
    for (int i = 0; i < 3; ++i) {
        const auto head = take_through_last(text, kLarge[i].unit);
        if (!head) continue;
        parts[i] = *head == kLarge[i].unit ? Part{1, 1} : small_units(*head);
    }
    const Part rest = small_units(text);
    IntegerValue v = plain_integer(parts[0].value * kLarge[0].scale + parts[1].value * kLarge[1].scale +
                                   parts[2].value * kLarge[2].scale + rest.value);
    if (rest.value != 0) {
        v.grain = rest.grain;
    } else {
        for (int i = 2; i >= 0; --i) {
            if (parts[i].value != 0 && parts[i].grain) {
                v.grain = static_cast<std::uint8_t>(*parts[i].grain + kLarge[i].grain_offset);
                break;
            }
        }
    }
    return v;
}

// Whether syllables spell one Sino-Korean numeral: under each large unit
// (조, 억, 만, in that order) the small units 천, 백, 십 in that order, each
// with at most one digit before it, and one units digit at the end. Two
// digits side by side spell a word ("사이", "오이", "이사"), not a number.
bool spells_a_numeral(std::string_view text) {
    constexpr std::string_view kSmall[] = {"십", "백", "천"};
    constexpr std::string_view kLarge[] = {"만", "억", "조"};
    const auto rank = [](std::span<const std::string_view> units, std::string_view s) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (units[i] == s) return static_cast<int>(i) + 1;
        }
        return 0;
    };
    // A large unit alone and one digit after it is a word ("조사" survey,
    // "만일" if, "만사" everything): a count that large says its units.
    if (text.size() == 2 * kSyllable && rank(kLarge, text.substr(0, kSyllable)) &&
        !rank(kSmall, text.substr(kSyllable)) && !rank(kLarge, text.substr(kSyllable))) {
        return false;
    }
    int last_large = 4;
    int last_small = 4;
    bool digit = false;
    for (std::size_t at = 0; at + kSyllable <= text.size(); at += kSyllable) {
        const std::string_view s = text.substr(at, kSyllable);
        if (const int r = rank(kSmall, s)) {
            if (r >= last_small) return false;
            last_small = r;
            digit = false;
        } else if (const int l = rank(kLarge, s)) {
            if (l >= last_large) return false;
            last_large = l;
            last_small = 4;
            digit = false;
        } else {
            if (digit) return false;
            digit = true;
        }
    }
    return true;
}

auto word_of(std::span<const NumberWord> table) {
    return [table](const Text& m) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const auto text, m.text(1));
        VOKRA_TRY_ASSIGN(const auto value, lookup_number_word(table, text));
        return Dimension(plain_integer(value));
    };
}

// Whether a digit syllable is said apart before a counter of the native
// numerals with no number before it: the word it spells ("이 개" this dog),
// not a count; after a numeral, a fraction's bar or a sign it is part of a
// number ("삼십 이 개", "사분의 일 조각", "마이너스 이 개").
bool word_before_a_native_counter(const Text& m) {
    static const Regex counter = *Regex::compile(
        "\\G(?:" + std::string(kNativeCounters) + ")(?:" + std::string(kParticles) + ")*(?![가-힣])",
        Regex::Case::Sensitive, Regex::Scan::Apart);
    const std::string_view text = m.sentence;
    std::size_t after = m.byte_range.end;
    if (after >= text.size() || text[after] != ' ') return false;
    while (after < text.size() && text[after] == ' ') ++after;
    if (!counter.find_at(text, after, Regex::Utf8::Trusted)) return false;
    std::size_t before = m.byte_range.start;
    while (before > 0 && text[before - 1] == ' ') --before;
    if (before == m.byte_range.start || before == 0) return true;
    const std::string_view said = text.substr(0, before);
    if (said.back() >= '0' && said.back() <= '9') return false;
    // The numerator of a fraction ("사분의 일 조각") or a signed number.
    for (const std::string_view word : {"분의", "분에", "마이너스", "마이나스", "음수", "-"}) {
        if (said.ends_with(word)) return false;
    }
    const std::string_view last = said.size() >= kSyllable ? said.substr(said.size() - kSyllable) : std::string_view{};
    return last != "영" && kSinoSyllables.find(last) == std::string_view::npos;
}

// Whether the run's last 일 is the counter of days: a word that says a
// count of days follows ("이십일 후" is 20 days on; 21 before 후 says
// nothing). The rule of a numeral before an ending reads the syllables
// before it.
bool counts_days_with_its_last_syllable(const Text& m) {
    return m.whole().ends_with("일") && days_counted_after(m.sentence, m.byte_range.end);
}

// The value of a run of Sino-Korean syllables that spells a numeral; a
// digit syllable alone is read only inside a larger value or before a
// counter it counts.
GrammarResult<Dimension> run_numeral(const Text& m) {
    IntegerValue v = sino_korean(m.whole());
    v.never_alone = m.whole().size() == kSyllable && v.value < 10;
    if (v.never_alone && word_before_a_native_counter(m)) return std::unexpected(rule_error());
    return Dimension(v);
}

Dimension decimal(double value) { return Dimension(plain_decimal(value)); }

Dimension ordinal_of(std::int64_t value) {
    OrdinalNumber o;
    o.value = value;
    return Dimension(o);
}

GrammarResult<Dimension> product(const Int& a, const Int& b) {
    IntegerValue r = plain_integer(a->value * b->value);
    r.grain = b->grain;
    return Dimension(r);
}

// A zero denominator gives no number: an infinite or undefined value would
// be reported as a number that no one can use.
GrammarResult<Dimension> quotient(double numerator, double denominator) {
    const double q = numerator / denominator;
    if (!std::isfinite(q)) return std::unexpected(rule_error());
    return decimal(q);
}

// A lone unit word of 만 and above ("만", "억", "천만"): a power of ten.
bool large_unit(const IntegerValue& v) {
    if (!v.grain || v.value < 10'000) return false;
    for (std::int64_t p = v.value; p > 1; p /= 10) {
        if (p % 10 != 0) return false;
    }
    return true;
}

// Whether the text at `at` goes on with a unit syllable of a numeral.
bool counts_a_unit_word(std::string_view sentence, std::size_t at) {
    constexpr std::string_view kUnits[] = {"십", "백", "천", "만", "억", "조"};
    const std::string_view rest = sentence.substr(std::min(at, sentence.size()));
    return std::any_of(std::begin(kUnits), std::end(kUnits), [&](std::string_view u) { return rest.starts_with(u); });
}

std::uint8_t exponent_of(std::int64_t power_of_ten) {
    std::uint8_t e = 0;
    for (; power_of_ten > 1; power_of_ten /= 10) ++e;
    return e;
}

// "3천 5백만": each run of digits counts the small unit after it (십, 백,
// 천), the counts add up to a section below 10,000, and a large unit (만,
// 억, 조) multiplies the section written since the last one. A unit without
// a count before it, or a section of 10,000 or more, is no numeral.
GrammarResult<IntegerValue> digits_counting_units(std::string_view text) {
    struct Unit {
        std::string_view word;
        std::int64_t value;
        std::uint8_t exponent;
    };
    constexpr Unit kSmall[] = {{"십", 10, 1}, {"백", 100, 2}, {"천", 1000, 3}};
    constexpr Unit kLarge[] = {{"만", 10'000, 4}, {"억", 100'000'000, 8}, {"조", 1'000'000'000'000, 12}};
    constexpr std::int64_t kNone = -1;
    std::int64_t total = 0;
    std::int64_t section = 0;
    // The digits read and not yet counted, and the exponent of the last unit.
    std::int64_t count = kNone;
    int exponent = -1;
    std::int64_t last_large = std::numeric_limits<std::int64_t>::max();
    // The unit the text starts with, or none.
    const auto starting = [&](std::span<const Unit> units) -> const Unit* {
        for (const Unit& u : units) {
            if (text.starts_with(u.word)) return &u;
        }
        return nullptr;
    };
    while (!text.empty()) {
        if (text.front() == ' ') {
            text.remove_prefix(1);
            continue;
        }
        if (text.front() >= '0' && text.front() <= '9') {
            std::size_t n = 0;
            while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
            VOKRA_TRY_ASSIGN(const std::int64_t v, read_integer(text.substr(0, n)));
            if (count != kNone) section += count;
            count = v;
            exponent = -1;
            text.remove_prefix(n);
            continue;
        }
        if (const Unit* u = starting(kSmall)) {
            if (count == kNone || count > 9) return std::unexpected(rule_error());
            section += count * u->value;
            count = kNone;
            exponent = u->exponent;
            text.remove_prefix(u->word.size());
            continue;
        }
        // A units digit in a syllable after the units ("3백일": 301).
        if (const auto d = lookup_number_word(kSpokenDigits, text.substr(0, std::min(kSyllable, text.size())))) {
            if (count != kNone) return std::unexpected(rule_error());
            count = *d;
            exponent = -1;
            text.remove_prefix(kSyllable);
            continue;
        }
        const Unit* l = starting(kLarge);
        if (l == nullptr) return std::unexpected(rule_error());
        if (count != kNone) section += count;
        count = kNone;
        if (section == 0 || section >= 10'000 || l->value >= last_large) return std::unexpected(rule_error());
        total += section * l->value;
        section = 0;
        last_large = l->value;
        exponent = l->exponent;
        text.remove_prefix(l->word.size());
    }
    IntegerValue v = plain_integer(total + section + (count == kNone ? 0 : count));
    if (count == kNone && exponent >= 0) v.grain = static_cast<std::uint8_t>(exponent);
    return v;
}

}  // namespace

GrammarResult<void> build_rules_ko_numbers(RuleSetBuilder& b) {
    // Digits joined to a unit word count that unit ("3천 5백만": the 5 counts
    // the 백 of 5백만), so they are no units digit of the number before.
    // A native number's attributive form said last ("백 한 명", "만 두 개")
    // counts only before what it counts, as it does alone: "만세" (hurray) is
    // no 10,003.
    VOKRA_TRY(b.rule("intersect").number(pred::integer_grain_above(1)).number().produce(
        [](const Num& a, const Num& c, std::string_view sentence) -> GrammarResult<Dimension> {
            if (counts_a_unit_word(sentence, c.node->byte_range.end)) return std::unexpected(rule_error());
            VOKRA_TRY_ASSIGN(auto n, compose_numbers(*a, *c));
            const ByteRange last = c.node->byte_range;
            const std::string_view said = sentence.substr(last.start, last.size());
            auto* v = std::get_if<IntegerValue>(&n);
            if (v != nullptr && std::ranges::any_of(kAttributiveUnits, [&](const NumberWord& w) { return w.text == said; })) {
                v->never_alone = true;
            }
            return Dimension(std::move(n));
        }));
    // Digits joined by "." or "," to more digits ("5" in "1.5일") are part
    // of a longer number and no integer of their own.
    VOKRA_TRY(b.rule("integer (numeric)")
                  .text(R"((\d{1,18}))")
                  .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (joined_to_longer_number(sentence, m.byte_range.start, m.byte_range.end)) {
                          return std::unexpected(rule_error());
                      }
                      VOKRA_TRY_ASSIGN(const auto v, read_integer(m.text(1)));
                      return Dimension(plain_integer(v));
                  }));
    VOKRA_TRY(b.rule("integer with thousands separator ,")
                  .text(R"((\d{1,3}(,\d\d\d){1,5}))")
                  .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      // "1,234" of "1,234.5" is the whole part of a decimal.
                      if (joined_to_longer_number(sentence, m.byte_range.start, m.byte_range.end)) {
                          return std::unexpected(rule_error());
                      }
                      VOKRA_TRY_ASSIGN(const auto text, m.text(1));
                      VOKRA_TRY_ASSIGN(const auto v, read_grouped_integer(text, ','));
                      return Dimension(plain_integer(v));
                  }));
    // 공 and 빵 alone are a ball and bread more often than zero.
    VOKRA_TRY(b.rule("integer 0").text("영|공|빵").produce([](const Text& m) -> GrammarResult<Dimension> {
        IntegerValue v = plain_integer(0);
        v.never_alone = m.whole() != "영";
        return Dimension(v);
    }));
    VOKRA_TRY(b.rule("half - 반").text("반").produce([](const Text&) -> GrammarResult<Dimension> { return decimal(0.5); }));
    VOKRA_TRY(b.rule("few 몇").text("몇").produce([](const Text&) -> GrammarResult<Dimension> {
        IntegerValue v = plain_integer(3);
        v.precision = Precision::Approximate;
        return Dimension(v);
    }));
    // A digit syllable alone is more often a word of its own ("이 노래" this
    // song, "사 와" buy it, "오 정말" oh really): it counts in a numeral
    // ("삼십 사"), a date or a duration ("사 월", "오 분"), or before a
    // counter ("이 개"), and is not reported by itself.
    VOKRA_TRY(b.rule("integer - TYPE 1").text("[일이삼사오육칠팔구십백천만억조]+").produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            if (!spells_a_numeral(m.whole()) || counts_days_with_its_last_syllable(m)) {
                return std::unexpected(rule_error());
            }
            return run_numeral(m);
        }));
    // The copula and the particles after a final consonant start with 이,
    // which the syllables above take as a digit: "이십육이다" is 26 and
    // 이다, as 이십육이 is no numeral. Where the syllables with the 이 do
    // spell one ("삼십이다": 32 and a contracted 다, or 30 and 이다), they
    // are read as they are written.
    VOKRA_TRY(b.rule("integer before the copula - TYPE 1").text("[일이삼사오육칠팔구십백천만억조]+(?=이)").produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            if (!spells_a_numeral(m.whole()) || spells_a_numeral(std::string(m.whole()) + "이")) {
                return std::unexpected(rule_error());
            }
            return run_numeral(m);
        }));
    // A counter or a particle may start with a syllable the numeral takes
    // ("일조각": 일조 and 각, or one 조각; "일만큼": 일만 and 큼, or one and
    // 만큼): where the whole run leaves no ending the word can end on, the
    // longest numeral before one is read. The 이 of the copula is the rule
    // above's; of the other endings only 만 (만, 만큼) and 조각 start with
    // such a syllable, which the first look ahead asks for before the
    // second reads the endings.
    //
    // The counter of days is 일 itself: before the words that say a count of
    // days (일간, and 동안, 후, 뒤, 전 ... glued or apart), the run's last 일
    // counts what the syllables before it spell ("이십구일 후" is 29 days on,
    // "칠일 전" 7 days ago, "사일간" four days), as "29일 후" says with
    // digits; read as one numeral or a day of the month, the word after it
    // was left unread. Without such a word "이십구일" stays the 29th.
    static const std::string ending = "(?:" + every_counter() + ")?(?:" + std::string(kParticles) + ")*(?![가-힣])";
    static const std::string before_an_ending =
        "[일이삼사오육칠팔구십백천만억조]+(?=[만조])(?=" + ending + ")|[일이삼사오육칠팔구십백천만억조]+(?=일(?:간| ?(?:" +
        std::string(kDayCountsAfter) + ")))";
    VOKRA_TRY(b.rule("integer before an ending - TYPE 1").text(before_an_ending).produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            static const Regex word_end = *Regex::compile("\\G" + ending, Regex::Case::Sensitive, Regex::Scan::Apart);
            if (m.sentence.substr(m.byte_range.end, kSyllable) == "일") {
                if (!spells_a_numeral(m.whole())) return std::unexpected(rule_error());
                return run_numeral(m);
            }
            std::size_t run_end = m.byte_range.end;
            while (run_end + kSyllable <= m.sentence.size() &&
                   kSinoSyllables.find(m.sentence.substr(run_end, kSyllable)) != std::string_view::npos) {
                run_end += kSyllable;
            }
            if (word_end.find_at(m.sentence, run_end, Regex::Utf8::Trusted) || !spells_a_numeral(m.whole())) {
                return std::unexpected(rule_error());
            }
            return run_numeral(m);
        }));
    VOKRA_TRY(b.rule("integer (1..10) - TYPE 2")
                  .text("(하나|둘|셋|넷|다섯|여섯|일곱|여덟|아홉)")
                  .produce(word_of(kNativeUnits)));
    VOKRA_TRY(b.rule("number hundreds").integer(pred::integer_between(1, 99)).integer(pred::integer_between(100, 100)).produce(product));
    VOKRA_TRY(b.rule("number thousands").integer(pred::integer_between(1, 999)).integer(pred::integer_between(1000, 1000)).produce(product));
    VOKRA_TRY(b.rule("number millions")
                  .integer(pred::integer_between(1, 99))
                  .integer(pred::integer_between(1000000, 1000000))
                  .produce(product));
    // The attributive forms count only before what they count ("두 개",
    // "세 시"): alone, 네 is yes and 한 about.
    VOKRA_TRY(b.rule("integer (1..4) - for ordinals").text("(한|두|세|네|스무)").produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(Dimension d, word_of(kAttributiveUnits)(m));
            std::get<IntegerValue>(*d.get_if<NumberPayload>()).never_alone = true;
            return d;
        }));
    VOKRA_TRY(b.rule("first ordinal").text("첫(?:번째|번|째|째번)?").produce(
        [](const Text&) -> GrammarResult<Dimension> { return ordinal_of(1); }));
    VOKRA_TRY(b.rule("integer (20..90) - TYPE 2 and ordinals")
                  .text("(열|스물|서른|마흔|쉰|예순|일흔|여든|아흔)")
                  .produce(word_of(kNativeTens)));
    // Tens and units in words ("스물 다섯", "열 하나", "삼십 사"): digits
    // followed by a syllable are a number and its counter ("10일" is the
    // tenth, not eleven).
    VOKRA_TRY(b.rule("integer (11..99) - TYPE 2")
                  .integer(pred::integer_between(10, 90), pred::integer_multiple_of(10))
                  .integer(pred::integer_between(1, 9))
                  .produce([](const Int& tens, const Int& units, std::string_view sentence) -> GrammarResult<Dimension> {
                      const auto in_digits = [sentence](const Int& n) {
                          const char c = sentence[n.node->byte_range.start];
                          return c >= '0' && c <= '9';
                      };
                      if (in_digits(tens) || in_digits(units)) return std::unexpected(rule_error());
                      // A native ten with a Sino-Korean digit syllable after
                      // it is no number a speaker says ("열둘" is twelve): the
                      // syllable is more often a particle ("열이 나요", a
                      // fever). Read inside a larger value or before a
                      // counter, as the syllable alone is.
                      IntegerValue v = plain_integer(tens->value + units->value);
                      v.never_alone = units->never_alone && !tens->grain.has_value();
                      return Dimension(v);
                  }));
    // "12.5" of "1,012.5" is the tail of a longer number.
    VOKRA_TRY(b.rule("decimal number")
                  .text(R"((\d*\.\d+))")
                  .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (joined_to_longer_number(sentence, m.byte_range.start, m.byte_range.end)) {
                          return std::unexpected(rule_error());
                      }
                      VOKRA_TRY_ASSIGN(const auto text, m.text(1));
                      VOKRA_TRY_ASSIGN(const auto v, read_decimal(text, '.'));
                      return decimal(v);
                  }));
    VOKRA_TRY(b.rule("number dot number - 삼점사")
                  .number(pred::not_prefixed)
                  .text(kDigitsAfterPoint)
                  .produce([](const Num& n, const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(std::string_view syllables, m.text(2));
                      // Digits said apart after 점 ("삼십 점 오") follow a 점
                      // said apart from the number: glued to it, 점 counts
                      // points and the next word is no digit ("3점 이상").
                      const std::uint32_t start = m.byte_range.start;
                      if (syllables.starts_with(' ') && (start == 0 || !is_space_or_tab(sentence[start - 1]))) {
                          return std::unexpected(rule_error());
                      }
                      std::string digits = "0.";
                      while (!syllables.empty()) {
                          if (syllables.front() == ' ') {
                              syllables.remove_prefix(1);
                              continue;
                          }
                          VOKRA_TRY_ASSIGN(const auto d, lookup_number_word(kSpokenDigits, syllables.substr(0, kSyllable)));
                          digits += static_cast<char>('0' + d);
                          syllables.remove_prefix(kSyllable);
                      }
                      double fraction = 0.0;
                      if (digits.size() > 2) {
                          VOKRA_TRY_ASSIGN(fraction, read_decimal(digits, '.'));
                      }
                      return decimal(decimal_sum(number_as_float(*n), fraction));
                  }));
    VOKRA_TRY(b.rule("decimal with thousands separator")
                  .text(R"((\d+(,\d\d\d)+\.\d+))")
                  .produce([](const Text& m) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const auto text, m.text(1));
                      std::string plain(text);
                      std::erase(plain, ',');
                      VOKRA_TRY_ASSIGN(const auto v, read_decimal(plain, '.'));
                      return decimal(v);
                  }));
    // A hyphen joined to the word or digit before it ("10-12",
    // "010-1234-5678") is no minus sign.
    // 음수 says the number is negative: "음수 일천구백" is -1900.
    VOKRA_TRY(b.rule("numbers prefix with -, 마이너스, or 마이나스")
                  .text(R"(-|마이너스\s?|마이나스\s?|음수\s?)")
                  .number(pred::not_prefixed)
                  .produce([](const Text& sign, const Num& n, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (sign.whole() == "-" && joined_to_word_before(sentence, sign.byte_range.start)) {
                          return std::unexpected(rule_error());
                      }
                      VOKRA_TRY_ASSIGN(auto v, apply_negative_sign(*n));
                      return Dimension(std::move(v));
                  }));
    VOKRA_TRY(b.rule("ordinals (첫번째)").integer().text("번째|째|째번").produce(
        [](const Int& n, const Text&) -> GrammarResult<Dimension> { return ordinal_of(n->value); }));
    // "A 분의 B" reads B/A; "A/B" reads A/B, a count of parts over a larger
    // whole. Digits over digits that are no such part ("5/3", "19/05/03",
    // "3/5/2019") are a date.
    // A numerator that ends in 만 ends in the particle "only": "3분의 일만"
    // is only a third, not 10,000 thirds (a numerator of ten thousands is
    // said as its own fraction, "만분의 일").
    VOKRA_TRY(b.rule("fraction").number(pred::not_prefixed).text("분(의|에)").number(pred::not_suffixed).produce(
        [](const Num& a, const Text& bar, const Num& c, std::string_view sentence) -> GrammarResult<Dimension> {
            // A fraction's parts are said in Sino-Korean or digits; a native
            // numeral after 분에 counts what follows it: "5분에 한 번" is once
            // every five minutes, "10분에 다섯 개" five in ten minutes. After
            // 분에, which is as well "in so many minutes", a digit syllable
            // alone is a word of its own ("5분에 이 약을": this medicine).
            const std::string_view numerator = sentence.substr(c.node->byte_range.start, c.node->byte_range.size());
            if (said_in_native_numerals(numerator) || (bar.whole().ends_with("에") && numerator.size() == kSyllable)) {
                return std::unexpected(rule_error());
            }
            double part = number_as_float(*c);
            if (part >= 10'000 && std::fmod(part, 10'000) == 0 && numerator.ends_with("만")) {
                part /= 10'000;
            }
            return quotient(part, number_as_float(*a));
        }));
    VOKRA_TRY(b.rule("fraction").integer(pred::not_prefixed).text("/").integer(pred::not_suffixed).produce(
        [](const Int& a, const Text&, const Int& c) -> GrammarResult<Dimension> {
            if (a->value <= 0 || a->value >= c->value) return std::unexpected(rule_error());
            return quotient(static_cast<double>(a->value), static_cast<double>(c->value));
        }));
    return {};
}

namespace {

// Whether `test` holds for the word of a native numeral.
template <class Test>
bool any_native_numeral(Test&& test) {
    for (const std::span<const NumberWord> table : {std::span<const NumberWord>(kNativeUnits), std::span<const NumberWord>(kNativeTens),
                              std::span<const NumberWord>(kAttributiveUnits)}) {
        if (std::ranges::any_of(table, [&](const NumberWord& w) { return test(w.text); })) return true;
    }
    return false;
}

}  // namespace

// Whether a number's words end in a native numeral ("하나", "스물 다섯"),
// which counts no 만, 억 or 조: "하나만" is "only one".
bool ends_in_native_numeral(std::string_view words) {
    return any_native_numeral([&](std::string_view w) { return words.ends_with(w); });
}

bool is_native_numeral(std::string_view word) {
    return any_native_numeral([&](std::string_view w) { return word == w; });
}

// Digits and decimals count the large units written after them ("3만",
// "1.5억", "5천만"); the numerals written in syllables already hold theirs
// ("삼만"), and a number read apart from its unit would be a wrong value.
GrammarResult<void> build_rules_ko_counted_large_units(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("<number> 만|억|조")
        .number(pred::has_no_grain, pred::not_prefixed, pred::number_between(0, 9999))
        .integer(large_unit)
        .produce([](const Num& n, const Int& unit, std::string_view sentence) -> GrammarResult<Dimension> {
            if (ends_in_native_numeral(sentence.substr(n.node->byte_range.start, n.node->byte_range.size()))) {
                return std::unexpected(rule_error());
            }
            VOKRA_TRY_ASSIGN(NumberPayload v, scale_number(*n, exponent_of(unit->value)));
            // What may follow is what may follow the unit word itself.
            if (auto* i = std::get_if<IntegerValue>(&v)) i->grain = unit->grain;
            return Dimension(std::move(v));
        }));
    // Digits counting units in turn, as Korean groups them by 만: "3천 5백만"
    // is 3천5백 만, 35,000,000; "2억 4천 7백만" is 247,000,000. The units
    // digit may be a syllable written on the last unit ("3백일": 301), but
    // not 이, which there is the particle ("5백이 넘는다").
    return b.rule("digits counting unit words")
        .text(R"(\d{1,4} ?[십백천만억조]+(?: ?\d{1,4} ?[십백천만억조]+)*(?: ?\d{1,4}|[일삼사오육칠팔구])?)")
        .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
            if (joined_to_longer_number(sentence, m.byte_range.start, m.byte_range.end)) {
                return std::unexpected(rule_error());
            }
            VOKRA_TRY_ASSIGN(const auto v, digits_counting_units(m.whole()));
            return Dimension(v);
        });
}


}  // namespace grammar::ko
