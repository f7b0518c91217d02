#pragma once
// The holiday tables that scripts/holidays writes from the outside calendars,
// one row a holiday and year: date, type, local name, English name and flags
// (a substitute day off, a regional holiday), tab-separated, with `#`
// comments. Each language's holiday tests compare its rules with them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace grammar::testing
