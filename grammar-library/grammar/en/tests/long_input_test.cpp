// What a stretch of words reads must not depend on what is said around it:
// two dates said one after the other without a full stop are both read as
// each is alone, and a sentence reads the same alone and inside a long
// input.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar::en {
namespace {

constexpr std::string_view kLongInputReference = "2026-12-16 09:30:00";

// The readings of the text of [from, to) of `text`, as "start-end words =
// value" with offsets from `from`, in sentence order.
std::vector<std::string> readings_within(std::string_view text, std::size_t from, std::size_t to) {
    static const GrammarParser parser = [] {
        auto model = load_ranking_model(embedded_ranking_model(Language::EN));
        EXPECT_TRUE(model);
        return GrammarParser(testing::language_rules(Language::EN), std::move(*model));
    }();
    CorpusExample e;
    e.reference = *parse_reference(kLongInputReference);
    e.zone = "Europe/Paris";
    const auto context = testing::context_of(e);
    EXPECT_TRUE(context);
    auto matches = parser.parse(text, *context, kAllOutputKinds);
    EXPECT_TRUE(matches);
    std::vector<std::pair<std::uint32_t, std::string>> found;
    if (matches) {
        for (const auto& m : *matches) {
            if (m.byte_range.start < from || m.byte_range.end > to) continue;
            found.emplace_back(m.byte_range.start,
                               std::to_string(m.byte_range.start - from) + "-" + std::to_string(m.byte_range.end - from) +
                                   " " + std::string(text.substr(m.byte_range.start, m.byte_range.size())) + " = " +
                                   debug_text(m.value));
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

std::vector<std::string> readings(std::string_view text) { return readings_within(text, 0, text.size()); }

TEST(EnglishLongInput, TwoDatesSideBySideAreReadAsEachAlone) {
    struct Case {
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"at noon on Saturday", "Friday at 3"},
        {"on Monday at 7 am", "Tuesday at 9 pm"},
        {"March 3rd at noon", "April 5th at 6 pm"},
        {"at 3 pm tomorrow", "at 5 pm on Friday"},
        {"tomorrow at 8 am", "Sunday at noon"},
    };
    for (const auto& c : cases) {
        const std::string first = c.first;
        const std::string second = c.second;
        const std::string together = first + " " + second;
        const std::vector<std::string> alone_first = readings(first);
        const std::vector<std::string> alone_second = readings(second);
        ASSERT_EQ(alone_first.size(), 1u) << first;
        ASSERT_EQ(alone_second.size(), 1u) << second;
        EXPECT_EQ(readings_within(together, 0, first.size()), alone_first) << together;
        EXPECT_EQ(readings_within(together, first.size() + 1, together.size()), alone_second) << together;
    }
}

// Where the words between two dates could belong to either, they are never
// read as the numbers inside them. A clock time after a day that the time
// before took is of that day or not read: "at 8 o'clock" of "at 9 pm on July
// 4th | at 8 o'clock" is no time of today. A weekday that disagrees with a
// stated date only goes with it: the date said stands (2 January 2026 was a
// Friday).
TEST(EnglishLongInput, TwoDatesSideBySideLeaveNoWordToANumber) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"at 9 pm on July 4th at 8 o'clock", 1},
        {"January 2nd 2026 at 10 am on Saturday", 1},
    };
    for (const auto& [sentence, dates] : cases) {
        const std::vector<std::string> got = readings(sentence);
        EXPECT_EQ(got.size(), dates) << sentence;
        for (const auto& r : got) EXPECT_NE(r.find("= Time"), std::string::npos) << sentence << ": " << r;
    }
    const std::vector<std::string> dated = readings("January 2nd 2026 at 10 am on Saturday");
    ASSERT_FALSE(dated.empty());
    EXPECT_NE(dated.front().find("2026-01-02 10:00:00"), std::string::npos);
}

TEST(EnglishLongInput, ASentenceReadsTheSameAloneAndInsideALongInput) {
    const std::vector<std::string> firsts = {
        "Start recording the football match at 14:30 tomorrow if possible.",
        "Book a table for four people by 5 pm today.",
        "Wake me up at six thirty tomorrow morning.",
    };
    const std::vector<std::string> others = {
        " Call me at 5.", " It costs 3 dollars.", " Wake me up in twenty minutes.", " Play the second song.",
        " Set it to 21 degrees.", " Remind me on Monday.", " Add two eggs.", " Turn it down by 10 percent.",
    };
    for (const auto& first : firsts) {
        const std::vector<std::string> alone = readings(first);
        ASSERT_FALSE(alone.empty()) << first;
        for (const std::size_t count : {584u, 585u, 2000u}) {
            std::string text = first;
            for (std::size_t i = 0; i < count; ++i) text += others[i % others.size()];
            EXPECT_EQ(readings_within(text, 0, first.size()), alone) << first << " + " << count << " sentences";
            // And at the end of the input.
            std::string before;
            for (std::size_t i = 0; i < count; ++i) before += others[i % others.size()];
            before += " ";
            EXPECT_EQ(readings_within(before + first, before.size(), before.size() + first.size()), alone)
                << count << " sentences + " << first;
        }
    }
}

}  // namespace
}  // namespace grammar::en
