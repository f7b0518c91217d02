// Korean readings that came back wrong in sentences written by others:
// values with the particle, copula or counter written on their word, digits
// counting unit words, and 시 read as a length of time.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"
#include "ko_support.hpp"

namespace grammar::ko {
namespace {

using ko_test::check;

TEST(KoreanReadings, AValueEndsAtTheParticleCopulaOrCounterOnItsWord) {
    check({
        {"사과 3개를 샀다", OutputKind::Number, {"3 = Integer(3)"}, {}},
        {"3개", OutputKind::Number, {"3 = Integer(3)"}, {}},
        {"학생 스물다섯 명이 왔다", OutputKind::Number, {"스물다섯 = Integer(25)"}, {}},
        {"스물다섯으로", OutputKind::Number, {"스물다섯 = Integer(25)"}, {}},
        {"100명입니다", OutputKind::Number, {"100 = Integer(100)"}, {}},
        {"섭씨 40도입니다", OutputKind::Temperature, {"섭씨 40도 = Temperature(40, \"celsius\", latent: false)"}, {}},
        {"온도를 25도로 올려줘", OutputKind::Temperature, {"25도 = Temperature(25, \"degree\", latent: false)"}, {}},
        {"5천 원을 냈다", OutputKind::AmountOfMoney, {"5천 원 = AmountOfMoney(5000, Exact, \"KRW\")"}, {}},
        {"삼천오백원이에요", OutputKind::AmountOfMoney, {"삼천오백원 = AmountOfMoney(3500, Exact, \"KRW\")"}, {}},
        // A word that only starts with a number word stays a word, also before
        // a particle of the list; so does a number word of one syllable.
        {"사과를 샀다", OutputKind::Number, {}, {"사"}},
        {"일을 했다", OutputKind::Number, {}, {"일"}},
        {"이가 아프다", OutputKind::Number, {}, {"이"}},
        // Endings that are not on the list keep the value inside its word.
        {"3층짜리", OutputKind::Number, {}, {"3"}},
        {"삼각형", OutputKind::Number, {}, {"삼"}},
    });
}

TEST(KoreanReadings, DigitsCountTheUnitWordsAfterThem) {
    check({
        {"3천 5백만", OutputKind::Number, {"3천 5백만 = Integer(35000000)"}, {"3천 5백만 = Integer(3005000000)"}},
        {"7천 5백만 달러", OutputKind::AmountOfMoney, {"7천 5백만 달러 = AmountOfMoney(75000000, Exact, \"$\")"}, {}},
        {"2억 4천 7백만", OutputKind::Number, {"2억 4천 7백만 = Integer(247000000)"}, {"2억", "4천 7백만"}},
        {"1억 2천만 원", OutputKind::AmountOfMoney, {"1억 2천만 원 = AmountOfMoney(120000000, Exact, \"KRW\")"}, {}},
        {"3500만", OutputKind::Number, {"3500만 = Integer(35000000)"}, {}},
        {"5백만", OutputKind::Number, {"5백만 = Integer(5000000)"}, {}},
        {"3만 5천", OutputKind::Number, {"3만 5천 = Integer(35000)"}, {}},
        // Written in syllables the numeral was always right.
        {"삼천오백만", OutputKind::Number, {"삼천오백만 = Integer(35000000)"}, {}},
        // A large unit no smaller than one written before it starts another
        // number.
        {"3만 2만", OutputKind::Number, {}, {"3만 2만"}},
    });
}

TEST(KoreanReadings, ShiAloneIsTheHourOfTheClock) {
    check({
        {"오후 3시", OutputKind::Duration, {}, {"3시"}},
        {"오후 3시", OutputKind::Time, {"오후 3시 = Time(2013-02-12 15:00:00 +00:00, Hour, Exact, latent: false)"}, {}},
        {"3시부터", OutputKind::Time, {"3시 = Time(2013-02-12 15:00:00 +00:00, Hour, Exact, latent: false)"},
         {"3시부터 = After(2013-02-12 07:30:00 +00:00, Exact, latent: false)"}},
        {"3시간 동안", OutputKind::Duration, {"3시간 동안 = Duration(Period { Hour: 3 }, Exact)"}, {}},
        {"3시간부터", OutputKind::Time, {}, {"3시 = Time(2013-02-12 15:00:00 +00:00, Hour, Exact, latent: false)"}},
        // 몇 is a rough count: "몇 시" asks for the time and names no hour.
        {"지금 몇 시야", OutputKind::Time, {"지금 = Time(2013-02-12 04:30:00 +00:00, Second, Exact, latent: false)"},
         {"몇 시", "지금 몇 시"}},
    });
}

TEST(KoreanReadings, SyllablesReadAsANumberSpellOneNumeral) {
    check({
        // Two digit syllables side by side are a word: 사이 (between), 오이,
        // 이사, 구이.
        {"사이", OutputKind::Number, {}, {"사이"}},
        {"둘 사이에", OutputKind::Number, {"둘 = Integer(2)"}, {"사이"}},
        {"오이 두 개", OutputKind::Number, {"두 = Integer(2)"}, {"오이"}},
        {"이사 가는 날", OutputKind::Number, {}, {"이사"}},
        {"생선 구이", OutputKind::Number, {}, {"구이"}},
        // A digit before each unit and one at the end still spell a numeral.
        {"사십", OutputKind::Number, {"사십 = Integer(40)"}, {}},
        {"이십삼", OutputKind::Number, {"이십삼 = Integer(23)"}, {}},
        {"삼백오십", OutputKind::Number, {"삼백오십 = Integer(350)"}, {}},
        {"오만", OutputKind::Number, {"오만 = Integer(50000)"}, {}},
        {"일천구백", OutputKind::Number, {"일천구백 = Integer(1900)"}, {}},
        // Tens and units in words compose; digits and the syllable after them
        // are a number and its counter.
        {"열 하나", OutputKind::Number, {"열 하나 = Integer(11)"}, {}},
        {"삼십 사", OutputKind::Number, {"삼십 사 = Integer(34)"}, {}},
        {"10일까지", OutputKind::Number, {}, {"10일 = Integer(11)"}},
        {"20일", OutputKind::Number, {}, {"20일 = Integer(21)"}},
        // 음수 makes the number after it negative, as 마이너스 does.
        {"음수 일천구백", OutputKind::Number, {"음수 일천구백 = Integer(-1900)"}, {"일천구백 = Integer(1900)"}},
        {"음수 5", OutputKind::Number, {"음수 5 = Integer(-5)"}, {}},
        {"마이너스 삼", OutputKind::Number, {"마이너스 삼 = Integer(-3)"}, {}},
    });
}

TEST(KoreanReadings, TheUnitsDigitAndTheParticlesWrittenOnAValue) {
    check({
        // A units digit written on the last unit counts, except 이, the
        // particle there.
        {"3백일", OutputKind::Number, {"3백일 = Integer(301)"}, {"3백일 = Integer(300)"}},
        {"2천오", OutputKind::Number, {"2천오 = Integer(2005)"}, {}},
        {"5백이 넘는다", OutputKind::Number, {"5백 = Integer(500)"}, {"5백이 = Integer(502)"}},
        {"3백", OutputKind::Number, {"3백 = Integer(300)"}, {}},
        // Particles and copulas after a number, a date or an amount.
        {"10개입니다", OutputKind::Number, {"10 = Integer(10)"}, {}},
        {"5천 원입니다", OutputKind::AmountOfMoney, {"5천 원 = AmountOfMoney(5000, Exact, \"KRW\")"}, {}},
        {"3만 원을 보냈다", OutputKind::AmountOfMoney, {"3만 원 = AmountOfMoney(30000, Exact, \"KRW\")"}, {}},
        {"3월 15일을 기억해", OutputKind::Time, {"3월 15일 = Time(2013-03-15 00:00:00 +00:00, Day, Exact, latent: false)"}, {}},
        {"12월 25일의 날씨", OutputKind::Time, {"12월 25일 = Time(2013-12-25 00:00:00 +00:00, Day, Exact, latent: false)"}, {}},
    });
}

TEST(KoreanReadings, AYearInSyllablesFromAThousandIsAYear) {
    // Asked for times and durations at once, as extraction asks.
    const OutputKind kinds[] = {OutputKind::Duration, OutputKind::Time};
    const auto read = [&](const char* s) {
        return testing::extracted(Language::KO, s, kinds, "2026-12-16 09:30:00", "Asia/Seoul");
    };
    EXPECT_EQ(read("이천이십사 년"),
              std::vector<std::string>{"이천이십사 년 = Time(2024-01-01 00:00:00 +09:00, Year, Exact, latent: false)"});
    EXPECT_EQ(read("천구백팔십 년"),
              std::vector<std::string>{"천구백팔십 년 = Time(1980-01-01 00:00:00 +09:00, Year, Exact, latent: false)"});
    EXPECT_EQ(read("삼 년 동안"), std::vector<std::string>{"삼 년 동안 = Duration(Period { Year: 3 }, Exact)"});
}

// 만 after a native numeral, or ending the numerator of a fraction, is the
// particle "only": no ten thousand.
TEST(KoreanReadings, ManAfterANativeNumeralOrANumeratorIsOnly) {
    check({
        {"사과 하나만 주세요", OutputKind::Number, {"하나 = Integer(1)"}, {"하나만 = Integer(10000)"}},
        {"둘만 남았어", OutputKind::Number, {}, {"둘만 = Integer(20000)"}},
        {"케이크 삼분의 일만 줘", OutputKind::Number, {"삼분의 일만 = Float(0.3333333333333333)"}, {}},
        {"피자 사분의 일만 먹었다", OutputKind::Number, {"사분의 일만 = Float(0.25)"}, {}},
        // Neighbours: 만 counting a Sino-Korean numeral or digits, and a
        // fraction of ten thousands.
        {"삼만 원", OutputKind::AmountOfMoney, {"삼만 원 = AmountOfMoney(30000, Exact, \"KRW\")"}, {}},
        {"3만", OutputKind::Number, {"3만 = Integer(30000)"}, {}},
        {"만분의 일", OutputKind::Number, {"만분의 일 = Float(0.0001)"}, {}},
        {"삼분의 이", OutputKind::Number, {"삼분의 이 = Float(0.6666666666666666)"}, {}},
    });
}

}  // namespace
}  // namespace grammar::ko
