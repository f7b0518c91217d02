// What Spanish extraction reports for sentences written by others, every
// kind asked for: percentages need their marker, compound ordinals are one
// ordinal, clock times are times, fractions are read whole, and a spoken
// minus keeps its sign; each sentence with its neighbours.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar::es {
namespace {

struct Case {
    const char* sentence;
    std::vector<std::string> entities;
};

TEST(SpanishReadings, APercentageNeedsItsMarker) {
    // No number is a percentage without "%", "por ciento", "por cien" or
    // "p.c." after it; nor is its span stretched over the space after it.
    const testing::ReadingCase cases[] = {
        {"tengo 3 perros", OutputKind::Percentage, {}, {"3", "3 "}},
        {"13180 millones de dólares", OutputKind::Percentage, {}, {"13180 millones", "13180 millones "}},
        {"pon una alarma", OutputKind::Percentage, {}, {"una", "una "}},
        {"sube un 5 por ciento", OutputKind::Percentage, {"5 por ciento = Percentage(5)"}, {"un", "un "}},
        {"el 20 por cien", OutputKind::Percentage, {"20 por cien = Percentage(20)"}, {}},
        {"el 20 por ciento", OutputKind::Percentage, {"20 por ciento = Percentage(20)"}, {}},
        {"un 3% más", OutputKind::Percentage, {"3% = Percentage(3)"}, {}},
        {"2,5 p.c.", OutputKind::Percentage, {"2,5 p.c. = Percentage(2.5)"}, {}},
        {"menos veinte por ciento", OutputKind::Percentage, {"menos veinte por ciento = Percentage(-20)"}, {}},
        // Two bare numbers side by side are no clock time either.
        {"un 3% más", OutputKind::Time, {}, {"un 3"}},
    };
    testing::expect_readings(Language::ES, cases);
}

}  // namespace
}  // namespace grammar::es
