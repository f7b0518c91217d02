// Each check the selection makes after ranking, by a table of short
// sentences read by a language's rules: the words a check refuses, named
// by the selection's trace, and beside them words of the same form that it
// leaves to be reported. A check refuses a reading only where the words
// around it change what it says, so the table of each holds both.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/parser/grammar_parser.hpp"
#include "grammar/parser/languages.hpp"
#include "grammar/parser/selection_trace.hpp"

namespace grammar {
namespace {

enum class Expect : std::uint8_t {
    // A reading over the words is refused by the check.
    Refused,
    // The words are reported as a value.
    Reported,
};

struct Row {
    Language language;
    std::string_view sentence;
    std::string_view words;
    Expect expect;
};

// A language's rules with a model that ranks every tree alike: what the
// checks refuse does not hang on the scores.
const GrammarParser& parser_of(Language language) {
    static std::map<Language, GrammarParser> parsers;
    auto it = parsers.find(language);
    if (it == parsers.end()) {
        auto rules = build_language_rules(language);
        EXPECT_TRUE(rules.has_value()) << language_code(language);
        it = parsers.emplace(language, GrammarParser{std::move(*rules), Model{}}).first;
    }
    return it->second;
}

// What the selection of a sentence did: each reading refused, with the
// words it covers and its check, and the words of each value reported.
struct Selected {
    std::vector<std::pair<std::string, SelectionCheck>> refused;
    std::vector<std::string> reported;

    std::string describe() const {
        std::string out = "reported:";
        for (const auto& r : reported) out += " \"" + r + "\"";
        out += "\nrefused:";
        for (const auto& [words, check] : refused) {
            out += " \"" + words + "\" by " + std::string(check_name(check)) + ";";
        }
        return out;
    }
};

Selected select(Language language, std::string_view sentence) {
    const GrammarParser& parser = parser_of(language);
    auto parse = parse_sentence(parser.rule_set, sentence, parses_without_white_space(language));
    EXPECT_TRUE(parse.has_value()) << sentence;
    // A Wednesday morning.
    const auto reference = Moment::from_local({2026, 12, 16, 9, 30, 0}, TimeZone::utc());
    const auto context = TimeContext::around(*reference);
    // In the order the extraction asks for them.
    constexpr OutputKind kinds[] = {OutputKind::AmountOfMoney, OutputKind::Duration, OutputKind::Number,
                                    OutputKind::Ordinal,       OutputKind::Temperature, OutputKind::Time,
                                    OutputKind::Percentage};
    SelectionTrace trace;
    const std::vector<ParserMatch> matches = select_matches(*parse, parser, *context, kinds, &trace);
    Selected out;
    for (const SelectionRefusal& r : trace.refusals) {
        out.refused.emplace_back(parse->original_text(*r.value->root_node), r.check);
    }
    for (const ParserMatch& m : matches) {
        out.reported.emplace_back(sentence.substr(m.byte_range.start, m.byte_range.size()));
    }
    return out;
}

void expect_rows(SelectionCheck check, std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
        const Selected s = select(row.language, row.sentence);
        const bool refused = std::ranges::any_of(s.refused, [&](const auto& r) {
            return r.first == row.words && r.second == check;
        });
        const bool reported = std::ranges::find(s.reported, row.words) != s.reported.end();
        if (row.expect == Expect::Refused) {
            EXPECT_TRUE(refused) << check_name(check) << " refuses \"" << row.words << "\" of \"" << row.sentence
                                 << "\"\n" << s.describe();
        } else {
            EXPECT_TRUE(reported) << "\"" << row.words << "\" of \"" << row.sentence << "\" is reported\n"
                                  << s.describe();
        }
    }
}

using enum Expect;
constexpr Language EN = Language::EN, FR = Language::FR, DE = Language::DE, ES = Language::ES, IT = Language::IT,
                   PT = Language::PT_BR, JA = Language::JA, KO = Language::KO;

TEST(SelectionChecks, TheBaseSelection) {
    expect_rows(SelectionCheck::OverlapsReported, {{EN, "wait 3 days", "3", Refused},
                                                   {EN, "wait 3 days", "3 days", Reported},
                                                   {EN, "wait 3 or so", "3", Reported}});
    // The number is reported; its readings as a guessed hour or temperature
    // rank below it.
    expect_rows(SelectionCheck::Outranked, {{EN, "wait 3 or so", "3", Refused}});
    expect_rows(SelectionCheck::Unresolved, {{EN, "on february 30", "on february 30", Refused},
                                             {EN, "on february 28", "on february 28", Reported}});
}

TEST(SelectionChecks, OffWordEdges) {
    expect_rows(SelectionCheck::OffWordEdges,
                {{EN, "an mp3 player", "3", Refused}, {EN, "an 3 player", "3", Reported}});
    // A word a rule reads before a clock time, glued to the number, makes a
    // code (a paper size, a road), not a word and its hour; a month's name
    // glued to its day is the date written short.
    expect_rows(SelectionCheck::OffWordEdges, {{FR, "imprime-le en A4 stp", "A4", Refused},
                                               {IT, "prendi la A3 per Milano", "A3", Refused},
                                               {ES, "en formato A5 por favor", "A5", Refused},
                                               {FR, "on se voit à 4 heures", "à 4 heures", Reported},
                                               {EN, "the report is due Dec31", "Dec31", Reported}});
    // Digits joined by a colon are a clock time, and by a slash to a date:
    // a reading of a piece of them the parse read whole is passed over, and
    // takes no words from the whole or from the values beside it.
    expect_rows(SelectionCheck::OffWordEdges, {{PT, "10:15 kg", "10", Refused},
                                               {PT, "no dia 10/12/2025 quilo", "12", Refused},
                                               {EN, "on 05/05/89 euro", "89 euro", Refused},
                                               // No week is counted from the "2" of "2:00" taken
                                               // for a year: each reads alone.
                                               {EN, "next week after 3:00", "next week", Reported},
                                               {EN, "next week after 3:00", "after 3:00", Reported}});
    // A unit that starts a word glued to digits, said apart from the count
    // before it, is a code with them ("H2" of "2024 H2"), no length.
    expect_rows(SelectionCheck::OffWordEdges, {{EN, "the budget for 2024 H2 grew", "for 2024 H2", Refused},
                                               {EN, "the flight took 11 h 5", "11 h 5", Reported},
                                               {FR, "ça a duré 2h30", "2h30", Reported}});
    // A number signed by a word is the sign's: no time starts at its digits
    // as if the sign were not said, but a clock time that reads the word as
    // its minutes before the hour stands.
    expect_rows(SelectionCheck::OffWordEdges, {{EN, "it drops to minus 5 tonight", "5 tonight", Refused},
                                               {FR, "il fera moins 5 ce soir", "5 ce soir", Refused},
                                               {DE, "es wird minus 5 heute Abend", "5 heute Abend", Refused},
                                               {IT, "farà meno 5 stasera", "5 stasera", Refused},
                                               {IT, "alle 8 meno 5 stasera", "alle 8 meno 5 stasera", Reported}});
    // Words a recogniser wrote apart that the parse joined are words of one
    // phrase: a join that takes the first of them ("今週" of "今週 末", this
    // week-end) reads the phrase as if the other were not there.
    expect_rows(SelectionCheck::OffWordEdges, {{JA, "去年 今週 末", "去年 今週", Refused}});
}

TEST(SelectionChecks, PieceOfCutValue) {
    // A value refused for ending inside a word that its number starts leaves
    // no piece of it to stand for it; where the longer reading ends inside
    // the word it starts in, or another value reads the word, the shorter one
    // stands.
    expect_rows(SelectionCheck::PieceOfCutValue, {{KO, "18시 30분거리", "18시", Refused},
                                                  {KO, "2025년 12월 10일쩍", "2025년 12월", Refused},
                                                  {KO, "18시 30분 거리", "18시 30분", Reported},
                                                  {KO, "18시 30분이상", "18시 30분", Reported},
                                                  {JA, "12時半に昼休み", "12時半に", Reported},
                                                  {JA, "12 時 半 に 昼休み", "12 時 半 に", Reported},
                                                  {EN, "call me next week after 4pm", "next week", Reported},
                                                  {DE, "423 0000 wird erkannt", "423", Reported}});
}

TEST(SelectionChecks, LoneNumberWord) {
    // "이" is two only inside a larger number or before a counter.
    expect_rows(SelectionCheck::LoneNumberWord, {{KO, "이 책 주세요", "이", Refused}});
}

TEST(SelectionChecks, SplitsANumberWord) {
    // Italian number words are glued: the weekday with the day 23 is the
    // reading of "sabato ventitré" (the rules make no time of "venti" and
    // the hour "tré" cut out of it). A compound whose pieces hold no number
    // word stands.
    expect_rows(SelectionCheck::SplitsANumberWord, {{IT, "sabato ventitré", "sabato ventitré", Reported},
                                                    {IT, "venerdì venticinque", "venerdì venticinque", Reported},
                                                    {DE, "Dienstagnacht", "Dienstagnacht", Reported}});
    // A number below a hundred said in words apart ("dix sept" as 17) is no
    // hour and its minutes; said in pairs ("seven thirty" as 730), or with
    // the clock's word between ("diez y siete"), the hour and minutes stand.
    expect_rows(SelectionCheck::SplitsANumberWord, {{FR, "réveille-moi à dix sept", "à dix sept", Refused},
                                                    {FR, "réveille-moi à dix sept", "à dix sept", Reported},
                                                    {FR, "rendez-vous à dix huit trente", "à dix huit trente", Reported},
                                                    {FR, "réveille-moi à onze cinq", "à onze cinq", Reported},
                                                    {EN, "wake me at seven thirty", "at seven thirty", Reported},
                                                    {ES, "a las diez y siete", "a las diez y siete", Reported}});
    // Nor is one whose words the language joins with its own word ("vinte e
    // três", "vingt et un"): the hour 23 stands, twenty and three minutes
    // do not; words the rules read as no number ("dez e cinco") are the
    // clock's.
    expect_rows(SelectionCheck::SplitsANumberWord, {{PT, "me liga às vinte e três", "às vinte e três", Refused},
                                                    {PT, "me liga às vinte e três", "às vinte e três", Reported},
                                                    {PT, "me liga às dez e cinco", "às dez e cinco", Reported},
                                                    {FR, "appelle-moi à vingt et un", "à vingt et un", Refused}});
    // A scale word after a number multiplies it: the number before it is no
    // day of a year that starts with the scale word.
    expect_rows(SelectionCheck::SplitsANumberWord,
                {{EN, "we moved in may two thousand and nine", "in may two thousand and nine", Refused},
                 {EN, "we moved in may two thousand and nine", "in may two thousand and nine", Reported},
                 {ES, "nos mudamos en mayo dos mil nueve", "en mayo dos mil nueve", Refused},
                 {ES, "nos mudamos en mayo dos mil nueve", "en mayo dos mil nueve", Reported}});
}

TEST(SelectionChecks, YearOrLengthFromNow) {
    // A year centuries away with a word that counts from it, whose words
    // are also a length, is either; a year near now is ranked, and a length
    // whose words are no year far away stands.
    expect_rows(SelectionCheck::YearOrLengthFromNow, {{KO, "1000년 후", "1000년 후", Refused},
                                                      {KO, "300년 후에 다시", "300년 후에", Refused},
                                                      {KO, "1789년에 태어났다", "1789년에", Reported},
                                                      {KO, "2030년 이후", "2030년 이후", Reported}});
}

TEST(SelectionChecks, FarYearSaidAsANumber) {
    // A year alone far from now, said as a bare number, is the number; said
    // with its word or in a date, the year.
    expect_rows(SelectionCheck::FarYearSaidAsANumber, {{EN, "set the timer for 1200", "for 1200", Refused},
                                                       {EN, "set the timer for 1200", "1200", Reported},
                                                       {DE, "Treffen um 1930", "um 1930", Refused},
                                                       {EN, "the year 1345 was wet", "the year 1345", Reported},
                                                       {JA, "1928年に生まれた", "1928年に", Reported},
                                                       {EN, "born on 12 May 1287", "on 12 May 1287", Reported},
                                                       {EN, "born in 1988", "in 1988", Reported}});
}

TEST(SelectionChecks, YearInDigitGroups) {
    // A number written in groups of digits is an amount or a count, never a
    // year; a year written whole stands.
    expect_rows(SelectionCheck::YearInDigitGroups, {{EN, "sell it at 1,500", "at 1,500", Refused},
                                                    {EN, "sell it at 1,500", "1,500", Reported},
                                                    {FR, "vendu à 1 500", "1 500", Refused},
                                                    {DE, "im Jahr 1.990", "im Jahr 1.990", Refused},
                                                    {EN, "sold in 1990", "in 1990", Reported}});
}

TEST(SelectionChecks, TakesAnothersDay) {
    // A day between two clock times is the one before it's.
    expect_rows(SelectionCheck::TakesAnothersDay,
                {{EN, "at 9 monday at 2", "monday at 2", Refused},
                 {EN, "at 9 monday at 2", "at 9 monday", Reported},
                 {DE, "von 9 bis 11 montag von 14 bis 16", "montag von 14 bis 16", Refused},
                 {EN, "monday at 2", "monday at 2", Reported}});
    // A day said before a part of the day is that part's: a clock time
    // before the day does not take it.
    expect_rows(SelectionCheck::TakesAnothersDay,
                {{IT, "alle 7 di mattina oggi a pranzo", "alle 7 di mattina oggi", Refused},
                 {DE, "um 7 Uhr heute", "um 7 Uhr heute", Reported},
                 // Where the two meet nowhere, the sides are read alone.
                 {KO, "오늘 저녁 8시 모레 아침", "오늘 저녁 8시", Reported},
                 {KO, "오늘 저녁 8시 모레 아침", "모레 아침", Reported}});
}

TEST(SelectionChecks, WeekdayOffItsDate) {
    // The 3rd of March 2027 is a Wednesday.
    expect_rows(SelectionCheck::WeekdayOffItsDate, {{FR, "le 3 mars lundi", "mars lundi", Refused},
                                                    {FR, "le 3 mars lundi", "lundi", Refused},
                                                    {FR, "le 3 mars lundi", "le 3 mars", Reported},
                                                    {FR, "le 3 mars mercredi", "le 3 mars mercredi", Reported}});
}

TEST(SelectionChecks, SpanInsideAMoment) {
    // "a las" says its hour is a moment: the article is no span's opener.
    expect_rows(SelectionCheck::SpanInsideAMoment, {{ES, "a las 7 a las 9", "las 7 a las 9", Refused},
                                                    {ES, "hacia las 4 a las 6", "las 4 a las 6", Refused},
                                                    // Joined to a date after it as well.
                                                    {ES, "a las 7 de la tarde a medianoche el 3 de mayo",
                                                     "las 7 de la tarde a medianoche el 3 de mayo", Refused},
                                                    {ES, "de las 7 a las 9", "de las 7 a las 9", Reported},
                                                    {ES, "las 7 a las 9", "las 7 a las 9", Reported},
                                                    {IT, "dalle 7 alle 9", "dalle 7 alle 9", Reported}});
}

TEST(SelectionChecks, TimeWordUnread) {
    expect_rows(SelectionCheck::TimeWordUnread, {{FR, "samedi prochain d'après-midi", "samedi prochain", Refused},
                                                 {FR, "samedi prochain", "samedi prochain", Reported},
                                                 {JA, "午後 5", "5", Refused}});
}

TEST(SelectionChecks, TakesADatesDay) {
    expect_rows(SelectionCheck::TakesADatesDay, {{IT, "lunedì alle 3 novembre", "lunedì alle 3", Refused},
                                                 {IT, "lunedì alle 3 novembre", "3 novembre", Reported},
                                                 {IT, "lunedì alle 3", "lunedì alle 3", Reported}});
}

TEST(SelectionChecks, TakesAnOffsetsDuration) {
    expect_rows(SelectionCheck::TakesAnOffsetsDuration,
                {{FR, "dans 3 heures demain", "3 heures demain", Refused},
                 {FR, "dans 3 heures demain", "demain", Reported}});
}

TEST(SelectionChecks, PartAndClockApart) {
    expect_rows(SelectionCheck::PartAndClockApart, {{EN, "tonight at 3am", "tonight", Refused},
                                                    {EN, "tonight at 3am", "at 3am", Refused},
                                                    {EN, "at 3am tonight", "tonight", Refused},
                                                    {DE, "morgens von 6 bis 8", "von 6 bis 8", Refused},
                                                    {EN, "tonight", "tonight", Reported},
                                                    {EN, "at 3am", "at 3am", Reported},
                                                    // The part is of the day it is said with, the clock
                                                    // time of its own: the join is refused, not its sides.
                                                    {EN, "on Friday at 10 am tomorrow evening",
                                                     "on Friday at 10 am tomorrow", Refused},
                                                    {EN, "on Friday at 10 am tomorrow evening", "on Friday at 10 am",
                                                     Reported},
                                                    {EN, "on Friday at 10 am tomorrow evening", "tomorrow evening",
                                                     Reported},
                                                    {EN, "at 10 am tomorrow evening", "at 10 am tomorrow", Refused}});
}

TEST(SelectionChecks, CutsASide) {
    // "at 9 am tomorrow morning" would join the clock time of the day
    // before to the time after.
    expect_rows(SelectionCheck::CutsASide,
                {{EN, "on Friday at 9 am tomorrow morning", "at 9 am tomorrow morning", Refused},
                 {EN, "on Friday at 9 am tomorrow morning", "tomorrow morning", Reported},
                 {DE, "am Freitag um 10 Uhr morgen Abend", "um 10 Uhr morgen Abend", Refused},
                 {DE, "am Freitag um 10 Uhr morgen Abend", "morgen Abend", Reported}});
}

TEST(SelectionChecks, DigitsGoOn) {
    expect_rows(SelectionCheck::DigitsGoOn, {{ES, "desde 5-17", "desde 5", Refused},
                                             {EN, "friday 7-6", "7", Refused},
                                             {ES, "7-9 de la mañana", "9 de la mañana", Refused},
                                             {ES, "desde 5", "desde 5", Reported},
                                             {ES, "8 de la mañana", "8 de la mañana", Reported}});
    // Digits a comma joins to more are one number, a decimal or groups of
    // thousands: no clock time is read from the first of them.
    // A number said word by word (a telephone number, a code) holds no
    // clock time at its start or its end; one number beside a time may
    // count something.
    expect_rows(SelectionCheck::DigitsGoOn, {{EN, "reach me at six one seven two two", "at six", Refused},
                                             {FR, "appelle-moi au zéro six douze trente-quatre",
                                              "douze trente-quatre", Refused},
                                             {IT, "chiamami alle cinque cinque cinque uno due",
                                              "alle cinque cinque", Refused},
                                             {DE, "ruf mich um fünf fünf fünf eins zwei an", "um fünf fünf", Refused},
                                             {EN, "meet me at five ten", "at five ten", Reported},
                                             {EN, "meet at five and bring two friends", "at five", Reported}});
    expect_rows(SelectionCheck::DigitsGoOn, {{FR, "le prix est de 1245,50e3 euros", "1245", Refused},
                                             {IT, "il valore è 318,44e9", "318", Refused},
                                             {IT, "alle 9, poi partiamo", "alle 9", Reported}});
    // Bare groups of digits in a row are a date, a code or a number in
    // groups, no hour and its minutes; a date and a clock in their own
    // writing stay.
    expect_rows(SelectionCheck::DigitsGoOn, {{EN, "on 2021 03 09, it started", "03 09", Refused},
                                             {EN, "call 555 10 16", "10 16", Refused},
                                             {EN, "meet at 10 16", "at 10 16", Reported},
                                             {DE, "Termin 11.05.2023 09:40 18.05.2023 16:25", "11.05.2023 09:40", Reported}});
}

TEST(SelectionChecks, ClockDigitsAfter) {
    expect_rows(SelectionCheck::ClockDigitsAfter, {{JA, "夜 19:30", "夜", Refused}, {JA, "夜", "夜", Reported}});
}

TEST(SelectionChecks, ClockApartFromItsDay) {
    expect_rows(SelectionCheck::ClockApartFromItsDay, {{EN, "8pm on 15", "8pm", Refused},
                                                       {EN, "8pm on friday", "8pm on friday", Reported},
                                                       {EN, "8pm", "8pm", Reported},
                                                       // Read apart from the day it is said with.
                                                       {EN, "friday at home at 3", "at 3", Refused},
                                                       {EN, "friday at home at 3", "friday", Reported},
                                                       {EN, "today at home at 3", "at 3", Reported}});
    // After a day's number, a month link and a word the rules did not read
    // as a month.
    expect_rows(SelectionCheck::ClockApartFromItsDay, {{PT, "vemo-nos a 23 de Out às sete", "às sete", Refused},
                                                       {PT, "vemo-nos a 23 de outubro às sete",
                                                        "23 de outubro às sete", Reported}});
    // A day's number said in words, after or before the time with the word
    // of a day's number: a number that counts the word after it is no day.
    expect_rows(SelectionCheck::ClockApartFromItsDay,
                {{IT, "ci vediamo alle otto del cinque", "alle otto", Refused},
                 {FR, "le soir du cinq à vingt heures", "à vingt heures", Refused},
                 {FR, "je pars le matin en trois étapes", "le matin", Reported},
                 {FR, "le cinq à vingt heures", "le cinq à vingt heures", Reported}});
    // Some words after the day said first in the sentence; said before a
    // day, or past the end of the sentence, the clock time stands.
    expect_rows(SelectionCheck::ClockApartFromItsDay,
                {{EN, "remind me on friday to call mom at 3 pm", "at 3 pm", Refused},
                 {EN, "remind me on friday to call mom at 3 pm", "on friday", Reported},
                 {EN, "the 3 pm class moves to friday", "the 3 pm", Reported},
                 {EN, "call me tomorrow. I'm free at 3 pm", "at 3 pm", Reported}});
}

TEST(SelectionChecks, WeekdayBesideDate) {
    expect_rows(SelectionCheck::WeekdayBesideDate, {{EN, "remind me friday 7-6", "friday", Refused},
                                                    {EN, "remind me friday", "friday", Reported}});
    // Read apart from a date or an offset of another day: the 20th is a
    // Sunday, three weeks from now a Wednesday.
    expect_rows(SelectionCheck::WeekdayBesideDate, {{EN, "friday the 20", "friday", Refused},
                                                    {EN, "friday the 20", "the 20", Refused},
                                                    {EN, "tuesday three weeks from now", "tuesday", Refused},
                                                    {EN, "sunday the 20", "the 20", Reported}});
    // A length counted from now with its clock time names a day too: two
    // weeks from now is a Wednesday.
    expect_rows(SelectionCheck::WeekdayBesideDate,
                {{EN, "monday in two weeks at 9", "monday", Refused},
                 {EN, "monday in two weeks at 9", "in two weeks at 9", Refused},
                 {IT, "lunedì tra due settimane alle 9", "lunedì", Refused},
                 {EN, "monday in 3 days at 8", "monday", Refused},
                 {EN, "call me in 10 minutes on friday", "on friday", Reported},
                 {EN, "wednesday in two weeks at 9", "wednesday in two weeks at 9", Reported}});
}

TEST(SelectionChecks, ChangedByWordBeside) {
    // What the rule of the word would make of the time cannot occur.
    expect_rows(SelectionCheck::ChangedByWordBeside, {{EN, "wake me at 13:00 am", "at 13:00", Refused},
                                                      {EN, "at 14:00 a.m.", "at 14:00", Refused},
                                                      {PT, "às 15 da manhã", "às 15", Refused},
                                                      {EN, "wake me at 13:00", "at 13:00", Reported},
                                                      {EN, "wake me at 11:00 am", "at 11:00 am", Reported}});
    // Or it is another time than the time alone: a half of the day said of
    // a day, a part of a month said of the month.
    expect_rows(SelectionCheck::ChangedByWordBeside, {{EN, "book it for saturday a.m.", "for saturday", Refused},
                                                      {FR, "on se voit samedi pm", "samedi", Refused},
                                                      {JA, "来月下旬に行きます", "来月", Refused},
                                                      {EN, "book it for saturday", "for saturday", Reported},
                                                      {JA, "来月に行きます", "来月に", Reported}});
    // A bound said of a time leaves it the moment it bounds, and a word
    // whose reading with a date meets nowhere from now does not combine
    // with it: "este" and "pasado" say one past Saturday, "the april" is
    // the coming one, no April of last year.
    expect_rows(SelectionCheck::ChangedByWordBeside, {{JA, "2027年3月1日から始めます", "2027年3月1日から", Reported},
                                                      {ES, "nos vemos este sábado pasado", "sábado pasado", Reported},
                                                      {EN, "what was the april 2025 bonus", "april 2025", Reported}});
    // A time of its own day with a clock time, which the word puts where it
    // never is: refused too, unless the word is another time's, said with a
    // day of its own.
    expect_rows(SelectionCheck::ChangedByWordBeside,
                {{EN, "tomorrow evening at 10 am", "tomorrow evening at 10", Refused},
                 {DE, "am Freitag um 10 Uhr morgen Abend", "am Freitag um 10 Uhr", Reported}});
}

TEST(SelectionChecks, SaidOfWhatFollows) {
    // A part of the day with an article, said of a thing or of a time the
    // rules did not join with it, is none of today's; a time that reads the
    // word after it as its own ("das" of "das 10h às 12h") leaves it alone.
    expect_rows(SelectionCheck::SaidOfWhatFollows,
                {{EN, "remind me on the morning of the party", "the morning", Refused},
                 {EN, "the night of the 5th", "the night", Refused},
                 {EN, "the night of the fifth", "the night", Refused},
                 {EN, "the morning of the 5th", "the morning of the 5th", Reported},
                 {FR, "rendez-vous le soir du cinq", "le soir", Refused},
                 {IT, "ci vediamo la sera del cinque", "la sera", Refused},
                 {PT, "na quinta às 9h das 10h às 12h", "quinta às 9h", Reported}});
}

TEST(SelectionChecks, ClockSaidOtherwise) {
    // A longer time reads the time's clock time with the words after it in
    // the other half of the day; one that reads a day or minutes after it
    // leaves it be.
    expect_rows(SelectionCheck::ClockSaidOtherwise,
                {{ES, "mañana por la noche a las 10 de la mañana", "mañana por la noche a las 10", Refused},
                 {PT, "amanhã à noite às 10 da manhã", "amanhã à noite às 10", Refused},
                 {FR, "demain soir à 10 h du matin", "demain soir à 10 h", Refused},
                 {ES, "mañana por la noche a las 10 de la noche", "mañana por la noche a las 10 de la noche", Reported}});
}

TEST(SelectionChecks, TakesAClocksWords) {
    // The part of the day after a clock time is that clock time's: a time
    // after it does not start with it, and the clock time keeps it.
    expect_rows(SelectionCheck::TakesAClocksWords,
                {{EN, "on April 5th at 4 in the afternoon the day after tomorrow at 9",
                  "in the afternoon the day after tomorrow at 9", Refused},
                 {FR, "le 8 avril à 9 heures du soir demain à 10 heures ce mois-ci ce soir",
                  "le 8 avril à 9 heures du soir", Reported},
                 {EN, "in the afternoon the day after tomorrow at 9", "in the afternoon the day after tomorrow at 9",
                  Reported},
                 // Said before a clock time of its own, the part is as much
                 // that one's.
                 {KO, "금요일 10시 오후 3시부터 5시까지", "오후 3시부터 5시까지", Reported},
                 // Where the part is said before the clock time, the time
                 // before it does not end with it, and leaves the clock
                 // time before it as it is.
                 {JA, "金曜日 の 10 時 午後 4 時 に 会議", "金曜日 の 10 時 午後", Refused},
                 {JA, "金曜日 の 10 時 午後 4 時 に 会議", "金曜日 の 10 時", Reported},
                 {KO, "금요일 10시 오후 3시에 회의", "오후 3시에", Reported},
                 // A clock time after the part with a part of its own does
                 // not say it first.
                 {EN, "on May 9th at 6 in the evening tonight at 11", "on May 9th at 6 in the evening", Reported},
                 {FR, "le 9 mai à 6 heures du soir ce soir à 23 heures", "le 9 mai à 6 heures du soir", Reported}});
}

TEST(SelectionChecks, SumWithoutItsUnit) {
    // The minutes after hours are read with them ("2 hours and 15"), and
    // the seconds after minutes; the days after weeks are not.
    expect_rows(SelectionCheck::SumWithoutItsUnit, {{EN, "a holiday of 3 weeks and 2", "3 weeks", Refused},
                                                    {EN, "a holiday of 3 weeks and 2 days", "3 weeks and 2 days",
                                                     Reported},
                                                    {EN, "a holiday of 3 weeks", "3 weeks", Reported},
                                                    {EN, "a holiday of 3 weeks and 2 euros", "3 weeks", Reported}});
    // The cents after an amount: a whole 1 to 99 after an amount that has
    // none, though the sentence goes on after it, unless it counts a word
    // the language counts after numbers. Where a rule reads the cents ("12
    // euros y 40") the whole is reported; where a word after them says they
    // may count something else, no rule does, and the amount alone is no
    // more what was said.
    expect_rows(SelectionCheck::SumWithoutItsUnit, {{ES, "me costó 12 euros y 40.", "12 euros y 40", Reported},
                                                    {FR, "ça m'a coûté 12 euros et 40", "12 euros et 40", Reported},
                                                    {ES, "envía dos euros y quince a Ana", "dos euros y quince",
                                                     Reported},
                                                    {ES, "compra 20 euros y 3 manzanas", "20 euros", Refused},
                                                    {FR, "achète 20 euros et 3 pommes", "20 euros", Refused},
                                                    {ES, "cocínalo 2 horas y 15 a fuego lento", "2 horas", Refused},
                                                    {FR, "paye 20 euros et 3 personnes", "20 euros", Reported},
                                                    {ES, "pagué 4,25 euros y 32", "4,25 euros", Reported},
                                                    {ES, "pagué 10 euros y 2020", "10 euros", Reported},
                                                    {JA, "この本は20ユーロと30です。", "20ユーロ", Refused},
                                                    {JA, "20ユーロと3冊です", "20ユーロ", Reported}});
    // A time counted by a duration said last goes on with the duration: the
    // minutes said after its hours are its own, and "in one hour" alone is
    // not what was said.
    expect_rows(SelectionCheck::SumWithoutItsUnit, {{ES, "avísame en una hora y veinte", "en una hora", Refused},
                                                    {FR, "appelle-moi dans une heure et vingt", "dans une heure", Refused},
                                                    {DE, "ruf mich in einer Stunde und zwanzig an", "in einer Stunde",
                                                     Refused},
                                                    {PT, "me chama daqui a uma hora e vinte", "daqui a uma hora",
                                                     Refused},
                                                    {ES, "salió hace dos horas y diez", "hace dos horas", Refused},
                                                    {ES, "avísame en una hora y veinte minutos",
                                                     "en una hora y veinte minutos", Reported},
                                                    {FR, "dans une heure et 3 personnes arrivent", "dans une heure",
                                                     Reported}});
}

TEST(SelectionChecks, ValueChangedBeside) {
    expect_rows(SelectionCheck::ValueChangedBeside, {{EN, "between three and five hours", "five hours", Refused},
                                                     {EN, "at three two fifths", "at three two", Refused},
                                                     {KO, "10~15분 뒤에", "10", Refused},
                                                     {JA, "二、三日後に連絡します", "二", Refused},
                                                     {JA, "10～15分待って", "15分", Refused},
                                                     {JA, "15分待って", "15分", Reported},
                                                     {EN, "five hours", "five hours", Reported},
                                                     {EN, "at three two", "at three two", Reported}});
    // A sum whose last parts are read, with the word after it, as a time.
    expect_rows(SelectionCheck::ValueChangedBeside,
                {{EN, "for the last 4 months and 3 weeks and 5 days ago", "4 months and 3 weeks and 5 days", Refused},
                 {EN, "for 4 months and 3 weeks and 5 days", "for 4 months and 3 weeks and 5 days", Reported}});
    // A whole joined to a fraction the rules did not sum it with: neither is
    // what was said, whether the fraction is below one or not, nor is any
    // number of a list joined so that ends in one.
    expect_rows(SelectionCheck::ValueChangedBeside, {{EN, "add two and three halves", "two", Refused},
                                                     {EN, "add two and three halves", "three halves", Refused},
                                                     {EN, "ten and one and five thirds", "one", Refused},
                                                     {KO, "이십과 이분의 일", "이십", Refused},
                                                     {KO, "이십과 이분의 삼", "이십", Refused},
                                                     {KO, "일과 이분의 삼", "이분의 삼", Refused},
                                                     {KO, "이십과 삼과 오분의 칠", "이십", Refused},
                                                     {JA, "五と四分の一", "五", Refused},
                                                     {JA, "一と三分の四", "三分の四", Refused},
                                                     {EN, "add three halves", "three halves", Reported},
                                                     {KO, "이분의 삼", "이분의 삼", Reported},
                                                     {JA, "三分の四", "三分の四", Reported}});
    // A share taken of the number after it ("the half of ten thousand")
    // changes it: the number alone is not what was said. (Before a number
    // that may be an hour, the half's words are among those that change a
    // time, and refuse all its readings first.)
    expect_rows(SelectionCheck::ValueChangedBeside, {{FR, "la moitié de dix mille", "dix mille", Refused},
                                                     {FR, "le tiers de douze", "douze", Refused},
                                                     {ES, "la mitad de diez mil", "diez mil", Refused},
                                                     {DE, "die Hälfte von zehntausend", "zehntausend", Refused},
                                                     {PT, "a metade de dez", "dez", Refused},
                                                     {FR, "dix", "dix", Reported}});
    // A decimal said with its zero is a number of its own, not a fraction
    // the whole before it is summed with.
    expect_rows(SelectionCheck::ValueChangedBeside, {{EN, "add 2 and 0.5", "2", Reported},
                                                     {EN, "add 2 and 0.5", "0.5", Reported},
                                                     {EN, "add two plus zero point five", "two", Reported},
                                                     {FR, "ajoute deux et zéro virgule cinq", "zéro virgule cinq", Reported},
                                                     {ES, "suma dos y cero coma cinco", "dos", Reported},
                                                     {DE, "addiere zwei und null Komma fünf", "zwei", Reported},
                                                     {EN, "add two and point five", "two", Refused}});
    // A word that joins two numbers into one value ("8 in 10") starts a time
    // there that reads the number after it: that says when, and the value
    // before it is what it is. A guess of a time there ("in 10" as 10
    // o'clock) says nothing.
    expect_rows(SelectionCheck::ValueChangedBeside, {{EN, "she sold it for $ 2 million in 2019", "$ 2 million", Reported},
                                                     {EN, "he paid 300 dollars in 2015", "300 dollars", Reported},
                                                     {EN, "it was 8 in 10 people", "8", Refused}});
    // A currency between two numbers is the second's where the first amount
    // is written with its currency first: two prices written so are two
    // amounts. A currency after an amount that is no other's is its own.
    expect_rows(SelectionCheck::ValueChangedBeside, {{EN, "the shirts cost $15 $25", "$15", Reported},
                                                     {EN, "the shirts cost $15 $25", "$25", Reported},
                                                     {ES, "las camisas cuestan €15 €25", "€25", Reported},
                                                     {EN, "the shirts cost $15 $", "$15", Refused}});
    // A currency before an amount or a number that the rules did not read
    // with it, and that ends no amount written before it, was said with
    // the number: neither is what was said ("€20 €30" where only "20 €30"
    // is read, "¥800" where only "800 ¥" is).
    expect_rows(SelectionCheck::ValueChangedBeside, {{FR, "les deux coûtent €20 €30", "20 €30", Refused},
                                                     {JA, "¥500と¥800", "800", Refused},
                                                     {PT, "custam R$ 15 R$ 25", "R$ 25", Reported},
                                                     {EN, "they cost 15 $ 25 $", "25 $", Reported}});
    // A half said of a number the rules did not read with it.
    expect_rows(SelectionCheck::ValueChangedBeside, {{FR, "deux milliards et demi mille", "mille", Refused},
                                                     {ES, "dos mil millones y medio mil", "mil", Refused},
                                                     {FR, "un demi mille", "un demi mille", Reported},
                                                     {ES, "medio millón", "medio millón", Reported}});
    // A half said after the unit of a count the rules did not read as a
    // measure: the count is the number and the half, not the number alone.
    expect_rows(SelectionCheck::ValueChangedBeside, {{EN, "add four cups and a half of flour", "four", Refused},
                                                     {FR, "achète quatre litres et demi", "quatre", Refused},
                                                     {DE, "kauf vier Liter und ein halb", "vier", Refused},
                                                     {ES, "compra cuatro litros y medio", "cuatro", Refused},
                                                     {IT, "compra quattro litri e mezzo", "quattro", Refused},
                                                     {PT, "compra quatro litros e meio", "quatro", Refused},
                                                     {JA, "水を4リットル半", "4", Refused},
                                                     {EN, "I met 2 cousins and a half-sister", "2", Reported},
                                                     {FR, "achète quatre litres et deux bouteilles", "quatre", Reported}});
    // A share is a measure counted by two numbers so too ("20 to 30
    // percent"): neither end is the share said.
    expect_rows(SelectionCheck::ValueChangedBeside, {{EN, "a 20 to 30 percent rise", "30 percent", Refused},
                                                     {EN, "a 20 to 30 percent rise", "20", Refused},
                                                     {DE, "zwanzig bis dreißig Prozent", "dreißig Prozent", Refused},
                                                     {EN, "a 30 percent rise", "30 percent", Reported}});
    // A sign said after a temperature that no rule reads.
    expect_rows(SelectionCheck::ValueChangedBeside,
                {{EN, "it fell to six degrees below freezing", "six degrees", Refused},
                 {EN, "it fell to six degrees below zero", "six degrees below zero", Reported}});
    // Groups of digits slashed apart with no date over them stay counts.
    expect_rows(SelectionCheck::ValueChangedBeside, {{EN, "extension 2222/2223", "2222", Reported}});
    // A sum whose last number starts a measure with a unit of its own took a
    // piece of it: refused, it leaves both measures to be read, and the time
    // the measure starts is no amount's digits.
    expect_rows(SelectionCheck::ValueChangedBeside, {{EN, "it was 10 $ 30 $", "10 $ 30", Refused},
                                                     {EN, "it was 10 $ 30 $", "10 $", Reported},
                                                     {EN, "it was 10 $ 30 $", "30 $", Reported},
                                                     {EN, "pay 5 bucks 2 hours ago", "5 bucks", Reported},
                                                     {EN, "pay 5 bucks 2 hours ago", "2 hours ago", Reported},
                                                     {FR, "3 yens et six mois", "six mois", Reported}});
    // The minutes of a clock time read on as a fraction: the clock time is
    // not what was said.
    expect_rows(SelectionCheck::ValueChangedBeside, {{FR, "je reviens 20:00 sur 15", "20:00", Refused}});
    // A unit glued into the next word is none ("c" of "cool", "can").
    expect_rows(SelectionCheck::ValueChangedBeside, {{DE, "7 Grad cool", "7 Grad", Reported},
                                                     {DE, "12 Euro can", "12 Euro", Reported},
                                                     {DE, "7 Grad C", "7 Grad C", Reported}});
}

TEST(SelectionChecks, CallsForTime) {
    // Read as a time, "5일" is the 5th; as a duration, five days.
    expect_rows(SelectionCheck::CallsForTime, {{KO, "5일", "5일", Refused}, {KO, "5일", "5일", Reported}});
    // A count of hours where a clock hour is asked for is that hour, in a
    // language that says the clock's hours with the same word; elsewhere,
    // or after a word of no time, a length.
    expect_rows(SelectionCheck::CallsForTime, {{PT, "chego por volta das 8 horas", "8 horas", Refused},
                                               {PT, "são as três horas", "três horas", Refused},
                                               {FR, "on part vers les 8 heures", "8 heures", Refused},
                                               {PT, "durante as 8 horas de viagem", "8 horas", Reported},
                                               // So are hours and minutes, each said with its unit.
                                               {ES, "llego a las 24 horas 30 minutos", "24 horas 30 minutos", Refused},
                                               {PT, "chego por volta das 8 horas e 10 minutos", "8 horas e 10 minutos",
                                                Refused},
                                               {ES, "tardé 2 horas y 30 minutos", "2 horas y 30 minutos", Reported},
                                               {DE, "es war 3 Stunden lang dunkel", "3 Stunden lang", Reported}});
}

TEST(SelectionChecks, ArticleOrParticle) {
    expect_rows(SelectionCheck::ArticleOrParticle,
                {{FR, "une pomme", "une", Refused}, {DE, "trag es am 22. April nachmittags ein", "ein", Refused}});
    // Before a count in digits, the article of what that count describes.
    expect_rows(SelectionCheck::ArticleOrParticle, {{DE, "wir buchen ein 5 Sterne Hotel", "ein", Refused},
                                                    {ES, "los precios subieron un 11%", "un", Refused},
                                                    {DE, "wir buchen ein 5 Sterne Hotel", "5", Reported}});
}

TEST(SelectionChecks, EndsInParticle) {
    expect_rows(SelectionCheck::EndsInParticle,
                {{DE, "trag es am 22. April nachmittags ein", "am 22. April nachmittags ein", Refused},
                 {DE, "trag es am 22. April nachmittags ein", "am 22. April nachmittags", Reported}});
}

TEST(SelectionChecks, CountsAThing) {
    expect_rows(SelectionCheck::CountsAThing,
                {{IT, "sono le 8 persone", "sono le 8", Refused}, {IT, "sono le 8", "sono le 8", Reported}});
    // People counted after a span of numbers: no span of hours.
    expect_rows(SelectionCheck::CountsAThing, {{EN, "we expect between 3 and 4 people", "between 3 and 4", Refused},
                                               {DE, "wir erwarten 3 bis 4 Personen", "bis 4", Refused},
                                               {EN, "we expect you between 3 and 4", "between 3 and 4", Reported}});
    // A currency after the digits counts money, in every language: no
    // clock time of them, unless the currency starts an amount of its own
    // or the time ends in a word.
    expect_rows(SelectionCheck::CountsAThing, {{PT, "custa 9.50 euros", "9.50", Refused},
                                               {ES, "pagué 12.40 euros", "12.40", Refused},
                                               {EN, "pay at 3 pm $40", "at 3 pm", Reported},
                                               {KO, "밤 11시에 불 꺼줘", "밤 11시에", Reported}});
    // A day's number before a time of units with no count of their own
    // counts them; a clock time before one, or units counted by a number of
    // theirs, leave it.
    expect_rows(SelectionCheck::CountsAThing, {{EN, "what happens in the 3 next weeks", "the 3", Refused},
                                               {DE, "in den 3 nächsten Tagen", "den 3", Refused},
                                               {EN, "meet at 5 next week", "at 5", Reported},
                                               {ES, "el 6 hasta el 19 de este mes", "el 6", Reported}});
    // Where the hours are said without an article, a bare number after a
    // thing set to a level is that level; after an event, or with its clock
    // word, a clock time.
    expect_rows(SelectionCheck::CountsAThing, {{FR, "monte le volume à huit", "à huit", Refused},
                                               {FR, "mets le thermostat à 19", "à 19", Refused},
                                               {FR, "déplace la réunion à 10", "à 10", Reported},
                                               {FR, "allume le chauffage à 8 heures", "à 8 heures", Reported}});
    // A scale letter written as a unit's symbol is written counts that
    // unit; written as a scale, in capitals or "m" glued, it scales.
    expect_rows(SelectionCheck::CountsAThing, {{EN, "add 200 g of sugar", "200 g", Refused},
                                               {DE, "gib 150g Butter dazu", "150g", Refused},
                                               {ES, "el puente mide 300 m", "300 m", Refused},
                                               {EN, "the company made 12M last year", "12M", Reported},
                                               {EN, "the clip had 1.5m views", "1.5m", Reported}});
}

TEST(SelectionChecks, UnconfirmedYear) {
    // A bound ("bis zu 40") makes no year of the number at all: it stays a number.
    expect_rows(SelectionCheck::UnconfirmedYear, {{DE, "wir sind in 15", "in 15", Refused},
                                                  {DE, "bis zu 40", "40", Reported},
                                                  {EN, "in five or six minutes", "in five", Refused}});
}

TEST(SelectionChecks, EndsInsideAMeasure) {
    expect_rows(SelectionCheck::EndsInsideAMeasure,
                {{EN, "between three and five hours", "between three and five", Refused},
                 {EN, "between three and five", "between three and five", Reported},
                 // A date's year read from the count of a measure after it.
                 {EN, "on the 4th of May in 15 minutes", "on the 4th of May in 15", Refused},
                 {EN, "on the 4th of May in 15 minutes", "on the 4th of May", Reported},
                 {EN, "on the 4th of May in 2015", "on the 4th of May in 2015", Reported},
                 // Or another time's: the 9th clock time of a year.
                 {EN, "on May 9th at 6 in the evening in two hours", "9th at 6 in the evening in two", Refused},
                 {EN, "on May 9th at 6 in the evening in two hours", "on May 9th at 6 in the evening", Reported},
                 // A span read to the measure's count as its hour stays.
                 {ES, "de las 9:15 a las 22 h", "de las 9:15 a las 22", Reported},
                 // A measure read into the next word is none.
                 {DE, "bist du am 07/07/91 frei", "am 07/07/91", Reported}});
}

TEST(SelectionChecks, JoinsACountedMeasure) {
    expect_rows(SelectionCheck::JoinsACountedMeasure,
                {{FR, "le cinq ou six minutes", "le cinq", Refused}, {KO, "10~15분 뒤에", "15분 뒤에", Refused},
                 {KO, "15분 뒤에", "15분 뒤에", Reported}, {JA, "二、三日後に連絡します", "三日後に", Refused},
                 {JA, "三日後に連絡します", "三日後に", Reported}});

}

TEST(SelectionChecks, MonthLeavesDayUnread) {
    // Nor is a reading the ranking put after the refused one: "il primo" of
    // "il primo week-end di giugno | 5" taken for the 1st of the month.
    expect_rows(SelectionCheck::MonthLeavesDayUnread,
                {{IT, "il primo week-end di giugno 5", "il primo week-end di giugno", Refused}});
    expect_rows(SelectionCheck::MonthLeavesDayUnread, {{FR, "le rendez-vous est en mai 17", "en mai", Refused},
                                                       {ES, "el 14 do marzo", "marzo", Refused},
                                                       {FR, "le rendez-vous est en mai", "en mai", Reported},
                                                       // Digits glued to a letter of two bytes are no day.
                                                       {FR, "la salle é12 janvier", "janvier", Reported}});
    // The days of a span said after the month, the rules not reading them
    // with it; a word after the span's opener that is no day leaves the
    // month as said.
    expect_rows(SelectionCheck::MonthLeavesDayUnread, {{EN, "I'm away Feb between 2-7", "Feb", Refused},
                                                       {EN, "away in March between the 2nd and the 7th", "in March", Refused},
                                                       {DE, "ich bin im Februar zwischen 2-7 weg", "im Februar", Refused},
                                                       {ES, "estaré fuera en febrero entre 2-7", "en febrero", Refused},
                                                       {EN, "in March between us", "in March", Reported}});
    // A day said as an ordinal word before the month, which the rules did
    // not read with it; an ordinal that counts something else leaves it.
    expect_rows(SelectionCheck::MonthLeavesDayUnread, {{ES, "nos vemos el tercero de mayo", "mayo", Refused},
                                                       {IT, "partiamo il quarto di luglio", "luglio", Refused},
                                                       {ES, "el tercer piso de mayo", "mayo", Reported}});
}

TEST(SelectionChecks, LeavesYearUnread) {
    expect_rows(SelectionCheck::LeavesYearUnread, {{EN, "august 87", "august", Refused},
                                                   {EN, "august", "august", Reported}});
    // The count of years before a date the rules read without its year is
    // that year, no length of time.
    expect_rows(SelectionCheck::LeavesYearUnread, {{JA, "1603年2月12日に", "1603年", Refused},
                                                   {JA, "1603年2月12日に", "2月12日に", Refused},
                                                   {JA, "1000年の歴史", "1000年", Reported},
                                                   {JA, "2年間の12月", "2年間", Reported}});
}

TEST(SelectionChecks, PieceOfAHyphenedWord) {
    // A time joined by a hyphen to a word or to digits no time reads is a
    // piece of that word, on either side; joined to a time it stands.
    expect_rows(SelectionCheck::OffWordEdges, {{EN, "the post-christmas sales", "christmas", Refused},
                                               {FR, "on s'est vus cette semaine-là", "cette semaine", Refused},
                                               {DE, "am Oster-Wochenende", "Wochenende", Refused},
                                               {EN, "sep-23 5", "sep", Refused},
                                               {EN, "the monday-morning meeting", "the monday", Reported},
                                               {FR, "on se voit ce mois-ci", "ce mois-ci", Reported}});
    // A measure joined to a word is what the word is of; its unit joined to
    // digits is a piece of a name. A clock time's letters glued to its
    // digits are no word.
    expect_rows(SelectionCheck::OffWordEdges, {{EN, "two F-16 jets", "two F", Refused},
                                               {DE, "das neunhundert-Euro-Ticket", "neunhundert-Euro", Reported},
                                               {EN, "we had an hour-long talk", "an hour", Reported},
                                               {EN, "call me at 9am-ish", "at 9am-ish", Reported}});
}

TEST(SelectionChecks, EndOfUnreadRange) {
    expect_rows(SelectionCheck::EndOfUnreadRange, {{IT, "7:30 fino alle 9 ore", "7:30", Refused},
                                                   // "fino alle" is also a bound no rule reads alone,
                                                   // which refuses the second end before this check.
                                                   {IT, "7:30 ad 9 ore", "9 ore", Refused},
                                                   {FR, "5:00 au 8 heures", "5:00 au 8 heures", Reported},
                                                   {FR, "de 4:00 au 9 heures", "de 4:00 au 9 heures", Reported},
                                                   {FR, "4:00", "4:00", Reported}});
    // A time read without the word that opens its span, before the span's
    // length; read with it, or said with no opener, it stands.
    expect_rows(SelectionCheck::EndOfUnreadRange, {{EN, "book the room from 2 pm for two hours", "2 pm", Refused},
                                                   {FR, "du lundi pendant une semaine", "lundi", Refused},
                                                   {EN, "book the room at 2 pm for two hours", "at 2 pm", Reported},
                                                   {ES, "desde las 10 durante 3 horas", "desde las 10", Reported}});
    // Two digits above 24 that no time reads are no hour a span of the day
    // starts at, nor is a number signed by a word: they count something, and
    // the clock time after the joiner is read; a number that may be an hour
    // still opens a span.
    expect_rows(SelectionCheck::EndOfUnreadRange,
                {{FR, "prends le bus 42 à 8h15", "à 8h15", Reported},
                 {ES, "la mesa 35 a las 9 de la noche", "a las 9 de la noche", Reported},
                 {FR, "il fera moins 3 à 6h", "à 6h", Reported},
                 {FR, "la salle 15 à 10h", "à 10h", Refused}});
    // A span's first end, and the second end after its joiner.
    expect_rows(SelectionCheck::EndOfUnreadRange, {{ES, "de lunes a 3 de noviembre", "lunes", Refused},
                                                   {ES, "de lunes a 3 de noviembre", "3 de noviembre", Refused},
                                                   {PT, "do domingo a 3 de maio", "domingo", Refused},
                                                   {ES, "el lunes", "el lunes", Reported}});
    // A joiner that is the first word of the time after it joins nothing,
    // but for a time of the first end's form: "ad ottobre" is the span's
    // second end, "alle 9" a clock time of the day.
    expect_rows(SelectionCheck::EndOfUnreadRange, {{IT, "chiuso da marzo ad ottobre", "marzo", Refused},
                                                   {IT, "chiuso da marzo ad ottobre", "ad ottobre", Refused},
                                                   {IT, "da lunedì alle 9", "lunedì alle 9", Reported}});
}

TEST(SelectionChecks, LeavesCountUnread) {
    expect_rows(SelectionCheck::LeavesCountUnread,
                {{EN, "the second friday", "friday", Refused}, {EN, "friday", "friday", Reported}});
    // An ordinal in digits written in a way the rules do not read counts the
    // weekday all the same; digits a value reads whole ("10h") count nothing.
    expect_rows(SelectionCheck::LeavesCountUnread, {{FR, "le 2e lundi de mai", "lundi de mai", Refused},
                                                    {EN, "the 2d monday of may", "monday", Refused},
                                                    {FR, "à 10h lundi", "à 10h lundi", Reported}});
}

TEST(SelectionChecks, JoinsUnitToLongerTime) {
    expect_rows(SelectionCheck::JoinsUnitToLongerTime,
                {{EN, "next week of december", "next week of december", Refused},
                 {EN, "next week", "next week", Reported}});
}

TEST(SelectionChecks, SaidOfALongerUnit) {
    expect_rows(SelectionCheck::SaidOfALongerUnit,
                {{ES, "el último mes del año", "el último mes", Refused},
                 {FR, "la semaine dernière du mois", "la semaine dernière", Refused},
                 {EN, "tomorrow next week", "tomorrow", Refused},
                 {ES, "el último mes", "el último mes", Reported},
                 {EN, "tomorrow", "tomorrow", Reported}});
}

TEST(SelectionChecks, DaysOfUnreadMonth) {
    expect_rows(SelectionCheck::DaysOfUnreadMonth,
                {{ES, "entre el 4 y el 9 de xyz", "entre el 4 y el 9", Refused},
                 {ES, "de las 8 a las 9 de 3/14/2025", "de las 8 a las 9", Refused},
                 {ES, "entre el 4 y el 9", "entre el 4 y el 9", Reported}});
}

TEST(SelectionChecks, ClaimsAmountDigits) {
    // A time that starts with the number of an amount said with its currency
    // before it is passed over before this check is asked.
    expect_rows(SelectionCheck::OffWordEdges, {{EN, "$12 December 27", "12 December 27", Refused}});
    expect_rows(SelectionCheck::ClaimsAmountDigits, {{EN, "$12 December 27", "December 27", Reported},
                                                     {EN, "12 December 27", "12 December 27", Reported}});
    // An amount read off the words' edges is none: "30 f" of "30 für" is no
    // temperature whose digits the time takes, nor "2025 c" of "2025 con".
    expect_rows(SelectionCheck::ClaimsAmountDigits, {{DE, "Treffen um 18:30 für das Team", "um 18:30", Reported},
                                                     {IT, "il 10/12/2025 con Marco", "il 10/12/2025", Reported},
                                                     {EN, "at 18:30 f", "at 18:30", Refused}});
}

TEST(SelectionChecks, PieceOfUnreadDate) {
    expect_rows(SelectionCheck::PieceOfUnreadDate, {{ES, "el 14 do marzo", "el 14", Refused},
                                                    {ES, "el 14", "el 14", Reported}});
}

TEST(SelectionChecks, OffsetBesideUnit) {
    expect_rows(SelectionCheck::OffsetBesideUnit, {{FR, "dans 3 heures la semaine prochaine", "dans 3 heures", Refused},
                                                   {EN, "three hours later next week", "three hours later", Refused},
                                                   {FR, "dans 3 heures", "dans 3 heures", Reported}});
    // A unit before the offset counts as one after it does; past two words
    // neither does. A day that holds the moment confirms it, and a unit
    // beyond it, or on its other side, still refuses it.
    expect_rows(SelectionCheck::OffsetBesideUnit,
                {{FR, "demain, dans 3 heures", "dans 3 heures", Refused},
                 {FR, "dans 3 heures et puis beaucoup plus tard la semaine prochaine", "dans 3 heures", Reported},
                 {FR, "aujourd'hui dans 3 heures", "dans 3 heures", Reported},
                 {FR, "aujourd'hui dans 3 heures la semaine prochaine", "dans 3 heures", Refused},
                 {FR, "la semaine prochaine aujourd'hui dans 3 heures", "dans 3 heures", Refused}});
}

TEST(SelectionChecks, PartOfASum) {
    expect_rows(SelectionCheck::PartOfASum, {{EN, "2 months, 10 days ago", "10 days ago", Refused},
                                             {EN, "2 months, 10 days ago", "2 months", Refused},
                                             {DE, "vor 3 Jahren, 2 Monaten", "vor 3 Jahren", Refused},
                                             {EN, "10 days ago", "10 days ago", Reported}});
    // The cents of one of a currency the rules did not read.
    expect_rows(SelectionCheck::PartOfASum, {{EN, "it costs a dollar and fifty cents", "fifty cents", Refused},
                                             {EN, "it costs a pound and twenty pence", "twenty", Refused},
                                             {EN, "it costs a dollar and a quarter", "a quarter", Refused},
                                             {EN, "it costs one dollar and fifty cents",
                                              "one dollar and fifty cents", Reported}});
}

TEST(SelectionChecks, SumOfDates) {
    // A number read both as a count of years and as that year, in a sum of
    // durations: the years of the calendar are read, not their sum; a short
    // count the rules also take for a year of this century stays a count.
    expect_rows(SelectionCheck::SumOfDates, {{JA, "2010年と2012年に行った", "2010年と2012年", Refused},
                                            {JA, "2010年と2012年に行った", "2010年", Reported},
                                            {JA, "1998年と5ヶ月", "1998年と5ヶ月", Refused},
                                            {JA, "2年と3ヶ月かかった", "2年と3ヶ月", Reported},
                                            {KO, "2015년 몇 달 동안 일했다", "2015년 몇 달 동안", Refused},
                                            {KO, "3년 동안 일했다", "3년 동안", Reported}});
}

TEST(SelectionChecks, DigitsComposed) {
    // Digits are written whole: two of them are two numbers.
    expect_rows(SelectionCheck::DigitsComposed, {{EN, "seats 20 4", "20 4", Refused},
                                                 {EN, "seats 20 4", "20", Reported},
                                                 {FR, "le score est 10 7", "10 7", Refused},
                                                 {ES, "son 30 y 4", "30 y 4", Refused},
                                                 // Whatever grain a rule of scales gives the sum.
                                                 {ES, "son 600 34 sillas", "600 34", Refused},
                                                 {ES, "son 600 34 sillas", "600", Reported},
                                                 // Nor are two read as the tens and units of hundreds
                                                 // the first leaves unsaid, as number words are.
                                                 {EN, "it costs 5 30 dollars", "5 30 dollars", Refused},
                                                 {EN, "it costs 5 30 dollars", "30 dollars", Reported},
                                                 {EN, "in 3 20 days", "in 3 20 days", Refused},
                                                 {EN, "one twenty two people", "one twenty two", Reported},
                                                 {FR, "10 000 habitants", "10 000", Reported},
                                                 {FR, "10\u202F000 habitants", "10\u202F000", Reported},
                                                 {EN, "twenty four", "twenty four", Reported},
                                                 {EN, "1 million 20 thousand", "1 million 20 thousand", Reported},
                                                 {ES, "son 25 mil 3", "25 mil 3", Reported},
                                                 {JA, "37万2,540", "37万2,540", Reported}});
    // An ordinal is composed as a number is: "20 the 5th" is no 25th.
    expect_rows(SelectionCheck::DigitsComposed, {{EN, "20 the 5th of May", "20 the 5th of May", Refused},
                                                 {EN, "20 the 5th of May", "the 5th of May", Reported},
                                                 {EN, "the twenty fifth of May", "the twenty fifth of May", Reported}});
}

TEST(SelectionChecks, SignAfterANumber) {
    expect_rows(SelectionCheck::SignAfterANumber, {{EN, "read pages 10 - 12", "- 12", Refused},
                                                   {EN, "read pages 10 - 12", "10", Refused},
                                                   {DE, "es steht 3 - 1", "3", Refused},
                                                   {EN, "it is -5 outside", "-5", Reported},
                                                   {EN, "between 5 and -3", "-3", Reported}});
    // A number word the rules read but do not report (one that may be an
    // article) makes the sign after it a minus all the same.
    expect_rows(SelectionCheck::SignAfterANumber, {{IT, "uno meno dieci", "meno dieci", Refused},
                                                   {PT, "é uma menos dez", "menos dez", Refused},
                                                   {IT, "fa meno dieci", "meno dieci", Reported}});
}

// A time linked to a word before it that names a thing is that thing's; a
// time of the day joined to a year alone is no time said.
TEST(SelectionChecks, TimesOfAThingOrAYearAlone) {
    expect_rows(SelectionCheck::SaidOfAThingBefore, {{JA, "パーティーの夜に会う", "夜に", Refused},
                                                     {KO, "파티의 밤에 만나요", "밤에", Refused},
                                                     {JA, "金曜日の夜に会う", "金曜日の夜に", Reported}});
    expect_rows(SelectionCheck::HoursOfAYear, {{JA, "3の夜", "3の夜", Refused},
                                               {JA, "明日の夜", "明日の夜", Reported}});
}

TEST(SelectionChecks, EveryCheckHasItsOwnName) {
    std::set<std::string_view> names;
    // Up to the last check.
    for (auto c = std::uint8_t{0}; c <= static_cast<std::uint8_t>(SelectionCheck::HoursOfAYear); ++c) {
        const std::string_view name = check_name(static_cast<SelectionCheck>(c));
        EXPECT_NE(name, "unknown") << int{c};
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

}  // namespace
}  // namespace grammar
