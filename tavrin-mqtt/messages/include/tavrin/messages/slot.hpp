#pragma once
// Filled slots and their resolved values, as language understanding reports
// them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "tavrin/messages/fields.hpp"
#include "tavrin/messages/json_record.hpp"
#include "vokra/common/slot/value.hpp"

namespace tavrin {

// The slot value records are shared with the grammar library, which
// produces them; the bus names them here.
using vokra::common::slot::AmountOfMoneyValue;
using vokra::common::slot::DurationValue;
using vokra::common::slot::InstantTimeValue;
using vokra::common::slot::NumberValue;
using vokra::common::slot::OrdinalValue;
using vokra::common::slot::PercentageValue;
using vokra::common::slot::slot_grain_name;
using vokra::common::slot::slot_precision_name;
using vokra::common::slot::slot_value_kind_name;
using vokra::common::slot::SlotGrain;
using vokra::common::slot::SlotPrecision;
using vokra::common::slot::SlotValue;
using vokra::common::slot::SlotValueKind;
using vokra::common::slot::StringValue;
using vokra::common::slot::TemperatureValue;
using vokra::common::slot::TimeIntervalValue;

struct SlotRange {
    std::size_t start;
    std::size_t end;
    bool operator==(const SlotRange&) const = default;
};

// A range is strict: an object of exactly "start" and "end", or their pair.
json::JsonResult<SlotRange> read_slot_range(const json::Value& v);
void write_slot_range(json::Writer& w, const SlotRange& range);
inline constexpr FieldCodec<SlotRange> kSlotRangeCodec{&read_slot_range, &write_slot_range, "object"};

struct NluSlot {
    std::string raw_value;
    SlotValue value;
    SlotRange range;
    std::string entity;
    std::string slot_name;
    std::optional<float> confidence_score{};

    static constexpr auto fields() {
        using R = NluSlot;
        using enum Presence;
        return std::tuple{Field{"rawValue", &R::raw_value, Required},
                          Field{"value", &R::value, Required},
                          Field{"range", &R::range, Required, kSlotRangeCodec},
                          Field{"entity", &R::entity, Required},
                          Field{"slotName", &R::slot_name, Required},
                          Field{"confidenceScore", &R::confidence_score, OmittedWhenEmpty}};
    }

    bool operator==(const NluSlot&) const = default;
    // Only from an object.
    static json::JsonResult<NluSlot> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

}  // namespace tavrin
