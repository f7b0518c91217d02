// Japanese readings of the dollar signs of other countries, which keep their
// currency as in every language.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::ja {
namespace {

TEST(JapaneseSharedForms, PrefixedDollarsKeepTheirCurrency) {
    testing::expect_prefixed_dollars(Language::JA, "10{sign}");
}

}  // namespace
}  // namespace grammar::ja
