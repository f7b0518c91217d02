#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "vokra/asr_injection/g2p.hpp"
#include "vokra/testing/g2p_models.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace vokra::asr_injection {
namespace {

namespace fs = std::filesystem;
using vokra::testing::G2pRule;
using vokra::testing::ScratchDir;
using List = std::vector<std::string>;

// Graphemes of the test language "tl": plain letters, an accented one, a
// grapheme cluster of e and a combining acute, three readings of c at
// increasing cost, and the output symbols "b|a", "_" and "a||b".
const std::vector<G2pRule> kRules = {
    {"a", "a"},          {"b", "b"},           {"t", "t"},   {"\xC3\xA9", "e"},  {"e\xCC\x81", "e"},
    {"c", "k", 0.5f},    {"c", "s", 1.0f},     {"c", "t", 2.0f}, {"x", "b|a"},   {"h", "_"},
    {"q", "a||b"},       {"w", "b"},           {"w", "a", 1.0f},
};

class G2p : public ::testing::Test {
protected:
    void SetUp() override { out_ = vokra::testing::write_g2p_set(dir_.path(), "tl", kRules); }
    G2pModel plain() {
        auto m = G2pModel::load(dir_.path(), "tl", std::nullopt);
        if (!m) throw std::runtime_error(m.error().display());
        return std::move(*m);
    }
    ScratchDir dir_;
    vokra::testing::Keys out_;
};

TEST_F(G2p, PhonetizesWords) {
    const G2pModel model = plain();
    struct Case {
        std::string word;
        int n;
        List expected;
    };
    const std::vector<Case> cases = {
        {"bat", 1, {"b a t"}},
        {"BAT", 1, {"b a t"}},                        // lower-cased first
        {"b\xC3\x89t", 1, {"b e t"}},                 // capital accented letter
        {"be\xCC\x81t", 1, {"b e t"}},                // one grapheme cluster
        {"c", 1, {"k"}},
        {"c", 3, {"k", "s", "t"}},                    // cheapest first
        {"cat", 2, {"k a t", "s a t"}},
        {"xht", 1, {"b a t"}},                        // "b|a" splits, "_" gives nothing
        {"hh", 3, {}},                                // a path without phonemes gives no entry
        {"q", 1, {"a  b"}},                           // the empty piece between the bars stays
        {"baz", 3, {}},                               // an unknown grapheme: no path, no error
        {"", 1, {}},
    };
    for (const Case& c : cases) {
        auto r = model.phonetize(c.word, c.n, true, "");
        ASSERT_TRUE(r) << c.word << ": " << r.error().display();
        EXPECT_EQ(*r, c.expected) << c.word << " n=" << c.n;
    }
    auto separated = model.phonetize("b.a.t", 1, true, ".");
    ASSERT_TRUE(separated);
    EXPECT_EQ(*separated, List{"b a t"});
}

TEST_F(G2p, ConversionErrors) {
    const G2pModel model = plain();
    auto nul = model.phonetize(std::string("b\0t", 3), 1, true, "");
    ASSERT_FALSE(nul);

    // An output label the output table does not know.
    vokra::testing::Keys fewer = out_;
    const int t_key = fewer.at("t");
    fewer.erase("t");
    vokra::testing::write_symbols(dir_ / "tl" / "out_syms.txt", fewer);
    auto missing = plain().phonetize("bat", 1, true, "");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().display(), "Symbol ID " + std::to_string(t_key) + " out of range");
}

TEST_F(G2p, LoadingErrors) {
    EXPECT_EQ(G2pModel::load(dir_ / "nowhere", "tl", "tl").error().display(),
              "language and crossed language can't be the same");
    fs::remove(dir_ / "tl" / "in_syms.txt");
    auto no_in = G2pModel::load(dir_.path(), "tl", std::nullopt);
    ASSERT_FALSE(no_in);
    EXPECT_NE(no_in.error().display().find("\"" + (dir_ / "tl" / "in_syms.txt").native() + "\""), std::string::npos)
        << no_in.error().display();
}

// A set is kept between loads: one whose folder changed must be read again.
// The files are dated back first, as installed models are, so that the
// first load keeps the set.
TEST_F(G2p, AChangedSetIsReadAgain) {
    auto date_back = [&] {
        for (const auto& entry : fs::directory_iterator(dir_ / "tl"))
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    const vokra::testing::Keys in = vokra::testing::keys_of({"a", "b", "t"});
    struct Case {
        std::string change;
        std::function<void()> apply;
        std::optional<List> expected;  // nothing: the load fails
    };
    const std::vector<Case> cases = {
        {"output table rewritten in place, same size",
         [&] {
             vokra::testing::Keys swapped = vokra::testing::keys_of({"a", "b", "t"});
             std::swap(swapped.at("a"), swapped.at("t"));
             vokra::testing::write_symbols(dir_ / "tl" / "out_syms.txt", swapped);
         },
         List{"b t a"}},
        {"rules replaced", [&] { vokra::testing::write_loop(dir_ / "tl" / "g2p.fst", {{"a", "a"}, {"b", "t"}, {"t", "t"}}, in, in); },
         List{"t a t"}},
        {"input table gone", [&] { fs::remove(dir_ / "tl" / "in_syms.txt"); }, std::nullopt},
    };
    for (const Case& c : cases) {
        vokra::testing::write_g2p_set(dir_.path(), "tl", {{"a", "a"}, {"b", "b"}, {"t", "t"}});
        date_back();
        const G2pModel before = plain();
        EXPECT_EQ(before.phonetize("bat", 1, true, "").value_or(List{"failed"}), List{"b a t"}) << c.change;
        EXPECT_EQ(plain().phonetize("bat", 1, true, "").value_or(List{"failed"}), List{"b a t"}) << c.change;
        c.apply();
        auto after = G2pModel::load(dir_.path(), "tl", std::nullopt);
        ASSERT_EQ(after.has_value(), c.expected.has_value()) << c.change;
        if (after) {
            EXPECT_EQ(after->phonetize("bat", 1, true, "").value_or(List{"failed"}), *c.expected) << c.change;
        }
        // A set loaded before keeps converting as it did.
        EXPECT_EQ(before.phonetize("bat", 1, true, "").value_or(List{"failed"}), List{"b a t"}) << c.change;
    }
}

TEST_F(G2p, UnusedSetsAreDropped) {
    for (const auto& entry : fs::directory_iterator(dir_ / "tl"))
        fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    G2pModel::drop_unused(std::chrono::seconds(0));  // what other tests left
    const G2pModel held = plain();
    EXPECT_EQ(G2pModel::drop_unused(std::chrono::hours(1)), 0u) << "a set just used is kept";
    EXPECT_EQ(G2pModel::drop_unused(std::chrono::seconds(0)), 1u);
    EXPECT_EQ(G2pModel::drop_unused(std::chrono::seconds(0)), 0u) << "dropped once";
    // A copy taken before the drop keeps converting; the set is read again.
    EXPECT_EQ(held.phonetize("bat", 1, true, "").value_or(List{"failed"}), List{"b a t"});
    EXPECT_EQ(plain().phonetize("bat", 1, true, "").value_or(List{"failed"}), List{"b a t"});
    EXPECT_EQ(G2pModel::drop_unused(std::chrono::seconds(0)), 1u) << "kept again once read";
}

TEST_F(G2p, CrossedSetsReadTheTargetMapOnly) {
    // Crossed language "xl": w reads as X1 or (dearer) X2, its arcs in the
    // order X2, X1 so that the composition is not sorted on its output; the
    // target "tl" maps X1 to a and X2 to c, with its arcs written unsorted.
    const vokra::testing::Keys xl = vokra::testing::write_g2p_set(dir_.path(), "xl", {{"v", "X1"}, {"w", "X2", 1.0f}, {"w", "X1"}});
    auto crossed_before_map = G2pModel::load(dir_.path(), "tl", "xl");
    ASSERT_FALSE(crossed_before_map);
    vokra::testing::write_map(dir_.path(), "tl", xl, {{"X1", "a"}, {"X2", "c"}}, /*reversed=*/true);
    fs::remove(dir_ / "xl" / "out_syms.txt");
    fs::remove(dir_ / "tl" / "out_syms.txt");
    fs::remove(dir_ / "tl" / "g2p.fst");
    auto crossed = G2pModel::load(dir_.path(), "tl", "xl");
    ASSERT_TRUE(crossed) << crossed.error().display();
    EXPECT_TRUE(crossed->crossed());
    auto pronunciations = crossed->phonetize("W", 3, true, "");
    ASSERT_TRUE(pronunciations) << pronunciations.error().display();
    EXPECT_EQ(*pronunciations, (List{"a", "c"}));
    EXPECT_FALSE(G2pModel::load(dir_.path(), "tl", std::nullopt));  // the plain set lost its files
}

TEST_F(G2p, ParallelRunsKeepOrderAndSpelling) {
    const G2pModel model = plain();
    auto empty = phonetize_words({}, model, 1, true, "");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    List words;
    for (int i = 0; i < 200; ++i) words.push_back(i % 3 == 0 ? "BAT" : i % 3 == 1 ? "cab" : "zz");
    auto run = phonetize_words(words, model, 1, true, "");
    ASSERT_TRUE(run) << run.error().display();
    ASSERT_EQ(run->size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ((*run)[i].first, words[i]);
        EXPECT_EQ((*run)[i].second, i % 3 == 0 ? List{"b a t"} : i % 3 == 1 ? List{"k a b"} : List{});
    }
}

TEST_F(G2p, AFailingRunReturnsExactlyOneError) {
    const G2pModel model = plain();
    List words(64, "bat");
    for (int i = 0; i < 64; i += 4) words[i] = std::string("b\0t", 3);
    auto run = phonetize_words(words, model, 1, true, "");
    ASSERT_FALSE(run);
    auto alone = model.phonetize(words[0], 1, true, "");
    EXPECT_EQ(run.error().display(), alone.error().display());  // unchanged, the word not named
}

TEST_F(G2p, CrossedRunsMergeInByteOrder) {
    const vokra::testing::Keys xl = vokra::testing::write_g2p_set(dir_.path(), "xl", {{"w", "X1"}, {"w", "X2", 1.0f}, {"v", "X3"}});
    vokra::testing::write_map(dir_.path(), "tl", xl, {{"X1", "a"}, {"X2", "c"}, {"X3", "zz"}});
    auto crossed = G2pModel::load(dir_.path(), "tl", "xl");
    ASSERT_TRUE(crossed) << crossed.error().display();
    CrossG2p cross{"tl", "xl", 3, 3, plain(), std::move(*crossed), true};

    // Native w: [b, a]; crossed w: [a, c]; merged a, b, c.
    auto run = cross_phonetize_words({"w", "W"}, cross, "");
    ASSERT_TRUE(run) << run.error().display();
    EXPECT_EQ((*run)[0], (WordPronunciations{"w", {"a", "b", "c"}}));
    EXPECT_EQ((*run)[1], (WordPronunciations{"W", {"a", "b", "c"}}));

    // "zz" is missing from the target's output table: the crossed conversion of v fails.
    vokra::testing::Keys fewer = vokra::testing::keys_of({"a", "c"});
    vokra::testing::write_symbols(dir_ / "tl" / "map_out_syms.txt", fewer);
    auto broken = G2pModel::load(dir_.path(), "tl", "xl");
    ASSERT_TRUE(broken);
    CrossG2p failing{"tl", "xl", 3, 3, plain(), std::move(*broken), true};
    auto failed = cross_phonetize_words({"w", "v"}, failing, "");
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().display().starts_with("cross phonetize word v -> caused by: Symbol ID "))
        << failed.error().display();
}

}  // namespace
}  // namespace vokra::asr_injection
