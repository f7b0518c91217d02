#pragma once
// Injection requests (also the inject command's request file) and the
// injection status with its UTC date.

#include <chrono>
#include <expected>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tavrin/messages/json_record.hpp"
#include "vokra/common/error.hpp"

namespace tavrin {

enum class InjectionKind : std::uint8_t { Add = 0, AddFromVanilla = 1 };

std::string_view injection_kind_name(InjectionKind k);  // "add", "addFromVanilla"

struct EntityValue {
    std::string value;
    std::uint32_t count = 1;

    bool operator==(const EntityValue&) const = default;
};

struct InjectionOperation {
    InjectionKind kind = InjectionKind::Add;
    std::unordered_map<std::string, std::vector<EntityValue>> values;  // entity name -> values in order

    bool operator==(const InjectionOperation&) const = default;
};

// Read from outside input: "crossLanguage" must be a bare language code
// (ASCII letters, digits, "-", "_"), and entity values, lexicon words and
// pronunciations hold no line break or other control character, since they
// end up in file paths and in files of one value per line.
struct InjectionRequestMessage {
    std::vector<InjectionOperation> operations;
    std::unordered_map<std::string, std::vector<std::string>> lexicon;  // word -> pronunciations
    std::optional<std::string> cross_language;
    std::optional<std::string> id;

    bool operator==(const InjectionRequestMessage&) const = default;
    static json::JsonResult<InjectionRequestMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

std::string serialize_injection_request(const InjectionRequestMessage& request);
json::JsonResult<InjectionRequestMessage> deserialize_injection_request(std::string_view text);

// A date and time of day in UTC, to the nanosecond.
struct UtcDateTime {
    std::chrono::sys_days day;
    std::chrono::nanoseconds time_of_day{0};  // within [0, 24 h)

    bool operator==(const UtcDateTime&) const = default;
};

// 2019-05-03T14:05:09.120Z: milliseconds, microseconds or nanoseconds as the
// fraction needs, none for whole seconds.
std::string format_utc_date_time(const UtcDateTime& t);
// Parses a date and time with its UTC offset ("Z" or +hh:mm) into UTC; the
// error is one of the date parser's texts ("premature end of input", ...).
vokra::common::Result<UtcDateTime, std::string> parse_date_time(std::string_view text);

// Reads the value of "lastInjectionDate": null gives no date, a string is
// parsed as above; any other value is refused.
json::JsonResult<std::optional<UtcDateTime>> deserialize_optional_date_time(const json::Value& v);

struct InjectionStatusMessage {
    std::optional<UtcDateTime> last_injection_date;

    bool operator==(const InjectionStatusMessage&) const = default;
    static json::JsonResult<InjectionStatusMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

std::string serialize_injection_status(const InjectionStatusMessage& status);
json::JsonResult<InjectionStatusMessage> deserialize_injection_status(std::string_view text);

}  // namespace tavrin
