/*
 * Checks the two steps that give a number written in digits its pronunciations. A word of digits
 * is first turned into one or more spoken forms, each a list of words; the phones of those words,
 * read from a small per-language dictionary file, are then joined into one string per form. Input
 * that does not qualify gives an empty optional, whereas a word absent from the dictionary is an
 * error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "vokra/asr_injection/numbers.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace vokra::asr_injection {
namespace {

using Forms = std::vector<std::string>;

// Joins the words of each form with spaces for easy comparison. A refused word stays nullopt and
// is not turned into an empty list.
std::optional<Forms> said(std::string_view language, std::string_view word) {
    auto forms = spoken_forms(language, word);
    if (!forms) return std::nullopt;
    Forms out;
    for (const auto& form : *forms) {
        std::string joined;
        for (const std::string& w : form) joined += (joined.empty() ? "" : " ") + w;
        out.push_back(joined);
    }
    return out;
}

TEST(Numbers, DigitsAreSaidAsTheCardinalAndFourDigitsInPairsToo) {
    // The cardinal comes first and the reading in pairs second: 1905 splits into 19 and 05, hence
    // "nineteen oh five". Nine digits are the most accepted here; ten are refused.
    const std::vector<std::pair<std::string, std::optional<Forms>>> cases = {
        {"0", Forms{"zero"}},
        {"7", Forms{"seven"}},
        {"42", Forms{"forty two"}},
        {"100", Forms{"one hundred"}},
        {"115", Forms{"one hundred fifteen"}},
        {"2024", Forms{"two thousand twenty four", "twenty twenty four"}},
        {"1905", Forms{"one thousand nine hundred five", "nineteen oh five"}},
        {"1900", Forms{"one thousand nine hundred", "nineteen hundred"}},
        {"2000", Forms{"two thousand"}},  // a round thousand is not said in pairs
        {"2010", Forms{"two thousand ten", "twenty ten"}},
        {"30001", Forms{"thirty thousand one"}},
        {"123456789", Forms{"one hundred twenty three million four hundred fifty six thousand seven hundred eighty nine"}},
        {"1000000", Forms{"one million"}},
        // Not a number a speaker says as one: today's path.
        {"007", std::nullopt},
        {"1234567890", std::nullopt},
        {"c4", std::nullopt},
        {"4th", std::nullopt},
        {"", std::nullopt},
        {"\xD9\xA4\xD9\xA2", std::nullopt},  // Arabic-Indic digits
    };
    for (const auto& [word, expected] : cases) EXPECT_EQ(said("en", word), expected) << word;
    EXPECT_EQ(said("fr", "42"), std::nullopt);
    EXPECT_TRUE(number_words("fr").empty());
}

TEST(Numbers, PronunciationsJoinTheSetsNumberWordsAndNameAMissingOne) {
    vokra::testing::ScratchDir dir;
    std::filesystem::create_directories(dir / "en");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(dir / "en" / std::string(kNumberWordsFile)) << "twenty T W EH N T IY\nfour F AO R\ntwo T UW\n";
    auto words = load_number_words(dir.path(), "en");
    // Two layers: the outer result tells of a failed read, the inner optional whether there are
    // number words at all.
    ASSERT_TRUE(words && *words);
    auto made = number_pronunciations(**words, *spoken_forms("en", "24"));
    ASSERT_TRUE(made) << made.error().display();
    EXPECT_EQ(*made, std::vector<std::string>{"T W EH N T IY F AO R"});
    // "twenty twenty four" could be made from the file, but the cardinal needs "thousand"; one
    // missing word fails the whole call.
    auto missing = number_pronunciations(**words, *spoken_forms("en", "2024"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().display(), "the pronunciation dictionary has no \"thousand\"");
    // A set without the file, or a language without spellings, reads no digits.
    auto none = load_number_words(dir.path(), "fr");
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    std::filesystem::remove(dir / "en" / std::string(kNumberWordsFile));
    auto absent = load_number_words(dir.path(), "en");
    ASSERT_TRUE(absent);
    EXPECT_FALSE(*absent);
}

}  // namespace
}  // namespace vokra::asr_injection
