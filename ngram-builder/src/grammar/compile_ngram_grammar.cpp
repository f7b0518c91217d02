// Conversion of a back-off n-gram model into a grammar transducer. Besides
// the classic construction it keeps the empty word sequence out through a
// start back-off state that is never final, and breaks every self-loop into
// two arcs through a new state.

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "ngram_builder/grammar.hpp"

namespace ngram_builder {

namespace {

using vokra::fst::ArcPtr;
using vokra::fst::Fst;
using vokra::fst::MutableArcIteratorPtr;
using vokra::fst::StateIteratorPtr;
using vokra::fst::SymbolTable;

Result<int> find_or_add(SymbolTable& symbols, std::string_view symbol) {
    auto key = symbols.find_key(symbol);
    if (!key) return std::unexpected(Error(std::move(key.error())));
    if (*key) return **key;
    auto added = symbols.add_symbol(symbol);
    if (!added) return std::unexpected(Error(fmt::format("Can't find/add {} in SymbolTable", symbol)));
    return *added;
}

void add_arc(Fst& fst, int from, int label_in, int label_out, float weight, int to) {
    const ArcPtr arc(fst_arc_new(label_in, label_out, to, weight));
    fst_add_arc(fst.handle(), from, arc.get());
}

}  // namespace

std::expected<Fst, Error> compile_ngram_grammar(const NgramModel& model, SymbolTable& symbols) {
    auto bos = find_or_add(symbols, kSentenceStart);
    if (!bos) return std::unexpected(std::move(bos.error()));
    auto eos = find_or_add(symbols, kSentenceEnd);
    if (!eos) return std::unexpected(std::move(eos.error()));
    auto disambig = find_or_add(symbols, kBackoffSymbol);
    if (!disambig) return std::unexpected(std::move(disambig.error()));
    const int d = *disambig;
    const float one = tropical_weight_one();

    Fst fst;
    std::unordered_map<NgramIds, int, IdsHash, IdsEqual> history_states;
    const int zerogram = fst.add_state();
    history_states.emplace(NgramIds{}, zerogram);
    int end_state = -1;
    if (d == 0) {
        end_state = fst.add_state();
        fst.set_final(end_state, 0.0f);
    }
    const int start_backoff = fst.add_state();

    std::vector<const std::pair<const std::vector<std::string>, float>*> entries;
    entries.reserve(model.log_probs.size());
    for (const auto& entry : model.log_probs) entries.push_back(&entry);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto* a, const auto* b) { return a->first.size() < b->first.size(); });

    const std::size_t order = model.order;
    for (const auto* entry : entries) {
        const std::vector<std::string>& g = entry->first;
        const std::size_t n = g.size();
        if (n == 1 && g[0] == kUnknown) continue;
        auto ids = symbols.keys_of(g);
        if (!ids) return std::unexpected(Error(std::move(ids.error())));
        std::optional<float> backoff;
        if (const auto it = model.log_backoffs.find(g); it != model.log_backoffs.end()) backoff = it->second;
        if (n == order && backoff && *backoff > 0.0f)
            return std::unexpected(Error("Highest order n-grams can't have back off"));
        const std::span<const std::uint32_t> key(reinterpret_cast<const std::uint32_t*>(ids->data()), ids->size());
        const auto src_it = history_states.find(key.first(n - 1));
        if (src_it == history_states.end())
            return std::unexpected(Error(fmt::format("'{}' has not parent in the history",
                                                     render_words(std::span(g).first(n - 1)))));
        const int src = src_it->second;
        const int w = ids->back();
        if (w == 0) return std::unexpected(Error("Found epsilon symbol in ngrams"));
        if (w == d) return std::unexpected(Error("Found disambiguation symbol in ngrams"));
        const float weight = log10_to_weight(entry->second);

        int dest = -1;
        if (w == *eos) {
            if (d != 0) {
                fst.set_final(src, weight);
                continue;
            }
            dest = end_state;
        } else if (n == order) {
            const auto tail = key.subspan(1);
            if (const auto it = history_states.find(tail); it != history_states.end()) {
                dest = it->second;
            } else {
                dest = fst.add_state();
                history_states.emplace(NgramIds{{tail.begin(), tail.end()}}, dest);
            }
        } else {
            dest = fst.add_state();
            history_states.insert_or_assign(NgramIds{{key.begin(), key.end()}}, dest);
            if (backoff) {
                int target = start_backoff;
                if (!(n == 1 && w == *bos)) {
                    for (std::size_t drop = 1;; ++drop) {
                        if (const auto it = history_states.find(key.subspan(drop)); it != history_states.end()) {
                            target = it->second;
                            break;
                        }
                    }
                }
                add_arc(fst, dest, d, 0, log10_to_weight(*backoff), target);
            }
        }

        if (w == *bos) {
            if (d != 0) {
                fst.set_start(dest);
            } else {
                const int start = fst.add_state();
                fst.set_start(start);
                add_arc(fst, start, w, w, 0.0f, dest);
            }
            continue;
        }
        add_arc(fst, src, w, w, weight, dest);
        if (n == 1 && w != *eos) add_arc(fst, start_backoff, w, w, weight, dest);
    }

    // A state whose only way on is its back-off needs no disambiguation:
    // the arc becomes an epsilon that local epsilon removal can merge.
    for (int s = 0; s < fst.num_states(); ++s) {
        if (fst.num_arcs(s) != 1 || fst.is_final(s)) continue;
        const MutableArcIteratorPtr it(fst_mutable_arc_iterator_new(fst.handle(), s));
        const ArcPtr arc(fst_mutable_arc_iterator_value(it.get()));
        if (fst_arc_ilabel(arc.get()) == d) {
            fst_arc_set_ilabel(arc.get(), 0);
            fst_mutable_arc_iterator_set_value(it.get(), arc.get());
        }
    }
    history_states.clear();
    if (auto ok = fst.remove_eps_local(); !ok) return std::unexpected(Error(std::move(ok.error())));

    // Self-loops become a way out to a new state and a back-off arc back.
    auto d2 = find_or_add(symbols, kBackoffSymbol);
    if (!d2) return std::unexpected(std::move(d2.error()));
    for (const StateIteratorPtr states(fst_state_iterator_new(fst.handle())); !fst_state_iterator_done(states.get());
         fst_state_iterator_next(states.get())) {
        const int s = fst_state_iterator_value(states.get());
        const MutableArcIteratorPtr it(fst_mutable_arc_iterator_new(fst.handle(), s));
        for (; !fst_mutable_arc_iterator_done(it.get()); fst_mutable_arc_iterator_next(it.get())) {
            const ArcPtr arc(fst_mutable_arc_iterator_value(it.get()));
            if (fst_arc_nextstate(arc.get()) != s) continue;
            const int t = fst.add_state();
            fst_arc_set_nextstate(arc.get(), t);
            fst_mutable_arc_iterator_set_value(it.get(), arc.get());
            add_arc(fst, t, *d2, 0, one, s);
        }
    }
    return fst;
}

}  // namespace ngram_builder
