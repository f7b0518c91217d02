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
#include <type_traits>
#include <utility>

#include "grammar/dimension.hpp"
#include "grammar/engine/pattern.hpp"
#include "grammar/engine/rule.hpp"
#include "grammar/engine/value_ops.hpp"

namespace grammar::produce {

// The matches a production takes, one per pattern of its rule. A rule file
// names them with `using namespace produce::matches;`.
inline namespace matches {
using Text = RegexMatch;
using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Ord = FilterMatch<OrdinalNumber>;
using Money = FilterMatch<MoneyValue>;
using Unit = FilterMatch<MoneyUnit>;
using Dur = FilterMatch<DurationAmount>;
using DurUnit = FilterMatch<UnitOfDuration>;
using Temp = FilterMatch<TemperatureReading>;
using Cyc = FilterMatch<CycleValue>;
using Time = FilterMatch<TimeValue>;
using Rel = FilterMatch<RelativeMinute>;
}  // namespace matches

// A production marked as reading of its filters' matches their values and
// byte ranges alone (and the sentence), never the trees under them
// (detail::reads_values_only): a rule that joins two times then makes of
// two times alike what it made of the first ones. Only for a production
// that reads no `node` of a match but its byte range, through every call
// it makes.
template <class Prod>
struct ReadingValuesOnly {
    static constexpr bool kReadsValuesOnly = true;
    Prod prod;
    template <class... Args>
    auto operator()(const Args&... args) const -> decltype(prod(args...)) {
        return prod(args...);
    }
};
template <class Prod>
ReadingValuesOnly<std::decay_t<Prod>> reading_values_only(Prod&& prod) {
    return {std::forward<Prod>(prod)};
}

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

// A fraction: a count of the part a word of the table names ("tres cuartos":
// 3 / 4), group 1 of the text being the word.
struct Fraction {
    std::span<const NumberWord> denominators;
    GrammarResult<Dimension> operator()(const Int& n, const Text& m) const;
};
inline Fraction fraction(std::span<const NumberWord> denominators) { return {denominators}; }

// A whole number, a joining word and a fraction said in words after it ("due
// e tre quarti" is 2.75): the fraction a value between 0 and 1 with no digit
// in its words, the whole number below a thousand (a scale takes its
// fraction itself).
struct WholeAndFraction {
    GrammarResult<Dimension> operator()(const Num& whole, const Text&, const Num& part, std::string_view sentence) const;
};
inline constexpr WholeAndFraction whole_and_fraction{};

// One digit over a larger one, groups 1 and 2 of the text ("3/4": 0.75); a
// digit over one not larger is no fraction ("4/3" may be a date).
struct DigitFraction {
    GrammarResult<Dimension> operator()(const Text& m) const;
};
inline constexpr DigitFraction digit_fraction{};

// A word that counts groups ("dozen" = 12): an integer marked as a group.
struct GroupWord {
    std::int64_t value;
    std::optional<std::uint8_t> grain;
    GrammarResult<Dimension> operator()(const Text&) const;
};
inline GroupWord group_word(std::int64_t value, std::optional<std::uint8_t> grain) { return {value, grain}; }

// A count of groups ("3 dozen" = 36), itself a group; an overflowing
// product is refused.
struct CountOfGroups {
    GrammarResult<Dimension> operator()(const Int& count, const Int& group) const;
};
inline constexpr CountOfGroups count_of_groups{};

// A rough count ("a few" = 3): an approximate integer.
struct RoughCount {
    std::int64_t value;
    std::optional<std::uint8_t> grain;
    GrammarResult<Dimension> operator()(const Text&) const;
};
inline RoughCount rough_count(std::int64_t value, std::optional<std::uint8_t> grain) { return {value, grain}; }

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

// A number and a half of one ("tres y medio", "três e meio"), of a number
// below the scale words: a scale takes its half itself ("un millón y medio").
inline bool below_a_scale(const NumberPayload& n) noexcept {
    const auto* i = std::get_if<IntegerValue>(&n);
    return i == nullptr || !i->grain || *i->grain < 3;
}
struct NumberAndAHalf {
    GrammarResult<Dimension> operator()(const Num& n, const Text&) const;
};
inline constexpr NumberAndAHalf number_and_a_half{};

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

// The numbers in digits of a language that writes "." between thousands and
// "," for the decimal point, as rules registered in a fixed order.
//
// add_digit_integers: "integer (numeric)", digits standing alone, and
// "integer with thousands separator ." ("1.000.000", "300 000").
struct DigitIntegers {
    // The grouped integer refuses digits joined to more digits too.
    bool grouped_alone = false;
};
GrammarResult<void> add_digit_integers(RuleSetBuilder& b, DigitIntegers options = {});

// add_digit_decimals: "decimal number" ("3,5"), the spoken decimals
// "<a> <point> <b>" and "<a> <point> <zeros> <b>", "decimal with thousands
// separator" ("1.234,5"), the minus words before a number (a "-" joined to
// the word or digit before it is a hyphen: "10-12") and, where the language
// reads them, the K, M, G suffixes (unless a word character follows the
// letter: "5kg").
struct DigitDecimals {
    // The words for the point ("virgule|point") and the run of zero words
    // ("(?:(?:z[eé]ro )*(?:z[eé]ro))"), as patterns.
    std::string_view point_words;
    std::string_view zero_words;
    // The minus sign and words ("-|moins").
    std::string_view minus_words;
    // The decimal in digits refuses digits joined to more digits.
    bool decimal_alone = false;
    bool suffixes = true;
    // The words of the digits 0 to 9 ("null", "eins", ...): where given, two
    // or more of them after the point are its digits one by one ("drei Komma
    // eins vier" is 3.14).
    std::span<const NumberWord> digit_words{};
};
GrammarResult<void> add_digit_decimals(RuleSetBuilder& b, const DigitDecimals& words);

// The ordinal written in the digits of group 1 ("3º", "3.").
struct DigitOrdinal {
    GrammarResult<Dimension> operator()(const Text& m) const;
};
inline constexpr DigitOrdinal digit_ordinal{};

// The ordinal a + b ("vingt-deuxième" = 20 + the second); an overflowing
// sum is refused.
GrammarResult<Dimension> ordinal_sum(std::int64_t a, std::int64_t b);

// The ordinal of the scale word of group 1 ("thousandth", "millième":
// 1000), or of a count before it ("three hundredth": 300); the table gives
// each scale word (or stem) its power of ten, which the ordinal keeps as
// its grain.
struct ScaleOrdinal {
    std::span<const NumberWord> powers;
    GrammarResult<Dimension> operator()(const Text& m) const;
    GrammarResult<Dimension> operator()(const Int& count, const Text& m) const;
};
inline ScaleOrdinal scale_ordinal(std::span<const NumberWord> powers) { return {powers}; }

// A whole number of thousands before a multiplier ordinal ("two thousand
// three hundredth" = 2300th): the integer must end in as many zeros as the
// block of thousands above the ordinal's own scale (2500 before "three
// hundredth" is refused).
struct ThousandsThenOrdinal {
    GrammarResult<Dimension> operator()(const Int& a, const Ord& o) const;
};
inline constexpr ThousandsThenOrdinal thousands_then_ordinal{};

// --- temperatures --------------------------------------------------------------------------

// A bare number read as a temperature, latent until a unit or a word makes
// it one ("20" in "20 degrees").
struct NumberAsTemperature {
    GrammarResult<Dimension> operator()(const Num& n) const;
};
inline constexpr NumberAsTemperature number_as_temperature{};

// A temperature in the unit named after it ("20 celsius") or before it
// ("섭씨 20"); the reading is no longer latent unless `latent` says it stays
// so ("20 degrees" alone may be an angle).
struct TemperatureUnit {
    std::string_view unit;
    bool latent = false;
    GrammarResult<Dimension> operator()(const Temp& t, const Text&) const { return of(*t); }
    GrammarResult<Dimension> operator()(const Text&, const Temp& t) const { return of(*t); }
    GrammarResult<Dimension> of(const TemperatureReading& t) const;
};
inline TemperatureUnit temperature_unit(std::string_view unit) { return {unit}; }

// "10 below zero": the reading negated, no longer latent.
struct BelowZero {
    GrammarResult<Dimension> operator()(const Temp& t, const Text&) const;
};
inline constexpr BelowZero below_zero{};

// "minus 10", "영하 10도": a reading made to lie below zero; one already below
// stays as it is. `clears_latent`: the word makes a latent reading a
// temperature.
struct SignedBelowZero {
    bool clears_latent;
    GrammarResult<Dimension> operator()(const Text&, const Temp& t) const { return of(*t); }
    GrammarResult<Dimension> operator()(const Temp& t, const Text&) const { return of(*t); }
    GrammarResult<Dimension> of(const TemperatureReading& t) const;
};
inline SignedBelowZero signed_below_zero(bool clears_latent) { return {clears_latent}; }

// "plus 10", "영상 10도": a reading made to lie above zero; one at or below
// zero is negated and no longer latent.
struct SignedAboveZero {
    GrammarResult<Dimension> operator()(const Text&, const Temp& t) const { return of(*t); }
    GrammarResult<Dimension> operator()(const Temp& t, const Text&) const { return of(*t); }
    GrammarResult<Dimension> of(const TemperatureReading& t) const;
};
inline constexpr SignedAboveZero signed_above_zero{};

// --- percentages ---------------------------------------------------------------------------

// A number and the per-cent word or sign after it ("12 %").
struct PercentOf {
    GrammarResult<Dimension> operator()(const Num& n, const Text&) const;
};
inline constexpr PercentOf percentage{};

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
// Whether the word after text[.., end), if any, goes on with the sentence
// rather than names what the value before it counts: no word, no word of
// letters, a word of `going_on`, or a word that starts with an elided one
// of them ("l'una").
bool nothing_counted_after(std::string_view sentence, std::uint32_t end, std::span<const std::string_view> going_on);
// The same number, bare or after a joining word ("10 euros 50", "12 euros y
// 40", "dos euros y quince a Ana"). A word after it may say what else it
// counts ("20 euros y 3 manzanas", "10 dollars 3 times"): only a word of
// `going_on`, which carries on the sentence (a preposition, an article, "por
// favor"), or none at all leaves it the cents.
GrammarResult<Dimension> joined_cents(const MoneyValue& amount, const Int& n, std::string_view sentence,
                                      std::initializer_list<std::string_view> scale_words,
                                      std::span<const std::string_view> going_on);
GrammarResult<Dimension> joined_cents(const MoneyValue& amount, const Num& n, std::string_view sentence,
                                      std::initializer_list<std::string_view> scale_words,
                                      std::span<const std::string_view> going_on);

// The rules of amounts joined with their cents, the same in the languages
// that write the cents after the amount, in this order: an amount in cents
// after an amount ("3 euros 50 cents"), the same joined by `joining_word`,
// a bare number as the cents (`bare_cents`: "3 dollars 20") and the same
// joined by `joining_word` ("15 dollars and 15"). `scale_words` (program
// lifetime) are the words after which a number counts a scale, not cents;
// `going_on` (program lifetime) those after which a bare number stays the
// cents, as joined_cents says (none: any word may follow it).
GrammarResult<void> add_amounts_with_cents(RuleSetBuilder& b, std::string_view joining_word,
                                           std::span<const std::string_view> scale_words,
                                           std::span<const std::string_view> going_on);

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

// A fixed duration ("a fortnight", "半日"), in minutes ("a quarter of an hour").
struct FixedDuration {
    Grain grain;
    std::int64_t count;
    GrammarResult<Dimension> operator()(const Text&) const;
};
inline FixedDuration fixed_duration(Grain grain, std::int64_t count) { return {grain, count}; }
inline FixedDuration fixed_minutes(std::int64_t minutes) { return {Grain::Minute, minutes}; }

// A count of a unit: a whole count gives that many units; a decimal count
// ("2,5 horas") keeps its whole part and counts the fraction in finer grains.
struct CountOfUnit {
    GrammarResult<Dimension> operator()(const Num& n, const DurUnit& u) const;
    GrammarResult<Dimension> operator()(const Int& n, const DurUnit& u) const;
    GrammarResult<Dimension> operator()(const Int& n, const Text&, const DurUnit& u) const { return (*this)(n, u); }
    GrammarResult<Dimension> operator()(const Text&, const Int& n, const DurUnit& u) const { return (*this)(n, u); }
    GrammarResult<Dimension> operator()(const Int& n, const DurUnit& u, const Text&) const { return (*this)(n, u); }
};
inline constexpr CountOfUnit count_of_unit{};

// A count of a unit and a half, a quarter or three quarters of it ("2 horas
// y media", "2 and a half hours"). Seconds have no finer grain: a fraction
// of them is refused, or dropped where `whole_seconds` says so.
struct UnitAndFraction {
    UnitFraction fraction;
    bool whole_seconds = false;
    GrammarResult<Dimension> operator()(const Int& n, const DurUnit& u, const Text&) const { return of(n->value, u->grain); }
    GrammarResult<Dimension> operator()(const Int& n, const Text&, const DurUnit& u) const { return of(n->value, u->grain); }
    GrammarResult<Dimension> of(std::int64_t count, Grain unit) const;
    UnitAndFraction dropping_second_fractions() const { return {fraction, true}; }
};
inline UnitAndFraction unit_and_fraction(UnitFraction f) { return {f}; }

// Hours and a half counted in minutes ("2 and a half hours" = 150 minutes).
struct HoursAndAHalf {
    GrammarResult<Dimension> operator()(const Int& n, const Text&) const;
    GrammarResult<Dimension> operator()(const Int& n, const Text& m, const DurUnit&) const { return (*this)(n, m); }
};
inline constexpr HoursAndAHalf hours_and_a_half{};

// Decimal hours written with a point, in minutes ("2.5 hours" = 150), from
// groups 1 and 2 of the digits.
struct DecimalHours {
    GrammarResult<Dimension> operator()(const Text& digits, const Text&) const { return of(digits); }
    GrammarResult<Dimension> operator()(const Text& digits, const DurUnit&) const { return of(digits); }
    GrammarResult<Dimension> of(const Text& digits) const;
};
inline constexpr DecimalHours decimal_hours{};

// Hours and minutes with the hour word between ("2 h 30").
struct HoursAndMinutes {
    GrammarResult<Dimension> operator()(const Int& h, const Text&, const Int& m) const;
};
inline constexpr HoursAndMinutes hours_and_minutes{};

// A duration with a word before it that makes it the length of something
// ("for 2 hours", "pendant 2 heures"): marked prefixed. A word that also
// says how precise it is ("exactly 2 hours", "2 hours more or less") sets
// the precision, before or after the duration; the duration is marked
// prefixed all the same, so that it starts no sum.
struct Introduced {
    static constexpr bool kKeepsTheValue = true;
    std::optional<Precision> precision{};
    GrammarResult<Dimension> operator()(const Text&, const Dur& d) const;
    GrammarResult<Dimension> operator()(const Dur& d, const Text& w) const { return (*this)(w, d); }
    Introduced as(Precision p) const { return {p}; }
};
inline constexpr Introduced introduced{};

// Two durations, with or without a joining word ("2 horas y 30 minutos").
struct DurationSum {
    GrammarResult<Dimension> operator()(const Dur& a, const Dur& b) const;
    GrammarResult<Dimension> operator()(const Dur& a, const Text&, const Dur& b) const { return (*this)(a, b); }
};
inline constexpr DurationSum duration_sum{};

// The two rules that add up adjacent durations: `name`, with the joining
// word between them ("2 hours and 30 minutes"), then "<duration> <duration>"
// without it. The first duration has no word after it, the second none
// before it.
GrammarResult<void> add_duration_sums(RuleSetBuilder& b, std::string_view name, std::string_view joining_word);

// A duration and a bare count of its next finer grain ("2 horas 30").
struct DurationThenCount {
    GrammarResult<Dimension> operator()(const Dur& d, const Int& n) const;
};
inline constexpr DurationThenCount duration_then_count{};

// The time a duration after now ("in 2 hours", "2 hours later").
struct FromNow {
    GrammarResult<Dimension> operator()(const Text&, const Dur& d) const;
    GrammarResult<Dimension> operator()(const Dur& d, const Text& m) const { return (*this)(m, d); }
    GrammarResult<Dimension> operator()(const Text& m, const Dur& d, const Text&) const { return (*this)(m, d); }
};
inline constexpr FromNow from_now{};

// The time a duration before now ("2 hours ago", "hace 2 horas").
struct Ago {
    GrammarResult<Dimension> operator()(const Dur& d, const Text&) const;
    GrammarResult<Dimension> operator()(const Text& m, const Dur& d) const { return (*this)(d, m); }
};
inline constexpr Ago ago{};

// The span from now to a duration ahead ("for 2 hours from now").
struct SpanFromNow {
    GrammarResult<Dimension> operator()(const Text&, const Dur& d) const;
    GrammarResult<Dimension> operator()(const Text& m, const Dur& d, const Text&) const { return (*this)(m, d); }
};
inline constexpr SpanFromNow span_from_now{};

// A duration after or before a time ("3 days after christmas").
struct AfterTime {
    GrammarResult<Dimension> operator()(const Dur& d, const Text&, const Time& t) const;
    // The time first, a word after the duration ("금요일보다 3일 후에").
    GrammarResult<Dimension> operator()(const Time& t, const Text& w, const Dur& d, const Text&) const {
        return (*this)(d, w, t);
    }
};
inline constexpr AfterTime after_time{};
struct BeforeTime {
    GrammarResult<Dimension> operator()(const Dur& d, const Text&, const Time& t) const;
    // The time first, a word after the duration ("昨日の2日前").
    GrammarResult<Dimension> operator()(const Time& t, const Text& w, const Dur& d, const Text&) const {
        return (*this)(d, w, t);
    }
};
inline constexpr BeforeTime before_time{};

// The stretch a duration long that starts at a time ("내일부터 3주": three
// weeks from the start of tomorrow), its end excluded.
struct SpanForDuration {
    GrammarResult<Dimension> operator()(const Time& t, const Text&, const Dur& d) const;
};
inline constexpr SpanForDuration span_for_duration{};

// --- cycles --------------------------------------------------------------------------------

// A calendar unit as a cycle ("week", "semaine").
struct CycleOf {
    Grain grain;
    GrammarResult<Dimension> operator()(const Text&) const;
};
inline CycleOf cycle_of(Grain grain) { return {grain}; }

// The cycle n from the current one ("this week": 0, "last month": -1), with
// its words before or after it; with a count, n times the count ("3 jours
// avant": -3).
struct CycleFromNow {
    std::int64_t n;
    GrammarResult<Dimension> operator()(const Text&, const Cyc& c) const { return of(c->grain, n); }
    GrammarResult<Dimension> operator()(const Cyc& c, const Text&) const { return of(c->grain, n); }
    GrammarResult<Dimension> operator()(const Text&, const Cyc& c, const Text&) const { return of(c->grain, n); }
    GrammarResult<Dimension> operator()(const Int& count, const Cyc& c, const Text&) const;
    static GrammarResult<Dimension> of(Grain grain, std::int64_t n);
};
inline CycleFromNow cycle_from_now(std::int64_t n) { return {n}; }

// Whether the words after a cycle said with an article ("the week", "en el
// año", "dans la semaine", "in settimana") say which one it is: a number
// ("the week 31"), or a word of `which`, or one elided from it ("d'été"),
// that names what it is the cycle of ("the week of the wedding", "en el año
// de la pandemia"). The cycle meant is then that one, not the current one;
// a rule that reads the words after it with it ("en el día de hoy") reads
// them from its own text.
bool cycle_said_which(std::string_view sentence, std::uint32_t end, std::span<const std::string_view> which);

// The current cycle said with "this" or with an article: said with an
// article (its words start with one of `articles`, words of its text), words
// after it that say which one (cycle_said_which with `which`) make it none.
// Both lists live as long as the rules.
struct CurrentCycle {
    std::span<const std::string_view> articles;
    std::span<const std::string_view> which;
    GrammarResult<Dimension> operator()(const Text& w, const Cyc& c, std::string_view sentence) const;
};
inline CurrentCycle current_cycle(std::span<const std::string_view> articles, std::span<const std::string_view> which) {
    return {articles, which};
}

// The cycle n from the one holding a time ("the week after christmas": 1).
struct CycleAfterTime {
    std::int64_t n;
    GrammarResult<Dimension> operator()(const Cyc& c, const Text&, const Time& t) const;
    GrammarResult<Dimension> operator()(const Text&, const Cyc& c, const Text& m, const Time& t) const {
        return (*this)(c, m, t);
    }
};
inline CycleAfterTime cycle_after_time(std::int64_t n) { return {n}; }

// Whether the first words of a tree are read before a value, at any depth
// of its first branch ("at" of "at 9 am", "on" of "on tuesday"), not by a
// rule that reads words alone ("noon", the digits of "9").
bool starts_with_a_word(const Node& n);

// The n-th cycle of a grain after a time or before it (n < 0), as
// cycle_nth_after (or, with `not_immediate`, cycle_nth_after_not_immediate)
// counts it from the cycle the time starts in; after a time of longer
// cycles, from the last cycle it holds: the day after next week is the
// Monday that follows it, not its Tuesday.
GrammarResult<TimeValue> cycle_after(Grain grain, std::int64_t n, const TimeValue& t, bool not_immediate = false);

// A run of whole cycles after now (sign 1) or before it (sign -1), the
// current one left out ("the last 3 days", "les 3 prochaines semaines").
struct CycleRun {
    std::int64_t sign;
    GrammarResult<Dimension> operator()(const Text&, const Int& n, const Cyc& c) const { return of(n, c); }
    GrammarResult<Dimension> operator()(const Int& n, const Text&, const Cyc& c) const { return of(n, c); }
    GrammarResult<Dimension> operator()(const Int& n, const Cyc& c, const Text&) const { return of(n, c); }
    GrammarResult<Dimension> operator()(const Text&, const Int& n, const Text&, const Cyc& c) const { return of(n, c); }
    GrammarResult<Dimension> operator()(const Text&, const Int& n, const Cyc& c, const Text&) const { return of(n, c); }
    GrammarResult<Dimension> of(const Int& n, const Cyc& c) const;
};
inline CycleRun cycle_run(std::int64_t sign) { return {sign}; }

// The n-th cycle counted from the start of a time ("the second week of
// march", "3월 둘째 주").
struct NthCycleOf {
    GrammarResult<Dimension> operator()(const Ord& o, const Cyc& c, const Text&, const Time& t) const {
        return of(*o, *c, *t);
    }
    GrammarResult<Dimension> operator()(const Text&, const Ord& o, const Cyc& c, const Text&, const Time& t) const {
        return of(*o, *c, *t);
    }
    GrammarResult<Dimension> operator()(const Ord& o, const Time& t, const Cyc& c) const { return of(*o, *c, *t); }
    GrammarResult<Dimension> operator()(const Time& t, const Ord& o, const Cyc& c) const { return of(*o, *c, *t); }
    GrammarResult<Dimension> operator()(const Time& t, const Text&, const Ord& o, const Cyc& c) const {
        return of(*o, *c, *t);
    }
    static GrammarResult<Dimension> of(const OrdinalNumber& o, const CycleValue& c, const TimeValue& t);
};
inline constexpr NthCycleOf nth_cycle_of{};

// A numbered quarter of the current year ("the 2nd quarter", "第2四半期") or
// of a year ("2nd quarter 2019").
struct NumberedQuarter {
    GrammarResult<Dimension> operator()(const Ord& o, const Cyc&) const { return of_this_year(o->value); }
    GrammarResult<Dimension> operator()(const Text&, const Ord& o, const Cyc&) const { return of_this_year(o->value); }
    GrammarResult<Dimension> operator()(const Int& n, const Cyc&) const { return of_this_year(n->value); }
    GrammarResult<Dimension> operator()(const Text&, const Int& n, const Cyc&) const { return of_this_year(n->value); }
    GrammarResult<Dimension> operator()(const Ord& o, const Cyc&, const Time& t) const { return of(o->value, *t); }
    GrammarResult<Dimension> operator()(const Ord& o, const Cyc&, const Text&, const Time& t) const {
        return of(o->value, *t);
    }
    GrammarResult<Dimension> operator()(const Time& t, const Int& n, const Cyc&) const { return of(n->value, *t); }
    GrammarResult<Dimension> operator()(const Time& t, const Text&, const Int& n, const Cyc&) const {
        return of(n->value, *t);
    }
    static GrammarResult<Dimension> of_this_year(std::int64_t number);
    static GrammarResult<Dimension> of(std::int64_t number, const TimeValue& year);
};
inline constexpr NumberedQuarter numbered_quarter{};

}  // namespace grammar::produce
