/*
 * Checks the texts built from errors and their causes, and that a wrapped error can be recovered
 * as its own type.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "vokra/common/error.hpp"
#include "vokra/common/io_error.hpp"

using vokra::common::Error;

namespace {
// The extra field shows whether a chain keeps the derived object: a cause stored as a plain Error
// would fail the cast in the first test.
struct ModelError : Error {
    enum class Kind { Missing, Bad } kind;
    ModelError(Kind k, std::string text) : Error(std::move(text)), kind(k) {}
};
}  // namespace

TEST(Error, ChainDisplaysEveryCauseInOrder) {
    ModelError inner(ModelError::Kind::Missing, "file not found");
    // Each error takes the one built before it as its cause, so the display runs from the last
    // built to the first.
    Error middle("cannot load model", inner);
    Error outer("start-up failed", middle);
    EXPECT_EQ(outer.display(), "start-up failed -> caused by: cannot load model -> caused by: file not found");
    // One link a line, as the injection logs write it.
    EXPECT_EQ(outer.display_links("\n"),
              "start-up failed\n -> caused by: cannot load model\n -> caused by: file not found\n");
    EXPECT_EQ(outer.message(), "start-up failed");
    // The cause keeps its own type.
    auto* cause = dynamic_cast<const ModelError*>(outer.cause()->cause());
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(cause->kind, ModelError::Kind::Missing);
}

TEST(Error, WithoutCauseDisplaysItsMessageOnly) {
    Error e("plain");
    EXPECT_EQ(e.display(), "plain");
    // The separator follows every link, the last included, so a lone message gets one as well.
    EXPECT_EQ(e.display_links("\n"), "plain\n");
    EXPECT_EQ(e.cause(), nullptr);
}

TEST(IoError, TextsOfTheOperatingSystemErrors) {
    using vokra::common::IoError;
    EXPECT_EQ(IoError(std::error_code(ENOENT, std::system_category())).message(),
              "No such file or directory (os error 2)");
    const IoError accept("accept failed", EBADF);
    // A given text goes before the system's description, and the number stays available through
    // code().
    EXPECT_EQ(accept.message(), "accept failed: Bad file descriptor (os error 9)");
    EXPECT_EQ(accept.code(), EBADF);
    EXPECT_EQ(IoError::unexpected_eof().message(), "failed to fill whole buffer");
    EXPECT_EQ(vokra::common::NulError(3, "abc").message(), "nul byte found in provided data at position: 3");
}
