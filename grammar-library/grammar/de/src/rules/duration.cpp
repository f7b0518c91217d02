// German durations: unit nouns, counted units, a few units, quarter, half
// and three-quarter hours, decimal hours and and-a-half amounts; durations
// ahead of or before now, spans from now, durations before or after a time,
// approximate and exact durations, and sums.

#include <cstdint>

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

using namespace produce::matches;

namespace {

bool is_hour_unit(const UnitOfDuration& u) { return u.grain == Grain::Hour; }

Dimension duration(Grain grain, std::int64_t n) {
    DurationAmount d;
    d.period = Period(grain, n);
    return Dimension(std::move(d));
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
    VOKRA_TRY(b.rule("second (unit-of-duration)").text(R"(sek(?:unden?|\.?)|s\.|sec)").produce(produce::unit_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text(R"(min(?:uten?|\.?))").produce(produce::unit_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text(R"(st(?:unden?|dn?\.?))").produce(produce::unit_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("tage?n?s?").produce(produce::unit_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("wochen?").produce(produce::unit_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("monate?n?s?").produce(produce::unit_of(Grain::Month)));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("jahre?n?s?").produce(produce::unit_of(Grain::Year)));

    // --- amounts -------------------------------------------------------------------------
    VOKRA_TRY(b.rule("few unit of duration").text("wenigen?").unit_of_duration().produce(
        [](const Text&, const DurUnit& u) -> GrammarResult<Dimension> { return duration(u->grain, 3); }));
    VOKRA_TRY(b.rule("1/4 hour").text(R"((?:1/4\s?|(?:eine?r? )viertel)stunde)").produce(produce::fixed_minutes(15)));
    VOKRA_TRY(b.rule("half an hour").text(R"((?:1/2\s?|(?:eine?r? )halbe?n? )stunde)").produce(produce::fixed_minutes(30)));
    VOKRA_TRY(b.rule("3/4 hour").text(R"((?:3/4\s?|(?:eine?r? )dreiviertel)stunde)").produce(produce::fixed_minutes(45)));
    // "2 einhalb Tage": the half counted whole in the next finer grain; half
    // a second is dropped.
    VOKRA_TRY(b.rule("<integer> and a half <unit-of-duration>")
                  .integer(pred::non_negative_integer)
                  .text("einhalb")
                  .unit_of_duration()
                  .produce(produce::unit_and_fraction(UnitFraction::Half).dropping_second_fractions()));
    VOKRA_TRY(b.rule("while <duration>").duration().text("lang").produce(
        [](const Dur& d, const Text&) -> GrammarResult<Dimension> { return Dimension(*d); }));
    // The article counts a unit said without a count ("eine Stunde", "in
    // einer Woche"); before a length counted in digits it is the article of
    // what that length describes ("ein 5 Minuten langes Video").
    VOKRA_TRY(b.rule("a <duration>")
                  .text("(?:in )?eine?(?:r|n)?")
                  .duration()
                  .produce([](const Text& article, const Dur& d) -> GrammarResult<Dimension> {
                      const std::string_view s = article.sentence;
                      const std::uint32_t at = d.byte_range().start;
                      if (at < s.size() && s[at] >= '0' && s[at] <= '9') return std::unexpected(rule_error());
                      return produce::from_now(article, d);
                  }));
    // A whole count gives that many units. A decimal count ("1,5 Stunden",
    // the German way of writing it) keeps its whole part and counts the
    // fraction in finer grains; its digits after the comma are no count of
    // their own (the digit rule refuses them).
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>")
                  .number(pred::not_negative)
                  .unit_of_duration()
                  .produce(produce::count_of_unit));
    VOKRA_TRY(b.rule("number.number hours")
                  .text(R"((\d+)\.(\d+))")
                  .unit_of_duration(is_hour_unit)
                  .produce(produce::decimal_hours));
    VOKRA_TRY(b.rule("1..12 and an half hour")
                  .text("(ein|zwei|drei|vier|f[üu]nf|sechs|sieben|acht|neun|zehn|elf|zw[öo]lf)einhalb")
                  .unit_of_duration(is_hour_unit)
                  .produce([](const Text& m, const DurUnit&) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const std::string_view word, m.text(1));
                      for (const HalfHours& h : kHalfHours) {
                          if (h.word == word) return duration(Grain::Minute, h.minutes);
                      }
                      return std::unexpected(rule_error());
                  }));
    VOKRA_TRY(b.rule("half an hour").text("anderthalb").unit_of_duration(is_hour_unit).produce(
        [](const Text&, const DurUnit&) -> GrammarResult<Dimension> { return duration(Grain::Minute, 90); }));
    VOKRA_TRY(b.rule("<integer> and an half hours")
                  .integer(pred::non_negative_integer)
                  .text("ein ?halb")
                  .unit_of_duration(is_hour_unit)
                  .produce(produce::hours_and_a_half));

    // --- durations from now ----------------------------------------------------------------
    VOKRA_TRY(b.rule("in <duration>").text("in").duration().produce(produce::from_now));
    VOKRA_TRY(b.rule("in next <duration>")
                  .text(R"(in(?:\s(?:de(?:n|r|m)\s)?(?:n[äa]chste(?:n|r|m)|kommende(?:r|n|m))))")
                  .duration()
                  .produce(produce::span_from_now));
    VOKRA_TRY(b.rule("after <duration>").text("nach").duration().produce(produce::from_now));
    VOKRA_TRY(b.rule("<duration> from now").duration().text(kFromNow).produce(produce::from_now));
    VOKRA_TRY(b.rule("<duration> from now").text(kFromNow).duration().produce(produce::from_now));
    VOKRA_TRY(b.rule("in <duration> from now").text("in").duration().text(kFromNow).produce(produce::from_now));
    VOKRA_TRY(b.rule("in <duration> from now").text("(?:ab|von) (?:heute|jetzt|sofort)(?: an)? in").duration().produce(produce::from_now));
    VOKRA_TRY(b.rule("for <duration> from now").text("f[uü]r").duration().text(kFromNow).produce(produce::span_from_now));
    VOKRA_TRY(b.rule("for <duration> from now")
                  .text("(?:ab|von) (?:heute|jetzt|sofort)(?: an)? f[uü]r")
                  .duration()
                  .produce(produce::span_from_now));
    VOKRA_TRY(b.rule("<duration> ago").text("vor").duration().produce(produce::ago));
    VOKRA_TRY(b.rule("<duration> ago").duration().text("fr[üu]her").produce(produce::ago));

    // --- durations next to a time, approximate and exact durations, sums ------------------------
    // "nach" is a word of its own: "3 Tage nachmittags" is no 3 days after lunch.
    VOKRA_TRY(b.rule("<duration> after <time>").duration().text_not_followed_by("nach", R"(\p{L})").time().produce(
        produce::after_time));
    VOKRA_TRY(b.rule("<duration> before <time>").duration().text("vor").time().produce(produce::before_time));
    VOKRA_TRY(b.rule("about <duration>")
                  .text("ungef[äa]hr|zirka|circa|ca.|etwa|fast")
                  .duration()
                  .produce(produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <duration>").text("genau|exakt").duration().produce(produce::with_precision(Precision::Exact)));
    VOKRA_TRY(produce::add_duration_sums(b, "<duration> and <duration>", "und"));
    return {};
}

}  // namespace grammar::de
