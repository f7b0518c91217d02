// Italian dates and times beyond the corpus: the symbols the date-time
// builder takes, the marks of values that resolved results do not show
// (forms, latent flags, 12-hour flags), the expressions that must give
// nothing, and resolution in Rome across a month end, a year end and both
// clock changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/parse.hpp"
#include "grammar/it/rules.hpp"
#include "grammar/testing/corpus.hpp"
#include "grammar/testing/holidays.hpp"
#include "grammar/testing/stash.hpp"

namespace grammar::it {
namespace {

std::vector<TimeValue> times_over(std::string_view sentence, std::string_view span = {}) {
    return testing::times_over(Language::IT, sentence, span);
}

std::vector<std::string> texts(const std::vector<TimeValue>& values) {
    std::vector<std::string> out;
    for (const auto& t : values) out.push_back(debug_text(Dimension(t)));
    return out;
}

// --- registration ----------------------------------------------------------------

// The ranking model refers to rules by these numbers: the date-time builder
// continues the numbers builder's 47 texts in its own fixed order.
TEST(ItalianDateTimeSymbols, TheBuilderTakesItsTextsInOrder) {
    RuleSetBuilder b = make_rule_set_builder(Language::IT);
    ASSERT_TRUE(build_rules_it_numbers(b));
    ASSERT_TRUE(build_rules_it_datetime(b));
    const SymbolTable& t = b.symbols();
    const std::pair<std::uint32_t, std::string_view> expected[] = {
        {0, "intersect"},
        {49, "e|,"},
        {50, "intersect by 'and' or ','"},
        {59, R"(lun(?:ed[íìi]|\.)?)"},
        {60, "named-day"},
        {68, "named-month"},
        {119, "year"},
        {171, "<hour-of-day> and/past <relative minutes>"},
    };
    for (const auto& [sym, text] : expected) EXPECT_EQ(t.text(Sym{sym}), text) << sym;
}

// --- what the values carry ---------------------------------------------------------

TEST(ItalianClock, TwelveHourFlagsAndLatentHours) {
    struct Case {
        std::string_view sentence;
        TimeOfDayForm form;
        bool latent;
    };
    const Case cases[] = {
        {"10:30", TimeOfDayForm::hour_minute(10, 30, true), false},
        {"10.30", TimeOfDayForm::hour_minute(10, 30, true), false},
        {"10h30", TimeOfDayForm::hour_minute(10, 30, true), false},
        {"14:30", TimeOfDayForm::hour_minute(14, 30, false), false},
        {"00:05", TimeOfDayForm::hour_minute(0, 5, true), false},
        {"23:15", TimeOfDayForm::hour_minute(23, 15, false), false},
        {"10:30:15", TimeOfDayForm::hour_minute_second(10, 30, 15, false), false},
        // Four digits are a time only when a word confirms it.
        {"1030", TimeOfDayForm::hour_minute(10, 30, false), true},
        {"2130", TimeOfDayForm::hour_minute(21, 30, false), true},
        {"mezzogiorno", TimeOfDayForm::named_hour(12), false},
        {"mezzodì", TimeOfDayForm::named_hour(12), false},
        {"mezzanotte", TimeOfDayForm::named_hour(0), false},
        {"alle 3", TimeOfDayForm::hour(3, true), false},
        {"alle 15", TimeOfDayForm::hour(15, false), false},
        {"alle 0", TimeOfDayForm::hour(0, false), false},
        {"ore 15", TimeOfDayForm::hour(15, false), false},
        {"15 ore", TimeOfDayForm::hour(15, false), false},
    };
    for (const auto& c : cases) {
        // Four digits are a year too ("1030").
        std::vector<TimeValue> clock;
        for (const auto& v : times_over(c.sentence)) {
            if (v.form.kind() == FormKind::TimeOfDay) clock.push_back(v);
        }
        ASSERT_FALSE(clock.empty()) << c.sentence;
        for (const auto& v : clock) {
            EXPECT_EQ(v.form.get_if<forms::TimeOfDay>()->value, c.form) << c.sentence;
            EXPECT_EQ(v.latent, c.latent) << c.sentence;
        }
    }
    // A bare number is a latent hour (and a latent year); 24 is no hour.
    const auto hours = [](std::string_view s) {
        std::vector<TimeValue> out;
        for (const auto& v : times_over(s)) {
            if (v.form.kind() == FormKind::TimeOfDay) out.push_back(v);
        }
        return out;
    };
    for (std::string_view n : {"3", "15", "0"}) {
        const auto values = hours(n);
        ASSERT_EQ(values.size(), 1u) << n;
        EXPECT_TRUE(values[0].latent) << n;
    }
    EXPECT_TRUE(hours("24").empty());
    EXPECT_TRUE(hours("alle 24").empty());
}

TEST(ItalianClock, MinutesRelativeToAnHour) {
    const std::pair<std::string_view, TimeOfDayForm> cases[] = {
        {"alle 3 e 20", TimeOfDayForm::hour_minute(3, 20, true)},
        {"alle 3 e un quarto", TimeOfDayForm::hour_minute(3, 15, true)},
        {"alle 3 un quarto", TimeOfDayForm::hour_minute(3, 15, true)},
        {"alle 3 e mezza", TimeOfDayForm::hour_minute(3, 30, true)},
        {"alle 4 meno un quarto", TimeOfDayForm::hour_minute(3, 45, true)},
        {"alle 16 meno 10", TimeOfDayForm::hour_minute(15, 50, false)},
        {"alle 1 meno 10", TimeOfDayForm::hour_minute(12, 50, true)},
        {"a mezzanotte meno 5", TimeOfDayForm::hour_minute(23, 55, false)},
        {"alle 12 e mezza", TimeOfDayForm::hour_minute(12, 30, false)},
        {"a mezzogiorno e un quarto", TimeOfDayForm::hour_minute(12, 15, false)},
    };
    for (const auto& [sentence, wanted] : cases) {
        const auto values = times_over(sentence);
        ASSERT_FALSE(values.empty()) << sentence;
        for (const auto& v : values) {
            const auto* form = v.form.get_if<forms::TimeOfDay>();
            ASSERT_NE(form, nullptr) << sentence;
            EXPECT_EQ(form->value, wanted) << sentence;
        }
    }
    // The hour must be confirmed, and only white space may stand between.
    EXPECT_TRUE(times_over("3 e 20").empty());
    EXPECT_TRUE(times_over("alle 3, e 20").empty());
}

TEST(ItalianPartsOfDay, FormsAndLatentMarks) {
    struct Case {
        std::string_view sentence;
        FormKind form;
        bool latent;
    };
    // Parts of the day alone, breakfast, brunch and lunch wait for a word
    // that places them; the others are times of their own.
    const Case cases[] = {
        {"pomeriggio", FormKind::PartOfDay, true}, {"notte", FormKind::PartOfDay, true},
        {"pranzo", FormKind::Meal, true},          {"colazione", FormKind::Meal, true},
        {"cena", FormKind::Meal, false},           {"aperitivo", FormKind::PartOfDay, true},
        {"stasera", FormKind::PartOfDay, false},   {"dopo il lavoro", FormKind::PartOfDay, false},
        {"a pranzo", FormKind::Meal, false},       {"di sera", FormKind::PartOfDay, false},
        {"questa sera", FormKind::PartOfDay, false},
    };
    for (const auto& c : cases) {
        const auto values = times_over(c.sentence);
        ASSERT_FALSE(values.empty()) << c.sentence;
        EXPECT_TRUE(std::any_of(values.begin(), values.end(),
                                [&](const TimeValue& v) { return v.form.kind() == c.form && v.latent == c.latent; }))
            << c.sentence << ": " << ::testing::PrintToString(texts(values));
    }
    // "<meal> time" takes only a latent meal: dinner is a time already.
    EXPECT_EQ(times_over("a cena").size(), 1u);
}

TEST(ItalianDates, DigitsAndTheirRefusals) {
    const auto ymd = [](std::int32_t y, std::uint32_t m, std::uint32_t d) {
        return debug_text(Dimension(*make_year_month_day(y, m, d)));
    };
    const auto md = [](std::uint32_t m, std::uint32_t d) { return debug_text(Dimension(*make_month_day(m, d))); };
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"12/03", {md(3, 12)}},
        {"12/03/19", {ymd(2019, 3, 12)}},
        {"12/03/50", {ymd(1950, 3, 12)}},
        {"12/03/123", {ymd(123, 3, 12)}},
        {"12.3.2019", {ymd(2019, 3, 12)}},
        {"12-03/2019", {ymd(2019, 3, 12)}},
        {"2019/03/04", {ymd(2019, 3, 4)}},
        {"0012-03-04", {ymd(2012, 3, 4)}},
        {"29/02/2019", {ymd(2019, 2, 29)}},
        {"31/04", {}},
        {"30/02", {}},
        {"31/11/2019", {}},
        {"2019-13-01", {}},
    };
    for (const auto& [sentence, wanted] : cases) EXPECT_EQ(texts(times_over(sentence)), wanted) << sentence;
}

// What must give nothing: date words inside other words, and parts that
// only white space may separate.
TEST(ItalianDates, WhatIsNoTime) {
    // Date words stand whole, though number words may be parts of one.
    const std::pair<std::string_view, std::string_view> inside[] = {
        {"settanta", "sett"}, {"ancora", "ora"}, {"lunedìmattina", "lunedì"}, {"domenicale", "domenica"},
        {"martello", "mar"},  {"dopodomani", "domani"},
    };
    for (const auto& [sentence, word] : inside) {
        EXPECT_TRUE(times_over(sentence, word).empty()) << word << " in " << sentence;
    }
    const std::string_view cases[] = {
        // A comma is no white space.
        "lunedì, 5", "nel, 1995", "il, lunedì",
        // A latent year takes no "nel"; a day is 1 to 31.
        "nel 95", "32 marzo", "0 marzo",
    };
    for (std::string_view s : cases) {
        EXPECT_TRUE(times_over(s).empty()) << s << ": " << ::testing::PrintToString(texts(times_over(s)));
    }
}

// --- resolution in Rome -----------------------------------------------------------------

// Every written shape of a range of days in a month gives the same days,
// the last one included; a weekday said with a day is not checked.
TEST(ItalianDateResolution, RangesOfDaysInAMonth) {
    const std::string march = "Between(2027-03-03 00:00:00 +01:00, 2027-03-06 00:00:00 +01:00, Exact, latent: false)";
    const std::pair<std::string_view, std::string> cases[] = {
        {"dal 3 al 5 marzo", march},
        {"dal 03 al 05 marzo", march},
        {"dal 3 fino al 5 marzo", march},
        {"tra il 3 e il 5 marzo", march},
        {"3-5 marzo", march},
        {"il 3 al 5 marzo", march},
        {"dal 3 - lunedì 5 marzo", march},
        {"dal 3 - martedì 5 marzo", march},
        {"lunedì primo - venerdì 5 marzo",
         "Between(2027-03-01 00:00:00 +01:00, 2027-03-06 00:00:00 +01:00, Exact, latent: false)"},
        {"dal 3 marzo al 5 aprile",
         "Between(2027-03-03 00:00:00 +01:00, 2027-04-06 00:00:00 +02:00, Exact, latent: false)"},
        {"dal 3 all'8", "Between(2027-01-03 00:00:00 +01:00, 2027-01-09 00:00:00 +01:00, Exact, latent: false)"},
    };
    for (const auto& [sentence, value] : cases) {
        const auto got = testing::extracted(Language::IT, sentence, OutputKind::Time, "2026-12-17 10:00:00", "Europe/Rome");
        const std::string wanted = std::string(sentence) + " = " + value;
        EXPECT_NE(std::find(got.begin(), got.end(), wanted), got.end()) << sentence << "; reported " << ::testing::PrintToString(got);
    }
}

struct Resolution {
    std::string_view sentence;
    std::string_view reference;
    std::string wanted;  // "span = value" as extraction reports it
};

TEST(ItalianDateResolution, MonthAndYearEndsAndClockChanges) {
    const Resolution cases[] = {
        // A month end, the leap day, and the day of month after a short month.
        {"domani", "2026-01-31 22:00:00", "domani = Time(2026-02-01 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"ieri", "2024-03-01 09:00:00", "ieri = Time(2024-02-29 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"dopodomani", "2026-02-27 12:00:00",
         "dopodomani = Time(2026-03-01 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"il 31", "2026-04-10 12:00:00", "il 31 = Time(2026-05-31 00:00:00 +02:00, Day, Exact, latent: false)"},
        {"fine febbraio", "2024-02-10 12:00:00",
         "fine febbraio = Between(2024-02-25 00:00:00 +01:00, 2024-03-01 00:00:00 +01:00, Exact, latent: false)"},
        // The end of a year.
        {"domani alle 8", "2026-12-31 23:30:00",
         "domani alle 8 = Time(2027-01-01 08:00:00 +01:00, Hour, Exact, latent: false)"},
        {"lunedì prossimo", "2026-12-31 10:00:00",
         "lunedì prossimo = Time(2027-01-04 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"a gennaio", "2026-12-31 10:00:00", "a gennaio = Time(2027-01-01 00:00:00 +01:00, Month, Exact, latent: false)"},
        {"dal 28 dicembre al 3 gennaio", "2026-12-20 10:00:00",
         "dal 28 dicembre al 3 gennaio = Between(2026-12-28 00:00:00 +01:00, 2027-01-04 00:00:00 +01:00, Exact, "
         "latent: false)"},
        // Clocks go forward at 02:00 on 29 March 2026.
        {"domani", "2026-03-28 21:00:00", "domani = Time(2026-03-29 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"domani alle 8", "2026-03-28 21:00:00",
         "domani alle 8 = Time(2026-03-29 08:00:00 +02:00, Hour, Exact, latent: false)"},
        {"domenica mattina", "2026-03-27 12:00:00",
         "domenica mattina = Between(2026-03-29 04:00:00 +02:00, 2026-03-29 12:00:00 +02:00, Exact, latent: false)"},
        {"entro tre ore", "2026-03-29 01:30:00",
         "entro tre ore = Between(2026-03-29 01:30:00 +01:00, 2026-03-29 05:30:00 +02:00, Exact, latent: false)"},
        // And back at 03:00 on 25 October 2026.
        {"domani alle 8", "2026-10-24 21:00:00",
         "domani alle 8 = Time(2026-10-25 08:00:00 +01:00, Hour, Exact, latent: false)"},
        {"domenica", "2026-10-23 12:00:00", "domenica = Time(2026-10-25 00:00:00 +02:00, Day, Exact, latent: false)"},
        {"stanotte", "2026-10-24 10:00:00",
         "stanotte = Between(2026-10-24 20:00:00 +02:00, 2026-10-25 00:00:00 +02:00, Exact, latent: false)"},
        {"domenica pomeriggio", "2026-10-23 12:00:00",
         "domenica pomeriggio = Between(2026-10-25 12:00:00 +01:00, 2026-10-25 19:00:00 +01:00, Exact, latent: false)"},
    };
    for (const auto& c : cases) {
        const auto got = testing::extracted(Language::IT, c.sentence, OutputKind::Time, c.reference, "Europe/Rome");
        EXPECT_NE(std::find(got.begin(), got.end(), c.wanted), got.end())
            << c.sentence << " at " << c.reference << "; reported " << ::testing::PrintToString(got);
    }
}

// --- holidays against an outside calendar -------------------------------------------------

// The rules read no holiday: every holiday of the table written from an
// outside calendar is listed here as not read, and none is read as a date.
TEST(ItalianHolidays, NoneOfTheOutsideCalendarIsReadAsADate) {
    const std::string table = std::string(GRAMMAR_IT_TEST_DATA) + "/holidays_it.tsv";
    testing::expect_no_holiday_read_as_a_date(Language::IT, table, "Europe/Rome", {
        "Assunzione di Maria",
        "Capodanno",
        "Domenica di Pasqua",
        "Epifania",
        "Festa Nazionale 2011",
        "Festa del lavoro",
        "Festa della Repubblica",
        "Festa della mamma",
        "Festa nazionale di San Francesco d'Assisi",
        "Immacolata Concezione",
        "Liberazione dal nazifascismo (1945)",
        "Lunedì dell’Angelo",
        "Lunedì di Pentecoste",
        "Natale di Gesù",
        "Ognissanti",
        "Santo Stefano",
    });
}

}  // namespace
}  // namespace grammar::it
