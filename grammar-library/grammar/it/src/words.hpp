#pragma once
// Italian patterns more than one family of rules reads.

#include <string_view>

namespace grammar::it {

// "di", "d'", "del", "della", "dell'", "dello".
inline constexpr std::string_view kOf = "d(?:['i]|el(?:l['ao])?)";
// What follows a named day, month or cycle to make it the next one.
inline constexpr std::string_view kNextAfter = "prossim[oa]|seguent[ei]|che viene|dopo|successiv[oa]";

// The names of the months the month rules read, whole or short.
// The words after a week, a month or a year said with an article that say
// which one it is ("in settimana di Pasqua", "durante la settimana della
// moda"; see produce::cycle_said_which), and after a time, what it is the
// time of (ReadingCues::of_words).
inline constexpr std::string_view kCycleComplements[] = {"di",   "del",   "della", "dello", "dei",
                                                         "degli", "delle", "dell'", "d'"};

inline constexpr std::string_view kMonthNames[] = {
    "gennaio", "gen", "genn", "febbraio", "feb", "marzo", "mar", "aprile", "apr", "maggio", "mag",
    "giugno", "giu", "luglio", "lug", "agosto", "ago", "settembre", "set", "sett", "ottobre", "ott",
    "novembre", "nov", "dicembre", "dic",
};

// Words that go on with the sentence after the number that ends a value
// ("manda 12 euro e 40 ad Anna"): any other word after it may say what else
// it counts ("20 euro e 3 mele").
inline constexpr std::string_view kWordsGoingOn[] = {
    "a", "ad", "al", "alla", "per", "da", "di", "del", "della", "in", "il", "la", "lo", "le", "i", "gli", "o",
    "l'", "all'", "dall'", "dell'", "nell'", "sull'",
    "con", "senza", "ogni", "che", "oggi", "domani", "ieri", "ora", "adesso", "più", "meno", "ma",
    // The pronouns, before or as the subject of a verb ("5 euro 50 mi pare").
    "io", "tu", "lui", "lei", "noi", "voi", "loro", "mi", "ti", "si", "ci", "vi", "ne",
};

}  // namespace grammar::it
