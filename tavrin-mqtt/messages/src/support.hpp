#pragma once
// Private helpers of the message records.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tavrin/messages/fields.hpp"
#include "tavrin/messages/json_record.hpp"
#include "vokra/common/try.hpp"

namespace tavrin::detail {

// ---- reading and writing by a record's field table ----------------------------

template <class Record>
constexpr std::size_t kFieldCount = std::tuple_size_v<decltype(Record::fields())>;

template <class Record>
constexpr std::array<std::string_view, kFieldCount<Record>> field_names() {
    return std::apply([](const auto&... field) { return std::array<std::string_view, sizeof...(field)>{field.name...}; },
                      Record::fields());
}

// One field from its value on the wire, nullptr when absent.
template <class Record, class Member>
json::JsonResult<void> read_field(const Field<Record, Member>& field, const json::Value* value,
                                  const json::Value& whole, Record& out) {
    if (value == nullptr) {
        if (field.presence == Presence::Required) return std::unexpected(json::missing_field(whole, field.name));
        return {};
    }
    Member& member = out.*field.member;
    if constexpr (Unwrapped<Member>::optional) {
        if (value->is_null()) {
            member.reset();
            return {};
        }
    }
    auto read = field.codec.read(*value);
    if (!read) return std::unexpected(std::move(read.error()));
    member = std::move(*read);
    return {};
}

// The field at `index` of the table, as read_field reads it.
template <class Record>
json::JsonResult<void> read_field_at(std::size_t index, const json::Value* value, const json::Value& whole,
                                     Record& out) {
    json::JsonResult<void> status;
    std::size_t at = 0;
    auto one = [&](const auto& field) {
        if (at++ == index) status = read_field(field, value, whole, out);
    };
    std::apply([&](const auto&... field) { (one(field), ...); }, Record::fields());
    return status;
}

// Reads every field in the table's order from the values found for them
// (nullptr where absent); the first refusal is the error.
template <class Record>
json::JsonResult<Record> read_fields(std::span<const json::Value* const> values, const json::Value& whole) {
    Record out{};
    json::JsonResult<void> status;
    std::size_t index = 0;
    auto one = [&](const auto& field) {
        if (status) status = read_field(field, values[index], whole, out);
        ++index;
    };
    std::apply([&](const auto&... field) { (one(field), ...); }, Record::fields());
    if (!status) return std::unexpected(std::move(status.error()));
    return out;
}

// A record from an object (members in any order, unknown ones skipped) or,
// when allowed, an array of every field in the table's order.
template <class Record>
json::JsonResult<Record> read_record(const json::Value& v, std::string_view name,
                                     json::RecordReader::Options options = {}) {
    static constexpr auto kNames = field_names<Record>();
    auto r = json::RecordReader::open(v, name, kNames, options);
    if (!r) return std::unexpected(std::move(r.error()));
    std::array<const json::Value*, kNames.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = r->get(i);
    return read_fields<Record>(values, v);
}

template <class Record, class Member>
void write_field(const Field<Record, Member>& field, const Record& record, json::Writer& w) {
    const Member& member = record.*field.member;
    if constexpr (Unwrapped<Member>::optional) {
        if (!member) {
            if (field.presence != Presence::OmittedWhenEmpty) w.key(field.name).null();
            return;
        }
        w.key(field.name);
        field.codec.write(w, *member);
    } else {
        w.key(field.name);
        field.codec.write(w, member);
    }
}

// The fields as members of an object the caller has opened.
template <class Record>
void write_fields(const Record& record, json::Writer& w) {
    std::apply([&](const auto&... field) { (write_field(field, record, w), ...); }, Record::fields());
}

// The record as one object of its fields.
template <class Record>
void write_record(const Record& record, json::Writer& w) {
    w.begin_object();
    write_fields(record, w);
    w.end_object();
}

// ---- array forms ------------------------------------------------------------------

// An array element past the last member of a record, refused as the JSON
// layer refuses the longer array form of any record.
inline json::Error trailing_element(const json::Value& extra) {
    return json::Error(json::ErrorKind::Data, "trailing characters", extra.line(), extra.column());
}

}  // namespace tavrin::detail
