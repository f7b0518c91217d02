// Injection of whole requests into tone models made at test time, checked by
// decoding tone audio through the decoding library after a reload, and by
// the engine's gazetteer parsers.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "g2p_sets.hpp"
#include "vokra/injection/inject.hpp"
#include "vokra/injection/speech_model.hpp"
#include "vokra/kaldi/decoder.hpp"
#include "vokra/kaldi/model.hpp"
#include "vokra/nlu/custom_parser.hpp"
#include "vokra/testing/engine_folder.hpp"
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

using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& dir) {
    Snapshot out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        out[fs::relative(e.path(), dir).native()] = bytes.str();
    }
    return out;
}

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

tavrin::InjectionRequestMessage request(std::string entity, std::vector<tavrin::EntityValue> values,
                                        tavrin::InjectionKind kind = tavrin::InjectionKind::Add) {
    tavrin::InjectionRequestMessage r;
    tavrin::InjectionOperation op;
    op.kind = kind;
    op.values.emplace(std::move(entity), std::move(values));
    r.operations.push_back(std::move(op));
    return r;
}

class Injection : public ::testing::TestWithParam<ToneModelKind> {
protected:
    void SetUp() override { write_model(vokra::testing::tone_model_recipe(GetParam())); }

    void write_model(ToneModelRecipe recipe) {
        recipe_ = std::move(recipe);
        fs::remove_all(model_);
        vokra::testing::write_tone_model(model_, recipe_);
        // Letters read as the tone phones of the same name.
        std::vector<test::G2pRule> rules;
        for (const auto& phone : recipe_.phones) rules.push_back({phone.symbol, phone.symbol});
        test::write_g2p_set(g2p_, "en", rules);
    }

    AsrInjectionResources resources() {
        auto r = load_asr_injection_resources(model_, g2p_);
        if (!r) throw std::runtime_error(r.error().display());
        return std::move(*r);
    }

    // What the library hears in the audio, the model loaded afresh.
    std::string recognise(const ToneAudio& audio) {
        auto model = vokra::kaldi::AsrModel::load(model_);
        EXPECT_TRUE(model) << (model ? "" : model.error().display());
        if (!model) return "";
        auto decoder = vokra::kaldi::Decoder::create(*model);
        decoder->start_decoding();
        decoder->decode(audio.samples(), false, static_cast<float>(recipe_.sample_rate));
        decoder->finalize_decoding();
        auto results = decoder->get_recognition();
        if (!results || results->empty()) return "";
        return (*results)[0].decoded_string;
    }

    ToneAudio lights_on_in(std::string_view phones) {
        ToneAudio audio(recipe_);
        audio.silence(0.3).say("lights on in").phones(phones).silence(0.5);
        return audio;
    }

    ScratchDir scratch_;
    fs::path model_ = scratch_ / "model";
    fs::path g2p_ = scratch_ / "g2p";
    ToneModelRecipe recipe_;
};

TEST_P(Injection, GeneratedPronunciationsMakeANewWordHeard) {
    const ToneAudio salon = lights_on_in("s a l o n");
    EXPECT_EQ(recognise(lights_on_in("k i t")), "lights on in kitchen");
    EXPECT_NE(recognise(salon), "lights on in salon");

    ASSERT_TRUE(inject_entity_values(resources(), std::nullopt, request("room", {{"  Salon ", 1}})));
    EXPECT_EQ(recognise(salon), "lights on in salon");
    EXPECT_EQ(recognise(lights_on_in("k i t")), "lights on in kitchen");  // shipped values stay
    EXPECT_NE(read(model_ / "w.vokra").find("salon\t"), std::string::npos);

    // The same request again finds every word known and changes nothing the library reads.
    const std::string words = read(model_ / "w.vokra");
    vokra::testing::LogLines log;
    ASSERT_TRUE(inject_entity_values(resources(), std::nullopt, request("room", {{"salon", 1}})));
    EXPECT_TRUE(log.contains("Number of new words: 0"));
    EXPECT_EQ(read(model_ / "w.vokra"), words);
    EXPECT_EQ(recognise(salon), "lights on in salon");
}

TEST_P(Injection, LexiconPronunciationsAreUsedAsGiven) {
    auto r = request("room", {{"Salon", 1}});
    r.lexicon = {{"Salon", {"s a l o n"}}, {"unused", {"a"}}};
    ASSERT_TRUE(inject_entity_values(resources(), std::nullopt, r));
    EXPECT_EQ(recognise(lights_on_in("s a l o n")), "lights on in Salon");

    // Every word needs an entry, compared exactly; the table is extended first.
    auto missing = request("room", {{"salon attic", 1}});
    missing.lexicon = {{"Salon", {"s a l o n"}}, {"attic", {"a t i k"}}};
    const fs::path graph = GetParam() == ToneModelKind::DynamicV1 ? model_ / "room.fst" : model_ / "room.fst";
    const std::string before = read(graph);
    auto failed = inject_entity_values(resources(), std::nullopt, missing);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().display(), "Word salon is not in the provided lexicon");
    EXPECT_NE(read(model_ / "w.vokra").find("attic\t"), std::string::npos);
    EXPECT_EQ(read(graph), before);
}

TEST_P(Injection, RefusalsChangeNothingOnDisk) {
    const Snapshot before = snapshot(scratch_.path());
    struct Case {
        tavrin::InjectionRequestMessage request;
        std::string message;
    };
    const std::vector<Case> cases = {
        {request("garage", {{"salon", 1}}),
         "Entity garage doesn't exist. The entities available in the assistant are: [\"room\"]"},
        {request("room", {{"big <eps>", 1}}), "Word <eps> of entity room is a reserved symbol of the speech model"},
        {request("room", {{"#0", 1}}), "Word #0 of entity room is a reserved symbol of the speech model"},
        {request("room", {{"#start_room", 1}}),
         "Word #start_room of entity room is a reserved symbol of the speech model"},
        {request("room", {{"<S>", 1}}), "Word <s> of entity room is a reserved symbol of the speech model"},
        {request("room", {{"</s> <unk>", 1}}), "Word </s> of entity room is a reserved symbol of the speech model"},
        {request("room", {{"sa\x01lon", 1}}), "Word sa\\u0001lon of entity room holds a control character or is not UTF-8"},
        {request("room", {{"new\nyork", 1}}), "Value new\\nyork of entity room holds a line break"},
    };
    for (const Case& c : cases) {
        for (bool with_lexicon : {false, true}) {
            auto r = c.request;
            if (with_lexicon) r.lexicon = {{"salon", {"s a l o n"}}};
            auto failed = inject_entity_values(resources(), std::nullopt, r);
            ASSERT_FALSE(failed) << c.message;
            EXPECT_EQ(failed.error().display(), c.message);
            EXPECT_EQ(snapshot(scratch_.path()), before) << c.message;
        }
    }
}

TEST_P(Injection, ReachesTheEngineToo) {
    const fs::path engine = scratch_ / "engine";
    vokra::testing::write_engine_folder(engine, {.custom_entities = {{"room", {"kitchen"}}}});
    ASSERT_TRUE(inject_entity_values(resources(), engine, request("room", {{"Salon", 1}})));
    auto parser = vokra::nlu::CachingCustomEntityParser::from_path(engine / "custom_entity_parser");
    ASSERT_TRUE(parser);
    auto found = (*parser)->extract_entities("lights on in the salon", std::nullopt);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ((*found)[0].resolved_value, "Salon");
    EXPECT_EQ(recognise(lights_on_in("s a l o n")), "lights on in salon");

    // Without speech-model resources only the engine changes.
    const Snapshot model = snapshot(model_);
    vokra::testing::LogLines log;
    ASSERT_TRUE(inject_entity_values(std::nullopt, engine, request("room", {{"Attic", 1}})));
    EXPECT_EQ(snapshot(model_), model);
    EXPECT_FALSE(log.contains("ASR Injections started"));
}

INSTANTIATE_TEST_SUITE_P(Versions, Injection, ::testing::Values(ToneModelKind::DynamicV1, ToneModelKind::DynamicV2),
                         [](const auto& info) { return info.param == ToneModelKind::DynamicV1 ? "V1" : "V2"; });

}  // namespace
}  // namespace vokra::injection
