#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "vokra/nlu/injection.hpp"
#include "vokra/testing/nlu_engine_dir.hpp"
#include "vokra/testing/scratch_dir.hpp"

using namespace vokra::nlu;
namespace fs = std::filesystem;

namespace {

class Engine : public ::testing::Test {
protected:
    void SetUp() override { dir_ = scratch_.emplace().path(); }
    void TearDown() override { scratch_.reset(); }

    void write(vokra::testing::EngineSpec spec) { vokra::testing::write_nlu_engine_dir(dir_, spec); }

    // The custom entity parser as the engine loads it.
    std::unique_ptr<CachingCustomEntityParser> custom_parser() {
        auto p = CachingCustomEntityParser::from_path(dir_ / "custom_entity_parser");
        EXPECT_TRUE(p) << (p ? "" : p.error().display());
        return p ? std::move(*p) : nullptr;
    }

    std::vector<std::string> resolved(std::string_view sentence) {
        std::vector<std::string> out;
        auto found = custom_parser()->extract_entities(sentence, std::nullopt);
        EXPECT_TRUE(found);
        for (const auto& e : *found) out.push_back(e.entity_identifier + "=" + e.resolved_value);
        return out;
    }

    // A snapshot of every file below the engine folder.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            out[fs::relative(e.path(), dir_).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }

    std::optional<vokra::testing::ScratchDir> scratch_;
    fs::path dir_;
};

TEST_F(Engine, ExtractionMapsRangesBackAndCaches) {
    write({.custom_entities = {{"song", {"hey jude", "let it be"}}, {"room", {"kitchen"}}}});
    auto parser = custom_parser();
    auto found = parser->extract_entities("Play  Hey Jude in the KITCHEN", std::nullopt);
    ASSERT_TRUE(found) << found.error().display();
    ASSERT_EQ(found->size(), 2u);
    // Entities come grouped in the order of the directory's metadata.
    EXPECT_EQ((*found)[0], (CustomEntity{"kitchen", "kitchen", 22, 29, "room"}));
    EXPECT_EQ((*found)[1], (CustomEntity{"hey jude", "hey jude", 6, 14, "song"}));

    auto only_songs = parser->extract_entities("  hey jude", std::vector<std::string>{"song"});
    ASSERT_EQ(only_songs->size(), 1u);
    EXPECT_EQ((*only_songs)[0].range_start, 2u);
    EXPECT_EQ((*only_songs)[0].range_end, 10u);
    EXPECT_TRUE(parser->extract_entities("hey jude", std::vector<std::string>{"nothing"})->empty());
    EXPECT_TRUE(parser->extract_entities("", std::nullopt)->empty());
}

TEST_F(Engine, InjectAddAndAddFromVanilla) {
    write({.custom_entities = {{"song", {"hey jude"}}}, .builtin_gazetteer_entities = {{"vokra/musicArtist", {"the band"}}}});
    NluInjectionRequest add{.entity_values = {{"song", {"Yellow Submarine", "yellow submarine"}}}, .nlu_engine_dir = dir_};
    ASSERT_TRUE(inject_nlu_engine(add));
    EXPECT_EQ(resolved("play yellow submarine"), std::vector<std::string>{"song=Yellow Submarine"});
    EXPECT_EQ(resolved("play hey jude"), std::vector<std::string>{"song=hey jude"});

    NluInjectionRequest vanilla{.entity_values = {{"song", {"Penny Lane"}}}, .nlu_engine_dir = dir_, .from_vanilla = true};
    ASSERT_TRUE(inject_nlu_engine(vanilla));
    EXPECT_TRUE(resolved("play yellow submarine").empty());  // earlier injections are gone
    EXPECT_EQ(resolved("play penny lane"), std::vector<std::string>{"song=Penny Lane"});
    EXPECT_EQ(resolved("play hey jude"), std::vector<std::string>{"song=hey jude"});

    NluInjectionRequest artist{.entity_values = {{"vokra/musicArtist", {"New Artist"}}}, .nlu_engine_dir = dir_};
    ASSERT_TRUE(inject_nlu_engine(artist));
    auto parser = vokra::gazetteer::GazetteerParser<std::string>::from_path(dir_ / "builtin_entity_parser" /
                                                                            "gazetteer_entity_parser");
    ASSERT_TRUE(parser);
    auto matches = parser->entity_parsers[0].parser.run("play new artist");
    ASSERT_TRUE(matches);
    ASSERT_EQ(matches->size(), 1u);
    EXPECT_EQ((*matches)[0].resolved_value, "New Artist");
}

TEST_F(Engine, StemmedUsagesNeedAStemmer) {
    write({.custom_entities = {{"song", {}}}, .parser_usage = 2, .stems = std::vector<std::string>{"chant,chantaient"}});
    ASSERT_TRUE(inject_nlu_engine({.entity_values = {{"song", {"Ils Chantaient"}}}, .nlu_engine_dir = dir_}));
    EXPECT_EQ(resolved("ils chantaient"), std::vector<std::string>{"song=Ils Chantaient"});
    EXPECT_EQ(resolved("ils chant"), std::vector<std::string>{"song=Ils Chantaient"});

    write({.custom_entities = {{"song", {}}}, .parser_usage = 0});
    ASSERT_TRUE(inject_nlu_engine({.entity_values = {{"song", {}}}, .nlu_engine_dir = dir_}));  // nothing to stem
    auto missing = inject_nlu_engine({.entity_values = {{"song", {"a"}}}, .nlu_engine_dir = dir_});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              "Internal injection error: found WithStems parser usage but no stemmer in NLU engine.");
}

TEST_F(Engine, RefusalsLeaveTheFolderUntouched) {
    write({.custom_entities = {{"song", {"hey jude"}}}});
    auto before = files();
    struct Case {
        std::map<std::string, std::vector<std::string>> values;
        std::string message;
    } cases[] = {
        {{{"song", {"a"}}, {"vokra/datetime", {"tomorrow"}}},
         "Entity is not injectable: Entity injection is not allowed for grammar entities: 'vokra/datetime'"},
        {{{"vokra/musicArtist", {"x"}}},
         "Entity is not injectable: could not find gazetteer entity 'vokra/musicArtist' in engine"},
        {{{"colour", {"red"}}}, "Entity is not injectable: Unknown entity: 'colour'"},
        // Names are shown escaped, and cut short when long.
        {{{"col\xE2\x80\xAE" "our", {"red"}}}, "Entity is not injectable: Unknown entity: 'col\\u202eour'"},
        {{{std::string(5000, 'c'), {"red"}}},
         "Entity is not injectable: Unknown entity: '" + std::string(40, 'c') + "...'"},
    };
    for (const auto& c : cases) {
        auto r = inject_nlu_engine({.entity_values = c.values, .nlu_engine_dir = dir_});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message(), c.message);
        EXPECT_EQ(r.error().kind(), NluInjectionError::Kind::EntityNotInjectable);
    }
    EXPECT_EQ(files(), before);
}

TEST_F(Engine, NamesThatLeaveTheEngineFolderAreRefused) {
    write({.custom_entities = {{"song", {"hey jude"}}}});
    // A metadata file that names a folder outside the engine.
    std::ofstream(dir_ / "custom_entity_parser" / "metadata.json")
        << R"({"language":"en","parser_directory":"../../elsewhere","parser_usage":1})";
    auto before = files();
    auto r = inject_nlu_engine({.entity_values = {{"song", {"x"}}}, .nlu_engine_dir = dir_});
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message().find("invalid parser directory name \"../../elsewhere\""), std::string::npos)
        << r.error().message();
    EXPECT_EQ(files(), before);
}

TEST_F(Engine, BrokenFilesAreReportedWithTheirPath) {
    write({.custom_entities = {{"song", {"hey jude"}}}});
    std::ofstream(dir_ / "nlu_engine.json") << "{";
    auto r = inject_nlu_engine({.entity_values = {{"song", {"x"}}}, .nlu_engine_dir = dir_});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().display_links("\n"),
              "Internal injection error: invalid nlu engine model file in \"" + (dir_ / "nlu_engine.json").string() +
                  "\"\n -> caused by: EOF while parsing an object at line 1 column 1\n");
}

TEST_F(Engine, SharedResourcesHoldBothEntityParsers) {
    write({.custom_entities = {{"room", {"kitchen"}}}, .builtin_gazetteer_entities = {{"vokra/musicArtist", {"the band"}}}});
    auto resources = load_shared_resources(dir_ / "resources" / "en", dir_ / "builtin_entity_parser",
                                           dir_ / "custom_entity_parser");
    ASSERT_TRUE(resources) << resources.error().display();
    auto& builtin = *(*resources)->builtin_entity_parser;
    auto found = builtin.extract_entities("Play THE BAND for twenty minutes", std::nullopt, true);
    ASSERT_TRUE(found) << found.error().display();
    std::vector<std::string> seen;
    for (const auto& e : *found) seen.push_back(std::string(identifier(e.entity_kind)) + ":" + e.value);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "vokra/duration:for twenty minutes"), seen.end()) << ::testing::PrintToString(seen);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "vokra/musicArtist:the band"), seen.end());
    // A kind filter keeps only what it names; cached and uncached answers agree.
    auto durations = builtin.extract_entities("play the band for twenty minutes",
                                              std::vector<BuiltinKind>{BuiltinKind::Duration}, false);
    ASSERT_TRUE(durations);
    ASSERT_EQ(durations->size(), 1u);
    EXPECT_EQ((*durations)[0].entity_kind, BuiltinKind::Duration);
    EXPECT_EQ(*builtin.extract_entities("play the band for twenty minutes", std::nullopt, false), *found);

    auto custom = (*resources)->custom_entity_parser->extract_entities("in the Kitchen", std::nullopt);
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->size(), 1u);

    std::filesystem::remove_all(dir_ / "builtin_entity_parser");
    auto broken = load_shared_resources(dir_ / "resources" / "en", dir_ / "builtin_entity_parser",
                                        dir_ / "custom_entity_parser");
    EXPECT_FALSE(broken);
}

}  // namespace
