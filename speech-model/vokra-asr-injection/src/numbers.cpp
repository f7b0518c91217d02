/*
 * Turns English digit strings into spoken word sequences and those into phone strings.
 * spoken_forms gives one or two word lists for a number, load_number_words reads a word-to-phones
 * table from the language's folder, and number_pronunciations looks up each word of each form in
 * such a table. number_words is the vocabulary the forms draw on and also decides whether
 * load_number_words supports a language. For a language other than "en" the answer is an empty
 * result, not an error.
 */
#include "vokra/asr_injection/numbers.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "vokra/common/text.hpp"

namespace vokra::asr_injection {

namespace {

using vokra::common::Error;
using Words = std::vector<std::string>;

// The index is the value itself, so the order must stay and a lookup needs n below 20.
constexpr std::array<std::string_view, 20> kUnits = {
    "zero",    "one",     "two",       "three",    "four",     "five",    "six",
    "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
// Indexed by the tens digit. The first two slots are blank because 0 to 19 are read from kUnits.
constexpr std::array<std::string_view, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                                    "fifty", "sixty", "seventy", "eighty", "ninety"};

// 1 to 99.
void below_hundred(unsigned n, Words& out) {
    if (n < 20) {
        out.emplace_back(kUnits[n]);
        return;
    }
    out.emplace_back(kTens[n / 10]);
    // A round ten stops after one word: 40 is "forty", 42 is "forty two".
    if (n % 10 != 0) out.emplace_back(kUnits[n % 10]);
}

// 1 to 999.
void below_thousand(unsigned n, Words& out) {
    if (n >= 100) {
        out.emplace_back(kUnits[n / 100]);
        out.emplace_back("hundred");
    }
    if (n % 100 != 0) below_hundred(n % 100, out);
}

// Reads the number in groups of three digits and skips a group that is zero: 1000005 gives "one
// million five". n must stay below 1000000000, because the millions group goes to below_thousand,
// which takes at most 999; the nine-digit limit in spoken_forms sees to that.
Words cardinal(unsigned n) {
    if (n == 0) return {"zero"};
    Words out;
    if (n >= 1000000) {
        below_thousand(n / 1000000, out);
        out.emplace_back("million");
    }
    if (n / 1000 % 1000 != 0) {
        below_thousand(n / 1000 % 1000, out);
        out.emplace_back("thousand");
    }
    if (n % 1000 != 0) below_thousand(n % 1000, out);
    return out;
}

// A year-like reading of 1000 to 9999 in two pairs: 2024 "twenty twenty
// four", 1905 "nineteen oh five", 1900 "nineteen hundred". Round thousands
// have none ("twenty hundred" is not said for 2000).
std::optional<Words> paired(unsigned n) {
    const unsigned high = n / 100, low = n % 100;
    // Catches 1000, 2000 and so on to 9000. 2005 goes on, with high 20 and low 5, to "twenty oh
    // five".
    if (low == 0 && high % 10 == 0) return std::nullopt;
    Words out;
    below_hundred(high, out);
    if (low == 0) {
        out.emplace_back("hundred");
    } else if (low < 10) {
        out.emplace_back("oh");
        out.emplace_back(kUnits[low]);
    } else {
        below_hundred(low, out);
    }
    return out;
}

}  // namespace

std::vector<std::string> number_words(std::string_view language) {
    if (language != "en") return {};
    Words out(kUnits.begin(), kUnits.end());
    // Starts past the two blank slots, so that no empty word enters the vocabulary.
    out.insert(out.end(), kTens.begin() + 2, kTens.end());
    for (std::string_view w : {"hundred", "thousand", "million", "oh"}) out.emplace_back(w);
    return out;
}

std::optional<std::vector<Words>> spoken_forms(std::string_view language, std::string_view word) {
    if (language != "en") return std::nullopt;
    // Nine digits at most keep n within 999999999, which fits a 32-bit unsigned and is the largest
    // number cardinal can read.
    if (word.empty() || word.size() > 9) return std::nullopt;
    if (!std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // "0" itself is accepted, while "007" has no spoken form here.
    if (word.size() > 1 && word.front() == '0') return std::nullopt;
    unsigned n = 0;
    for (char c : word) n = n * 10 + static_cast<unsigned>(c - '0');
    // The cardinal comes first and the paired reading, if there is one, second: 1905 gives "one
    // thousand nine hundred five", then "nineteen oh five".
    std::vector<Words> forms{cardinal(n)};
    // Four digits without a leading zero mean 1000 to 9999, the range paired expects.
    if (word.size() == 4)
        if (auto pairs = paired(n)) forms.push_back(std::move(*pairs));
    return forms;
}

vokra::common::Result<std::optional<std::map<std::string, std::string>>> load_number_words(
    const std::filesystem::path& models_dir, std::string_view language) {
    if (number_words(language).empty()) return std::nullopt;
    const std::filesystem::path path = models_dir / std::string(language) / std::string(kNumberWordsFile);
    std::ifstream in(path);
    if (!in) {
        std::error_code ec;
        // A missing file means that the language has no number words, which is a valid outcome; a
        // file that exists but cannot be opened is an error.
        if (!std::filesystem::exists(path, ec)) return std::nullopt;
        return std::unexpected(Error("cannot read " + vokra::common::debug_quoted(path.native())));
    }
    std::map<std::string, std::string> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word, phones;
        if (!(fields >> word)) continue;
        for (std::string phone; fields >> phone;) phones += (phones.empty() ? "" : " ") + phone;
        // The first line for a word wins and later ones are ignored. A word without phones is left
        // out, so number_pronunciations reports it as missing.
        if (!phones.empty()) out.try_emplace(word, std::move(phones));
    }
    return out;
}

// Gives one phone string per distinct reading, in the order of the forms. One word missing from
// the table fails the whole call, so a caller never gets part of the readings.
vokra::common::Result<std::vector<std::string>> number_pronunciations(
    const std::map<std::string, std::string>& number_words, const std::vector<std::vector<std::string>>& forms) {
    std::vector<std::string> out;
    for (const Words& form : forms) {
        std::string joined;
        for (const std::string& word : form) {
            auto found = number_words.find(word);
            if (found == number_words.end())
                return std::unexpected(Error("the pronunciation dictionary has no " + vokra::common::debug_quoted(word)));
            joined += (joined.empty() ? "" : " ") + found->second;
        }
        // Two forms may sound the same through the table; the second is then dropped.
        if (std::find(out.begin(), out.end(), joined) == out.end()) out.push_back(std::move(joined));
    }
    return out;
}

}  // namespace vokra::asr_injection
