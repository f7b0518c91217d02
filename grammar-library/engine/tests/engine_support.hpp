#pragma once
// Helpers of the engine tests.

#include <cstdint>

#include "grammar/engine/rule.hpp"

namespace engine_test {

// Boundaries that keep a text pattern only where the character class
// changes at both of its ends.
inline const grammar::BoundaryList kDetailed = {{grammar::BoundaryClass::Detailed, grammar::BoundaryMode::ClassChange}};
// Boundaries that keep every match.
inline const grammar::BoundaryList kNoCheck = {{grammar::BoundaryClass::NoCheck, grammar::BoundaryMode::ClassChange}};

// An integer value with no grain.
inline grammar::Dimension integer(std::int64_t v) {
    grammar::IntegerValue i;
    i.value = v;
    return grammar::Dimension(i);
}

}  // namespace engine_test
