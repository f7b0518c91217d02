// English durations: units of time, fixed durations, quantities, durations
// relative to now or to a time, sums, and approximate or exact durations.

#include "grammar/en/rules.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::en {

using namespace produce::matches;

namespace {

bool is_decimal(const NumberPayload& n) {
    const auto* f = std::get_if<FloatValue>(&n);
    return f != nullptr && !f->suffixed && f->value >= 0.0;
}
bool below_sixty(const IntegerValue& v) { return static_cast<std::uint64_t>(v.value) < 60; }

// Half or a quarter of a unit counts whole in the next finer grain; half a
// second is dropped ("2 seconds and a half" are 2 seconds).
const auto kAndAHalf = produce::unit_and_fraction(UnitFraction::Half).dropping_second_fractions();
const auto kAndAQuarter = produce::unit_and_fraction(UnitFraction::Quarter).dropping_second_fractions();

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

// Whether the words after `end` take a share of something other than a
// year: "of the cake", "of the way", not "of a year".
bool share_of_what_follows(std::string_view sentence, std::size_t end) {
    std::string_view rest = sentence.substr(std::min(end, sentence.size()));
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    if (!rest.starts_with("of ")) return false;
    rest.remove_prefix(3);
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    return !rest.starts_with("a year");
}

// Whether a word of the clock follows `end`: "a quarter past seven" and "a
// quarter to eight" say the minutes of an hour.
bool quarter_of_a_clock(std::string_view sentence, std::size_t end) {
    constexpr std::string_view kClockWords[] = {"past", "to", "after", "before", "till", "til"};
    return is_one_of(word_after(sentence, end), kClockWords);
}

}  // namespace

GrammarResult<void> build_rules_en_half_durations(RuleSetBuilder& b) {
    // "half hour", "½ hour", "half a year": half of the unit, counted whole in
    // the next finer grain.
    return b.rule("half <unit-of-duration>").text("(?:half|½)(?: an?)?").unit_of_duration().produce(
        [](const Text&, const DurUnit& u) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(DurationAmount half, decimal_duration(0.5, u->grain));
            return Dimension(std::move(half));
        });
}

GrammarResult<void> build_rules_en_duration(RuleSetBuilder& b) {
    // --- units of duration and fixed durations -----------------------------------------
    VOKRA_TRY(b.rule("second (unit-of-duration)").text("sec(?:ond)?s?").produce(produce::unit_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("min(?:ute)?s?").produce(produce::unit_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text("h(?:(?:(?:ou)?rs?)|r)?").produce(produce::unit_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("days?").produce(produce::unit_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("weeks?").produce(produce::unit_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("months?").produce(produce::unit_of(Grain::Month)));
    VOKRA_TRY(b.rule("quarter (unit-of-duration)").text("quarters?").produce(produce::unit_of(Grain::Quarter)));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("years?").produce(produce::unit_of(Grain::Year)));
    VOKRA_TRY(b.rule("quarter of an hour")
                    .text(R"(1/4\s?h(?:our)?|(?:a\s)?quarter(?: of an |-)hour)")
                    .produce(produce::fixed_duration(Grain::Minute, 15)));
    VOKRA_TRY(b.rule("half an hour")
                    .text(R"(1/2\s?h(?:our)?|half an? hour|an? half hour)")
                    .produce(produce::fixed_duration(Grain::Minute, 30)));
    VOKRA_TRY(b.rule("three-quarters of an hour")
                    .text(R"(3/4\s?h(?:our)?|three(?:\s|-)quarters of an hour)")
                    .produce(produce::fixed_duration(Grain::Minute, 45)));
    VOKRA_TRY(b.rule("fortnight").text("(?:a|one)? fortnight").produce(produce::fixed_duration(Grain::Day, 14)));

    // --- quantities -----------------------------------------------------------------------
    // Digits joined to a decimal point are no count of their own: "3.5
    // seconds" holds no 5 seconds. Four digits of an hour and its minutes
    // before "hours", written with their leading zero or after "at", are
    // the clock read on the 24-hour dial ("at 1900 hours", "0600 hours"),
    // which no rule reads: no count of hours. "some" before a unit said in
    // the singular picks one, it counts none ("some day" is someday).
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>").integer(pred::non_negative_integer).unit_of_duration().produce(
        [](const Int& n, const DurUnit& u, std::string_view sentence) -> GrammarResult<Dimension> {
            const ByteRange r = n.byte_range();
            if (joined_to_longer_number(sentence, r.start, r.end)) return std::unexpected(rule_error());
            const ByteRange unit = u.byte_range();
            if (sentence.substr(r.start, r.size()) == "some" &&
                !sentence.substr(unit.start, unit.size()).ends_with('s')) {
                return std::unexpected(rule_error());
            }
            const std::string_view digits = sentence.substr(r.start, r.size());
            const bool clock_digits = digits.size() == 4 && std::ranges::all_of(digits, [](char c) {
                return c >= '0' && c <= '9';
            }) && (digits[0] - '0') * 10 + (digits[1] - '0') < 24 && digits[2] < '6';
            static constexpr std::string_view kAt[] = {"at"};
            if (u->grain == Grain::Hour && clock_digits &&
                (digits[0] == '0' || previous_word_is(sentence, r.start, kAt))) {
                return std::unexpected(rule_error());
            }
            return produce::count_of_unit(n, u);
        }));
    VOKRA_TRY(b.rule("<integer> more <unit-of-duration>")
                    .integer(pred::non_negative_integer)
                    .text("more|less")
                    .unit_of_duration()
                    .produce(produce::count_of_unit));
    VOKRA_TRY(b.rule("number.number hours")
                    .text(R"((\d+)\.(\d+))")
                    .text("hours?")
                    .produce(produce::decimal_hours));
    VOKRA_TRY(b.rule("<decimal> <unit-of-duration>")
                    .number(is_decimal)
                    .unit_of_duration()
                    .produce([](const Num& n, const DurUnit& u) -> GrammarResult<Dimension> {
                        return decimal_count(std::get<FloatValue>(*n).value, u->grain);
                    }));
    VOKRA_TRY(b.rule("<integer> and a half hours")
                    .integer(pred::non_negative_integer)
                    .text("and (?:an? )?half hours?")
                    .produce(produce::hours_and_a_half));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                    .integer(pred::non_negative_integer)
                    .unit_of_duration()
                    .text("and (?:an? )?half")
                    .produce(kAndAHalf));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a quarter")
                    .integer(pred::non_negative_integer)
                    .unit_of_duration()
                    .text("and (?:a? )?quarter")
                    .produce(kAndAQuarter));
    VOKRA_TRY(b.rule("<integer> and a half <unit-of-duration>")
                    .integer(pred::non_negative_integer)
                    .text("and (?:an? )?half")
                    .unit_of_duration()
                    .produce(kAndAHalf));
    VOKRA_TRY(b.rule("<integer> and a quarter <unit-of-duration>")
                    .integer(pred::non_negative_integer)
                    .text("and (?:a? )?quarter")
                    .unit_of_duration()
                    .produce(kAndAQuarter));
    // The minutes after the hours go unnamed, joined or not: "1 hour 20",
    // "2 hours and 15".
    VOKRA_TRY(b.rule("<number> h <number>")
                    .integer(pred::non_negative_integer)
                    .text("h(?:ours?)?(?: and)?")
                    .integer(below_sixty)
                    .produce(produce::hours_and_minutes));
    // So the seconds after the minutes: "1 minute 30", "two minutes and
    // thirty".
    VOKRA_TRY(b.rule("<number> min <number>")
                    .integer(pred::non_negative_integer)
                    .text("min(?:ute)?s?(?: and)?")
                    .integer(below_sixty)
                    .produce([](const Int& m, const Text&, const Int& s) -> GrammarResult<Dimension> {
                        DurationAmount d;
                        VOKRA_TRY_ASSIGN(d.period, period_add(Period(Grain::Minute, m->value), Period(Grain::Second, s->value)));
                        return Dimension(std::move(d));
                    }));
    VOKRA_TRY(b.rule("an hour <number>")
                    .text("an? hour(?: and)?")
                    .integer(below_sixty)
                    .produce([](const Text&, const Int& minutes) -> GrammarResult<Dimension> {
                        DurationAmount d;
                        VOKRA_TRY_ASSIGN(d.period, period_add(Period(Grain::Hour, 1), Period(Grain::Minute, minutes->value)));
                        return Dimension(std::move(d));
                    }));
    VOKRA_TRY(b.rule("a <unit-of-duration> and a half")
                    .text("an?")
                    .unit_of_duration()
                    .text("and (?:an? )?half")
                    .produce([](const Text&, const DurUnit& u, const Text&) { return kAndAHalf.of(1, u->grain); }));
    // "a second" is a moment ("wait a second", "in a second"), not a duration;
    // "a quarter of the cake" is a share of what follows, no quarter of a year
    // ("a quarter of a year" is one), nor is "a quarter past seven", a clock
    // time.
    VOKRA_TRY(b.rule("a <unit-of-duration>").text("an?").unit_of_duration().produce(
        [](const Text&, const DurUnit& u, std::string_view sentence) -> GrammarResult<Dimension> {
            if (u->grain == Grain::Second) return std::unexpected(rule_error());
            if (u->grain == Grain::Quarter && (share_of_what_follows(sentence, u.byte_range().end) ||
                                               quarter_of_a_clock(sentence, u.byte_range().end))) {
                return std::unexpected(rule_error());
            }
            DurationAmount d;
            d.period = Period(u->grain, 1);
            return Dimension(std::move(d));
        }));

    // --- durations relative to now or to a time, sums -----------------------------------------
    VOKRA_TRY(b.rule("in <duration>").text("in").duration().produce(produce::from_now));
    VOKRA_TRY(b.rule("in <duration>").text("in").duration().text("(?:' )? times?").produce(produce::from_now));
    VOKRA_TRY(b.rule("for <duration>").text("for").duration().produce(produce::introduced));
    VOKRA_TRY(b.rule("during <duration>").text("during").duration().produce(produce::introduced));
    VOKRA_TRY(b.rule("after <duration>").text("after").duration().produce(
        [](const Text&, const Dur& d) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(TimeValue t, in_duration(*d));
            t.direction = BoundedDirection{Bound::Start, Direction::After};
            return Dimension(std::move(t));
        }));
    VOKRA_TRY(produce::add_duration_sums(b, "<duration> and <duration>", "and"));
    VOKRA_TRY(b.rule("<duration> from now").duration().text("from (?:today|now)").produce(produce::from_now));
    VOKRA_TRY(b.rule("for <duration> from now")
                    .text("for")
                    .duration()
                    .text("from (?:today|now)")
                    .produce(produce::span_from_now));
    // After "the last" or "the next" a duration is a span up to now ("for the
    // past 5 weeks and 4 days ago" is a span, then a day): not counted back.
    VOKRA_TRY(b.rule("<duration> ago").duration().text("ago").produce(
        [](const Dur& d, const Text& w, std::string_view sentence) -> GrammarResult<Dimension> {
            static constexpr std::string_view kSpanWords[] = {"last", "past", "next"};
            if (previous_word_is(sentence, d.byte_range().start, kSpanWords)) return std::unexpected(rule_error());
            return produce::ago(d, w);
        }));
    VOKRA_TRY(b.rule("<duration> hence").duration().text("hence").produce(produce::from_now));
    VOKRA_TRY(b.rule("<duration> after <time>").duration().text("after").time().produce(produce::after_time));
    VOKRA_TRY(b.rule("<duration> before <time>").duration().text("before").time().produce(produce::before_time));

    // --- approximate and exact durations ---------------------------------------------------------
    VOKRA_TRY(b.rule("about <duration>")
                    .text("(?:about|around|approximately|roughly)")
                    .duration()
                    .produce(produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("<duration> approximately")
                    .duration()
                    .text("(?:about|around|approximately|roughly)")
                    .produce(produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <duration>").text("exactly|precisely").duration().produce(produce::with_precision(Precision::Exact)));
    VOKRA_TRY(b.rule("<duration> exactly").duration().text("exactly|precisely").produce(produce::with_precision(Precision::Exact)));
    return {};
}

}  // namespace grammar::en
