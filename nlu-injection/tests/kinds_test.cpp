#include <gtest/gtest.h>

#include "vokra/nlu/cache.hpp"
#include "vokra/nlu/kinds.hpp"

using namespace vokra::nlu;

TEST(Kinds, LanguagesAndIdentifiers) {
    for (const char* en : {"en", "En", "EN"}) EXPECT_EQ(*language_from_str(en), Language::EN);
    EXPECT_EQ(*language_from_str("pt_br"), Language::PT_BR);
    EXPECT_EQ(*language_from_str("Pt_Pt"), Language::PT_PT);
    for (const char* bad : {"pt-br", "en ", "english", ""})
        EXPECT_EQ(language_from_str(bad).error().message(), std::string("Unknown language: ") + bad);
    EXPECT_EQ(language_code(Language::PT_BR), "PT_BR");

    EXPECT_EQ(*gazetteer_entity_kind_from_identifier("vokra/musicAlbum"), BuiltinGazetteerEntityKind::MusicAlbum);
    EXPECT_EQ(gazetteer_entity_kind_from_identifier("vokra/MusicAlbum").error().message(),
              "Unknown BuiltinGazetteerEntityKind identifier: vokra/MusicAlbum");
    EXPECT_EQ(grammar_entity_kind_from_identifier("vokra/musicAlbum").error().message(),
              "Unknown GrammarEntityKind identifier: vokra/musicAlbum");
    EXPECT_EQ(*grammar_entity_kind_from_identifier("vokra/datetime"), GrammarEntityKind::Datetime);

    std::vector<BuiltinGazetteerEntityKind> gazetteer;
    for (BuiltinKind k : all_builtin_kinds())
        if (auto g = gazetteer_entity_kind_from_identifier(identifier(k))) gazetteer.push_back(*g);
    EXPECT_EQ(gazetteer, (std::vector<BuiltinGazetteerEntityKind>{BuiltinGazetteerEntityKind::MusicAlbum,
                                                                  BuiltinGazetteerEntityKind::MusicArtist,
                                                                  BuiltinGazetteerEntityKind::MusicTrack}));
}

TEST(ExtractionCache, EvictsTheLeastRecentlyUsed) {
    ExtractionCache<std::string, int> cache(1000);
    for (int i = 0; i < 1000; ++i) {
        // Appended, not "literal" + temporary, which g++ 12 at -O3 warns about falsely.
        std::string key = "k";
        key += std::to_string(i);
        cache.insert(key, i);
    }
    ASSERT_NE(cache.get("k0"), nullptr);  // refreshes k0
    cache.insert("new", 1);
    EXPECT_EQ(cache.size(), 1000u);
    EXPECT_NE(cache.get("k0"), nullptr);
    EXPECT_EQ(cache.get("k1"), nullptr);  // the least recently used went
    cache.insert("k0", 42);
    EXPECT_EQ(*cache.get("k0"), 42);
    EXPECT_EQ(cache.size(), 1000u);
}
