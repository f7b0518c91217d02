// Pseudo probabilities, pruning and interpolation weights.

#include <cmath>

#include <fmt/format.h>

#include "ngram_builder/ngram_builder.hpp"

namespace ngram_builder {

Result<void> NgramBuilder::normalize_probas() {
    auto e = vocabulary_.id_of(kSentenceEnd);
    if (!e) return std::unexpected(std::move(e.error()));
    auto u = vocabulary_.id_of(kUnknown);
    if (!u) return std::unexpected(std::move(u.error()));
    if (empty())
        return std::unexpected(Error(
            "The adjusted counts cannot be empty when calling normalize_probas. Did you forget to run "
            "compute_adjusted_counts?"));
    auto s = vocabulary_.id_of(kSentenceStart);
    if (!s) return std::unexpected(std::move(s.error()));

    // Each n-gram's history, made where it is missing, found once: every
    // later step walks these positions.
    std::vector<std::vector<std::uint32_t>> history_of(levels_.size());
    for (std::size_t n = 1; n < levels_.size(); ++n) {
        Level& level = levels_[n];
        history_of[n].resize(level.size());
        for (std::size_t i = 0; i < level.size(); ++i)
            history_of[n][i] = level.cells[i].adjusted_count != kNoCount
                                   ? static_cast<std::uint32_t>(history_index(level, i))
                                   : UINT32_MAX;
    }
    auto history = [&](std::size_t n, std::size_t i) -> History& { return levels_[n - 1].histories[history_of[n][i]]; };
    auto history_key = [&](std::size_t n, std::size_t i) { return levels_[n].key(i).first(n - 1); };

    // Denominators: every continuation's adjusted count goes to its history.
    for (std::size_t n = 1; n < levels_.size(); ++n) {
        for (std::size_t i = 0; i < levels_[n].size(); ++i) {
            const Cell& cell = levels_[n].cells[i];
            if (cell.adjusted_count == kNoCount) continue;
            History& h = history(n, i);
            h.pseudo_proba_denom = (std::isnan(h.pseudo_proba_denom) ? 0.0f : h.pseudo_proba_denom) +
                                   static_cast<float>(cell.adjusted_count);
        }
    }

    if (pruning_active()) {
        for (Level& level : levels_) {
            const std::size_t n = level.n;
            for (std::size_t i = 0; i < level.size(); ++i) {
                Cell& cell = level.cells[i];
                const std::uint32_t first = n == 1 ? level.key(i)[0] : 0;
                const bool kept_unigram = n == 1 && (first == *s || first == *e || first == *u);
                if (n == 0 || kept_unigram || n > order_) {
                    cell.pruned = false;
                } else {
                    cell.pruned = cell.raw_count <= static_cast<std::int64_t>(pruning_thresholds_[n - 1]);
                }
            }
        }
    }

    std::uint32_t unpruned_unigrams = 0;
    if (levels_.size() > 1)
        for (const Cell& cell : levels_[1].cells)
            if (!cell.pruned) ++unpruned_unigrams;
    vocabulary_size_ = unpruned_unigrams - 1;

    // The adjusted counts of pruned n-grams move to their histories.
    for (std::size_t n = levels_.size() - 1; n >= 1; --n) {
        for (std::size_t i = 0; i < levels_[n].size(); ++i) {
            Cell& cell = levels_[n].cells[i];
            if (!cell.pruned || cell.adjusted_count == kNoCount || cell.adjusted_count == 0) continue;
            History& h = history(n, i);
            if (__builtin_add_overflow(h.pruned_mass, cell.adjusted_count, &h.pruned_mass))
                return std::unexpected(Error(fmt::format("The pruned mass of {} does not fit in a signed 64-bit integer",
                                                         render(words(history_key(n, i))))));
            cell.adjusted_count = 0;
        }
    }

    // Successor counts: continuations with adjusted count 1, 2, and 3 or more.
    for (std::size_t n = 1; n < levels_.size(); ++n) {
        for (std::size_t i = 0; i < levels_[n].size(); ++i) {
            const Cell& cell = levels_[n].cells[i];
            if (cell.adjusted_count == kNoCount || cell.adjusted_count <= 0) continue;
            const auto k = static_cast<std::size_t>(std::min<std::int64_t>(cell.adjusted_count, 3));
            ++history(n, i).successor_counts[k - 1];
        }
    }

    // Pseudo probabilities: the discounted count over the history's denominator.
    for (std::size_t n = 1; n < levels_.size(); ++n) {
        for (std::size_t i = 0; i < levels_[n].size(); ++i) {
            Cell& cell = levels_[n].cells[i];
            if (cell.adjusted_count == kNoCount || cell.adjusted_count == 0) continue;
            const float denom = history(n, i).pseudo_proba_denom;
            if (std::isnan(denom))
                return std::unexpected(
                    Error(fmt::format("Missing pseudo_proba_denom for {}", render(words(history_key(n, i))))));
            auto d = discount(static_cast<std::uint32_t>(n), cell.adjusted_count);
            if (!d) return std::unexpected(std::move(d.error()));
            cell.pseudo_proba = (static_cast<float>(cell.adjusted_count) - *d) / denom;
        }
    }

    // Interpolation weights: what discounting and pruning took from a
    // history's continuations, computed once per history.
    for (std::size_t n = 1; n <= order_ && n < levels_.size(); ++n) {
        for (std::size_t i = 0; i < levels_[n].size(); ++i) {
            Cell& cell = levels_[n].cells[i];
            if (cell.adjusted_count == kNoCount) continue;
            if (levels_[n].key(i).back() == *e) cell.backoff = 1.0f;
            Cell& h_cell = levels_[n - 1].cells[history_of[n][i]];
            if (!std::isnan(h_cell.backoff)) continue;
            const History& h = history(n, i);
            float weight = 0.0f;
            for (std::uint32_t k = 1; k <= 3; ++k) {
                auto d = discount(static_cast<std::uint32_t>(n), k);
                if (!d) return std::unexpected(std::move(d.error()));
                const float nk = static_cast<float>(h.successor_counts[k - 1]);
                weight += *d * nk;
            }
            weight += static_cast<float>(h.pruned_mass);
            h_cell.backoff = weight / h.pseudo_proba_denom;
        }
    }

    const std::uint32_t unknown[] = {*u};
    set_backoff(unknown, 1.0f);
    return {};
}

}  // namespace ngram_builder
