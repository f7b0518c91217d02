#pragma once
// Words of digits read as a speaker says them: "2024" as "two thousand
// twenty four" and, being a four-digit number, as "twenty twenty four". The
// pronunciations of the number words come from the dictionary the
// grapheme-to-phoneme set was trained from, kept beside the set as
// "number_words.txt" ("word PH PH ..." lines). Languages without a spelling
// here, and sets without that file, have no such reading.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vokra/common/error.hpp"

namespace vokra::asr_injection {

// The file of number-word pronunciations in a language's set folder.
inline constexpr std::string_view kNumberWordsFile = "number_words.txt";

// Every word the language's spellings of numbers use; empty for a language
// without them.
std::vector<std::string> number_words(std::string_view language);

// The ways a word of ASCII digits is said, each a list of number words, the
// cardinal first. None for a word that is not such a number (other
// characters, a leading zero, nine digits or more) or a language without
// spellings.
std::optional<std::vector<std::vector<std::string>>> spoken_forms(std::string_view language, std::string_view word);

// The number words' pronunciations of a language's set: none when the set
// has no such file (or the language no spellings).
vokra::common::Result<std::optional<std::map<std::string, std::string>>> load_number_words(
    const std::filesystem::path& models_dir, std::string_view language);

// The pronunciations of a word of digits, one per spoken form, joined from
// those of its number words; an error names a number word the set lacks.
vokra::common::Result<std::vector<std::string>> number_pronunciations(
    const std::map<std::string, std::string>& number_words, const std::vector<std::vector<std::string>>& forms);

}  // namespace vokra::asr_injection
