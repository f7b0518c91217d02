// The English rule set: the family builders in their fixed order, then the
// rules added after the numbered ones.

#include "grammar/en/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::en {

namespace {

// The words after a time said with its article that count it from what
// follows ("the night | before the exam"): see ReadingCues::counted_from_words.
constexpr std::string_view kCountedFromWords[] = {"before", "after"};

// Words that change the time beside them (how late in it, a part of it, the
// night): a time they touch that the rules do not read with them is
// not reported. One line a word.
constexpr std::string_view kTimeChangingWords[] = {
    // A day named by what was said before, or a part of one: a time said
    // of it ("at 9 that night", "that day at 5 pm") is on that day, which
    // no rule reads, not on the day it falls on alone.
    "that day", "that same day", "the same day", "that morning", "that afternoon", "that evening", "that night",
    "same morning", "same afternoon", "same evening", "same night",
    // The time of day now, on the day said beside it: "this time tomorrow"
    // is no whole day.
    "this time", "same time", "the same time", "at the same time",
    "later",
    "late",
    // "earlier this month" is a past part of it. Not "early": beside a
    // clock time it is said of the waking ("wake me up early tomorrow at 6").
    "earlier",
    // A stretch from or up to the time, said after it: "at 4 pm or later" is
    // no 4 pm alone. Not "or before", "or after": the bound word after "or"
    // is read with the time after it ("before 2010 or after 2018").
    "or later",
    "or earlier",
    "or sooner",
    "onwards",
    "onward",
    "end of",
    // What is left of a time, which the rules do not read: no whole of it.
    "rest of",
    "beginning of",
    "start of",
    "middle of",
    "mid",
    // Glued by a hyphen: "mid-night", "late-night".
    "mid-",
    "late-",
    "at night",
    // A part of the day said whole ("up all night", "the whole morning"):
    // how long something went on through one, which the rules do not read,
    // not the next such part to come.
    "all night", "all morning", "all afternoon", "all evening", "whole night", "whole morning", "whole afternoon",
    "whole evening", "entire night", "entire morning", "entire afternoon", "entire evening",
    // Minutes past an hour said in a way the rules do not read ("15 mins
    // past nine"), and the day of a month counted ("the 3rd day of may").
    "past",
    "day of",
    // The one counted back from the last, which the rules do not read: "the
    // second to last friday of the month" is no last friday, "the last but
    // one friday" no next friday.
    "second to", "third to", "next to", "second from", "third from", "but one",
    "lunchtime",
    // Parts of the day said with their day: a time beside one that the rules
    // did not read with it is on a half of the day or a day nobody said
    // ("from 6 to 8 last evening"). Alone they are no such word: "for 1
    // night" counts nights.
    "last night",
    "last morning",
    "last evening",
    "last afternoon",
    "next morning",
    "next evening",
    "next afternoon",
    "next night",
    // Weekdays counted, which the rules do not read: "two fridays from now"
    // is no now.
    "mondays from",
    "tuesdays from",
    "wednesdays from",
    "thursdays from",
    "fridays from",
    "saturdays from",
    "sundays from",
    // Weekdays said of every week ("mondays at 9"), which the rules do not
    // read: a clock time beside one is on each of them, no one day of its own.
    "mondays",
    "tuesdays",
    "wednesdays",
    "thursdays",
    "fridays",
    "saturdays",
    "sundays",
    // And said with their preposition after the time ("at 7 on sundays").
    "on mondays",
    "on tuesdays",
    "on wednesdays",
    "on thursdays",
    "on fridays",
    "on saturdays",
    "on sundays",
    // A count of the time beside it the rules did not read: "see you
    // following tuesday", "the quarter after the next".
    "following",
    "after the next",
    // How early in a stretch the rules do not read ("early in the week"), and
    // a time word glued to one ("evening-time").
    "early in",
    // The hours after midnight said by a name no rule reads: "in the early
    // hours at 2" is no 14:00.
    "early hours", "small hours", "wee hours",
    "-time",
    // A quarter or a half of a year by its short name, which the rules do
    // not read: "2019 q3" is no whole 2019.
    "q1", "q2", "q3", "q4", "h1", "h2", "-q1", "-q2", "-q3", "-q4", "-h1", "-h2",
    // Time zones the rules do not read: "3pm EST" is no 15:00 here. Their
    // names and abbreviations come from the locales' data.
#include "../data/time_zone_words.inc"
    // Eras, which no rule reads: a year said in one is not that year of ours.
#include "../data/era_words.inc"
    // Not in that data: the local time of the place spoken of ("lands at 10
    // am local time"), and the zones of the United States said by their
    // region alone after the clock ("8 pm eastern").
    "local time", "eastern", "pacific",
    // Not in that data: two-letter abbreviations are left out of it as too
    // often a word ("at"), but "PT" for Pacific time is none.
    "pt",
    // The English locales name Japan's zone in full only; "JST" is the
    // abbreviation Japan writes.
    "jst",
    // A decade the rules do not read: "the nineteen eighties" is no 19th.
    "twenties",
    "thirties",
    "forties",
    "fifties",
    "sixties",
    "seventies",
    "eighties",
    "nineties",
};

// The words of a bound the rules do not read ("prior to friday at 9",
// "ahead of may 3"): the time after one is the bound, not the moment meant,
// and is not reported. A time before one is what was said.
constexpr std::string_view kBounds[] = {
    "prior to",
    "ahead of",
    "as late as",
    "as early as",
    "later than",
    "earlier than",
    "before or",
    // Read, but a time that has no occurrence before now ("since tomorrow")
    // leaves the reading no value, and the time alone is not what was said.
    "since",
    // Some or any one of a kind, which no one names ("some evening next
    // week", "any night"): the time after one is no time to come.
    "some",
    "any",
};

// The words before a day's number that make it the day of a clock time
// beside it ("8pm on 15", "on 15 at 8:00", "at the 5th at 4 am", "the night
// of the 5th"): a clock time said with a day the rules do not read is not
// reported.
constexpr std::string_view kDayNumberWords[] = {"on", "on the", "at", "at the", "of the"};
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
    "cyber monday",
    "giving tuesday",
    "small business saturday",
    "super bowl sunday",
    "ash wednesday",
    "shrove tuesday",
    "fat tuesday",
    "mothering sunday",
    "trinity sunday",
    "chinese new year",
    "lunar new year",
    "islamic new year",
    "hijri new year",
    "arabic new year",
    "jewish new year",
    "orthodox new year",
    "orthodox christmas",
    // Names the rules read whose last word is a time they read alone: a
    // time that takes that word without the rest of the name ("monday at 9"
    // of "easter monday at 9") is not what was said.
    "easter monday",
    "easter sunday",
    "palm sunday",
    "passion sunday",
    "holy thursday",
    "maundy thursday",
    "good friday",
    "holy saturday",
    "black saturday",
    "black friday",
    "memorial day weekend",
    "labor day weekend",
    "good morning",
    "good afternoon",
    "good evening",
    "good night",
    "have a nice weekend",
    "have a good weekend",
    // The wishes of a holiday, said to greet: no date of it.
    "merry christmas", "happy christmas", "happy new year", "happy new year's eve", "happy thanksgiving",
    "happy halloween", "happy valentine's day", "happy mother's day", "happy father's day",
    // Set phrases of time words that name no time: "day and night" says always, no night.
    "day and night", "night and day",
    // Suddenly, or any day now ("from one day to the next"): no day nor length of one.
    "from one day to the next", "from one day to another",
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

// The words that say every day, or each of a part of the day: "every day at 8"
// is no one time, a clock time beside one is on each of those days.
constexpr std::string_view kEveryDay[] = {
    "every day", "everyday", "each day", "daily", "every morning", "every afternoon", "every evening",
    "every night", "each morning", "each evening", "each night", "every weekday", "weekdays", "nightly",
    "on weekdays", "weekends", "on weekends", "every weekend",
    // Every other day, or every two or three: each of them, no one day.
    "every other day", "every second day", "every other morning", "every other evening", "every other night",
    "every two days", "every 2 days", "every third day", "every three days", "every 3 days",
};

}  // namespace

GrammarResult<RuleSet> build_rules_en_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::EN);
    VOKRA_TRY(build_rules_en_numbers(b));
    VOKRA_TRY(build_rules_en_datetime(b));
    VOKRA_TRY(build_rules_en_cycle(b));
    VOKRA_TRY(build_rules_en_duration(b));
    VOKRA_TRY(build_rules_en_temperature(b));
    VOKRA_TRY(build_rules_en_money(b));
    VOKRA_TRY(build_rules_en_percentage(b));
    // After every numbered rule: their texts take the symbols after the last
    // one, and the numbered symbols stay as they are.
    VOKRA_TRY(build_rules_en_scaled_numbers(b));
    VOKRA_TRY(build_rules_en_nights(b));
    VOKRA_TRY(build_rules_en_day_spans(b));
    VOKRA_TRY(build_rules_en_directions(b));
    VOKRA_TRY(build_rules_en_half_durations(b));
    VOKRA_TRY(build_rules_en_now(b));
    VOKRA_TRY(build_rules_en_halves_and_week_ends(b));
    VOKRA_TRY(build_rules_en_apostrophe_years(b));
    static constexpr std::string_view kExclusions[] = {"except",     "except for", "except on", "excluding",
                                                       "other than", "apart from", "but not"};
    VOKRA_TRY(b.set_reading_cues({
        // "between 5 and 10 km": a number counting a distance, a weight or
        // people is no hour; "on the 3rd floor": an ordinal counting floors,
        // streets or rows is no day.
        .counted_after = "km|kms|kilomet(?:er|re)s?|miles?|met(?:er|re)s?|centimet(?:er|re)s?|cm|millimet(?:er|re)s?|"
                         "mm|kg|kilos?|kilograms?|grams?|mg|lit(?:er|re)s?|millilit(?:er|re)s?|ml|people|persons|"
                         "guests|floors?|stor(?:e?y|ies)|levels?|streets?|avenues?|ave|rows?|grades?|laps?",
        .year_links = "of|in",
        // "last" counts the weekday after it in the month or year said after that ("the last friday | in
        // march"), a reading the rules make only with "of".
        .counts_before = "(?:the )?last",
        // A century and the year's two digits in words, or "two thousand":
        // "august of nineteen seventy two", "march 3, twenty twenty six".
        // "7:30 to 9": a time or duration read at one end alone is no end of it.
        .range_joiners = "to|till|until",
        .spoken_years = "(?:eighteen|nineteen|twenty)[- ](?:hundred|oh|o|zero|ten|eleven|twelve|thirteen|fourteen|"
                        "fifteen|sixteen|seventeen|eighteen|nineteen|twenty|thirty|forty|fifty|sixty|seventy|"
                        "eighty|ninety)|two thousand",
        // "from monday to ...", "between 2 in the morning and ...": a span
        // the rules did not build gives neither end.
        .spans = {{"from(?: the)?", "to|till|until|through|thru"}, {"between(?: the)?", "and"}},
        // "from the 4th to the 9th of ...": the month after them was not read.
        .month_links = "of",
        // "3 days later", "the next day": counted from a moment they do not
        // name.
        .counted_on_from_before = "later|the next|the following",
        // "the night before", "the morning after": of a day said earlier,
        // where nothing after the word says what it counts from.
        .counted_from_earlier = "(?:before|after|prior)(?= *(?:$|[.,;:!?]))",
        // A bound said after a negation is the other side of the moment:
        // "not before 3 pm" is after three.
        .negations = "not|never",
        // A time said as left out ("any day except friday") is not what is meant.
        .exclusions_before = kExclusions,
        // Hours the rules read as today's, no word of them saying so.
        .any_day_hours = R"(before work|during work(?: time)?|after(?:-|\s)?lunch|after(?:-|\s)?work)",
        // The units said in the plural: the next of them, with no count,
        // is several, no one of them ("the next days").
        .plural_units = "days|weeks|months|years|hours|minutes|seconds|quarters",
        // A time said with an article and what it is the time of after it
        // ("the morning | of the wedding") is that thing's time.
        .definite_articles = "the",
        .possessives = "my|your|his|her|its|our|their",
        .of_words = kCycleComplements,
        .counted_from_words = kCountedFromWords,
        // "every 2 hours": how often, no distance from a moment.
        .repeats_before = "every|each",
        // "three times a day", "7 hours a night": how much each day or night.
        .rate_words = "a|an|per",
        .times_words = "once|twice|thrice|times",
        .rate_offsets = "earlier|later|ago|before|after|back|hence|prior|from|since",
        // "every day at 8 am and 8 pm": both of each day.
        .list_joiners = "and",
        // "at 3 pm | new york time": on that place's clock; "my time" and "our
        // time" are the speaker's own.
        .zone_after = "(?!(?:this|next|last|every|each|that|the|same|any|some|one|my|our) )(?:\\p{L}+ ){1,2}time",
        // "5 degrees | negative", "| below average": no temperature of that number.
        .signs_after = "negative|below|above",
        // "this | one", "which | one", "each | one": a pronoun, no number.
        .pronoun_ones = "this|that|which|each|every|no|any|another|the other|the same|the first|the last",
        // "won" of "we won 3 games" is no currency.
        .currency_names_after = true,
        // "at 10 Downing Street": the house number, no ten o'clock.
        .streets_after = "street|st|avenue|ave|boulevard|blvd",
    }));
    VOKRA_TRY(b.set_time_changing_words(kTimeChangingWords, kUnreadNames, kBounds));
    VOKRA_TRY(b.add_words_of_every_day(kEveryDay));
    VOKRA_TRY(b.set_day_number_words(kDayNumberWords));
    // Words beside a quantity that change it where the rules do not read
    // them with it: the quantity is not reported (a wrong value is worse than
    // none).
    VOKRA_TRY(b.set_value_changing_words({
        // A sign or a share of what follows: "minus 5", "half a dozen".
        .before = "minus|negative|(?:lakhs?|crores?) and|half(?: an?)?|(?:\\p{L}+ )?(?:half|halves|quarters?|thirds?|fourths?|fifths?|sixths?|"
                  "sevenths?|eighths?|ninths?|tenths?) of(?: an?)?",
        // Scale words and suffixes, denominators, exponents the rules do not read.
        // A dash before a denominator joins it as a hyphen does ("seven -
        // ninths"); a scale word the rules left out scales what was read
        // ("seven billion and a half thousand"). The scale words here are
        // the forms the locales' number formats do not write (plurals, "of
        // a million", the news abbreviations "bln", "mln", "tln"); the rest
        // are `scales`. "Grand" is a thousand of money ("five grand").
        .after = "(?:- ?)?(?:and )?(?:an? )?(?:(?:twenty|thirty|forty|fifty|sixty|seventy|eighty|ninety)(?:[- ](?:one|two|three|four|five|six|seven|eight|nine))?[- ])?(?:half|halves|firsts|thirds?|quarters?|fourths?|fifths?|sixths?|sevenths?|eighths?|"
                 "ninths?|tenths?|elevenths?|twelfths?|\\p{L}+(?:teen|tie)ths?|hundredths?|thousandths?|"
                 "millionths?|billionths?|trillionths?)|(?:of an? )?(?:hundreds?|thousands?|millions?|billions?|trillions?)|dozens?|dozs?|dzs?|lakhs|crores|bln|tln|mln|e|grand|"
                 // A half of the day: the hours of a clock time, no quantity
                 // ("10 h 10 pm" is no duration).
                 "[ap]\\.?m\\.?|"
                 // A half said after the count's unit ("two kilos and a
                 // half"): the count is not the number alone.
                 "\\p{L}+ and an? half(?!-)|"
                 // A sign said after a temperature that no rule reads ("ten
                 // degrees below freezing", "3 below"): no ten degrees.
                 "below freezing|below|"
                 // A round count and some more ("thirty-odd people", "thirty
                 // something", "a hundred and something"): no count of that
                 // number.
                 "-odd|(?:and )?something",
        .joining = "over|out of|in",
        .fraction_joining = "and|plus",
        // "two or three minutes", "5 to 10 dollars", "2-3 hours".
        .count_joining = "or|and|to|-|–",
        .scales = kLocaleScaleWords,
        .eras = kLocaleEraNames,
        // "a third", "a dollar fifty".
        .one_articles = "an?",
        // "minus" of "plus or minus 5 degrees": about, no sign.
        .phrases_ending_in_a_sign = "plus or minus|plus minus",
    }));
    return std::move(b).build();
}

}  // namespace grammar::en
