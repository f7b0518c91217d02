#pragma once
// The length of a duration: an optional signed count per grain. An absent
// grain and a grain with count 0 are different: only present grains are
// reported and summed.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "grammar/grain.hpp"
#include "grammar/grammar_error.hpp"

namespace grammar {

class Period {
public:
    Period() = default;
    // A period with one grain present.
    Period(Grain g, std::int64_t count) { set(g, count); }

    bool has(Grain g) const noexcept { return (present_ >> grain_code(g)) & 1u; }
    // The count of a present grain; reading an absent grain stops the program.
    std::int64_t get(Grain g) const;
    // The count when present.
    std::optional<std::int64_t> find(Grain g) const noexcept;
    void set(Grain g, std::int64_t count) noexcept;
    void clear(Grain g) noexcept;

    // Number of grains present.
    int present_count() const noexcept;
    bool empty() const noexcept { return present_ == 0; }
    // The finest (largest code) present grain, none when empty.
    std::optional<Grain> finest_grain() const noexcept;
    // The coarsest (smallest code) present grain, none when empty.
    std::optional<Grain> coarsest_grain() const noexcept;

    // Every present count negated; a rule error when a count cannot be negated.
    GrammarResult<Period> negated() const;
    // Sum over the present grains of count x nominal seconds of the grain; a
    // rule error when the 64-bit sum overflows.
    GrammarResult<std::int64_t> nominal_length_seconds() const;

    friend bool operator==(const Period&, const Period&) = default;

private:
    std::array<std::int64_t, kGrainCount> counts_{};
    std::uint8_t present_ = 0;
};

// Per-grain sum: a grain present in either operand is present in the sum,
// an absent count reading as 0. An overflowing count is a rule error.
GrammarResult<Period> period_add(const Period& a, const Period& b);

// Debug text: "Period { Hour: 2, Minute: 30 }" (present grains, coarsest first).
std::string debug_text(const Period& p);

}  // namespace grammar
