#include "grammar/engine/productions.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"

namespace grammar::produce {

namespace {

template <class T>
Dimension as_dimension(T value) {
    return Dimension(std::move(value));
}

Dimension number(NumberPayload n) { return Dimension(std::move(n)); }

}  // namespace

GrammarResult<Dimension> ScaleWord::operator()(const Text& m) const {
    return as_dimension(plain_integer(m.has(1) ? value / 2 : value, grain));
}

GrammarResult<Dimension> TableInteger::operator()(const Text& m) const {
    VOKRA_TRY_ASSIGN(const auto word, m.text(1));
    VOKRA_TRY_ASSIGN(const auto value, lookup_number_word(table, word));
    return as_dimension(plain_integer(value, grain));
}

GrammarResult<Dimension> TableOrdinal::operator()(const Text& m) const {
    VOKRA_TRY_ASSIGN(const auto word, m.text(1));
    VOKRA_TRY_ASSIGN(const auto value, lookup_number_word(table, word));
    return as_dimension(plain_ordinal(offset + value));
}

GrammarResult<Dimension> Fraction::operator()(const Int& n, const Text& m) const {
    VOKRA_TRY_ASSIGN(const auto word, m.text(1));
    VOKRA_TRY_ASSIGN(const auto denominator, lookup_number_word(denominators, word));
    if (denominator == 0) return std::unexpected(rule_error());
    return as_dimension(plain_decimal(static_cast<double>(n->value) / static_cast<double>(denominator)));
}

GrammarResult<Dimension> DigitFraction::operator()(const Text& m) const {
    VOKRA_TRY_ASSIGN(const auto top, m.text(1));
    VOKRA_TRY_ASSIGN(const auto bottom, m.text(2));
    if (top.size() != 1 || bottom.size() != 1 || top >= bottom) return std::unexpected(rule_error());
    return as_dimension(plain_decimal(static_cast<double>(top[0] - '0') / static_cast<double>(bottom[0] - '0')));
}

GrammarResult<Dimension> GroupWord::operator()(const Text&) const {
    IntegerValue i = plain_integer(value, grain);
    i.group = true;
    return as_dimension(i);
}

GrammarResult<Dimension> CountOfGroups::operator()(const Int& count, const Int& group) const {
    IntegerValue i = plain_integer(0, group->grain);
    if (__builtin_mul_overflow(count->value, group->value, &i.value)) return std::unexpected(rule_error());
    i.group = true;
    return as_dimension(i);
}

GrammarResult<Dimension> RoughCount::operator()(const Text&) const {
    IntegerValue i = plain_integer(value, grain);
    i.precision = Precision::Approximate;
    return as_dimension(i);
}

GrammarResult<Dimension> Composed::operator()(const Num& a, const Num& b) const {
    VOKRA_TRY_ASSIGN(auto value, compose_numbers(*a, *b));
    return number(std::move(value));
}

namespace {

// Digits, with their group and decimal separators ("48.000", "1 318").
bool written_in_digits(std::string_view text) {
    for (std::uint32_t at = 0; at < text.size();) {
        const Decoded d = decode_at(text, at);
        const bool digit = d.cp >= U'0' && d.cp <= U'9';
        if (!digit && d.cp != U'.' && d.cp != U',' && !is_white_space(d.cp)) return false;
        at += d.len;
    }
    return true;
}

bool counts_a_scale(double value, ByteRange where, std::string_view sentence) {
    return value < 1000.0 || written_in_digits(sentence.substr(where.start, where.size()));
}

// The value plus half of the scale 10^grain: "3 milioni e mezzo" is
// 3,500,000 exactly.
GrammarResult<NumberPayload> and_half_a_scale(NumberPayload n, std::uint8_t grain) {
    if (grain == 0) return std::unexpected(rule_error());
    std::int64_t half = 5;
    for (std::uint8_t e = 1; e < grain; ++e) half *= 10;
    if (auto* i = std::get_if<IntegerValue>(&n)) {
        if (__builtin_add_overflow(i->value, half, &i->value)) return std::unexpected(rule_error());
        return n;
    }
    std::get<FloatValue>(n).value += static_cast<double>(half);
    return n;
}

}  // namespace

bool counts_a_scale(const Num& n, std::string_view sentence) {
    return counts_a_scale(number_as_float(*n), n.byte_range(), sentence);
}

bool counts_a_scale(const Int& n, std::string_view sentence) {
    return counts_a_scale(static_cast<double>(n->value), n.byte_range(), sentence);
}

GrammarResult<Dimension> AndAHalf::operator()(const Int& a, const Text&) const {
    if (pred::whole_large_scale(*a)) {
        VOKRA_TRY_ASSIGN(auto value, and_half_a_scale(NumberPayload{plain_integer(a->value)}, *a->grain));
        return number(std::move(value));
    }
    return as_dimension(plain_decimal(static_cast<double>(a->value) + 0.5));
}

GrammarResult<Dimension> Scaled::operator()(const Num& n, const Text& scale, std::string_view sentence) const {
    if (!counts_a_scale(n, sentence)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(auto value, scale_number(*n, grain));
    if (!scale.has(1)) return number(std::move(value));
    VOKRA_TRY_ASSIGN(auto with_half, and_half_a_scale(std::move(value), grain));
    return number(std::move(with_half));
}

namespace {

bool joined(bool only_alone, const Text& m, std::string_view sentence) {
    return only_alone && joined_to_longer_number(sentence, m.byte_range.start, m.byte_range.end);
}

}  // namespace

GrammarResult<Dimension> Digits::operator()(const Text& m, std::string_view sentence) const {
    if (joined(only_alone, m, sentence)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const auto value, read_integer(m.text(1)));
    return as_dimension(plain_integer(value));
}

namespace {

// The text with its white space (no-break spaces included) left out: the
// groups of "300 000" joined.
std::string without_white_space(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::uint32_t at = 0; at < text.size();) {
        const Decoded d = decode_at(text, at);
        if (!is_white_space(d.cp)) out.append(text.substr(at, d.len));
        at += d.len;
    }
    return out;
}

}  // namespace

GrammarResult<Dimension> GroupedDigits::operator()(const Text& m, std::string_view sentence) const {
    if (joined(only_alone, m, sentence)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const auto text, m.text(1));
    VOKRA_TRY_ASSIGN(const auto value, read_grouped_integer(without_white_space(text), separator));
    return as_dimension(plain_integer(value));
}

GrammarResult<Dimension> DecimalDigits::operator()(const Text& m, std::string_view sentence) const {
    if (joined(only_alone, m, sentence)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const auto text, m.text(1));
    // A mark glued to the word before it ends that word ("des pommes,2
    // kilos", "apples.5"): the digits after it start a number of their own,
    // no decimal without its whole part.
    const std::uint32_t start = m.byte_range.start;
    if (text.starts_with(decimal_separator) && start > 0 && start <= sentence.size() &&
        is_alphabetic(decode_before(sentence, start).cp)) {
        return std::unexpected(rule_error());
    }
    if (!group_separator) {
        VOKRA_TRY_ASSIGN(const auto value, read_decimal(text, decimal_separator));
        return as_dimension(plain_decimal(value));
    }
    std::string ungrouped = without_white_space(text);
    std::erase(ungrouped, *group_separator);
    // As in a grouped integer, a first group with a leading zero groups
    // nothing ("0.457,5").
    if (text.starts_with('0') && ungrouped.size() < text.size()) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const auto value, read_decimal(ungrouped, decimal_separator));
    return as_dimension(plain_decimal(value));
}

namespace {

// The digits after a decimal word carry no scale word: in "six point one
// million" the million scales the whole decimal, it is no digit of it.
bool scaled(const NumberPayload& n) {
    const auto* i = std::get_if<IntegerValue>(&n);
    return i != nullptr && i->grain && *i->grain >= 3;
}

}  // namespace

GrammarResult<Dimension> PointNumber::operator()(const Num& a, const Text&, const Num& b) const {
    if (scaled(*b)) return std::unexpected(rule_error());
    return as_dimension(plain_decimal(point_value(number_as_float(*a), number_as_float(*b), 0)));
}

GrammarResult<Dimension> PointNumber::operator()(const Num& a, const Text&, const Text& zeros, const Num& b) const {
    if (scaled(*b)) return std::unexpected(rule_error());
    return as_dimension(plain_decimal(point_value(number_as_float(*a), number_as_float(*b), word_count(zeros.whole()))));
}

GrammarResult<Dimension> WholeAndFraction::operator()(const Num& whole, const Text&, const Num& part,
                                                      std::string_view sentence) const {
    const auto* w = std::get_if<IntegerValue>(&*whole);
    const auto* f = std::get_if<FloatValue>(&*part);
    if (w == nullptr || w->prefixed || w->value < 0 || w->value >= 1000 || (w->grain && *w->grain >= 3) ||
        f == nullptr || f->value <= 0.0 || f->value >= 1.0) {
        return std::unexpected(rule_error());
    }
    const ByteRange r = part.byte_range();
    const std::string_view words = sentence.substr(r.start, r.size());
    if (std::ranges::any_of(words, [](char c) { return c >= '0' && c <= '9'; })) return std::unexpected(rule_error());
    return as_dimension(plain_decimal(decimal_sum(static_cast<double>(w->value), f->value)));
}

GrammarResult<Dimension> NumberAndAHalf::operator()(const Num& n, const Text&) const {
    return as_dimension(plain_decimal(decimal_sum(number_as_float(*n), 0.5)));
}

GrammarResult<Dimension> Negative::operator()(const Text& sign, const Num& n, std::string_view sentence) const {
    if (sign.whole() == "-" && joined_to_word_before(sentence, sign.byte_range.start)) {
        return std::unexpected(rule_error());
    }
    VOKRA_TRY_ASSIGN(auto value, apply_negative_sign(*n));
    return number(std::move(value));
}

GrammarResult<Dimension> MultiplierSuffix::operator()(const Num& n, const Text& m) const {
    VOKRA_TRY_ASSIGN(const auto suffix, m.text(1));
    VOKRA_TRY_ASSIGN(auto value, apply_multiplier_suffix(*n, suffix));
    return number(std::move(value));
}

GrammarResult<Dimension> DigitOrdinal::operator()(const Text& m) const {
    VOKRA_TRY_ASSIGN(const auto value, read_integer(m.text(1)));
    return as_dimension(plain_ordinal(value));
}

GrammarResult<Dimension> ordinal_sum(std::int64_t a, std::int64_t b) {
    std::int64_t v = 0;
    if (__builtin_add_overflow(a, b, &v)) return std::unexpected(rule_error());
    return as_dimension(plain_ordinal(v));
}

namespace {

GrammarResult<Dimension> counted_scale_ordinal(std::span<const NumberWord> powers, const IntegerValue* count,
                                               const Text& m) {
    VOKRA_TRY_ASSIGN(const auto word, m.text(1));
    VOKRA_TRY_ASSIGN(const std::int64_t power, lookup_number_word(powers, word));
    std::int64_t value = 1;
    for (std::int64_t e = 0; e < power; ++e) value *= 10;
    if (count != nullptr && __builtin_mul_overflow(count->value, value, &value)) return std::unexpected(rule_error());
    return as_dimension(plain_ordinal(value, static_cast<std::uint8_t>(power)));
}

}  // namespace

GrammarResult<Dimension> ScaleOrdinal::operator()(const Text& m) const {
    return counted_scale_ordinal(powers, nullptr, m);
}

GrammarResult<Dimension> ScaleOrdinal::operator()(const Int& count, const Text& m) const {
    return counted_scale_ordinal(powers, &*count, m);
}

GrammarResult<Dimension> ThousandsThenOrdinal::operator()(const Int& a, const Ord& o) const {
    const int g = o->grain ? *o->grain : 0;
    std::int64_t block = 1;
    for (int e = g - g % 3 + 3; e > 0; --e) block *= 10;
    if (a->value % block != 0) return std::unexpected(rule_error());
    return ordinal_sum(a->value, o->value);
}

GrammarResult<Dimension> NumberAsTemperature::operator()(const Num& n) const {
    return as_dimension(TemperatureReading{number_as_float(*n), std::nullopt, true});
}

GrammarResult<Dimension> TemperatureUnit::of(const TemperatureReading& t) const {
    // One unit said twice reads its first letter as a unit where it is a
    // scale suffix ("200k K" is 200 000 kelvin, not 200).
    if (t.unit && *t.unit == unit) return std::unexpected(rule_error());
    return as_dimension(TemperatureReading{t.value, unit, latent});
}

GrammarResult<Dimension> BelowZero::operator()(const Temp& t, const Text&) const {
    return as_dimension(TemperatureReading{-t->value, t->unit, false});
}

GrammarResult<Dimension> SignedBelowZero::of(const TemperatureReading& t) const {
    if (t.value >= 0.0) return as_dimension(TemperatureReading{-t.value, t.unit, clears_latent ? false : t.latent});
    return as_dimension(t);
}

GrammarResult<Dimension> SignedAboveZero::of(const TemperatureReading& t) const {
    if (t.value <= 0.0) return as_dimension(TemperatureReading{-t.value, t.unit, false});
    return as_dimension(t);
}

GrammarResult<Dimension> PercentOf::operator()(const Num& n, const Text&) const {
    return as_dimension(Percentage{number_as_float(*n)});
}

namespace {

// The prefixes of the dollar signs of other countries, as the lower-cased
// sentence has them, and the code of their amounts.
struct DollarPrefix {
    std::string_view prefix;
    std::string_view code;
};
constexpr DollarPrefix kDollarPrefixes[] = {
    {"c", "CAD"},  {"ca", "CAD"},  {"can", "CAD"}, {"cad", "CAD"}, {"a", "AUD"},   {"aud", "AUD"},
    {"hk", "HKD"}, {"hkd", "HKD"}, {"mx", "MXN"},  {"mxn", "MXN"}, {"nz", "NZD"},  {"nzd", "NZD"},
};

std::string prefixed_dollar_signs() {
    std::string alternatives;
    for (const DollarPrefix& p : kDollarPrefixes) {
        if (!alternatives.empty()) alternatives += '|';
        alternatives += p.prefix;
    }
    return "(" + alternatives + R"()\$)";
}

}  // namespace

GrammarResult<void> add_currency_unit(RuleSetBuilder& b, const Currency& c) {
    if (c.code != "$") {
        return b.rule(c.name).text(c.regex).produce(
            [code = c.code](const Text&) -> GrammarResult<Dimension> { return Dimension(MoneyUnit{code}); });
    }
    // Group 1 is the prefix of a prefixed sign; the language's own words
    // and signs come after it.
    const std::string regex = prefixed_dollar_signs() + "|" + std::string(c.regex);
    return b.rule(c.name).text(regex).produce([code = c.code](const Text& m) -> GrammarResult<Dimension> {
        if (const auto prefix = m.group(1)) {
            for (const DollarPrefix& p : kDollarPrefixes) {
                if (p.prefix == *prefix) return Dimension(MoneyUnit{p.code});
            }
            return std::unexpected(rule_error());
        }
        return Dimension(MoneyUnit{code});
    });
}

GrammarResult<void> add_digit_integers(RuleSetBuilder& b, DigitIntegers options) {
    VOKRA_TRY(b.rule("integer (numeric)").text(R"((\d{1,18}))").produce(digits_alone));
    const GroupedDigits grouped = grouped_digits('.');
    VOKRA_TRY(b.rule("integer with thousands separator .")
                  .text(kGroupedInteger)
                  .produce(options.grouped_alone ? grouped.alone() : grouped));
    return {};
}

namespace {

// The whole part and the digits said one by one after the point, each a word
// of `table`, white space between.
GrammarResult<Dimension> point_digits(const NumberPayload& a, std::span<const NumberWord> table, std::string_view run) {
    std::int64_t digits = 0;
    std::int64_t places = 0;
    for (std::size_t at = 0; at < run.size();) {
        const std::size_t end = std::min(run.find(' ', at), run.size());
        if (end > at) {
            VOKRA_TRY_ASSIGN(const std::int64_t d, lookup_number_word(table, run.substr(at, end - at)));
            if (++places > 15) return std::unexpected(rule_error());
            digits = digits * 10 + d;
        }
        at = end + 1;
    }
    const double fraction = static_cast<double>(digits) / std::pow(10.0, static_cast<double>(places));
    return as_dimension(plain_decimal(decimal_sum(number_as_float(a), fraction)));
}

}  // namespace

GrammarResult<void> add_digit_decimals(RuleSetBuilder& b, const DigitDecimals& words) {
    const DecimalDigits decimal = decimal_digits(',');
    VOKRA_TRY(b.rule("decimal number").text(R"((\d*,\d+))").produce(words.decimal_alone ? decimal.alone() : decimal));
    VOKRA_TRY(b.rule("number dot number")
                  .number(pred::not_prefixed)
                  .text(words.point_words)
                  .number(pred::not_suffixed)
                  .produce(point_number));
    VOKRA_TRY(b.rule("number dot zero ... number")
                  .number(pred::not_prefixed)
                  .text(words.point_words)
                  .text(words.zero_words)
                  .number(pred::not_suffixed)
                  .produce(point_number));
    if (!words.digit_words.empty()) {
        std::string digit;
        for (const NumberWord& w : words.digit_words) digit += (digit.empty() ? "" : "|") + std::string(w.text);
        digit = "(?:" + digit + ")";
        VOKRA_TRY(b.rule("number dot digit by digit")
                      .number(pred::not_prefixed)
                      .text(words.point_words)
                      .text(digit + "(?: " + digit + ")+")
                      .produce([table = words.digit_words](const Num& a, const Text&,
                                                           const Text& run) -> GrammarResult<Dimension> {
                          return point_digits(*a, table, run.whole());
                      }));
    }
    VOKRA_TRY(b.rule("decimal with thousands separator")
                  .text(kGroupedDecimal)
                  .produce(grouped_decimal_digits('.', ',')));
    VOKRA_TRY(b.rule("numbers prefix with -, negative or minus")
                  .text(words.minus_words)
                  .number(pred::not_prefixed)
                  .produce(negative));
    if (words.suffixes) {
        VOKRA_TRY(b.rule("numbers suffixes (K, M, G)")
                      .number(pred::not_suffixed)
                      .text_not_followed_by("([kmg])", R"(^[^\W\$€])")
                      .produce(multiplier_suffix));
    }
    return {};
}

GrammarResult<void> add_currency_units(RuleSetBuilder& b, std::span<const Currency> table) {
    for (const Currency& c : table) {
        VOKRA_TRY(add_currency_unit(b, c));
    }
    return {};
}

GrammarResult<Dimension> PlusCents::operator()(const Money& a, const Money& cents) const {
    return as_dimension(amount_plus_cents(*a, cents->value));
}

namespace {

GrammarResult<Dimension> cents_after(const MoneyValue& amount, const IntegerValue* n, std::uint32_t end,
                                     std::string_view sentence, std::span<const std::string_view> scale_words) {
    if (pred::in_cents(amount) || !whole_amount(amount) || n == nullptr || n->value < 1 || n->value > 99 ||
        next_word_starts_with(sentence, end, scale_words)) {
        return std::unexpected(rule_error());
    }
    return as_dimension(amount_plus_cents(amount, static_cast<double>(n->value)));
}

}  // namespace

GrammarResult<Dimension> bare_cents(const MoneyValue& amount, const Num& n, std::string_view sentence,
                                    std::initializer_list<std::string_view> scale_words) {
    return cents_after(amount, std::get_if<IntegerValue>(&*n), n.byte_range().end, sentence,
                       std::span<const std::string_view>(scale_words.begin(), scale_words.size()));
}

GrammarResult<Dimension> bare_cents(const MoneyValue& amount, const Int& n, std::string_view sentence,
                                    std::initializer_list<std::string_view> scale_words) {
    return cents_after(amount, &*n, n.byte_range().end, sentence,
                       std::span<const std::string_view>(scale_words.begin(), scale_words.size()));
}

namespace {

// Whether `word` is one of `words`, or starts with one of them that is
// elided, written with its apostrophe ("l'" of "l'uno").
bool is_or_elides_one_of(std::string_view word, std::span<const std::string_view> words) {
    const auto elided = [&](std::string_view w) { return w.size() > 1 && w.back() == '\'' && word.starts_with(w); };
    return is_one_of(word, words) || std::ranges::any_of(words, elided);
}

}  // namespace

bool nothing_counted_after(std::string_view sentence, std::uint32_t end, std::span<const std::string_view> going_on) {
    const std::string_view next = word_after(sentence, end);
    return next.empty() || !is_alphabetic(decode_at(next, 0).cp) || is_or_elides_one_of(next, going_on);
}

bool cycle_said_which(std::string_view sentence, std::uint32_t end, std::span<const std::string_view> which) {
    const std::string_view next = word_after(sentence, end);
    if (next.empty()) return false;
    return std::ranges::all_of(next, [](char c) { return c >= '0' && c <= '9'; }) || is_or_elides_one_of(next, which);
}

GrammarResult<Dimension> CurrentCycle::operator()(const Text& w, const Cyc& c, std::string_view sentence) const {
    const std::string_view words = w.whole();
    const bool article = std::ranges::any_of(articles, [&](std::string_view a) {
        return words.starts_with(a) && (words.size() == a.size() || words[a.size()] == ' ' || words[a.size()] == '\'');
    });
    if (article && cycle_said_which(sentence, c.byte_range().end, which)) return std::unexpected(rule_error());
    return CycleFromNow::of(c->grain, 0);
}

GrammarResult<Dimension> joined_cents(const MoneyValue& amount, const Int& n, std::string_view sentence,
                                      std::initializer_list<std::string_view> scale_words,
                                      std::span<const std::string_view> going_on) {
    if (!nothing_counted_after(sentence, n.byte_range().end, going_on)) return std::unexpected(rule_error());
    return bare_cents(amount, n, sentence, scale_words);
}

GrammarResult<Dimension> joined_cents(const MoneyValue& amount, const Num& n, std::string_view sentence,
                                      std::initializer_list<std::string_view> scale_words,
                                      std::span<const std::string_view> going_on) {
    if (!nothing_counted_after(sentence, n.byte_range().end, going_on)) return std::unexpected(rule_error());
    return bare_cents(amount, n, sentence, scale_words);
}

namespace {

// A bare whole number as the cents of the amount before it, with or without
// a joining word.
struct BareCents {
    std::span<const std::string_view> scale_words;
    std::span<const std::string_view> going_on;
    GrammarResult<Dimension> operator()(const Money& a, const Int& n, std::string_view sentence) const {
        // Digits glued to a currency's code or sign are an amount of their
        // own: "3 USD50" is 3 and 50 dollars, not 3.50.
        const std::uint32_t start = n.byte_range().start;
        if (start > 0 && start <= sentence.size() && sentence[start - 1] != ' ' && sentence[start - 1] != '\t') {
            return std::unexpected(rule_error());
        }
        if (!going_on.empty() && !nothing_counted_after(sentence, n.byte_range().end, going_on)) {
            return std::unexpected(rule_error());
        }
        return cents_after(*a, &*n, n.byte_range().end, sentence, scale_words);
    }
    GrammarResult<Dimension> operator()(const Money& a, const Text&, const Int& n, std::string_view sentence) const {
        return (*this)(a, n, sentence);
    }
};

}  // namespace

GrammarResult<void> add_amounts_with_cents(RuleSetBuilder& b, std::string_view joining_word,
                                           std::span<const std::string_view> scale_words,
                                           std::span<const std::string_view> going_on) {
    VOKRA_TRY(b.rule("intersect (X cents)").amount_of_money().amount_of_money(pred::in_cents).produce(plus_cents));
    VOKRA_TRY(b.rule("intersect (and X cents)")
                  .amount_of_money()
                  .text(joining_word)
                  .amount_of_money(pred::in_cents)
                  .produce(plus_cents));
    const auto cents = pred::integer_between(1, 99);
    VOKRA_TRY(b.rule("intersect").amount_of_money(pred::whole_not_in_cents).integer(cents).produce(
        BareCents{scale_words, going_on}));
    return b.rule("intersect (and number)")
        .amount_of_money(pred::whole_not_in_cents)
        .text(joining_word)
        .integer(cents)
        .produce(BareCents{scale_words, going_on});
}

std::optional<std::string_view> currency_of(const MoneyUnit& u) {
    if (u.code.empty()) return std::nullopt;
    return u.code;
}

GrammarResult<Dimension> AmountInUnit::operator()(const Num& n, const Unit& u) const {
    return as_dimension(MoneyValue{number_as_float(*n), currency_of(*u), precision});
}

GrammarResult<Dimension> AmountInUnit::operator()(const Int& n, const Text&, const Unit& u) const {
    return as_dimension(MoneyValue{static_cast<double>(n->value), currency_of(*u), precision});
}

GrammarResult<Dimension> WithPrecision::of(const MoneyValue& m) const {
    return as_dimension(MoneyValue{m.value, m.unit, precision});
}

GrammarResult<Dimension> WithPrecision::of(const DurationAmount& d) const {
    DurationAmount r = d;
    r.precision = precision;
    return as_dimension(std::move(r));
}

namespace {

Dimension duration_of(Grain grain, std::int64_t count) {
    DurationAmount d;
    d.period = Period(grain, count);
    return Dimension(std::move(d));
}

}  // namespace

GrammarResult<Dimension> FixedDuration::operator()(const Text&) const { return duration_of(grain, count); }

GrammarResult<Dimension> CountOfUnit::operator()(const Num& n, const DurUnit& u) const {
    if (const auto* i = std::get_if<IntegerValue>(&*n)) return duration_of(u->grain, i->value);
    VOKRA_TRY_ASSIGN(auto value, decimal_duration(number_as_float(*n), u->grain));
    return as_dimension(std::move(value));
}

GrammarResult<Dimension> CountOfUnit::operator()(const Int& n, const DurUnit& u) const {
    return duration_of(u->grain, n->value);
}

GrammarResult<Dimension> UnitAndFraction::of(std::int64_t count, Grain unit) const {
    if (unit == Grain::Second && whole_seconds) return duration_of(Grain::Second, count);
    VOKRA_TRY_ASSIGN(auto value, duration_with_fraction(count, unit, fraction));
    return as_dimension(std::move(value));
}

GrammarResult<Dimension> HoursAndAHalf::operator()(const Int& n, const Text&) const {
    std::int64_t minutes = 0;
    if (__builtin_mul_overflow(n->value, std::int64_t{60}, &minutes) ||
        __builtin_add_overflow(minutes, std::int64_t{30}, &minutes)) {
        return std::unexpected(rule_error());
    }
    return duration_of(Grain::Minute, minutes);
}

GrammarResult<Dimension> DecimalHours::of(const Text& digits) const {
    VOKRA_TRY_ASSIGN(const auto whole, digits.text(1));
    VOKRA_TRY_ASSIGN(const auto fraction, digits.text(2));
    VOKRA_TRY_ASSIGN(const auto minutes, decimal_hours_to_minutes(whole, fraction));
    return duration_of(Grain::Minute, minutes);
}

GrammarResult<Dimension> HoursAndMinutes::operator()(const Int& h, const Text&, const Int& m) const {
    DurationAmount d;
    VOKRA_TRY_ASSIGN(d.period, period_add(Period(Grain::Hour, h->value), Period(Grain::Minute, m->value)));
    return as_dimension(std::move(d));
}

GrammarResult<Dimension> Introduced::operator()(const Text&, const Dur& d) const {
    DurationAmount r = *d;
    r.prefixed = true;
    if (precision) r.precision = *precision;
    return as_dimension(std::move(r));
}

GrammarResult<Dimension> DurationSum::operator()(const Dur& a, const Dur& b) const {
    VOKRA_TRY_ASSIGN(auto value, duration_add(*a, *b));
    return as_dimension(std::move(value));
}

GrammarResult<void> add_duration_sums(RuleSetBuilder& b, std::string_view name, std::string_view joining_word) {
    VOKRA_TRY(b.rule(name)
                  .duration(pred::not_suffixed)
                  .text(joining_word)
                  .duration(pred::not_prefixed)
                  .produce(duration_sum));
    return b.rule("<duration> <duration>")
        .duration(pred::not_suffixed)
        .duration(pred::not_prefixed)
        .produce(duration_sum);
}

GrammarResult<Dimension> DurationThenCount::operator()(const Dur& d, const Int& n) const {
    // The count is of the next unit, as said: a number with a scale glued
    // to it ("45m" of "2h 45m", which the rules read as 45 million) is no
    // count of minutes, and neither is one past what the next unit holds
    // in the last ("2 heures 75").
    if (n->suffixed) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(auto value, period_add_in_finer_grain(*d, n->value));
    const std::optional<Grain> finest = d->period.finest_grain();
    const std::int64_t most = finest == Grain::Hour || finest == Grain::Minute ? 59 : finest == Grain::Day ? 23 : -1;
    if (most >= 0 && n->value > most) return std::unexpected(rule_error());
    return as_dimension(std::move(value));
}

GrammarResult<Dimension> FromNow::operator()(const Text&, const Dur& d) const {
    // A count of days from now is that day, as "the day after tomorrow" is,
    // which a part of the day or a clock time said after it narrows
    // ("2日後の朝", "이틀 후 아침", "3일 후 오전 10시"): now shifted by 48
    // hours holds no morning to narrow to.
    const auto days = d->period.find(Grain::Day);
    if (days && *days > 0 && d->period.present_count() == 1 && d->precision == Precision::Exact) {
        return as_time_value(cycle_nth(Grain::Day, *days));
    }
    return as_time_value(in_duration(*d));
}

GrammarResult<Dimension> Ago::operator()(const Dur& d, const Text&) const { return as_time_value(duration_ago(*d)); }

GrammarResult<Dimension> SpanFromNow::operator()(const Text&, const Dur& d) const {
    VOKRA_TRY_ASSIGN(const TimeValue now, cycle_nth(Grain::Second, 0));
    VOKRA_TRY_ASSIGN(const TimeValue end, in_duration(*d));
    return as_dimension(time_span(now, end, false));
}

std::optional<Grain> recurrence(const TimeValue& t) {
    if (!t.constraint || t.constraint->counted_from_origin()) return std::nullopt;
    const CalendarFields f = t.constraint->fields();
    constexpr CalendarFields kAny;
    if (f.none || f.year != kAny.year) return std::nullopt;
    if (f.months != kAny.months) return Grain::Year;
    if (f.days != kAny.days) return Grain::Month;
    if (f.weekdays != kAny.weekdays) return Grain::Week;
    if (f.hours != kAny.hours) return Grain::Day;
    if (f.minutes != kAny.minutes) return Grain::Hour;
    return std::nullopt;
}

namespace {

// The occurrence of a recurring time that a count or a cycle is said from.
// A day or a longer time is its coming occurrence, whatever the count
// reaches: "tres días después del lunes" is the Thursday after next Monday,
// "3 weeks after christmas" is counted from the coming Christmas, and "the
// month after the 20th" follows the coming 20th. Moved from every occurrence
// instead, the count would be from whichever one lands after now. A clock
// time is its occurrence of today where the count is at least a day ("3 days
// after 5pm" is three days after today's 5 pm; moved from every 5 pm, it
// would be every 5 pm again); a shorter count moves the occurrence it
// reaches ("2 hours after 5pm").
GrammarResult<TimeValue> counted_from(const TimeValue& t, std::optional<Period> count = std::nullopt) {
    constexpr std::int64_t kDaySeconds = 24 * 60 * 60;
    const std::optional<Grain> every = recurrence(t);
    if (!every) return t;
    if (*every <= Grain::Week) return time_nth(t, 0, false);
    const auto length = count ? count->nominal_length_seconds() : GrammarResult<std::int64_t>(0);
    if (!length || (*length < 0 ? -*length : *length) < kDaySeconds) return t;
    VOKRA_TRY_ASSIGN(const TimeValue today, cycle_nth(Grain::Day, 0));
    return time_intersect(t, today);
}

}  // namespace

namespace {

// A duration said as a stretch ("durante 3 horas", "for 3 hours") is no
// offset: "durante 3 horas a partir de las 11" lasts from 11 to 14, and
// 14:00 alone is not what was said. One said about its length ("cerca de
// 2 horas después") still counts.
bool said_as_a_stretch(const DurationAmount& d) { return d.prefixed && d.precision != Precision::Approximate; }

// A stretch of every year said by its name alone ("summer"), which fixes no
// year, day or hour of its own (its months at most), counted from by years:
// which of its occurrences the count is from is not said ("2年前 夏に"), and
// moved from each of them the count lands on the coming one, as if it were
// not there.
bool counts_years_from_a_named_stretch(const TimeValue& t, const DurationAmount& d) {
    if (!t.constraint || !d.period.find(Grain::Year) || t.constraint->counted_from_origin() ||
        constraint_as<SpanConstraint>(t.constraint.get()) == nullptr) {
        return false;
    }
    const CalendarFields f = t.constraint->fields();
    constexpr CalendarFields kAny;
    return !f.none && f.year == kAny.year && f.days == kAny.days && f.weekdays == kAny.weekdays &&
           f.hours == kAny.hours && f.minutes == kAny.minutes;
}

}  // namespace

// A bare number taken for a year is no anchor a count is said from ("3
// days after 5", "the week after 8").
GrammarResult<Dimension> AfterTime::operator()(const Dur& d, const Text&, const Time& t) const {
    if (said_as_a_stretch(*d)) return std::unexpected(rule_error());
    if (is_unconfirmed_year(*t) || counts_years_from_a_named_stretch(*t, *d)) return std::unexpected(rule_error());
    // A span said from one time to another has no one moment to count from
    // ("15 minutes from 3 to 6 pm": its "from" opens the span).
    if (t->from_to) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const TimeValue from, counted_from(*t, d->period));
    return as_time_value(duration_after(*d, from));
}

GrammarResult<Dimension> BeforeTime::operator()(const Dur& d, const Text&, const Time& t) const {
    if (said_as_a_stretch(*d)) return std::unexpected(rule_error());
    if (is_unconfirmed_year(*t) || counts_years_from_a_named_stretch(*t, *d)) return std::unexpected(rule_error());
    if (t->from_to) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const TimeValue from, counted_from(*t, d->period));
    return as_time_value(duration_before(*d, from));
}

GrammarResult<Dimension> SpanForDuration::operator()(const Time& t, const Text&, const Dur& d) const {
    VOKRA_TRY_ASSIGN(TimeValue end, duration_after(*d, *t));
    // Between two days the span holds its last day: it ends with the day
    // before the one the duration reaches.
    if (time_node_payload(*t) == Grain::Day && time_node_payload(end) == Grain::Day) {
        DurationAmount one_day;
        one_day.period = Period(Grain::Day, 1);
        VOKRA_TRY_ASSIGN(end, duration_before(one_day, end));
    }
    return as_dimension(time_span(*t, end, false));
}

namespace {

// count - 1 and -count, wrapping, so that no count is undefined behaviour;
// the time operations refuse counts beyond their range.
std::int64_t minus_one(std::int64_t count) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(count) - 1);
}
std::int64_t times_sign(std::int64_t count, std::int64_t sign) {
    return sign < 0 ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(count)) : count;
}

}  // namespace

GrammarResult<Dimension> CycleOf::operator()(const Text&) const { return as_dimension(CycleValue{false, grain}); }

GrammarResult<Dimension> CycleFromNow::operator()(const Int& count, const Cyc& c, const Text&) const {
    std::int64_t v = 0;
    if (__builtin_mul_overflow(n, count->value, &v)) return std::unexpected(rule_error());
    return of(c->grain, v);
}

GrammarResult<Dimension> CycleFromNow::of(Grain grain, std::int64_t n) { return as_time_value(cycle_nth(grain, n)); }

bool starts_with_a_word(const Node& n) {
    if (n.children.empty()) return false;
    const auto is_word = [](const NodeRef& child) { return child->children.empty(); };
    if (!is_word(n.children.front())) return starts_with_a_word(*n.children.front());
    return !std::ranges::all_of(n.children, is_word);
}

GrammarResult<Dimension> CycleAfterTime::operator()(const Cyc& c, const Text&, const Time& t) const {
    // The minute or second that holds a time names nothing one says: "el
    // segundo de agosto" is the second day of August.
    if (n == 0 && c->grain > Grain::Hour) return std::unexpected(rule_error());
    if (is_unconfirmed_year(*t)) return std::unexpected(rule_error());
    // Nor from the current cycle said with an article alone: "the day" of
    // "the day after the day after tomorrow" is no day a cycle is counted
    // from, and the tomorrow it would make leaves the day after tomorrow
    // unread. A name that is also a common word ("the month of March") is.
    if (is_a_cycle_said_with_an_article(*t)) return std::unexpected(rule_error());
    // Nor from a bound ("après à 9h" of "le jour d'après à 9h", read as "le
    // jour d'| après à 9h"): an open stretch holds no one cycle.
    if (t->direction) return std::unexpected(rule_error());
    // A week, month or year is not counted from a time of day: "next month
    // after 3pm" is next month and, apart, from 15:00.
    if (c->grain < Grain::Day && t->constraint && t->constraint->grain() > Grain::Day) {
        return std::unexpected(rule_error());
    }
    // Nor from a join of a time counted from now with another time of its
    // own ("the day after | tomorrow at 8 | tomorrow"): the cycle is
    // counted from the time said after the word, which the other narrows
    // as said ("the day after tomorrow | at 8").
    if (t->constraint && joins_times_of_their_own(*t->constraint)) return std::unexpected(rule_error());
    // Nor from a clock time said with a word before it ("at 9 am", "a las
    // 9", "à 9h"): that is the hour of the day the cycle names ("the day
    // after | at 9 am", "el día siguiente | a las 9"), which the day counted
    // from it would drop.
    if (n != 0 && c->grain <= Grain::Day && recurrence(*t) == Grain::Day && starts_with_a_word(*t.node)) {
        return std::unexpected(rule_error());
    }
    return as_time_value(cycle_after(c->grain, n, *t));
}

GrammarResult<TimeValue> cycle_after(Grain grain, std::int64_t n, const TimeValue& t, bool not_immediate) {
    // A bare number taken for a year is no anchor a cycle is counted from,
    // as it is none of a count ("le lendemain du 20" is no 1 January 2021).
    if (n != 0 && is_unconfirmed_year(t)) return std::unexpected(phrase_error());
    // A day or a longer cycle after a clock time is counted from the day
    // that holds its occurrence of today, at once: "the day after 5pm" is
    // tomorrow (counted from every 5 pm it was today, the day after
    // yesterday's). A bare number guessed as the hour is no anchor of one:
    // "le lendemain du 20" is the day after the 20th, if anything.
    const std::optional<Grain> recurs = recurrence(t);
    const bool after_a_clock_time = n != 0 && grain <= Grain::Day && recurs == Grain::Day;
    if (after_a_clock_time && t.latent) return std::unexpected(phrase_error());
    // A day or a longer cycle holds no hour of a time of one day it is
    // counted from: "the day before | christmas before noon" would be the
    // whole 24th, the words after the day read as if not said, where
    // "the day before christmas | before noon" is what they say.
    if (grain <= Grain::Day && t.constraint && t.constraint->grain() > Grain::Day && recurs != Grain::Day) {
        return std::unexpected(rule_error());
    }
    // Counted from the occurrence meant, as a count is: "the month after
    // the 20th" follows the coming 20th, where counted from each 20th it
    // would be this month, the one after the last.
    VOKRA_TRY_ASSIGN(const TimeValue from, n != 0 ? counted_from(t, Period(grain, n)) : GrammarResult<TimeValue>(t));
    // A time of longer cycles ("next week", "2015", "next year") starts
    // with a whole cycle and ends with one.
    if (n > 0 && from.constraint && from.constraint->grain() < grain) {
        return cycle_nth_after(grain, n, cycle_last_of(grain, from));
    }
    return not_immediate && !after_a_clock_time ? cycle_nth_after_not_immediate(grain, n, from)
                                                : cycle_nth_after(grain, n, from);
}

GrammarResult<Dimension> CycleRun::of(const Int& n, const Cyc& c) const {
    return as_time_value(cycle_span_of_n(c->grain, times_sign(n->value, sign), true));
}

GrammarResult<Dimension> NthCycleOf::of(const OrdinalNumber& o, const CycleValue& c, const TimeValue& t) {
    // Cycles are counted inside a longer time: a week of a clock time
    // ("settimana del 2015" read as 20:15) or the n-th second of a month
    // ("vigésimo segundo de junio") is no reading of what was said.
    if (c.grain > Grain::Hour || !t.constraint || t.constraint->grain() >= c.grain) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const TimeValue nth, cycle_nth_after_not_immediate(c.grain, minus_one(o.value), t));
    // It is one of the cycles counted, at their grain: after "the 15th day
    // of june" is from the 16th, not from July.
    TimeValue day = time_intersect(nth, make_cycle(c.grain));
    day.form = nth.form;
    return Dimension(std::move(day));
}

GrammarResult<Dimension> NumberedQuarter::of_this_year(std::int64_t number) {
    VOKRA_TRY_ASSIGN(const TimeValue year, cycle_nth(Grain::Year, 0));
    return of(number, year);
}

GrammarResult<Dimension> NumberedQuarter::of(std::int64_t number, const TimeValue& year) {
    return as_time_value(cycle_nth_after(Grain::Quarter, minus_one(number), year));
}

}  // namespace grammar::produce
