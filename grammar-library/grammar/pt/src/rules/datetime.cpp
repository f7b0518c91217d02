// Portuguese dates and times: intersections of adjacent time values, weekday
// and month names, the moment and the days named from it, clock times and
// dates written in digits; then, after the numbered rules, the days two days
// from today, weekdays by their number, the last weekday, days of the month
// and years, hours after "às" and whole hours in digits; last of all, bare
// and spoken hours and their minutes, the half of the day after a clock
// time, ranges, days and dates without "de", and the week-end. The
// registration order fixes the symbol numbers the Portuguese ranking model
// refers to.

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

using namespace produce::matches;

namespace {

constexpr std::array<std::string_view, 7> kDays = {
    "segunda(?:[- ]feira)?", "ter[cç]a(?:[- ]feira)?", "quarta(?:[- ]feira)?", "quinta(?:[- ]feira)?",
    "sexta(?:[- ]feira)?",   "s[aá]bado",              "domingo",
};
// Each month with its written abbreviation. Where the bare letters are a
// word of their own ("dez" is ten, "mar" the sea, "set" and "out" are said
// as they are) only the abbreviation with its full stop names the month.
constexpr std::array<std::string_view, 12> kMonths = {
    R"(janeiro|jan\.?)",   R"(fevereiro|fev\.?)", R"(mar[cç]o|mar\.)",  R"(abril|abr\.?)",
    R"(maio|mai\.?)",      R"(junho|jun\.?)",     R"(julho|jul\.?)",    R"(agosto|ago\.?)",
    R"(setembro|set\.)",   R"(outubro|out\.)",    R"(novembro|nov\.?)", R"(dezembro|dez\.)",
};

// An abbreviation names the month only beside a day or a year ("3 de fev.",
// "fev. de 2027"): alone it may be a name or a word cut short ("Jan").
constexpr std::string_view kAbbreviatedMonths[] = {
    "jan", "jan.", "fev", "fev.", "mar.", "abr", "abr.", "mai", "mai.", "jun", "jun.", "jul", "jul.",
    "ago", "ago.", "set.", "out.", "nov", "nov.", "dez.",
};

// Words after which hours and minutes in digits count a duration ("daqui a
// 2h", "o filme dura 1h30"): no clock time.
constexpr std::string_view kBeforeDuration[] = {
    "daqui a", "dentro de", "depois de", "cerca de", "mais de", "menos de", "há",     "ha",
    "em",      "por",       "durante",   "após",     "apos",    "dura",     "duram", "durou",
    "demora",  "demoram",   "demorou",   "leva",     "levam",   "levou",    "quase", "faltam",
};

// The last words of those phrases: most clock times follow none of them.
constexpr std::string_view kLastBeforeDuration[] = {
    "a",   "de",   "há",  "ha",    "em",    "por",    "durante", "após",   "apos",   "dura", "duram", "durou",
    "demora", "demoram", "demorou", "leva", "levam", "levou", "quase", "faltam",
};

bool counts_a_duration(const Text& m, std::string_view sentence) {
    return is_one_of(word_before(sentence, m.byte_range.start), kLastBeforeDuration) &&
           follows_one_of(sentence, m.byte_range.start, kBeforeDuration);
}

// An hour below 12 written with ":" or "." or in words may be meant on
// either half of the day; from 12 on it is read on the 24-hour clock.
constexpr Clock kClock = twelve_hour_below(12);
// The hours are counted in the feminine ("à uma", "às duas"): "um" and
// "dois" count something else ("dei a um").
constexpr std::string_view kNotHours[] = {"um", "dois"};

// A clock time up to 12 written on the 24-hour clock ("10h10") is read on
// the 12-hour one when a word after it names its half of the day ("10h10
// pm", "8h da noite"); other times stay as they are.
GrammarResult<TimeValue> on_twelve_hour_clock(const TimeValue& t) {
    VOKRA_TRY_ASSIGN(const TimeOfDayForm f, form_time_of_day(t));
    if (f.is_12_clock || f.full_hour > 12 || f.full_hour == 0) return t;
    GrammarResult<TimeValue> v = f.kind == TimeOfDayForm::Kind::Hour ? make_hour(f.full_hour, true)
                                 : f.kind == TimeOfDayForm::Kind::HourMinute
                                     ? make_hour_minute(f.full_hour, f.minute, true)
                                     : make_hour_minute_second(f.full_hour, f.minute, f.second, true);
    if (!v) return v;
    v->precision = t.precision;
    return v;
}

enum class Half : std::uint8_t { Morning, Afternoon, Night };

// A clock time in the half of the day a word after it names: "am", "da
// manhã" and "da madrugada" the morning; "pm" and "da tarde" the
// afternoon; "da noite" the evening, or the small hours for 1 to 5, and
// twelve at night is midnight ("12 da noite" 00:00, "doze e dez da noite"
// 00:10). "de" says the same as "da" ("às 7 de manhã").
GrammarResult<Dimension> in_half_named(const Time& t, const Text& w, Half half) {
    VOKRA_TRY_ASSIGN(const TimeValue clock_time, on_twelve_hour_clock(*t));
    if (half == Half::Night) {
        VOKRA_TRY_ASSIGN(const TimeOfDayForm f, form_time_of_day(clock_time));
        if (f.is_12_clock && f.full_hour == 12 && f.kind == TimeOfDayForm::Kind::Hour) {
            return as_time_value(make_hour(0, false));
        }
        half = f.is_12_clock && f.full_hour >= 1 && (f.full_hour <= 5 || f.full_hour == 12) ? Half::Morning
                                                                                            : Half::Afternoon;
    }
    return half == Half::Morning ? produce::in_morning_half(w, Time{clock_time, t.node})
                                 : produce::in_afternoon_half(w, Time{clock_time, t.node});
}

// Words that count what a number before them counts: "três e cinquenta
// euros" is no 3:50.
constexpr std::string_view kUnitWords[] = {
    "anos",    "meses",   "dias",    "semanas", "horas", "minutos", "segundos", "euros",  "cêntimos",
    "centavos", "reais",  "dólares", "graus",   "pessoas", "quilos", "gramas",  "metros", "quilómetros",
    "quilômetros", "litros", "vezes",
};

// The halves of the day said after a clock time.
constexpr std::string_view kHalves[] = {
    "am", "pm", "a.m.", "p.m.", "da manhã", "da tarde", "da noite", "da madrugada",
    "de manhã", "de tarde", "de noite", "de madrugada",
};

// Whether sentence[.., end) ends with the half of the day ("4pm", "4 da
// tarde").
bool ends_with_half_of_day(std::string_view sentence, std::size_t end) {
    const std::string_view head = sentence.substr(0, std::min(end, sentence.size()));
    return std::ranges::any_of(kHalves, [&](std::string_view half) {
        if (!head.ends_with(half)) return false;
        const std::size_t at = head.size() - half.size();
        return at == 0 || !std::isalpha(static_cast<unsigned char>(head[at - 1]));
    });
}

// Whether the half of the day is named right after sentence[.., end) ("pm",
// "da tarde"): what it follows is a clock time.
bool half_of_day_after(std::string_view sentence, std::size_t end) {
    std::size_t at = std::min(end, sentence.size());
    while (at < sentence.size() && is_space_or_tab(sentence[at])) ++at;
    const std::string_view rest = sentence.substr(at);
    return std::ranges::any_of(kHalves, [&](std::string_view half) {
        if (!rest.starts_with(half)) return false;
        const std::string_view after = rest.substr(half.size());
        return after.empty() || !std::isalpha(static_cast<unsigned char>(after.front()));
    });
}

// Two bare numbers are a clock time only when both are said in words, the
// minutes count ten or more (or the half of the day follows) and no unit
// follows ("três e vinte" is 3:20, "onze e cinco da noite" 23:05; "vinte e
// cinco" is 25, "7 e 15" two numbers).
bool spoken_hour_and_minutes(const Time& h, const Int& m, std::string_view sentence) {
    return (m->value >= 10 || half_of_day_after(sentence, m.byte_range().end)) &&
           said_in_words(sentence, h.byte_range().start, m.byte_range().end) &&
           !is_one_of(word_after(sentence, m.byte_range().end), kUnitWords);
}

// The hours of the clock said in words, which minutes are counted to.
constexpr std::string_view kHourWords[] = {"uma", "duas", "três", "tres", "quatro", "cinco", "seis",
                                           "sete", "oito", "nove", "dez",  "onze", "doze"};

// Whether the words after `end` count minutes before an hour ("para as 8",
// "pras oito"), as the rule of "<minutes> to <hour>" reads them: "para"
// before anything else says what a time is for ("às 8 para 4 pessoas", "às
// 8 para o jantar").
bool minutes_before_an_hour_after(std::string_view sentence, std::size_t end) {
    // Where a word word_after found ends.
    const auto after = [&](std::string_view word) {
        return static_cast<std::size_t>(word.data() - sentence.data()) + word.size();
    };
    std::string_view word = word_after(sentence, end);
    if (word == "para" || word == "pra") {
        word = word_after(sentence, after(word));
        if (word != "as" && word != "a" && word != "o") return false;
    } else if (word != "pras" && word != "p'ras") {
        return false;
    }
    const std::string_view hour = word_after(sentence, after(word));
    return (!hour.empty() && hour.front() >= '0' && hour.front() <= '9') || is_one_of(hour, kHourWords);
}

// Words before or after "fim de semana" that pick another week-end than the
// coming one, which no rule reads.
constexpr std::string_view kOtherWeekEndBefore[] = {"próximo", "proximo", "último", "ultimo", "passado"};
constexpr std::string_view kOtherWeekEndAfter[] = {"que", "passado", "seguinte"};

// Whether `t` is a clock time of the small hours (midnight to five) that
// the night was said with right before it ("à noite à 1h", "esta noite às
// 2h"): the hours of that night's next morning.
bool small_hours_of_the_night(const Time& t, std::string_view sentence) {
    const auto* tod = t->form.get_if<forms::TimeOfDay>();
    if (tod == nullptr || tod->value.full_hour > 5 || t.node->children.size() != 2) return false;
    const ByteRange words = t.node->children[0]->byte_range;
    return sentence.substr(words.start, words.size()).find("noite") != std::string_view::npos;
}

// Two adjacent times; a day with the small hours of its night after it
// ("amanhã à noite às 2h") holds them on the day after.
GrammarResult<Dimension> adjacent_times(const Time& a, const Time& b, std::string_view sentence) {
    if (small_hours_of_the_night(b, sentence) && time_node_payload(*a) == Grain::Day) {
        VOKRA_TRY_ASSIGN(const TimeValue next_day, cycle_nth_after(Grain::Day, 1, *a));
        return produce::intersect_weekday_first(Time{next_day, a.node}, b, sentence);
    }
    return produce::intersect_weekday_first(a, b, sentence);
}

}  // namespace

GrammarResult<void> build_rules_pt_datetime(RuleSetBuilder& b) {
    // --- intersections of two adjacent time values --------------------------------------
    VOKRA_TRY(b.rule("intersect").time(pred::is_not_latent).time(pred::is_not_latent).produce(adjacent_times));
    VOKRA_TRY(b.rule("intersect by `de`")
                  .time(pred::is_not_latent)
                  .text("de")
                  .time(pred::is_not_latent)
                  .produce(produce::intersect));
    VOKRA_TRY(b.rule(R"(two time tokens separated by ",")")
                  .time(pred::is_not_latent)
                  .text(",")
                  .time(pred::is_not_latent)
                  .produce(produce::intersect_weekday_first));

    // --- weekday and month names ------------------------------------------------------------
    VOKRA_TRY(produce::add_named_days(b, kDays));
    VOKRA_TRY(produce::add_named_months(b, kMonths, kAbbreviatedMonths));

    // --- the moment and the days around it ----------------------------------------------------
    VOKRA_TRY(b.rule("right now").text("agora mesmo").produce(produce::relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("now").text("agora").produce(produce::relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("today").text("hoje").produce(produce::relative_cycle(Grain::Day, 0)));
    VOKRA_TRY(b.rule("tomorrow").text("amanh[aã]").produce(produce::relative_cycle(Grain::Day, 1)));
    VOKRA_TRY(b.rule("yesterday").text("ontem").produce(produce::relative_cycle(Grain::Day, -1)));

    // --- clock times and dates in digits --------------------------------------------------------
    // Written with "h" ("7h30"), the time is on the 24-hour clock.
    VOKRA_TRY(b.rule("hh(:|h)mm (time-of-day)")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:h\.]([0-5]\d))")
                  .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (counts_a_duration(m, sentence)) return std::unexpected(rule_error());
                      const bool with_h = m.whole().find('h') != std::string_view::npos;
                      return produce::hour_minute(with_h ? kTwentyFourHourClock : kClock)(m);
                  }));
    VOKRA_TRY(b.rule("hh:mm:ss")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d)[:.]([0-5]\d))")
                  .produce(produce::hour_minute_second(kClock)));
    // Day, month and year is the written order: a date whose first group has
    // two digits is never read year first ("25-12-20" is 25 December 2020).
    // A date that runs on into more digits ("13/5-14" in "13/5-14/6/2019")
    // is a piece of a range, no date of its own; nor is the end of such a
    // range ("11/2/2017"), which no rule reads whole.
    VOKRA_TRY(b.rule("dd[/-.]mm[/-.]yyyy")
                  .text(R"((3[01]|[12]\d|0?[1-9])[-/.](0?[1-9]|1[0-2])[-/.](\d{2,4})(?![-/.]\d))")
                  .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (ends_a_digit_range(sentence, m.byte_range.start)) return std::unexpected(rule_error());
                      return produce::numeric_date(3, 2, 1)(m);
                  }));
    VOKRA_TRY(b.rule("yyyy-mm-dd")
                  .text(R"((\d{4})-(0?[1-9]|1[0-2])-(3[01]|[12]\d|0?[1-9]))")
                  .produce(produce::numeric_date(1, 2, 3)));
    // The month ends the expression, and the day and month of a date with a
    // year ("12/01" in "12/01/2016") are no date of the current year.
    VOKRA_TRY(b.rule("dd[/-]mm")
                  .text(R"((3[01]|[12]\d|0?[1-9])[-/](0?[1-9]|1[0-2])(?![-/.]?\d))")
                  .produce(produce::numeric_month_day(2, 1)));
    return {};
}

GrammarResult<void> build_rules_pt_spoken_times(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);

    // --- hours and minutes ---------------------------------------------------------------------
    // A number from 1 to 23 may be an hour; latent until a word confirms it.
    // A number alone is never reported as an hour; the digits of a clock
    // time, a date or a decimal ("7" in "7:30", "7h30", "25/12") are no
    // hour at all; a full stop, a comma or a colon that ends the sentence or
    // the clause ("às 9.", "às 9, combinado", "às 9: levar os papéis") joins
    // nothing. Digits after a colon and a space ("9: 30") may be its minutes.
    VOKRA_TRY(b.rule("time-of-day (latent)")
                  .integer(pred::integer_between(1, 23))
                  .produce([](const Int& n, std::string_view sentence) -> GrammarResult<Dimension> {
                      const std::size_t start = n.byte_range().start;
                      const std::size_t end = n.byte_range().end;
                      const auto digit = [&](std::size_t at) {
                          return at < sentence.size() && sentence[at] >= '0' && sentence[at] <= '9';
                      };
                      const auto joins = [](char c) { return c == ':' || c == '.' || c == ',' || c == '/'; };
                      const auto digits_after_blanks = [&](std::size_t at) {
                          while (at < sentence.size() && sentence[at] == ' ') ++at;
                          return digit(at);
                      };
                      if ((end < sentence.size() &&
                           ((joins(sentence[end]) && digit(end + 1)) ||
                            (sentence[end] == ':' && digits_after_blanks(end + 1)) || sentence[end] == '/' ||
                            sentence[end] == 'h')) ||
                          (start > 0 && ((joins(sentence[start - 1]) && start >= 2 && digit(start - 2)) ||
                                         sentence[start - 1] == '-'))) {
                          return std::unexpected(rule_error());
                      }
                      VOKRA_TRY_ASSIGN(const Dimension hour, produce::latent_hour(kClock, kNotHours)(n, sentence));
                      return Dimension(never_alone(*hour.get_if<TimeValue>()));
                  }));
    // "às 20 para as 8" counts minutes before an hour, which the rule of
    // "<minutes> to <hour>" reads: no 20:00. The filter is the one of the rules below, so that a parse
    // tests its time values once for all three; only a latent hour is taken.
    VOKRA_TRY(b.rule("at <hour>")
                  .text("às|à")
                  .time(pred::is_hour)
                  .produce([](const Text& at, const Time& h, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (!h->latent || minutes_before_an_hour_after(sentence, h.byte_range().end)) {
                          return std::unexpected(rule_error());
                      }
                      return produce::time_not_latent(at, h);
                  }));
    // "quinze para as 9": the hour less the minutes said before it (8:45),
    // with or without their unit ("3 minutos para as oito" is 7:57).
    // After "das" the number is an hour a time is moved from ("das 3 para as
    // 4").
    VOKRA_TRY(b.rule("<minutes> to <hour>")
                  .integer(pred::integer_between(1, 59))
                  .text("(?:min(?:uto)?s? )?(?:para|pra|p'?ras?) (?:as|a|o)")
                  .time(pred::is_hour)
                  .produce([](const Int& n, const Text& w, const Time& h,
                              std::string_view sentence) -> GrammarResult<Dimension> {
                      const std::string_view before = word_before(sentence, n.byte_range().start);
                      if (before == "das" || before == "dos") return std::unexpected(rule_error());
                      const RelativeMinute minutes{static_cast<std::int32_t>(n->value)};
                      return produce::hour_minus_minutes.on_hour_clock()(h, w, produce::Rel{minutes, n.node});
                  }));
    VOKRA_TRY(b.rule("<hour> and <minutes>")
                  .time(pred::is_hour)
                  .text("e")
                  .integer(pred::integer_between(1, 59))
                  .produce([](const Time& h, const Text&, const Int& m,
                              std::string_view sentence) -> GrammarResult<Dimension> {
                      if (h->latent && !spoken_hour_and_minutes(h, m, sentence)) return std::unexpected(rule_error());
                      // "às 4pm e 5pm" is no 16:05: a half of the day said
                      // after the hour and again after the number says two
                      // clock times ("às 4 da manhã e 10" is 4:10).
                      if (ends_with_half_of_day(sentence, h.byte_range().end) &&
                          half_of_day_after(sentence, m.byte_range().end)) {
                          return std::unexpected(rule_error());
                      }
                      // After "entre" the "e" joins the span's two ends:
                      // "entre as 3 e 4 da tarde" is no 15:04.
                      if (word_before(sentence, h.byte_range().start) == "entre") return std::unexpected(rule_error());
                      return produce::hour_plus_minutes.on_hour_clock()(h, m);
                  }));
    // "às 7 horas e 30 minutos" is a clock time, no duration.
    VOKRA_TRY(b.rule("<hour> and <minutes> minutes")
                  .time(pred::is_hour, pred::is_not_latent)
                  .text("e")
                  .integer(pred::integer_between(1, 59))
                  .text("minutos?")
                  .produce([](const Time& h, const Text&, const Int& m, const Text&) -> GrammarResult<Dimension> {
                      return produce::hour_plus_minutes.on_hour_clock()(h, m);
                  }));
    VOKRA_TRY(b.rule("<hour> and a half|quarter")
                  .time(pred::is_hour)
                  .text("e (meia|(?:um )?quarto)")
                  .produce([](const Time& h, const Text& m) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const auto word, m.text(1));
                      return produce::hour_and_fixed_minutes(word == "meia" ? 30 : 15).on_hour_clock()(m, h);
                  }));
    // "às seis menos um quarto" is 5:45, "às dez menos cinco" 9:55: the
    // minutes said after "menos" are counted back from the hour.
    VOKRA_TRY(b.rule("<hour> less a quarter")
                  .time(pred::is_hour)
                  .text("menos (?:um )?quarto")
                  .produce([](const Time& h, const Text& m) -> GrammarResult<Dimension> {
                      return produce::hour_and_fixed_minutes(-15).on_hour_clock()(m, h);
                  }));
    VOKRA_TRY(b.rule("<hour> less <minutes>")
                  .time(pred::is_hour, pred::is_not_latent)
                  .text("menos")
                  .integer(pred::integer_between(1, 59))
                  .produce([](const Time& h, const Text& w, const Int& n) {
                      const RelativeMinute minutes{static_cast<std::int32_t>(n->value)};
                      return produce::hour_minus_minutes.on_hour_clock()(h, w, produce::Rel{minutes, n.node});
                  }));

    // --- the half of the day after a clock time -----------------------------------------------------
    VOKRA_TRY(b.rule("<time-of-day> am|pm|in the <part-of-day>")
                  .time(time_of_day)
                  .text(R"(([ap])\.?m\.?|(?:d[ae]|desta|nesta|esta) (manh[ãa]|madrugada|tarde|noite))")
                  .produce([](const Time& t, const Text& w) -> GrammarResult<Dimension> {
                      if (w.has(1)) {
                          VOKRA_TRY_ASSIGN(const auto half, w.text(1));
                          return in_half_named(t, w, half == "a" ? Half::Morning : Half::Afternoon);
                      }
                      VOKRA_TRY_ASSIGN(const auto part, w.text(2));
                      const Half half = part == "tarde" ? Half::Afternoon : part == "noite" ? Half::Night : Half::Morning;
                      return in_half_named(t, w, half);
                  }));

    // The part of the day before the clock time: "à tarde às 7" is 19:00,
    // "esta noite às 8" 20:00. This morning's or this afternoon's clock time
    // is today's, past or not ("esta manhã às 8" said at 9:30 is no 8:00
    // tomorrow); this night's and this small hours' may be the coming ones.
    VOKRA_TRY(b.rule("in the <part-of-day> <time-of-day>")
                  .text("(?:[àa]|pela|na|de|durante a|esta|nesta) (manh[ãa]|madrugada|tarde|noite)( [àa]s?)?")
                  .time(time_of_day)
                  .produce([](const Text& w, const Time& t) -> GrammarResult<Dimension> {
                      // A bare number is a clock time only after "às".
                      if (t->latent && !w.has(2)) return std::unexpected(rule_error());
                      VOKRA_TRY_ASSIGN(const auto part, w.text(1));
                      const Half half = part == "tarde" ? Half::Afternoon : part == "noite" ? Half::Night : Half::Morning;
                      VOKRA_TRY_ASSIGN(const Dimension clock, in_half_named(t, w, half));
                      const std::string_view said = w.whole();
                      const TimeValue* clock_time = clock.get_if<TimeValue>();
                      if (clock_time == nullptr || part == "noite" || part == "madrugada" ||
                          !(said.starts_with("esta ") || said.starts_with("nesta "))) {
                          return clock;
                      }
                      VOKRA_TRY_ASSIGN(const TimeValue today, cycle_nth(Grain::Day, 0));
                      return Dimension(with_form(time_intersect(today, *clock_time), clock_time->form));
                  }));

    // --- ranges ----------------------------------------------------------------------------------
    // "das 5 às 7 da manhã", "das 9h às 18h", "de segunda a sexta": two bare
    // numbers after "de" and "a" are no range of hours ("de 2 a 5 pessoas").
    VOKRA_TRY(b.rule("from <time> to <time> (interval)")
                  .text("d(?:as?|e)")
                  .time()
                  .text("até(?: [àa]s?)?|às|à|a")
                  .time()
                  .produce([](const Text& from, const Time& a, const Text& to, const Time& c,
                              std::string_view sentence) -> GrammarResult<Dimension> {
                      // After a day's number, "de" before a month joins the
                      // two ("no dia 3 de março"): it opens no span.
                      const std::string_view before = word_before(sentence, from.byte_range.start);
                      if (from.whole() == "de" && a->form.kind() == FormKind::Month && !before.empty() &&
                          std::ranges::all_of(before, [](char ch) { return ch >= '0' && ch <= '9'; })) {
                          return std::unexpected(rule_error());
                      }
                      const bool hours = a->form.kind() == FormKind::TimeOfDay && c->form.kind() == FormKind::TimeOfDay;
                      if (hours && a->latent && c->latent && (from.whole() == "de" || to.whole() == "a")) {
                          return std::unexpected(rule_error());
                      }
                      if (!hours && (a->latent || c->latent || a->form.kind() == FormKind::TimeOfDay ||
                                     c->form.kind() == FormKind::TimeOfDay)) {
                          return std::unexpected(rule_error());
                      }
                      if (hours) {
                          // "das 7h às 9h da noite": the night is of both. Its
                          // words are those of the hours (as horas): beside a
                          // month, "das 9 às 11" is no span of its days.
                          VOKRA_TRY_ASSIGN(const auto ends, produce::ends_in_the_half_said(*a, *c));
                          return produce::said_as_hours(produce::Span::from_to(ends.first, ends.second, false));
                      }
                      return produce::span(false)(from, a, to, c);
                  }));

    // --- days of the month, dates and years without "de" -------------------------------------------
    const auto month = pred::form_is(FormKind::Month);
    VOKRA_TRY(b.rule("the day <day-of-month>")
                  .text("(?:n?o )?dia")
                  .integer(pred::integer_between(1, 31))
                  .produce(produce::day_of_month));
    // "sexta 13" is a Friday the 13th; "sexta 8 a 10" a range of hours.
    static constexpr std::string_view kRangeWords[] = {"a", "até"};
    VOKRA_TRY(b.rule("<day-of-week> <day-of-month>")
                  .time(pred::form_is(FormKind::DayOfWeek))
                  .integer(pred::integer_between(1, 31))
                  .produce(produce::weekday_and_day.joining_ranges(kRangeWords)));
    VOKRA_TRY(b.rule("<day-of-month> <named-month>")
                  .integer(pred::integer_between(1, 31))
                  .time(month)
                  .produce(produce::month_and_day));
    // "junho 2016", "23 novembro 82": a bare month takes a year of four
    // digits, a day and month one of two as well ("junho 16" is no year).
    VOKRA_TRY(b.rule("<named-month|month-day> <year>")
                  .time(pred::form_is({FormKind::Month, FormKind::MonthDay}))
                  .integer(pred::integer_between(0, 2100))
                  .produce([](const Time& t, const Int& y, std::string_view sentence) -> GrammarResult<Dimension> {
                      const auto digits = y.byte_range().size();
                      const bool four = digits == 4 && y->value >= 1000;
                      const bool two = digits == 2 && t->form.kind() == FormKind::MonthDay;
                      // A year in words ("vinte e dois") is not read here.
                      if (said_in_words(sentence, y.byte_range().start, y.byte_range().start + 1) || !(four || two)) {
                          return std::unexpected(rule_error());
                      }
                      return Dimension(time_intersect(make_year(static_cast<std::int32_t>(y->value)), *t));
                  }));

    // --- the week-end -------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("week-end")
                  .text("(?:n?est[ea] |n?ess[ea] )?fim[- ]de[- ]semana")
                  .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (follows_one_of(sentence, m.byte_range.start, kOtherWeekEndBefore) ||
                          is_one_of(word_after(sentence, m.byte_range.end), kOtherWeekEndAfter)) {
                          return std::unexpected(rule_error());
                      }
                      return produce::week_end_span(m);
                  }));

    // --- a time on a day said after it -------------------------------------------------------------
    // "às 9 na segunda-feira", "das 9 às 11 na terça", "às 8 no dia 15": the
    // hours are those of the day after "no" or "na", never of today beside
    // a day read apart.
    VOKRA_TRY(b.rule("intersect by `no`")
                  .time(pred::is_not_latent)
                  .text("n[oa]")
                  .time(pred::is_not_latent)
                  .produce(produce::intersect));
    // A part of the day after that day is the clock time's: "7:00 no domingo
    // à tarde" is 19:00 of Sunday, never 7:00 with the afternoon left unread.
    VOKRA_TRY(b.rule("<time-of-day> on <day> in the <part-of-day>")
                  .time(time_of_day, pred::is_not_latent)
                  .text("n[oa]")
                  .time(pred::is_not_latent, [](const TimeValue& t) { return t.form.kind() != FormKind::TimeOfDay; })
                  .text("(?:[àa]|pela|de|da|durante a) (manh[ãa]|madrugada|tarde|noite)")
                  .produce([](const Time& clock, const Text&, const Time& day, const Text& w) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const auto part, w.text(1));
                      const Half half = part == "tarde" ? Half::Afternoon : part == "noite" ? Half::Night : Half::Morning;
                      VOKRA_TRY_ASSIGN(const Dimension in_half, in_half_named(clock, w, half));
                      const TimeValue* hours = in_half.get_if<TimeValue>();
                      if (hours == nullptr) return std::unexpected(rule_error());
                      return Dimension(time_intersect(*day, *hours));
                  }));
    // A year of four digits after a day and its month and a comma: "12 de
    // janeiro, 2027" is that date, never the next 12 January.
    VOKRA_TRY(b.rule("<month-day>, <year>")
                  .time(pred::form_is(FormKind::MonthDay))
                  .text(",")
                  .integer(pred::integer_between(1000, 2100))
                  .produce(produce::in_year));
    // "às" typed without its accent ("voltarei as 7", "as onze e cinco").
    // "as" is also the article ("as 7 maçãs"): only where nothing follows
    // the hour, or a word that goes on with a clock time, is it one.
    static constexpr std::string_view kAfterHour[] = {
        "e",     "h",     "hora",  "horas", "em",    "da",     "de",   "do",     "desta", "nesta",  "esta",
        "hoje",  "amanhã", "amanha", "ontem", "menos", "am",   "pm",     "a",     "p",      "no",
        "na",    "ou",    "até",   "ate",
    };
    VOKRA_TRY(b.rule("at <hour> (unaccented)")
                  .text("as")
                  .time(pred::is_hour)
                  .produce([](const Text& at, const Time& h, std::string_view sentence) -> GrammarResult<Dimension> {
                      const std::string_view next = word_after(sentence, h.byte_range().end);
                      if (!h->latent || (!next.empty() && !is_one_of(next, kAfterHour))) {
                          return std::unexpected(rule_error());
                      }
                      return produce::time_not_latent(at, h);
                  }));
    return {};
}

GrammarResult<void> build_rules_pt_datetime_words(RuleSetBuilder& b) {
    // --- days two days from today ------------------------------------------------------------
    VOKRA_TRY(b.rule("day after tomorrow").text("depois de amanh[aã]").produce(
        produce::relative_cycle(Grain::Day, 2)));
    VOKRA_TRY(b.rule("day before yesterday").text("anteontem|antes de ontem").produce(
        produce::relative_cycle(Grain::Day, -2)));

    // --- weekdays by their number, Sunday the first ("2ª feira" is Monday) ----------------------
    VOKRA_TRY(b.rule("named-day").text("([2-6])[ªa][- ]?feira").produce([](const Text& m) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const auto number, m.text(1));
        return as_time_value(make_day_of_week(static_cast<std::uint8_t>(number[0] - '2')));
    }));

    // --- the last weekday --------------------------------------------------------------------
    // "último domingo" and "domingo passado" are the Sunday before now; "o
    // último domingo de março" is the last Sunday inside March, "o último
    // domingo do mês" the last one of the current month.
    const auto weekday = pred::form_is(FormKind::DayOfWeek);
    VOKRA_TRY(b.rule("last <day-of-week> of <time>")
                  .text("[úu]ltim[oa]")
                  .time(weekday)
                  .text("d[eoa]")
                  .time(pred::is_not_latent)
                  .produce(produce::last_of));
    VOKRA_TRY(b.rule("last <day-of-week> of this month|year")
                  .text("[úu]ltim[oa]")
                  .time(weekday)
                  .text("d(?:o|este|esse) (m[eê]s|ano)")
                  .produce([](const Text&, const Time& day, const Text& m) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const auto period, m.text(1));
                      VOKRA_TRY_ASSIGN(const TimeValue base,
                                       cycle_nth(period == "ano" ? Grain::Year : Grain::Month, 0));
                      return Dimension(last_of(*day, base));
                  }));
    VOKRA_TRY(b.rule("last <day-of-week>").text("[úu]ltim[oa]").time(weekday).produce(
        produce::nth_occurrence(-1, false)));
    VOKRA_TRY(b.rule("<day-of-week> last").time(weekday).text("passad[oa]").produce(
        produce::nth_occurrence(-1, false)));

    // --- the next weekday, this one, and a weekday of the week before or after this one ----------
    // "próximo domingo" and "domingo que vem" are the coming Sunday, passing
    // over today's; "domingo da próxima semana" is the Sunday of next week,
    // "domingo da semana passada" that of last week.
    VOKRA_TRY(b.rule("next <day-of-week>").text("pr[oó]xim[oa]").time(weekday).produce(
        produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("<day-of-week> next").time(weekday).text("que vem").produce(produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("this <day-of-week>").text("n?est[ea]|n?ess[ea]").time(weekday).produce(
        produce::nth_occurrence(0, false)));
    VOKRA_TRY(b.rule("<day-of-week> of next week")
                  .time(weekday)
                  .text("d[ae] pr[oó]xima semana|da semana que vem")
                  .produce(produce::in_cycle_from_now(Grain::Week, 1)));
    VOKRA_TRY(b.rule("<day-of-week> of last week")
                  .time(weekday)
                  .text("d[ae] (?:[úu]ltima semana|semana passada)")
                  .produce(produce::in_cycle_from_now(Grain::Week, -1)));
    VOKRA_TRY(b.rule("<day-of-week> of this week")
                  .time(weekday)
                  .text("d(?:est|ess)a semana")
                  .produce(produce::in_cycle_from_now(Grain::Week, 0)));

    // --- days of the month and years -----------------------------------------------------------
    const auto day_of_month = pred::integer_between(1, 31);
    const auto month = pred::form_is(FormKind::Month);
    VOKRA_TRY(b.rule("<day-of-month> de <named-month>")
                  .integer(day_of_month)
                  .text("de")
                  .time(month)
                  .produce(produce::month_and_day));
    // After another ordinal the word is a weekday counted in the month:
    // "a primeira sexta de julho" is no sixth of July.
    VOKRA_TRY(b.rule("<day-of-month> (ordinal) de <named-month>")
                  .ordinal(pred::ordinal_between(1, 31))
                  .text("de")
                  .time(month)
                  .produce([](const Ord& day, const Text& de, const Time& m,
                              std::string_view sentence) -> GrammarResult<Dimension> {
                      static constexpr std::string_view kCounts[] = {
                          "primeiro", "primeira", "segundo", "segunda", "terceiro", "terceira", "quarto",
                          "quarta",   "quinto",   "quinta",  "último",  "última",   "ultimo",   "ultima",
                      };
                      if (is_one_of(word_before(sentence, day.byte_range().start), kCounts)) {
                          return std::unexpected(rule_error());
                      }
                      return produce::month_and_day(day, de, m);
                  }));
    VOKRA_TRY(b.rule("<named-month|month-day> de <year>")
                  .time(pred::form_is({FormKind::Month, FormKind::MonthDay}))
                  .text("de")
                  .integer(pred::integer_between(1000, 2100))
                  .produce(produce::in_year));

    // --- clock times ------------------------------------------------------------------------
    // "às sete horas" is an hour of the clock, no duration of seven hours.
    VOKRA_TRY(b.rule("at <hour> o'clock")
                  .text("às|à")
                  .integer(pred::integer_between(0, 23))
                  .text("horas?")
                  .produce([](const Text&, const Int& h, const Text&) -> GrammarResult<Dimension> {
                      const auto hour = static_cast<std::uint32_t>(h->value);
                      return as_time_value(make_hour(hour, kClock.is_12_hour(hour)));
                  }));
    // "amanhã às 8h30": a time and the clock time said after "às".
    VOKRA_TRY(b.rule("intersect by `às`")
                  .time(pred::is_not_latent)
                  .text("às|à|as")
                  .time(pred::form_is(FormKind::TimeOfDay))
                  .produce(produce::intersect));
    VOKRA_TRY(b.rule("hh h (time-of-day)")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))h(?!\d))")
                  .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (counts_a_duration(m, sentence)) return std::unexpected(rule_error());
                      return produce::hour_digits(kTwentyFourHourClock)(m);
                  }));
    return {};
}

}  // namespace grammar::pt
