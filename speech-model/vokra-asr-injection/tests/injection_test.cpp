// Injection of whole requests into tone models made at test time, checked by
// decoding tone audio through the decoding library after a reload.

#include <gtest/gtest.h>


#include "vokra/asr_injection/inject.hpp"
#include "vokra/asr_injection/speech_model.hpp"
#include "vokra/asr_injection/testing.hpp"
#include "vokra/common/utf8.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/testing/g2p_models.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"

namespace vokra::asr_injection {
namespace {

namespace fs = std::filesystem;
using vokra::testing::ScratchDir;
using vokra::testing::ToneModelKind;
using vokra::testing::ToneModelRecipe;

using asr_injection_test::Snapshot;
using asr_injection_test::snapshot;

// Builds a request holding one operation on one entity, with the kind defaulting to Add. Tests
// that need a lexicon or a crossed language set those fields on the returned message before
// injecting it.
tavrin::InjectionRequestMessage request(std::string entity, std::vector<tavrin::EntityValue> values,
                                        tavrin::InjectionKind kind = tavrin::InjectionKind::Add) {
    tavrin::InjectionRequestMessage r;
    tavrin::InjectionOperation op;
    op.kind = kind;
    op.values.emplace(std::move(entity), std::move(values));
    r.operations.push_back(std::move(op));
    return r;
}

// Runs each test body once for each model version given to the suite below. Injections rewrite the
// files under model_, so a test observes an injection through those files and through what is
// decoded from them. A test that needs the shipped state again has to call write_model first.
class Injection : public ::testing::TestWithParam<ToneModelKind> {
protected:
    void SetUp() override { write_model(vokra::testing::tone_model_recipe(GetParam())); }

    // Takes the recipe by value because some tests pass recipe_ itself: the copy is made before
    // the member is assigned from it.
    void write_model(ToneModelRecipe recipe) {
        recipe_ = std::move(recipe);
        // Clears what an earlier injection left, so that a second call within one test really
        // starts from the shipped model. On the first call there may be nothing to remove, which
        // remove_all accepts.
        fs::remove_all(model_);
        vokra::testing::write_tone_model(model_, recipe_);
        asr_injection_test::write_letter_g2p(g2p_, recipe_);
    }

    // Loads from disk anew on each call, so an injection sees the files the previous one wrote. A
    // failed load throws and thus fails the test at once, which keeps load errors apart from the
    // injection errors the tests compare.
    AsrInjectionResources resources() {
        auto r = load_asr_injection_resources(model_, g2p_);
        if (!r) throw std::runtime_error(r.error().display());
        return std::move(*r);
    }

    // The phones fill only the room slot of the sentence, separated by spaces; the result is the
    // whole sentence, such as "lights on in kitchen" for "k i t".
    std::string recognise(std::string_view room_phones) { return asr_injection_test::recognise_room(model_, recipe_, room_phones); }

    // Must stay declared before model_ and g2p_: members are initialised in declaration order and
    // both paths are built from it.
    ScratchDir scratch_;
    fs::path model_ = scratch_ / "model";
    fs::path g2p_ = scratch_ / "g2p";
    ToneModelRecipe recipe_;
};

TEST_P(Injection, GeneratedPronunciationsMakeANewWordHeard) {
    const std::string salon = "s a l o n";
    EXPECT_EQ(recognise("k i t"), "lights on in kitchen");
    // Shows that the word is not heard beforehand, so that hearing it later can only come from the
    // injection.
    EXPECT_NE(recognise(salon), "lights on in salon");

    // The value has outer spaces and a capital, yet the decoded word is "salon": without a
    // lexicon, values are trimmed and lower-cased on their way into the model.
    ASSERT_TRUE(inject_speech_model(resources(), request("room", {{"  Salon ", 1}})));
    EXPECT_EQ(recognise(salon), "lights on in salon");
    EXPECT_EQ(recognise("k i t"), "lights on in kitchen");  // shipped values stay
    EXPECT_NE(asr_injection_test::read_file(model_ / "w.vokra").find("salon\t"), std::string::npos);

    // The same request again finds every word known and changes nothing the library reads.
    const std::string words = asr_injection_test::read_file(model_ / "w.vokra");
    // Has to exist before the injection runs, since the count of new words is checked in the log
    // it captures.
    vokra::common::log::Capture log;
    ASSERT_TRUE(inject_speech_model(resources(), request("room", {{"salon", 1}})));
    EXPECT_TRUE(log.contains("Number of new words: 0"));
    EXPECT_EQ(asr_injection_test::read_file(model_ / "w.vokra"), words);
    EXPECT_EQ(recognise(salon), "lights on in salon");
}

TEST_P(Injection, LexiconPronunciationsAreUsedAsGiven) {
    auto r = request("room", {{"Salon", 1}});
    // With a lexicon the value keeps its case, so the decoder answers "Salon" and not "salon". The
    // entry for a word outside the request does no harm.
    r.lexicon = {{"Salon", {"s a l o n"}}, {"unused", {"a"}}};
    ASSERT_TRUE(inject_speech_model(resources(), r));
    EXPECT_EQ(recognise("s a l o n"), "lights on in Salon");

    // Every word needs an entry, compared exactly; the table is extended first.
    auto missing = request("room", {{"salon attic", 1}});
    // The capital in "Salon" keeps that entry from matching the word "salon", while "attic" does
    // match. The error therefore names "salon", although the lexicon seems to hold both words.
    missing.lexicon = {{"Salon", {"s a l o n"}}, {"attic", {"a t i k"}}};
    const fs::path graph = GetParam() == ToneModelKind::DynamicV1 ? model_ / "room.fst" : model_ / "room.fst";
    const std::string before = asr_injection_test::read_file(graph);
    auto failed = inject_speech_model(resources(), missing);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().display(), "Word salon is not in the provided lexicon");
    // The failed request has still added its words to the table, whereas the graph of the entity
    // keeps its bytes. A failure at the lexicon lookup is thus not free of traces, unlike the
    // refusals of the next test.
    EXPECT_NE(asr_injection_test::read_file(model_ / "w.vokra").find("attic\t"), std::string::npos);
    EXPECT_EQ(asr_injection_test::read_file(graph), before);
}

TEST_P(Injection, RefusalsChangeNothingOnDisk) {
    // Words and values just within the bounds are taken.
    std::string longest_value;
    // 249 times the four characters of "sal " make 996, and the closing "salo" brings the value to
    // exactly 1000. One more letter, as in the last case below, is refused.
    for (int i = 0; i < 249; ++i) longest_value += "sal ";
    longest_value += "salo";
    ASSERT_TRUE(inject_speech_model(resources(), request("room", {{std::string(100, 's'), 1}, {longest_value, 1}})));
    // The accepted request changed the model, so it is written afresh before the snapshot that all
    // cases are compared with.
    write_model(recipe_);

    // Taken once over the whole scratch directory, models for pronunciation included, and never
    // renewed; a trace left by one case would also fail the cases after it.
    const Snapshot before = snapshot(scratch_.path());
    struct Case {
        tavrin::InjectionRequestMessage request;
        std::string message;
    };
    // Messages are compared in full, so these rows also fix which word is named: "</s> <unk>"
    // holds two reserved symbols and the first is reported, and "<S>" is reported in lower case.
    // The literal with the three escaped bytes is split before "age" because the letter "a" would
    // otherwise be read as a further hex digit.
    const std::vector<Case> cases = {
        {request("garage", {{"salon", 1}}),
         "Entity garage doesn't exist. The entities available in the assistant are: [\"room\"]"},
        // Names of entities are shown escaped, and cut short when long.
        {request("gar\xE2\x80\xAE" "age", {{"salon", 1}}),
         "Entity gar\\u202eage doesn't exist. The entities available in the assistant are: [\"room\"]"},
        {request(std::string(5000, 'g'), {{"salon", 1}}),
         "Entity " + std::string(40, 'g') + "... doesn't exist. The entities available in the assistant are: [\"room\"]"},
        {request("room", {{"big <eps>", 1}}), "Word <eps> of entity room is a reserved symbol of the speech model"},
        {request("room", {{"#0", 1}}), "Word #0 of entity room is a reserved symbol of the speech model"},
        {request("room", {{"#start_room", 1}}),
         "Word #start_room of entity room is a reserved symbol of the speech model"},
        {request("room", {{"<S>", 1}}), "Word <s> of entity room is a reserved symbol of the speech model"},
        {request("room", {{"</s> <unk>", 1}}), "Word </s> of entity room is a reserved symbol of the speech model"},
        {request("room", {{"sa\x01lon", 1}}), "Word sa\\u0001lon of entity room holds a control character or is not UTF-8"},
        {request("room", {{"new\nyork", 1}}), "Value new\\nyork of entity room holds a line break"},
        {request("room", {{"big " + std::string(101, 's'), 1}}),
         "Word " + std::string(40, 's') + "... of entity room is longer than 100 characters"},
        {request("room", {{longest_value + "n", 1}}),
         "Value " + [] {
             // Ten times "sal " is 40 characters, the length at which a shown value is cut, so the
             // dots follow a space.
             std::string v;
             for (int i = 0; i < 10; ++i) v += "sal ";
             return v;
         }() + "... of entity room is longer than 1000 characters"},
    };
    for (const Case& c : cases) {
        // The refusal must come before any lexicon lookup. The lexicon holds only "salon", so for
        // "big <eps>" a later check would complain of the missing "big" instead of the reserved
        // symbol.
        for (bool with_lexicon : {false, true}) {
            auto r = c.request;
            if (with_lexicon) r.lexicon = {{"salon", {"s a l o n"}}};
            auto failed = inject_speech_model(resources(), r);
            ASSERT_FALSE(failed) << c.message;
            EXPECT_EQ(failed.error().display(), c.message);
            EXPECT_EQ(snapshot(scratch_.path()), before) << c.message;
        }
    }
}

// Every value either becomes a word the model hears or is refused with an
// error naming it; a model that took a word it cannot use would make the
// recogniser fail to load it. Each case starts from the shipped model.
TEST_P(Injection, EveryNewWordIsUsableOrRefused) {
    // An empty phones field selects the refusal branch of the loop, and refusal is read only
    // there.
    struct Case {
        std::string value;
        // Unset and empty differ: unset sends no lexicon at all, while an empty list sends an
        // entry for the word that has no pronunciations, which is an error of its own.
        std::optional<std::vector<std::string>> lexicon;  // the value's pronunciations; unset: generated
        std::string phones;   // heard as the value when usable; empty: refused
        std::string refusal;  // what the error must hold when refused
    };
    const std::string unknown_phone = "is empty or uses a phone the speech model does not have";
    const std::string no_pronunciation = "no pronunciation can be made for the word";
    const std::string reserved = "is a reserved symbol of the speech model";
    const std::vector<Case> cases = {
        {"SALÓN", std::nullopt, "s a l o n", ""},             // folded to known letters
        {"salo\xCC\x81n", std::nullopt, "s a l o n", ""},     // a combining accent
        {"café", std::nullopt, "", R"(does not know "c", "f")"},
        {"3.5", std::nullopt, "", no_pronunciation},
        {"-", std::nullopt, "", no_pronunciation},
        {".", std::nullopt, "", no_pronunciation},
        {"\xF0\x9F\x8F\xA0", std::nullopt, "", no_pronunciation},  // an emoji
        {"日本", std::nullopt, "", no_pronunciation},
        {"مطبخ", std::nullopt, "", no_pronunciation},
        {"\xE2\x80\x8B", std::nullopt, "", no_pronunciation},      // a zero-width space
        {"\xEF\xBB\xBFsalon", std::nullopt, "", no_pronunciation},  // a byte-order mark
        {"<sil>", std::nullopt, "", reserved},
        {"__root__", std::nullopt, "", reserved},
        {"__room__", std::nullopt, "", reserved},
        {"salon", std::vector<std::string>{"s a l o n"}, "s a l o n", ""},
        {"salon", std::vector<std::string>{"s a l o x"}, "", unknown_phone},
        {"salon", std::vector<std::string>{"S A L O N"}, "", unknown_phone},
        {"salon", std::vector<std::string>{""}, "", unknown_phone},
        {"salon", std::vector<std::string>{"   "}, "", unknown_phone},
        {"salon", std::vector<std::string>{"SIL"}, "", unknown_phone},
        {"salon", std::vector<std::string>{"<eps>"}, "", unknown_phone},
        {"salon", std::vector<std::string>{"s a # l o n"}, "", unknown_phone},
        {"salon", std::vector<std::string>{}, "", "Word salon has no pronunciation in the provided lexicon"},
        {"salon", std::vector<std::string>{[] {
             std::string phones;
             // 201 phones, one more than the 200 the expected error allows.
             for (int i = 0; i < 201; ++i) phones += "s ";
             return phones;
         }()},
         "", "in the provided lexicon has more than 200 phones"},
    };
    const ToneModelRecipe shipped = recipe_;
    for (const Case& c : cases) {
        // Quoted for display, since several values are invisible or unreadable when printed raw.
        const std::string label = vokra::common::debug_quoted(c.value) + (c.lexicon ? " with a lexicon" : "");
        // "salon" recurs with good and bad pronunciations. Were it still known from an earlier
        // case, it would no longer count as a new word and the case would test nothing.
        write_model(shipped);
        auto r = request("room", {{c.value, 1}});
        if (c.lexicon) r.lexicon = {{c.value, *c.lexicon}};
        auto injected = inject_speech_model(resources(), r);
        if (c.phones.empty()) {
            ASSERT_FALSE(injected) << label;
            const std::string message = injected.error().display();
            EXPECT_NE(message.find(c.refusal), std::string::npos) << label << ": " << message;
            // Errors name the value in one of two ways, quoted or bare between spaces, as in "Word
            // salon has no pronunciation"; either will do.
            EXPECT_TRUE(message.find(vokra::common::debug_quoted(c.value)) != std::string::npos ||
                        message.find(" " + c.value + " ") != std::string::npos)
                << label << " is not named in: " << message;
            continue;
        }
        ASSERT_TRUE(injected) << label << ": " << injected.error().display();
        // Generated words are heard in lower case but keep their accents: "SALÓN" is pronounced
        // like "salon" and decoded as "salón". Words from a lexicon are heard exactly as given.
        const std::string word = c.lexicon ? c.value : vokra::common::unicode_lower(c.value);
        EXPECT_EQ(recognise(c.phones), "lights on in " + word) << label;
        // Hearing a shipped value as well proves that the model still loads and that the new word
        // did not displace the old ones.
        EXPECT_EQ(recognise("k i t"), "lights on in kitchen") << label;
    }
}

TEST_P(Injection, GraphemeToPhonemeModelsAreLoadedForEveryOperation) {
    // The words are known already, yet the models are loaded and their failures end the operation.
    auto same = request("room", {{"kitchen", 1}});
    // The language is already "en", so crossing it with itself makes the loading of the models
    // fail.
    same.cross_language = "en";
    auto crossed = inject_speech_model(resources(), same);
    ASSERT_FALSE(crossed);
    EXPECT_EQ(crossed.error().display(),
              "can't instantiate g2p language en crossed with en -> caused by: language and crossed language can't be "
              "the same");

    fs::remove_all(g2p_ / "en");
    fs::create_directories(g2p_);
    auto missing = inject_speech_model(resources(), request("room", {{"kitchen", 1}}));
    ASSERT_FALSE(missing);
    // Only the start is compared, because the cause after it depends on how the loading fails.
    EXPECT_TRUE(missing.error().display().starts_with("can't instantiate g2p with language en -> caused by: "))
        << missing.error().display();

    // A lexicon takes the place of the models.
    auto with_lexicon = request("room", {{"salon", 1}});
    // The "en" models are still gone here, so success shows that they are not touched when a
    // lexicon is given.
    with_lexicon.lexicon = {{"salon", {"s a l o n"}}};
    ASSERT_TRUE(inject_speech_model(resources(), with_lexicon));
    EXPECT_EQ(recognise("s a l o n"), "lights on in salon");
}

// The decoding library writes the new lexicon beside the old one; a write
// that fails is reported as such, not later as unusable pronunciations.
TEST_P(Injection, ALexiconTheLibraryCannotWriteIsAnError) {
    const AsrInjectionResources r = resources();
    // The file that receives new pronunciations differs by version: u_path for version 2, l_path
    // for version 1.
    const fs::path lexicon = GetParam() == ToneModelKind::DynamicV2 ? r.u_path : r.l_path;
    // A directory of that name cannot be opened as a file, which makes the write fail whatever
    // rights the test runs with.
    fs::create_directories(lexicon.string() + ".tmp");  // in the way of the library's file
    auto with_lexicon = request("room", {{"salon", 1}});
    with_lexicon.lexicon = {{"salon", {"s a l o n"}}};
    auto failed = inject_speech_model(resources(), with_lexicon);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().display().find("the decoding library could not write the pronunciations into " +
                                            vokra::common::debug_quoted(lexicon.string())),
              std::string::npos)
        << failed.error().display();
}

// The suffix becomes part of each test's name, so a failure shows which version it concerns. gtest
// requires these names to be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(Versions, Injection, ::testing::Values(ToneModelKind::DynamicV1, ToneModelKind::DynamicV2),
                         [](const auto& info) { return info.param == ToneModelKind::DynamicV1 ? "V1" : "V2"; });

}  // namespace
}  // namespace vokra::asr_injection
