#include "grammar/parser/slot.hpp"

#include <string>

namespace grammar {

namespace {

tavrin::SlotPrecision slot_precision(Precision p) {
    return p == Precision::Exact ? tavrin::SlotPrecision::Exact : tavrin::SlotPrecision::Approximate;
}

std::optional<std::string> owned(std::optional<std::string_view> unit) {
    if (!unit) return std::nullopt;
    return std::string(*unit);
}

std::int64_t count(const Period& p, Grain g) { return p.find(g).value_or(0); }

}  // namespace

std::pair<tavrin::SlotValue, BuiltinEntityKind> to_slot_value(const ResolvedValue& value) {
    using tavrin::SlotValue;
    using tavrin::SlotValueKind;
    switch (value.kind()) {
    case ResolvedKind::Integer:
        return {SlotValue::number(static_cast<double>(value.get_if<resolved::Integer>()->value)),
                BuiltinEntityKind::Number};
    case ResolvedKind::Float:
        return {SlotValue::number(static_cast<double>(value.get_if<resolved::Float>()->value)),
                BuiltinEntityKind::Number};
    case ResolvedKind::Percentage:
        return {SlotValue{SlotValueKind::Percentage,
                          tavrin::PercentageValue{static_cast<double>(value.get_if<resolved::Percentage>()->value)}},
                BuiltinEntityKind::Percentage};
    case ResolvedKind::Ordinal:
        return {SlotValue{SlotValueKind::Ordinal, tavrin::OrdinalValue{value.get_if<resolved::Ordinal>()->value}},
                BuiltinEntityKind::Ordinal};
    case ResolvedKind::Time: {
        const auto* t = value.get_if<resolved::Time>();
        return {SlotValue{SlotValueKind::InstantTime,
                          tavrin::InstantTimeValue{t->moment.text(), static_cast<tavrin::SlotGrain>(t->grain),
                                                   slot_precision(t->precision)}},
                BuiltinEntityKind::Time};
    }
    case ResolvedKind::TimeInterval: {
        const auto* t = value.get_if<resolved::TimeInterval>();
        tavrin::TimeIntervalValue v;
        switch (t->shape) {
        case resolved::IntervalShape::After: v.from = t->first.text(); break;
        case resolved::IntervalShape::Before: v.to = t->first.text(); break;
        case resolved::IntervalShape::Between:
            v.from = t->first.text();
            if (t->second) v.to = t->second->text();
            break;
        }
        return {SlotValue{SlotValueKind::TimeInterval, std::move(v)}, BuiltinEntityKind::Time};
    }
    case ResolvedKind::AmountOfMoney: {
        const auto* m = value.get_if<resolved::AmountOfMoney>();
        return {SlotValue{SlotValueKind::AmountOfMoney,
                          tavrin::AmountOfMoneyValue{m->value, slot_precision(m->precision), owned(m->unit)}},
                BuiltinEntityKind::AmountOfMoney};
    }
    case ResolvedKind::Temperature: {
        const auto* t = value.get_if<resolved::Temperature>();
        return {SlotValue{SlotValueKind::Temperature, tavrin::TemperatureValue{t->value, owned(t->unit)}},
                BuiltinEntityKind::Temperature};
    }
    case ResolvedKind::Duration: {
        const auto* d = value.get_if<resolved::Duration>();
        const Period& p = d->period;
        tavrin::DurationValue v{count(p, Grain::Year),  count(p, Grain::Quarter), count(p, Grain::Month),
                                count(p, Grain::Week),  count(p, Grain::Day),     count(p, Grain::Hour),
                                count(p, Grain::Minute), count(p, Grain::Second), slot_precision(d->precision)};
        return {SlotValue{SlotValueKind::Duration, v}, BuiltinEntityKind::Duration};
    }
    case ResolvedKind::None: break;
    }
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
    case ResolvedKind::Integer:
    case ResolvedKind::Float:
    case ResolvedKind::None: break;
    }
    return BuiltinEntityKind::Number;
}

void write_slot_value_json(vokra::common::json::Writer& w, const ResolvedValue& value) {
    const auto precision = [](Precision p) { return p == Precision::Exact ? "Exact" : "Approximate"; };
    w.begin_object();
    switch (value.kind()) {
    case ResolvedKind::Integer:
        w.member("kind", "Number").member("value", static_cast<double>(value.get_if<resolved::Integer>()->value));
        break;
    case ResolvedKind::Float:
        w.member("kind", "Number").member("value", static_cast<double>(value.get_if<resolved::Float>()->value));
        break;
    case ResolvedKind::Percentage:
        w.member("kind", "Percentage")
            .member("value", static_cast<double>(value.get_if<resolved::Percentage>()->value));
        break;
    case ResolvedKind::Ordinal:
        w.member("kind", "Ordinal").member("value", value.get_if<resolved::Ordinal>()->value);
        break;
    case ResolvedKind::Time: {
        const auto* t = value.get_if<resolved::Time>();
        w.member("kind", "InstantTime")
            .member("value", t->moment.text())
            .member("grain", grain_name(t->grain))
            .member("precision", precision(t->precision));
        break;
    }
    case ResolvedKind::TimeInterval: {
        const auto* t = value.get_if<resolved::TimeInterval>();
        std::optional<std::string> from;
        std::optional<std::string> to;
        switch (t->shape) {
        case resolved::IntervalShape::After: from = t->first.text(); break;
        case resolved::IntervalShape::Before: to = t->first.text(); break;
        case resolved::IntervalShape::Between:
            from = t->first.text();
            if (t->second) to = t->second->text();
            break;
        }
        w.member("kind", "TimeInterval").member("from", from).member("to", to);
        break;
    }
    case ResolvedKind::AmountOfMoney: {
        const auto* m = value.get_if<resolved::AmountOfMoney>();
        w.member("kind", "AmountOfMoney")
            .member("value", m->value)
            .member("precision", precision(m->precision))
            .member("unit", m->unit);
        break;
    }
    case ResolvedKind::Temperature: {
        const auto* t = value.get_if<resolved::Temperature>();
        w.member("kind", "Temperature").member("value", t->value).member("unit", t->unit);
        break;
    }
    case ResolvedKind::Duration: {
        const auto* d = value.get_if<resolved::Duration>();
        const Period& p = d->period;
        w.member("kind", "Duration")
            .member("years", count(p, Grain::Year))
            .member("quarters", count(p, Grain::Quarter))
            .member("months", count(p, Grain::Month))
            .member("weeks", count(p, Grain::Week))
            .member("days", count(p, Grain::Day))
            .member("hours", count(p, Grain::Hour))
            .member("minutes", count(p, Grain::Minute))
            .member("seconds", count(p, Grain::Second))
            .member("precision", precision(d->precision));
        break;
    }
    case ResolvedKind::None: w.member("kind", "Number").member("value", 0.0); break;
    }
    w.end_object();
}

}  // namespace grammar
