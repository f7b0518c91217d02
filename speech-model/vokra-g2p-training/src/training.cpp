/*
 * Learns spelling-to-sound models from a pronunciation dictionary and measures how well they do.
 * Dictionary lines become entries of letters and phones, which can be divided into a training and
 * a held-out list. Expectation maximisation cuts the entries into small aligned chunks, and the
 * chunk sequences train an n-gram model. That model is written as two transducers: align.fst turns
 * letters into letter chunks, g2p.fst turns letter chunks into phone chunks. The letter-chunk
 * numbers that join them are written to no symbol table, so both must come from the same run.
 * Evaluation loads the set from disk, so training has to come first.
 */
#include "vokra/g2p_training/training.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "ngram_builder/grammar.hpp"
#include "ngram_builder/ngram_builder.hpp"
#include "vokra/asr_injection/g2p.hpp"
#include "vokra/fst/fst.hpp"

namespace vokra::g2p_training {

namespace fs = std::filesystem;
using vokra::common::Error;

namespace {

// The chunk moves of the alignment: (letters, phones).
constexpr std::pair<int, int> kMoves[] = {{1, 0}, {1, 1}, {1, 2}, {2, 1}};

// Chunk symbols: letters or phones joined by '|'; no phone at all is "_".
std::string join(const std::vector<std::string>& items, std::size_t from, std::size_t count) {
    std::string out;
    for (std::size_t i = from; i < from + count; ++i) out += (i > from ? "|" : "") + items[i];
    return out;
}
// A silent chunk gets "_" as an ordinary symbol with a number of its own in out_syms.txt, apart
// from <eps>, which is 0.
std::string phone_symbol(const std::vector<std::string>& phones) { return phones.empty() ? "_" : join(phones, 0, phones.size()); }
std::string letter_symbol(const std::vector<std::string>& letters) { return join(letters, 0, letters.size()); }

// Dense numbering of letters and phones and of their chunks, so that the
// expectation-maximisation tables are plain arrays.
class ChunkIndex {
public:
    explicit ChunkIndex(const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            // The size is read before the insertion, so numbers start at 1. A repeated letter
            // keeps its first number, as emplace leaves an existing key alone.
            for (const auto& l : e.letters) letters_.emplace(l, static_cast<int>(letters_.size()) + 1);
            for (const auto& p : e.phones) phones_.emplace(p, static_cast<int>(phones_.size()) + 1);
        }
        const std::size_t nl = letters_.size(), np = phones_.size();
        // One unused slot, the single letters, then every ordered pair. The phone side is laid out
        // alike, but there slot 0 means no phone. The tables hold the product of both: 30 letters
        // and 40 phones give 931 * 1641 = 1527771 numbers.
        letter_chunks_ = 1 + nl + nl * nl;
        phone_chunks_ = 1 + np + np * np;
    }
    // Only entries given to the constructor can be looked up; at() throws for a letter or phone it
    // has not numbered.
    std::vector<int> letter_ids(const Entry& e) const {
        std::vector<int> out;
        for (const auto& l : e.letters) out.push_back(letters_.at(l));
        return out;
    }
    std::vector<int> phone_ids(const Entry& e) const {
        std::vector<int> out;
        for (const auto& p : e.phones) out.push_back(phones_.at(p));
        return out;
    }
    // Maps the chunk of a letters at i and b phones at j to its slot in the tables. The caller
    // must have checked that i + a and j + b stay within the word. With 3 letters, the pair (2, 3)
    // becomes 3 + 1 * 3 + 3 = 9, clear of the single letters 1 to 3.
    std::size_t token(const std::vector<int>& l, int i, int a, const std::vector<int>& p, int j, int b) const {
        const std::size_t nl = letters_.size(), np = phones_.size();
        const std::size_t lc = a == 1 ? std::size_t(l[i]) : nl + std::size_t(l[i] - 1) * nl + std::size_t(l[i + 1]);
        std::size_t pc = 0;
        if (b == 1) pc = std::size_t(p[j]);
        if (b == 2) pc = np + std::size_t(p[j] - 1) * np + std::size_t(p[j + 1]);
        return lc * phone_chunks_ + pc;
    }
    std::size_t size() const { return letter_chunks_ * phone_chunks_; }

private:
    std::map<std::string, int> letters_;
    std::map<std::string, int> phones_;
    std::size_t letter_chunks_ = 0;
    std::size_t phone_chunks_ = 0;
};

void write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Counts the fewest insertions, deletions and substitutions that turn a into b, keeping one row of
// the usual table. After round i, row[j] is the distance between the first i items of a and the
// first j of b.
std::size_t edit_distance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is saved before it is overwritten, because the next column needs it
            // as its diagonal neighbour.
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

// Splits UTF-8 text into characters by the length that each lead byte announces, so an accented
// letter of two bytes stays one letter.
std::vector<std::string> letters_of(std::string_view word) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < word.size();) {
        const auto c = static_cast<unsigned char>(word[i]);
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // A character cut off at the end of the word is shortened to the bytes that are left, so i
        // never passes the end.
        n = std::min(n, word.size() - i);
        out.emplace_back(word.substr(i, n));
        i += n;
    }
    return out;
}

Result<std::vector<Entry>> read_dictionary(const fs::path& path) {
    std::ifstream in(path);
    if (!in) return std::unexpected(Error("cannot read the dictionary " + path.string()));
    std::vector<Entry> out;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line. Blank lines and lines
        // holding only a remark then yield no word and are passed over.
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string word;
        if (!(fields >> word)) continue;
        // "word(2)" is a further pronunciation of "word".
        if (word.size() > 3 && word.back() == ')') {
            const auto open = word.rfind('(');
            if (open != std::string::npos && open > 0) word.erase(open);
        }
        // Only ASCII capitals are lowered; the bytes of other letters stay as they are.
        for (char& c : word)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        Entry e;
        e.word = word;
        e.letters = letters_of(word);
        for (std::string p; fields >> p;) e.phones.push_back(p);
        if (!e.letters.empty() && !e.phones.empty()) out.push_back(std::move(e));
    }
    return out;
}

// Deals out whole words, not entries, so that no pronunciation of a held-out word reaches the
// training list. Both lists are appended to and keep the order of the input.
void hold_out(std::vector<Entry> entries, std::size_t every, std::vector<Entry>* training,
              std::vector<Entry>* held_out) {
    std::unordered_map<std::string, std::size_t> rank;
    for (Entry& e : entries) {
        // A word's rank is its place among the distinct words by first appearance; later entries
        // of the same word find that rank again.
        const auto [it, added] = rank.emplace(e.word, rank.size());
        // With every = 20 the ranks 19, 39, 59 and so on are held out. Zero holds out nothing, and
        // the test for it comes first so that the remainder is never taken by zero.
        const bool out = every > 0 && it->second % every == every - 1;
        (out ? held_out : training)->push_back(std::move(e));
    }
}

// Learns chunk probabilities by forward-backward passes over all the entries, then picks one best
// path for each entry. The result has one element per entry in the same order; an element is empty
// where no path exists, as when there are more than twice as many phones as letters.
std::vector<std::vector<Chunk>> align(const std::vector<Entry>& entries, int iterations) {
    const ChunkIndex index(entries);
    std::vector<double> theta(index.size(), 1.0);
    std::vector<double> counts(index.size());
    std::vector<double> alpha, beta;
    for (int round = 0; round < iterations; ++round) {
        std::fill(counts.begin(), counts.end(), 0.0);
        for (const Entry& e : entries) {
            const auto l = index.letter_ids(e);
            const auto p = index.phone_ids(e);
            const int n = static_cast<int>(l.size()), m = static_cast<int>(p.size());
            const auto at = [m](int i, int j) { return std::size_t(i) * std::size_t(m + 1) + std::size_t(j); };
            alpha.assign(std::size_t(n + 1) * std::size_t(m + 1), 0.0);
            beta.assign(alpha.size(), 0.0);
            alpha[at(0, 0)] = 1;
            // alpha[at(i, j)] sums the weights of all the ways to reach i letters and j phones.
            // Each move takes at least one letter, so going up in i finishes a cell before it is
            // read.
            for (int i = 0; i <= n; ++i)
                for (int j = 0; j <= m; ++j) {
                    if (alpha[at(i, j)] == 0) continue;
                    for (auto [a, b] : kMoves)
                        if (i + a <= n && j + b <= m)
                            alpha[at(i + a, j + b)] += alpha[at(i, j)] * theta[index.token(l, i, a, p, j, b)];
                }
            const double total = alpha[at(n, m)];
            // In the first round all weights are 1, so the total counts the alignments: two
            // letters with one phone have 3. An entry whose total is zero or not finite adds
            // nothing in this round, as the division below would spoil the counts.
            if (!(total > 0) || !std::isfinite(total)) continue;
            beta[at(n, m)] = 1;
            // beta is the same sum from a cell to the end of the word, so it is filled backwards,
            // after the cells that its moves lead to.
            for (int i = n; i >= 0; --i)
                for (int j = m; j >= 0; --j)
                    for (auto [a, b] : kMoves)
                        if (i + a <= n && j + b <= m)
                            beta[at(i, j)] += theta[index.token(l, i, a, p, j, b)] * beta[at(i + a, j + b)];
            for (int i = 0; i <= n; ++i)
                for (int j = 0; j <= m; ++j) {
                    if (alpha[at(i, j)] == 0) continue;
                    for (auto [a, b] : kMoves) {
                        if (i + a > n || j + b > m) continue;
                        const std::size_t t = index.token(l, i, a, p, j, b);
                        // Adds the share of the entry's total weight that passes through this
                        // chunk here. With 3 equally weighted alignments, a chunk used at this
                        // place in one of them gets 1/3.
                        counts[t] += alpha[at(i, j)] * theta[t] * beta[at(i + a, j + b)] / total;
                    }
                }
        }
        double sum = 0;
        for (double c : counts) sum += c;
        // If no entry could be counted, the weights stay as they were and are not divided by zero.
        if (!(sum > 0)) break;
        // The probabilities sum to 1 over all chunks together, not for each letter chunk. Every
        // further chunk multiplies a path by a factor of at most 1, which favours paths of few and
        // frequent chunks.
        for (std::size_t t = 0; t < theta.size(); ++t) theta[t] = counts[t] / sum;
    }

    // The most probable alignment of each entry.
    std::vector<std::vector<Chunk>> out;
    out.reserve(entries.size());
    std::vector<double> best;
    std::vector<std::pair<int, int>> from;
    for (const Entry& e : entries) {
        const auto l = index.letter_ids(e);
        const auto p = index.phone_ids(e);
        const int n = static_cast<int>(l.size()), m = static_cast<int>(p.size());
        const auto at = [m](int i, int j) { return std::size_t(i) * std::size_t(m + 1) + std::size_t(j); };
        // Scores are sums of logarithms, so long words do not underflow; minus infinity marks a
        // cell that no path has reached.
        best.assign(std::size_t(n + 1) * std::size_t(m + 1), -std::numeric_limits<double>::infinity());
        from.assign(best.size(), {0, 0});
        best[at(0, 0)] = 0;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= m; ++j) {
                if (std::isinf(best[at(i, j)])) continue;
                for (auto [a, b] : kMoves) {
                    if (i + a > n || j + b > m) continue;
                    const double t = theta[index.token(l, i, a, p, j, b)];
                    if (!(t > 0)) continue;
                    const double score = best[at(i, j)] + std::log(t);
                    // On a tie the path found first stays, which keeps the result the same from
                    // run to run.
                    if (score > best[at(i + a, j + b)]) {
                        best[at(i + a, j + b)] = score;
                        from[at(i + a, j + b)] = {a, b};
                    }
                }
            }
        std::vector<Chunk> chunks;
        if (!std::isinf(best[at(n, m)])) {
            // Walks back from the end by the moves stored in from, so the chunks come out last
            // first and are reversed afterwards. Each move takes a letter, so the walk ends.
            for (int i = n, j = m; i > 0 || j > 0;) {
                const auto [a, b] = from[at(i, j)];
                Chunk c;
                c.letters.assign(e.letters.begin() + (i - a), e.letters.begin() + i);
                c.phones.assign(e.phones.begin() + (j - b), e.phones.begin() + j);
                chunks.push_back(std::move(c));
                i -= a;
                j -= b;
            }
            std::reverse(chunks.begin(), chunks.end());
        }
        out.push_back(std::move(chunks));
    }
    return out;
}

// Aligns the entries, trains the joint model and writes in_syms.txt, out_syms.txt, g2p.fst and
// align.fst into dir. The directory is touched only once the n-gram model has been trained, so an
// earlier error leaves an existing set as it was.
Result<void> train_model_set(const std::vector<Entry>& entries, const fs::path& dir, const Options& options) {
    const auto aligned = align(entries, options.iterations);

    // Joint tokens "letters}phones", numbered for the n-gram grammar; the
    // letter chunks and phone chunks get symbols of their own.
    ngram_builder::Corpus corpus;
    std::map<std::string, std::pair<std::string, std::string>> parts;  // token -> (letter chunk, phone chunk)
    std::map<std::string, int> letter_chunks, phone_chunks, letters;
    for (const auto& chunks : aligned) {
        if (chunks.empty()) continue;
        ngram_builder::Sentence sentence;
        for (const Chunk& c : chunks) {
            const std::string ls = letter_symbol(c.letters), ps = phone_symbol(c.phones);
            const std::string token = ls + "}" + ps;
            parts.emplace(token, std::make_pair(ls, ps));
            letter_chunks.emplace(ls, 0);
            phone_chunks.emplace(ps, 0);
            for (const auto& l : c.letters) letters.emplace(l, 0);
            corpus.vocabulary.add_word(token);
            sentence.words.push_back(token);
        }
        corpus.sentences.push_back(std::move(sentence));
    }
    if (corpus.sentences.empty()) return std::unexpected(Error("no dictionary entry could be aligned"));
    // Numbers follow the sorted order of the map and start at 1, because label 0 is the empty
    // symbol in the transducers.
    auto number = [](std::map<std::string, int>& table) {
        int key = 1;
        for (auto& [symbol, k] : table) k = key++;
    };
    number(letter_chunks);
    number(phone_chunks);
    number(letters);

    auto builder = ngram_builder::NgramBuilder::create(options.order, std::vector<std::uint32_t>(options.order, 0));
    if (!builder) return std::unexpected(builder.error());
    auto model = builder->train(std::move(corpus));
    if (!model) return std::unexpected(Error("training the joint n-gram model failed", model.error()));

    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string joint_text = "<eps>\t0\n";
    int key = 1;
    // The table passes through a short-lived file because it is made by the reader of symbol
    // files. That file is removed before the result is checked, so a failed read does not leave it
    // behind.
    for (const auto& [token, unused] : parts) joint_text += fmt::format("{}\t{}\n", token, key++);
    write_text(dir / "joint_syms.txt", joint_text);
    auto joint = vokra::fst::read_symbol_table(dir / "joint_syms.txt");
    fs::remove(dir / "joint_syms.txt", ec);
    if (!joint) return std::unexpected(Error("cannot make the joint symbol table", joint.error()));
    auto grammar = ngram_builder::compile_ngram_grammar(*model, *joint);
    if (!grammar) return std::unexpected(Error("compiling the joint n-gram grammar failed", grammar.error()));

    // "g2p.fst": the grammar with each joint token split into its letter
    // chunk (in) and phone chunk (out); back-off arcs become empty ones.
    vokra::fst::Fst g2p;
    // All states are added first and in order, so state numbers equal those of the grammar and
    // arcs can point to later states.
    for (int s = 0; s < grammar->num_states(); ++s) g2p.add_state();
    g2p.set_start(grammar->start());
    for (int s = 0; s < grammar->num_states(); ++s) {
        if (grammar->is_final(s)) g2p.set_final(s, grammar->final_weight(s));
        for (const ArcRecord& arc : grammar->arcs(s)) {
            int in = 0, out = 0;
            // For "s|h}SH" the arc reads the number of "s|h" and writes that of "SH". A label that
            // is not a joint token keeps 0 on both sides, and the weight is carried over in each
            // case.
            if (arc.ilabel != 0) {
                const auto it = parts.find(joint->find_symbol(arc.ilabel));
                if (it != parts.end()) {
                    in = letter_chunks.at(it->second.first);
                    out = phone_chunks.at(it->second.second);
                }
            }
            g2p.add_arc(s, in, out, arc.weight, arc.nextstate);
        }
    }

    // "align.fst": letters in, letter chunks out; a chunk of two letters
    // gives its symbol on the first.
    vokra::fst::Fst aligner;
    // One state is both start and end, and every chunk is a loop through it, so any sequence of
    // known chunks is accepted. The arcs weigh nothing; the choice between divisions of a word is
    // left to the weights of g2p.fst.
    const int home = aligner.add_state();
    aligner.set_start(home);
    aligner.set_final(home, 0.0f);
    for (const auto& [chunk, chunk_key] : letter_chunks) {
        const auto pieces = [&] {
            std::vector<std::string> out;
            std::size_t start = 0;
            for (std::size_t bar = chunk.find('|'); bar != std::string::npos; bar = chunk.find('|', start)) {
                out.push_back(chunk.substr(start, bar - start));
                start = bar + 1;
            }
            out.push_back(chunk.substr(start));
            return out;
        }();
        int at = home;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // The last letter returns home and the others lead to a fresh state. "s|h" takes two
            // arcs through one new state, while "x" is a single arc from home to home.
            const int to = i + 1 == pieces.size() ? home : aligner.add_state();
            aligner.add_arc(at, letters.at(pieces[i]), i == 0 ? chunk_key : 0, 0.0f, to);
            at = to;
        }
    }

    std::string in_text = "<eps>\t0\n", out_text = "<eps>\t0\n";
    for (const auto& [symbol, k] : letters) in_text += fmt::format("{}\t{}\n", symbol, k);
    for (const auto& [symbol, k] : phone_chunks) out_text += fmt::format("{}\t{}\n", symbol, k);
    write_text(dir / "in_syms.txt", in_text);
    write_text(dir / "out_syms.txt", out_text);
    if (auto w = vokra::fst::write_fst_file(g2p, dir / "g2p.fst"); !w)
        return std::unexpected(Error("cannot write g2p.fst", w.error()));
    if (auto w = vokra::fst::write_fst_file(aligner, dir / "align.fst"); !w)
        return std::unexpected(Error("cannot write align.fst", w.error()));
    return {};
}

// Scores the best guess for each distinct word against the nearest of its reference
// pronunciations. The first word that fails to be phonetised ends the evaluation with an error; a
// word with no pronunciation is scored as an empty guess, so all its reference phones count as
// errors.
Result<Evaluation> evaluate(const fs::path& models_dir, std::string_view language, const std::vector<Entry>& held_out) {
    auto model = vokra::asr_injection::G2pModel::load(models_dir, language, std::nullopt);
    if (!model) return std::unexpected(Error("cannot load the model set", model.error()));
    std::map<std::string, std::vector<const Entry*>> by_word;
    for (const Entry& e : held_out) by_word[e.word].push_back(&e);
    Evaluation ev;
    for (const auto& [word, refs] : by_word) {
        auto prons = model->phonetize(word, 1, true, "");
        if (!prons) return std::unexpected(Error("phonetising '" + word + "' failed", prons.error()));
        std::vector<std::string> guess;
        if (!prons->empty()) {
            std::istringstream in(prons->front());
            for (std::string p; in >> p;) guess.push_back(p);
        }
        std::size_t errors = std::numeric_limits<std::size_t>::max(), length = 0;
        for (const Entry* ref : refs) {
            const std::size_t d = edit_distance(ref->phones, guess);
            // The length is taken from the same reference as the errors, so both figures describe
            // one pronunciation. On a tie the earlier reference stays.
            if (d < errors) {
                errors = d;
                length = ref->phones.size();
            }
        }
        ++ev.words;
        ev.wrong_words += errors == 0 ? 0 : 1;
        ev.phones += length;
        ev.phone_errors += errors;
    }
    return ev;
}

// Writes one line for each requested word that the dictionary has, in the order of words, and
// passes over the rest. The match is exact, so words must be in lower case when the entries come
// from read_dictionary.
Result<void> write_pronunciations(const std::vector<Entry>& entries, const std::vector<std::string>& words,
                                  const fs::path& file) {
    std::map<std::string, const Entry*> first;
    // try_emplace keeps the first entry of a word, so further pronunciations are not written. The
    // pointers refer into entries, which must not change meanwhile.
    for (const Entry& e : entries) first.try_emplace(e.word, &e);
    std::ofstream out(file, std::ios::trunc);
    for (const std::string& word : words) {
        auto found = first.find(word);
        if (found == first.end()) continue;
        out << word;
        for (const std::string& phone : found->second->phones) out << ' ' << phone;
        out << '\n';
    }
    // Flushing first brings out errors of buffered writes. The one check after it also covers a
    // file that could not be opened.
    out.flush();
    if (!out) return std::unexpected(vokra::common::Error("cannot write " + file.string()));
    return {};
}

}  // namespace vokra::g2p_training
