#pragma once
// English word tables, the scale words, and the helpers the English
// productions share.

#include <cstdint>
#include <span>
#include <string_view>

#include "grammar/dimension.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/grammar_error.hpp"

namespace grammar::en {

using Word = NumberWord;

// Number words that a count after them may go on from.
inline constexpr std::string_view kNumberWordsBeforeACount[] = {
    "zero",   "one",     "two",      "three",   "four",     "five",     "six",     "seven",   "eight",
    "nine",   "ten",     "eleven",   "twelve",  "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
    "eighteen", "nineteen", "twenty", "thirty", "forty",    "fifty",    "sixty",   "seventy", "eighty",
    "ninety", "hundred", "thousand", "million", "billion",  "trillion",
};

// The rough counts, as the number rules read them ("some" is 3, "a couple"
// 2): no hour, no day of a month, no minutes ("at some point", "on friday
// some of us", "04 some").
inline constexpr std::string_view kRoughCounts[] = {"some",  "several", "few",       "a few",       "couple",
                                                    "a couple", "couple of", "a couple of", "a pair", "a pair of"};

// Whether the word before sentence[start, ..) counts something: digits, a
// number word or a unit ("15 mins past", "a quarter past", "two hours
// past").
bool after_a_count(std::string_view sentence, std::uint32_t start);

// Whether the word at `at` is said as a verb: right after a modal or an
// auxiliary ("will", "it'll", "doesn't"), "to", or a pronoun that is its
// subject ("the battery will last 2 hours", "it might fall").
bool said_as_a_verb(std::string_view sentence, std::uint32_t at);

// The night runs from the evening into the next morning.
inline constexpr std::uint32_t kNightStart = 18;
inline constexpr std::uint32_t kNightEnd = 5;

inline constexpr Word kZeroToNineteen[] = {
    {"none", 0},      {"zilch", 0},     {"naught", 0},    {"nought", 0},     {"nil", 0},
    {"zero", 0},      {"one", 1},       {"two", 2},       {"three", 3},      {"four", 4},
    {"five", 5},      {"six", 6},       {"seven", 7},     {"eight", 8},      {"nine", 9},
    {"ten", 10},      {"eleven", 11},   {"twelve", 12},   {"thirteen", 13},  {"fourteen", 14},
    {"fifteen", 15},  {"sixteen", 16},  {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19},
};

inline constexpr Word kTens[] = {
    {"twenty", 20}, {"thirty", 30},  {"forty", 40},  {"fourty", 40}, {"fifty", 50},
    {"sixty", 60},  {"seventy", 70}, {"eighty", 80}, {"ninety", 90},
};

inline constexpr Word kOrdinalWords[] = {
    {"zeroth", 0},      {"first", 1},        {"second", 2},      {"third", 3},       {"fourth", 4},
    {"fifth", 5},       {"sixth", 6},        {"seventh", 7},     {"eighth", 8},      {"ninth", 9},
    {"tenth", 10},      {"eleventh", 11},    {"twelfth", 12},    {"thirteenth", 13}, {"fourteenth", 14},
    {"fifteenth", 15},  {"sixteenth", 16},   {"seventeenth", 17}, {"eighteenth", 18}, {"nineteenth", 19},
};

// The parts a fraction word counts: "thirds" are parts of 3.
inline constexpr Word kFractionWords[] = {
    {"half", 2},     {"halves", 2},    {"third", 3},   {"thirds", 3},   {"quarter", 4},  {"quarters", 4},
    {"fourth", 4},   {"fourths", 4},   {"fifth", 5},   {"fifths", 5},   {"sixth", 6},    {"sixths", 6},
    {"seventh", 7},  {"sevenths", 7},  {"eighth", 8},  {"eighths", 8},  {"ninth", 9},    {"ninths", 9},
    {"tenth", 10},   {"tenths", 10},
    {"eleventh", 11},     {"elevenths", 11},     {"twelfth", 12},       {"twelfths", 12},
    {"thirteenth", 13},   {"thirteenths", 13},   {"fourteenth", 14},    {"fourteenths", 14},
    {"fifteenth", 15},    {"fifteenths", 15},    {"sixteenth", 16},     {"sixteenths", 16},
    {"seventeenth", 17},  {"seventeenths", 17},  {"eighteenth", 18},    {"eighteenths", 18},
    {"nineteenth", 19},   {"nineteenths", 19},   {"twentieth", 20},     {"twentieths", 20},
    {"hundredth", 100},   {"hundredths", 100},   {"thousandth", 1000},  {"thousandths", 1000},
};

// Stems of the ordinal tens before "tieth".
inline constexpr Word kOrdinalTenStems[] = {
    {"twen", 20}, {"thir", 30}, {"for", 40},   {"fif", 50},
    {"six", 60},  {"seven", 70}, {"eigh", 80}, {"nine", 90},
};

// A time written with a dot between digits, which also reads as a decimal
// ("1.40", "6.25"): made by `production` from the text, it is latent and
// never reported alone, a time only after a word that makes it one ("at
// 1.40", "on 24.12").
template <class Production>
auto dotted_alone(Production production) {
    return [production](const produce::Text& m) -> GrammarResult<Dimension> {
        auto value = production(m);
        if (!value || m.whole().find('.') == std::string_view::npos) return value;
        const TimeValue* t = value->template get_if<TimeValue>();
        if (t == nullptr) return value;
        return Dimension(never_alone(*t));
    };
}

// Twelve said alone is noon; said with a half of the day or with midnight it
// is on the 12-hour clock again: "12 am" is midnight, "12:30 pm" half past
// noon. Any other time is returned as it is.
GrammarResult<TimeValue> twelve_on_the_twelve_hour_clock(const TimeValue& t);

// True when the word that ends before `offset` (past spaces and tabs) is one
// of the given words.
bool previous_word_is(std::string_view sentence, std::uint32_t offset, std::span<const std::string_view> words);

// Scale words and their powers of ten.
inline constexpr NumberWord kScalePowers[] = {
    {"hundred", 2}, {"thousand", 3}, {"million", 6}, {"billion", 9}, {"trillion", 12},
};

// Scale words: their value and the power of ten a following number must
// stay below.
struct Scale {
    std::int64_t value;
    std::uint8_t grain;
};
GrammarResult<Scale> scale_of(std::string_view word);

}  // namespace grammar::en
