#pragma once
// Predicates of filter patterns shared by the grammars. Each is a small
// function object; pass it to a filter pattern of a rule:
//   b.rule("<day> <month>").integer(pred::integer_between(1, 31)).time(pred::form_is(FormKind::Month))

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <variant>
#include <vector>

#include "grammar/dimension.hpp"
#include "grammar/engine/value_ops.hpp"

namespace grammar::pred {

// An integer (or an integral number) in [lo, hi].
struct IntegerBetween {
    std::int64_t lo, hi;
    bool operator()(const IntegerValue& v) const noexcept { return v.value >= lo && v.value <= hi; }
    bool operator()(const NumberPayload& n) const noexcept {
        const auto* i = std::get_if<IntegerValue>(&n);
        return i != nullptr && (*this)(*i);
    }
    bool operator()(const OrdinalNumber& v) const noexcept { return v.value >= lo && v.value <= hi; }
    friend bool operator==(const IntegerBetween&, const IntegerBetween&) = default;
};
inline IntegerBetween integer_between(std::int64_t lo, std::int64_t hi) { return {lo, hi}; }
inline IntegerBetween ordinal_between(std::int64_t lo, std::int64_t hi) { return {lo, hi}; }

// Any number whose value lies in [lo, hi].
struct NumberBetween {
    double lo, hi;
    bool operator()(const NumberPayload& n) const noexcept {
        const double v = std::holds_alternative<IntegerValue>(n) ? static_cast<double>(std::get<IntegerValue>(n).value)
                                                                 : static_cast<double>(std::get<FloatValue>(n).value);
        return v >= lo && v <= hi;
    }
    friend bool operator==(const NumberBetween&, const NumberBetween&) = default;
};
inline NumberBetween number_between(double lo, double hi) { return {lo, hi}; }

// Flags of numbers, ordinals and durations.
struct NotPrefixed {
    bool operator()(const IntegerValue& v) const noexcept { return !v.prefixed; }
    bool operator()(const NumberPayload& n) const noexcept {
        return std::visit([](const auto& v) { return !v.prefixed; }, n);
    }
    bool operator()(const OrdinalNumber& v) const noexcept { return !v.prefixed; }
    bool operator()(const DurationAmount& v) const noexcept { return !v.prefixed; }
};
inline constexpr NotPrefixed not_prefixed{};

struct NotSuffixed {
    bool operator()(const IntegerValue& v) const noexcept { return !v.suffixed; }
    bool operator()(const NumberPayload& n) const noexcept {
        return std::visit([](const auto& v) { return !v.suffixed; }, n);
    }
    bool operator()(const DurationAmount& v) const noexcept { return !v.suffixed; }
};
inline constexpr NotSuffixed not_suffixed{};

// A number word with a decimal magnitude ("hundred"), or one without.
struct HasGrain {
    bool operator()(const IntegerValue& v) const noexcept { return v.grain.has_value(); }
    bool operator()(const NumberPayload& n) const noexcept {
        const auto* i = std::get_if<IntegerValue>(&n);
        return i != nullptr && i->grain.has_value();
    }
    bool operator()(const OrdinalNumber& v) const noexcept { return v.grain.has_value(); }
};
inline constexpr HasGrain has_grain{};
struct HasNoGrain {
    bool operator()(const IntegerValue& v) const noexcept { return !v.grain.has_value(); }
    bool operator()(const NumberPayload& n) const noexcept {
        const auto* i = std::get_if<IntegerValue>(&n);
        return i == nullptr || !i->grain.has_value();
    }
    bool operator()(const OrdinalNumber& v) const noexcept { return !v.grain.has_value(); }
};
inline constexpr HasNoGrain has_no_grain{};

// An integer whose decimal magnitude is above g: the first part of a
// composed number ("mil" has 3, so "mil doscientos" composes).
struct IntegerGrainAbove {
    std::uint8_t g;
    bool operator()(const NumberPayload& n) const noexcept {
        const auto* i = std::get_if<IntegerValue>(&n);
        return i != nullptr && i->grain && *i->grain > g;
    }
    friend bool operator==(const IntegerGrainAbove&, const IntegerGrainAbove&) = default;
};
inline IntegerGrainAbove integer_grain_above(std::uint8_t g) { return {g}; }

// An integer said exactly, not a rough count ("몇": a few): a clock hour or
// a day of the month is never a rough count.
inline bool exact_integer(const IntegerValue& v) noexcept { return v.precision == Precision::Exact; }

// An integer that is a multiple of m (tens: m = 10).
struct IntegerMultipleOf {
    std::int64_t m;
    bool operator()(const IntegerValue& v) const noexcept { return v.value % m == 0; }
    bool operator()(const OrdinalNumber& v) const noexcept { return v.value % m == 0; }
    friend bool operator==(const IntegerMultipleOf&, const IntegerMultipleOf&) = default;
};
inline IntegerMultipleOf integer_multiple_of(std::int64_t m) { return {m}; }

// A number that is an integer, no fraction or decimal: the smaller part of a
// number written as one word.
inline bool whole_number(const NumberPayload& n) noexcept { return std::holds_alternative<IntegerValue>(n); }

// A number not below zero (the count of a unit of duration).
inline bool not_negative(const NumberPayload& n) noexcept { return number_as_float(n) >= 0.0; }
// An integer not below zero.
inline constexpr IntegerBetween non_negative_integer{0, std::numeric_limits<std::int64_t>::max()};

// Amounts of money in cents ("50 centimes"), or in a currency's whole units;
// only a whole amount not in cents takes a bare number of cents after it
// ("3 euros 50").
inline bool in_cents(const MoneyValue& m) noexcept { return m.unit && *m.unit == "cent"; }
inline bool not_in_cents(const MoneyValue& m) noexcept { return !in_cents(m); }
inline bool whole_not_in_cents(const MoneyValue& m) noexcept { return !in_cents(m) && whole_amount(m); }

// An ordinal whose scale starts a block of thousands: none, hundred, or a
// multiple of three ("millième", "hundredth").
inline bool ordinal_scale_starts_block(const OrdinalNumber& o) noexcept {
    return !o.grain || *o.grain == 2 || *o.grain % 3 == 0;
}

// An integer that can stand before the tens and units of a number or an
// ordinal ("hundred and second", "2000 twentieth"): a hundred or more, or a
// whole number of hundreds.
inline bool hundreds_or_more(const IntegerValue& v) noexcept { return v.value >= 100 || v.value % 100 == 0; }

// A whole number of a scale word of a million or more ("un million",
// "3 milioni"): "and a half" after it is half of that scale.
inline bool whole_large_scale(const IntegerValue& v) noexcept {
    if (!v.grain || *v.grain < 6 || *v.grain > 18) return false;
    std::int64_t unit = 1;
    for (std::uint8_t e = 0; e < *v.grain; ++e) unit *= 10;
    return v.value > 0 && v.value % unit == 0;
}

// A word that counts groups ("dozen"), or a number that is not one.
inline bool is_group(const IntegerValue& v) noexcept { return v.group; }
inline bool is_not_group(const IntegerValue& v) noexcept { return !v.group; }

// Time values: form, latency, grain. The form kinds a predicate names are
// a set of bits (bit k for FormKind k), tested at once: a parse tests a
// few hundred time values against them.
static_assert(static_cast<unsigned>(FormKind::Empty) < 32, "a form kind is a bit of a 32-bit set");
inline std::uint32_t form_kind_bits(std::initializer_list<FormKind> kinds) noexcept {
    std::uint32_t bits = 0;
    for (FormKind k : kinds) bits |= std::uint32_t{1} << static_cast<unsigned>(k);
    return bits;
}
inline bool form_kind_in(const TimeValue& t, std::uint32_t bits) noexcept {
    const auto k = static_cast<unsigned>(t.form.kind());
    return k < 32 && ((bits >> k) & 1) != 0;
}
struct FormIs {
    std::uint32_t kinds;
    bool operator()(const TimeValue& t) const noexcept { return form_kind_in(t, kinds); }
    friend bool operator==(const FormIs&, const FormIs&) = default;
};
inline FormIs form_is(std::initializer_list<FormKind> kinds) { return {form_kind_bits(kinds)}; }
inline FormIs form_is(FormKind kind) { return {form_kind_bits({kind})}; }
struct FormIsNot {
    std::uint32_t kinds;
    bool operator()(const TimeValue& t) const noexcept { return !form_kind_in(t, kinds); }
    friend bool operator==(const FormIsNot&, const FormIsNot&) = default;
};
inline FormIsNot form_is_not(std::initializer_list<FormKind> kinds) { return {form_kind_bits(kinds)}; }
inline FormIsNot form_is_not(FormKind kind) { return {form_kind_bits({kind})}; }

// A time that is more than a bare number: a number is a latent hour, year or
// day of the month until a word makes it a time ("the next 3 books" holds no
// hour, "the last two books" no year, and "the 17th" is counted from the
// time it ends a range from, not from now).
struct IsNotBareNumber {
    bool operator()(const TimeValue& t) const noexcept {
        const FormKind kind = t.form.kind();
        return !t.latent || (kind != FormKind::TimeOfDay && kind != FormKind::Year && kind != FormKind::DayOfMonth);
    }
};
inline constexpr IsNotBareNumber is_not_bare_number{};
struct IsLatent {
    bool operator()(const TimeValue& t) const noexcept { return t.latent; }
};
inline constexpr IsLatent is_latent{};
// A time that may be reported or qualified on its own ("this <time>"), not
// one of the values marked never to stand alone.
struct NotNeverAlone {
    bool operator()(const TimeValue& t) const noexcept { return t.report_mode != ReportMode::NeverAlone; }
};
inline constexpr NotNeverAlone not_never_alone{};
// A cycle of the given grain as a time ("next week" for Week).
struct CycleFormOf {
    Grain g;
    bool operator()(const TimeValue& t) const noexcept {
        const auto* c = t.form.get_if<forms::Cycle>();
        return c != nullptr && c->grain == g;
    }
    friend bool operator==(const CycleFormOf&, const CycleFormOf&) = default;
};
inline CycleFormOf cycle_form_of(Grain g) { return {g}; }
// A time value naming one whole week, month or year: a cycle of that grain
// ("이번 주", "다음 달") or, for months and years, a month or a year ("3월",
// "2019년").
struct NamesPeriod {
    Grain g;
    bool operator()(const TimeValue& t) const noexcept {
        return CycleFormOf{g}(t) || (g == Grain::Month && t.form.kind() == FormKind::Month) ||
               (g == Grain::Year && t.form.kind() == FormKind::Year);
    }
    friend bool operator==(const NamesPeriod&, const NamesPeriod&) = default;
};
inline NamesPeriod names_period(Grain g) { return {g}; }
// A cycle value whose grain is one of the given ones.
struct CycleGrainIs {
    std::vector<Grain> grains;
    bool operator()(const CycleValue& c) const noexcept {
        return std::find(grains.begin(), grains.end(), c.grain) != grains.end();
    }
    friend bool operator==(const CycleGrainIs&, const CycleGrainIs&) = default;
};
inline CycleGrainIs cycle_grain_is(std::initializer_list<Grain> grains) { return {std::vector<Grain>(grains)}; }
// The time predicates most filters hold are function objects, so that a
// filter's test calls them inline.
struct IsNotLatent {
    bool operator()(const TimeValue& t) const noexcept { return !t.latent; }
};
inline constexpr IsNotLatent is_not_latent{};
// A time said as one day ("demain", "lundi", "le 3 mars"), not a bare number
// nor the longer cycle that holds a day ("la semaine du 5 mai": its
// constraint is counted in that day's grain).
struct IsOneDay {
    bool operator()(const TimeValue& t) const noexcept {
        if (t.latent || !t.constraint || t.constraint->grain() != Grain::Day) return false;
        const auto* cycle = t.form.get_if<forms::Cycle>();
        return cycle == nullptr || cycle->grain == Grain::Day;
    }
};
inline constexpr IsOneDay is_one_day{};
inline bool temperature_is_latent(const TemperatureReading& t) noexcept { return t.latent; }
inline bool temperature_is_not_latent(const TemperatureReading& t) noexcept { return !t.latent; }

// The time value's constraint grain, finer than or equal to / coarser than
// or equal to a grain.
struct GrainAtLeastAsFine {
    Grain g;
    bool operator()(const TimeValue& t) const noexcept { return t.constraint && t.constraint->grain() >= g; }
    friend bool operator==(const GrainAtLeastAsFine&, const GrainAtLeastAsFine&) = default;
};
inline GrainAtLeastAsFine grain_at_least_as_fine_as(Grain g) { return {g}; }
struct GrainAtMostAsFine {
    Grain g;
    bool operator()(const TimeValue& t) const noexcept { return t.constraint && t.constraint->grain() <= g; }
    friend bool operator==(const GrainAtMostAsFine&, const GrainAtMostAsFine&) = default;
};
inline GrainAtMostAsFine grain_at_most_as_fine_as(Grain g) { return {g}; }

// The time value comes back within a period finer than a grain: with Year, a
// weekday or a day of the month, not a month, a date or a year.
struct PeriodFinerThan {
    Grain g;
    bool operator()(const TimeValue& t) const noexcept { return t.constraint && t.constraint->period_grain() > g; }
    friend bool operator==(const PeriodFinerThan&, const PeriodFinerThan&) = default;
};
inline PeriodFinerThan period_finer_than(Grain g) { return {g}; }

}  // namespace grammar::pred
