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

void expect_values(const char* reference, std::initializer_list<Case> cases) {
    const TimeContext at = tokyo(reference);
    for (const Case& c : cases) {
        const auto found = resolved(c.sentence, at);
        EXPECT_TRUE(testing::contains(found, c.value))
            << c.sentence << " at " << reference << ": " << ::testing::PrintToString(found);
    }
}

void expect_absent(const char* reference, std::initializer_list<Case> cases) {
    const TimeContext at = tokyo(reference);
    for (const Case& c : cases) {
        const auto found = resolved(c.sentence, at);
        EXPECT_FALSE(testing::contains(found, c.value))
            << c.sentence << " at " << reference << ": " << ::testing::PrintToString(found);
    }
}

std::string day(const char* date) { return std::string("Time(") + date + " 00:00:00 +09:00, Day, Exact, latent: false)"; }
std::string between(const char* from, const char* to) {
    return std::string("Between(") + from + " +09:00, " + to + " +09:00, Exact, latent: false)";
}

TEST(JapaneseDates, StartsAndEndsOfTheYearAndTheMonth) {
    // Wednesday 16 December 2026, 09:30: the start of the year is the coming
    // January, not the one gone by; the end of the year its last quarter.
    constexpr const char* kNow = "2026-12-16 09:30:00";
    const std::string coming_january = "Time(2027-01-01 00:00:00 +09:00, Month, Exact, latent: false)";
    const std::string last_quarter = between("2026-10-01 00:00:00", "2027-01-01 00:00:00");
    const std::string last_quarter_2020 = between("2020-10-01 00:00:00", "2021-01-01 00:00:00");
    const std::string until_new_year = between("2026-12-16 09:30:00", "2027-01-01 00:00:00");
    const std::string december_end =
        "Between(2026-12-21 00:00:00 +09:00, 2027-01-01 00:00:00 +09:00, Exact, latent: true)";
    expect_values(kNow, {
                            {"年始", coming_january.c_str()},
                            {"年の初め", coming_january.c_str()},
                            {"年の終わり", last_quarter.c_str()},
                            {"2020年の終わり", last_quarter_2020.c_str()},
                            {"年始までに", until_new_year.c_str()},
                            {"年の終わりまでに", until_new_year.c_str()},
                            {"月の終わり", december_end.c_str()},
                        });
    expect_absent(kNow, {{"年始", "Time(2026-01-01 00:00:00 +09:00, Month, Exact, latent: false)"}});
    // 始 without 年 starts a word of its own.
    for (const char* s : {"開始", "始める", "タイマー開始"}) {
        EXPECT_TRUE(testing::stash_values(Language::JA, s, DimensionKind::Time).empty()) << s;
    }
}

std::string at(const char* moment, const char* grain = "Hour") {
    return std::string("Time(") + moment + " +09:00, " + grain + ", Exact, latent: false)";
}

TEST(JapaneseClock, PartsOfTheDayPlaceTheHour) {
    // 10:00 on Wednesday 15 May 2024.
    const std::string pm8 = at("2024-05-15 20:00:00");
    const std::string pm8_30 = at("2024-05-15 20:30:00", "Minute");
    const std::string noon = at("2024-05-15 12:00:00");
    const std::string midnight = at("2024-05-16 00:00:00");
    const std::string three = at("2024-05-16 03:00:00");
    const std::string pm3 = at("2024-05-15 15:00:00");
    const std::string pm7 = at("2024-05-15 19:00:00");
    const std::string pm9 = at("2024-05-15 21:00:00");
    const std::string am7 = at("2024-05-16 07:00:00");
    expect_values("2024-05-15 10:00:00", {
                                             {"午後8時", pm8.c_str()},
                                             {"午後8時30分", pm8_30.c_str()},
                                             {"午後12時", noon.c_str()},
                                             {"夜中の12時", midnight.c_str()},
                                             {"夜中3時", three.c_str()},
                                             {"午後3時", pm3.c_str()},
                                             {"昼3時", pm3.c_str()},
                                             {"夕方7時", pm7.c_str()},
                                             // 夕方 starts in the afternoon.
                                             {"夕方5時", at("2024-05-15 17:00:00").c_str()},
                                             {"夕方の6時", at("2024-05-15 18:00:00").c_str()},
                                             {"夜7時", pm7.c_str()},
                                             {"夜9時", pm9.c_str()},
                                             {"夜の3時", three.c_str()},
                                             {"朝7時", am7.c_str()},
                                             {"朝12時", noon.c_str()},
                                             {"正午", noon.c_str()},
                                             {"真夜中", midnight.c_str()},
                                         });
    const std::string am7_today = at("2024-05-15 07:00:00");
    expect_absent("2024-05-15 10:00:00", {{"夜7時", am7_today.c_str()},
                                          {"夕方7時", am7.c_str()},
                                          {"夕方5時", at("2024-05-16 05:00:00").c_str()}});
}

TEST(JapaneseClock, TwelveOClockIsNoonAndKeepsItsHour) {
    // 13:00 on Wednesday 16 December 2026, after 12:34: 12時 is noon on the
    // 24-hour clock, never the midnight of the night to come; 1時 to 11時
    // still take the next of their two readings.
    constexpr const char* kNow = "2026-12-16 13:00:00";
    const std::string twelve_34 = at("2026-12-17 12:34:00", "Minute");
    const std::string noon = at("2026-12-17 12:00:00");
    const std::string midnight = at("2026-12-17 00:00:00");
    const std::string half_past_noon = at("2026-12-17 12:30:00", "Minute");
    const std::string seven = at("2026-12-16 19:00:00");
    const std::string three = at("2026-12-17 03:00:00");
    expect_values(kNow, {
                            {"12 時 34 分", twelve_34.c_str()},
                            {"12時34分", twelve_34.c_str()},
                            {"12 時", noon.c_str()},
                            {"明日 の 12 時", noon.c_str()},
                            {"12時半", half_past_noon.c_str()},
                            {"夜中の12時", midnight.c_str()},
                            {"夜12時", midnight.c_str()},
                            {"今夜12時", midnight.c_str()},
                            {"夜の12時半", at("2026-12-17 00:30:00", "Minute").c_str()},
                            // The midnight of a day's night starts the day after it.
                            {"今日の夜12時", midnight.c_str()},
                            {"明日の夜12時", at("2026-12-18 00:00:00").c_str()},
                            {"金曜日の夜中の12時", at("2026-12-19 00:00:00").c_str()},
                            {"明日の0時", midnight.c_str()},
                            {"夜中の3時", three.c_str()},
                            {"7 時", seven.c_str()},
                        });
    const std::string twelve_34_at_night = at("2026-12-17 00:34:00", "Minute");
    expect_absent(kNow, {
                            {"12 時 34 分", twelve_34_at_night.c_str()},
                            {"明日 の 12 時", midnight.c_str()},
                            {"今日の夜12時", at("2026-12-16 00:00:00").c_str()},
                            {"12時半", at("2026-12-17 00:30:00", "Minute").c_str()},
                        });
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

TEST(JapaneseDates, AnOffsetFromATimeIsOneTime) {
    // Wednesday 16 December 2026, 09:30: 後 after a count of weeks makes one
    // day of it, from now or from the time before から.
    constexpr const char* kNow = "2026-12-16 09:30:00";
    const std::string in_two_weeks = day("2026-12-30");
    expect_values(kNow, {
                            {"今 から 2 週間 後", in_two_weeks.c_str()},
                            {"今から2週間後", in_two_weeks.c_str()},
                            {"2 週間 後", in_two_weeks.c_str()},
                            {"3月1日から2週間後", day("2027-03-15").c_str()},
                            {"今 から 10 分 後", "Time(2026-12-16 09:40:00 +09:00, Second, Exact, latent: false)"},
                            // Without 後, the weeks are a stretch.
                            {"今から2週間", between("2026-12-16 09:30:00", "2027-01-04 00:00:00").c_str()},
                        });
    expect_absent(kNow, {
                            {"今 から 2 週間 後", "After(2027-01-04 00:00:00 +09:00, Exact, latent: false)"},
                            {"今 から 2 週間 後", "After(2026-12-30 09:30:00 +09:00, Exact, latent: false)"},
                        });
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
std::string date_of(const std::string& phrase, int year) {
    const auto values = resolved(phrase, tokyo((std::to_string(year) + "-01-01 00:00:00").c_str()));
    if (values.size() != 1) return "values: " + ::testing::PrintToString(values);
    const auto open = values[0].find('(');
    return open == std::string::npos ? values[0] : values[0].substr(open + 1, 10);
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
