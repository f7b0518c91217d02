// Italian durations: units of time, fixed durations, counts with fractions,
// sums, and durations placed in time.

#include <limits>

#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/it/rules.hpp"
#include "grammar/time_values.hpp"

namespace grammar::it {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Unit = FilterMatch<UnitOfDuration>;
using Dur = FilterMatch<DurationAmount>;
using Time = FilterMatch<TimeValue>;
using Text = RegexMatch;

bool not_negative(const NumberPayload& n) { return number_as_float(n) >= 0.0f; }
bool duration_not_suffixed(const DurationAmount& d) { return !d.suffixed; }
bool duration_not_prefixed(const DurationAmount& d) { return !d.prefixed; }
const auto kCount = pred::integer_between(0, std::numeric_limits<std::int64_t>::max());

GrammarResult<Dimension> as_time(GrammarResult<TimeValue> t) {
    if (!t) return std::unexpected(std::move(t).error());
    return Dimension(std::move(*t));
}

Dimension minutes(std::int64_t n) {
    DurationAmount d;
    d.period = Period(Grain::Minute, n);
    return Dimension(std::move(d));
}

auto with_precision(Precision p) {
    return [p](const DurationAmount& d) -> GrammarResult<Dimension> {
        DurationAmount r = d;
        r.precision = p;
        return Dimension(std::move(r));
    };
}

}  // namespace

GrammarResult<void> build_rules_it_duration(RuleSetBuilder& b) {
    const auto unit = [](Grain g) {
        return [g](const Text&) -> GrammarResult<Dimension> { return Dimension(UnitOfDuration{g}); };
    };
    VOKRA_TRY(b.rule("second (unit-of-duration)").text("sec(?:ond[oi])?").produce(unit(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("min(?:ut[oi])?").produce(unit(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text("or[ae]").produce(unit(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("giorn(?:[oi]|ata)").produce(unit(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("settiman[ae]").produce(unit(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("mes(?:e|i)").produce(unit(Grain::Month)));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("ann[oi]").produce(unit(Grain::Year)));
    const auto fixed = [](std::int64_t n) { return [n](const Text&) -> GrammarResult<Dimension> { return minutes(n); }; };
    VOKRA_TRY(b.rule("1 quarter of an hour").text("(1/4|(?:un|1) quarto) d'ora").produce(fixed(15)));
    VOKRA_TRY(b.rule("1 half an hour").text("1/2 ora|(?:una |1 )?mezz'?ora").produce(fixed(30)));
    VOKRA_TRY(b.rule("3 quarters of an hour").text("(?:3/4|tre quarti) d'ora").produce(fixed(45)));

    // A whole count gives that many units; a decimal count ("2,5 giorni")
    // keeps its whole part and counts the fraction in finer grains.
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>")
                    .number(not_negative)
                    .unit_of_duration()
                    .produce([](const Num& n, const Unit& u) -> GrammarResult<Dimension> {
                        if (const auto* i = std::get_if<IntegerValue>(&*n)) {
                            DurationAmount d;
                            d.period = Period(u->grain, i->value);
                            return Dimension(std::move(d));
                        }
                        VOKRA_TRY_ASSIGN(auto value, decimal_duration(number_as_float(*n), u->grain));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("<number> hours <number>")
                    .integer(kCount)
                    .text("or[ae] e|h")
                    .integer(pred::integer_between(0, 59))
                    .produce([](const Int& h, const Text&, const Int& m) -> GrammarResult<Dimension> {
                        DurationAmount d;
                        VOKRA_TRY_ASSIGN(d.period, period_add(Period(Grain::Hour, h->value), Period(Grain::Minute, m->value)));
                        return Dimension(std::move(d));
                    }));
    const auto fraction = [](UnitFraction f) {
        return [f](const Int& n, const Unit& u, const Text&) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, duration_with_fraction(n->value, u->grain, f));
            return Dimension(value);
        };
    };
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a quarter")
                    .integer(kCount)
                    .unit_of_duration()
                    .text("e un quarto")
                    .produce(fraction(UnitFraction::Quarter)));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                    .integer(kCount)
                    .unit_of_duration()
                    .text("e mezz[oa]")
                    .produce(fraction(UnitFraction::Half)));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and 3 quarters of an hour")
                    .integer(kCount)
                    .unit_of_duration()
                    .text("e tre quarti")
                    .produce(fraction(UnitFraction::ThreeQuarters)));
    VOKRA_TRY(b.rule("<duration> and <duration>")
                    .duration(duration_not_suffixed)
                    .text("e")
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
    VOKRA_TRY(b.rule("<duration> <integer>")
                    .duration(duration_not_prefixed)
                    .integer(kCount)
                    .produce([](const Dur& d, const Int& n) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, period_add_in_finer_grain(*d, n->value));
                        return Dimension(value);
                    }));

    // --- durations in time -----------------------------------------------------------------
    VOKRA_TRY(b.rule("in-future <duration> (French 'dans 2 mois')").text("[tf]ra").duration().produce(
        [](const Text&, const Dur& d) { return as_time(in_duration(*d)); }));
    VOKRA_TRY(b.rule("<duration> later").duration().text("(dopo|più tardi)").produce(
        [](const Dur& d, const Text&) { return as_time(in_duration(*d)); }));
    const auto approx = "verso|interno a|(?:approssim|indic|orient)ativamente|(?:all'in)?circa|quasi|più o meno|"
                        "pressappoco|suppergiù|grosso modo";
    VOKRA_TRY(b.rule("approx <duration>").text(approx).duration().produce(
        [](const Text&, const Dur& d) { return with_precision(Precision::Approximate)(*d); }));
    VOKRA_TRY(b.rule("<duration> approx").duration().text("(?:all'in)?circa|più o meno").produce(
        [](const Dur& d, const Text&) { return with_precision(Precision::Approximate)(*d); }));
    VOKRA_TRY(b.rule("during <duration>").text("(?:durante|per)").duration().produce(
        [](const Text&, const Dur& d) -> GrammarResult<Dimension> {
            DurationAmount r = *d;
            r.prefixed = true;
            return Dimension(std::move(r));
        }));
    VOKRA_TRY(b.rule("<duration> ago").duration().text("fa").produce(
        [](const Dur& d, const Text&) { return as_time(duration_ago(*d)); }));
    VOKRA_TRY(b.rule("since <duration>").text("da(?: |l(?:l['oaie])?)").duration().produce(
        [](const Text&, const Dur& d) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue start, duration_ago(*d));
            VOKRA_TRY_ASSIGN(const TimeValue now, cycle_nth(Grain::Second, 0));
            TimeValue span = time_span(start, now, false);
            span.precision = d->precision;
            return Dimension(std::move(span));
        }));
    VOKRA_TRY(b.rule("<duration> after <time>").duration().text("dopo").time().produce(
        [](const Dur& d, const Text&, const Time& t) { return as_time(duration_after(*d, *t)); }));
    VOKRA_TRY(b.rule("<duration> before <time>").duration().text("prima").time().produce(
        [](const Dur& d, const Text&, const Time& t) { return as_time(duration_before(*d, *t)); }));
    return {};
}

}  // namespace grammar::it
