/*
 * Turns counted n-grams into a language model holding base-10 logarithms of probabilities and
 * backoff weights. A corpus enters whole through train or sentence by sentence through
 * add_sentence and finish; both paths meet in train_counted, which runs the remaining stages in a
 * fixed order and frees their working data along the way. The stages share levels_, one table per
 * n-gram length with flat keys, value columns and a hash index, so an entry's position identifies
 * it from stage to stage. The finished columns become two NgramValues, which sort the entries by
 * word id and answer lookups by binary search.
 */
#include "ngram_builder/ngram_builder.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

#include "vokra/common/text.hpp"

namespace ngram_builder {

namespace {

// Start value and multiplier of the 64-bit FNV-1a hash; the products wrap modulo 2^64, which
// unsigned arithmetic defines.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t fnv_bytes(std::uint64_t h, const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= kFnvPrime;
    }
    return h;
}


}  // namespace

std::size_t StringHash::operator()(std::string_view s) const noexcept {
    return fnv_bytes(kFnvOffset, reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

// Mixes in a whole 32-bit id per step instead of single bytes. A multiplication carries changes
// only towards the high bits, so the shift by 29 folds them back into the low bits, which are the
// ones the slot mask in Level keeps.
std::size_t IdsHash::operator()(std::span<const std::uint32_t> ids) const {
    std::uint64_t h = kFnvOffset;
    for (std::uint32_t id : ids) {
        h ^= id;
        h *= kFnvPrime;
        h ^= h >> 29;
    }
    return h ^ ids.size();
}

// ---- Vocabulary ----

std::uint32_t Vocabulary::add_word(std::string_view word) {
    // A known word keeps its first id. A new id is the word's position in words_, so ids run from
    // 0 without gaps: adding a, b, a returns 0, 1, 0.
    if (const auto it = ids_.find(word); it != ids_.end()) return it->second;
    const auto id = static_cast<std::uint32_t>(words_.size());
    words_.emplace_back(word);
    ids_.emplace(std::string(word), id);
    return id;
}

Result<std::uint32_t> Vocabulary::id_of(std::string_view word) const {
    if (const auto it = ids_.find(word); it != ids_.end()) return it->second;
    return std::unexpected(Error(fmt::format("Word {} not found in symbol table", word)));
}

std::vector<std::string> Vocabulary::words_of(std::span<const std::uint32_t> ids) const {
    std::vector<std::string> out;
    out.reserve(ids.size());
    // An id outside the vocabulary throws std::out_of_range here; it does not come back as an
    // error Result.
    for (std::uint32_t id : ids) out.push_back(words_.at(id));
    return out;
}

// ---- renderings ----

std::string render(const NgramIds& ngram) {
    return fmt::format("NgramIds {{ data: [{}] }}", fmt::join(ngram.data, ", "));
}

std::string render_words(std::span<const std::string> words) {
    std::string out = "[";
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += ", ";
        out += vokra::common::debug_quoted(words[i]);
    }
    out += ']';
    return out;
}

std::string render(const Ngram& ngram) { return "Ngram { data: " + render_words(ngram.data) + " }"; }

// ---- model maps ----

std::uint32_t ModelWords::add(std::string_view word) {
    // Same numbering rule as Vocabulary::add_word: the id is the index into list, so list and ids
    // must grow together.
    if (const auto it = ids.find(word); it != ids.end()) return it->second;
    const auto id = static_cast<std::uint32_t>(list.size());
    list.emplace_back(word);
    ids.emplace(std::string(word), id);
    return id;
}

std::optional<std::uint32_t> ModelWords::find(std::string_view word) const {
    if (const auto it = ids.find(word); it != ids.end()) return it->second;
    return std::nullopt;
}

namespace {

// One shared empty table, so that NgramValues::words can return a reference even when no table is
// attached.
const ModelWords& no_words() {
    static const ModelWords none;
    return none;
}

}  // namespace

NgramValues::NgramValues(std::initializer_list<std::pair<std::vector<std::string>, float>> items) {
    auto words = std::make_shared<ModelWords>();
    std::vector<std::vector<std::uint32_t>> ids;
    std::vector<std::vector<float>> values;
    for (const auto& [ngram, value] : items) {
        if (ids.size() <= ngram.size()) {
            ids.resize(ngram.size() + 1);
            values.resize(ngram.size() + 1);
        }
        for (const std::string& w : ngram) ids[ngram.size()].push_back(words->add(w));
        values[ngram.size()].push_back(value);
    }
    *this = NgramValues(std::move(words), std::move(ids), std::move(values));
}

// Expects ids_by_order[n] to hold n ids for each value in values_by_order[n], one entry after the
// other. The word table is shared, so two maps can use the same one.
NgramValues::NgramValues(std::shared_ptr<const ModelWords> words, std::vector<std::vector<std::uint32_t>> ids_by_order,
                         std::vector<std::vector<float>> values_by_order)
    : words_(std::move(words)), ids_(std::move(ids_by_order)), values_(std::move(values_by_order)) {
    // Both outer vectors get the same length, because later code checks n against one of them and
    // then indexes the other.
    values_.resize(ids_.size());
    for (std::size_t n = 0; n < ids_.size(); ++n) {
        std::vector<std::uint32_t>& ids = ids_[n];
        std::vector<float>& values = values_[n];
        const std::size_t count = values.size();
        // Sorted by ids, so that a lookup is a binary search; a repeated
        // n-gram keeps its last value, as a map assignment would. The entries
        // are sorted where they are: only their order is a second array.
        std::vector<std::uint32_t> order(count);
        for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
        // Start of entry i in the flat array. For n = 0 the keys are all empty and therefore
        // equal, so order 0 keeps at most one entry.
        auto key = [&](std::size_t i) { return ids.begin() + static_cast<std::ptrdiff_t>(i * n); };
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (std::lexicographical_compare(key(a), key(a) + static_cast<std::ptrdiff_t>(n), key(b),
                                             key(b) + static_cast<std::ptrdiff_t>(n)))
                return true;
            // Equal keys are ordered by their input position. std::sort is not stable, and without
            // this tie-break the "last value wins" rule below would pick an arbitrary duplicate.
            return a < b && std::equal(key(a), key(a) + static_cast<std::ptrdiff_t>(n), key(b));
        });
        // Position k takes the entry at order[k], cycle by cycle.
        std::vector<std::uint32_t> held_key(n);
        for (std::size_t start = 0; start < count; ++start) {
            // Either the entry was in place from the start or an earlier cycle has placed it and
            // set order[start] to start.
            if (order[start] == start) continue;
            std::copy_n(key(start), n, held_key.begin());
            const float held_value = values[start];
            std::size_t at = start;
            for (;;) {
                // With order = {2, 0, 1}, entry 0 is held aside, position 0 takes entry 2,
                // position 2 takes entry 1, and position 1 closes the cycle with the held entry.
                // Each entry is read before its place is overwritten.
                const std::size_t from = order[at];
                order[at] = static_cast<std::uint32_t>(at);
                if (from == start) {
                    std::copy_n(held_key.begin(), n, key(at));
                    values[at] = held_value;
                    break;
                }
                std::copy_n(key(from), n, key(at));
                values[at] = values[from];
                at = from;
            }
        }
        std::size_t kept = 0;
        for (std::size_t k = 0; k < count; ++k) {
            // Sorting has put equal keys next to each other, so comparing with the last kept entry
            // is enough. Keys A, A, B with values 1, 2, 3 shrink to A, B with values 2, 3.
            if (kept > 0 && std::equal(key(k), key(k) + static_cast<std::ptrdiff_t>(n), key(kept - 1))) {
                values[kept - 1] = values[k];
                continue;
            }
            if (kept != k) std::copy_n(key(k), n, key(kept));
            values[kept++] = values[k];
        }
        ids.resize(kept * n);
        values.resize(kept);
        size_ += values.size();
    }
}

const ModelWords& NgramValues::words() const { return words_ ? *words_ : no_words(); }

std::span<const std::uint32_t> NgramValues::ids(std::size_t n) const {
    return n < ids_.size() ? std::span<const std::uint32_t>(ids_[n]) : std::span<const std::uint32_t>();
}

std::span<const float> NgramValues::values(std::size_t n) const {
    return n < values_.size() ? std::span<const float>(values_[n]) : std::span<const float>();
}

std::optional<std::size_t> NgramValues::position_of(std::span<const std::uint32_t> ids) const {
    const std::size_t n = ids.size();
    if (n >= ids_.size()) return std::nullopt;
    const std::vector<std::uint32_t>& flat = ids_[n];
    const std::size_t count = entries(n);
    // Lower bound over the sorted entries: low ends at the first key not less than ids, which may
    // be one past the last entry, hence the check against count before comparing.
    std::size_t low = 0, high = count;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        const auto* at = flat.data() + mid * n;
        if (std::lexicographical_compare(at, at + n, ids.begin(), ids.end())) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    if (low < count && std::equal(ids.begin(), ids.end(), flat.data() + low * n)) return low;
    return std::nullopt;
}

std::optional<float> NgramValues::find_ids(std::span<const std::uint32_t> ids) const {
    const auto at = position_of(ids);
    // The values of an order can be gone while its ids remain, after release_values, so the
    // position is checked against the values as well.
    if (at && *at < values_[ids.size()].size()) return values_[ids.size()][*at];
    return std::nullopt;
}

// Moves one order out of the map and leaves it empty. An order beyond the stored ones gives two
// empty vectors.
std::pair<std::vector<std::uint32_t>, std::vector<float>> NgramValues::take_order(std::size_t n) {
    if (n >= ids_.size()) return {};
    // The size must be read before the exchange below empties the vector.
    size_ -= values_[n].size();
    return {std::exchange(ids_[n], {}), std::exchange(values_[n], {})};
}

void NgramValues::release_values(std::size_t n) {
    if (n >= values_.size()) return;
    size_ -= values_[n].size();
    // Assigning a fresh vector gives the memory back, where clear() would keep the capacity. The
    // ids of this order stay, but find_ids then returns nothing for it.
    values_[n] = std::vector<float>();
}

std::optional<float> NgramValues::find(const std::vector<std::string>& words) const {
    std::vector<std::uint32_t> ids;
    ids.reserve(words.size());
    for (const std::string& w : words) {
        const auto id = this->words().find(w);
        // A word missing from the table cannot be part of a stored n-gram, so the search ends
        // without touching the entries.
        if (!id) return std::nullopt;
        ids.push_back(*id);
    }
    return find_ids(ids);
}

float NgramValues::at(const std::vector<std::string>& words) const {
    if (const auto v = find(words)) return *v;
    throw std::out_of_range("n-gram " + render_words(words) + " not in the model");
}

// Moves on to the next order that has an entry at i_, skipping empty orders. When none is left it
// rests at n_ equal to the number of orders and i_ equal to 0. A null map_ leaves the position as
// it is.
void NgramValues::Iterator::settle() {
    while (map_ != nullptr && n_ < map_->ids_.size() && i_ >= map_->values_[n_].size()) {
        ++n_;
        i_ = 0;
    }
}

// Builds the words and the value anew on every call, so the result is a copy and not a view into
// the map. The iterator must stand on an entry; there is no end check here.
NgramValues::Iterator::value_type NgramValues::Iterator::operator*() const {
    value_type out;
    const std::span<const std::uint32_t> ids = map_->ids(n_).subspan(i_ * n_, n_);
    out.first.reserve(n_);
    for (std::uint32_t id : ids) out.first.push_back(map_->words().list.at(id));
    out.second = map_->values_[n_][i_];
    return out;
}

// ---- NgramBuilder ----

Result<NgramBuilder> NgramBuilder::create(std::uint32_t order, std::vector<std::uint32_t> pruning_thresholds) {
    // Order 0 is refused because the sentence padding uses order_ - 1, which would wrap around in
    // unsigned arithmetic.
    if (order == 0) return std::unexpected(Error("The n-gram order must be at least 1, got 0"));
    // Pruning reads pruning_thresholds_[n - 1] for n up to order_, so a shorter list would be read
    // past its end. Extra thresholds are accepted.
    if (pruning_thresholds.size() < order)
        return std::unexpected(Error(fmt::format("{} pruning thresholds given for n-grams of order {}; one per order is needed",
                                                 pruning_thresholds.size(), order)));
    return NgramBuilder(order, std::move(pruning_thresholds));
}

Result<NgramModel> NgramBuilder::train(Corpus corpus) {
    vocabulary_ = std::move(corpus.vocabulary);
    // The marks are added after the corpus words, so existing ids do not move; a mark that the
    // corpus already contains keeps its id.
    vocabulary_.add_word(kSentenceStart);
    vocabulary_.add_word(kSentenceEnd);
    vocabulary_.add_word(kUnknown);
    if (auto r = compute_raw_counts(corpus.sentences); !r) return std::unexpected(std::move(r.error()));
    corpus.sentences = std::vector<Sentence>();  // "= {}" would keep the room
    return train_counted();
}

// Gives the word the next final number on the first call for its id and does nothing on later
// calls, so numbers follow the order of first use.
void NgramBuilder::number_word(std::uint32_t id) {
    if (id >= numbers_.size()) numbers_.resize(std::size_t{id} + 1, kUnnumbered);
    if (numbers_[id] == kUnnumbered) numbers_[id] = numbered_++;
}

// Runs once, at the first sentence or in finish if there was none. Words already in the vocabulary
// are numbered first, in id order.
void NgramBuilder::start_streaming() {
    if (streaming_) return;
    streaming_ = true;
    for (std::uint32_t id = 0; id < vocabulary_.size(); ++id) number_word(id);
    // The marks are needed from the first sentence on, but numbered only
    // where a sentence has them as words, or else at the end.
    stream_start_ = vocabulary_.add_word(kSentenceStart);
    stream_end_ = vocabulary_.add_word(kSentenceEnd);
}

Result<void> NgramBuilder::add_sentence(std::int32_t count, std::span<const std::string_view> words) {
    start_streaming();
    // An n-gram ending at the first word needs order_ - 1 tokens before it. For order 3 the
    // sentence "a b" becomes start, start, a, b, end. The buffer is a member, so its memory is
    // reused between sentences.
    padded_.assign(order_ - 1, stream_start_);
    for (std::string_view word : words) {
        const std::uint32_t id = vocabulary_.add_word(word);
        number_word(id);
        padded_.push_back(id);
    }
    padded_.push_back(stream_end_);
    return count_padded(count, padded_);
}

Result<NgramModel> NgramBuilder::finish() {
    start_streaming();
    // The marks are numbered in the same sequence in which train adds them. After this loop no
    // word is left unnumbered, which the inversion below relies on.
    for (auto w : {kSentenceStart, kSentenceEnd, kUnknown}) number_word(vocabulary_.add_word(w));
    // The counted n-grams move to the final numbering; their order, which
    // every later sum follows, stays.
    std::vector<std::uint32_t> by_number(vocabulary_.size());
    // Inverts numbers_, from id to number, into number to id. Adding the words in that sequence
    // makes each new id equal to its number.
    for (std::uint32_t id = 0; id < vocabulary_.size(); ++id) by_number[numbers_[id]] = id;
    Vocabulary numbered;
    for (std::uint32_t id : by_number) numbered.add_word(vocabulary_.word(id));
    for (Level& level : levels_) {
        for (std::uint32_t& id : level.keys) id = numbers_[id];
        // The hashes were computed from the old ids, so the index has to be rebuilt; the number of
        // entries is unchanged and the same slot count still fits.
        level.reindex(level.index.size());
    }
    vocabulary_ = std::move(numbered);
    numbers_ = std::vector<std::uint32_t>();
    padded_ = std::vector<std::uint32_t>();
    return train_counted();
}

Result<NgramModel> NgramBuilder::train_counted() {
    // What a stage alone needs is let go after it: the training runs once.
    for (Level& level : levels_) {
        level.keys.shrink_to_fit();
        level.raw_count.values.shrink_to_fit();
    }
    if (auto r = compute_adjusted_counts(); !r) return std::unexpected(std::move(r.error()));
    // normalize_probas reads the raw counts only when pruning is active, so otherwise they can go
    // before the discounts are computed.
    if (!pruning_active())
        for (Level& level : levels_) level.raw_count.release();
    if (auto r = compute_discounts(); !r) return std::unexpected(std::move(r.error()));
    if (auto r = normalize_probas(); !r) return std::unexpected(std::move(r.error()));
    for (Level& level : levels_) {
        level.raw_count.release();
        level.adjusted_count.release();
        level.pruned_mass.release();
        level.successor_counts.release();
    }
    if (auto r = compute_final_probs(); !r) return std::unexpected(std::move(r.error()));
    for (Level& level : levels_) {
        level.pseudo_proba.release();
        level.pseudo_proba_denom.release();
        // From here on entries are visited by position, so the hash index is no longer needed.
        level.index = std::vector<std::uint32_t>();
    }
    // Each order's n-grams are let go as soon as the model holds them, the
    // largest first, so the training never holds both in full.
    const std::size_t orders = levels_.size();
    std::vector<std::vector<std::uint32_t>> prob_ids(orders), backoff_ids(orders);
    std::vector<std::vector<float>> probs(orders), backoffs(orders);
    // Counts down from orders - 1 to 1. Level 0, the empty history, has no place in the model.
    for (std::size_t n = orders; n-- > 1;) {
        take_model_entries(static_cast<std::uint32_t>(n), prob_ids[n], probs[n], backoff_ids[n], backoffs[n]);
    }
    auto words = model_words();
    return NgramModel{order_, NgramValues(words, std::move(prob_ids), std::move(probs)),
                      NgramValues(words, std::move(backoff_ids), std::move(backoffs))};
}

// A single nonzero threshold is enough, since the pruning pass then goes through all levels.
bool NgramBuilder::pruning_active() const {
    return std::any_of(pruning_thresholds_.begin(), pruning_thresholds_.end(), [](std::uint32_t t) { return t != 0; });
}

// ---- storage ----

std::size_t NgramBuilder::Level::find(std::span<const std::uint32_t> ngram) const {
    // A level without an index has no entries to find, and the mask below would wrap for a size of
    // 0.
    if (index.empty()) return npos;
    const std::size_t mask = index.size() - 1;
    for (std::size_t slot = IdsHash{}(ngram) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t at = index[slot];
        // Slots hold position + 1, so 0 can mean free. Reaching a free slot proves absence, and
        // because the index is at most half full there is one to reach.
        if (at == 0) return npos;
        const auto k = key(at - 1);
        if (std::equal(k.begin(), k.end(), ngram.begin(), ngram.end())) return at - 1;
    }
}

void NgramBuilder::Level::grow() {
    // At most half full, so that probes stay short.
    reindex(index.empty() ? 16 : index.size() * 2);
}

// Needs a power of two, so that the mask works as a modulo, and more slots than entries, or the
// probing would not end. Keys are distinct already and are not compared again.
void NgramBuilder::Level::reindex(std::size_t slots) {
    if (slots == 0) return;
    std::vector<std::uint32_t> bigger(slots, 0);
    const std::size_t mask = bigger.size() - 1;
    for (std::size_t i = 0; i < size(); ++i) {
        std::size_t slot = IdsHash{}(key(i)) & mask;
        while (bigger[slot] != 0) slot = (slot + 1) & mask;
        bigger[slot] = static_cast<std::uint32_t>(i + 1);
    }
    index = std::move(bigger);
}

std::size_t NgramBuilder::Level::find_or_add(std::span<const std::uint32_t> ngram) {
    // Growing comes before the slot is computed, because the mask changes with the size. Sixteen
    // slots take eight entries; for the ninth, 18 > 16 doubles them to 32.
    if ((size() + 1) * 2 > index.size()) grow();
    const std::size_t mask = index.size() - 1;
    std::size_t slot = IdsHash{}(ngram) & mask;
    for (;; slot = (slot + 1) & mask) {
        const std::uint32_t at = index[slot];
        if (at == 0) break;
        const auto k = key(at - 1);
        if (std::equal(k.begin(), k.end(), ngram.begin(), ngram.end())) return at - 1;
    }
    const std::size_t i = size();
    // Position + 1 must fit into a 32-bit slot without becoming 0, the mark for a free one.
    if (i >= UINT32_MAX) throw std::length_error("too many n-grams of one order");
    // The new key must have exactly n ids, as later keys are located by position times n. It must
    // not be a view into this same vector, which may reallocate while inserting.
    keys.insert(keys.end(), ngram.begin(), ngram.end());
    ++count;
    index[slot] = static_cast<std::uint32_t>(i + 1);
    return i;
}

// Drops keys, columns and index together and keeps just the order n, so the level can be filled
// again.
void NgramBuilder::Level::release() {
    *this = Level{.n = n};
}

// Finds or creates the entry for an n-gram of any length. The returned pointer goes stale once a
// longer n-gram makes levels_ grow.
std::pair<NgramBuilder::Level*, std::size_t> NgramBuilder::cell_of(std::span<const std::uint32_t> ngram) {
    if (ngram.size() >= levels_.size()) {
        // Longer than the model's order: only a hand-fed stage makes these.
        levels_.resize(ngram.size() + 1);
        for (std::size_t n = 0; n < levels_.size(); ++n) levels_[n].n = static_cast<std::uint32_t>(n);
    }
    Level& level = level_of(ngram);
    return {&level, level.find_or_add(ngram)};
}

// Position of the entry's first n - 1 ids in the level below, added there if missing. The key is a
// view into this level while the insertion goes to the other one, so it stays valid. The level
// must be of order 1 or higher; for unigrams the history is the empty n-gram.
std::size_t NgramBuilder::history_index(const Level& level, std::size_t i) {
    const auto key = level.key(i);
    return levels_[level.n - 1].find_or_add(key.first(level.n - 1));
}

bool NgramBuilder::empty() const noexcept {
    return std::all_of(levels_.begin(), levels_.end(), [](const Level& l) { return l.size() == 0; });
}

std::size_t NgramBuilder::entry_count() const noexcept {
    std::size_t count = 0;
    for (const Level& l : levels_) count += l.size();
    return count;
}

Ngram NgramBuilder::words(std::span<const std::uint32_t> ngram) const { return Ngram{vocabulary_.words_of(ngram)}; }

namespace {

// Floating-point columns mark a missing value with NaN; this turns that mark into an empty
// optional. Integers pass through unchanged.
template <class T>
std::optional<T> present(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value)) return std::nullopt;
    }
    return value;
}

}  // namespace

Result<NgramEntry> NgramBuilder::entry_of(std::span<const std::uint32_t> ngram) const {
    const Level* level = level_for(ngram);
    const std::size_t i = level != nullptr ? level->find(ngram) : Level::npos;
    if (i == Level::npos)
        return std::unexpected(
            Error(fmt::format("Ngram {} not found in values", render(NgramIds{{ngram.begin(), ngram.end()}}))));
    NgramEntry e;
    e.raw_count = level->raw_count.get(i);
    // No count and a count of 0 differ: pruning leaves 0 behind, while kNoCount means that no
    // adjusted count was set.
    if (const std::int64_t adjusted = level->adjusted_count.get(i); adjusted != kNoCount) e.adjusted_count = adjusted;
    e.pseudo_proba = present(level->pseudo_proba.get(i));
    e.final_proba = present(level->final_proba.get(i));
    e.backoff = present(level->backoff.get(i));
    e.pruned = level->pruned.get(i) != 0;
    e.pseudo_proba_denom = present(level->pseudo_proba_denom.get(i));
    const auto successors = level->successor_counts.get(i);
    for (std::size_t k = 0; k < 3; ++k) e.successor_counts[k] = successors[k];
    e.pruned_mass = level->pruned_mass.get(i);
    return e;
}

// Like the other two setters, this creates the n-gram if it is not stored yet.
void NgramBuilder::set_adjusted_count(std::span<const std::uint32_t> ngram, std::int64_t count) {
    auto [level, i] = cell_of(ngram);
    level->adjusted_count.at(i) = count;
}

void NgramBuilder::set_backoff(std::span<const std::uint32_t> ngram, float backoff) {
    auto [level, i] = cell_of(ngram);
    level->backoff.at(i) = backoff;
}

void NgramBuilder::set_final_proba(std::span<const std::uint32_t> ngram, float proba) {
    auto [level, i] = cell_of(ngram);
    level->final_proba.at(i) = proba;
}

// Fails in two distinct ways: the n-gram is not stored, or it is stored without a backoff. The two
// readers below follow the same pattern.
Result<float> NgramBuilder::backoff_of(std::span<const std::uint32_t> ngram) const {
    auto e = entry_of(ngram);
    if (!e) return std::unexpected(std::move(e.error()));
    if (!e->backoff) return std::unexpected(Error(fmt::format("Missing backoff for {}", render(words(ngram)))));
    return *e->backoff;
}

Result<float> NgramBuilder::pseudo_proba_denom_of(std::span<const std::uint32_t> ngram) const {
    auto e = entry_of(ngram);
    if (!e) return std::unexpected(std::move(e.error()));
    if (!e->pseudo_proba_denom)
        return std::unexpected(Error(fmt::format("Missing pseudo_proba_denom for {}", render(words(ngram)))));
    return *e->pseudo_proba_denom;
}

Result<float> NgramBuilder::final_proba_of(std::span<const std::uint32_t> ngram) const {
    auto e = entry_of(ngram);
    if (!e) return std::unexpected(std::move(e.error()));
    if (!e->final_proba) return std::unexpected(Error(fmt::format("Missing final_proba for {}", render(words(ngram)))));
    return *e->final_proba;
}

Result<float> NgramBuilder::discount(std::uint32_t order, std::int64_t count) const {
    if (count == 0) return 0.0f;
    // Counts of 3 and more share one discount, so a count of 7 looks up entry 3. A count of 0 has
    // returned above without needing a table entry.
    const std::int64_t clamped = std::min<std::int64_t>(count, 3);
    if (auto it = discounts_.find({order, clamped}); it != discounts_.end()) return it->second;
    return std::unexpected(Error(fmt::format("Entry {}, {} not found in discounts", order, clamped)));
}

// ---- the model ----

std::shared_ptr<const ModelWords> NgramBuilder::model_words() const {
    auto words = std::make_shared<ModelWords>();
    // Words are added in id order, so the ids in the model are the vocabulary's own and the level
    // keys can be used unchanged.
    for (std::uint32_t id = 0; id < vocabulary_.size(); ++id) words->add(vocabulary_.word(id));
    return words;
}

// Appends the entries that are neither pruned nor without a value, and converts them to base-10
// logarithms: 0.01 is stored as -2. The ids go in level order; sorting is left to NgramValues.
void NgramBuilder::append_entries(const Level& level, const Column<float>& column, std::vector<std::uint32_t>& ids,
                                  std::vector<float>& values) {
    auto kept = [&](std::size_t i) { return level.pruned.get(i) == 0 && !std::isnan(column.get(i)); };
    // Counted first, so that the entries take no more room than they need.
    std::size_t count = 0;
    for (std::size_t i = 0; i < level.size(); ++i) count += kept(i) ? 1 : 0;
    ids.reserve(ids.size() + count * level.n);
    values.reserve(values.size() + count);
    for (std::size_t i = 0; i < level.size(); ++i) {
        if (!kept(i)) continue;
        const auto key = level.key(i);
        ids.insert(ids.end(), key.begin(), key.end());
        values.push_back(std::log10(column.get(i)));
    }
}

void NgramBuilder::model_entries(std::uint32_t n, std::vector<std::uint32_t>& prob_ids, std::vector<float>& probs,
                                 std::vector<std::uint32_t>& backoff_ids, std::vector<float>& backoffs) const {
    if (n == 0 || n >= levels_.size()) return;
    append_entries(levels_[n], levels_[n].final_proba, prob_ids, probs);
    // N-grams of the highest order have no longer continuation, so they get no backoff.
    if (n < order_) append_entries(levels_[n], levels_[n].backoff, backoff_ids, backoffs);
}

void NgramBuilder::take_model_entries(std::uint32_t n, std::vector<std::uint32_t>& prob_ids, std::vector<float>& probs,
                                      std::vector<std::uint32_t>& backoff_ids, std::vector<float>& backoffs) {
    if (n == 0 || n >= levels_.size()) return;
    Level& level = levels_[n];
    // The backoffs must be copied out first, because the keys they need are moved away right
    // below.
    if (n < order_) append_entries(level, level.backoff, backoff_ids, backoffs);
    // The probabilities are the level's own keys and column, kept entries
    // moved to the front: no second copy of the largest order.
    std::vector<std::uint32_t> ids = std::move(level.keys);
    std::vector<float> values = std::move(level.final_proba.values);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < level.size(); ++i) {
        // The column can be shorter than the level; entries past its end count as having no
        // probability.
        const float p = i < values.size() ? values[i] : kAbsent;
        if (level.pruned.get(i) != 0 || std::isnan(p)) continue;
        // kept does not run ahead of i, so this overwrites just entries that have already been
        // handled.
        if (kept != i)
            std::copy_n(ids.begin() + static_cast<std::ptrdiff_t>(i * n), n,
                        ids.begin() + static_cast<std::ptrdiff_t>(kept * n));
        values[kept++] = std::log10(p);
    }
    ids.resize(kept * n);
    values.resize(kept);
    level.release();
    // An empty target takes over the storage directly; otherwise the entries are appended by
    // copying.
    if (prob_ids.empty()) {
        prob_ids = std::move(ids);
        probs = std::move(values);
    } else {
        prob_ids.insert(prob_ids.end(), ids.begin(), ids.end());
        probs.insert(probs.end(), values.begin(), values.end());
    }
}

// Copies the model out of the current columns and leaves the builder unchanged, whereas
// train_counted takes the levels apart.
Result<NgramModel> NgramBuilder::build_model() const {
    const std::size_t orders = levels_.size();
    std::vector<std::vector<std::uint32_t>> prob_ids(orders), backoff_ids(orders);
    std::vector<std::vector<float>> probs(orders), backoffs(orders);
    for (std::uint32_t n = 1; n < orders; ++n) model_entries(n, prob_ids[n], probs[n], backoff_ids[n], backoffs[n]);
    auto words = model_words();
    return NgramModel{order_, NgramValues(words, std::move(prob_ids), std::move(probs)),
                      NgramValues(words, std::move(backoff_ids), std::move(backoffs))};
}

}  // namespace ngram_builder
