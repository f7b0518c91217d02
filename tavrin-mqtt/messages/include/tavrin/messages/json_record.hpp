#pragma once
// What every JSON message record of the protocol offers: a reader
// (`static json::JsonResult<T> from_json(const json::Value&)`, used by
// `json::read<T>`) and a compact writer (`void write_json(json::Writer&) const`).
// A record's fields are declared once, in its field table (fields.hpp), which
// both go by.

#include <concepts>
#include <string>

#include "vokra/common/json.hpp"

namespace tavrin {

namespace json = vokra::common::json;

template <class T>
concept JsonRecord = requires(const T& t, json::Writer& w, const json::Value& v) {
    t.write_json(w);
    { T::from_json(v) } -> std::same_as<json::JsonResult<T>>;
};

// The record's compact JSON text.
template <JsonRecord T>
std::string to_json(const T& record) {
    std::string out;
    out.reserve(128);
    json::Writer w(out);
    record.write_json(w);
    return out;
}

// Parses one JSON value (white space around it only) and reads the record.
template <JsonRecord T>
json::JsonResult<T> from_json_text(std::string_view text) {
    return json::from_text<T>(text);
}

}  // namespace tavrin
