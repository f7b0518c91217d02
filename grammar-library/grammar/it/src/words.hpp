#pragma once
// Italian patterns more than one family of rules reads.

#include <string_view>

namespace grammar::it {

// "di", "d'", "del", "della", "dell'", "dello".
inline constexpr std::string_view kOf = "d(?:['i]|el(?:l['ao])?)";
// What follows a named day, month or cycle to make it the next one.
inline constexpr std::string_view kNextAfter = "prossim[oa]|seguent[ei]|che viene|dopo|successiv[oa]";

}  // namespace grammar::it
