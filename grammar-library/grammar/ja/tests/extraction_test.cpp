// The built-in parser reads a Japanese sentence with its white space removed
// and reports each entity over the words of the sentence as they stand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/extraction.hpp"
#include "grammar/testing/corpus.hpp"

namespace grammar::ja {
namespace {

BuiltinEntityParser japanese_parser() {
    auto model = load_ranking_model(embedded_ranking_model(Language::JA));
    EXPECT_TRUE(model) << model.error().detail();
    return BuiltinEntityParser{GrammarParser{testing::language_rules(Language::JA), std::move(*model)}, std::nullopt,
                               supported_entity_kinds(Language::JA), Language::JA};
}

TEST(JapaneseExtraction, MapsEntitiesBackOverTheSpacesBetweenWords) {
    const BuiltinEntityParser parser = japanese_parser();
    const auto reference = *Moment::from_instant(1360643400, 0, TimeZone::utc());
    const struct {
        const char* sentence;
        const char* value;
        CharRange range;
    } cases[] = {
        {"これ は 5 ドル です", "5 ドル", {5, 9}},
        {"２ 千 ３ 百 円", "２ 千 ３ 百 円", {0, 9}},
        {"3 時間 半 待って", "3 時間 半", {0, 6}},
        {"気温 は マイナス ５ 度", "マイナス ５ 度", {5, 13}},
    };
    for (const auto& c : cases) {
        const auto found = extract_grammar_entities(parser, c.sentence, std::nullopt, reference);
        ASSERT_TRUE(found) << c.sentence;
        ASSERT_EQ(found->size(), 1u) << c.sentence;
        EXPECT_EQ(found->front().value, c.value) << c.sentence;
        EXPECT_EQ(found->front().range, c.range) << c.sentence;
    }
}

// "span = value" for each match the parser reports in a sentence as the
// recogniser writes it, split into words.
std::vector<std::string> reported(const BuiltinEntityParser& parser, std::string_view sentence,
                                   const Moment& reference = *Moment::from_instant(1360643400, 0, TimeZone::utc())) {
    const auto found = extract_grammar_matches(parser, sentence, std::nullopt, reference);
    EXPECT_TRUE(found) << sentence;
    std::vector<std::string> out;
    if (!found) return out;
    for (const auto& m : *found) {
        out.push_back(std::string(sentence.substr(m.byte_range.start, m.byte_range.size())) + " = " +
                      debug_text(m.value));
    }
    return out;
}

// Exactly what each sentence reports, in order.
struct Reported {
    const char* sentence;
    std::vector<std::string> wanted;
};
void expect_reported(std::initializer_list<Reported> cases) {
    const BuiltinEntityParser parser = japanese_parser();
    for (const Reported& c : cases) EXPECT_EQ(reported(parser, c.sentence), c.wanted) << c.sentence;
}

TEST(JapaneseExtraction, FractionsAndFullWidthDecimalsOfWordSplitSentences) {
    expect_reported({
        // The denominator comes first: 4分の3 is three quarters, not 3.
        {"ケーキ の 4 分 の 3 を 食べた", {"4 分 の 3 = Float(0.75)"}},
        {"三 分 の 一", {"三 分 の 一 = Float(0.3333333333333333)"}},
        {"十 分 の 一 に して", {"十 分 の 一 = Float(0.1)"}},
        // Minutes stay minutes where no number follows の.
        {"30 分 の 休憩", {"30 分 = Duration(Period { Minute: 30 }, Exact)"}},
        {"4 分 待って", {"4 分 = Duration(Period { Minute: 4 }, Exact)"}},
        // A full-width full stop between full-width digits is their decimal
        // point, as the ASCII one and the full-width comma are.
        {"１．５ 万 円", {"１．５ 万 円 = AmountOfMoney(15000, Exact, \"JPY\")"}},
        {"１.５ 万 円", {"１.５ 万 円 = AmountOfMoney(15000, Exact, \"JPY\")"}},
        {"２．５", {"２．５ = Float(2.5)"}},
        {"３，１４", {"３，１４ = Float(3.14)"}},
    });
}

TEST(JapaneseExtraction, KanjiNumeralsTenthsAndCommasOfWordSplitSentences) {
    expect_reported({
        // Kanji numerals split into words are one number.
        {"人口 は 十二 万 三 千 人", {"十二 万 三 千 人 = Integer(123000)"}},
        {"三 百 六 十 五", {"三 百 六 十 五 = Integer(365)"}},
        {"一 千 万 円", {"一 千 万 円 = AmountOfMoney(10000000, Exact, \"JPY\")"}},
        {"千 円", {"千 円 = AmountOfMoney(1000, Exact, \"JPY\")"}},
        // 割半 is half a tenth more.
        {"音量 を ５ 割 半 に して", {"５ 割 半 = Percentage(55)"}},
        {"３ 割", {"３ 割 = Percentage(30)"}},
        {"3 割 5 分 引き", {"3 割 5 分 = Percentage(35)"}},
        {"5 分 待って", {"5 分 = Duration(Period { Minute: 5 }, Exact)"}},
        // The ideographic comma lists numbers; a full stop is a decimal point.
        {"６ 、 ５", {"６ = Integer(6)", "５ = Integer(5)"}},
        {"6.5", {"6.5 = Float(6.5)"}},
        // Fractions in words: the denominator first.
        {"ピザ の 3 分 の 1", {"3 分 の 1 = Float(0.3333333333333333)"}},
        {"八 分 の 五", {"八 分 の 五 = Float(0.625)"}},
    });
}

// An entity starts and ends at a word edge: a sentence written without
// spaces is one word, and what lies inside it is not reported.
// Split into words, an entity starts and ends at their edges; in running
// text, as Japanese is written, it is read among the particles and verbs.
TEST(JapaneseExtraction, EntitiesInRunningTextAndAtWordEdges) {
    const BuiltinEntityParser parser = japanese_parser();
    EXPECT_EQ(reported(parser, "明日の7時に起こして"),
              std::vector<std::string>{"明日の7時に = Time(2013-02-13 07:00:00 +00:00, Hour, Exact, latent: false)"});
    EXPECT_EQ(reported(parser, "ケーキの4分の3を食べた"), std::vector<std::string>{"4分の3 = Float(0.75)"});
    EXPECT_EQ(reported(parser, "明日 の 7 時 に 起こして"),
              std::vector<std::string>{"明日 の 7 時 に = Time(2013-02-13 07:00:00 +00:00, Hour, Exact, latent: false)"});
}

// Wednesday 16 December 2026, 09:30 in Tokyo.
void expect_reported_in_tokyo(std::initializer_list<Reported> cases) {
    const BuiltinEntityParser parser = japanese_parser();
    const auto zone = TimeZone::locate("Asia/Tokyo");
    ASSERT_TRUE(zone);
    const auto reference = *Moment::from_local(*parse_reference("2026-12-16 09:30:00"), *zone);
    for (const Reported& c : cases) EXPECT_EQ(reported(parser, c.sentence, reference), c.wanted) << c.sentence;
}

// A reading that ends inside a word is passed over before it takes the words
// of a shorter one: 12時半に昼 (12:30 and noon) ends inside 昼休み.
TEST(JapaneseExtraction, AReadingEndingInsideAWordLeavesTheShorterOne) {
    expect_reported_in_tokyo({
        {"12 時 半 に 昼休み", {"12 時 半 に = Time(2026-12-16 12:30:00 +09:00, Minute, Exact, latent: false)"}},
        {"12 時 半 に 起こして", {"12 時 半 に = Time(2026-12-16 12:30:00 +09:00, Minute, Exact, latent: false)"}},
        {"昼休み に 電話 して", {}},
        {"昼 に 電話 して", {"昼 に = Time(2026-12-16 12:00:00 +09:00, Hour, Exact, latent: false)"}},
        {"明日 の 昼 に 電話 して", {"明日 の 昼 に = Time(2026-12-17 12:00:00 +09:00, Hour, Exact, latent: false)"}},
    });
}

// 2日後の朝 is the morning of the day two days on, not that whole day.
TEST(JapaneseExtraction, APartOfTheDayAfterACountOfDaysNarrowsThatDay) {
    expect_reported_in_tokyo({
        {"2 日 後 の 朝",
         {"2 日 後 の 朝 = Between(2026-12-18 04:00:00 +09:00, 2026-12-18 12:00:00 +09:00, Exact, latent: false)"}},
        {"2 日 後 の 7 時 に 起こして",
         {"2 日 後 の 7 時 に = Time(2026-12-18 07:00:00 +09:00, Hour, Exact, latent: false)"}},
        {"3 日 後 の 午後 3 時",
         {"3 日 後 の 午後 3 時 = Time(2026-12-19 15:00:00 +09:00, Hour, Exact, latent: false)"}},
        {"2 日 後 の 夜",
         {"2 日 後 の 夜 = Between(2026-12-18 18:00:00 +09:00, 2026-12-19 03:00:00 +09:00, Exact, latent: false)"}},
        {"2 日 後", {"2 日 後 = Time(2026-12-18 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {"明日 の 朝",
         {"明日 の 朝 = Between(2026-12-17 04:00:00 +09:00, 2026-12-17 12:00:00 +09:00, Exact, latent: false)"}},
    });
}

// A word no rule reads that changes the time beside it leaves that time
// unreported: 明日 の 深夜 is not the whole of tomorrow.
TEST(JapaneseExtraction, AWordThatChangesATimeLeavesItUnreported) {
    expect_reported_in_tokyo({
        {"明日 の 深夜 に 起こして", {}},
        {"明日 深夜", {}},
        {"明日 の 未明", {}},
        {"明日 の 夜", {"明日 の 夜 = Between(2026-12-17 18:00:00 +09:00, 2026-12-18 03:00:00 +09:00, Exact, latent: false)"}},
        {"深夜 番組 は 明日", {"明日 = Time(2026-12-17 00:00:00 +09:00, Day, Exact, latent: false)"}},
        // The last week of a year is no part of it the rules read.
        {"2028 年 の 最後 の 週 は 休み", {}},
        {"2027 年 は 休み", {"2027 年 = Time(2027-01-01 00:00:00 +09:00, Year, Exact, latent: false)"}},
        // After a year, 後 is "after that year"; after a count of years it
        // is an offset.
        {"2030 年 後 に 引っ越す", {}},
        // A bare number after 前の is no year to count back from.
        {"前 の 3 分 を 見せて", {"3 分 = Duration(Period { Minute: 3 }, Exact)"}},
        {"3 年 後 に 引っ越す", {"3 年 後 に = Time(2029-12-01 00:00:00 +09:00, Month, Exact, latent: false)"}},
        // A year of an era no rule reads is not the year of that number.
        {"令和 9 年 3 月 1 日", {}},
        {"平成 20 年 前", {}},
        // Hours past midnight counted on from the day before.
        {"20 日 の 26 時 に 起こして", {}},
        {"20 日 の 5 時 に 起こして", {"20 日 の 5 時 に = Time(2026-12-20 05:00:00 +09:00, Hour, Exact, latent: false)"}},
    });
}

// A weekday counted by a word the rules do not read with it is not the next
// such weekday, and neither its count nor the month it is linked to is read
// alone.
TEST(JapaneseExtraction, AWeekdayCountedByAnUnreadWordIsNotReported) {
    expect_reported_in_tokyo({
        // Nor is the count, nor the month the weekday is linked to.
        {"第 2 の 金曜日 に 集まる", {}},
        {"最初 の 月曜日 に 集まる", {}},
        {"来月の最終金曜日に集まる", {}},
        {"9月 の 最終 土曜日 に 集まる", {}},
        {"来月の第4月曜日は休み", {}},
        {"最後 の 金曜日 に 集まる", {}},
        // 先の before a weekday is the last one or one further on: neither
        // is the next one.
        {"先 の 日曜日 に 集まった", {}},
        {"金曜日 に 集まる", {"金曜日 に = Time(2026-12-18 00:00:00 +09:00, Day, Exact, latent: false)"}},
    });
}

// The smaller units of a currency, which the rules do not read, change the
// amount before them.
TEST(JapaneseExtraction, AnAmountBeforeAnUnreadSmallerUnitIsNotReported) {
    expect_reported({
        {"5 元 3 角", {}},
        {"五 元 三角 です", {}},
        {"3 割 5 分 7 厘", {}},
        {"5 元", {"5 元 = AmountOfMoney(5, Exact, \"CNY\")"}},
        {"100 ドル と 50 円", {"100 ドル = AmountOfMoney(100, Exact, \"$\")", "50 円 = AmountOfMoney(50, Exact, \"JPY\")"}},
    });
}

// A comma between number words lists them; between digits it may be a
// decimal point.
TEST(JapaneseExtraction, ACommaBesideANumberWordIsNoDecimalPoint) {
    expect_reported({
        {"二 百 , 五", {"二 百 = Integer(200)", "五 = Integer(5)"}},
        {"三 , 四 , 五", {"三 = Integer(3)", "四 = Integer(4)", "五 = Integer(5)"}},
        {"3 , 5", {"3 , 5 = Float(3.5)"}},
    });
}

// A day after a month and の is that month's; 一日の終わり is the end of the
// day; "X から N で" counts from X.
TEST(JapaneseExtraction, ADayReadWithTheTimeItIsCountedIn) {
    expect_reported_in_tokyo({
        {"今月 の 10 日 に 歯医者", {"今月 の 10 日 に = Time(2026-12-10 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {"来月 の 5 日", {"来月 の 5 日 = Time(2027-01-05 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {"去年 の 今月", {"去年 の 今月 = Time(2025-12-01 00:00:00 +09:00, Month, Exact, latent: false)"}},
        {"一 日 の 終わり に",
         {"一 日 の 終わり に = Between(2026-12-16 17:00:00 +09:00, 2026-12-16 21:00:00 +09:00, Exact, latent: true)"}},
        {"明日 から 三 日 で 戻る", {"明日 から 三 日 で = Time(2026-12-20 00:00:00 +09:00, Day, Exact, latent: false)"}},
        {"明日 から 二 日 後 に 戻る",
         {"明日 から 二 日 後 に = Time(2026-12-19 00:00:00 +09:00, Day, Exact, latent: false)"}},
    });
}

// The next N cycles take 間 with or without の before it, and 今後 is then no
// open interval from now; 来 before 週 is next week, never the next end of a
// week, and the end said of next week that the rules do not read leaves no
// next week either.
TEST(JapaneseExtraction, TheNextCyclesWithOrWithoutNo) {
    expect_reported_in_tokyo({
        {"来週 の 終わり に", {}},
        // Not the week-end or the end of a year under way.
        {"来週末 に 出かける", {}},
        {"来年末 に 引っ越す", {}},
        {"週 の 終わり に",
         {"週 の 終わり に = Between(2026-12-17 00:00:00 +09:00, 2026-12-21 00:00:00 +09:00, Exact, latent: false)"}},
        {"今後 3 か月 の 間 に 引っ越す",
         {"今後 3 か月 の 間 に = Between(2027-01-01 00:00:00 +09:00, 2027-04-01 00:00:00 +09:00, Exact, latent: false)"}},
        {"今後 2 か月 間 に 引っ越す",
         {"今後 2 か月 間 に = Between(2027-01-01 00:00:00 +09:00, 2027-03-01 00:00:00 +09:00, Exact, latent: false)"}},
    });
}

}  // namespace
}  // namespace grammar::ja
