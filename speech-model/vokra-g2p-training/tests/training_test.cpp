/*
 * Checks alignment, training, evaluation and dictionary reading on data small enough to follow by
 * hand. Entries come from word and pronunciation pairs in memory or from a scratch file, and
 * results are compared with exact chunks, phones and counts. The training test goes the whole way:
 * it writes a set to disk, loads it through the injection library and scores it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "vokra/asr_injection/g2p.hpp"
#include "vokra/g2p_training/training.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace {

namespace g2p = vokra::g2p_training;
using vokra::testing::ScratchDir;

// Words are not lowered here as read_dictionary does, so they must be given in lower case to
// match.
std::vector<g2p::Entry> entries(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<g2p::Entry> out;
    for (const auto& [word, pron] : pairs) {
        g2p::Entry e{word, g2p::letters_of(word), {}};
        std::istringstream in(pron);
        for (std::string p; in >> p;) e.phones.push_back(p);
        out.push_back(std::move(e));
    }
    return out;
}

// The list repeats sh, ch and th as letter pairs with one phone, and x as one letter with two.
// "chop" is absent although "chap", "shop" and "top" are present, so it can serve as a new word.
const std::vector<std::pair<std::string, std::string>> kSmall = {
    {"cat", "K AE T"},   {"bat", "B AE T"},   {"hat", "HH AE T"}, {"cab", "K AE B"},  {"tab", "T AE B"},
    {"bath", "B AE TH"}, {"math", "M AE TH"}, {"that", "DH AE T"}, {"chat", "CH AE T"}, {"chap", "CH AE P"},
    {"tax", "T AE K S"}, {"box", "B AA K S"}, {"fox", "F AA K S"}, {"top", "T AA P"},  {"hop", "HH AA P"},
    {"shop", "SH AA P"}, {"ship", "SH IH P"}, {"hip", "HH IH P"},  {"tip", "T IH P"},  {"chip", "CH IH P"},
};

TEST(G2pTraining, AlignsLetterPairsAndSilentLettersWithTheirPhones) {
    const auto list = entries(kSmall);
    const auto aligned = g2p::align(list, 5);
    ASSERT_EQ(aligned.size(), list.size());
    // Relies on aligned[i] belonging to list[i]. A silent letter would show with nothing after its
    // colon.
    auto spelled = [&](const std::string& word) {
        std::string out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].word != word) continue;
            for (const auto& c : aligned[i]) {
                std::string l, p;
                for (const auto& x : c.letters) l += x;
                for (const auto& x : c.phones) p += (p.empty() ? "" : " ") + x;
                out += (out.empty() ? "" : ",") + l + ":" + p;
            }
        }
        return out;
    };
    EXPECT_EQ(spelled("ship"), "sh:SH,i:IH,p:P");
    EXPECT_EQ(spelled("bath"), "b:B,a:AE,th:TH");
    EXPECT_EQ(spelled("box"), "b:B,o:AA,x:K S");
    // More phones than twice the letters cannot be aligned.
    EXPECT_TRUE(g2p::align(entries({{"a", "EY EY EY"}}), 2)[0].empty());
}

TEST(G2pTraining, TrainedSetPronouncesItsWordsAndNewOnes) {
    ScratchDir scratch;
    // The set goes into "en" below the scratch directory because load takes the parent directory
    // and the language separately.
    ASSERT_TRUE(g2p::train_model_set(entries(kSmall), scratch / "en", g2p::Options{3, 5}));
    auto model = vokra::asr_injection::G2pModel::load(scratch.path(), "en", std::nullopt);
    ASSERT_TRUE(model) << model.error().display();
    for (const auto& [word, pron] : std::vector<std::pair<std::string, std::string>>{
             {"chat", "CH AE T"}, {"fox", "F AA K S"}, {"Chop", "CH AA P"}}) {
        auto prons = model->phonetize(word, 1, true, "");
        ASSERT_TRUE(prons) << word;
        ASSERT_FALSE(prons->empty()) << word;
        EXPECT_EQ(prons->front(), pron) << word;
    }
    // A word is right when one of its pronunciations is met; its phone
    // errors are counted against the closest one.
    auto ev = g2p::evaluate(scratch.path(), "en",
                            entries({{"chop", "CH AO P"}, {"chop", "CH AA P"}, {"fox", "F OW K S"}}));
    ASSERT_TRUE(ev);
    // Three references make two words. "chop" meets its second pronunciation and adds 3 phones
    // without an error; "fox", said as F AA K S, misses one of 4 phones.
    EXPECT_EQ(ev->words, 2u);
    EXPECT_EQ(ev->wrong_words, 1u);
    EXPECT_EQ(ev->phones, 7u);
    EXPECT_EQ(ev->phone_errors, 1u);
}

TEST(G2pTraining, DictionaryVariantsAndHeldOutWords) {
    ScratchDir scratch;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read.
    std::ofstream(scratch / "dict") << "Read R IY D\nread(2) R EH D # past\nred R EH D\nrode R OW D\n\nbad B AE D\n";
    auto list = g2p::read_dictionary(scratch / "dict");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 5u);
    EXPECT_EQ((*list)[0].word, "read");
    EXPECT_EQ((*list)[1].word, "read");
    EXPECT_EQ((*list)[1].phones, (std::vector<std::string>{"R", "EH", "D"}));
    std::vector<g2p::Entry> training, held;
    g2p::hold_out(std::move(*list), 2, &training, &held);
    // Words by first appearance: read, red, rode, bad; every second is held out
    // with all its pronunciations.
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].word, "red");
    EXPECT_EQ(held[1].word, "bad");
    // Both entries of "read" (rank 0) and the one of "rode" (rank 2) stay: 3 entries from 2 words.
    EXPECT_EQ(training.size(), 3u);
}

}  // namespace
