#pragma once
// A record's fields, declared once beside its members: each field's JSON
// name, the member it fills, whether the wire may leave it out, and, for a
// member whose JSON form is not its type's own, how it reads and writes. The
// record's reader, its writer and the bus reference page all go by this
// table, in its order:
//
//     struct SiteMessage {
//         std::string site_id;
//         std::optional<std::string> session_id{};
//
//         static constexpr auto fields() {
//             using R = SiteMessage;
//             using enum Presence;
//             return std::tuple{Field{"siteId", &R::site_id, Required},
//                               Field{"sessionId", &R::session_id, Optional}};
//         }
//     };
//
// A member the wire requires has no default of its own, so that every braced
// initialisation of the record names it (the build warns otherwise, and a
// field appended later shows every place that builds the record); a member
// the wire may leave out carries the default that its absence gives.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "vokra/common/json.hpp"

namespace tavrin {

namespace json = vokra::common::json;

enum class Presence : std::uint8_t {
    // Absent is refused ("missing field `siteId`").
    Required,
    // Absent keeps the member's default (no value for a std::optional);
    // written always, null when there is no value.
    Optional,
    // As Optional, but left out of the written JSON when there is no value.
    OmittedWhenEmpty,
};

namespace detail {

template <class T>
struct Unwrapped {
    using type = T;
    static constexpr bool optional = false;
};
template <class T>
struct Unwrapped<std::optional<T>> {
    using type = T;
    static constexpr bool optional = true;
};

template <class T>
inline constexpr bool kIsSequence = false;
template <class T>
inline constexpr bool kIsSequence<std::vector<T>> = true;

template <class T>
inline constexpr bool kIsMap = false;
template <class K, class V>
inline constexpr bool kIsMap<std::map<K, V>> = true;
template <class K, class V>
inline constexpr bool kIsMap<std::unordered_map<K, V>> = true;

// A value in the JSON form of its type: a record's own writer, an array of
// its elements, or the writer's plain value.
template <class T>
void write_value(json::Writer& w, const T& value) {
    if constexpr (requires { value.write_json(w); }) {
        value.write_json(w);
    } else if constexpr (kIsSequence<T>) {
        w.begin_array();
        for (const auto& element : value) write_value(w, element);
        w.end_array();
    } else {
        w.value(value);
    }
}

// How the bus reference page names the JSON type of a field.
template <class T>
constexpr std::string_view json_kind() {
    if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, bool>) return "boolean";
    else if constexpr (std::is_floating_point_v<T>) return "number";
    else if constexpr (std::is_integral_v<T>) return "integer";
    else if constexpr (kIsSequence<T>) return "array";
    else return "object";  // a record or a map
}

}  // namespace detail

// How a value of type T reads and writes, and the JSON type it takes.
template <class T>
struct FieldCodec {
    json::JsonResult<T> (*read)(const json::Value&);
    void (*write)(json::Writer&, const T&);
    std::string_view kind;
};

// The type's own JSON form.
template <class T>
inline constexpr FieldCodec<T> kPlainCodec{&json::read<T>, &detail::write_value<T>, detail::json_kind<T>()};

// One row of a record's table. `Member` is the member's type; for a
// std::optional member the codec is that of the value inside, and null on
// the wire is no value.
template <class Record, class Member>
struct Field {
    using Value = typename detail::Unwrapped<Member>::type;

    std::string_view name;
    Member Record::*member;
    Presence presence = Presence::Required;
    FieldCodec<Value> codec = kPlainCodec<Value>;
};

// What the bus reference page says of a field.
struct FieldDescription {
    std::string_view name;
    std::string_view kind;
    bool required;
};

template <class Record>
std::vector<FieldDescription> describe_fields() {
    return std::apply(
        [](const auto&... field) {
            return std::vector<FieldDescription>{
                {field.name, field.codec.kind, field.presence == Presence::Required}...};
        },
        Record::fields());
}

}  // namespace tavrin
