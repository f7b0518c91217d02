/*
 * Turns the calling thread's current errno into an IoError with its system message.
 */
#include "vokra/gazetteer/errors.hpp"

#include <cerrno>

#include <fmt/format.h>

namespace vokra::gazetteer {

IoError last_os_error() {
    const std::error_code code(errno, std::system_category());
    return IoError(code, code.message());
}

}  // namespace vokra::gazetteer
