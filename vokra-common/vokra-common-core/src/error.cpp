#include "vokra/common/error.hpp"

namespace vokra::common {

std::string Error::display() const {
    std::string out = message_;
    for (const Error* e = cause_.get(); e != nullptr; e = e->cause()) {
        out += kCausedBy;
        out += e->message();
    }
    return out;
}

}  // namespace vokra::common
