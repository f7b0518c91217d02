#pragma once
// HJSON, the configuration format written for people: comments ("#", "//",
// "/* */"), keys and strings without quotes, strings in single quotes,
// multi-line strings between ''' marks, optional commas and optional braces
// around the root object. Read into the JSON layer's values, as the other
// configuration formats are.

#include <expected>
#include <string_view>

#include "vokra/common/error.hpp"
#include "vokra/common/json.hpp"

namespace vokra::common::cli {

// The document as a value; an error names the line and column of the fault.
// A key given twice keeps its last value.
Result<json::Value> parse_hjson(std::string_view text);

}  // namespace vokra::common::cli
