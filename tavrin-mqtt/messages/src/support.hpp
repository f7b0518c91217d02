#pragma once
// Private helpers of the message records.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tavrin/messages/json_record.hpp"
#include "vokra/common/try.hpp"

namespace tavrin::detail {

// A list of texts as an array, or null when absent.
inline void write_string_list(json::Writer& w, const std::optional<std::vector<std::string>>& list) {
    if (!list) {
        w.null();
        return;
    }
    w.begin_array();
    for (const auto& s : *list) w.value(s);
    w.end_array();
}

// An array element past the last member of a record, refused as the JSON
// layer refuses the longer array form of any record.
inline json::Error trailing_element(const json::Value& extra) {
    return json::Error(json::ErrorKind::Data, "trailing characters", extra.line(), extra.column());
}

// A member that may be left out but never be null (a flag with a default).
template <class T>
json::JsonResult<T> absent_or(const json::RecordReader& r, std::size_t index, T fallback) {
    const json::Value* v = r.get(index);
    if (v == nullptr) return fallback;
    return json::read<T>(*v);
}

}  // namespace tavrin::detail
