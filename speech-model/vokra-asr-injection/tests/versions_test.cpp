// What each injection model version does to the model files: entity graphs
// of version 1, value-list and n-gram grammars of version 2, the corpus and
// thresholds of n-gram grammars, and the pronunciation graph update.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <fstream>
#include <sstream>

#include "vokra/asr_injection/speech_model.hpp"
#include "vokra/asr_injection/testing.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/g2p_models.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"

namespace vokra::asr_injection {
namespace {

namespace fs = std::filesystem;
using vokra::testing::ScratchDir;
using vokra::testing::ToneModelKind;
using vokra::testing::ToneModelRecipe;

// The temporary stream is flushed and closed at the end of the statement, so the next reader sees
// the full text. It creates no directories; the parent must exist.
void write(const fs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

tavrin::InjectionRequestMessage request(std::vector<tavrin::EntityValue> values,
                                        tavrin::InjectionKind kind = tavrin::InjectionKind::Add) {
    tavrin::InjectionRequestMessage r;
    r.operations.push_back({kind, {{"room", std::move(values)}}});
    return r;
}

// Leaves the choice of model version to each test, which must call write_model before anything
// else. That call does not clear the directory, so tests that loop over versions remove model_
// themselves.
class Model : public ::testing::Test {
protected:
    void write_model(ToneModelKind kind) {
        recipe_ = vokra::testing::tone_model_recipe(kind);
        vokra::testing::write_tone_model(model_, recipe_);
        asr_injection_test::write_letter_g2p(g2p_, recipe_);
    }
    // The room entity of the version-2 model as an n-gram grammar of the order.
    void make_room_ngram(int order, std::string_view corpus) {
        // Needs a version-2 model already written, since the inj_v2 directory must exist. The new
        // configuration replaces the shipped one and sets no pruning thresholds.
        write(model_ / "inj_v2" / "config_inj_v2.json",
              R"({"room":{"ngram":true,"order":)" + std::to_string(order) +
                  R"(,"added":"room_added.txt","vanilla":"room_corpus.txt","pruningThresholds":[]}})");
        // Each line is a count followed by the words of one value, as in "1 kitchen".
        write(model_ / "inj_v2" / "room_corpus.txt", corpus);
    }
    // Reads the files afresh for each injection, so changes made by write or by an earlier
    // injection are seen. A load error throws, which sets it apart from a refusal returned by the
    // injection.
    AsrInjectionResources resources() {
        auto r = load_asr_injection_resources(model_, g2p_);
        if (!r) throw std::runtime_error(r.error().display());
        return std::move(*r);
    }
    std::string recognise(std::string_view room_phones) { return asr_injection_test::recognise_room(model_, recipe_, room_phones); }

    ScratchDir scratch_;
    fs::path model_ = scratch_ / "model";
    fs::path g2p_ = scratch_ / "g2p";
    ToneModelRecipe recipe_;
};

TEST_F(Model, EarlyExitsAcceptTheFirstWordsOfAValue) {
    for (ToneModelKind kind : {ToneModelKind::DynamicV1, ToneModelKind::DynamicV2}) {
        // The second round would otherwise find files of the other version beside its own.
        fs::remove_all(model_);
        write_model(kind);
        // The empty value sent along must not make the request fail.
        ASSERT_TRUE(inject_speech_model(resources(), request({{"salon hall", 1}, {"", 1}})));
        EXPECT_EQ(recognise("s a l o n t a"), "lights on in salon hall");
        // "salon" was never sent as a value of its own; it is heard because the graph may be left
        // after the first word of "salon hall".
        EXPECT_EQ(recognise("s a l o n"), "lights on in salon");
    }
}

// A request split into many additions (a peer sending one value per
// operation) costs one graph update, not one per operation.
TEST_F(Model, AdditionsThatFollowEachOtherAreOneUpdate) {
    for (ToneModelKind kind : {ToneModelKind::DynamicV1, ToneModelKind::DynamicV2}) {
        fs::remove_all(model_);
        write_model(kind);
        tavrin::InjectionRequestMessage r;
        for (const char* room : {"salon", "lola", "nola"})
            r.operations.push_back({tavrin::InjectionKind::Add, {{"room", {{room, 1}}}}});
        // Made anew in each round, so the lines counted below belong to one injection only.
        vokra::common::log::Capture log("info");
        auto injected = inject_speech_model(resources(), r);
        ASSERT_TRUE(injected) << injected.error().display();
        const auto lines = log.lines();
        // Three operations went in, but the start of an injection may be logged only once. Hearing
        // the first and the last room afterwards shows that merging lost neither end of the list.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("ASR Injections started") != std::string::npos; }),
                  1);
        EXPECT_EQ(recognise("s a l o n"), "lights on in salon");
        EXPECT_EQ(recognise("n o l a"), "lights on in nola");
    }
}

TEST_F(Model, Version1RefusesAddFromVanillaAfterTheWordsTable) {
    write_model(ToneModelKind::DynamicV1);
    // Read before the injection, as the refusal has to leave these bytes alone.
    const std::string graph = asr_injection_test::read_file(model_ / "room.fst");
    auto failed = inject_speech_model(resources(), request({{"salon", 1}}, tavrin::InjectionKind::AddFromVanilla));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().display(), "Operation AddFromVanilla is not supported by Injection Model Version == 1");
    // Fixes the point at which the refusal happens: the words table already holds "salon", but
    // neither the entity graph nor the lexicon has been reached.
    EXPECT_NE(asr_injection_test::read_file(model_ / "w.vokra").find("salon\t"), std::string::npos);
    EXPECT_EQ(asr_injection_test::read_file(model_ / "room.fst"), graph);
    EXPECT_EQ(asr_injection_test::read_file(model_ / "l.vokra").find("salon"), std::string::npos);
}

TEST_F(Model, ValueListGrammarsAreReweightedAndRestartFromVanilla) {
    write_model(ToneModelKind::DynamicV2);
    ASSERT_TRUE(inject_speech_model(resources(), request({{"Salon", 2}})));
    // The count comes first and the value is stored in lower case. Later Add operations build on
    // this file.
    EXPECT_EQ(asr_injection_test::read_file(model_ / "inj_v2" / "room_added.txt"), "2 salon\n");
    auto graph = vokra::fst::read_fst_file(model_ / "room.fst");
    ASSERT_TRUE(graph);
    // Every arc leaving a state costs log10 of the number of arcs there, so with four arcs each
    // costs about 0.602, an equal share of one quarter. The count of 2 sent with "Salon" plays no
    // part in it. States without arcs skip the inner loop, so the logarithm of zero is never
    // taken.
    for (int s = 0; s < graph->num_states(); ++s)
        for (const ArcRecord& arc : graph->arcs(s))
            EXPECT_FLOAT_EQ(arc.weight, std::log10(static_cast<float>(graph->num_arcs(s))));
    EXPECT_EQ(recognise("s a l o n"), "lights on in salon");

    ASSERT_TRUE(inject_speech_model(resources(), request({{"tuna", 1}}, tavrin::InjectionKind::AddFromVanilla)));
    // The line for "salon" is gone: starting from vanilla drops the values added earlier before
    // the new one is stored.
    EXPECT_EQ(asr_injection_test::read_file(model_ / "inj_v2" / "room_added.txt"), "1 tuna\n");
    EXPECT_EQ(recognise("t u n a"), "lights on in tuna");
    // Only the injected value is lost; the shipped "kitchen" below must still be heard.
    EXPECT_NE(recognise("s a l o n"), "lights on in salon");
    EXPECT_EQ(recognise("k i t"), "lights on in kitchen");
}

TEST_F(Model, NgramGrammarsAreRetrainedFromVanillaAndAddedValues) {
    write_model(ToneModelKind::DynamicV2);
    make_room_ngram(2, "1 kitchen\n1 bedroom\n");
    ASSERT_TRUE(inject_speech_model(resources(), request({{"salon", 1}})));
    EXPECT_EQ(recognise("s a l o n"), "lights on in salon");
    EXPECT_EQ(recognise("k i t"), "lights on in kitchen");
    ASSERT_TRUE(inject_speech_model(resources(), request({{"tuna", 3}})));
    // A plain Add appends, keeping the earlier line and its count. Compare the value-list test
    // above, where AddFromVanilla replaces the file.
    EXPECT_EQ(asr_injection_test::read_file(model_ / "inj_v2" / "room_added.txt"), "1 salon\n3 tuna\n");
    EXPECT_EQ(recognise("s a l o n"), "lights on in salon");  // earlier values stay in the training data
    EXPECT_EQ(recognise("t u n a"), "lights on in tuna");
}

TEST_F(Model, Version2RefusalsWriteNothing) {
    write_model(ToneModelKind::DynamicV2);
    make_room_ngram(0, "1 kitchen\n");
    auto order_zero = inject_speech_model(resources(), request({{"salon", 1}}));
    ASSERT_FALSE(order_zero);
    EXPECT_EQ(order_zero.error().display(), "Entity room has an n-gram order of 0 in config_inj_v2");

    // A valid order is put back so that the next refusal can only come from the count.
    make_room_ngram(2, "1 kitchen\n");
    // 2147483648 is one above the largest signed 32-bit integer, but still fits the unsigned
    // literal.
    auto too_many = inject_speech_model(resources(), request({{"salon", 2147483648u}}));
    ASSERT_FALSE(too_many);
    EXPECT_EQ(too_many.error().display(), "Count 2147483648 of value salon of entity room is above 2147483647");
    // Covers both refusals so far: neither may have touched the words table or the added values.
    EXPECT_EQ(asr_injection_test::read_file(model_ / "w.vokra").find("salon"), std::string::npos);
    EXPECT_EQ(asr_injection_test::read_file(model_ / "inj_v2" / "room_added.txt"), "");

    // Loading the resources must still succeed without this file, since resources() would throw;
    // the error expected below is returned by the injection itself.
    fs::remove(model_ / "u.vokra");
    auto no_lexicon = inject_speech_model(resources(), request({{"salon", 1}}));
    ASSERT_FALSE(no_lexicon);
    EXPECT_EQ(no_lexicon.error().display(), "File not found: \"" + (model_ / "u.vokra").native() + "\"");
    EXPECT_EQ(asr_injection_test::read_file(model_ / "inj_v2" / "room_added.txt"), "");
}

// The files an injection rewrites are written beside their targets and
// renamed into place: a write cut short by the file-size limit leaves every
// file as it was and no stray file behind.
TEST_F(Model, FailedWritesLeaveFilesWhole) {
    write_model(ToneModelKind::DynamicV2);
    // Each line is 10 bytes, so the loop stops at 4000. The file has to be the largest of the
    // model for the second limit below to stop this file alone.
    std::string added;
    while (added.size() < 4000) added += "1 kitchen\n";
    write(model_ / "inj_v2" / "room_added.txt", added);
    // Maps each regular file to its bytes. Stray temporary files appear as additional keys, so the
    // comparison catches them too.
    const auto files = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(model_))
            if (e.is_regular_file()) out[e.path().native()] = asr_injection_test::read_file(e.path());
        return out;
    };
    // The names of the files whose bytes differ.
    const auto differing = [](const auto& a, const auto& b) {
        // Files changed or absent in b come first, in path order, then those found only in b. The
        // expected list at the end relies on this order, with u.vokra before w.vokra.
        std::vector<std::string> out;
        for (const auto& [path, bytes] : a)
            if (!b.contains(path) || b.at(path) != bytes) out.push_back(path);
        for (const auto& [path, bytes] : b)
            if (!a.contains(path)) out.push_back(path);
        return out;
    };
    const auto before = files();
    std::size_t largest = 0;
    for (const auto& [path, bytes] : before)
        if (path != (model_ / "inj_v2" / "room_added.txt").native()) largest = std::max(largest, bytes.size());
    // Leaves 64 bytes for the other files to grow when the new word is added, so that they stay
    // under the limit meant for the added file.
    ASSERT_LT(largest + 64, added.size());

    // By default this signal ends the process when a write passes the limit. Once ignored, the
    // write fails with an error that the injection can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Lowers only the soft limit and keeps the hard one, so the process may raise it again for the
    // second run and restore it at the end.
    const auto limit = [&](rlim_t bytes) {
        rlimit l = saved;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    };
    // The words table cannot grow: nothing changes.
    limit(before.at((model_ / "w.vokra").native()).size());
    // The limit equals the present size of the table, so a copy with even one more row cannot be
    // written in full.
    auto table = inject_speech_model(resources(), request({{"salon", 1}}));
    EXPECT_FALSE(table);
    EXPECT_EQ(differing(files(), before), std::vector<std::string>{});
    // The added file cannot grow: the files written before it keep their new
    // content, the added file and the grammar stay whole.
    limit(added.size() + 4);
    // The limit is now 4004 bytes. Appending the 8 bytes of "1 salon\n" would need 4008, so this
    // write fails, while the smaller lexicon and words table go through.
    auto values = inject_speech_model(resources(), request({{"salon", 1}}));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Checked only after the saved limit is back, because the limit holds for the whole process,
    // including any output of the test run.
    EXPECT_FALSE(values);
    // Files are replaced one by one and not as a group: the two listed keep the new word although
    // the injection failed.
    EXPECT_EQ(differing(files(), before),
              (std::vector<std::string>{(model_ / "u.vokra").native(), (model_ / "w.vokra").native()}));
}

TEST(TextCorpus, ReadsCountsAndWords) {
    // Three lines give two sentences, as the line "5" has a count but no words and is dropped. A
    // sign is allowed before the count, and the carriage return, the tab and the no-break space
    // (the bytes C2 A0) all separate words. The literal is split so that "a" is not read as part
    // of the hex escape.
    auto corpus = read_text_corpus("+3 new york\r\n5\n-2 \xC2\xA0" "a\tb\n");
    ASSERT_TRUE(corpus) << (corpus ? "" : corpus.error().display());
    ASSERT_EQ(corpus->sentences.size(), 2u);
    EXPECT_EQ(corpus->sentences[0].count, 3);
    EXPECT_EQ(corpus->sentences[0].words, (std::vector<std::string>{"new", "york"}));
    EXPECT_EQ(corpus->sentences[1].count, -2);
    EXPECT_EQ(corpus->sentences[1].words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(corpus->vocabulary.size(), 4u);

    // A blank line is malformed even at the end of the text. Counts must fit a signed 32-bit
    // integer, so the two numeric rows lie one step outside either end, and only a single sign is
    // accepted.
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
    // A short list is filled up with its last threshold and an empty one with zeros, up to the
    // order. A list longer than the order is returned uncut.
    EXPECT_EQ(pruning_thresholds_for({2}, 3), (T{2, 2, 2}));
    EXPECT_EQ(pruning_thresholds_for({}, 2), (T{0, 0}));
    EXPECT_EQ(pruning_thresholds_for({1, 2, 3, 4}, 2), (T{1, 2, 3, 4}));
}

TEST_F(Model, PronunciationGraphUpdate) {
    write_model(ToneModelKind::DynamicV1);
    // The position in the array matters: the lexicon that receives the pronunciations is at index
    // 1, which is the entry replaced below.
    const std::array<fs::path, 4> paths{model_ / "a.vokra", model_ / "l.vokra", model_ / "w.vokra", model_ / "inj.vokra"};
    const std::string lexicon = asr_injection_test::read_file(model_ / "l.vokra");
    vokra::common::log::Capture log;
    // With no pronunciations to add, the call succeeds, logs the fact and leaves the lexicon as it
    // was.
    ASSERT_TRUE(update_pronunciation_graph(paths, true, {}, model_ / "u.vokra"));
    EXPECT_TRUE(log.contains("extra_lexicon is empty"));
    EXPECT_EQ(asr_injection_test::read_file(model_ / "l.vokra"), lexicon);

    auto bad_paths = paths;
    // The explicit length of 8 keeps the bytes after the NUL; without it the string would end at
    // "l". The error gives the position counted from zero, hence 1.
    bad_paths[1] = fs::path(std::string("l\0.vokra", 8));
    auto nul = update_pronunciation_graph(bad_paths, true, {{"salon", "s a l o n"}}, std::nullopt);
    ASSERT_FALSE(nul);
    EXPECT_EQ(nul.error().kind(), InjectionError::Kind::Unrecoverable);
    EXPECT_EQ(nul.error().display(),
              "An unrecoverable error occurred -> caused by: nul byte found in provided data at position: 1");
    EXPECT_EQ(asr_injection_test::read_file(model_ / "l.vokra"), lexicon);

    // Two pronunciations of one word are both kept, as neighbouring rows in the order given.
    // Without the last path they go into l.vokra itself.
    ASSERT_TRUE(update_pronunciation_graph(paths, true, {{"salon", "s a l o n"}, {"salon", "s a l o"}}, std::nullopt));
    EXPECT_NE(asr_injection_test::read_file(model_ / "l.vokra").find("salon\ts a l o n\nsalon\ts a l o\n"), std::string::npos);
}

}  // namespace
}  // namespace vokra::asr_injection
