// Pseudo probabilities, pruning and interpolation weights.

#include <fmt/format.h>

#include "ngram_builder/ngram_builder.hpp"

namespace ngram_builder {

namespace {

std::span<const std::uint32_t> history(const NgramIds& g) { return std::span(g.data).first(g.data.size() - 1); }

}  // namespace

Result<void> NgramBuilder::normalize_probas() {
    auto e = vocabulary_.id_of(kSentenceEnd);
    if (!e) return std::unexpected(std::move(e.error()));
    auto u = vocabulary_.id_of(kUnknown);
    if (!u) return std::unexpected(std::move(u.error()));
    if (values_.empty())
        return std::unexpected(Error(
            "The adjusted counts cannot be empty when calling normalize_probas. Did you forget to run "
            "compute_adjusted_counts?"));
    auto s = vocabulary_.id_of(kSentenceStart);
    if (!s) return std::unexpected(std::move(s.error()));

    // Denominators: every continuation's adjusted count goes to its history.
    // Histories are created first so that the table does not change while it
    // is walked.
    {
        std::vector<NgramIds> missing;
        for (const auto& [g, entry] : values_)
            if (entry.adjusted_count && !g.data.empty() && !values_.contains(history(g)))
                missing.push_back(NgramIds{{history(g).begin(), history(g).end()}});
        for (const auto& [g, entry] : values_)
            if (entry.adjusted_count && g.data.empty()) missing.push_back(NgramIds{});
        for (NgramIds& h : missing) values_.try_emplace(std::move(h));
        for (auto& [g, entry] : values_) {
            if (!entry.adjusted_count || g.data.empty()) continue;
            NgramEntry& h = values_.find(history(g))->second;
            h.pseudo_proba_denom = h.pseudo_proba_denom.value_or(0.0f) + static_cast<float>(*entry.adjusted_count);
        }
    }

    // Pointers into the table stay valid: entries are never erased, and the
    // table is node-based.
    using Item = std::pair<const NgramIds, NgramEntry>;
    std::vector<std::vector<Item*>> by_order(order_ + 1);
    for (auto& item : values_) {
        const std::size_t n = item.first.data.size();
        if (n < by_order.size()) by_order[n].push_back(&item);
    }

    if (pruning_active()) {
        for (auto& [g, entry] : values_) {
            const std::size_t n = g.data.size();
            const bool kept_unigram = n == 1 && (g.data[0] == *s || g.data[0] == *e || g.data[0] == *u);
            if (n == 0 || kept_unigram || n > order_) {
                entry.pruned = false;
            } else {
                entry.pruned = entry.raw_count <= static_cast<std::int64_t>(pruning_thresholds_[n - 1]);
            }
        }
    }

    std::uint32_t unpruned_unigrams = 0;
    for (const Item* item : by_order[1])
        if (!item->second.pruned) ++unpruned_unigrams;
    vocabulary_size_ = unpruned_unigrams - 1;

    // The adjusted counts of pruned n-grams move to their histories.
    for (std::size_t n = order_; n >= 1; --n) {
        for (Item* item : by_order[n]) {
            NgramEntry& entry = item->second;
            if (!entry.pruned || !entry.adjusted_count || *entry.adjusted_count == 0) continue;
            NgramEntry& h = values_.find(history(item->first))->second;
            if (__builtin_add_overflow(h.pruned_mass, *entry.adjusted_count, &h.pruned_mass))
                return std::unexpected(
                    Error(fmt::format("The pruned mass of {} does not fit in a signed 64-bit integer",
                                      render(words(history(item->first))))));
            entry.adjusted_count = 0;
        }
    }

    // Successor counts: continuations with adjusted count 1, 2, and 3 or more.
    for (const auto& [g, entry] : values_) {
        if (g.data.empty() || !entry.adjusted_count || *entry.adjusted_count <= 0) continue;
        const auto k = static_cast<std::uint32_t>(std::min<std::int64_t>(*entry.adjusted_count, 3));
        ++values_.find(history(g))->second.successor_counts[k - 1];
    }

    // Pseudo probabilities: the discounted count over the history's denominator.
    for (auto& [g, entry] : values_) {
        if (g.data.empty() || !entry.adjusted_count || *entry.adjusted_count == 0) continue;
        auto denom = pseudo_proba_denom_of(history(g));
        if (!denom) return std::unexpected(std::move(denom.error()));
        auto d = discount(static_cast<std::uint32_t>(g.data.size()), *entry.adjusted_count);
        if (!d) return std::unexpected(std::move(d.error()));
        entry.pseudo_proba = (static_cast<float>(*entry.adjusted_count) - *d) / *denom;
    }

    // Interpolation weights: what discounting and pruning took from a
    // history's continuations, computed once per history.
    for (std::size_t n = 1; n <= order_; ++n) {
        for (Item* item : by_order[n]) {
            const NgramIds& g = item->first;
            NgramEntry& entry = item->second;
            if (!entry.adjusted_count) continue;
            if (g.data.back() == *e) entry.backoff = 1.0f;
            NgramEntry& h = values_.find(history(g))->second;
            if (h.backoff) continue;
            float weight = 0.0f;
            for (std::uint32_t k = 1; k <= 3; ++k) {
                auto d = discount(static_cast<std::uint32_t>(n), k);
                if (!d) return std::unexpected(std::move(d.error()));
                const float nk = static_cast<float>(h.successor_counts[k - 1]);
                weight += *d * nk;
            }
            weight += static_cast<float>(h.pruned_mass);
            auto denom = pseudo_proba_denom_of(history(g));
            if (!denom) return std::unexpected(std::move(denom.error()));
            h.backoff = weight / *denom;
        }
    }

    const std::uint32_t unknown[] = {*u};
    set_backoff(unknown, 1.0f);
    return {};
}

}  // namespace ngram_builder
