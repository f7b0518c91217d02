#pragma once
// Hotword detections.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tavrin/messages/json_record.hpp"

namespace tavrin {

enum class HotwordModelType : std::uint8_t { Universal, Personal };

std::string_view hotword_model_type_name(HotwordModelType t);  // "universal", "personal"

struct HotwordDetectedMessage {
    std::string site_id;
    std::string model_id;
    std::optional<std::string> model_version;
    std::optional<HotwordModelType> model_type;
    std::optional<float> current_sensitivity;
    std::optional<std::int64_t> detection_signal_ms;
    std::optional<std::int64_t> end_signal_ms;

    bool operator==(const HotwordDetectedMessage&) const = default;
    static json::JsonResult<HotwordDetectedMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

}  // namespace tavrin
