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

// The most operations and values one request may carry: the service does a
// request's work while every other request waits, and each value grows the
// models that every later injection copies and the recogniser loads.
inline constexpr std::size_t kMaxRequestOperations = 100;
inline constexpr std::size_t kMaxRequestValues = 10000;

// Entity names must be plain names: not empty, not "." or "..", no "/", no
// control character, at most kMaxEntityNameBytes; a request holds at most
// kMaxRequestOperations operations and kMaxRequestValues values, none longer
// than the speech model takes. Checked before anything is copied.
// Fails with "invalid entity name <name> in injection request" (a name too
// long shown cut short), "the injection request has <n> operations, more
// than <limit>", "the injection request has more than <limit> values" or
// "Value <value>... of entity <entity> is longer than <limit> characters".
common::Result<void> check_request(const tavrin::InjectionRequestMessage& request);

}  // namespace vokra::injection
