#pragma once
// Moment arithmetic without the year range check, for the library's own use
// where one step past the supported years must still give a moment (the end
// of an interval, rounding).

#include <optional>

#include "grammar/moment.hpp"

namespace grammar {

struct MomentAccess {
    static Moment at_instant(std::int64_t unix_seconds, std::uint32_t ns, TimeZone zone);
    // The wall-clock time read with the preferred offset when that offset is
    // in force there, else as TimeZone::to_instant reads it.
    static Moment at_local(std::int64_t local_seconds, std::uint32_t ns, TimeZone zone,
                           std::optional<std::int32_t> preferred_offset);
    static bool in_range(const Moment& m);
};

namespace detail {
std::optional<Moment> add_months(const Moment& m, std::int64_t months);
std::optional<Moment> add_grains(const Moment& m, std::int64_t n, Grain grain);
// Seconds added to the wall clock, read back through the zone.
std::optional<Moment> add_wall_seconds(const Moment& m, std::int64_t seconds);
// The moment when it lies within the supported years.
std::optional<Moment> checked(std::optional<Moment> m);
}  // namespace detail

}  // namespace grammar
