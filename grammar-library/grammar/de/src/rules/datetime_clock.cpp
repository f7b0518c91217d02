// German clock times: latent hours, "uhr", times in digits, noon and
// midnight, minutes before and after an hour, the quarters before an hour
// ("viertel drei", "halb drei", "dreiviertel drei") and dates in digits.

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

using namespace produce::matches;

namespace {

// "0" and "24" as a bare number: midnight, if something confirms it; 24
// is the midnight that ends a day ("heute um 24 Uhr" is tonight).
GrammarResult<Dimension> latent_midnight(const Int& n) {
    VOKRA_TRY_ASSIGN(const TimeValue v, make_hour(n->value == 24 ? 24 : 0, false));
    return Dimension(latent(v));
}

}  // namespace

GrammarResult<void> build_rules_de_clock(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);

    // --- latent hours and "uhr" ------------------------------------------------------------------------
    // A bare hour below 12 may be meant on either half of the day. The hour
    // one is "eins" or "ein" ("um ein Uhr"): the other forms of the article
    // count something else ("eines Nachts" is one night, no one o'clock).
    static constexpr std::string_view kNotHours[] = {"eine", "einem", "einen", "einer", "eines"};
    VOKRA_TRY(b.rule("time-of-day (latent)").integer(pred::integer_between(1, 23)).produce(
        produce::latent_hour(twelve_hour_below(12), kNotHours)));
    VOKRA_TRY(b.rule("midnight (latent)").integer(pred::integer_between(24, 24)).produce(latent_midnight));
    VOKRA_TRY(b.rule("midnight (latent)").integer(pred::integer_between(0, 0)).produce(latent_midnight));
    VOKRA_TRY(b.rule("<time-of-day> o'clock").time(time_of_day).text("uhr|h|u").produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("hh:mm")
                    .text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d)(?:(?i)uhr|h)?)")
                    .produce(produce::hour_minute(kTwentyFourHourClock)));
    // Seconds only with colons: "12.03.20" is a date.
    VOKRA_TRY(b.rule("hh:mm:ss")
                    .text(R"(((?:[01]?\d)|(?:2[0-3])):([0-5]\d):([0-5]\d))")
                    .produce(produce::hour_minute_second(kTwentyFourHourClock)));
    // Undotted, "am" is "an dem" before the day or part of the day it names
    // ("um 8 Uhr am Abend", "von 10 bis 11 Uhr am Mittwoch"): only a.m.
    // written with a dot is the morning half.
    VOKRA_TRY(b.rule("<time-of-day> am|pm").time(time_of_day).text(R"(([ap])(?:\.m\.?|m\.))").produce(
        produce::in_half_of_day("a")));
    VOKRA_TRY(b.rule("<time-of-day> pm").time(time_of_day).text("(p)m").produce(produce::in_half_of_day("a")));
    VOKRA_TRY(b.rule("noon").text("(?:am )?mittag|zw[öo]lf(?: uhr)?").produce(produce::fixed_hour(12)));
    VOKRA_TRY(b.rule("midnight|end of day").text("mitternacht|tagesende|ende (?:des)? tag(?:es)?").produce(
        produce::midnight_or_end_of_day("mitternacht")));

    // --- minutes before and after an hour --------------------------------------------------------------------
    // The minutes keep the hour's clock: "zehn nach drei" is 3:10 on either
    // half of the day, "zehn nach 15" only in the afternoon.
    VOKRA_TRY(b.rule("quarter (relative minutes)").text("vie?rtel").produce(produce::relative_minutes(15)));
    VOKRA_TRY(b.rule("half (relative minutes)").text("halbe?").produce(produce::relative_minutes(30)));
    VOKRA_TRY(b.rule("number (as relative minutes for minute=1)").text("eins|1").produce(produce::relative_minutes(1)));
    VOKRA_TRY(b.rule("number (as relative minutes for minute>1)").integer(pred::integer_between(2, 59)).produce(
        produce::minutes_count));
    VOKRA_TRY(b.rule("number <minutes> (as relative minutes)")
                    .integer(pred::integer_between(1, 59))
                    .text("minuten?")
                    .produce(produce::minutes_count));
    VOKRA_TRY(b.rule("<hour-of-day> <integer> (as relative minutes)")
                    .time(pred::is_hour, pred::is_not_latent)
                    .text(R"(\s|und)")
                    .relative_minute()
                    .produce(produce::hour_plus_minutes.on_hour_clock()));
    VOKRA_TRY(b.rule("relative minutes to|till|before <integer> (hour-of-day)")
                    .relative_minute()
                    .text("vor")
                    .time(pred::is_hour)
                    .produce(produce::hour_minus_minutes.on_hour_clock()));
    VOKRA_TRY(b.rule("relative minutes after|past <integer> (hour-of-day)")
                    .relative_minute()
                    .text("nach")
                    .time(pred::is_hour)
                    .produce(produce::hour_plus_minutes.on_hour_clock()));
    VOKRA_TRY(b.rule("viertel <integer> (german style hour-of-day)").text("vie?rtel").time(pred::is_hour).produce(
        produce::hour_and_fixed_minutes(-45).on_hour_clock()));
    VOKRA_TRY(b.rule("half <integer> (german style hour-of-day)").text("halbe?").time(pred::is_hour).produce(
        produce::hour_and_fixed_minutes(-30).on_hour_clock()));
    VOKRA_TRY(b.rule("dreiviertel <integer> (german style hour-of-day)")
                    .text("dreivie?rtel")
                    .time(pred::is_hour)
                    .produce(produce::hour_and_fixed_minutes(-15).on_hour_clock()));

    // --- dates in digits -------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("yyyy-mm-dd - ISO")
                    .text(R"((\d{4})[-/](0?[1-9]|1[0-2])[-/](3[01]|[12]\d|0?[1-9]))")
                    .produce(produce::numeric_date(1, 2, 3)));
    VOKRA_TRY(b.rule("dd/mm/yy or dd/mm/yyyy")
                    .text(R"((0?[1-9]|[12]\d|3[01])[-\./](0?[1-9]|1[0-2])[-\./](\d{2,4}))")
                    .produce(produce::numeric_date(3, 2, 1)));
    VOKRA_TRY(b.rule("dd/mm").text(R"((0?[1-9]|[12]\d|3[01])[\./](1[0-2]|0?[1-9])\.?)").produce(
        produce::numeric_month_day(2, 1)));
    return {};
}

}  // namespace grammar::de
