#pragma once
// Turning a grammar value into the concrete value that is reported: numbers
// as they are, times walked from the reference moment of the time context.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "grammar/dimension.hpp"
#include "grammar/moment.hpp"

namespace grammar {

namespace resolved {
struct Integer {
    std::int64_t value;
};
struct Float {
    double value;
};
struct Percentage {
    double value;
};
struct Ordinal {
    std::int64_t value;
};
struct Time {
    Moment moment;
    Grain grain;
    Precision precision;
    bool latent;
};
enum class IntervalShape : std::uint8_t { After, Before, Between };
// After and Before carry one moment (the anchor); Between a start and an end.
struct TimeInterval {
    IntervalShape shape;
    Moment first;
    std::optional<Moment> second;
    Precision precision;
    bool latent;
};
struct AmountOfMoney {
    double value;
    Precision precision;
    std::optional<std::string_view> unit;
};
struct Temperature {
    double value;
    std::optional<std::string_view> unit;
    bool latent;
};
struct Duration {
    Period period;
    Precision precision;
};
struct None {
    // A span said from one clock time to another that the times joined to
    // it cut (cuts_its_span_of_clock_times): the words say no time at all.
    bool span_cut = false;
};
}  // namespace resolved

enum class ResolvedKind : std::uint8_t {
    Integer = 0,
    Float = 1,
    Percentage = 2,
    Ordinal = 3,
    Time = 4,
    TimeInterval = 5,
    AmountOfMoney = 6,
    Temperature = 7,
    Duration = 8,
    None = 9,
};

class ResolvedValue {
public:
    using Variant =
        std::variant<resolved::Integer, resolved::Float, resolved::Percentage, resolved::Ordinal,
                     resolved::Time, resolved::TimeInterval, resolved::AmountOfMoney,
                     resolved::Temperature, resolved::Duration, resolved::None>;

    template <class T>
        requires std::is_constructible_v<Variant, T&&>
    ResolvedValue(T&& value) : value_(std::forward<T>(value)) {}

    ResolvedKind kind() const noexcept { return static_cast<ResolvedKind>(value_.index()); }
    bool is_none() const noexcept { return kind() == ResolvedKind::None; }
    template <class T>
    const T* get_if() const noexcept { return std::get_if<T>(&value_); }
    const Variant& variant() const noexcept { return value_; }

private:
    Variant value_;
};

// The concrete value of a grammar value. A time is the first interval of its
// constraint's forward walk from context.reference (the next one for a
// weekday named on that weekday), else the first of its backward walk, else
// None. Money units, cycles, units of duration and relative minutes are None.
ResolvedValue resolve_value(Dimension value, const TimeContext& context);

// Whether the value is a time that states a date the calendar lacks (30
// February, 29 February 2014): it resolves to None, and is no date at all.
bool states_missing_date(const Dimension& value);
// Whether the value is a time that puts a weekday on a day the rules
// computed ("monday the day after christmas"): when it resolves to None,
// the two disagree, and neither is what was said.
bool puts_weekday_on_computed_day(const Dimension& value);
// Whether the value is a time that puts a week-end, or another span from one
// weekday to another, on a date ("am Wochenende am 21. Juni"): when it
// resolves to None, the date is not on those days, and neither is what was
// said.
bool puts_span_between_weekdays_on_a_date(const Dimension& value);
// Whether the value is a time that puts a weekday on any date that it does
// not place ("2 juin lundi" as well).
bool puts_weekday_on_a_date(const Dimension& value);

// "Time(2019-03-15 18:00:00 +01:00, Hour, Exact, latent: false)" and the like,
// for test and debug output.
std::string debug_text(const ResolvedValue& value);

}  // namespace grammar
