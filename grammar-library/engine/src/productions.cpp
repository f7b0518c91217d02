#include "grammar/engine/productions.hpp"

#include <algorithm>
#include <string>
#include <utility>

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

GrammarResult<Dimension> Scaled::operator()(const Num& n, const Text&) const {
    VOKRA_TRY_ASSIGN(auto value, scale_number(*n, grain));
    return number(std::move(value));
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

GrammarResult<Dimension> GroupedDigits::operator()(const Text& m, std::string_view sentence) const {
    if (joined(only_alone, m, sentence)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const auto text, m.text(1));
    VOKRA_TRY_ASSIGN(const auto value, read_grouped_integer(text, separator));
    return as_dimension(plain_integer(value));
}

GrammarResult<Dimension> DecimalDigits::operator()(const Text& m, std::string_view sentence) const {
    if (joined(only_alone, m, sentence)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const auto text, m.text(1));
    if (!group_separator) {
        VOKRA_TRY_ASSIGN(const auto value, read_decimal(text, decimal_separator));
        return as_dimension(plain_decimal(value));
    }
    std::string ungrouped(text);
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

GrammarResult<void> add_currency_units(RuleSetBuilder& b, std::span<const Currency> table) {
    for (const Currency& c : table) {
        VOKRA_TRY(b.rule(c.name).text(c.regex).produce(
            [code = c.code](const Text&) -> GrammarResult<Dimension> { return Dimension(MoneyUnit{code}); }));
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
