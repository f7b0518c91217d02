// The French rule set: the family builders in their fixed order.

#include "grammar/fr/rules.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::fr {

namespace {

// The words after a time said with its article that count it from what
// follows ("le soir | avant mon vol"): see ReadingCues::counted_from_words.
constexpr std::string_view kCountedFromWords[] = {"avant", "après", "apres"};

// Words that change the time beside them: a time they touch that the rules
// do not read with them is not reported ("tard demain" is not all of
// tomorrow). One line a word.
constexpr std::string_view kTimeChangingWords[] = {
    // A day named by what was said before, or a part of one, and the day
    // after the next, which no rule reads: a time said of it ("ce soir-là à
    // 9h", "le surlendemain à 9h") is on that day.
    "ce jour-là", "ce jour là", "le même jour", "ce même jour", "le surlendemain", "ce matin-là", "ce matin là",
    "cet après-midi-là", "ce soir-là", "ce soir là", "cette nuit-là", "cette nuit là",
    // Not "ce soir même", tonight itself.
    "le même matin", "le même après-midi", "le même soir", "la même nuit", "le matin même", "l'après-midi même",
    "le soir même", "la nuit même",
    // A cycle counted from what follows them ("le jour précédant le 5 mai",
    // "l'année suivant la guerre"), where no rule reads the two together:
    // "suivant" before an article or a possessive, where it says "after".
    "précédant", "suivant le", "suivant la", "suivant les", "suivant l'", "suivant son", "suivant sa", "suivant ses",
    "suivant leur", "suivant notre", "suivant votre", "suivant mon", "suivant ma", "suivant ce", "suivant cette",
    "tard",
    // A part of the day said whole ("toute la nuit"): how long something went
    // on through one, which the rules do not read, not the next one to come.
    "toute la nuit", "toute la matinée", "toute la matinee", "toute la soirée", "toute la soiree",
    "toute la journée", "toute la journee", "tout l'après-midi", "tout l'apres-midi",
    "tôt",
    // The time of day now, on the day said beside it: "demain à la même
    // heure" is no whole day.
    "à la même heure", "la même heure",
    // The start, middle or end of a time the rules do not read: "au début du
    // mois prochain" is no whole month.
    "début du",
    "début de la",
    "début de l'",
    "milieu du",
    "milieu de la",
    "milieu de l'",
    // A half of it ("la première moitié de mars"): no whole March.
    "moitié de", "moitié du", "moitié de la", "moitié de l'", "moitié des",
    "fin du",
    // What is left of a time, which the rules do not read: no whole of it.
    "reste du", "reste de la", "reste de l'", "reste de",
    "fin de la",
    "fin de l'",
    // A stretch from or up to the time, said after it: "à 15h ou plus tard"
    // is no 15h alone.
    "ou plus tard",
    "ou plus tôt",
    "ou plus tot",
    "tot",
    "de bonne heure",
    "de l'après-midi",
    "de l'apres-midi",
    "de l'après midi",
    "de l'apres midi",
    "d'après-midi",
    "d'apres-midi",
    "d'après midi",
    "d'apres midi",
    // A part of the day after a clock time the rules did not read with it
    // ("sept et demie après-midi" is not 07:30).
    "après-midi",
    "apres-midi",
    "après midi",
    "apres midi",
    // Which of the days, nights or months is meant, where the rules did not
    // read it: "prochaine nuit" said in the afternoon may be tonight or
    // tomorrow's, "dernière nuit" is not tonight, "cette août" not next
    // year's August. "prochain" before a month is the coming one.
    "prochaine",
    "dernière",
    "derniere",
    "cette",
    "cet",
    // The part of a day or a night the rules did not read: "début matin" is
    // not the whole morning.
    "début",
    "debut",
    "début de",
    "debut de",
    "milieu",
    "milieu de",
    "fin",
    "fin de",
    "tôt d'",
    "tot d'",
    // The minutes of a clock time said before a part of the day, which the
    // rules did not read with it: "six trente ce soir" is not the whole
    // evening.
    "dix",
    "quinze",
    "vingt",
    "vingt-cinq",
    "trente",
    "trente-cinq",
    "quarante",
    "quarante-cinq",
    "cinquante",
    // "sept" is a month's abbreviation, also after "de", beside a day or an
    // hour the rules read without it ("entre 4 et 11 de sept" are no hours);
    // a fraction after a time the rules did not read with it.
    "sept",
    "de sept",
    // "jan" is the month written the English way, and a name, "juil" July
    // without its full stop: beside a day the rules read without them ("le 3
    // jan", "le 3 juil") the day is not reported.
    "jan",
    "juil",
    "tiers",
    // Weekdays said of every week ("tous les lundis à 9h"), which the rules
    // do not read: a clock time beside one is on each of them, no one day of
    // its own.
    "lundis",
    "mardis",
    "mercredis",
    "jeudis",
    "vendredis",
    "samedis",
    "dimanches",
    // And said with their article after the time ("à 7h tous les dimanches").
    "les lundis", "les mardis", "les mercredis", "les jeudis", "les vendredis", "les samedis", "les dimanches",
    "tous les lundis", "tous les mardis", "tous les mercredis", "tous les jeudis", "tous les vendredis",
    "tous les samedis", "tous les dimanches",
    // Time zones, which no rule reads: a time beside one is not the time
    // here. Their names and abbreviations come from the locales' data.
#include "../data/time_zone_words.inc"
    // Not in that data: the local time of the place spoken of ("atterrit à
    // 10h heure locale").
    "heure locale",
    // Eras, which no rule reads: a year said in one is not that year of ours.
#include "../data/era_words.inc"
};

// The words before a day's number that make it the day of a clock time
// beside it ("20:00 le 15", "8h sur la 15"): a clock time said with a day the rules do
// not read is not reported.
// A month before the number is a date written month first ("octobre 14").
constexpr std::string_view kDayNumberWords[] = {
    "le",       "sur la",  "sur le", "du",      "en",        "janvier", "février", "fevrier", "mars",
    "avril",    "mai",     "juin",   "juillet", "août",      "aout",    "septembre", "octobre", "novembre",
    "décembre", "decembre",
};
// The words of a bound the rules do not read ("d'ici vendredi", "plus tard
// que 18h"): the time after one is the deadline, not the moment meant, and
// is not reported. The rules read "depuis" before a duration only
// ("depuis 3 jours"): "depuis lundi" is no next Monday.
constexpr std::string_view kBounds[] = {
    "d'ici", "plus tard que", "plus tôt que", "plus tot que", "depuis",
    // Until, where the rules read no bound: glued to the time they read with
    // its own "à" ("jusqu'|à la fin du mois"), or before a day's number
    // ("jusqu'au | 15 mars"). The time alone is no moment until which.
    "jusqu'", "jusqu'au", "jusqu'aux",
    // Any one of a kind, which no one names ("n'importe quel soir"): the time
    // after one is no time to come.
    "n'importe quel", "n'importe quelle",
};

// Words that change the time they hold a piece of, or one before them, and
// no time after them: the night said with no article after "de" is by
// night, or a night kind of thing ("travailler de nuit", "une boîte de
// nuit"), and the night of "il fait nuit" is the dark. "de nuit cette
// semaine" keeps its week.
constexpr std::string_view kChangingTheTimeBefore[] = {"de nuit", "fait nuit", "faisait nuit"};

// Names of holidays and named days the rules do not read, which hold a word
// they do ("cyber monday" is no Monday), then greetings, which hold one and
// no time: no time read inside one is reported. One line a name, in lower
// case.
constexpr std::string_view kUnreadNames[] = {
    // The holiday calendars of the language's countries, minus the names
    // the rules read.
#include "../data/holiday_names.inc"
    // Not in those calendars: days of shops and sport, church days that are
    // no day off there, other calendars' new years, the spellings people
    // type of names the calendars write otherwise; then the greetings.
    "réveillon de noël",
    "réveillon de noel",
    "reveillon de noël",
    "reveillon de noel",
    "réveillon du nouvel an",
    "reveillon du nouvel an",
    "réveillon de nouvel an",
    "reveillon de nouvel an",
    "nouvel an chinois",
    "nouvel an juif",
    "nouvel an lunaire",
    "noël orthodoxe",
    "noel orthodoxe",
    "nuit de noël",
    "nuit de noel",
    "mardi gras",
    "dimanche des rameaux",
    "bonne nuit",
    "bonne soirée",
    "bonne soiree",
    "bon après-midi",
    "bon apres-midi",
    "bon week-end",
    "bon weekend",
    // The wishes of a holiday, said to greet: no date of it.
    "joyeux noël", "joyeux noel", "joyeuses pâques", "joyeuses paques", "bonne année", "bonne annee",
    "bonne fête des mères", "bonne fete des meres", "bonne fête des pères", "bonne fete des peres",
    // Set phrases of time words that name no time: "jour et nuit" says always, no night.
    "jour et nuit", "nuit et jour",
    // Some day to come ("un jour ou l'autre"), no length of a day.
    "un jour ou l'autre",
    // Suddenly, or any day now ("du jour au lendemain"): no day nor length of one.
    "du jour au lendemain", "d'un jour à l'autre", "d'un jour a l'autre",
    // Not alike at all ("c'est le jour et la nuit"), and a public holiday (a
    // day of no date): no night, no day nor length of one.
    "le jour et la nuit", "un jour férié", "un jour ferie", "jour férié", "jours fériés",
};

// The scale words of the language's number formats and the names of eras,
// from its locales' data (scripts/scale-and-era-words): what they change
// beside a value no rule reads with it.
constexpr std::string_view kLocaleScaleWords[] = {
#include "../data/scale_words.inc"
};
constexpr std::string_view kLocaleEraNames[] = {
#include "../data/era_words.inc"
};

// The words that say every day, or each of a part of the day: "tous les jours à 7h"
// is no one time, a clock time beside one is on each of those days.
constexpr std::string_view kEveryDay[] = {
    "tous les jours", "chaque jour", "tous les matins", "chaque matin", "tous les soirs", "chaque soir",
    "toutes les nuits", "chaque nuit", "en semaine", "les week-ends", "tous les week-ends",
    "un jour sur deux", "un jour sur trois", "tous les deux jours", "tous les 2 jours", "tous les trois jours",
    "tous les 3 jours",
};

}  // namespace

GrammarResult<RuleSet> build_rules_fr_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::FR);
    VOKRA_TRY(build_rules_fr_numbers(b));
    VOKRA_TRY(build_rules_fr_datetime(b));
    VOKRA_TRY(build_rules_fr_cycle(b));
    VOKRA_TRY(build_rules_fr_duration(b));
    VOKRA_TRY(build_rules_fr_temperature(b));
    VOKRA_TRY(build_rules_fr_money(b));
    VOKRA_TRY(build_rules_fr_percentage(b));
    VOKRA_TRY(build_rules_fr_fractions(b));
    VOKRA_TRY(build_rules_fr_said_times(b));
    VOKRA_TRY(build_rules_fr_money_words(b));
    // "il est 8h30" and "quinze heures et demie" are clock times, not
    // durations; "une minuterie" holds an article, not the number one; "8
    // euros" and "8 personnes" count something, they are no eight o'clock.
    static constexpr std::string_view kExclusions[] = {"sauf", "excepté", "hormis", "à part", "mais pas"};
    VOKRA_TRY(b.set_reading_cues({
        .time_before = "(?:il|elle) (?:est|était|sera)|vers(?: les)?|dès|à|jusqu'à|avant",
        .time_words = "(?:1[3-9]|2[0-3]|treize|quatorze|quinze|seize|dix-sept|dix-huit|dix-neuf|"
                      "vingt(?:-deux|-trois| et une)?) ?h(?:eures?)?(?: .*| ?\\d{1,2})?",
        .articles = "une?",
        .counted_after = "euros?|centimes?|dollars?|degrés?|personnes?|ans|km|kilom[eè]tres?|m[eè]tres?|"
                         "centim[eè]tres?|cm|millim[eè]tres?|mm|kg|kilos?|kilogrammes?|grammes?|mg|litres?|"
                         "millilitres?|ml|"
                         // The units of a length and a share ("2.5 jours", "1.5 pour cent"): a day and
                         // a month in digits before one is that number. Not "heures", which a clock
                         // time is said with.
                         "minutes?|secondes|jours?|semaines?|mois|années?|pour ?cent",
        .year_links = "de|en",
        // "dernier" counts the weekday after it in the month said after that ("le dernier lundi | en
        // octobre"), a reading the rules make only with "de".
        .counts_before = "(?:le |la )?derni[eè]re?",
        // "7 à 8 de 14/3/2025": no eight o'clock of that day, a range.
        .range_joiners = "[aà]|au|jusqu'(?:à|au)",
        // "du lundi au ...", "entre 3 h du matin et ...": a span the rules
        // did not build gives neither end.
        .spans = {{"(?:de|dès|depuis)(?: la| l')?|du|des", "[aà]|au|aux|jusqu'(?:à|au)"},
                  {"entre(?: les?| la| l')?", "et"}},
        // "le 5 du mois prochain", "du 4 au 9 de ...": the day is of the
        // month after.
        .month_links = "de|du",
        // "la semaine après le 20", "dix minutes après le film": counted
        // from what follows, not from now.
        .counted_from_after = "avant(?!-hier)|après(?!-demain|[ \\-]?midi)",
        // "trois jours plus tard", "deux jours avant", "le lendemain": counted
        // from a moment they do not name.
        .counted_on_from_before = "apr[eèé]s(?![ \\-]?demain|[ \\-]?midi)|avant(?![ \\-]?hier)|plus tard|plus t[oô]t|"
                                  "qui sui(?:t|ves?)|suivante?s?|le lendemain|la veille",
        // "la nuit précédente", "le soir d'avant": of a day said earlier.
        .counted_from_earlier = "précédente?s?|d'avant|d'apr[eè]s(?! ?-?midi)|(?:avant|apr[eè]s)(?= *(?:$|[.,;:!?]))",
        // A bound said after a negation is the other side of the moment:
        // "pas avant 15h" is after three.
        .negations = "pas|jamais",
        // A time said as left out ("tous les jours sauf vendredi") is not what is meant.
        .exclusions_before = kExclusions,
        // Hours the rules read as today's, no word of them saying so.
        .any_day_hours = "apr[eè]s (?:le )?d[eéè]jeuner|avant (?:le )?d[eéè]jeuner|avant le travail|pendant le travail|"
                         "apr[eè]s (?:le )?travail",
        // The units said in the plural: the next of them, with no count,
        // is several, no one of them ("the next days").
        .plural_units = "jours|semaines|années|ans|heures|minutes|secondes|trimestres",
        // A time said with an article and what it is the time of after it
        // ("le soir | du concert") is that thing's time.
        .definite_articles = "l[ea]|l'|les|au|aux|du|des",
        .possessives = "mon|ma|mes|ton|ta|tes|son|sa|ses|notre|nos|votre|vos|leurs?",
        .of_words = kCycleComplements,
        .counted_from_words = kCountedFromWords,
        // "toutes les 2 heures": how often, no distance from a moment.
        .repeats_before = "toutes les|tous les|chaque",
        // "trois fois par jour", "7 heures par nuit": how much each day or night.
        .rate_words = "par",
        .times_words = "fois",
        .list_joiners = "et",
        // "à 15h | heure de montréal": on that place's clock.
        .zone_after = "heure (?:de |d'|d’)?\\p{L}+",
        // "5 degrés | négatifs", "| en dessous de la normale": no temperature of that number.
        .signs_after = "n[ée]gati(?:f|fs|ve|ves)|en n[ée]gatif|en[- ]dessous|au[- ]dessous|au[- ]dessus",
        // A bare hour with a word after it counts that word: "à deux | pas", "à trois | reprises".
        .hours_said_with_a_word = true,
        // A count of hours after a word that calls for a time is that hour: "vers les | 8 heures".
        .clock_hours_by_their_unit = true,
        // "monte le volume | à huit": the level it is set to.
        .level_things = "volume|son|thermostat|chauffage|température|luminosité|clim|climatisation|ventilation",
        // "rue du | 4 septembre": a street's name.
        .streets = "(?:rue|avenue|boulevard|quai|allée|impasse|chemin)(?: du| de la| des)?",
        // "le premier | à arriver": the first to do it, no day ("à partir de"
        // says from where).
        .ordinal_markers = "à \\p{L}+(?:er|ir|re)(?!\\p{L})(?! d(?:e|u|es)(?!\\p{L}))",
        // "coûte | 2.50": what a thing costs, no clock time.
        .prices = "coûte|coûtent|coûtait|coûtaient|vaut|valent|coute|coutent",
    }));
    VOKRA_TRY(b.set_time_changing_words(kTimeChangingWords, kUnreadNames, kBounds, kChangingTheTimeBefore));
    VOKRA_TRY(b.add_words_of_every_day(kEveryDay));
    VOKRA_TRY(b.set_day_number_words(kDayNumberWords));
    // Words beside a quantity that change it where the rules do not read
    // them with it: the quantity is not reported (a wrong value is worse than
    // none).
    VOKRA_TRY(b.set_value_changing_words({
        // A sign, or a half of what follows ("demi million" where the rules
        // did not read the two together), or a share of it ("la moitié de
        // dix", "un tiers de douze").
        .before = "moins|demie?|(?:la )?moitié d(?:e|u|')|(?:\\p{L}+ )?(?:tiers|quarts?|\\p{L}+ièmes?) d(?:e|u|')",
        // Fractions, dozens, an exponent, and "billiard" (10^15), a scale
        // past the largest the locales' number formats write.
        // A half said after the count's unit ("deux kilos et demi"): the
        // count is not the number alone.
        .after = "(?:et )?(?:un |une )?(?:demie?s?|tiers|quarts?|\\p{L}+i[eè]mes?)|douzaines?|billiards?|e|"
                 // A fraction of a scale ("un quart | de million"): no fraction alone.
                 "d(?:e |')(?:millions?|milliards?|billions?)|"
                 "\\p{L}+ et demie?(?!-)|"
                 // A round count and some more, before what it counts
                 // ("trente et quelques années"): no count of that number
                 // ("dix heures et quelques", a clock time a little past ten,
                 // stays).
                 "et quelques?(?= \\p{L})|"
                 // Not in the locales' scale words: the plural abbreviation
                 // the press writes ("5 Mds d'euros" is no five).
                 "mds",
        .joining = "sur",
        .fraction_joining = "et",
        // "deux ou trois minutes", "5 à 10 euros", "2-3 heures".
        .count_joining = "ou|et|à|-|–",
        .scales = kLocaleScaleWords,
        .eras = kLocaleEraNames,
        // "moins" of "au moins 10 euros", "du moins", "plus ou moins": a bound or
        // an approximation, no sign ("à moins deux degrés" is at minus two).
        .phrases_ending_in_a_sign = "au moins|du moins|plus ou moins",
    }));
    return std::move(b).build();
}

}  // namespace grammar::fr
