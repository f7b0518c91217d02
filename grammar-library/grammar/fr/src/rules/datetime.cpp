// French dates and times: intersections and the words that introduce a
// time, named days and months, holidays and the days around today; the
// families of datetime_*.cpp follow. The registration order fixes the symbol
// numbers the ranking model refers to.

#include <cstdint>
#include <optional>
#include <string_view>

#include "clock.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/fr/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::fr {

namespace {

using namespace produce::matches;

// The words after "mois" that say which month it is.
constexpr std::string_view kWhichMonth[] = {"prochain", "dernier", "suivant", "passé", "passe", "d'après", "d'apres"};

constexpr std::string_view kDays[] = {
    R"(lun\.?(?:di)?)", R"(mar\.?(?:di)?)", R"(mer\.?(?:credi)?)",  R"(jeu\.?(?:di)?)",
    R"(ven\.?(?:dredi)?)", R"(sam\.?(?:edi)?)", R"(dim\.?(?:anche)?)",
};
// Short names of days that are also common words: "on va à la mer", "un jeu
// de société" hold no day. With a date or a clock time the name holds
// ("mer 12", "jeu à 9h").
constexpr std::string_view kCommonWords[] = {"mer", "jeu"};
constexpr std::string_view kMonths[] = {
    R"(janvier|janv\.?)",     R"(fevrier|février|f[eé]vr?\.?)", R"(mars|mar\.?)",     R"(avril|avr\.?)",
    "mai",                    R"(juin|jun\.?)",                R"(juillet|juil?\.)", R"(aout|août|aou\.?)",
    R"(septembre|sept\.|sep\.?)", R"(octobre|oct\.?)",            R"(novembre|nov\.?)", R"(décembre|decembre|déc\.?|dec\.?)",
};

// Pentecost Sunday, or Whit Monday when group 1 holds the word for Monday.
struct Pentecost {
    GrammarResult<Dimension> operator()(const Text& m) const {
        return produce::holiday(days_from_easter(m.has(1) ? 50 : 49))(m);
    }
};

// Days from 1 January 1970 to a date of the Gregorian calendar.
std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t year_of_era = y - era * 400;
    const std::int64_t day_of_year = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

// Mother's Day in France: the last Sunday of May, or the first Sunday of
// June when that Sunday is Pentecost.
std::optional<grammar::MonthAndDay> mothers_day(std::int64_t year) {
    const std::int64_t may_31 = days_from_civil(year, 5, 31);
    // 1 January 1970 was a Thursday; weekdays count from Monday, 0.
    const std::int64_t weekday = ((may_31 + 3) % 7 + 7) % 7;
    std::int64_t sunday = may_31 - (weekday + 1) % 7;
    const grammar::MonthAndDay easter = easter_date(year);
    if (sunday == days_from_civil(year, easter.month, easter.day) + 49) sunday += 7;
    if (sunday > may_31) return grammar::MonthAndDay{6, static_cast<int>(sunday - may_31)};
    return grammar::MonthAndDay{5, static_cast<int>(31 - (may_31 - sunday))};
}

// Christmas Eve in the evening: 24 December 18:00 up to midnight.
struct ChristmasEveEvening {
    GrammarResult<Dimension> operator()(const Text&) const {
        VOKRA_TRY_ASSIGN(const TimeValue eve, make_month_day(12, 24));
        VOKRA_TRY_ASSIGN(const TimeValue six_pm, make_hour(18, false));
        VOKRA_TRY_ASSIGN(const TimeValue christmas, make_month_day(12, 25));
        VOKRA_TRY_ASSIGN(const TimeValue midnight, make_hour(0, false));
        const TimeValue evening =
            time_span(time_intersect(eve, six_pm), time_intersect(christmas, midnight), false);
        return Dimension(with_form(evening, Form{forms::Celebration{}}));
    }
};

// "il est", "c'est" and their tenses before a clock time make it one.
// "c'est" before a bare number says no more than the number ("c'est 8
// euros"): the hour needs its minutes or its word after "c'est".
struct SaidClockTime {
    GrammarResult<Dimension> operator()(const Text& w, const Time& t) const {
        const bool it_is = w.whole().starts_with("il") || w.whole().starts_with("Il") ||
                           w.whole().starts_with("IL");
        if (!it_is && t->latent && pred::is_hour(*t)) return std::unexpected(rule_error());
        return produce::time_not_latent(w, t);
    }
};

// A bare hour and its minutes ("8 et quart", "8 moins le quart"): a time
// only once a word confirms it ("il est 8 et quart"), latent until then.
struct LatentHourAndMinutes {
    bool minus;
    GrammarResult<Dimension> operator()(const Time& h, const Text& w, const Rel& m) const {
        VOKRA_TRY_ASSIGN(const Dimension d, minus ? produce::hour_minus_minutes.on_hour_clock()(h, w, m)
                                                  : produce::hour_plus_minutes.on_hour_clock()(h, w, m));
        const auto* t = d.get_if<TimeValue>();
        if (t == nullptr) return std::unexpected(rule_error());
        return Dimension(latent(*t));
    }
};

}  // namespace

GrammarResult<void> build_rules_fr_named_days(RuleSetBuilder& b) {
    // --- intersections and introducing words ------------------------------------------------
    VOKRA_TRY(b.rule("intersect")
                  .time(pred::is_not_latent)
                  .time(pred::is_not_latent)
                  .produce(intersect_in_part_of_day));
    VOKRA_TRY(b.rule("intersect by 'de' or ','")
                  .time(pred::is_not_latent)
                  .text("de|,")
                  .time(pred::is_not_latent)
                  .produce(intersect_in_part_of_day));
    VOKRA_TRY(b.rule("intersect by 'mais/par exemple/plutôt'")
                  .time(pred::is_not_latent)
                  .text("mais|par exemple|plutôt|plutot")
                  .time(pred::is_not_latent)
                  .produce(intersect_in_part_of_day));
    VOKRA_TRY(b.rule("en <named-month>")
                  .text("en|au mois d[e']|du mois d[e']")
                  .time(pred::form_is(FormKind::Month))
                  .produce(produce::same_time));
    VOKRA_TRY(b.rule("pour <time>")
                  .text("pour")
                  .time(pred::is_not_latent, pred::form_is_not(FormKind::TimeOfDay))
                  .produce(produce::same_time));

    // --- named days and months ------------------------------------------------------------------
    VOKRA_TRY(produce::add_named_days(b, kDays, kCommonWords));
    VOKRA_TRY(produce::add_named_months(b, kMonths));

    // --- holidays -------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("noel").text("(?:jour de )?no[eë]l").produce(produce::holiday(fixed_date(12, 25))));
    VOKRA_TRY(b.rule("soir de noël").text("(soir(?:ée)?|veille) de no[eë]l").produce(ChristmasEveEvening{}));
    VOKRA_TRY(b.rule("jour de l'an").text("(?:le )?(?:jour de l'|nouvel )an").produce(
        produce::holiday(fixed_date(1, 1))));
    VOKRA_TRY(b.rule("toussaint")
                  .text("(?:(?:la |la journée de la |jour de la )?toussaint|jour des morts)")
                  .produce(produce::holiday(fixed_date(11, 1))));
    VOKRA_TRY(b.rule("Armistice").text("(?:pour )?l'armistice").produce(produce::holiday(fixed_date(11, 11))));
    VOKRA_TRY(b.rule("Saint Etienne (Alsace)")
                  .text("(?:(?:le jour|la f[eê]te) de )?la (?:saint|st) [eé]tienne")
                  .produce(produce::holiday(fixed_date(12, 26))));
    VOKRA_TRY(b.rule("jeudi saint").text("(?:le )?jeudi saint").produce(produce::holiday(days_from_easter(-3))));
    VOKRA_TRY(b.rule("vendredi saint").text("(?:le )?vendredi saint").produce(produce::holiday(days_from_easter(-2))));
    VOKRA_TRY(b.rule("samedi saint").text("(?:le )?samedi saint").produce(produce::holiday(days_from_easter(-1))));
    VOKRA_TRY(b.rule("pâques")
                  .text("(?:la f[eê]te de |le jour de |le dimanche de )?p[âa]ques")
                  .produce(produce::holiday(days_from_easter(0))));
    VOKRA_TRY(b.rule("le lundi de pâques").text("le lundi de p[âa]ques").produce(
        produce::holiday(days_from_easter(1))));
    VOKRA_TRY(b.rule("ascension")
                  .text("(?:la f[eê]te de l'|le jeudi de l'|l'|le jour de l')ascension")
                  .produce(produce::holiday(days_from_easter(39))));
    // Whit Monday, "(le) lundi de (la) Pentecôte", is the day after Pentecost.
    VOKRA_TRY(b.rule("pencôte")
                  .text("(?:la f[eê]te de (?:la )?|la |(?:le )?(lundi) de (?:la )?)?pentec[oô]te")
                  .produce(Pentecost{}));
    VOKRA_TRY(b.rule("1er mai").text("(?:la )?f(e|ê)te du travail").produce(produce::holiday(fixed_date(5, 1))));
    VOKRA_TRY(b.rule("fêtes des pères").text("(?:la )?f[eê]te des p[eè]res").produce(
        produce::holiday(nth_weekday_of_month(kSunday, 2, 6))));
    VOKRA_TRY(b.rule("fêtes des mères").text("(?:la )?f[eê]te des m[eè]res").produce(
        produce::holiday(date_by_year(mothers_day))));
    VOKRA_TRY(b.rule("fête nationale")
                  .text("(?:la )?f[eê]te (?:nationale|du (?:14|quatorze) juillet)")
                  .produce(produce::holiday(fixed_date(7, 14))));
    VOKRA_TRY(b.rule("assomption").text("(?:la f[eê]te de |le jour de )?l'assomption").produce(
        produce::holiday(fixed_date(8, 15))));

    // --- now and the days around it ---------------------------------------------------------------------
    VOKRA_TRY(b.rule("maintenant").text("maintenant|(?:tout de suite)").produce(
        produce::relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("aujourd'hui")
                  .text("(?:aujourd'? ?hui)|(?:ce jour)|(?:dans la journ[ée]e?)|(?:en ce moment)")
                  .produce(produce::relative_cycle(Grain::Day, 0)));
    VOKRA_TRY(b.rule("demain").text("(?:demain)|(?:le )?lendemain").produce(produce::relative_cycle(Grain::Day, 1)));
    VOKRA_TRY(b.rule("hier").text("hier|la veille").produce(produce::relative_cycle(Grain::Day, -1)));
    // The end of this month, unless a word after "mois" says which month
    // ("la fin du mois prochain" is the end of next month, which no rule
    // reads).
    VOKRA_TRY(b.rule("fin du mois").text("(?:(?:[aà] )?la )?fin (?:du|de) mois").produce(
        produce::end_of(Grain::Month, kWhichMonth)));
    VOKRA_TRY(b.rule("après-demain").text("apr(?:e|è)s[- ]?demain").produce(produce::relative_cycle(Grain::Day, 2)));
    VOKRA_TRY(b.rule("avant-hier").text("avant[- ]?hier").produce(produce::relative_cycle(Grain::Day, -2)));
    return {};
}

// Times as they are said around the clock and the day, registered after
// every other family so that no earlier symbol moves.
GrammarResult<void> build_rules_fr_said_times(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    VOKRA_TRY(b.rule("<hour> et|moins <relative minutes> (latent)")
                  .time(pred::is_latent, pred::is_hour)
                  .text("et|pass[ée]e?s? de")
                  .relative_minute()
                  .produce(LatentHourAndMinutes{false}));
    VOKRA_TRY(b.rule("<hour> et|moins <relative minutes> (latent)")
                  .time(pred::is_latent, pred::is_hour)
                  .text("moins(?: le)?")
                  .relative_minute()
                  .produce(LatentHourAndMinutes{true}));
    VOKRA_TRY(b.rule("il est <time-of-day>")
                  .text("il (?:est|était|etait|sera)(?: presque| bientôt| déjà| exactement)?|c'est|c'était|c'etait|"
                        "ce sera")
                  .time(time_of_day)
                  .produce(SaidClockTime{}));
    // "pm" or "am" after a time, as written in messages: the half of the
    // day it names, whatever clock the digits were read on.
    VOKRA_TRY(b.rule("<time-of-day> am|pm")
                  .time(time_of_day)
                  .text(R"(([ap])\.? ?m\.?)")
                  .produce(produce::in_written_half_of_day));
    // The beginning, middle or end of a day ("fin de demain") are the hours
    // of "début", "milieu" and "fin de journée" on that day.
    VOKRA_TRY(b.rule("début de <day>").text("(?:en )?d[ée]but d(?:e |')").time(pred::is_one_day).produce(
        produce::hours_of_day(6, 10, PartOfDayForm::Morning)));
    VOKRA_TRY(b.rule("milieu de <day>").text("(?:au )?milieu d(?:e |')").time(pred::is_one_day).produce(
        produce::hours_of_day(11, 16, PartOfDayForm::None)));
    VOKRA_TRY(b.rule("fin de <day>").text("(?:en |à la )?fin d(?:e |')").time(pred::is_one_day).produce(
        produce::hours_of_day(17, 21, PartOfDayForm::Evening)));
    return {};
}

GrammarResult<void> build_rules_fr_datetime(RuleSetBuilder& b) {
    VOKRA_TRY(build_rules_fr_named_days(b));
    VOKRA_TRY(build_rules_fr_days(b));
    VOKRA_TRY(build_rules_fr_clock(b));
    VOKRA_TRY(build_rules_fr_parts_of_day(b));
    return build_rules_fr_intervals(b);
}

}  // namespace grammar::fr
