// The Spanish holiday rules against the holiday calendar of Spain for
// 2000-2040 (tests/data/holidays_es.tsv, written by scripts/holidays from an
// outside source): each rule's phrase, said on 1 January of a year, names
// that year's date of the holiday.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "grammar/testing/corpus.hpp"
#include "grammar/testing/holidays.hpp"

namespace grammar::es {
namespace {

struct Holiday {
    std::string date;  // yyyy-mm-dd
    std::string name;  // the calendar's local name
};

// The national holidays of the table, substitute days and regional ones left
// out.
std::vector<Holiday> national_holidays() {
    std::vector<Holiday> out;
    for (const auto& row : testing::read_holidays(std::string(GRAMMAR_ES_TEST_DATA) + "/holidays_es.tsv"))
        if (row.flags.empty()) out.push_back({row.date, row.local_name});
    return out;
}

std::string reported(std::string_view phrase, const std::string& date) {
    return std::string(phrase) + " = Time(" + date + " 00:00:00 +01:00, Day, Exact, latent: false)";
}

std::vector<std::string> said_on_new_year(std::string_view phrase, int year) {
    return testing::extracted(Language::ES, phrase, OutputKind::Time, std::to_string(year) + "-01-01 00:00:00",
                              "Europe/Madrid");
}

TEST(SpanishHolidays, EveryHolidayRuleNamesTheCalendarsDateFrom2000To2040) {
    // The calendar's names of the holidays the rules read, and the rules'
    // phrases.
    const std::map<std::string, std::string_view> phrases = {{"Navidad", "navidad"}, {"Año Nuevo", "año nuevo"}};
    std::map<std::string, std::set<int>> years;
    for (const Holiday& h : national_holidays()) {
        const auto phrase = phrases.find(h.name);
        if (phrase == phrases.end()) continue;
        const int year = std::stoi(h.date.substr(0, 4));
        years[h.name].insert(year);
        EXPECT_EQ(said_on_new_year(phrase->second, year), std::vector<std::string>{reported(phrase->second, h.date)})
            << h.name << " " << year;
        // New Year's Eve is no holiday of the calendar: it is the day before
        // the next New Year's Day.
        if (h.name == "Año Nuevo" && year > 2000) {
            const std::string eve = std::to_string(year - 1) + "-12-31";
            EXPECT_EQ(said_on_new_year("nochevieja", year - 1), std::vector<std::string>{reported("nochevieja", eve)});
        }
    }
    for (const auto& [name, phrase] : phrases) EXPECT_EQ(years[name].size(), 41u) << name << ": 2000 to 2040";
}

}  // namespace
}  // namespace grammar::es
