// Final probabilities: every pseudo probability interpolated with the lower
// order, order 1 with the uniform distribution; histories without weight left
// fall back to a back-off model for their continuations.

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "ngram_builder/ngram_builder.hpp"
#include "vokra/common/log.hpp"

namespace ngram_builder {

namespace {

namespace log = vokra::common::log;

// A float in positional notation (no exponent), with its shortest digits.
std::string plain_decimal(float v) {
    std::string s = fmt::format("{}", v);
    const auto e = s.find('e');
    if (e == std::string::npos) return s;
    const int exponent = std::stoi(s.substr(e + 1));
    std::string mantissa = s.substr(0, e);
    const bool negative = !mantissa.empty() && mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    int point = 0;  // digits before the decimal point in the mantissa
    for (char c : mantissa) {
        if (c == '.') {
            point = static_cast<int>(digits.size());
            continue;
        }
        digits += c;
    }
    if (mantissa.find('.') == std::string::npos) point = static_cast<int>(digits.size());
    point += exponent;
    std::string out;
    if (point <= 0) {
        out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        out = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    }
    return negative ? "-" + out : out;
}

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();

}  // namespace

Result<void> NgramBuilder::compute_final_probs() {
    if (empty())
        return std::unexpected(Error(
            "The pseudo probas cannot be empty when calling compute_final_probs. Did you forget to run "
            "normalize_probas?"));
    auto s = vocabulary_.id_of(kSentenceStart);
    if (!s) return std::unexpected(std::move(s.error()));
    auto u = vocabulary_.id_of(kUnknown);
    if (!u) return std::unexpected(std::move(u.error()));

    auto b0 = backoff_of({});
    if (!b0) return std::unexpected(std::move(b0.error()));
    const float v = static_cast<float>(vocabulary_size_);
    const std::uint32_t unknown[] = {*u};
    const std::uint32_t start[] = {*s};
    set_final_proba(unknown, *b0 / v);
    set_final_proba(start, 1.0f);

    // The orders from the lowest: an n-gram's probability needs that of its
    // tail. Within an order, the continuations of one history together.
    for (std::size_t n = 1; n <= order_ && n < levels_.size(); ++n) {
        Level& level = levels_[n];
        Level& lower = levels_[n - 1];
        std::vector<std::pair<std::uint32_t, std::uint32_t>> grouped;  // (history, n-gram)
        level.final_proba.reserve(level.size());
        for (std::size_t i = 0; i < level.size(); ++i) {
            if (std::isnan(level.pseudo_proba.get(i)) || level.pruned.get(i) != 0) continue;
            const std::size_t h = lower.find(level.key(i).first(n - 1));
            if (h == Level::npos)
                return std::unexpected(Error(fmt::format("Ngram {} not found in values",
                                                         render(NgramIds{{level.key(i).begin(), level.key(i).end() - 1}}))));
            grouped.emplace_back(static_cast<std::uint32_t>(h), static_cast<std::uint32_t>(i));
        }
        // The n-grams of a history in their level's order, as a stable sort
        // would leave them, without its buffer.
        std::sort(grouped.begin(), grouped.end());
        for (std::size_t first = 0; first < grouped.size();) {
            std::size_t last = first;
            while (last < grouped.size() && grouped[last].first == grouped[first].first) ++last;
            const std::size_t h = grouped[first].first;
            const auto history_ids = lower.key(h);
            const float b = lower.backoff.get(h);
            if (std::isnan(b))
                return std::unexpected(Error(fmt::format("Missing backoff for {}", render(words(history_ids)))));
            const bool interpolated = !(b < kEpsilon);
            float scale = 0.0f;
            if (!interpolated) {
                if (log::maybe_enabled(log::Level::Debug) && log::enabled(log::Level::Debug, kLogTarget)) {
                    const auto history_words = vocabulary_.words_of(history_ids);
                    log::debug(kLogTarget, "warning : {} backoff probability mass left for {}.", plain_decimal(b),
                               render_words(history_words));
                    log::debug(kLogTarget, "disabling interpolation and incrementing denominator.");
                }
                const float denom = lower.pseudo_proba_denom.get(h);
                if (std::isnan(denom))
                    return std::unexpected(
                        Error(fmt::format("Missing pseudo_proba_denom for {}", render(words(history_ids)))));
                scale = denom / (denom + 1.0f);
            }
            float sum = 0.0f;
            for (std::size_t k = first; k < last; ++k) {
                const std::size_t i = grouped[k].second;
                const float p = level.pseudo_proba.get(i);
                // A unigram is never discarded: it keeps its uniform share,
                // or an order-1 model would lose words it was trained on.
                if (p < kEpsilon && n == order_ && n > 1) {
                    if (log::maybe_enabled(log::Level::Debug) && log::enabled(log::Level::Debug, kLogTarget)) {
                        const auto ngram_words = vocabulary_.words_of(level.key(i));
                        log::debug(kLogTarget, "warning : null pseudo probability for {} -> discarded.",
                                   render_words(ngram_words));
                    }
                } else if (n == 1) {
                    level.final_proba.at(i) = p + b / v;
                } else if (!interpolated) {
                    level.final_proba.at(i) = scale * p;
                    sum += level.final_proba.get(i);
                } else {
                    auto f = final_proba_of(level.key(i).subspan(1));
                    if (!f) return std::unexpected(std::move(f.error()));
                    level.final_proba.at(i) = p + b * *f;
                }
            }
            // The empty history's weight is not part of the model, and the
            // unigrams already carry their uniform share: nothing to redo.
            if (!interpolated && n > 1) {
                float lower_sum = 0.0f;
                for (std::size_t k = first; k < last; ++k) {
                    auto f = final_proba_of(level.key(grouped[k].second).subspan(1));
                    if (!f) return std::unexpected(std::move(f.error()));
                    lower_sum += *f;
                }
                const float den = 1.0f - lower_sum;
                lower.backoff.at(h) = (1.0f - sum) / den;
            }
            first = last;
        }
    }
    return {};
}

}  // namespace ngram_builder
