// Conversion of a back-off n-gram model into a grammar transducer. Besides
// the classic construction it keeps the empty word sequence out through a
// start back-off state that is never final, and breaks every self-loop into
// two arcs through a new state.

#include <algorithm>
#include <climits>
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

vokra::common::Result<Fst> compile_ngram_grammar(const NgramModel& model, SymbolTable& symbols) {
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

    // Model words as symbols, looked up once each and only when used (the
    // unknown word need not be in the table), and as words of the back-off map.
    const ModelWords& words = model.log_probs.words();
    std::vector<int> symbol_of(words.list.size(), -1);
    std::vector<std::uint32_t> backoff_word(words.list.size());
    for (std::size_t i = 0; i < words.list.size(); ++i)
        backoff_word[i] = model.log_backoffs.words().find(words.list[i]).value_or(UINT32_MAX);
    std::vector<int> symbol_ids;
    std::vector<std::uint32_t> backoff_ids;
    auto words_of = [&](std::span<const std::uint32_t> ids) {
        std::vector<std::string> out;
        for (std::uint32_t id : ids) out.push_back(words.list[id]);
        return out;
    };

    const std::size_t order = model.order;
    for (std::size_t n = 1; n <= model.log_probs.highest_order(); ++n) {
        const auto all_ids = model.log_probs.ids(n);
        const auto all_values = model.log_probs.values(n);
        for (std::size_t e = 0; e < all_values.size(); ++e) {
            const std::span<const std::uint32_t> word_ids = all_ids.subspan(e * n, n);
            if (n == 1 && words.list[word_ids[0]] == kUnknown) continue;
            symbol_ids.clear();
            backoff_ids.clear();
            for (std::uint32_t id : word_ids) {
                if (symbol_of[id] < 0) {
                    auto key = symbols.keys_of(std::vector<std::string>{words.list[id]});
                    if (!key) return std::unexpected(Error(std::move(key.error())));
                    symbol_of[id] = key->front();
                }
                symbol_ids.push_back(symbol_of[id]);
                backoff_ids.push_back(backoff_word[id]);
            }
            std::optional<float> backoff;
            if (std::find(backoff_ids.begin(), backoff_ids.end(), UINT32_MAX) == backoff_ids.end())
                backoff = model.log_backoffs.find_ids(backoff_ids);
            if (n == order && backoff && *backoff > 0.0f)
                return std::unexpected(Error("Highest order n-grams can't have back off"));
            const std::span<const std::uint32_t> key(reinterpret_cast<const std::uint32_t*>(symbol_ids.data()),
                                                     symbol_ids.size());
            const auto src_it = history_states.find(key.first(n - 1));
            if (src_it == history_states.end())
                return std::unexpected(Error(
                    fmt::format("'{}' has not parent in the history", render_words(words_of(word_ids.first(n - 1))))));
            const int src = src_it->second;
            const int w = symbol_ids.back();
            if (w == 0) return std::unexpected(Error("Found epsilon symbol in ngrams"));
            if (w == d) return std::unexpected(Error("Found disambiguation symbol in ngrams"));
            const float weight = log10_to_weight(all_values[e]);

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
