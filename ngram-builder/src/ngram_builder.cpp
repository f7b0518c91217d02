#include "ngram_builder/ngram_builder.hpp"

#include <cmath>

#include <fmt/format.h>

#include "vokra/common/text.hpp"

namespace ngram_builder {

namespace {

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

std::size_t IdsHash::operator()(std::span<const std::uint32_t> ids) const {
    std::uint64_t h = kFnvOffset;
    for (std::uint32_t id : ids) {
        h ^= id;
        h *= kFnvPrime;
        h ^= h >> 29;
    }
    return h ^ ids.size();
}

std::size_t WordsHash::operator()(const std::vector<std::string>& words) const {
    std::uint64_t h = kFnvOffset;
    for (const std::string& w : words) {
        h = fnv_bytes(h, reinterpret_cast<const unsigned char*>(w.data()), w.size());
        h = (h ^ 0xff) * kFnvPrime;  // a separator, so ["ab"] and ["a", "b"] differ
    }
    return h;
}

// ---- Vocabulary ----

std::uint32_t Vocabulary::add_word(std::string_view word) {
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

// ---- NgramBuilder ----

Result<NgramBuilder> NgramBuilder::create(std::uint32_t order, std::vector<std::uint32_t> pruning_thresholds) {
    if (order == 0) return std::unexpected(Error("The n-gram order must be at least 1, got 0"));
    if (pruning_thresholds.size() < order)
        return std::unexpected(Error(fmt::format("{} pruning thresholds given for n-grams of order {}; one per order is needed",
                                                 pruning_thresholds.size(), order)));
    return NgramBuilder(order, std::move(pruning_thresholds));
}

Result<NgramModel> NgramBuilder::train(Corpus corpus) {
    vocabulary_ = std::move(corpus.vocabulary);
    vocabulary_.add_word(kSentenceStart);
    vocabulary_.add_word(kSentenceEnd);
    vocabulary_.add_word(kUnknown);
    if (auto r = compute_raw_counts(corpus.sentences); !r) return std::unexpected(std::move(r.error()));
    corpus.sentences = {};
    if (auto r = compute_adjusted_counts(); !r) return std::unexpected(std::move(r.error()));
    if (auto r = compute_discounts(); !r) return std::unexpected(std::move(r.error()));
    if (auto r = normalize_probas(); !r) return std::unexpected(std::move(r.error()));
    if (auto r = compute_final_probs(); !r) return std::unexpected(std::move(r.error()));
    return build_model();
}

bool NgramBuilder::pruning_active() const {
    return std::any_of(pruning_thresholds_.begin(), pruning_thresholds_.end(), [](std::uint32_t t) { return t != 0; });
}

NgramEntry& NgramBuilder::entry(std::span<const std::uint32_t> ngram) {
    if (auto it = values_.find(ngram); it != values_.end()) return it->second;
    return values_.emplace(NgramIds{{ngram.begin(), ngram.end()}}, NgramEntry{}).first->second;
}

Ngram NgramBuilder::words(std::span<const std::uint32_t> ngram) const { return Ngram{vocabulary_.words_of(ngram)}; }

std::vector<NgramIds> NgramBuilder::keys() const {
    std::vector<NgramIds> out;
    out.reserve(values_.size());
    for (const auto& [key, _] : values_) out.push_back(key);
    return out;
}

Result<const NgramEntry*> NgramBuilder::entry_of(std::span<const std::uint32_t> ngram) const {
    if (auto it = values_.find(ngram); it != values_.end()) return &it->second;
    return std::unexpected(
        Error(fmt::format("Ngram {} not found in values", render(NgramIds{{ngram.begin(), ngram.end()}}))));
}

void NgramBuilder::set_adjusted_count(std::span<const std::uint32_t> ngram, std::int64_t count) {
    entry(ngram).adjusted_count = count;
}

void NgramBuilder::set_backoff(std::span<const std::uint32_t> ngram, float backoff) { entry(ngram).backoff = backoff; }

void NgramBuilder::set_final_proba(std::span<const std::uint32_t> ngram, float proba) {
    entry(ngram).final_proba = proba;
}

Result<float> NgramBuilder::backoff_of(std::span<const std::uint32_t> ngram) const {
    auto e = entry_of(ngram);
    if (!e) return std::unexpected(std::move(e.error()));
    if (!(*e)->backoff) return std::unexpected(Error(fmt::format("Missing backoff for {}", render(words(ngram)))));
    return *(*e)->backoff;
}

Result<float> NgramBuilder::pseudo_proba_denom_of(std::span<const std::uint32_t> ngram) const {
    auto e = entry_of(ngram);
    if (!e) return std::unexpected(std::move(e.error()));
    if (!(*e)->pseudo_proba_denom)
        return std::unexpected(Error(fmt::format("Missing pseudo_proba_denom for {}", render(words(ngram)))));
    return *(*e)->pseudo_proba_denom;
}

Result<float> NgramBuilder::final_proba_of(std::span<const std::uint32_t> ngram) const {
    auto e = entry_of(ngram);
    if (!e) return std::unexpected(std::move(e.error()));
    if (!(*e)->final_proba)
        return std::unexpected(Error(fmt::format("Missing final_proba for {}", render(words(ngram)))));
    return *(*e)->final_proba;
}

Result<float> NgramBuilder::discount(std::uint32_t order, std::int64_t count) const {
    if (count == 0) return 0.0f;
    const std::int64_t clamped = std::min<std::int64_t>(count, 3);
    if (auto it = discounts_.find({order, clamped}); it != discounts_.end()) return it->second;
    return std::unexpected(Error(fmt::format("Entry {}, {} not found in discounts", order, clamped)));
}

Result<NgramModel> NgramBuilder::build_model() const {
    NgramModel model;
    model.order = order_;
    model.log_probs.reserve(values_.size());
    model.log_backoffs.reserve(values_.size() / 2);
    for (const auto& [key, e] : values_) {
        if (e.pruned || key.data.empty()) continue;
        if (e.final_proba) model.log_probs.emplace(vocabulary_.words_of(key.data), std::log10(*e.final_proba));
        if (key.data.size() < order_ && e.backoff)
            model.log_backoffs.emplace(vocabulary_.words_of(key.data), std::log10(*e.backoff));
    }
    return model;
}

}  // namespace ngram_builder
