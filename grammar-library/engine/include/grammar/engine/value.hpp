#pragma once
// How the engine reads grammar values: the stash kind of a value, the grain
// a node keeps for it, and the conversion of a stash value to the value type
// of each filter-pattern kind.

#include <cstdint>
#include <optional>
#include <string_view>

#include "grammar/dimension.hpp"
#include "grammar/time_values.hpp"
#include "grammar/engine/node.hpp"

namespace grammar {

inline std::uint8_t value_kind(const Dimension& d) noexcept { return static_cast<std::uint8_t>(d.kind()); }

// The grain byte of the node made for a value: the grain of a time value's
// constraint, none for every other kind.
inline std::uint8_t node_payload(const Dimension& d) noexcept {
    if (const auto* t = d.get_if<TimeValue>(); t != nullptr && t->constraint) {
        return static_cast<std::uint8_t>(time_node_payload(*t));
    }
    return kNoGrain;
}

// The filter-pattern kinds: which stash kind each reads and what it hands
// to predicates and productions.
enum class FilterKind : std::uint8_t {
    Number,          // integers and floats
    Integer,         // integers only
    AmountOfMoney,
    Ordinal,
    Temperature,
    MoneyUnit,
    Time,
    Duration,
    Cycle,
    UnitOfDuration,
    RelativeMinute,
};

template <FilterKind K>
struct FilterTraits;

namespace detail {
template <class T, DimensionKind Kind>
struct PlainFilter {
    using type = T;
    static constexpr std::uint8_t stash_kind = static_cast<std::uint8_t>(Kind);
    // The stash value as the kind's type, in place; null for another type.
    static const T* find(const Dimension& d) noexcept { return d.get_if<T>(); }
    static std::optional<T> convert(const Dimension& d) {
        if (const auto* v = find(d)) return *v;
        return std::nullopt;
    }
};
}  // namespace detail

template <>
struct FilterTraits<FilterKind::Number> : detail::PlainFilter<NumberPayload, DimensionKind::Number> {};
template <>
struct FilterTraits<FilterKind::Integer> {
    using type = IntegerValue;
    static constexpr std::uint8_t stash_kind = static_cast<std::uint8_t>(DimensionKind::Number);
    static const IntegerValue* find(const Dimension& d) noexcept { return d.integer(); }
    static std::optional<IntegerValue> convert(const Dimension& d) {
        if (const auto* v = find(d)) return *v;
        return std::nullopt;
    }
};
template <>
struct FilterTraits<FilterKind::AmountOfMoney> : detail::PlainFilter<MoneyValue, DimensionKind::AmountOfMoney> {};
template <>
struct FilterTraits<FilterKind::Ordinal> : detail::PlainFilter<OrdinalNumber, DimensionKind::Ordinal> {};
template <>
struct FilterTraits<FilterKind::Temperature> : detail::PlainFilter<TemperatureReading, DimensionKind::Temperature> {};
template <>
struct FilterTraits<FilterKind::MoneyUnit> : detail::PlainFilter<MoneyUnit, DimensionKind::MoneyUnit> {};
template <>
struct FilterTraits<FilterKind::Time> : detail::PlainFilter<TimeValue, DimensionKind::Time> {};
template <>
struct FilterTraits<FilterKind::Duration> : detail::PlainFilter<DurationAmount, DimensionKind::Duration> {};
template <>
struct FilterTraits<FilterKind::Cycle> : detail::PlainFilter<CycleValue, DimensionKind::Cycle> {};
template <>
struct FilterTraits<FilterKind::UnitOfDuration> : detail::PlainFilter<UnitOfDuration, DimensionKind::UnitOfDuration> {};
template <>
struct FilterTraits<FilterKind::RelativeMinute> : detail::PlainFilter<RelativeMinute, DimensionKind::RelativeMinute> {};

}  // namespace grammar
