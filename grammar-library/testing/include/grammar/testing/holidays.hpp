#pragma once
// The holiday tables that scripts/holidays writes from the outside calendars,
// one row a holiday and year: date, type, local name, English name and flags
// (a substitute day off, a regional holiday), tab-separated, with `#`
// comments. Each language's holiday tests compare its rules with them.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar::testing {

struct HolidayRow {
    std::string date;  // yyyy-mm-dd
    std::string type;
    std::string local_name;
    std::string english_name;
    std::string flags;  // empty for the day the holiday's name denotes

    int year() const { return std::stoi(date.substr(0, 4)); }
};

// Every row of the table at `path`; a missing file or a row of fewer than
// four fields fails the calling test.
inline std::vector<HolidayRow> read_holidays(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "missing holiday table " << path;
    std::vector<HolidayRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() < 4) {
            ADD_FAILURE() << "a holiday row of " << fields.size() << " fields in " << path << ": " << line;
            continue;
        }
        fields.resize(5);
        rows.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return rows;
}

// For a language whose rules read no holiday: every holiday of the table at
// `path` is one of `unread` (and each of those is in the table), and said by
// its name on 1 January of a year it falls in, in `zone`, no time is reported
// over the whole name. A holiday the calendar gains goes on the list, or to
// the rules with a test of its dates.
inline void expect_no_holiday_read_as_a_date(Language language, const std::string& path, std::string_view zone,
                                             const std::set<std::string, std::less<>>& unread) {
    std::set<std::string> seen;
    for (const auto& row : read_holidays(path)) {
        EXPECT_TRUE(unread.contains(row.local_name)) << row.local_name << " is not listed";
        if (!seen.insert(row.local_name).second) continue;
        const std::string reference = std::to_string(row.year()) + "-01-01 00:00:00";
        for (const auto& r : extracted(language, row.local_name, OutputKind::Time, reference, zone)) {
            EXPECT_FALSE(r.starts_with(row.local_name + " = ")) << r;
        }
    }
    for (const auto& name : unread) EXPECT_TRUE(seen.contains(name)) << name << " is not in the table";
}

}  // namespace grammar::testing
