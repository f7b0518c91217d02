// French days: this, next and last, the n-th and last of a time, years,
// days of the month and bare numbers as latent hours.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/fr/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::fr {

GrammarResult<void> build_rules_fr_days(RuleSetBuilder& b) {
    const auto weekday = pred::form_is(FormKind::DayOfWeek);
    const auto month = pred::form_is(FormKind::Month);

    // --- this, next and last --------------------------------------------------------------------------
    VOKRA_TRY(b.rule("ce <day-of-week>").text("ce").time(weekday).produce(produce::nth_occurrence(0, true)));
    // A bare number is no hour to count from ("ce trois" holds no three o'clock).
    VOKRA_TRY(b.rule("ce <time>").text("ce").time(pred::is_not_bare_number).produce(produce::this_occurrence(false)));
    VOKRA_TRY(b.rule("<day-of-week> prochain").time(weekday).text("prochain").produce(
        produce::nth_occurrence(0, true)));
    // The next one that has not begun: "mars prochain" said in December is
    // the coming March, not the one a year later. A weekday is the rule
    // above's, which reads it the same.
    VOKRA_TRY(b.rule("<named-month> prochain")
                  .time(pred::form_is_not(FormKind::DayOfWeek))
                  .text("prochain")
                  .produce(produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("<named-month|named-day> suivant|d'après")
                  .time()
                  .text("suivante?s?|d'apr[eéè]s(?![ \\-]?midi)")
                  .produce(produce::nth_occurrence(1, false)));
    VOKRA_TRY(b.rule("<named-month|named-day> dernier|passé")
                  .time()
                  .text("derni[eéè]re?|pass[ée]e?")
                  .produce(produce::nth_occurrence(-1, false)));
    VOKRA_TRY(b.rule("<named-day> en huit").time(weekday).text("en (?:huit|8)").produce(
        produce::nth_occurrence(1, false)));
    VOKRA_TRY(b.rule("<named-day> en quinze").time(weekday).text("en (quinze|15)").produce(
        produce::nth_occurrence(2, false)));

    // --- the last and the n-th of a time ------------------------------------------------------------------
    VOKRA_TRY(b.rule("dernier <day-of-week> de <time> (latent)")
                  .text("derni[eéè]re?")
                  .time(weekday)
                  .text("d['e]")
                  .time()
                  .produce(produce::last_of));
    VOKRA_TRY(b.rule("dernier <day-of-week> de <time> (latent)")
                  .text("derni[eéè]re?")
                  .cycle()
                  .text("d['e]")
                  .time()
                  .produce(produce::last_of));
    VOKRA_TRY(b.rule("<ordinal> <time> de <time>").ordinal().time().text("d[e']").time().produce(produce::nth_of));
    // "du mois de" comes first: after "d['eu]" had taken "du", the month
    // could never follow.
    VOKRA_TRY(b.rule("<ordinal> week-end de <time>")
                  .ordinal()
                  .text(R"(week(?:\s|-)?end (?:du mois d[e']|d['eu]|en))")
                  .time(month)
                  .produce(produce::nth_week_end_of));
    VOKRA_TRY(b.rule("dernier week-end de <time>")
                  .text(R"((?:le )?dernier week(?:\s|-)?end (?:du mois d[e']|d['eu]|en))")
                  .time(month)
                  .produce(produce::last_week_end_of));

    // --- years, days of the month, latent hours ----------------------------------------------------------
    VOKRA_TRY(b.rule("year").integer(pred::integer_between(1000, 2100)).produce(produce::year));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(-1000, 999)).produce(produce::latent_year));
    // "de l'année" whole: a match ending inside the word would be no word.
    VOKRA_TRY(b.rule("en <year>")
                  .text("(?:en(?: l'an)?|de l'ann[eé]e)")
                  .time(pred::is_not_latent, pred::form_is(FormKind::Year))
                  .produce(produce::same_time));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(2101, 3000)).produce(produce::latent_year));
    VOKRA_TRY(b.rule("day of month (premier)").text(R"(premier|prem\.?|1er|1 er)").produce(produce::day_of_month));
    const auto day_number = pred::integer_between(1, 31);
    VOKRA_TRY(b.rule("le <day-of-month> (non ordinal)").text("le").integer(day_number).produce(produce::day_of_month));
    VOKRA_TRY(b.rule("le <day-of-month> à <datetime>")
                  .text("le")
                  .integer(day_number)
                  .text("[aà]")
                  .time()
                  .produce(produce::day_of_month_at));
    VOKRA_TRY(b.rule("<day-of-month> <named-month>").integer(day_number).time(month).produce(produce::month_and_day));
    // The weekday tells which month the day is in: "mardi 3" is this
    // month's 3rd when it is a Tuesday, else the next month's that is.
    VOKRA_TRY(b.rule("<day-of-week> <day-of-month>").time(weekday).integer(day_number).produce(
        produce::day_of_month));
    VOKRA_TRY(b.rule("<day-of-week> <day-of-month> à <time-of-day>)")
                  .time(weekday)
                  .integer(day_number)
                  .time(pred::form_is(FormKind::TimeOfDay))
                  .produce(produce::day_of_month_at));
    // A bare hour below 12 may be meant on either half of the day. The hours
    // are counted in the feminine ("une heure"): "un" counts something else
    // ("il a parlé à un").
    static constexpr std::string_view kNotHours[] = {"un"};
    VOKRA_TRY(b.rule("time-of-day (latent)").integer(pred::integer_between(1, 23)).produce(
        produce::latent_hour(twelve_hour_below(12), kNotHours)));
    VOKRA_TRY(b.rule("time-of-day (latent)").integer(pred::integer_between(0, 0)).produce(
        produce::latent_hour(kTwentyFourHourClock)));
    return {};
}

}  // namespace grammar::fr
