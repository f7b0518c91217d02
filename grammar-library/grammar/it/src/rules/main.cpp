// The Italian rule set: the family builders in their fixed order.

#include <iterator>
#include <string>
#include <vector>

#include "grammar/it/rules.hpp"
#include "words.hpp"
#include "vokra/common/try.hpp"

namespace grammar::it {

namespace {

// The words after a time said with its article that count it from what
// follows ("la sera | prima dell'esame"): see ReadingCues::counted_from_words.
constexpr std::string_view kCountedFromWords[] = {"prima", "dopo"};

// Words that change the time beside them (a part of the day): a time they
// touch that the rules do not read with them is not reported. One line a
// word.
constexpr std::string_view kTimeChangingWords[] = {
    // The one before the last, which the rules do not read: "il penultimo
    // venerdì" is no next friday.
    "penultimo", "penultima", "terzultimo", "terzultima",
    // A day named by what was said before, or a part of one: a time said
    // of it ("quel giorno alle 17") is on that day, which no rule reads.
    "quel giorno", "lo stesso giorno", "quello stesso giorno", "quella mattina", "quel pomeriggio", "quella sera",
    "quella notte",
    // Not "stasera stessa", tonight itself.
    "la stessa mattina", "lo stesso pomeriggio", "la stessa sera", "la stessa notte", "la mattina stessa",
    "il pomeriggio stesso", "la sera stessa", "la notte stessa", "quella stessa mattina", "quello stesso pomeriggio",
    "quella stessa sera", "quella stessa notte",
    // A cycle counted from the time after them ("il giorno seguente al 5
    // maggio", "la settimana precedente alla partenza"), which no rule reads.
    "seguente a", "seguente al", "seguente alla", "successivo a", "successivo al", "successivo alla", "successiva a",
    "successiva al", "successiva alla", "precedente a", "precedente al", "precedente alla",
    "tardi",
    // A part of the day said whole ("tutta la notte"): how long something
    // went on through one, which the rules do not read, not the next one to
    // come.
    "tutta la notte", "tutta la mattina", "tutta la mattinata", "tutta la sera", "tutta la serata",
    "tutto il pomeriggio", "tutta la giornata",
    // An earliest time said on either side of it ("alle 9 al più presto").
    "al più presto",
    "al piu presto",
    // The time of day now, on the day said beside it: "domani a quest'ora"
    // is no whole day, and "quest'ora" no hour of today.
    "a quest'ora",
    "alla stessa ora",
    // The start of a stretch the rules do not read: "all'inizio della
    // prossima settimana" is no whole week.
    "inizio",
    "all'inizio del",
    "all'inizio della",
    "all'inizio dell'",
    "all'inizio di",
    // A half of it where the rules do not read it ("la prima metà
    // dell'anno"): no whole year.
    "metà di", "metà del", "metà della", "metà dell'", "metà dello",
    // Its end, likewise: "alla fine della prossima settimana" is no whole
    // week ("fine settimana" is a weekend the rules read).
    "fine del",
    // What is left of a time, which the rules do not read: no whole of it.
    "resto del", "resto della", "resto dello", "resto dell'", "resto di",
    "fine della",
    "fine dello",
    "fine dell'",
    "fine di",
    // A stretch from or up to the time, said after it: "alle 3 o più tardi"
    // is no 3 alone.
    "o più tardi",
    "o piu tardi",
    "in poi",
    // Which night, day or week is meant, where the rules did not read it:
    // "la prossima notte" said in the afternoon may be tonight or tomorrow's,
    // "il fine settimana dopo il prossimo" is not the coming weekend. "prossimo"
    // before a weekend or a month is the coming one, read or not.
    "prossima",
    "dopo il prossimo",
    "dopo la prossima",
    // A stretch up to now ("negli ultimi tre mesi") is no day that many
    // months ago.
    "ultimi",
    "ultime",
    // A fraction after a clock time the rules did not read with it ("le 9 e
    // tre quarti" is not 9:03).
    "quarti",
    // Time zones, which no rule reads: a time beside one is not the time
    // here. Their names and abbreviations come from the locales' data.
#include "../data/time_zone_words.inc"
    // Not in that data: the local time of the place spoken of ("atterra alle
    // 10 ora locale").
    "ora locale",
    // Eras, which no rule reads: a year said in one is not that year of ours.
#include "../data/era_words.inc"
};

// Words that open a range of times: a time after one that the rules did not
// read with it is one end of the range, not the moment meant. A time before
// one is what was said ("dalle 9 alle 11 lunedì dalle 14 alle 16").
constexpr std::string_view kRangeOpeners[] = {
    "dalle",
    "tra le",
    "fra le",
    // So do the words of a bound ("prima di venerdì alle 9" is no Friday at
    // 9, "prima del 3 maggio" no 3 May): where the rules read the bound, the
    // word is inside the time and changes nothing.
    "prima di",
    "prima del",
    "prima della",
    "prima dello",
    "prima dei",
    "prima degli",
    "prima delle",
    "prima dell'",
    "prima dell’",
    "prima d'",
    // By, where the rules read no bound ("entro la | fine del mese"): the
    // time alone is no moment by which.
    "entro", "entro il", "entro lo", "entro la", "entro l'", "entro i", "entro gli", "entro le",
    // Until, said without the start of a span ("fino a domenica", "fino
    // alle 17"): the rules read it only after one ("da lunedì fino a
    // domenica"), and the time alone is no moment until which.
    "fino a", "fino al", "fino alla", "fino alle", "fino all'", "fino ai", "fino agli",
    "sino a", "sino al", "sino alla", "sino alle", "sino all'", "sino ai", "sino agli",
    "più tardi di",
    "più tardi del",
    "più tardi della",
    "più tardi delle",
    "più tardi dell'",
    "piu tardi di",
    "piu tardi del",
    "piu tardi della",
    "piu tardi delle",
    "piu tardi dell'",
    // Some or any one of a kind, which no one names ("qualche sera"): the
    // time after one is no time to come.
    "qualche",
    "qualsiasi",
};

// The words before a day's number that make it the day of a clock time
// beside it ("alle sette del 15", "il 15, alle 8"): a clock time said with a day the rules do
// not read is not reported.
constexpr std::string_view kDayNumberWords[] = {"del", "il", "al"};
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
    "vigilia di capodanno",
    "vigilia di natale",
    "notte di san silvestro",
    "notte di natale",
    "notte bianca",
    "martedì grasso",
    "giovedì grasso",
    "mercoledì delle ceneri",
    "domenica delle palme",
    "domenica di pentecoste",
    "lunedì di pasqua",
    "lunedi di pasqua",
    "pasquetta",
    "buona notte",
    "buona sera",
    "buona serata",
    "buon pomeriggio",
    "buon fine settimana",
    "buon weekend",
    // Set phrases of time words that name no time: "giorno e notte" says always, "al giorno d'oggi" nowadays.
    "giorno e notte", "notte e giorno", "al giorno d'oggi", "giorno d'oggi",
    // Some day to come ("un giorno o l'altro"), no length of a day.
    "un giorno o l'altro", "uno di questi giorni",
    // Suddenly, or any day now, and day by day ("da un giorno all'altro", "di
    // giorno in giorno"): no day nor length of one.
    "da un giorno all'altro", "di giorno in giorno",
};

// "l'ultimo settembre" is the last September gone, which the rules do not
// read: the month alone, its next one, is not what was said. Each such word
// before each name the month rules read is an unread name.
constexpr std::string_view kMonthChangers[] = {"ultimo", "ultima"};

// The scale words of the language's number formats and the names of eras,
// from its locales' data (scripts/scale-and-era-words): what they change
// beside a value no rule reads with it.
constexpr std::string_view kLocaleScaleWords[] = {
#include "../data/scale_words.inc"
};
constexpr std::string_view kLocaleEraNames[] = {
#include "../data/era_words.inc"
};

// The words that say every day, or each of a part of the day: "ogni giorno alle 7"
// is no one time, a clock time beside one is on each of those days.
constexpr std::string_view kEveryDay[] = {
    "ogni giorno", "tutti i giorni", "ogni mattina", "tutte le mattine", "ogni sera", "tutte le sere",
    "ogni notte", "tutte le notti",
    "ogni due giorni", "ogni 2 giorni", "ogni tre giorni", "ogni 3 giorni", "un giorno sì e uno no",
    "un giorno si e uno no", "a giorni alterni",
};

}  // namespace

GrammarResult<RuleSet> build_rules_it_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::IT);
    VOKRA_TRY(build_rules_it_numbers(b));
    VOKRA_TRY(build_rules_it_datetime(b));
    VOKRA_TRY(build_rules_it_cycle(b));
    VOKRA_TRY(build_rules_it_duration(b));
    VOKRA_TRY(build_rules_it_temperature(b));
    VOKRA_TRY(build_rules_it_money(b));
    VOKRA_TRY(build_rules_it_percentage(b));
    VOKRA_TRY(build_rules_it_fractions(b));
    VOKRA_TRY(build_rules_it_said_times(b));
    // "sono le 8", "alle 8": a time; "una torta": an article, not the number
    // one; "8 euro" and "le 8 persone" count something, no eight o'clock.
    static constexpr std::string_view kExclusions[] = {"tranne", "eccetto", "salvo", "fuorché", "ma non"};
    VOKRA_TRY(b.set_reading_cues({
        .time_before = "(?:sono|erano|saranno) le|è l'|alle|verso(?: le)?|dalle",
        .articles = "un[oa]?",
        .counted_after = "euro|centesimi|dollari|gradi|persone|anni|km|chilometr[oi]|metr[oi]|centimetr[oi]|cm|"
                         "millimetr[oi]|mm|miglia|kg|chil[oi]|chilogramm[oi]|gramm[oi]|mg|litr[oi]|millilitr[oi]|ml|"
                         // The units of a length and a share ("2.5 giorni", "1.5 per cento"): a day and
                         // a month in digits before one is that number. Not "ore", which a clock time
                         // is said with.
                         "minuti|secondi|giorni|settimane|mesi|per ?cento",
        .year_links = "del|di|nel",
        // "ultimo" counts the weekday after it in the month said after that ("l'ultimo lunedì | in ottobre"),
        // a reading the rules make only with "di".
        .counts_before = "(?:l'|l’)?ultim[oa]",
        // "7:30 fino alle 9": a time or duration read at one end alone is no
        // end of it. "ad" is "a" said before a vowel ("da marzo ad aprile").
        .range_joiners = "a|ad|fino(?: a(?:lle)?)?",
        // "dal lunedì al ...", "tra le 3 di notte e ...": a span the rules
        // did not build gives neither end.
        .spans = {{"da|dal|dalla|dalle|dall'|dai", "a|ad|al|alla|alle|all'|ai|fino(?: a(?:l|lla|lle)?)?"},
                  {"(?:tra|fra)(?: le| il| i)?", "e|ed"}},
        // "dal 4 al 9 di ...": the month after them was not read.
        .month_links = "di|del",
        // "la settimana dopo il 20": the week after the 20th; "dieci minuti
        // dopo il film": counted from the film; "il mese successivo alla
        // partenza", "il giorno precedente al matrimonio".
        .counted_from_after = "dopo|prima|seguent[ei]|successiv[oaie]|precedent[ei]",
        // "tre giorni dopo", "due ore più tardi": counted from a moment they
        // do not name.
        .counted_on_from_before = "dopo(?! ?domani)|pi[uù] tardi|prima|seguente|successiv[oa]",
        // "la notte precedente", "la sera prima": of a day said earlier.
        .counted_from_earlier = "precedent[ei]|(?:prima|dopo)(?= *(?:$|[.,;:!?]))",
        // A bound said after a negation is the other side of the moment:
        // "non prima delle 15" is after three.
        .negations = "non|mai",
        // A time said as left out ("ogni giorno tranne venerdì") is not what is meant.
        .exclusions_before = kExclusions,
        // Hours the rules read as today's, no word of them saying so.
        .any_day_hours = "dopo (?:il )?pranzo|prima d(?:i|el) pranzo|prima (?:del(?:l'orario di)? lavoro|di (?:andare a )?"
                         "lavorare)|durante (?:il|(?:l'orario|le ore) di) lavoro|dopo (?:il|l'orario di) lavoro",
        // The units said in the plural: the next of them, with no count,
        // is several, no one of them ("the next days").
        .plural_units = "giorni|settimane|mesi|anni|ore|minuti|secondi|trimestri",
        // A time said with an article and what it is the time of after it
        // ("la sera | del concerto") is that thing's time.
        .definite_articles = "il|lo|la|l'|i|gli|le|al|allo|alla|all'|ai|agli|alle|nel|nello|nella|nell'|nei|negli|"
                             "nelle|del|dello|della|dell'",
        .of_words = kCycleComplements,
        .counted_from_words = kCountedFromWords,
        // "ogni 2 ore": how often, no distance from a moment.
        .repeats_before = "ogni",
        // "tre volte al giorno", "7 ore per notte": how much each day or night.
        .rate_words = "per",
        .unit_rate_words = "al|alla",
        .times_words = "volte|volta",
        .list_joiners = "e|ed",
        // "alle 15 | ora di new york": on that place's clock.
        .zone_after = "ora (?:di |del |della )?\\p{L}+",
        // "5 gradi | negativi", "| sottozero", "| al di sotto della media": no temperature of that
        // number ("sotto" alone is as often a place: "sotto il sole").
        .signs_after = "negativ[oi]|sottozero|al di sotto|(?:al di )?sopra",
        // A bare hour with a word after it counts that word: "a due | passi".
        .hours_said_with_a_word = true,
        .hours_said_with_their_article = true,
        .clock_things = "svegli[ae]|allarm[ei]|promemoria",
        // A count of hours after a word that calls for a time is that hour: "verso le | 8 ore".
        .clock_hours_by_their_unit = true,
        // "via | 20 settembre": a street's name.
        .streets = "via|viale|piazza|piazzale|corso|vicolo",
        // "il primo | ad arrivare": the first to do it, no day ("a partire
        // da" says from where).
        .ordinal_markers = "ad? \\p{L}+(?:are|ere|ire)(?!\\p{L})(?! da(?:l|lla|lle|i|gli)?(?!\\p{L}))",
        // "costa | 2.50": what a thing costs, no clock time.
        .prices = "costa|costano|costava|costavano|vale|valgono",
    }));
    const std::vector<std::string> changed_months = word_pairs(kMonthChangers, kMonthNames);
    std::vector<std::string_view> unread_names(std::begin(kUnreadNames), std::end(kUnreadNames));
    unread_names.insert(unread_names.end(), changed_months.begin(), changed_months.end());
    VOKRA_TRY(b.set_time_changing_words(kTimeChangingWords, unread_names, kRangeOpeners));
    VOKRA_TRY(b.add_words_of_every_day(kEveryDay));
    VOKRA_TRY(b.set_day_number_words(kDayNumberWords));
    // Words beside a quantity that change it where the rules do not read
    // them with it: the quantity is not reported (a wrong value is worse than
    // none).
    VOKRA_TRY(b.set_value_changing_words({
        .before = "meno|\\p{L}+esim[oiae]|(?:\\p{L}+ )?(?:terz[oi]|quart[oi]|mezz[oi]) di",
        // Fractions (a half said after "e" agrees with what it halves: "due e
        // mezza"), dozens, and "bilione", the long scale's 10^12 the locales'
        // formats write as "mille miliardi".
        .after = "e mezz[ae]|(?:e )?(?:un |una )?(?:mezz[oi]|terz[oi]|quart[oi]|quint[oi]|sest[oi]|settim[oi]|ottav[oi]|non[oi]|"
                 "decim[oi]|\\p{L}+esim[oiae])|dozzin[ae]|bilion[ei]|"
                 // A fraction of a scale ("un quarto | di milione"): no fraction alone.
                 "di (?:milion[ei]|miliard[oi])|"
                 // A half said after the count's unit ("due chili e mezzo"):
                 // the count is not the number alone.
                 "\\p{L}+ e mezz[oa](?!-)|"
                 // A round count and some more ("trenta e passa", "venti e
                 // rotti"): no count of that number.
                 "e (?:passa|rotti|spiccioli)|"
                 // Not in the locales' scale words: the abbreviation of
                 // millions the press writes ("5 mil. di euro"): no five.
                 "mil\\.",
        .joining = "su",
        .fraction_joining = "e",
        // "due o tre minuti", "5 a 10 euro", "2-3 ore".
        .count_joining = "o|e|a|-|–",
        .scales = kLocaleScaleWords,
        .eras = kLocaleEraNames,
        // "meno" of "per lo meno 10 euro", "quanto meno", "più o meno": a bound
        // or an approximation, no sign ("a meno quattro gradi" is at minus four).
        .phrases_ending_in_a_sign = "lo meno|quanto meno|più o meno",
    }));
    return std::move(b).build();
}

}  // namespace grammar::it
