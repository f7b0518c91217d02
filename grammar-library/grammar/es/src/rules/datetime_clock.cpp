// Spanish last, n-th and the cycle of a time, week-ends of a month, a day of
// the month after a month or a weekday, clock times, minutes counted from an
// hour ("las tres y cuarto", "las cinco menos diez") and dates in digits.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/es/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::es {

namespace {

using namespace produce::matches;

// True when the text before `offset`, past spaces, ends with a digit.
bool after_digits(std::string_view sentence, std::size_t offset) {
    const std::size_t end = sentence.substr(0, offset).find_last_not_of(" \t");
    return end != std::string_view::npos && sentence[end] >= '0' && sentence[end] <= '9';
}

// Whether "de" or "del" and a month's name follow `offset`: the number
// before them is the month's day ("3 de noviembre").
bool month_after_de(std::string_view sentence, std::size_t offset) {
    static constexpr std::string_view kMonthStarts[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                                        "jul", "ago", "sep", "oct", "nov", "dic"};
    const std::string_view de = word_after(sentence, offset);
    if (de != "de" && de != "del" && de != "De") return false;
    std::string month(word_after(sentence, static_cast<std::size_t>(de.data() - sentence.data()) + de.size()));
    for (char& ch : month) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return month.size() >= 3 && is_one_of(std::string_view(month).substr(0, 3), kMonthStarts);
}

// Words that count what a number before them counts: "veinte treinta años"
// is no 20:30.
constexpr std::string_view kUnitWords[] = {
    "años",   "meses",  "días",  "dias",    "semanas", "horas",  "minutos",   "segundos", "euros",
    "céntimos", "dólares", "pesos", "grados", "personas", "kilos", "gramos", "metros",  "kilómetros",
    "litros", "veces",
};

// A latent hour and minutes both said in words, the minutes ten or more,
// and no unit after them.
bool spoken_hour_and_minutes(const Time& h, const Rel& m, std::string_view sentence) {
    return m->minutes >= 10 && said_in_words(sentence, h.byte_range().start, m.byte_range().end) &&
           !is_one_of(word_after(sentence, m.byte_range().end), kUnitWords);
}

GrammarResult<void> build_rules_es_nth_and_last(RuleSetBuilder& b) {
    const auto month = pred::form_is(FormKind::Month);
    const auto weekday = pred::form_is(FormKind::DayOfWeek);
    const auto day_number = pred::integer_between(1, 31);

    // --- last, n-th and the cycle of a time -----------------------------------------------------
    // "último" agrees with its noun: the weeks and hours are "la última". A
    // masculine time after "de" takes it with its article, as "del" ("la
    // última hora del lunes").
    VOKRA_TRY(b.rule("ultimo <day-of-week> de <time>")
                    .text("[ú|u]ltim[oa]")
                    .time(weekday)
                    .text("del?|en")
                    .time()
                    .produce(produce::last_of));
    // The week, month ... that holds the start of the time ("la semana del 3
    // de marzo").
    VOKRA_TRY(b.rule("the <cycle> of <time>").text("el|la").cycle().text("del?").time(pred::is_not_latent).produce(
        produce::cycle_after_time(0)));
    VOKRA_TRY(b.rule("nth <time> de <time>").ordinal().time().text("del?|en").time().produce(produce::nth_of));
    VOKRA_TRY(b.rule("the nth <time> de <time>").text("el|la").ordinal().time().text("del?|en").time().produce(
        produce::nth_of));
    // The last day, week ... inside the time ("el último día de marzo" is
    // 31 March, "la última semana de agosto" the week that ends it).
    VOKRA_TRY(b.rule("ultimo <cycle> de <time>").text("[ú|u]ltim[oa]").cycle().text("del?|en").time().produce(
        produce::last_of));
    VOKRA_TRY(b.rule("nth <cycle> de <time>").ordinal().cycle().text("del?|en").time().produce(produce::nth_cycle_of));
    VOKRA_TRY(b.rule("the nth <cycle> de <time>").text("el|la").ordinal().cycle().text("del?|en").time().produce(
        produce::nth_cycle_of));

    // --- week-ends of a month ---------------------------------------------------------------------
    VOKRA_TRY(b.rule("<ordinal> week-end of <named-month>")
                    .ordinal()
                    .text("(?:week[ -]?end|fin(?:de)?(?: de semana)?) de(?:l mes de)?")
                    .time(month)
                    .produce(produce::nth_week_end_of));
    VOKRA_TRY(b.rule("last week-end of <named-month>")
                    .text("[ú|u]ltimo (?:week[ -]?end|fin(?:de)?(?: de semana)?) de(?:l mes de)?")
                    .time(month)
                    .produce(produce::last_week_end_of));

    // --- a day of the month after a month or a weekday ------------------------------------------------
    VOKRA_TRY(b.rule("<named-month> <day-of-month>").time(month).integer(day_number).produce(produce::month_and_day));
    // "el lunes 8 a 10" is a range of hours, no 8th.
    static constexpr std::string_view kRangeWords[] = {"a", "hasta"};
    constexpr auto weekday_and_day = produce::weekday_and_day.joining_ranges(kRangeWords);
    VOKRA_TRY(b.rule("el <day-of-week> <day-of-month>").text("el").time(weekday).integer(day_number).produce(
        weekday_and_day));
    VOKRA_TRY(b.rule("<day-of-week> <day-of-month>").time(weekday).integer(day_number).produce(weekday_and_day));
    return {};
}

GrammarResult<void> build_rules_es_clock_times(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    // An hour below 12 may be meant on either half of the day; from 12 on it
    // is read on the 24-hour clock.
    const Clock clock = twelve_hour_below(12);
    // The hours are counted in the feminine ("la una"): "uno" and "un" count
    // something else ("llama a uno").
    static constexpr std::string_view kNotHours[] = {"uno", "un"};

    // --- clock hours -----------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("time-of-day (latent)").integer(pred::integer_between(1, 23)).produce(
        produce::latent_hour(clock, kNotHours)));
    VOKRA_TRY(b.rule("time-of-day (latent)").integer(pred::integer_between(0, 0)).produce(
        produce::latent_hour(kTwentyFourHourClock)));
    VOKRA_TRY(b.rule("noon").text("mediod[iíi]a").produce(produce::fixed_hour(12)));
    VOKRA_TRY(b.rule("midnight").text("medianoche|las doce de la noche").produce(produce::fixed_hour(0)));
    // The article and the hour's word make a clock time where a word puts
    // it ("son las 8 horas", "a las 8 horas", "desde las 8 horas") or a day
    // comes before it; after any other word they are that many hours said
    // with their article ("trabajé las 8 horas", "dura las 2 horas", "las 8
    // horas de vuelo" after "durante"): a length, no clock time.
    static constexpr std::string_view kPlacing[] = {
        "a",      "al",    "son",    "eran",  "serán", "fueron", "sean", "es",     "era",       "será",
        "de",     "del",   "desde",  "hasta", "entre", "hacia",  "sobre", "para",  "por",       "tras",
        "y",      "o",     "u",      "como",  "pasadas", "hoy",  "mañana", "ayer", "anteayer", "lunes",
        "martes", "miércoles", "jueves", "viernes", "sábado", "domingo", "noche", "tarde", "madrugada",
    };
    VOKRA_TRY(b.rule("la <time-of-day> horas").text("las?").time(pred::is_hour).text(R"(h(?:\.|oras)?)").produce(
        [](const Text& la, const Time& t, const Text& h, std::string_view sentence) -> GrammarResult<Dimension> {
            const std::string_view before = word_before(sentence, la.byte_range.start);
            const bool said_of_words = !before.empty() && std::ranges::all_of(before, [](char ch) {
                return std::isalpha(static_cast<unsigned char>(ch)) != 0 || (static_cast<unsigned char>(ch) & 0x80) != 0;
            });
            if (h.whole() == "horas" && said_of_words && !is_one_of(before, kPlacing)) {
                return std::unexpected(rule_error());
            }
            return produce::time_not_latent(la, t, h);
        }));
    VOKRA_TRY(b.rule("la <time-of-day>").text("las?").time(time_of_day).produce(produce::time_not_latent));
    // A bare "a" after a number in digits ends a range of counts ("3 a 5"),
    // no clock time of its own.
    // Nor is a bare number after it that "de" and a month follow ("de lunes
    // a 3 de noviembre"): it is that month's day.
    VOKRA_TRY(b.rule("a las <time-of-day>")
                    .text("a(?: las)?")
                    .time(time_of_day)
                    .produce([](const Text& a, const Time& t, std::string_view sentence) -> GrammarResult<Dimension> {
                        if (a.whole() == "a" &&
                            (after_digits(sentence, a.byte_range.start) ||
                             (t->latent && month_after_de(sentence, t.byte_range().end)))) {
                            return std::unexpected(rule_error());
                        }
                        return produce::time_not_latent(a, t);
                    }));
    VOKRA_TRY(b.rule("a las <hour-min>(time-of-day)")
                    .text("a(?: las)?")
                    .time(time_of_day)
                    .text(R"(h(?:\.|oras)?)")
                    .produce(produce::time_not_latent));
    // After "el" or "del" digits joined by a dot are a date ("el 12.5", "el
    // 4.22"), never a clock time, which Spanish puts after "las".
    VOKRA_TRY(b.rule("hh(:|h)mm (time-of-day)")
                    .text(R"(((?:[01]?\d)|(?:2[0-3]))[:h\.]([0-5]\d))")
                    .produce([clock](const produce::Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        const bool dot = sentence.substr(m.byte_range.start, m.byte_range.size()).find('.') !=
                                         std::string_view::npos;
                        static constexpr std::string_view kArticles[] = {"el", "El", "del", "Del"};
                        if (dot && is_one_of(word_before(sentence, m.byte_range.start), kArticles)) {
                            return std::unexpected(rule_error());
                        }
                        return produce::hour_minute(clock)(m);
                    }));
    VOKRA_TRY(b.rule("hh:mm:ss")
                    .text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d)[:.]([0-5]\d))")
                    .produce(produce::hour_minute_second(clock)));
    VOKRA_TRY(b.rule("<time-of-day> am|pm").time(time_of_day).text(R"(([ap])(?:\. ?)?m\.?)").produce(
        produce::in_half_of_day("a")));

    // --- minutes counted from an hour ----------------------------------------------------------------------
    const auto minute_count = pred::integer_between(1, 59);
    VOKRA_TRY(b.rule("quarter (relative minutes)").text("(?:un )?(?:cuarto|1/4)(?: de hora)?").produce(
        produce::relative_minutes(15)));
    VOKRA_TRY(b.rule("half (relative minutes)").text("media").produce(produce::relative_minutes(30)));
    VOKRA_TRY(b.rule("3 quarter (relative minutes)").text("(3|tres) cuartos?(?: de hora)?").produce(
        produce::relative_minutes(45)));
    VOKRA_TRY(b.rule("number (as relative minutes)").integer(minute_count).produce(produce::minutes_count));
    VOKRA_TRY(b.rule("<integer> minutes (as relative minutes)")
                    .integer(minute_count)
                    .text(R"(min\.?(?:uto)?s?)")
                    .produce(produce::minutes_count));
    VOKRA_TRY(b.rule("<integer> minutes (as relative minutes)").text("y").integer(minute_count).produce(
        produce::minutes_count));
    // The time keeps the hour's clock: "las 3 y cuarto" on the 12-hour one,
    // "las 15 y cuarto" on the 24-hour one.
    // An hour that its half of the day or a part of the day narrowed keeps
    // it: "las 5 de la tarde y cuarto" is 17:15.
    const auto plus = produce::hour_plus_minutes.on_hour_clock();
    // Two bare numbers side by side are a clock time when both are said in
    // words and the second counts ten minutes or more ("tres veinte" is
    // 3:20); in digits or with fewer minutes they stay numbers ("un 3%",
    // "2 3", "uno cinco"). An hour that a word has confirmed takes any
    // minutes ("las tres veinte", "las 3 20").
    VOKRA_TRY(b.rule("<hour-of-day> <integer> (as relative minutes)")
                    .time(pred::is_hour)
                    .relative_minute()
                    .produce([plus](const Time& h, const Rel& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        if (h->latent && !spoken_hour_and_minutes(h, m, sentence)) return std::unexpected(rule_error());
                        return plus(h, m);
                    }));
    VOKRA_TRY(b.rule("<hour-of-day> minus <integer> (as relative minutes)")
                    .time(pred::is_hour)
                    .text(R"(menos\s?)")
                    .relative_minute()
                    .produce([](const Time& h, const Text& w, const Rel& m) {
                        return produce::hour_minus_minutes.on_hour_clock()(h, w, m);
                    }));
    VOKRA_TRY(b.rule("<hour-of-day> and <relative minutes>")
                    .time(pred::is_hour)
                    .text("y")
                    .relative_minute()
                    .produce([plus](const Time& h, const Text&, const Rel& m) { return plus(h, m); }));
    // "faltan 5 minutos para las nueve": the hour less the minutes said
    // before it (7:57), read as the minute rules read them.
    VOKRA_TRY(b.rule("<relative minutes> to <hour-of-day>")
                    .text("falt[ae]n?")
                    .relative_minute()
                    .text("para(?: las?)?")
                    .time(pred::is_hour)
                    .produce([](const Text& w, const Rel& m, const Text&, const Time& h) {
                        return produce::hour_minus_minutes.on_hour_clock()(h, w, m);
                    }));

    // --- dates in digits --------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("yyyy-mm-dd - ISO")
                    .text(R"((\d{4})[-/](0?[1-9]|1[0-2])[-/](3[01]|[12]\d|0?[1-9]))")
                    .produce(produce::numeric_date(1, 2, 3)));
    // A date that runs on into more digits ("13/5-14" in "13/5-14/6/2019")
    // is a piece of a range or of a longer date, no date of its own; nor is
    // the end of such a range ("11/2/2017"), which no rule reads whole.
    VOKRA_TRY(b.rule("dd/mm/yy or dd/mm/yyyy")
                    .text(R"((0?[1-9]|[12]\d|3[01])[-\./](0?[1-9]|1[0-2])[-\./](\d{2,4})(?![-/.]\d))")
                    .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        if (ends_a_digit_range(sentence, m.byte_range.start)) return std::unexpected(rule_error());
                        return produce::numeric_date(3, 2, 1)(m);
                    }));
    VOKRA_TRY(b.rule("dd/mm")
                    .text(R"((0?[1-9]|[12]\d|3[01])[\./](1[0-2]|0?[1-9])(?![-/.]\d))")
                    .produce(produce::numeric_month_day(2, 1)));
    return {};
}

}  // namespace

GrammarResult<void> build_rules_es_clock(RuleSetBuilder& b) {
    VOKRA_TRY(build_rules_es_nth_and_last(b));
    return build_rules_es_clock_times(b);
}

GrammarResult<void> build_rules_es_said_times(RuleSetBuilder& b) {
    // "10 minutos para las seis" is 5:50, as "faltan 10 minutos para las
    // seis" is. The unit says they are minutes: a bare number before "para"
    // may count what the time is for ("una mesa para cuatro para las ocho").
    return b.rule("<minutes> to <hour-of-day>")
        .integer(pred::integer_between(1, 59))
        .text(R"(min(?:\.|utos?|s)? para(?: las?)?)")
        .time(pred::is_hour)
        .produce([](const Int& n, const Text& w, const Time& h) {
            const RelativeMinute minutes{static_cast<std::int32_t>(n->value)};
            return produce::hour_minus_minutes.on_hour_clock()(h, w, produce::Rel{minutes, n.node});
        });
}

}  // namespace grammar::es
