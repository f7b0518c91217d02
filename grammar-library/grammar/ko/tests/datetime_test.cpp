// Korean dates and times beyond the corpus: the symbols the date-time builder
// takes, values resolved in Seoul across a month end and a year end, the
// marks of values that resolved results do not show, the holidays against
// forty-one years of real dates, and the shapes that must give nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/ko/rules.hpp"
#include "grammar/testing/stash.hpp"
#include "grammar/testing/holidays.hpp"

namespace grammar::ko {
namespace {

using testing::rule_names;

// --- registration -----------------------------------------------------------------------

TEST(KoreanDateTimeSymbols, TheDateTimeBuilderTakesTheNumbersAfterTheNumbersRules) {
    // What each number names is the golden dump's to check; here, where the
    // date-time builder starts and how its rules sit after the numbers'.
    RuleSetBuilder b = make_rule_set_builder(Language::KO);
    ASSERT_TRUE(build_rules_ko_numbers(b));
    const auto n = static_cast<std::uint32_t>(b.symbols().size());
    RuleSetBuilder numbers_only = make_rule_set_builder(Language::KO);
    ASSERT_TRUE(build_rules_ko_numbers(numbers_only));
    const RuleSet number_set = std::move(numbers_only).build();
    ASSERT_TRUE(build_rules_ko_datetime(b));
    const SymbolTable& t = b.symbols();
    EXPECT_EQ(t.text(Sym{n}), ",");
    EXPECT_EQ(t.text(Sym{n + 1}), R"(intersect by ",")");

    const RuleSet set = std::move(b).build();
    const auto terminal = rule_names(set.terminal_rules(), set.symbols());
    const auto composed = rule_names(set.composition_rules(), set.symbols());
    const std::size_t t0 = number_set.terminal_rules().size();
    const std::size_t c0 = number_set.composition_rules().size();
    ASSERT_GT(terminal.size(), t0 + 4);
    ASSERT_GT(composed.size(), c0);
    EXPECT_EQ(terminal[t0], "day-of-week");
    EXPECT_EQ(composed[c0], "intersect");
    // The date-time intersection is the numbers' "intersect", symbol 0; the
    // four seasons, last of the terminal rules, share their name.
    EXPECT_EQ(set.composition_rules()[c0]->rule_sym(), Sym{0});
    for (std::size_t i = terminal.size() - 4; i < terminal.size(); ++i) EXPECT_EQ(terminal[i], "season");
    EXPECT_EQ(set.terminal_rules()[terminal.size() - 4]->rule_sym(), set.terminal_rules().back()->rule_sym());
}

// --- resolution in Seoul --------------------------------------------------------------------

TimeContext seoul(std::string_view local) { return testing::context_at(local, "Asia/Seoul"); }

// The resolved values of the time values over the whole sentence.
std::vector<std::string> resolved(std::string_view sentence, const TimeContext& context) {
    return testing::resolved_times(Language::KO, sentence, context);
}

struct Resolution {
    const char* reference;
    const char* sentence;
    const char* value;
};

// Shapes that must give no time over the whole sentence.
TEST(KoreanDateTimeResolution, RangesOffsetsAndTheMidnightOfTonight) {
    // Wednesday 2026-12-16, 09:30 in Seoul.
    constexpr const char* kNow = "2026-12-16 09:30:00";
    // Values that these shapes no longer give.
    const TimeContext now = seoul(kNow);
    const std::string gone = "Time(2026-12-16 00:00:00 +09:00, Hour, Exact, latent: false)";
    EXPECT_FALSE(testing::contains(resolved("오늘 밤 12시", now), gone));
    EXPECT_FALSE(testing::contains(resolved("지난 3월", now),
                                   "Between(2026-09-01 00:00:00 +09:00, 2026-12-01 00:00:00 +09:00, Exact, latent: false)"));
    // 10일 is the tenth, not the hour eleven.
    EXPECT_FALSE(testing::contains(resolved("1월 5일부터 10일까지", now),
                                   "Between(2027-01-05 00:00:00 +09:00, 2027-01-05 11:00:00 +09:00, Exact, latent: false)"));
    // A count from now is still not placed by a longer time before it.
    EXPECT_TRUE(resolved("올해 다음 주", now).empty());
}

TEST(KoreanDateTimeResolution, ShapesThatNameNoTime) {
    for (const char* s : {"13월", "0월", "32일", "0년", "25시", "60초", "삼십구일", "2019-02-30", "4/31", "12/32",
                          "24시 반", "3시 60", "몇 시", "몇 월", "앞으로 0주", "1000년 후"}) {
        const auto got = testing::extracted(Language::KO, s, OutputKind::Time);
        const std::string whole = std::string(s) + " = ";
        EXPECT_TRUE(std::none_of(got.begin(), got.end(), [&](const std::string& g) { return g.starts_with(whole); }))
            << s << ": " << ::testing::PrintToString(got);
    }
    // A sentence holding one of them still reads the rest.
    EXPECT_TRUE(testing::contains(testing::extracted(Language::KO, "24시 반에 내일 보자", OutputKind::Time),
                                  "내일 = Time(2013-02-13 00:00:00 +00:00, Day, Exact, latent: false)"));
}

// --- marks the resolved values do not show -------------------------------------------------------

std::vector<TimeValue> times_over(std::string_view sentence, std::string_view span) {
    const SentenceParse p = testing::parse(Language::KO, sentence);
    std::vector<TimeValue> out;
    for (const auto& v : p.stash.values()) {
        if (v.value.kind() != DimensionKind::Time || p.original_text(*v.root_node) != span) continue;
        out.push_back(*v.value.get_if<TimeValue>());
    }
    return out;
}

TEST(KoreanDateTimeValues, FormsAndLatentMarks) {
    struct Case {
        std::string_view sentence, span;
        FormKind form;
        bool latent;
    };
    const Case cases[] = {
        {"3", "3", FormKind::TimeOfDay, true},
        {"3시", "3시", FormKind::TimeOfDay, false},
        {"3에", "3에", FormKind::TimeOfDay, false},
        {"정각 3시", "정각 3시", FormKind::TimeOfDay, false},
        {"오전 3시", "오전 3시", FormKind::TimeOfDay, false},
        {"오전", "오전", FormKind::PartOfDay, true},
        {"아침", "아침", FormKind::PartOfDay, false},
        {"아침", "아침", FormKind::Meal, true},
        {"저녁 식사", "저녁 식사", FormKind::Meal, true},
        {"점심때", "점심때", FormKind::Meal, false},
        {"늦은 아침", "늦은 아침", FormKind::PartOfDay, true},
        {"크리스마스", "크리스마스", FormKind::MonthDay, false},
        {"어머니 날", "어머니 날", FormKind::Empty, false},
        {"2019년", "2019년", FormKind::Year, false},
        {"3월", "3월", FormKind::Month, false},
        {"15일", "15일", FormKind::DayOfMonth, false},
        {"화욜", "화욜", FormKind::DayOfWeek, false},
        {"재작년", "재작년", FormKind::Cycle, false},
        {"여름", "여름", FormKind::Empty, false},
        {"3시쯤", "3시쯤", FormKind::TimeOfDay, false},
        {"3 쯤", "3 쯤", FormKind::TimeOfDay, false},
        {"3 경", "3 경", FormKind::TimeOfDay, true},
        {"3 이전", "3 이전", FormKind::TimeOfDay, true},
    };
    for (const Case& c : cases) {
        bool found = false;
        for (const auto& v : times_over(c.sentence, c.span)) {
            if (v.form.kind() == c.form && v.latent == c.latent) found = true;
        }
        EXPECT_TRUE(found) << c.sentence << " over " << c.span;
    }
    // 오전 3시 keeps the hour as said, 3 on the 12-hour clock.
    for (const auto& v : times_over("오전 3시", "오전 3시")) {
        EXPECT_EQ(v.form.get_if<forms::TimeOfDay>()->value, TimeOfDayForm::hour(3, true));
    }
}

TEST(KoreanDateTimeValues, TheWordsOfPrecisionAndDirection) {
    struct Case {
        std::string_view sentence;
        Precision precision;
        std::optional<BoundedDirection> direction;
    };
    const Case cases[] = {
        {"3시쯤", Precision::Approximate, std::nullopt},
        {"대충 3시", Precision::Approximate, std::nullopt},
        {"3시 정도", Precision::Approximate, std::nullopt},
        {"3시 정각", Precision::Exact, std::nullopt},
        {"3시 이전", Precision::Exact, BoundedDirection{Bound::Start, Direction::Before}},
        {"3시 이후", Precision::Exact, BoundedDirection{Bound::EndOnlyInterval, Direction::After}},
        {"3시 이래로", Precision::Exact, BoundedDirection{Bound::Start, Direction::After}},
    };
    for (const Case& c : cases) {
        bool found = false;
        for (const auto& v : times_over(c.sentence, c.sentence)) {
            if (v.precision == c.precision && v.direction == c.direction) found = true;
        }
        EXPECT_TRUE(found) << c.sentence;
    }
}

// --- holidays ----------------------------------------------------------------------------------

std::string iso(std::chrono::year_month_day d) {
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return out;
}

// The date every value over a holiday's name resolves to, said at noon of the
// day before `day` in Seoul; "ok" when that is `day`.
std::string said_the_day_before(std::string_view holiday, std::chrono::year_month_day day) {
    const auto before = std::chrono::year_month_day{std::chrono::sys_days{day} - std::chrono::days{1}};
    std::string reference = iso(before);
    reference.append(" 12:00:00");
    const auto values = resolved(holiday, seoul(reference));
    if (values.empty()) return "no value";
    // Appended: g++ 12 at -O3 reports "(" + std::string&& as an overlapping copy.
    std::string at = "(";
    at.append(iso(day)).append(" ");
    for (const auto& v : values) {
        if (v.find(at) == std::string::npos) return "values: " + ::testing::PrintToString(values);
    }
    return "ok";
}

std::chrono::year_month_day parse_date(const std::string& iso_date) {
    using namespace std::chrono;
    return year_month_day{year{std::stoi(iso_date.substr(0, 4))}, month{static_cast<unsigned>(std::stoi(iso_date.substr(5, 2)))},
                          day{static_cast<unsigned>(std::stoi(iso_date.substr(8, 2)))}};
}

TEST(KoreanHolidays, PublicHolidaysFallOnTheirRealDates2000To2040) {
    // The names of the table, as people say them. 설날, 추석 and 석가탄신일
    // follow the lunar calendar, which the rules do not read.
    const std::map<std::string, std::vector<std::string>> said = {
        {"신정", {"신정", "새해 첫 날"}},
        {"3·1절", {"삼일절"}},
        {"어린이날", {"어린이날"}},
        {"현충일", {"현충일"}},
        {"제헌절", {"제헌절"}},
        {"광복절", {"광복절"}},
        {"개천절", {"개천절"}},
        {"한글날", {"한글날"}},
        {"기독탄신일", {"크리스마스", "성탄절"}},
    };
    const std::vector<std::string> lunar = {"설날", "추석", "석가탄신일"};
    std::map<std::string, int> checked;
    for (const auto& row : testing::read_holidays(std::string(GRAMMAR_KO_TEST_DATA) + "/holidays_kr.tsv")) {
        // A substitute day off is no day the holiday's name denotes.
        if (!row.flags.empty()) continue;
        const std::string& date = row.date;
        const std::string& name = row.local_name;
        if (std::find(lunar.begin(), lunar.end(), name) != lunar.end()) continue;
        const auto it = said.find(name);
        ASSERT_NE(it, said.end()) << "a holiday no rule reads: " << name << " on " << date;
        for (const auto& phrase : it->second) EXPECT_EQ(said_the_day_before(phrase, parse_date(date)), "ok") << phrase << " " << date;
        ++checked[name];
    }
    for (const auto& [name, phrases] : said) EXPECT_EQ(checked[name], 41) << name;
}

TEST(KoreanHolidays, DaysOnAWeekdayOfTheirMonth2000To2040) {
    using namespace std::chrono;
    for (int y = 2000; y <= 2040; ++y) {
        const year yr{y};
        EXPECT_EQ(said_the_day_before("성년의 날", year_month_day{yr / May / Monday[3]}), "ok") << y;
        EXPECT_EQ(said_the_day_before("어머니날", year_month_day{yr / May / Sunday[2]}), "ok") << y;
        EXPECT_EQ(said_the_day_before("아버지 날", year_month_day{yr / June / Sunday[3]}), "ok") << y;
    }
}

TEST(KoreanHolidays, ObservancesOnAFixedDay) {
    struct Case {
        const char* phrase;
        const char* date;
    };
    const Case cases[] = {
        {"크리스마스이브", "2013-12-24"}, {"크리스마스 이브", "2013-12-24"}, {"어버이 날", "2013-05-08"},
        {"스승의날", "2013-05-15"},        {"근로자의 날", "2013-05-01"},      {"노동절", "2013-05-01"},
        {"발렌타인 데이", "2013-02-14"},  {"화이트데이", "2013-03-14"},       {"초복", "2013-07-13"},
        {"중복", "2013-07-23"},           {"말복", "2013-08-12"},             {"핼러윈 데이", "2013-10-31"},
        {"국군의 날", "2013-10-01"},      {"부부의날", "2013-05-21"},         {"노인의 날", "2013-10-02"},
        {"독도의 날", "2013-10-25"},
    };
    for (const Case& c : cases) EXPECT_EQ(said_the_day_before(c.phrase, parse_date(c.date)), "ok") << c.phrase;
}

}  // namespace
}  // namespace grammar::ko
