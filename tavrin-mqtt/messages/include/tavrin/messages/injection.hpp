#pragma once
// Injection requests (also the inject command's request file) and the
// injection status with its UTC date.

#include <chrono>
#include <expected>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "tavrin/messages/fields.hpp"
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

using InjectionOperations = std::vector<InjectionOperation>;
using InjectionLexicon = std::unordered_map<std::string, std::vector<std::string>>;  // word -> pronunciations

// The JSON forms of a request's operations, lexicon and cross language, with
// the checks on outside input below.
json::JsonResult<InjectionOperations> read_injection_operations(const json::Value& v);
void write_injection_operations(json::Writer& w, const InjectionOperations& operations);
json::JsonResult<InjectionLexicon> read_injection_lexicon(const json::Value& v);
void write_injection_lexicon(json::Writer& w, const InjectionLexicon& lexicon);
json::JsonResult<std::string> read_language_code(const json::Value& v);
inline constexpr FieldCodec<InjectionOperations> kInjectionOperationsCodec{&read_injection_operations,
                                                                           &write_injection_operations, "array"};
inline constexpr FieldCodec<InjectionLexicon> kInjectionLexiconCodec{&read_injection_lexicon,
                                                                     &write_injection_lexicon, "object"};
inline constexpr FieldCodec<std::string> kLanguageCodeCodec{&read_language_code, &detail::write_value<std::string>,
                                                            "string"};

// Read from outside input: "crossLanguage" must be a bare language code
// (ASCII letters, digits, "-", "_"), and entity values, lexicon words and
// pronunciations hold no line break or other control character, since they
// end up in file paths and in files of one value per line.
struct InjectionRequestMessage {
    InjectionOperations operations;
    InjectionLexicon lexicon{};
    std::optional<std::string> cross_language{};
    std::optional<std::string> id{};

    static constexpr auto fields() {
        using R = InjectionRequestMessage;
        using enum Presence;
        return std::tuple{Field{"operations", &R::operations, Required, kInjectionOperationsCodec},
                          Field{"lexicon", &R::lexicon, Optional, kInjectionLexiconCodec},
                          Field{"crossLanguage", &R::cross_language, Optional, kLanguageCodeCodec},
                          Field{"id", &R::id, Optional}};
    }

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

// Reads the value of "lastInjectionDate": a string is parsed as above; any
// other value is refused.
json::JsonResult<UtcDateTime> read_date_time(const json::Value& v);
void write_date_time(json::Writer& w, const UtcDateTime& t);
inline constexpr FieldCodec<UtcDateTime> kDateTimeCodec{&read_date_time, &write_date_time, "string"};

struct InjectionStatusMessage {
    std::optional<UtcDateTime> last_injection_date{};

    static constexpr auto fields() {
        using enum Presence;
        return std::tuple{
            Field{"lastInjectionDate", &InjectionStatusMessage::last_injection_date, Optional, kDateTimeCodec}};
    }

    bool operator==(const InjectionStatusMessage&) const = default;
    static json::JsonResult<InjectionStatusMessage> from_json(const json::Value& v);
    void write_json(json::Writer& w) const;
};

std::string serialize_injection_status(const InjectionStatusMessage& status);
json::JsonResult<InjectionStatusMessage> deserialize_injection_status(std::string_view text);

}  // namespace tavrin
