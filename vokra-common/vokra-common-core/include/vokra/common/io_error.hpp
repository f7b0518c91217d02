#pragma once
// The two errors every component meets at the edge of the system: an
// operating-system call that failed, and a text for a C interface that holds
// a NUL byte.

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "vokra/common/error.hpp"

namespace vokra::common {

class IoError : public Error {
public:
    // "<description> (os error <n>)".
    explicit IoError(std::error_code code);
    // "<what>: <description> (os error <n>)", from an errno value.
    IoError(std::string_view what, int errno_value);
    // A failure told in words of its own (an early end of file, or a
    // description without the number).
    IoError(std::error_code code, std::string text);
    // From errno.
    static IoError last_os_error();
    static IoError unexpected_eof();  // "failed to fill whole buffer"
    static IoError write_zero();      // "failed to write whole buffer"

    // The operating system's error number (errno).
    int code() const noexcept { return code_.value(); }
    const std::error_code& error_code() const noexcept { return code_; }

private:
    std::error_code code_;
};

// "nul byte found in provided data at position: <n>".
class NulError : public Error {
public:
    explicit NulError(std::size_t position, std::string bytes = {});
    std::size_t position() const noexcept { return position_; }
    // The text that held the byte.
    const std::string& bytes() const noexcept { return bytes_; }

private:
    std::size_t position_;
    std::string bytes_;
};

}  // namespace vokra::common
