// Slot values and their JSON form.

#include "vokra/common/slot/value.hpp"

#include <span>

#include <fmt/format.h>

#include "vokra/common/try.hpp"

namespace vokra::common::slot {

namespace {

// The position of a name is the number of its enumerator, and the table is used both ways:
// slot_grain_name indexes it, and the JSON reader casts a found index back. SlotGrain::Month is 2
// and kGrains[2] is "Month". Reordering the enum or the table alone still compiles but shifts the
// names.
constexpr std::string_view kGrains[] = {"Year", "Quarter", "Month", "Week", "Day", "Hour", "Minute", "Second"};
constexpr std::string_view kPrecisions[] = {"Approximate", "Exact"};
// Also in the order of its enum: from_json searches this table for the tag and casts the index it
// finds to SlotValueKind.
constexpr std::string_view kKinds[] = {"Custom",       "Number",        "Ordinal",     "Percentage",
                                       "InstantTime",  "TimeInterval",  "AmountOfMoney", "Temperature",
                                       "Duration",     "MusicAlbum",    "MusicArtist", "MusicTrack"};

}  // namespace

// The enumerator is the index with no range check, so the argument must be one of the declared
// grains; the two functions below have the same precondition.
std::string_view slot_grain_name(SlotGrain g) { return kGrains[static_cast<std::size_t>(g)]; }
std::string_view slot_precision_name(SlotPrecision p) { return kPrecisions[static_cast<std::size_t>(p)]; }
std::string_view slot_value_kind_name(SlotValueKind k) { return kKinds[static_cast<std::size_t>(k)]; }

}  // namespace vokra::common::slot

namespace vokra::common::json {

// The specialisation stands ahead of read_payload, which asks the record reader for a SlotGrain.
template <>
struct FromJson<slot::SlotGrain> {
    static JsonResult<slot::SlotGrain> read(const Value& v) {
        auto i = read_unit_variant(v, slot::kGrains);
        if (!i) return std::unexpected(std::move(i.error()));
        // The index of the matched name is the enumerator's number: "Week" is found at 3, which is
        // SlotGrain::Week.
        return static_cast<slot::SlotGrain>(*i);
    }
};

template <>
struct FromJson<slot::SlotPrecision> {
    static JsonResult<slot::SlotPrecision> read(const Value& v) {
        auto i = read_unit_variant(v, slot::kPrecisions);
        if (!i) return std::unexpected(std::move(i.error()));
        return static_cast<slot::SlotPrecision>(*i);
    }
};

}  // namespace vokra::common::json

namespace vokra::common::slot {

namespace {

// The payload records: their names and members in declared order.
struct PayloadShape {
    std::string_view record;
    // A view that owns nothing, so it may only refer to arrays that live as long as the program,
    // like the tables below.
    std::span<const std::string_view> members;
};

// In this and the following tables the order matters: read_payload fetches members by position,
// and the array form of a value lists them in the same order.
constexpr std::string_view kValueMember[] = {"value"};
constexpr std::string_view kInstantMembers[] = {"value", "grain", "precision"};
constexpr std::string_view kIntervalMembers[] = {"from", "to"};
// The precision comes before the unit, so the unit is member 2 here but member 1 in a temperature.
constexpr std::string_view kMoneyMembers[] = {"value", "precision", "unit"};
constexpr std::string_view kTemperatureMembers[] = {"value", "unit"};
constexpr std::string_view kDurationMembers[] = {"years", "quarters", "months",  "weeks",    "days",
                                                 "hours", "minutes",  "seconds", "precision"};

// Builds the record for the kind, with each number being a position in the member table that
// payload_shape gives for that kind. The reader must therefore have been opened with the shape of
// the same kind. The first member that cannot be read ends the function with its error.
json::JsonResult<SlotValue::Payload> read_payload(SlotValueKind kind, const json::RecordReader& r) {
    switch (kind) {
        case SlotValueKind::Custom:
        case SlotValueKind::MusicAlbum:
        case SlotValueKind::MusicArtist:
        case SlotValueKind::MusicTrack: {
            StringValue p;
            VOKRA_TRY_ASSIGN(p.value, r.required<std::string>(0));
            return p;
        }
        case SlotValueKind::Number: {
            NumberValue p;
            VOKRA_TRY_ASSIGN(p.value, r.required<double>(0));
            return p;
        }
        case SlotValueKind::Ordinal: {
            OrdinalValue p;
            VOKRA_TRY_ASSIGN(p.value, r.required<std::int64_t>(0));
            return p;
        }
        case SlotValueKind::Percentage: {
            PercentageValue p;
            VOKRA_TRY_ASSIGN(p.value, r.required<double>(0));
            return p;
        }
        case SlotValueKind::InstantTime: {
            InstantTimeValue p;
            VOKRA_TRY_ASSIGN(p.value, r.required<std::string>(0));
            VOKRA_TRY_ASSIGN(p.grain, r.required<SlotGrain>(1));
            VOKRA_TRY_ASSIGN(p.precision, r.required<SlotPrecision>(2));
            return p;
        }
        case SlotValueKind::TimeInterval: {
            TimeIntervalValue p;
            // Neither end is required, so an interval may be open on one side or on both.
            VOKRA_TRY_ASSIGN(p.from, r.optional<std::string>(0));
            VOKRA_TRY_ASSIGN(p.to, r.optional<std::string>(1));
            return p;
        }
        case SlotValueKind::AmountOfMoney: {
            AmountOfMoneyValue p;
            VOKRA_TRY_ASSIGN(p.value, r.required<double>(0));
            VOKRA_TRY_ASSIGN(p.precision, r.required<SlotPrecision>(1));
            VOKRA_TRY_ASSIGN(p.unit, r.optional<std::string>(2));
            return p;
        }
        case SlotValueKind::Temperature: {
            TemperatureValue p;
            VOKRA_TRY_ASSIGN(p.value, r.required<double>(0));
            VOKRA_TRY_ASSIGN(p.unit, r.optional<std::string>(1));
            return p;
        }
        case SlotValueKind::Duration: {
            DurationValue p;
            // The pointers follow the order of kDurationMembers, so one index serves as both
            // member position and field: at i = 3 the member "weeks" goes into p.weeks.
            std::int64_t* fields[] = {&p.years, &p.quarters, &p.months, &p.weeks,
                                      &p.days,  &p.hours,    &p.minutes, &p.seconds};
            for (std::size_t i = 0; i < 8; ++i) {
                VOKRA_TRY_ASSIGN(*fields[i], r.required<std::int64_t>(i));
            }
            VOKRA_TRY_ASSIGN(p.precision, r.required<SlotPrecision>(8));
            return p;
        }
    }
    // Every declared kind returns inside the switch, so only a number outside the enum gets here.
    // With no default case, a compiler can warn when a new kind is left out.
    return std::unexpected(json::custom(r.whole(), "unknown slot value kind"));
}

PayloadShape payload_shape(SlotValueKind kind) {
    switch (kind) {
        case SlotValueKind::Number: return {"NumberValue", kValueMember};
        case SlotValueKind::Ordinal: return {"OrdinalValue", kValueMember};
        case SlotValueKind::Percentage: return {"PercentageValue", kValueMember};
        case SlotValueKind::InstantTime: return {"InstantTimeValue", kInstantMembers};
        case SlotValueKind::TimeInterval: return {"TimeIntervalValue", kIntervalMembers};
        case SlotValueKind::AmountOfMoney: return {"AmountOfMoneyValue", kMoneyMembers};
        case SlotValueKind::Temperature: return {"TemperatureValue", kTemperatureMembers};
        case SlotValueKind::Duration: return {"DurationValue", kDurationMembers};
        // Custom and the three music kinds land here, and so would a new kind without its own
        // case; the choice has to agree with the record that read_payload builds.
        default: return {"StringValue", kValueMember};
    }
}

}  // namespace

// Finds the kind first, because the kind decides which members are expected, then reads the
// payload through a record reader. Both forms share that second half: an object is read as it is,
// an array without its first item.
json::JsonResult<SlotValue> SlotValue::from_json(const json::Value& v) {
    const json::Value* tag = nullptr;
    json::Value rest;  // the payload members, for the array form
    if (v.is_object()) {
        // The loop goes on after the first match so that a second "kind" is refused instead of
        // ignored.
        for (const auto& [key, member] : v.as_object()) {
            if (key != "kind") continue;
            if (tag != nullptr) return std::unexpected(json::duplicate_field(member, "kind"));
            tag = &member;
        }
        if (tag == nullptr) return std::unexpected(json::missing_field(v, "kind"));
    } else if (v.is_array()) {
        const auto& items = v.as_array();
        if (items.empty()) return std::unexpected(json::missing_field(v, "kind"));
        tag = &items.front();
        // Dropping the tag makes the payload start at position 0: ["Temperature", 20.5, "C"]
        // leaves [20.5, "C"], with the value at 0 and the unit at 1.
        rest = json::Value(json::Array(items.begin() + 1, items.end()));
        // The array was built here, not parsed, so it takes the place of the outer array for error
        // messages.
        rest.set_position(v.line(), v.column());
    } else {
        return std::unexpected(json::invalid_type(v, "internally tagged enum SlotValue"));
    }
    if (!tag->is_string()) return std::unexpected(json::invalid_type(*tag, "variant identifier"));
    std::optional<SlotValueKind> kind;
    // The match is exact, including case: "number" is not "Number".
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i] == tag->as_string()) kind = static_cast<SlotValueKind>(i);
    if (!kind) return std::unexpected(json::unknown_variant(*tag, tag->as_string(), kKinds));

    PayloadShape shape = payload_shape(*kind);
    // The count excludes the kind name: ["Number", 1, 2] leaves two items where one is allowed,
    // and the error says 2 against "1 element". Only an excess is caught here.
    if (v.is_array() && rest.as_array().size() > shape.members.size())
        return std::unexpected(json::invalid_length(
            v, rest.as_array().size(),
            fmt::format("{} element{}", shape.members.size(), shape.members.size() == 1 ? "" : "s")));
    // In the object form "kind" is not a payload member, so the reader skips it.
    auto r = json::RecordReader::open(v.is_object() ? v : rest, shape.record, shape.members, {});
    if (!r) return std::unexpected(std::move(r.error()));
    SlotValue out;
    // The kind must be kept beside the payload, since a music track and a custom value hold the
    // same record type.
    out.kind = *kind;
    VOKRA_TRY_ASSIGN(out.payload, read_payload(*kind, *r));
    return out;
}

// The tag comes from the kind but the members from the type held in the payload, so the two must
// agree for from_json to read the result back. SlotValue::number(2.5) gives "kind" as "Number" and
// "value" as 2.5.
void SlotValue::write_json(json::Writer& w) const {
    w.begin_object().member("kind", slot_value_kind_name(kind));
    std::visit(
        [&](const auto& p) {
            using P = std::decay_t<decltype(p)>;
            // The branches are chosen at compile time because a member such as grain exists in one
            // record only and would not compile for the others.
            if constexpr (std::is_same_v<P, InstantTimeValue>) {
                w.member("value", p.value)
                    .member("grain", slot_grain_name(p.grain))
                    .member("precision", slot_precision_name(p.precision));
            } else if constexpr (std::is_same_v<P, TimeIntervalValue>) {
                w.member("from", p.from).member("to", p.to);
            } else if constexpr (std::is_same_v<P, AmountOfMoneyValue>) {
                w.member("value", p.value).member("precision", slot_precision_name(p.precision)).member("unit", p.unit);
            } else if constexpr (std::is_same_v<P, TemperatureValue>) {
                w.member("value", p.value).member("unit", p.unit);
            } else if constexpr (std::is_same_v<P, DurationValue>) {
                // Zero counts are handed to the writer too, as reading requires all eight.
                w.member("years", p.years)
                    .member("quarters", p.quarters)
                    .member("months", p.months)
                    .member("weeks", p.weeks)
                    .member("days", p.days)
                    .member("hours", p.hours)
                    .member("minutes", p.minutes)
                    .member("seconds", p.seconds)
                    .member("precision", slot_precision_name(p.precision));
            } else {
                // Text, number, ordinal and percentage records end up here, each having a single
                // member.
                w.member("value", p.value);
            }
        },
        payload);
    w.end_object();
}

}  // namespace vokra::common::slot
