// French clock times: noon and midnight, hours with their word, times in
// digits, minutes relative to an hour; and dates in digits.

#include <cctype>

#include "clock.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/fr/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::fr {

namespace {

// The night of a day, as the night of the parts of the day.
constexpr std::uint32_t kNightStart = 22;
constexpr std::uint32_t kNightEnd = 6;
// The words after two numbers said in words that make them a count, no hour
// and its minutes ("vingt trente ans").
constexpr std::string_view kCountedWords[] = {
    "ans",   "mois",   "jours",    "semaines", "heures", "minutes", "secondes", "euros",  "centimes",
    "dollars", "degrés", "personnes", "kilos",  "grammes", "mètres",  "kilomètres", "litres", "fois",
};

using namespace produce::matches;

// Four digits without a separator ("1530"): a latent time of day on the
// 24-hour clock.
struct MilitaryTime {
    GrammarResult<Dimension> operator()(const Text& m) const {
        VOKRA_TRY_ASSIGN(const std::uint32_t h, read_uint32(m.text(1)));
        VOKRA_TRY_ASSIGN(const std::uint32_t min, read_uint32(m.text(2)));
        VOKRA_TRY_ASSIGN(const TimeValue t, make_hour_minute(h, min, false));
        return Dimension(latent(t));
    }
};

// A part of the day, alone or on a day ("ce soir", "demain matin"): a span
// of hours that is no time of day.
bool is_part_of_day(const TimeValue& t) {
    // The week-end is held at the grain of its Friday evening, but is days.
    return t.constraint && t.constraint->grain() == Grain::Hour && t.form.kind() != FormKind::TimeOfDay &&
           !is_week_end(t);
}

}  // namespace

GrammarResult<Dimension> HourWithItsWord::operator()(const produce::Time& t, const produce::Text& word) const {
    const std::size_t end = t.byte_range().end;
    const bool after_digit = end > 0 && std::isdigit(static_cast<unsigned char>(word.sentence[end - 1])) != 0;
    // "h", "h." or "hs": the written abbreviation, not the word "heures".
    const bool abbreviated = word.whole().size() <= 3;
    VOKRA_TRY_ASSIGN(const TimeOfDayForm tod, form_time_of_day(*t));
    // An hour a part of the day has placed ("soir à 8h") stays where it is.
    if (!after_digit || !abbreviated || !tod.is_12_clock || !pred::is_plain_hour(*t)) return Dimension(not_latent(*t));
    return as_time_value(on_clock(*t, false));
}

GrammarResult<Dimension> IntersectInPartOfDay::operator()(const produce::Time& a, const produce::Time& b) const {
    const auto named_part = [](const TimeValue& t) { return t.form.kind() == FormKind::PartOfDay; };
    const auto clock = [](const TimeValue& t) { return t.form.kind() == FormKind::TimeOfDay; };
    // A number right before a month is its day: "à 22 août" is no 22:00 of
    // August.
    if (clock(*a) && b->form.kind() == FormKind::Month) return std::unexpected(rule_error());
    // Two clock times side by side are no one moment: "six heures six du
    // matin" is 6:06, not "six heures" and "six du matin" said of one hour.
    if (states_clock_hour(*a) && states_clock_hour(*b)) return std::unexpected(rule_error());
    if (named_part(*b) && (clock(*a) || is_clock_said_on_a_day(*a))) return as_time_value(time_in_part_of_day(*b, *a));
    if (named_part(*a) && clock(*b)) return as_time_value(time_in_part_of_day(*a, *b));
    // The night of a day begins on that day ("mardi nuit", "la nuit de
    // demain"), not the small hours that end it.
    const auto day = [](const TimeValue& t) { return t.constraint && t.constraint->grain() == Grain::Day; };
    if (pred::is_night_of_a_day_said(*b) && day(*a)) return produce::night_of(kNightStart, kNightEnd).of(*a);
    if (pred::is_night_of_a_day_said(*a) && day(*b)) return produce::night_of(kNightStart, kNightEnd).of(*b);
    // A span from one clock time to another holds hours too, but said with a
    // part of the day it is the span that is read in the part ("demain soir
    // de 7h à 9h"), not the part in the span.
    const bool part_with_clock_span = b->from_to && is_part_of_day(*a) && !a->from_to;
    if (is_part_of_day(*b) && !part_with_clock_span) {
        if (a->from_to) return Dimension(time_intersect(span_in_part_of_day(*a, *b), *b));
        VOKRA_TRY_ASSIGN(const TimeValue time, on_twelve_hour_clock(*a));
        return Dimension(time_intersect(time, *b));
    }
    if (is_part_of_day(*a)) {
        if (b->from_to) return Dimension(time_intersect(*a, span_in_part_of_day(*b, *a)));
        VOKRA_TRY_ASSIGN(const TimeValue time, on_twelve_hour_clock(*b));
        return Dimension(time_intersect(*a, time));
    }
    return produce::intersect_weekday_first(a, b);
}

// Whether the word before the match is a subject pronoun of the third
// person, after which "a" is the verb "avoir" ("il a", "on a", "il y a",
// "qu'elle a").
bool after_a_subject_pronoun(const Text& m) {
    static constexpr std::string_view kPronouns[] = {"il", "elle", "on", "y", "qui", "ça", "cela"};
    const std::string_view before = without_elision(word_before(m.sentence, m.byte_range.start));
    return is_one_of(before, kPronouns);
}

GrammarResult<void> build_rules_fr_clock(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);

    // --- hours ----------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("midi").text("midi").produce(produce::fixed_hour(12)));
    VOKRA_TRY(b.rule("minuit").text("minuit").produce(produce::fixed_hour(0)));
    VOKRA_TRY(b.rule("<time-of-day> heures").time(pred::is_hour).text(R"(h\.?(?:eure)?s?)").produce(
        hour_with_its_word));
    VOKRA_TRY(b.rule("à|vers <time-of-day>")
                  .text("(?:vers|autour de|[aà] environ|aux alentours de|[aà])")
                  .time(time_of_day)
                  .produce([](const Text& at, const Time& t) -> GrammarResult<Dimension> {
                      // "a" typed for "à" is also the verb, which a subject
                      // pronoun says ("il a 3 chats", "il y a 2 salles",
                      // "elle a 3h de retard"): it is then no preposition.
                      if (at.whole() == "a" && after_a_subject_pronoun(at)) return std::unexpected(rule_error());
                      return produce::time_not_latent(at, t);
                  }));

    // --- times in digits ------------------------------------------------------------------------------------
    // Written in digits, a French time is on the 24-hour clock: "8h00" and
    // "08:30" are in the morning, "20h30" in the evening.
    VOKRA_TRY(b.rule("hh(:|h)mm (time-of-day)")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:h]([0-5]\d))")
                  .produce(produce::hour_minute(kTwentyFourHourClock)));
    VOKRA_TRY(b.rule("hh:mm:ss")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d)[:.]([0-5]\d))")
                  .produce(produce::hour_minute_second(kTwentyFourHourClock)));
    VOKRA_TRY(b.rule("hhmm (military time-of-day)")
                  .text(R"(((?:[01]?\d)|(?:2[0-3]))([0-5]\d))")
                  .produce(MilitaryTime{}));

    // --- minutes relative to an hour -------------------------------------------------------------------------
    VOKRA_TRY(produce::add_minutes_from_hour(
        b, {.quarter = {"quart (relative minutes)", "(?:un )?quart"},
            .half = {"demi (relative minutes)", "demie?"},
            .three_quarters = {"trois quarts (relative minutes)", "(?:3|trois) quarts?"},
            .minutes_word = {"number minutes (as relative minutes)", R"(min\.?(?:ute)?s?)"},
            .minus = {"<hour-of-day> moins <integer> (as relative minutes)", "moins(?: le)?"},
            .plus = {"<hour-of-day> et|passé de <relative minutes>", "et|pass[ée]e?s? de"},
            .counted_words = kCountedWords}));

    // --- dates in digits ------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("yyyy-mm-dd - ISO")
                  .text(R"((\d{4})[-/](0?[1-9]|1[0-2])[-/](3[01]|[12]\d|0?[1-9]))")
                  .produce(produce::numeric_date(1, 2, 3)));
    VOKRA_TRY(b.rule("dd/mm/yy or dd/mm/yyyy")
                  .text(R"((0?[1-9]|[12]\d|3[01])[-\./ ](0?[1-9]|1[0-2])[-\./ ](\d{2,4}))")
                  .produce(produce::numeric_date(3, 2, 1)));
    VOKRA_TRY(b.rule("dd/mm").text(R"((0?[1-9]|[12]\d|3[01])[\./ ](1[0-2]|0?[1-9]))").produce(
        produce::numeric_month_day(2, 1)));
    return {};
}

}  // namespace grammar::fr
