/*
 * Builds the errors of system calls, short reads or writes and misplaced NUL bytes. The message is
 * formatted once, at construction, and the code or position is kept beside it for callers that
 * branch on it.
 */
#include "vokra/common/io_error.hpp"

#include <cerrno>

#include <fmt/format.h>

namespace vokra::common {

IoError::IoError(std::error_code code)
    : Error(fmt::format("{} (os error {})", code.message(), code.value())), code_(code) {}

IoError::IoError(std::string_view what, int errno_value)
    : Error(fmt::format("{}: {} (os error {})", what, std::system_category().message(errno_value), errno_value)),
      code_(errno_value, std::system_category()) {}

IoError::IoError(std::error_code code, std::string text) : Error(std::move(text)), code_(code) {}

// errno has to be read right after the failing call, as a later library call may overwrite it.
IoError IoError::last_os_error() { return IoError(std::error_code(errno, std::system_category())); }

IoError IoError::unexpected_eof() {
    return IoError(std::make_error_code(std::errc::io_error), "failed to fill whole buffer");
}

IoError IoError::write_zero() {
    return IoError(std::make_error_code(std::errc::io_error), "failed to write whole buffer");
}

NulError::NulError(std::size_t position, std::string bytes)
    : Error(fmt::format("nul byte found in provided data at position: {}", position)),
      position_(position),
      bytes_(std::move(bytes)) {}

}  // namespace vokra::common
