/*
 * Checks what loading a model directory through AsrModel::load gives back. Most tests write a tone
 * model into a ScratchDir of their own, some after editing its JSON configuration, and then load
 * it. They read the result in three ways: the loaded configuration and handle, the error with its
 * cause, and the log lines. Where log lines are checked, the capture is created before the load.
 * Static and dynamic models go through the same call, and the log shows which kind was taken.
 */
#include <gtest/gtest.h>

#include "bridge_support.hpp"
#include "vokra/decoder_bridge/model.hpp"
#include "vokra/decoder_bridge/version.hpp"

namespace {

using namespace vokra::decoder_bridge;
using bridge_test::Capture;
using bridge_test::ScratchDir;
using bridge_test::write_file;
using vokra::testing::ToneModelKind;
using vokra::testing::tone_model_recipe;

TEST(ModelLoading, StaticModelWithoutConfigurationUsesTheDefaults) {
    ScratchDir dir;
    bridge_test::write_model(dir.path(), tone_model_recipe(ToneModelKind::Static));
    Capture logs;
    auto model = AsrModel::load(dir.path());
    ASSERT_TRUE(model) << model.error().display();
    EXPECT_NE(model->handle(), nullptr);
    EXPECT_EQ(model->config().decoder_config.max_active, 2000u);
    EXPECT_TRUE(model->config().endpointing_rules.has_all_rules());
    EXPECT_TRUE(logs.contains("DEBUG:vokra_kaldi::decode::model: Loading static ASR model"));
    // The needle stops after the second path without a closing bracket, so the traced list may go
    // on with further files.
    EXPECT_TRUE(logs.contains("TRACE:vokra_kaldi::decode::resources::utils: checking if mandatory files are present [\"" +
                              (dir / "a.vokra").string() + "\", \"" + (dir / "w.vokra").string()));
}

TEST(ModelLoading, DynamicModelsOfBothEngineVersions) {
    for (ToneModelKind kind : {ToneModelKind::DynamicV1, ToneModelKind::DynamicV2}) {
        ScratchDir dir;
        auto recipe = tone_model_recipe(kind);
        bridge_test::write_model(dir.path(), recipe);
        Capture logs;
        auto model = AsrModel::load(dir.path());
        ASSERT_TRUE(model) << model.error().display();
        const std::uint32_t version = kind == ToneModelKind::DynamicV1 ? 1 : 2;
        EXPECT_EQ(model->config().inference_engine.version, version);
        // An ASSERT, because the next two lines index entries 0 and 1 and must not run on a
        // shorter map.
        ASSERT_EQ(model->config().entities_fst_map.size(), 2u);
        EXPECT_EQ(model->config().entities_fst_map[0].path, "__root__");
        EXPECT_EQ(model->config().entities_fst_map[1].path, (dir / "room.fst").string());
        EXPECT_TRUE(logs.contains("DEBUG:vokra_kaldi::decode::model: Loading dynamic ASR model"));
        // Appended, not "literal" + temporary, which g++ 12 at -O3 warns about falsely.
        std::string loading = "INFO:vokra_kaldi::decode::model: Loading model v";
        loading += std::to_string(version);
        EXPECT_TRUE(logs.contains(loading));
        // The static attempt was traced before the dynamic one succeeded.
        EXPECT_TRUE(logs.contains("the following file(s) were not found: [\"" + (dir / "b.vokra").string() + "\"]"));
    }
}

TEST(ModelLoading, IvectorParametersReachTheLibrary) {
    ScratchDir dir;
    bridge_test::write_model(dir.path(), tone_model_recipe(ToneModelKind::Static));
    // Added once the model is written. The raw literals are joined into one JSON text with nothing
    // between them, so the comma ending a piece is part of the syntax.
    write_file(dir / "i" / "config.json",
               R"({"lda_matrix_filename":"${ROOT}/i/final.mat","global_cmvn_stats_filename":"a",)"
               R"("splice_config_filename":"b","online_cmvn_config_filename":"c","diag_ubm_filename":"d",)"
               R"("ivector_extractor_filename":"e","online_ivector_period":10,"num_gselect":5,"min_post":0.025,)"
               R"("posterior_scale":0.1,"max_count":0,"max_remembered_frames":1000})");
    install_log_handler();
    Capture logs;
    auto model = AsrModel::load(dir.path());
    ASSERT_TRUE(model) << model.error().display();
    // The 10 is the online_ivector_period written above; changing one means changing the other.
    EXPECT_TRUE(logs.contains("i-vector period 10"));
}

TEST(ModelLoading, MissingFilesAreListedInOrder) {
    ScratchDir dir;
    // Only a.vokra exists, so the expected list begins with w.vokra. The file b.vokra, which the
    // static attempt misses in the dynamic test, is absent here too but is not reported.
    write_file(dir / "a.vokra", "");
    auto model = AsrModel::load(dir.path());
    ASSERT_FALSE(model);
    EXPECT_EQ(model.error().kind(), BridgeErrorKind::BadResources);
    // The cast gives null when there is no cause or it is of another type, so the ASSERT must come
    // before the pointer is used.
    const auto* resources = dynamic_cast<const BridgeError*>(model.error().cause());
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->kind(), BridgeErrorKind::MissingFiles);
    EXPECT_EQ(resources->paths(), (std::vector<std::string>{(dir / "w.vokra").string(), (dir / "l.vokra").string(),
                                                             (dir / "r.vokra").string(), (dir / "u.vokra").string()}));
}

TEST(ModelLoading, DynamicEngineVersionMustBeKnown) {
    ScratchDir dir;
    auto recipe = tone_model_recipe(ToneModelKind::DynamicV1);
    std::string config = vokra::testing::default_config_json(recipe);
    // The 13 is the length of the text searched for, {"version":1}. If the recipe's JSON were
    // spelled differently, find would return npos and replace would throw.
    config.replace(config.find("{\"version\":1}"), 13, "{\"version\":3}");
    recipe.config_json = config;
    bridge_test::write_model(dir.path(), recipe);
    Capture logs;
    auto model = AsrModel::load(dir.path());
    ASSERT_FALSE(model);
    EXPECT_EQ(model.error().display(), "Model version 3 not supported. Support up to 2");
    // The version is logged even though the load is then refused.
    EXPECT_TRUE(logs.contains("Loading model v3"));
}

TEST(ModelLoading, NoEntityMapPassesNoEntitiesAndTheCacheSizeIsHandedOver) {
    ScratchDir dir;
    auto recipe = tone_model_recipe(ToneModelKind::DynamicV1);
    std::string config = vokra::testing::default_config_json(recipe);
    const auto at = config.find("\"entitiesFstMap\"");
    // Replaces everything from the key through the closing brackets of the nested list. With the
    // key at 40 and the brackets at 100, the count is 100 + 2 - 40 = 62, which covers 40 to 101.
    config.replace(at, config.find("]]", at) + 2 - at, "\"entitiesFstMap\":[]");
    // The 20 is the length of the key with its quotes, the colon and the single digit 0. The
    // position is searched afresh, so the edit above does not disturb it.
    config.replace(config.find("\"cacheSizeDynamic\":0"), 20, "\"cacheSizeDynamic\":1000");
    recipe.config_json = config;
    bridge_test::write_model(dir.path(), recipe);
    install_log_handler();
    Capture logs;
    auto model = AsrModel::load(dir.path());
    // Checked before the ASSERT, so a failed load still shows whether the cache size arrived.
    EXPECT_TRUE(logs.contains("DEBUG:vokra_kaldi::logs: cache size 1000"));
    ASSERT_TRUE(model) << model.error().display();
    EXPECT_TRUE(model->config().entities_fst_map.empty());
}

TEST(ModelLoading, ModelsMoveAndReleaseTheirHandleOnce) {
    ScratchDir dir;
    bridge_test::write_model(dir.path(), tone_model_recipe(ToneModelKind::Static));
    auto first = AsrModel::load(dir.path());
    auto second = AsrModel::load(dir.path());
    ASSERT_TRUE(first && second);
    // Read before the move, while first still owns the handle.
    const vokra_kaldi_model* handle = first->handle();
    AsrModel moved = std::move(*first);
    EXPECT_EQ(moved.handle(), handle);
    moved = std::move(*second);  // releases the first model's handle
    // Both models were loaded side by side, so a different pointer shows that the assignment took
    // over the second handle instead of keeping the first.
    EXPECT_NE(moved.handle(), handle);
}

}  // namespace
