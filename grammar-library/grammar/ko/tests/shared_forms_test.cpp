// Korean readings of the dollar signs of other countries, which keep their
// currency as in every language.

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar::ko {
namespace {

TEST(KoreanSharedForms, PrefixedDollarsKeepTheirCurrency) {
    testing::expect_prefixed_dollars(Language::KO, "{sign}10");
}

}  // namespace
}  // namespace grammar::ko
