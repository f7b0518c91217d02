// The Spanish rule set: the family builders in their fixed order.

#include <iterator>
#include <string>
#include <vector>

#include "grammar/es/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::es {

namespace {

// The words after a time said with its article that count it from what
// follows ("la noche | antes de navidad"): see ReadingCues::counted_from_words.
constexpr std::string_view kCountedFromWords[] = {"antes", "después", "despues"};

// Words that change the time beside them (later, earlier, the small hours,
// the middle of a month): a time they touch that the rules do not read with
// them is not reported ("hoy más tarde" is not all of today). One line a
// word.
constexpr std::string_view kTimeChangingWords[] = {
    // The one before the last, which the rules do not read: "el penúltimo
    // viernes" and "el viernes antepasado" are no next or last friday.
    "penúltimo", "penúltima", "penultimo", "penultima", "antepasado", "antepasada",
    // A day named by what was said before, or a part of one: a time said
    // of it ("ese día a las 5") is on that day, which no rule reads.
    "ese día", "aquel día", "el mismo día", "ese mismo día", "esa mañana", "aquella mañana", "esa tarde",
    "aquella tarde", "esa noche", "aquella noche",
    // Not "esta misma noche", tonight itself.
    "la misma mañana", "la misma tarde", "la misma noche", "esa misma mañana", "esa misma tarde", "esa misma noche",
    "aquella misma mañana", "aquella misma tarde", "aquella misma noche",
    // The part of the day after the one said before, which no rule reads
    // ("a la mañana siguiente" is no morning of today).
    "mañana siguiente", "tarde siguiente", "noche siguiente", "madrugada siguiente",
    // The small hours of a day, which no rule reads but after a clock time
    // ("a las dos de la madrugada"): "la madrugada del sábado" is no whole
    // Saturday, and "esta madrugada a las dos" no 14:00.
    "madrugada de", "madrugada del", "madrugada",
    // And the day after it: "al otro día a las 9" is no 9:00 today.
    "otro día", "otro dia",
    // A part of the day said whole ("toda la noche"): how long something went
    // on through one, which the rules do not read, not the next one to come.
    "toda la noche", "toda la mañana", "toda la manana", "toda la tarde", "toda la madrugada", "la noche entera",
    "la mañana entera", "la tarde entera",
    // Before or after a time the rules do not read with it ("antes del
    // viernes" is no Friday).
    // The time of day now, on the day said beside it: "mañana a la misma
    // hora" is no whole day ("a esta hora" is read, as this hour).
    "a la misma hora", "la misma hora",
    "antes de",
    "antes del",
    // Minutes past an hour said in a way the rules do not read ("cinco
    // minutos pasados de la una"): the hour alone is not the time.
    "pasados de",
    "pasadas de",
    "después de",
    "después del",
    "despues de",
    "despues del",
    // A cycle counted from the time after them ("el día siguiente a
    // navidad", "la semana anterior al viaje"), which no rule reads.
    "siguiente a", "siguiente al", "siguientes a", "siguientes al", "anterior a", "anterior al", "anteriores a",
    "anteriores al",
    // The span of the last or next durations ("los últimos 3 días"), where
    // a rule left the word out of the time beside it.
    "últimos",
    "últimas",
    "ultimos",
    "ultimas",
    "próximos",
    "próximas",
    "proximos",
    "proximas",
    "más tarde",
    "mas tarde",
    // A stretch from or up to the time, said after it: "a las 3 o más tarde"
    // is no 3 alone.
    "o más tarde",
    "o mas tarde",
    "o más temprano",
    "o mas temprano",
    "más temprano",
    "mas temprano",
    // How early in the time beside it: "mañana temprano" is no whole
    // tomorrow, "temprano el viernes" no whole Friday, and "temprano a las
    // 7" no 7 in the evening.
    "temprano",
    "de madrugada",
    "mediados de",
    "finales de",
    "principios de",
    // A half of it ("la primera mitad de marzo"): no whole March.
    "mitad de", "mitad del",
    // The end or start of a stretch the rules do not read: "al final de la
    // próxima semana" is no whole week.
    "al final de",
    // What is left of a time, which the rules do not read: no whole of it.
    "resto del", "resto de",
    "al final del",
    "al comienzo de",
    "al comienzo del",
    "al principio de",
    "al principio del",
    "inicios de", "inicios del",
    "comienzos de", "comienzos del",
    // Minutes past an hour said in a way the rules do not read ("cuarto
    // pasadas las ocho"): no eight o'clock.
    "pasadas", "pasadas de",
    // How early in it: "más temprano de este mes" is no whole month.
    "más temprano de", "más temprano del",
    // A weekday before or after the week it is in, said in words the
    // rules do not read ("el martes anterior", "el lunes de semana pasada"),
    // and a week of a month or a year ("la última semana de agosto").
    "anterior",
    "de semana pasada",
    "de semana que viene",
    "de semana próxima",
    "de semana proxima",
    "semana de",
    "semana del",
    "semanas de",
    // A day number with the month after it, said with a bare hour
    // ("hasta 23 del mes que viene"): days of that month, not hours.
    "del próximo mes",
    "del proximo mes",
    "del mes que viene",
    // A latest time said after it or before it ("el lunes a más tardar"):
    // the time beside it is a bound, not the time itself.
    "más tardar",
    "mas tardar",
    // A cycle that follows another time, which the rules read only after
    // its article ("el día siguiente"): "al día siguiente a las 9" is nine
    // o'clock of a day after a time not said.
    "día siguiente",
    "dia siguiente",
    "semana siguiente",
    "mes siguiente",
    "año siguiente",
    // Weekdays said of every week ("los sábados a las 10"), which the rules
    // do not read: a time beside one is on each of them, no one day of its
    // own. Said with their article after the time too ("a las 7 los
    // domingos"). The other weekdays say the week's and one day's alike,
    // even with the article ("vuelvo los viernes" is said of the next one).
    "sábados",
    "sabados",
    "domingos",
    "los sábados", "los sabados", "los domingos", "todos los sábados", "todos los sabados", "todos los domingos",
    // Time zones, which no rule reads: a time beside one is not the time
    // here. Their names and abbreviations come from the locales' data.
#include "../data/time_zone_words.inc"
    // Not in that data: the local time of the place spoken of ("aterriza a
    // las 10 hora local").
    "hora local",
    // Eras, which no rule reads: a year said in one is not that year of ours.
#include "../data/era_words.inc"
};

// The words of a bound the rules do not read, said before it ("no más tarde
// de las 6"): the time after one is an earliest or a latest one, not the
// moment meant, and is not reported. A time before one is what was said.
constexpr std::string_view kBounds[] = {
    "tan temprano como",
    "tan tarde como",
    "más tarde de",
    "mas tarde de",
    "más tarde que",
    "mas tarde que",
    // Some or any one of a kind, which no one names ("alguna noche",
    // "cualquier noche"): the time after one is no time to come.
    "alguna", "algún", "algun", "cualquier",
};

// The words before a day's number that make it the day of a clock time
// beside it ("a las 8 del 15", "el 15 a las 8"): a clock time said with a day the rules do
// not read is not reported.
constexpr std::string_view kDayNumberWords[] = {"el", "del", "el día", "el dia", "día", "dia"};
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
    "noche vieja",
    "noche buena",
    "noche de reyes",
    "noche de san juan",
    "noche de fin de año",
    "víspera de navidad",
    "vispera de navidad",
    "víspera de año nuevo",
    "vispera de año nuevo",
    "año nuevo chino",
    "ano nuevo chino",
    "domingo de pascua",
    "lunes de carnaval",
    "martes de carnaval",
    "miércoles de ceniza",
    "miercoles de ceniza",
    "viernes negro",
    "feliz noche",
    "buena noche",
    "buen fin de semana",
    // The wishes of a holiday, said to greet: no date of it. Not the new
    // year's, whose name is read ("feliz año nuevo").
    "feliz navidad",
    // Set phrases of time words that name no time: "día y noche" says always, "hoy en día" nowadays.
    "día y noche", "dia y noche", "noche y día", "noche y dia", "de día y de noche", "de dia y de noche",
    "hoy en día", "hoy en dia", "hoy día", "hoy dia",
    // Some day to come ("un día de estos"), no length of a day.
    "un día de estos", "un dia de estos", "uno de estos días", "uno de estos dias",
    // Suddenly, or any day now ("de un día para otro"): no day nor length of one.
    "de un día para otro", "de un dia para otro", "de un día para el otro", "de un dia para el otro",
    "de un día a otro", "de un dia a otro",
};

// "el último septiembre" is the last September gone, which the rules do not
// read: the month alone, its next one, is not what was said. Each such word
// before each name the month rules read is an unread name.
constexpr std::string_view kMonthChangers[] = {"último", "ultimo", "última", "ultima"};
constexpr std::string_view kMonthNames[] = {
    "enero", "ene", "febrero", "feb", "marzo", "mar", "abril", "abr", "mayo", "may", "junio", "jun",
    "julio", "jul", "agosto", "ago", "septiembre", "setiembre", "sept", "sep", "octubre", "oct",
    "noviembre", "nov", "diciembre", "dic",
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

// The words that say every day, or each of a part of the day: "todos los días a las 8"
// is no one time, a clock time beside one is on each of those days.
constexpr std::string_view kEveryDay[] = {
    "todos los días", "todos los dias", "cada día", "cada dia", "todas las mañanas", "cada mañana",
    "todas las tardes", "cada tarde", "todas las noches", "cada noche", "entre semana",
    "los fines de semana", "todos los fines de semana",
    "cada dos días", "cada dos dias", "cada 2 días", "cada 2 dias", "cada tres días", "cada tres dias",
    "cada 3 días", "cada 3 dias", "un día sí y otro no", "un dia si y otro no", "día por medio", "dia por medio",
};

}  // namespace

GrammarResult<RuleSet> build_rules_es_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::ES);
    VOKRA_TRY(build_rules_es_numbers(b));
    VOKRA_TRY(build_rules_es_datetime(b));
    VOKRA_TRY(build_rules_es_cycle(b));
    VOKRA_TRY(build_rules_es_duration(b));
    VOKRA_TRY(build_rules_es_temperature(b));
    VOKRA_TRY(build_rules_es_money(b));
    VOKRA_TRY(build_rules_es_percentage(b));
    // Registered after every numbered rule, so that their new texts take the
    // symbols after the last one and the numbered symbols stay as they are.
    VOKRA_TRY(build_rules_es_number_words(b));
    VOKRA_TRY(build_rules_es_time_ranges(b));
    VOKRA_TRY(build_rules_es_money_words(b));
    VOKRA_TRY(build_rules_es_said_times(b));
    // "son las 8", "a las 8": a time; "una alarma": an article, not the number one.
    static constexpr std::string_view kExclusions[] = {"excepto", "salvo", "a excepción de", "pero no"};
    VOKRA_TRY(b.set_reading_cues({
        .time_before = "(?:son|eran|serán) las|(?:es|era|será) la|a las?|hacia las?",
        .articles = "una?",
        // "de 5 a 10 km": a number counting a distance, a weight or people is
        // no hour.
        .counted_after = "km|kil[oó]metros?|metros?|cent[ií]metros?|cm|mil[ií]metros?|mm|millas?|kg|kilos?|"
                         "kilogramos?|gramos?|mg|litros?|mililitros?|ml|personas|invitados|"
                         // The units of a length, a temperature and a share ("2.5 días", "1.5
                         // grados", "1.5 por ciento"): a day and a month in digits before one is that
                         // number. Not "horas", which a clock time is said with ("a las 12 horas").
                         "minutos?|segundos|d[ií]as|semanas?|meses|años|grados?|por ?ciento",
        .year_links = "de|del|en",
        // "8:15 a 10 horas": a time or duration read at one end alone is no end of it.
        .range_joiners = "a|al",
        // "las 13:26 de la mañana": a part of the day after its clock time.
        .part_clock_links = "de la|del|de",
        // "de martes a ...", "entre las 2 de la madrugada y ...": a span the
        // rules did not build gives neither end.
        .spans = {{"(?:de|desde)(?: las?| los?| el)?|del", "a|al|hasta"}, {"entre(?: las?| los?| el)?", "y|e"}},
        // "del 4 al 9 de ...": the month after them was not read.
        .month_links = "de|del",
        // "tres días después", "dos horas más tarde": counted from a moment
        // they do not name.
        .counted_on_from_before = "despu[eéè]s(?! de mañana)|m[aáà]s tarde|siguiente|anterior",
        // A bound said after a negation is the other side of the moment:
        // "no antes de las 3" is after three.
        .negations = "no|nunca",
        // A time said as left out ("cualquier día excepto el viernes") is not what is meant.
        .exclusions_before = kExclusions,
        // Hours the rules read as today's, no word of them saying so.
        .any_day_hours = "despu[eéè]s de (?:la hora de )?comer|antes de comer|después del trabajo|al salir de trabajar",
        // The units said in the plural: the next of them, with no count,
        // is several, no one of them ("the next days").
        .plural_units = "d[ií]as|semanas|meses|años|horas|minutos|segundos|trimestres",
        // A time said with an article and what it is the time of after it
        // ("la | noche | de la fiesta") is that thing's time.
        .definite_articles = "el|la|los|las|al|del",
        .possessives = "mis?|tus?|sus?|nuestr[oa]s?|vuestr[oa]s?",
        .of_words = kCycleComplements,
        // "la noche | antes de navidad": the night is counted from the day
        // after the word, and the bound that reads the word is no bound of
        // what was said.
        .counted_from_words = kCountedFromWords,
        // "cada 2 horas": how often, no distance from a moment.
        .repeats_before = "cada",
        // "tres veces al día", "7 horas por noche": how much each day or night.
        .rate_words = "por",
        .unit_rate_words = "al|a la",
        .times_words = "veces|vez",
        .list_joiners = "y|e",
        // "a las 15 | hora de canarias": on that place's clock.
        .zone_after = "(?:hora|horario) (?:de |del )?\\p{L}+",
        // "5 grados | negativos", "| por debajo de lo normal": no temperature of that number.
        .signs_after = "negativ[oa]s?|(?:por )?debajo|(?:por )?encima",
        // "cada | uno": each one, no number.
        .pronoun_ones = "cada",
        // A bare hour with a word after it counts that word: "a dos | cuadras", "a uno | de ellos".
        .hours_said_with_a_word = true,
        .hours_said_with_their_article = true,
        .clock_things = "alarmas?|despertador(?:es)?|recordatorios?",
        // A count of hours after a word that calls for a time is that hour: "hacia las | 8 horas".
        .clock_hours_by_their_unit = true,
        // "la calle | 5 de mayo": a street's name.
        .streets = "calle|avenida|plaza|paseo|bulevar|carretera",
        // "el primero | en llegar": the first to do it, no day.
        .ordinal_markers = "en \\p{L}+(?:ar|er|ir)(?:se|lo|la|le)?(?!\\p{L})",
        // "cuesta | 2.50": what a thing costs, no clock time.
        .prices = "cuesta|cuestan|costaba|costaban|costó|vale|valen",
    }));
    const std::vector<std::string> changed_months = word_pairs(kMonthChangers, kMonthNames);
    std::vector<std::string_view> unread_names(std::begin(kUnreadNames), std::end(kUnreadNames));
    unread_names.insert(unread_names.end(), changed_months.begin(), changed_months.end());
    VOKRA_TRY(b.set_time_changing_words(kTimeChangingWords, unread_names, kBounds));
    VOKRA_TRY(b.add_words_of_every_day(kEveryDay));
    VOKRA_TRY(b.set_day_number_words(kDayNumberWords));
    // Words beside a quantity that change it where the rules do not read
    // them with it: the quantity is not reported (a wrong value is worse than
    // none).
    VOKRA_TRY(b.set_value_changing_words({
        // A sign, a share of what follows, or a half of it ("medio mil"
        // where the rules did not read the two together, "la mitad de diez",
        // "un tercio de doce").
        .before = "menos|medio|\\p{L}+[eé]sim[oa]s?|(?:la )?mitad de|(?:\\p{L}+ )?(?:tercios?|cuartos?|quintos?) de",
        // Fractions, dozens, and the scale words as typed without their
        // accent, which the locales' formats do not write. A whole number
        // before "y" and a fraction ("dos y tres quintos"), which no rule
        // reads, is the fraction's. The part of the day of a clock time ("8
        // horas de la mañana" said without "a las"), or its half of the day
        // ("10 horas pm"): the hours are its hour, no duration.
        .after = "(?:y |con )?(?:\\p{L}+ )?(?:medi[oa]s?|tercios?|cuartos?|quint[oa]s?|sext[oa]s?|s[eé]ptim[oa]s?|"
                 "octav[oa]s?|noven[oa]s?|d[eé]cim[oa]s?|\\p{L}+(?:av[oa]s?|[eé]sim[oa]s?))|docenas?|dz|dozs?|"
                 "billon(?:es)?|millon(?:es)?|de la (?:mañana|tarde|noche|madrugada)|[ap]\\.? ?m\\.?|pasadas|"
                 // A fraction of a scale ("un cuarto | de millón"): no fraction alone.
                 "de (?:mill[oó]n(?:es)?|mil millones|bill[oó]n(?:es)?)|"
                 // A half said after the count's unit ("dos kilos y medio"):
                 // the count is not the number alone.
                 "\\p{L}+ y medi[oa](?!-)|"
                 // A round count and some more ("treinta y tantos años"): no
                 // count of that number ("las tres y pico", a clock time a
                 // little past three, stays).
                 "y tant[oa]s|"
                 // Not in the locales' scale words: the abbreviations of
                 // millions the press writes ("5 mill. de euros", "5 mdd",
                 // millions of dollars): no five.
                 "mill\\.|mdd",
        .joining = "sobre|con",
        .fraction_joining = "y|con",
        .parts_before = "cien(?:t[oa]s?)?|\\p{L}+cient[oa]s|quinient[oa]s|mil|mill[oó]n(?:es)?|bill[oó]n(?:es)?",
        // "dos o tres minutos", "5 a 10 euros", "2-3 horas".
        .count_joining = "o|u|y|a|-|–",
        .scales = kLocaleScaleWords,
        .eras = kLocaleEraNames,
        // "menos" of "al menos 10 euros", "por lo menos", "cuando menos", "más o
        // menos": a bound or an approximation, no sign.
        .phrases_ending_in_a_sign = "al menos|lo menos|cuando menos|m[aá]s o menos",
    }));
    return std::move(b).build();
}

}  // namespace grammar::es
