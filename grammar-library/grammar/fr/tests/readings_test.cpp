// Readings of French numbers that came back wrong in sentences written by
// others, each beside its neighbours that must keep their reading.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::fr {
namespace {


// Asked for every kind, the sentence reports exactly these readings.
TEST(FrenchReadings, EveryKindAtOnceReportsNoPieces) {
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"un demi", {"un demi = Float(0.5)"}},
        {"trois quarts", {"trois quarts = Float(0.75)"}},
        {"un cinquième", {"un cinquième = Float(0.2)"}},
        {"5k euros", {R"(5k euros = AmountOfMoney(5000, Exact, "EUR"))"}},
        {"50 cents", {R"(50 cents = AmountOfMoney(50, Exact, "cent"))"}},
        {"négatif quatre", {"négatif quatre = Integer(-4)"}},
        {"3/4 du gâteau", {"3/4 = Float(0.75)"}},
        // With "le" before them, or more digits, digits over digits are a date.
        {"le 3/4", {"le 3/4 = Time(2013-04-03 00:00:00 +00:00, Day, Exact, latent: false)"}},
        {"25/12", {"25/12 = Time(2013-12-25 00:00:00 +00:00, Day, Exact, latent: false)"}},
        // "sek" is no currency word: the number before it is only a number.
        {"ça dure 123,45 sek", {"123,45 = Float(123.45)"}},
        {"1000 couronnes suédoises", {R"(1000 couronnes suédoises = AmountOfMoney(1000, Exact, "SEK"))"}},
    };
    for (const auto& [sentence, wanted] : cases) {
        EXPECT_EQ(testing::extracted(Language::FR, sentence, kAllOutputKinds), wanted) << sentence;
    }
}

}  // namespace
}  // namespace grammar::fr
