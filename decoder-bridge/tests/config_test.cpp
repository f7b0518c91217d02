/*
 * Tests the reading of a model's configuration and of its i-vector parameters, from JSON text held
 * in memory. Most cases start from a good file and change one part of it, so that a refusal can
 * come only from that part. Beyond parsing, the tests cover how file names are resolved against
 * the model's folder, how regex post-processors rewrite text, how the i-vector record for the
 * library is built, and which defaults apply without a configuration file. No model is loaded and
 * nothing is read from disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>

#include "vokra/decoder_bridge/config.hpp"

namespace {

using namespace vokra::decoder_bridge;

// 1e39 is beyond the largest float (about 3.4e38), so these limits are expected to arrive as
// infinity, which the first test checks for rule1.
constexpr const char* kRules =
    R"({"rule1":{"mustContainNonsilence":false,"minTrailingSilence":4,"maxRelativeCost":1e39,"minUtteranceLength":0},)"
    R"("rule2":{"mustContainNonsilence":true,"minTrailingSilence":0.5,"maxRelativeCost":2,"minUtteranceLength":0},)"
    R"("rule3":{"mustContainNonsilence":true,"minTrailingSilence":1,"maxRelativeCost":8,"minUtteranceLength":0},)"
    R"("rule4":{"mustContainNonsilence":true,"minTrailingSilence":2,"maxRelativeCost":1e39,"minUtteranceLength":0},)"
    R"("rule5":{"mustContainNonsilence":false,"minTrailingSilence":0,"maxRelativeCost":1e39,"minUtteranceLength":10}})";
// `beamSize` is a whole number though its member is a float, so the reader has to accept both
// spellings.
constexpr const char* kDecoder =
    R"({"beamSize":13,"maxActive":7000,"minActive":200,"latticeBeamSize":6.0,"acousticScale":1.0,"useFinalProbs":true})";

// Builds a complete file in which one part can be replaced while the others stay good. `extra`
// lands right before the closing brace, so it must bring its own leading comma.
std::string config_text(std::string_view decoder = kDecoder, std::string_view rules = kRules,
                        std::string_view extra = "") {
    return std::string(R"({"decoderConfig":)") + std::string(decoder) + R"(,"endpointingRules":)" +
           std::string(rules) + R"(,"postprocessors":[])" + std::string(extra) + "}";
}

BridgeResult<ModelConfig> read(const std::string& text) {
    std::istringstream in(text);
    return read_model_config(in);
}

// The body is valid whatever the name, so only the key can be at fault. The name is not escaped
// and must need no JSON escaping.
std::string rule(const char* name) {
    return std::string("\"") + name +
           R"(":{"mustContainNonsilence":true,"minTrailingSilence":1,"maxRelativeCost":8,"minUtteranceLength":0})";
}

// The object of the named rules, in order. Appended piece by piece: g++ 12
// at -O3 warns falsely about a literal plus a temporary string.
std::string rules_object(std::initializer_list<const char*> names) {
    std::string out = "{";
    for (const char* name : names) {
        // "{" alone has size 1, so each rule but the first gets a comma before it.
        if (out.size() > 1) out += ',';
        out += rule(name);
    }
    out += '}';
    return out;
}

TEST(ModelConfigReader, MinimalFileGetsTheDefaultsOfItsOptionalKeys) {
    // The extra keys resemble real ones but are not: "cacheSize" is not "cacheSizeDynamic" and
    // "injectionsEngine" is not "inferenceEngine". They must be ignored, so the engine version
    // stays 1, not 2, and the cache size 0, not 1000.
    auto c = read(config_text(kDecoder, kRules, R"(,"cacheSize":1000,"language":"en","injectionsEngine":{"version":2})"));
    ASSERT_TRUE(c) << c.error().display();
    EXPECT_EQ(c->inference_engine.version, 1u);
    EXPECT_EQ(c->cache_size_dynamic, 0u);
    EXPECT_TRUE(c->entities_fst_map.empty());
    EXPECT_EQ(c->decoder_config.beam_size, 13.0f);
    EXPECT_EQ(c->decoder_config.max_active, 7000u);
    EXPECT_FALSE(c->decoder_config.mbr_config);
    EXPECT_TRUE(std::isinf(c->endpointing_rules.rule("rule1").max_relative_cost));
    EXPECT_EQ(c->endpointing_rules.rule("rule5").min_utterance_length, 10.0f);
    EXPECT_EQ(c->decoder_config.debug(),
              "DecoderConfig { beam_size: 13.0, max_active: 7000, min_active: 200, lattice_beam_size: 6.0, "
              "acoustic_scale: 1.0, use_final_probs: true, mbr_config: None }");
}

TEST(ModelConfigReader, ReadsEveryMember) {
    // Unknown members inside nested objects ("other", "x") must be skipped as well. The entity
    // list keeps the order of the file, and the number 7 may occur twice.
    auto c = read(config_text(
        R"({"beamSize":10,"maxActive":1,"minActive":2,"latticeBeamSize":3,"acousticScale":0.5,"useFinalProbs":false,"mbrConfig":{"unkThreshold":0.5,"unkProba":0.25,"other":[1]}})",
        kRules,
        R"(,"inferenceEngine":{"version":2,"x":{"y":null}},"cacheSizeDynamic":1000,"entitiesFstMap":[[3,"__root__"],[7,"a.fst"],[7,"/abs/b.fst"]])"));
    ASSERT_TRUE(c) << c.error().display();
    EXPECT_EQ(c->inference_engine.version, 2u);
    EXPECT_EQ(c->cache_size_dynamic, 1000u);
    ASSERT_TRUE(c->decoder_config.mbr_config);
    EXPECT_EQ(c->decoder_config.mbr_config->debug(), "MbrConfig { unk_threshold: 0.5, unk_proba: 0.25 }");
    EXPECT_EQ(c->entities_fst_map,
              (std::vector<EntityFst>{{3, "__root__"}, {7, "a.fst"}, {7, "/abs/b.fst"}}));
    // Covers the three kinds of entity path: "__root__" is kept as it is, "a.fst" gets the folder
    // in front, and "/abs/b.fst" is absolute and stays. Passing *c without moving it leaves the
    // unresolved paths for the second call.
    auto resolved = resolve_entity_paths(*c, "/models/m1");
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->entities_fst_map,
              (std::vector<EntityFst>{{3, "__root__"}, {7, "/models/m1/a.fst"}, {7, "/abs/b.fst"}}));
    // The byte 0xFF cannot occur in UTF-8. The error carries the first path that was joined with
    // the folder, which is "a.fst" because "__root__" before it is not joined.
    auto bad = resolve_entity_paths(*c, "/models/\xff");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message(), "/models/\xff/a.fst");
}

TEST(ModelConfigReader, RefusesBadFilesWithTheReadersMessage) {
    const std::string rules4 = rules_object({"rule1", "rule2", "rule3", "rule4"});
    // Five keys but four different names: a repeated rule counts once, so the reader must report 4
    // and not 5.
    const std::string rule1_twice = rules_object({"rule1", "rule1", "rule2", "rule3", "rule4"});
    // Swaps only the first key and keeps the number of rules at five, so the count cannot be what
    // is refused.
    auto with_key = [&](const char* key) { return rules_object({key, "rule2", "rule3", "rule4", "rule5"}); };
    struct Case {
        std::string text;
        std::string message;  // the cause's text, without its position
    };
    // The messages are looked for as substrings, so the empty one in the last case matches any
    // cause and leaves only the refusal, its kind and its position to be tested. Close pairs tell
    // causes apart: 2000.5 has the wrong type for a count, while -1 is an integer out of range.
    // For "rule+" the sign is taken off and nothing is left to parse, and 99999999999 does not fit
    // 32 bits, whose largest value is 4294967295.
    const Case cases[] = {
        {config_text(R"({"beam_size":13,"maxActive":7000,"minActive":200,"latticeBeamSize":6.0,"acousticScale":1.0,"useFinalProbs":true})"),
         "missing field `beamSize`"},
        {config_text(R"({"beamSize":13,"maxActive":2000.5,"minActive":200,"latticeBeamSize":6.0,"acousticScale":1.0,"useFinalProbs":true})"),
         "invalid type"},
        {config_text(R"({"beamSize":13,"maxActive":-1,"minActive":200,"latticeBeamSize":6.0,"acousticScale":1.0,"useFinalProbs":true})"),
         "invalid value"},
        {config_text(R"({"beamSize":13,"beamSize":13,"maxActive":1,"minActive":200,"latticeBeamSize":6.0,"acousticScale":1.0,"useFinalProbs":true})"),
         "duplicate field `beamSize`"},
        {config_text(R"({"beamSize":13,"maxActive":1,"minActive":200,"latticeBeamSize":6.0,"acousticScale":1.0,"useFinalProbs":true,"mbrConfig":{}})"),
         "missing field `unkThreshold`"},
        {config_text(kDecoder, kRules, R"(,"inferenceEngine":{})"), "missing field `version`"},
        {config_text(kDecoder, kRules, R"(,"entitiesFstMap":{"a":1})"), "invalid type"},
        {config_text(kDecoder, with_key("rule0")), "rules number should be within range 0-5 but is 0"},
        {config_text(kDecoder, with_key("rule6")), "rules number should be within range 0-5 but is 6"},
        {config_text(kDecoder, with_key("Rule1")),
         "a rule name should starts with 'rule' followed by the rule number e.g. 'rule4'"},
        {config_text(kDecoder, with_key("rul")),
         "a rule name should starts with 'rule' followed by the rule number e.g. 'rule4'"},
        {config_text(kDecoder, with_key("rule")), "cannot parse integer from empty string"},
        {config_text(kDecoder, with_key("rule+")), "cannot parse integer from empty string"},
        {config_text(kDecoder, with_key("rulex")), "invalid digit found in string"},
        {config_text(kDecoder, with_key("rule99999999999")), "number too large to fit in target type"},
        {config_text(kDecoder, rules4), "should have 5 rule(s). Only 4 have been found"},
        {config_text(kDecoder, rule1_twice), "should have 5 rule(s). Only 4 have been found"},
        {config_text(kDecoder,
                     R"({"rule1":{"mustContainNonsilence":true,"minTrailingSilence":1,"minUtteranceLength":0}})"),
         "missing field `maxRelativeCost`"},
        {R"({"decoderConfig":)" + std::string(kDecoder) + R"(,"endpointingRules":)" + kRules +
             R"(,"postprocessors":[{"Sed":{}}]})",
         "unknown variant `Sed`, expected `Regex`"},
        {R"({"decoderConfig":)" + std::string(kDecoder) + R"(,"endpointingRules":)" + kRules +
             R"(,"postprocessors":["Regex"]})",
         "invalid type"},
        {config_text() + " {}", "trailing characters"},
        {config_text() + "x", ""},
    };
    for (const Case& c : cases) {
        // Puts the file's text into a failure message, as the cases have no names. ASSERT leaves
        // the whole test, so a case that is wrongly accepted keeps the later ones from running.
        SCOPED_TRACE(c.text);
        auto r = read(c.text);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind(), BridgeErrorKind::ConfigDeserialize);
        // The outer message is the same for all cases; what tells them apart is in the cause.
        EXPECT_EQ(r.error().message(), "Configuration can't be deserialized");
        ASSERT_NE(r.error().cause(), nullptr);
        EXPECT_NE(r.error().cause()->message().find(c.message), std::string::npos) << r.error().cause()->message();
        EXPECT_NE(r.error().cause()->message().find(" at line "), std::string::npos);
    }
}

// "rule01" and "rule+1" both parse to the number 1. Were the raw key stored, rule1 would be
// missing and has_all_rules() would be false.
TEST(ModelConfigReader, EndpointingKeysAreStoredUnderTheirPlainNames) {
    auto with_key = [&](const char* key) { return rules_object({key, "rule2", "rule3", "rule4", "rule5"}); };
    for (const char* key : {"rule01", "rule+1"}) {
        auto c = read(config_text(kDecoder, with_key(key)));
        ASSERT_TRUE(c) << c.error().display();
        EXPECT_TRUE(c->endpointing_rules.has_all_rules());
    }
}

TEST(ModelConfigReader, PostprocessorsCompileAndApplyInOrder) {
    // The second piece uses the raw-string delimiter j because its pattern contains a parenthesis
    // followed by a quote, which would end a plain raw string early. The last entry gives its
    // members as an array instead of an object, and the reader has to take both forms.
    auto c = read(R"({"decoderConfig":)" + std::string(kDecoder) + R"(,"endpointingRules":)" + kRules +
                  R"(,"postprocessors":[{"Regex":{"pattern":"LIGHTS","replacement":"lamps","flags":"xiu"}},)"
                  R"j({"Regex":{"pattern":"(\\w+) (\\w+)","replacement":"$2 $1","flags":null}},)j"
                  R"({"Regex":{"pattern":"on","replacement":"[$$]"}},)"
                  R"({"Regex":["OFF","x",null]}]})");
    ASSERT_TRUE(c) << c.error().display();
    ASSERT_EQ(c->postprocessors.size(), 4u);
    // Step by step: "lights on" becomes "lamps on" through the case-insensitive flag, then "on
    // lamps" as the two groups swap, then "[$] lamps" since "$$" stands for one dollar sign. The
    // fourth pattern finds nothing and changes nothing.
    std::string text = "lights on";
    for (const auto& p : c->postprocessors) text = *p.run(text);
    EXPECT_EQ(text, "[$] lamps");

    struct Case {
        const char* pattern;
        const char* replacement;
        const char* text;
        const char* expected;
    };
    // Every match is replaced, including the empty ones: "x*" matches at the four positions around
    // "abc". In the second case each "na" becomes "nn-n$": the named group twice, a dash, group 1,
    // nothing for the absent group 9, and a lone "$" kept as text. In the last case the name is
    // read as far as it goes, so "$1x" asks for a group "1x" that does not exist and inserts
    // nothing.
    const Case cases[] = {
        {"a", "b", "banana", "bbnbnb"},
        {"(?<first>n)a", "${first}$first-$1$9$", "banana", "bann-n$nn-n$"},
        {"x*", "-", "abc", "-a-b-c-"},
        {"é", "e", "café é", "cafe e"},
        {"z", "$1", "banana", "banana"},
        {"(a)", "$1x", "ba", "b"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pattern);
        RegexPostprocessor p{k.pattern, k.replacement, std::nullopt, nullptr};
        ASSERT_TRUE(p.prepare());
        EXPECT_EQ(*p.run(k.text), k.expected);
    }
    // Running without prepare() must give an error and not touch a pattern that has not been
    // compiled.
    RegexPostprocessor unprepared{"a", "b", std::nullopt, nullptr};
    EXPECT_EQ(unprepared.run("a").error().message(), "Postprocessor::Regex::run() called without prepare()");
}

// The first pattern is good and the second has an unclosed parenthesis, so one bad entry is enough
// to refuse the file. Only the start of the error chain is compared, which leaves the wording of
// the innermost cause open.
TEST(ModelConfigReader, PatternThatDoesNotCompileFailsTheWholeFile) {
    auto c = read(R"({"decoderConfig":)" + std::string(kDecoder) + R"(,"endpointingRules":)" + kRules +
                  R"(,"postprocessors":[{"Regex":{"pattern":"a","replacement":"b"}},{"Regex":{"pattern":"(","replacement":"b"}}]})");
    ASSERT_FALSE(c);
    EXPECT_EQ(c.error().kind(), BridgeErrorKind::ConfigPostprocessor);
    EXPECT_TRUE(c.error().display().starts_with(
        "An error occurred with postprocessor(s) -> caused by: Regex postprocessor failed to load -> caused by: "))
        << c.error().display();
}

// Holds one file name of each kind: "${ROOT}" at the start, "${ROOT}" twice, a relative name, an
// absolute one, and "${ROOT}" only in the middle.
constexpr const char* kIvector =
    R"({"lda_matrix_filename":"${ROOT}/i/final.mat","global_cmvn_stats_filename":"${ROOT}/x/${ROOT}",)"
    R"("splice_config_filename":"i/splice.conf","online_cmvn_config_filename":"/abs/cmvn.conf",)"
    R"("diag_ubm_filename":"i/${ROOT}","ivector_extractor_filename":"ie","online_ivector_period":10,)"
    R"("num_gselect":5,"min_post":0.025,"posterior_scale":0.1,"max_count":0,"max_remembered_frames":1000})";

TEST(IvectorParameters, ReadResolveAndBuildTheLibraryRecord) {
    std::istringstream in(kIvector);
    auto p = read_ivector_parameters(in);
    ASSERT_TRUE(p) << p.error().display();
    auto r = resolve_ivector_file_names(*p, "/m");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lda_matrix_filename, "/m/i/final.mat");
    // A name that starts with "${ROOT}" has every occurrence replaced, hence the double slash in
    // "/m/x//m". A name with it further in counts as relative: it gets the folder in front and
    // keeps the placeholder as text, as diag_ubm_filename shows below.
    EXPECT_EQ(r->global_cmvn_stats_filename, "/m/x//m");
    EXPECT_EQ(r->splice_config_filename, "/m/i/splice.conf");
    EXPECT_EQ(r->online_cmvn_config_filename, "/abs/cmvn.conf");
    EXPECT_EQ(r->diag_ubm_filename, "/m/i/${ROOT}");
    auto record = to_library_record(*r);
    ASSERT_TRUE(record);
    // `lib` belongs to the record and is valid only while `record` lives.
    const vokra_kaldi_ivector_params* lib = (*record)->get();
    EXPECT_STREQ(lib->ivector_extractor_filename, "/m/ie");
    EXPECT_EQ(lib->online_ivector_period, 10);
    EXPECT_EQ(lib->num_gselect, 5);
    EXPECT_EQ(lib->min_post, 0.025f);
    EXPECT_EQ(lib->max_remembered_frames, 1000.0f);

    // The explicit length keeps the NUL, at which a string built from the bare literal would end.
    // Its index in the text is the position 1 in the expected message.
    r->splice_config_filename = std::string("a\0b", 3);
    auto nul = to_library_record(*r);
    ASSERT_FALSE(nul);
    EXPECT_EQ(nul.error().display(),
              "Conversion to string  -> caused by: nul byte found in provided data at position: 1");
    // The byte 0xFE cannot occur in UTF-8, so no name can be joined with this folder.
    EXPECT_FALSE(resolve_ivector_file_names(*p, "/m/\xfe"));
}

// These keys are in snake case, unlike those of the model configuration. A camel-case key is
// skipped as unknown, so the error is about the missing field and not about the key that was
// given.
TEST(IvectorParameters, CamelCaseKeysAreUnknown) {
    std::istringstream in(R"({"ldaMatrixFilename":"a"})");
    auto p = read_ivector_parameters(in);
    ASSERT_FALSE(p);
    EXPECT_TRUE(p.error().display().starts_with(
        "A problem occurred with Ivector parameters -> caused by: missing field `lda_matrix_filename`"));
}

TEST(ModelConfigDefaults, StaticModelWithoutConfigurationFile) {
    const ModelConfig c = default_model_config();
    EXPECT_EQ(c.inference_engine.version, 1u);
    EXPECT_EQ(c.decoder_config.debug(),
              "DecoderConfig { beam_size: 10.0, max_active: 2000, min_active: 200, lattice_beam_size: 5.0, "
              "acoustic_scale: 0.83, use_final_probs: false, mbr_config: None }");
    // AsrModel::load_static uses these defaults when there is no configuration file, and
    // Decoder::create refuses a configuration without all five rules, so the defaults have to
    // bring them.
    EXPECT_TRUE(c.endpointing_rules.has_all_rules());
    EXPECT_TRUE(c.postprocessors.empty());
    EXPECT_TRUE(c.entities_fst_map.empty());
}

}  // namespace
