// The German rule set: the family builders in their fixed order.

#include "grammar/de/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

namespace {

// The words after a time said with its article that count it from what
// follows ("am Abend | vor dem Flug"): see ReadingCues::counted_from_words.
constexpr std::string_view kCountedFromWords[] = {"vor", "nach"};

// Words that change the time beside them (a part of the day, the morning
// after a day): a time they touch that the rules do not read with them is
// not reported. One line a word.
constexpr std::string_view kTimeChangingWords[] = {
    // A day named by what was said before: a time said of it ("an dem Tag
    // um 17 Uhr") is on that day, which no rule reads.
    "an dem tag", "an diesem tag", "an jenem tag", "am selben tag", "am gleichen tag", "am tag darauf",
    "am tag danach", "tags darauf", "tags danach",
    "am selben morgen", "am gleichen morgen", "am selben vormittag", "am gleichen vormittag", "am selben nachmittag",
    "am gleichen nachmittag", "am selben abend", "am gleichen abend", "in derselben nacht", "in der gleichen nacht",
    "in der selben nacht",
    // And the time after the one said before ("am Montag darauf"): no
    // Monday to come.
    "darauf",
    // A part of the day said whole ("die ganze Nacht"): how long something
    // went on through one, which the rules do not read, not the next one to
    // come.
    "ganze nacht", "ganzen abend", "ganzen nachmittag", "ganzen vormittag", "ganzen morgen", "ganzen tag",
    // The time of day now, on the day said beside it: "morgen um dieselbe
    // Zeit" is no whole day.
    "um dieselbe zeit", "um die gleiche zeit", "zur gleichen zeit", "zur selben zeit",
    // What is left of a time, which the rules do not read: no whole of it.
    "rest",
    // The week or month a day is in ("die Woche vom 16. September"): no day
    // of it.
    "woche vom", "woche des", "monat vom",
    "heute morgen",
    "gestern morgen",
    "nachts",
    "abend",
    "abends",
    "früh",
    "später",
    // An earliest time said on either side of it ("um 9 frühestens"),
    // which the rules do not read.
    "frühestens",
    "fruehestens",
    "spät",
    // A stretch from or up to the time, said after it: "um 3 oder später" is
    // no 3 alone.
    "oder später",
    "oder früher",
    "anfang",
    "ende",
    // A half of it ("die zweite Hälfte des Jahres"): no whole year.
    "hälfte des", "hälfte der", "hälfte von", "hälfte vom",
    // Weekdays said of every week ("an Samstagen um 10 Uhr"), which the rules
    // do not read: a time beside one is on each of them, no one day of its
    // own.
    "montagen",
    "dienstagen",
    "mittwochen",
    "donnerstagen",
    "freitagen",
    "samstagen",
    "sonnabenden",
    "sonntagen",
    // And said with their preposition after the time ("um 7 Uhr an Sonntagen").
    "an montagen", "an dienstagen", "an mittwochen", "an donnerstagen", "an freitagen", "an samstagen",
    "an sonnabenden", "an sonntagen",
    // Time zones, which no rule reads: a time beside one is not the time
    // here. Their names and abbreviations come from the locales' data.
#include "../data/time_zone_words.inc"
    // Not in that data: the local time of the place spoken of ("landet um 10
    // Uhr Ortszeit").
    "ortszeit",
    // Eras, which no rule reads: a year said in one is not that year of ours.
#include "../data/era_words.inc"
};

// The words before a day's number that make it the day of a clock time
// beside it ("um 8 Uhr am 15.", "am 15. um 8"): a clock time said with a day the rules do
// not read is not reported.
constexpr std::string_view kDayNumberWords[] = {"am", "den"};
// Words that bound the time after them, read, but a time that has no
// occurrence before now ("seit morgen") leaves the reading no value, and the
// time alone is not what was said.
constexpr std::string_view kBounds[] = {
    "seit",
    // Bounds the rules do not read, said before their time ("später als 18
    // Uhr"): the time after one is not the moment meant.
    "später als", "spaeter als", "früher als", "frueher als",
    // Some one of a kind, which no one names ("irgendeinen Abend"): the time
    // after one is no time to come.
    "irgendein", "irgendeine", "irgendeinen", "irgendeinem", "irgendeiner",
};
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
    "chinesisches neujahr",
    "jüdisches neujahr",
    "weißer sonntag",
    "schwarzer freitag",
    "schwarzen freitag",
    "fetter donnerstag",
    "gute nacht",
    "guten morgen",
    "guten abend",
    "schönen abend",
    "schönes wochenende",
    // The wishes of a holiday, said to greet: no date of it.
    "frohe weihnachten", "fröhliche weihnachten", "frohe ostern", "frohes neues jahr",
    // Set phrases of time words that name no time: "Tag und Nacht" says always, no night.
    "tag und nacht", "nacht und tag",
    // Suddenly ("von einem Tag auf den anderen"): no day nor length of one.
    "von einem tag auf den anderen", "von einem tag zum anderen",
    // One day, one night, said of a time no one names ("eines Tages werde
    // ich", "eines Nachts"): no length of a day, no one o'clock.
    "eines tages", "eines morgens", "eines vormittags", "eines mittags", "eines nachmittags", "eines abends",
    "eines nachts",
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

// The words that say every day, or each of a part of the day: "jeden Tag um 8"
// is no one time, a clock time beside one is on each of those days.
constexpr std::string_view kEveryDay[] = {
    "jeden tag", "täglich", "jeden morgen", "jeden abend", "jede nacht", "werktags",
    "jeden zweiten tag", "jeden dritten tag", "alle zwei tage", "alle 2 tage", "alle drei tage", "alle 3 tage",
    "jeden zweiten morgen", "jeden zweiten abend",
};

}  // namespace

GrammarResult<RuleSet> build_rules_de_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::DE);
    VOKRA_TRY(build_rules_de_numbers(b));
    VOKRA_TRY(build_rules_de_datetime(b));
    VOKRA_TRY(build_rules_de_cycle(b));
    VOKRA_TRY(build_rules_de_duration(b));
    VOKRA_TRY(build_rules_de_temperature(b));
    VOKRA_TRY(build_rules_de_money(b));
    VOKRA_TRY(build_rules_de_percentage(b));
    VOKRA_TRY(build_rules_de_number_forms(b));
    // "es ist 8", "um 8": a time; "einen Timer": an article, not the number
    // one; "schalte das Licht ein": the particle of the verb.
    static constexpr std::string_view kExclusions[] = {"außer", "ausgenommen", "aber nicht"};
    VOKRA_TRY(b.set_reading_cues({
        .time_before = "um|gegen|es (?:ist|war)",
        .articles = "ein(?:e|en|em|er|es)?",
        // "um 8 Uhr 15 Leute", "zwischen 3 und 5 Kilo": a number counting
        // people or a measure is no minute and no hour.
        .counted_after = "km|kilometern?|metern?|zentimetern?|cm|millimetern?|mm|meilen?|kg|kilos?|kilogramm|gramm|mg|"
                         "litern?|millilitern?|ml|personen|leute|gäste|"
                         // The units of a length, a temperature and a share ("2.5 Tage", "1.5 Grad",
                         // "3.5 Prozent"): a day and a month in digits before one is that number.
                         "stunden?|minuten?|sekunden?|tage?n?|wochen?|monate?n?|jahre?n?|grad|prozent",
        .particles = "ein",
        .year_links = "im|von",
        // "letzten" counts the weekday or weekend after it in the month said
        // after that ("am letzten Freitag | des Monats"), which the rules
        // read only with a month's name; so does one counted further back
        // ("am vorvorletzten Freitag").
        .counts_before = "(?:vor)*letzte[nmrs]?",
        // "7:30 bis 9": a time or duration read at one end alone is no end of it.
        .range_joiners = "bis",
        // "von Montag bis ...", "zwischen 3 Uhr früh und ...": a span the
        // rules did not build gives neither end.
        .spans = {{"von|vom|ab", "bis"}, {"zwischen(?: dem| den)?", "und"}},
        // "drei Tage früher", "am nächsten Tag": counted from a moment they
        // do not name.
        .counted_on_from_before =
            "fr[üu]her|später|danach|zuvor|am nächsten (?:tag|morgen|vormittag|nachmittag|abend)|am folgenden|tags? darauf",
        // "am Abend davor", "die Nacht zuvor": of a day said earlier.
        .counted_from_earlier = "davor|danach|zuvor|darauf|vorher|nachher",
        // A bound said after a negation is the other side of the moment:
        // "nicht vor 15 Uhr" is after three.
        .negations = "nicht|nie(?:mals)?",
        // A time said as left out ("jeden Tag außer Freitag") is not what is meant.
        .exclusions_before = kExclusions,
        // Hours the rules read as today's, no word of them saying so.
        .any_day_hours = "nach (?:der)? arbeit|(?:am)? feier ?abend",
        // The units said in the plural: the next of them, with no count,
        // is several, no one of them ("the next days").
        .plural_units = "tagen?|wochen|monaten?|jahren?|stunden|minuten|sekunden|quartalen?",
        // A time said with an article and what it is the time of after it
        // ("am Abend | des Konzerts") is that thing's time.
        .definite_articles = "der|die|das|dem|den|des|am|im|zum|zur|beim|vom",
        .possessives = "(?:mein|dein|sein|ihr|unser|eur)e[mnrs]?|mein|dein|sein|ihr|unser|euer",
        .of_words = kCycleComplements,
        .counted_from_words = kCountedFromWords,
        .nouns_capitalized = true,
        // "alle 2 Stunden": how often, no distance from a moment.
        .repeats_before = "alle|jede[nrs]?",
        // "dreimal pro Tag", "7 Stunden pro Nacht": how much each day or night.
        .rate_words = "pro",
        .times_words = "(?:ein|zwei|drei|vier|fünf|sechs|sieben|acht|neun|zehn|elf|zwölf)?mal",
        .list_joiners = "und",
        // "um 15 Uhr | New Yorker Zeit": on that place's clock.
        .zone_after = "(?:nach )?(?:\\p{L}+ )?\\p{L}+er zeit",
        // "5 Grad | im Minus", "| unter dem Durchschnitt": no temperature of that number.
        .signs_after = "im minus|unter|über",
        // "Straße des | 17. Juni": a street's name.
        .streets = "(?:\\p{L}*(?:straße|strasse|platz|allee)|\\p{L}+(?:weg|ring|damm))(?: des| der| vom)?",
        // "kostet | 2.50": what a thing costs, no clock time.
        .prices = "kostet|kosten|kostete|kosteten",
    }));
    VOKRA_TRY(b.set_time_changing_words(kTimeChangingWords, kUnreadNames, kBounds));
    VOKRA_TRY(b.add_words_of_every_day(kEveryDay));
    VOKRA_TRY(b.set_day_number_words(kDayNumberWords));
    // Words beside a quantity that change it where the rules do not read
    // them with it: the quantity is not reported (a wrong value is worse than
    // none).
    VOKRA_TRY(b.set_value_changing_words({
        // A sign, or a share of what follows ("die Hälfte von zehn").
        .before = "minus|halbe?n?|drittel|viertel|fünftel|achtel|zehntel|(?:die )?hälfte von|"
                  "(?:\\p{L}+ )?(?:drittel|viertel|fünftel|achtel|zehntel) von",
        // Fractions, dozens, an exponent, and "k" for thousands, written in
        // German too though no German locale's format writes it.
        .after = "(?:und )?(?:ein |eine |zwei |drei |vier |fünf )?(?:halbe?n?|einhalb|drittel|viertel|fünftel|sechstel|siebtel|"
                 "achtel|neuntel|zehntel|hundertstel|tausendstel)|dutzend|k|e|"
                 // Degrees said with their sign ("fünf Minusgrade").
                 "(?:minus|plus)grade?n?|"
                 // A half said after the count's unit ("zwei Kilo und ein
                 // halb"): the count is not the number alone.
                 "\\p{L}+ und (?:ein |eine )?halb(?:e[nrs]?)?(?!-)|"
                 // Not in the locales' scale words: the abbreviation of a
                 // thousand the press writes ("5 Tsd. Euro" is no five).
                 "tsd\\.?",
        .joining = "von|durch",
        .fraction_joining = "und",
        // "zwei oder drei Minuten", "5 bis 10 Euro", "2-3 Stunden".
        .count_joining = "oder|und|bis|-|–",
        .scales = kLocaleScaleWords,
        .eras = kLocaleEraNames,
        // "minus" of "plus minus 10 Euro": about, no sign.
        .phrases_ending_in_a_sign = "plus ?[-/]? ?minus|plus oder minus",
    }));
    return std::move(b).build();
}

}  // namespace grammar::de
