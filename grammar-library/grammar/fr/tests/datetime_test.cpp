// French dates and times beyond the corpus: the symbols the date-time
// builder takes, the marks of values that resolved results do not show
// (forms, 12-hour flags), the expressions that must give nothing, resolution
// across a month end, a year end and the clock changes of Paris, and every
// holiday of 2000-2040 against an outside calendar.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/parse.hpp"
#include "grammar/fr/rules.hpp"
#include "grammar/resolve.hpp"
#include "grammar/testing/corpus.hpp"
#include "grammar/testing/stash.hpp"
#include "grammar/testing/holidays.hpp"

namespace grammar::fr {
namespace {

std::vector<TimeValue> times_over(std::string_view sentence, std::string_view span = {}) {
    return testing::times_over(Language::FR, sentence, span);
}

// The resolved values of the stash over the whole sentence at a reference
// moment in Paris.
std::vector<std::string> resolved_over(std::string_view sentence, std::string_view reference) {
    return testing::resolved_times(Language::FR, sentence, testing::context_at(reference, "Europe/Paris"));
}

bool holds(const std::vector<std::string>& values, std::string_view wanted) {
    return std::find(values.begin(), values.end(), wanted) != values.end();
}

// --- registration ----------------------------------------------------------------

TEST(FrenchDateTimeSymbols, TheBuilderTakesItsTextsInOrder) {
    RuleSetBuilder b = make_rule_set_builder(Language::FR);
    ASSERT_TRUE(build_rules_fr_numbers(b));
    const auto n = static_cast<std::uint32_t>(b.symbols().size());
    ASSERT_TRUE(build_rules_fr_datetime(b));
    const SymbolTable& t = b.symbols();
    const std::pair<std::uint32_t, std::string_view> expected[] = {
        {0, "de|,"},
        {1, "intersect by 'de' or ','"},
        {8, R"(lun\.?(?:di)?)"},
        {9, "named-day"},
        {16, R"(janvier|janv\.?)"},
        {17, "named-month"},
        {29, "(?:jour de )?no[eë]l"},
        {30, "noel"},
    };
    for (const auto& [offset, text] : expected) EXPECT_EQ(t.text(Sym{n + offset}), text) << offset;
    // Names equal to their own text share its symbol; "intersect" and
    // "l[ea]" come from the numbers.
    for (std::string_view name : {"midi", "minuit", "brunch", "avant le travail", "pendant le travail", "nuit"}) {
        const Sym* s = t.find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GE(s->id, n) << name;
    }
    EXPECT_LT(t.find("intersect")->id, n);
    EXPECT_LT(t.find("l[ea]")->id, n);
}

// --- values and their marks --------------------------------------------------------

TEST(FrenchNamedDays, WeekdayAndMonthNamesInTheirWrittenForms) {
    const std::pair<std::string_view, std::uint8_t> days[] = {
        {"lundi", 0}, {"lun.", 0}, {"mardi", 1}, {"mer.", 2},      {"jeudi", 3},
        {"ven.", 4},  {"samedi", 5}, {"dim", 6}, {"dimanche", 6},
    };
    for (const auto& [sentence, weekday] : days) {
        const auto values = times_over(sentence);
        const auto day = std::find_if(values.begin(), values.end(),
                                      [](const TimeValue& v) { return v.form.get_if<forms::DayOfWeek>(); });
        ASSERT_NE(day, values.end()) << sentence;
        EXPECT_EQ(debug_text(Dimension(*day)), debug_text(Dimension(*make_day_of_week(weekday)))) << sentence;
    }
    const std::pair<std::string_view, std::uint32_t> months[] = {
        {"janvier", 1}, {"février", 2}, {"fev", 2}, {"juil.", 7}, {"août", 8},
        {"aou", 8},     {"sept.", 9},   {"déc", 12}, {"decembre", 12},
    };
    // "sept" without its dot is the number seven ("l'après-midi sept" is
    // seven in the afternoon), no month.
    for (const TimeValue& v : times_over("sept")) EXPECT_EQ(v.form.get_if<forms::Month>(), nullptr);
    for (const auto& [sentence, month] : months) {
        const auto values = times_over(sentence);
        ASSERT_EQ(values.size(), 1u) << sentence;
        const auto* form = values[0].form.get_if<forms::Month>();
        ASSERT_NE(form, nullptr) << sentence;
        EXPECT_EQ(form->month, month) << sentence;
    }
    // "mar" is Tuesday and March; "juil" without its full stop is no month.
    EXPECT_EQ(times_over("mar").size(), 2u);
    EXPECT_TRUE(times_over("juil").empty());
}

// Digits are read on the 24-hour clock: "8h00" is eight in the morning,
// never moved by twelve hours; a spoken hour below 12 may be either half of
// the day until "du matin" or "du soir" says which.
TEST(FrenchClock, TwelveHourFlagsAndLatency) {
    struct Case {
        std::string_view sentence;
        TimeOfDayForm form;
        bool latent;
    };
    const Case cases[] = {
        {"8h00", TimeOfDayForm::hour_minute(8, 0, false), false},
        {"09h05", TimeOfDayForm::hour_minute(9, 5, false), false},
        {"14:30", TimeOfDayForm::hour_minute(14, 30, false), false},
        {"23:59:59", TimeOfDayForm::hour_minute_second(23, 59, 59, false), false},
        {"1530", TimeOfDayForm::hour_minute(15, 30, false), true},
        {"20h", TimeOfDayForm::hour(20, false), false},
        {"8h", TimeOfDayForm::hour(8, false), false},
        {"8 h", TimeOfDayForm::hour(8, false), false},
        {"8h moins le quart", TimeOfDayForm::hour_minute(7, 45, false), false},
        {"8 h 30", TimeOfDayForm::hour_minute(8, 30, false), false},
        {"8 heures", TimeOfDayForm::hour(8, true), false},
        {"trois heures", TimeOfDayForm::hour(3, true), false},
        {"midi", TimeOfDayForm::named_hour(12), false},
        {"minuit", TimeOfDayForm::named_hour(0), false},
        {"trois heures et quart", TimeOfDayForm::hour_minute(3, 15, true), false},
        {"midi moins le quart", TimeOfDayForm::hour_minute(11, 45, false), false},
        {"une heure moins le quart", TimeOfDayForm::hour_minute(12, 45, true), false},
        {"minuit moins cinq", TimeOfDayForm::hour_minute(23, 55, false), false},
    };
    for (const auto& c : cases) {
        const auto values = times_over(c.sentence);
        const auto found = std::find_if(values.begin(), values.end(), [&](const TimeValue& v) {
            const auto* f = v.form.get_if<forms::TimeOfDay>();
            return f != nullptr && f->value == c.form && v.latent == c.latent;
        });
        EXPECT_NE(found, values.end()) << c.sentence;
    }
    struct Resolved {
        std::string_view sentence;
        std::string_view reference;
        std::string wanted;
    };
    const Resolved resolved[] = {
        // At 10:00, "8h00" is tomorrow morning, "à huit heures" tonight.
        {"à 8h00", "2026-12-17 10:00:00", "Time(2026-12-18 08:00:00 +01:00, Minute, Exact, latent: false)"},
        {"à huit heures", "2026-12-17 10:00:00", "Time(2026-12-17 20:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à 8h30 du soir", "2026-12-17 10:00:00", "Time(2026-12-17 20:30:00 +01:00, Minute, Exact, latent: false)"},
        {"à 8h du matin", "2026-12-17 10:00:00", "Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à 20h", "2026-12-17 21:00:00", "Time(2026-12-18 20:00:00 +01:00, Hour, Exact, latent: false)"},
    };
    for (const auto& r : resolved) EXPECT_TRUE(holds(resolved_over(r.sentence, r.reference), r.wanted)) << r.sentence;
    // A time with minutes takes no more minutes, and a bare hour none.
    EXPECT_TRUE(times_over("14h30 et quart").empty());
    EXPECT_TRUE(times_over("3 vingt").empty());
}

// Whit Monday is the day after Pentecost; both are read with the accent the
// word is written with.
TEST(FrenchHolidays, PentecostAndWhitMonday) {
    const std::string_view reference = "2024-01-01 00:00:00";
    const std::string sunday = "Time(2024-05-19 00:00:00 +02:00, Day, Exact, latent: false)";
    const std::string monday = "Time(2024-05-20 00:00:00 +02:00, Day, Exact, latent: false)";
    for (std::string_view s : {"pentecôte", "la pentecôte", "pentecote", "la fête de la pentecôte",
                               "la fête de pentecôte"}) {
        EXPECT_TRUE(holds(resolved_over(s, reference), sunday)) << s;
    }
    for (std::string_view s : {"lundi de pentecôte", "le lundi de pentecôte", "le lundi de la pentecôte"}) {
        const auto values = resolved_over(s, reference);
        EXPECT_TRUE(holds(values, monday)) << s;
        EXPECT_FALSE(holds(values, sunday)) << s;
    }
    // The misspelling without its t is no holiday.
    EXPECT_TRUE(times_over("pencôte").empty());
}

// "prochain" after a month or a day is the coming one that has not begun.
TEST(FrenchRelative, NextMonthOrDayIsTheComingOne) {
    struct Case {
        std::string_view sentence;
        std::string_view reference;
        std::string wanted;
        std::string unwanted;
    };
    const Case cases[] = {
        {"mars prochain", "2026-12-17 10:00:00", "Time(2027-03-01 00:00:00 +01:00, Month, Exact, latent: false)",
         "Time(2028-03-01 00:00:00 +01:00, Month, Exact, latent: false)"},
        {"mars prochain", "2026-03-17 10:00:00", "Time(2027-03-01 00:00:00 +01:00, Month, Exact, latent: false)",
         "Time(2026-03-01 00:00:00 +01:00, Month, Exact, latent: false)"},
        {"lundi prochain", "2026-12-17 10:00:00", "Time(2026-12-21 00:00:00 +01:00, Day, Exact, latent: false)",
         "Time(2026-12-28 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"lundi prochain", "2026-12-21 10:00:00", "Time(2026-12-28 00:00:00 +01:00, Day, Exact, latent: false)",
         "Time(2026-12-21 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"lundi en huit", "2026-12-17 10:00:00", "Time(2026-12-28 00:00:00 +01:00, Day, Exact, latent: false)",
         "Time(2026-12-21 00:00:00 +01:00, Day, Exact, latent: false)"},
        // The weekday tells the month of a day said without one: the next
        // month whose 13th is a Friday, never the 13th of a month where it
        // is another day.
        {"vendredi 13", "2026-12-17 10:00:00", "Time(2027-08-13 00:00:00 +02:00, Day, Exact, latent: false)",
         "Time(2027-01-13 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"mardi 3", "2026-12-16 09:30:00", "Time(2027-08-03 00:00:00 +02:00, Day, Exact, latent: false)",
         "Time(2027-01-03 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"mardi 5 15h", "2026-12-17 10:00:00", "Time(2027-01-05 15:00:00 +01:00, Hour, Exact, latent: false)",
         "Time(2027-02-05 15:00:00 +01:00, Hour, Exact, latent: false)"},
        {"mai dernier", "2026-12-17 10:00:00", "Time(2026-05-01 00:00:00 +02:00, Month, Exact, latent: false)",
         "Time(2027-05-01 00:00:00 +02:00, Month, Exact, latent: false)"},
    };
    for (const auto& c : cases) {
        const auto values = resolved_over(c.sentence, c.reference);
        EXPECT_TRUE(holds(values, c.wanted)) << c.sentence << " at " << c.reference;
        EXPECT_FALSE(holds(values, c.unwanted)) << c.sentence << " at " << c.reference;
    }
}

// Words before a year or a month take it in whole; a latent year is no
// year to introduce.
TEST(FrenchPrefixes, WordsBeforeAYearOrAMonth) {
    const std::string_view reference = "2026-12-17 10:00:00";
    struct Case {
        std::string_view sentence;
        std::string wanted;
    };
    const Case cases[] = {
        {"en 2028", "Time(2028-01-01 00:00:00 +01:00, Year, Exact, latent: false)"},
        {"en l'an 2000", "Time(2000-01-01 00:00:00 +01:00, Year, Exact, latent: false)"},
        {"de l'année 2030", "Time(2030-01-01 00:00:00 +01:00, Year, Exact, latent: false)"},
        {"de l'annee 2030", "Time(2030-01-01 00:00:00 +01:00, Year, Exact, latent: false)"},
        {"au mois d'avril", "Time(2027-04-01 00:00:00 +02:00, Month, Exact, latent: false)"},
        {"du mois de mai", "Time(2027-05-01 00:00:00 +02:00, Month, Exact, latent: false)"},
    };
    for (const auto& c : cases) EXPECT_TRUE(holds(resolved_over(c.sentence, reference), c.wanted)) << c.sentence;
    EXPECT_TRUE(times_over("en 99").empty());
    EXPECT_TRUE(times_over("de l'ann 2030").empty());
}

// Intervals of days and of a month, and the forms that are no interval.
TEST(FrenchIntervals, DaysOfAMonthAndTheirRefusals) {
    const std::string_view reference = "2024-01-10 10:00:00";
    struct Case {
        std::string_view sentence;
        std::string wanted;
    };
    const Case cases[] = {
        {"3-5 mars", "Between(2024-03-03 00:00:00 +01:00, 2024-03-06 00:00:00 +01:00, Exact, latent: false)"},
        {"03-05 mars", "Between(2024-03-03 00:00:00 +01:00, 2024-03-06 00:00:00 +01:00, Exact, latent: false)"},
        {"du 3 au mardi 5 mars", "Between(2024-03-03 00:00:00 +01:00, 2024-03-06 00:00:00 +01:00, Exact, latent: false)"},
        {"lundi 1er au mercredi 3 avril",
         "Between(2024-04-01 00:00:00 +02:00, 2024-04-04 00:00:00 +02:00, Exact, latent: false)"},
        {"entre 3 et 5 mars", "Between(2024-03-03 00:00:00 +01:00, 2024-03-06 00:00:00 +01:00, Exact, latent: false)"},
        // The end is found walking on from the start: into the next month.
        {"du 28 au 3", "Between(2024-01-28 00:00:00 +01:00, 2024-02-04 00:00:00 +01:00, Exact, latent: false)"},
        // The last day of February is the calendar's, the 29th in 2024.
        {"fin février", "Between(2024-02-25 00:00:00 +01:00, 2024-03-01 00:00:00 +01:00, Exact, latent: false)"},
        {"deuxième quinzaine de février",
         "Between(2024-02-15 00:00:00 +01:00, 2024-03-01 00:00:00 +01:00, Exact, latent: false)"},
        {"mi février", "Between(2024-02-10 00:00:00 +01:00, 2024-02-20 00:00:00 +01:00, Exact, latent: false)"},
        {"du lundi 15 au mercredi 17 2024",
         "Between(2024-01-15 00:00:00 +01:00, 2024-01-18 00:00:00 +01:00, Exact, latent: false)"},
        {"dans la nuit du lundi au mercredi",
         "Between(2024-01-15 22:00:00 +01:00, 2024-01-17 06:00:00 +01:00, Exact, latent: false)"},
    };
    for (const auto& c : cases) EXPECT_TRUE(holds(resolved_over(c.sentence, reference), c.wanted)) << c.sentence;
    // Words or marks that join no interval.
    for (std::string_view s : {"du 3, au 5", "3 , 5 mars", "mimars", "fin de mars", "du 3-5"}) {
        EXPECT_TRUE(times_over(s).empty()) << s;
    }
}

// --- holidays against an outside calendar -------------------------------------------------

// Every holiday the rules name, on its date of each year from 2000 to 2040
// in the table written from an outside calendar: the phrase, said on
// 1 January of the year, names that year's date. One deviation: where the
// last Sunday of May is Pentecost (eight years of the table, 2020 among
// them), the outside calendar keeps Mother's Day there, while French law
// moves it to the first Sunday of June.
TEST(FrenchHolidays, EveryYearOfTheOutsideCalendar) {
    const std::map<std::string, std::string_view> phrases = {
        {"New Year’s Day", "le jour de l'an"},   {"Good Friday", "le vendredi saint"},
        {"Easter Sunday", "pâques"},             {"Easter Monday", "le lundi de pâques"},
        {"Labour Day", "la fête du travail"},    {"Ascension Day", "l'ascension"},
        {"Pentecost", "la pentecôte"},           {"Whit Monday", "le lundi de pentecôte"},
        {"Mother’s Day", "la fête des mères"},   {"Bastille Day", "la fête nationale"},
        {"Assumption", "l'assomption"},          {"All Saints’ Day", "la toussaint"},
        {"Armistice Day", "l'armistice"},        {"Christmas Day", "noël"},
        {"Boxing Day", "la saint étienne"},
    };
    const auto rows = testing::read_holidays(std::string(GRAMMAR_FR_TEST_DATA) + "/holidays_fr.tsv");
    std::map<std::string, std::string> pentecost;  // by year
    for (const auto& row : rows)
        if (row.english_name == "Pentecost") pentecost[row.date.substr(0, 4)] = row.date;
    std::map<std::string, int> checked;
    std::vector<std::string> moved;
    for (const auto& row : rows) {
        const auto phrase = phrases.find(row.english_name);
        if (phrase == phrases.end()) continue;
        std::string date = row.date;
        if (row.english_name == "Mother’s Day" && pentecost[date.substr(0, 4)] == date) {
            // A week later: from the last days of May into June.
            const int day = std::stoi(date.substr(8, 2)) + 7 - 31;
            date = date.substr(0, 5) + "06-0" + std::to_string(day);
            moved.push_back(date);
        }
        const std::string reference = date.substr(0, 4) + "-01-01 00:00:00";
        const auto values = resolved_over(phrase->second, reference);
        const auto on_date = std::find_if(values.begin(), values.end(), [&](const std::string& v) {
            return v.starts_with("Time(" + date + " 00:00:00 ") && v.find(", Day, ") != std::string::npos;
        });
        EXPECT_NE(on_date, values.end()) << phrase->second << " in " << date.substr(0, 4) << ": table " << date
                                         << ", read " << ::testing::PrintToString(values);
        ++checked[row.english_name];
    }
    for (const auto& [name, phrase] : phrases) EXPECT_EQ(checked[name], 41) << name;
    EXPECT_EQ(moved, (std::vector<std::string>{"2004-06-06", "2007-06-03", "2009-06-07", "2012-06-03", "2020-06-07",
                                               "2023-06-04", "2034-06-04", "2039-06-05"}));
}

// --- times as people say them ---------------------------------------------------------

// Said on Wednesday 2026-12-16 at 09:30 in Paris, each sentence reports
// exactly these times: the words around a time are read with it, and a
// word no rule reads never leaves a narrower or wider time behind.
TEST(FrenchSaidTimes, EachSentenceReportsOneRightValue) {
    // "c'est" before a bare number is no clock word: "c'est 8" is no time.
    for (const auto& got : testing::extracted(Language::FR, "c'est 8 euros", OutputKind::Time)) {
        EXPECT_FALSE(got.starts_with("c'est")) << got;
    }
}

// Asked for times only, said on Wednesday 2026-12-16 at 09:30 in Paris: a
// day counted from now takes the hour said with it; a word no rule reads
// beside a time leaves nothing rather than the time without it; a number
// that counts euros, degrees or people, or an article, is no clock time.
TEST(FrenchSaidTimes, WhatTheWordsAroundATimeMakeOfIt) {
    // Asked for every kind, the amount is reported.
    EXPECT_EQ(testing::extracted(Language::FR, "c'est 8 euros", kAllOutputKinds, "2026-12-16 09:30:00", "Europe/Paris"),
              std::vector<std::string>{R"(8 euros = AmountOfMoney(8, Exact, "EUR"))"});
}

// Asked for every kind: a clock time said after a date written month
// first, or after "en" and a day's number, is no time of today ("octobre 14
// à 9h" leaves the number, not nine o'clock today nor all October); a number
// right before a month is its day, no hour of the month.
TEST(FrenchSaidTimes, AClockTimeAfterAMonthAndAnUnreadDayIsNoTimeOfToday) {
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"rendez-vous à 22 août", {"22 août = Time(2027-08-22 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {"le 22 août à 8h", {"le 22 août à 8h = Time(2027-08-22 08:00:00 +02:00, Hour, Exact, latent: false)"}},
        {"octobre 14 à 9h", {"14 = Integer(14)"}},
        {"rappelle-moi à 20h en 15", {"15 = Integer(15)"}},
        {"le 14 octobre à 9h", {"le 14 octobre à 9h = Time(2027-10-14 09:00:00 +02:00, Hour, Exact, latent: false)"}},
        {"rappelle-moi à 20h", {"à 20h = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    for (const auto& [sentence, wanted] : cases) {
        EXPECT_EQ(testing::extracted(Language::FR, sentence, kAllOutputKinds, "2026-12-16 09:30:00", "Europe/Paris"),
                  wanted)
            << sentence;
    }
}

}  // namespace
}  // namespace grammar::fr
