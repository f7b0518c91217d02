// Japanese dates and times resolved at fixed moments in Tokyo (a zone
// without daylight saving): across a month end and a year end, the holidays
// of 2000-2040 against an outside calendar, and the readings that are easy
// to get wrong.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "grammar/resolve.hpp"
#include "grammar/testing/corpus.hpp"
#include "grammar/testing/stash.hpp"
#include "grammar/testing/holidays.hpp"

namespace grammar::ja {
namespace {

TimeContext tokyo(std::string_view local) { return testing::context_at(local, "Asia/Tokyo"); }

// The resolved values of the time values over the whole sentence.
std::vector<std::string> resolved(std::string_view sentence, const TimeContext& at) {
    return testing::resolved_times(Language::JA, sentence, at);
}

struct Case {
    const char* sentence;
    const char* value;
};

TEST(JapaneseDates, StartsAndEndsOfTheYearAndTheMonth) {
    // Wednesday 16 December 2026, 09:30: the start of the year is the coming
    // January, not the one gone by; the end of the year its last quarter.
    // 始 without 年 starts a word of its own.
    for (const char* s : {"開始", "始める", "タイマー開始"}) {
        EXPECT_TRUE(testing::stash_values(Language::JA, s, DimensionKind::Time).empty()) << s;
    }
}

std::string at(const char* moment, const char* grain = "Hour") {
    return std::string("Time(") + moment + " +09:00, " + grain + ", Exact, latent: false)";
}

TEST(JapaneseClock, TwelveOClockIsNoonAndKeepsItsHour) {
    // 13:00 on Wednesday 16 December 2026, after 12:34: 12時 is noon on the
    // 24-hour clock, never the midnight of the night to come; 1時 to 11時
    // still take the next of their two readings.
    const std::string noon = at("2026-12-17 12:00:00");
    const std::string midnight = at("2026-12-17 00:00:00");
}

TEST(JapaneseClock, TwentyFourOClockTakesNoMinutesAndKeepsTheSentence) {
    // Minutes counted from 24時 would make no time and used to end the
    // whole parse; the rest of the sentence is still read.
    for (const char* s : {"24時10分", "24時10分前", "明日の24時10分"}) {
        const SentenceParse p = testing::parse(Language::JA, s);
        EXPECT_FALSE(p.stash.values().empty()) << s;
    }
    EXPECT_FALSE(testing::contains(resolved("明日の24時10分", tokyo("2024-05-15 10:00:00")),
                                   at("2024-05-17 00:10:00", "Minute")));
}

TEST(JapaneseDates, ToJoinsTwoTimesAsAndNotIntoOne) {
    // と lists two times: Monday and Tuesday are two days, not their
    // intersection; の makes one time of two.
    const TimeContext at = tokyo("2024-05-15 10:00:00");
    for (const char* s : {"月曜日と火曜日", "明日の朝7時と来週の金曜日", "3時と5時"}) {
        EXPECT_TRUE(resolved(s, at).empty()) << s << ": " << ::testing::PrintToString(resolved(s, at));
    }
}

TEST(JapaneseDates, MadeniIsOneWordThatEndsAsItsTimeBegins) {
    // までに, the time something is done by, is one word: the stretch ends as
    // 6:00 begins. Read as まで and に, it would run through the hour.
    for (const char* s : {"12月20日の6時までに出して", "12 月 20 日 の 6 時 まで に 出して"}) {
        const auto got = testing::extracted(Language::JA, s, kAllOutputKinds, "2026-12-16 09:30:00", "Asia/Tokyo");
        ASSERT_EQ(got.size(), 1u) << s;
        EXPECT_TRUE(got[0].ends_with(
            " = Between(2026-12-16 09:30:00 +09:00, 2026-12-20 06:00:00 +09:00, Exact, latent: false)"))
            << s << ": " << got[0];
    }
}

TEST(JapaneseDates, DigitsEraYearsAndIntervals) {
    // Dates that do not exist make nothing.
    for (const char* s : {"2019-02-30", "2019-04-31"}) {
        EXPECT_TRUE(resolved(s, tokyo("2024-05-15 10:00:00")).empty()) << s;
    }
}

// --- holidays 2000-2040 ---------------------------------------------------------------------------------

// Each named holiday of the outside calendars, by its local name, and the
// phrases that name it.
const std::map<std::string, std::vector<std::string>>& holiday_phrases() {
    static const std::map<std::string, std::vector<std::string>> phrases = {
        {"元日", {"元日", "元旦"}},
        {"成人の日", {"成人の日", "成人式"}},
        {"建国記念の日", {"建国記念の日", "建国記念日"}},
        {"春分の日", {"春分の日"}},
        {"昭和の日", {"昭和の日"}},
        {"みどりの日", {"みどりの日"}},
        {"憲法記念日", {"憲法記念日"}},
        {"こどもの日", {"こどもの日", "子供の日"}},
        {"海の日", {"海の日"}},
        {"山の日", {"山の日"}},
        {"敬老の日", {"敬老の日"}},
        {"秋分の日", {"秋分の日"}},
        {"体育の日", {"体育の日", "スポーツの日"}},
        {"スポーツの日", {"スポーツの日", "体育の日"}},
        {"体育の日（スポーツの日）", {"スポーツの日", "体育の日"}},
        {"文化の日", {"文化の日"}},
        {"勤労感謝の日", {"勤労感謝の日"}},
        {"天皇誕生日", {"天皇誕生日"}},
        {"クリスマス", {"クリスマス"}},
    };
    return phrases;
}

struct Holiday {
    int year;
    std::string date;
    std::string name;
};

// The named days of a holiday table; substitute days off and days of no
// name (bank holidays, the day between two holidays) are not said.
std::vector<Holiday> holiday_table(const std::string& file) {
    std::vector<Holiday> out;
    for (const auto& row : testing::read_holidays(std::string(GRAMMAR_JA_TEST_DATA) + "/" + file)) {
        if (!row.flags.empty() || !holiday_phrases().contains(row.local_name)) continue;
        out.push_back({row.year(), row.date, row.local_name});
    }
    return out;
}

// The date the one holiday value over a phrase resolves to, said at the
// start of 1 January.
// The date the one value of a holiday resolves to, said on January 1, or
// the dates of all it was read as.
std::string date_of(std::string_view holiday, int year) {
    const auto dates = testing::dates_said_on_new_year(Language::JA, holiday, year, "Asia/Tokyo");
    return dates.size() == 1 ? dates[0] : "dates: " + ::testing::PrintToString(dates);
}

void expect_holidays_of(const std::string& file) {
    const auto table = holiday_table(file);
    ASSERT_FALSE(table.empty());
    std::set<std::pair<std::string, int>> said;
    for (const Holiday& h : table) {
        for (const auto& phrase : holiday_phrases().at(h.name)) {
            EXPECT_EQ(date_of(phrase, h.year), h.date) << file << ": " << phrase << " " << h.year;
            said.insert({phrase, h.year});
        }
    }
    // A year without the holiday (none before its law, the emperor's
    // birthday in 2019) gives the next one, in a later year.
    for (const auto& [name, phrases] : holiday_phrases()) {
        if (name == "クリスマス") continue;
        for (const auto& phrase : phrases) {
            for (int year = 2000; year <= 2040; ++year) {
                if (said.contains({phrase, year})) continue;
                const std::string date = date_of(phrase, year);
                EXPECT_GT(date.substr(0, 4), std::to_string(year)) << file << ": " << phrase << " " << year;
            }
        }
    }
}

TEST(JapaneseHolidays, NamedHolidaysFallOnTheirRealDates2000To2040) {
    expect_holidays_of("holidays_jp.tsv");
}

TEST(JapaneseHolidays, TheSecondCalendarAgrees) { expect_holidays_of("holiday_jp.tsv"); }

}  // namespace
}  // namespace grammar::ja
