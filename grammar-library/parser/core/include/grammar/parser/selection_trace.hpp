#pragma once
// The checks that refuse a reading after the readings are ranked, by name,
// and the sink that records which check refused each reading it drops, so
// that whoever adds a reading sees at once what refuses it (the debug tool's
// parse view). Normal parsing passes no sink and pays nothing for it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "grammar/engine/parse.hpp"

namespace grammar {

// Each check's purpose is written beside it in selection_checks.hpp; a
// check that one rule makes in two places (of a range, of the values
// reported) has one name.
enum class SelectionCheck : std::uint8_t {
    // The base selection: the longer, earlier, better-ranked reading wins.
    // A range that overlaps one reported before it.
    OverlapsReported,
    // A reading of a range whose better-ranked reading was reported.
    Outranked,
    // A range that reads across the sides of a join of times said apart
    // that a check refused, leaving the sides to be read alone.
    CutsASide,
    // A reading that resolves to no value.
    Unresolved,
    // Checks of a range, before its readings are ranked.
    OffWordEdges,
    PieceOfCutValue,
    LoneNumberWord,
    // A time that starts with a word of a cycle written as a name ("Anne").
    NameNotTime,
    // A time said with an article before a word that says what it is the
    // time of ("the morning | of the wedding").
    SaidOfWhatFollows,
    SplitsANumberWord,
    DigitsComposed,
    YearInDigitGroups,
    TakesAnothersDay,
    WeekdayOffItsDate,
    TimeWordUnread,
    TakesADatesDay,
    TakesAnOffsetsDuration,
    PartAndClockApart,
    DigitsGoOn,
    ClockDigitsAfter,
    ClockApartFromItsDay,
    WeekdayBesideDate,
    ChangedByWordBeside,
    UnfinishedPhrase,
    ClockSaidOtherwise,
    // A time whose first words a clock time before it reads with it ("du
    // soir" of "à 9 heures du soir | demain à 10 heures").
    TakesAClocksWords,
    SumWithoutItsUnit,
    ValueChangedBeside,
    CallsForTime,
    ArticleOrParticle,
    EndsInParticle,
    // Checks of each reading, in rank order.
    CountsAThing,
    UnconfirmedYear,
    YearOrLengthFromNow,
    FarYearSaidAsANumber,
    EndsInsideAMeasure,
    JoinsACountedMeasure,
    MonthLeavesDayUnread,
    LeavesYearUnread,
    EndOfUnreadRange,
    LeavesCountUnread,
    JoinsUnitToLongerTime,
    SaidOfALongerUnit,
    // A unit of time said of the time after it, a linking word between, that
    // the rules did not read with it ("les premiers jours | de juin").
    UnitSaidOfIt,
    DaysOfUnreadMonth,
    ClaimsAmountDigits,
    CountsFromAStretch,
    // A time that counts from a moment a duration said as how often
    // something comes round ("every 2 hours | after 10 am").
    RepeatedLength,
    // A unit or a part of the day said as how much each one is ("three
    // times | a day", "7 hours | a night"): no length, no time of its own.
    UnitOfARate,
    // A clock time listed after one said of each day ("every day at 8 am and
    // | 8 pm"), or after a time of another day ("tomorrow at 8 am and | 8
    // pm"): of each day too, or of that day.
    ListedWithEachDay,
    // Two clock times listed, each read whole with its own clock word ("8h
    // et | 20h", "8 Uhr und | 20 Uhr"), that a reading took as one value
    // (a sum of 28 hours, 8:20 with the second "Uhr"): neither is what was
    // said.
    ClocksListed,
    // A clock time said beside a span of whole days, apart from it: of each
    // of its days, which no one value is.
    ClockOfEachDay,
    // A time said on another place's clock ("3 pm | london time", "15 Uhr |
    // deutscher Zeit", "ロンドン時間の | 10時"), which no rule reads: it is no
    // time of the sentence's zone.
    ZoneSaidBeside,
    // An amount read from a currency's name said before a number ("we won |
    // 3 games"): a name is said after its amount; before a number it is
    // another word.
    CurrencyNameBefore,
    ClockBetweenTimes,
    // A clock hour the reading ends in, whose minutes said after it another
    // clock time reads ("dalle due alle tre | e mezza").
    MinutesCutOff,
    // A sum of durations one of whose parts is a year of the calendar said
    // whole ("2010年と2012年"): those are years, no counts of them.
    SumOfDates,
    // A clock time read from a number and its unit of length ("3 ore"),
    // words read as that length too, which the language's usage never says
    // so (its ranking model gives the clock no chance): the words are the
    // length, and nothing of the reading is what was said.
    LengthReadAsAClock,
    // Checks of the values reported, beside one another.
    PieceOfUnreadDate,
    OffsetBesideUnit,
    PartOfASum,
    SignAfterANumber,
    TimesLinkedApart,
    // A bound said after a negation the rules did not read with it ("not
    // before 3 pm"): the stretch meant is the other side of it.
    NegatedBound,
    // A time said as left out ("except friday").
    ExcludedTime,
    // A time a week was said of ("la settimana del | 5 maggio").
    WeekOfATime,
    // A day of the month read only as a guess, whose bare number counts the
    // word after it ("the 3" of "the 3 kids"): no day was said.
    GuessedDayAlone,
    // A weekday right after a count said in words ("due venerdì"): the
    // weekdays are counted, and no one of them was said.
    CountedWeekday,
    // A number said after the particle that closed a time, read as a piece
    // of that time ("8時に8名" as 8:08): the particle ends the time, and the
    // number counts what follows it.
    NumberAfterTimeParticle,
    // A span said from one time to another ("monday to friday") whose second
    // end a longer reading took ("friday from 9 to 5"): neither the first end
    // alone nor that reading is what was said.
    PieceOfACutSpan,
    // Two values reported apart where a rule reads the word right after the
    // first and the other value inside the second as one phrase, but for a
    // filter ("fünf vor | halb neun"): neither piece is what was said.
    PhraseReadApart,
    // A meal or a part of the day of no day reported in a phrase that says
    // another day apart from it ("lunch is | tomorrow"): it is that day's,
    // which the rules did not read, and today's is not what was said.
    PartOfAnotherDay,
    // A span said from one time to another that starts inside the words of
    // a moment ("las 7 a las 9" of "a las 7 a las 9"): its first end was
    // said as a moment, no start.
    SpanInsideAMoment,
    // A value read from the last word of a bound or an approximation as its
    // sign ("moins 10 euros" of "au moins 10 euros", of "plus ou moins 10
    // euros"): at least, or about, no minus.
    SignEndsAPhrase,
    // A time linked to a word before it that names a thing ("パーティーの |
    // 夜", "파티의 | 밤"): that thing's time, as "the night | of the party".
    SaidOfAThingBefore,
    // A time of the day joined to a year and no day of it ("3の夜", a bare
    // number guessed as a year): no time that was said.
    HoursOfAYear,
};

// The check's name as the debug tool prints it ("weekday-beside-date").
std::string_view check_name(SelectionCheck check);

// One reading dropped: its stash value, its range in the text the rules
// matched, and the check that refused it.
struct SelectionRefusal {
    const ParsedNode* value = nullptr;
    ByteRange range;
    SelectionCheck check = SelectionCheck::OverlapsReported;
};

// The readings reported for their range, and those refused, in the order
// of selection: a reading reported may be refused afterwards by a check of
// the values reported beside one another.
struct SelectionTrace {
    std::vector<const ParsedNode*> reported;
    std::vector<SelectionRefusal> refusals;
};

}  // namespace grammar
