#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "vokra/nlu/resources.hpp"
#include "vokra/testing/scratch_dir.hpp"

using namespace vokra::nlu;
namespace fs = std::filesystem;

TEST(Resources, TextFormats) {
    auto stems = parse_stems("chant,chantaient,chantons,chanta\nsolo\r\nnew,chanta\n\n\"q,\"x\n");
    ASSERT_TRUE(stems);
    EXPECT_EQ(stems->at("chantaient"), "chant");
    EXPECT_EQ(stems->at("chanta"), "new");  // a later line moves the form
    EXPECT_EQ(stems->count("solo"), 0u);
    EXPECT_EQ(stems->at("\"x"), "\"q");  // quotes are ordinary characters
    EXPECT_FALSE(parse_stems("a,\xff\n"));

    auto clusters = parse_word_clusters("a\t1\tx\nb\t2\ty\n");
    ASSERT_TRUE(clusters);
    EXPECT_EQ(clusters->at("b"), "2");
    EXPECT_FALSE(parse_word_clusters("a\t1\tx\nb\t2\n"));

    auto lines = parse_lines("one\r\n two\n\none\nlast");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::set<std::string>{"one", " two", "last"}));

    EXPECT_EQ(with_txt_extension("cities.csv"), "cities.txt");
    EXPECT_EQ(with_txt_extension("top_10000_words"), "top_10000_words.txt");
    EXPECT_EQ(with_txt_extension(".hidden"), ".hidden.txt");
}

TEST(Resources, LoadsInOrderAndReportsTheFirstFailure) {
    vokra::testing::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    auto write = [&](const fs::path& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    };
    write("metadata.json", R"({"language":"en"})");
    auto bare = load_language_resources(dir);
    ASSERT_TRUE(bare) << bare.error().display();
    EXPECT_FALSE(bare->stemmer);
    EXPECT_TRUE(bare->gazetteers.empty());

    write("metadata.json",
          R"({"language":"fr","gazetteers":["cities.csv"],"word_clusters":["brown"],"stems":"stems","stop_words":"stop"})");
    write("stemming/stems.txt", "chant,chantaient\n");
    write("gazetteers/cities.txt", "paris\nlyon\n");
    write("word_clusters/brown.txt", "paris\t0101\n");
    auto missing_stop = load_language_resources(dir);
    ASSERT_FALSE(missing_stop);
    EXPECT_EQ(missing_stop.error().message(), "Cannot open word stop words file " + quoted(dir / "stop.txt"));

    write("stop.txt", "le\nla\n");
    auto full = load_language_resources(dir);
    ASSERT_TRUE(full) << full.error().display();
    EXPECT_EQ(full->stemmer->stem("Chantaient"), "chant");
    EXPECT_EQ(full->gazetteers.at("cities.csv")->count("lyon"), 1u);
    EXPECT_EQ(full->word_clusterers.at("brown")->at("paris"), "0101");
    EXPECT_EQ(full->stop_words.size(), 2u);

    write("metadata.json", R"({"language":"fr","stems":5})");
    auto bad = load_language_resources(dir);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message(),
              "Cannot deserialize resources metadata file '" + quoted(dir / "metadata.json") + "'");
    fs::remove_all(dir);
}
