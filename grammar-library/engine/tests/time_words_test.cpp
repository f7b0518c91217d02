#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "grammar/engine/rule.hpp"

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
void expect_places(std::span<const std::string_view> words, std::span<const WordPlaceCase> cases) {
    const BoundaryList words_whole = {{BoundaryClass::Detailed, BoundaryMode::ClassChange}};
    RuleSetBuilder b(words_whole, words_whole);
    ASSERT_TRUE(b.set_time_changing_words(words));
    const RuleSet rules = std::move(b).build();
    for (const WordPlaceCase& c : cases) {
        EXPECT_EQ(rules.time_changing_words_at(c.text, c.start, c.end), c.where)
            << c.text << " [" << c.start << ", " << c.end << ")";
    }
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
    };
    expect_places(kWords, cases);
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

}  // namespace
}  // namespace grammar
