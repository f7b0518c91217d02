// Korean readings that came back wrong in sentences written by others:
// values with the particle, copula or counter written on their word, digits
// counting unit words, and 시 read as a length of time.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::ko {
namespace {

void check(std::initializer_list<testing::ReadingCase> cases) {
    testing::expect_readings(Language::KO, std::span<const testing::ReadingCase>(cases.begin(), cases.size()));
}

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

}  // namespace
}  // namespace grammar::ko
