// Spanish parts of the day and meals, clock times within them, parts of the
// week, the week-end and the seasons, intervals, and the words that qualify
// a time or a duration: before, from, onwards, during, exactly, about.

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/engine/twelve_hour_clock.hpp"
#include "grammar/es/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::es {

using namespace produce::matches;

namespace {

// After these words "tarde" is late, or some afternoon, not this one.
// Number words up to ten and digits: what comes before "sobre" in a
// fraction said aloud.
constexpr std::string_view kSmallNumbers[] = {"uno", "un", "una", "dos", "tres", "cuatro", "cinco",
                                              "seis", "siete", "ocho", "nueve", "diez"};
bool after_a_number(std::string_view sentence, std::size_t offset) {
    const std::string_view word = word_before(sentence, offset);
    return is_one_of(word, kSmallNumbers) || (!word.empty() && word.back() >= '0' && word.back() <= '9');
}

// Bare "tarde" is an afternoon only after a day or a word that places it
// ("mañana tarde", "esta tarde", "de tarde"); elsewhere it is late
// ("llegaré tarde", "más tarde") or some afternoon ("una tarde", "cada
// tarde").
constexpr std::string_view kBeforeAnAfternoon[] = {
    "esta",   "esa",    "de",        "por",    "en",      "a",      "hoy",     "ayer",   "anteayer",
    "mañana", "manana", "lunes",     "martes", "miércoles", "miercoles", "jueves", "viernes", "sábado",
    "sabado", "domingo",
};

GrammarResult<void> build_rules_es_day_parts(RuleSetBuilder& b) {
    const Form morning = Form::part_of_day(PartOfDayForm::Morning);
    const Form afternoon = Form::part_of_day(PartOfDayForm::Afternoon);
    const Form evening = Form::part_of_day(PartOfDayForm::Evening);
    const auto middle_of_day = produce::hours(11, 16, Form::part_of_day(PartOfDayForm::None), true);
    const auto part_or_meal = pred::form_is({FormKind::PartOfDay, FormKind::Meal});
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);

    // --- parts of the day and the midday meal ---------------------------------------------------
    VOKRA_TRY(b.rule("beginning of day").text("al (?:inicio|empezar) d?el d[iíì]a|a primera hora").produce(
        produce::hours(6, 10, morning, true)));
    VOKRA_TRY(b.rule("middle of day")
                    .text("(?:al?|en) (?:la mitad|medio) (?:del )?d[iíì]a|a mediod[iíì]a")
                    .produce(middle_of_day));
    VOKRA_TRY(b.rule("end of day")
                    .text("al (?:final|acabar) d?el d[iíì]a|(?:al? )?fin(?:al)? d(?:e|el) d[iíì]a|a última hora")
                    .produce(
        produce::hours(17, 21, evening, true)));
    // Bare "mañana" is tomorrow ("a partir de mañana"); it is a morning
    // after a word that makes it one ("por la mañana", "esta mañana", "cada
    // mañana").
    VOKRA_TRY(b.rule("morning").text("ma[ñn]ana").produce(
        [morning](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
            if (!is_one_of(word_before(sentence, m.byte_range.start), kBeforeAMorning)) {
                return std::unexpected(rule_error());
            }
            return produce::hours(4, 12, morning, true)(m);
        }));
    VOKRA_TRY(b.rule("beginning of morning")
                    .text("(?:pronto por|a primera hora (?:por|de)) la mañana|la mañana a primera hora")
                    .produce(produce::hours(4, 9, morning, true)));
    VOKRA_TRY(b.rule("end of morning")
                    .text("[uúù]ltima hora de la mañana|la mañana a [uúù]ltima hora")
                    .produce(produce::hours(10, 12, morning, true)));
    VOKRA_TRY(b.rule("lunch").text("(?:la )?(?:comida|hora de comer)").produce(
        produce::hours(12, 14, Form{forms::Meal{}}, true)));
    VOKRA_TRY(b.rule("after lunch").text("despu[eéè]s de (?:la hora de )?comer").produce(
        produce::hours_today(13, 17, PartOfDayForm::Afternoon)));
    VOKRA_TRY(b.rule("before lunch").text("antes de comer").produce(produce::hours_today(10, 12, PartOfDayForm::Morning)));
    VOKRA_TRY(b.rule("after work").text("después del trabajo|al salir de trabajar").produce(
        produce::hours_today(17, 21, PartOfDayForm::Evening)));
    // "más tarde esta semana" is later this week, "una tarde de verano" a
    // summer afternoon, "llegaré tarde" late: none is this afternoon.
    VOKRA_TRY(b.rule("afternoon")
                    .text("(?:la )?tarde")
                    .produce([afternoon](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        const std::size_t start = m.byte_range.start;
                        if (!m.whole().starts_with("la") && start > 0 &&
                            !is_one_of(word_before(sentence, start), kBeforeAnAfternoon)) {
                            return std::unexpected(rule_error());
                        }
                        return produce::hours(12, 19, afternoon, true)(m);
                    }));
    // "pasado (el) mediodía" is past noon, the afternoon: no noon gone by.
    VOKRA_TRY(b.rule("past noon").text("pasado (?:el )?(?:mediod[iíì]a|medio d[iíì]a)").produce(
        produce::hours(12, 19, afternoon, false)));
    VOKRA_TRY(b.rule("middle afternoon").text("(?:media|plena) tarde").produce(produce::hours(15, 17, afternoon, true)));
    VOKRA_TRY(b.rule("middle of day").text("(?:la )?(?:mitad|medio) ?(?:del )?d[iíì]a").produce(middle_of_day));
    VOKRA_TRY(b.rule("evening").text("(?:la )?noche").produce(produce::hours(18, 0, evening, true)));
    VOKRA_TRY(b.rule("beginning of evening")
                    .text("(?:primera hora de|pronto por) la (?:tarde|noche)|por la (?:tarde|noche) (?:a primera hora|pronto)")
                    .produce(produce::hours(18, 21, evening, true)));
    VOKRA_TRY(b.rule("end of evening")
                    .text("tarde por la noche|por la (?:noche|tarde) a [uúù]ltima hora|(?:al final|(?:a|en las?) "
                          "[uúù]ltimas? horas?) de la (?:velada|tarde)")
                    .produce(produce::hours(21, 0, evening, true)));

    // --- in, this, and the afternoon after noon --------------------------------------------------
    VOKRA_TRY(b.rule("in the <part-of-day>").text("(?:a|en|de|por|durante)").time(part_or_meal).produce(
        produce::time_not_latent));
    VOKRA_TRY(b.rule("this <part-of-day>").text("est(?:e|a)").time(part_or_meal).produce(produce::of_today));
    // "anoche" is the evening of yesterday: "anoche a las 8" is 20:00 of
    // yesterday, never of today.
    VOKRA_TRY(b.rule("last night").text("anoche").produce(produce::hours_on_day(-1, 18, 0, PartOfDayForm::Night)));
    VOKRA_TRY(b.rule("del mediodía").text("del mediod[ií]a").produce(produce::hours(12, 17, afternoon, true)));

    // --- times within a part of the day ----------------------------------------------------------
    // A year is no time of a part of the day: "9 de la tarde" is not the
    // afternoons of 2009. Nor is a bare number right before it, which is an
    // article or a count: "una tarde de verano" is no 13:00.
    // A bare "mañana" after a clock time is tomorrow, not the morning: "a
    // las seis y diez mañana por la mañana" is 6:10 tomorrow morning;
    // the morning after a clock time takes its article ("de la mañana").
    VOKRA_TRY(b.rule("<time-of-day> <part-of-day>")
                    .time(pred::form_is_not({FormKind::PartOfDay, FormKind::Year}), pred::is_not_latent)
                    .time(part_or_meal)
                    .produce([](const Time& t, const Time& part, std::string_view sentence) -> GrammarResult<Dimension> {
                        const ByteRange r = part.byte_range();
                        const std::string_view word = sentence.substr(r.start, r.end - r.start);
                        if (t->form.kind() == FormKind::TimeOfDay && (word == "mañana" || word == "manana")) {
                            return std::unexpected(rule_error());
                        }
                        return produce::intersect(t, part);
                    }));
    VOKRA_TRY(b.rule("<time-of-day> prep <part-of-day>")
                    .time(pred::form_is_not(FormKind::TimeOfDay))
                    .text("por(?: la| el)?")
                    .time(part_or_meal)
                    .produce(produce::intersect));
    // The clock time keeps its form, so that minutes may follow: "a las 5
    // de la tarde y cuarto" is 17:15. At night twelve is midnight: "las 12
    // de la noche" is 00:00, "las 12:30 de la noche" 00:30. An hour below
    // twelve on the 24-hour clock is one counted back from twelve, which is
    // read there ("las doce menos diez" 11:50): the part of the day puts it
    // on its half as it does the hours below twelve ("las doce menos diez de
    // la noche" is 23:50).
    const auto within = [](std::uint32_t start, std::uint32_t end) {
        return [start, end](const Time& t, const Text& w) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const TimeOfDayForm clock, form_time_of_day(*t));
            if (end == 0 && clock.full_hour == 12) {
                if (clock.kind == TimeOfDayForm::Kind::Hour) return as_time_value(make_hour(0, false));
                if (clock.kind == TimeOfDayForm::Kind::HourMinute) return as_time_value(make_hour_minute(0, clock.minute, false));
            }
            if (clock.full_hour < 12) {
                VOKRA_TRY_ASSIGN(const TimeValue twelve, on_twelve_hour_clock(*t));
                return produce::within_hours(start, end).keeping_form()(Time{twelve, t.node}, w);
            }
            return produce::within_hours(start, end).keeping_form()(t, w);
        };
    };
    VOKRA_TRY(b.rule("<dim time> de la tarde").time(time_of_day).text("(?:a|en|de) la tarde").produce(within(12, 22)));
    VOKRA_TRY(b.rule("<dim time> de la manana")
                    .time(time_of_day)
                    .text("(?:a|en|de) la (?:ma[ñn]ana|madrugada)")
                    .produce(within(0, 12)));
    VOKRA_TRY(b.rule("<dim time> in the evening").time(time_of_day).text("de la (?:media)?noche").produce(within(16, 0)));
    // A clock time with a part of the day said apart from it, either first:
    // "por la tarde a las 7" and "a las 8 de esta tarde" are 19:00 and 20:00.
    VOKRA_TRY(produce::add_clock_with_part_of_day(b, "de|en"));
    VOKRA_TRY(b.rule("<integer> in the <part-of-day>")
                    .time(part_or_meal)
                    .text("(?:a|en|de|por) la")
                    .time()
                    .produce(produce::intersect_swapped));
    return {};
}

GrammarResult<void> build_rules_es_weeks_and_intervals(RuleSetBuilder& b) {
    const auto month = pred::form_is(FormKind::Month);
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);

    // --- a day of the month at a time, parts of the week, the week-end, seasons ---------------------
    VOKRA_TRY(b.rule("the <day-of-month> at <datetime>")
                    .text("el(?: d[iíì]a)?")
                    .integer(pred::integer_between(1, 31))
                    .time()
                    .produce(produce::day_of_month_at));
    VOKRA_TRY(b.rule("beginning of week").text("a principios de (?:esta )?semana").produce(
        produce::weekdays(kMonday, kTuesday)));
    VOKRA_TRY(b.rule("middle of week").text("a (?:mitad de|media) semana").produce(
        produce::weekdays(kWednesday, kThursday)));
    // "a finales de la semana que viene" is the end of next week, which no
    // rule reads: the end of this week is not what was said.
    VOKRA_TRY(b.rule("end of week (not weekend)").text("a finales de la semana").produce(
        [](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
            const std::string_view next = word_after(sentence, m.byte_range.end);
            if (next == "que" || next.starts_with("pr") || next.starts_with("siguiente")) {
                return std::unexpected(rule_error());
            }
            return produce::end_of(Grain::Week)(m);
        }));
    VOKRA_TRY(b.rule("during the week").text("durante la semana").produce(produce::weekdays(kMonday, kFriday)));
    // "fin" alone is an end ("fin de día"), no week-end.
    VOKRA_TRY(b.rule("week-end").text("week[ -]?end|finde|fin de semana").produce(produce::week_end_span));
    VOKRA_TRY(b.rule("season").text("verano").produce(produce::season(6, 21, 9, 23)));
    VOKRA_TRY(b.rule("season").text("oto[ñn]o").produce(produce::season(9, 23, 12, 21)));
    VOKRA_TRY(b.rule("season").text("invierno").produce(produce::season(12, 21, 3, 20)));
    VOKRA_TRY(b.rule("season").text("primavera").produce(produce::season(3, 20, 6, 21)));
    VOKRA_TRY(b.rule("el <time>").text("el|la").time(pred::is_not_latent).produce(produce::same_time));

    // --- ranges of days ------------------------------------------------------------------------------
    // A day written last in its expression takes both its digits: the
    // one-digit reading of "10" to "31" would end inside the number.
    const auto two_digits = RefusedEnd::TakeLongestAtBoundary;
    constexpr std::string_view kDay = R"((3[01]|[12]\d|0?[1-9]))";
    constexpr std::string_view kDayOneDigitFirst = R"((0?[1-9]|[12]\d|3[01]))";
    VOKRA_TRY(b.rule("dd-dd <month>(interval)")
                    .text(kDay)
                    .text(R"(\-|al?)")
                    .text(kDay)
                    .text("de(?:l mes de)?")
                    .time(month)
                    .produce(produce::days_of_month_span));
    VOKRA_TRY(b.rule("dd-dd <month>(interval)")
                    .text(kDay)
                    .text(R"(\-|al?)")
                    .text(kDay)
                    .time(month)
                    .produce(produce::days_of_month_span));
    VOKRA_TRY(b.rule("dd-dd <month>(interval)")
                    .text("entre(?: el)?")
                    .text(kDayOneDigitFirst, two_digits)
                    .text("y(?: el)?")
                    .text(kDayOneDigitFirst, two_digits)
                    .text("de(?:l mes de)?")
                    .time(month)
                    .produce(produce::days_of_month_span));
    VOKRA_TRY(b.rule("dd <month> - dd <month>(interval)")
                    .text(kDayOneDigitFirst, two_digits)
                    .time(month)
                    .text(R"( *- *(0?[1-9]|[12]\d|3[01]))", two_digits)
                    .time(month)
                    .produce(produce::days_of_month_span));

    // --- intervals between two times ----------------------------------------------------------------------
    // The end is included only where both ends are days: "del lunes al
    // viernes" holds Friday, "entre 2031 y 2035" stops as 2035 begins.
    const auto span = produce::span(false).ends_as_asked();
    // A bare number after "del" is no time of its own: "del 10 al 15 de
    // enero" is a range of days, not the year 2010 up to 15 January.
    VOKRA_TRY(b.rule("<datetime> - <datetime> (interval)")
                    .text("del")
                    .time(pred::is_not_latent)
                    .text(R"(\-|al?)")
                    .time(pred::is_not_latent)
                    .produce(span));
    // A bare number is no year at either end: "entre 2 de febrero y 7 de
    // marzo" ends on 7 March, not in the year 7.
    const auto no_bare_year = [](const TimeValue& t) { return !(t.latent && t.form.kind() == FormKind::Year); };
    VOKRA_TRY(b.rule("between <datetime> and <datetime> (interval)")
                    .text("entre")
                    .time(no_bare_year)
                    .text("y")
                    .time(no_bare_year)
                    .produce(span));
    // "de" may be left out before the article: "las seis a las ocho".
    // Two bare hours whose end comes first on the clock run through noon
    // on any day they are said with ("el jueves de las 10 a las 4").
    VOKRA_TRY(b.rule("from <time-of-day> to <time-of-day> (interval)")
                    .text("(?:desde|de)(?: las?)?|las?")
                    .time(time_of_day)
                    .text("(?:hasta|a)(?: las?)?")
                    .time(time_of_day)
                    .produce(produce::time_of_day_span(false)));
    return {};
}

GrammarResult<void> build_rules_es_qualifiers(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    const auto not_time_of_day = pred::form_is_not(FormKind::TimeOfDay);

    // --- before, during, exactly, about --------------------------------------------------------------
    VOKRA_TRY(b.rule("before <datetime>").text("antes de|hasta").time().produce(
        produce::open_interval(Bound::EndOnlyInterval, Direction::Before)));
    VOKRA_TRY(b.rule("during <duration>").text("(?:durante|por|todo) (?:el|la|una?)").duration().produce(
        produce::introduced));
    VOKRA_TRY(b.rule("during <duration>").text("(?:durante|por|todo)").duration().produce(produce::introduced));
    const auto exactly = produce::introduced.as(Precision::Exact);
    const auto about = produce::introduced.as(Precision::Approximate);
    VOKRA_TRY(b.rule("exactly <duration>").text("(?:precis|exact)amente|justo").duration().produce(exactly));
    VOKRA_TRY(b.rule("<duration> exactly").duration().text("(?:precis|exact)amente|justo").produce(exactly));
    VOKRA_TRY(b.rule("approx <duration>").text("sobre|cerca de").duration().produce(about));
    VOKRA_TRY(b.rule("<duration> approx").duration().text("m[aáà]s o menos|aproximadamente").produce(about));
    // "sobre" after a number is a fraction bar ("uno sobre 3", "2 sobre 5"),
    // no "about".
    VOKRA_TRY(b.rule("approx <time-of-day>")
                    .text("sobre|cerca de|hacia")
                    .time(time_of_day)
                    .produce([](const Text& w, const Time& t, std::string_view sentence) -> GrammarResult<Dimension> {
                        if (w.whole() == "sobre" && after_a_number(sentence, w.byte_range.start)) {
                            return std::unexpected(rule_error());
                        }
                        return produce::time_not_latent(w, t);
                    }));
    VOKRA_TRY(b.rule("<time-of-day> approx").time(time_of_day).text("m[aáà]s o menos|aproximadamente").produce(
        produce::time_not_latent));

    // --- from and onwards ------------------------------------------------------------------------------------
    const auto onwards = produce::open_interval(Bound::Start, Direction::After);
    constexpr std::string_view kFrom = "(?:a partir|despu[eéè]s) del?|desde";
    VOKRA_TRY(b.rule("from <time-of-day>").text(kFrom).time(time_of_day).produce(onwards));
    VOKRA_TRY(b.rule("from <time-of-day> on").text(kFrom).time(time_of_day).text("en adelante").produce(onwards));
    VOKRA_TRY(b.rule("(from) <time-of-day> on").time(time_of_day).text("en adelante").produce(onwards));
    // "después de" a day, a month or a year is after its end ("after
    // <datetime>", below), not from its start on.
    VOKRA_TRY(b.rule("from <datetime>").text(kFrom).time(not_time_of_day).produce(
        [onwards](const Text& w, const Time& t) -> GrammarResult<Dimension> {
            if (w.whole().starts_with("desp")) return std::unexpected(rule_error());
            return onwards(w, t);
        }));
    VOKRA_TRY(b.rule("from <datetime> on").text(kFrom).time(not_time_of_day).text("en adelante").produce(onwards));
    VOKRA_TRY(b.rule("(from) <datetime> on").time(not_time_of_day).text("en adelante").produce(onwards));
    return {};
}

}  // namespace

GrammarResult<void> build_rules_es_parts_of_day(RuleSetBuilder& b) {
    VOKRA_TRY(build_rules_es_day_parts(b));
    VOKRA_TRY(build_rules_es_weeks_and_intervals(b));
    return build_rules_es_qualifiers(b);
}

GrammarResult<void> build_rules_es_time_ranges(RuleSetBuilder& b) {
    // Two bare hours joined by "a" are a range when one of them is on the
    // 24-hour clock ("17 a 18"); "3 a 5" may count anything. Both are bare:
    // a bare number before "a las 4" ("viernes 23 a las 4") is a day's
    // number, the clock time after it said with its article.
    const auto hour = [](const TimeValue& t) { return pred::is_plain_hour(t); };
    VOKRA_TRY(b.rule("<hour> a <hour> (interval)")
                    .time(hour)
                    .text("a")
                    .time(hour)
                    .produce([](const Time& a, const Text& to, const Time& c) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(const TimeOfDayForm from, form_time_of_day(*a));
                        VOKRA_TRY_ASSIGN(const TimeOfDayForm until, form_time_of_day(*c));
                        if (from.is_12_clock && until.is_12_clock) return std::unexpected(rule_error());
                        if (a->latent && !c->latent) return std::unexpected(rule_error());
                        return produce::span(false)(a, to, c);
                    }));
    // A part of the day said after a clock time and its day is the clock
    // time's: "a las 7 del domingo por la tarde" is 19:00 of Sunday, never
    // 7:00 with the afternoon read apart, nor Sunday afternoon without it.
    const auto clock = pred::form_is(FormKind::TimeOfDay);
    const auto part = pred::form_is(FormKind::PartOfDay);
    const auto day = [](const TimeValue& t) {
        return t.form.kind() != FormKind::TimeOfDay && t.form.kind() != FormKind::PartOfDay;
    };
    VOKRA_TRY(b.rule("<time-of-day> del <day> <part-of-day>")
                    .time(clock, pred::is_not_latent)
                    .text("del?|el")
                    .time(day, pred::is_not_latent)
                    .time(part, pred::is_not_latent)
                    .produce([](const Time& c, const Text&, const Time& d, const Time& p) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(const TimeValue hours, time_in_part_of_day(*p, *c));
                        return Dimension(time_intersect(*d, hours));
                    }));
    // After a day, a month or a year is after its end: "después del lunes"
    // starts on Tuesday, "después de febrero" on 1 March.
    VOKRA_TRY(b.rule("after <datetime>")
                    .text("despu[eéè]s del?")
                    .time([](const TimeValue& t) { return t.form.kind() != FormKind::TimeOfDay; })
                    .produce(produce::after));
    // From one month to another, up to where the last begins ("de junio a
    // agosto" ends as August begins), and a year said after both holds both:
    // "de junio a agosto de 2027" is never June of another year.
    const auto named_month = pred::form_is(FormKind::Month);
    VOKRA_TRY(b.rule("from <month> to <month> (interval)")
                    .text("desde|de")
                    .time(named_month)
                    .text("hasta|a")
                    .time(named_month)
                    .produce(produce::span(false).ends_as_asked()));
    VOKRA_TRY(b.rule("from <month> to <month> <year> (interval)")
                    .text("desde|de")
                    .time(named_month)
                    .text("hasta|a")
                    .time(named_month)
                    .text("del?|en")
                    .integer(pred::integer_between(1000, 2100))
                    .produce([](const Text&, const Time& a, const Text&, const Time& c, const Text&,
                                const Int& y) -> GrammarResult<Dimension> {
                        const TimeValue year = make_year(static_cast<std::int32_t>(y->value));
                        TimeValue t = time_intersect(time_span(*a, *c, false), year);
                        t.from_to = true;
                        return Dimension(std::move(t));
                    }));
    return {};
}

}  // namespace grammar::es
