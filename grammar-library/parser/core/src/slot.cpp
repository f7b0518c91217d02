/*
 * Turns a resolved grammar value into the slot representation, paired with the builtin entity kind
 * it is reported under. A switch on the value's kind picks the payload to read, and small helpers
 * adapt precision, units and period components on the way. A second function gives just the entity
 * kind, without building a slot value. The two hold separate mappings, so a change to the kind
 * chosen in one must be repeated in the other.
 */
#include "grammar/parser/slot.hpp"

#include <string>

namespace grammar {

namespace slot = vokra::common::slot;

namespace {

// Anything other than Exact becomes Approximate.
slot::SlotPrecision slot_precision(Precision p) {
    return p == Precision::Exact ? slot::SlotPrecision::Exact : slot::SlotPrecision::Approximate;
}

// Copies the viewed characters so the slot value doesn't depend on the lifetime of the viewed
// buffer. A missing unit stays missing, while a present but empty one becomes an empty string.
std::optional<std::string> owned(std::optional<std::string_view> unit) {
    if (!unit) return std::nullopt;
    return std::string(*unit);
}

// A grain the period doesn't mention counts as 0.
std::int64_t count(const Period& p, Grain g) { return p.find(g).value_or(0); }

}  // namespace

std::pair<slot::SlotValue, BuiltinEntityKind> to_slot_value(const ResolvedValue& value) {
    using slot::SlotValue;
    using slot::SlotValueKind;
    // Each case dereferences get_if unchecked, relying on kind() to name the alternative actually
    // held.
    switch (value.kind()) {
    case ResolvedKind::Integer:
        // A double represents every whole number exactly only up to 2^53; larger ones may be
        // rounded.
        return {SlotValue::number(static_cast<double>(value.get_if<resolved::Integer>()->value)),
                BuiltinEntityKind::Number};
    case ResolvedKind::Float:
        return {SlotValue::number(static_cast<double>(value.get_if<resolved::Float>()->value)),
                BuiltinEntityKind::Number};
    case ResolvedKind::Percentage:
        return {SlotValue{SlotValueKind::Percentage,
                          slot::PercentageValue{static_cast<double>(value.get_if<resolved::Percentage>()->value)}},
                BuiltinEntityKind::Percentage};
    case ResolvedKind::Ordinal:
        return {SlotValue{SlotValueKind::Ordinal, slot::OrdinalValue{value.get_if<resolved::Ordinal>()->value}},
                BuiltinEntityKind::Ordinal};
    case ResolvedKind::Time: {
        const auto* t = value.get_if<resolved::Time>();
        // The grain is converted by numeric value, not by name, so both enums must keep matching
        // numbering.
        return {SlotValue{SlotValueKind::InstantTime,
                          slot::InstantTimeValue{t->moment.text(), static_cast<slot::SlotGrain>(t->grain),
                                                   slot_precision(t->precision)}},
                BuiltinEntityKind::Time};
    }
    case ResolvedKind::TimeInterval: {
        const auto* t = value.get_if<resolved::TimeInterval>();
        slot::TimeIntervalValue v;
        switch (t->shape) {
        case resolved::IntervalShape::After: v.from = t->first.text(); break;
        // A Before interval stores its single bound in first, yet that bound is the end of the
        // range, so it goes to `to`.
        case resolved::IntervalShape::Before: v.to = t->first.text(); break;
        case resolved::IntervalShape::Between:
            v.from = t->first.text();
            // Without a second bound, `to` keeps its default.
            if (t->second) v.to = t->second->text();
            break;
        }
        return {SlotValue{SlotValueKind::TimeInterval, std::move(v)}, BuiltinEntityKind::Time};
    }
    case ResolvedKind::AmountOfMoney: {
        const auto* m = value.get_if<resolved::AmountOfMoney>();
        return {SlotValue{SlotValueKind::AmountOfMoney,
                          slot::AmountOfMoneyValue{m->value, slot_precision(m->precision), owned(m->unit)}},
                BuiltinEntityKind::AmountOfMoney};
    }
    case ResolvedKind::Temperature: {
        const auto* t = value.get_if<resolved::Temperature>();
        return {SlotValue{SlotValueKind::Temperature, slot::TemperatureValue{t->value, owned(t->unit)}},
                BuiltinEntityKind::Temperature};
    }
    case ResolvedKind::Duration: {
        const auto* d = value.get_if<resolved::Duration>();
        const Period& p = d->period;
        // Components are positional, so their order must follow DurationValue's fields. Nothing is
        // carried between units: a period holding only 90 minutes yields minute 90 and hour 0.
        slot::DurationValue v{count(p, Grain::Year),  count(p, Grain::Quarter), count(p, Grain::Month),
                                count(p, Grain::Week),  count(p, Grain::Day),     count(p, Grain::Hour),
                                count(p, Grain::Minute), count(p, Grain::Second), slot_precision(d->precision)};
        return {SlotValue{SlotValueKind::Duration, v}, BuiltinEntityKind::Duration};
    }
    case ResolvedKind::None: break;
    }
    // None ends up here as the number 0, so callers needing to distinguish it from a real zero
    // must check kind() first.
    return {SlotValue::number(0.0), BuiltinEntityKind::Number};
}

BuiltinEntityKind entity_kind_of(const ResolvedValue& value) {
    switch (value.kind()) {
    case ResolvedKind::Ordinal: return BuiltinEntityKind::Ordinal;
    case ResolvedKind::Percentage: return BuiltinEntityKind::Percentage;
    case ResolvedKind::Time:
    case ResolvedKind::TimeInterval: return BuiltinEntityKind::Time;
    case ResolvedKind::AmountOfMoney: return BuiltinEntityKind::AmountOfMoney;
    case ResolvedKind::Temperature: return BuiltinEntityKind::Temperature;
    case ResolvedKind::Duration: return BuiltinEntityKind::Duration;
    // Plain numbers and None share the Number fallback, matching to_slot_value.
    case ResolvedKind::Integer:
    case ResolvedKind::Float:
    case ResolvedKind::None: break;
    }
    return BuiltinEntityKind::Number;
}

}  // namespace grammar
