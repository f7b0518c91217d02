// Korean parts of the day and meals, a time narrowed by a part of the day
// (내일 아침), the week-end and the seasons.

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/ko/rules.hpp"
#include "korean.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

using namespace produce::matches;

namespace {

// Joins a time and the part of the day or meal said after it by intersecting them: "내일 아침" keeps
// the morning hours of tomorrow. A side that already took its particle is complete and is refused,
// so 내일 does not join with 아침에 here.
GrammarResult<Dimension> narrowed_by_part_of_day(const Time& t, const Time& part, std::string_view sentence) {
    if (took_its_particle(t, sentence) || took_its_particle(part, sentence)) return std::unexpected(rule_error());
    return produce::intersect_swapped(t, part);
}

}  // namespace

// Some words match two rules and get two readings: 아침 is the morning (4 to 12) and breakfast (6 to
// 9), 저녁 the evening (from 18) and dinner (from 17:30), 늦은 아침 the late morning and brunch.
GrammarResult<void> build_rules_ko_parts_of_day(RuleSetBuilder& b) {
    using produce::hours;
    const Form morning = Form::part_of_day(PartOfDayForm::Morning);
    const Form afternoon = Form::part_of_day(PartOfDayForm::Afternoon);
    const Form evening = Form::part_of_day(PartOfDayForm::Evening);
    const Form night = Form::part_of_day(PartOfDayForm::Night);
    // One empty form serves all four meals, so they differ only in their hours.
    const Form meal{forms::Meal{}};
    VOKRA_TRY(b.rule("early morning").text("이른 아침|조조|아침 일찍").produce(hours(4, 9, morning, true)));
    VOKRA_TRY(b.rule("morning").text("아침").produce(hours(4, 12, morning, false)));
    // The same hours as 아침, but with true as the last argument, as in the other rules named
    // latent.
    VOKRA_TRY(b.rule("morning (latent)").text("오전").produce(hours(4, 12, morning, true)));
    VOKRA_TRY(b.rule("late morning (latent)").text("늦은 아침|오전 늦게|아침 늦게|아침 느지막이").produce(
        hours(11, 12, morning, true)));
    VOKRA_TRY(b.rule("early afternoon (latent)").text("이른 오후|낮곁|오후 들어|오후 일찍").produce(
        hours(12, 16, afternoon, true)));
    VOKRA_TRY(b.rule("afternoon").text("오후").produce(hours(12, 19, afternoon, false)));
    VOKRA_TRY(b.rule("late afternoon (latent)").text("늦은 오후|오후 늦게").produce(hours(17, 19, afternoon, true)));
    VOKRA_TRY(b.rule("early evening (latent)").text("이른 저녁|초저녁|저녁 일찍").produce(hours(18, 21, evening, true)));
    // An end of 0 is the midnight that closes the evening, not the one before it.
    VOKRA_TRY(b.rule("evening").text("저녁").produce(hours(18, 0, evening, false)));
    VOKRA_TRY(b.rule("late evening (latent)").text("늦은 저녁|저녁 늦게").produce(hours(21, 0, evening, true)));
    VOKRA_TRY(b.rule("early night (latent)").text("이른 밤|밤에 일찍").produce(hours(21, 0, night, true)));
    // After a count 밤 counts nights ("이틀 밤", "두 밤 자면"): no night of a day.
    VOKRA_TRY(b.rule("night").text("밤").produce(
        [night_hours = hours(19, 0, night, false)](const Text& w,
                                                   std::string_view sentence) -> GrammarResult<Dimension> {
            const std::string_view before = word_before(sentence, w.byte_range.start);
            // Both tests look at the word before: 두 is a native numeral and 이틀 a count of days, so
            // both are refused, while "오늘 밤" goes on to the hours from 19 to midnight.
            if (is_native_numeral(before) || is_a_count_of_days(before)) return std::unexpected(rule_error());
            return night_hours(w);
        }));
    // These hours lie after the midnight at which 밤 ends, and stop at 4, where the morning starts.
    VOKRA_TRY(b.rule("late night (latent)").text("늦은 밤|밤 늦게|깊은 밤").produce(hours(1, 4, night, true)));
    VOKRA_TRY(b.rule("breakfast (latent)").text("아침(?: ?(?:식사|밥))?|조반").produce(hours(6, 9, meal, true)));
    VOKRA_TRY(b.rule("brunch (latent)").text("브런취|브런치|아침 겸 점심|늦은 아침|아점").produce(
        hours(11, 14, meal, true)));
    VOKRA_TRY(b.rule("lunch (latent)").text("점심(?: ?(?:식사|밥))?").produce(hours(12, 14, meal, true)));
    VOKRA_TRY(b.rule("dinner (latent)").text("저녁(?: ?(?:식사|밥))?").produce(
        produce::hours_from_minute(17, 30, 21, meal, true)));

    const auto part_or_meal = pred::form_is({FormKind::PartOfDay, FormKind::Meal});
    // The particle settles a latent reading: 점심 alone is latent, "점심에" is not.
    VOKRA_TRY(b.rule("in|during the <part-of-day>").time(part_or_meal).text("에|동안|때").produce(
        produce::time_not_latent));
    // The first time has no predicate, so the particle checks in narrowed_by_part_of_day are what
    // turns a pair down.
    VOKRA_TRY(b.rule("<time> <part-of-day>").time().time(part_or_meal).produce(narrowed_by_part_of_day));

    VOKRA_TRY(b.rule("week-end").text("주말").produce(produce::week_end_span));
    // Month and day of the start, then of the end. Each season ends on the day the next starts, so
    // a changed bound must change in both rules.
    VOKRA_TRY(b.rule("season").text("여름").produce(produce::season(6, 21, 9, 23)));
    VOKRA_TRY(b.rule("season").text("가을").produce(produce::season(9, 23, 12, 21)));
    // Winter runs over the end of the year, from 21 December to 20 March.
    VOKRA_TRY(b.rule("season").text("겨울").produce(produce::season(12, 21, 3, 20)));
    return b.rule("season").text("봄").produce(produce::season(3, 20, 6, 21));
}

}  // namespace grammar::ko
