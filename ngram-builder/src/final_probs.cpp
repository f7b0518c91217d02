// Final probabilities: every pseudo probability interpolated with the lower
// order, order 1 with the uniform distribution; histories without weight left
// fall back to a back-off model for their continuations.

#include <algorithm>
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
    if (values_.empty())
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

    // The groups by order, walked from the lowest; pointers into the
    // node-based table stay valid while final probabilities are set.
    using Item = std::pair<const NgramIds, NgramEntry>;
    std::vector<std::vector<Item*>> by_order(order_ + 1);
    for (auto& item : values_) {
        const std::size_t n = item.first.data.size();
        if (n < by_order.size()) by_order[n].push_back(&item);
    }

    for (std::size_t n = 1; n <= order_; ++n) {
        std::unordered_map<NgramIds, std::vector<Item*>, IdsHash, IdsEqual> groups;
        for (Item* item : by_order[n]) {
            const NgramEntry& entry = item->second;
            if (!entry.pseudo_proba || entry.pruned) continue;
            const auto h = std::span(item->first.data).first(n - 1);
            auto it = groups.find(h);
            if (it == groups.end()) it = groups.emplace(NgramIds{{h.begin(), h.end()}}, std::vector<Item*>{}).first;
            it->second.push_back(item);
        }
        for (auto& [h, continuations] : groups) {
            auto b = backoff_of(h.data);
            if (!b) return std::unexpected(std::move(b.error()));
            const bool interpolated = !(*b < kEpsilon);
            float scale = 0.0f;
            if (!interpolated) {
                if (log::maybe_enabled(log::Level::Debug) && log::enabled(log::Level::Debug, kLogTarget)) {
                    const auto history_words = vocabulary_.words_of(h.data);
                    log::debug(kLogTarget, "warning : {} backoff probability mass left for {}.", plain_decimal(*b),
                               render_words(history_words));
                    log::debug(kLogTarget, "disabling interpolation and incrementing denominator.");
                }
                auto denom = pseudo_proba_denom_of(h.data);
                if (!denom) return std::unexpected(std::move(denom.error()));
                scale = *denom / (*denom + 1.0f);
            }
            float sum = 0.0f;
            for (Item* item : continuations) {
                const NgramIds& g = item->first;
                NgramEntry& entry = item->second;
                if (!entry.pseudo_proba)
                    return std::unexpected(Error(fmt::format("Missing pseudo_proba for {}", render(words(g.data)))));
                const float p = *entry.pseudo_proba;
                // A unigram is never discarded: it keeps its uniform share,
                // or an order-1 model would lose words it was trained on.
                if (p < kEpsilon && n == order_ && n > 1) {
                    if (log::maybe_enabled(log::Level::Debug) && log::enabled(log::Level::Debug, kLogTarget)) {
                        const auto ngram_words = vocabulary_.words_of(g.data);
                        log::debug(kLogTarget, "warning : null pseudo probability for {} -> discarded.",
                                   render_words(ngram_words));
                    }
                } else if (n == 1) {
                    entry.final_proba = p + *b / v;
                } else if (!interpolated) {
                    entry.final_proba = scale * p;
                    sum += *entry.final_proba;
                } else {
                    auto f = final_proba_of(std::span(g.data).subspan(1));
                    if (!f) return std::unexpected(std::move(f.error()));
                    entry.final_proba = p + *b * *f;
                }
            }
            // The empty history's weight is not part of the model, and the
            // unigrams already carry their uniform share: nothing to redo.
            if (!interpolated && n > 1) {
                float lower_sum = 0.0f;
                for (const Item* item : continuations) {
                    auto f = final_proba_of(std::span(item->first.data).subspan(1));
                    if (!f) return std::unexpected(std::move(f.error()));
                    lower_sum += *f;
                }
                const float den = 1.0f - lower_sum;
                values_.find(h.data)->second.backoff = (1.0f - sum) / den;
            }
        }
    }
    return {};
}

}  // namespace ngram_builder
