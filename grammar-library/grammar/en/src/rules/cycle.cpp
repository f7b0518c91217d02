// English cycles: the calendar units as cycles ("week", "qtr"), one cycle
// around now ("this week", "the following year"), around a time ("the day
// after tomorrow", "the month before june"), runs of cycles ("last 3 days"),
// counted cycles ("the 2nd week of march") and ordinal quarters.

#include "grammar/en/rules.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/time_values.hpp"

namespace grammar::en {

namespace {

using Int = FilterMatch<IntegerValue>;
using Ord = FilterMatch<OrdinalNumber>;
using Cyc = FilterMatch<CycleValue>;
using Time = FilterMatch<TimeValue>;
using Text = RegexMatch;

// 1..9999 as one unsigned comparison: 0 and negative counts wrap above.
bool cycle_count(const IntegerValue& v) { return static_cast<std::uint64_t>(v.value) - 1 < 9999; }
bool quarter_grain(const CycleValue& c) { return c.grain == Grain::Quarter; }

// The first cycle counted from an ordinal: "2nd" is one after the first.
std::int64_t from_ordinal(std::int64_t v) { return static_cast<std::int64_t>(static_cast<std::uint64_t>(v) - 1); }

}  // namespace

GrammarResult<void> build_rules_en_cycle(RuleSetBuilder& b) {
    // --- units ----------------------------------------------------------------------------
    const auto unit = [](Grain g) {
        return [g](const Text&) -> GrammarResult<Dimension> { return Dimension(CycleValue{false, g}); };
    };
    VOKRA_TRY(b.rule("second (cycle)").text("seconds?").produce(unit(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("minutes?").produce(unit(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (cycle)").text("h(?:ou)?rs?").produce(unit(Grain::Hour)));
    VOKRA_TRY(b.rule("day (cycle)").text("days?").produce(unit(Grain::Day)));
    VOKRA_TRY(b.rule("week (cycle)").text("weeks?").produce(unit(Grain::Week)));
    VOKRA_TRY(b.rule("month (cycle)").text("months?").produce(unit(Grain::Month)));
    VOKRA_TRY(b.rule("quarter (cycle)").text("(?:quarter|qtr)s?").produce(unit(Grain::Quarter)));
    VOKRA_TRY(b.rule("year (cycle)").text("y(?:ea)?rs?").produce(unit(Grain::Year)));

    // --- one cycle around now ---------------------------------------------------------------
    const auto from_now = [](std::int64_t n, bool latent) {
        return [n, latent](const Text&, const Cyc& c) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(TimeValue t, cycle_nth(c->grain, n));
            if (latent) {
                // "the week": the current week, but never reported alone.
                t.latent = true;
                t.report_mode = ReportMode::NeverAlone;
            }
            return Dimension(std::move(t));
        };
    };
    VOKRA_TRY(b.rule("this <cycle>").text("this|current|coming").cycle().produce(from_now(0, false)));
    VOKRA_TRY(b.rule("the <cycle>").text("the").cycle().produce(from_now(0, true)));
    VOKRA_TRY(b.rule("last <cycle>").text("(?:the )?(?:last|past|previous)").cycle().produce(from_now(-1, false)));
    VOKRA_TRY(b.rule("next <cycle>").text("(?:the )?next|the following").cycle().produce(from_now(1, false)));

    // --- one cycle around a time ---------------------------------------------------------------
    const auto around = [](std::int64_t n) {
        return [n](const Cyc& c, const Text&, const Time& t) { return as_time_value(cycle_nth_after(c->grain, n, *t)); };
    };
    const auto the_around = [around](std::int64_t n) {
        return [f = around(n)](const Text&, const Cyc& c, const Text& word, const Time& t) { return f(c, word, t); };
    };
    VOKRA_TRY(b.rule("the <cycle> after <time>").text("the").cycle().text("after").time().produce(the_around(1)));
    VOKRA_TRY(b.rule("<cycle> after <time>").cycle().text("after").time().produce(around(1)));
    VOKRA_TRY(b.rule("<cycle> before <time>").text("the").cycle().text("before").time().produce(the_around(-1)));
    VOKRA_TRY(b.rule("<cycle> before <time>").cycle().text("before").time().produce(around(-1)));

    // --- runs of whole cycles before or after the current one --------------------------------------
    const auto run = [](bool past) {
        return [past](const Text&, const Int& n, const Cyc& c) {
            return as_time_value(cycle_span_of_n(c->grain, past ? -n->value : n->value, true));
        };
    };
    VOKRA_TRY(b.rule("last n <cycle>")
                    .text("(?:the |these )?(?:last|past)")
                    .integer(cycle_count)
                    .cycle()
                    .produce(run(true)));
    VOKRA_TRY(b.rule("next n <cycle>").text("(?:the |these )?next").integer(cycle_count).cycle().produce(run(false)));

    // --- counted cycles from the start of a time -------------------------------------------------------
    const auto nth_of = [](const Ord& o, const Cyc& c, const Text&, const Time& t) {
        return as_time_value(cycle_nth_after_not_immediate(c->grain, from_ordinal(o->value), *t));
    };
    const auto the_nth_of = [nth_of](const Text&, const Ord& o, const Cyc& c, const Text& word, const Time& t) {
        return nth_of(o, c, word, t);
    };
    VOKRA_TRY(b.rule("<ordinal> <cycle> of <time>").ordinal().cycle().text("of|in|from").time().produce(nth_of));
    VOKRA_TRY(b.rule("the <ordinal> <cycle> of <time>")
                    .text("the")
                    .ordinal()
                    .cycle()
                    .text("of|in|from")
                    .time()
                    .produce(the_nth_of));
    VOKRA_TRY(b.rule("the <cycle> of <time>")
                    .text("the")
                    .cycle()
                    .text("of")
                    .time()
                    .produce([](const Text&, const Cyc& c, const Text&, const Time& t) {
                        return as_time_value(cycle_nth_after_not_immediate(c->grain, 0, *t));
                    }));
    VOKRA_TRY(b.rule("<ordinal> <cycle> after <time>").ordinal().cycle().text("after").time().produce(nth_of));
    VOKRA_TRY(b.rule("the <ordinal> <cycle> after <time>")
                    .text("the")
                    .ordinal()
                    .cycle()
                    .text("after")
                    .time()
                    .produce(the_nth_of));

    // --- ordinal quarters ------------------------------------------------------------------------------
    const auto quarter_of_this_year = [](const Ord& o) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const TimeValue year, cycle_nth(Grain::Year, 0));
        return as_time_value(cycle_nth_after(Grain::Quarter, from_ordinal(o->value), year));
    };
    VOKRA_TRY(b.rule("<ordinal> quarter").ordinal().cycle(quarter_grain).produce(
        [quarter_of_this_year](const Ord& o, const Cyc&) { return quarter_of_this_year(o); }));
    VOKRA_TRY(b.rule("the <ordinal> quarter").text("the").ordinal().cycle(quarter_grain).produce(
        [quarter_of_this_year](const Text&, const Ord& o, const Cyc&) { return quarter_of_this_year(o); }));
    VOKRA_TRY(b.rule("<ordinal> quarter <year>").ordinal().cycle(quarter_grain).time().produce(
        [](const Ord& o, const Cyc&, const Time& t) {
            return as_time_value(cycle_nth_after(Grain::Quarter, from_ordinal(o->value), *t));
        }));
    return {};
}

}  // namespace grammar::en
