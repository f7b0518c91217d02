// Korean dates and times: intersections and the particles a time absorbs,
// weekdays, months and days of the month, holidays and the days and years
// named from today; the families of datetime_*.cpp follow. The registration
// order fixes the symbol numbers the Korean ranking model refers to.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/ko/rules.hpp"
#include "korean.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

using namespace produce::matches;

namespace {

constexpr NumberWord kWeekdays[] = {
    {"월", kMonday}, {"화", kTuesday},  {"수", kWednesday}, {"목", kThursday},
    {"금", kFriday}, {"토", kSaturday}, {"일", kSunday},
};
constexpr NumberWord kSinoDigits[] = {
    {"일", 1}, {"이", 2}, {"삼", 3}, {"사", 4}, {"오", 5}, {"육", 6}, {"칠", 7}, {"팔", 8}, {"구", 9},
};

// Every Hangul syllable is three bytes in UTF-8.
constexpr std::size_t kSyllable = 3;

// "동안" (during) says how long a time lasts; it confirms a time said with
// its word ("주말 동안"), not an hour or a year guessed from a bare number:
// "한동안" is "for a while", no one o'clock.
struct DuringTheTime {
    static constexpr bool kKeepsTheValue = true;
    GrammarResult<Dimension> operator()(const produce::Time& t, const produce::Text& w) const {
        const FormKind form = t->form.kind();
        if (t->latent && (form == FormKind::TimeOfDay || form == FormKind::Year)) return std::unexpected(rule_error());
        return produce::time_not_latent(t, w);
    }
};

// The digit a part of a Sino-Korean day opens with: 십 alone counts one ten,
// a syllable that is no digit (the "|" the bracket lets through) none.
std::int64_t opening_digit(std::string_view part) {
    if (part.size() < kSyllable) return 0;
    const std::string_view first = part.substr(0, kSyllable);
    if (first == "십") return 1;
    const auto d = lookup_number_word(kSinoDigits, first);
    return d ? *d : 0;
}

GrammarResult<Dimension> weekday(const Text& m) {
    VOKRA_TRY_ASSIGN(const auto syllable, m.text(1));
    const auto d = lookup_number_word(kWeekdays, syllable);
    if (!d) return std::unexpected(rule_error());
    return as_time_value(make_day_of_week(static_cast<std::uint8_t>(*d)));
}

// A day's number in words that ends a span the rules did not build, or that
// counts days before a word saying so ("이십구일 후"), is no day of the month.
bool no_day_of_the_month(const Text& m) {
    return ends_a_span_of_days(m.sentence, m.byte_range.start, m.byte_range.end) ||
           days_counted_after(m.sentence, m.byte_range.end);
}

// "십오" is 15, "이십" 20, "삼십일" 31: the tens run to the last 십.
GrammarResult<Dimension> sino_korean_day(const Text& m) {
    if (no_day_of_the_month(m)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const auto numeral, m.text(1));
    const auto ten = numeral.rfind("십");
    const std::string_view tens = ten == std::string_view::npos ? std::string_view{} : numeral.substr(0, ten + kSyllable);
    const std::string_view units = ten == std::string_view::npos ? numeral : numeral.substr(ten + kSyllable);
    const std::int64_t day = 10 * opening_digit(tens) + opening_digit(units);
    return as_time_value(make_day_of_month(static_cast<std::uint32_t>(day)));
}

GrammarResult<Dimension> one_digit_day(const Text& m) {
    if (no_day_of_the_month(m)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const auto syllable, m.text(1));
    const auto d = lookup_number_word(kSinoDigits, syllable);
    if (!d) return std::unexpected(rule_error());
    return as_time_value(make_day_of_month(static_cast<std::uint32_t>(*d)));
}

// 밤 12시 and 저녁 12시 are the midnight that ends the evening.
bool ends_the_night(const Time& t, std::string_view sentence) {
    const auto* tod = t->form.get_if<forms::TimeOfDay>();
    if (tod == nullptr || tod->value.full_hour != 12) return false;
    const std::string_view text = sentence.substr(t.node->byte_range.start);
    return text.starts_with("밤") || text.starts_with("저녁");
}

// Whether the word before `at` is a day of the month or a weekday.
bool after_a_day(std::string_view sentence, std::uint32_t at) {
    std::string_view before = sentence.substr(0, at);
    while (before.ends_with(' ')) before.remove_suffix(1);
    const std::size_t space = before.rfind(' ');
    const std::string_view word = space == std::string_view::npos ? before : before.substr(space + 1);
    return counts_in_day_numbers(word) || word.ends_with("요일");
}

// The particle of a chain of times is taken once, by the whole chain
// ("금요일 3시에"), not by its last time first. The midnight that ends the
// night of a day falls on the day after it: "오늘 밤 12시" is tonight's
// midnight, not the one that began today.
GrammarResult<Dimension> intersection(const Time& a, const Time& b, std::string_view sentence) {
    if (took_its_particle(a, sentence) || took_its_particle(b, sentence)) return std::unexpected(rule_error());
    // A count from now right after a time is counted from that time
    // ("금요일 18시 2일 전": two days before it), never the time of two days
    // ago that falls on a Friday.
    if (produce::counts_from_the_time_before(*a, *b)) return std::unexpected(rule_error());
    // The week-end holds its hours and its weekdays ("다음 주말 9시", "주말
    // 일요일 오후"); joined with a date after it, it would be the year that
    // date falls on one ("주말 3월 3일").
    if (a->form.kind() == FormKind::PartOfWeek && !recurs_daily(*b) &&
        !(b->constraint && reaches_weekday(*b->constraint) && !fixes_day_of_month(*b->constraint))) {
        return std::unexpected(rule_error());
    }
    // A day counted from today is placed by nothing but a time of day said
    // before it ("3시 내일": three o'clock tomorrow; "올해 다음 주" is no
    // week of January).
    if (b->form.kind() == FormKind::Cycle &&
        (a->form.kind() != FormKind::TimeOfDay || time_node_payload(*b) != Grain::Day)) {
        return std::unexpected(rule_error());
    }
    // Korean says a date from its year down to its day: only a time of day
    // comes before a coarser time ("3시 내일"), and the week-end, whose hours
    // are finer than its days, before one of them. A day or a weekday before a
    // month ("2일 목요일 7월") is two dates side by side, and the month starts
    // the second ("7월 11일").
    if (a->form.kind() != FormKind::TimeOfDay && a->form.kind() != FormKind::PartOfWeek &&
        time_node_payload(*a) > time_node_payload(*b)) {
        return std::unexpected(rule_error());
    }
    // And the weekday after its day ("3일 금요일"): a day's number after a
    // weekday ("금요일 3일 후") is no day of that weekday, searched in the
    // months to come.
    if (a->form.kind() == FormKind::DayOfWeek && b->form.kind() == FormKind::DayOfMonth) {
        return std::unexpected(rule_error());
    }
    // The clock comes after its day: one between a day and a later date
    // ("21일 8시 5월 10일") is the first day's.
    if (a->form.kind() == FormKind::TimeOfDay && time_node_payload(*a) > time_node_payload(*b) &&
        after_a_day(sentence, a.node->byte_range.start)) {
        return std::unexpected(rule_error());
    }
    if (ends_the_night(b, sentence) && time_node_payload(*a) == Grain::Day) {
        VOKRA_TRY_ASSIGN(const TimeValue next_day, cycle_nth_after(Grain::Day, 1, *a));
        return Dimension(time_intersect(next_day, *b));
    }
    return produce::intersect(a, b);
}

GrammarResult<void> build_rules_ko_time_words(RuleSetBuilder& b) {
    // --- intersections and particles ------------------------------------------------------------
    // A day or a cycle counted from today ("내일", "다음 주") is counted from
    // now, not from the start of a time before it: "올해 다음 주" is no week
    // of January.
    const auto not_latent = pred::is_not_latent;
    // A part of the day or a meal after a time narrows it through its own
    // rule ("금요일 오후").
    const auto placed = pred::form_is_not({FormKind::PartOfDay, FormKind::Meal});
    // Adjacent times intersect from the right ("다음 주 (금요일 (오후 3시))"):
    // a first time that is itself an intersection would make the same value
    // once for every way of grouping the times. A part of the day before a
    // time of day is read by the rules of the halves of the day ("오후 3시").
    const auto not_composed = pred::form_is_not({FormKind::Empty, FormKind::PartOfDay});
    VOKRA_TRY(b.rule("intersect").time(not_latent, not_composed).time(not_latent, placed).produce(
        produce::reading_values_only(intersection)));
    VOKRA_TRY(b.rule(R"(intersect by ",")").time(not_latent).text(",").time(not_latent, placed).produce(
        produce::intersect));
    // Joined by "의" as side by side: "크리스마스의 다음 주" is the week after
    // Christmas, no Christmas of next week.
    VOKRA_TRY(b.rule(R"(intersect by "의")").time(not_latent).text("의").time(not_latent, placed).produce(
        [](const Time& a, const Text&, const Time& b, std::string_view sentence) {
            return intersection(a, b, sentence);
        }));
    // The times whose particle a rule of their own takes ("금요일에", "3월에",
    // "7시에", "점심때") are left to it: read twice, each would be a second
    // value for every time built on it.
    const auto other_dates = pred::form_is_not(
        {FormKind::DayOfWeek, FormKind::Month, FormKind::TimeOfDay, FormKind::PartOfDay, FormKind::Meal});
    VOKRA_TRY(b.rule("<date>에").time(not_latent, other_dates).text("에|때").produce(produce::same_time));
    VOKRA_TRY(b.rule("<date>동안").time().text("동안").produce(DuringTheTime{}));
    VOKRA_TRY(b.rule("<named-day>에").time(pred::form_is(FormKind::DayOfWeek)).text("에").produce(produce::same_time));
    VOKRA_TRY(b.rule("<named-month>에").time(pred::form_is(FormKind::Month)).text("에").produce(produce::same_time));

    // --- weekdays, months and days of the month ----------------------------------------------------
    VOKRA_TRY(b.rule("day-of-week").text(kWeekdayWord).produce(weekday));
    // "몇 월 며칠" asks for a date: a rough count names no month or day.
    const auto exact = pred::exact_integer;
    VOKRA_TRY(b.rule("month").integer(pred::integer_between(1, 12), exact).text("월").produce(produce::counted_month));
    VOKRA_TRY(b.rule("day").integer(pred::integer_between(1, 31), exact).text("일").produce(
        [](const Int& n, const Text& w, std::string_view sentence) -> GrammarResult<Dimension> {
            if (ends_a_span_of_days(sentence, n.byte_range().start, w.byte_range.end)) {
                return std::unexpected(rule_error());
            }
            return produce::day_of_month(n, w);
        }));
    VOKRA_TRY(b.rule("day with korean number - 십일..삼십일일")
                  .text("([이|삼]?십[일|이|삼|사|오|육|칠|팔|구]?)일")
                  .produce(sino_korean_day));
    return b.rule("day with korean number - 일일..구일").text("([일|이|삼|사|오|육|칠|팔|구])일").produce(one_digit_day);
}

GrammarResult<void> build_rules_ko_holidays(RuleSetBuilder& b) {
    using produce::yearly;
    VOKRA_TRY(b.rule("New Year's Day").text("신정|새해 첫 날").produce(yearly(fixed_date(1, 1))));
    VOKRA_TRY(b.rule("Independence Movement Day").text("삼일절").produce(yearly(fixed_date(3, 1))));
    VOKRA_TRY(b.rule("Children's Day").text("어린이날").produce(yearly(fixed_date(5, 5))));
    VOKRA_TRY(b.rule("Memorial Day").text("현충일").produce(yearly(fixed_date(6, 6))));
    VOKRA_TRY(b.rule("Constitution Day").text("제헌절").produce(yearly(fixed_date(7, 17))));
    VOKRA_TRY(b.rule("Liberation Day").text("광복절").produce(yearly(fixed_date(8, 15))));
    VOKRA_TRY(b.rule("National Foundation Day").text("개천절").produce(yearly(fixed_date(10, 3))));
    VOKRA_TRY(b.rule("Hangul Day").text("한글날").produce(yearly(fixed_date(10, 9))));
    // Written with or without a space: "크리스마스 이브" is one day.
    VOKRA_TRY(b.rule("christmas eve").text("(크리스마스 ?)?이브").produce(yearly(fixed_date(12, 24))));
    VOKRA_TRY(b.rule("christmas").text("크리스마스|성탄절").produce(yearly(fixed_date(12, 25))));
    VOKRA_TRY(b.rule("absorption of , after named day")
                  .time(pred::form_is(FormKind::DayOfWeek))
                  .text(",")
                  .produce(produce::same_time));
    VOKRA_TRY(b.rule("Father's day").text(R"(아버지\s?날)").produce(yearly(nth_weekday_of_month(kSunday, 2, 6))));
    VOKRA_TRY(b.rule("Mother's day").text(R"(어머니\s?날)").produce(yearly(nth_weekday_of_month(kSunday, 1, 5))));
    VOKRA_TRY(b.rule("Parents day").text(R"(어버이\s?날)").produce(yearly(fixed_date(5, 8))));
    VOKRA_TRY(b.rule("Teachers' day").text(R"(스승의\s?날)").produce(yearly(fixed_date(5, 15))));
    VOKRA_TRY(b.rule("Labor Day").text(R"(노동절|노동일|근로자의\s?날)").produce(yearly(fixed_date(5, 1))));
    VOKRA_TRY(b.rule("Valentine’s Day").text(R"(발렌타인\s?데이)").produce(yearly(fixed_date(2, 14))));
    VOKRA_TRY(b.rule("White Day").text(R"(화이트\s?데이)").produce(yearly(fixed_date(3, 14))));
    VOKRA_TRY(b.rule("Coming-of-Age Day").text(R"(성년의\s?날)").produce(yearly(nth_weekday_of_month(kMonday, 2, 5))));
    VOKRA_TRY(b.rule("First Dog Days").text("초복").produce(yearly(fixed_date(7, 13))));
    VOKRA_TRY(b.rule("Second Dog Days").text("중복").produce(yearly(fixed_date(7, 23))));
    VOKRA_TRY(b.rule("Last Dog Days").text("말복").produce(yearly(fixed_date(8, 12))));
    VOKRA_TRY(b.rule("Halloween").text(R"(핼러윈\s?데이|핼러윈)").produce(yearly(fixed_date(10, 31))));
    VOKRA_TRY(b.rule("Armed Forces Day").text(R"(국군의\s?날)").produce(yearly(fixed_date(10, 1))));
    VOKRA_TRY(b.rule("Couple’s Day").text(R"(부부의\s?날)").produce(yearly(fixed_date(5, 21))));
    VOKRA_TRY(b.rule("Elderly Day").text(R"(노인의\s?날)").produce(yearly(fixed_date(10, 2))));
    return b.rule("Dokdo Day").text(R"(독도의\s?날)").produce(yearly(fixed_date(10, 25)));
}

GrammarResult<void> build_rules_ko_relative_days(RuleSetBuilder& b) {
    using produce::relative_cycle;
    VOKRA_TRY(b.rule("now").text("방금|지금|방금|막|이제").produce(relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("today").text("오늘|당일|금일").produce(relative_cycle(Grain::Day, 0)));
    VOKRA_TRY(b.rule("tomorrow").text("내일|명일|낼").produce(relative_cycle(Grain::Day, 1)));
    VOKRA_TRY(b.rule("yesterday").text("어제|작일|어저께").produce(relative_cycle(Grain::Day, -1)));
    VOKRA_TRY(b.rule("in two years").text("후년|재명년|내명년").produce(relative_cycle(Grain::Year, 2)));
    VOKRA_TRY(b.rule("in three years").text("내후년|명후년|후후년").produce(relative_cycle(Grain::Year, 3)));
    VOKRA_TRY(b.rule("two years ago").text("재작년").produce(relative_cycle(Grain::Year, -2)));
    return b.rule("three years ago").text("재재작년").produce(relative_cycle(Grain::Year, -3));
}

}  // namespace

bool took_its_particle(const produce::Time& t, std::string_view sentence) {
    const std::string_view text = sentence.substr(0, t.node->byte_range.end);
    return text.ends_with("에") || text.ends_with("때");
}

GrammarResult<void> build_rules_ko_datetime(RuleSetBuilder& b) {
    VOKRA_TRY(build_rules_ko_time_words(b));
    VOKRA_TRY(build_rules_ko_holidays(b));
    VOKRA_TRY(build_rules_ko_relative_days(b));
    VOKRA_TRY(build_rules_ko_positions(b));
    VOKRA_TRY(build_rules_ko_clock(b));
    VOKRA_TRY(build_rules_ko_parts_of_day(b));
    return build_rules_ko_bounds(b);
}

}  // namespace grammar::ko
