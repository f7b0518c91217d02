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

// What is reported asked for times only, said on Wednesday 2026-12-16 at
// 09:30 in Paris, against what each sentence must report.
void expect_times_on_wednesday(std::span<const std::pair<std::string_view, std::vector<std::string>>> cases) {
    for (const auto& [sentence, wanted] : cases) {
        EXPECT_EQ(testing::extracted(Language::FR, sentence, OutputKind::Time, "2026-12-16 09:30:00", "Europe/Paris"), wanted)
            << sentence;
    }
}

std::vector<TimeValue> times_over(std::string_view sentence, std::string_view span = {}) {
    return testing::times_over(Language::FR, sentence, span);
}

// The resolved values of the stash over the whole sentence at a reference
// moment in Paris.
std::vector<std::string> resolved_over(std::string_view sentence, std::string_view reference) {
    CorpusExample e;
    e.reference = *parse_reference(reference);
    e.zone = "Europe/Paris";
    const auto context = testing::context_of(e);
    EXPECT_TRUE(context);
    std::vector<std::string> out;
    for (const auto& t : times_over(sentence)) out.push_back(debug_text(resolve_value(Dimension(t), *context)));
    return out;
}

bool holds(const std::vector<std::string>& values, std::string_view wanted) {
    return std::find(values.begin(), values.end(), wanted) != values.end();
}

// A sentence said at a moment in Paris, and one "span = value" its
// extraction reports.
struct Extracted {
    std::string_view sentence;
    std::string_view reference;
    std::string wanted;
};

void expect_extracted(std::span<const Extracted> cases) {
    for (const auto& c : cases) {
        const auto got = testing::extracted(Language::FR, c.sentence, OutputKind::Time, c.reference, "Europe/Paris");
        EXPECT_TRUE(holds(got, c.wanted)) << c.sentence << " at " << c.reference << "; reported "
                                          << ::testing::PrintToString(got);
    }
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
        {"lundi", 0}, {"lun.", 0}, {"mardi", 1}, {"mer", 2},      {"jeudi", 3},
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
        {"midi", TimeOfDayForm::hour(12, false), false},
        {"minuit", TimeOfDayForm::hour(0, false), false},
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

// An hour written "h" after digits is on the 24-hour clock wherever it is
// read: alone, with minutes before or after it, in a span or an open end. A
// part of the day said with it picks its half; the word "heures" leaves the
// half open, and the next one is taken.
TEST(FrenchClock, DigitsWithHAreNeverMovedByTwelveHours) {
    const std::string_view morning = "2026-12-17 10:00:00";
    const std::string_view evening = "2026-12-17 21:00:00";
    const Extracted cases[] = {
        {"à 8h", morning, "à 8h = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à 8h", evening, "à 8h = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à 8h", "2026-12-17 06:00:00", "à 8h = Time(2026-12-17 08:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à 8 h 30", morning, "à 8 h 30 = Time(2026-12-18 08:30:00 +01:00, Minute, Exact, latent: false)"},
        {"à 8h moins le quart", morning,
         "à 8h moins le quart = Time(2026-12-18 07:45:00 +01:00, Minute, Exact, latent: false)"},
        {"à 8h et quart", morning, "à 8h et quart = Time(2026-12-18 08:15:00 +01:00, Minute, Exact, latent: false)"},
        {"à 7h30 demain", morning, "à 7h30 demain = Time(2026-12-18 07:30:00 +01:00, Minute, Exact, latent: false)"},
        {"à 22h", evening, "à 22h = Time(2026-12-17 22:00:00 +01:00, Hour, Exact, latent: false)"},
        {"jusqu'à 8h", morning, "jusqu'à 8h = Before(2026-12-18 08:00:00 +01:00, Exact, latent: false)"},
        {"entre 8h et 9h", morning,
         "entre 8h et 9h = Between(2026-12-18 08:00:00 +01:00, 2026-12-18 09:00:00 +01:00, Exact, latent: false)"},
        // A part of the day picks the half.
        {"à 8h du soir", morning, "à 8h du soir = Time(2026-12-17 20:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à 8h du matin", evening, "à 8h du matin = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"},
        {"3h de l'après-midi", morning,
         "3h de l'après-midi = Time(2026-12-17 15:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à 8h ce soir", morning, "à 8h ce soir = Time(2026-12-17 20:00:00 +01:00, Hour, Exact, latent: false)"},
        {"ce soir à 8h30", morning, "ce soir à 8h30 = Time(2026-12-17 20:30:00 +01:00, Minute, Exact, latent: false)"},
        {"demain soir à 8h", morning,
         "demain soir à 8h = Time(2026-12-18 20:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à 8h demain matin", evening,
         "à 8h demain matin = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à 11h cette nuit", morning, "à 11h cette nuit = Time(2026-12-17 23:00:00 +01:00, Hour, Exact, latent: false)"},
        // The word leaves the half open.
        {"à huit heures", morning, "à huit heures = Time(2026-12-17 20:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à 8 heures", morning, "à 8 heures = Time(2026-12-17 20:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à 8 heures", evening, "à 8 heures = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"},
        {"à huit heures moins le quart", morning,
         "à huit heures moins le quart = Time(2026-12-17 19:45:00 +01:00, Minute, Exact, latent: false)"},
    };
    expect_extracted(cases);
}

// "cette nuit" is the night under way or the coming one, whenever it is
// said; the other parts of the day said with "ce" are those of the current
// day.
TEST(FrenchPartsOfDay, TonightIsTheNightUnderWayOrTheComingOne) {
    const std::string night = "Between(2026-12-17 22:00:00 +01:00, 2026-12-18 06:00:00 +01:00, Exact, latent: false)";
    const Extracted cases[] = {
        {"cette nuit", "2026-12-17 08:00:00", "cette nuit = " + night},
        {"cette nuit", "2026-12-17 22:30:00", "cette nuit = " + night},
        {"cette nuit", "2026-12-18 02:00:00", "cette nuit = " + night},
        {"cette nuit", "2026-12-18 06:30:00",
         "cette nuit = Between(2026-12-18 22:00:00 +01:00, 2026-12-19 06:00:00 +01:00, Exact, latent: false)"},
        {"cette nuit à 3h", "2026-12-17 22:30:00",
         "cette nuit à 3h = Time(2026-12-18 03:00:00 +01:00, Hour, Exact, latent: false)"},
        {"cette nuit à 3h", "2026-12-18 02:00:00",
         "cette nuit à 3h = Time(2026-12-18 03:00:00 +01:00, Hour, Exact, latent: false)"},
        {"cette nuit à 23h", "2026-12-17 08:00:00",
         "cette nuit à 23h = Time(2026-12-17 23:00:00 +01:00, Hour, Exact, latent: false)"},
        {"ce soir", "2026-12-18 02:00:00",
         "ce soir = Between(2026-12-18 18:00:00 +01:00, 2026-12-19 00:00:00 +01:00, Exact, latent: false)"},
        {"ce matin", "2026-12-17 22:30:00",
         "ce matin = Between(2026-12-17 04:00:00 +01:00, 2026-12-17 12:00:00 +01:00, Exact, latent: false)"},
    };
    expect_extracted(cases);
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

// --- resolution at fixed moments ------------------------------------------------------

TEST(FrenchDateResolution, MonthEndYearEndAndClockChanges) {
    const Extracted cases[] = {
        // A month end in a leap year, and the end of a year.
        {"demain", "2024-02-28 23:30:00", "demain = Time(2024-02-29 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"après-demain", "2024-02-28 23:30:00",
         "après-demain = Time(2024-03-01 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"hier", "2026-03-01 00:10:00", "hier = Time(2026-02-28 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"réveille-moi demain à 9h", "2026-12-31 23:30:00",
         "demain à 9h = Time(2027-01-01 09:00:00 +01:00, Hour, Exact, latent: false)"},
        {"le 2 janvier", "2026-12-31 23:30:00",
         "le 2 janvier = Time(2027-01-02 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"à la fin du mois", "2024-02-10 10:00:00",
         "à la fin du mois = Between(2024-02-20 00:00:00 +01:00, 2024-03-01 00:00:00 +01:00, Exact, latent: true)"},
        // Paris moves its clocks forward on 29 March 2026 at 02:00 and back
        // on 25 October 2026 at 03:00.
        {"demain", "2026-03-28 21:00:00", "demain = Time(2026-03-29 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"demain à 8h30", "2026-03-28 21:00:00",
         "demain à 8h30 = Time(2026-03-29 08:30:00 +02:00, Minute, Exact, latent: false)"},
        {"demain à 8h30", "2026-10-24 21:00:00",
         "demain à 8h30 = Time(2026-10-25 08:30:00 +01:00, Minute, Exact, latent: false)"},
        {"dimanche à 1h30", "2026-10-24 12:00:00",
         "dimanche à 1h30 = Time(2026-10-25 01:30:00 +02:00, Minute, Exact, latent: false)"},
        {"ce soir", "2026-10-25 10:00:00",
         "ce soir = Between(2026-10-25 18:00:00 +01:00, 2026-10-26 00:00:00 +01:00, Exact, latent: false)"},
        // The week-end of the spring change is an hour shorter.
        {"ce week-end", "2026-03-26 10:00:00",
         "ce week-end = Between(2026-03-27 18:00:00 +01:00, 2026-03-30 00:00:00 +02:00, Exact, latent: false)"},
    };
    expect_extracted(cases);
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
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        // Words that narrow a day read with it; the day alone stays whole.
        {"je reviendrai fin de demain",
         {"fin de demain = Between(2026-12-17 17:00:00 +01:00, 2026-12-17 21:00:00 +01:00, Exact, latent: false)"}},
        {"je reviendrai demain", {"demain = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"fin de lundi",
         {"fin de lundi = Between(2026-12-21 17:00:00 +01:00, 2026-12-21 21:00:00 +01:00, Exact, latent: false)"}},
        {"au milieu de demain",
         {"au milieu de demain = Between(2026-12-17 11:00:00 +01:00, 2026-12-17 16:00:00 +01:00, Exact, latent: false)"}},
        {"en début de demain",
         {"en début de demain = Between(2026-12-17 06:00:00 +01:00, 2026-12-17 10:00:00 +01:00, Exact, latent: false)"}},
        {"fin de journée",
         {"fin de journée = Between(2026-12-16 17:00:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: true)"}},
        {"rendez-vous tôt dans la soirée",
         {"tôt dans la soirée = Between(2026-12-16 18:00:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: true)"}},
        {"rendez-vous tard le soir",
         {"tard le soir = Between(2026-12-16 21:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: true)"}},
        {"rendez-vous dans la soirée",
         {"dans la soirée = Between(2026-12-16 18:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {"en début de semaine",
         {"en début de semaine = Between(2026-12-21 00:00:00 +01:00, 2026-12-23 00:00:00 +01:00, Exact, latent: false)"}},
        // After il est and c'est a clock time is a time; c'est before a bare number is none.
        {"C'est 8 et quart", {"C'est 8 et quart = Time(2026-12-16 20:15:00 +01:00, Minute, Exact, latent: false)"}},
        {"il est 8 heures", {"il est 8 heures = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"Il est 8h30", {"Il est 8h30 = Time(2026-12-17 08:30:00 +01:00, Minute, Exact, latent: false)"}},
        {"il est midi", {"il est midi = Time(2026-12-16 12:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"il est presque 9h", {"il est presque 9h = Time(2026-12-16 09:00:00 +01:00, Hour, Exact, latent: false)"}},
        // The half of the day said after a time, in words or am/pm, picks the hour.
        {"à 7h56 du soir", {"à 7h56 du soir = Time(2026-12-16 19:56:00 +01:00, Minute, Exact, latent: false)"}},
        {"7:56:30 pm", {"7:56:30 pm = Time(2026-12-16 19:56:30 +01:00, Second, Exact, latent: false)"}},
        {"7:56:30", {"7:56:30 = Time(2026-12-17 07:56:30 +01:00, Second, Exact, latent: false)"}},
        {"7h am", {"7h am = Time(2026-12-17 07:00:00 +01:00, Hour, Exact, latent: false)"}},
        // Two clock times joined under a date are one interval.
        {"de 4 à 6 heures le mois prochain",
         {"de 4 à 6 heures le mois prochain = Between(2027-01-01 04:00:00 +01:00, 2027-01-01 06:00:00 +01:00, Exact, latent: false)"}},
        {"de 14h à 16h",
         {"de 14h à 16h = Between(2026-12-16 14:00:00 +01:00, 2026-12-16 16:00:00 +01:00, Exact, latent: false)"}},
        // A day said with its month is the date, whatever weekday is said
        // before it; without a month the weekday tells the month.
        {"mardi 3", {"mardi 3 = Time(2027-08-03 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {"mardi 22 décembre", {"mardi 22 décembre = Time(2026-12-22 00:00:00 +01:00, Day, Exact, latent: false)"}},
        // D'ici ends at the same moment the duration on, not at midnight.
        {"d'ici 3 jours",
         {"d'ici 3 jours = Between(2026-12-16 09:30:00 +01:00, 2026-12-19 09:30:00 +01:00, Exact, latent: false)"}},
        {"d'ici 2 heures",
         {"d'ici 2 heures = Between(2026-12-16 09:30:00 +01:00, 2026-12-16 11:30:00 +01:00, Exact, latent: false)"}},
    };
    expect_times_on_wednesday(cases);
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
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        // The hour inside the day counted from now, not the next such hour.
        {"dans deux jours à 8h",
         {"dans deux jours à 8h = Time(2026-12-18 08:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"réveille-moi dans trois jours à 6h",
         {"dans trois jours à 6h = Time(2026-12-19 06:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"mets un rappel dans une semaine à 10h",
         {"dans une semaine à 10h = Time(2026-12-23 10:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"dans deux jours le soir",
         {"dans deux jours le soir = Between(2026-12-18 18:00:00 +01:00, 2026-12-19 00:00:00 +01:00, Exact, latent: false)"}},
        {"dans deux jours", {"dans deux jours = Time(2026-12-18 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"dans 3 heures", {"dans 3 heures = Time(2026-12-16 12:30:00 +01:00, Minute, Exact, latent: false)"}},
        // Late or early beside a day, read by no rule: no whole day.
        {"tard demain", {}},
        {"je rentrerai demain tard", {}},
        {"rappelle-moi plus tard aujourd'hui", {}},
        {"réveille-moi tôt demain", {}},
        {"demain de bonne heure", {}},
        // Read with the part of the day they narrow, they stay.
        {"tard le soir",
         {"tard le soir = Between(2026-12-16 21:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: true)"}},
        {"tôt dans la soirée",
         {"tôt dans la soirée = Between(2026-12-16 18:00:00 +01:00, 2026-12-16 21:00:00 +01:00, Exact, latent: true)"}},
        {"demain", {"demain = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
        // Seven of the afternoon is 19:00, where the afternoon ends; eleven
        // is no hour of it, and the afternoon alone is not what was said.
        {"à 7h de l'après-midi",
         {"à 7h de l'après-midi = Time(2026-12-16 19:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"à 11h de l'après-midi", {}},
        {"à 3h de l'après-midi",
         {"à 3h de l'après-midi = Time(2026-12-16 15:00:00 +01:00, Hour, Exact, latent: false)"}},
        // A number that counts something is no hour, after "c'est" or not.
        {"c'est 8 euros", {}},
        {"ça coûte 8 euros", {}},
        {"il fait 8 degrés", {}},
        {"j'ai 8 ans", {}},
        {"c'est 8 personnes", {}},
        {"il fera 3 degrés demain", {"demain = Time(2026-12-17 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"nous serons 8 personnes samedi", {"samedi = Time(2026-12-19 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"réserve une table pour 4 personnes à 20h",
         {"à 20h = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"il est 8", {"il est 8 = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"c'est 8 et quart", {"c'est 8 et quart = Time(2026-12-16 20:15:00 +01:00, Minute, Exact, latent: false)"}},
        // An article before a word is no one o'clock.
        {"mets un réveil pour 5h30", {"5h30 = Time(2026-12-17 05:30:00 +01:00, Minute, Exact, latent: false)"}},
        {"il est une heure", {"il est une heure = Time(2026-12-16 13:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    expect_times_on_wednesday(cases);
    // Asked for every kind, the amount is reported.
    EXPECT_EQ(testing::extracted(Language::FR, "c'est 8 euros", kAllOutputKinds, "2026-12-16 09:30:00", "Europe/Paris"),
              std::vector<std::string>{R"(8 euros = AmountOfMoney(8, Exact, "EUR"))"});
}

// Asked for times only, said on Wednesday 2026-12-16 at 09:30 in Paris: a
// word that says which night, day or month is meant, or which stretch of a
// part of the day, that no rule reads with the time beside it leaves
// nothing, not the time without it; read with the time, it stays. So do the
// minutes said before a part of the day, an abbreviated month after a day
// or an hour, and a fraction after a clock time.
TEST(FrenchSaidTimes, AWordNoRuleReadsBesideATimeLeavesNothing) {
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"j'ai mal dormi la dernière nuit", {}},
        {"samedi dernier", {"samedi dernier = Time(2026-12-12 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"je pars cette août", {}},
        {"ce vendredi", {"ce vendredi = Time(2026-12-18 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"rendez-vous début matin", {}},
        {"rendez-vous fin de matin", {}},
        {"rendez-vous en fin de matinée",
         {"en fin de matinée = Between(2026-12-16 10:00:00 +01:00, 2026-12-16 12:00:00 +01:00, Exact, latent: false)"}},
        {"jeudi tôt d'après-midi", {}},
        {"jeudi d'après-midi", {}},
        {"le jeudi d'après", {"le jeudi d'après = Time(2026-12-24 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {"jeudi après-midi",
         {"jeudi après-midi = Between(2026-12-17 12:00:00 +01:00, 2026-12-17 19:00:00 +01:00, Exact, latent: false)"}},
        {"en milieu d'après-midi",
         {"en milieu d'après-midi = Between(2026-12-16 14:00:00 +01:00, 2026-12-16 17:00:00 +01:00, Exact, latent: false)"}},
        {"on part six trente ce soir", {}},
        {"on part à six trente ce soir",
         {"à six trente ce soir = Time(2026-12-16 18:30:00 +01:00, Minute, Exact, latent: false)"}},
        {"ce soir", {"ce soir = Between(2026-12-16 18:00:00 +01:00, 2026-12-17 00:00:00 +01:00, Exact, latent: false)"}},
        {"congés entre 4 et 9 de sept", {}},
        {"à sept heures", {"à sept heures = Time(2026-12-16 19:00:00 +01:00, Hour, Exact, latent: false)"}},
        {"trois et deux tiers", {}},
        {"trois et quart", {"trois et quart = Time(2026-12-16 15:15:00 +01:00, Minute, Exact, latent: true)"}},
    };
    expect_times_on_wednesday(cases);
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

// Said on Wednesday 2026-12-16 in Paris: a span of days ends with its year
// only where a year is said; the day number that ends it is no year.
TEST(FrenchIntervals, TheDayThatEndsASpanIsNoYear) {
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"de vendredi 18 à mardi 22",
         {"de vendredi 18 à mardi 22 = Between(2026-12-18 00:00:00 +01:00, 2026-12-23 00:00:00 +01:00, Exact, latent: false)"}},
        {"du 3 au 5 mars 2027",
         {"du 3 au 5 mars 2027 = Between(2027-03-03 00:00:00 +01:00, 2027-03-06 00:00:00 +01:00, Exact, latent: false)"}},
    };
    expect_times_on_wednesday(cases);
}

}  // namespace
}  // namespace grammar::fr
