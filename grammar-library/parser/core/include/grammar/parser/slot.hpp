#pragma once
// Resolved grammar values as slot values.

#include <utility>

#include "grammar/parser/kinds.hpp"
#include "grammar/resolve.hpp"
#include "vokra/common/slot/value.hpp"

namespace grammar {

// The slot value and entity kind of a resolved value; None gives Number 0
// and must not be passed (the parser never reports it).
std::pair<vokra::common::slot::SlotValue, BuiltinEntityKind> to_slot_value(const ResolvedValue& value);

// The entity kind of a resolved value (Number for None).
BuiltinEntityKind entity_kind_of(const ResolvedValue& value);

}  // namespace grammar
