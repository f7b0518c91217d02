// Portuguese numbers, money, temperatures and durations as people of both
// variants write them: the number-word tables, and the readings that must
// not split, change sign or turn into cents.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "grammar/testing/corpus.hpp"

namespace grammar::pt {
namespace {

std::string data(const std::string& file) { return std::string(GRAMMAR_PT_TEST_DATA) + "/" + file; }

// Limits of the Portuguese rules: the ordinals of a million and more
// ("milionésimo", "bilionésimo") are not read. Numbers of a million millions
// and more written with all their parts take more composition passes than a
// parse makes, and are left out (the round ones, "dois biliões", "um
// trilhão", are read).
bool beyond_the_rules(bool ordinal, std::int64_t value, const std::string& words) {
    if (ordinal) return words.find("ionésim") != std::string::npos;
    return value >= 1000000000000 && words.find(' ') != words.rfind(' ');
}

TEST(PortugueseNumberWords, TheGeneratedTableOfPortugalReadsBack) {
    testing::expect_number_words(Language::PT_PT, data("number_words_pt_pt.tsv"), beyond_the_rules);
}

TEST(PortugueseNumberWords, TheGeneratedTableOfBrazilReadsBack) {
    testing::expect_number_words(Language::PT_BR, data("number_words_pt_br.tsv"), beyond_the_rules);
}

using Case = testing::ReadingCase;
using testing::expect_readings;

const std::string kEur = ", Exact, \"EUR\")";

TEST(PortugueseReadings, AreNotSplitSignedOrTurnedIntoCents) {
    const Case cases[] = {
        // A hyphen joined to the word or digit before it is no minus sign.
        {"páginas 10-12", OutputKind::Number, {"10 = Integer(10)", "12 = Integer(12)"}, {"-12 = Integer(-12)"}},
        {"sala b-12", OutputKind::Number, {"12 = Integer(12)"}, {"-12 = Integer(-12)"}},
        {"vinte-e-um", OutputKind::Number, {"vinte = Integer(20)"}, {"-um = Integer(-1)"}},
        {"está -5 lá fora", OutputKind::Number, {"-5 = Integer(-5)"}, {}},
        {"menos menos 5", OutputKind::Number, {"menos 5 = Integer(-5)"}, {"menos menos 5 = Integer(5)"}},
        // Digits after a decimal comma are no number of their own, and a
        // decimal count of a unit keeps its whole part.
        {"2,5 horas", OutputKind::Duration, {"2,5 horas = Duration(Period { Hour: 2, Minute: 30 }, Exact)"},
         {"5 horas = Duration(Period { Hour: 5 }, Exact)"}},
        {"2,5 dias", OutputKind::Duration, {"2,5 dias = Duration(Period { Day: 2, Hour: 12 }, Exact)"}, {}},
        // A decimal or a half before a scale word is one number.
        {"3,5 milhões", OutputKind::Number, {"3,5 milhões = Integer(3500000)"}, {"3,5 = Float(3.5)"}},
        {"um milhão e meio", OutputKind::Number, {"um milhão e meio = Integer(1500000)"}, {"um milhão = Integer(1000000)"}},
        {"meio milhão", OutputKind::Number, {"meio milhão = Integer(500000)"}, {}},
        {"dois bilhões e meio", OutputKind::Number, {"dois bilhões e meio = Integer(2500000000)"}, {}},
        // Only a whole amount and a whole 1..99 with no scale word after it
        // read as cents; a currency word is no unit of the number after it.
        {"10 euros 50", OutputKind::AmountOfMoney, {"10 euros 50 = AmountOfMoney(10.5" + kEur}, {}},
        {"10 euros 2020", OutputKind::AmountOfMoney, {"10 euros = AmountOfMoney(10" + kEur},
         {"10 euros 2020 = AmountOfMoney(30.2" + kEur, "euros 2020 = AmountOfMoney(2020" + kEur}},
        {"10 euros 5,5", OutputKind::AmountOfMoney, {"10 euros = AmountOfMoney(10" + kEur},
         {"10 euros 5,5 = AmountOfMoney(10.055" + kEur}},
        {"4,25 euros 32 pessoas", OutputKind::AmountOfMoney, {"4,25 euros = AmountOfMoney(4.25" + kEur},
         {"4,25 euros 32 = AmountOfMoney(4.57" + kEur}},
        {"3 euros 20 mil vezes", OutputKind::AmountOfMoney, {"3 euros = AmountOfMoney(3" + kEur},
         {"3 euros 20 = AmountOfMoney(3.2" + kEur, "euros 20 mil = AmountOfMoney(20000" + kEur}},
        {"R$ 12,50", OutputKind::AmountOfMoney, {"R$ 12,50 = AmountOfMoney(12.5, Exact, \"BRL\")"},
         {"$ 12,50 = AmountOfMoney(12.5, Exact, \"$\")"}},
        {"10 centavos 5 centavos", OutputKind::AmountOfMoney,
         {"10 centavos = AmountOfMoney(10, Exact, \"cent\")", "5 centavos = AmountOfMoney(5, Exact, \"cent\")"}, {}},
        // "cento" alone is the "cento" of "por cento", no hundred.
        {"50 por cento", OutputKind::Number, {"50 = Integer(50)"}, {"cento = Integer(100)"}},
    };
    expect_readings(Language::PT_PT, cases);
}

TEST(PortugueseReadings, FollowTheRulesAtTheirEdges) {
    const Case cases[] = {
        {"três", OutputKind::Number, {"três = Integer(3)"}, {}},
        {"trés", OutputKind::Number, {"trés = Integer(3)"}, {}},
        {"séis", OutputKind::Number, {"séis = Integer(6)"}, {}},
        {"1.234,5", OutputKind::Number, {"1.234,5 = Float(1234.5)"}, {}},
        {",5", OutputKind::Number, {",5 = Float(0.5)"}, {}},
        {"3 vírgula 14", OutputKind::Number, {"3 vírgula 14 = Float(3.14)"}, {}},
        {"1 vírgula -5", OutputKind::Number, {"1 vírgula -5 = Float(0.95)"}, {}},
        {"menos um vírgula cinco", OutputKind::Number, {"menos um vírgula cinco = Float(-1.5)"}, {}},
        {"007º", OutputKind::Ordinal, {"007º = Ordinal(7)"}, {}},
        {"primero", OutputKind::Ordinal, {"primero = Ordinal(1)"}, {}},
        // An ordinal of more digits than the largest power of ten a count
        // holds joins no ordinal word before it.
        {"vigésimo 3333333333333333333º", OutputKind::Ordinal, {"vigésimo = Ordinal(20)"}, {}},
        {"as nonas", OutputKind::Ordinal, {"nonas = Ordinal(9)"}, {}},
        {"16777217 euros", OutputKind::AmountOfMoney, {"16777217 euros = AmountOfMoney(16777217" + kEur}, {}},
        {"1 dólar e 5 centavos", OutputKind::AmountOfMoney,
         {"1 dólar e 5 centavos = AmountOfMoney(1.05, Exact, \"$\")"}, {}},
        {"10 euros 150 centavos", OutputKind::AmountOfMoney, {"10 euros 150 centavos = AmountOfMoney(11.5" + kEur}, {}},
        {"€ 10", OutputKind::AmountOfMoney, {"€ 10 = AmountOfMoney(10" + kEur}, {}},
        {"10 de euros", OutputKind::AmountOfMoney, {"10 de euros = AmountOfMoney(10" + kEur}, {}},
        {"100 bitcoins", OutputKind::AmountOfMoney, {"100 bitcoins = AmountOfMoney(100, Exact, \"฿\")"}, {}},
        {"100 yenes", OutputKind::AmountOfMoney, {"100 yenes = AmountOfMoney(100, Exact, \"JPY\")"}, {}},
        {"5 dólar australiano", OutputKind::AmountOfMoney, {"5 dólar = AmountOfMoney(5, Exact, \"$\")"},
         {"5 dólar australiano = AmountOfMoney(5, Exact, \"AUD\")"}},
        {"10 abaixo de zero", OutputKind::Temperature, {"10 abaixo de zero = Temperature(-10, None, latent: false)"}, {}},
        {"-10 abaixo de cero", OutputKind::Temperature, {"-10 abaixo de cero = Temperature(10, None, latent: false)"}, {}},
        {"20 celsius graus", OutputKind::Temperature, {"20 celsius graus = Temperature(20, \"degree\", latent: false)"}, {}},
        {"50por cento", OutputKind::Percentage, {"50por cento = Percentage(50)"}, {}},
        {"-5%", OutputKind::Percentage, {"-5% = Percentage(-5)"}, {}},
        {"50, %", OutputKind::Percentage, {}, {"50, % = Percentage(50)"}},
        {"1 semana e meia", OutputKind::Duration, {"1 semana e meia = Duration(Period { Week: 1, Day: 3, Hour: 12 }, Exact)"}, {}},
        {"3 segundos e meia", OutputKind::Duration, {"3 segundos = Duration(Period { Second: 3 }, Exact)"}, {}},
        {"1 hora e 15 minutos 20", OutputKind::Duration,
         {"1 hora e 15 minutos 20 = Duration(Period { Hour: 1, Minute: 15, Second: 20 }, Exact)"}, {}},
        {"2 horas e por 30 minutos", OutputKind::Duration, {"por 30 minutos = Duration(Period { Minute: 30 }, Exact)"},
         {"2 horas e por 30 minutos = Duration(Period { Hour: 2, Minute: 30 }, Exact)"}},
    };
    expect_readings(Language::PT_PT, cases);
}

// Values the parser does not report, read in the stash.
TEST(PortugueseStash, HoldsCyclesUnitsAndFarMoments) {
    using testing::stash_values;
    const auto has = [](const std::vector<std::string>& values, const std::string& wanted) {
        return std::find(values.begin(), values.end(), wanted) != values.end();
    };
    // One word gives a cycle and a unit of duration; a word that merely
    // holds a unit gives neither.
    EXPECT_TRUE(has(stash_values(Language::PT_PT, "2dias", DimensionKind::Cycle),
                    "dias = Cycle(CycleValue { marker: false, grain: Day })"));
    EXPECT_TRUE(has(stash_values(Language::PT_PT, "2dias", DimensionKind::UnitOfDuration), "dias = UnitOfDuration(Day)"));
    EXPECT_TRUE(stash_values(Language::PT_PT, "diaria", DimensionKind::Cycle).empty());
    EXPECT_EQ(stash_values(Language::PT_PT, "mêses meses mes", DimensionKind::Cycle).size(), 3u);
    // A moment 999 years away is made; 1000 years (31,104,000,000 seconds) is
    // refused, ahead and back.
    EXPECT_EQ(stash_values(Language::PT_PT, "em 999 anos", DimensionKind::Time).size(), 1u);
    for (const char* far : {"em 1000 anos", "1000 anos depois", "1000 anos atrás", "em 12000 meses"}) {
        EXPECT_TRUE(stash_values(Language::PT_PT, far, DimensionKind::Time).empty()) << far;
    }
}

}  // namespace
}  // namespace grammar::pt
