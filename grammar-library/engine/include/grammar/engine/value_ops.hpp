#pragma once
// Value computations shared by the productions of several languages:
// number composition, durations extended in a finer grain, decimal hours,
// and the reading of numbers out of matched text. Every refusal is a rule
// error, so that one unreadable or out-of-range combination never ends the
// parse of the sentence.

#include <concepts>
#include <initializer_list>
#include <optional>
#include <span>
#include <cstdint>
#include <type_traits>
#include <string_view>

#include "grammar/dimension.hpp"
#include "grammar/grammar_error.hpp"

namespace grammar {

// a + b, when b lies below 10 to the power of a's grain (1 without grain) and
// both are non-negative: an integer when both are, else a float (summed as
// decimal_sum does).
GrammarResult<NumberPayload> compose_numbers(const NumberPayload& a, const NumberPayload& b);
// As compose_numbers, refusing a second part whose combination is false and
// marking the result (false when it carries a grain) so that it cannot be
// the second part of another composition.
GrammarResult<NumberPayload> compose_numbers_guarded(const NumberPayload& a, const NumberPayload& b);
// The duration with n added in the grain below its finest present grain
// (2 hours + 30 -> 2 hours 30 minutes). Seconds have no finer grain.
GrammarResult<DurationAmount> period_add_in_finer_grain(const DurationAmount& d, std::int64_t n);
// Minutes in "<integer>.<decimal>" hours, truncated toward zero.
GrammarResult<std::int64_t> decimal_hours_to_minutes(std::string_view integer, std::string_view decimal);

// An optionally signed ASCII decimal integer. Other digits (full-width,
// other scripts), other characters, an empty text and values beyond 64 bits
// are rule errors.
GrammarResult<std::int64_t> read_integer(std::string_view text);
// The same on the text of a capture group (a rule error passes through).
template <class R>
    requires std::same_as<std::remove_cvref_t<R>, GrammarResult<std::string_view>>
GrammarResult<std::int64_t> read_integer(R&& text) {
    if (!text) return std::unexpected(std::move(text).error());
    return read_integer(*text);
}
// A captured number for a 32-bit field of a time value: unsigned (hour,
// minute, day, month) or signed (year). What read_integer refuses, and a
// value beyond the field, is a rule error.
GrammarResult<std::uint32_t> read_uint32(GrammarResult<std::string_view> text);
GrammarResult<std::int32_t> read_int32(GrammarResult<std::string_view> text);
// An integer written with a group separator ("1,000,000", "1.000"); the
// separator may only stand between groups of digits.
GrammarResult<std::int64_t> read_grouped_integer(std::string_view text, char separator);
// A decimal number with the given decimal separator ("3.5", "3,5", ".5").
GrammarResult<double> read_decimal(std::string_view text, char decimal_separator);
// integer + 0.<digits>: the spoken form "three point one four" read from its
// two parts.
GrammarResult<double> spoken_decimal(std::int64_t integer, std::string_view digits);

// The number negated and marked prefixed; a number already prefixed is
// refused.
GrammarResult<NumberPayload> apply_negative_sign(const NumberPayload& n);
// The number times 10^3, 10^6 or 10^9 for the suffix k, m or g (either
// case), marked suffixed; a float whose product is whole becomes an integer
// ("2.5k" = 2500). A number already suffixed, another suffix or an
// overflowing integer product is refused.
GrammarResult<NumberPayload> apply_multiplier_suffix(const NumberPayload& n, std::string_view suffix);

// A word of a language's number table and its value; a word missing from
// the table is a rule error.
struct NumberWord {
    std::string_view text;
    std::int64_t value;
};
GrammarResult<std::int64_t> lookup_number_word(std::span<const NumberWord> table, std::string_view text);
// A plain integer (optionally with the decimal magnitude of a scale word)
// and a plain decimal, as number words and digits produce them.
IntegerValue plain_integer(std::int64_t value, std::optional<std::uint8_t> grain = std::nullopt);
FloatValue plain_decimal(double value);
// A plain ordinal (with the decimal magnitude of a multiplier ordinal,
// "hundredth").
OrdinalNumber plain_ordinal(std::int64_t value, std::optional<std::uint8_t> grain = std::nullopt);
// A count before a scale word ("3 millones", "3,5 milioni", "1318 millions"):
// an integer from 1 or a decimal above 0. A count of a thousand or more must
// be written in digits; the production checks that (produce::scaled), since
// only the sentence tells "48.000" from "un million deux" before "mille".
struct ScaleCount {
    bool operator()(const IntegerValue& v) const noexcept { return v.value >= 1; }
    bool operator()(const NumberPayload& n) const noexcept;
};
inline constexpr ScaleCount scale_count{};

// A number's value as a 64-bit float, the way compositions compare values.
double number_as_float(const NumberPayload& n) noexcept;

// "<a> point <b>" with z zero words between: a + b x 10^-(z + d), d being the
// length of b's shortest decimal text, summed as decimal_sum does.
double point_value(double a, double b, std::int64_t zero_words);
// a + b as the decimal their shortest texts spell: the double nearest to that
// decimal ("1" and "0.14" give 1.14, where binary addition gives
// 1.1400000000000001), or the binary sum when the decimal has more digits
// than a double holds.
double decimal_sum(double a, double b);
// v x 10^power as v's shortest text spells it with the point moved ("0.07"
// times 10 is 0.7, where binary multiplication gives 0.7000000000000001).
double decimal_shift(double v, std::uint8_t power);
// Number of white-space-separated words of a text.
std::int64_t word_count(std::string_view text);

// A number times the value of a scale word (10^grain): an integer product
// with that grain when the product is whole (a decimal counts by its
// shortest decimal text, so "2.5 million" is exactly 2,500,000), else a
// float. A product beyond 64 bits, or a non-positive number, is refused.
GrammarResult<NumberPayload> scale_number(const NumberPayload& n, std::uint8_t grain);

// A decimal count of a unit as a duration: the whole part in the unit, the
// fraction in the finer grains that count it whole ("2.5 days" = 2 days 12
// hours, "1.1 hours" = 1 hour 6 minutes). A negative count, or a fraction
// that seconds cannot count whole, is refused.
GrammarResult<DurationAmount> decimal_duration(double count, Grain unit);

// True when the character before `offset` is a letter or a digit: a sign
// there is joined to the word before it ("10-12", "b-12") and is a hyphen,
// not a minus.
bool joined_to_word_before(std::string_view sentence, std::uint32_t offset);

// True when the digits at [start, end) are joined by a "." or "," to more
// digits before or after them ("50" in "3,50", "000" in "1.000"): they are
// part of a longer number and no number of their own.
bool joined_to_longer_number(std::string_view sentence, std::uint32_t start, std::uint32_t end);

// A count of a unit and a half, a quarter or three quarters of it, the
// fraction counted whole in the next finer grain ("2 horas y media" = 2 hours
// 30 minutes, "1 semana y media" = 1 week 4 days). Seconds have no finer
// grain.
enum class UnitFraction : std::uint8_t { Half, Quarter, ThreeQuarters };
GrammarResult<DurationAmount> duration_with_fraction(std::int64_t count, Grain unit, UnitFraction fraction);

// An amount and the cents after it: amount + cents / 100 as decimal_sum adds
// them ("1 euro 14" is 1.14, not 1.1400000000000001), exact, in the amount's
// currency.
MoneyValue amount_plus_cents(const MoneyValue& amount, double cents);
// An amount that counts whole units of its currency (no cents yet).
bool whole_amount(const MoneyValue& amount) noexcept;

// A time operation's result as a stash value; a refusal passes through.
GrammarResult<Dimension> as_time_value(GrammarResult<TimeValue> t);

// True when the first word after `offset` (past spaces and tabs) starts with
// one of the given words: a number before a scale word counts that scale.
bool next_word_starts_with(std::string_view sentence, std::uint32_t offset, std::span<const std::string_view> words);
inline bool next_word_starts_with(std::string_view sentence, std::uint32_t offset,
                                  std::initializer_list<std::string_view> words) {
    return next_word_starts_with(sentence, offset, std::span<const std::string_view>(words.begin(), words.size()));
}

}  // namespace grammar
