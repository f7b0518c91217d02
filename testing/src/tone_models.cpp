/*
 * Writes tiny speech models in which a phone is a pure tone, and synthesises audio from the same
 * recipe. The recipe's phones, lexicon and grammars become a directory of files, while words
 * looked up in its lexicons become samples that end in a WAV file. Word ids tie the files
 * together: one ordered word list gives the numbers used by the symbol table, the word labels of
 * the transducers and the default config. The audio builder keeps a pointer to its recipe, so the
 * recipe has to outlive it.
 */
#include "vokra/testing/tone_models.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

namespace vokra::testing {

namespace fs = std::filesystem;

namespace {

void write_text(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> split_blank(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The length test keeps out "__", "___" and "____", where the two pairs of underscores overlap or
// have no name between them.
bool is_entity_symbol(const std::string& w) { return w.size() > 4 && w.starts_with("__") && w.ends_with("__"); }

template <class T>
void put(std::string& out, T value) {
    // The bytes are copied in the host's own order. WAV fields are little-endian, so the host has
    // to be little-endian too.
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

void put_string(std::string& out, std::string_view s) {
    put<std::int32_t>(out, static_cast<std::int32_t>(s.size()));
    out.append(s);
}

struct RawArc {
    int from;
    int to;
    int ilabel;
    int olabel;
    float cost;
};

// The binary vector-transducer format over tropical weights (file version 2),
// without symbol tables: the format every transducer tool reads.
std::string fst_bytes(int num_states, const std::vector<RawArc>& arcs, const std::map<int, float>& finals) {
    std::string out;
    put<std::int32_t>(out, 2125659606);
    put_string(out, "vector");
    put_string(out, "standard");
    put<std::int32_t>(out, 2);        // file version
    put<std::int32_t>(out, 0);        // flags: no symbol tables
    put<std::uint64_t>(out, 0x3);     // expanded, mutable; everything else unknown
    put<std::int64_t>(out, num_states > 0 ? 0 : -1);
    put<std::int64_t>(out, num_states);
    put<std::int64_t>(out, 0);
    for (int s = 0; s < num_states; ++s) {
        auto f = finals.find(s);
        // In tropical weights infinity is the cost of an impossible path, so it marks a state that
        // is not final.
        put<float>(out, f == finals.end() ? std::numeric_limits<float>::infinity() : f->second);
        std::int64_t n = 0;
        for (const RawArc& a : arcs) n += a.from == s ? 1 : 0;
        put<std::int64_t>(out, n);
        for (const RawArc& a : arcs) {
            if (a.from != s) continue;
            put<std::int32_t>(out, a.ilabel);
            put<std::int32_t>(out, a.olabel);
            put<float>(out, a.cost);
            put<std::int32_t>(out, a.to);
        }
    }
    return out;
}

// Throws for an unknown word, so a symbol left out of tone_model_words stops the writing before a
// wrong label gets in.
int label_of(const std::map<std::string, int>& words, const std::string& w) {
    auto it = words.find(w);
    if (it == words.end()) throw std::invalid_argument("no symbol for " + w);
    return it->second;
}

std::map<std::string, int> symbol_map(const std::vector<std::string>& words) {
    std::map<std::string, int> out;
    // An id is a position in the list, and emplace keeps the first one: {"a", "b", "a"} gives a =
    // 0, b = 1.
    for (std::size_t i = 0; i < words.size(); ++i) out.emplace(words[i], static_cast<int>(i));
    return out;
}

std::string lexicon_text(const std::vector<ToneWord>& words) {
    std::string out;
    for (const ToneWord& w : words) out += w.word + "\t" + w.pronunciation + "\n";
    return out;
}

std::string rules_json() {
    return R"({"rule1":{"mustContainNonsilence":false,"minTrailingSilence":4.0,"maxRelativeCost":1e39,"minUtteranceLength":0.0},)"
           R"("rule2":{"mustContainNonsilence":true,"minTrailingSilence":0.5,"maxRelativeCost":2.0,"minUtteranceLength":0.0},)"
           R"("rule3":{"mustContainNonsilence":true,"minTrailingSilence":1.0,"maxRelativeCost":8.0,"minUtteranceLength":0.0},)"
           R"("rule4":{"mustContainNonsilence":true,"minTrailingSilence":2.0,"maxRelativeCost":1e39,"minUtteranceLength":0.0},)"
           R"("rule5":{"mustContainNonsilence":false,"minTrailingSilence":0.0,"maxRelativeCost":1e39,"minUtteranceLength":10.0}})";
}

}  // namespace

ToneModelRecipe tone_model_recipe(ToneModelKind kind) {
    ToneModelRecipe s;
    s.kind = kind;
    const char* symbols[] = {"a", "e", "i", "o", "u", "k", "l", "m", "n", "s", "t"};
    // Tones are spaced evenly: a is 400 Hz, e 600 Hz, and so on up to t at 2400 Hz. The
    // pronunciations below have to use these symbols, since graph expansion and ToneAudio::phones
    // both throw for a phone they cannot find.
    double f = 400;
    for (const char* p : symbols) {
        s.phones.push_back(TonePhone{p, f, 0.1});
        f += 200;
    }
    s.lexicon = {{"please", "m e"}, {"lights", "l a i"}, {"on", "o n"},       {"off", "o k"},
                 {"and", "a n"},    {"in", "i n"},       {"kitchen", "k i t"}, {"bedroom", "m e n"},
                 {"hall", "t a"}};
    // State 0 is the start: "please lights on" runs 0, 4, 1, 2, and "and" leads back to 0 for
    // another command.
    s.grammar.arcs = {{0, 4, "please"}, {4, 1, "lights"}, {0, 1, "lights"}, {1, 2, "on"},
                      {1, 2, "off"},    {2, 0, "and"}};
    s.grammar.finals = {{1, 5.0f}, {2, 0.0f}};
    // The dynamic kinds let "in" and a room follow a command. The placeholder __room__ on the arc
    // from 3 to 5 refers to the separate grammar stored as "room", which numbers its states from 0
    // again.
    if (kind != ToneModelKind::Static) {
        s.grammar.arcs.push_back({2, 3, "in"});
        s.grammar.arcs.push_back({3, 5, "__room__"});
        s.grammar.finals.push_back({5, 0.0f});
        ToneGrammar room;
        room.arcs = {{0, 1, "kitchen"}, {0, 1, "bedroom"}};
        room.finals = {{1, 0.0f}};
        s.entities.emplace("room", room);
    }
    return s;
}

std::vector<std::string> tone_grammar_words(const ToneGrammar& grammar) {
    std::vector<std::string> out;
    for (const ToneArc& a : grammar.arcs) {
        const bool placeholder = a.word.starts_with("__") && a.word.ends_with("__") && a.word.size() > 4;
        if (a.word.starts_with("#") || placeholder) continue;
        if (std::find(out.begin(), out.end(), a.word) == out.end()) out.push_back(a.word);
    }
    return out;
}

// The position in this list becomes the word's id, so a change of order renumbers the files. <eps>
// comes first to get 0, the label transducers reserve for the empty symbol; with the lexicon above
// please is 1, lights 2 and hall 9. Later sources add just the words not seen yet.
std::vector<std::string> tone_model_words(const ToneModelRecipe& recipe) {
    std::vector<std::string> out{"<eps>"};
    std::set<std::string> seen{"<eps>"};
    auto add = [&](const std::string& w) {
        if (seen.insert(w).second) out.push_back(w);
    };
    for (const ToneWord& w : recipe.lexicon) add(w.word);
    for (const ToneWord& w : recipe.user_lexicon) add(w.word);
    for (const ToneArc& a : recipe.grammar.arcs) add(a.word);
    for (const auto& [name, g] : recipe.entities)
        for (const ToneArc& a : g.arcs) add(a.word);
    for (const std::string& w : recipe.extra_words) add(w);
    add("#0");
    // The spellings have to match default_config_json, which looks up the __name__ symbols and
    // writes the # names into the config. A placeholder already added from a grammar arc keeps its
    // earlier id.
    for (const auto& [name, g] : recipe.entities) {
        add("__" + name + "__");
        add("#start_" + name);
        add("#end_" + name);
        add("#empty_" + name);
    }
    add("__root__");
    return out;
}

// Entity names go into the JSON and into file names as they stand, so they must not hold quotes,
// backslashes or slashes.
std::string default_config_json(const ToneModelRecipe& recipe) {
    const auto words = symbol_map(tone_model_words(recipe));
    const int version = recipe.kind == ToneModelKind::DynamicV2 ? 2 : 1;
    std::string entities = fmt::format("[[{},\"__root__\"]", label_of(words, "__root__"));
    std::string files, disambigs;
    for (const auto& [name, g] : recipe.entities) {
        entities += fmt::format(",[{},\"{}.fst\"]", label_of(words, "__" + name + "__"), name);
        files += fmt::format("{}\"{}\":\"{}.fst\"", files.empty() ? "" : ",", name, name);
        disambigs += fmt::format(
            "{}\"{}\":{{\"start\":\"#start_{}\",\"end\":\"#end_{}\",\"empty\":[\"#empty_{}\",1.0]}}",
            disambigs.empty() ? "" : ",", name, name, name, name);
    }
    entities += "]";
    return fmt::format(
        "{{\"inferenceEngine\":{{\"version\":{}}},"
        "\"decoderConfig\":{{\"beamSize\":13.0,\"maxActive\":7000,\"minActive\":200,\"latticeBeamSize\":6.0,"
        "\"acousticScale\":1.0,\"useFinalProbs\":true,\"mbrConfig\":null}},"
        "\"endpointingRules\":{},\"postprocessors\":[],\"cacheSizeDynamic\":0,\"entitiesFstMap\":{},"
        "\"injectionsEngine\":{{\"version\":{}}},\"language\":\"en\","
        "\"entityNameToFilename\":{{{}}},\"entityNameToDisambigs\":{{{}}}}}\n",
        version, rules_json(), entities, version, files, disambigs);
}

void write_grammar_fst(const fs::path& path, const ToneGrammar& grammar, const std::map<std::string, int>& words) {
    // Starting at 1 gives even an empty grammar its start state. Otherwise the count is the
    // highest state named plus one: the dynamic recipe above reaches state 5 and so has 6 states.
    int states = 1;
    std::vector<RawArc> arcs;
    for (const ToneArc& a : grammar.arcs) {
        states = std::max({states, a.from + 1, a.to + 1});
        const int label = label_of(words, a.word);
        arcs.push_back(RawArc{a.from, a.to, label, label, a.cost});
    }
    std::map<int, float> finals;
    for (const auto& [s, c] : grammar.finals) {
        states = std::max(states, s + 1);
        // A state listed twice keeps its last cost.
        finals[s] = c;
    }
    write_text(path, fst_bytes(states, arcs, finals));
}

// Existing files are overwritten but none is removed, so a directory reused for another kind keeps
// the files of the old kind as well.
void write_tone_model(const fs::path& dir, const ToneModelRecipe& recipe) {
    fs::create_directories(dir);
    std::string acoustic = "# tone alphabet\nbackend tone\n";
    acoustic += fmt::format("rate {}\n", recipe.sample_rate);
    for (const TonePhone& p : recipe.phones) acoustic += fmt::format("phone {} {} {}\n", p.symbol, p.frequency, p.duration);
    for (const std::string& f : recipe.faults) acoustic += "fault " + f + "\n";
    // A given acoustic_text replaces the generated text as a whole, including its phone and fault
    // lines.
    write_text(dir / "a.vokra", recipe.acoustic_text ? *recipe.acoustic_text : acoustic);

    const auto word_list = tone_model_words(recipe);
    std::string table;
    for (std::size_t i = 0; i < word_list.size(); ++i) table += fmt::format("{}\t{}\n", word_list[i], i);
    write_text(dir / "w.vokra", table);
    const auto words = symbol_map(word_list);

    // With a given acoustic_text the graph stays at word level: the arcs carry word ids on both
    // sides and the lexicon is not expanded.
    if (recipe.kind == ToneModelKind::Static && recipe.acoustic_text) {
        write_grammar_fst(dir / "b.vokra", recipe.grammar, words);
        if (recipe.config_json) write_text(dir / "config.json", *recipe.config_json);
        return;
    }
    if (recipe.kind == ToneModelKind::Static) {
        // The whole graph: every grammar word expanded into its phones, the
        // word emitted on its first phone.
        std::map<std::string, int> phone_ids;
        // Ids start at 1 because input label 0 means that an arc consumes nothing: a is 1, l is 7
        // and t is 11.
        for (std::size_t i = 0; i < recipe.phones.size(); ++i) phone_ids[recipe.phones[i].symbol] = static_cast<int>(i + 1);
        // The grammar's own states are counted before any word is expanded, so that the states
        // added below get unused numbers. The static recipe uses 0 to 4, and its first new state
        // is 5.
        int states = 1;
        for (const ToneArc& a : recipe.grammar.arcs) states = std::max({states, a.from + 1, a.to + 1});
        for (const auto& [s, c] : recipe.grammar.finals) states = std::max(states, s + 1);
        std::vector<RawArc> arcs;
        for (const ToneArc& a : recipe.grammar.arcs) {
            if (a.word.starts_with("#") || is_entity_symbol(a.word)) {
                // These symbols have no phones, so the arc consumes and emits nothing and keeps
                // just its cost.
                arcs.push_back(RawArc{a.from, a.to, 0, 0, a.cost});
                continue;
            }
            // Each lexicon entry for the word gives a parallel path. The user lexicon is not
            // searched, and a word without an entry gets no path.
            for (const ToneWord& w : recipe.lexicon) {
                if (w.word != a.word) continue;
                const auto phones = split_blank(w.pronunciation);
                int from = a.from;
                for (std::size_t i = 0; i < phones.size(); ++i) {
                    // The last phone ends in the arc's target, the others in new states. Once
                    // "please" has taken state 5, "lights" from 4 to 1 becomes l from 4 to 6, a
                    // from 6 to 7 and i from 7 to 1.
                    const int to = i + 1 == phones.size() ? a.to : states++;
                    // Word label and cost sit on the first phone alone, so a path emits the word
                    // once and pays for it once.
                    arcs.push_back(RawArc{from, to, phone_ids.at(phones[i]), i == 0 ? label_of(words, a.word) : 0,
                                          i == 0 ? a.cost : 0.0f});
                    from = to;
                }
            }
        }
        std::map<int, float> finals(recipe.grammar.finals.begin(), recipe.grammar.finals.end());
        write_text(dir / "b.vokra", fst_bytes(states, arcs, finals));
        if (recipe.config_json) write_text(dir / "config.json", *recipe.config_json);
        return;
    }

    write_text(dir / "l.vokra", lexicon_text(recipe.lexicon));
    write_text(dir / "u.vokra", lexicon_text(recipe.user_lexicon));
    write_grammar_fst(dir / "r.vokra", recipe.grammar, words);
    for (const auto& [name, g] : recipe.entities) write_grammar_fst(dir / (name + ".fst"), g, words);
    write_text(dir / "config.json", recipe.config_json ? *recipe.config_json : default_config_json(recipe));
    write_text(dir / "inj.vokra", "");
    if (recipe.kind == ToneModelKind::DynamicV2) {
        fs::create_directories(dir / "inj_v2");
        std::string states;
        for (const auto& [name, g] : recipe.entities) {
            states += fmt::format(
                "{}\"{}\":{{\"ngram\":false,\"order\":1,\"added\":\"{}_added.txt\",\"vanilla\":\"{}_vanilla.fst\","
                "\"pruningThresholds\":[]}}",
                states.empty() ? "" : ",", name, name, name);
            // At first this holds the same grammar as the entity's .fst in the main directory.
            write_grammar_fst(dir / "inj_v2" / (name + "_vanilla.fst"), g, words);
            write_text(dir / "inj_v2" / (name + "_added.txt"), "");
        }
        write_text(dir / "inj_v2" / "config_inj_v2.json", "{" + states + "}\n");
    }
}

ToneAudio::ToneAudio(const ToneModelRecipe& recipe, double amplitude) : recipe_(&recipe), amplitude_(amplitude) {}

ToneAudio& ToneAudio::tone(double frequency, double seconds, double amplitude) {
    const auto n = static_cast<std::size_t>(std::llround(seconds * recipe_->sample_rate));
    const double rate = recipe_->sample_rate;
    for (std::size_t i = 0; i < n; ++i) {
        // Time starts at 0 in each call, so the tone and the overlay both begin at phase zero.
        const double t = double(i) / rate;
        double v = amplitude * std::sin(2 * std::numbers::pi * frequency * t);
        if (overlay_frequency_ > 0) v += overlay_amplitude_ * std::sin(2 * std::numbers::pi * overlay_frequency_ * t);
        // Rounded values may still lie outside the 16-bit range; pcm16 clamps them.
        samples_.push_back(static_cast<float>(std::round(v)));
    }
    return *this;
}

// The overlay is not mixed in here: silence stays at exact zeros.
ToneAudio& ToneAudio::silence(double seconds) {
    samples_.resize(samples_.size() + static_cast<std::size_t>(std::llround(seconds * recipe_->sample_rate)), 0.0f);
    return *this;
}

// Affects tones appended after the call; a frequency of 0 or less turns the overlay off again.
ToneAudio& ToneAudio::overlay(double frequency, double amplitude) {
    overlay_frequency_ = frequency;
    overlay_amplitude_ = amplitude;
    return *this;
}

ToneAudio& ToneAudio::phones(std::string_view symbols) {
    for (const std::string& s : split_blank(symbols)) {
        const TonePhone* found = nullptr;
        // The search runs to the end, so the last phone with the symbol counts. When a symbol is
        // unknown, the phones before it have already been appended.
        for (const TonePhone& p : recipe_->phones)
            if (p.symbol == s) found = &p;
        if (found == nullptr) throw std::invalid_argument("no phone " + s);
        tone(found->frequency, found->duration, amplitude_);
    }
    return *this;
}

ToneAudio& ToneAudio::say(std::string_view words) {
    for (const std::string& w : split_blank(words)) {
        const ToneWord* found = nullptr;
        // The first entry found counts, and the main lexicon goes before the user's, so a word
        // with several pronunciations is spoken in one way. Words follow each other without a gap.
        for (const auto* list : {&recipe_->lexicon, &recipe_->user_lexicon})
            for (const ToneWord& e : *list)
                if (e.word == w && found == nullptr) found = &e;
        if (found == nullptr) throw std::invalid_argument("no pronunciation for " + w);
        phones(found->pronunciation);
    }
    return *this;
}

std::vector<std::int16_t> ToneAudio::pcm16() const {
    std::vector<std::int16_t> out;
    out.reserve(samples_.size());
    // Clamping comes first because converting a float outside the integer type's range is
    // undefined.
    for (float v : samples_) out.push_back(static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f)));
    return out;
}

void write_wav(const fs::path& path, std::span<const std::int16_t> samples, std::uint32_t sample_rate) {
    std::string out = "RIFF";
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples. 13600 samples give 27200 + 36 = 27236.
    put<std::uint32_t>(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put<std::uint32_t>(out, 16);
    put<std::uint16_t>(out, 1);  // PCM
    put<std::uint16_t>(out, 1);  // mono
    put<std::uint32_t>(out, sample_rate);
    put<std::uint32_t>(out, sample_rate * 2);
    put<std::uint16_t>(out, 2);
    put<std::uint16_t>(out, 16);
    out += "data";
    put<std::uint32_t>(out, data_bytes);
    for (std::int16_t s : samples) put<std::int16_t>(out, s);
    write_text(path, out);
}

}  // namespace vokra::testing
