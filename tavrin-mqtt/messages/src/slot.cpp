// Filled slots.

#include <algorithm>

#include "support.hpp"
#include "tavrin/messages/slot.hpp"

namespace tavrin {

namespace {

constexpr std::string_view kRangeFields[] = {"start", "end"};

// A range is strict: an object of exactly "start" and "end", or their pair.
json::JsonResult<SlotRange> read_range(const json::Value& v) {
    SlotRange out;
    if (v.is_array()) {
        const auto& items = v.as_array();
        if (items.size() != 2) return std::unexpected(json::invalid_length(v, items.size(), "struct Range with 2 elements"));
        VOKRA_TRY_ASSIGN(out.start, json::read<std::size_t>(items[0]));
        VOKRA_TRY_ASSIGN(out.end, json::read<std::size_t>(items[1]));
        return out;
    }
    if (!v.is_object()) return std::unexpected(json::invalid_type(v, "struct Range"));
    for (const auto& [key, member] : v.as_object())
        if (key != "start" && key != "end") return std::unexpected(json::unknown_field(member, key, kRangeFields));
    auto r = json::RecordReader::open(v, "Range", {"start", "end"}, {.allow_array = false});
    if (!r) return std::unexpected(std::move(r.error()));
    VOKRA_TRY_ASSIGN(out.start, r->required<std::size_t>(0));
    VOKRA_TRY_ASSIGN(out.end, r->required<std::size_t>(1));
    return out;
}

}  // namespace

json::JsonResult<NluSlot> NluSlot::from_json(const json::Value& v) {
    static constexpr std::string_view kFields[] = {"rawValue", "value", "range", "entity", "slotName", "confidenceScore"};
    if (!v.is_object()) return std::unexpected(json::invalid_type(v, "struct NluSlot"));
    // The whole object is collected first; its members are then interpreted
    // in the order they came, unknown ones dropped.
    NluSlot s;
    bool seen[std::size(kFields)] = {};
    for (const auto& [key, member] : v.as_object()) {
        std::size_t field = std::find(std::begin(kFields), std::end(kFields), key) - std::begin(kFields);
        if (field == std::size(kFields)) continue;
        if (seen[field]) return std::unexpected(json::duplicate_field(member, key));
        seen[field] = true;
        switch (field) {
            case 0: { VOKRA_TRY_ASSIGN(s.raw_value, json::read<std::string>(member)); break; }
            case 1: { VOKRA_TRY_ASSIGN(s.value, json::read<SlotValue>(member)); break; }
            case 2: { VOKRA_TRY_ASSIGN(s.range, read_range(member)); break; }
            case 3: { VOKRA_TRY_ASSIGN(s.entity, json::read<std::string>(member)); break; }
            case 4: { VOKRA_TRY_ASSIGN(s.slot_name, json::read<std::string>(member)); break; }
            default: { VOKRA_TRY_ASSIGN(s.confidence_score, json::read<std::optional<float>>(member)); break; }
        }
    }
    for (std::size_t field = 0; field < 5; ++field)
        if (!seen[field]) return std::unexpected(json::missing_field(v, kFields[field]));
    return s;
}

void NluSlot::write_json(json::Writer& w) const {
    w.begin_object().member("rawValue", raw_value);
    w.key("value");
    value.write_json(w);
    w.key("range").begin_object().member("start", range.start).member("end", range.end).end_object();
    w.member("entity", entity).member("slotName", slot_name);
    if (confidence_score) w.member("confidenceScore", *confidence_score);
    w.end_object();
}

}  // namespace tavrin
