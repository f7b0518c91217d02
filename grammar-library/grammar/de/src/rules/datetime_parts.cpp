// German parts of the day and meals, the phrases built on them, the
// week-end, the seasons and the solstices.

#include <cstdint>

#include "grammar/de/rules.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/engine/twelve_hour_clock.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

using namespace produce::matches;

namespace {

// The hours in which a clock time named with a part of the day falls: "8
// abends" is 20:00, "8 morgens" 08:00. A part of the day without a name of
// its own stands for itself.
GrammarResult<TimeValue> clock_hours_of(const TimeValue& part) {
    VOKRA_TRY_ASSIGN(const PartOfDayForm p, form_part_of_day(part));
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    switch (p) {
        case PartOfDayForm::Morning: from = 1, to = 12; break;
        case PartOfDayForm::Afternoon: from = 12, to = 20; break;
        // Up to the midnight that ends it: "12 Uhr abends".
        case PartOfDayForm::Evening: from = 17, to = 0; break;
        case PartOfDayForm::Night: from = 18, to = 4; break;
        case PartOfDayForm::None: return part;
    }
    VOKRA_TRY_ASSIGN(const TimeValue a, make_hour(from, false));
    VOKRA_TRY_ASSIGN(const TimeValue b, make_hour(to, false));
    return time_span(a, b, true);
}

// Twelve o'clock in the evening or the night is midnight ("12 Uhr nachts",
// "12:30 nachts", "12 Uhr abends"), and midnight said with them is the one
// that ends the evening's day ("heute Abend um Mitternacht", "um 0 Uhr
// abends"), not the one it began with.
// Digits written on the 24-hour clock with an hour up to 12 take their half
// from the part of the day after them: "um 8:15 Uhr abends" is 20:15.
GrammarResult<TimeValue> night_clock(const TimeValue& part, const TimeValue& written) {
    VOKRA_TRY_ASSIGN(const PartOfDayForm p, form_part_of_day(part));
    VOKRA_TRY_ASSIGN(const TimeValue clock, on_twelve_hour_clock(written));
    if (p != PartOfDayForm::Night && p != PartOfDayForm::Evening) return clock;
    const auto* f = clock.form.get_if<forms::TimeOfDay>();
    if (f != nullptr && f->value.kind == TimeOfDayForm::Kind::Hour && f->value.full_hour == 0) return make_hour(24, false);
    return twelve_as_midnight(clock);
}

// A clock time in the hours of a part of the day, in either order; the
// clock time keeps its form.
GrammarResult<Dimension> clock_time_in(const TimeValue& part, const TimeValue& said) {
    VOKRA_TRY_ASSIGN(const TimeValue hours, clock_hours_of(part));
    VOKRA_TRY_ASSIGN(const TimeValue clock, night_clock(part, said));
    TimeValue in = time_intersect(hours, clock);
    // The hours are the part's name's; its day stays the clock time's too:
    // "um halb acht heute Abend" said at nine is tonight's, past or not.
    if (ConstraintPtr day = day_said_of(part)) {
        TimeValue of_day = part;
        of_day.constraint = std::move(day);
        in = time_intersect(of_day, in);
    } else if (const auto* night = constraint_as<SpanConstraint>(part.constraint.get());
               night != nullptr && part.form.kind() == FormKind::PartOfDay) {
        // The night of a day said ("morgen Nacht") holds no day of its own
        // but the span from that day's evening: "11 Uhr morgen Nacht" is
        // 23:00 tomorrow, "2 Uhr morgen Nacht" 02:00 after it.
        TimeValue start = part;
        start.constraint = night->start;
        if (day_said_of(start)) in = time_intersect(part, in);
    }
    return Dimension(with_form(std::move(in), clock.form));
}

// A time, a part of the day and a clock time ("morgen abend um 8"). The
// clock time is taken with the day first, so that midnight in the night of
// a day is the one that ends it ("heute Nacht um 12").
GrammarResult<Dimension> time_part_of_day_clock(const Time& t, const Time& part, const Time& clock) {
    // A third time of a day or longer ("am 10. April abends | am Samstag") is
    // joined to the time and the part as they are: the hours a clock time is
    // placed in run past midnight ("12 Uhr abends"), and a day would take the
    // first of them, the evening before's last.
    if (clock->constraint && clock->constraint->grain() <= Grain::Day) {
        return Dimension(time_intersect(time_intersect(*t, *part), *clock));
    }
    VOKRA_TRY_ASSIGN(const TimeValue hours, clock_hours_of(*part));
    VOKRA_TRY_ASSIGN(const TimeValue at, night_clock(*part, *clock));
    // The night of a day runs into the next one: "morgen Nacht um 2" is 2:00
    // after tomorrow evening.
    if (t->constraint && t->constraint->grain() == Grain::Day && pred::is_night_of_a_day_said(*part)) {
        VOKRA_TRY_ASSIGN(const Dimension night, produce::night_of(23, 5).of(*t));
        return Dimension(time_intersect(*night.get_if<TimeValue>(), at));
    }
    TimeValue in = time_intersect(time_intersect(*t, at), hours);
    // A part counted from now ("heute Nachmittag") keeps its day.
    if (pred::counted_from_now(*part)) in = time_intersect(in, *part);
    return Dimension(std::move(in));
}

// A time, a meal and a time ("montag mittagessen 13 uhr").
GrammarResult<Dimension> time_meal_time(const Time& a, const Time& meal, const Time& c) {
    return Dimension(time_intersect(time_intersect(*a, *c), *meal));
}

}  // namespace

GrammarResult<void> build_rules_de_parts_of_day(RuleSetBuilder& b) {
    // --- parts of the day and meals ---------------------------------------------------------------------
    const Form meal{forms::Meal{}};
    const Form morning = Form::part_of_day(PartOfDayForm::Morning);
    const Form afternoon = Form::part_of_day(PartOfDayForm::Afternoon);
    const Form evening = Form::part_of_day(PartOfDayForm::Evening);
    const Form night = Form::part_of_day(PartOfDayForm::Night);
    VOKRA_TRY(b.rule("breakfast (latent)").text("fr[üu]hst[üu]ck(?:szeit|spause|s)?").produce(
        produce::hours(6, 9, meal, true)));
    VOKRA_TRY(b.rule("lunch (latent)")
                    .text("mittag(?:szeit|pause|essen(?:szeit)?)")
                    .in_passes()
                    .produce(produce::hours(12, 14, meal, true)));
    VOKRA_TRY(b.rule("lunch").text("mittags").produce(produce::hours(12, 14, meal, false)));
    VOKRA_TRY(b.rule("coffee break").text("kaffee").produce(produce::hours(15, 17, meal, true).never_alone()));
    VOKRA_TRY(b.rule("dinner").text("abendessen(?:szeit)?|abendbrot(?:zeit)?|vesper(?:zeit)?|brotzeit").produce(
        produce::hours(18, 20, meal, true)));
    VOKRA_TRY(b.rule("dawn").text("tagesanbruch|morgengrauen").produce(produce::hours(4, 7, morning, true)));
    // "früh" alone is mostly "early" ("so früh wie möglich"): the morning
    // only beside a day ("Donnerstag früh", "heute früh").
    VOKRA_TRY(b.rule("very early morning")
                    .text("fr[üu]h(?:en )?morgens?|am morgen(?: fruh)|(fr[üu]he?)")
                    .produce([morning](const Text& m) -> GrammarResult<Dimension> {
                        const auto early = produce::hours(4, 9, morning, true);
                        return m.has(1) ? early.never_alone()(m) : early(m);
                    }));
    // "Morgen" after a day is that day's morning ("heute Morgen", "gestern
    // Morgen", "Montagmorgen", "morgen Morgen"), and after "diese" this
    // morning ("an diesem Morgen"); alone it is tomorrow.
    VOKRA_TRY(b.rule("very early morning")
                    .text("morgens|am morgen|(?<=heute |gestern |morgen |tag |mittwoch |sonnabend |tag|mittwoch|sonnabend|"
                          "diesen |diesem |dieser |dieses |diese )"
                          "(?<!feiertag |feiertag|alltag |alltag|geburtstag |geburtstag)morgen")
                    .produce(produce::hours(4, 10, morning, true)));
    VOKRA_TRY(b.rule("early morning").text("fr[üu]hen vormittag").produce(produce::hours(7, 9, morning, true)));
    VOKRA_TRY(b.rule("morning").text("vormittag(?:s(?:zeit)?)?").produce(produce::hours(7, 12, morning, true)));
    VOKRA_TRY(b.rule("late morning").text("am sp[äa]ten vor ?mittag").produce(produce::hours(10, 12, morning, false)));
    VOKRA_TRY(b.rule("just before noon").text("kurz vor ?mittag").produce(produce::hours(11, 12, morning, false)));
    VOKRA_TRY(b.rule("just after noon").text("kurz nach mittag").produce(produce::hours(12, 13, afternoon, false)));
    VOKRA_TRY(b.rule("after lunch").text("nach dem mittagessen").produce(produce::hours(13, 14, afternoon, false)));
    VOKRA_TRY(b.rule("early afternoon (latent)").text("fr[üu]hen nachmittags?(?:stunden?)?").produce(
        produce::hours(13, 16, afternoon, true)));
    VOKRA_TRY(b.rule("afternoon").text("nach ?mittags?").produce(produce::hours(13, 19, afternoon, false)));
    VOKRA_TRY(b.rule("late afternoon (latent)").text("sp[äa]t(?:e[nr] )?nachmittags?(?:stunden?)?").produce(
        produce::hours(16, 19, afternoon, true)));
    VOKRA_TRY(b.rule("early evening (latent)").text("fr[üu]h am abend|abend fr[üu]h").produce(
        produce::hours(18, 21, evening, true)));
    VOKRA_TRY(b.rule("early evening").text("fr[üu]he[nr] abend(?:stunden?)?|abends fr[üu]h").produce(
        produce::hours(18, 21, evening, false)));
    VOKRA_TRY(b.rule("evening (latent)").text("abend(?:zeit)?").produce(produce::hours(18, 23, evening, true)));
    VOKRA_TRY(b.rule("evening").text("abends").produce(produce::hours(18, 23, evening, false)));
    VOKRA_TRY(b.rule("late evening (latent)").text("sp[äa]te[nr] abend(?:stunden?)?|abend sp[äa]t").produce(
        produce::hours(21, 23, evening, true)));
    VOKRA_TRY(b.rule("late evening").text("sp[äa]t(?: am )?abends?|abends sp[äa]t|sp[äa]t abends").produce(
        produce::hours(21, 23, evening, false)));
    VOKRA_TRY(b.rule("early night (latent)").text("fr[üu]he[nr]? nacht(?:stunden?)?").produce(
        produce::hours(21, 0, night, true)));
    VOKRA_TRY(b.rule("early night").text("fr[üu]h in der nacht|fr[üu]h nachts").produce(
        produce::hours(21, 0, night, false)));
    VOKRA_TRY(b.rule("night (latent)").text("nacht").produce(produce::hours(23, 5, night, true)));
    VOKRA_TRY(b.rule("night").text("nachts").produce(produce::hours(23, 5, night, false)));
    VOKRA_TRY(b.rule("deep night").text("tief(?: in der)? ?nachts?").produce(produce::hours(0, 3, night, false)));
    VOKRA_TRY(b.rule("late night").text("sp[äa]t(?: in der)? ?nachts?").produce(produce::hours(3, 5, night, false)));

    // --- phrases on parts of the day ---------------------------------------------------------------------------
    const auto part_or_meal = pred::form_is({FormKind::PartOfDay, FormKind::Meal});
    const auto part_of_day = pred::form_is(FormKind::PartOfDay);
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    const auto not_year_or_month = pred::form_is_not({FormKind::Year, FormKind::Month});
    const auto not_year_month_or_clock = pred::form_is_not({FormKind::Year, FormKind::Month, FormKind::TimeOfDay});
    // A preposition confirms a latent time, but not a bare number as a year:
    // "um 8" is a clock time, never the year 2008 ("im Jahr 2008" is).
    VOKRA_TRY(b.rule("<article> <time>")
                    .text("(?:i[nm]s?|zu[rm]?|beim?|um|w[äa]h?rend|f[uü]r) ?(?:de(?:r|m|s|n)|die|das)?")
                    .time([](const TimeValue& t) { return !(t.latent && t.form.kind() == FormKind::Year); })
                    .produce([](const Text& m, const Time& t) -> GrammarResult<Dimension> {
                        // Only "um" makes a bare number a clock time: "in 15"
                        // and "in einer" are no hour.
                        if (t->latent && t->form.kind() == FormKind::TimeOfDay && !m.whole().starts_with("um")) {
                            return std::unexpected(rule_error());
                        }
                        if (leaves_a_bare_day_undated(m.whole(), *t)) return std::unexpected(rule_error());
                        return produce::time_not_latent(m, t);
                    }));
    VOKRA_TRY(b.rule("around <meal/celebration>").text("um die").time(part_or_meal, pred::not_never_alone).produce(
        produce::time_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("<article> <time-of-day>").text("a[nm](?: de[rn])?").time(pred::form_is_not(FormKind::TimeOfDay)).produce(
        produce::time_not_latent));
    VOKRA_TRY(b.rule("this <part-of-day>").text("diese[snm]?|heute").time(part_or_meal, pred::not_never_alone).produce(
        produce::of_today));
    VOKRA_TRY(b.rule("tonight").text("heute? (?:am)? abends?").produce(produce::hours_today(18, 0, PartOfDayForm::Night)));
    VOKRA_TRY(b.rule("after work").text("nach (?:der)? arbeit|(?:am)? feier ?abend").produce(
        produce::hours_today(17, 21, PartOfDayForm::Evening)));
    // The night of a day begins that evening ("Dienstagnacht", "Freitag
    // Nacht"), not in the small hours that end the day before.
    VOKRA_TRY(b.rule("<time> <part-of-day/meal>").time(not_year_month_or_clock).time(part_or_meal).produce(
        [](const Time& t, const Time& part) -> GrammarResult<Dimension> {
            const bool one_day = t->constraint && t->constraint->grain() == Grain::Day;
            if (one_day && pred::is_night_of_a_day_said(*part)) return produce::night_of(23, 5).of(*t);
            // "um 5 morgen Abend" is read as "morgen Abend um 5". Not a night,
            // whose small hours are on the day after its own.
            const auto* named = part->form.get_if<forms::PartOfDay>();
            if (named != nullptr && named->value != PartOfDayForm::Night && named->value != PartOfDayForm::None &&
                is_clock_said_on_a_day(*t)) {
                return clock_time_in(*part, *t);
            }
            return produce::intersect(t, part);
        }));
    VOKRA_TRY(b.rule("<time> <meal> <time>")
                    .time(not_year_or_month)
                    .time(pred::form_is(FormKind::Meal))
                    .time(not_year_or_month)
                    .produce(time_meal_time));
    VOKRA_TRY(b.rule("<time> <part-of-day> <time-of-day>")
                    .time(not_year_or_month)
                    .time(part_of_day)
                    .time(not_year_or_month)
                    .produce(time_part_of_day_clock));
    // A bare number right after "Uhr" is that hour's minute ("um 17 Uhr 11
    // am Morgen"), no hour of the part of the day after it.
    VOKRA_TRY(b.rule("<time-of-day> <part-of-day>").time(time_of_day).time(part_of_day).produce(
        [](const Time& clock, const Time& part, std::string_view sentence) -> GrammarResult<Dimension> {
            const std::string_view before = word_before(sentence, clock.byte_range().start);
            if (clock->latent && (before == "Uhr" || before == "uhr")) return std::unexpected(rule_error());
            return clock_time_in(*part, *clock);
        }));
    VOKRA_TRY(b.rule("<part-of-day> <time-of-day>").time(part_of_day).time(time_of_day).produce(
        [](const Time& part, const Time& clock) { return clock_time_in(*part, *clock); }));
    VOKRA_TRY(b.rule("<part-of-day/meal> of <time>")
                    .time(part_or_meal)
                    .text("de[sr]|vo[nm]|am")
                    .time(not_year_month_or_clock)
                    .produce(produce::intersect_swapped));

    // --- week-end, seasons and solstices --------------------------------------------------------------------------
    VOKRA_TRY(b.rule("week-end").text("wochen ?enden?").produce(produce::week_end_span));
    VOKRA_TRY(b.rule("season").text("sommer(?:zeit|s)?").produce(produce::season(6, 21, 9, 23).as_part_of_year()));
    VOKRA_TRY(b.rule("Summer solstice").text("sommersonn(?:en)?wende").produce(
        produce::holiday(fixed_date(6, 21)).never_alone()));
    VOKRA_TRY(b.rule("season").text("herbst(?:zeit|s|es)?|sp[äa]tjahr(?:es)?").produce(
        produce::season(9, 23, 12, 21).as_part_of_year()));
    VOKRA_TRY(b.rule("season").text("winter(?:zeit|s)?").produce(produce::season(12, 21, 3, 20).as_part_of_year()));
    VOKRA_TRY(b.rule("Winter solstice").text("wintersonn(?:en)?wende").produce(
        produce::holiday(fixed_date(12, 21)).never_alone()));
    VOKRA_TRY(b.rule("season").text("(?:fr[üu]hlings?|fr[üu]hjahr(?:es)?)(?:zeit)?").produce(
        produce::season(3, 20, 6, 21).as_part_of_year()));
    VOKRA_TRY(b.rule("im <part-of-year>")
                    .text("(?:(?:in )?(?:de[nrms]|die|das)|im|ins)")
                    .time(pred::form_is(FormKind::PartOfYear))
                    .produce(produce::same_time));
    return {};
}

}  // namespace grammar::de
