// German durations: unit nouns, counted units, a few units, quarter, half
// and three-quarter hours, decimal hours and and-a-half amounts; durations
// ahead of or before now, spans from now, durations before or after a time,
// approximate and exact durations, and sums.

#include <cstdint>
#include <limits>

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Unit = FilterMatch<UnitOfDuration>;
using Dur = FilterMatch<DurationAmount>;
using Time = FilterMatch<TimeValue>;
using Text = RegexMatch;

const auto kCount = pred::integer_between(0, std::numeric_limits<std::int64_t>::max());

bool is_hour_unit(const UnitOfDuration& u) { return u.grain == Grain::Hour; }
bool is_count(const NumberPayload& n) {
    if (const auto* i = std::get_if<IntegerValue>(&n)) return i->value >= 0;
    return std::get<FloatValue>(n).value >= 0.0;
}

Dimension duration(Grain grain, std::int64_t n) {
    DurationAmount d;
    d.period = Period(grain, n);
    return Dimension(std::move(d));
}

// The interval from the current second up to, not including, the moment the
// duration lies ahead.
GrammarResult<Dimension> span_from_now(const DurationAmount& d) {
    VOKRA_TRY_ASSIGN(const TimeValue now, cycle_nth(Grain::Second, 0));
    VOKRA_TRY_ASSIGN(const TimeValue end, in_duration(d));
    return Dimension(time_span(now, end, false));
}

auto with_precision(Precision p) {
    return [p](const Text&, const Dur& d) -> GrammarResult<Dimension> {
        DurationAmount r = *d;
        r.precision = p;
        return Dimension(std::move(r));
    };
}

struct HalfHours {
    std::string_view word;
    std::int64_t minutes;
};
// "zweieinhalb Stunden": the number word, then the minutes of that many
// hours and a half.
constexpr HalfHours kHalfHours[] = {
    {"ein", 90},    {"zwei", 150},   {"drei", 210}, {"vier", 270}, {"fünf", 330}, {"funf", 330},  {"sechs", 390},
    {"sieben", 450}, {"acht", 510},  {"neun", 570}, {"zehn", 630}, {"elf", 690},  {"zwölf", 750}, {"zwolf", 750},
};

constexpr std::string_view kFromNow = "(?:ab|von) (?:heute|jetzt|sofort)(?: an)?";

}  // namespace

GrammarResult<void> build_rules_de_duration(RuleSetBuilder& b) {
    // --- unit nouns ----------------------------------------------------------------------
    const auto unit = [](Grain g) {
        return [g](const Text&) -> GrammarResult<Dimension> { return Dimension(UnitOfDuration{g}); };
    };
    VOKRA_TRY(b.rule("second (unit-of-duration)").text(R"(sek(?:unden?|\.?)|s\.|sec)").produce(unit(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text(R"(min(?:uten?|\.?))").produce(unit(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text(R"(st(?:unden?|dn?\.?))").produce(unit(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("tage?n?s?").produce(unit(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("wochen?").produce(unit(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("monate?n?s?").produce(unit(Grain::Month)));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("jahre?n?s?").produce(unit(Grain::Year)));

    // --- amounts -------------------------------------------------------------------------
    VOKRA_TRY(b.rule("few unit of duration").text("wenigen?").unit_of_duration().produce(
        [](const Text&, const Unit& u) -> GrammarResult<Dimension> { return duration(u->grain, 3); }));
    const auto minutes = [](std::int64_t n) {
        return [n](const Text&) -> GrammarResult<Dimension> { return duration(Grain::Minute, n); };
    };
    VOKRA_TRY(b.rule("1/4 hour").text(R"((?:1/4\s?|(?:eine?r? )viertel)stunde)").produce(minutes(15)));
    VOKRA_TRY(b.rule("half an hour").text(R"((?:1/2\s?|(?:eine?r? )halbe?n? )stunde)").produce(minutes(30)));
    VOKRA_TRY(b.rule("3/4 hour").text(R"((?:3/4\s?|(?:eine?r? )dreiviertel)stunde)").produce(minutes(45)));
    // "2 einhalb Tage": the half counted whole in the next finer grain; half
    // a second is dropped.
    VOKRA_TRY(b.rule("<integer> and a half <unit-of-duration>")
                  .integer(kCount)
                  .text("einhalb")
                  .unit_of_duration()
                  .produce([](const Int& n, const Text&, const Unit& u) -> GrammarResult<Dimension> {
                      if (u->grain == Grain::Second) return duration(Grain::Second, n->value);
                      VOKRA_TRY_ASSIGN(DurationAmount d, duration_with_fraction(n->value, u->grain, UnitFraction::Half));
                      return Dimension(std::move(d));
                  }));
    VOKRA_TRY(b.rule("while <duration>").duration().text("lang").produce(
        [](const Dur& d, const Text&) -> GrammarResult<Dimension> { return Dimension(*d); }));
    VOKRA_TRY(b.rule("a <duration>").text("(?:in )?eine?(?:r|n)?").duration().produce(
        [](const Text&, const Dur& d) { return as_time_value(in_duration(*d)); }));
    // A whole count gives that many units. A decimal count ("1,5 Stunden",
    // the German way of writing it) keeps its whole part and counts the
    // fraction in finer grains; its digits after the comma are no count of
    // their own (the digit rule refuses them).
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>")
                  .number(is_count)
                  .unit_of_duration()
                  .produce([](const Num& n, const Unit& u) -> GrammarResult<Dimension> {
                      if (const auto* i = std::get_if<IntegerValue>(&*n)) return duration(u->grain, i->value);
                      VOKRA_TRY_ASSIGN(DurationAmount d, decimal_duration(std::get<FloatValue>(*n).value, u->grain));
                      return Dimension(std::move(d));
                  }));
    VOKRA_TRY(b.rule("number.number hours")
                  .text(R"((\d+)\.(\d+))")
                  .unit_of_duration(is_hour_unit)
                  .produce([](const Text& m, const Unit&) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const std::string_view whole, m.text(1));
                      VOKRA_TRY_ASSIGN(const std::string_view digits, m.text(2));
                      VOKRA_TRY_ASSIGN(const std::int64_t n, decimal_hours_to_minutes(whole, digits));
                      return duration(Grain::Minute, n);
                  }));
    VOKRA_TRY(b.rule("1..12 and an half hour")
                  .text("(ein|zwei|drei|vier|f[üu]nf|sechs|sieben|acht|neun|zehn|elf|zw[öo]lf)einhalb")
                  .unit_of_duration(is_hour_unit)
                  .produce([](const Text& m, const Unit&) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const std::string_view word, m.text(1));
                      for (const HalfHours& h : kHalfHours) {
                          if (h.word == word) return duration(Grain::Minute, h.minutes);
                      }
                      return std::unexpected(rule_error());
                  }));
    VOKRA_TRY(b.rule("half an hour").text("anderthalb").unit_of_duration(is_hour_unit).produce(
        [](const Text&, const Unit&) -> GrammarResult<Dimension> { return duration(Grain::Minute, 90); }));
    VOKRA_TRY(b.rule("<integer> and an half hours")
                  .integer(kCount)
                  .text("ein ?halb")
                  .unit_of_duration(is_hour_unit)
                  .produce([](const Int& n, const Text&, const Unit&) -> GrammarResult<Dimension> {
                      std::int64_t m = 0;
                      if (__builtin_mul_overflow(n->value, 60, &m) || __builtin_add_overflow(m, 30, &m)) {
                          return std::unexpected(rule_error());
                      }
                      return duration(Grain::Minute, m);
                  }));

    // --- durations from now ----------------------------------------------------------------
    const auto in = [](const Text&, const Dur& d) { return as_time_value(in_duration(*d)); };
    const auto in_then_text = [](const Dur& d, const Text&) { return as_time_value(in_duration(*d)); };
    VOKRA_TRY(b.rule("in <duration>").text("in").duration().produce(in));
    VOKRA_TRY(b.rule("in next <duration>")
                  .text(R"(in(?:\s(?:de(?:n|r|m)\s)?(?:n[äa]chste(?:n|r|m)|kommende(?:r|n|m))))")
                  .duration()
                  .produce([](const Text&, const Dur& d) { return span_from_now(*d); }));
    VOKRA_TRY(b.rule("after <duration>").text("nach").duration().produce(in));
    VOKRA_TRY(b.rule("<duration> from now").duration().text(kFromNow).produce(in_then_text));
    VOKRA_TRY(b.rule("<duration> from now").text(kFromNow).duration().produce(in));
    VOKRA_TRY(b.rule("in <duration> from now").text("in").duration().text(kFromNow).produce(
        [](const Text&, const Dur& d, const Text&) { return as_time_value(in_duration(*d)); }));
    VOKRA_TRY(b.rule("in <duration> from now").text("(?:ab|von) (?:heute|jetzt|sofort)(?: an)? in").duration().produce(in));
    VOKRA_TRY(b.rule("for <duration> from now").text("f[uü]r").duration().text(kFromNow).produce(
        [](const Text&, const Dur& d, const Text&) { return span_from_now(*d); }));
    VOKRA_TRY(b.rule("for <duration> from now")
                  .text("(?:ab|von) (?:heute|jetzt|sofort)(?: an)? f[uü]r")
                  .duration()
                  .produce([](const Text&, const Dur& d) { return span_from_now(*d); }));
    VOKRA_TRY(b.rule("<duration> ago").text("vor").duration().produce(
        [](const Text&, const Dur& d) { return as_time_value(duration_ago(*d)); }));
    VOKRA_TRY(b.rule("<duration> ago").duration().text("fr[üu]her").produce(
        [](const Dur& d, const Text&) { return as_time_value(duration_ago(*d)); }));

    // --- durations next to a time, approximate and exact durations, sums ------------------------
    VOKRA_TRY(b.rule("<duration> after <time>").duration().text("nach").time().produce(
        [](const Dur& d, const Text&, const Time& t) { return as_time_value(duration_after(*d, *t)); }));
    VOKRA_TRY(b.rule("<duration> before <time>").duration().text("vor").time().produce(
        [](const Dur& d, const Text&, const Time& t) { return as_time_value(duration_before(*d, *t)); }));
    VOKRA_TRY(b.rule("about <duration>")
                  .text("ungef[äa]hr|zirka|circa|ca.|etwa|fast")
                  .duration()
                  .produce(with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <duration>").text("genau|exakt").duration().produce(with_precision(Precision::Exact)));
    const auto sum = [](const DurationAmount& a, const DurationAmount& c) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(DurationAmount d, duration_add(a, c));
        return Dimension(std::move(d));
    };
    VOKRA_TRY(b.rule("<duration> and <duration>")
                  .duration(pred::not_suffixed)
                  .text("und")
                  .duration(pred::not_prefixed)
                  .produce([sum](const Dur& a, const Text&, const Dur& c) { return sum(*a, *c); }));
    VOKRA_TRY(b.rule("<duration> <duration>")
                  .duration(pred::not_suffixed)
                  .duration(pred::not_prefixed)
                  .produce([sum](const Dur& a, const Dur& c) { return sum(*a, *c); }));
    return {};
}

}  // namespace grammar::de
