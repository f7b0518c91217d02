#pragma once
// Checks on an injection request before anything is copied or written.

#include <cstddef>
#include <expected>

#include "tavrin/messages/injection.hpp"
#include "vokra/common/error.hpp"

namespace vokra::injection {

// An entity name names files of the models: no longer than the file system
// takes.
inline constexpr std::size_t kMaxEntityNameBytes = 255;

// Entity names must be plain names: not empty, not "." or "..", no "/", no
// control character, at most kMaxEntityNameBytes.
// Fails with "invalid entity name <name> in injection request" (a name too
// long shown cut short).
common::Result<void> check_request_names(const tavrin::InjectionRequestMessage& request);

}  // namespace vokra::injection
