#pragma once
// Resolved grammar values as the slot values of the protocol messages.

#include <utility>

#include "grammar/parser/kinds.hpp"
#include "grammar/resolve.hpp"
#include "tavrin/messages/slot.hpp"
#include "vokra/common/json.hpp"

namespace grammar {

// The slot value and entity kind of a resolved value; None gives Number 0
// and must not be passed (the parser never reports it).
std::pair<tavrin::SlotValue, BuiltinEntityKind> to_slot_value(const ResolvedValue& value);

// The entity kind of a resolved value (Number for None).
BuiltinEntityKind entity_kind_of(const ResolvedValue& value);

// The same slot value written as the protocol's JSON: an object tagged by
// "kind" ("Number", "Ordinal", ..., "Duration") beside the members of that
// kind. None is written as Number 0, like to_slot_value.
void write_slot_value_json(vokra::common::json::Writer& w, const ResolvedValue& value);

}  // namespace grammar
