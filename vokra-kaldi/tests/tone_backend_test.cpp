// The stand-in library through its C interface, as any host sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"
#include "vokra_kaldi.h"

namespace {

namespace fs = std::filesystem;
using vokra::testing::ToneAudio;
using vokra::testing::ToneModelKind;
using vokra::testing::ToneModelRecipe;

// Each test's folders, removed when it ends.
class ToneBackend : public ::testing::Test {
protected:
    // Folder `name` of the test's scratch folder, emptied when asked for again.
    fs::path fresh_dir(const std::string& name) const {
        // Clearing before creating lets a test ask for the same name twice: the label cases reuse
        // "dynamic", and no graph from one case is left for the next. remove_all on a folder that
        // does not exist yet simply removes nothing.
        fs::path dir = scratch_ / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }

    vokra::testing::ScratchDir scratch_;
};

// Owns one model for the length of a scope. A failed load leaves null here and the destroy call
// still runs on it. Do not copy a Loaded: the copy would hold the same pointer and the model would
// be destroyed twice.
struct Loaded {
    vokra_kaldi_model* model = nullptr;
    ~Loaded() { nnet3model_destroy(model); }
};

// Picks the create call by kind and fills in the fixture's file names. Static models take w, a and
// b; dynamic ones replace b with l and r, and V2 also takes u. Each temporary string lives until
// the create call has returned, so the c_str() pointers hold for its whole duration. With no
// entities given, the count passed is 0.
vokra_kaldi_model* load(const fs::path& dir, ToneModelKind kind, const std::vector<vokra_kaldi_entity>& entities = {}) {
    auto p = [&](const char* f) { return (dir / f).string(); };
    if (kind == ToneModelKind::Static)
        return nnet3model_create_static(nullptr, p("w.vokra").c_str(), p("a.vokra").c_str(), p("b.vokra").c_str());
    if (kind == ToneModelKind::DynamicV1)
        return nnet3model_create_dynamic_v1(nullptr, p("w.vokra").c_str(), p("a.vokra").c_str(), p("l.vokra").c_str(),
                                            p("r.vokra").c_str(), entities.data(),
                                            static_cast<uint32_t>(entities.size()), 0);
    return nnet3model_create_dynamic_v2(nullptr, p("w.vokra").c_str(), p("a.vokra").c_str(), p("l.vokra").c_str(),
                                        p("r.vokra").c_str(), p("u.vokra").c_str(), entities.data(),
                                        static_cast<uint32_t>(entities.size()), 0);
}

// The room entity of the standard dynamic fixture, as "config.json" maps it.
std::vector<vokra_kaldi_entity> room_entities(const fs::path& dir, const ToneModelRecipe& recipe, std::string& path) {
    // An entity is keyed by its word's position in the words table, so the recipe passed here must
    // be the one the model was written from. A word that is not in the table would get
    // words.size(), one past the last valid key.
    const auto words = vokra::testing::tone_model_words(recipe);
    auto key = [&](const std::string& w) {
        return static_cast<uint32_t>(std::find(words.begin(), words.end(), w) - words.begin());
    };
    // The returned entity points into this string, which is why the caller supplies it: it must
    // stay alive and unchanged for as long as the entities are used. The root entry carries its
    // own name in place of a path.
    path = (dir / "room.fst").string();
    return {{"__root__", key("__root__")}, {path.c_str(), key("__room__")}};
}

// A copy of one result that outlives the decoder it came from. The four vectors run in parallel,
// one entry per word, and rule keeps the last value decode returned: 0 if no endpoint rule fired.
struct Decoded {
    std::string text;
    std::vector<std::string> words;
    std::vector<float> confidences, starts, ends;
    int rule = 0;
};

// Runs one whole session on a fresh decoder: set the rules, start, feed, finalize, read, destroy.
// Nothing carries over between calls, so one model can serve many of them. chunk must be above 0,
// or the feeding loop would not advance.
Decoded decode(const vokra_kaldi_model* model, const std::vector<float>& audio, std::size_t chunk) {
    vokra_kaldi_decoder* d = nnet3online_create(7000, 200, model, 13.0f, 6.0f, 1.0f);
    EXPECT_NE(d, nullptr);
    nnet3online_set_use_final_probs(d, 1);
    // Columns follow Kaldi's endpoint rules: needs speech, trailing silence, relative cost,
    // utterance length. A cost of 1e30 amounts to no limit.
    const float rules[5][4] = {{0, 4.0f, 1e30f, 0}, {1, 0.5f, 2.0f, 0}, {1, 1.0f, 8.0f, 0}, {1, 2.0f, 1e30f, 0},
                               {0, 0, 1e30f, 10.0f}};
    // Rules are numbered from 1, so row r sets rule r + 1. The 2 expected by the chunk size test
    // is thus the second row, {1, 0.5, 2, 0}.
    for (int r = 0; r < 5; ++r)
        nnet3online_set_endpointing_rule(d, r + 1, rules[r][0] != 0, rules[r][1], rules[r][2], rules[r][3]);
    nnet3online_start_decoding(d);
    const float rate = nnet3online_sample_rate(d);
    Decoded out;
    // Feeding stops at the first non-zero answer, as a host would stop listening, so the rest of
    // the audio may go unread. A failure of -1 ends the loop too and stays visible in rule.
    for (std::size_t i = 0; i < audio.size() && out.rule == 0; i += chunk) {
        // The last piece is cut to what is left: 1600 samples in chunks of 999 go in as 999 and
        // then 601. A chunk longer than the audio becomes a single call.
        const std::size_t n = std::min(chunk, audio.size() - i);
        out.rule = nnet3online_decode(d, static_cast<uint32_t>(n), audio.data() + i, 1, rate);
    }
    nnet3online_finalize_decoding(d);
    vokra_kaldi_result_array* results = nnet3online_get_decoding_results(d, 1, 1);
    EXPECT_NE(results, nullptr);
    // With no result the text stays "", which is what the tests of labels that lead nowhere
    // compare against.
    if (results != nullptr && results->count > 0) {
        out.text = results->items[0]->text;
        for (uint32_t i = 0; i < results->items[0]->words->count; ++i) {
            const auto* token = results->items[0]->words->items[i];
            out.words.push_back(token->word);
            out.confidences.push_back(token->confidence);
            out.starts.push_back(token->start);
            out.ends.push_back(token->end);
        }
    }
    // Everything needed has been copied into out by now; the token and text pointers belong to
    // this array. It sits outside the null check, so it also runs when no results came back.
    carray_destroy(results);
    nnet3online_destroy(d);
    return out;
}

TEST_F(ToneBackend, SameResultWhateverTheChunkSize) {
    const auto recipe = vokra::testing::tone_model_recipe(ToneModelKind::Static);
    const auto dir = fresh_dir("static");
    vokra::testing::write_tone_model(dir, recipe);
    Loaded m{load(dir, ToneModelKind::Static)};
    ASSERT_NE(m.model, nullptr);
    // The closing silence outlasts the 0.5 of rule 2, which is what ends the utterance.
    const auto audio = ToneAudio(recipe).silence(0.3).say("please lights off and lights on").silence(1.0).samples();
    // The baseline hands over all the audio in one call, while small chunks stop as soon as the
    // rule fires. Equal results therefore also mean that audio after the endpoint leaves no trace.
    const Decoded whole = decode(m.model, audio, audio.size());
    for (std::size_t chunk : {1u, 7u, 160u, 256u, 999u, 4000u, 1000000u}) {
        SCOPED_TRACE(chunk);
        const Decoded d = decode(m.model, audio, chunk);
        EXPECT_EQ(d.text, "please lights off and lights on");
        EXPECT_EQ(d.words, (std::vector<std::string>{"please", "lights", "off", "and", "lights", "on"}));
        EXPECT_EQ(d.rule, 2);
        // Confidences and times too, to the bit: the same audio is the same result.
        EXPECT_EQ(d.confidences, whole.confidences);
        EXPECT_EQ(d.starts, whole.starts);
        EXPECT_EQ(d.ends, whole.ends);
    }
}

TEST_F(ToneBackend, EntityGraphsReplaceTheirLabelInTheRootGrammar) {
    for (ToneModelKind kind : {ToneModelKind::DynamicV1, ToneModelKind::DynamicV2}) {
        const auto recipe = vokra::testing::tone_model_recipe(kind);
        const auto dir = fresh_dir(kind == ToneModelKind::DynamicV1 ? "v1" : "v2");
        vokra::testing::write_tone_model(dir, recipe);
        // Declared before the model so that the path the entities point to outlives it.
        std::string room;
        Loaded m{load(dir, kind, room_entities(dir, recipe, room))};
        ASSERT_NE(m.model, nullptr);
        EXPECT_EQ(decode(m.model, ToneAudio(recipe).say("lights on in bedroom").silence(1).samples(), 320).text,
                  "lights on in bedroom");
        // Without the entity map the label has nothing behind it: "in" leads nowhere.
        Loaded bare{load(dir, kind)};
        ASSERT_NE(bare.model, nullptr);
        EXPECT_EQ(decode(bare.model, ToneAudio(recipe).say("lights on in bedroom").silence(1).samples(), 320).text,
                  "lights on");
    }
}

TEST_F(ToneBackend, AugmentedPronunciationsReachTheModelOnlyWhenReloaded) {
    for (ToneModelKind kind : {ToneModelKind::DynamicV1, ToneModelKind::DynamicV2}) {
        auto recipe = vokra::testing::tone_model_recipe(kind);
        // Relies on "hall" being the last lexicon entry of the recipe. Both words still go into
        // the words table through extra_words, so they have keys for the grammar but no
        // pronunciation.
        recipe.lexicon.pop_back();  // "hall" has no pronunciation yet
        recipe.extra_words = {"hall", "garage"};
        const auto dir = fresh_dir(kind == ToneModelKind::DynamicV1 ? "v1" : "v2");
        vokra::testing::write_tone_model(dir, recipe);
        // What injection does to the grammar: the new words become room values.
        auto injected = recipe.entities.at("room");
        // Both arcs run from state 0 to state 1, so each new word is an alternative to the rooms
        // already there.
        injected.arcs.push_back({0, 1, "hall"});
        injected.arcs.push_back({0, 1, "garage"});
        std::map<std::string, int> keys;
        const auto words = vokra::testing::tone_model_words(recipe);
        for (std::size_t i = 0; i < words.size(); ++i) keys[words[i]] = static_cast<int>(i);
        // Replaces the room.fst that write_tone_model has just written, so it must come after that
        // call and before the first load. The keys have to match the words table, hence the same
        // word order.
        vokra::testing::write_grammar_fst(dir / "room.fst", injected, keys);

        std::string room;
        const auto entities = room_entities(dir, recipe, room);
        // Loaded before the augmentation but decoded after it, to show that changing the files
        // does not alter a model already in memory.
        Loaded before{load(dir, kind, entities)};
        ASSERT_NE(before.model, nullptr);

        auto p = [&](const char* f) { return (dir / f).string(); };
        // The repeated "garage" and the pair "bad" are there on purpose: neither may make the call
        // fail, which is still expected to return 0.
        const vokra_kaldi_pron_pair pairs[] = {{"hall", "t a"}, {"garage", "s u"}, {"garage", "s u"},
                                               {"bad", "t zz"}};
        const std::string lexicon = p("u.vokra");
        // The order here is a, l, w, unlike the w, a, l of the create calls, and the compiler
        // cannot catch a swap between strings. The u file is passed for V2 only, since V1 models
        // do not load one.
        EXPECT_EQ(injection_augment_hcl_from_pron_string(p("a.vokra").c_str(), p("l.vokra").c_str(),
                                                         p("w.vokra").c_str(), p("inj.vokra").c_str(), pairs, 4, 1,
                                                         kind == ToneModelKind::DynamicV2 ? lexicon.c_str() : nullptr),
                  0);
        Loaded after{load(dir, kind, entities)};
        ASSERT_NE(after.model, nullptr);
        // Spelled in phones because the recipe's lexicon has no entry for the new words. The final
        // "s u" is the pronunciation given for "garage" above, as "t a" is for "hall" below.
        const auto audio = ToneAudio(recipe).phones("l a i o n i n s u").silence(1).samples();
        // "in" is kept here, unlike in a model loaded without entities, because the room graph is
        // in place; only the word after it cannot be heard.
        EXPECT_EQ(decode(before.model, audio, 800).text, "lights on in");
        EXPECT_EQ(decode(after.model, audio, 800).text, "lights on in garage");
        const auto hall = ToneAudio(recipe).phones("l a i o k i n t a").silence(1).samples();
        EXPECT_EQ(decode(after.model, hall, 800).text, "lights off in hall");
    }
}

TEST_F(ToneBackend, GrammarLabelsWithoutSound) {
    struct Case {
        const char* label;
        const char* text;  // what "lights on" decodes to behind that label
    };
    const Case cases[] = {
        {"#0", "lights on"},         // disambiguation symbol: passes silently
        {"<s>", "lights on"},        // sentence boundary: the same
        {"__room__", ""},            // entity label with no entity graph: leads nowhere
        {"ghost", ""},               // label missing from the words table: leads nowhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto recipe = vokra::testing::tone_model_recipe(ToneModelKind::DynamicV1);
        recipe.extra_words = {"<s>"};
        const auto dir = fresh_dir("dynamic");
        vokra::testing::write_tone_model(dir, recipe);
        std::map<std::string, int> keys;
        const auto words = vokra::testing::tone_model_words(recipe);
        for (std::size_t i = 0; i < words.size(); ++i) keys[words[i]] = static_cast<int>(i);
        // Added to the map after the model was written, so the grammar arc carries the number 999
        // while the words table has no such entry.
        keys["ghost"] = 999;
        vokra::testing::ToneGrammar root;
        // A single chain with the tested label first: 0 to 1 on the label, then "lights" and "on"
        // to the final state 3. If the label cannot be passed, no word is reachable and the text
        // is empty.
        root.arcs = {{0, 1, c.label}, {1, 2, "lights"}, {2, 3, "on"}};
        root.finals = {{3, 0.0f}};
        vokra::testing::write_grammar_fst(dir / "r.vokra", root, keys);
        Loaded m{load(dir, ToneModelKind::DynamicV1)};
        ASSERT_NE(m.model, nullptr);
        EXPECT_EQ(decode(m.model, ToneAudio(recipe).say("lights on").silence(1).samples(), 160).text, c.text);
    }
}

TEST_F(ToneBackend, ThreadsLoadAndDecodeTheSameDirectoryAtOnce) {
    const auto recipe = vokra::testing::tone_model_recipe(ToneModelKind::DynamicV2);
    const auto dir = fresh_dir("v2");
    vokra::testing::write_tone_model(dir, recipe);
    std::string room;
    const auto entities = room_entities(dir, recipe, room);
    const auto audio = ToneAudio(recipe).say("please lights off in kitchen").silence(1).samples();
    // Sized before the threads start and not resized later. Each thread writes only its own
    // element, so no lock is needed, and the texts are read only after every join.
    std::vector<std::string> texts(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < texts.size(); ++t)
        threads.emplace_back([&, t] {
            Loaded m{load(dir, ToneModelKind::DynamicV2, entities)};
            // A failed load leaves the text empty, so it shows up as a mismatch in the final loop.
            // The chunk sizes differ per thread: 160, 320, 480 and 640.
            if (m.model != nullptr) texts[t] = decode(m.model, audio, 160 * (t + 1)).text;
        });
    for (auto& th : threads) th.join();
    for (const auto& text : texts) EXPECT_EQ(text, "please lights off in kitchen");
}

TEST_F(ToneBackend, BrokenModelFilesGiveNoModel) {
    const auto recipe = vokra::testing::tone_model_recipe(ToneModelKind::Static);
    const auto dir = fresh_dir("static");
    vokra::testing::write_tone_model(dir, recipe);
    auto p = [&](const char* f) { return (dir / f).string(); };
    // Real files in the wrong place: first the words table where a.vokra belongs, then a.vokra
    // where b.vokra belongs. Each must be rejected for its content, as both files exist and can be
    // read.
    EXPECT_EQ(nnet3model_create_static(nullptr, p("w.vokra").c_str(), p("w.vokra").c_str(), p("b.vokra").c_str()),
              nullptr);
    EXPECT_EQ(nnet3model_create_static(nullptr, p("w.vokra").c_str(), p("a.vokra").c_str(), p("a.vokra").c_str()),
              nullptr);
    EXPECT_EQ(nnet3model_create_static(nullptr, nullptr, p("a.vokra").c_str(), p("b.vokra").c_str()), nullptr);
    EXPECT_EQ(nnet3online_create(1, 1, nullptr, 1, 1, 1), nullptr);
    EXPECT_EQ(nnet3online_get_decoding_results(nullptr, 1, 1), nullptr);
    // Passes if it returns at all. The decode helper depends on this when it gets no results.
    carray_destroy(nullptr);
}

// A failure is -1, never 0: a host reads 0 from decode as "go on
// listening", and would wait on a decoder that heard nothing.
TEST_F(ToneBackend, FailuresAreReportedAsMinusOneNeverAsGoOn) {
    const auto recipe = vokra::testing::tone_model_recipe(ToneModelKind::Static);
    const auto dir = fresh_dir("static");
    vokra::testing::write_tone_model(dir, recipe);
    Loaded loaded{load(dir, ToneModelKind::Static)};
    ASSERT_NE(loaded.model, nullptr);
    const std::vector<float> audio(1600, 0.0f);
    EXPECT_EQ(nnet3online_start_decoding(nullptr), -1);
    EXPECT_EQ(nnet3online_decode(nullptr, 1600, audio.data(), 1, 16000.0f), -1);
    EXPECT_EQ(nnet3online_finalize_decoding(nullptr), -1);

    vokra_kaldi_decoder* d = nnet3online_create(7000, 200, loaded.model, 13.0f, 6.0f, 1.0f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(nnet3online_start_decoding(d), 0);
    EXPECT_EQ(nnet3online_decode(d, 1600, nullptr, 1, 16000.0f), -1) << "no samples";
    EXPECT_EQ(nnet3online_decode(d, 1600, audio.data(), 1, 10.0f), -1) << "a rate it cannot hear";
    // Comes after the two rejected calls on purpose: a refused chunk must leave the session
    // usable. Here 0 is the right answer, as silence this short ends nothing.
    EXPECT_EQ(nnet3online_decode(d, 1600, audio.data(), 1, nnet3online_sample_rate(d)), 0);
    EXPECT_EQ(nnet3online_finalize_decoding(d), 0);
    nnet3online_destroy(d);
}

// The deliberate faults belong to the test build of the library only: the
// shipped one refuses a model that asks for one.
TEST_F(ToneBackend, ShippedLibraryRefusesFaultDirectives) {
    auto recipe = vokra::testing::tone_model_recipe(ToneModelKind::Static);
    const auto dir = fresh_dir("static");
    vokra::testing::write_tone_model(dir, recipe);
    // The control: the same recipe loads without a fault. Only the faults list changes before the
    // folder is rewritten, so the null model below can be put down to the directive.
    Loaded plain{load(dir, ToneModelKind::Static)};
    EXPECT_NE(plain.model, nullptr);
    recipe.faults = {"no_words"};
    vokra::testing::write_tone_model(dir, recipe);
    Loaded faulty{load(dir, ToneModelKind::Static)};
    EXPECT_EQ(faulty.model, nullptr);
}

// The service starts a session at whatever frame comes next, so the same
// command reaches the decoder at any offset from the window grid.
TEST_F(ToneBackend, SameConfidencesWhereverTheAudioStarts) {
    const auto recipe = vokra::testing::tone_model_recipe(ToneModelKind::Static);
    const auto dir = fresh_dir("static-offsets");
    vokra::testing::write_tone_model(dir, recipe);
    Loaded m{load(dir, ToneModelKind::Static)};
    ASSERT_NE(m.model, nullptr);
    const auto command = ToneAudio(recipe).silence(0.3).say("please lights off and lights on").silence(1.0).samples();
    const Decoded aligned = decode(m.model, command, 256);
    // Without this check a baseline that heard nothing would match other empty results and the
    // test would prove little.
    ASSERT_EQ(aligned.words.size(), 6u);
    // 256, 512 and 768 shift the command by whole chunks, 37 and 100 by part of one. With 37, the
    // first chunk holds 37 zeros and 219 samples of the command.
    for (std::size_t offset : {37u, 100u, 256u, 512u, 768u}) {
        SCOPED_TRACE(offset);
        std::vector<float> audio(offset, 0.0f);
        audio.insert(audio.end(), command.begin(), command.end());
        const Decoded d = decode(m.model, audio, 256);
        EXPECT_EQ(d.words, aligned.words);
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // same i. Start and end times are not compared, since the added silence moves them.
        ASSERT_EQ(d.confidences.size(), aligned.confidences.size());
        // A small tolerance rather than the bit equality of the chunk size test: there the samples
        // were identical, here they are shifted against the windows.
        for (std::size_t i = 0; i < d.confidences.size(); ++i)
            EXPECT_NEAR(d.confidences[i], aligned.confidences[i], 1e-4) << d.words[i];
    }
}

}  // namespace
