/*
 * Turns OpenFst files into plain arrays: a phone-level search graph, or a word grammar for back
 * ends that search words. The dynamic builders first put the entity grammars into the root with
 * expand_grammar; the phone-level one then composes a lexicon transducer with the result, and
 * flatten copies the composition out. The static builders take a ready graph straight to flatten
 * or to_word_grammar. Each builder reads the words symbol table first, because labels are mere
 * numbers until it names them. Unreadable files fail the build with a reason in *error, while
 * lexicon entries that cannot be used are logged and skipped.
 */
#include "graph.hpp"

#include <fst/arcsort.h>
#include <fst/compose.h>
#include <fst/connect.h>
#include <fst/const-fst.h>
#include <fst/fst.h>
#include <fst/replace-util.h>
#include <fst/replace.h>
#include <fst/rmepsilon.h>
#include <fst/symbol-table.h>
#include <fst/vector-fst.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "log.hpp"

namespace vokra_kaldi {

namespace {

using fst::StdArc;
using fst::StdVectorFst;

constexpr int32_t kFstMagic = 2125659606;

// Peeks at the header (magic number, then the type name with its length in front) to choose the
// reader, closes that stream, and lets OpenFst read the file again from its path. Null with *error
// set on failure.
std::unique_ptr<StdVectorFst> read_fst(const std::string& path, std::string* error) {
    std::string type;
    {
        std::ifstream in(path, std::ios::binary);
        int32_t magic = 0, length = 0;
        // The length is checked before the resize below: a negative one would turn into a huge
        // size, and a corrupt one could ask for gigabytes.
        if (!in || !in.read(reinterpret_cast<char*>(&magic), sizeof magic) || magic != kFstMagic ||
            !in.read(reinterpret_cast<char*>(&length), sizeof length) || length < 0 || length > 64) {
            *error = "not a transducer file: " + path;
            return nullptr;
        }
        type.resize(static_cast<std::size_t>(length));
        in.read(&type[0], length);
    }
    // Read by type directly: the type registry of the shared OpenFst library
    // is not visible from inside this library.
    std::unique_ptr<StdVectorFst> g;
    if (type == "vector") {
        g.reset(StdVectorFst::Read(path));
    } else if (type == "const") {
        // A const transducer cannot be changed, and the later steps relabel arcs and add states,
        // so it is copied into a vector one.
        std::unique_ptr<fst::StdConstFst> c(fst::StdConstFst::Read(path));
        if (c) g = std::make_unique<StdVectorFst>(*c);
    } else {
        *error = "unsupported transducer type '" + type + "' in " + path;
        return nullptr;
    }
    // OpenFst marks a broken transducer with the kError property; false asks for the stored bit
    // without computing anything.
    if (!g || g->Properties(fst::kError, false)) {
        *error = "cannot read transducer " + path;
        return nullptr;
    }
    return g;
}

std::unique_ptr<fst::SymbolTable> read_words(const std::string& path, std::string* error) {
    std::unique_ptr<fst::SymbolTable> table(fst::SymbolTable::ReadText(path));
    if (!table) *error = "cannot read words symbol table " + path;
    return table;
}

// Disambiguation symbols ("#0", "#start_x", ...) and sentence boundaries
// carry no sound and no word.
bool is_silent_symbol(const std::string& symbol) {
    // An empty symbol, which is what the table gives for a label it lacks, is not silent: callers
    // have to test for it themselves.
    return (!symbol.empty() && symbol[0] == '#') || symbol == "<eps>" || symbol == "<s>" || symbol == "</s>";
}

// Copies an OpenFst graph (phones in, words out) into the search structure,
// keeping only word labels that name real words.
void flatten(const StdVectorFst& g, const fst::SymbolTable& words, int num_phones, SearchGraph* out) {
    out->start = g.Start() == fst::kNoStateId ? -1 : static_cast<int32_t>(g.Start());
    const auto n = static_cast<std::size_t>(g.NumStates());
    out->arc_begin.assign(n + 1, 0);
    out->final_cost.assign(n, SearchGraph::kInfinity);
    out->arcs.clear();
    bool warned_phone = false;
    // Arcs are appended state by state, so a state's offset is the number of arcs before it:
    // states with 2, 0 and 3 arcs give arc_begin 0, 2, 2, 5, and the second state's range is
    // empty.
    for (std::size_t s = 0; s < n; ++s) {
        out->arc_begin[s] = static_cast<uint32_t>(out->arcs.size());
        // OpenFst gives a state that is not final the tropical zero, which is infinity, the same
        // mark final_cost uses.
        out->final_cost[s] = g.Final(static_cast<int>(s)).Value();
        for (fst::ArcIterator<StdVectorFst> it(g, static_cast<int>(s)); !it.Done(); it.Next()) {
            const StdArc& a = it.Value();
            // Label 0 passes as an epsilon. With 40 phones, labels 1 to 40 pass too, while 41
            // loses its arc and every path through it; the warning comes once a graph.
            if (a.ilabel < 0 || a.ilabel > num_phones) {
                if (!warned_phone) VK_LOG(kWarning, "graph has input labels that are no phone; their arcs are dropped");
                warned_phone = true;
                continue;
            }
            int32_t word = a.olabel;
            if (word != 0) {
                std::string symbol = words.Find(word);
                if (symbol.empty()) VK_LOG(kWarning, "word label " + std::to_string(word) + " is not in the words symbol table");
                // Only the word is taken off: the arc stays with its phone and cost, so the path
                // through it can still be followed.
                if (symbol.empty() || is_silent_symbol(symbol)) {
                    word = 0;
                } else {
                    out->words.emplace(word, symbol);
                }
            }
            out->arcs.push_back(GraphArc{a.ilabel, word, a.weight.Value(), a.nextstate});
        }
    }
    // The extra entry closes the last state's range, so that arc_begin[s + 1] can be read for
    // every state.
    out->arc_begin[n] = static_cast<uint32_t>(out->arcs.size());
}

// The root grammar with every entity grammar put in place of the arcs that
// carry its number, disambiguation symbols turned into epsilons.
bool expand_grammar(const fst::SymbolTable& words_table, const std::string& root_path,
                    const std::vector<EntityGraph>& entities, StdVectorFst* out, std::string* error) {
    const fst::SymbolTable* words = &words_table;
    auto root = read_fst(root_path, error);
    if (!root) return false;

    // Entity grammars replace the arcs labelled with their number.
    std::vector<std::pair<int, std::unique_ptr<StdVectorFst>>> parts;
    int root_label = -1;
    for (const EntityGraph& e : entities) {
        // This entry only gives the root its label; the grammar itself was read from root_path
        // above.
        if (e.path == "__root__") {
            root_label = static_cast<int>(e.number);
            continue;
        }
        auto part = read_fst(e.path, error);
        if (!part) return false;
        // When a number comes twice the later grammar wins, as the replacement needs a single
        // grammar for each label.
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [&](const auto& p) { return p.first == static_cast<int>(e.number); }),
                    parts.end());
        parts.emplace_back(static_cast<int>(e.number), std::move(part));
    }
    if (parts.empty()) {
        *out = *root;
    } else {
        if (root_label < 0) {
            // No label given for the root: take one that nothing else uses.
            int64_t top = words->AvailableKey();
            // AvailableKey lies past every key of the table, but an entity's number may lie higher
            // still: with 500 from the table and an entity numbered 612, the root gets 613.
            for (const auto& p : parts) top = std::max<int64_t>(top, p.first + 1);
            root_label = static_cast<int>(top);
        }
        // An entity with the root's own number would give that label two grammars; the root keeps
        // it.
        parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const auto& p) { return p.first == root_label; }),
                    parts.end());
        std::vector<std::pair<int, const fst::Fst<StdArc>*>> pairs;
        // The pairs only borrow the transducers: root and parts own them and have to live until
        // Replace has written its copy to *out.
        pairs.emplace_back(root_label, root.get());
        for (const auto& p : parts) pairs.emplace_back(p.first, p.second.get());
        // Checked before expanding: a grammar that contains itself, directly or through others,
        // would unfold without end.
        fst::ReplaceUtil<StdArc> util(pairs, fst::ReplaceUtilOptions(root_label, true));
        if (util.CyclicDependencies()) {
            *error = "entity grammars refer to each other in a cycle";
            return false;
        }
        // With true, the arcs that lead into an entity grammar become epsilons, so the entity's
        // number never shows up as a word on the path.
        fst::Replace(pairs, out, fst::ReplaceFstOptions<StdArc>(root_label, true));
        if (out->Properties(fst::kError, false)) {
            *error = "cannot expand the entity grammars";
            return false;
        }
    }

    // Disambiguation symbols become epsilons before composition.
    for (fst::StateIterator<StdVectorFst> s(*out); !s.Done(); s.Next()) {
        for (fst::MutableArcIterator<StdVectorFst> a(out, s.Value()); !a.Done(); a.Next()) {
            StdArc arc = a.Value();
            bool changed = false;
            // Each side is tested on its own. The lexicon emits none of these symbols on purpose,
            // so one left on the input side would find no match in composition and cut its path.
            if (arc.ilabel != 0 && is_silent_symbol(words->Find(arc.ilabel))) {
                arc.ilabel = 0;
                changed = true;
            }
            if (arc.olabel != 0 && is_silent_symbol(words->Find(arc.olabel))) {
                arc.olabel = 0;
                changed = true;
            }
            if (changed) a.SetValue(arc);
        }
    }

    return true;
}

}  // namespace

// Appends one entry a line, repeats included, so a word with two pronunciations comes twice. A
// line "lamp  L AE M P" gives ("lamp", "L AE M P"); a word alone gives an empty second string,
// which callers have to pass over.
bool read_lexicon(const std::string& path, std::vector<std::pair<std::string, std::string>>* entries) {
    // Read whole and cut in place: an injected lexicon has a line for each
    // of thousands of words, and a stream for each line cost a fifth of a
    // model's load.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a newline makes find return npos, which min cuts to the end of the
        // text.
        const std::size_t line_end = std::min(text.find('\n', at), text.size());
        std::size_t i = at;
        auto field = [&]() -> std::string_view {
            while (i < line_end && is_blank(text[i])) ++i;
            const std::size_t from = i;
            while (i < line_end && !is_blank(text[i])) ++i;
            // The fields are views into `text`, which stays unchanged until they have been copied
            // into the entry. At the end of the line the view is empty, which ends the loop over
            // the phones.
            return std::string_view(text).substr(from, i - from);
        };
        at = line_end + 1;
        const std::string_view word = field();
        if (word.empty()) continue;
        std::string phones;
        for (std::string_view p = field(); !p.empty(); p = field()) {
            if (!phones.empty()) phones += ' ';
            phones += p;
        }
        entries->emplace_back(std::string(word), std::move(phones));
    }
    return true;
}

namespace {

bool is_entity_symbol(const std::string& symbol) {
    // More than four characters means something stands between the underscores: "__a__" is an
    // entity, "____" is not.
    return symbol.size() > 4 && symbol.compare(0, 2, "__") == 0 && symbol.compare(symbol.size() - 2, 2, "__") == 0;
}

// Words on the output side only, epsilons removed; the labels of entity
// grammars that were not put in place lead nowhere and are dropped.
bool to_word_grammar(StdVectorFst g, const fst::SymbolTable& words, WordGrammar* out, std::string* error) {
    bool warned = false;
    // No arc leaves this state and it is not final, so Connect removes it together with every arc
    // sent there.
    const auto dead_end = g.AddState();
    for (fst::StateIterator<StdVectorFst> s(g); !s.Done(); s.Next()) {
        for (fst::MutableArcIterator<StdVectorFst> a(&g, s.Value()); !a.Done(); a.Next()) {
            StdArc arc = a.Value();
            // The output label on both sides makes the graph an acceptor of words. It also lets
            // RmEpsilon work, which removes an arc only when both its labels are 0: an input label
            // left over a silent output would keep it.
            arc.ilabel = arc.olabel;
            if (arc.olabel != 0) {
                const std::string symbol = words.Find(arc.olabel);
                if (symbol.empty()) {
                    *error = "word label " + std::to_string(arc.olabel) + " is not in the words symbol table";
                    return false;
                }
                if (is_silent_symbol(symbol)) {
                    arc.ilabel = arc.olabel = 0;
                } else if (is_entity_symbol(symbol)) {
                    if (!warned) VK_LOG(kWarning, "the grammar names entity " + symbol + " without its graph; dropped");
                    warned = true;
                    arc.nextstate = dead_end;
                }
            }
            a.SetValue(arc);
        }
    }
    // The cost of a removed epsilon moves onto what follows it: an epsilon of 0.5 before "on" at
    // 1.0 leaves "on" at 1.5.
    fst::RmEpsilon(&g);
    fst::Connect(&g);
    if (g.Properties(fst::kError, false)) {
        *error = "cannot remove the empty transitions of the grammar";
        return false;
    }
    // Connect keeps only states on a path from the start to a final state, so nothing left means
    // no sentence can be completed.
    if (g.Start() == fst::kNoStateId || g.NumStates() == 0) {
        *error = "the grammar accepts no word sequence";
        return false;
    }
    out->start = static_cast<int32_t>(g.Start());
    out->final_cost.assign(static_cast<std::size_t>(g.NumStates()), SearchGraph::kInfinity);
    out->arcs.clear();
    for (fst::StateIterator<StdVectorFst> s(g); !s.Done(); s.Next()) {
        const auto state = s.Value();
        out->final_cost[static_cast<std::size_t>(state)] = g.Final(state).Value();
        for (fst::ArcIterator<StdVectorFst> a(g, state); !a.Done(); a.Next()) {
            const StdArc& arc = a.Value();
            // The loop above resolved every label that is left and RmEpsilon took the zeros, so
            // each arc has a spelling here.
            out->arcs.push_back(WordArc{static_cast<int32_t>(state), static_cast<int32_t>(arc.nextstate),
                                        words.Find(arc.olabel), arc.weight.Value()});
        }
    }
    return true;
}

}  // namespace

bool read_static_word_grammar(const std::string& words_path, const std::string& graph_path, WordGrammar* grammar,
                              std::string* error) {
    auto words = read_words(words_path, error);
    if (!words) return false;
    auto g = read_fst(graph_path, error);
    if (!g) return false;
    return to_word_grammar(std::move(*g), *words, grammar, error);
}

bool build_dynamic_word_grammar(const std::string& words_path, const std::string& root_path,
                                const std::vector<EntityGraph>& entities, WordGrammar* grammar, std::string* error) {
    auto words = read_words(words_path, error);
    if (!words) return false;
    StdVectorFst g;
    if (!expand_grammar(*words, root_path, entities, &g, error)) return false;
    return to_word_grammar(std::move(g), *words, grammar, error);
}

bool build_static_graph(const AcousticModel& am, const std::string& words_path, const std::string& graph_path,
                        SearchGraph* graph, std::string* error) {
    auto words = read_words(words_path, error);
    if (!words) return false;
    auto g = read_fst(graph_path, error);
    if (!g) return false;
    flatten(*g, *words, static_cast<int>(am.phones.size()), graph);
    return true;
}

bool build_dynamic_graph(const AcousticModel& am, const std::string& words_path,
                         const std::vector<std::string>& lexicon_paths, const std::string& root_path,
                         const std::vector<EntityGraph>& entities, SearchGraph* graph, std::string* error) {
    auto words = read_words(words_path, error);
    if (!words) return false;

    // Lexicon: one loop through the start state per pronunciation, the word
    // emitted on its first phone.
    StdVectorFst lexicon;
    const auto home = lexicon.AddState();
    lexicon.SetStart(home);
    // Start and final at once: any number of pronunciations can follow each other, and the grammar
    // alone decides which sequences are allowed.
    lexicon.SetFinal(home, StdArc::Weight::One());
    for (const std::string& path : lexicon_paths) {
        std::vector<std::pair<std::string, std::string>> entries;
        if (!read_lexicon(path, &entries)) {
            *error = "cannot read lexicon " + path;
            return false;
        }
        for (const auto& [word, pron] : entries) {
            const int64_t label = words->Find(word);
            // An unknown word comes back as -1, and 0 would be an epsilon that no grammar arc
            // could match as a word.
            if (label <= 0) {
                VK_LOG(kWarning, "word " + word + " of " + path + " is not in the words symbol table");
                continue;
            }
            std::vector<int> phones;
            std::istringstream in(pron);
            bool ok = true;
            for (std::string p; in >> p;) {
                auto it = am.phone_ids.find(p);
                if (it == am.phone_ids.end()) {
                    VK_LOG(kWarning, "unknown phone " + p + " in the pronunciation of " + word);
                    // An unknown phone costs only this pronunciation; the word's other lines still
                    // count.
                    ok = false;
                    break;
                }
                phones.push_back(it->second);
            }
            if (!ok || phones.empty()) continue;
            auto from = home;
            for (std::size_t i = 0; i < phones.size(); ++i) {
                // "lamp" as L AE M P runs from home over three new states and back, with the word
                // on L and 0 on the rest. A word of one phone is a single arc from home to home.
                const auto to = i + 1 == phones.size() ? home : lexicon.AddState();
                lexicon.AddArc(from, StdArc(phones[i], i == 0 ? static_cast<int>(label) : 0,
                                            StdArc::Weight::One(), to));
                from = to;
            }
        }
    }

    StdVectorFst grammar;
    if (!expand_grammar(*words, root_path, entities, &grammar, error)) return false;

    // Composition finds matching labels by search in sorted arcs. The sort comes after
    // expand_grammar, whose relabelling to 0 would upset the order.
    fst::ArcSort(&lexicon, fst::OLabelCompare<StdArc>());
    fst::ArcSort(&grammar, fst::ILabelCompare<StdArc>());
    StdVectorFst composed;
    fst::Compose(lexicon, grammar, &composed);
    fst::Connect(&composed);
    if (composed.Properties(fst::kError, false)) {
        *error = "cannot compose the lexicon with the grammar";
        return false;
    }
    // The words now come from the grammar's output side; the lexicon's word labels served only for
    // the match.
    flatten(composed, *words, static_cast<int>(am.phones.size()), graph);
    return true;
}

}  // namespace vokra_kaldi
