// Pseudo probabilities, pruning and interpolation weights.

#include <cmath>

#include <fmt/format.h>

#include "ngram_builder/ngram_builder.hpp"

namespace ngram_builder {

// Later passes read what earlier ones wrote, so their sequence matters. Take a history with
// continuations counted 1, 2 and 5 and discounts 0.5, 1 and 1.5: the denominator is 8, the pseudo
// probabilities are 0.5/8, 1/8 and 3.5/8, and the backoff is 3/8, which together make 1.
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
        // Handling level n can add histories to level n - 1 after that level's list was sized.
        // They carry no adjusted count, and the passes below check for kNoCount before they read
        // history_of.
        history_of[n].resize(level.size());
        for (std::size_t i = 0; i < level.size(); ++i)
            history_of[n][i] = level.adjusted_count.get(i) != kNoCount
                                   ? static_cast<std::uint32_t>(history_index(level, i))
                                   : UINT32_MAX;
    }
    // Every history's columns in full: each history is written below.
    for (std::size_t n = 0; n + 1 < levels_.size(); ++n) {
        Level& level = levels_[n];
        if (level.size() == 0) continue;
        // denom_of and successors_of index the values directly, so the columns must reach the last
        // entry beforehand.
        level.pseudo_proba_denom.at(level.size() - 1);
        level.successor_counts.at(level.size() - 1);
        level.backoff.reserve(level.size());
    }
    auto denom_of = [&](std::size_t n, std::size_t i) -> float& {
        return levels_[n - 1].pseudo_proba_denom.values[history_of[n][i]];
    };
    auto successors_of = [&](std::size_t n, std::size_t i) -> std::array<std::uint32_t, 3>& {
        return levels_[n - 1].successor_counts.values[history_of[n][i]];
    };
    auto history_key = [&](std::size_t n, std::size_t i) { return levels_[n].key(i).first(n - 1); };

    // Denominators: every continuation's adjusted count goes to its history.
    for (std::size_t n = 1; n < levels_.size(); ++n) {
        for (std::size_t i = 0; i < levels_[n].size(); ++i) {
            const std::int64_t adjusted = levels_[n].adjusted_count.get(i);
            if (adjusted == kNoCount) continue;
            float& denom = denom_of(n, i);
            // NaN means that nothing has been added yet. The sum is taken before pruning, so
            // counts pruned later remain part of the denominator.
            denom = (std::isnan(denom) ? 0.0f : denom) + static_cast<float>(adjusted);
        }
    }

    if (pruning_active()) {
        for (Level& level : levels_) {
            const std::size_t n = level.n;
            for (std::size_t i = 0; i < level.size(); ++i) {
                const std::uint32_t first = n == 1 ? level.key(i)[0] : 0;
                // The three marks stay in the model whatever their counts. For other n-grams the
                // comparison is inclusive: a threshold of 1 prunes a raw count of 1 and keeps 2.
                const bool kept_unigram = n == 1 && (first == *s || first == *e || first == *u);
                const bool pruned = !(n == 0 || kept_unigram || n > order_) &&
                                    level.raw_count.get(i) <= static_cast<std::int64_t>(pruning_thresholds_[n - 1]);
                // Writes only where a mark is set or an old one must be cleared, so the column is
                // not filled for nothing.
                if (pruned || level.pruned.get(i) != 0) level.pruned.at(i) = pruned ? 1 : 0;
            }
        }
    }

    std::uint32_t unpruned_unigrams = 0;
    if (levels_.size() > 1)
        for (std::size_t i = 0; i < levels_[1].size(); ++i)
            if (levels_[1].pruned.get(i) == 0) ++unpruned_unigrams;
    vocabulary_size_ = unpruned_unigrams - 1;

    // The adjusted counts of pruned n-grams move to their histories.
    for (std::size_t n = levels_.size() - 1; n >= 1; --n) {
        for (std::size_t i = 0; i < levels_[n].size(); ++i) {
            const std::int64_t adjusted = levels_[n].adjusted_count.get(i);
            // Entries without a count are skipped before history_of is read, and a count of 0 has
            // nothing to move.
            if (levels_[n].pruned.get(i) == 0 || adjusted == kNoCount || adjusted == 0) continue;
            std::int64_t& mass = levels_[n - 1].pruned_mass.at(history_of[n][i]);
            if (__builtin_add_overflow(mass, adjusted, &mass))
                return std::unexpected(Error(fmt::format("The pruned mass of {} does not fit in a signed 64-bit integer",
                                                         render(words(history_key(n, i))))));
            // Set to 0 and not to kNoCount: the next two passes skip the entry, but the weight
            // pass still visits it. A history whose continuations are all pruned thus gets mass /
            // denominator = 1.
            levels_[n].adjusted_count.at(i) = 0;
        }
    }

    // Successor counts: continuations with adjusted count 1, 2, and 3 or more.
    for (std::size_t n = 1; n < levels_.size(); ++n) {
        for (std::size_t i = 0; i < levels_[n].size(); ++i) {
            const std::int64_t adjusted = levels_[n].adjusted_count.get(i);
            if (adjusted == kNoCount || adjusted <= 0) continue;
            const auto k = static_cast<std::size_t>(std::min<std::int64_t>(adjusted, 3));
            // Counts 1, 2, 5 and 9 give the successor counts {1, 1, 2}.
            ++successors_of(n, i)[k - 1];
        }
    }

    // Pseudo probabilities: the discounted count over the history's denominator.
    for (std::size_t n = 1; n < levels_.size(); ++n) {
        levels_[n].pseudo_proba.reserve(levels_[n].size());
        for (std::size_t i = 0; i < levels_[n].size(); ++i) {
            const std::int64_t adjusted = levels_[n].adjusted_count.get(i);
            if (adjusted == kNoCount || adjusted == 0) continue;
            const float denom = denom_of(n, i);
            if (std::isnan(denom))
                return std::unexpected(
                    Error(fmt::format("Missing pseudo_proba_denom for {}", render(words(history_key(n, i))))));
            auto d = discount(static_cast<std::uint32_t>(n), adjusted);
            if (!d) return std::unexpected(std::move(d.error()));
            levels_[n].pseudo_proba.at(i) = (static_cast<float>(adjusted) - *d) / denom;
        }
    }

    // Interpolation weights: what discounting and pruning took from a
    // history's continuations, computed once per history.
    for (std::size_t n = 1; n <= order_ && n < levels_.size(); ++n) {
        for (std::size_t i = 0; i < levels_[n].size(); ++i) {
            if (levels_[n].adjusted_count.get(i) == kNoCount) continue;
            // Levels are walked upwards, so this 1 is in place before level n + 1 could compute a
            // weight for the same entry as a history.
            if (levels_[n].key(i).back() == *e) levels_[n].backoff.at(i) = 1.0f;
            const std::size_t hi = history_of[n][i];
            // Many continuations share a history; the first one computes the weight and the others
            // find it set.
            if (!std::isnan(levels_[n - 1].backoff.get(hi))) continue;
            const auto& successors = successors_of(n, i);
            float weight = 0.0f;
            for (std::uint32_t k = 1; k <= 3; ++k) {
                auto d = discount(static_cast<std::uint32_t>(n), k);
                if (!d) return std::unexpected(std::move(d.error()));
                const float nk = static_cast<float>(successors[k - 1]);
                weight += *d * nk;
            }
            // Pruned counts return in full, not just their discount. If the 1 in the example at
            // the top is pruned, the weight is 1 + 1.5 + 1 = 3.5, and 3.5/8 + 1/8 + 3.5/8 is again
            // 1.
            weight += static_cast<float>(levels_[n - 1].pruned_mass.get(hi));
            levels_[n - 1].backoff.at(hi) = weight / denom_of(n, i);
        }
    }

    const std::uint32_t unknown[] = {*u};
    // Done last, so it replaces a weight computed above; the unigram is created if it is missing.
    set_backoff(unknown, 1.0f);
    return {};
}

}  // namespace ngram_builder
