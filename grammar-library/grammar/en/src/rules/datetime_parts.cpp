// English parts of the day and meals, the week-end and the seasons.

#include "grammar/en/rules.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::en {

using namespace produce::matches;

GrammarResult<void> build_rules_en_parts_of_day(RuleSetBuilder& b) {
    // --- parts of the day and meals ------------------------------------------------------------------------------------------
    const Form meal{forms::Meal{}};
    const Form morning = Form::part_of_day(PartOfDayForm::Morning);
    const auto meal_form = pred::form_is(FormKind::Meal);
    const auto part_or_meal = pred::form_is({FormKind::PartOfDay, FormKind::Meal});
    // The night of a day begins on that day; intersected with it, it would
    // be the small hours before it.
    const auto not_night = pred::is_not_night;
    const auto not_year_or_month = pred::form_is_not({FormKind::Year, FormKind::Month});
    VOKRA_TRY(b.rule("morning").text("morning").produce(produce::hours(4, 12, morning, true)));
    VOKRA_TRY(b.rule("breakfast").text("breakfast").produce(produce::hours(5, 10, meal, true)));
    VOKRA_TRY(b.rule("early morning").text("early[- ](?:(?:in|hours of) the )?morning").produce(
        produce::hours(4, 9, morning, true)));
    // Early and late in a part of the day, also written with a hyphen
    // ("tuesday late-afternoon"): the part's first or last hours.
    VOKRA_TRY(b.rule("late morning").text("late[- ](?:in the )?morning").produce(produce::hours(9, 12, morning, true)));
    VOKRA_TRY(b.rule("before work").text("before work").produce(produce::hours_today(7, 10, PartOfDayForm::Morning)));
    VOKRA_TRY(b.rule("work").text("during work(?: time)?").produce(produce::hours_today(9, 19, PartOfDayForm::None)));
    VOKRA_TRY(b.rule("afternoon").text("after ?noo?n").produce(
        produce::hours(12, 19, Form::part_of_day(PartOfDayForm::Afternoon), true)));
    VOKRA_TRY(b.rule("early afternoon").text("early[- ](?:in the )?afternoon").produce(
        produce::hours(12, 15, Form::part_of_day(PartOfDayForm::Afternoon), true)));
    VOKRA_TRY(b.rule("late afternoon").text("late[- ](?:in the )?afternoon").produce(
        produce::hours(16, 19, Form::part_of_day(PartOfDayForm::Afternoon), true)));
    VOKRA_TRY(b.rule("early evening").text("early[- ](?:in the )?evening").produce(
        produce::hours(18, 21, Form::part_of_day(PartOfDayForm::Evening), true)));
    VOKRA_TRY(b.rule("late evening").text("late[- ](?:in the )?evening").produce(
        produce::hours(21, 0, Form::part_of_day(PartOfDayForm::Evening), true)));
    VOKRA_TRY(b.rule("evening").text("evening").produce(
        produce::hours(18, 0, Form::part_of_day(PartOfDayForm::Evening), true)));
    // The evening running into the next morning; the night of a given day is
    // read by the rules of build_rules_en_nights.
    VOKRA_TRY(b.rule("night").text("night").produce(
        produce::hours(kNightStart, kNightEnd, Form::part_of_day(PartOfDayForm::Night), true)));
    VOKRA_TRY(b.rule("brunch").text("brunch").produce(produce::hours(10, 15, meal, true)));
    VOKRA_TRY(b.rule("lunch").text("lunch").produce(produce::hours(12, 14, meal, true)));
    VOKRA_TRY(b.rule("dinner").text("dinner|supper").produce(produce::hours(18, 23, meal, true)));
    VOKRA_TRY(b.rule("tea").text("(?:at )?tea time").produce(produce::hours(15, 17, meal, false)));
    VOKRA_TRY(b.rule("at <meal>").text("at|for|during").time(meal_form).produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("around <meal>").text("(?:about|around|approximately)").time(meal_form).produce(
        produce::time_precision(Precision::Approximate).not_latent()));
    VOKRA_TRY(b.rule("<meal><time>").time(meal_form, pred::is_latent).text("time").produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("the <part-of-day>").text("the").time(part_or_meal).produce(produce::time_latent));
    VOKRA_TRY(b.rule("in|during the <part-of-day>")
                    .text("(?:in|during)(?: the)?")
                    .time(part_or_meal)
                    .produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("this <part-of-day>").text("this").time(part_or_meal, not_night).produce(produce::of_today));
    VOKRA_TRY(b.rule("tonight").text("toni(?:ght|gth|te)").produce(produce::hours_today(18, 0, PartOfDayForm::Evening)));
    VOKRA_TRY(b.rule("after lunch").text(R"(after(?:-|\s)?lunch)").produce(
        produce::hours_today(13, 17, PartOfDayForm::Afternoon)));
    VOKRA_TRY(b.rule("after work").text(R"(after(?:-|\s)?work)").produce(
        produce::hours_today(13, 17, PartOfDayForm::Afternoon)));
    // A part of the day is one of a day: beside a week, a month or a year and
    // no day ("next year in the evening") it names none.
    const auto a_day_or_finer = pred::grain_at_least_as_fine_as(Grain::Day);
    VOKRA_TRY(b.rule("<time> <part-of-day>")
                    .time(not_year_or_month, a_day_or_finer)
                    .time(part_or_meal, not_night)
                    .produce(produce::clock_then_part));
    VOKRA_TRY(b.rule("<part-of-day> <time>")
                    .time(part_or_meal, not_night)
                    .time(not_year_or_month, a_day_or_finer)
                    .produce(produce::part_then_clock));
    // A clock time in the night: "8 in the night" is 20:00, "2 at night" 02:00
    // of the night's next day.
    VOKRA_TRY(b.rule("<time-of-day> <night>")
                    .time(pred::form_is(FormKind::TimeOfDay))
                    .time(pred::is_night, pred::is_not_latent)
                    .produce(produce::clock_then_part));
    VOKRA_TRY(b.rule("<time-of-day> at <night>")
                    .time(pred::form_is(FormKind::TimeOfDay))
                    .text("at")
                    .time(pred::is_night)
                    .produce(produce::clock_then_part));
    VOKRA_TRY(b.rule("<part-of-day> of <time>")
                    .time(part_or_meal, not_night)
                    .text("of")
                    .time(not_year_or_month)
                    .produce(produce::intersect_swapped));

    // --- week-end and seasons --------------------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("week-end").text(R"((?:the )?(?:week(?:\s|-)?end|wkend))").produce(produce::week_end_span));
    VOKRA_TRY(b.rule("season").text("(?:the )?summer").produce(produce::season(6, 21, 9, 23)));
    // "fall" and "spring" said as verbs ("it might fall", "don't let it
    // fall", "fall asleep", "spring into action") name no season.
    const auto season_or_verb = [](auto season) {
        return [season](const Text& w, std::string_view sentence) -> GrammarResult<Dimension> {
            static constexpr std::string_view kAfterTheVerb[] = {
                "asleep", "down", "apart", "behind", "back", "off", "over", "into", "out", "through", "short",
                "ill", "silent", "forward", "up",
            };
            const std::string_view word = w.whole();
            if ((word == "fall" || word == "spring") &&
                (said_as_a_verb(sentence, w.byte_range.start) ||
                 is_one_of(word_after(sentence, w.byte_range.end), kAfterTheVerb) ||
                 sentence.substr(w.byte_range.end).starts_with(" in love"))) {
                return std::unexpected(rule_error());
            }
            return season(w);
        };
    };
    VOKRA_TRY(b.rule("season").text("(?:the )?(?:fall|autumn)").produce(
        season_or_verb(produce::season(9, 23, 12, 21))));
    VOKRA_TRY(b.rule("season").text("(?:the )?winter").produce(produce::season(12, 21, 3, 20)));
    VOKRA_TRY(b.rule("season").text("(?:the )?spring").produce(season_or_verb(produce::season(3, 20, 6, 21))));
    return {};
}

GrammarResult<void> build_rules_en_nights(RuleSetBuilder& b) {
    const auto day = [](const TimeValue& t) {
        return pred::is_not_latent(t) && pred::grain_at_least_as_fine_as(Grain::Day)(t) &&
               pred::grain_at_most_as_fine_as(Grain::Day)(t);
    };
    const auto night = produce::night_of(kNightStart, kNightEnd);
    VOKRA_TRY(b.rule("<day> night").time(day).time(pred::is_night).produce(night));
    VOKRA_TRY(b.rule("night of <day>").time(pred::is_night).text("of").time(day).produce(night));
    VOKRA_TRY(b.rule("this night").text("this").time(pred::is_night).produce(night));
    return {};
}

}  // namespace grammar::en
