/*
 * Holds a count for each grain together with a bit saying whether that grain is present, so that
 * "0 days" differs from no days at all. Arithmetic goes grain by grain without carrying, and
 * returns a rule error when a count overflows.
 */
#include "grammar/period.hpp"

#include <bit>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "vokra/common/check.hpp"

namespace grammar {

// Reading an absent grain breaks an invariant; callers that are not sure use find.
std::int64_t Period::get(Grain g) const {
    if (!has(g))
        vokra::common::invariant_broken(fmt::format("Period: count of absent grain {} read", grain_name(g)));
    return counts_[grain_code(g)];
}

std::optional<std::int64_t> Period::find(Grain g) const noexcept {
    if (!has(g)) return std::nullopt;
    return counts_[grain_code(g)];
}

void Period::set(Grain g, std::int64_t count) noexcept {
    counts_[grain_code(g)] = count;
    present_ = static_cast<std::uint8_t>(present_ | (1u << grain_code(g)));
}

void Period::clear(Grain g) noexcept {
    // An absent grain keeps a zero count, so no stale value stays behind the cleared bit.
    counts_[grain_code(g)] = 0;
    present_ = static_cast<std::uint8_t>(present_ & ~(1u << grain_code(g)));
}

int Period::present_count() const noexcept { return std::popcount(present_); }

std::optional<Grain> Period::finest_grain() const noexcept {
    // Codes grow from coarse to fine, so the highest bit set is the finest grain.
    for (int code = kGrainCount - 1; code >= 0; --code) {
        if ((present_ >> code) & 1u) return static_cast<Grain>(code);
    }
    return std::nullopt;
}

std::optional<Grain> Period::coarsest_grain() const noexcept {
    for (int code = 0; code < kGrainCount; ++code) {
        if ((present_ >> code) & 1u) return static_cast<Grain>(code);
    }
    return std::nullopt;
}

GrammarResult<Period> Period::negated() const {
    Period out;
    for (Grain g : kAllGrains) {
        if (!has(g)) continue;
        std::int64_t negated = 0;
        // Only the smallest 64-bit value has no negative.
        if (__builtin_sub_overflow(std::int64_t{0}, counts_[grain_code(g)], &negated)) {
            return std::unexpected(rule_error());
        }
        out.set(g, negated);
    }
    return out;
}

GrammarResult<std::int64_t> Period::nominal_length_seconds() const {
    std::int64_t total = 0;
    for (Grain g : kAllGrains) {
        if (!has(g)) continue;
        std::int64_t part = 0;
        if (__builtin_mul_overflow(counts_[grain_code(g)], nominal_seconds(g), &part) ||
            __builtin_add_overflow(total, part, &total)) {
            return std::unexpected(rule_error());
        }
    }
    return total;
}

GrammarResult<Period> period_add(const Period& a, const Period& b) {
    Period out;
    for (Grain g : kAllGrains) {
        // A grain present in either stays present even when the sum is zero: 1 day plus -1 day is
        // 0 days, not an empty period.
        if (!a.has(g) && !b.has(g)) continue;
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a.find(g).value_or(0), b.find(g).value_or(0), &sum)) {
            return std::unexpected(rule_error());
        }
        out.set(g, sum);
    }
    return out;
}

// Gives "Period { Day: 2, Hour: 3 }", or "Period {}" when empty.
std::string debug_text(const Period& p) {
    std::string out = "Period {";
    bool first = true;
    for (Grain g : kAllGrains) {
        if (!p.has(g)) continue;
        out += fmt::format("{} {}: {}", first ? "" : ",", grain_name(g), p.get(g));
        first = false;
    }
    out += first ? "}" : " }";
    return out;
}

}  // namespace grammar
