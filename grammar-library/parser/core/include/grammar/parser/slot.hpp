#pragma once
// Resolved grammar values as the slot values of the protocol messages.

#include <utility>

#include "grammar/parser/kinds.hpp"
#include "grammar/resolve.hpp"
#include "tavrin/messages/slot.hpp"

namespace grammar {

// The slot value and entity kind of a resolved value; None gives Number 0
// and must not be passed (the parser never reports it).
std::pair<tavrin::SlotValue, BuiltinEntityKind> to_slot_value(const ResolvedValue& value);

}  // namespace grammar
