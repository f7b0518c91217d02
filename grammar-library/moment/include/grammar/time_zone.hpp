#pragma once
// A time zone of the system's time-zone database. Handles are small values;
// the zone data they point to lives until the program ends.

#include <cstdint>
#include <string>
#include <string_view>

#include "vokra/common/error.hpp"

namespace grammar {

namespace detail {
struct ZoneData;
}

class TimeZone {
public:
    // Coordinated universal time, without a database lookup.
    static TimeZone utc();
    // A zone of the database by name ("Europe/Paris"); an error for a name
    // the database does not have.
    static vokra::common::Result<TimeZone> locate(std::string_view name);

    // The zone the process environment names: the TZ variable when it is set
    // and not empty (a zone name, optionally after ':', a path under the
    // zone directory, or a POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3"),
    // else the system's configured zone. Programs call it once and pass the
    // zone on; the grammar engine itself never reads the environment.
    static vokra::common::Result<TimeZone> from_environment();

    std::string_view name() const noexcept;

    // UTC offset in seconds (east positive) in force at the instant, given in
    // seconds since 1970-01-01 00:00:00 UTC.
    std::int32_t offset_at(std::int64_t unix_seconds) const;

    // The instant of a wall-clock time (seconds since 1970-01-01 00:00:00 on
    // the wall clock). A wall-clock time inside a daylight-saving gap moves
    // forward by the length of the gap; one that occurs twice gives the
    // earlier instant.
    std::int64_t to_instant(std::int64_t local_seconds) const;

    friend bool operator==(const TimeZone& a, const TimeZone& b) noexcept {
        return a.data_ == b.data_;
    }

private:
    explicit TimeZone(const detail::ZoneData* data) : data_(data) {}
    const detail::ZoneData* data_;
};

}  // namespace grammar
