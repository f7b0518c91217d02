#include "grammar/resolve.hpp"

#include <fmt/format.h>

#include "grammar/time_constraints.hpp"
#include "grammar/time_values.hpp"
#include "grammar/walk_budget.hpp"

namespace grammar {

namespace {

// Resolving the times of the corpora of every language takes at most about
// 500 steps; a resolution that needs many times more is given up (no value)
// rather than holding the thread.
constexpr std::uint64_t kResolveWalkSteps = 20'000;

ResolvedValue resolve_time_walked(const TimeValue& t, const TimeContext& context) {
    if (!t.constraint) return resolved::None{};
    BiWalker walker = t.constraint->to_walker(context.reference, context);
    std::optional<Interval> found = walker.forward.next();
    const auto* weekday = t.form.get_if<forms::DayOfWeek>();
    if (found && weekday && weekday->not_immediate &&
        interval_intersection(*found, context.reference)) {
        found = walker.forward.next();
    }
    // A time that has wholly gone by when it is said is not meant: "wednesday
    // at 3pm" said on Wednesday evening is next week's, and "6:15 on
    // weekdays" said on Thursday is Friday's, unless nothing else comes
    // ("today at 3pm"). The walk forward is short: a week of days at most
    // in the languages' own phrases.
    //
    // The midnight that ends a day ("end of day", "24 Uhr") is gone by once
    // it has begun: said at 00:30, the end of the day is tonight's, not the
    // midnight half an hour ago.
    //
    // When nothing after the reference comes, the first time found stands:
    // the occurrences of a day that has gone by are all past, and which of
    // them is meant does not change with how far back the day lies. "on
    // 22 April at 9", said in November, is 9:00 as it is said in March or of
    // another year.
    const bool ends_a_day = ends_day(t);
    const auto gone_by = [&](const Interval& i) {
        return ends_a_day ? i.start <= context.reference.start : i.end_moment() <= context.reference.start;
    };
    constexpr int kPastSkips = 64;
    if (found && gone_by(*found)) {
        const Interval first = *found;
        for (int i = 0; i < kPastSkips && found && gone_by(*found); ++i) found = walker.forward.next();
        if (!found || gone_by(*found)) found = first;
    }
    if (!found) found = walker.backward.next();
    if (!found) return resolved::None{};
    // A span cut by the day it was said of is not what was said: one said
    // for a length runs it past the day's end ("내일 밤 10시부터 4시간"), and
    // one from the night before ("내일 9시부터 4시간" from midnight) gives way
    // to the next occurrence, when that runs on its clock times.
    if (runs_off_its_clocks(t, *found)) {
        std::optional<Interval> whole = runs_its_length(t, *found);
        if (!whole) {
            const std::optional<Interval> next = walker.forward.next();
            whole = !next || !runs_off_its_clocks(t, *next) ? next : runs_its_length(t, *next);
        }
        if (!whole) return resolved::None{.span_cut = true};
        found = whole;
    }
    // A span said from one clock time to another is that span, whole, or no
    // time at all.
    if (cuts_its_span_of_clock_times(t, *found)) return resolved::None{.span_cut = true};

    if (!t.direction) {
        if (found->end) {
            return resolved::TimeInterval{resolved::IntervalShape::Between, found->start,
                                          found->end, t.precision, t.latent};
        }
        return resolved::Time{found->start, found->grain, t.precision, t.latent};
    }
    Moment anchor = found->start;
    switch (t.direction->bound) {
        case Bound::Start: anchor = found->start; break;
        case Bound::End: anchor = found->end_moment(); break;
        case Bound::EndOnlyInterval: anchor = found->end ? *found->end : found->start; break;
    }
    const auto shape = t.direction->direction == Direction::After
                           ? resolved::IntervalShape::After
                           : resolved::IntervalShape::Before;
    return resolved::TimeInterval{shape, anchor, std::nullopt, t.precision, t.latent};
}

ResolvedValue resolve_time(const TimeValue& t, const TimeContext& context) {
    WalkBudget budget(kResolveWalkSteps);
    ResolvedValue value = resolve_time_walked(t, context);
    if (budget.exhausted()) return resolved::None{};
    return value;
}

}  // namespace

bool states_missing_date(const Dimension& value) {
    const auto* t = value.get_if<TimeValue>();
    return t && t->constraint && states_missing_date(*t->constraint);
}

bool puts_weekday_on_a_date(const Dimension& value) {
    const auto* t = value.get_if<TimeValue>();
    return t && t->constraint && puts_weekday_on_a_date(*t->constraint);
}

bool puts_weekday_on_computed_day(const Dimension& value) {
    const auto* t = value.get_if<TimeValue>();
    return t && t->constraint && puts_weekday_on_computed_day(*t->constraint);
}

bool puts_span_between_weekdays_on_a_date(const Dimension& value) {
    const auto* t = value.get_if<TimeValue>();
    return t && t->constraint && puts_span_between_weekdays_on_a_date(*t->constraint);
}

namespace {

struct Resolver {
    const TimeContext& context;

    ResolvedValue operator()(const NumberPayload& n) const {
        if (const auto* i = std::get_if<IntegerValue>(&n)) return resolved::Integer{i->value};
        return resolved::Float{std::get<FloatValue>(n).value};
    }
    ResolvedValue operator()(const MoneyValue& m) const {
        return resolved::AmountOfMoney{m.value, m.precision, m.unit};
    }
    ResolvedValue operator()(const OrdinalNumber& o) const { return resolved::Ordinal{o.value}; }
    ResolvedValue operator()(const TemperatureReading& t) const {
        return resolved::Temperature{t.value, t.unit, t.latent};
    }
    ResolvedValue operator()(const TimeValue& t) const { return resolve_time(t, context); }
    ResolvedValue operator()(const DurationAmount& d) const {
        return resolved::Duration{d.period, d.precision};
    }
    ResolvedValue operator()(const Percentage& p) const { return resolved::Percentage{p.value}; }
    ResolvedValue operator()(const MoneyUnit&) const { return resolved::None{}; }
    ResolvedValue operator()(const CycleValue&) const { return resolved::None{}; }
    ResolvedValue operator()(const UnitOfDuration&) const { return resolved::None{}; }
    ResolvedValue operator()(const RelativeMinute&) const { return resolved::None{}; }
};

std::string opt_unit(const std::optional<std::string_view>& unit) {
    return unit ? fmt::format("\"{}\"", *unit) : std::string("None");
}

struct Text {
    std::string operator()(const resolved::Integer& v) const {
        return fmt::format("Integer({})", v.value);
    }
    std::string operator()(const resolved::Float& v) const {
        return fmt::format("Float({})", v.value);
    }
    std::string operator()(const resolved::Percentage& v) const {
        return fmt::format("Percentage({})", v.value);
    }
    std::string operator()(const resolved::Ordinal& v) const {
        return fmt::format("Ordinal({})", v.value);
    }
    std::string operator()(const resolved::Time& v) const {
        return fmt::format("Time({}, {}, {}, latent: {})", v.moment.text(), grain_name(v.grain),
                           debug_text(v.precision), v.latent);
    }
    std::string operator()(const resolved::TimeInterval& v) const {
        switch (v.shape) {
            case resolved::IntervalShape::After:
                return fmt::format("After({}, {}, latent: {})", v.first.text(),
                                   debug_text(v.precision), v.latent);
            case resolved::IntervalShape::Before:
                return fmt::format("Before({}, {}, latent: {})", v.first.text(),
                                   debug_text(v.precision), v.latent);
            case resolved::IntervalShape::Between:
                return fmt::format("Between({}, {}, {}, latent: {})", v.first.text(),
                                   v.second ? v.second->text() : std::string("None"),
                                   debug_text(v.precision), v.latent);
        }
        return "?";
    }
    std::string operator()(const resolved::AmountOfMoney& v) const {
        return fmt::format("AmountOfMoney({}, {}, {})", v.value, debug_text(v.precision),
                           opt_unit(v.unit));
    }
    std::string operator()(const resolved::Temperature& v) const {
        return fmt::format("Temperature({}, {}, latent: {})", v.value, opt_unit(v.unit), v.latent);
    }
    std::string operator()(const resolved::Duration& v) const {
        return fmt::format("Duration({}, {})", debug_text(v.period), debug_text(v.precision));
    }
    std::string operator()(const resolved::None&) const { return "None"; }
};

}  // namespace

ResolvedValue resolve_value(Dimension value, const TimeContext& context) {
    return std::visit(Resolver{context}, value.variant());
}

std::string debug_text(const ResolvedValue& value) { return std::visit(Text{}, value.variant()); }

}  // namespace grammar
