#include "sphinx.hpp"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fe.h>
#include <sphinxbase/feat.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/glist.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "fsg_links.hpp"
#include "log.hpp"

namespace vokra_kaldi::sphinx {

namespace {

constexpr std::size_t kBlock = 160;  // 10 ms at 16 kHz: one frame of the recogniser
// Exact zeros for this long fill every sample the front end still holds for
// its next frame (a 25.6 ms window) and the unfinished block: digital
// silence, not a quiet room, which never gives more than a few zeros in a row.
constexpr std::size_t kDigitalSilence = 4 * kBlock;
constexpr double kBlockSeconds = 0.01;
// The voice detector declares the end of speech after this many silent
// frames; trailing silence is counted from the last voiced frame.
constexpr int kPostSpeechFrames = 15;
constexpr float kInfinity = SearchGraph::kInfinity;
// The recogniser's searches: the model's grammar, the same grammar with
// narrower beams for the live hearing (it only feeds partial results and
// endpointing: the final result comes from the second hearing), and a free
// loop of phones that tells what the audio supports without the grammar.
constexpr const char* kGrammarSearch = "vokra";
constexpr const char* kLiveSearch = "live";
constexpr const char* kPhoneLoopSearch = "phones";

struct Beams {
    double beam, phone, word;
};
constexpr Beams kGrammarBeams{1e-80, 1e-80, 1e-60};
constexpr Beams kLiveBeams{1e-30, 1e-30, 1e-20};

// The recogniser reports through one process-wide callback, in pieces that
// make up lines; each thread assembles its own lines.
void relay_message(void*, err_lvl_t level, const char* format, ...) {
    thread_local std::string line;
    thread_local int line_level = ERR_INFO;
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (line.empty() && level != ERR_INFOCONT) line_level = level;
    line += text;
    for (auto end = line.find('\n'); end != std::string::npos; end = line.find('\n')) {
        int severity = kVerbose;
        switch (line_level) {
            case ERR_DEBUG: severity = kVerbose + 1; break;
            case ERR_WARN: severity = kWarning; break;
            case ERR_ERROR: severity = kError; break;
            case ERR_FATAL: severity = kAssert; break;
            default: break;
        }
        emit(severity, "pocketsphinx", 0, line.substr(0, end));
        line.erase(0, end + 1);
    }
}

void install_relay() {
    static std::once_flag once;
    std::call_once(once, [] {
        err_set_callback(&relay_message, nullptr);
        // Settings dumps go to the log file, not through the callback: none.
        err_set_logfp(nullptr);
    });
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The phone loop's word for a phone: spelt so that no dictionary word clashes.
std::string loop_word(const std::string& phone) { return "[" + phone + "]"; }

// The phone loop: each phone costs this much (natural log, before the
// language weight), and its search beams are narrower than the grammar's
// (only its best path's score counts, not its phones). Narrower still (1e-10),
// the loop loses every path in some frames. The cost is tuned together with
// the margin below: at 8 the loop's best path mostly keeps to silence through
// speech, scored among all the phones' models, and the grammar's words that
// do not beat it by the margin are unsure; at 4 the loop follows the speech
// phone by phone and no margin tells the grammar's words from others.
constexpr double kLoopPhoneCost = 8.0;
constexpr Beams kLoopBeams{1e-17, 1e-17, 1e-17};
// A word whose frames score kUnsureMargin per frame against the phone loop
// over the same frames gets confidence 0.5. The odds move by e for each
// kUnsureSpread / sqrt(frames) more or less per frame: the mean of a short
// word's few frames is the less certain, so it swings the less. Tuned on
// espeak-ng speech in and outside a command grammar.
constexpr double kUnsureMargin = -0.0088;
constexpr double kUnsureSpread = 0.001;
// The loop keeps to silence, so a word of the grammar that beats it may
// still be the wrong word: each word is also measured by how well its own
// phones fit it against the best senones of the same frames (the recogniser
// counts each frame's senone scores from the best of those it scored), over
// two spans, the worse of which counts:
// - its own frames (kWordMargin a frame): a word that is not what was said
//   (a room the grammar holds for one it lacks) fits its own frames worse;
// - its frames with half of the silence or noise on either side (all of it
//   before the first word and after the last), per frame of the word
//   (kSpanMargin): speech the grammar cannot place ends up in the silence
//   next to the words it fits worst.
// A word is as sure as the worse of the two measures says; both spread as
// the loop's margin does. Tuned on espeak-ng speech in and outside a command
// grammar.
constexpr double kWordMargin = -0.008;
constexpr double kSpanMargin = -0.010;
// Each word passing on its own does not make the utterance a command: in a
// sentence the grammar does not hold, one word mostly stands out, fitting its
// own frames clearly worse than the other words fit theirs ("sixteen" heard
// as the grammar's "eighteen" among words said as the grammar has them),
// and the path fits a little worse throughout, words and silence alike. The
// word that stands out the most (by kOddWordMargin or more, per frame
// against the other words' frames, weighed with the square root of its own
// frames) also answers for the whole utterance: the path's acoustic score
// over everything heard against the best senones of the same frames, per
// frame of the words (kUtteranceMargin). A voice that fits the model poorly
// fits all its words alike poorly and stands no word out; a command heard as
// said keeps its other words sure either way. Tuned on espeak-ng speech in
// and outside a command grammar (its voices fit the model worse than most:
// commands reach -0.0053 on the whole).
constexpr double kUtteranceMargin = -0.0055;
constexpr double kOddWordMargin = -0.004;
// Noise raises every path's deficit against the best senones, the grammar's
// words most (the best senone of a frame may fit the noise): measured
// without noise, the margins above rejected half again as many commands
// spoken in loud noise. How loud the noise is comes from the audio, not from
// the path: the gap between the loud frames and the quiet ones (the 90th and
// the 10th percentile of the first cepstral coefficient over the session).
// Below kQuietGap every margin gives kNoiseSlack a frame per unit of gap
// lost; measured on speech in pink noise, the gap is over 100 with digital
// silence around it, about 19 at 20 dB and 13 at 10 dB signal to noise.
constexpr double kQuietGap = 25.0;
constexpr double kNoiseSlack = 0.00009;
// No phone of speech lasts this many frames on average over a word: a word
// stretched that far is a sound the grammar's words happen to fit (a tone, a
// whistle), and the utterance gives no words.
constexpr int kMaxFramesPerPhone = 30;
// The end of a session hears again only the frames the voice detector
// marked as speech and these many before them: the silence around a command
// tells nothing about its words. (The detector declares speech some frames
// after it starts, and keeps it for kPostSpeechFrames after it ends.) The
// live hearing starts as many frames before speech. On our speech the
// detector's first frame comes 2 to 6 frames after the onset: 10 frames
// cover it. With 20, the first word answered for 0.2 s of silence before it
// (the silence costs the grammar's search more per frame than the loop's,
// above all when the input is digital silence) and a clearly spoken first
// word came out unsure; with 5, sentences outside the grammar whose first
// word sits in that silence pass as commands.
constexpr int kLeadFrames = 10;
// The recogniser's phone models take three frames at the least; a phone
// spoken takes more. A word with fewer frames than this many a phone was
// squeezed into the path, not said.
constexpr int kSpokenPhoneFrames = 4;

std::string lower_ascii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "word(2)" is the second pronunciation of "word".
std::string base_word(const std::string& word) {
    if (word.size() < 4 || word.back() != ')') return word;
    const auto open = word.rfind('(');
    if (open == std::string::npos || open == 0 || open + 2 > word.size() - 1) return word;
    for (std::size_t i = open + 1; i + 1 < word.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) return word;
    return word.substr(0, open);
}

// Reads the dictionary; `visit` gets each entry's base word and its phones
// (joined by one blank), for the words `want` takes. The English dictionary
// has 135,000 lines and is read at every model load: the file is read whole
// and cut in place rather than through a stream per line, and the phones of
// words not wanted are not joined.
template <class Want, class Visit>
bool read_dictionary(const std::string& path, Want&& want, Visit&& visit, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read the pronunciation dictionary " + path;
        return false;
    }
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    std::string phones;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t line_end = std::min(text.find('\n', at), text.size());
        std::string_view line(text.data() + at, line_end - at);
        at = line_end + 1;
        line = line.substr(0, line.find('#'));
        std::size_t i = 0;
        auto field = [&]() -> std::string_view {
            while (i < line.size() && is_blank(line[i])) ++i;
            const std::size_t from = i;
            while (i < line.size() && !is_blank(line[i])) ++i;
            return line.substr(from, i - from);
        };
        const std::string_view word = field();
        if (word.empty()) continue;
        const std::string base = base_word(std::string(word));
        if (!want(base)) continue;
        phones.clear();
        for (std::string_view p = field(); !p.empty(); p = field()) {
            if (!phones.empty()) phones += ' ';
            phones += p;
        }
        if (!phones.empty()) visit(base, phones);
    }
    return true;
}

// What tells that a file changed without reading it: a file written anew
// or in place gets another inode, size or modification and change time.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified_ns = 0;
    long long changed_ns = 0;
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified_ns == o.modified_ns &&
               changed_ns == o.changed_ns;
    }
};

bool stamp_of(const std::string& path, FileStamp* stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    *stamp = FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                       st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
    return true;
}

// The phones of a dictionary: what a new pronunciation may hold and the
// phone loop's words. The English dictionary spells a million of them with
// a few dozen kinds, and every model load and injection asks: they are
// gathered once per dictionary and kept while its file is unchanged.
bool dictionary_phones(const std::string& path, std::set<std::string>* phones, std::string* error) {
    static std::mutex mutex;
    static std::map<std::string, std::pair<FileStamp, std::set<std::string>>> known;
    FileStamp before;
    const bool stamped = stamp_of(path, &before);
    std::lock_guard<std::mutex> lock(mutex);
    auto found = known.find(path);
    if (stamped && found != known.end() && found->second.first == before) {
        *phones = found->second.second;
        return true;
    }
    std::set<std::string> read;
    const bool ok = read_dictionary(
        path, [](const std::string&) { return true; },
        [&](const std::string&, const std::string& pron) {
            for (std::size_t at = 0; at < pron.size();) {
                const auto end = std::min(pron.find(' ', at), pron.size());
                std::string phone(pron, at, end - at);
                if (read.count(phone) == 0) read.insert(std::move(phone));
                at = end + 1;
            }
        },
        error);
    if (!ok) return false;
    FileStamp after;
    if (stamped && stamp_of(path, &after) && after == before) known[path] = {before, read};
    *phones = std::move(read);
    return true;
}

// Minimal-risk check of the acoustic model folder before the recogniser
// reads it: a missing file gives a clear reason instead of its own messages.
bool check_acoustic_dir(const std::string& dir, std::string* error) {
    for (const char* file : {"mdef", "means", "variances", "transition_matrices"}) {
        if (!exists(dir + "/" + file)) {
            *error = "the acoustic model folder " + dir + " has no file " + file;
            return false;
        }
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- settings

bool read_settings(const std::string& acoustic_path, Settings* settings, std::string* error) {
    std::ifstream in(acoustic_path);
    if (!in) {
        *error = "cannot open acoustic model " + acoustic_path;
        return false;
    }
    const std::string base = folder_of(acoustic_path);
    auto resolve = [&](const std::string& p) { return !p.empty() && p[0] == '/' ? p : base + "/" + p; };
    std::string line;
    std::string backend;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        if (words.empty()) continue;
        const std::string where = acoustic_path + ":" + std::to_string(number) + ": ";
        if (words.size() != 2) {
            *error = where + "a directive takes one value";
            return false;
        }
        if (words[0] == "backend") {
            backend = words[1];
        } else if (words[0] == "acoustic") {
            settings->acoustic_dir = resolve(words[1]);
        } else if (words[0] == "dictionary") {
            settings->dictionary = resolve(words[1]);
        } else {
            *error = where + "unknown directive " + words[0];
            return false;
        }
    }
    if (backend != kBackend) {
        *error = "'" + acoustic_path + "' is not a model of the " + kBackend + " back end";
        return false;
    }
    return true;
}

bool names_backend(const std::string& acoustic_path) {
    std::ifstream in(acoustic_path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string key, value;
        if (fields >> key >> value && key == "backend") return value == kBackend;
    }
    return false;
}

bool model_phones(const std::string& acoustic_path, std::set<std::string>* phones, std::string* error) {
    Settings settings;
    if (!read_settings(acoustic_path, &settings, error)) return false;
    return dictionary_phones(settings.dictionary, phones, error);
}

// ------------------------------------------------------------------- model

// The recognisers a session borrows, each for one search only: the live
// hearing, the utterance heard again with the grammar at its end, the phone
// loop. A recogniser that switches between searches carries something over
// from one to the next: sharing one, the loop's score depended on the
// searches before it (and the loop cost more than the grammar's hearing),
// and tone sweeps after the live hearing came out as sure commands.
struct Recognisers {
    ps_decoder_t* live = nullptr;
    ps_decoder_t* grammar = nullptr;
    ps_decoder_t* loop = nullptr;
};

class Model {
public:
    Settings settings;
    WordGrammar grammar;
    std::vector<std::vector<uint32_t>> arcs_from;  // state -> indices into grammar.arcs
    std::unordered_set<std::string> vocabulary;
    std::set<std::string> phones;  // of the dictionary: the phone loop's
    // Pronunciations of every grammar word, the first of a word first.
    std::vector<std::pair<std::string, std::string>> pronunciations;

    // The most phones of any pronunciation of each grammar word.
    std::unordered_map<std::string, int> phone_count;

    ~Model() {
        for (const Recognisers& r : idle_) free(r);
        if (front_end_ != nullptr) cmd_ln_free_r(front_end_);
    }

    // All the recognisers, or none (with the reason in *error).
    std::optional<Recognisers> acquire(std::string* error) {
        Recognisers r;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!idle_.empty()) {
                r = idle_.back();
                idle_.pop_back();
            }
        }
        for (auto [ps, search] : {std::pair{&r.live, kLiveSearch}, std::pair{&r.grammar, kGrammarSearch},
                                  std::pair{&r.loop, kPhoneLoopSearch}}) {
            if (*ps != nullptr) continue;
            *ps = make_recogniser(search, error);
            if (*ps == nullptr) {
                free(r);
                return std::nullopt;
            }
        }
        return r;
    }

    // The grammar's recogniser, the first of the pool: what proves that the
    // recogniser takes the model's words and grammar. The live hearing's
    // (the same words and grammar) and the phone loop's (the dictionary's
    // phones only) are made for the first decoder: a model loaded to be
    // checked, as an injection does before it announces it, never pays for
    // them. Null when the model is refused (the reason in *error).
    ps_decoder_t* make_first(std::string* error) {
        Recognisers r;
        r.grammar = make_recogniser(kGrammarSearch, error);
        if (r.grammar == nullptr) return nullptr;
        front_end_ = cmd_ln_retain(ps_get_config(r.grammar));
        release(r);
        return r.grammar;
    }

    // A decoder borrows its recognisers (each holds its own copy of the
    // acoustic model, some 5 MB) only while it hears a session, so that the
    // decoders waiting in every handler cost their search state alone. The
    // pool keeps one set ready: another is made when sessions overlap, and
    // freed when it comes back to a pool that already holds one.
    void release(const Recognisers& r) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (idle_.empty()) {
                idle_.push_back(r);
                return;
            }
        }
        free(r);
    }

    // Makes sure a whole set can be had, and leaves it ready in the pool
    // (false with the reason in *error when it cannot).
    bool prepare(std::string* error) {
        // One at a time: decoders made together (every handler's at start)
        // would each make a set, to free all but one of them at once.
        std::lock_guard<std::mutex> one_at_a_time(prepare_mutex_);
        const auto r = acquire(error);
        if (!r) return false;
        release(*r);
        return true;
    }

    // The recognisers' settings, which their front end (and a decoder's) reads.
    cmd_ln_t* front_end_config() const { return front_end_; }

    // The feature means of a recogniser that has heard nothing: every
    // session starts from them, so that what a session hears does not depend
    // on what the recogniser it borrowed heard before.
    std::vector<mfcc_t> initial_means;

    // The spelling the grammar uses for a word the recogniser reports.
    std::string grammar_word(const std::string& reported) const {
        if (vocabulary.count(reported) != 0) return reported;
        const std::string base = base_word(reported);
        return vocabulary.count(base) != 0 ? base : std::string();
    }

private:
    static void free(const Recognisers& r) {
        for (ps_decoder_t* ps : {r.live, r.grammar, r.loop})
            if (ps != nullptr) ps_free(ps);
    }

    // A recogniser with the one search `search`.
    ps_decoder_t* make_recogniser(const char* search, std::string* error) const {
        cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", settings.acoustic_dir.c_str(), "-samprate",
                                       "16000", "-remove_silence", "no",
                                       // Three Gaussians of each mixture, not four: cheaper, with the
                                       // same words and separation on our speech tests.
                                       "-topn", "3",
                                       // The phone loop's best path keeps to silence through
                                       // speech, and only its score counts: it scores the
                                       // Gaussians every other frame, at half the cost, with
                                       // the same confidences on our speech tests.
                                       "-ds", std::string_view(search) == kPhoneLoopSearch ? "2" : "1", nullptr);
        if (config == nullptr) {
            *error = "the recogniser refused its settings";
            return nullptr;
        }
        ps_decoder_t* ps = ps_init(config);
        cmd_ln_free_r(config);
        if (ps == nullptr) {
            *error = "the recogniser cannot load the acoustic model " + settings.acoustic_dir;
            return nullptr;
        }
        if (std::string_view(search) == kPhoneLoopSearch) {
            // The loop's words are the phones: the grammar's would be
            // entered for nothing.
            if (!set_phone_loop(ps) || ps_set_search(ps, kPhoneLoopSearch) < 0) {
                *error = "the recogniser refuses the phone loop";
                ps_free(ps);
                return nullptr;
            }
            return ps;
        }
        std::map<std::string, int> count;
        std::unordered_set<std::string> pronounced;
        for (const auto& [word, phones] : pronunciations) {
            const int n = ++count[word];
            const std::string name = n == 1 ? word : word + "(" + std::to_string(n) + ")";
            if (ps_add_word(ps, name.c_str(), phones.c_str(), 0) < 0) {
                --count[word];
                VK_LOG(kWarning, "the recogniser refuses the pronunciation '" + phones + "' of '" + word + "'");
                continue;
            }
            pronounced.insert(word);
        }
        for (const std::string& word : vocabulary) {
            if (pronounced.count(word) == 0) {
                *error = "no usable pronunciation for the word '" + word + "'";
                ps_free(ps);
                return nullptr;
            }
        }
        if (!set_grammar(ps, search, error)) {
            ps_free(ps);
            return nullptr;
        }
        return ps;
    }

    // A loop of phones from `from` through `loop` to `to`, each phone a word
    // of its own that costs `cost`.
    void add_phones(ps_decoder_t* ps, fsg_model_t* fsg, int32 from, int32 loop, int32 to, int32 cost) const {
        for (const std::string& phone : phones) {
            const std::string word = loop_word(phone);
            char* known = ps_lookup_word(ps, word.c_str());
            const bool added = known != nullptr || ps_add_word(ps, word.c_str(), phone.c_str(), 0) >= 0;
            ckd_free(known);
            if (!added) continue;
            const int32 wid = fsg_model_word_add(fsg, word.c_str());
            fsg_model_trans_add(fsg, from, loop, cost, wid);
            fsg_model_trans_add(fsg, loop, loop, cost, wid);
            fsg_model_trans_add(fsg, loop, to, cost, wid);
        }
    }

    // Any phone after any other: a path of the grammar that does no better
    // than them is unsure.
    bool set_phone_loop(ps_decoder_t* ps) const {
        logmath_t* lmath = ps_get_logmath(ps);
        const auto lw = static_cast<float32>(cmd_ln_float_r(ps_get_config(ps), "-lw"));
        fsg_model_t* fsg = fsg_model_init(kPhoneLoopSearch, lmath, lw, 3);
        fsg->start_state = 0;
        fsg->final_state = 2;
        add_phones(ps, fsg, 0, 1, 2, static_cast<int32>(logmath_ln_to_log(lmath, -kLoopPhoneCost) * lw));
        const bool set = add_search(ps, kPhoneLoopSearch, fsg, kLoopBeams);
        fsg_model_free(fsg);
        return set;
    }

    // A search over `fsg` with its own beams (the recogniser takes them from
    // its settings when the search is made).
    static bool add_search(ps_decoder_t* ps, const char* name, fsg_model_t* fsg, const Beams& beams) {
        cmd_ln_t* config = ps_get_config(ps);
        cmd_ln_set_float_r(config, "-beam", beams.beam);
        cmd_ln_set_float_r(config, "-pbeam", beams.phone);
        cmd_ln_set_float_r(config, "-wbeam", beams.word);
        return ps_set_fsg(ps, name, fsg) >= 0;
    }

    // The grammar as the search `search`: the second hearing's, or the live
    // hearing's with its narrower beams.
    bool set_grammar(ps_decoder_t* ps, const char* search, std::string* error) const {
        logmath_t* lmath = ps_get_logmath(ps);
        const auto lw = static_cast<float32>(cmd_ln_float_r(ps_get_config(ps), "-lw"));
        const auto n = static_cast<int32>(grammar.final_cost.size());
        fsg_model_t* fsg = fsg_model_init(kGrammarSearch, lmath, lw, n + 1);
        // The recogniser has one final state: every word that ends in a final
        // state of ours also leads there, weighted with that state's final
        // cost. (Empty transitions would not do: the recogniser follows
        // them after words only, not after the silence that ends a command.)
        fsg->start_state = grammar.start;
        fsg->final_state = n;
        auto logp = [&](float cost) { return static_cast<int32>(logmath_ln_to_log(lmath, -double(cost)) * lw); };
        // The library's own call finds a word by going through the whole
        // vocabulary: on a grammar of thousands of injected values that took
        // a third of the model's load.
        std::unordered_map<std::string_view, int32> ids;
        auto word_id = [&](const std::string& word) {
            if (fsg->silwords != nullptr || fsg->altwords != nullptr) return fsg_model_word_add(fsg, word.c_str());
            const auto [at, added] = ids.try_emplace(word, fsg->n_word);
            if (!added) return at->second;
            if (fsg->n_word == fsg->n_word_alloc) {
                fsg->n_word_alloc = std::max<int32>(32, fsg->n_word_alloc * 2);
                fsg->vocab = static_cast<char**>(
                    ckd_realloc(fsg->vocab, static_cast<std::size_t>(fsg->n_word_alloc) * sizeof(*fsg->vocab)));
            }
            fsg->vocab[fsg->n_word++] = ckd_salloc(word.c_str());
            return at->second;
        };
        std::vector<fsg_link_t> links;
        links.reserve(grammar.arcs.size());
        for (const WordArc& arc : grammar.arcs) {
            if (std::isinf(arc.cost)) continue;
            const int32 wid = word_id(arc.word);
            const auto to = static_cast<std::size_t>(arc.to);
            const float final_cost = grammar.final_cost[to];
            if (!arcs_from[to].empty() || std::isinf(final_cost)) links.push_back({arc.from, arc.to, logp(arc.cost), wid});
            if (!std::isinf(final_cost)) links.push_back({arc.from, n, logp(arc.cost + final_cost), wid});
        }
        add_links(fsg, links);
        if (!std::isinf(grammar.final_cost[static_cast<std::size_t>(grammar.start)])) {
            fsg_model_null_trans_add(fsg, grammar.start, n, logp(grammar.final_cost[static_cast<std::size_t>(grammar.start)]));
            glist_free(fsg_model_null_trans_closure(fsg, nullptr));
        }
        const bool live = std::string_view(search) == kLiveSearch;
        const bool set = add_search(ps, search, fsg, live ? kLiveBeams : kGrammarBeams);
        fsg_model_free(fsg);
        if (!set || ps_set_search(ps, search) < 0) {
            *error = "the recogniser refuses the grammar";
            return false;
        }
        return true;
    }

    mutable std::mutex mutex_;
    std::mutex prepare_mutex_;
    std::vector<Recognisers> idle_;
    cmd_ln_t* front_end_ = nullptr;
};

std::shared_ptr<Model> create_model(const std::string& acoustic_path, WordGrammar grammar,
                                    const std::vector<std::string>& lexicon_paths, std::string* error) {
    install_relay();
    auto model = std::make_shared<Model>();
    if (!read_settings(acoustic_path, &model->settings, error)) return nullptr;
    if (!check_acoustic_dir(model->settings.acoustic_dir, error)) return nullptr;
    model->grammar = std::move(grammar);
    const WordGrammar& g = model->grammar;
    model->arcs_from.assign(g.final_cost.size(), {});
    for (std::size_t i = 0; i < g.arcs.size(); ++i) {
        const WordArc& arc = g.arcs[i];
        if (arc.from < 0 || arc.to < 0 || static_cast<std::size_t>(arc.from) >= g.final_cost.size() ||
            static_cast<std::size_t>(arc.to) >= g.final_cost.size() || arc.word.empty()) {
            *error = "the grammar has a transition the recogniser cannot take";
            return nullptr;
        }
        model->arcs_from[static_cast<std::size_t>(arc.from)].push_back(static_cast<uint32_t>(i));
        model->vocabulary.insert(arc.word);
    }
    if (g.start < 0 || static_cast<std::size_t>(g.start) >= g.final_cost.size()) {
        *error = "the grammar has no start";
        return nullptr;
    }

    // Pronunciations: the model's lexicons first, then the dictionary (the
    // dictionary spells words in lower case).
    std::unordered_map<std::string, std::vector<std::string>> found;
    auto add = [&](const std::string& word, const std::string& phones) {
        auto& list = found[word];
        if (std::find(list.begin(), list.end(), phones) == list.end()) list.push_back(phones);
    };
    for (const std::string& path : lexicon_paths) {
        std::vector<std::pair<std::string, std::string>> entries;
        if (!read_lexicon(path, &entries)) {
            *error = "cannot read lexicon " + path;
            return nullptr;
        }
        for (const auto& [word, phones] : entries)
            if (model->vocabulary.count(word) != 0 && !phones.empty()) add(word, phones);
    }
    if (!dictionary_phones(model->settings.dictionary, &model->phones, error)) return nullptr;
    std::unordered_map<std::string, std::vector<std::string>> wanted;  // dictionary spelling -> grammar words
    for (const std::string& word : model->vocabulary) {
        wanted[word].push_back(word);
        const std::string lower = lower_ascii(word);
        if (lower != word) wanted[lower].push_back(word);
    }
    if (!read_dictionary(
            model->settings.dictionary, [&](const std::string& word) { return wanted.count(word) != 0; },
            [&](const std::string& word, const std::string& phones) {
                for (const std::string& w : wanted.at(word)) add(w, phones);
            },
            error))
        return nullptr;
    std::vector<std::string> words(model->vocabulary.begin(), model->vocabulary.end());
    std::sort(words.begin(), words.end());
    for (const std::string& word : words) {
        auto it = found.find(word);
        if (it == found.end() || it->second.empty()) {
            *error = "no pronunciation for the word '" + word + "' in the dictionary " + model->settings.dictionary +
                     " or the model's lexicon";
            return nullptr;
        }
        for (const std::string& phones : it->second) {
            model->pronunciations.emplace_back(word, phones);
            int& count = model->phone_count[word];
            count = std::max(count, 1 + static_cast<int>(std::count(phones.begin(), phones.end(), ' ')));
        }
    }

    ps_decoder_t* first = model->make_first(error);
    if (first == nullptr) return nullptr;
    feat_t* features = ps_get_feat(first);
    model->initial_means.resize(static_cast<std::size_t>(feat_cepsize(features)));
    cmn_live_get(features->cmn_struct, model->initial_means.data());
    VK_LOG(kInfo, "recogniser ready: " + std::to_string(g.final_cost.size()) + " grammar states, " +
                      std::to_string(words.size()) + " words");
    return model;
}

// ----------------------------------------------------------------- decoder

namespace {

// One word of a path and its frames.
struct ScoredWord {
    DecodedWord word;
    int first = 0, last = 0;
};

// A stretch of frames of a path (a word, a phone, a silence) and its score.
struct Stretch {
    int first = 0, last = 0;
    int32 score = 0;     // acoustic and language, in the recogniser's log base
    int32 acoustic = 0;  // below the best senone scored in each frame, summed
};

// The score of a path over frames first..last: a stretch that lies partly
// inside counts for its share of frames.
double score_over(const std::vector<Stretch>& path, int first, int last, int32 Stretch::*part = &Stretch::score) {
    double sum = 0;
    for (const Stretch& s : path) {
        const int overlap = std::min(last, s.last) - std::max(first, s.first) + 1;
        if (overlap > 0) sum += double(s.*part) * overlap / (s.last - s.first + 1);
    }
    return sum;
}

// A segment of the recogniser's path; *posterior gets its log posterior.
Stretch stretch_of(ps_seg_t* seg, int32* posterior) {
    Stretch s;
    int32 acoustic = 0, language = 0, backoff = 0;
    ps_seg_frames(seg, &s.first, &s.last);
    *posterior = ps_seg_prob(seg, &acoustic, &language, &backoff);
    s.score = acoustic + language;
    s.acoustic = acoustic;
    return s;
}

// The stretches of the recogniser's best path as it stands.
std::vector<Stretch> stretches(ps_decoder_t* ps) {
    std::vector<Stretch> out;
    int32 posterior = 0;
    for (ps_seg_t* seg = ps_seg_iter(ps); seg != nullptr; seg = ps_seg_next(seg))
        out.push_back(stretch_of(seg, &posterior));
    return out;
}

struct Path {
    std::vector<ScoredWord> words;
    std::vector<Stretch> stretches;  // every stretch, words and silences
    float likelihood = 0;
};

Hypothesis to_hypothesis(const Path& path) {
    Hypothesis h;
    h.likelihood = path.likelihood;
    for (const ScoredWord& w : path.words) h.words.push_back(w.word);
    return h;
}

bool same_words(const Path& a, const Path& b) {
    return std::equal(a.words.begin(), a.words.end(), b.words.begin(), b.words.end(),
                      [](const ScoredWord& x, const ScoredWord& y) { return x.word.word == y.word.word; });
}

void set_means(ps_decoder_t* ps, const std::vector<mfcc_t>& means) {
    cmn_live_set(ps_get_feat(ps)->cmn_struct, means.data());
}


}  // namespace

struct Decoder::State {
    Recognisers recognisers;
    ps_decoder_t* ps = nullptr;  // the live hearing's
    fe_t* voice = nullptr;     // the recogniser's front end, used for its voice detector only
    // The features of the frames the voice detector kept: their mean is the
    // speech's, whatever the silence around it.
    std::vector<double> voiced_sum;
    std::size_t voiced_frames = 0;
    fe_t* features = nullptr;  // the recogniser's front end
    std::vector<mfcc_t> cepstra;
    std::vector<mfcc_t*> rows;
    bool in_utterance = false;
    // The recogniser's features of every frame of the utterance, heard again
    // at its end without computing them anew; `width` values a frame.
    std::vector<mfcc_t> heard;
    std::size_t width = 0;
    int first_voiced = -1, last_voiced = -1;  // frames of `heard` the voice detector kept
    // The live hearing hears the speech only, from the features kept here
    // (computing them again from the audio cost a tenth of the hearing): the
    // frames of the blocks since the voice detector last held speech wait
    // (at most kLeadFrames blocks), and go first when it holds speech again.
    // `live_blocks` gives the block of the audio of each frame the live
    // hearing heard.
    struct QuietBlock {
        int number;       // of the block in the audio
        int first, end;   // its frames in `heard`
    };
    std::deque<QuietBlock> quiet;
    // The blocks the live hearing has still to hear: it hears them when its
    // words are asked for (a partial result, an endpoint during speech), so
    // that a session nobody asks for partial results never pays for it.
    std::vector<QuietBlock> live_pending;
    std::vector<int> live_blocks;
    std::vector<mfcc_t> live_features;
    std::vector<mfcc_t*> live_rows;
    Hypothesis final;            // the result once finalized
    // The speech heard again with the grammar (frames again_from..again_to
    // with the means of `again_voiced` speech frames), its utterance ended:
    // after half a second of silence the endpoint asks whether the words
    // are a whole command, and when the session ends there, the end of the
    // session takes the same hearing.
    bool again_held = false;
    int again_from = 0, again_to = 0;
    std::size_t again_voiced = 0;
    Path again_heard;          // the best path as it stood before the end
    bool again_through = false;  // a path of the grammar ran through the audio
    Path again_ended;          // the path of the ended utterance
    float again_relative_cost = kInfinity;

    int heard_frames() const { return static_cast<int>(heard.size() / width); }
    // How far the loud frames of the session stand above its quiet ones: the
    // 90th minus the 10th percentile of the first cepstral coefficient (the
    // features' measure of energy) over every frame heard. Noise lifts the
    // quiet frames.
    double loudness_gap() const {
        std::vector<mfcc_t> energy;
        energy.reserve(static_cast<std::size_t>(heard_frames()));
        for (std::size_t at = 0; at < heard.size(); at += width) energy.push_back(heard[at]);
        if (energy.empty()) return 0;
        const auto percentile = [&](double p) {
            const auto at = energy.begin() + static_cast<std::ptrdiff_t>(p * double(energy.size() - 1));
            std::nth_element(energy.begin(), at, energy.end());
            return double(*at);
        };
        return percentile(0.9) - percentile(0.1);
    }
    // The frames heard again at the end: the speech and kLeadFrames before
    // it, or all of them when the voice detector found no speech.
    void speech_span(int* from, int* to) const {
        *from = first_voiced < 0 ? 0 : std::max(0, first_voiced - kLeadFrames);
        *to = first_voiced < 0 ? heard_frames() : std::min(heard_frames(), last_voiced + 1);
    }
    // The feature means of the speech frames so far (the model's before any).
    std::vector<mfcc_t> speech_means(const Model& model) const {
        std::vector<mfcc_t> means = model.initial_means;
        if (voiced_frames > 0)
            for (std::size_t i = 0; i < means.size() && i < voiced_sum.size(); ++i)
                means[i] = static_cast<mfcc_t>(voiced_sum[i] / double(voiced_frames));
        return means;
    }
    // Frames first..end-1 of `heard` copied into *values, as the recogniser
    // takes them (*rows). The recogniser normalises the features it is given
    // in place: each hearing takes a copy (the phone loop heard the grammar
    // hearing's normalised features normalised once more).
    mfcc_t** copy_of(int first, int end, std::vector<mfcc_t>* values, std::vector<mfcc_t*>* rows) const {
        const auto at = [&](int f) { return heard.begin() + static_cast<std::ptrdiff_t>(std::size_t(f) * width); };
        values->assign(at(first), at(end));
        rows->clear();
        for (std::size_t f = 0; f < values->size(); f += width) rows->push_back(values->data() + f);
        return rows->data();
    }
    void keep(mfcc_t* const* frames, int32 count, bool voiced) {
        for (int32 f = 0; f < count; ++f) {
            if (voiced) {
                if (first_voiced < 0) first_voiced = heard_frames();
                last_voiced = heard_frames();
                ++voiced_frames;
                for (std::size_t i = 0; i < voiced_sum.size(); ++i) voiced_sum[i] += double(frames[f][i]);
            }
            heard.insert(heard.end(), frames[f], frames[f] + width);
        }
    }

    // The recogniser's path: `ended` after the end of the utterance (words
    // from the lattice, with posteriors), else as heard so far (confidence
    // 1). Frames count from the start of what the recogniser heard, times
    // from `offset` frames before it.
    // `frame_blocks`: the audio block of each frame the recogniser heard,
    // when it did not hear them all.
    Path path(ps_decoder_t* ps, const Model& model, bool ended, int offset = 0,
              const std::vector<int>* frame_blocks = nullptr) const {
        Path p;
        logmath_t* lmath = ps_get_logmath(ps);
        int32 score = 0;
        const char* hyp = ps_get_hyp(ps, &score);
        if (hyp == nullptr || *hyp == '\0') return p;
        p.likelihood = static_cast<float>(logmath_log_to_ln(lmath, score));
        for (ps_seg_t* seg = ps_seg_iter(ps); seg != nullptr; seg = ps_seg_next(seg)) {
            int32 posterior = 0;
            p.stretches.push_back(stretch_of(seg, &posterior));
            const char* reported = ps_seg_word(seg);
            const std::string word = model.grammar_word(reported == nullptr ? "" : reported);
            if (word.empty()) continue;  // silence and noise
            ScoredWord w;
            w.first = p.stretches.back().first;
            w.last = p.stretches.back().last;
            w.word.word = word;
            w.word.confidence =
                ended ? static_cast<float>(std::min(1.0, std::max(0.0, logmath_exp(lmath, posterior)))) : 1.0f;
            int first = w.first + offset, last = w.last + offset;
            if (frame_blocks != nullptr && !frame_blocks->empty()) {
                const auto at = [&](int f) {
                    return (*frame_blocks)[static_cast<std::size_t>(std::clamp(f, 0, int(frame_blocks->size()) - 1))];
                };
                first = at(w.first);
                last = at(w.last);
            }
            w.word.start = static_cast<float>(double(first) * kBlockSeconds);
            w.word.end = static_cast<float>(double(last + 1) * kBlockSeconds);
            p.words.push_back(std::move(w));
        }
        return p;
    }
};

Decoder::Decoder(std::shared_ptr<Model> model) : model_(std::move(model)), state_(std::make_unique<State>()) {}

std::unique_ptr<Decoder> Decoder::create(std::shared_ptr<Model> model, std::string* error) {
    std::unique_ptr<Decoder> d(new Decoder(std::move(model)));
    if (!d->model_->prepare(error)) return nullptr;
    cmd_ln_t* config = cmd_ln_init(nullptr, fe_get_args(), FALSE, "-samprate", "16000", "-remove_silence", "yes",
                                   "-vad_postspeech", std::to_string(kPostSpeechFrames).c_str(), nullptr);
    if (config != nullptr) {
        d->state_->voice = fe_init_auto_r(config);
        cmd_ln_free_r(config);
    }
    d->state_->features = fe_init_auto_r(d->model_->front_end_config());
    if (d->state_->voice == nullptr || d->state_->features == nullptr) {
        *error = "the recogniser's voice detector cannot start";
        return nullptr;
    }
    d->state_->width = static_cast<std::size_t>(fe_get_output_size(d->state_->features));
    const int width = fe_get_output_size(d->state_->voice);
    constexpr int kRows = 64;
    d->state_->cepstra.assign(static_cast<std::size_t>(width * kRows), 0);
    for (int r = 0; r < kRows; ++r) d->state_->rows.push_back(d->state_->cepstra.data() + r * width);
    return d;
}

Decoder::~Decoder() {
    if (!state_) return;
    if (state_->ps != nullptr) {
        if (state_->in_utterance) ps_end_utt(state_->ps);
        model_->release(state_->recognisers);
    }
    if (state_->voice != nullptr) fe_free(state_->voice);
    if (state_->features != nullptr) fe_free(state_->features);
}

void Decoder::start() {
    end_utterance();
    finalized_ = false;
    pending_.clear();
    zeros_ = 0;
    blocks_ = 0;
    heard_ = false;
    in_speech_ = false;
    last_speech_block_ = -1;
    cost_frames_ = -1;
    relative_cost_ = kInfinity;
    state_->heard.clear();
    state_->quiet.clear();
    state_->live_pending.clear();
    state_->live_blocks.clear();
    state_->again_held = false;
    state_->first_voiced = state_->last_voiced = -1;
    state_->final = Hypothesis{};
    state_->voiced_sum.assign(model_->initial_means.size(), 0.0);
    state_->voiced_frames = 0;
    fe_start_utt(state_->voice);
    fe_start_utt(state_->features);
    listening_ = false;
    started_ = true;
}

bool Decoder::listen() {
    if (listening_) return true;
    State& st = *state_;
    if (st.ps == nullptr) {
        std::string error;
        const auto recognisers = model_->acquire(&error);
        if (!recognisers) {
            VK_LOG(kError, error);
            return false;
        }
        st.recognisers = *recognisers;
        st.ps = recognisers->live;
    }
    set_means(st.ps, model_->initial_means);
    if (ps_set_search(st.ps, kLiveSearch) < 0) VK_LOG(kError, "the recogniser has no live search");
    // A new stream: word times count from this utterance's first sample.
    ps_start_stream(st.ps);
    if (ps_start_utt(st.ps) < 0) {
        VK_LOG(kError, "the recogniser cannot start an utterance");
        return false;
    }
    st.in_utterance = true;
    listening_ = true;
    return true;
}

void Decoder::end_utterance() {
    if (!state_->in_utterance) return;
    if (ps_end_utt(state_->ps) < 0) VK_LOG(kError, "the recogniser cannot end its utterance");
    int32 n = 0;
    fe_end_utt(state_->voice, state_->rows[0], &n);
    n = 0;
    fe_end_utt(state_->features, state_->rows[0], &n);
    state_->keep(state_->rows.data(), n, false);
    state_->in_utterance = false;
}

void Decoder::process_block(const int16_t* block) {
    // The voice detector: it keeps only voiced frames, so "in speech" is
    // whether it still holds the utterance open.
    const int16* in = block;
    std::size_t left = kBlock;
    while (left > 0) {
        int32 frames = static_cast<int32>(state_->rows.size());
        const std::size_t before = left;
        if (fe_process_frames(state_->voice, &in, &left, state_->rows.data(), &frames, nullptr) < 0) break;
        if (left == before && frames == 0) break;
    }
    ++blocks_;
    in_speech_ = fe_get_vad_state(state_->voice) != 0;
    // The recogniser's own features of the block, for both hearings, summed
    // while in speech.
    State& st = *state_;
    const int first_frame = st.heard_frames();
    in = block;
    left = kBlock;
    while (left > 0) {
        int32 frames = static_cast<int32>(st.rows.size());
        const std::size_t before = left;
        if (fe_process_frames(st.features, &in, &left, st.rows.data(), &frames, nullptr) < 0) break;
        st.keep(st.rows.data(), frames, in_speech_);
        if (left == before && frames == 0) break;
    }
    // The live hearing: partial results and endpointing during speech need
    // the words, not the silence around them (most of a session's audio, and
    // as costly to hear as speech). Its blocks wait until its words are asked
    // for.
    const State::QuietBlock current{static_cast<int>(blocks_) - 1, first_frame, st.heard_frames()};
    if (in_speech_) {
        for (const auto& quiet : st.quiet)
            if (quiet.first < quiet.end) st.live_pending.push_back(quiet);
        st.quiet.clear();
        if (current.first < current.end) st.live_pending.push_back(current);
    } else {
        st.quiet.push_back(current);
        if (st.quiet.size() > static_cast<std::size_t>(kLeadFrames)) st.quiet.pop_front();
    }
    if (in_speech_) {
        heard_ = true;
        last_speech_block_ = blocks_;
    }
}

namespace {

// The grammar's relative cost of words heard: how much the best way through
// them to a final state costs beyond the cheapest way through them.
float relative_cost_of(const Model& model, const char* hyp) {
    const WordGrammar& g = model.grammar;
    std::map<int32_t, float> reached{{g.start, 0.0f}};
    std::istringstream words(hyp == nullptr ? "" : hyp);
    for (std::string w; words >> w && !reached.empty();) {
        const std::string word = model.grammar_word(w);
        std::map<int32_t, float> next;
        for (const auto& [s, cost] : reached) {
            for (uint32_t i : model.arcs_from[static_cast<std::size_t>(s)]) {
                const WordArc& arc = g.arcs[i];
                if (arc.word != word) continue;
                auto [it, inserted] = next.emplace(arc.to, cost + arc.cost);
                if (!inserted) it->second = std::min(it->second, cost + arc.cost);
            }
        }
        reached = std::move(next);
    }
    float best = kInfinity, best_final = kInfinity;
    for (const auto& [s, cost] : reached) {
        best = std::min(best, cost);
        best_final = std::min(best_final, cost + g.final_cost[static_cast<std::size_t>(s)]);
    }
    return std::isinf(best_final) ? kInfinity : best_final - best;
}

}  // namespace

void Decoder::hear_live() {
    State& st = *state_;
    for (const State::QuietBlock& b : st.live_pending) {
        mfcc_t** rows = st.copy_of(b.first, b.end, &st.live_features, &st.live_rows);
        if (ps_process_cep(st.ps, rows, b.end - b.first, FALSE, FALSE) < 0)
            VK_LOG(kError, "the recogniser failed on a block of audio");
        st.live_blocks.resize(static_cast<std::size_t>(std::max(0, ps_get_n_frames(st.ps))), b.number);
    }
    st.live_pending.clear();
}

bool Decoder::hear_again() {
    State& st = *state_;
    int from = 0, to = 0;
    st.speech_span(&from, &to);
    if (st.again_held && st.again_from == from && st.again_to == to && st.again_voiced == st.voiced_frames)
        return true;
    ps_decoder_t* ps = st.recognisers.grammar;
    st.again_held = false;
    if (from >= to) return false;
    std::vector<mfcc_t> copy;
    std::vector<mfcc_t*> frames;
    st.copy_of(from, to, &copy, &frames);
    set_means(ps, st.speech_means(*model_));
    if (ps_set_search(ps, kGrammarSearch) < 0) VK_LOG(kError, "the recogniser has no grammar search");
    ps_start_stream(ps);
    if (ps_start_utt(ps) < 0) {
        VK_LOG(kError, "the recogniser cannot start an utterance");
        return false;
    }
    // All at once: every frame is searched before the utterance ends.
    if (ps_process_cep(ps, frames.data(), static_cast<int>(frames.size()), FALSE, TRUE) < 0)
        VK_LOG(kError, "the recogniser failed on the utterance heard again");
    // The best path as it stands, for when no path reaches the end of the
    // grammar: a command cut short still yields the words heard.
    st.again_heard = st.path(ps, *model_, false, from);
    int32 best_score = 0;
    st.again_through = ps_get_hyp(ps, &best_score) != nullptr;
    if (ps_end_utt(ps) < 0) VK_LOG(kError, "the recogniser cannot end its utterance");
    st.again_ended = st.path(ps, *model_, true, from);
    st.again_held = true;
    st.again_from = from;
    st.again_to = to;
    st.again_voiced = st.voiced_frames;
    // Whether the words are a whole command: those of the path that ends the
    // grammar, if its last word was spoken; else those of the best path as it
    // stands. Ending the utterance makes the recogniser prefer a way through
    // to the end of the grammar, over silence or over the end of the word
    // before if need be ("turn on the" comes out as "turn on the fan", "fan"
    // in the fewest frames its phones can take); the best path as it stands
    // is no better a guide while the command is complete: the silence model
    // may cover its last words more cheaply than the words with their
    // grammar costs ("turn on the" + silence over "radio in the kitchen").
    // A spoken last word lies mostly before the voice detector's end of
    // speech, and is longer than the shortest its phones can be.
    const int speech_end = st.last_voiced - kPostSpeechFrames - from;
    const auto spoken = [&](const ScoredWord& w) {
        const int frames = w.last - w.first + 1;
        const auto phones = model_->phone_count.find(w.word.word);
        const int least = phones == model_->phone_count.end() ? 0 : kSpokenPhoneFrames * phones->second;
        return 2 * (std::min(w.last, speech_end) - w.first + 1) > frames && frames >= least;
    };
    const Path& words =
        !st.again_ended.words.empty() && spoken(st.again_ended.words.back()) ? st.again_ended : st.again_heard;
    std::string text;
    for (const ScoredWord& w : words.words) text += (text.empty() ? "" : " ") + w.word.word;
    st.again_relative_cost = relative_cost_of(*model_, text.c_str());
    return true;
}

float Decoder::relative_cost() {
    // While the voice detector holds speech the words are still coming: the
    // live hearing's are enough. After it, the speech is heard again as the
    // end of the session would hear it (and the session takes that hearing
    // if it ends here): the live hearing, with the model's default feature
    // means and narrow beams, loses the last words of some voices, and
    // then no command ever looked complete before the 2 s rule.
    if (!heard_) return relative_cost_of(*model_, "");
    if (!in_speech_) return hear_again() ? state_->again_relative_cost : kInfinity;
    hear_live();
    const int32 frames = ps_get_n_frames(state_->ps);
    if (frames == cost_frames_) return relative_cost_;
    cost_frames_ = frames;
    int32 score = 0;
    relative_cost_ = relative_cost_of(*model_, ps_get_hyp(state_->ps, &score));
    return relative_cost_;
}

int Decoder::check_endpoint() {
    const float length = static_cast<float>(double(blocks_) * kBlockSeconds);
    float trailing = 0;
    if (!heard_) {
        trailing = length;
    } else if (!in_speech_) {
        trailing = static_cast<float>(double(blocks_ - last_speech_block_ + kPostSpeechFrames) * kBlockSeconds);
        // The speech is heard again as soon as the voice detector ends it, not
        // when the silence is long enough for a rule that asks whether the
        // words are a whole command: the hearing then runs while that silence
        // comes in, not after it, where the user waits for it.
        const bool asks_cost = std::any_of(rules_.begin(), rules_.end(), [](const EndpointRule& r) {
            return r.set && !std::isinf(r.max_relative_cost) && !std::isnan(r.max_relative_cost);
        });
        if (asks_cost) hear_again();
    }
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const EndpointRule& r = rules_[i];
        if (!r.set) continue;
        if (r.must_contain_nonsilence && !heard_) continue;
        if (trailing < r.min_trailing_silence) continue;
        if (length < r.min_utterance_length) continue;
        if (!std::isinf(r.max_relative_cost) && !(relative_cost() <= r.max_relative_cost)) continue;
        if (std::isnan(r.max_relative_cost)) continue;
        return static_cast<int>(i) + 1;
    }
    return 0;
}

int Decoder::decode(const float* samples, std::size_t count, bool endpointing, double sample_rate) {
    if (!started_) start();
    if (finalized_) {
        VK_LOG(kWarning, "audio fed after the end of decoding is ignored");
        return 0;
    }
    if (sample_rate != kSampleRate) {
        // The recogniser hears 16 kHz only: other audio would be misheard.
        VK_LOG(kError, "audio at " + std::to_string(sample_rate) + " Hz refused: the recogniser takes 16000 Hz");
        return -1;
    }
    if (count > 0 && samples == nullptr) {
        VK_LOG(kError, "no samples given");
        return -1;
    }
    if (!listen()) return -1;
    bool any_rule = false;
    for (const auto& r : rules_) any_rule = any_rule || r.set;
    endpointing = endpointing && any_rule;
    for (std::size_t i = 0; i < count; ++i) {
        const float v = samples[i];
        const float clamped = std::isnan(v) ? 0.0f : std::min(32767.0f, std::max(-32768.0f, std::nearbyint(v)));
        const auto sample = static_cast<int16_t>(clamped);
        if (sample != 0 && zeros_ >= kDigitalSilence) {
            // A sound after digital silence starts a block: the zeros of the
            // unfinished block go (under 10 ms, and every frame over them is
            // the same), so that the frames fall on the sound where the audio
            // puts them, not where the session happened to start. Over exact
            // zeros the features sit at their floor and the search is close
            // enough between its paths that a few milliseconds of shift
            // changed the words.
            pending_.clear();
        }
        zeros_ = sample == 0 ? zeros_ + 1 : 0;
        pending_.push_back(sample);
        if (pending_.size() < kBlock) continue;
        process_block(pending_.data());
        pending_.clear();
        if (endpointing) {
            if (int rule = check_endpoint()) return rule;
        }
    }
    return 0;
}

bool Decoder::hear_loop(int from, int to) {
    State& st = *state_;
    ps_decoder_t* ps = st.recognisers.loop;
    std::vector<mfcc_t> copy;
    std::vector<mfcc_t*> frames;
    st.copy_of(from, to, &copy, &frames);
    set_means(ps, st.speech_means(*model_));
    ps_start_stream(ps);
    if (ps_start_utt(ps) < 0) {
        VK_LOG(kError, "the recogniser cannot start an utterance");
        return false;
    }
    if (ps_process_cep(ps, frames.data(), static_cast<int>(frames.size()), FALSE, TRUE) < 0)
        VK_LOG(kError, "the recogniser failed on the utterance heard by the phone loop");
    return true;
}

void Decoder::finalize() {
    if (!started_ || finalized_ || !listen()) {
        finalized_ = true;
        return;
    }
    if (!pending_.empty()) {
        pending_.resize(kBlock, 0);
        process_block(pending_.data());
        pending_.clear();
    }
    // The first hearing started from the model's default feature means; the
    // utterance is heard once more with the means of its own speech frames,
    // by the grammar and by the phone loop. Nothing carries over from
    // earlier sessions, so any recogniser of the pool hears it alike.
    end_utterance();
    State& st = *state_;
    // The speech and a little around it; everything when no speech was found.
    int from = 0, to = 0;
    st.speech_span(&from, &to);
    ps_decoder_t* ps = st.recognisers.grammar;
    Path heard, ended;
    bool through = false;  // a path of the grammar runs through the audio as heard
    bool fallback = false;
    if (hear_again()) {
        heard = std::move(st.again_heard);
        through = st.again_through;
        ended = std::move(st.again_ended);
        st.again_held = false;
        if (!heard.words.empty() && (ended.words.empty() || (!use_final_probs_ && !same_words(heard, ended)))) {
            // Ending the utterance makes the recogniser prefer a path through
            // to the end of the grammar ("turn on the" + silence comes out as
            // a whole command). Without final probabilities the result is the
            // path as heard; its words take their posteriors from the lattice.
            for (ScoredWord& w : heard.words) w.word.confidence = lattice_confidence(w.word.word, w.first);
            ended = std::move(heard);
            fallback = true;
        }
    }
    const auto not_speech = [&](const ScoredWord& w) {
        const auto phones = model_->phone_count.find(w.word.word);
        return phones != model_->phone_count.end() && w.last - w.first + 1 > kMaxFramesPerPhone * phones->second;
    };
    if (std::any_of(ended.words.begin(), ended.words.end(), not_speech)) ended.words.clear();
    if (!ended.words.empty()) {
        // The phone loop over the same frames: how much better each word of
        // the grammar's path does than the loop. A word answers for its own
        // frames and for half of the silence or noise on either side of it
        // (all of it before the first word and after the last): speech the
        // grammar cannot place ends up there, next to the words it fits
        // worst.
        std::vector<Stretch> loop;
        if (through && hear_loop(from, to)) {
            loop = stretches(st.recognisers.loop);
            if (ps_end_utt(st.recognisers.loop) < 0) VK_LOG(kError, "the recogniser cannot end its utterance");
        }
        const double ln_unit = std::log(logmath_get_base(ps_get_logmath(ps)));
        // `margin` per frame over `frames` frames, above 0 when sure.
        const auto sure = [](double margin, int frames) {
            return 1 / (1 + std::exp(-margin * std::sqrt(double(frames)) / kUnsureSpread));
        };
        const double slack = kNoiseSlack * std::max(0.0, kQuietGap - st.loudness_gap());
        const std::size_t count = ended.words.size();
        std::vector<double> margins(count), own(count);
        std::vector<int> frames(count);
        int word_frames = 0;
        double own_sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const ScoredWord& w = ended.words[i];
            const int first = i == 0 ? 0 : (ended.words[i - 1].last + w.first + 1) / 2;
            const int last = i + 1 == count ? to - from - 1 : (w.last + ended.words[i + 1].first) / 2;
            const int n = w.last - w.first + 1;
            // No loop path: nothing is known to support the words.
            const double against_loop =
                (score_over(ended.stretches, first, last) - score_over(loop, first, last)) * ln_unit / n -
                kUnsureMargin;
            own[i] = score_over(ended.stretches, w.first, w.last, &Stretch::acoustic) * ln_unit / n;
            const double span = score_over(ended.stretches, first, last, &Stretch::acoustic) * ln_unit / n;
            margins[i] = loop.empty() ? -INFINITY
                                      : std::min({against_loop, own[i] - kWordMargin, span - kSpanMargin}) + slack;
            frames[i] = n;
            word_frames += n;
            own_sum += own[i] * n;
        }
        // The word that stands out from the others answers for the whole.
        std::size_t odd = count;
        double odd_by = kOddWordMargin;
        for (std::size_t i = 0; count > 1 && i < count; ++i) {
            const double others = (own_sum - own[i] * frames[i]) / (word_frames - frames[i]);
            const double by = (own[i] - others) * std::sqrt(double(frames[i]));
            if (by < odd_by) {
                odd = i;
                odd_by = by;
            }
        }
        if (odd < count) {
            const double whole = score_over(ended.stretches, 0, to - from - 1, &Stretch::acoustic) * ln_unit /
                                     std::max(1, word_frames) -
                                 kUtteranceMargin + slack;
            margins[odd] = std::min(margins[odd], whole);
        }
        double sum = 0;  // of the words' margins, each weighed by its frames
        int weight = 0;
        for (std::size_t i = 0; i < count; ++i) {
            ScoredWord& w = ended.words[i];
            w.word.confidence = static_cast<float>(w.word.confidence * sure(margins[i], frames[i]));
            sum += margins[i] * frames[i];
            weight += frames[i];
        }
        // The path as heard stands in for a command cut short, not for audio
        // that does not support it (noise the grammar's first words fit best).
        if (fallback && sure(sum / std::max(1, weight), std::max(1, weight)) < 0.5) ended.words.clear();
    }
    st.final = to_hypothesis(ended);
    finalized_ = true;
}

float Decoder::lattice_confidence(const std::string& word, int first) {
    // A word of the path as heard starts where one of the lattice's nodes
    // does, give or take a few frames of segmentation.
    constexpr int kStartSlack = 5;
    ps_decoder_t* ps = state_->recognisers.grammar;
    ps_get_prob(ps);  // makes the lattice and its posteriors
    ps_lattice_t* dag = ps_get_lattice(ps);
    if (dag == nullptr) return 0;
    logmath_t* lmath = ps_get_logmath(ps);
    double best = 0;
    for (ps_latnode_iter_t* it = ps_latnode_iter(dag); it != nullptr; it = ps_latnode_iter_next(it)) {
        ps_latnode_t* node = ps_latnode_iter_node(it);
        int16 first_end = 0, last_end = 0;
        if (std::abs(ps_latnode_times(node, &first_end, &last_end) - first) > kStartSlack) continue;
        const char* base = ps_latnode_baseword(dag, node);
        if (model_->grammar_word(base == nullptr ? "" : base) != word) continue;
        ps_latlink_t* link = nullptr;
        best = std::max(best, logmath_exp(lmath, ps_latnode_prob(dag, node, &link)));
    }
    return static_cast<float>(std::min(1.0, best));
}

Hypothesis Decoder::best() {
    if (!started_) return Hypothesis{};
    if (finalized_) return state_->final;
    if (!listen()) return Hypothesis{};
    hear_live();
    Hypothesis h = to_hypothesis(state_->path(state_->ps, *model_, false, 0, &state_->live_blocks));
    if (h.words.empty()) {
        // No segmentation to be had: the words of the hypothesis, untimed.
        int32 score = 0;
        const char* hyp = ps_get_hyp(state_->ps, &score);
        std::istringstream in(hyp == nullptr ? "" : hyp);
        const float now = static_cast<float>(double(blocks_) * kBlockSeconds);
        for (std::string w; in >> w;) {
            const std::string word = model_->grammar_word(w);
            if (!word.empty()) h.words.push_back(DecodedWord{word, 1.0f, now, now});
        }
    }
    return h;
}

}  // namespace vokra_kaldi::sphinx
