// English readings of forms every language shares: digits and halves with a
// scale word, and the dollar signs of other countries.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::en {
namespace {


TEST(EnglishSharedForms, PrefixedDollarsKeepTheirCurrency) {
    testing::expect_prefixed_dollars(Language::EN, "{sign}10");
}

}  // namespace
}  // namespace grammar::en
