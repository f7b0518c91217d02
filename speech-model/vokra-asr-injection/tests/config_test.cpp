#include <gtest/gtest.h>

#include <fstream>

#include "vokra/asr_injection/resources.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"

namespace vokra::asr_injection {
namespace {

namespace fs = std::filesystem;
using vokra::testing::ScratchDir;

constexpr std::string_view kDisambigs = R"({"room":{"start":"#s","end":"#e","empty":["#x",1]}})";

std::string config_text(std::string_view extra) {
    return std::string(R"({"entityNameToFilename":{"room":"room.fst"},"entityNameToDisambigs":)") +
           std::string(kDisambigs) + std::string(extra) + "}";
}

TEST(InjectionsConfig, ReadsFieldsAndDefaultsTheVersion) {
    auto c = parse_injections_config(config_text(R"(,"language":"en","unknown":{"deep":[1,2]})"));
    ASSERT_TRUE(c) << c.error().display();
    EXPECT_EQ(c->injections_engine.version, 1);
    EXPECT_EQ(c->language, "en");
    EXPECT_EQ(c->entity_name_to_filename.at("room"), "room.fst");
    const DisambigsConfig& d = c->entity_name_to_disambigs.at("room");
    EXPECT_EQ(d.start, "#s");
    EXPECT_EQ(d.end, "#e");
    EXPECT_EQ(d.empty, (std::pair<std::string, float>{"#x", 1.0f}));

    auto v2 = parse_injections_config(config_text(R"(,"injectionsEngine":{"version":-1},"language":"en")"));
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->injections_engine.version, -1);

    auto point_one = parse_injections_config(
        R"({"entityNameToFilename":{},"entityNameToDisambigs":{"r":{"start":"a","end":"b","empty":["c",0.1]}},"language":"en"})");
    ASSERT_TRUE(point_one);
    EXPECT_EQ(point_one->entity_name_to_disambigs.at("r").empty.second, 0.1f);

    auto as_array = parse_injections_config(R"([{"r":"r.fst"},{},{"version":2},"fr"])");
    ASSERT_TRUE(as_array) << as_array.error().display();
    EXPECT_EQ(as_array->injections_engine.version, 2);
    EXPECT_EQ(as_array->language, "fr");
}

TEST(InjectionsConfig, RefusalsNameTheProblem) {
    struct Case {
        std::string text;
        std::string message_start;
    };
    const std::vector<Case> cases = {
        {config_text(""), "missing field `language`"},
        {R"({"language":"en"})", "missing field `entityNameToFilename`"},
        {config_text(R"(,"language":"en","injectionsEngine":{})"), "missing field `version`"},
        {config_text(R"(,"language":"en","injectionsEngine":null)"), "invalid type: null, expected struct InjectionsEngine"},
        {config_text(R"(,"language":"en","injectionsEngine":{"version":2.0})"), "invalid type: floating point `2.0`, expected i32"},
        {config_text(R"(,"language":"en","language":"fr")"), "duplicate field `language`"},
        {config_text(R"(,"language":"en"} {)"), "trailing characters"},
        {R"([{},{}])", "invalid length 2, expected struct InjectionsConfig with 4 elements"},
        {R"("config")", "invalid type: string \"config\", expected struct InjectionsConfig"},
        {R"({"entityNameToFilename":{},"entityNameToDisambigs":{"r":{"start":"a","end":"b","empty":["c"]}},"language":"en"})",
         "invalid length 1, expected a tuple of size 2"},
        {R"({"entityNameToFilename":{},"entityNameToDisambigs":{"r":{"start":"a","end":"b","empty":"c"}},"language":"en"})",
         "invalid type: string \"c\", expected a tuple of size 2"},
    };
    for (const Case& c : cases) {
        auto r = parse_injections_config(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_TRUE(r.error().message().starts_with(c.message_start)) << c.text << "\n -> " << r.error().message();
        EXPECT_NE(r.error().message().find(" at line "), std::string::npos) << r.error().message();
    }
}

TEST(InjV2Config, ReadsEntityStates) {
    auto states = parse_inj_v2_config(
        R"({"city":{"ngram":true,"order":3,"added":"a.txt","vanilla":"v.txt","pruningThresholds":[],"x":null},)"
        R"("city":{"ngram":false,"order":1,"added":"b.txt","vanilla":"v.fst","pruningThresholds":[1,2]}})");
    ASSERT_TRUE(states) << states.error().display();
    ASSERT_EQ(states->size(), 1u);
    const InjectionsEntityState& s = states->at("city");  // the later entry wins
    EXPECT_FALSE(s.ngram);
    EXPECT_EQ(s.added, "b.txt");
    EXPECT_EQ(s.pruning_thresholds, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(parse_inj_v2_config("{}"));

    for (std::string_view bad : {R"({"c":{"ngram":true,"order":3,"added":"a","vanilla":"v","pruningThresholds":[-1]}})",
                                 R"({"c":{"ngram":true,"order":3,"added":"a","vanilla":"v","pruningThresholds":[4294967296]}})",
                                 R"({"c":{"ngram":true,"order":3,"added":"a","vanilla":"v"}})"})
        EXPECT_FALSE(parse_inj_v2_config(bad)) << bad;
}

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        vokra::testing::write_tone_model(model_, vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::DynamicV2));
        fs::create_directories(g2p_);
    }
    void write(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::trunc) << text; }

    ScratchDir scratch_;
    fs::path model_ = scratch_ / "model";
    fs::path g2p_ = scratch_ / "g2p";
};

TEST_F(Resources, LoadsAVersion2Model) {
    fs::remove(model_ / "u.vokra");  // only the injection core needs it
    auto r = load_asr_injection_resources(model_, g2p_);
    ASSERT_TRUE(r) << r.error().display();
    EXPECT_EQ(r->config.injections_engine.version, 2);
    ASSERT_TRUE(r->entity_states);
    EXPECT_TRUE(r->entity_states->contains("room"));
    EXPECT_EQ(r->w_path, model_ / "w.vokra");
    EXPECT_EQ(r->inj_path, model_ / "inj.vokra");
    EXPECT_TRUE(r->augmentation_flag);
}

TEST_F(Resources, RefusalsInTheirOrder) {
    const std::string m = model_.native();
    fs::remove(model_ / "a.vokra");
    fs::remove(model_ / "l.vokra");
    auto missing = load_asr_injection_resources(model_, g2p_);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().display(),
              "Missing following file(s) [\"" + m + "/a.vokra\", \"" + m + "/l.vokra\"]");
    vokra::testing::write_tone_model(model_, vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::DynamicV2));

    EXPECT_EQ(load_asr_injection_resources(scratch_ / "none", g2p_).error().display(),
              "Resource not found at path: \"" + (scratch_ / "none").native() + "\"");

    write(model_ / "config.json", "not json");
    fs::remove(model_ / "inj.vokra");
    EXPECT_EQ(load_asr_injection_resources(model_, g2p_).error().display(), "File not found: \"" + m + "/inj.vokra\"");
    write(model_ / "inj.vokra", "");
    EXPECT_TRUE(load_asr_injection_resources(model_, g2p_).error().display().starts_with("expected ident"));

    write(model_ / "config.json", config_text(R"(,"injectionsEngine":{"version":3},"language":"en")"));
    EXPECT_EQ(load_asr_injection_resources(model_, scratch_ / "no-g2p").error().display(),
              "g2p models directory not found at path : \"" + (scratch_ / "no-g2p").native() +
                  "\" -> caused by: the setting `g2p_models` (option -g) names the folder of the grapheme-to-phoneme "
                  "models");
    EXPECT_EQ(load_asr_injection_resources(model_, g2p_).error().display(),
              "Injections model version 3 is not supported by the version of the platform. The supported versions "
              "are: [1, 2]");

    write(model_ / "config.json", config_text(R"(,"injectionsEngine":{"version":2},"language":"en")"));
    fs::remove(model_ / "inj_v2" / "config_inj_v2.json");
    auto no_v2 = load_asr_injection_resources(model_, g2p_);
    EXPECT_TRUE(no_v2.error().display().starts_with("can't open config at path \"" + m + "/inj_v2/config_inj_v2.json\" -> caused by: "))
        << no_v2.error().display();
    fs::remove_all(model_ / "inj_v2");
    EXPECT_EQ(load_asr_injection_resources(model_, g2p_).error().display(), "Missing inj_v2 folder in ASR model \"" + m + "\"");

    write(model_ / "config.json", config_text(R"(,"language":"en")"));  // version 1 never looks at inj_v2
    auto v1 = load_asr_injection_resources(model_, g2p_);
    ASSERT_TRUE(v1) << v1.error().display();
    EXPECT_FALSE(v1->entity_states);
}

}  // namespace
}  // namespace vokra::asr_injection
