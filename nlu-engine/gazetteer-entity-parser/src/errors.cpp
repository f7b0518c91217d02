/*
 * Builds I/O errors that carry their std::error_code; last_os_error reads errno, so it must run
 * before another call overwrites errno.
 */
#include "vokra/gazetteer/errors.hpp"

#include <cerrno>

#include <fmt/format.h>

namespace vokra::gazetteer {

IoError::IoError(std::error_code code) : common::Error(code.message()), code_(code) {}

IoError::IoError(std::error_code code, std::string message) : common::Error(std::move(message)), code_(code) {}

IoError IoError::last_os_error() { return IoError(std::error_code(errno, std::system_category())); }


}  // namespace vokra::gazetteer
