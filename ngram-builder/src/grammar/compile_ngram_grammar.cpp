// Conversion of a back-off n-gram model into a grammar transducer. Besides
// the classic construction it keeps the empty word sequence out through a
// start back-off state that is never final, and breaks every self-loop into
// two arcs through a new state.

#include <algorithm>
#include <climits>
#include <deque>
#include <unordered_map>
#include <unordered_set>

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

// The states of histories, keyed by symbol keys. An n-gram of the model
// below the highest order has its state at its position in the model's
// sorted list of that order: one number an n-gram, found by a binary search
// of the model's own keys, where a hash map of key lists took some hundred
// bytes. Any other sequence (the tail of a highest-order n-gram that the
// model lacks) is in a map. When two of the model's words share a symbol
// key, positions could not tell apart the histories that share their keys,
// and every state is in the map.
class HistoryStates {
public:
    HistoryStates(const NgramValues& probs, int zerogram, bool by_position) : probs_(probs), zerogram_(zerogram) {
        if (by_position) positions_.resize(probs.highest_order() + 1);
    }

    // The state of the word sequence `words` (the model's ids), whose symbol keys are `keys`.
    std::optional<int> find(std::span<const std::uint32_t> words, std::span<const std::uint32_t> keys) const {
        if (keys.empty()) return zerogram_;
        if (words.size() < positions_.size() && !positions_[words.size()].empty())
            if (const auto at = probs_.position_of(words)) {
                if (const int state = positions_[words.size()][*at]; state >= 0) return state;
            }
        if (others_.empty()) return std::nullopt;
        const auto it = others_.find(keys);
        if (it == others_.end()) return std::nullopt;
        return it->second;
    }

    // Registers the model's n-gram at position `at` of order n.
    void set(std::size_t n, std::size_t at, std::span<const std::uint32_t> keys, int state) {
        if (n < positions_.size()) {
            std::vector<int>& order = positions_[n];
            if (order.empty()) order.assign(probs_.values(n).size(), -1);
            order[at] = state;
            return;
        }
        others_.insert_or_assign(NgramIds{{keys.begin(), keys.end()}}, state);
    }

    // Registers a sequence that is not one of the model's n-grams.
    void add(std::span<const std::uint32_t> keys, int state) {
        others_.emplace(NgramIds{{keys.begin(), keys.end()}}, state);
    }

    // Orders up to `n` are no longer looked up.
    void drop_through(std::size_t n) {
        for (std::size_t k = 0; k <= n && k < positions_.size(); ++k) positions_[k] = std::vector<int>();
    }
    // Lets every state go, with the room that held them.
    void clear() {
        positions_ = std::vector<std::vector<int>>();
        others_ = decltype(others_)();
    }

private:
    const NgramValues& probs_;
    int zerogram_;
    std::vector<std::vector<int>> positions_;  // position n: order n, -1 where no state
    std::unordered_map<NgramIds, int, IdsHash, IdsEqual> others_;
};

// The n-grams of one order, read once in the model's order. Taken from a
// model given up by its caller they are cut into pieces, each let go once
// read, so that the highest order's n-grams shrink as the transducer grows.
class OrderEntries {
public:
    OrderEntries(std::span<const std::uint32_t> ids, std::span<const float> values) : ids_(ids), values_(values) {}
    OrderEntries(std::size_t n, std::pair<std::vector<std::uint32_t>, std::vector<float>> taken) {
        const auto& [ids, values] = taken;
        for (std::size_t at = 0; at < values.size(); at += kPiece) {
            const std::size_t count = std::min(kPiece, values.size() - at);
            const auto first = static_cast<std::ptrdiff_t>(at);
            const auto end = static_cast<std::ptrdiff_t>(at + count);
            pieces_.emplace_back(std::vector<std::uint32_t>(ids.begin() + first * static_cast<std::ptrdiff_t>(n),
                                                            ids.begin() + end * static_cast<std::ptrdiff_t>(n)),
                                 std::vector<float>(values.begin() + first, values.begin() + end));
        }
        owned_ = true;
    }

    // Calls `take`(position, ids, value) for each n-gram in order; the first error ends the walk.
    template <class Take>
    Result<void> each(std::size_t n, Take take) {
        if (!owned_) return walk(n, 0, ids_, values_, take);
        std::size_t at = 0;
        while (!pieces_.empty()) {
            auto piece = std::move(pieces_.front());
            pieces_.pop_front();
            if (auto r = walk(n, at, piece.first, piece.second, take); !r) return r;
            at += piece.second.size();
        }
        return {};
    }

private:
    static constexpr std::size_t kPiece = 8192;

    template <class Take>
    static Result<void> walk(std::size_t n, std::size_t first, std::span<const std::uint32_t> ids,
                             std::span<const float> values, Take& take) {
        for (std::size_t e = 0; e < values.size(); ++e)
            if (auto r = take(first + e, ids.subspan(e * n, n), values[e]); !r) return r;
        return {};
    }

    std::span<const std::uint32_t> ids_;
    std::span<const float> values_;
    bool owned_ = false;
    std::deque<std::pair<std::vector<std::uint32_t>, std::vector<float>>> pieces_;
};

// The back-off arcs of the histories one order below the highest, each
// added only just before the other arcs of its state. A state's arcs then
// come one after the other and its list grows in one go, the room it leaves
// behind taken by the next state's, instead of growing once during the
// lower order and again, scattered, during the highest, which left a small
// hole a state all over the transducer's memory. The arcs are the same and
// in the same order. The states that hold one are made one after the other,
// while their order is read: the list starts at the first of them, its room
// taken once for every n-gram of that order.
class HeldBackoffs {
public:
    explicit HeldBackoffs(int label) : label_(label) {}

    // The states from `first` on hold the arcs, at most `count` of them.
    void start(int first, std::size_t count) {
        first_ = first;
        held_.reserve(count);
    }
    void hold(int state, int target, float weight) {
        const auto at = static_cast<std::size_t>(state - first_);
        if (at >= held_.size()) held_.resize(at + 1, {-1, 0.0f});
        held_[at] = {target, weight};
    }
    // Adds the held arc of `state`, if any.
    void add(Fst& fst, int state) {
        if (state < first_) return;
        const auto at = static_cast<std::size_t>(state - first_);
        if (at >= held_.size() || held_[at].first < 0) return;
        add_arc(fst, state, label_, 0, held_[at].second, held_[at].first);
        held_[at].first = -1;
    }
    // Adds every arc still held, state by state, and lets the list go
    // ("= {}" would keep its room through the rest of the compilation).
    void add_all(Fst& fst) {
        for (std::size_t at = 0; at < held_.size(); ++at) add(fst, first_ + static_cast<int>(at));
        held_ = std::vector<std::pair<int, float>>();
    }

private:
    int label_;
    int first_ = INT_MAX;
    std::vector<std::pair<int, float>> held_;  // target (-1: none) and weight, by state from first_
};

// Whether two of the model's words have the same symbol key.
bool keys_shared(const ModelWords& words, const SymbolTable& symbols) {
    std::unordered_set<std::int32_t> seen;
    for (const std::string& word : words.list) {
        const auto key = symbols.find_key(word);
        if (key && *key && !seen.insert(**key).second) return true;
    }
    return false;
}

// The compilation; `owned` is the model itself when its caller gives it up,
// and what a step no longer needs of it is let go.
vokra::common::Result<Fst> compile(const NgramModel& model, SymbolTable& symbols, NgramModel* owned) {
    auto bos = find_or_add(symbols, kSentenceStart);
    if (!bos) return std::unexpected(std::move(bos.error()));
    auto eos = find_or_add(symbols, kSentenceEnd);
    if (!eos) return std::unexpected(std::move(eos.error()));
    auto disambig = find_or_add(symbols, kBackoffSymbol);
    if (!disambig) return std::unexpected(std::move(disambig.error()));
    const int d = *disambig;
    const float one = tropical_weight_one();

    // The highest order's n-grams, cut into pieces before the transducer
    // takes any room.
    const std::size_t order = model.order;
    const std::size_t highest = model.log_probs.highest_order();
    std::optional<OrderEntries> highest_entries;
    if (owned != nullptr && highest == order && order > 1)
        highest_entries.emplace(order, owned->log_probs.take_order(order));

    Fst fst;
    const int zerogram = fst.add_state();
    int end_state = -1;
    if (d == 0) {
        end_state = fst.add_state();
        fst.set_final(end_state, 0.0f);
    }
    const int start_backoff = fst.add_state();

    // Model words as symbols, looked up once each and only when used (the
    // unknown word need not be in the table), and as words of the back-off map.
    const ModelWords& words = model.log_probs.words();
    HistoryStates history_states(model.log_probs, zerogram, !keys_shared(words, symbols));
    std::vector<int> symbol_of(words.list.size(), -1);
    std::vector<std::uint32_t> backoff_word(words.list.size());
    for (std::size_t i = 0; i < words.list.size(); ++i)
        backoff_word[i] = model.log_backoffs.words().find(words.list[i]).value_or(UINT32_MAX);
    std::vector<std::uint32_t> symbol_ids;
    std::vector<std::uint32_t> backoff_ids;
    auto words_of = [&](std::span<const std::uint32_t> ids) {
        std::vector<std::string> out;
        for (std::uint32_t id : ids) out.push_back(words.list[id]);
        return out;
    };

    HeldBackoffs later(d);
    auto add_ngram = [&](std::size_t n, std::size_t position, std::span<const std::uint32_t> word_ids,
                         float value) -> Result<void> {
        if (n == 1 && words.list[word_ids[0]] == kUnknown) return {};
        symbol_ids.clear();
        backoff_ids.clear();
        for (std::uint32_t id : word_ids) {
            if (symbol_of[id] < 0) {
                auto key = symbols.keys_of(std::vector<std::string>{words.list[id]});
                if (!key) return std::unexpected(Error(std::move(key.error())));
                symbol_of[id] = key->front();
            }
            symbol_ids.push_back(static_cast<std::uint32_t>(symbol_of[id]));
            backoff_ids.push_back(backoff_word[id]);
        }
        std::optional<float> backoff;
        if (std::find(backoff_ids.begin(), backoff_ids.end(), UINT32_MAX) == backoff_ids.end())
            backoff = model.log_backoffs.find_ids(backoff_ids);
        if (n == order && backoff && *backoff > 0.0f)
            return std::unexpected(Error("Highest order n-grams can't have back off"));
        const std::span<const std::uint32_t> key(symbol_ids);
        const auto src = history_states.find(word_ids.first(n - 1), key.first(n - 1));
        if (!src)
            return std::unexpected(Error(
                fmt::format("'{}' has not parent in the history", render_words(words_of(word_ids.first(n - 1))))));
        const int w = static_cast<int>(symbol_ids.back());
        if (w == 0) return std::unexpected(Error("Found epsilon symbol in ngrams"));
        if (w == d) return std::unexpected(Error("Found disambiguation symbol in ngrams"));
        const float weight = log10_to_weight(value);

        int dest = -1;
        if (w == *eos) {
            if (d != 0) {
                fst.set_final(*src, weight);
                return {};
            }
            dest = end_state;
        } else if (n == order) {
            const auto tail = key.subspan(1);
            if (const auto state = history_states.find(word_ids.subspan(1), tail)) {
                dest = *state;
            } else {
                dest = fst.add_state();
                history_states.add(tail, dest);
            }
        } else {
            dest = fst.add_state();
            history_states.set(n, position, key, dest);
            if (backoff) {
                int target = start_backoff;
                if (!(n == 1 && w == *bos)) {
                    for (std::size_t drop = 1;; ++drop) {
                        if (const auto state = history_states.find(word_ids.subspan(drop), key.subspan(drop))) {
                            target = *state;
                            break;
                        }
                    }
                }
                if (n + 1 == order)
                    later.hold(dest, target, log10_to_weight(*backoff));
                else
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
            return {};
        }
        later.add(fst, *src);
        add_arc(fst, *src, w, w, weight, dest);
        if (n == 1 && w != *eos) add_arc(fst, start_backoff, w, w, weight, dest);
        return {};
    };
    for (std::size_t n = 1; n <= highest; ++n) {
        auto take = [&](std::size_t position, std::span<const std::uint32_t> ids, float value) {
            return add_ngram(n, position, ids, value);
        };
        // The states of this order's n-grams are made from here on: one an
        // n-gram at most, and the start state among the unigrams'.
        if (n + 1 == order) later.start(fst.num_states(), model.log_probs.values(n).size() + 1);
        if (n == order && highest_entries) {
            // The highest order's n-grams look up histories and tails one
            // order below only, by where they stand, and no back-off below
            // their own order.
            for (std::size_t k = 1; k + 1 < n; ++k) owned->log_probs.take_order(k);
            owned->log_probs.release_values(n - 1);
            for (std::size_t k = 1; k < n; ++k) owned->log_backoffs.take_order(k);
            history_states.drop_through(n - 2);
            if (auto r = highest_entries->each(n, take); !r) return std::unexpected(std::move(r.error()));
            continue;
        }
        if (auto r = OrderEntries(model.log_probs.ids(n), model.log_probs.values(n)).each(n, take); !r)
            return std::unexpected(std::move(r.error()));
    }
    later.add_all(fst);
    history_states.clear();
    if (owned != nullptr) *owned = NgramModel{};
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

}  // namespace

vokra::common::Result<Fst> compile_ngram_grammar(const NgramModel& model, SymbolTable& symbols) {
    return compile(model, symbols, nullptr);
}

vokra::common::Result<Fst> compile_ngram_grammar(NgramModel&& model, SymbolTable& symbols) {
    return compile(model, symbols, &model);
}

}  // namespace ngram_builder
