// Spanish dates and times: intersections of adjacent times, weekday and
// month names, three holidays, the days named from today, this, next and
// last, parts of a month, years and days of the month; then the families of
// datetime_clock.cpp and datetime_parts.cpp. The registration order fixes
// the symbol numbers the Spanish ranking model refers to.

#include <array>
#include <cctype>
#include <string_view>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/es/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::es {

using namespace produce::matches;

namespace {

constexpr std::array<std::string_view, 7> kDays = {
    R"(lunes|lun?\.?)",   R"(martes|mar?\.?)",   R"(mi[eé]\.?(?:rcoles)?|mx|mier?\.)", R"(jueves|jue|jue\.)",
    R"(viernes|vie|vie\.)", R"(s[áa]bado|s(?:á|a)b\.?)", R"(domingo|dom\.?)",
};
constexpr std::array<std::string_view, 12> kMonths = {
    R"(enero|ene\.?)",  R"(febrero|feb\.?)",    R"(marzo|mar\.?)",   R"(abril|abr\.?)",
    R"(mayo?\.?)",      R"(junio|jun\.?)",      R"(julio|jul\.?)",   R"(agosto|ago\.?)",
    R"(septiembre|sept?\.?)", R"(octubre|oct\.?)", R"(noviembre|nov\.?)", R"(diciembre|dic\.?)",
};

// Short names that are words of their own ("el mar", "ma", "lu"): they name
// a day or a month only beside another time ("de lunes a mar", "3 de mar").
constexpr std::string_view kCommonWords[] = {"mar", "mar.", "ma", "ma.", "lu", "lu."};

// A weekday said right after a clock time or a span of hours is theirs:
// in "de las 9 a las 11 el lunes de las 14 a las 16 el martes" Monday is the
// first span's day, and is not joined to the span after it as well.
bool weekday_of_the_hours_before(const Time& weekday, const Time& span, std::string_view sentence) {
    if (weekday->form.kind() != FormKind::DayOfWeek || !span->from_to) return false;
    static constexpr std::string_view kHourWords[] = {"horas", "h", "am", "pm", "a.m.", "p.m.", "m."};
    static constexpr std::string_view kArticles[] = {"el", "los"};
    std::string_view before = word_before(sentence, weekday.byte_range().start);
    if (is_one_of(before, kArticles)) before = word_before(sentence, before.data() - sentence.data());
    return (!before.empty() && std::isdigit(static_cast<unsigned char>(before.back()))) ||
           is_one_of(before, kHourWords);
}

GrammarResult<Dimension> intersect_unless_hours_before(const Time& a, const Time& c, std::string_view sentence) {
    if (weekday_of_the_hours_before(a, c, sentence)) return std::unexpected(rule_error());
    return produce::intersect_weekday_first(a, c, sentence);
}

GrammarResult<void> build_rules_es_days_and_months(RuleSetBuilder& b) {
    const auto month = pred::form_is(FormKind::Month);
    const auto weekday = pred::form_is(FormKind::DayOfWeek);

    // --- intersections of two adjacent times ------------------------------------------------
    VOKRA_TRY(b.rule("intersect").time(pred::is_not_latent).time(pred::is_not_latent).produce(
        produce::reading_values_only(intersect_unless_hours_before)));
    // No weekday is said after a day number and "de": "el 3 de mar" is the
    // 3rd of March, never a 3rd that falls on a Tuesday.
    VOKRA_TRY(b.rule("intersect by `de`")
                    .time(pred::is_not_latent)
                    .text("del?")
                    .time(pred::is_not_latent)
                    .produce([](const Time& a, const Text& de, const Time& c,
                                std::string_view sentence) -> GrammarResult<Dimension> {
                        if ((a->form.kind() == FormKind::DayOfMonth && weekdays_said(*c) != 0x7F) ||
                            weekday_of_the_hours_before(a, c, sentence)) {
                            return std::unexpected(rule_error());
                        }
                        return produce::intersect(a, de, c, sentence);
                    }));
    VOKRA_TRY(b.rule(R"(two time tokens separated by ",")")
                    .time(pred::is_not_latent)
                    .text(",")
                    .time(pred::is_not_latent)
                    .produce(produce::intersect_weekday_first));

    // --- names of days and months, fixed holidays ------------------------------------------------
    VOKRA_TRY(produce::add_named_days(b, kDays, kCommonWords));
    VOKRA_TRY(produce::add_named_months(b, kMonths, kCommonWords));
    VOKRA_TRY(b.rule("Navidad").text("(?:la )?navidad").produce(produce::yearly(fixed_date(12, 25))));
    VOKRA_TRY(b.rule("Nochevieja").text("nochevieja").produce(produce::yearly(fixed_date(12, 31))));
    VOKRA_TRY(b.rule("ano nuevo").text("a[nñ]o nuevo").produce(produce::yearly(fixed_date(1, 1))));

    // --- the moment and the days around it --------------------------------------------------------
    VOKRA_TRY(b.rule("right now")
                    .text(R"(ahor(?:it)?a(?: mismo)?|ya|en\s?seguida|cuanto antes|en este preciso (?:istante|momento))")
                    .produce(produce::relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("now / today").text("(?:hoy)|(?:en este momento)").produce(produce::relative_cycle(Grain::Day, 0)));
    // After an article or a word that makes it one, "mañana" is the morning
    // ("por la mañana", "esta mañana"), never tomorrow.
    VOKRA_TRY(b.rule("tomorrow")
                    .text("ma[nñ]ana|el d[iíì]a (?:siguiente|(?:de )?despu[eéè]s)")
                    .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        const std::string_view before = word_before(sentence, m.byte_range.start);
                        if (m.whole().size() <= 7 && is_one_of(before, kBeforeNoTomorrow)) {
                            return std::unexpected(rule_error());
                        }
                        return produce::relative_cycle(Grain::Day, 1)(m);
                    }));
    VOKRA_TRY(b.rule("yesterday")
                    .text("ayer|el d[iíì]a (?:anterior|de antes)|la v[iíì]spera")
                    .produce(produce::relative_cycle(Grain::Day, -1)));
    VOKRA_TRY(b.rule("the day after tomorrow").text("pasados? ma[nñ]ana|el d[iíì]a despu[eéè]s de ma[nñ]ana").produce(produce::relative_cycle(Grain::Day, 2)));
    VOKRA_TRY(b.rule("the day before yesterday")
                    .text("anteayer|antes de (?:ayer|anoche)|antier")
                    .produce(produce::relative_cycle(Grain::Day, -2)));

    // --- this, in, and the parts of a named month -----------------------------------------------------
    const auto next = produce::nth_occurrence(0, true);
    VOKRA_TRY(b.rule("this <day-of-week>").text("este").time(weekday).produce(next));
    // A bare number is no hour to count from ("este tres", "el próximo dos"
    // hold no hour).
    VOKRA_TRY(b.rule("this <datetime>").text("este").time(pred::is_not_bare_number).produce(
        produce::this_occurrence(false)));
    VOKRA_TRY(b.rule("in <named-month>").text("(?:durante|en)(?: el mes de)?").time(month).produce(produce::same_time));
    const auto beginning = produce::days_of_month(1, 5);
    const auto last_day = produce::DaysOfMonth::kLastDay;
    VOKRA_TRY(b.rule("beginning <named-month>(interval)")
                    .text("a(?: principios|l comienzo) de(?:l mes de)?")
                    .time(month)
                    .produce(beginning));
    // The end of this month, unless a word after "mes" says which month ("a
    // fin de mes que viene" is the end of next month, which no rule reads).
    static constexpr std::string_view kWhichMonth[] = {"que viene", "próximo", "proximo", "pasado", "siguiente",
                                                       "anterior"};
    VOKRA_TRY(b.rule("end of month").text("a fin(?:ales)? de mes").produce(produce::end_of(Grain::Month, kWhichMonth)));
    VOKRA_TRY(b.rule("end <named-month>(interval)")
                    .text("a fin(?:ales)? de(?:l mes de)?")
                    .time(month)
                    .produce(produce::days_of_month(25, last_day)));
    // Registered twice: both registrations make a node in the pass where it
    // first can be made.
    VOKRA_TRY(b.rule("beginning <named-month>(interval)")
                    .text("a(?: principios|l comienzo) de(?:l mes de)?")
                    .time(month)
                    .produce(beginning));
    VOKRA_TRY(b.rule("first 15 days of <named-month>(interval)")
                    .text("primera quincena de(?:l mes de)?")
                    .time(month)
                    .produce(produce::days_of_month(1, 14)));
    VOKRA_TRY(b.rule("second 15 days of <named-month>(interval)")
                    .text("segunda quincena de(?:l mes de)?")
                    .time(month)
                    .produce(produce::days_of_month(15, last_day)));

    // --- next and last ---------------------------------------------------------------------------------
    // "el pasado lunes" and "el lunes pasado" are the same day: the one
    // before now.
    const auto past = produce::nth_occurrence(-1, false);
    VOKRA_TRY(b.rule("next <named-month|named-day>").text("(?:el|la )?pr[oóò]xim[oa]").time(pred::is_not_bare_number).produce(
        next));
    VOKRA_TRY(b.rule("last <named-month|named-day>").text("(?:el|la )?pasad[oa]").time().produce(past));
    // "el último domingo" is the Sunday before now; "el último domingo de
    // marzo", the last one inside March, is read apart.
    VOKRA_TRY(b.rule("last <day-of-week>").text("(?:el |la )?[uú]ltim[oa]").time(weekday).produce(past));
    VOKRA_TRY(b.rule("<named-month|named-day> next").time().text("que vienen?|pr[oóò]xim[oa]").produce(next));
    // "el lunes que viene" said on a Monday is the Monday a week later, like
    // "lunes que viene".
    VOKRA_TRY(b.rule("the <time> next").text("el|la").time().text("que vienen?|pr[oóò]xim[oa]").produce(next));
    // The weekday inside next week, whatever day today is.
    const auto of_next_week = produce::in_cycle_from_now(Grain::Week, 1);
    VOKRA_TRY(b.rule("the <day-of-week> of next week")
                    .text("el")
                    .time(weekday)
                    .text("de la (?:semana que viene|pr[oóò]xima semana)")
                    .produce(of_next_week));
    VOKRA_TRY(b.rule("<day-of-week> of next week")
                    .time(weekday)
                    .text("de la (?:semana que viene|pr[oóò]xima semana)")
                    .produce(of_next_week));
    VOKRA_TRY(b.rule("<named-month|named-day> past").time().text("pasad[oa]").produce(past));

    // --- years ------------------------------------------------------------------------------------------
    const auto year_number = pred::integer_between(1000, 2100);
    VOKRA_TRY(b.rule("year").integer(year_number).produce(produce::year));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(-1000, 999)).produce(produce::latent_year));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(2101, 2200)).produce(produce::latent_year));
    VOKRA_TRY(b.rule("del <year>").text("del(?: a[ñn]o)?").integer(year_number).produce(produce::year));

    // --- days of the month ------------------------------------------------------------------------------
    const auto day_number = pred::integer_between(1, 31);
    VOKRA_TRY(b.rule("day of month (1st)").text(R"(el prim(?:er)?o|uno|prim\.?|1o)").produce([](const Text&) {
        return as_time_value(make_day_of_month(1));
    }));
    VOKRA_TRY(b.rule("el dia <day-of-month> (non ordinal) (not latent)")
                    .text("d?el(?: d[iíì]a)?")
                    .integer(day_number)
                    .produce(produce::day_of_month));
    VOKRA_TRY(b.rule("el <day-of-month> (non ordinal) (latent)")
                    .text("d?el")
                    .integer(day_number)
                    .produce(produce::latent_day_of_month));
    VOKRA_TRY(b.rule("the <day-of-month> (ordinal)")
                    .text("el")
                    .ordinal()
                    .text("d[iíì]a")
                    .produce([](const Text&, const Ord& o, const Text&) -> GrammarResult<Dimension> {
                        return Dimension(OrdinalNumber{o->value, true});
                    }));
    VOKRA_TRY(b.rule("<day-of-month> <named-month>").integer(day_number).time(month).produce(produce::month_and_day));
    VOKRA_TRY(b.rule("<day-of-month> de <named-month>")
                    .integer(day_number)
                    .text("de(?:l mes de)?")
                    .time(month)
                    .produce(produce::month_and_day));
    VOKRA_TRY(b.rule("el <day-of-month> de <named-month>")
                    .text("el(?: d[iíì]a)?")
                    .integer(day_number)
                    .text("de(?:l mes de)?")
                    .time(month)
                    .produce(produce::month_and_day));
    VOKRA_TRY(b.rule("<day-of-week> <day-of-month> de <named-month>")
                    .time(weekday)
                    .integer(day_number)
                    .text("de(?:l mes de)?")
                    .time(month)
                    .produce(produce::month_and_day));
    return {};
}

}  // namespace

GrammarResult<void> build_rules_es_datetime(RuleSetBuilder& b) {
    VOKRA_TRY(build_rules_es_days_and_months(b));
    VOKRA_TRY(build_rules_es_clock(b));
    return build_rules_es_parts_of_day(b);
}

}  // namespace grammar::es
