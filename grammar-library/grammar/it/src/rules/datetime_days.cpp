// Italian days: this, next and last occurrences of a time, the last or n-th
// time of another, week-ends of a month, years, and days of the month with a
// weekday, a month or a time of day.

#include <iterator>
#include <string_view>
#include <vector>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/time_constraints.hpp"
#include "grammar/it/rules.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::it {

namespace {

using namespace produce::matches;

constexpr std::string_view kNext = "(?:il |la )?prossim[oa]";
constexpr std::string_view kLast = "scors[oa]|passat[oa]";
constexpr std::string_view kWeekEndOf = R"((?:week(?:\s|-)?end|fine[- ]?settimana) (?:d['i]|del mese d['i]))";

GrammarResult<TimeValue> day_of(const Int& d) { return make_day_of_month(static_cast<std::uint32_t>(d->value)); }

// A weekday before a date with its month is said with it, never checked
// against it: the date alone is the value ("lunedì 3 marzo": the 3rd of
// March); before a day of the month alone it tells the month ("venerdì 13":
// this month's 13th when it is a Friday, else the next month's that is).
// Before any other time the weekday is the day it falls on ("giovedì dalle
// 14 alle 15:30" is Thursday's, not today's), a part of the day too
// ("domenica pomeriggio" is Sunday's), and its night begins that evening
// ("martedì notte" is Tuesday 22:00 up to Wednesday morning).
struct DateAfterWeekday {
    static GrammarResult<Dimension> after(const TimeValue& day, const TimeValue& t) {
        const bool part_of_day = t.form.kind() == FormKind::PartOfDay;
        if (part_of_day && pred::is_night_of_a_day_said(t)) return produce::night_of(22, 6).of(day);
        // A guess (a bare number taken for an hour) stays one, but on the
        // weekday: "venerdì dopo 5" is after five on Friday, not today.
        if (t.latent && !part_of_day && !fixes_day_of_month(*t.constraint)) {
            TimeValue on_day = time_intersect(day, t);
            on_day.latent = true;
            on_day.report_mode = t.report_mode;
            return Dimension(std::move(on_day));
        }
        if (part_of_day) return Dimension(with_form(time_intersect(day, t), t.form));
        return Dimension(time_intersect(day, t));
    }
    GrammarResult<Dimension> operator()(const Time& d, const Time& t) const { return after(*d, *t); }
    GrammarResult<Dimension> operator()(const Text&, const Time& d, const Time& t) const { return after(*d, *t); }
};
constexpr DateAfterWeekday date_after_weekday{};

}  // namespace

GrammarResult<void> build_rules_it_days(RuleSetBuilder& b) {
    const auto day_of_week = pred::form_is(FormKind::DayOfWeek);
    const auto month = pred::form_is(FormKind::Month);
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    const auto day_number = pred::integer_between(1, 31);

    // --- this, next and last ---------------------------------------------------------------------
    // A weekday or a month named "next" is the first one that does not hold
    // now ("marzo prossimo" said in December is the coming March).
    VOKRA_TRY(b.rule("this <day-of-week>").text("quest[oa']").time(day_of_week).produce(produce::nth_occurrence(0, true)));
    // A bare number is no hour to count from ("questo tre" holds no three
    // o'clock).
    VOKRA_TRY(b.rule("this <time>").text("quest[oa']").time(pred::is_not_bare_number).produce(
        produce::this_occurrence(false)));
    VOKRA_TRY(b.rule("next <day-of-week>").text(kNext).time(day_of_week).produce(produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("<day-of-week> next").time(day_of_week).text(kNextAfter).produce(produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("next <named-month>").text(kNext).time(month).produce(produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("<named-month> next").time(month).text(kNextAfter).produce(produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("the <named-month> next").text("il|l['ao]").time(month).text("prossim[oa]").produce(
        produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("following <named-month|named-day>").text(kNext).time(month).produce(
        produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("<named-month|named-day> following").time(month).text(kNextAfter).produce(
        produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("the <named-month|named-day> following").text("il|l['ao]").time(month).text(kNextAfter).produce(
        produce::nth_occurrence(0, true)));
    VOKRA_TRY(b.rule("<named-month|named-day> last/past").time().text(kLast).produce(produce::nth_occurrence(-1, false)));
    VOKRA_TRY(b.rule("last/past <named-month|named-day>").text(kLast).time().produce(produce::nth_occurrence(-1, false)));

    // --- the last or n-th time of another ----------------------------------------------------------
    VOKRA_TRY(b.rule("last <day-of-week> of <time> (latent)")
                  .text("ultim[oa]")
                  .time(day_of_week)
                  .text(kOf)
                  .time()
                  .produce(produce::last_of));
    VOKRA_TRY(b.rule("last <day-of-week> of <time> (latent)")
                  .text("ultim[oa]")
                  .cycle()
                  .text(kOf)
                  .time()
                  .produce(produce::last_of));
    VOKRA_TRY(b.rule("the <ordinal> <time> of <time>")
                  .text("il|l['ao]")
                  .ordinal()
                  .time()
                  .text(kOf)
                  .time()
                  .produce(produce::nth_of));
    VOKRA_TRY(b.rule("<ordinal> <time> of <time>").ordinal().time().text(kOf).time().produce(produce::nth_of));
    VOKRA_TRY(b.rule("<ordinal> week-end of <time>")
                  .text("il|l['ao]")
                  .ordinal()
                  .text(kWeekEndOf)
                  .time(month)
                  .produce(produce::nth_week_end_of));
    VOKRA_TRY(b.rule("<ordinal> week-end of <time>").ordinal().text(kWeekEndOf).time(month).produce(
        produce::nth_week_end_of));
    VOKRA_TRY(b.rule("last week-end of <time>")
                  .text(R"((?:l')?ultimo (?:week[ -]?end|fine[- ]?settimana) (?:d['i]|del mese d['i]))")
                  .time(month)
                  .produce(produce::last_week_end_of));

    // --- years ---------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("year").integer(pred::integer_between(1000, 2100)).produce(produce::year));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(-1000, 999)).produce(produce::latent_year));
    VOKRA_TRY(b.rule("in <year>")
                  .text("[nd]el(?:l'anno)?")
                  .time(pred::is_not_latent, pred::form_is(FormKind::Year))
                  .produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("year (latent)").integer(pred::integer_between(2101, 3000)).produce(produce::latent_year));

    // --- days of the month -------------------------------------------------------------------------------
    // "il primo treno", "il primo trimestre": before a word that is neither
    // a month, a word of the time said of the day, nor one that goes on with
    // the sentence, the ordinal says which of the things named after it is
    // meant, and names no day.
    VOKRA_TRY(b.rule("first of the month").text("(?:il )?(?:1|prim)[o°]").produce(
        [](const Text& first, std::string_view sentence) -> GrammarResult<Dimension> {
            static const std::vector<std::string_view> going_on = [] {
                static constexpr std::string_view kSaidOfADay[] = {
                    "e", "ed", "oppure", "alle", "allo", "dalle", "dal", "dalla", "fino", "verso", "entro", "prima",
                    "dopo", "mattina", "pomeriggio", "sera", "notte", "mezzogiorno", "mezzanotte", "prossimo",
                    "scorso", "dello", "dei", "degli",
                };
                std::vector<std::string_view> words(std::begin(kWordsGoingOn), std::end(kWordsGoingOn));
                words.insert(words.end(), std::begin(kSaidOfADay), std::end(kSaidOfADay));
                words.insert(words.end(), std::begin(kMonthNames), std::end(kMonthNames));
                return words;
            }();
            if (!produce::nothing_counted_after(sentence, first.byte_range.end, going_on)) {
                return std::unexpected(rule_error());
            }
            return produce::day_of_month(first);
        }));
    // The first is said as an ordinal ("il primo", above): "l'uno" after a
    // price is each one ("3 euro l'uno"), no day.
    VOKRA_TRY(b.rule("the <day-of-month> (non ordinal)").text("il|l['ao]").integer(day_number).produce(
        [](const Text& the, const Int& day, std::string_view sentence) -> GrammarResult<Dimension> {
            const ByteRange r = day.byte_range();
            if (day->value == 1 && r.start < sentence.size() && (sentence[r.start] < '0' || sentence[r.start] > '9')) {
                return std::unexpected(rule_error());
            }
            return produce::day_of_month(the, day);
        }));
    VOKRA_TRY(b.rule("the <day-of-month> at <datetime>")
                  .text("il|l['oa]")
                  .integer(day_number)
                  .text("a(?:ll['e])?")
                  .time()
                  .produce(produce::day_of_month_at));
    VOKRA_TRY(b.rule("<day-of-month> <named-month>").integer(day_number).time(month).produce(produce::month_and_day));
    VOKRA_TRY(b.rule("the <day-of-month> <named-month>").text("il|l[oa']").integer(day_number).time(month).produce(
        produce::month_and_day));
    VOKRA_TRY(b.rule("<day-of-month> of <named-month>").integer(day_number).text(kOf).time(month).produce(
        produce::month_and_day));
    VOKRA_TRY(b.rule("the <day-of-month> of <named-month>")
                  .text("il|l['oa]")
                  .integer(day_number)
                  .text(kOf)
                  .time(month)
                  .produce(produce::month_and_day));

    // --- a weekday before a date --------------------------------------------------------------------------
    VOKRA_TRY(b.rule("<day-of-week> <datetime>").time(day_of_week).time().produce(date_after_weekday));
    VOKRA_TRY(b.rule("the <day-of-week> <datetime>").text("il|l['oa]").time(day_of_week).time().produce(
        date_after_weekday));
    // "lunedì 8 a 10" is a range of hours, no 8th.
    static constexpr std::string_view kRangeWords[] = {"a", "fino"};
    VOKRA_TRY(b.rule("<day-of-week> <day-of-month>)").time(day_of_week).integer(day_number).produce(
        produce::day_of_month.joining_ranges(kRangeWords)));
    VOKRA_TRY(b.rule("<day-of-week> <day-of-month> at <time-of-day>)")
                  .time(day_of_week)
                  .integer(day_number)
                  .time(time_of_day)
                  .produce(produce::day_of_month_at));
    // Four bare digits after a month are its year, no clock time: "il 5
    // maggio 2016" is no 20:16.
    VOKRA_TRY(b.rule("the <day-of-month> <named-month> at <time-of-day>)")
                  .text("il|l['oa]")
                  .integer(day_number)
                  .time(month)
                  .time(pred::is_not_latent, time_of_day)
                  .produce([](const Text&, const Int& d, const Time& m, const Time& at) -> GrammarResult<Dimension> {
                      VOKRA_TRY_ASSIGN(const TimeValue day, day_of(d));
                      return Dimension(time_intersect(time_intersect(day, *m), *at));
                  }));
    VOKRA_TRY(b.rule("the <day-of-week> <day-of-month> at <time-of-day>)")
                  .text("il|l['oa]")
                  .time(day_of_week)
                  .integer(day_number)
                  .time(time_of_day)
                  .produce(produce::day_of_month_at));
    return {};
}

}  // namespace grammar::it
