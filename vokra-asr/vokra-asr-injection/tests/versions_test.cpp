// What each injection model version does to the model files: entity graphs
// of version 1, value-list and n-gram grammars of version 2, the corpus and
// thresholds of n-gram grammars, and the pronunciation graph update.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "g2p_sets.hpp"
#include "vokra/injection/speech_model.hpp"
#include "vokra/kaldi/decoder.hpp"
#include "vokra/kaldi/model.hpp"
#include "vokra/testing/log_lines.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"

namespace vokra::injection {
namespace {

namespace fs = std::filesystem;
using vokra::testing::ScratchDir;
using vokra::testing::ToneAudio;
using vokra::testing::ToneModelKind;
using vokra::testing::ToneModelRecipe;

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write(const fs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

tavrin::InjectionRequestMessage request(std::vector<tavrin::EntityValue> values,
                                        tavrin::InjectionKind kind = tavrin::InjectionKind::Add) {
    tavrin::InjectionRequestMessage r;
    r.operations.push_back({kind, {{"room", std::move(values)}}});
    return r;
}

class Model : public ::testing::Test {
protected:
    void write_model(ToneModelKind kind) {
        recipe_ = vokra::testing::tone_model_recipe(kind);
        vokra::testing::write_tone_model(model_, recipe_);
        std::vector<test::G2pRule> rules;
        for (const auto& phone : recipe_.phones) rules.push_back({phone.symbol, phone.symbol});
        test::write_g2p_set(g2p_, "en", rules);
    }
    // The room entity of the version-2 model as an n-gram grammar of the order.
    void make_room_ngram(int order, std::string_view corpus) {
        write(model_ / "inj_v2" / "config_inj_v2.json",
              R"({"room":{"ngram":true,"order":)" + std::to_string(order) +
                  R"(,"added":"room_added.txt","vanilla":"room_corpus.txt","pruningThresholds":[]}})");
        write(model_ / "inj_v2" / "room_corpus.txt", corpus);
    }
    AsrInjectionResources resources() {
        auto r = load_asr_injection_resources(model_, g2p_);
        if (!r) throw std::runtime_error(r.error().display());
        return std::move(*r);
    }
    std::string recognise(std::string_view room_phones) {
        ToneAudio audio(recipe_);
        audio.silence(0.3).say("lights on in").phones(room_phones).silence(0.5);
        auto model = vokra::kaldi::AsrModel::load(model_);
        EXPECT_TRUE(model) << (model ? "" : model.error().display());
        if (!model) return "";
        auto decoder = vokra::kaldi::Decoder::create(*model);
        decoder->start_decoding();
        decoder->decode(audio.samples(), false, static_cast<float>(recipe_.sample_rate));
        decoder->finalize_decoding();
        auto results = decoder->get_recognition();
        return results && !results->empty() ? (*results)[0].decoded_string : "";
    }

    ScratchDir scratch_;
    fs::path model_ = scratch_ / "model";
    fs::path g2p_ = scratch_ / "g2p";
    ToneModelRecipe recipe_;
};

TEST_F(Model, EarlyExitsAcceptTheFirstWordsOfAValue) {
    for (ToneModelKind kind : {ToneModelKind::DynamicV1, ToneModelKind::DynamicV2}) {
        fs::remove_all(model_);
        write_model(kind);
        ASSERT_TRUE(inject_entity_values(resources(), std::nullopt, request({{"salon hall", 1}, {"", 1}})));
        EXPECT_EQ(recognise("s a l o n t a"), "lights on in salon hall");
        EXPECT_EQ(recognise("s a l o n"), "lights on in salon");
    }
}

TEST_F(Model, Version1RefusesAddFromVanillaAfterTheWordsTable) {
    write_model(ToneModelKind::DynamicV1);
    const std::string graph = read(model_ / "room.fst");
    auto failed = inject_entity_values(resources(), std::nullopt,
                                       request({{"salon", 1}}, tavrin::InjectionKind::AddFromVanilla));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().display(), "Operation AddFromVanilla is not supported by Injection Model Version == 1");
    EXPECT_NE(read(model_ / "w.vokra").find("salon\t"), std::string::npos);
    EXPECT_EQ(read(model_ / "room.fst"), graph);
    EXPECT_EQ(read(model_ / "l.vokra").find("salon"), std::string::npos);
}

TEST_F(Model, ValueListGrammarsAreReweightedAndRestartFromVanilla) {
    write_model(ToneModelKind::DynamicV2);
    ASSERT_TRUE(inject_entity_values(resources(), std::nullopt, request({{"Salon", 2}})));
    EXPECT_EQ(read(model_ / "inj_v2" / "room_added.txt"), "2 salon\n");
    auto graph = vokra::fst::read_fst_file(model_ / "room.fst");
    ASSERT_TRUE(graph);
    for (int s = 0; s < graph->num_states(); ++s)
        for (const ArcRecord& arc : graph->arcs(s))
            EXPECT_FLOAT_EQ(arc.weight, std::log10(static_cast<float>(graph->num_arcs(s))));
    EXPECT_EQ(recognise("s a l o n"), "lights on in salon");

    ASSERT_TRUE(inject_entity_values(resources(), std::nullopt,
                                     request({{"tuna", 1}}, tavrin::InjectionKind::AddFromVanilla)));
    EXPECT_EQ(read(model_ / "inj_v2" / "room_added.txt"), "1 tuna\n");
    EXPECT_EQ(recognise("t u n a"), "lights on in tuna");
    EXPECT_NE(recognise("s a l o n"), "lights on in salon");
    EXPECT_EQ(recognise("k i t"), "lights on in kitchen");
}

TEST_F(Model, NgramGrammarsAreRetrainedFromVanillaAndAddedValues) {
    write_model(ToneModelKind::DynamicV2);
    make_room_ngram(2, "1 kitchen\n1 bedroom\n");
    ASSERT_TRUE(inject_entity_values(resources(), std::nullopt, request({{"salon", 1}})));
    EXPECT_EQ(recognise("s a l o n"), "lights on in salon");
    EXPECT_EQ(recognise("k i t"), "lights on in kitchen");
    ASSERT_TRUE(inject_entity_values(resources(), std::nullopt, request({{"tuna", 3}})));
    EXPECT_EQ(read(model_ / "inj_v2" / "room_added.txt"), "1 salon\n3 tuna\n");
    EXPECT_EQ(recognise("s a l o n"), "lights on in salon");  // earlier values stay in the training data
    EXPECT_EQ(recognise("t u n a"), "lights on in tuna");
}

TEST_F(Model, Version2RefusalsWriteNothing) {
    write_model(ToneModelKind::DynamicV2);
    make_room_ngram(0, "1 kitchen\n");
    auto order_zero = inject_entity_values(resources(), std::nullopt, request({{"salon", 1}}));
    ASSERT_FALSE(order_zero);
    EXPECT_EQ(order_zero.error().display(), "Entity room has an n-gram order of 0 in config_inj_v2");

    make_room_ngram(2, "1 kitchen\n");
    auto too_many = inject_entity_values(resources(), std::nullopt, request({{"salon", 2147483648u}}));
    ASSERT_FALSE(too_many);
    EXPECT_EQ(too_many.error().display(), "Count 2147483648 of value salon of entity room is above 2147483647");
    EXPECT_EQ(read(model_ / "w.vokra").find("salon"), std::string::npos);
    EXPECT_EQ(read(model_ / "inj_v2" / "room_added.txt"), "");

    fs::remove(model_ / "u.vokra");
    auto no_lexicon = inject_entity_values(resources(), std::nullopt, request({{"salon", 1}}));
    ASSERT_FALSE(no_lexicon);
    EXPECT_EQ(no_lexicon.error().display(), "File not found: \"" + (model_ / "u.vokra").native() + "\"");
    EXPECT_EQ(read(model_ / "inj_v2" / "room_added.txt"), "");
}

TEST(TextCorpus, ReadsCountsAndWords) {
    auto corpus = read_text_corpus("+3 new york\r\n5\n-2 \xC2\xA0" "a\tb\n");
    ASSERT_TRUE(corpus) << (corpus ? "" : corpus.error().display());
    ASSERT_EQ(corpus->sentences.size(), 2u);
    EXPECT_EQ(corpus->sentences[0].count, 3);
    EXPECT_EQ(corpus->sentences[0].words, (std::vector<std::string>{"new", "york"}));
    EXPECT_EQ(corpus->sentences[1].count, -2);
    EXPECT_EQ(corpus->sentences[1].words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(corpus->vocabulary.size(), 4u);

    const std::vector<std::pair<std::string, std::string>> bad = {
        {"   \n", "Malformed line in text corpus"},
        {"1 a\n\n", "Malformed line in text corpus"},
        {"new york\n", "invalid digit found in string"},
        {"2147483648 a\n", "number too large to fit in target type"},
        {"-2147483649 a\n", "number too small to fit in target type"},
        {"+-1 a\n", "invalid digit found in string"},
    };
    for (const auto& [text, message] : bad) {
        auto r = read_text_corpus(text);
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.error().display(), message) << text;
    }
}

TEST(TextCorpus, PruningThresholdsCoverEveryOrder) {
    using T = std::vector<std::uint32_t>;
    EXPECT_EQ(pruning_thresholds_for({2}, 3), (T{2, 2, 2}));
    EXPECT_EQ(pruning_thresholds_for({}, 2), (T{0, 0}));
    EXPECT_EQ(pruning_thresholds_for({1, 2, 3, 4}, 2), (T{1, 2, 3, 4}));
}

TEST_F(Model, PronunciationGraphUpdate) {
    write_model(ToneModelKind::DynamicV1);
    const std::array<fs::path, 4> paths{model_ / "a.vokra", model_ / "l.vokra", model_ / "w.vokra", model_ / "inj.vokra"};
    const std::string lexicon = read(model_ / "l.vokra");
    vokra::testing::LogLines log;
    ASSERT_TRUE(update_pronunciation_graph(paths, true, {}, model_ / "u.vokra"));
    EXPECT_TRUE(log.contains("extra_lexicon is empty"));
    EXPECT_EQ(read(model_ / "l.vokra"), lexicon);

    auto bad_paths = paths;
    bad_paths[1] = fs::path(std::string("l\0.vokra", 8));
    auto nul = update_pronunciation_graph(bad_paths, true, {{"salon", "s a l o n"}}, std::nullopt);
    ASSERT_FALSE(nul);
    EXPECT_EQ(nul.error().kind(), InjectionError::Kind::Unrecoverable);
    EXPECT_EQ(nul.error().display(),
              "An unrecoverable error occurred -> caused by: nul byte found in provided data at position: 1");
    EXPECT_EQ(read(model_ / "l.vokra"), lexicon);

    ASSERT_TRUE(update_pronunciation_graph(paths, true, {{"salon", "s a l o n"}, {"salon", "s a l o"}}, std::nullopt));
    EXPECT_NE(read(model_ / "l.vokra").find("salon\ts a l o n\nsalon\ts a l o\n"), std::string::npos);
}

}  // namespace
}  // namespace vokra::injection
