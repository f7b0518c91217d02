// English cycles: the calendar units as cycles ("week", "qtr"), one cycle
// around now ("this week", "the following year"), around a time ("the day
// after tomorrow", "the month before june"), runs of cycles ("last 3 days"),
// counted cycles ("the 2nd week of march") and ordinal quarters.

#include <algorithm>
#include <string_view>

#include "grammar/en/rules.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::en {

using namespace produce::matches;

namespace {

// 1..9999 as one unsigned comparison: 0 and negative counts wrap above.
bool cycle_count(const IntegerValue& v) { return static_cast<std::uint64_t>(v.value) - 1 < 9999; }
bool quarter_grain(const CycleValue& c) { return c.grain == Grain::Quarter; }

}  // namespace

GrammarResult<void> build_rules_en_cycle(RuleSetBuilder& b) {
    // --- units ----------------------------------------------------------------------------
    VOKRA_TRY(b.rule("second (cycle)").text("seconds?").produce(produce::cycle_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("minutes?").produce(produce::cycle_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (cycle)").text("h(?:ou)?rs?").produce(produce::cycle_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (cycle)").text("days?").produce(produce::cycle_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (cycle)").text("weeks?").produce(produce::cycle_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (cycle)").text("months?").produce(produce::cycle_of(Grain::Month)));
    VOKRA_TRY(b.rule("quarter (cycle)").text("(?:quarter|qtr)s?").produce(produce::cycle_of(Grain::Quarter)));
    VOKRA_TRY(b.rule("year (cycle)").text("y(?:ea)?rs?").produce(produce::cycle_of(Grain::Year)));

    // --- one cycle around now ---------------------------------------------------------------
    // "coming" passes over the cycle that holds now, as it does a weekday:
    // "the coming month" is the next one.
    VOKRA_TRY(b.rule("this <cycle>").text("this|current|coming").cycle().produce(
        [](const Text& w, const Cyc& c) -> GrammarResult<Dimension> {
            return produce::cycle_from_now(w.whole() == "coming" ? 1 : 0)(w, c);
        }));
    VOKRA_TRY(b.rule("the <cycle>").text("the").cycle().produce([](const Text&, const Cyc& c,
                                                                   std::string_view sentence) -> GrammarResult<Dimension> {
        // A number or "of" after it says which one ("the week 31", "the week
        // of the wedding"), which no rule reads: no current week.
        if (produce::cycle_said_which(sentence, c.byte_range().end, kCycleComplements)) {
            return std::unexpected(rule_error());
        }
        // "the week": the current week, but never reported alone.
        VOKRA_TRY_ASSIGN(TimeValue t, cycle_nth(c->grain, 0));
        t.latent = true;
        t.report_mode = ReportMode::NeverAlone;
        return Dimension(std::move(t));
    }));
    VOKRA_TRY(b.rule("last <cycle>").text("(?:the )?(?:last|past|previous)").cycle().produce(produce::cycle_from_now(-1)));
    VOKRA_TRY(b.rule("next <cycle>").text("(?:the )?next|the following").cycle().produce(produce::cycle_from_now(1)));

    // --- one cycle around a time ---------------------------------------------------------------
    VOKRA_TRY(b.rule("the <cycle> after <time>").text("the").cycle().text("after").time().produce(
        produce::cycle_after_time(1)));
    // One cycle: "weeks after christmas" counts weeks, with the count before
    // it ("3 weeks after christmas"), and is no week after it.
    const auto one_cycle = [](std::int64_t n) {
        return [n](const Cyc& c, const Text& w, const Time& t, std::string_view sentence) -> GrammarResult<Dimension> {
            const ByteRange r = c.byte_range();
            if (r.end > r.start && sentence[r.end - 1] == 's') return std::unexpected(rule_error());
            return produce::cycle_after_time(n)(c, w, t);
        };
    };
    VOKRA_TRY(b.rule("<cycle> after <time>").cycle().text("after").time().produce(one_cycle(1)));
    VOKRA_TRY(b.rule("<cycle> before <time>").text("the").cycle().text("before").time().produce(
        produce::cycle_after_time(-1)));
    VOKRA_TRY(b.rule("<cycle> before <time>").cycle().text("before").time().produce(one_cycle(-1)));

    // --- runs of whole cycles before or after the current one --------------------------------------
    // Counted from now only: "the last 3 weeks of the year", "the next 2
    // weeks after tomorrow" count from a time the rules do not read with the
    // run, so they are no run up to now or from it.
    // "last" said as a verb ("the battery will last 2 hours", "it should
    // last 30 minutes"): the length said after it is how long, no run of
    // hours before now.
    const auto run = [](std::int64_t sign) {
        return [sign](const Text& w, const Int& n, const Cyc& c, std::string_view sentence) -> GrammarResult<Dimension> {
            static constexpr std::string_view kAnchors[] = {"of", "after", "before"};
            if (is_one_of(word_after(sentence, c.byte_range().end), kAnchors)) return std::unexpected(rule_error());
            if (w.whole() == "last" && said_as_a_verb(sentence, w.byte_range.start)) {
                return std::unexpected(rule_error());
            }
            return produce::cycle_run(sign)(w, n, c);
        };
    };
    VOKRA_TRY(b.rule("last n <cycle>")
                    .text("(?:the |these )?(?:last|past)")
                    .integer(cycle_count)
                    .cycle()
                    .produce(run(-1)));
    VOKRA_TRY(b.rule("next n <cycle>").text("(?:the |these )?next").integer(cycle_count).cycle().produce(run(1)));

    // --- counted cycles from the start of a time -------------------------------------------------------
    VOKRA_TRY(b.rule("<ordinal> <cycle> of <time>").ordinal().cycle().text("of|in|from").time().produce(
        produce::nth_cycle_of));
    VOKRA_TRY(b.rule("the <ordinal> <cycle> of <time>")
                    .text("the")
                    .ordinal()
                    .cycle()
                    .text("of|in|from")
                    .time()
                    .produce(produce::nth_cycle_of));
    VOKRA_TRY(b.rule("the <cycle> of <time>")
                    .text("the")
                    .cycle()
                    .text("of")
                    .time()
                    .produce(produce::cycle_after_time(0)));
    VOKRA_TRY(b.rule("<ordinal> <cycle> after <time>").ordinal().cycle().text("after").time().produce(
        produce::nth_cycle_of));
    VOKRA_TRY(b.rule("the <ordinal> <cycle> after <time>")
                    .text("the")
                    .ordinal()
                    .cycle()
                    .text("after")
                    .time()
                    .produce(produce::nth_cycle_of));

    // --- ordinal quarters ------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("<ordinal> quarter").ordinal().cycle(quarter_grain).produce(produce::numbered_quarter));
    VOKRA_TRY(b.rule("the <ordinal> quarter").text("the").ordinal().cycle(quarter_grain).produce(
        produce::numbered_quarter));
    VOKRA_TRY(b.rule("<ordinal> quarter <year>").ordinal().cycle(quarter_grain).time().produce(
        produce::numbered_quarter));
    return {};
}

}  // namespace grammar::en
