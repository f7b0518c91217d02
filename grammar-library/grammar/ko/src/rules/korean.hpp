#pragma once
// What the Korean date-and-time files share.

#include <string_view>

#include "grammar/engine/productions.hpp"

namespace grammar::ko {

// Whether a time took its particle (에, 때: "7시에", "점심때"), which ends its
// phrase: a time after it is said of something else ("7시에 저녁 약속").
bool took_its_particle(const produce::Time& t, std::string_view sentence);

}  // namespace grammar::ko
