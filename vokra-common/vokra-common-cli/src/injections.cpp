#include "vokra/common/cli/injections.hpp"

#include <sys/stat.h>

#include <cstring>

#include <fmt/format.h>

#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"

namespace vokra::common::cli {

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {
constexpr std::string_view kModule = "vokra_injection_lib::injectable";

struct Parts {
    year_month_day ymd;
    hh_mm_ss<nanoseconds> hms;
    std::int64_t nanos;
};

Parts split(UtcTime t) {
    auto day = floor<days>(t);
    auto in_day = t - day;
    return Parts{year_month_day(day), hh_mm_ss<nanoseconds>(in_day), (in_day % seconds(1)).count()};
}

bool all_digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

int to_int(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}
}  // namespace

std::string format_stamp(UtcTime t) {
    Parts p = split(t);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}{:09}", static_cast<int>(p.ymd.year()),
                       static_cast<unsigned>(p.ymd.month()), static_cast<unsigned>(p.ymd.day()), p.hms.hours().count(),
                       p.hms.minutes().count(), p.hms.seconds().count(), p.nanos);
}

std::string format_iso8601(UtcTime t) {
    Parts p = split(t);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:09}Z", static_cast<int>(p.ymd.year()),
                       static_cast<unsigned>(p.ymd.month()), static_cast<unsigned>(p.ymd.day()), p.hms.hours().count(),
                       p.hms.minutes().count(), p.hms.seconds().count(), p.nanos);
}

std::optional<UtcTime> parse_stamp(std::string_view s) {
    // YYYYMMDD T HHMMSS nnnnnnnnn
    if (s.size() != 24 || s[8] != 'T') return std::nullopt;
    std::string_view date = s.substr(0, 8), time = s.substr(9, 6), nanos = s.substr(15);
    if (!all_digits(date) || !all_digits(time) || !all_digits(nanos)) return std::nullopt;
    year_month_day ymd{year(to_int(date.substr(0, 4))), month(static_cast<unsigned>(to_int(date.substr(4, 2)))),
                       day(static_cast<unsigned>(to_int(date.substr(6, 2))))};
    int h = to_int(time.substr(0, 2)), m = to_int(time.substr(2, 2)), sec = to_int(time.substr(4, 2));
    if (!ymd.ok() || h > 23 || m > 59 || sec > 59) return std::nullopt;
    std::int64_t ns = 0;
    for (char c : nanos) ns = ns * 10 + (c - '0');
    return UtcTime(sys_days(ymd).time_since_epoch() + hours(h) + minutes(m) + seconds(sec) + nanoseconds(ns));
}

std::string Injection::debug_string() const {
    return fmt::format("Injection {{ root_dir: \"{}\", date: {} }}", escape_control(root_dir.string()),
                       format_iso8601(date));
}

std::optional<fs::path> injections_reference_folder(const Assistant& assistant) {
    auto exists = [](const fs::path& p) {
        if (p.empty() || p.string().find('\0') != std::string::npos) return false;
        std::error_code ec;
        (void)fs::status(p, ec);
        return !ec;
    };
    if (exists(assistant.root_path)) return assistant.root_path;
    if (assistant.asr && exists(*assistant.asr)) return *assistant.asr;
    if (assistant.nlu_engine && exists(*assistant.nlu_engine)) return *assistant.nlu_engine;
    return std::nullopt;
}

std::expected<fs::path, vokra::common::Error> assistant_injections_dir(const Assistant& assistant,
                                                                       const fs::path& injections_root) {
    auto folder = injections_reference_folder(assistant);
    if (!folder) {
        return std::unexpected(vokra::common::Error(
            fmt::format("can't compute injections dirname for assistant {}", assistant.root_path.string()),
            vokra::common::Error("Can't retrieve any reference folder for injections")));
    }
    log::debug(kModule, "computing injections dirname from reference dir \"{}\"", escape_control(folder->string()));
    struct stat st {};
    if (::stat(folder->c_str(), &st) != 0)
        return std::unexpected(vokra::common::Error("failed to retrieve last modification of " + folder->string()));
    UtcTime mtime(seconds(st.st_mtim.tv_sec) + nanoseconds(st.st_mtim.tv_nsec));
    return injections_root / format_stamp(mtime);
}

std::optional<Injection> injection_from_dir_entry(const fs::path& entry) {
    std::error_code ec;
    if (!fs::is_directory(entry, ec) || ec) return std::nullopt;
    std::string name = entry.filename().string();
    if (!is_valid_utf8(name)) return std::nullopt;
    std::string_view stamp = name;
    if (stamp.starts_with("inj_")) stamp.remove_prefix(4);
    auto date = parse_stamp(stamp);
    if (!date) return std::nullopt;
    return Injection{entry, *date};
}

std::optional<Injection> newest_injection(const Assistant& assistant, const fs::path& injections_root) {
    auto dir = assistant_injections_dir(assistant, injections_root);
    if (!dir) return std::nullopt;
    std::error_code ec;
    fs::directory_iterator it(*dir, ec), end;
    if (ec) return std::nullopt;
    std::optional<Injection> newest;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        log::debug(kModule, "filtering entry \"{}\"", escape_control(it->path().string()));
        auto found = injection_from_dir_entry(it->path());
        if (!found) continue;
        log::debug(kModule, "sorting injection: {}", found->debug_string());
        if (!newest || found->date >= newest->date) newest = std::move(found);
    }
    return newest;
}

}  // namespace vokra::common::cli
