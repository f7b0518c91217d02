// Every error kind of the bridge, reached the way the bridge reaches it, with
// the chain it displays.
#include <gtest/gtest.h>

#include <functional>

#include "bridge_support.hpp"
#include "vokra/decoder_bridge/decoder.hpp"
#include "vokra/decoder_bridge/model.hpp"
#include "vokra/testing/permissions.hpp"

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
    // Changes to the recipe come before the files are written; after_write runs between writing
    // and loading, so it can damage or remove files that were valid.
    if (change) change(recipe);
    bridge_test::write_model(dir.path(), recipe);
    if (after_write) after_write();
    auto model = AsrModel::load(dir.path());
    // An unexpected success is returned as a word, so that the comparison with the expected chain
    // fails and shows it, and error is not called on a result that holds a model.
    if (model) return "loaded";
    return model.error().display();
}

// Decodes "lights on" with a model carrying the given fault; returns the error.
std::string decode_error(const ScratchDir& dir, const char* fault, bool unprepared_postprocessor = false) {
    // Goes through the same steps as a real session and returns the error of the first one that
    // fails. The chain expected by the caller therefore also tells which step was reached.
    auto recipe = tone_model_recipe(ToneModelKind::Static);
    recipe.faults = {fault};
    bridge_test::write_model(dir.path(), recipe);
    auto model = AsrModel::load(dir.path());
    if (!model) return model.error().display();
    // Adds a rule with a null compiled pattern directly to the loaded configuration, after loading
    // has prepared the others. It has to happen before the decoder is created and used.
    if (unprepared_postprocessor) model->config().postprocessors.push_back(RegexPostprocessor{"a", "b", {}, nullptr});
    auto decoder = Decoder::create(*model);
    if (!decoder) return decoder.error().display();
    if (auto started = decoder->start_decoding(); !started) return started.error().display();
    // Asking for the rate is a step that can fail by itself, as a rate below 1000 Hz is refused.
    auto rate = decoder->sample_rate();
    if (!rate) return rate.error().display();
    if (auto fed = decoder->decode(ToneAudio(recipe).say("lights on").samples(), false, *rate); !fed)
        return fed.error().display();
    if (auto finished = decoder->finalize_decoding(); !finished) return finished.error().display();
    auto r = decoder->get_recognition();
    // The faults used here are expected to give an error somewhere, so this word in a comparison
    // means that the fault had no effect.
    if (r) return "decoded";
    return r.error().display();
}

// Each case brings about one error by a real call where possible, and compares the text of the
// error with those of its causes, outermost first, joined by " -> caused by: ".
TEST(BridgeErrors, EveryKindWithItsChain) {
    struct Case {
        const char* name;
        // Gets an empty scratch folder made for this case alone and returns the displayed error,
        // or a short word if the call succeeded.
        std::function<std::string(const ScratchDir&)> reach;
        std::string chain;  // exact, or a prefix when it ends in "..."
    };
    const std::vector<Case> cases = {
        {"Corrupted",
         [](const ScratchDir& d) {
             // These two names together, with nothing else in the folder, are reported as a
             // corrupted model, while a.vokra and l.vokra further down lead to a list of missing
             // files.
             write_file(d / "b.vokra", "");
             write_file(d / "r.vokra", "");
             auto m = AsrModel::load(d.path());
             return m ? std::string("loaded") : m.error().display();
         },
         "Model seems corrupted"},
        {"BadResources / ResourceNotFound",
         [](const ScratchDir& d) {
             // The quote in the name shows that paths are escaped when displayed: the expected
             // text has a backslash before it.
             auto m = AsrModel::load(d / "absent\"dir");
             return m ? std::string("loaded") : m.error().display();
         },
         "A problem occurred with resources -> caused by: Resource not found at path: \"<dir>/absent\\\"dir\""},
        {"BadResources / MissingFiles",
         [](const ScratchDir& d) {
             // Empty files are enough here, as the error comes from the names that are absent.
             // They are listed in a fixed order: w, r, u.
             write_file(d / "a.vokra", "");
             write_file(d / "l.vokra", "");
             auto m = AsrModel::load(d.path());
             return m ? std::string("loaded") : m.error().display();
         },
         "A problem occurred with resources -> caused by: Missing following file(s) [\"<dir>/w.vokra\", "
         "\"<dir>/r.vokra\", \"<dir>/u.vokra\"]"},
        {"BadResources / ResourceIo",
         [](const ScratchDir& d) {
             // The model is complete when written and loses its configuration just before loading,
             // so the system's own error for a missing file ends the chain.
             return load_error(d, ToneModelKind::DynamicV1, {}, [&] { std::filesystem::remove(d / "config.json"); });
         },
         "A problem occurred with resources -> caused by: An I/O error occurred -> caused by: No such file or "
         "directory (os error 2)"},
        {"BadResources / ResourceIo (a model file that cannot be read)",
         [](const ScratchDir& d) {
             // The model is valid and only the permission bits of one file are in the way. A
             // privileged user can read a file whatever its bits say, so the guard must be in
             // scope when load runs. It is made after the permissions are changed.
             bridge_test::write_model(d.path(), tone_model_recipe(ToneModelKind::Static));
             std::filesystem::permissions(d / "b.vokra", std::filesystem::perms::none);
             vokra::testing::WithoutPermissionOverride unprivileged;
             auto m = AsrModel::load(d.path());
             return m ? std::string("loaded") : m.error().display();
         },
         "A problem occurred with resources -> caused by: An I/O error occurred -> caused by: cannot read "
         "\"<dir>/b.vokra\": Permission denied (os error 13)"},
        {"BadResources / ResourceIo (a model folder that cannot be searched)",
         [](const ScratchDir& d) {
             // The model goes into a subfolder so that the permissions are taken from that folder
             // and not from the scratch folder itself. Its files cannot even be looked up, which
             // gives "cannot search" where the case above gives "cannot read".
             bridge_test::write_model(d / "model", tone_model_recipe(ToneModelKind::DynamicV1));
             std::filesystem::permissions(d / "model", std::filesystem::perms::none);
             vokra::testing::WithoutPermissionOverride unprivileged;
             auto m = AsrModel::load(d / "model");
             return m ? std::string("loaded") : m.error().display();
         },
         "A problem occurred with resources -> caused by: An I/O error occurred -> caused by: cannot search "
         "\"<dir>/model\": Permission denied (os error 13)"},
        {"VersionNotSupported",
         [](const ScratchDir& d) {
             return load_error(d, ToneModelKind::DynamicV1, [](ToneModelRecipe& s) {
                 auto c = vokra::testing::default_config_json(s);
                 // 13 is the length of the text being replaced. Version 7 lies above the highest
                 // supported one, 2, which the message states as well.
                 c.replace(c.find("{\"version\":1}"), 13, "{\"version\":7}");
                 s.config_json = c;
             });
         },
         "Model version 7 not supported. Support up to 2"},
        {"Configuration / ConfigDeserialize",
         [](const ScratchDir& d) {
             // An object that is never closed. The expected chain stops before the parser's own
             // words, so only their presence is checked.
             return load_error(d, ToneModelKind::Static, [](ToneModelRecipe& s) { s.config_json = "{"; });
         },
         "A problem occurred with model configuration -> caused by: Configuration can't be deserialized -> caused "
         "by: ..."},
        {"Configuration / ConfigPostprocessor / RegexFailed / RegexSyntax",
         [](const ScratchDir& d) {
             return load_error(d, ToneModelKind::DynamicV1, [](ToneModelRecipe& s) {
                 auto c = vokra::testing::default_config_json(s);
                 // The pattern opens a character class and never closes it. Patterns are compiled
                 // while the model loads, so the error appears there and not when the first text
                 // is rewritten.
                 c.replace(c.find("\"postprocessors\":[]"), 19,
                           R"("postprocessors":[{"Regex":{"pattern":"[","replacement":""}}])");
                 s.config_json = c;
             });
         },
         "A problem occurred with model configuration -> caused by: An error occurred with postprocessor(s) -> "
         "caused by: Regex postprocessor failed to load -> caused by: regex parse error at offset 1: ..."},
        {"Ivector / IvectorParameters",
         [](const ScratchDir& d) {
             // Valid JSON of the wrong shape: an array of length 0 where the parameters need 12
             // elements. The error therefore concerns the length and not the syntax, and is given
             // at column 2, where the array closes.
             return load_error(d, ToneModelKind::Static, {}, [&] { write_file(d / "i" / "config.json", "[]"); });
         },
         "A problem occurred with ivector parameters -> caused by: A problem occurred with Ivector parameters -> "
         "caused by: invalid length 0, expected struct OnlineIvectorExtractionParameters with 12 elements at line 1 "
         "column 2"},
        {"Unrecoverable / Conversion",
         [](const ScratchDir& d) {
             // The byte 0xff never occurs in UTF-8, but file systems on Linux accept it in a name.
             // The model inside is valid, so what fails is turning the path into text.
             const auto bad = d / "model-\xff";
             bridge_test::write_model(bad, tone_model_recipe(ToneModelKind::Static));
             auto m = AsrModel::load(bad);
             return m ? std::string("loaded") : m.error().display();
         },
         "An unrecoverable error occurred -> caused by: Can't convert into UTF-8 string"},
        {"Unrecoverable / Ffi / NulInText",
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
        {"Unrecoverable / Internal (library gave no model)",
         [](const ScratchDir& d) {
             // The library signals this failure by giving no model, without a reason, so the error
             // names the folder and refers to the log.
             return load_error(d, ToneModelKind::Static, [](ToneModelRecipe& s) { s.faults = {"null_model"}; });
         },
         "An unrecoverable error occurred -> caused by: libvokra_kaldi could not create the model of \"<dir>\" (see "
         "its log messages)"},
        {"Unrecoverable / Internal (library gave no decoder)",
         [](const ScratchDir& d) { return decode_error(d, "null_decoder"); },
         "An unrecoverable error occurred -> caused by: libvokra_kaldi could not create a decoder (see its log "
         "messages)"},
        {"Unrecoverable / Internal (the library failed to decode)",
         [](const ScratchDir& d) { return decode_error(d, "decode_throws"); },
         "An unrecoverable error occurred -> caused by: libvokra_kaldi could not decode the audio (see its log "
         "messages)"},
        {"Unrecoverable / Internal (the library failed to finish)",
         [](const ScratchDir& d) { return decode_error(d, "finalize_throws"); },
         "An unrecoverable error occurred -> caused by: libvokra_kaldi could not finish decoding (see its log "
         "messages)"},
        {"Unrecoverable / Internal (audio at a rate the library cannot hear)",
         [](const ScratchDir& d) {
             bridge_test::write_model(d.path(), tone_model_recipe(ToneModelKind::Static));
             auto model = AsrModel::load(d.path());
             auto decoder = Decoder::create(*model);
             const std::vector<float> audio(160, 0.0f);
             // The 10 Hz comes from this argument alone, while the model keeps its normal rate.
             // The lower limit of 1000 Hz is applied in sample_rate and is not what answers here:
             // the expected error is that of a failed decode.
             auto fed = decoder->decode(audio, true, 10.0f);
             return fed ? std::string("decoded") : fed.error().display();
         },
         "An unrecoverable error occurred -> caused by: libvokra_kaldi could not decode the audio (see its log "
         "messages)"},
        {"BadParameter (sample rate)",
         [](const ScratchDir& d) {
             auto recipe = tone_model_recipe(ToneModelKind::Static);
             // Here the model itself reports the low rate. Creating the decoder still works; the
             // refusal comes when the rate is asked for, since 500 is below the limit of 1000.
             recipe.sample_rate = 500;
             bridge_test::write_model(d.path(), recipe);
             auto model = AsrModel::load(d.path());
             auto decoder = Decoder::create(*model);
             auto rate = decoder->sample_rate();
             return rate ? std::string("accepted") : rate.error().display();
         },
         "A bad parameter was passed: libvokra_kaldi reports a sample rate of 500.0 Hz, below 1000.0 Hz"},
        {"Unrecoverable / Ffi / LibraryTextNotUtf8 / InvalidUtf8 (text)",
         [](const ScratchDir& d) { return decode_error(d, "non_utf8_text"); },
         "An unrecoverable error occurred -> caused by: An FFI error occurred -> caused by: conversion to UTF-8 "
         "string failed: invalid utf-8 sequence of 1 bytes from index 6 -> caused by: invalid utf-8 sequence of 1 "
         "bytes from index 6"},
        {"Unrecoverable / Ffi / LibraryTextNotUtf8 / InvalidUtf8 (word cut short)",
         [](const ScratchDir& d) { return decode_error(d, "non_utf8_word"); },
         "An unrecoverable error occurred -> caused by: An FFI error occurred -> caused by: conversion to UTF-8 "
         "string failed: incomplete utf-8 byte sequence from index 6 -> caused by: incomplete utf-8 byte sequence "
         "from index 6"},
        {"Unrecoverable / Ffi / LibraryFault (word against text)",
         [](const ScratchDir& d) { return decode_error(d, "token_mismatch"); },
         "An unrecoverable error occurred -> caused by: An FFI error occurred -> caused by: the token value from "
         "kaldi (onx) is different compared to token generated from the whitespace tokenizer (on)"},
        {"Unrecoverable / Ffi / LibraryFault (no result array)",
         [](const ScratchDir& d) { return decode_error(d, "null_result"); },
         "An unrecoverable error occurred -> caused by: An FFI error occurred -> caused by: libvokra_kaldi returned "
         "no result array"},
        {"DecoderModel / Unrecoverable / Internal",
         [](const ScratchDir& d) { return decode_error(d, "log_severities", true); },
         "Decoder failed because of a model error -> caused by: An unrecoverable error occurred -> caused by: "
         "Postprocessor::Regex::run() called without prepare()"},
        {"Unrecoverable / LinkedLibrary / VersionMismatch",
         [](const ScratchDir&) {
             // Built directly from the error constructors, with no library involved. For versions
             // that start with 0, a caret requirement fixes the second number: ^0.24.3 admits
             // 0.24.3 and later 0.24 versions, but not 0.25.0.
             auto v = vokra::common::Version::parse("0.25.0");
             const auto mismatch = BridgeError::version_mismatch("^0.24.3", *v);
             return BridgeError::unrecoverable(BridgeError::linked_library(mismatch)).display();
         },
         "An unrecoverable error occurred -> caused by: Linked version mismatch -> caused by: libvokra_kaldi version "
         "is 0.25.0 but decoder-bridge requires ^0.24.3"},
        {"VersionNotSemver",
         [](const ScratchDir&) {
             // Semantic versions need three numbers and this text has two, so parse gives the
             // error that is wrapped here.
             auto v = vokra::common::Version::parse("0.24");
             return BridgeError::version_not_semver(v.error()).display();
         },
         "Version isn't semver compatible -> caused by: ..."},
        {"BadParameter (rules)",
         [](const ScratchDir& d) {
             bridge_test::write_model(d.path(), tone_model_recipe(ToneModelKind::Static));
             auto model = AsrModel::load(d.path());
             // The map is edited after loading, so the loader cannot catch it. Creating the
             // decoder checks that the five names are present, before any audio is fed.
             model->config().endpointing_rules.container.erase("rule3");
             auto decoder = Decoder::create(*model);
             return decoder ? std::string("created") : decoder.error().display();
         },
         "A bad parameter was passed: the endpointing rules must name rule1 to rule5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case: files left by one would change which model files the next
        // one finds.
        ScratchDir dir;
        std::string expected = c.chain;
        // The search starts again after each replacement, since a chain may name the folder
        // several times, as the one for missing files does three times. It ends because the
        // inserted path does not contain the placeholder.
        for (auto at = expected.find("<dir>"); at != std::string::npos; at = expected.find("<dir>"))
            expected.replace(at, 5, dir.path().string());
        const std::string got = c.reach(dir);
        // For an open-ended chain the part before the dots must match and more text must follow
        // it, so an error with an empty detail does not pass. Other chains must match exactly.
        if (expected.ends_with("..."))
            EXPECT_TRUE(got.starts_with(expected.substr(0, expected.size() - 3)) && got.size() > expected.size() - 3)
                << got;
        else
            EXPECT_EQ(got, expected);
    }
}

// Looks at the error objects where the table above compares text: callers can tell kinds apart
// without parsing messages.
TEST(BridgeErrors, KindsAndCausesKeepTheirTypes) {
    ScratchDir dir;
    auto m = AsrModel::load(dir / "absent");
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().kind(), BridgeErrorKind::BadResources);
    // The cause is not typed as a BridgeError, so the cast tells whether it is one and gives null
    // if not; the check below must come before it is used.
    const auto* inner = dynamic_cast<const BridgeError*>(m.error().cause());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->kind(), BridgeErrorKind::ResourceNotFound);
    // A null cause marks the end of the chain; a path that does not exist has no deeper error to
    // give.
    EXPECT_EQ(inner->cause(), nullptr);

    const auto conversion = BridgeError::conversion(BridgeError::not_utf8_text("x"));
    // The error handed to conversion is not kept as its cause, which is why the chain for a bad
    // path ends at "Can't convert into UTF-8 string".
    EXPECT_EQ(conversion.cause(), nullptr);
    // The space at the end belongs to the message, and it is why the chain for a zero byte shows
    // two spaces before the arrow.
    EXPECT_EQ(BridgeError::nul_in_text(NulError(3, "abc")).message(), "Conversion to string ");
    EXPECT_EQ(BridgeError::bad_parameter("x").cause(), nullptr);
}

}  // namespace
