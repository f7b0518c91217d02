#pragma once
// Helpers of the Korean rule tests.

#include <initializer_list>
#include <span>

#include "grammar/testing/corpus.hpp"

namespace ko_test {

// Runs a table of Korean readings at the tables' reference moment.
inline void check(std::initializer_list<grammar::testing::ReadingCase> cases) {
    grammar::testing::expect_readings(grammar::Language::KO,
                                      std::span<const grammar::testing::ReadingCase>(cases.begin(), cases.size()));
}

}  // namespace ko_test
