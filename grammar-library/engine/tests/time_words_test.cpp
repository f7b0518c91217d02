#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

#include "grammar/engine/rule.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar {
namespace {

using TimeWords = RuleSet::TimeWords;

struct WordPlaceCase {
    const char* text;
    std::uint32_t start, end;
    TimeWords where;
};

// The place of each case's range against the words, in the words of a
// language that writes spaces.
void expect_places(const RuleSet& rules, std::span<const WordPlaceCase> cases) {
    for (const WordPlaceCase& c : cases) {
        EXPECT_EQ(rules.time_changing_words_at(c.text, c.start, c.end), c.where)
            << c.text << " [" << c.start << ", " << c.end << ")";
    }
}

void expect_places(std::span<const std::string_view> words, std::span<const WordPlaceCase> cases) {
    const BoundaryList words_whole = {{BoundaryClass::Detailed, BoundaryMode::ClassChange}};
    RuleSetBuilder b(words_whole, words_whole);
    ASSERT_TRUE(b.set_time_changing_words(words));
    expect_places(std::move(b).build(), cases);
}

// Where the listed words lie against a time: beside it, partly inside it,
// wholly inside it, or apart from it.
TEST(TimeChangingWords, WhereTheWordsLieAgainstATime) {
    // "nacht" starts "nachts" and is listed first: each is still found whole.
    constexpr std::string_view kWords[] = {"nacht", "nachts", "heute morgen", "p.m."};
    const WordPlaceCase cases[] = {
        {"12 uhr nachts", 0, 6, TimeWords::Unread},
        {"12 uhr nachts", 0, 13, TimeWords::Read},
        {"12 uhr nacht", 0, 6, TimeWords::Unread},
        {"nachts 12 uhr", 7, 13, TimeWords::Unread},
        {"heute morgen um 7", 6, 17, TimeWords::Unread},
        {"heute morgen um 7", 0, 5, TimeWords::Unread},
        {"heute morgen um 7", 0, 17, TimeWords::Read},
        {"um 7 p.m.", 0, 4, TimeWords::Unread},
        // Apart from it, or not a whole word.
        {"12 uhr und nachts", 0, 6, TimeWords::None},
        {"12 uhr nachtschicht", 0, 6, TimeWords::None},
        {"um 7 pxm", 0, 4, TimeWords::None},
        // Slashes to digits the range does not take.
        {"august/10/2012", 0, 6, TimeWords::Unread},
        {"8/10/2012", 2, 9, TimeWords::Unread},
        {"8/10/2012", 0, 9, TimeWords::None},
        // Dots between digits the range does not take: a date, not a clock
        // time or a year alone.
        {"2015.5.13", 5, 9, TimeWords::Unread},
        {"il 2015.3", 3, 7, TimeWords::Unread},
        {"2015.5.13", 0, 9, TimeWords::None},
        {"um 5.30.", 3, 7, TimeWords::None},
        // Colons between digits the range does not take: the seconds of a
        // clock time the rules read only to its minutes.
        {"gegen 7:56:30", 6, 10, TimeWords::Unread},
        {"gegen 7:56:30", 6, 13, TimeWords::None},
        {"at 10:15", 3, 8, TimeWords::None},
    };
    expect_places(kWords, cases);
}

// Words of many-byte letters beside words that share their first bytes, and
// a word shorter than three bytes: each is found where it is said, and only
// there.
TEST(TimeChangingWords, WordsOfManyByteLettersAreFoundWhole) {
    constexpr std::string_view kWords[] = {"밤", "저녁", "오후", "am"};
    const WordPlaceCase cases[] = {
        {"저녁 7시", 7, 11, TimeWords::Unread},
        {"7시 밤", 0, 4, TimeWords::Unread},
        {"오후 7시에", 0, 14, TimeWords::Read},
        {"7 am", 0, 1, TimeWords::Unread},
        // The same first syllable or byte, another word.
        {"저기 7시", 7, 11, TimeWords::None},
        {"오늘 7시", 7, 11, TimeWords::None},
        {"7 an", 0, 1, TimeWords::None},
    };
    expect_places(kWords, cases);
}

// A word that opens a range changes only the time after it, and a word said
// after a range's start only the time before it; read inside the range, the
// first is read, the second is the rules' own word and changes nothing.
TEST(TimeChangingWords, WordsOfARangeChangeTheTimeOnTheirSide) {
    const BoundaryList words_whole = {{BoundaryClass::Detailed, BoundaryMode::ClassChange}};
    RuleSetBuilder b(words_whole, words_whole);
    constexpr std::string_view kOpeners[] = {"from"};
    constexpr std::string_view kClosers[] = {"onwards"};
    ASSERT_TRUE(b.set_time_changing_words({}, {}, kOpeners, kClosers));
    const RuleSet rules = std::move(b).build();
    const WordPlaceCase cases[] = {
        {"from 9 onwards", 5, 6, TimeWords::Unread},
        {"at 9 from here", 3, 4, TimeWords::None},
        {"now onwards 9", 12, 13, TimeWords::None},
        {"9 onwards", 0, 1, TimeWords::Unread},
        {"from 9", 0, 6, TimeWords::Read},
        {"9 onwards", 0, 9, TimeWords::None},
    };
    expect_places(rules, cases);
}

struct BesideCase {
    const char* text;
    std::uint32_t start, end;
    TimeWords where;
    std::vector<ByteRange> beside;
};

// The place of each case's range against the words, and the words found
// beside it, in the order they are given.
void expect_beside(std::span<const std::string_view> words, std::span<const BesideCase> cases) {
    const BoundaryList words_whole = {{BoundaryClass::Detailed, BoundaryMode::ClassChange}};
    RuleSetBuilder b(words_whole, words_whole);
    ASSERT_TRUE(b.set_time_changing_words(words));
    const RuleSet rules = std::move(b).build();
    for (const BesideCase& c : cases) {
        std::vector<ByteRange> beside;
        const TimeWords where = rules.time_changing_words_at(c.text, c.start, c.end, &beside);
        EXPECT_EQ(where, c.where) << c.text;
        EXPECT_EQ(beside, c.beside) << c.text;
    }
}

// Asked for them, every word beside the time is given, on both sides, and
// none inside it: the first found does not hide the others.
TEST(TimeChangingWords, EveryWordBesideIsGiven) {
    constexpr std::string_view kWords[] = {"nachts", "heute morgen", "p.m."};
    const BesideCase cases[] = {
        {"heute morgen um 7 p.m. nachts", 13, 17, TimeWords::Unread, {{0, 12}, {18, 22}}},
        {"heute morgen um 7 p.m.", 0, 17, TimeWords::Unread, {{18, 22}}},
        {"um 7 p.m.", 0, 9, TimeWords::Read, {}},
        {"um 7 und nachts", 0, 4, TimeWords::None, {}},
    };
    expect_beside(kWords, cases);
}

// Many words of one prefix, of phrases that share more (" heu" of "deux
// heures avant" and "deux heures plus tard") or stop short of eight bytes,
// near the end of the text or not: each is found where it lies, and those
// of one place in the order they are listed.
TEST(TimeChangingWords, ManyWordsOfOnePrefixAreEachFound) {
    constexpr std::string_view kWords[] = {
        "deux heures plus tard", "deux jours plus tard", "deux", "deux heures avant", "deux h",
        "deux semaines avant",   "deux mois plus tard",  "deux jours avant", "deux ans"};
    const BesideCase cases[] = {
        {"9h deux heures plus tard", 0, 2, TimeWords::Unread, {{3, 24}, {3, 7}}},
        {"9h deux heures avant", 0, 2, TimeWords::Unread, {{3, 7}, {3, 20}}},
        {"9h deux jours avant", 0, 2, TimeWords::Unread, {{3, 7}, {3, 19}}},
        {"9h deux mois plus tard", 0, 2, TimeWords::Unread, {{3, 7}, {3, 22}}},
        // Fewer than eight bytes left at the place.
        {"9h deux", 0, 2, TimeWords::Unread, {{3, 7}}},
        {"9h deux h", 0, 2, TimeWords::Unread, {{3, 7}, {3, 9}}},
        {"9h deux ans", 0, 2, TimeWords::Unread, {{3, 7}, {3, 11}}},
        // A tail no word has, and a listed one cut short.
        {"9h deux minutes", 0, 2, TimeWords::Unread, {{3, 7}}},
        {"9h deux heures plus", 0, 2, TimeWords::Unread, {{3, 7}}},
        {"9h deux heures plus tard", 0, 24, TimeWords::Read, {}},
    };
    expect_beside(kWords, cases);
}

// Words that share their first byte, and words that start beyond ASCII,
// are each found where they lie.
TEST(TimeChangingWords, WordsOfOneFirstByteAndBeyondAscii) {
    constexpr std::string_view kWords[] = {"mais tarde", "mais cedo", "à noite", "am", "ao fim do dia"};
    const WordPlaceCase cases[] = {
        {"hoje mais tarde", 0, 4, TimeWords::Unread},
        {"mais cedo hoje", 10, 14, TimeWords::Unread},
        {"ontem à noite", 0, 5, TimeWords::Unread},
        {"amanhã ao fim do dia", 0, 7, TimeWords::Unread},
        {"às 8 am", 0, 8, TimeWords::Read},
        // "am" inside a word, and words apart from the time.
        {"amanhã às 8", 0, 13, TimeWords::None},
        {"hoje e depois mais tarde", 0, 4, TimeWords::None},
    };
    expect_places(kWords, cases);
}

// Whether a text holds a word of every day answers for every time of it:
// where it holds none, no word found beside any range says every day; where
// it holds one, glued to other words or not, it is found.
TEST(TimeChangingWords, ATextWithoutAWordOfEveryDayHasNoneBesideATime) {
    const BoundaryList words_whole = {{BoundaryClass::Detailed, BoundaryMode::ClassChange}};
    RuleSetBuilder b(words_whole, words_whole);
    constexpr std::string_view kWords[] = {"nachts", "毎朝"};
    // A word that holds another of the list, listed before it: a text holds
    // one of the list exactly where it holds the shorter.
    constexpr std::string_view kEveryDay[] = {"jeden tag", "täglich", "werktags früh", "毎日", "werktags"};
    ASSERT_TRUE(b.set_time_changing_words(kWords));
    ASSERT_TRUE(b.add_words_of_every_day(kEveryDay));
    const RuleSet rules = std::move(b).build();
    struct Case {
        const char* text;
        bool holds;
    };
    const Case cases[] = {
        {"jeden tag um 7", true},
        {"um 7 täglich", true},
        {"um 7 und täglich um 9", true},
        {"毎日7時に", true},
        {"7時に毎日", true},
        {"nur werktags um 7", true},
        {"werktags früh um 7", true},
        {"werktag um 7", false},
        {"", false},
        {"um 7 nachts", false},
        {"jeden morgen um 7", false},
        {"täglic um 7", false},
        {"毎朝7時に", false},
        {"毎7時に日", false},
    };
    for (const Case& c : cases) {
        const std::string_view text = c.text;
        EXPECT_EQ(rules.may_say_every_day(text), c.holds) << c.text;
        if (c.holds) continue;
        for (std::uint32_t start = 0; start < text.size(); ++start) {
            for (std::uint32_t end = start + 1; end <= text.size(); ++end) {
                if (!vokra::common::is_utf8_boundary(text, start) || !vokra::common::is_utf8_boundary(text, end)) {
                    continue;
                }
                std::vector<ByteRange> beside;
                rules.time_changing_words_at(text, start, end, &beside);
                for (const ByteRange w : beside) EXPECT_FALSE(rules.says_every_day(text, w)) << c.text;
            }
        }
    }
}

struct YearPlaceCase {
    const char* text;
    std::uint32_t start, end;
    bool states_month, states_day, of_years;
    bool unread;
};

// Where a year the date did not read lies beside it: after it, joined by a
// sign or a word of the language, or before it with its counter; and the
// digits beside a date that are no year of it.
TEST(UnreadYears, AYearBesideADateIsFoundWhereItIsWritten) {
    const BoundaryList words_whole = {{BoundaryClass::Detailed, BoundaryMode::ClassChange}};
    RuleSetBuilder b(words_whole, words_whole);
    ASSERT_TRUE(b.set_reading_cues({
        .counted_after = "personas|veces",
        .year_links = "de|of",
        .year_before = "[0-9]+ ?年(?: ?の)?",
    }));
    const RuleSet rules = std::move(b).build();
    const YearPlaceCase after[] = {
        {"12 de janeiro, 2016", 0, 13, true, true, false, true},
        {"12 de janeiro de 2016", 0, 13, true, true, false, true},
        {"5 de outubro de 93", 0, 12, true, true, false, true},
        {"15 april 87", 0, 8, true, true, false, true},
        {"june '87", 0, 4, true, false, false, true},
        {"august 99", 0, 6, true, false, false, true},
        {"the last week of 2016", 0, 13, false, false, false, true},
        {"el año 247", 0, 7, false, false, true, true},
        // No year: a day of the month, a clock time, a decimal, another
        // date, a count, a range of days, one digit, five digits.
        {"august 12", 0, 6, true, false, false, false},
        {"may 5 20:15", 0, 5, true, true, false, false},
        {"may 5, 2015.3", 0, 5, true, true, false, false},
        {"11/20, 11/22", 0, 5, true, true, false, false},
        {"el 5 de mayo, 10 personas", 0, 12, true, true, false, false},
        {"el 5 de mayo 2000 veces", 0, 12, true, true, false, false},
        {"noviembre 19-20", 0, 12, true, true, false, false},
        {"may 5, 7", 0, 5, true, true, false, false},
        {"may 5 20150", 0, 5, true, true, false, false},
        {"tomorrow 87", 0, 8, false, false, false, false},
    };
    for (const YearPlaceCase& c : after) {
        EXPECT_EQ(rules.unread_year_after(c.text, c.end, c.states_month, c.states_day, c.of_years), c.unread)
            << c.text;
    }
    EXPECT_TRUE(rules.unread_year_before("1402 年 11 月 7 日", 9));
    EXPECT_TRUE(rules.unread_year_before("1391 年 の 12 月", 12));
    EXPECT_FALSE(rules.unread_year_before("来年 の 12 月", 10));
    EXPECT_FALSE(rules.unread_year_before("12 月 5 日", 0));
}

}  // namespace
}  // namespace grammar
