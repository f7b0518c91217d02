// Every error kind of the bridge, reached the way the bridge reaches it, with
// the chain it displays.
#include <gtest/gtest.h>

#include <functional>

#include "bridge_support.hpp"
#include "vokra/decoder_bridge/decoder.hpp"
#include "vokra/decoder_bridge/model.hpp"

namespace {

using namespace vokra::decoder_bridge;
using bridge_test::ScratchDir;
using bridge_test::write_file;
using vokra::testing::ToneAudio;
using vokra::testing::ToneModelKind;
using vokra::testing::ToneModelRecipe;
using vokra::testing::tone_model_recipe;

// Loads a tone model written with the given changes, and returns its error.
std::string load_error(const ScratchDir& dir, ToneModelKind kind, const std::function<void(ToneModelRecipe&)>& change,
                       const std::function<void()>& after_write = {}) {
    auto recipe = tone_model_recipe(kind);
    if (change) change(recipe);
    bridge_test::write_model(dir.path(), recipe);
    if (after_write) after_write();
    auto model = AsrModel::load(dir.path());
    if (model) return "loaded";
    return model.error().display();
}

// Decodes "lights on" with a model carrying the given fault; returns the error.
std::string decode_error(const ScratchDir& dir, const char* fault, bool unprepared_postprocessor = false) {
    auto recipe = tone_model_recipe(ToneModelKind::Static);
    recipe.faults = {fault};
    bridge_test::write_model(dir.path(), recipe);
    auto model = AsrModel::load(dir.path());
    if (!model) return model.error().display();
    if (unprepared_postprocessor) model->config().postprocessors.push_back(RegexPostprocessor{"a", "b", {}, nullptr});
    auto decoder = Decoder::create(*model);
    if (!decoder) return decoder.error().display();
    decoder->start_decoding();
    auto rate = decoder->sample_rate();
    if (!rate) return rate.error().display();
    decoder->decode(ToneAudio(recipe).say("lights on").samples(), false, *rate);
    decoder->finalize_decoding();
    auto r = decoder->get_recognition();
    if (r) return "decoded";
    return r.error().display();
}

TEST(BridgeErrors, EveryKindWithItsChain) {
    struct Case {
        const char* name;
        std::function<std::string(const ScratchDir&)> reach;
        std::string chain;  // exact, or a prefix when it ends in "..."
    };
    const std::vector<Case> cases = {
        {"ModelError Corrupted",
         [](const ScratchDir& d) {
             write_file(d / "b.vokra", "");
             write_file(d / "r.vokra", "");
             auto m = AsrModel::load(d.path());
             return m ? std::string("loaded") : m.error().display();
         },
         "Model seems corrupted"},
        {"ModelError BadResources / ResourcesError NotFound",
         [](const ScratchDir& d) {
             auto m = AsrModel::load(d / "absent\"dir");
             return m ? std::string("loaded") : m.error().display();
         },
         "A problem occurred with resources -> caused by: Resource not found at path: \"<dir>/absent\\\"dir\""},
        {"ResourcesError MissingFiles",
         [](const ScratchDir& d) {
             write_file(d / "a.vokra", "");
             write_file(d / "l.vokra", "");
             auto m = AsrModel::load(d.path());
             return m ? std::string("loaded") : m.error().display();
         },
         "A problem occurred with resources -> caused by: Missing following file(s) [\"<dir>/w.vokra\", "
         "\"<dir>/r.vokra\", \"<dir>/u.vokra\"]"},
        {"ResourcesError Io",
         [](const ScratchDir& d) {
             return load_error(d, ToneModelKind::DynamicV1, {}, [&] { std::filesystem::remove(d / "config.json"); });
         },
         "A problem occurred with resources -> caused by: An I/O error occurred -> caused by: No such file or "
         "directory (os error 2)"},
        {"ModelError VersionNotSupported",
         [](const ScratchDir& d) {
             return load_error(d, ToneModelKind::DynamicV1, [](ToneModelRecipe& s) {
                 auto c = vokra::testing::default_config_json(s);
                 c.replace(c.find("{\"version\":1}"), 13, "{\"version\":7}");
                 s.config_json = c;
             });
         },
         "Model version 7 not supported. Support up to 2"},
        {"ModelConfigError Deserialize",
         [](const ScratchDir& d) {
             return load_error(d, ToneModelKind::Static, [](ToneModelRecipe& s) { s.config_json = "{"; });
         },
         "A problem occurred with model configuration -> caused by: Configuration can't be deserialized -> caused "
         "by: ..."},
        {"PostprocessorError RegexFailed",
         [](const ScratchDir& d) {
             return load_error(d, ToneModelKind::DynamicV1, [](ToneModelRecipe& s) {
                 auto c = vokra::testing::default_config_json(s);
                 c.replace(c.find("\"postprocessors\":[]"), 19,
                           R"("postprocessors":[{"Regex":{"pattern":"[","replacement":""}}])");
                 s.config_json = c;
             });
         },
         "A problem occurred with model configuration -> caused by: An error occurred with postprocessor(s) -> "
         "caused by: Regex postprocessor failed to load -> caused by: regex parse error at offset 1: ..."},
        {"IvectorError",
         [](const ScratchDir& d) {
             return load_error(d, ToneModelKind::Static, {}, [&] { write_file(d / "i" / "config.json", "[]"); });
         },
         "A problem occurred with ivector parameters -> caused by: A problem occurred with Ivector parameters -> "
         "caused by: invalid length 0, expected struct OnlineIvectorExtractionParameters with 12 elements at line 1 "
         "column 2"},
        {"UnrecoverableError Conversion",
         [](const ScratchDir& d) {
             const auto bad = d / "model-\xff";
             bridge_test::write_model(bad, tone_model_recipe(ToneModelKind::Static));
             auto m = AsrModel::load(bad);
             return m ? std::string("loaded") : m.error().display();
         },
         "An unrecoverable error occurred -> caused by: Can't convert into UTF-8 string"},
        {"FfiError Nul",
         [](const ScratchDir& d) {
             return load_error(d, ToneModelKind::Static, {}, [&] {
                 write_file(d / "i" / "config.json",
                            R"({"lda_matrix_filename":"a\u0000b","global_cmvn_stats_filename":"a",)"
                            R"("splice_config_filename":"b","online_cmvn_config_filename":"c","diag_ubm_filename":"d",)"
                            R"("ivector_extractor_filename":"e","online_ivector_period":10,"num_gselect":5,)"
                            R"("min_post":0.025,"posterior_scale":0.1,"max_count":0,"max_remembered_frames":1000})");
             });
         },
         "An unrecoverable error occurred -> caused by: An FFI error occurred -> caused by: Conversion to string  -> "
         "caused by: nul byte found in provided data at position: ..."},
        {"UnrecoverableError Other (library gave no model)",
         [](const ScratchDir& d) {
             return load_error(d, ToneModelKind::Static, [](ToneModelRecipe& s) { s.faults = {"null_model"}; });
         },
         "An unrecoverable error occurred -> caused by: libvokra_kaldi could not create the model of \"<dir>\" (see "
         "its log messages)"},
        {"DecoderError Unrecoverable (library gave no decoder)",
         [](const ScratchDir& d) { return decode_error(d, "null_decoder"); },
         "An unrecoverable error occurred -> caused by: libvokra_kaldi could not create a decoder (see its log "
         "messages)"},
        {"DecoderError BadParameter (sample rate)",
         [](const ScratchDir& d) {
             auto recipe = tone_model_recipe(ToneModelKind::Static);
             recipe.sample_rate = 500;
             bridge_test::write_model(d.path(), recipe);
             auto model = AsrModel::load(d.path());
             auto decoder = Decoder::create(*model);
             auto rate = decoder->sample_rate();
             return rate ? std::string("accepted") : rate.error().display();
         },
         "A bad parameter was passed: libvokra_kaldi reports a sample rate of 500.0 Hz, below 1000.0 Hz"},
        {"FfiError Conversion (text)", [](const ScratchDir& d) { return decode_error(d, "non_utf8_text"); },
         "An unrecoverable error occurred -> caused by: An FFI error occurred -> caused by: conversion to UTF-8 "
         "string failed: invalid utf-8 sequence of 1 bytes from index 6 -> caused by: invalid utf-8 sequence of 1 "
         "bytes from index 6"},
        {"FfiError Conversion (word cut short)", [](const ScratchDir& d) { return decode_error(d, "non_utf8_word"); },
         "An unrecoverable error occurred -> caused by: An FFI error occurred -> caused by: conversion to UTF-8 "
         "string failed: incomplete utf-8 byte sequence from index 6 -> caused by: incomplete utf-8 byte sequence "
         "from index 6"},
        {"FfiError Custom (word against text)", [](const ScratchDir& d) { return decode_error(d, "token_mismatch"); },
         "An unrecoverable error occurred -> caused by: An FFI error occurred -> caused by: the token value from "
         "kaldi (onx) is different compared to token generated from the whitespace tokenizer (on)"},
        {"FfiError Custom (no result array)", [](const ScratchDir& d) { return decode_error(d, "null_result"); },
         "An unrecoverable error occurred -> caused by: An FFI error occurred -> caused by: libvokra_kaldi returned "
         "no result array"},
        {"DecoderError Model / UnrecoverableError Other",
         [](const ScratchDir& d) { return decode_error(d, "log_severities", true); },
         "Decoder failed because of a model error -> caused by: An unrecoverable error occurred -> caused by: "
         "Postprocessor::Regex::run() called without prepare()"},
        {"UnrecoverableError LinkedLibrary / VersionError Mismatch",
         [](const ScratchDir&) {
             auto v = vokra::common::Version::parse("0.25.0");
             return ModelError::unrecoverable(UnrecoverableError::linked_library(VersionError::mismatch("^0.24.3", *v)))
                 .display();
         },
         "An unrecoverable error occurred -> caused by: Linked version mismatch -> caused by: libvokra_kaldi version "
         "is 0.25.0 but decoder-bridge requires ^0.24.3"},
        {"VersionError SemVer",
         [](const ScratchDir&) {
             auto v = vokra::common::Version::parse("0.24");
             return VersionError::semver(v.error()).display();
         },
         "Version isn't semver compatible -> caused by: ..."},
        {"DecoderError BadParameter (rules)",
         [](const ScratchDir& d) {
             bridge_test::write_model(d.path(), tone_model_recipe(ToneModelKind::Static));
             auto model = AsrModel::load(d.path());
             model->config().endpointing_rules.container.erase("rule3");
             auto decoder = Decoder::create(*model);
             return decoder ? std::string("created") : decoder.error().display();
         },
         "A bad parameter was passed: the endpointing rules must name rule1 to rule5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::string expected = c.chain;
        for (auto at = expected.find("<dir>"); at != std::string::npos; at = expected.find("<dir>"))
            expected.replace(at, 5, dir.path().string());
        const std::string got = c.reach(dir);
        if (expected.ends_with("..."))
            EXPECT_TRUE(got.starts_with(expected.substr(0, expected.size() - 3)) && got.size() > expected.size() - 3)
                << got;
        else
            EXPECT_EQ(got, expected);
    }
}

TEST(BridgeErrors, KindsAndCausesKeepTheirTypes) {
    ScratchDir dir;
    auto m = AsrModel::load(dir / "absent");
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().kind(), ModelError::Kind::BadResources);
    const auto* inner = dynamic_cast<const ResourcesError*>(m.error().cause());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->kind(), ResourcesError::Kind::NotFound);
    EXPECT_EQ(inner->cause(), nullptr);

    const auto conversion = UnrecoverableError::conversion(ConversionError("x"));
    EXPECT_EQ(conversion.cause(), nullptr);
    EXPECT_EQ(FfiError::nul(NulError(3, "abc")).message(), "Conversion to string ");
    EXPECT_EQ(DecoderError::bad_parameter("x").cause(), nullptr);
}

}  // namespace
