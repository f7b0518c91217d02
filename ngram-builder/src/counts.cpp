// Raw counts, Kneser-Ney adjusted counts and modified Kneser-Ney discounts.

#include <cmath>

#include <fmt/format.h>

#include "ngram_builder/ngram_builder.hpp"

namespace ngram_builder {

Result<void> NgramBuilder::compute_raw_counts(const std::vector<Sentence>& sentences) {
    auto s = vocabulary_.id_of(kSentenceStart);
    if (!s) return std::unexpected(std::move(s.error()));
    auto e = vocabulary_.id_of(kSentenceEnd);
    if (!e) return std::unexpected(std::move(e.error()));
    std::vector<std::uint32_t> padded;
    for (const Sentence& sentence : sentences) {
        padded.assign(order_ - 1, *s);
        for (const std::string& word : sentence.words) {
            auto id = vocabulary_.id_of(word);
            if (!id) return std::unexpected(std::move(id.error()));
            padded.push_back(*id);
        }
        padded.push_back(*e);
        if (auto r = count_padded(sentence.count, padded); !r) return r;
    }
    return {};
}

Result<void> NgramBuilder::count_padded(std::int32_t count, std::span<const std::uint32_t> padded) {
    // Without pruning only the highest order is counted; lower orders come
    // from the adjusted counts alone.
    const std::size_t n_max = order_;
    const std::size_t m = pruning_active() ? 1 : n_max;
    const std::size_t length = padded.size();
    for (std::size_t i = 0; i < length; ++i) {
        for (std::size_t n = m; n <= n_max && i + n <= length; ++n) {
            const std::span<const std::uint32_t> key(padded.data() + i, n);
            auto [level, at] = cell_of(key);
            std::int64_t& raw = level->raw_count.at(at);
            if (__builtin_add_overflow(raw, std::int64_t{count}, &raw))
                return std::unexpected(
                    Error(fmt::format("The count of {} does not fit in a signed 64-bit integer", render(words(key)))));
        }
    }
    return {};
}

Result<void> NgramBuilder::compute_adjusted_counts() {
    if (empty())
        return std::unexpected(Error(
            "The raw counts cannot be empty when calling compute_adjusted_counts. Did you forget to run "
            "compute_raw_counts?"));
    auto s = vocabulary_.id_of(kSentenceStart);
    if (!s) return std::unexpected(std::move(s.error()));
    auto u = vocabulary_.id_of(kUnknown);
    if (!u) return std::unexpected(std::move(u.error()));

    // Every counted n-gram, with every sentence start after the first
    // dropped, takes its raw count and is marked for the left extensions.
    // The n-grams counted so far are all that exist at this point; the
    // shortened ones are added as they come.
    std::vector<std::uint32_t> collapsed;
    const std::size_t highest = levels_.size() - 1;
    std::vector<std::size_t> raw_counted(levels_.size());
    std::vector<std::vector<bool>> counted(levels_.size());  // among the n-grams whose left extensions are counted
    auto mark = [&](std::size_t n, std::size_t i) {
        if (counted[n].size() <= i) counted[n].resize(levels_[n].size());
        counted[n][i] = true;
    };
    for (std::size_t n = 0; n <= highest; ++n) {
        raw_counted[n] = levels_[n].size();
        levels_[n].adjusted_count.reserve(levels_[n].size());
    }
    for (std::size_t n = 0; n <= highest; ++n) {
        for (std::size_t i = 0; i < raw_counted[n]; ++i) {
            const auto key = levels_[n].key(i);
            const std::int64_t raw = levels_[n].raw_count.get(i);
            collapsed.clear();
            bool seen_start = false;
            for (std::uint32_t id : key) {
                if (id == *s) {
                    if (seen_start) continue;
                    seen_start = true;
                }
                collapsed.push_back(id);
            }
            auto [level, at] = cell_of(collapsed);
            level->adjusted_count.at(at) = raw;
            mark(level->n, at);
        }
    }
    // An n-gram's continuation count is the number of different words seen
    // before it: every marked n-gram adds one to its tail, and the tail is
    // marked in turn. Marked n-grams are all distinct, so no set is needed.
    std::vector<std::vector<std::int64_t>> left_extensions(levels_.size());
    for (std::size_t n = highest; n >= 2; --n) {
        Level& tails = levels_[n - 1];
        for (std::size_t i = 0; i < counted[n].size(); ++i) {
            if (!counted[n][i]) continue;
            const std::size_t t = tails.find_or_add(levels_[n].key(i).subspan(1));
            std::vector<std::int64_t>& extensions = left_extensions[n - 1];
            if (extensions.size() <= t) extensions.resize(tails.size(), 0);
            ++extensions[t];
            mark(n - 1, t);
        }
        counted[n] = std::vector<bool>();
    }
    for (std::size_t n = 1; n < levels_.size(); ++n)
        for (std::size_t i = 0; i < left_extensions[n].size(); ++i)
            if (left_extensions[n][i] > 0) levels_[n].adjusted_count.at(i) = left_extensions[n][i];
    const std::uint32_t start[] = {*s};
    const std::uint32_t unknown[] = {*u};
    set_adjusted_count(start, 0);
    set_adjusted_count(unknown, 0);
    return {};
}

Result<void> NgramBuilder::compute_discounts() {
    for (const Level& level : levels_)
        for (std::size_t i = 0; i < level.size(); ++i)
            if (const std::int64_t count = level.adjusted_count.get(i); count >= 1 && count <= 4)
                t_nk_[{level.n, count}] += 1.0f;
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
