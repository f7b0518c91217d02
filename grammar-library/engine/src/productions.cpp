#include "grammar/engine/productions.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/predicates.hpp"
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
    if (!group_separator) {
        VOKRA_TRY_ASSIGN(const auto value, read_decimal(text, decimal_separator));
        return as_dimension(plain_decimal(value));
    }
    std::string ungrouped = without_white_space(text);
    std::erase(ungrouped, *group_separator);
    VOKRA_TRY_ASSIGN(const auto value, read_decimal(ungrouped, decimal_separator));
    return as_dimension(plain_decimal(value));
}

GrammarResult<Dimension> PointNumber::operator()(const Num& a, const Text&, const Num& b) const {
    return as_dimension(plain_decimal(point_value(number_as_float(*a), number_as_float(*b), 0)));
}

GrammarResult<Dimension> PointNumber::operator()(const Num& a, const Text&, const Text& zeros, const Num& b) const {
    return as_dimension(plain_decimal(point_value(number_as_float(*a), number_as_float(*b), word_count(zeros.whole()))));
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

GrammarResult<Dimension> ThousandsThenOrdinal::operator()(const Int& a, const Ord& o) const {
    const int g = o->grain ? *o->grain : 0;
    std::int64_t block = 1;
    for (int e = g - g % 3 + 3; e > 0; --e) block *= 10;
    if (a->value % block != 0) return std::unexpected(rule_error());
    return ordinal_sum(a->value, o->value);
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
                                     std::string_view sentence, std::initializer_list<std::string_view> scale_words) {
    if (pred::in_cents(amount) || !whole_amount(amount) || n == nullptr || n->value < 1 || n->value > 99 ||
        next_word_starts_with(sentence, end, scale_words)) {
        return std::unexpected(rule_error());
    }
    return as_dimension(amount_plus_cents(amount, static_cast<double>(n->value)));
}

}  // namespace

GrammarResult<Dimension> bare_cents(const MoneyValue& amount, const Num& n, std::string_view sentence,
                                    std::initializer_list<std::string_view> scale_words) {
    return cents_after(amount, std::get_if<IntegerValue>(&*n), n.byte_range().end, sentence, scale_words);
}

GrammarResult<Dimension> bare_cents(const MoneyValue& amount, const Int& n, std::string_view sentence,
                                    std::initializer_list<std::string_view> scale_words) {
    return cents_after(amount, &*n, n.byte_range().end, sentence, scale_words);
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

GrammarResult<Dimension> FixedMinutes::operator()(const Text&) const {
    DurationAmount d;
    d.period = Period(Grain::Minute, minutes);
    return as_dimension(std::move(d));
}

GrammarResult<Dimension> CountOfUnit::operator()(const Num& n, const DurUnit& u) const {
    if (const auto* i = std::get_if<IntegerValue>(&*n)) {
        DurationAmount d;
        d.period = Period(u->grain, i->value);
        return as_dimension(std::move(d));
    }
    VOKRA_TRY_ASSIGN(auto value, decimal_duration(number_as_float(*n), u->grain));
    return as_dimension(std::move(value));
}

GrammarResult<Dimension> UnitAndFraction::operator()(const Int& n, const DurUnit& u, const Text&) const {
    VOKRA_TRY_ASSIGN(auto value, duration_with_fraction(n->value, u->grain, fraction));
    return as_dimension(std::move(value));
}

GrammarResult<Dimension> DurationSum::operator()(const Dur& a, const Dur& b) const {
    VOKRA_TRY_ASSIGN(auto value, duration_add(*a, *b));
    return as_dimension(std::move(value));
}

GrammarResult<Dimension> DurationThenCount::operator()(const Dur& d, const Int& n) const {
    VOKRA_TRY_ASSIGN(auto value, period_add_in_finer_grain(*d, n->value));
    return as_dimension(std::move(value));
}

}  // namespace grammar::produce
