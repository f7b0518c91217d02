#include <gtest/gtest.h>

#include "vokra/nlu/metadata.hpp"

using namespace vokra::nlu;

TEST(Metadata, EngineDescriptionReads) {
    auto m = read_nlu_engine_model(R"({
      "dataset_metadata": {"language_code": "en", "entities": {"song": {"automatically_extensible": true, "x": 1}},
                           "slot_name_mappings": {"play": {"track": "song"}}},
      "intent_parsers": ["a", "b"], "model_version": "0.20.0", "training_package_version": "0.20.1",
      "builtin_entity_parser": "builtin_entity_parser", "custom_entity_parser": "custom_entity_parser",
      "unknown": [1, 2]})");
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_EQ(m->dataset_metadata.language_code, "en");
    EXPECT_TRUE(m->dataset_metadata.entities.at("song").automatically_extensible);
    EXPECT_EQ(m->dataset_metadata.slot_name_mappings.at("play").at("track"), "song");
    EXPECT_EQ(m->custom_entity_parser, "custom_entity_parser");

    auto positional = read_nlu_engine_model(R"([["en", {}, {}], [], "v", "t", "b", "c"])");
    ASSERT_TRUE(positional) << positional.error().message();
    EXPECT_TRUE(positional->dataset_metadata.entities.empty());
}

TEST(Metadata, ReadingErrors) {
    struct Case {
        std::string text;
        std::string error;  // without the position
    } cases[] = {
        {R"({"language_code":"en","entities":{}})", "missing field `slot_name_mappings`"},
        {R"({"language_code":"en"})", "missing field `entities`"},
        {R"({"language_code":"en","language_code":"fr","entities":{},"slot_name_mappings":{}})",
         "duplicate field `language_code`"},
        {R"(["en", {}])", "invalid length 2, expected struct DatasetMetadata with 3 elements"},
        {R"("en")", "invalid type: string \"en\", expected struct DatasetMetadata"},
        {R"({"language_code":"en","entities":{"a":{}},"slot_name_mappings":{}})",
         "missing field `automatically_extensible`"},
        {R"({"language_code":"en","entities":{"a":{"automatically_extensible":"yes"}},"slot_name_mappings":{}})",
         "invalid type: string \"yes\", expected a boolean"},
        {R"({"language_code":"en","entities":{"a":[]},"slot_name_mappings":{}})",
         "invalid length 0, expected struct Entity with 1 element"},
        {R"({"language_code":"en","entities":{"a":[true,false]},"slot_name_mappings":{}})", "trailing characters"},
    };
    for (const auto& c : cases) {
        auto r = json::from_text<DatasetMetadata>(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().text(), c.error) << c.text;
    }
    EXPECT_TRUE(json::from_text<DatasetMetadata>(R"(["en", {"a": [true]}, {}])"));
}

TEST(Metadata, ParserMetadataAndUsage) {
    auto m = read_custom_entity_parser_metadata(
        R"({"parser_usage": 2, "parser_directory": "p", "language": "fr", "extra": [1]})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->parser_usage, CustomEntityParserUsage::WithAndWithoutStems);
    EXPECT_EQ(m->parser_directory, "p");
    EXPECT_TRUE(read_custom_entity_parser_metadata(R"(["en", "p", 0])"));

    struct Case {
        std::string text, error;
    } cases[] = {
        {R"({"language":"en","parser_directory":"p"})", "missing field `parser_usage`"},
        {R"({"language":"en","parser_directory":"p","parser_usage":3})",
         "invalid value: integer `3`, expected CustomEntityParserUsage expects 0, 1 or 2"},
        {R"({"language":"en","parser_directory":"p","parser_usage":"1"})", "invalid type: string \"1\", expected u8"},
        {R"({"language":"en","parser_directory":"p","parser_usage":1.0})",
         "invalid type: floating point `1.0`, expected u8"},
        {R"(["en", "p"])", "invalid length 2, expected struct CustomEntityParserMetadata with 3 elements"},
    };
    for (const auto& c : cases) {
        auto r = read_custom_entity_parser_metadata(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().text(), c.error) << c.text;
    }

}
