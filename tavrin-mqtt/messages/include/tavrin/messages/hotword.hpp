/*
 * Gives a detection record and the codec that carries its model type as a name. The record's table
 * in fields() ties each member to its JSON name, and both reading and writing go by it, in its
 * order. Two of the members are required and the rest may be absent.
 */
#pragma once
// Hotword detections.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "tavrin/messages/fields.hpp"
#include "tavrin/messages/json_record.hpp"

namespace tavrin {

enum class HotwordModelType : std::uint8_t { Universal, Personal };

std::string_view hotword_model_type_name(HotwordModelType t);  // "universal", "personal"

// The model type by its name, as a string or as an object {"personal": null}.
json::JsonResult<HotwordModelType> read_hotword_model_type(const json::Value& v);
// Takes the enum by const reference, small as it is, because FieldCodec's write pointer has
// exactly this signature.
void write_hotword_model_type(json::Writer& w, const HotwordModelType& t);
// The kind is given by hand because json_kind() would call an enum "object": it is neither a
// string, a bool nor an integral type.
inline constexpr FieldCodec<HotwordModelType> kHotwordModelTypeCodec{&read_hotword_model_type,
                                                                     &write_hotword_model_type, "string"};

struct HotwordDetectedMessage {
    std::string site_id;
    std::string model_id;
    // An empty optional here is still written, as "modelVersion":null, since its row says Optional
    // and not OmittedWhenEmpty.
    std::optional<std::string> model_version{};
    std::optional<HotwordModelType> model_type{};
    std::optional<float> current_sensitivity{};
    std::optional<std::int64_t> detection_signal_ms{};
    std::optional<std::int64_t> end_signal_ms{};

    static constexpr auto fields() {
        using R = HotwordDetectedMessage;
        using enum Presence;
        return std::tuple{Field{"siteId", &R::site_id, Required},
                          Field{"modelId", &R::model_id, Required},
                          Field{"modelVersion", &R::model_version, Optional},
                          Field{"modelType", &R::model_type, Optional, kHotwordModelTypeCodec},
                          Field{"currentSensitivity", &R::current_sensitivity, Optional},
                          Field{"detectionSignalMs", &R::detection_signal_ms, Optional},
                          Field{"endSignalMs", &R::end_signal_ms, Optional}};
    }

    bool operator==(const HotwordDetectedMessage&) const = default;
    static json::JsonResult<HotwordDetectedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

}  // namespace tavrin
