// One request into both models: tone speech models made at test time,
// checked by decoding tone audio after a reload, and an engine folder checked
// by its gazetteer parser.

#include <gtest/gtest.h>

#include "vokra/asr_injection/testing.hpp"
#include "vokra/common/log.hpp"
#include "vokra/injection/step.hpp"
#include "vokra/nlu/custom_parser.hpp"
#include "vokra/testing/nlu_engine_dir.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"

namespace vokra::injection {
namespace {

namespace fs = std::filesystem;
using vokra::asr_injection::AsrInjectionResources;
using vokra::testing::ToneModelKind;
using vokra::testing::ToneModelRecipe;

tavrin::InjectionRequestMessage room_request(std::string value) {
    tavrin::InjectionRequestMessage r;
    tavrin::InjectionOperation op;
    op.values.emplace("room", std::vector<tavrin::EntityValue>{{std::move(value), 1}});
    r.operations.push_back(std::move(op));
    return r;
}

class EntityValues : public ::testing::TestWithParam<ToneModelKind> {
protected:
    void SetUp() override {
        vokra::testing::write_tone_model(model_, recipe_);
        asr_injection_test::write_letter_g2p(g2p_, recipe_);
    }

    AsrInjectionResources resources() {
        auto r = vokra::asr_injection::load_asr_injection_resources(model_, g2p_);
        if (!r) throw std::runtime_error(r.error().display());
        return std::move(*r);
    }

    vokra::testing::ScratchDir scratch_;
    fs::path model_ = scratch_ / "model";
    fs::path g2p_ = scratch_ / "g2p";
    ToneModelRecipe recipe_ = vokra::testing::tone_model_recipe(GetParam());
};

TEST_P(EntityValues, ReachTheSpeechModelAndTheEngine) {
    const fs::path engine = scratch_ / "engine";
    vokra::testing::write_nlu_engine_dir(engine, {.custom_entities = {{"room", {"kitchen"}}}});
    ASSERT_TRUE(inject_entity_values(resources(), engine, room_request("Salon")));
    auto parser = vokra::nlu::CachingCustomEntityParser::from_path(engine / "custom_entity_parser");
    ASSERT_TRUE(parser);
    auto found = (*parser)->extract_entities("lights on in the salon", std::nullopt);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ((*found)[0].resolved_value, "Salon");
    EXPECT_EQ(asr_injection_test::recognise_room(model_, recipe_, "s a l o n"), "lights on in salon");

    // Without speech-model resources only the engine changes.
    const asr_injection_test::Snapshot model = asr_injection_test::snapshot(model_);
    vokra::common::log::Capture log;
    ASSERT_TRUE(inject_entity_values(std::nullopt, engine, room_request("Attic")));
    EXPECT_EQ(asr_injection_test::snapshot(model_), model);
    EXPECT_FALSE(log.contains("ASR Injections started"));
}

INSTANTIATE_TEST_SUITE_P(Versions, EntityValues, ::testing::Values(ToneModelKind::DynamicV1, ToneModelKind::DynamicV2),
                         [](const auto& info) { return info.param == ToneModelKind::DynamicV1 ? "V1" : "V2"; });

}  // namespace
}  // namespace vokra::injection
