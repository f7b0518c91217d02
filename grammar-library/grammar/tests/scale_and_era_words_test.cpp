// The scale words and era names each language compiles in (<lang>/src/data/
// scale_words.inc and era_words.inc, written by scripts/scale-and-era-words
// from the locales' number formats and calendars): a number before a scale
// word is reported scaled or not at all, and nothing is reported of a year
// beside an era, since no rule reads one.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar {
namespace {

constexpr std::string_view kEnScales[] = {
#include "../en/src/data/scale_words.inc"
};
constexpr std::string_view kFrScales[] = {
#include "../fr/src/data/scale_words.inc"
};
constexpr std::string_view kDeScales[] = {
#include "../de/src/data/scale_words.inc"
};
constexpr std::string_view kEsScales[] = {
#include "../es/src/data/scale_words.inc"
};
constexpr std::string_view kItScales[] = {
#include "../it/src/data/scale_words.inc"
};
constexpr std::string_view kPtScales[] = {
#include "../pt/src/data/scale_words.inc"
};
constexpr std::string_view kJaScales[] = {
#include "../ja/src/data/scale_words.inc"
};
constexpr std::string_view kKoScales[] = {
#include "../ko/src/data/scale_words.inc"
};
constexpr std::string_view kEnEras[] = {
#include "../en/src/data/era_words.inc"
};
constexpr std::string_view kFrEras[] = {
#include "../fr/src/data/era_words.inc"
};
constexpr std::string_view kDeEras[] = {
#include "../de/src/data/era_words.inc"
};
constexpr std::string_view kEsEras[] = {
#include "../es/src/data/era_words.inc"
};
constexpr std::string_view kItEras[] = {
#include "../it/src/data/era_words.inc"
};
constexpr std::string_view kPtEras[] = {
#include "../pt/src/data/era_words.inc"
};
constexpr std::string_view kJaEras[] = {
#include "../ja/src/data/era_words.inc"
};
constexpr std::string_view kKoEras[] = {
#include "../ko/src/data/era_words.inc"
};

struct WordsRow {
    Language language;
    std::span<const std::string_view> scales;
    std::span<const std::string_view> eras;
    // A number and a year as the language writes them, and what goes
    // between them and a word (nothing in a language written without
    // spaces).
    std::string_view number;
    std::string_view year;
    std::string_view space;
};

void PrintTo(const WordsRow& r, std::ostream* out) { *out << language_code(r.language); }

class ScaleAndEraWords : public ::testing::TestWithParam<WordsRow> {};

// The reading of the number alone, as `extracted` writes it: the one value
// a scale word after it must never leave as it is.
std::string alone(const WordsRow& r) {
    const auto got = testing::extracted(r.language, r.number, OutputKind::Number);
    return got.size() == 1 ? got.front() : std::string();
}

TEST_P(ScaleAndEraWords, ANumberBeforeAScaleWordIsReportedScaledOrNotAtAll) {
    const WordsRow& r = GetParam();
    ASSERT_FALSE(r.scales.empty());
    const std::string unscaled = alone(r);
    ASSERT_FALSE(unscaled.empty()) << "'" << r.number << "' is no longer read alone";
    for (const std::string_view word : r.scales) {
        for (const std::string_view between : {r.space, std::string_view()}) {
            const std::string sentence = std::string(r.number) + std::string(between) + std::string(word);
            for (const std::string& got : testing::extracted(r.language, sentence, OutputKind::Number)) {
                EXPECT_NE(got, unscaled) << "'" << sentence << "'";
            }
        }
    }
}

TEST_P(ScaleAndEraWords, NothingIsReportedOfAYearBesideAnEra) {
    const WordsRow& r = GetParam();
    ASSERT_FALSE(r.eras.empty());
    ASSERT_FALSE(testing::extracted(r.language, r.year, std::span<const OutputKind>(kAllOutputKinds)).empty())
        << "'" << r.year << "' is no longer read alone";
    for (const std::string_view era : r.eras) {
        for (const std::string& sentence : {std::string(r.year) + std::string(r.space) + std::string(era),
                                            std::string(era) + std::string(r.space) + std::string(r.year)}) {
            EXPECT_EQ(testing::extracted(r.language, sentence, std::span<const OutputKind>(kAllOutputKinds)),
                      std::vector<std::string>{})
                << "'" << sentence << "'";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ScaleAndEraWords,
    ::testing::Values(WordsRow{Language::EN, kEnScales, kEnEras, "7", "1990", " "},
                      WordsRow{Language::FR, kFrScales, kFrEras, "7", "1990", " "},
                      WordsRow{Language::DE, kDeScales, kDeEras, "7", "1990", " "},
                      WordsRow{Language::ES, kEsScales, kEsEras, "7", "1990", " "},
                      WordsRow{Language::IT, kItScales, kItEras, "7", "1990", " "},
                      WordsRow{Language::PT_PT, kPtScales, kPtEras, "7", "1990", " "},
                      WordsRow{Language::PT_BR, kPtScales, kPtEras, "7", "1990", " "},
                      WordsRow{Language::JA, kJaScales, kJaEras, "7", "1990年", ""},
                      WordsRow{Language::KO, kKoScales, kKoEras, "7", "1990년", " "}),
    [](const ::testing::TestParamInfo<WordsRow>& info) { return std::string(language_code(info.param.language)); });

}  // namespace
}  // namespace grammar
