#pragma once
// The generated parts of each page, and the text helpers they share.

#include <expected>
#include <map>
#include <string>
#include <string_view>

#include "vokra/common/error.hpp"
#include "vokra/common/json.hpp"
#include "vokra/reference/reference.hpp"

namespace vokra::reference {

using Parts = std::map<std::string, std::string>;

common::Result<void> add_bus_parts(Parts& parts);
common::Result<void> add_settings_parts(Parts& parts);
common::Result<void> add_injection_parts(Parts& parts);
common::Result<void> add_demo_parts(Parts& parts);

// Text for a cell of a Markdown table: "|" escaped, "<" and ">" as entities
// (help texts name values as <NAME>).
std::string table_cell(std::string_view text);

// The value as indented JSON; arrays of plain values stay on one line.
std::string pretty_json(const vokra::common::json::Value& value);

}  // namespace vokra::reference
