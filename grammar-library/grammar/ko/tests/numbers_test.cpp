// Korean numbers, money, temperatures and durations as people write them:
// the number-word table, numerals and their compositions, and the readings
// that must not split, change sign, lose a part or turn into cents.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"
#include "ko_support.hpp"

namespace grammar::ko {
namespace {

using ko_test::check;
using testing::extracted;

TEST(KoreanNumberWords, TheGeneratedTableReadsBack) {
    // The ordinals of the table are written with the prefix 제 ("제삼"); the
    // Korean ordinals are 첫 and a number before 번째 or 째, so none of them
    // is read. A digit syllable alone (일 .. 구) is a word, read only inside
    // a larger value or before a counter (KoreanReadings).
    testing::expect_number_words(Language::KO, std::string(GRAMMAR_KO_TEST_DATA) + "/number_words.tsv",
                                 [](bool ordinal, std::int64_t value, const std::string& words) {
                                     return ordinal || (value >= 1 && value <= 9 && words.size() == 3);
                                 });
}

TEST(KoreanNumbers, NumeralsAndTheirCompositions) {
    check({
        // Sino-Korean numerals up to 조, each part counting the digit it
        // opens with.
        {"구천구백구십구조구천구백구십구억구천구백구십구만구천구백구십구", OutputKind::Number,
         {"구천구백구십구조구천구백구십구억구천구백구십구만구천구백구십구 = Integer(9999999999999999)"}, {}},
        {"억오천만", OutputKind::Number, {"억오천만 = Integer(150000000)"}, {}},
        {"일억", OutputKind::Number, {"일억 = Integer(100000000)"}, {}},
        // Two digits side by side spell no numeral.
        {"삼오", OutputKind::Number, {}, {"삼오"}},
        // A number after one that ends on a unit adds to it when it is below
        // that unit: the unit written last decides.
        {"삼백만 오천", OutputKind::Number, {"삼백만 오천 = Integer(3005000)"}, {}},
        {"천 이백 삼십 사", OutputKind::Number, {"천 이백 삼십 사 = Integer(1234)"}, {}},
        {"삼백 반", OutputKind::Number, {"삼백 반 = Float(300.5)"}, {}},
        {"일억 9999999", OutputKind::Number, {"일억 9999999 = Integer(109999999)"}, {}},
        {"삼백 이백", OutputKind::Number, {"삼백 = Integer(300)", "이백 = Integer(200)"}, {"삼백 이백"}},
        {"일억 99999999", OutputKind::Number, {"일억 99999999 = Integer(199999999)"}, {}},
        // Native numerals and the tens with their units.
        {"스물 열", OutputKind::Number, {}, {"스물 열"}},
        {"이십 오", OutputKind::Number, {"이십 오 = Integer(25)"}, {}},
        {"5 천", OutputKind::Number, {"5 천 = Integer(5000)"}, {}},
        {"2 1000000", OutputKind::Number, {"2 1000000 = Integer(2000000)"}, {}},
        {"007", OutputKind::Number, {"007 = Integer(7)"}, {}},
        // Decimals, signs and fractions.
        {".5", OutputKind::Number, {".5 = Float(0.5)"}, {}},
        {"1.5 점삼", OutputKind::Number, {"1.5 점삼 = Float(1.8)"}, {}},
        {"마이너스 2.5", OutputKind::Number, {"마이너스 2.5 = Float(-2.5)"}, {}},
        {"-1/2", OutputKind::Number, {"-1/2 = Float(-0.5)"}, {}},
        {"1/2", OutputKind::Number, {"1/2 = Float(0.5)"}, {}},
        // A zero denominator gives no number.
        {"1/0", OutputKind::Number, {"1 = Integer(1)", "0 = Integer(0)"}, {}},
        // Ordinals.
        {"몇번째", OutputKind::Ordinal, {"몇번째 = Ordinal(3)"}, {}},
        {"0번째", OutputKind::Ordinal, {"0번째 = Ordinal(0)"}, {}},
    });
}

TEST(KoreanNumbers, AreNotSplitSignedOrCutOutOfLongerNumbers) {
    check({
        // A hyphen joined to the word or digit before it is no minus sign.
        {"10-12", OutputKind::Number, {"10 = Integer(10)", "12 = Integer(12)"}, {"-12", "10-12"}},
        {"010-1234-5678", OutputKind::Number, {"1234 = Integer(1234)"}, {"-1234", "-5678"}},
        {"온도 -5", OutputKind::Number, {"-5 = Integer(-5)"}, {}},
        // Digits joined by a point or a comma to more digits belong to the
        // longer number.
        {"1,234.5", OutputKind::Number, {"1,234.5 = Float(1234.5)"},
         {"1,234", "234.5", "5"}},
        {"3.5", OutputKind::Number, {"3.5 = Float(3.5)"}, {"5", "3"}},
        // Digits and decimals count the large unit written after them.
        {"3만", OutputKind::Number, {"3만 = Integer(30000)"}, {"만"}},
        {"1.5억", OutputKind::Number, {"1.5억 = Integer(150000000)"}, {"억"}},
        {"3만 5천", OutputKind::Number, {"3만 5천 = Integer(35000)"}, {}},
        {"5천만", OutputKind::Number, {"5천만 = Integer(50000000)"}, {}},
        {"2.5조", OutputKind::Number, {"2.5조 = Integer(2500000000000)"}, {}},
    });
}

TEST(KoreanMoney, UnitsAmountsCentsAndPrecision) {
    check({
        {"3만 원", OutputKind::AmountOfMoney, {"3만 원 = AmountOfMoney(30000, Exact, \"KRW\")"}, {}},
        {"1.5만 원", OutputKind::AmountOfMoney, {"1.5만 원 = AmountOfMoney(15000, Exact, \"KRW\")"},
         {"만 원"}},
        {"$5", OutputKind::AmountOfMoney, {"$5 = AmountOfMoney(5, Exact, \"$\")"}, {}},
        {"5 usd", OutputKind::AmountOfMoney, {"5 usd = AmountOfMoney(5, Exact, \"USD\")"}, {}},
        {"20 gbp", OutputKind::AmountOfMoney, {"20 gbp = AmountOfMoney(20, Exact, \"GBP\")"}, {}},
        {"20 호주달러", OutputKind::AmountOfMoney, {"20 호주달러 = AmountOfMoney(20, Exact, \"AUD\")"}, {}},
        {"100 루피", OutputKind::AmountOfMoney, {"100 루피 = AmountOfMoney(100, Exact, \"INR\")"}, {}},
        {"50 디르함", OutputKind::AmountOfMoney, {"50 디르함 = AmountOfMoney(50, Exact, \"AED\")"}, {}},
        {"2달러 150센트", OutputKind::AmountOfMoney, {"2달러 150센트 = AmountOfMoney(3.5, Exact, \"$\")"}, {}},
        // Only an amount in cents is added as cents; a bare number after an
        // amount is a number of its own.
        {"3달러 50", OutputKind::AmountOfMoney, {"3달러 = AmountOfMoney(3, Exact, \"$\")"},
         {"3달러 50"}},
        {"3달러, 50센트", OutputKind::AmountOfMoney, {}, {"3달러, 50센트"}},
        {"얼추 만 원", OutputKind::AmountOfMoney, {"얼추 만 원 = AmountOfMoney(10000, Approximate, \"KRW\")"}, {}},
        {"정확히 5달러", OutputKind::AmountOfMoney, {"정확히 5달러 = AmountOfMoney(5, Exact, \"$\")"}, {}},
        {"몇 달러", OutputKind::AmountOfMoney, {"몇 달러 = AmountOfMoney(3, Exact, \"$\")"}, {}},
    });
}

TEST(KoreanTemperatures, SignsAndUnits) {
    check({
        {"영하 -5도", OutputKind::Temperature, {"영하 -5도 = Temperature(-5, \"degree\", latent: false)"}, {}},
        {"영상 -5도", OutputKind::Temperature, {"영상 -5도 = Temperature(5, \"degree\", latent: false)"}, {}},
        {"영하5도", OutputKind::Temperature, {"영하5도 = Temperature(-5, \"degree\", latent: false)"}, {}},
        // Below zero needs a temperature with its unit.
        {"영하 5", OutputKind::Temperature, {}, {"영하 5"}},
        {"섭씨 5", OutputKind::Temperature, {"섭씨 5 = Temperature(5, \"celsius\", latent: false)"}, {}},
        {"5c", OutputKind::Temperature, {"5c = Temperature(5, \"celsius\", latent: false)"}, {}},
        {"5°f", OutputKind::Temperature, {"5°f = Temperature(5, \"fahrenheit\", latent: false)"}, {}},
        // A letter inside a word is no unit.
        {"5cm", OutputKind::Temperature, {}, {"5c", "5cm"}},
        {"5 feet", OutputKind::Temperature, {}, {"5 f", "5 feet"}},
    });
}

std::string time_at(const char* span, const char* day, const char* grain) {
    return std::string(span) + " = Time(" + day + " +00:00, " + grain + ", Exact, latent: false)";
}
std::string minutes(const char* span, int n) {
    return std::string(span) + " = Duration(Period { Minute: " + std::to_string(n) + " }, Exact)";
}

// The reference moment is Tuesday 2013-02-12 04:30 UTC.
TEST(KoreanCycles, RelativeCyclesFixedDaysRunsAndQuarters) {
    check({
        {"금년", OutputKind::Time, {time_at("금년", "2013-01-01 00:00:00", "Year")}, {}},
        {"다음달", OutputKind::Time, {time_at("다음달", "2013-03-01 00:00:00", "Month")}, {}},
        {"저번 주", OutputKind::Time, {time_at("저번 주", "2013-02-04 00:00:00", "Week")}, {}},
        {"명후일", OutputKind::Time, {time_at("명후일", "2013-02-14 00:00:00", "Day")}, {}},
        {"다음다음 날", OutputKind::Time, {time_at("다음다음 날", "2013-02-14 00:00:00", "Day")}, {}},
        {"전전 날", OutputKind::Time, {time_at("전전 날", "2013-02-10 00:00:00", "Day")}, {}},
        {"재작일", OutputKind::Time, {time_at("재작일", "2013-02-10 00:00:00", "Day")}, {}},
        {"지난 3 주", OutputKind::Time,
         {"지난 3 주 = Between(2013-01-21 00:00:00 +00:00, 2013-02-11 00:00:00 +00:00, Exact, latent: false)"}, {}},
        {"4분기", OutputKind::Time, {time_at("4분기", "2013-10-01 00:00:00", "Quarter")}, {}},
        {"5분기", OutputKind::Time, {}, {"5분기"}},
        {"이번 달 두번째 주", OutputKind::Time, {time_at("이번 달 두번째 주", "2013-02-11 00:00:00", "Week")}, {}},
        {"올해 마지막 주", OutputKind::Time, {time_at("올해 마지막 주", "2013-12-23 00:00:00", "Week")}, {}},
        // The words for "next" between a time and a cycle do not ask for the
        // last cycle of that time.
        {"올해 다음 주", OutputKind::Time, {time_at("다음 주", "2013-02-18 00:00:00", "Week")},
         {"올해 다음 주"}},
    });
}

// Every word of a cycle or a unit of duration gives its grain; the parser
// reports neither kind, so they are read in the stash.
TEST(KoreanCycles, WordsGiveTheirGrains) {
    struct Word {
        const char* text;
        const char* cycle;  // the grain of the cycle, or none
        const char* unit;   // the grain of the unit of duration, or none
    };
    // 시 alone is the hour of the clock ("3시"), neither a cycle nor a unit.
    const Word words[] = {
        {"초", "Second", "Second"}, {"분", "Minute", "Minute"}, {"시", nullptr, nullptr},   {"시간", "Hour", "Hour"},
        {"날", "Day", "Day"},       {"일간", "Day", "Day"},     {"주일", "Week", "Week"}, {"주간", "Week", "Week"},
        {"달", "Month", "Month"},   {"개월", "Month", "Month"}, {"달간", nullptr, "Month"},
        // 월 names a month of the calendar, no length of time.
        {"월", "Month", nullptr},   {"분기", "Quarter", nullptr}, {"해", "Year", "Year"},   {"년간", "Year", "Year"},
    };
    for (const Word& w : words) {
        const auto cycles = testing::stash_values(Language::KO, w.text, DimensionKind::Cycle);
        const auto units = testing::stash_values(Language::KO, w.text, DimensionKind::UnitOfDuration);
        const std::string cycle = std::string(w.text) + " = Cycle(CycleValue { marker: false, grain: " +
                                  (w.cycle ? w.cycle : "") + " })";
        const std::string unit = std::string(w.text) + " = UnitOfDuration(" + (w.unit ? w.unit : "") + ")";
        EXPECT_EQ(std::find(cycles.begin(), cycles.end(), cycle) != cycles.end(), w.cycle != nullptr)
            << w.text << ": " << ::testing::PrintToString(cycles);
        EXPECT_EQ(std::find(units.begin(), units.end(), unit) != units.end(), w.unit != nullptr)
            << w.text << ": " << ::testing::PrintToString(units);
    }
}

TEST(KoreanDurations, UnitsHalvesDecimalHoursAndModifiers) {
    check({
        {"5년간", OutputKind::Duration, {"5년간 = Duration(Period { Year: 5 }, Exact)"}, {}},
        {"0 초", OutputKind::Duration, {"0 초 = Duration(Period { Second: 0 }, Exact)"}, {}},
        {"양일", OutputKind::Duration, {"양일 = Duration(Period { Day: 2 }, Exact)"}, {}},
        {"열하루", OutputKind::Duration, {"열하루 = Duration(Period { Day: 11 }, Exact)"}, {}},
        {"시간 반", OutputKind::Duration, {minutes("시간 반", 30)}, {}},
        // Hours and a half, written together or apart, in minutes.
        {"3시간반", OutputKind::Duration, {minutes("3시간반", 210)}, {}},
        {"세 시간 반", OutputKind::Duration, {minutes("세 시간 반", 210)}, {"세 시간"}},
        // Decimal hours keep their whole part; the minutes are truncated.
        {"1.25 시간", OutputKind::Duration, {minutes("1.25 시간", 75)}, {}},
        {"1.05시간", OutputKind::Duration, {minutes("1.05시간", 63)}, {}},
        {"2.333시간", OutputKind::Duration, {minutes("2.333시간", 139)}, {}},
        // A decimal count of another unit is no count of its last digits.
        {"1.5일", OutputKind::Duration, {}, {"5일", "1.5일"}},
        {"2시간 사이에", OutputKind::Duration, {"2시간 사이에 = Duration(Period { Hour: 2 }, Exact)"}, {}},
        // The word nearest the duration decides its precision.
        {"딱 약 3일", OutputKind::Duration, {"딱 약 3일 = Duration(Period { Day: 3 }, Exact)"}, {}},
        {"약 딱 3일", OutputKind::Duration, {"약 딱 3일 = Duration(Period { Day: 3 }, Approximate)"}, {}},
        {"3일 지나면", OutputKind::Time, {time_at("3일 지나면", "2013-02-15 00:00:00", "Day")}, {}},
        {"지금부터 3일 후", OutputKind::Time, {time_at("지금부터 3일 후", "2013-02-15 00:00:00", "Day")}, {}},
        {"하루 전", OutputKind::Time, {time_at("하루 전", "2013-02-11 00:00:00", "Day")}, {}},
        {"3일 이후", OutputKind::Time,
         {"3일 이후 = After(2013-02-15 00:00:00 +00:00, Exact, latent: false)"}, {}},
        {"약 3일 후", OutputKind::Time,
         {"약 3일 후 = Time(2013-02-15 00:00:00 +00:00, Day, Approximate, latent: false)"}, {}},
    });
    // A moment a thousand years away or more is no moment.
    EXPECT_EQ(extracted(Language::KO, "1000년 후", OutputKind::Time), std::vector<std::string>{});
}

}  // namespace
}  // namespace grammar::ko
