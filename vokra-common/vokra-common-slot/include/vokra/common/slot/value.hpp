#pragma once
// The resolved value of a filled slot: what the grammar library produces for
// an entity and what language understanding reports on the bus, one record
// set with one JSON form for both.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "vokra/common/json.hpp"

namespace vokra::common::slot {

enum class SlotGrain : std::uint8_t { Year, Quarter, Month, Week, Day, Hour, Minute, Second };
enum class SlotPrecision : std::uint8_t { Approximate, Exact };

std::string_view slot_grain_name(SlotGrain g);
std::string_view slot_precision_name(SlotPrecision p);

struct StringValue {
    std::string value;
    bool operator==(const StringValue&) const = default;
};
struct NumberValue {
    double value = 0;
    bool operator==(const NumberValue&) const = default;
};
struct OrdinalValue {
    std::int64_t value = 0;
    bool operator==(const OrdinalValue&) const = default;
};
struct PercentageValue {
    double value = 0;
    bool operator==(const PercentageValue&) const = default;
};
struct InstantTimeValue {
    std::string value;
    SlotGrain grain = SlotGrain::Day;
    SlotPrecision precision = SlotPrecision::Exact;
    bool operator==(const InstantTimeValue&) const = default;
};
struct TimeIntervalValue {
    std::optional<std::string> from;
    std::optional<std::string> to;
    bool operator==(const TimeIntervalValue&) const = default;
};
struct AmountOfMoneyValue {
    double value = 0;
    SlotPrecision precision = SlotPrecision::Exact;
    std::optional<std::string> unit;
    bool operator==(const AmountOfMoneyValue&) const = default;
};
struct TemperatureValue {
    double value = 0;
    std::optional<std::string> unit;
    bool operator==(const TemperatureValue&) const = default;
};
struct DurationValue {
    std::int64_t years = 0;
    std::int64_t quarters = 0;
    std::int64_t months = 0;
    std::int64_t weeks = 0;
    std::int64_t days = 0;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    SlotPrecision precision = SlotPrecision::Exact;
    bool operator==(const DurationValue&) const = default;
};

// The kinds in their declared order; the names are written as "Custom",
// "Number", ... exactly.
enum class SlotValueKind : std::uint8_t {
    Custom,
    Number,
    Ordinal,
    Percentage,
    InstantTime,
    TimeInterval,
    AmountOfMoney,
    Temperature,
    Duration,
    MusicAlbum,
    MusicArtist,
    MusicTrack,
};

std::string_view slot_value_kind_name(SlotValueKind k);

// A resolved slot value: its kind and the payload record of that kind (the
// custom and music kinds share `StringValue`).
struct SlotValue {
    using Payload = std::variant<StringValue, NumberValue, OrdinalValue, PercentageValue, InstantTimeValue,
                                 TimeIntervalValue, AmountOfMoneyValue, TemperatureValue, DurationValue>;

    SlotValueKind kind = SlotValueKind::Custom;
    Payload payload;

    static SlotValue custom(std::string v) { return {SlotValueKind::Custom, StringValue{std::move(v)}}; }
    static SlotValue number(double v) { return {SlotValueKind::Number, NumberValue{v}}; }

    bool operator==(const SlotValue&) const = default;
    // Reads a collected value: an object tagged by "kind" beside the payload
    // members, or an array of the kind name and the payload members.
    static json::JsonResult<SlotValue> from_json(const json::Value& v);
    // Compact: an object tagged by "kind" beside the payload members.
    void write_json(json::Writer& w) const;
};

}  // namespace vokra::common::slot
