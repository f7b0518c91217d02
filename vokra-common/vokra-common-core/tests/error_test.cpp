#include <gtest/gtest.h>

#include "vokra/common/error.hpp"

using vokra::common::Error;

namespace {
struct ModelError : Error {
    enum class Kind { Missing, Bad } kind;
    ModelError(Kind k, std::string text) : Error(std::move(text)), kind(k) {}
};
}  // namespace

TEST(Error, ChainDisplaysEveryCauseInOrder) {
    ModelError inner(ModelError::Kind::Missing, "file not found");
    Error middle("cannot load model", inner);
    Error outer("start-up failed", middle);
    EXPECT_EQ(outer.display(), "start-up failed -> caused by: cannot load model -> caused by: file not found");
    EXPECT_EQ(outer.message(), "start-up failed");
    // The cause keeps its own type.
    auto* cause = dynamic_cast<const ModelError*>(outer.cause()->cause());
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(cause->kind, ModelError::Kind::Missing);
}

TEST(Error, WithoutCauseDisplaysItsMessageOnly) {
    Error e("plain");
    EXPECT_EQ(e.display(), "plain");
    EXPECT_EQ(e.cause(), nullptr);
}
