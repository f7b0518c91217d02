// Raw counts, Kneser-Ney adjusted counts and modified Kneser-Ney discounts.

#include <cmath>
#include <unordered_set>

#include <fmt/format.h>

#include "ngram_builder/ngram_builder.hpp"

namespace ngram_builder {

Result<void> NgramBuilder::compute_raw_counts(const std::vector<Sentence>& sentences) {
    auto s = vocabulary_.id_of(kSentenceStart);
    if (!s) return std::unexpected(std::move(s.error()));
    auto e = vocabulary_.id_of(kSentenceEnd);
    if (!e) return std::unexpected(std::move(e.error()));
    // Without pruning only the highest order is counted; lower orders come
    // from the adjusted counts alone.
    const std::size_t n_max = order_;
    const std::size_t m = pruning_active() ? 1 : n_max;
    std::vector<std::uint32_t> padded;
    for (const Sentence& sentence : sentences) {
        padded.assign(n_max - 1, *s);
        for (const std::string& word : sentence.words) {
            auto id = vocabulary_.id_of(word);
            if (!id) return std::unexpected(std::move(id.error()));
            padded.push_back(*id);
        }
        padded.push_back(*e);
        const std::size_t length = padded.size();
        for (std::size_t i = 0; i < length; ++i) {
            for (std::size_t n = m; n <= n_max && i + n <= length; ++n) {
                const std::span<const std::uint32_t> key(padded.data() + i, n);
                NgramEntry& entry = this->entry(key);
                if (__builtin_add_overflow(entry.raw_count, std::int64_t{sentence.count}, &entry.raw_count))
                    return std::unexpected(Error(fmt::format("The count of {} does not fit in a signed 64-bit integer",
                                                             render(words(key)))));
            }
        }
    }
    return {};
}

Result<void> NgramBuilder::compute_adjusted_counts() {
    if (values_.empty())
        return std::unexpected(Error(
            "The raw counts cannot be empty when calling compute_adjusted_counts. Did you forget to run "
            "compute_raw_counts?"));
    auto s = vocabulary_.id_of(kSentenceStart);
    if (!s) return std::unexpected(std::move(s.error()));
    auto u = vocabulary_.id_of(kUnknown);
    if (!u) return std::unexpected(std::move(u.error()));

    std::unordered_map<NgramIds, std::unordered_set<std::uint32_t>, IdsHash, IdsEqual> left_extensions;
    std::vector<std::pair<NgramIds, std::int64_t>> collapsed_counts;
    collapsed_counts.reserve(values_.size());
    std::vector<std::uint32_t> collapsed;
    for (const auto& [key, entry] : values_) {
        // Keep the first sentence start, drop every later one.
        collapsed.clear();
        bool seen_start = false;
        for (std::uint32_t id : key.data) {
            if (id == *s) {
                if (seen_start) continue;
                seen_start = true;
            }
            collapsed.push_back(id);
        }
        for (std::size_t i = 1; i < collapsed.size(); ++i) {
            const std::span<const std::uint32_t> suffix(collapsed.data() + i, collapsed.size() - i);
            auto it = left_extensions.find(suffix);
            if (it == left_extensions.end())
                it = left_extensions.emplace(NgramIds{{suffix.begin(), suffix.end()}}, std::unordered_set<std::uint32_t>{})
                         .first;
            it->second.insert(collapsed[i - 1]);
        }
        collapsed_counts.emplace_back(NgramIds{collapsed}, entry.raw_count);
    }
    for (const auto& [key, count] : collapsed_counts) set_adjusted_count(key.data, count);
    collapsed_counts = {};
    for (const auto& [suffix, words] : left_extensions)
        set_adjusted_count(suffix.data, static_cast<std::int64_t>(words.size()));
    const std::uint32_t start[] = {*s};
    const std::uint32_t unknown[] = {*u};
    set_adjusted_count(start, 0);
    set_adjusted_count(unknown, 0);
    return {};
}

Result<void> NgramBuilder::compute_discounts() {
    for (const auto& [key, entry] : values_) {
        if (entry.adjusted_count && *entry.adjusted_count >= 1 && *entry.adjusted_count <= 4)
            t_nk_[{static_cast<std::uint32_t>(key.data.size()), *entry.adjusted_count}] += 1.0f;
    }
    for (std::uint32_t n = 1; n <= order_; ++n)
        for (std::int64_t k = 1; k <= 4; ++k) t_nk_.try_emplace({n, k}, 0.0f);

    const auto t = [&](std::uint32_t n, std::int64_t k) -> std::optional<float> {
        if (auto it = t_nk_.find({n, k}); it != t_nk_.end()) return it->second;
        return std::nullopt;
    };
    for (const auto& [nk, _] : t_nk_) {
        const auto [n, k] = nk;
        if (k >= 4) continue;
        const auto t1 = t(n, 1), t2 = t(n, 2), tk = t(n, k), tk1 = t(n, k + 1);
        if (!t1 || !t2 || !tk || !tk1) return std::unexpected(Error("Missing t_nk"));
        // D(k) = k - (k + 1) Y t(k+1) / t(k), with Y = t1 / (t1 + 2 t2).
        const float numerator = static_cast<float>(k + 1) * *t1 * *tk1;
        const float denominator = *tk * (*t1 + (*t2 + *t2));
        discounts_[{n, k}] = static_cast<float>(k) - numerator / denominator;
    }
    for (std::uint32_t n = 1; n <= order_; ++n) {
        float d[3];
        for (std::int64_t k = 1; k <= 3; ++k) {
            auto it = discounts_.find({n, k});
            if (it == discounts_.end()) return std::unexpected(Error("Missing key in discounts"));
            d[k - 1] = it->second;
        }
        // Not-a-number fails these tests too.
        if (!(d[0] >= 0.0f && d[1] >= 0.0f && d[2] >= 0.0f)) {
            discounts_[{n, 1}] = 0.5f;
            discounts_[{n, 2}] = 1.0f;
            discounts_[{n, 3}] = 1.5f;
        }
    }
    return {};
}

}  // namespace ngram_builder
