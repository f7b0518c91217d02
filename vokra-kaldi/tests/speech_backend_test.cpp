// The recogniser back end through the library's C interface, on English
// speech made with espeak-ng at test time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/speech_models.hpp"
#include "vokra_kaldi.h"

namespace {

namespace fs = std::filesystem;
using vokra::testing::ScratchDir;
using vokra::testing::ToneModelKind;
using vokra::testing::ToneModelRecipe;

constexpr double kRate = 16000;

// Library messages of error severity, kept for the failure tests.
std::mutex g_log_mutex;
std::vector<std::string> g_errors;
void keep_errors(const vokra_kaldi_log_record* record, const char* message) {
    if (record->severity > -2) return;
    std::lock_guard<std::mutex> lock(g_log_mutex);
    g_errors.emplace_back(message);
}
std::string errors_text() {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    std::string out;
    for (const auto& e : g_errors) out += e + "\n";
    return out;
}
void clear_errors() {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    g_errors.clear();
}

struct Model {
    vokra_kaldi_model* handle = nullptr;
    explicit Model(vokra_kaldi_model* h) : handle(h) {}
    ~Model() { nnet3model_destroy(handle); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
};

vokra_kaldi_model* load(const fs::path& dir, ToneModelKind kind, const ToneModelRecipe& recipe) {
    auto p = [&](const char* f) { return (dir / f).string(); };
    if (kind == ToneModelKind::Static)
        return nnet3model_create_static(nullptr, p("w.vokra").c_str(), p("a.vokra").c_str(), p("b.vokra").c_str());
    const auto words = vokra::testing::tone_model_words(recipe);
    auto key = [&](const std::string& w) {
        return static_cast<uint32_t>(std::find(words.begin(), words.end(), w) - words.begin());
    };
    const std::string room = p("room.fst");
    std::vector<vokra_kaldi_entity> entities{{"__root__", key("__root__")}, {room.c_str(), key("__room__")}};
    if (kind == ToneModelKind::DynamicV1)
        return nnet3model_create_dynamic_v1(nullptr, p("w.vokra").c_str(), p("a.vokra").c_str(), p("l.vokra").c_str(),
                                            p("r.vokra").c_str(), entities.data(), 2, 0);
    return nnet3model_create_dynamic_v2(nullptr, p("w.vokra").c_str(), p("a.vokra").c_str(), p("l.vokra").c_str(),
                                        p("r.vokra").c_str(), p("u.vokra").c_str(), entities.data(), 2, 0);
}

struct Token {
    std::string word;
    float confidence, start, end;
};
struct Result {
    std::string text;
    std::vector<Token> tokens;
};

Result read_results(vokra_kaldi_result_array* array) {
    Result r;
    if (array != nullptr && array->count > 0) {
        r.text = array->items[0]->text;
        if (const auto* words = array->items[0]->words)
            for (uint32_t i = 0; i < words->count; ++i)
                r.tokens.push_back({words->items[i]->word, words->items[i]->confidence, words->items[i]->start,
                                    words->items[i]->end});
    }
    carray_destroy(array);
    return r;
}

struct Rule {
    bool nonsilence;
    float trailing, relative_cost, length;
};
const std::vector<Rule> kDefaultRules = {{false, 4.0f, INFINITY, 0.0f},
                                         {true, 0.5f, 2.0f, 0.0f},
                                         {true, 1.0f, 8.0f, 0.0f},
                                         {true, 2.0f, INFINITY, 0.0f},
                                         {false, 0.0f, INFINITY, 10.0f}};

struct Session {
    Result final;
    std::vector<std::string> partials;  // texts read while feeding, in order
    int rule = 0;
    double fired_at = -1;  // seconds of audio fed when the rule fired
};

// Feeds the audio in frames of `block` samples (256 as the recognition
// service does), reading a partial result every `partial_every` samples
// (250 ms).
Session run(const vokra_kaldi_model* model, const std::vector<int16_t>& audio, bool endpointing,
            const std::vector<Rule>& rules = kDefaultRules, double rate = kRate, bool use_final_probs = true,
            std::size_t block = 256, std::size_t partial_every = 4000) {
    Session s;
    vokra_kaldi_decoder* d = nnet3online_create(7000, 200, model, 13.0f, 6.0f, 1.0f);
    EXPECT_NE(d, nullptr);
    if (d == nullptr) return s;
    nnet3online_set_use_final_probs(d, use_final_probs ? 1 : 0);
    for (int i = 0; i < 5; ++i)
        nnet3online_set_endpointing_rule(d, i + 1, rules[i].nonsilence ? 1 : 0, rules[i].trailing,
                                         rules[i].relative_cost, rules[i].length);
    nnet3online_start_decoding(d);
    std::vector<float> chunk;
    std::size_t next_partial = partial_every;
    for (std::size_t at = 0; at < audio.size(); at += block) {
        const std::size_t n = std::min<std::size_t>(block, audio.size() - at);
        chunk.assign(audio.begin() + static_cast<long>(at), audio.begin() + static_cast<long>(at + n));
        s.rule = nnet3online_decode(d, static_cast<uint32_t>(n), chunk.data(), endpointing ? 1 : 0,
                                    static_cast<float>(rate));
        if (s.rule != 0) {
            s.fired_at = double(at + n) / kRate;
            break;
        }
        if (at + n >= next_partial) {
            next_partial += partial_every;
            s.partials.push_back(read_results(nnet3online_get_decoding_results(d, 1, 1)).text);
        }
    }
    nnet3online_finalize_decoding(d);
    s.final = read_results(nnet3online_get_decoding_results(d, 1, 1));
    nnet3online_destroy(d);
    return s;
}

std::vector<int16_t> silence(double seconds) { return std::vector<int16_t>(static_cast<std::size_t>(seconds * kRate)); }
std::vector<int16_t>& operator+=(std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Word-level edit distance between what was said and what was heard.
std::size_t word_errors(const std::string& said, const std::string& heard, std::size_t* words_said) {
    auto split = [](const std::string& t) {
        std::istringstream in(t);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    };
    const auto a = split(said), b = split(heard);
    *words_said = a.size();
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

class SpeechBackend : public ::testing::Test {
protected:
    void SetUp() override {
        set_kaldi_log_handler(&keep_errors);
        clear_errors();
    }
    void TearDown() override { set_kaldi_log_handler(nullptr); }

    // A model of the home grammar in the scratch directory.
    vokra_kaldi_model* home_model(ToneModelKind kind, ToneModelRecipe* out = nullptr,
                                  const std::string& name = "model") {
        ToneModelRecipe recipe = vokra::testing::home_command_recipe(kind);
        if (out != nullptr) recipe = *out;
        vokra::testing::write_tone_model(scratch / name, recipe);
        return load(scratch / name, kind, recipe);
    }

    ScratchDir scratch;
};

TEST_F(SpeechBackend, HearsEveryCommandOfTheGrammarWithTimedTokens) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    std::size_t errors = 0, words = 0;
    for (const std::string& command : vokra::testing::home_commands()) {
        auto audio = silence(0.3);
        audio += vokra::testing::speak(command);
        audio += silence(0.5);
        const Session s = run(model.handle, audio, false);
        std::size_t said = 0;
        errors += word_errors(command, s.final.text, &said);
        words += said;
        EXPECT_EQ(s.final.text, command);
        // The tokens spell the text and lie, in order, inside the audio.
        std::string joined;
        float last_end = 0;
        for (const Token& t : s.final.tokens) {
            joined += (joined.empty() ? "" : " ") + t.word;
            EXPECT_GE(t.start, last_end - 0.001f) << command;
            EXPECT_GT(t.end, t.start) << command;
            EXPECT_GE(t.confidence, 0.0f);
            EXPECT_LE(t.confidence, 1.0f);
            last_end = t.end;
        }
        EXPECT_EQ(joined, s.final.text);
        EXPECT_LE(last_end, double(audio.size()) / kRate + 0.01);
        if (!s.final.tokens.empty()) {
            EXPECT_GE(s.final.tokens.front().start, 0.2f) << "the leading silence is no word";
        }
    }
    const double wer = double(errors) / double(words);
    std::printf("word error rate on %zu words of espeak-ng speech: %.2f%%\n", words, 100 * wer);
    EXPECT_LE(wer, 0.05);
}

// What a user of the assistant needs from the words' confidences: a command
// of the grammar heard as said is trusted, every word of it; speech the
// grammar does not hold is rejected or comes with a word below 0.5; sounds
// that are no speech, tones and sweeps among them, give no words. The
// separation is printed.
TEST_F(SpeechBackend, ConfidencesSeparateWhatWasSaidFromWhatWasNot) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    auto padded = [](std::vector<int16_t> sound) {
        auto audio = silence(0.3);
        audio += sound;
        audio += silence(0.5);
        return audio;
    };
    auto mixed = [](std::vector<int16_t> speech, const std::vector<int16_t>& noise) {
        for (std::size_t i = 0; i < speech.size(); ++i)
            speech[i] = static_cast<int16_t>(std::clamp(int(speech[i]) + int(noise[i % noise.size()]), -32768, 32767));
        return speech;
    };
    const std::vector<std::string> outside = {
        "tell me a joke",
        "call my mother on her mobile phone",
        "what time does the train leave",
        "play some music by the beatles",
        "how far is it to the moon",
        "remind me to buy milk tomorrow",
        "the weather is lovely today",
        "send a message to john",
        "order a pizza with extra cheese",
        "who won the football match last night",
        "read me the news",
        "i would like a cup of tea",
        "set an alarm for seven in the morning",
        "what is the capital of france",
        "turn the page of the book",
        "open a bank account for me",
    };
    const std::vector<std::pair<const char*, std::string>> sounds = {
        {"silence", ""},
        {"white noise", "whitenoise vol 0.05"},
        {"pink noise", "pinknoise vol 0.1"},
        {"room tone", "brownnoise vol 0.02"},
        {"hum", "sine 50 vol 0.1"},
        {"organ chord", "square 220 vol 0.1 tremolo 5 60"},
        {"plucked notes", "pluck 196 vol 0.3 tremolo 3 80"},
        {"whistle", "sine 600-1200 vol 0.2"},
        {"buzz", "sawtooth 110 vol 0.1"},
        // Tones the grammar's words fit as well as speech does (a word
        // stretched over the whole sweep).
        {"rising sweep", "sine 220-880 vol 0.2"},
        {"loud rising sweep", "sine 220-880 vol 0.5"},
        {"falling sweep", "sine 880-220 vol 0.3"},
        {"wide sweep", "sine 100-1000 vol 0.3"},
        {"square sweep", "square 440-880 vol 0.1"},
    };
    const std::vector<std::pair<std::string, int>> voices = {{"en-us", 160}, {"en-us+f3", 140}, {"en-gb", 180}};
    const auto hiss = vokra::testing::synthesize(1, "pinknoise vol 0.01");

    struct Figures {
        std::size_t cases = 0, passed = 0;
    };
    Figures in_grammar_words, outside_flagged, sounds_silent;
    std::vector<std::string> doubted;  // commands heard as said with a word below 0.5
    std::size_t errors = 0, words = 0;  // of the in-grammar commands
    for (const auto& [voice, speed] : voices) {
        for (const std::string& command : vokra::testing::home_commands()) {
            auto speech = vokra::testing::speak(command, speed, voice);
            if (voice == "en-gb") speech = mixed(speech, hiss);
            const Session s = run(model.handle, padded(speech), false);
            std::size_t said = 0;
            errors += word_errors(command, s.final.text, &said);
            words += said;
            std::string shown;
            bool doubt = false;
            for (const Token& t : s.final.tokens) {
                ++in_grammar_words.cases;
                if (t.confidence > 0.5f) ++in_grammar_words.passed;
                doubt = doubt || t.confidence < 0.5f;
                shown += " " + t.word + "(" + std::to_string(t.confidence).substr(0, 4) + ")";
            }
            if (doubt && s.final.text == command) doubted.push_back(voice + ":" + shown);
        }
        for (const std::string& sentence : outside) {
            const Session s = run(model.handle, padded(vokra::testing::speak(sentence, speed, voice)), false);
            const bool unsure = std::any_of(s.final.tokens.begin(), s.final.tokens.end(),
                                            [](const Token& t) { return t.confidence < 0.5f; });
            ++outside_flagged.cases;
            if (s.final.tokens.empty() || unsure) ++outside_flagged.passed;
            if (!s.final.tokens.empty() && !unsure) std::printf("%s: '%s' heard as '%s'\n", voice.c_str(), sentence.c_str(), s.final.text.c_str());
        }
    }
    for (const auto& [name, synth] : sounds) {
        const auto audio = synth.empty() ? silence(3) : vokra::testing::synthesize(3, synth);
        const Session s = run(model.handle, padded(audio), false);
        ++sounds_silent.cases;
        if (s.final.text.empty()) ++sounds_silent.passed;
        EXPECT_EQ(s.final.text, "") << name;
    }
    std::printf("in-grammar commands: %zu word errors in %zu words; words above 0.5: %zu of %zu\n", errors, words,
                in_grammar_words.passed, in_grammar_words.cases);
    std::printf("sentences outside the grammar rejected or with a word below 0.5: %zu of %zu\n",
                outside_flagged.passed, outside_flagged.cases);
    std::printf("sounds without speech that gave no words: %zu of %zu\n", sounds_silent.passed, sounds_silent.cases);
    // The two kinds of speech overlap a little: a few commands come out
    // unsure, a few sentences fit the grammar well enough to pass.
    EXPECT_LE(double(errors), 0.05 * double(words));
    EXPECT_GE(double(in_grammar_words.passed), 0.9 * double(in_grammar_words.cases));
    EXPECT_GE(double(outside_flagged.passed), 0.8 * double(outside_flagged.cases));
    // A command heard as said is trusted word by word, the first word too
    // (the silence before it counts against it). One short word between two
    // others may read as unsure: its margin rests on a few frames, and where
    // the 10 ms frames fall on the speech moves it (one "the" of 531 words).
    for (const std::string& d : doubted) std::printf("a command heard as said with a word below 0.5:%s\n", d.c_str());
    EXPECT_LE(doubted.size(), 1u);
}

// Each word answers for itself: a command with one word the grammar does not
// hold comes out with the words said before it sure and a word from there on
// unsure (a score shared by the whole utterance would mark all or none).
TEST_F(SpeechBackend, OneWordTheGrammarDoesNotHoldIsUnsureAmongSureOnes) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    struct Case {
        const char* said;
        std::size_t held;  // the words said before the one the grammar does not hold
    };
    const std::vector<Case> cases = {
        {"turn on the lights in the nursery", 6},
        {"close the curtains in the attic", 5},
        {"please open the wardrobe", 3},
        {"turn on the lights in the cellar", 6},
        {"turn off the television", 3},
    };
    const std::vector<std::pair<std::string, int>> voices = {{"en-us", 160}, {"en-us+f3", 140}, {"en-gb", 180}};
    std::size_t marked = 0, utterances = 0;
    for (const auto& [voice, speed] : voices) {
        for (const Case& c : cases) {
            auto audio = silence(0.3);
            audio += vokra::testing::speak(c.said, speed, voice);
            audio += silence(0.5);
            const Session s = run(model.handle, audio, false);
            std::istringstream said(c.said);
            std::vector<std::string> words;
            for (std::string w; said >> w;) words.push_back(w);
            const auto& tokens = s.final.tokens;
            bool held_sure = tokens.size() > c.held;
            for (std::size_t i = 0; held_sure && i < c.held; ++i)
                held_sure = tokens[i].word == words[i] && tokens[i].confidence > 0.5f;
            const bool rest_unsure = std::any_of(tokens.begin() + static_cast<long>(std::min(c.held, tokens.size())),
                                                 tokens.end(), [](const Token& t) { return t.confidence < 0.5f; });
            ++utterances;
            if (held_sure && rest_unsure) ++marked;
            std::string shown;
            for (const Token& t : tokens) shown += " " + t.word + "(" + std::to_string(t.confidence).substr(0, 4) + ")";
            std::printf("%s '%s':%s\n", voice.c_str(), c.said, shown.c_str());
        }
    }
    std::printf("commands with the strange word alone unsure: %zu of %zu\n", marked, utterances);
    // Some strange words sound enough like one of the grammar's to pass.
    EXPECT_GE(2 * marked, utterances);
}

// A recogniser is lent to one session after another: what it heard before
// must not change what it hears now, nor may the recogniser a session gets.
TEST_F(SpeechBackend, TheSameAudioGivesTheSameResultWhicheverRecogniserHearsIt) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    auto padded = [](const std::vector<int16_t>& speech) {
        auto audio = silence(0.3);
        audio += speech;
        audio += silence(0.5);
        return audio;
    };
    const auto command = padded(vokra::testing::speak("turn off the fan in the bedroom", 150, "en-us+f3"));
    auto loud = vokra::testing::speak("open the window in the garage", 190, "en-gb");
    for (int16_t& s : loud) s = static_cast<int16_t>(std::clamp(4 * int(s), -32768, 32767));
    const std::vector<std::vector<int16_t>> before = {padded(loud), padded(vokra::testing::synthesize(2, "pinknoise vol 0.3")),
                                                      padded(vokra::testing::speak("tell me a joke", 120, "en-us"))};

    const Session first = run(model.handle, command, false);
    EXPECT_EQ(first.final.text, "turn off the fan in the bedroom");
    for (const auto& audio : before) run(model.handle, audio, false);
    // The same recogniser, after other audio; then another one, borrowed
    // while the first is held by an open session.
    const Session again = run(model.handle, command, false);
    vokra_kaldi_decoder* holder = nnet3online_create(7000, 200, model.handle, 13.0f, 6.0f, 1.0f);
    ASSERT_NE(holder, nullptr);
    // A decoder takes its recogniser when it first hears audio.
    nnet3online_start_decoding(holder);
    std::vector<float> some(1600, 0.0f);
    nnet3online_decode(holder, static_cast<uint32_t>(some.size()), some.data(), 0, static_cast<float>(kRate));
    const Session other = run(model.handle, command, false);
    nnet3online_destroy(holder);
    for (const Session* s : {&again, &other}) {
        EXPECT_EQ(s->final.text, first.final.text);
        ASSERT_EQ(s->final.tokens.size(), first.final.tokens.size());
        for (std::size_t i = 0; i < first.final.tokens.size(); ++i) {
            EXPECT_EQ(s->final.tokens[i].confidence, first.final.tokens[i].confidence) << first.final.tokens[i].word;
            EXPECT_EQ(s->final.tokens[i].start, first.final.tokens[i].start) << first.final.tokens[i].word;
        }
    }
}

// Decoders wait ready in every handler, and their sessions may overlap:
// each hears its own command, whichever started first and however their
// audio interleaves.
TEST_F(SpeechBackend, DecodersMadeTogetherHearOverlappingSessionsApart) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    const auto commands = vokra::testing::home_commands();
    ASSERT_GE(commands.size(), 3u);
    std::vector<std::vector<float>> audio;
    std::vector<Session> alone;
    for (std::size_t i = 0; i < 3; ++i) {
        auto a = silence(0.3);
        a += vokra::testing::speak(commands[i]);
        a += silence(0.5);
        alone.push_back(run(model.handle, a, false));
        audio.emplace_back(a.begin(), a.end());
    }
    std::vector<vokra_kaldi_decoder*> decoders;
    for (std::size_t i = 0; i < audio.size(); ++i) {
        decoders.push_back(nnet3online_create(7000, 200, model.handle, 13.0f, 6.0f, 1.0f));
        ASSERT_NE(decoders.back(), nullptr);
        nnet3online_set_use_final_probs(decoders.back(), 1);  // as run() hears
        nnet3online_start_decoding(decoders.back());
    }
    // The last made starts hearing first; then all in turn, 256 samples each.
    constexpr std::size_t kBlock = 256;
    for (std::size_t at = 0;; at += kBlock) {
        bool fed = false;
        for (std::size_t i = audio.size(); i-- > 0;) {
            if (at >= audio[i].size()) continue;
            const std::size_t n = std::min(kBlock, audio[i].size() - at);
            nnet3online_decode(decoders[i], static_cast<uint32_t>(n), audio[i].data() + at, 0, static_cast<float>(kRate));
            fed = true;
        }
        if (!fed) break;
    }
    for (std::size_t i = 0; i < audio.size(); ++i) {
        nnet3online_finalize_decoding(decoders[i]);
        const Result heard = read_results(nnet3online_get_decoding_results(decoders[i], 1, 1));
        nnet3online_destroy(decoders[i]);
        EXPECT_EQ(heard.text, commands[i]);
        EXPECT_EQ(heard.text, alone[i].final.text);
        ASSERT_EQ(heard.tokens.size(), alone[i].final.tokens.size()) << commands[i];
        for (std::size_t t = 0; t < heard.tokens.size(); ++t)
            EXPECT_EQ(heard.tokens[t].confidence, alone[i].final.tokens[t].confidence) << heard.tokens[t].word;
    }
}

// A session starts whenever its start signal comes, so where the 10 ms
// frames fall in the audio (five places for the service's 256-sample
// frames), how the audio is cut into blocks and when partial results are
// read are chance. None of them may change the words. Over digital silence
// they did: these two commands came out right at one place of the five and
// empty or with another room at the others.
TEST_F(SpeechBackend, TheWordsDoNotDependOnWhereTheSessionStartsOrHowTheAudioComes) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    for (const std::string command :
         {"what is the temperature in the kitchen", "set the heating to twenty two degrees in the bathroom"}) {
        auto audio = silence(0.3);
        audio += vokra::testing::speak(command, 180, "en-gb");
        audio += silence(1.5);
        struct Feed {
            std::size_t skipped, chunk, partial_every;
        };
        for (const Feed f : {Feed{0, 256, 4000}, Feed{32, 256, 4000}, Feed{64, 256, 4000}, Feed{96, 256, 4000},
                             Feed{128, 256, 4000}, Feed{1536, 256, 4000}, Feed{128, 1000, 800},
                             Feed{128, 73, 1600}, Feed{128, 16000, 16000}}) {
            const std::vector<int16_t> heard(audio.begin() + static_cast<long>(f.skipped), audio.end());
            const Session s = run(model.handle, heard, true, kDefaultRules, kRate, true, f.chunk, f.partial_every);
            EXPECT_EQ(s.final.text, command)
                << f.skipped << " samples skipped, blocks of " << f.chunk << ", partials every " << f.partial_every;
        }
    }
}

TEST_F(SpeechBackend, StaticAndVersionTwoModelsHearTheirGrammar) {
    for (ToneModelKind kind : {ToneModelKind::Static, ToneModelKind::DynamicV2}) {
        Model model(home_model(kind, nullptr, kind == ToneModelKind::Static ? "static" : "v2"));
        ASSERT_NE(model.handle, nullptr) << errors_text();
        for (const std::string command : {"close the curtains in the living room", "what is the temperature"}) {
            auto audio = silence(0.3);
            audio += vokra::testing::speak(command);
            audio += silence(0.5);
            EXPECT_EQ(run(model.handle, audio, false).final.text, command);
        }
    }
}

TEST_F(SpeechBackend, PartialResultsComeBeforeTheFinalOne) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    const std::string command = "please turn off the lights in the living room";
    auto audio = silence(0.3);
    audio += vokra::testing::speak(command);
    audio += silence(0.5);
    const Session s = run(model.handle, audio, false);
    EXPECT_EQ(s.final.text, command);
    // Words are heard while the audio still comes, a few at a time.
    std::size_t growing = 0;
    for (std::size_t i = 1; i < s.partials.size(); ++i)
        if (!s.partials[i].empty() && s.partials[i] != s.partials[i - 1]) ++growing;
    EXPECT_GE(growing, 3u);
    ASSERT_FALSE(s.partials.empty());
    EXPECT_EQ(s.partials[0], "") << "nothing is heard in the leading silence";
}

TEST_F(SpeechBackend, EachEndpointRuleFiresOnAudioMadeForIt) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    const auto complete = vokra::testing::speak("turn on the lights");
    const auto incomplete = vokra::testing::speak("turn on the");
    std::vector<int16_t> long_speech;
    while (double(long_speech.size()) / kRate < 12)
        long_speech += vokra::testing::speak("turn on the lights in the kitchen and turn off the radio");
    const double complete_end = 0.3 + double(vokra::testing::voice_end(complete)) / kRate;
    const double incomplete_end = 0.3 + double(vokra::testing::voice_end(incomplete)) / kRate;
    std::vector<Rule> only_length = kDefaultRules;
    for (int i = 0; i < 4; ++i) only_length[static_cast<std::size_t>(i)].trailing = 100;

    struct Case {
        const char* name;
        std::vector<int16_t> audio;
        std::vector<Rule> rules;
        int rule;
        double earliest, latest;  // seconds of audio fed when it fires
    };
    auto padded = [](const std::vector<int16_t>& speech, double after) {
        auto a = silence(0.3);
        a += speech;
        a += silence(after);
        return a;
    };
    const std::vector<Case> cases = {
        // A complete command: half a second of trailing silence ends it.
        {"complete command", padded(complete, 3), kDefaultRules, 2, complete_end + 0.4, complete_end + 0.7},
        // The grammar wants more: only the two-second rule ends it.
        {"incomplete command", padded(incomplete, 3), kDefaultRules, 4, incomplete_end + 1.9, incomplete_end + 2.2},
        // Nothing said: the four-second rule.
        {"silence only", silence(5), kDefaultRules, 1, 3.99, 4.02},
        // Speech that never pauses long: the length limit.
        {"length limit", padded(long_speech, 1), only_length, 5, 9.99, 10.02},
    };
    for (const Case& c : cases) {
        const Session s = run(model.handle, c.audio, true, c.rules);
        std::printf("%s: rule %d fired after %.3f s of audio\n", c.name, s.rule, s.fired_at);
        EXPECT_EQ(s.rule, c.rule) << c.name;
        EXPECT_GE(s.fired_at, c.earliest) << c.name;
        EXPECT_LE(s.fired_at, c.latest) << c.name;
    }
}

// A command followed by silence ends on the half-second rule whoever says
// it: voices the model was not made for, and commands whose last word is
// short or quiet, as much as the voice the other tests use. (The path that
// judged a command complete once heard it with the model's default feature
// means, and on other voices lost its last words; the best path as it
// stands may let the silence model cover the last word.)
TEST_F(SpeechBackend, ACommandEndsHalfASecondAfterItWhateverTheVoice) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    const std::vector<std::pair<std::string, int>> voices = {{"en-us+f4", 150}, {"en-us+m3", 160}, {"en-gb-x-rp", 160}};
    std::size_t cases = 0, heard = 0;
    for (const auto& [voice, speed] : voices) {
        for (const std::string& command : vokra::testing::home_commands()) {
            const auto speech = vokra::testing::speak(command, speed, voice);
            auto audio = silence(0.3);
            audio += speech;
            audio += silence(2.5);
            const double end = 0.3 + double(vokra::testing::voice_end(speech)) / kRate;
            const Session s = run(model.handle, audio, true);
            ++cases;
            // A command misheard says nothing about the endpoint.
            if (s.final.text != command) {
                std::printf("%s: '%s' heard as '%s'\n", voice.c_str(), command.c_str(), s.final.text.c_str());
                continue;
            }
            ++heard;
            EXPECT_EQ(s.rule, 2) << voice << ": " << command;
            EXPECT_GE(s.fired_at, end + 0.4) << voice << ": " << command;
            EXPECT_LE(s.fired_at, end + 0.7) << voice << ": " << command;
        }
    }
    // Enough of them heard as said for the endpoints to tell.
    EXPECT_GE(double(heard), 0.8 * double(cases));
}

// A command cut short: with final probabilities the result is a way through
// the grammar; without, the words as heard, each with its lattice posterior.
TEST_F(SpeechBackend, WithoutFinalProbabilitiesACutCommandStaysAsHeard) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    auto audio = silence(0.3);
    audio += vokra::testing::speak("turn on the");
    audio += silence(1.5);

    const Session heard = run(model.handle, audio, false, kDefaultRules, kRate, false);
    EXPECT_EQ(heard.final.text, "turn on the");
    ASSERT_EQ(heard.final.tokens.size(), 3u);
    for (const Token& t : heard.final.tokens) {
        std::printf("%s: confidence %.3f, %.2f-%.2f s\n", t.word.c_str(), t.confidence, t.start, t.end);
        EXPECT_GT(t.confidence, 0.0f) << t.word;
        EXPECT_LE(t.confidence, 1.0f) << t.word;
        EXPECT_LT(t.start, t.end) << t.word;
    }

    const Session completed = run(model.handle, audio, false, kDefaultRules, kRate, true);
    EXPECT_EQ(completed.final.text.rfind("turn on the ", 0), 0u) << completed.final.text;
}

TEST_F(SpeechBackend, MinimumBayesRiskResultsHideUnsureWords) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    auto audio = silence(0.3);
    audio += vokra::testing::speak("open the door");
    audio += silence(0.5);
    vokra_kaldi_decoder* d = nnet3online_create(7000, 200, model.handle, 13.0f, 6.0f, 1.0f);
    ASSERT_NE(d, nullptr);
    nnet3online_start_decoding(d);
    std::vector<float> samples(audio.begin(), audio.end());
    nnet3online_decode(d, static_cast<uint32_t>(samples.size()), samples.data(), 0, 16000.0f);
    nnet3online_finalize_decoding(d);
    const Result sure = read_results(nnet3online_get_decoding_results_mbr(d, 1, 0.0f, 0.5f));
    const Result unsure = read_results(nnet3online_get_decoding_results_mbr(d, 1, 1.5f, 0.25f));
    nnet3online_destroy(d);
    EXPECT_EQ(sure.text, "open the door");
    EXPECT_EQ(unsure.text, "<unk> <unk> <unk>");
    ASSERT_EQ(unsure.tokens.size(), 3u);
    EXPECT_FLOAT_EQ(unsure.tokens[0].confidence, 0.25f);
}

TEST_F(SpeechBackend, AudioOfAnotherRateNeverReachesTheRecogniser) {
    Model model(home_model(ToneModelKind::DynamicV1));
    ASSERT_NE(model.handle, nullptr) << errors_text();
    auto audio = silence(0.3);
    audio += vokra::testing::speak("turn on the lights");
    const Session s = run(model.handle, audio, false, kDefaultRules, 8000);
    EXPECT_EQ(s.final.text, "");
    EXPECT_NE(errors_text().find("refused"), std::string::npos) << errors_text();
}

TEST_F(SpeechBackend, RecogniserTroubleBecomesANullHandleWithAClearReason) {
    struct Case {
        const char* name;
        std::string acoustic;
        std::string extra_word;  // a grammar word
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no acoustic model", "backend pocketsphinx\nacoustic /nonexistent/en-us\n", "", "has no file mdef"},
        {"no dictionary", "backend pocketsphinx\ndictionary missing.dict\n", "", "cannot read the pronunciation"},
        {"word without pronunciation", "backend pocketsphinx\n", "zorblax", "no pronunciation for the word 'zorblax'"},
        {"unknown directive", "backend pocketsphinx\nbeam 3\n", "", "unknown directive beam"},
    };
    for (const Case& c : cases) {
        clear_errors();
        ToneModelRecipe recipe = vokra::testing::home_command_recipe(ToneModelKind::DynamicV1);
        recipe.acoustic_text = c.acoustic;
        if (!c.extra_word.empty()) recipe.grammar.arcs.push_back({10, 22, c.extra_word});
        vokra::testing::write_tone_model(scratch / c.name, recipe);
        Model model(load(scratch / c.name, ToneModelKind::DynamicV1, recipe));
        EXPECT_EQ(model.handle, nullptr) << c.name;
        EXPECT_NE(errors_text().find(c.reason), std::string::npos) << c.name << ": " << errors_text();
        // A decoder cannot be had from no model, and asking is harmless.
        EXPECT_EQ(nnet3online_create(7000, 200, model.handle, 13.0f, 6.0f, 1.0f), nullptr);
    }
}

TEST_F(SpeechBackend, WordsAddedToTheModelAreHeardAfterReloadOnly) {
    // "scullery" is in no dictionary: its pronunciation comes from the
    // model's lexicon once the augmentation has put it there.
    ToneModelRecipe recipe = vokra::testing::home_command_recipe(ToneModelKind::DynamicV1);
    recipe.extra_words.push_back("scullery");
    Model before(home_model(ToneModelKind::DynamicV1, &recipe));
    ASSERT_NE(before.handle, nullptr) << errors_text();

    // What an injection does: the room graph gets the word, the lexicon its
    // pronunciation.
    ToneModelRecipe injected = recipe;
    injected.entities["room"].arcs.push_back({0, 1, "scullery"});
    const auto words = vokra::testing::tone_model_words(recipe);
    std::map<std::string, int> keys;
    for (std::size_t i = 0; i < words.size(); ++i) keys[words[i]] = static_cast<int>(i);
    vokra::testing::write_grammar_fst(scratch / "model" / "room.fst", injected.entities["room"], keys);
    const fs::path dir = scratch / "model";
    const vokra_kaldi_pron_pair pair{"scullery", "S K AH L ER IY"};
    ASSERT_EQ(injection_augment_hcl_from_pron_string((dir / "a.vokra").c_str(), (dir / "l.vokra").c_str(),
                                                     (dir / "w.vokra").c_str(), (dir / "inj.vokra").c_str(), &pair, 1,
                                                     1, nullptr),
              0)
        << errors_text();

    const std::string command = "turn on the lights in the scullery";
    auto audio = silence(0.3);
    audio += vokra::testing::speak(command);
    audio += silence(0.5);
    EXPECT_NE(run(before.handle, audio, false).final.text, command);
    Model after(load(dir, ToneModelKind::DynamicV1, recipe));
    ASSERT_NE(after.handle, nullptr) << errors_text();
    EXPECT_EQ(run(after.handle, audio, false).final.text, command);

    // A pronunciation with phones the model lacks is not added.
    const vokra_kaldi_pron_pair bad{"scullery", "S K Q1 L"};
    injection_augment_hcl_from_pron_string((dir / "a.vokra").c_str(), (dir / "l.vokra").c_str(),
                                           (dir / "w.vokra").c_str(), (dir / "inj.vokra").c_str(), &bad, 1, 1, nullptr);
    std::ifstream lexicon(dir / "l.vokra");
    const std::string text((std::istreambuf_iterator<char>(lexicon)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Q1"), std::string::npos);
}

}  // namespace
