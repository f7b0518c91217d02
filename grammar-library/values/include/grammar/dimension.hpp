#pragma once
// The values that grammar rules produce: `Dimension`, a tagged union of eleven
// kinds, the records each kind carries, and the time value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "grammar/form.hpp"
#include "grammar/grain.hpp"
#include "grammar/period.hpp"
#include "grammar/time_constraint.hpp"

namespace grammar {

enum class Precision : std::uint8_t { Approximate = 0, Exact = 1 };

// Exact only when both are Exact.
constexpr Precision combine_precision(Precision a, Precision b) noexcept {
    return a == Precision::Exact && b == Precision::Exact ? Precision::Exact
                                                          : Precision::Approximate;
}

struct IntegerValue {
    std::int64_t value = 0;
    // Decimal magnitude of a number word ("hundred" 2, "thousand" 3); none
    // for a digit string.
    std::optional<std::uint8_t> grain{};
    // A word that counts groups ("dozen").
    bool group = false;
    // A sign or prefix word has been applied.
    bool prefixed = false;
    // A multiplier suffix (K, M, G) has been applied.
    bool suffixed = false;
    // None on a value read directly; set by some compositions.
    std::optional<bool> combination{};
    Precision precision = Precision::Exact;
    // A number word that alone is more often another word ("이" this, "사"
    // buy): it is read into a larger value (a numeral, a date, a duration),
    // and never reported by itself. A value made from it is a fresh one.
    bool never_alone = false;
    friend bool operator==(const IntegerValue&, const IntegerValue&) = default;
};

struct FloatValue {
    double value = 0.0;
    bool prefixed = false;
    bool suffixed = false;
    std::optional<bool> combination{};
    Precision precision = Precision::Exact;
    friend bool operator==(const FloatValue&, const FloatValue&) = default;
};

// A number: an integer or a float.
using NumberPayload = std::variant<IntegerValue, FloatValue>;

struct MoneyValue {
    double value = 0.0;
    // A currency code: a program-lifetime literal.
    std::optional<std::string_view> unit{};
    Precision precision = Precision::Exact;
    friend bool operator==(const MoneyValue&, const MoneyValue&) = default;
};

struct OrdinalNumber {
    std::int64_t value = 0;
    // Set by the "the <ordinal>" rules.
    bool prefixed = false;
    // Decimal magnitude of multiplier ordinals (hundredth, thousandth).
    std::optional<std::uint8_t> grain{};
    friend bool operator==(const OrdinalNumber&, const OrdinalNumber&) = default;
};

struct TemperatureReading {
    double value = 0.0;
    // The scale, a program-lifetime literal ("celsius", "degree", ...).
    std::optional<std::string_view> unit{};
    // A bare number read as a temperature.
    bool latent = false;
    friend bool operator==(const TemperatureReading&, const TemperatureReading&) = default;
};

// A currency code, a program-lifetime literal ("USD", "$", "cent").
struct MoneyUnit {
    std::string_view code;
    friend bool operator==(const MoneyUnit&, const MoneyUnit&) = default;
};

struct DurationAmount {
    Period period{};
    Precision precision = Precision::Exact;
    bool prefixed = false;
    bool suffixed = false;
    std::optional<bool> combination{};
    friend bool operator==(const DurationAmount&, const DurationAmount&) = default;
};

struct Percentage {
    double value = 0.0;
    friend bool operator==(const Percentage&, const Percentage&) = default;
};

struct CycleValue {
    // Distinguishes the two article endings of paired rules.
    bool marker = false;
    Grain grain = Grain::Day;
    friend bool operator==(const CycleValue&, const CycleValue&) = default;
};

struct UnitOfDuration {
    Grain grain = Grain::Second;
    friend bool operator==(const UnitOfDuration&, const UnitOfDuration&) = default;
};

struct RelativeMinute {
    std::int32_t minutes = 0;
    friend bool operator==(const RelativeMinute&, const RelativeMinute&) = default;
};

// Where a one-sided time is anchored: at the end of the interval found
// (EndOnlyInterval: at its end only when it has one, else at its start), or
// at its start.
enum class Bound : std::uint8_t { End = 0, EndOnlyInterval = 1, Start = 2 };
enum class Direction : std::uint8_t { After = 0, Before = 1 };

struct BoundedDirection {
    Bound bound = Bound::Start;
    Direction direction = Direction::After;
    friend bool operator==(const BoundedDirection&, const BoundedDirection&) = default;
};

// How the parse engine reports a time value: Normal; Latent (latent
// time-of-day productions); NeverAlone (never reported on its own).
enum class ReportMode : std::uint8_t { Normal = 0, Latent = 1, NeverAlone = 2 };

struct TimeValue {
    // Shared by every copy.
    ConstraintPtr constraint{};
    Form form{};
    std::optional<BoundedDirection> direction{};
    Precision precision = Precision::Exact;
    // Only a plausible time when something else confirms it.
    bool latent = false;
    ReportMode report_mode = ReportMode::Normal;
    // The weekdays the time was said with (bit w, 0 Monday .. 6 Sunday). A
    // weekday beside a date with its month only confirms the date and leaves
    // the constraint, so the weekdays said are kept here: two that differ
    // ("saturday, march 20th, friday") leave no day to stand for.
    std::uint8_t said_weekdays = 0x7F;
    // Said as from one time to another ("monday to friday", "from 9 to
    // 11"): no end of another such span, and a clock time, weekday, day or
    // month said of it where one of its ends has its own belongs to that
    // end, not to the span.
    bool from_to = false;
    // Such a field, or a second such span, was said of one: no moment is
    // what was said.
    bool clock_beside_clocked_span = false;
    // A clock time or a part of the day said of a span of whole days ("at
    // 7 from Monday to Friday"): a time on each of those days, which no one
    // moment is, so nothing is reported for what was said.
    bool on_each_day_of_span = false;
    // Said from a bare hour of the 12-hour clock to twelve said as a number
    // ("from 10 to 12"): alone the twelve is noon, but a part of the day said
    // of the span may hold the other twelve ("this evening from 10 to 12").
    bool ends_at_either_twelve = false;
    // A span of hours whose words say its ends are hours ("dalle 9 alle
    // 11", "das 9 às 11", "von 9 bis 11"): beside a month its bare numbers
    // are no days of it, as those said with the words of days are ("dal 9
    // all'11", "vom 9 bis 11").
    bool said_as_hours = false;

    // False when no moment can be what was said: the constraint cannot
    // hold, the weekdays said share none, or a field was said of a span
    // whose end already has one.
    bool can_hold() const;
};

// Kind codes of `Dimension`; the parse stash indexes values by them.
enum class DimensionKind : std::uint8_t {
    Number = 0,
    AmountOfMoney = 1,
    Ordinal = 2,
    Temperature = 3,
    MoneyUnit = 4,
    Time = 5,
    Duration = 6,
    Percentage = 7,
    Cycle = 8,
    UnitOfDuration = 9,
    RelativeMinute = 10,
};

inline constexpr int kDimensionKindCount = 11;

class Dimension {
public:
    using Variant = std::variant<NumberPayload, MoneyValue, OrdinalNumber, TemperatureReading,
                                 MoneyUnit, TimeValue, DurationAmount, Percentage, CycleValue,
                                 UnitOfDuration, RelativeMinute>;

    template <class T>
        requires std::is_constructible_v<Variant, T&&>
    Dimension(T&& payload) : value_(std::forward<T>(payload)) {}
    Dimension(IntegerValue v) : value_(NumberPayload{v}) {}
    Dimension(FloatValue v) : value_(NumberPayload{v}) {}

    // A copy shares the time constraint and deep-copies everything else.
    Dimension(const Dimension&) = default;
    Dimension(Dimension&&) noexcept = default;
    Dimension& operator=(const Dimension&) = default;
    Dimension& operator=(Dimension&&) noexcept = default;
    Dimension clone() const { return *this; }

    DimensionKind kind() const noexcept { return static_cast<DimensionKind>(value_.index()); }
    template <class T>
    const T* get_if() const noexcept { return std::get_if<T>(&value_); }
    template <class T>
    T* get_if() noexcept { return std::get_if<T>(&value_); }
    const Variant& variant() const noexcept { return value_; }
    Variant& variant() noexcept { return value_; }

    // The integer or float of a Number value, else null.
    const IntegerValue* integer() const noexcept;
    const FloatValue* float_number() const noexcept;

private:
    Variant value_;
};

std::string_view dimension_kind_name(DimensionKind kind) noexcept;
std::string_view debug_text(Precision p) noexcept;
std::string debug_text(const BoundedDirection& d);
std::string debug_text(const TimeValue& t);
std::string debug_text(const Dimension& d);

}  // namespace grammar
