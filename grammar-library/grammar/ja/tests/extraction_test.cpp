// The built-in parser reads a Japanese sentence with its white space removed
// and reports each entity over the words of the sentence as they stand.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace grammar::ja
