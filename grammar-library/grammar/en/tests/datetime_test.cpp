// English dates, times and cycles beyond the corpus: the symbol numbering of
// the two builders, the holidays against forty-one years of real dates, and
// the marks of values that the reported results do not show (forms, latent
// values, values never reported alone).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "grammar/en/rules.hpp"
#include "grammar/testing/stash.hpp"
#include "grammar/testing/holidays.hpp"
#include "grammar/time_values.hpp"

namespace grammar::en {
namespace {

using testing::rule_names;

TEST(EnglishDateTimeSymbols, TheDateTimeBuilderTakesTheSymbolsAfterTheNumbers) {
    RuleSetBuilder b = make_rule_set_builder(Language::EN);
    ASSERT_TRUE(build_rules_en_numbers(b));
    const auto n = static_cast<std::uint32_t>(b.symbols().size());
    ASSERT_TRUE(build_rules_en_datetime(b));
    const SymbolTable& t = b.symbols();
    EXPECT_EQ(t.text(Sym{n}), "intersect <time>");
    EXPECT_EQ(t.text(Sym{n + 19}), R"(monday|mon\.?)");
    EXPECT_EQ(t.text(Sym{n + 20}), "named-day");
    EXPECT_EQ(t.text(Sym{n + 28}), "named-month");

    const RuleSet set = std::move(b).build();
    const auto terminal = rule_names(set.terminal_rules(), set.symbols());
    const auto composed = rule_names(set.composition_rules(), set.symbols());
    // The numbers put 18 rules in the terminal list and 23 in the other.
    ASSERT_GT(terminal.size(), 18u);
    ASSERT_GT(composed.size(), 23u);
    EXPECT_EQ(terminal[18], "named-day");
    EXPECT_EQ(terminal.back(), "<hour>ish");
    EXPECT_EQ(composed[23], "intersect <time>");
    EXPECT_EQ(composed.back(), "exactly <duration>");
    // Rules sharing a name share its symbol.
    EXPECT_EQ(set.terminal_rules()[18]->rule_sym(), set.terminal_rules()[24]->rule_sym());
    std::size_t named_days = 0;
    for (const auto& name : terminal) named_days += name == "named-day" ? 1 : 0;
    EXPECT_EQ(named_days, 7u);
}

TEST(EnglishDateTimeSymbols, TheCycleBuilderAndTheWholeSet) {
    RuleSetBuilder b = make_rule_set_builder(Language::EN);
    ASSERT_TRUE(build_rules_en_cycle(b));
    const RuleSet set = std::move(b).build();
    const auto terminal = rule_names(set.terminal_rules(), set.symbols());
    const auto composed = rule_names(set.composition_rules(), set.symbols());
    EXPECT_EQ(terminal, (std::vector<std::string>{"second (cycle)", "minute (cycle)", "hour (cycle)", "day (cycle)",
                                                  "week (cycle)", "month (cycle)", "quarter (cycle)",
                                                  "year (cycle)"}));
    ASSERT_GT(composed.size(), 7u);
    EXPECT_EQ(composed.front(), "this <cycle>");
    EXPECT_EQ(composed.back(), "<ordinal> quarter <year>");
    // "the <cycle> before <time>" has no name of its own.
    EXPECT_EQ(set.composition_rules()[6]->rule_sym(), set.composition_rules()[7]->rule_sym());
    EXPECT_EQ(composed[6], "<cycle> before <time>");

}

// --- holidays -----------------------------------------------------------------

struct HolidayYear {
    int year;
    std::string mlk, mother, father, memorial, labor, thanksgiving, easter;
};

// The national dates of the holidays compared, year by year, from the
// calendar scripts/holidays writes (date, type, local name, English name,
// flags); regional holidays that share a name are left out.
std::vector<HolidayYear> holiday_table() {
    const std::pair<const char*, std::string HolidayYear::*> kNames[] = {
        {"Martin Luther King Jr. Day", &HolidayYear::mlk}, {"Mother’s Day", &HolidayYear::mother},
        {"Father’s Day", &HolidayYear::father},       {"Memorial Day", &HolidayYear::memorial},
        {"Labor Day", &HolidayYear::labor},                {"Thanksgiving Day", &HolidayYear::thanksgiving},
        {"Easter Sunday", &HolidayYear::easter},
    };
    std::map<int, HolidayYear> years;
    for (const auto& row : testing::read_holidays(std::string(GRAMMAR_EN_TEST_DATA) + "/holidays_us.tsv")) {
        if (row.flags.find("regional") != std::string::npos) continue;
        for (const auto& [name, member] : kNames) {
            if (row.local_name != name) continue;
            years[row.year()].year = row.year();
            years[row.year()].*member = row.date;
        }
    }
    std::vector<HolidayYear> out;
    for (auto& [year, h] : years) out.push_back(std::move(h));
    return out;
}

TimeContext new_year(int year) { return testing::context_at(std::to_string(year) + "-01-01 00:00:00"); }

// The resolved values of the time values over the whole sentence.
std::vector<std::string> resolved(std::string_view sentence, const TimeContext& context) {
    return testing::resolved_times(Language::EN, sentence, context);
}

// The date the one value of a holiday resolves to, said on January 1, or
// the dates of all it was read as.
std::string date_of(std::string_view holiday, int year) {
    const auto dates = testing::dates_said_on_new_year(Language::EN, holiday, year);
    return dates.size() == 1 ? dates[0] : "dates: " + ::testing::PrintToString(dates);
}

TEST(EnglishHolidays, WeekdayHolidaysFallOnTheirRealDates2000To2040) {
    const auto table = holiday_table();
    ASSERT_EQ(table.size(), 41u);
    for (const auto& h : table) {
        EXPECT_EQ(date_of("mlk day", h.year), h.mlk) << h.year;
        EXPECT_EQ(date_of("martin luther king jr. day", h.year), h.mlk) << h.year;
        EXPECT_EQ(date_of("mother's day", h.year), h.mother) << h.year;
        EXPECT_EQ(date_of("father's day", h.year), h.father) << h.year;
        EXPECT_EQ(date_of("memorial day", h.year), h.memorial) << h.year;
        EXPECT_EQ(date_of("labor day", h.year), h.labor) << h.year;
        EXPECT_EQ(date_of("thanksgiving", h.year), h.thanksgiving) << h.year;
        EXPECT_EQ(date_of("easter sunday", h.year), h.easter) << h.year;
        // Black Friday is the day after Thanksgiving, wherever that falls.
        const auto thanksgiving = Moment::from_local(
            LocalDateTime{h.year, 11, std::stoi(h.thanksgiving.substr(8)), 0, 0, 0, 0}, TimeZone::utc());
        const auto friday = moment_add_grains(*thanksgiving, 1, Grain::Day);
        ASSERT_TRUE(friday);
        EXPECT_EQ(date_of("black friday", h.year), friday->text().substr(0, 10)) << h.year;
    }
}

TEST(EnglishHolidays, LongWeekEndsRunFromFridayEveningToTheTuesdayAfterTheHoliday) {
    // 2025: Labor Day on September 1; 2021: Memorial Day on May 31, when the
    // last Tuesday of May lies before the Friday.
    EXPECT_TRUE(testing::contains(
        resolved("labor day weekend", new_year(2025)),
        "Between(2025-08-29 18:00:00 +00:00, 2025-09-02 00:00:00 +00:00, Exact, latent: false)"));
    EXPECT_TRUE(testing::contains(
        resolved("memorial day weekend", new_year(2021)),
        "Between(2021-05-28 18:00:00 +00:00, 2021-06-01 00:00:00 +00:00, Exact, latent: false)"));
}

TEST(EnglishHolidays, SundaysOfAdventCountBackFromChristmas) {
    struct Case {
        const char* sentence;
        int year;
        const char* date;
    };
    // Christmas 2022 is a Sunday, Christmas 2023 a Monday.
    const Case cases[] = {
        {"first sunday of advent", 2022, "2022-11-27"},  {"first sunday of advent", 2023, "2023-12-03"},
        {"fourth sunday of advent", 2022, "2022-12-18"}, {"fourth sunday of advent", 2023, "2023-12-24"},
        {"fifth sunday of advent", 2022, "2022-12-25"},  {"sixth sunday of advent", 2023, "2023-01-01"},
    };
    for (const Case& c : cases) EXPECT_EQ(date_of(c.sentence, c.year), c.date) << c.sentence << " " << c.year;
}

TEST(EnglishDateTimeValues, BoundsOfCountsAndDates) {
    const TimeContext at = new_year(2013);
    // Counts of whole cycles run from 1 to 9999.
    EXPECT_FALSE(resolved("next 9999 days", at).empty());
    for (const char* s : {"next 10000 days", "next 0 days", "last 0 days"}) EXPECT_TRUE(resolved(s, at).empty()) << s;
    // Dates that do not exist make nothing; the days of a month named with
    // two days are not checked against the month (a value is made, though
    // it finds no June 31).
    for (const char* s : {"2018-04-31", "2018-02-30", "02/30", "31/04"}) EXPECT_TRUE(resolved(s, at).empty()) << s;
    for (const char* s : {"june 30-31", "july 15-13"}) EXPECT_FALSE(resolved(s, at).empty()) << s;
    // Months and days 10 to 12 at the end of a date in digits are read whole.
    EXPECT_TRUE(testing::contains(resolved("05/12", at), "Time(2013-05-12 00:00:00 +00:00, Day, Exact, latent: false)"));
    EXPECT_TRUE(testing::contains(resolved("24/11", at), "Time(2013-11-24 00:00:00 +00:00, Day, Exact, latent: false)"));
}

// --- marks that the reported values do not show ---------------------------------

std::vector<TimeValue> times_over(std::string_view sentence, std::string_view span) {
    return testing::times_over(Language::EN, sentence, span);
}

TEST(EnglishDateTimeValues, LatentAndNeverAloneMarks) {
    struct Case {
        std::string_view sentence, span;
        FormKind form;
        bool latent;
        ReportMode mode;
    };
    const Case cases[] = {
        {"the week", "the week", FormKind::Cycle, true, ReportMode::NeverAlone},
        {"this week", "this week", FormKind::Cycle, false, ReportMode::Normal},
        {"3", "3", FormKind::TimeOfDay, true, ReportMode::Latent},
        {"at 3", "at 3", FormKind::TimeOfDay, false, ReportMode::Normal},
        {"3 o'clock", "3 o'clock", FormKind::TimeOfDay, false, ReportMode::Normal},
        {"morning", "morning", FormKind::PartOfDay, true, ReportMode::Latent},
        {"this morning", "this morning", FormKind::PartOfDay, false, ReportMode::Normal},
        {"lunch time", "lunch time", FormKind::Meal, false, ReportMode::Normal},
        {"tea time", "tea time", FormKind::Meal, false, ReportMode::Normal},
        {"end of month", "end of month", FormKind::PartOfMonth, true, ReportMode::Latent},
        {"the 31st", "the 31st", FormKind::DayOfMonth, true, ReportMode::Latent},
        {"march 3rd", "march 3rd", FormKind::MonthDay, false, ReportMode::Normal},
        {"christmas", "christmas", FormKind::MonthDay, false, ReportMode::Normal},
        {"good friday", "good friday", FormKind::Celebration, false, ReportMode::Normal},
        {"1984", "1984", FormKind::Year, false, ReportMode::Normal},
        {"nineteen eighty four", "nineteen eighty four", FormKind::Year, true, ReportMode::Latent},
    };
    for (const Case& c : cases) {
        const auto values = times_over(c.sentence, c.span);
        bool found = false;
        for (const auto& v : values) {
            if (v.form.kind() == c.form && v.latent == c.latent && v.report_mode == c.mode) found = true;
        }
        EXPECT_TRUE(found) << c.sentence;
    }
}

TEST(EnglishDateTimeValues, AmPmKeepsTheClockAsSaid) {
    for (const auto& v : times_over("3 pm", "3 pm")) {
        const auto* tod = v.form.get_if<forms::TimeOfDay>();
        ASSERT_NE(tod, nullptr);
        EXPECT_EQ(tod->value, TimeOfDayForm::hour(3, true));
        EXPECT_FALSE(v.latent);
    }
    EXPECT_FALSE(times_over("3 pm", "3 pm").empty());
    // "1230 am" keeps 12:30 as said and is limited to the morning half.
    const auto military = times_over("1230 am", "1230 am");
    ASSERT_EQ(military.size(), 1u);
    EXPECT_EQ(military[0].form.get_if<forms::TimeOfDay>()->value, TimeOfDayForm::hour_minute(12, 30, true));
}

TEST(EnglishDateTimeValues, CapitalisedHolidayExpressionsMatch) {
    // The expression is written "(?:MLK|Martin Luther King,?)...": sentences
    // are lower-cased, so it must match without regard to case.
    for (const char* s : {"MLK day", "Martin Luther King Day", "martin luther king, junior day"}) {
        EXPECT_FALSE(times_over(s, s).empty()) << s;
    }
}

}  // namespace
}  // namespace grammar::en
