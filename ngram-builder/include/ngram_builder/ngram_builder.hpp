#pragma once
// The n-gram language model builder: trains a back-off n-gram model of a fixed
// highest order from a weighted sentence corpus, entirely in memory, with
// interpolated modified Kneser-Ney smoothing and count pruning, and gives
// probabilities and back-off weights as base-10 logarithms.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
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
template <class T>
using Result = std::expected<T, Error>;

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
    // more (positions 0, 1, 2). A fixed array: a map per entry cost more
    // memory than the rest of the entry.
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

struct WordsHash {
    std::size_t operator()(const std::vector<std::string>& words) const;  // not noexcept: see IdsHash
};

// A trained model: base-10 log probabilities of orders 1 to N and back-off
// weights of orders 1 to N-1.
struct NgramModel {
    std::uint32_t order = 0;
    std::unordered_map<std::vector<std::string>, float, WordsHash> log_probs;
    std::unordered_map<std::vector<std::string>, float, WordsHash> log_backoffs;
};

using NgramTable = std::unordered_map<NgramIds, NgramEntry, IdsHash, IdsEqual>;

// One training's state. Create it, train once, discard it.
class NgramBuilder {
public:
    // Refuses an order of 0 and fewer thresholds than orders (position n-1
    // holds the threshold of order n).
    static Result<NgramBuilder> create(std::uint32_t order, std::vector<std::uint32_t> pruning_thresholds);

    // The whole training: consumes the corpus, returns the model or the first error.
    Result<NgramModel> train(Corpus corpus);

    // The stages, in the order train runs them.
    Result<void> compute_raw_counts(const std::vector<Sentence>& sentences);
    Result<void> compute_adjusted_counts();
    Result<void> compute_discounts();
    Result<void> normalize_probas();
    Result<void> compute_final_probs();
    Result<NgramModel> build_model() const;

    // Entry accessors.
    std::vector<NgramIds> keys() const;
    Result<const NgramEntry*> entry_of(std::span<const std::uint32_t> ngram) const;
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
    const NgramTable& values() const noexcept { return values_; }
    const std::map<std::pair<std::uint32_t, std::int64_t>, float>& t_nk() const noexcept { return t_nk_; }
    const std::map<std::pair<std::uint32_t, std::int64_t>, float>& discounts() const noexcept { return discounts_; }
    std::uint32_t order() const noexcept { return order_; }
    const std::vector<std::uint32_t>& pruning_thresholds() const noexcept { return pruning_thresholds_; }
    std::uint32_t vocabulary_size() const noexcept { return vocabulary_size_; }

private:
    NgramBuilder(std::uint32_t order, std::vector<std::uint32_t> thresholds)
        : order_(order), pruning_thresholds_(std::move(thresholds)) {}

    bool pruning_active() const;
    NgramEntry& entry(std::span<const std::uint32_t> ngram);
    Ngram words(std::span<const std::uint32_t> ngram) const;

    Vocabulary vocabulary_;
    std::map<std::pair<std::uint32_t, std::int64_t>, float> t_nk_;
    std::map<std::pair<std::uint32_t, std::int64_t>, float> discounts_;
    NgramTable values_;
    std::uint32_t order_;
    std::vector<std::uint32_t> pruning_thresholds_;
    std::uint32_t vocabulary_size_ = 0;
};

}  // namespace ngram_builder
