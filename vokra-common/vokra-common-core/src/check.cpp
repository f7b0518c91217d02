/*
 * Prints a message to stderr, flushes it and aborts, so the call never returns.
 */
#include "vokra/common/check.hpp"

#include <cstdio>
#include <cstdlib>

namespace vokra::common {

void invariant_broken(std::string_view what) noexcept {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace vokra::common
