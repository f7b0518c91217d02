#pragma once
// French word tables and the scale words of the French ordinals.

#include <cstdint>
#include <string_view>

#include "grammar/dimension.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/grammar_error.hpp"

namespace grammar::fr {

using Word = NumberWord;

// The words after a week, a month or a year said with an article that say
// which one it is ("dans la semaine de la rentrée", "pendant la semaine de
// Pâques"; see produce::cycle_said_which), and after a time, what it is the
// time of (ReadingCues::of_words).
inline constexpr std::string_view kCycleComplements[] = {"de", "du", "des", "d'"};

inline constexpr Word kZeroToSixteen[] = {
    {"zéro", 0},  {"zero", 0},    {"un", 1},      {"une", 1},      {"deux", 2},     {"trois", 3},
    {"quatre", 4}, {"cinq", 5},   {"six", 6},     {"sept", 7},     {"huit", 8},     {"neuf", 9},
    {"dix", 10},  {"onze", 11},   {"douze", 12},  {"treize", 13},  {"quatorze", 14}, {"quinze", 15},
    {"seize", 16},
};

inline constexpr Word kTens[] = {
    {"vingt", 20}, {"trente", 30}, {"quarante", 40}, {"cinquante", 50}, {"soixante", 60},
};

// Belgian and Swiss tens, by the stem before "ante".
inline constexpr Word kSeventyToNinety[] = {{"sept", 70}, {"huit", 80}, {"non", 90}};

// Group nouns ("douzaine") by their stem before "aine".
inline constexpr Word kGroupNouns[] = {
    {"diz", 10},      {"douz", 12},       {"quinz", 15},      {"vingt", 20},
    {"trent", 30},    {"quarant", 40},    {"cinquant", 50},   {"soixant", 60},
    {"cent", 100},    {"demi douz", 6},   {"demi-douz", 6},
};

// Ordinal words 3 to 16 by their stem before "ième".
inline constexpr Word kOrdinalStems[] = {
    {"trois", 3}, {"quatr", 4},  {"cinqu", 5},  {"six", 6},    {"sept", 7},     {"huit", 8},   {"neuv", 9},
    {"dix", 10},  {"onz", 11},   {"douz", 12},  {"treiz", 13}, {"quatorz", 14}, {"quinz", 15}, {"seiz", 16},
};

// Ordinal tens by their stem before "ième".
inline constexpr Word kOrdinalTenStems[] = {
    {"vingt", 20}, {"trent", 30}, {"quarant", 40}, {"cinquant", 50}, {"soixant", 60},
};

// Scale words of the ordinals ("centième") by their stem, with the power of
// ten each stands for.
inline constexpr Word kOrdinalScaleStems[] = {{"cent", 2}, {"mill", 3}, {"million", 6}, {"milliard", 9}};

}  // namespace grammar::fr
