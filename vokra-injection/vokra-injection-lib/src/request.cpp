/*
 * Checks an injection request against size limits and naming rules, and changes nothing.
 * check_request first bounds the number of operations, then the number and length of values, and
 * last looks at entity names through plain_name. The first broken rule ends the check with an
 * error, so a request with both a long value and a bad name reports the value.
 */
#include "vokra/injection/request.hpp"

#include <fmt/format.h>

#include "vokra/asr_injection/speech_model.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

namespace vokra::injection {

using vokra::common::Error;

namespace {
// Accepts a name that can stand as a single path component: no separators, no control characters,
// not a dot entry, valid UTF-8.
bool plain_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Where char is signed, the first byte of "é", 0xC3, would be -61 and pass for a control
        // character; as unsigned it is 195 and is left to the UTF-8 check.
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    return vokra::common::is_valid_utf8(name);
}
}  // namespace

common::Result<void> check_request(const tavrin::InjectionRequestMessage& request) {
    if (request.operations.size() > kMaxRequestOperations)
        return std::unexpected(Error(fmt::format("the injection request has {} operations, more than {}",
                                                 request.operations.size(), kMaxRequestOperations)));
    // The total runs over all operations and entities, not per entity. With a limit of 10, two
    // entities of 6 values fail at the second, when the sum reaches 12; exactly 10 passes.
    std::size_t values = 0;
    for (const auto& operation : request.operations)
        for (const auto& [entity, entity_values] : operation.values) {
            values += entity_values.size();
            // Tested before this entity's values are read, so an oversized list is refused without
            // measuring its texts.
            if (values > kMaxRequestValues)
                return std::unexpected(
                    Error(fmt::format("the injection request has more than {} values", kMaxRequestValues)));
            for (const tavrin::EntityValue& value : entity_values)
                if (vokra::common::utf8_length(value.value) > asr_injection::kMaxValueCharacters)
                    return std::unexpected(Error(fmt::format("Value {} of entity {} is longer than {} characters",
                                                             vokra::common::shown_value(value.value),
                                                             vokra::common::shown_value(entity),
                                                             asr_injection::kMaxValueCharacters)));
        }
    for (const auto& operation : request.operations)
        for (const auto& [entity, values] : operation.values)
            if (entity.size() > kMaxEntityNameBytes) {
                // Shown cut short: a request may carry megabytes of name.
                return std::unexpected(Error("invalid entity name " +
                                             vokra::common::debug_quoted(vokra::common::first_characters(
                                                 entity, vokra::common::kShownCharacters)) +
                                             "... in injection request: longer than " + std::to_string(kMaxEntityNameBytes) +
                                             " bytes"));
            } else if (!plain_name(entity)) {
                // The name can be shown whole here, since the branch above has already bounded its
                // length.
                return std::unexpected(
                    Error("invalid entity name " + vokra::common::debug_quoted(entity) + " in injection request"));
            }
    return {};
}

}  // namespace vokra::injection
