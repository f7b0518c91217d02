#pragma once
// Productions shared by the grammars. A language's rule file holds its word
// tables, its regular expressions and the rules; what a rule makes of its
// matches, where that is the same in every language, is one of these:
//   b.rule("decimal number").text(R"((\d*,\d+))").produce(produce::decimal_digits(','))
// Each is a small function object taking the matches of its rule's patterns
// (and the sentence where it needs it); a refusal is a rule error.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "grammar/dimension.hpp"
#include "grammar/engine/pattern.hpp"
#include "grammar/engine/rule.hpp"
#include "grammar/engine/value_ops.hpp"

namespace grammar::produce {

using Text = RegexMatch;
using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Ord = FilterMatch<OrdinalNumber>;
using Money = FilterMatch<MoneyValue>;
using Unit = FilterMatch<MoneyUnit>;
using Dur = FilterMatch<DurationAmount>;
using DurUnit = FilterMatch<UnitOfDuration>;

// --- numbers -----------------------------------------------------------------------------

// A fixed integer, with the decimal magnitude of a scale word ("hundred" = 100, grain 2).
struct Constant {
    std::int64_t value;
    std::optional<std::uint8_t> grain;
    GrammarResult<Dimension> operator()(const Text&) const { return Dimension(plain_integer(value, grain)); }
};
inline Constant constant(std::int64_t value, std::optional<std::uint8_t> grain = std::nullopt) { return {value, grain}; }

// A scale word ("million" = 1,000,000, grain 6), or half of it when its
// pattern has a group 1 for "half" and it matched ("medio millón",
// "eine halbe Million" = 500,000, as "half a million").
struct ScaleWord {
    std::int64_t value;
    std::uint8_t grain;
    GrammarResult<Dimension> operator()(const Text& m) const;
};
inline ScaleWord scale_word(std::int64_t value, std::uint8_t grain) { return {value, grain}; }

// The integer a word table gives the text of group 1.
struct TableInteger {
    std::span<const NumberWord> table;
    std::optional<std::uint8_t> grain;
    GrammarResult<Dimension> operator()(const Text& m) const;
};
inline TableInteger table_integer(std::span<const NumberWord> table, std::optional<std::uint8_t> grain = std::nullopt) {
    return {table, grain};
}

// The ordinal a word table gives the text of group 1, plus an offset
// ("décimo tercero": 10 + the third).
struct TableOrdinal {
    std::span<const NumberWord> table;
    std::int64_t offset;
    GrammarResult<Dimension> operator()(const Text& m) const;
};
inline TableOrdinal table_ordinal(std::span<const NumberWord> table, std::int64_t offset = 0) { return {table, offset}; }

// A composed number: a number with a grain and the smaller one after it,
// with or without a joining word ("mil doscientos", "cento e tre").
struct Composed {
    GrammarResult<Dimension> operator()(const Num& a, const Num& b) const;
    GrammarResult<Dimension> operator()(const Num& a, const Text&, const Num& b) const { return (*this)(a, b); }
};
inline constexpr Composed composed{};

// A number and a half: after a whole number of a scale word of a million
// or more (pred::whole_large_scale) half of that scale, "a million and a
// half" being 1,500,000; else the number plus 0.5.
struct AndAHalf {
    GrammarResult<Dimension> operator()(const Int& a, const Text&) const;
};
inline constexpr AndAHalf and_a_half{};

// A count times a scale word of the given grain ("3 millones", "2,5 mila",
// "1318 millions"), a half of the scale more when the scale word's pattern
// has a group 1 for "and a half" and it matched ("3 milioni e mezzo",
// "un million et demi"). A count is refused where counts_a_scale refuses it.
struct Scaled {
    std::uint8_t grain;
    GrammarResult<Dimension> operator()(const Num& n, const Text& scale, std::string_view sentence) const;
};
inline Scaled scaled(std::uint8_t grain) { return {grain}; }

// True when a number can count a scale word: below a thousand, or written in
// digits ("1318 millions", "48.000 millones", "1 318 millions"). A number
// word of a thousand or more already holds a scale of its own: "un million
// deux" before "mille" is no count of thousands.
bool counts_a_scale(const Num& n, std::string_view sentence);
bool counts_a_scale(const Int& n, std::string_view sentence);

// Digits read from group 1. Made `alone()`, digits joined by a "." or ","
// to more digits ("5" in "1,5", "000" in "1.000") are refused: they are part
// of a longer number.

// An integer.
struct Digits {
    bool only_alone = false;
    GrammarResult<Dimension> operator()(const Text& m, std::string_view sentence) const;
    Digits alone() const { return {true}; }
};
inline constexpr Digits digits{};
inline constexpr Digits digits_alone{true};

// An integer written with a group separator ("1.000.000"), or with its
// groups apart by a space, a no-break one included ("300 000"), as the
// languages that separate thousands by a space write them; the rule's
// pattern says which shapes it takes.
struct GroupedDigits {
    char separator;
    bool only_alone = false;
    GrammarResult<Dimension> operator()(const Text& m, std::string_view sentence) const;
    GroupedDigits alone() const { return {separator, true}; }
};
inline GroupedDigits grouped_digits(char separator) { return {separator}; }

// The patterns of digits in groups of three after a first group of one to
// three, apart by a "." or by a space (a no-break one included), one kind
// per number ("1.000.000", "300 000"), as an integer and as a decimal with a
// "," ("1 000,50"): the languages with a decimal comma write both.
inline constexpr std::string_view kGroupedInteger = R"((\d{1,3}(?:(?:\.\d\d\d){1,5}|(?:[ \x{a0}\x{202f}]\d\d\d){1,5})))";
inline constexpr std::string_view kGroupedDecimal = R"(((?:\d+(?:\.\d\d\d)+|\d{1,3}(?:[ \x{a0}\x{202f}]\d\d\d)+),\d+))";

// A decimal with the given decimal separator ("3,5"), its group separators
// (if any) and the spaces between its groups left out first ("1.234,5",
// "1 234,5").
struct DecimalDigits {
    char decimal_separator;
    std::optional<char> group_separator;
    bool only_alone = false;
    GrammarResult<Dimension> operator()(const Text& m, std::string_view sentence) const;
    DecimalDigits alone() const { return {decimal_separator, group_separator, true}; }
};
inline DecimalDigits decimal_digits(char decimal_separator) { return {decimal_separator, std::nullopt}; }
inline DecimalDigits grouped_decimal_digits(char group_separator, char decimal_separator) {
    return {decimal_separator, group_separator};
}

// The spoken decimal "<a> point <b>", and "<a> point zero zero <b>" with the
// zero words between.
struct PointNumber {
    GrammarResult<Dimension> operator()(const Num& a, const Text&, const Num& b) const;
    GrammarResult<Dimension> operator()(const Num& a, const Text&, const Text& zeros, const Num& b) const;
};
inline constexpr PointNumber point_number{};

// A sign word or "-" before a number. A "-" joined to the word or digit
// before it ("10-12", "b-12") is a hyphen, not a minus.
struct Negative {
    GrammarResult<Dimension> operator()(const Text& sign, const Num& n, std::string_view sentence) const;
};
inline constexpr Negative negative{};

// A number and the K, M or G suffix of group 1.
struct MultiplierSuffix {
    GrammarResult<Dimension> operator()(const Num& n, const Text& m) const;
};
inline constexpr MultiplierSuffix multiplier_suffix{};

// The ordinal written in the digits of group 1 ("3º", "3.").
struct DigitOrdinal {
    GrammarResult<Dimension> operator()(const Text& m) const;
};
inline constexpr DigitOrdinal digit_ordinal{};

// The ordinal a + b ("vingt-deuxième" = 20 + the second); an overflowing
// sum is refused.
GrammarResult<Dimension> ordinal_sum(std::int64_t a, std::int64_t b);

// A whole number of thousands before a multiplier ordinal ("two thousand
// three hundredth" = 2300th): the integer must end in as many zeros as the
// block of thousands above the ordinal's own scale (2500 before "three
// hundredth" is refused).
struct ThousandsThenOrdinal {
    GrammarResult<Dimension> operator()(const Int& a, const Ord& o) const;
};
inline constexpr ThousandsThenOrdinal thousands_then_ordinal{};

// --- money ---------------------------------------------------------------------------------

// A currency of a language's table: the rule name, the words and signs that
// name it, and the code its amounts carry (empty: an amount in no named
// currency).
struct Currency {
    std::string_view name;
    std::string_view regex;
    std::string_view code;
};
// One rule a currency, in the table's order (add_currency_unit each).
GrammarResult<void> add_currency_units(RuleSetBuilder& b, std::span<const Currency> table);
// The rule of one currency. The language's own dollar (code "$") also reads
// the dollar signs that other countries write with a prefix ("C$", "CAD$",
// "HK$", "MXN$", "NZD$", "A$"), and those amounts keep that country's code:
// a Canadian amount is no plain dollar amount.
GrammarResult<void> add_currency_unit(RuleSetBuilder& b, const Currency& c);

// An amount with the cents after it ("3 euros 50 centimes", "... and 50 cents").
struct PlusCents {
    GrammarResult<Dimension> operator()(const Money& a, const Money& cents) const;
    GrammarResult<Dimension> operator()(const Money& a, const Text&, const Money& cents) const { return (*this)(a, cents); }
};
inline constexpr PlusCents plus_cents{};

// A bare number after a whole amount read as its cents: only a whole 1..99
// that none of `scale_words` follows ("10 euros 50", but not "3 euros 20 mil"
// nor "4,25 euros 32").
GrammarResult<Dimension> bare_cents(const MoneyValue& amount, const Num& n, std::string_view sentence,
                                    std::initializer_list<std::string_view> scale_words);
GrammarResult<Dimension> bare_cents(const MoneyValue& amount, const Int& n, std::string_view sentence,
                                    std::initializer_list<std::string_view> scale_words);

// A number and the currency before or after it ("10 euros", "€ 10",
// "10 de euros"), of the given precision ("une dizaine d'euros" is an
// approximate amount).
struct AmountInUnit {
    Precision precision;
    GrammarResult<Dimension> operator()(const Num& n, const Unit& u) const;
    GrammarResult<Dimension> operator()(const Unit& u, const Num& n) const { return (*this)(n, u); }
    GrammarResult<Dimension> operator()(const Num& n, const Text&, const Unit& u) const { return (*this)(n, u); }
    GrammarResult<Dimension> operator()(const Int& n, const Text&, const Unit& u) const;
};
inline constexpr AmountInUnit amount_in_unit{Precision::Exact};
// The currency a money unit names, none for an empty code.
std::optional<std::string_view> currency_of(const MoneyUnit& u);

// An amount or a duration with a word before or after it that says how
// precise it is ("about 10 euros", "10 euros exactly").
struct WithPrecision {
    Precision precision;
    GrammarResult<Dimension> operator()(const Text&, const Money& m) const { return of(*m); }
    GrammarResult<Dimension> operator()(const Money& m, const Text&) const { return of(*m); }
    GrammarResult<Dimension> operator()(const Text&, const Dur& d) const { return of(*d); }
    GrammarResult<Dimension> operator()(const Dur& d, const Text&) const { return of(*d); }
    GrammarResult<Dimension> of(const MoneyValue& m) const;
    GrammarResult<Dimension> of(const DurationAmount& d) const;
};
inline WithPrecision with_precision(Precision p) { return {p}; }

// --- durations -----------------------------------------------------------------------------

// A unit of duration ("minutes").
struct UnitOf {
    Grain grain;
    GrammarResult<Dimension> operator()(const Text&) const { return Dimension(UnitOfDuration{grain}); }
};
inline UnitOf unit_of(Grain grain) { return {grain}; }

// A fixed count of minutes ("a quarter of an hour").
struct FixedMinutes {
    std::int64_t minutes;
    GrammarResult<Dimension> operator()(const Text&) const;
};
inline FixedMinutes fixed_minutes(std::int64_t minutes) { return {minutes}; }

// A count of a unit: a whole count gives that many units; a decimal count
// ("2,5 horas") keeps its whole part and counts the fraction in finer grains.
struct CountOfUnit {
    GrammarResult<Dimension> operator()(const Num& n, const DurUnit& u) const;
};
inline constexpr CountOfUnit count_of_unit{};

// A count of a unit and a half, a quarter or three quarters of it.
struct UnitAndFraction {
    UnitFraction fraction;
    GrammarResult<Dimension> operator()(const Int& n, const DurUnit& u, const Text&) const;
};
inline UnitAndFraction unit_and_fraction(UnitFraction f) { return {f}; }

// Two durations, with or without a joining word ("2 horas y 30 minutos").
struct DurationSum {
    GrammarResult<Dimension> operator()(const Dur& a, const Dur& b) const;
    GrammarResult<Dimension> operator()(const Dur& a, const Text&, const Dur& b) const { return (*this)(a, b); }
};
inline constexpr DurationSum duration_sum{};

// A duration and a bare count of its next finer grain ("2 horas 30").
struct DurationThenCount {
    GrammarResult<Dimension> operator()(const Dur& d, const Int& n) const;
};
inline constexpr DurationThenCount duration_then_count{};

}  // namespace grammar::produce
