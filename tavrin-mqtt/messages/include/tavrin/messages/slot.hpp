#pragma once
// Filled slots and their resolved values, as language understanding reports
// them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tavrin/messages/json_record.hpp"
#include "vokra/common/slot_value.hpp"

namespace tavrin {

// The slot value records are shared with the grammar library, which
// produces them; the bus names them here.
using vokra::common::AmountOfMoneyValue;
using vokra::common::DurationValue;
using vokra::common::InstantTimeValue;
using vokra::common::NumberValue;
using vokra::common::OrdinalValue;
using vokra::common::PercentageValue;
using vokra::common::slot_grain_name;
using vokra::common::slot_precision_name;
using vokra::common::slot_value_kind_name;
using vokra::common::SlotGrain;
using vokra::common::SlotPrecision;
using vokra::common::SlotValue;
using vokra::common::SlotValueKind;
using vokra::common::StringValue;
using vokra::common::TemperatureValue;
using vokra::common::TimeIntervalValue;

struct SlotRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const SlotRange&) const = default;
};

struct NluSlot {
    std::string raw_value;
    SlotValue value;
    SlotRange range;
    std::string entity;
    std::string slot_name;
    std::optional<float> confidence_score;  // left out of the JSON when absent

    bool operator==(const NluSlot&) const = default;
    // Only from an object.
    static json::JsonResult<NluSlot> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

}  // namespace tavrin
