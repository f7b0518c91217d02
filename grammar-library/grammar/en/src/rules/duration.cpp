// English durations: units of time, fixed durations, quantities, durations
// relative to now or to a time, sums, and approximate or exact durations.

#include <cmath>

#include "grammar/en/rules.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/time_values.hpp"

namespace grammar::en {

namespace {

using Int = FilterMatch<IntegerValue>;
using Num = FilterMatch<NumberPayload>;
using Unit = FilterMatch<UnitOfDuration>;
using Dur = FilterMatch<DurationAmount>;
using Time = FilterMatch<TimeValue>;
using Text = RegexMatch;

bool at_least_zero(const IntegerValue& v) { return v.value >= 0; }
bool is_decimal(const NumberPayload& n) {
    const auto* f = std::get_if<FloatValue>(&n);
    return f != nullptr && !f->suffixed && f->value >= 0.0;
}
bool below_sixty(const IntegerValue& v) { return static_cast<std::uint64_t>(v.value) < 60; }
bool duration_not_suffixed(const DurationAmount& d) { return !d.suffixed; }
bool duration_not_prefixed(const DurationAmount& d) { return !d.prefixed; }

Dimension duration(Period p) {
    DurationAmount d;
    d.period = std::move(p);
    return Dimension(std::move(d));
}

// What half and a quarter of one unit make in the next finer grain that
// counts them whole.
struct Fraction {
    Grain grain;
    std::int64_t half;
    std::int64_t quarter;
};
std::optional<Fraction> fraction_of(Grain unit) {
    switch (unit) {
    case Grain::Year: return Fraction{Grain::Month, 6, 3};
    case Grain::Quarter: return Fraction{Grain::Day, 45, 22};
    case Grain::Month: return Fraction{Grain::Day, 15, 7};
    case Grain::Week: return Fraction{Grain::Day, 4, 2};
    case Grain::Day: return Fraction{Grain::Hour, 12, 6};
    case Grain::Hour: return Fraction{Grain::Minute, 30, 15};
    case Grain::Minute: return Fraction{Grain::Second, 30, 15};
    case Grain::Second: break;
    }
    return std::nullopt;
}

Dimension with_fraction(std::int64_t n, Grain unit, bool half) {
    Period p;
    if (auto f = fraction_of(unit)) p.set(f->grain, half ? f->half : f->quarter);
    p.set(unit, n);
    return duration(std::move(p));
}

// A decimal count of a unit: whole units and the fraction in finer grains
// (2.5 days are 2 days 12 hours), except hours, which count in minutes (2.5
// hours are 150 minutes) as "2.5 hours" read from its digits does.
GrammarResult<Dimension> decimal_count(double count, Grain unit) {
    if (unit == Grain::Hour) {
        VOKRA_TRY_ASSIGN(const DurationAmount minutes, decimal_duration(count * 60.0, Grain::Minute));
        if (minutes.period.find(Grain::Second).value_or(0) != 0) return std::unexpected(rule_error());
        return Dimension(minutes);
    }
    VOKRA_TRY_ASSIGN(auto value, decimal_duration(count, unit));
    return Dimension(value);
}

Dimension with_precision(const DurationAmount& d, Precision precision) {
    DurationAmount r = d;
    r.precision = precision;
    return Dimension(std::move(r));
}

}  // namespace

GrammarResult<void> build_rules_en_duration(RuleSetBuilder& b) {
    // --- units of duration and fixed durations -----------------------------------------
    const auto unit = [](Grain g) {
        return [g](const Text&) -> GrammarResult<Dimension> { return Dimension(UnitOfDuration{g}); };
    };
    VOKRA_TRY(b.rule("second (unit-of-duration)").text("sec(?:ond)?s?").produce(unit(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("min(?:ute)?s?").produce(unit(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text("h(?:(?:(?:ou)?rs?)|r)?").produce(unit(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("days?").produce(unit(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("weeks?").produce(unit(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("months?").produce(unit(Grain::Month)));
    VOKRA_TRY(b.rule("quarter (unit-of-duration)").text("quarters?").produce(unit(Grain::Quarter)));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("years?").produce(unit(Grain::Year)));
    const auto fixed = [](Grain g, std::int64_t n) {
        return [g, n](const Text&) -> GrammarResult<Dimension> { return duration(Period(g, n)); };
    };
    VOKRA_TRY(b.rule("quarter of an hour")
                    .text(R"(1/4\s?h(?:our)?|(?:a\s)?quarter(?: of an |-)hour)")
                    .produce(fixed(Grain::Minute, 15)));
    VOKRA_TRY(b.rule("half an hour")
                    .text(R"(1/2\s?h(?:our)?|half an? hour|an? half hour)")
                    .produce(fixed(Grain::Minute, 30)));
    VOKRA_TRY(b.rule("three-quarters of an hour")
                    .text(R"(3/4\s?h(?:our)?|three(?:\s|-)quarters of an hour)")
                    .produce(fixed(Grain::Minute, 45)));
    VOKRA_TRY(b.rule("fortnight").text("(?:a|one)? fortnight").produce(fixed(Grain::Day, 14)));

    // --- quantities -----------------------------------------------------------------------
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>").integer(at_least_zero).unit_of_duration().produce(
        [](const Int& n, const Unit& u) -> GrammarResult<Dimension> { return duration(Period(u->grain, n->value)); }));
    VOKRA_TRY(b.rule("<integer> more <unit-of-duration>")
                    .integer(at_least_zero)
                    .text("more|less")
                    .unit_of_duration()
                    .produce([](const Int& n, const Text&, const Unit& u) -> GrammarResult<Dimension> {
                        return duration(Period(u->grain, n->value));
                    }));
    VOKRA_TRY(b.rule("number.number hours")
                    .text(R"((\d+)\.(\d+))")
                    .text("hours?")
                    .produce([](const Text& m, const Text&) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(auto word2, m.text(2));
                        VOKRA_TRY_ASSIGN(const auto minutes, decimal_hours_to_minutes(word, word2));
                        return duration(Period(Grain::Minute, minutes));
                    }));
    VOKRA_TRY(b.rule("<decimal> <unit-of-duration>")
                    .number(is_decimal)
                    .unit_of_duration()
                    .produce([](const Num& n, const Unit& u) -> GrammarResult<Dimension> {
                        return decimal_count(std::get<FloatValue>(*n).value, u->grain);
                    }));
    VOKRA_TRY(b.rule("<integer> and a half hours")
                    .integer(at_least_zero)
                    .text("and (?:an? )?half hours?")
                    .produce([](const Int& n, const Text&) -> GrammarResult<Dimension> {
                        std::int64_t minutes = 0;
                        if (__builtin_mul_overflow(n->value, 60, &minutes) ||
                            __builtin_add_overflow(minutes, 30, &minutes)) {
                            return std::unexpected(rule_error());
                        }
                        return duration(Period(Grain::Minute, minutes));
                    }));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                    .integer(at_least_zero)
                    .unit_of_duration()
                    .text("and (?:an? )?half")
                    .produce([](const Int& n, const Unit& u, const Text&) -> GrammarResult<Dimension> {
                        return with_fraction(n->value, u->grain, true);
                    }));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a quarter")
                    .integer(at_least_zero)
                    .unit_of_duration()
                    .text("and (?:a? )?quarter")
                    .produce([](const Int& n, const Unit& u, const Text&) -> GrammarResult<Dimension> {
                        return with_fraction(n->value, u->grain, false);
                    }));
    VOKRA_TRY(b.rule("<integer> and a half <unit-of-duration>")
                    .integer(at_least_zero)
                    .text("and (?:an? )?half")
                    .unit_of_duration()
                    .produce([](const Int& n, const Text&, const Unit& u) -> GrammarResult<Dimension> {
                        return with_fraction(n->value, u->grain, true);
                    }));
    VOKRA_TRY(b.rule("<integer> and a quarter <unit-of-duration>")
                    .integer(at_least_zero)
                    .text("and (?:a? )?quarter")
                    .unit_of_duration()
                    .produce([](const Int& n, const Text&, const Unit& u) -> GrammarResult<Dimension> {
                        return with_fraction(n->value, u->grain, false);
                    }));
    VOKRA_TRY(b.rule("<number> h <number>")
                    .integer(at_least_zero)
                    .text("h(?:ours?)?")
                    .integer(below_sixty)
                    .produce([](const Int& h, const Text&, const Int& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, period_add(Period(Grain::Hour, h->value),
                                                               Period(Grain::Minute, m->value)));
                        return duration(value);
                    }));
    VOKRA_TRY(b.rule("a <unit-of-duration> and a half")
                    .text("an?")
                    .unit_of_duration()
                    .text("and (?:an? )?half")
                    .produce([](const Text&, const Unit& u, const Text&) -> GrammarResult<Dimension> {
                        return with_fraction(1, u->grain, true);
                    }));
    VOKRA_TRY(b.rule("a <unit-of-duration>").text("an?").unit_of_duration().produce(
        [](const Text&, const Unit& u) -> GrammarResult<Dimension> { return duration(Period(u->grain, 1)); }));

    // --- durations relative to now or to a time, sums -----------------------------------------
    VOKRA_TRY(b.rule("in <duration>").text("in").duration().produce(
        [](const Text&, const Dur& d) { return as_time_value(in_duration(*d)); }));
    VOKRA_TRY(b.rule("in <duration>").text("in").duration().text("(?:' )? times?").produce(
        [](const Text&, const Dur& d, const Text&) { return as_time_value(in_duration(*d)); }));
    const auto introduced = [](const Text&, const Dur& d) -> GrammarResult<Dimension> {
        DurationAmount r = *d;
        r.prefixed = true;
        return Dimension(std::move(r));
    };
    VOKRA_TRY(b.rule("for <duration>").text("for").duration().produce(introduced));
    VOKRA_TRY(b.rule("during <duration>").text("during").duration().produce(introduced));
    VOKRA_TRY(b.rule("after <duration>").text("after").duration().produce(
        [](const Text&, const Dur& d) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(TimeValue t, in_duration(*d));
            t.direction = BoundedDirection{Bound::Start, Direction::After};
            return Dimension(std::move(t));
        }));
    VOKRA_TRY(b.rule("<duration> and <duration>")
                    .duration(duration_not_suffixed)
                    .text("and")
                    .duration(duration_not_prefixed)
                    .produce([](const Dur& a, const Text&, const Dur& c) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, duration_add(*a, *c));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("<duration> <duration>")
                    .duration(duration_not_suffixed)
                    .duration(duration_not_prefixed)
                    .produce([](const Dur& a, const Dur& c) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, duration_add(*a, *c));
                        return Dimension(value);
                    }));
    const auto from_now = [](const Dur& d, const Text&) { return as_time_value(in_duration(*d)); };
    VOKRA_TRY(b.rule("<duration> from now").duration().text("from (?:today|now)").produce(from_now));
    VOKRA_TRY(b.rule("for <duration> from now")
                    .text("for")
                    .duration()
                    .text("from (?:today|now)")
                    .produce([](const Text&, const Dur& d, const Text&) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(const TimeValue end, in_duration(*d));
                        VOKRA_TRY_ASSIGN(const TimeValue now, cycle_nth(Grain::Second, 0));
                        return Dimension(time_span(now, end, false));
                    }));
    VOKRA_TRY(b.rule("<duration> ago").duration().text("ago").produce(
        [](const Dur& d, const Text&) { return as_time_value(duration_ago(*d)); }));
    VOKRA_TRY(b.rule("<duration> hence").duration().text("hence").produce(from_now));
    VOKRA_TRY(b.rule("<duration> after <time>").duration().text("after").time().produce(
        [](const Dur& d, const Text&, const Time& t) { return as_time_value(duration_after(*d, *t)); }));
    VOKRA_TRY(b.rule("<duration> before <time>").duration().text("before").time().produce(
        [](const Dur& d, const Text&, const Time& t) { return as_time_value(duration_before(*d, *t)); }));

    // --- approximate and exact durations ---------------------------------------------------------
    const auto hedge = [](Precision p) {
        return [p](const Text&, const Dur& d) -> GrammarResult<Dimension> { return with_precision(*d, p); };
    };
    const auto hedge_after = [](Precision p) {
        return [p](const Dur& d, const Text&) -> GrammarResult<Dimension> { return with_precision(*d, p); };
    };
    VOKRA_TRY(b.rule("about <duration>")
                    .text("(?:about|around|approximately|roughly)")
                    .duration()
                    .produce(hedge(Precision::Approximate)));
    VOKRA_TRY(b.rule("<duration> approximately")
                    .duration()
                    .text("(?:about|around|approximately|roughly)")
                    .produce(hedge_after(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <duration>").text("exactly|precisely").duration().produce(hedge(Precision::Exact)));
    VOKRA_TRY(b.rule("<duration> exactly").duration().text("exactly|precisely").produce(hedge_after(Precision::Exact)));
    return {};
}

}  // namespace grammar::en
