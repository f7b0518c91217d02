#include "grammar/time_zone.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <date/date.h>
#include <date/tz.h>
// One inline function of the POSIX-rule header names hh_mm_ss unqualified
// under two using-directives, which is ambiguous since C++20 has its own; a
// name in the header's own namespace is found first.
namespace Posix {
template <class Duration>
using hh_mm_ss = date::hh_mm_ss<Duration>;
}
#include <date/ptz.h>

#include "civil.hpp"

namespace grammar {
namespace detail {

// The database gives explicit transitions up to some year (2037 in most
// builds); after the last one, the rule in the footer of the zone file
// (a POSIX TZ string) describes the daylight-saving changes of every later
// year. Without it summer time would end for good after the last listed
// transition.
struct ZoneData {
    std::string name;
    const date::time_zone* zone = nullptr;  // null: UTC
    std::optional<Posix::time_zone> rule;
    std::int64_t rule_from = std::numeric_limits<std::int64_t>::max();
};

}  // namespace detail

namespace {

using detail::ZoneData;

constexpr const char* kZoneDirectory = "/usr/share/zoneinfo/";
// Offsets are looked up within these instants (years 1 to 9999); beyond, the
// offset at the nearest end is used.
const std::int64_t kLookupMin = civil::days_from_civil(1, 1, 2) * 86400;
const std::int64_t kLookupMax = civil::days_from_civil(9999, 12, 30) * 86400;

// The POSIX TZ string at the end of a version 2+ zone file, if any.
std::optional<std::string> read_footer(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 6 || bytes.compare(0, 4, "TZif") != 0 || bytes[4] < '2') return std::nullopt;
    if (bytes.back() != '\n') return std::nullopt;
    const auto start = bytes.rfind('\n', bytes.size() - 2);
    if (start == std::string::npos) return std::nullopt;
    std::string footer = bytes.substr(start + 1, bytes.size() - start - 2);
    if (footer.empty()) return std::nullopt;
    return footer;
}

std::mutex g_mutex;
std::map<std::string, std::unique_ptr<ZoneData>, std::less<>>& registry() {
    static auto* zones = new std::map<std::string, std::unique_ptr<ZoneData>, std::less<>>();
    return *zones;
}

const ZoneData* utc_data() {
    static const auto* data = new ZoneData{"UTC", nullptr, std::nullopt,
                                           std::numeric_limits<std::int64_t>::max()};
    return data;
}

}  // namespace

TimeZone TimeZone::utc() { return TimeZone(utc_data()); }

vokra::common::Result<TimeZone> TimeZone::locate(std::string_view name) {
    std::lock_guard lock(g_mutex);
    auto& zones = registry();
    if (auto it = zones.find(name); it != zones.end()) return TimeZone(it->second.get());
    auto data = std::make_unique<ZoneData>();
    data->name = std::string(name);
    try {
        data->zone = date::locate_zone(name);
    } catch (const std::exception& e) {
        return std::unexpected(vokra::common::Error("Unknown time zone: " + std::string(name)));
    }
    // Find where the last listed period begins and the rule that follows it.
    const auto last = data->zone->get_info(date::sys_seconds{std::chrono::seconds{kLookupMax}});
    if (auto footer = read_footer(kZoneDirectory + std::string(data->zone->name()))) {
        try {
            data->rule.emplace(*footer);
            data->rule_from = last.begin.time_since_epoch().count();
        } catch (const std::exception&) {
            data->rule.reset();
        }
    }
    const ZoneData* out = data.get();
    zones.emplace(std::string(name), std::move(data));
    return TimeZone(out);
}

vokra::common::Result<TimeZone> TimeZone::from_environment() {
    const char* variable = std::getenv("TZ");
    if (variable == nullptr || *variable == '\0') {
        try {
            return locate(date::current_zone()->name());
        } catch (const std::exception& e) {
            return std::unexpected(
                vokra::common::Error(std::string("Cannot find the system time zone: ") + e.what()));
        }
    }
    std::string name = variable;
    if (name.front() == ':') name.erase(0, 1);
    if (name.starts_with(kZoneDirectory)) name.erase(0, std::string_view(kZoneDirectory).size());
    if (name.empty() || name == "UTC") return utc();
    if (auto zone = locate(name)) return zone;

    // Not a zone of the database: a POSIX rule.
    std::lock_guard lock(g_mutex);
    auto& zones = registry();
    if (auto it = zones.find(name); it != zones.end()) return TimeZone(it->second.get());
    auto data = std::make_unique<ZoneData>();
    data->name = name;
    try {
        data->rule.emplace(name);
    } catch (const std::exception&) {
        return std::unexpected(vokra::common::Error("Unknown time zone: " + name));
    }
    data->rule_from = std::numeric_limits<std::int64_t>::min();
    const ZoneData* out = data.get();
    zones.emplace(name, std::move(data));
    return TimeZone(out);
}

std::string_view TimeZone::name() const noexcept { return data_->name; }

std::int32_t TimeZone::offset_at(std::int64_t unix_seconds) const {
    if (data_->zone == nullptr && !data_->rule) return 0;
    const std::int64_t s = std::clamp(unix_seconds, kLookupMin, kLookupMax);
    // A walk asks for offsets around the same instants again and again: the
    // period of the last answer is kept, on each thread, and answers every
    // instant inside it.
    struct Period {
        const ZoneData* zone = nullptr;
        std::int64_t begin = 0;
        std::int64_t end = 0;  // exclusive
        std::int32_t offset = 0;
    };
    thread_local Period last;
    if (last.zone == data_ && s >= last.begin && s < last.end) return last.offset;
    const date::sys_seconds at{std::chrono::seconds{s}};
    date::sys_info info;
    std::int64_t begin = 0;
    std::int64_t end = 0;
    if (data_->rule && s >= data_->rule_from) {
        info = data_->rule->get_info(at);
        begin = std::max<std::int64_t>(info.begin.time_since_epoch().count(), data_->rule_from);
        end = info.end.time_since_epoch().count();
    } else {
        info = data_->zone->get_info(at);
        begin = info.begin.time_since_epoch().count();
        end = info.end.time_since_epoch().count();
        if (data_->rule) end = std::min(end, data_->rule_from);
    }
    const auto offset = static_cast<std::int32_t>(info.offset.count());
    if (begin <= s && s < end) last = Period{data_, begin, end, offset};
    return offset;
}

std::int64_t TimeZone::to_instant(std::int64_t local_seconds) const {
    if (data_->zone == nullptr && !data_->rule) return local_seconds;
    // Offsets a day before and after bracket any transition near this time.
    const std::int32_t before = offset_at(local_seconds - 86400);
    const std::int32_t after = offset_at(local_seconds + 86400);
    const std::int64_t t1 = local_seconds - before;
    const std::int64_t t2 = local_seconds - after;
    const bool ok1 = offset_at(t1) == before;
    const bool ok2 = offset_at(t2) == after;
    if (ok1 && ok2) return std::min(t1, t2);  // doubled: the earlier instant
    if (ok1) return t1;
    if (ok2) return t2;
    // In a gap: read with the offset before it, which lands after the gap.
    return t1;
}

}  // namespace grammar
