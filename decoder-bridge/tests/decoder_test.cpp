/*
 * Runs whole recognition sessions on synthetic tone audio: a model is written to a scratch folder
 * from a recipe, loaded, and fed samples through a Decoder. The helpers load and run carry most
 * tests. run keeps the call order of start, repeated decode, finalize and get_recognition, and
 * returns what it saw as a Session for the test to check. Tests steer the behaviour through the
 * recipe (JSON settings or named faults) or through the loaded model's config. The
 * ResultConversion test skips the decoder and hands hand-built C records straight to
 * convert_results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bridge_support.hpp"
#include "vokra/decoder_bridge/decoder.hpp"
#include "vokra/decoder_bridge/version.hpp"

namespace {

using namespace vokra::decoder_bridge;
using bridge_test::Capture;
using bridge_test::ScratchDir;
using vokra::testing::ToneAudio;
using vokra::testing::ToneModelKind;
using vokra::testing::ToneModelRecipe;
using vokra::testing::tone_model_recipe;

// What run saw during one utterance; the caller does the asserting, so a failed final result can
// be reported with its own error text.
struct Session {
    // Number of the endpointing rule that fired. Zero means that none did, and it is also the
    // condition that keeps the feeding loop in run going.
    int rule = 0;
    // Frames decoded when feeding stopped, read before finalize_decoding, so that it tells at
    // which frame a rule fired.
    int frames = 0;
    std::vector<Recognition> partial;  // after the first half of the audio
    BridgeResult<std::vector<Recognition>> final;
};

// One utterance as a recognition service runs it, in chunks of `chunk` samples.
Session run(const AsrModel& model, const std::vector<float>& audio, bool endpointing = true, std::size_t chunk = 480) {
    auto decoder = Decoder::create(model);
    // The ASSERT_ macros return without a value and so compile only in void functions; a helper
    // that returns a Session has to use EXPECT_.
    EXPECT_TRUE(decoder);
    EXPECT_TRUE(decoder->start_decoding());
    const float rate = *decoder->sample_rate();
    Session s;
    // Feeding stops as soon as a rule fires, so the rest of the audio never reaches the decoder.
    // With endpointing off the rule stays zero and the audio is fed to its end.
    for (std::size_t i = 0; i < audio.size() && s.rule == 0; i += chunk) {
        // The last chunk may be short: 1000 samples in chunks of 480 go in as 480, 480 and 40.
        // Without the min, subspan would reach past the end of the vector.
        const std::size_t n = std::min(chunk, audio.size() - i);
        auto endpoint = decoder->decode(std::span(audio).subspan(i, n), endpointing, rate);
        EXPECT_TRUE(endpoint) << endpoint.error().display();
        // Two layers are unwrapped here: the outer result says whether decoding worked, the inner
        // optional whether an endpoint was found.
        if (endpoint && *endpoint) s.rule = (*endpoint)->rule;
        // True for the one chunk that reaches the midpoint. With 1000 samples and chunks of 480
        // that is the second one, as 480 < 500 and 960 >= 500. If a rule ends the loop before the
        // midpoint, partial stays empty, hence the checks for emptiness in the tests that read it.
        if (i < audio.size() / 2 && i + n >= audio.size() / 2) s.partial = *decoder->get_recognition();
    }
    s.frames = decoder->num_frames_decoded();
    EXPECT_TRUE(decoder->finalize_decoding());
    s.final = decoder->get_recognition();
    return s;
}

// Writes the recipe's files into the folder and loads them back. The caller owns the folder, and
// its ScratchDir is declared before the model so that it is destroyed after it.
AsrModel load(const ScratchDir& dir, const ToneModelRecipe& recipe) {
    bridge_test::write_model(dir.path(), recipe);
    auto model = AsrModel::load(dir.path());
    EXPECT_TRUE(model) << model.error().display();
    return std::move(*model);
}

// The audio is 0.3 s of silence, 0.5 s of speech and 1.0 s of silence. Those 1.8 s give the 180
// frames expected below, so a frame stands for 10 ms. Endpointing is off, otherwise the long
// silence could end the session early.
TEST(Decoding, ToneAudioGivesTextTokensTimesAndRanges) {
    ScratchDir dir;
    const auto recipe = tone_model_recipe(ToneModelKind::Static);
    const AsrModel model = load(dir, recipe);
    const auto audio = ToneAudio(recipe).silence(0.3).say("lights on").silence(1.0).samples();
    const Session s = run(model, audio, false);
    ASSERT_TRUE(s.final) << s.final.error().display();
    ASSERT_EQ(s.final->size(), 1u);
    const Recognition& r = s.final->front();
    EXPECT_EQ(r.decoded_string, "lights on");
    EXPECT_TRUE(std::isfinite(r.likelihood));
    ASSERT_TRUE(r.tokens);
    ASSERT_EQ(r.tokens->size(), 2u);
    const Token& lights = (*r.tokens)[0];
    const Token& on = (*r.tokens)[1];
    EXPECT_EQ(lights.value, "lights");
    // Ranges are half open: "lights" covers 0 to 6, the space sits at 6, and "on" covers 7 to 9.
    EXPECT_EQ(lights.range, (std::pair<std::uint32_t, std::uint32_t>{0, 6}));
    EXPECT_EQ(on.range, (std::pair<std::uint32_t, std::uint32_t>{7, 9}));
    // Token times count from the start of the audio, so the leading 0.3 s of silence is included.
    // The words touch: the first ends at 0.6 where the second begins.
    EXPECT_NEAR(lights.time.first, 0.3, 1e-4);
    EXPECT_NEAR(lights.time.second, 0.6, 1e-4);
    EXPECT_NEAR(on.time.first, 0.6, 1e-4);
    EXPECT_NEAR(on.time.second, 0.8, 1e-4);
    EXPECT_GT(lights.confidence, 0.95f);
    EXPECT_LE(lights.confidence, 1.0f);
    EXPECT_EQ(s.frames, 180);
    // The compared prefix stops just before the likelihood, whose value this test does not fix
    // beyond being finite.
    EXPECT_TRUE(r.debug().starts_with(
        "Recognition { decoded_string: \"lights on\", likelihood: "));
    EXPECT_NE(r.debug().find("tokens: Some([Token { value: \"lights\", confidence: "), std::string::npos);
    EXPECT_NE(r.debug().find("range: 7..9 }])"), std::string::npos);
}

TEST(Decoding, PartialResultsWhileAudioIsFed) {
    ScratchDir dir;
    const auto recipe = tone_model_recipe(ToneModelKind::Static);
    const AsrModel model = load(dir, recipe);
    const auto speech = ToneAudio(recipe).say("please lights on and lights off").silence(0.1).samples();
    // Endpointing is off so that the session cannot end before the midpoint, where the partial
    // result is taken.
    const Session s = run(model, speech, false);
    ASSERT_FALSE(s.partial.empty());
    // Words show as soon as their first phone is heard.
    EXPECT_EQ(s.partial.front().decoded_string, "please lights on and");
    ASSERT_TRUE(s.final);
    EXPECT_EQ(s.final->front().decoded_string, "please lights on and lights off");
}

// The rules run one after the other, each on the output of the one before: "lights off in kitchen"
// becomes "lamps off in kitchen", then "lamps off (kitchen)". Tokens keep the words and ranges of
// the text before rewriting, so their ranges must not be used to index decoded_string.
TEST(Decoding, PostprocessorsRewriteTheTextButNotTheTokens) {
    ScratchDir dir;
    auto recipe = tone_model_recipe(ToneModelKind::DynamicV2);
    auto config = vokra::testing::default_config_json(recipe);
    // 19 is the length of the text being replaced, and must change with it. If the default
    // configuration were spelt differently, find would give npos and replace would throw. The
    // second literal needs the delimiter j because its replacement contains a parenthesis followed
    // by a quote, which would end a plain raw string.
    config.replace(config.find("\"postprocessors\":[]"), 19,
                   R"("postprocessors":[{"Regex":{"pattern":"LIGHTS","replacement":"lamps","flags":"i"}},)"
                   R"j({"Regex":{"pattern":"in (\\w+)$","replacement":"($1)"}}])j");
    recipe.config_json = config;
    const AsrModel model = load(dir, recipe);
    Capture logs;
    const Session s = run(model, ToneAudio(recipe).say("lights off in kitchen").silence(0.6).samples());
    ASSERT_TRUE(s.final) << s.final.error().display();
    EXPECT_EQ(s.rule, 2);
    const Recognition& r = s.final->front();
    EXPECT_EQ(r.decoded_string, "lamps off (kitchen)");
    ASSERT_EQ(r.tokens->size(), 4u);
    EXPECT_EQ((*r.tokens)[0].value, "lights");
    // Characters 14 to 21 are "kitchen" in the original text. The rewritten text is only 19
    // characters long, so this range would run past its end.
    EXPECT_EQ((*r.tokens)[3].range, (std::pair<std::uint32_t, std::uint32_t>{14, 21}));
    EXPECT_TRUE(logs.contains("DEBUG:vokra_kaldi::decode::model: Postprocessing 'lights off in kitchen'"));
    EXPECT_TRUE(logs.contains(
        "DEBUG:vokra_kaldi::decode::post_processor: PostProcessor s/LIGHTS/lamps/ : lights off in kitchen -> lamps off in kitchen"));
}

// The decoder is created from one model object and used after that object has been moved from and
// destroyed. This holds only if the decoder does not rely on the address of the object it was
// given.
TEST(Decoding, ADecoderSurvivesTheMoveOfItsModelObject) {
    ScratchDir dir;
    auto recipe = tone_model_recipe(ToneModelKind::Static);
    // JSON has no literal for infinity; 1e39 is beyond the largest float, about 3.4e38.
    recipe.config_json = R"({"decoderConfig":{"beamSize":10,"maxActive":100,"minActive":1,"latticeBeamSize":1,)"
                       R"("acousticScale":1,"useFinalProbs":true},"endpointingRules":{)"
                       R"("rule1":[false,4,1e39,0],"rule2":[true,0.5,2,0],"rule3":[true,1,8,0],"rule4":[true,2,1e39,0],)"
                       R"("rule5":[false,0,1e39,10]},"postprocessors":[{"Regex":{"pattern":"on","replacement":"ON"}}]})";
    // The optional lets the test end the object's life in the middle of the scope, while the
    // decoder is still there.
    std::optional<AsrModel> model(load(dir, recipe));
    auto decoder = Decoder::create(*model);
    ASSERT_TRUE(decoder);
    // The moved-to object lives to the end of the test, so the test covers a change of address and
    // not a decoder that outlives its model altogether.
    AsrModel moved = std::move(*model);
    model.reset();
    ASSERT_TRUE(decoder->start_decoding());
    ASSERT_TRUE(decoder->decode(ToneAudio(recipe).say("lights on").samples(), false, *decoder->sample_rate()));
    ASSERT_TRUE(decoder->finalize_decoding());
    auto r = decoder->get_recognition();
    ASSERT_TRUE(r) << r.error().display();
    // The capitals come from the postprocessor in the configuration, which shows that the settings
    // are still reached after the move.
    EXPECT_EQ(r->front().decoded_string, "lights ON");
}

TEST(Decoding, MinimumBayesRiskResultsWhenTheConfigurationAsks) {
    ScratchDir dir;
    auto recipe = tone_model_recipe(ToneModelKind::DynamicV1);
    auto config = vokra::testing::default_config_json(recipe);
    // 16 is the length of the text being replaced. With these settings a word whose confidence is
    // below 0.8 is given as <unk> with confidence 0.25: "bedroom" scores about 0.64 and is
    // replaced, while "in" scores above 0.95 and stays.
    config.replace(config.find("\"mbrConfig\":null"), 16, R"("mbrConfig":{"unkThreshold":0.8,"unkProba":0.25})");
    recipe.config_json = config;
    const AsrModel model = load(dir, recipe);
    // "bedroom" is heard through a loud 3 kHz hum: recognised, but unclearly.
    const auto audio =
        ToneAudio(recipe).say("lights on in").overlay(3000, 6000).say("bedroom").overlay(0, 0).silence(0.6).samples();
    const Session s = run(model, audio);
    ASSERT_TRUE(s.final) << s.final.error().display();
    const Recognition& r = s.final->front();
    EXPECT_EQ(r.decoded_string, "lights on in <unk>");
    EXPECT_EQ((*r.tokens)[3].value, "<unk>");
    // An exact comparison works because 0.25 has an exact float representation and is passed
    // through from the settings.
    EXPECT_EQ((*r.tokens)[3].confidence, 0.25f);
    EXPECT_GT((*r.tokens)[2].confidence, 0.95f);
    // Partial results come from the same call: halfway, "bedroom" has just begun.
    ASSERT_FALSE(s.partial.empty());
    EXPECT_EQ(s.partial.front().decoded_string, "lights on in <unk>");

    // Without the settings the same audio keeps the word, at its own confidence.
    ScratchDir plain_dir;
    const AsrModel plain = load(plain_dir, tone_model_recipe(ToneModelKind::DynamicV1));
    const Session p = run(plain, audio);
    ASSERT_TRUE(p.final);
    EXPECT_EQ(p.final->front().decoded_string, "lights on in bedroom");
    EXPECT_NEAR((*p.final->front().tokens)[3].confidence, 0.64, 0.02);
}

// The expected frames add up from 10 ms each: 4 s of silence is 400, "lights on" with 0.5 s of
// silence is 50 + 50 = 100, "lights" with 1 s is 30 + 100 = 130, "please" with 2 s is 20 + 200 =
// 220, and 10 s of talk is 1000.
TEST(Decoding, EachEndpointingRuleFiresOnAudioMadeForIt) {
    ScratchDir dir;
    const auto recipe = tone_model_recipe(ToneModelKind::Static);
    const AsrModel model = load(dir, recipe);
    ToneAudio chatter(recipe);
    // The phrases follow each other without silence and last beyond 10 s, so that the length of
    // the utterance is what ends it and not a pause.
    for (int i = 0; i < 16; ++i) chatter.say("lights on and");
    struct Case {
        const char* name;
        std::vector<float> audio;
        int rule;
        int frames;  // when the rule fired
        // Null where the words are not checked, as in the long utterance that is cut off in
        // mid-talk.
        const char* text;
    };
    const std::vector<Case> cases = {
        {"nothing said", ToneAudio(recipe).silence(6).samples(), 1, 400, ""},
        {"a whole sentence", ToneAudio(recipe).say("lights on").silence(3).samples(), 2, 100, "lights on"},
        {"a sentence at a cost", ToneAudio(recipe).say("lights").silence(3).samples(), 3, 130, "lights"},
        {"an unfinished sentence", ToneAudio(recipe).say("please").silence(3).samples(), 4, 220, "please"},
        {"talking on and on", chatter.samples(), 5, 1000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A chunk size other than the default 480 is used; the frame at which a rule fires is
        // expected to be exact all the same.
        const Session s = run(model, c.audio, true, 333);
        EXPECT_EQ(s.rule, c.rule);
        EXPECT_EQ(s.frames, c.frames);
        ASSERT_TRUE(s.final);
        if (c.text != nullptr) {
            EXPECT_EQ(s.final->front().decoded_string, c.text);
        }
        // The same audio without endpointing must run to its end with no rule reported.
        EXPECT_EQ(run(model, c.audio, false, 333).rule, 0);
    }
}

TEST(Decoding, DecoderSettingsAndRulesReachTheLibrary) {
    ScratchDir dir;
    const auto recipe = tone_model_recipe(ToneModelKind::Static);
    AsrModel model = load(dir, recipe);
    // Rule 2 made impossible and rule 3 immediate: the numbers, not the map order, decide.
    model.config().endpointing_rules.container["rule2"].min_trailing_silence = 100;
    model.config().endpointing_rules.container["rule3"] = EndpointingRule{true, 0.2f, 1e30f, 0};
    // The capture has to exist before run, because the message checked below is logged as the
    // decoder starts.
    Capture logs;
    const Session s = run(model, ToneAudio(recipe).say("lights on").silence(1).samples());
    EXPECT_EQ(s.rule, 3);
    EXPECT_EQ(s.frames, 70);
    EXPECT_TRUE(logs.contains(
        "DEBUG:vokra_kaldi::decode::model: Decoder started with decoder config DecoderConfig { beam_size: 10.0, "
        "max_active: 2000, min_active: 200, lattice_beam_size: 5.0, acoustic_scale: 0.83, use_final_probs: false, "
        "mbr_config: None } and endpointing rules EndpointingConfiguration { container: {\"rule1\": "));
}

// Severities -3 and -2 become errors and -1 a warning, while the others tried here, including the
// lower -4, become debug messages. A message that is not valid UTF-8 is replaced by a warning that
// names the position of the bad byte.
TEST(Decoding, LibraryMessagesReachTheLogAtTheirLevel) {
    ScratchDir dir;
    auto recipe = tone_model_recipe(ToneModelKind::Static);
    recipe.faults = {"log_severities", "log_non_utf8"};
    // Installed before the model is loaded, since loading is the only thing here that makes the
    // library log.
    install_log_handler();
    Capture logs;
    bridge_test::write_model(dir.path(), recipe);
    ASSERT_TRUE(AsrModel::load(dir.path()));
    // Expected lines must match whole lines, but their order is not checked.
    const auto lines = logs.lines();
    for (const char* expected :
         {"DEBUG:vokra_kaldi::logs: message at severity -4", "ERROR:vokra_kaldi::logs: message at severity -3",
          "ERROR:vokra_kaldi::logs: message at severity -2", "WARN:vokra_kaldi::logs: message at severity -1",
          "DEBUG:vokra_kaldi::logs: message at severity 0", "DEBUG:vokra_kaldi::logs: message at severity 2",
          "WARN:vokra_kaldi::logs: can't convert vokra-kaldi logs into utf8 string. invalid utf-8 sequence of 1 bytes "
          "from index 9"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

TEST(Decoding, ResultShapesTheLibraryMayGive) {
    struct Case {
        const char* fault;
        std::optional<std::size_t> results;
        bool tokens;
        const char* text;
    };
    const Case cases[] = {
        {"empty_results", 0, false, nullptr},
        {"no_words", 1, false, "lights on"},
        {"padded_text", 1, true, "  lights  on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ScratchDir dir;
        auto recipe = tone_model_recipe(ToneModelKind::Static);
        recipe.faults = {c.fault};
        const AsrModel model = load(dir, recipe);
        const Session s = run(model, ToneAudio(recipe).say("lights on").silence(1).samples());
        ASSERT_TRUE(s.final) << s.final.error().display();
        ASSERT_EQ(s.final->size(), *c.results);
        // There is no first result to look at, and front on an empty vector is undefined.
        if (*c.results == 0) continue;
        EXPECT_EQ(s.final->front().decoded_string, c.text);
        EXPECT_EQ(s.final->front().tokens.has_value(), c.tokens);
        if (c.tokens) {
            // The padding counts: in "  lights  on" the first word covers 2 to 8, two spaces
            // follow, and "on" covers 10 to 12.
            EXPECT_EQ((*s.final->front().tokens)[1].range, (std::pair<std::uint32_t, std::uint32_t>{10, 12}));
        }
    }
}

// ---- the library's result records, read by hand-made arrays ----------------

struct RawResult {
    // Owns the word records, while their text pointers are borrowed and must outlive this object.
    // The tests pass string literals.
    std::vector<vokra_kaldi_word> words;
    std::vector<vokra_kaldi_word*> word_ptrs;
    vokra_kaldi_word_array array{};
    vokra_kaldi_recognition recognition{};
    // Points into the object itself, as do results and array once filled. A copied or moved
    // RawResult would still point at the old one, so it is built in place and used there.
    vokra_kaldi_recognition* item = &recognition;
    vokra_kaldi_result_array results{};

    RawResult(const char* text, std::optional<std::vector<const char*>> tokens) {
        recognition.text = text;
        recognition.likelihood = -1.5f;
        // Without a word list, recognition.words stays null; an empty list gives a real array with
        // count zero. The conversion treats the two differently.
        if (tokens) {
            for (const char* t : *tokens) words.push_back(vokra_kaldi_word{t, 0.5f, 1.0f, 2.0f});
            // Addresses are taken in a second loop, once words has stopped growing. Taken during
            // push_back, they would dangle after a reallocation.
            for (auto& w : words) word_ptrs.push_back(&w);
            array.items = word_ptrs.data();
            array.count = static_cast<std::uint32_t>(word_ptrs.size());
            recognition.words = &array;
        }
        results.items = &item;
        results.count = 1;
    }
};

// Words and whitespace-separated pieces are paired by position, and the shorter list decides how
// many tokens come out. Ranges count characters and not bytes: "é" takes two bytes in UTF-8 but
// covers 0 to 1. The ideographic space and the no-break space separate words too.
TEST(ResultConversion, WordsAlignWithTheWhitespacePiecesOfTheText) {
    using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    struct Case {
        const char* text;
        std::vector<const char*> words;
        Ranges ranges;
    };
    // Some literals are split in two because a hex escape takes in every hex digit that follows:
    // without the split, the letter b would become part of the escape.
    const Case cases[] = {
        {"  hello  world", {"hello", "world"}, {{2, 7}, {9, 14}}},
        {"\xc3\xa9 a", {"\xc3\xa9", "a"}, {{0, 1}, {2, 3}}},
        {"a\xe3\x80\x80" "b\xc2\xa0" "c", {"a", "b", "c"}, {{0, 1}, {2, 3}, {4, 5}}},
        {"a b", {"a", "b", "c"}, {{0, 1}, {2, 3}}},
        {"a b", {"a"}, {{0, 1}}},
        {"", {}, {}},
        {"a\tb\n", {"a", "b"}, {{0, 1}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RawResult raw(c.text, c.words);
        auto converted = convert_results(raw.results);
        ASSERT_TRUE(converted) << converted.error().display();
        ASSERT_TRUE(converted->front().tokens);
        Ranges ranges;
        for (const Token& t : *converted->front().tokens) ranges.push_back(t.range);
        EXPECT_EQ(ranges, c.ranges);
        EXPECT_EQ(converted->front().likelihood, -1.5f);
    }
    // A surplus word is dropped, but a word that differs from the piece at its position is an
    // error: "x" stands where the text has "b".
    RawResult mismatch("a b", std::vector<const char*>{"a", "x"});
    auto bad = convert_results(mismatch.results);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message(),
              "the token value from kaldi (x) is different compared to token generated from the whitespace tokenizer (b)");

    // A null word array gives no token list, while an array of zero words gives a list that is
    // present but empty. Null text or a null word is refused with an error.
    RawResult no_words("a b", std::nullopt);
    EXPECT_FALSE(convert_results(no_words.results)->front().tokens);
    RawResult empty_words("a b", std::vector<const char*>{});
    EXPECT_EQ(convert_results(empty_words.results)->front().tokens, std::vector<Token>{});
    RawResult null_text(nullptr, std::nullopt);
    EXPECT_FALSE(convert_results(null_text.results));
    RawResult null_word("a", std::vector<const char*>{nullptr});
    EXPECT_FALSE(convert_results(null_word.results));
}

}  // namespace
