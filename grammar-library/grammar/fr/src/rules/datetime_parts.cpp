// French parts of the day and meals, their combinations with other times,
// parts of the week and the seasons.

#include "clock.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/fr/rules.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::fr {

namespace {

using namespace produce::matches;

// Whether "été" at `at` is the past participle of "être" ("j'ai été malade",
// "ça n'a pas été long", "a-t-il été"): after a form of "avoir", or a
// negation or an adverb said between the two. Summer is said with its
// article or a word that picks it ("l'été", "en été", "cet été").
bool been_not_summer(std::string_view sentence, std::uint32_t at) {
    static constexpr std::string_view kHave[] = {
        "ai", "as", "a", "avons", "avez", "ont", "avais", "avait", "avions", "aviez", "avaient", "aurai", "auras",
        "aura", "aurons", "aurez", "auront", "aurais", "aurait", "aurions", "auriez", "auraient", "ayant", "aie",
        "aies", "ait", "ayons", "ayez", "aient",
    };
    static constexpr std::string_view kBetween[] = {
        "pas", "jamais", "déjà", "toujours", "bien", "vraiment", "souvent", "trop", "plus", "peut-être", "aussi",
        "beaucoup", "encore", "longtemps", "rarement", "presque", "enfin", "même", "point", "tous", "toutes",
    };
    // "j'ai", "n'a": the verb after its elided pronoun or negation; "a-t-il":
    // the verb before its pronoun.
    std::string_view word = without_elision(word_before(sentence, at));
    if (const std::size_t dash = word.find('-'); dash != std::string_view::npos && word != "peut-être") {
        word = word.substr(0, dash);
    }
    return is_one_of(word, kHave) || is_one_of(word, kBetween);
}

// A time of day in the hours from `start` up to `end` ("8h du soir"). Said
// with the half of the day, an hour up to 12 is on the 12-hour clock even
// when written in digits, so that "8h30 du soir" is 20:30. It stays a clock
// time, as "8h dans la soirée" does: a span from one clock time to another
// takes it as its end ("de 4 du matin à 18h").
struct InHours {
    std::uint32_t start, end;
    GrammarResult<Dimension> operator()(const Time& t, const Text&) const {
        VOKRA_TRY_ASSIGN(const TimeValue time, on_twelve_hour_clock(*t));
        VOKRA_TRY_ASSIGN(const TimeValue hours, hour_span(start, end));
        return Dimension(with_form(time_intersect(time, hours), time.form));
    }
};

// "ce <part-of-day>": the part of the current day. The night runs into the
// next morning: "cette nuit" is the night under way or the coming one
// ("cette nuit à 3h" said at 22:30 is 03:00 the next day), never the small
// hours of the current day that have passed.
struct ThisPartOfDay {
    GrammarResult<Dimension> operator()(const Text& w, const Time& t) const {
        if (pred::is_night(*t)) return produce::nth_occurrence(0, false)(w, t);
        return produce::of_today(w, t);
    }
};

}  // namespace

GrammarResult<void> build_rules_fr_parts_of_day(RuleSetBuilder& b) {
    // --- parts of the day and meals -------------------------------------------------------------------
    const Form meal{forms::Meal{}};
    const Form morning = Form::part_of_day(PartOfDayForm::Morning);
    const Form afternoon = Form::part_of_day(PartOfDayForm::Afternoon);
    const Form evening = Form::part_of_day(PartOfDayForm::Evening);
    const Form day = Form::part_of_day(PartOfDayForm::None);
    VOKRA_TRY(b.rule("matin").text("mat(?:in[ée]?e?)?").produce(produce::hours(4, 12, morning, true)));
    VOKRA_TRY(b.rule("début de matinée")
                  .text("(?:le matin (?:tr[eè]s )?t[ôo]t|(?:tr[eè]s )?t[ôo]t le matin|d[ée]but de matin[ée]e)")
                  .produce(produce::hours(4, 9, morning, true)));
    VOKRA_TRY(b.rule("petit dejeuner").text("petit[- ]d[ée]jeuner").produce(produce::hours(5, 10, meal, true)));
    VOKRA_TRY(b.rule("milieu de matinée").text("milieu de matin[ée]e").produce(produce::hours(9, 11, morning, true)));
    VOKRA_TRY(b.rule("brunch").text("brunch").produce(produce::hours(10, 15, meal, true)));
    VOKRA_TRY(b.rule("fin de matinée").text("fin de matin[ée]e").produce(produce::hours(10, 12, morning, true)));
    VOKRA_TRY(b.rule("déjeuner").text("d[eéè]jeuner").produce(produce::hours(12, 14, meal, true)));
    VOKRA_TRY(b.rule("après le déjeuner").text("apr[eè]s (?:le )?d[eéè]jeuner").produce(
        produce::hours_today(13, 17, PartOfDayForm::Afternoon)));
    VOKRA_TRY(b.rule("avant le déjeuner").text("avant (?:le )?d[eéè]jeuner").produce(
        produce::hours_today(10, 12, PartOfDayForm::Morning)));
    VOKRA_TRY(b.rule("avant le travail").text("avant le travail").produce(
        produce::hours_today(7, 10, PartOfDayForm::Morning)));
    VOKRA_TRY(b.rule("pendant le travail").text("pendant le travail").produce(
        produce::hours_today(9, 19, PartOfDayForm::None)));
    VOKRA_TRY(b.rule("après le travail").text("apr[eè]s (?:le )?travail").produce(
        produce::hours_today(17, 21, PartOfDayForm::Evening)));
    const char* const kAfternoon = R"(apr[eéè]s?[ \-]?midi|aprem)";
    VOKRA_TRY(b.rule("après-midi").text(kAfternoon).produce(produce::hours(12, 19, afternoon, true)));
    VOKRA_TRY(b.rule("début d'après-midi")
                  .text(R"(d[ée]but (?:d'|de l')(?:apr[eéè]s?[ \-]?midi|aprem))")
                  .produce(produce::hours(12, 15, afternoon, true)));
    VOKRA_TRY(b.rule("milieu d'après-midi")
                  .text(R"(milieu (?:d'|de l')(?:apr[eéè]s?[ \-]?midi|aprem))")
                  .produce(produce::hours(14, 17, afternoon, true)));
    VOKRA_TRY(b.rule("gouter")
                  .text("(?:(?:[àa] )?l[' ]heure du|au moment du|pendant le|pour le) go[uû]ter")
                  .produce(produce::hours(16, 18, meal, false)));
    VOKRA_TRY(b.rule("thé")
                  .text("(?:(?:[àa] )?l[' ]heure du|au moment du|pendant le|pour le) th[eé]")
                  .produce(produce::hours(15, 17, meal, false)));
    VOKRA_TRY(b.rule("cafe")
                  .text("(?:(?:[àa] )?l[' ]heure du|au moment du|pendant le|pour le) caf[eé]")
                  .produce(produce::hours(14, 16, meal, false)));
    VOKRA_TRY(b.rule("fin d'après-midi")
                  .text(R"(fin (?:d'|de l')(?:apr[eéè]s?[ \-]?midi|aprem))")
                  .produce(produce::hours(17, 19, afternoon, true)));
    VOKRA_TRY(b.rule("début de journée").text("d[ée]but de (?:la )?journ[ée]e").produce(
        produce::hours(6, 10, morning, true)));
    VOKRA_TRY(b.rule("milieu de journée").text("milieu de (?:la )?journ[ée]e").produce(
        produce::hours(11, 16, day, true)));
    VOKRA_TRY(b.rule("fin de journée").text("fin de (?:la )?journ[ée]e").produce(produce::hours(17, 21, evening, true)));
    VOKRA_TRY(b.rule("soir").text("soir[ée]?e?").produce(produce::hours(18, 0, evening, true)));
    VOKRA_TRY(b.rule("début de soirée")
                  .text("d[ée]but de (?:la )?soir[ée]e?|t[ôo]t (?:dans la soir[ée]e|le soir)")
                  .produce(
        produce::hours(18, 21, evening, true)));
    VOKRA_TRY(b.rule("fin de soirée")
                  .text("fin de (?:la )?soir[ée]e?|tard (?:dans la soir[ée]e|le soir)")
                  .produce(produce::hours(21, 0, evening, true)));
    VOKRA_TRY(b.rule("diner").text("d[iî]ner|souper").produce(produce::hours(18, 23, meal, false)));
    VOKRA_TRY(b.rule("nuit").text("nuit").produce(
        produce::hours(22, 6, Form::part_of_day(PartOfDayForm::Night), true)));

    // --- parts of the day and meals with other times ---------------------------------------------------
    const auto meal_form = pred::form_is(FormKind::Meal);
    const auto part_or_meal = pred::form_is({FormKind::PartOfDay, FormKind::Meal});
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    VOKRA_TRY(b.rule("a l'heure <meal>")
                  .text("(?:[àa] )?l[' ]heure du|au moment du|pendant l[ea']|au|pour l[ea']|l[ea']")
                  .time(meal_form, pred::is_latent)
                  .produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("<dim time> <meal>").time().time(meal_form).produce(produce::intersect));
    VOKRA_TRY(b.rule("du|dans le <part-of-day>")
                  .text("pendant(?: l[ae']?)?|durant(?: l[ae']?)?|du|(?:[aà]|dans) l[ae']?|au|en|l[ae']|d[èe]s(?: l[ae']?)?")
                  .time(part_or_meal)
                  .produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("ce <part-of-day>").text("cet?t?e?").time(part_or_meal).produce(ThisPartOfDay{}));
    // A bare number is no day: "00" left of "7h00" is no year of evenings.
    VOKRA_TRY(b.rule("<dim time> <part-of-day>")
                  .time(pred::form_is_not(FormKind::TimeOfDay), pred::is_not_bare_number)
                  .time(part_or_meal)
                  .produce(intersect_in_part_of_day));
    VOKRA_TRY(b.rule("<dim time> du matin")
                  .time(time_of_day)
                  .text("(?:(?:du|dans|de) )?(?:(?:au|le|la) )?mat(?:in[ée]?e?)?")
                  .produce(InHours{0, 12}));
    VOKRA_TRY(b.rule("<dim time> du soir")
                  .time(time_of_day)
                  .text("(?:(?:du|dans|de) )?(?:(?:au|le|la) )?soir[ée]?e?")
                  .produce(InHours{16, 0}));
    // A time of day with a part of the day beside it, either first: "8 dans
    // la soirée" is 20:00, "l'après-midi à 7" 19:00.
    VOKRA_TRY(produce::add_clock_with_part_of_day(b));
    // Of a time said as such: a bare number after "du" is the day's ("la
    // nuit du 5" is the night of the fifth), never an hour of that part of
    // the day, which French says before it ("5 heures du matin").
    VOKRA_TRY(b.rule("<part-of-day> du <dim time>").time(part_or_meal).text("du").time(pred::is_not_latent).produce(
        produce::intersect_swapped));

    // --- parts of the week and seasons ----------------------------------------------------------------
    VOKRA_TRY(b.rule("week-end").text(R"(week(?:\s|-)?end)").produce(produce::week_end_span));
    VOKRA_TRY(b.rule("début de semaine")
                  .text("(?:en |au )?d[ée]but de (?:cette |la )?semaine")
                  .produce(produce::weekdays(kMonday, kTuesday, kCycleComplements)));
    VOKRA_TRY(b.rule("milieu de semaine")
                  .text("(?:en |au )?milieu de (?:cette |la )?semaine")
                  .produce(produce::weekdays(kWednesday, kThursday, kCycleComplements)));
    VOKRA_TRY(b.rule("fin de semaine (Warning: this is the weekend in Quebec)")
                  .text("(?:en |à la )?fin de (?:cette |la )?semaine")
                  .produce(produce::end_of(Grain::Week, kCycleComplements)));
    VOKRA_TRY(b.rule("en semaine").text("(?:pendant la |en )semaine").produce(
        produce::weekdays(kMonday, kFriday, kCycleComplements)));
    VOKRA_TRY(b.rule("season").text("(?:cet )?(?:été|ete)").produce(
        [summer = produce::season(6, 21, 9, 23)](const Text& w, std::string_view sentence) -> GrammarResult<Dimension> {
            if (!w.whole().starts_with("cet") && been_not_summer(sentence, w.byte_range.start)) {
                return std::unexpected(rule_error());
            }
            return summer(w);
        }));
    VOKRA_TRY(b.rule("season").text("(?:cet )?automne").produce(produce::season(9, 23, 12, 21)));
    VOKRA_TRY(b.rule("season").text("(?:cet )?hiver").produce(produce::season(12, 21, 3, 20)));
    VOKRA_TRY(b.rule("season").text("(?:ce )?printemps").produce(produce::season(3, 20, 6, 21)));
    return {};
}

}  // namespace grammar::fr
