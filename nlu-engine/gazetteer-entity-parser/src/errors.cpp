#include "vokra/gazetteer/errors.hpp"

#include <cerrno>

#include <fmt/format.h>

namespace vokra::gazetteer {

IoError::IoError(std::error_code code) : common::Error(code.message()), code_(code) {}

IoError::IoError(std::error_code code, std::string message) : common::Error(std::move(message)), code_(code) {}

IoError IoError::last_os_error() { return IoError(std::error_code(errno, std::system_category())); }

std::string quote_path(std::string_view path) {
    std::string out = "\"";
    for (char ch : path) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7F)
                    out += fmt::format("\\u{{{:x}}}", c);
                else
                    out += ch;
        }
    }
    out += '"';
    return out;
}

}  // namespace vokra::gazetteer
