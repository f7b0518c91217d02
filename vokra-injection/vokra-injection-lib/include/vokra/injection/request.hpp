#pragma once
// Checks on an injection request before anything is copied or written.

#include <expected>

#include "tavrin/messages/injection.hpp"
#include "vokra/common/error.hpp"

namespace vokra::injection {

// Entity names (which name files of the models) must be plain names: not
// empty, not "." or "..", no "/", no control character, at most 255 bytes.
// Fails with "invalid entity name <name> in injection request" (a name too
// long shown cut short).
std::expected<void, vokra::common::Error> check_request_names(const tavrin::InjectionRequestMessage& request);

}  // namespace vokra::injection
