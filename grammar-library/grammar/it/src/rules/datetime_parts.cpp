// Italian parts of the day, meals and work periods and what ties them to
// other times, parts of the week, "the <time>" and the seasons.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/it/rules.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::it {

namespace {

// Every day's hours from `start` up to `end` as a part of the day or a meal.
produce::Hours part(std::uint32_t start, std::uint32_t end, PartOfDayForm p) {
    // The closing `true` is the flag that `meal` calls `is_latent`, so a bare "mattina" or "sera"
    // is only a latent reading. Rules that ask for `is_not_latent`, such as "the <time>" or the
    // date intervals, pass over it until a rule like "in the <part-of-day>" has turned it into a
    // full time.
    return produce::hours(start, end, Form::part_of_day(p), true);
}
// Unlike a part of the day, a meal lets its caller choose latency. Breakfast, brunch and lunch are
// latent and need a lead-in or a day beside them to count fully; snack, tea, coffee and dinner are
// not.
produce::Hours meal(std::uint32_t start, std::uint32_t end, bool is_latent) {
    return produce::hours(start, end, Form{forms::Meal{}}, is_latent);
}

}  // namespace

// Later rules pick up the hours built here by form, PartOfDay or Meal, and not by rule name. A new
// entry made with `part` or `meal` is therefore taken up by "in the", "this" and "<dim time>
// <part-of-day>" with no further change.
GrammarResult<void> build_rules_it_parts_of_day(RuleSetBuilder& b) {
    using P = PartOfDayForm;
    // --- parts of the day, meals and the working day ----------------------------------------------
    VOKRA_TRY(b.rule("morning").text("mattin(?:o|a(?:ta)?)").produce(part(4, 12, P::Morning)));
    VOKRA_TRY(b.rule("beginning of morning (French 'matinée')")
                  .text("(?:inizio(?: del(?:la)?)?|prim[ao]) mattin(?:o|a(?:ta)?)|mattin(?:o|a(?:ta)?) (?:sul )?presto")
                  .produce(part(4, 9, P::Morning)));
    // "prima colazione" is breakfast, while "seconda colazione" belongs to the lunch rule below,
    // so the ordinal decides between 5 to 10 and 12 to 14.
    VOKRA_TRY(b.rule("breakfast").text("(?:prima )?colazione").produce(meal(5, 10, true)));
    VOKRA_TRY(b.rule("middle of morning")
                  .text("(?:met[aà]|mezzo) (?:del(?:la)? )?mattin(?:o|a(?:ta)?)")
                  .produce(part(9, 11, P::Morning)));
    VOKRA_TRY(b.rule("brunch").text("brunch").produce(meal(10, 15, true)));
    VOKRA_TRY(b.rule("end of morning")
                  .text("(?:tard[ao] |fine (?:del(?:la)? ))mattin(?:o|a(?:ta)?)|seconda mattina(?:ta)?|"
                        "mattin(?:o|a(?:ta))? (?:sul )?tardi")
                  .produce(part(10, 12, P::Morning)));
    VOKRA_TRY(b.rule("lunch").text("(?:(?:all' ?)?ora di )?pranzo|seconda colazione").produce(meal(12, 14, true)));
    // The phrase has hours of its own, 13 to 17 today, and is not worked out from lunch's 12 to
    // 14. The open "dopo" rules among the intervals accept any time, so "dopo pranzo" can also be
    // read there as a time open on one side.
    VOKRA_TRY(b.rule("after lunch").text("dopo (?:il )?pranzo").produce(produce::hours_today(13, 17, P::Afternoon)));
    VOKRA_TRY(b.rule("before lunch").text("prima d(?:i|el) pranzo").produce(produce::hours_today(10, 12, P::Morning)));
    VOKRA_TRY(b.rule("before work")
                  .text("prima (?:del(?:l'orario di)? lavoro|di (?:andare a )?lavorare)")
                  .produce(produce::hours_today(7, 10, P::Morning)));
    // 9 to 19 runs across morning and afternoon, so no part of the day is named. The last two
    // hours are shared with "after work", which starts at 17.
    VOKRA_TRY(b.rule("during work")
                  .text("durante (?:il|(?:l'orario|le ore) di) lavoro")
                  .produce(produce::hours_today(9, 19, P::None)));
    VOKRA_TRY(b.rule("after work").text("dopo (?:il|l'orario di) lavoro").produce(
        produce::hours_today(17, 21, P::Evening)));
    VOKRA_TRY(b.rule("afternoon").text("pomeriggio").produce(part(12, 19, P::Afternoon)));
    VOKRA_TRY(b.rule("beginning of afternoon (French: 'début d après-midi')")
                  .text("(?:primo|inizio(?: del)?) pomeriggio|pomeriggio (?:sul )?presto")
                  .produce(part(12, 15, P::Afternoon)));
    VOKRA_TRY(b.rule("middle of afternoon (French: 'milieu d après-midi')")
                  .text("(?:met[aà]|mezzo) (?:del )?pomeriggio")
                  .produce(part(14, 17, P::Afternoon)));
    // "al" has no space after it because it runs straight into "l'ora": "al" plus "l'ora della"
    // spells "all'ora della merenda". Everything before the noun is optional, so a bare "merenda"
    // matches too.
    VOKRA_TRY(b.rule("afternoon snack time (French 'goûter')")
                  .text("(?:per |durante |al)?(?:l'ora dell[ao]|l[ao])? ?(?:merenda|spuntino)")
                  .produce(meal(16, 18, false)));
    // The article or "l'ora del" is required here, unlike for the snack. The pattern accepts "te"
    // without its accent, which is also the pronoun "you", so the noun alone must not become a
    // time.
    VOKRA_TRY(b.rule("tea time").text("(?:per |durante |al)?(?:l'ora del|il) t(?:h)?(?:è|é|e)").produce(
        meal(15, 17, false)));
    VOKRA_TRY(b.rule("coffee time").text("(?:per |durante |al)?(?:l'ora del|il) caff(?:è|é|e)").produce(
        meal(14, 16, false)));
    VOKRA_TRY(b.rule("end of afternoon")
                  .text("(?:tardo|secondo|fine(?: del)?) pomeriggio|pomeriggio (?:sul )?tardi")
                  .produce(part(17, 19, P::Afternoon)));
    VOKRA_TRY(b.rule("drinks").text("aperitivo").produce(part(18, 19, P::Afternoon)));
    VOKRA_TRY(b.rule("beginining of the day").text("inizio (?:del(?:la)? )?giorn(?:o|ata)").produce(
        part(6, 10, P::Morning)));
    VOKRA_TRY(b.rule("middle of the day").text("(?:met[aà]|mezzo) (?:del(?:la)? )?giorn(?:o|ata)").produce(
        part(11, 16, P::None)));
    VOKRA_TRY(b.rule("end of the day (French 'fin de journée' sounds earlier than 9pm...)")
                  .text("fine (?:del(?:la)? )?giorn(?:o|ata)")
                  .produce(part(17, 21, P::Evening)));
    // An end of 0 is the midnight that closes the day, so this is 18:00 to 24:00.
    VOKRA_TRY(b.rule("evening").text("sera(?:ta)?").produce(part(18, 0, P::Evening)));
    VOKRA_TRY(b.rule("beginning of the evening").text("inizio (?:della )?sera(?:ta)?").produce(part(18, 21, P::Evening)));
    VOKRA_TRY(b.rule("end of the evening").text("fine (?:della )?sera(?:ta)?").produce(part(21, 0, P::Evening)));
    VOKRA_TRY(b.rule("dinner time").text("(?:ora di )?cena").produce(meal(18, 23, false)));
    // The end is smaller than the start because the night crosses midnight: 22:00 to 6:00 of the
    // next day. The same pair is passed to `day_then_part` further down, so a change to one calls
    // for a look at the other.
    VOKRA_TRY(b.rule("night").text("notte").produce(part(22, 6, P::Night)));

    // --- parts of the day tied to other times --------------------------------------------------------
    const auto part_or_meal = pred::form_is({FormKind::PartOfDay, FormKind::Meal});
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    // Only meals still latent are taken: "a pranzo" turns the latent 12 to 14 into a full time.
    // Dinner is built as not latent and so fails this predicate; "a cena" is read by "in the
    // <part-of-day>", which does not check latency.
    VOKRA_TRY(b.rule("<meal> time")
                  .text("a|(?:per|durante) (?:il|l[ao])?|(?:al)?l'ora d(?:i|el(?:l[ao])?)")
                  .time(pred::is_latent, pred::form_is(FormKind::Meal))
                  .produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("<dim time> <meal>").time().time(pred::form_is(FormKind::Meal)).produce(produce::intersect));
    // "nel corso del" is tried before "nel", which would end the match
    // before "corso".
    VOKRA_TRY(b.rule("in the <part-of-day>")
                  .text("(?:durante )?(?:il|la)|d(?:['i]|el(?:l['ao])?)|in|nel corso del(?:la)?|nel(?:la)?|"
                        "a(?:ll(?:e|' ?)?(?: ora d[i'])?)?")
                  .time(part_or_meal)
                  .produce(produce::time_not_latent));
    // The part stands for its hours on every day, and `of_today` ties it to the current one:
    // "questa mattina" becomes 4 to 12 today, the same hours as the single word "stamattina" in
    // the next rule.
    VOKRA_TRY(b.rule("this <part-of-day>").text("quest[ao]").time(part_or_meal).produce(produce::of_today));
    VOKRA_TRY(b.rule("this morning").text("stamattina").produce(produce::hours_today(4, 12, P::Morning)));
    // The first argument counts days from today, so 1 is tomorrow; 4 and 12 are the hours of
    // "mattina".
    VOKRA_TRY(b.rule("tomorrow morning").text("domattina").produce(produce::hours_on_day(1, 4, 12, P::Morning)));
    VOKRA_TRY(b.rule("tonight").text("stasera").produce(produce::hours_today(18, 0, P::Night)));
    // The single word has narrower hours than the phrase: "stanotte" is 20 to midnight, while
    // "questa notte" goes through "this <part-of-day>" and starts from the 22 to 6 of "notte".
    VOKRA_TRY(b.rule("this night").text("stanotte").produce(produce::hours_today(20, 0, P::Night)));
    // A bare number is no day: "00" left of "7:00" is no year of afternoons.
    VOKRA_TRY(b.rule("<dim time> <part-of-day>")
                  .time(pred::form_is_not(FormKind::TimeOfDay), pred::is_not_bare_number)
                  .time(part_or_meal)
                  .produce(produce::day_then_part(22, 6)));
    VOKRA_TRY(b.rule("<dim time> in the morning")
                  .time(time_of_day)
                  .text("(?:(?:il|la)|di|in|[dn](?:el(?:la)?)) mattin(?:o|a(?:ta)?)")
                  .produce(produce::within_hours(0, 12).keeping_form()));
    // The window opens at 16, two hours before "sera" itself, so that "le 5 di sera" still finds
    // its 17:00 inside it. Intersecting with the 18 to 0 of the evening rule would leave that hour
    // out.
    VOKRA_TRY(b.rule("<dim time> in the evening")
                  .time(time_of_day)
                  .text("(?:d(?:i|ella)|la) (?:sera|stasera)|(?:nella|in) serata")
                  .produce(produce::within_hours(16, 0).keeping_form()));
    // A clock time with a part of the day said apart from it, either first:
    // "nel pomeriggio alle 7" and "alle 8 di sera" are 19:00 and 20:00, "le 8
    // di notte" 20:00.
    VOKRA_TRY(produce::add_clock_with_part_of_day(b));
    // The part comes before the day here, hence the swapped intersection; "<dim time> <meal>" has
    // the day first and uses the plain one.
    VOKRA_TRY(b.rule("<part-of-day> of <dim time>")
                  .time(part_or_meal)
                  .text("di|del|della|dello|dell'")
                  .time()
                  .produce(produce::intersect_swapped));

    // --- parts of the week ---------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("week-end").text(R"(week(?:\s|-)?end|fine(?:\s|-)?settimana)").produce(produce::week_end_span));
    VOKRA_TRY(b.rule("beginning of the week")
                  .text("(?:a |all')?inizio (?:della |di questa )?settimana")
                  .produce(produce::weekdays(kMonday, kTuesday, kCycleComplements)));
    VOKRA_TRY(b.rule("middle of the week")
                  .text("(?:(?:a(?:lla)? )?met[aà]|(?:nel )?mezzo) (?:della |di questa )?settimana")
                  .produce(produce::weekdays(kWednesday, kThursday, kCycleComplements)));
    // "della" or "di questa" is compulsory, because a bare "fine settimana" is the week-end and
    // has its own rule above. As with `kWhichMonth` for the month, the word list holds back this
    // reading when a following word picks out another week.
    VOKRA_TRY(b.rule("end of the week").text("(?:alla )?fine (?:della|di questa) settimana").produce(
        produce::end_of(Grain::Week, kCycleComplements)));
    VOKRA_TRY(b.rule("during the week / week days").text("(?:durante la|nel corso della|in) settimana").produce(
        produce::weekdays(kMonday, kFriday, kCycleComplements)));

    // --- the <time> and the seasons ---------------------------------------------------------------------------
    // "il" before a number names a day of the month, never a clock time:
    // "il 4.22" is no 16:22, "il 12 stasera" no midnight.
    VOKRA_TRY(b.rule("the <time>").text("il|l['oa]").time(pred::is_not_latent).produce(
        [](const produce::Text& w, const produce::Time& t, std::string_view sentence) -> GrammarResult<Dimension> {
            // The form alone does not settle it: a longer time that opens with a bare hour, like
            // "12 stasera", may carry another form, so the sentence's own text is checked as well.
            const bool clock = t->form.kind() == FormKind::TimeOfDay || produce::starts_with_a_bare_hour(t, sentence);
            // Only "il" is refused. "l'" must stay open to clock times, since "l'una" is one
            // o'clock.
            if (w.whole() == "il" && clock) return std::unexpected(rule_error());
            return produce::time_not_latent(w, t);
        }));
    // "quest'" may stand before a season: its group captures nothing, so
    // that the bare season matches too.
    VOKRA_TRY(b.rule("summer").text("(?:quest(?:a |'))?estate").produce(produce::season(6, 21, 9, 23)));
    VOKRA_TRY(b.rule("autumn").text("(?:quest(?:o |'))?autunno").produce(produce::season(9, 23, 12, 21)));
    // The end falls earlier in the calendar than the start, so winter runs over the new year. Each
    // season begins on the month and day where the one before it ends, so a boundary has to be
    // moved in both rules.
    VOKRA_TRY(b.rule("winter").text("(?:quest(?:o |'))?inverno").produce(produce::season(12, 21, 3, 20)));
    VOKRA_TRY(b.rule("spring").text("(?:questa )?primavera").produce(produce::season(3, 20, 6, 21)));
    return {};
}

}  // namespace grammar::it
