/*
 * Joins an error's message and those of its causes, outermost first, each followed by the given
 * end.
 */
#include "vokra/common/error.hpp"

namespace vokra::common {

std::string Error::display_links(std::string_view end) const {
    std::string out = message_;
    out += end;
    for (const Error* e = cause_.get(); e != nullptr; e = e->cause()) {
        out += kCausedBy;
        out += e->message();
        out += end;
    }
    return out;
}

}  // namespace vokra::common
