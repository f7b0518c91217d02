#pragma once
// The n-gram language model builder: trains a back-off n-gram model of a fixed
// highest order from a weighted sentence corpus, entirely in memory, with
// interpolated modified Kneser-Ney smoothing and count pruning, and gives
// probabilities and back-off weights as base-10 logarithms.

#include <algorithm>
#include <array>
#include <cstddef>
#include <climits>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vokra/common/error.hpp"

namespace ngram_builder {

using Error = vokra::common::Error;
using vokra::common::Result;

inline constexpr std::string_view kSentenceStart = "<s>";
inline constexpr std::string_view kSentenceEnd = "</s>";
inline constexpr std::string_view kUnknown = "<unk>";
// The log target of the builder's debug lines.
inline constexpr std::string_view kLogTarget = "gelvona::ngram_builder";

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept;
};

// Interning table between words and consecutive 32-bit ids.
class Vocabulary {
public:
    // The word's id; a new word gets the next id.
    std::uint32_t add_word(std::string_view word);
    Result<std::uint32_t> id_of(std::string_view word) const;
    // The words of ids that are all present.
    std::vector<std::string> words_of(std::span<const std::uint32_t> ids) const;
    const std::string& word(std::uint32_t id) const { return words_.at(id); }
    std::size_t size() const noexcept { return words_.size(); }

private:
    std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> ids_;
    std::vector<std::string> words_;
};

struct Sentence {
    std::int32_t count = 1;  // the sentence weighs as this many copies
    std::vector<std::string> words;
};

// The training input: a vocabulary holding every word of the sentences.
struct Corpus {
    Vocabulary vocabulary;
    std::vector<Sentence> sentences;
};

// An n-gram as word ids; the empty list is the history of the unigrams.
struct NgramIds {
    std::vector<std::uint32_t> data;
    bool operator==(const NgramIds&) const = default;
};

// An n-gram as words.
struct Ngram {
    std::vector<std::string> data;
    bool operator==(const Ngram&) const = default;
};

// Message renderings: `NgramIds { data: [1, 2] }`, `Ngram { data: ["a", "b"] }`,
// and a word list alone as `["a", "b"]`.
std::string render(const NgramIds& ngram);
std::string render(const Ngram& ngram);
std::string render_words(std::span<const std::string> words);

// Not noexcept on purpose: the standard hash tables then keep each key's hash
// beside it instead of recomputing it while walking a bucket.
struct IdsHash {
    using is_transparent = void;
    std::size_t operator()(std::span<const std::uint32_t> ids) const;
    std::size_t operator()(const NgramIds& ids) const { return (*this)(std::span(ids.data)); }
};
struct IdsEqual {
    using is_transparent = void;
    static std::span<const std::uint32_t> view(const NgramIds& ids) noexcept { return ids.data; }
    static std::span<const std::uint32_t> view(std::span<const std::uint32_t> ids) noexcept { return ids; }
    template <class L, class R>
    bool operator()(const L& l, const R& r) const noexcept {
        const auto a = view(l);
        const auto b = view(r);
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
};

// What the builder knows of one n-gram. Counts are 64-bit.
struct NgramEntry {
    // For a history: how many continuations have adjusted count 1, 2, 3 or
    // more (positions 0, 1, 2).
    std::array<std::uint64_t, 3> successor_counts{};
    std::int64_t raw_count = 0;
    std::optional<std::int64_t> adjusted_count;
    std::optional<float> pseudo_proba;
    std::optional<float> pseudo_proba_denom;
    std::optional<float> backoff;
    std::optional<float> final_proba;
    std::int64_t pruned_mass = 0;
    bool pruned = false;
};

// The words of a model's n-grams, each once, numbered from 0.
struct ModelWords {
    std::vector<std::string> list;
    std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> ids;

    std::uint32_t add(std::string_view word);
    std::optional<std::uint32_t> find(std::string_view word) const;
};

// A map from word sequences to floats, held as word ids in one flat sorted
// array per order: some 16 bytes a trigram where a hash map of word vectors
// took ten times that.
class NgramValues {
public:
    NgramValues() = default;
    // For hand-made models: the words are numbered as they come.
    NgramValues(std::initializer_list<std::pair<std::vector<std::string>, float>> items);
    // Order `n`'s n-grams as `n` ids each over `words`, in any order, with their values.
    NgramValues(std::shared_ptr<const ModelWords> words, std::vector<std::vector<std::uint32_t>> ids_by_order,
                std::vector<std::vector<float>> values_by_order);

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::optional<float> find(const std::vector<std::string>& words) const;
    bool contains(const std::vector<std::string>& words) const { return find(words).has_value(); }
    // The value of `words`; throws std::out_of_range when it is absent.
    float at(const std::vector<std::string>& words) const;
    std::optional<float> find_ids(std::span<const std::uint32_t> ids) const;
    // Where `ids` stands among the n-grams of its order (`ids(n)`, `values(n)`).
    std::optional<std::size_t> position_of(std::span<const std::uint32_t> ids) const;
    // Order n's n-grams and values, given up by the map: for a reader that
    // is done with the map once it has walked them.
    std::pair<std::vector<std::uint32_t>, std::vector<float>> take_order(std::size_t n);
    // Order n's values let go, its n-grams kept: for a reader that has read
    // the values and still asks where the n-grams stand. position_of finds
    // them; find, find_ids, values(n) and the walk no longer do.
    void release_values(std::size_t n);

    const ModelWords& words() const;
    std::size_t highest_order() const noexcept { return ids_.empty() ? 0 : ids_.size() - 1; }
    // Order n's n-grams, n ids each, sorted, and their values.
    std::span<const std::uint32_t> ids(std::size_t n) const;
    std::span<const float> values(std::size_t n) const;

    // Walks every entry, the lowest order first, as (words, value).
    class Iterator {
    public:
        using value_type = std::pair<std::vector<std::string>, float>;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const NgramValues* map, std::size_t n, std::size_t i) : map_(map), n_(n), i_(i) { settle(); }
        value_type operator*() const;
        Iterator& operator++() {
            ++i_;
            settle();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const Iterator& o) const { return n_ == o.n_ && i_ == o.i_; }

    private:
        void settle();
        const NgramValues* map_ = nullptr;
        std::size_t n_ = 0, i_ = 0;
    };
    Iterator begin() const { return Iterator(this, 0, 0); }
    Iterator end() const { return Iterator(this, ids_.size(), 0); }

private:
    std::shared_ptr<const ModelWords> words_;
    std::vector<std::vector<std::uint32_t>> ids_;  // position n: order n, n ids an entry
    std::vector<std::vector<float>> values_;
    std::size_t size_ = 0;

    // How many n-grams of order n there are, their values let go or not.
    std::size_t entries(std::size_t n) const noexcept {
        return n == 0 ? values_[0].size() : ids_[n].size() / n;
    }
};

// A trained model: base-10 log probabilities of orders 1 to N and back-off
// weights of orders 1 to N-1.
struct NgramModel {
    std::uint32_t order = 0;
    NgramValues log_probs;
    NgramValues log_backoffs;
};

// One training's state. Create it, train once, discard it.
class NgramBuilder {
public:
    // Refuses an order of 0 and fewer thresholds than orders (position n-1
    // holds the threshold of order n).
    static Result<NgramBuilder> create(std::uint32_t order, std::vector<std::uint32_t> pruning_thresholds);

    // The whole training: consumes the corpus, returns the model or the first error.
    Result<NgramModel> train(Corpus corpus);

    // The same training fed one sentence at a time, so that no corpus is held
    // in memory: each sentence's n-grams are counted as it comes and only the
    // ids of its words are kept. `finish` gives the model `train` makes of the
    // same sentences in the same order, its words numbered as `train` numbers
    // a corpus vocabulary built in reading order (words already in the
    // builder's vocabulary first).
    Result<void> add_sentence(std::int32_t count, std::span<const std::string_view> words);
    Result<NgramModel> finish();

    // The stages, in the order train runs them.
    Result<void> compute_raw_counts(const std::vector<Sentence>& sentences);
    Result<void> compute_adjusted_counts();
    Result<void> compute_discounts();
    Result<void> normalize_probas();
    Result<void> compute_final_probs();
    Result<NgramModel> build_model() const;

    // Entry accessors.
    Result<NgramEntry> entry_of(std::span<const std::uint32_t> ngram) const;
    void set_adjusted_count(std::span<const std::uint32_t> ngram, std::int64_t count);
    void set_backoff(std::span<const std::uint32_t> ngram, float backoff);
    void set_final_proba(std::span<const std::uint32_t> ngram, float proba);
    Result<float> backoff_of(std::span<const std::uint32_t> ngram) const;
    Result<float> pseudo_proba_denom_of(std::span<const std::uint32_t> ngram) const;
    Result<float> final_proba_of(std::span<const std::uint32_t> ngram) const;
    // Discount of (order, count): 0 for count 0, else that of min(count, 3).
    Result<float> discount(std::uint32_t order, std::int64_t count) const;

    Vocabulary& vocabulary() noexcept { return vocabulary_; }
    const Vocabulary& vocabulary() const noexcept { return vocabulary_; }
    // How many n-grams of every order the builder holds.
    std::size_t entry_count() const noexcept;
    const std::map<std::pair<std::uint32_t, std::int64_t>, float>& t_nk() const noexcept { return t_nk_; }
    const std::map<std::pair<std::uint32_t, std::int64_t>, float>& discounts() const noexcept { return discounts_; }
    std::uint32_t order() const noexcept { return order_; }
    const std::vector<std::uint32_t>& pruning_thresholds() const noexcept { return pruning_thresholds_; }
    std::uint32_t vocabulary_size() const noexcept { return vocabulary_size_; }

private:
    NgramBuilder(std::uint32_t order, std::vector<std::uint32_t> thresholds)
        : order_(order), pruning_thresholds_(std::move(thresholds)), levels_(order + 1) {
        for (std::uint32_t n = 0; n <= order; ++n) levels_[n].n = n;
    }

    static constexpr std::int64_t kNoCount = INT64_MIN;
    static constexpr float kAbsent = std::numeric_limits<float>::quiet_NaN();
    // One value per n-gram of a level, in the level's order. A column is only
    // as long as its last write needed: the positions past its end hold
    // `absent`, so a stage's column costs nothing before the stage and can be
    // let go when the training no longer needs it.
    template <class T>
    struct Column {
        T absent{};
        std::vector<T> values{};

        T get(std::size_t i) const { return i < values.size() ? values[i] : absent; }
        T& at(std::size_t i) {
            if (i >= values.size()) values.resize(i + 1, absent);
            return values[i];
        }
        // Room for `size` values, so that a stage writing them all grows the column once.
        void reserve(std::size_t size) { values.reserve(size); }
        void release() { values = std::vector<T>(); }  // not "= {}", which keeps the room
    };
    // The n-grams of one order: their ids side by side, an open-addressing
    // index over them, and one column per thing an n-gram carries ("absent"
    // is a NaN or kNoCount).
    struct Level {
        std::uint32_t n = 0;
        std::size_t count = 0;
        std::vector<std::uint32_t> keys{};
        std::vector<std::uint32_t> index{};  // position + 1, or 0 for a free slot
        Column<std::int64_t> raw_count{0};
        Column<std::int64_t> adjusted_count{kNoCount};
        Column<float> pseudo_proba{kAbsent};
        Column<float> final_proba{kAbsent};
        Column<float> backoff{kAbsent};
        Column<std::uint8_t> pruned{0};
        // As a history (all but the highest order): the sum of its
        // continuations' adjusted counts, and how many have 1, 2, 3 or more.
        Column<float> pseudo_proba_denom{kAbsent};
        Column<std::array<std::uint32_t, 3>> successor_counts{};
        Column<std::int64_t> pruned_mass{0};

        std::size_t size() const noexcept { return count; }
        std::span<const std::uint32_t> key(std::size_t i) const { return {keys.data() + i * n, n}; }
        static constexpr std::size_t npos = static_cast<std::size_t>(-1);
        std::size_t find(std::span<const std::uint32_t> ngram) const;
        std::size_t find_or_add(std::span<const std::uint32_t> ngram);
        void grow();
        void reindex(std::size_t slots);
        void release();
    };

    bool pruning_active() const;
    // Counts the n-grams of one sentence, its marks around it.
    Result<void> count_padded(std::int32_t count, std::span<const std::uint32_t> padded);
    // The stages after the raw counts, and the model.
    Result<NgramModel> train_counted();
    // The number a streamed word gets in the final vocabulary, given when first seen.
    void number_word(std::uint32_t id);
    void start_streaming();
    Level& level_of(std::span<const std::uint32_t> ngram) { return levels_[ngram.size()]; }
    const Level* level_for(std::span<const std::uint32_t> ngram) const {
        return ngram.size() < levels_.size() ? &levels_[ngram.size()] : nullptr;
    }
    // The level and position of `ngram`, made if it is new.
    std::pair<Level*, std::size_t> cell_of(std::span<const std::uint32_t> ngram);
    std::size_t history_index(const Level& level, std::size_t i);
    Ngram words(std::span<const std::uint32_t> ngram) const;
    bool empty() const noexcept;
    // The model's entries of order n: ids and log probabilities, ids and log back-offs.
    void model_entries(std::uint32_t n, std::vector<std::uint32_t>& prob_ids, std::vector<float>& probs,
                       std::vector<std::uint32_t>& backoff_ids, std::vector<float>& backoffs) const;
    // The same, the level's storage becoming the probabilities' and the level let go.
    void take_model_entries(std::uint32_t n, std::vector<std::uint32_t>& prob_ids, std::vector<float>& probs,
                            std::vector<std::uint32_t>& backoff_ids, std::vector<float>& backoffs);
    static void append_entries(const Level& level, const Column<float>& column, std::vector<std::uint32_t>& ids,
                               std::vector<float>& values);
    std::shared_ptr<const ModelWords> model_words() const;

    Vocabulary vocabulary_;
    std::map<std::pair<std::uint32_t, std::int64_t>, float> t_nk_;
    std::map<std::pair<std::uint32_t, std::int64_t>, float> discounts_;
    std::uint32_t order_;
    std::vector<std::uint32_t> pruning_thresholds_;
    std::vector<Level> levels_;  // position n: the n-grams of order n, 0 the empty history
    std::uint32_t vocabulary_size_ = 0;
    // While streaming: each word's number in reading order (kUnnumbered until
    // seen), the marks' ids, and the sentence being counted.
    static constexpr std::uint32_t kUnnumbered = UINT32_MAX;
    bool streaming_ = false;
    std::vector<std::uint32_t> numbers_;
    std::uint32_t numbered_ = 0;
    std::uint32_t stream_start_ = 0, stream_end_ = 0;
    std::vector<std::uint32_t> padded_;
};

}  // namespace ngram_builder
