// Filled slots.

#include "tavrin/messages/slot.hpp"

#include <algorithm>

#include "support.hpp"

namespace tavrin {

namespace {

// Reads and writes filled slots and the text ranges they carry, with stricter or looser rules than
// the shared record reader gives by itself. A range is an array of two numbers or an object with
// exactly these two members, and their order here fixes the indexes 0 and 1 used when reading. A
// slot is accepted as an object only.
constexpr std::string_view kRangeFields[] = {"start", "end"};

}  // namespace

json::JsonResult<SlotRange> read_slot_range(const json::Value& v) {
    SlotRange out{};
    if (v.is_array()) {
        const auto& items = v.as_array();
        if (items.size() != 2) return std::unexpected(json::invalid_length(v, items.size(), "struct Range with 2 elements"));
        VOKRA_TRY_ASSIGN(out.start, json::read<std::size_t>(items[0]));
        VOKRA_TRY_ASSIGN(out.end, json::read<std::size_t>(items[1]));
        return out;
    }
    if (!v.is_object()) return std::unexpected(json::invalid_type(v, "struct Range"));
    // Runs before the record is opened, so an unknown member is reported ahead of a missing one.
    for (const auto& [key, member] : v.as_object())
        if (key != "start" && key != "end") return std::unexpected(json::unknown_field(member, key, kRangeFields));
    auto r = json::RecordReader::open(v, "Range", kRangeFields, {.allow_array = false});
    if (!r) return std::unexpected(std::move(r.error()));
    VOKRA_TRY_ASSIGN(out.start, r->required<std::size_t>(0));
    VOKRA_TRY_ASSIGN(out.end, r->required<std::size_t>(1));
    return out;
}

void write_slot_range(json::Writer& w, const SlotRange& range) {
    w.begin_object().member("start", range.start).member("end", range.end).end_object();
}

json::JsonResult<NluSlot> NluSlot::from_json(const json::Value& v) {
    static constexpr auto kFields = detail::field_names<NluSlot>();
    if (!v.is_object()) return std::unexpected(json::invalid_type(v, "struct NluSlot"));
    // The whole object is collected first; its members are then interpreted
    // in the order they came, unknown ones dropped, and the first required
    // field missing is named last.
    NluSlot s{};
    // One flag per field, used to refuse a repeated member and to find the absent fields
    // afterwards.
    std::array<bool, kFields.size()> seen{};
    for (const auto& [key, member] : v.as_object()) {
        const std::size_t field = std::find(kFields.begin(), kFields.end(), key) - kFields.begin();
        if (field == kFields.size()) continue;
        if (seen[field]) return std::unexpected(json::duplicate_field(member, key));
        seen[field] = true;
        VOKRA_TRY(detail::read_field_at(field, &member, v, s));
    }
    // Runs after the members present, so a bad value is reported before a missing field. The null
    // pointer tells read_field_at that the field is absent.
    for (std::size_t field = 0; field < kFields.size(); ++field)
        if (!seen[field]) VOKRA_TRY(detail::read_field_at(field, nullptr, v, s));
    return s;
}

void NluSlot::write_json(json::Writer& w) const { detail::write_record(*this, w); }

}  // namespace tavrin
