// French durations: unit words, fractions of an hour, counts of a unit,
// "2 h 30", "et quart" and "et demie", sums, and durations placed in time
// ("dans 3 heures", "il y a 2 jours", "depuis 2 jours").

#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/fr/rules.hpp"
#include "grammar/time_values.hpp"

namespace grammar::fr {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Dur = FilterMatch<DurationAmount>;
using Unit = FilterMatch<UnitOfDuration>;
using Time = FilterMatch<TimeValue>;
using Text = RegexMatch;

bool at_least_zero(const IntegerValue& v) { return v.value >= 0; }
bool collective_count(const IntegerValue& v) { return v.value >= 0 && v.group; }
// A count of a unit: a non-negative integer, or a non-negative decimal
// ("2,5 jours" is two days and a half, not five days).
bool count_of_unit(const NumberPayload& n) {
    if (const auto* i = std::get_if<IntegerValue>(&n)) return i->value >= 0;
    return std::get<FloatValue>(n).value >= 0.0;
}
bool no_trailing_word(const DurationAmount& d) { return !d.suffixed; }
bool no_leading_word(const DurationAmount& d) { return !d.prefixed; }

Dimension duration(Period p) {
    DurationAmount d;
    d.period = std::move(p);
    return Dimension(std::move(d));
}

}  // namespace

GrammarResult<void> build_rules_fr_duration(RuleSetBuilder& b) {
    // --- unit words ----------------------------------------------------------------------
    const auto unit = [](Grain g) {
        return [g](const Text&) -> GrammarResult<Dimension> { return Dimension(UnitOfDuration{g}); };
    };
    VOKRA_TRY(b.rule("seconde (unit-of-duration)").text("sec(?:onde)?s?").produce(unit(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("min(?:ute)?s?").produce(unit(Grain::Minute)));
    VOKRA_TRY(b.rule("heure (unit-of-duration)").text("h(?:eure)?s?").produce(unit(Grain::Hour)));
    VOKRA_TRY(b.rule("jour (unit-of-duration)").text("jour(?:n[ée]e?)?s?").produce(unit(Grain::Day)));
    VOKRA_TRY(b.rule("semaine (unit-of-duration)").text("semaines?").produce(unit(Grain::Week)));
    VOKRA_TRY(b.rule("mois (unit-of-duration)").text("mois?").produce(unit(Grain::Month)));
    VOKRA_TRY(b.rule("année (unit-of-duration)").text("an(?:n[ée]e?)?s?").produce(unit(Grain::Year)));

    // --- fractions of an hour --------------------------------------------------------------
    const auto minutes = [](std::int64_t n) {
        return [n](const Text&) -> GrammarResult<Dimension> { return duration(Period(Grain::Minute, n)); };
    };
    VOKRA_TRY(b.rule("un quart heure").text(R"((1/4\s?h(?:eure)?|(?:un|1) quart d'heure))").produce(minutes(15)));
    VOKRA_TRY(b.rule("une demi heure")
                    .text(R"((?:1/2\s?h(?:eure)?|(?:1|une) demi(?:e)?(?:\s|-)heure))")
                    .produce(minutes(30)));
    VOKRA_TRY(b.rule("trois quarts d'heure")
                    .text(R"((?:3/4\s?h(?:eure)?|(?:3|trois) quart(?:s)? d'heure))")
                    .produce(minutes(45)));

    // --- counts and sums -------------------------------------------------------------------
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>").number(count_of_unit).unit_of_duration().produce(
        [](const Num& n, const Unit& u) -> GrammarResult<Dimension> {
            if (const auto* i = std::get_if<IntegerValue>(&*n)) return duration(Period(u->grain, i->value));
            VOKRA_TRY_ASSIGN(auto value, decimal_duration(std::get<FloatValue>(*n).value, u->grain));
            return Dimension(value);
        }));
    VOKRA_TRY(b.rule("<integer> de <unit-of-duration>")
                    .integer(collective_count)
                    .text("d[e']")
                    .unit_of_duration()
                    .produce([](const Int& n, const Text&, const Unit& u) -> GrammarResult<Dimension> {
                        return duration(Period(u->grain, n->value));
                    }));
    VOKRA_TRY(b.rule("<number> h <number>")
                    .integer(at_least_zero)
                    .text("h(?:eures?)?")
                    .integer(pred::integer_between(0, 59))
                    .produce([](const Int& h, const Text&, const Int& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, period_add(Period(Grain::Hour, h->value),
                                                               Period(Grain::Minute, m->value)));
                        return duration(value);
                    }));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> et quart")
                    .integer(at_least_zero)
                    .unit_of_duration()
                    .text("et quart")
                    .produce([](const Int& n, const Unit& u, const Text&) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, duration_with_fraction(n->value, u->grain, UnitFraction::Quarter));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> et demie")
                    .integer(at_least_zero)
                    .unit_of_duration()
                    .text("et demie?")
                    .produce([](const Int& n, const Unit& u, const Text&) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, duration_with_fraction(n->value, u->grain, UnitFraction::Half));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("<duration> et <duration>")
                    .duration(no_trailing_word)
                    .text("et")
                    .duration(no_leading_word)
                    .produce([](const Dur& a, const Text&, const Dur& c) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, duration_add(*a, *c));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("<duration> <duration>")
                    .duration(no_trailing_word)
                    .duration(no_leading_word)
                    .produce([](const Dur& a, const Dur& c) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, duration_add(*a, *c));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("<duration> <integer>")
                    .duration(no_leading_word)
                    .integer(at_least_zero)
                    .produce([](const Dur& d, const Int& n) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, period_add_in_finer_grain(*d, n->value));
                        return Dimension(value);
                    }));

    // --- durations placed in time, approximate and introduced durations ------------------------
    VOKRA_TRY(b.rule("dans <duration>").text("dans").duration().produce(
        [](const Text&, const Dur& d) { return as_time_value(in_duration(*d)); }));
    VOKRA_TRY(b.rule("<duration> plus tard").duration().text("plus tard").produce(
        [](const Dur& d, const Text&) { return as_time_value(in_duration(*d)); }));
    VOKRA_TRY(b.rule("environ <duration>").text("environ").duration().produce(
        [](const Text&, const Dur& d) -> GrammarResult<Dimension> {
            DurationAmount r = *d;
            r.precision = Precision::Approximate;
            return Dimension(std::move(r));
        }));
    VOKRA_TRY(b.rule("pendant <duration>")
                    .text("pendant|durant|pour(?: une dur[eé]e? d['e])?")
                    .duration()
                    .produce([](const Text&, const Dur& d) -> GrammarResult<Dimension> {
                        DurationAmount r = *d;
                        r.prefixed = true;
                        return Dimension(std::move(r));
                    }));
    VOKRA_TRY(b.rule("il y a <duration>").text("il y a").duration().produce(
        [](const Text&, const Dur& d) { return as_time_value(duration_ago(*d)); }));
    VOKRA_TRY(b.rule("depuis <duration>").text("depuis|[cç]a fait").duration().produce(
        [](const Text&, const Dur& d) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeValue start, duration_ago(*d));
            VOKRA_TRY_ASSIGN(const TimeValue now, cycle_nth(Grain::Second, 0));
            return Dimension(time_span(start, now, false));
        }));
    VOKRA_TRY(b.rule("<duration> apres <time>").duration().text("apr[eè]s").time().produce(
        [](const Dur& d, const Text&, const Time& t) { return as_time_value(duration_after(*d, *t)); }));
    VOKRA_TRY(b.rule("<duration> avant <time>").duration().text("avant").time().produce(
        [](const Dur& d, const Text&, const Time& t) { return as_time_value(duration_before(*d, *t)); }));
    return {};
}

}  // namespace grammar::fr
