#pragma once
// Broken invariants: faults of the program itself, never of its input (input
// faults are error values). The process writes what broke to standard error
// and aborts, so that a core dump shows where.

#include <string_view>

namespace vokra::common {

[[noreturn]] void invariant_broken(std::string_view what) noexcept;

// Aborts with `what` unless `condition` holds.
inline void check_invariant(bool condition, std::string_view what) noexcept {
    if (!condition) [[unlikely]]
        invariant_broken(what);
}

}  // namespace vokra::common
