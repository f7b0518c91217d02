#include "vokra/injection/request.hpp"

#include "vokra/common/text.hpp"

namespace vokra::injection {

using vokra::common::Error;

namespace {
bool plain_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    return vokra::common::is_valid_utf8(name);
}
}  // namespace

std::expected<void, Error> check_request_names(const tavrin::InjectionRequestMessage& request) {
    for (const auto& operation : request.operations)
        for (const auto& [entity, values] : operation.values)
            if (!plain_name(entity))
                return std::unexpected(
                    Error("invalid entity name " + vokra::common::debug_quoted(entity) + " in injection request"));
    return {};
}

}  // namespace vokra::injection
