/*
 * Names injection folders by a time stamp and finds the newest one again from those names. The
 * stamp comes from the modification time of a reference folder of the assistant, or from a time
 * recorded in an extended attribute of the assistant's root. last_injection() goes the other way,
 * parsing the stamp out of each folder name and keeping the latest date, and last_model_of()
 * builds on it to choose a model folder, falling back to the assistant's own. format_date_stamp()
 * and parse_date_stamp() must therefore keep to the same layout.
 */
#include "vokra/common/cli/injections.hpp"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

namespace vokra::common::cli {

namespace fs = std::filesystem;
using namespace std::chrono;
using vokra::common::debug_quoted;
using vokra::common::Error;

namespace {
constexpr std::string_view kInjectionsModule = "vokra_injection_lib::injectable";

// A time taken apart for printing. nanos is what is left below a whole second, 0 to 999999999, as
// hms.seconds() gives whole seconds only.
struct Parts {
    year_month_day ymd;
    hh_mm_ss<nanoseconds> hms;
    std::int64_t nanos;
};

Parts split(UtcTime t) {
    // floor rounds towards the past, so in_day is never negative, even before 1970: one nanosecond
    // before the epoch is 1969-12-31 at 23:59:59 with nanos 999999999. A plain cast would round
    // towards zero and give a negative time of day.
    auto day = floor<days>(t);
    auto in_day = t - day;
    return Parts{year_month_day(day), hh_mm_ss<nanoseconds>(in_day), (in_day % seconds(1)).count()};
}

// Reads 1 to `max` digits at `pos`, as many as there are.
std::optional<std::int64_t> read_digits(std::string_view s, std::size_t& pos, std::size_t max) {
    // pos moves only over digits, so after a failure it still stands at the offending character.
    // Callers ask for 9 digits at most, which keeps v far from overflow.
    std::size_t start = pos;
    std::int64_t v = 0;
    while (pos < s.size() && pos - start < max && s[pos] >= '0' && s[pos] <= '9') v = v * 10 + (s[pos++] - '0');
    if (pos == start) return std::nullopt;
    return v;
}

std::string quoted(const fs::path& p) { return debug_quoted(p.string()); }
}  // namespace

std::string format_date_stamp(UtcTime t) {
    Parts p = split(t);
    // Fixed widths let the fields stand without separators: 2024-03-05 07:08:09 and 42 nanoseconds
    // give 20240305T070809000000042. Without the zero padding, parse_date_stamp() would split the
    // digits in the wrong places.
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

// Reads the layout of format_date_stamp(), with an optional sign before the year. Each field takes
// as many digits as it can up to its width, and the whole text must be used up, so a trailing
// character makes the result empty.
std::optional<UtcTime> parse_date_stamp(std::string_view s) {
    std::size_t pos = 0;
    int sign = 1;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) sign = s[pos++] == '-' ? -1 : 1;
    auto y = read_digits(s, pos, 4);
    if (!y) return std::nullopt;
    auto mo = read_digits(s, pos, 2);
    if (!mo) return std::nullopt;
    auto d = read_digits(s, pos, 2);
    if (!d) return std::nullopt;
    if (pos >= s.size() || s[pos] != 'T') return std::nullopt;
    ++pos;
    auto h = read_digits(s, pos, 2);
    if (!h) return std::nullopt;
    auto mi = read_digits(s, pos, 2);
    if (!mi) return std::nullopt;
    auto sec = read_digits(s, pos, 2);
    if (!sec) return std::nullopt;
    // The last field is a count of nanoseconds, not a decimal fraction: a single "5" here means 5
    // nanoseconds, not half a second.
    auto ns = read_digits(s, pos, 9);
    if (!ns || pos != s.size()) return std::nullopt;
    year_month_day ymd{year(static_cast<int>(sign * *y)), month(static_cast<unsigned>(*mo)),
                       day(static_cast<unsigned>(*d))};
    // ok() refuses dates the calendar lacks, such as 30 February. A second of 60 is refused as
    // well, so leap seconds have no stamp.
    if (!ymd.ok() || *h > 23 || *mi > 59 || *sec > 59) return std::nullopt;
    return UtcTime(sys_days(ymd).time_since_epoch() + hours(*h) + minutes(*mi) + seconds(*sec) + nanoseconds(*ns));
}

std::string Injection::debug_string() const {
    return fmt::format("Injection {{ root_dir: {}, date: {} }}", quoted(root_dir), format_iso8601(date));
}

InjectionContext new_injection_context(Assistant assistant, fs::path user_dir) {
    // Built before user_dir is moved from below. This only composes a path; nothing is created on
    // disk.
    fs::path root = user_dir / "injections";
    return InjectionContext{std::move(assistant), std::move(user_dir), std::move(root)};
}

// Succeeds for a folder that already exists as well as for one it has just made, parents included.
// Each refusal wraps the specific reason in an error that names the folder and the setting to
// change.
Result<void> make_user_dir(const fs::path& user_dir) {
    auto refused = [&](std::string why) {
        return std::unexpected(Error(fmt::format("The user directory {} (setting `user_dir`, option -u) cannot be used",
                                                 quoted(user_dir)),
                                     Error(std::move(why))));
    };
    std::error_code ec;
    // Tested ahead of the creation so that a plain file at this path gets its own clear message.
    if (fs::exists(user_dir, ec) && !fs::is_directory(user_dir, ec)) return refused("it is no directory");
    fs::create_directories(user_dir, ec);
    if (ec) return refused("it cannot be made: " + ec.message());
    // Making entries in a folder takes both write and search permission, hence the two flags. An
    // existing folder passes the creation step whatever its permissions, so this has to be asked
    // separately.
    if (::access(user_dir.c_str(), W_OK | X_OK) != 0)
        return refused("it is not writable: " + std::error_code(errno, std::generic_category()).message());
    return {};
}

// The first path that exists wins, in the order root, asr, nlu_engine. The choice decides whose
// modification time names the injections, so a change of order would change the folder names.
std::optional<fs::path> injections_reference_folder(const Assistant& assistant) {
    auto exists = [](const fs::path& p) {
        if (p.empty()) return false;
        struct stat st {};
        // stat follows symbolic links, so a link whose target is gone counts as missing.
        return ::stat(p.c_str(), &st) == 0;
    };
    if (exists(assistant.root_path)) return assistant.root_path;
    if (assistant.asr && exists(*assistant.asr)) return *assistant.asr;
    if (assistant.nlu_engine && exists(*assistant.nlu_engine)) return *assistant.nlu_engine;
    return std::nullopt;
}

// Asks for the size first, then reads into a buffer of that size. A missing attribute, an empty
// one and a failed read all give an empty string, so callers can't tell them apart.
std::string read_folder_attribute(const fs::path& folder, const char* name) {
    const ssize_t size = ::getxattr(folder.c_str(), name, nullptr, 0);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::getxattr(folder.c_str(), name, text.data(), text.size());
    // The attribute may change between the two calls. If it shrank, the spare bytes are cut off;
    // if it grew, the second call fails and the result is empty.
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

// One line per folder: access and modification seconds and nanoseconds, then the path.
std::vector<FolderTimes> recorded_folder_times(const fs::path& assistant_dir) {
    std::vector<FolderTimes> out;
    const std::string text = read_folder_attribute(assistant_dir, kInjectTimesAttribute);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        FolderTimes t{};
        // A line without four leading numbers is skipped, and the others still count.
        if (!(fields >> t.atime.tv_sec >> t.atime.tv_nsec >> t.mtime.tv_sec >> t.mtime.tv_nsec)) continue;
        std::string path;
        // Takes the rest of the line, so a path may contain spaces: "10 0 20 5 /data/my model"
        // gives a modification time of 20 s and 5 ns for "/data/my model".
        std::getline(fields >> std::ws, path);
        if (path.empty()) continue;
        t.folder = path;
        out.push_back(std::move(t));
    }
    return out;
}

// The name follows the modification time of the reference folder, so when that time changes, later
// calls lead to a different injections folder. A recorded time for the same folder takes
// precedence over the one on disk.
Result<std::string> injections_dirname(const Assistant& assistant) {
    auto folder = injections_reference_folder(assistant);
    if (!folder) return std::unexpected(Error("Can't retrieve any reference folder for injections"));
    log::debug(kInjectionsModule, "computing injections dirname from reference dir {}", quoted(*folder));
    struct stat st {};
    if (::stat(folder->c_str(), &st) != 0)
        return std::unexpected(Error("failed to retrieve last modification of " + quoted(*folder),
                                     Error(std::error_code(errno, std::system_category()).message())));
    timespec when = st.st_mtim;
    if (!assistant.root_path.empty())
        for (const FolderTimes& t : recorded_folder_times(assistant.root_path)) {
            // Device and inode are compared instead of path text, so another spelling or a link to
            // the same folder matches too. The loop runs on after a match: with several matching
            // lines the last one counts.
            struct stat recorded {};
            if (::stat(t.folder.c_str(), &recorded) == 0 && recorded.st_dev == st.st_dev && recorded.st_ino == st.st_ino)
                when = t.mtime;
        }
    // tv_sec is floored and tv_nsec counts forward, also before 1970.
    UtcTime mtime(seconds(when.tv_sec) + nanoseconds(when.tv_nsec));
    return format_date_stamp(mtime);
}

// Gives the path only; whether the folder exists is left to the caller.
Result<fs::path> current_injections_dir(const InjectionContext& context) {
    auto name = injections_dirname(context.assistant);
    if (!name)
        return std::unexpected(
            Error("can't compute injections dirname for assistant " + context.assistant.debug_string(), name.error()));
    return context.injections_root / *name;
}

std::optional<UtcTime> injection_date_of(const fs::path& entry) {
    std::error_code ec;
    if (!fs::is_directory(entry, ec) || ec) return std::nullopt;
    const std::string name = entry.filename().string();
    if (!is_valid_utf8(name)) return std::nullopt;
    // Folders written by earlier tools carry the bare stamp.
    if (auto bare = parse_date_stamp(name)) return bare;
    // Otherwise the first four bytes are taken as a prefix and dropped unchecked, so
    // "abc-20240305T070809000000042" is dated by what follows the '-'. A name in which byte 4
    // falls inside a character is refused.
    if (name.size() < 4 || !is_utf8_boundary(name, 4)) return std::nullopt;
    return parse_date_stamp(std::string_view(name).substr(4));
}

std::optional<Injection> injection_from_entry(const Result<fs::path, std::error_code>& entry) {
    if (!entry) return std::nullopt;
    auto date = injection_date_of(*entry);
    if (!date) return std::nullopt;
    return Injection{*entry, *date};
}

std::optional<Injection> last_injection(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // A folder that can't be opened gives the same empty result as one without injections.
    if (ec) return std::nullopt;
    std::optional<Injection> newest;
    for (; it != end; it.increment(ec)) {
        Result<fs::path, std::error_code> entry =
            ec ? Result<fs::path, std::error_code>(std::unexpected(ec)) : it->path();
        if (entry)
            log::debug(kInjectionsModule, "filtering entry Ok({})", quoted(*entry));
        else
            log::debug(kInjectionsModule, "filtering entry Err({})", ec.message());
        // An error ends the listing, but the newest injection found up to then is still returned.
        if (ec) break;
        auto found = injection_from_entry(entry);
        if (!found) continue;
        log::debug(kInjectionsModule, "sorting injection: {}", found->debug_string());
        // Age is judged by the stamp in the name, not by the folder's own times. With equal
        // stamps, as for a bare and a prefixed name, the one listed later wins, and the listing
        // order is not specified.
        if (!newest || found->date >= newest->date) newest = std::move(found);
    }
    return newest;
}

std::string_view model_component_name(ModelComponent c) { return c == ModelComponent::Asr ? "Asr" : "Nlu"; }

std::string_view model_component_folder(ModelComponent c) {
    return c == ModelComponent::Asr ? "asr" : "nlu_engine";
}

// Looks in the newest injection first, then at the assistant's own model, which may be absent and
// leave the result empty. Only the newest injection is considered: if it lacks the component,
// older ones are not searched.
std::optional<fs::path> last_model_of(ModelComponent component, const fs::path& injections_dir,
                                      const Assistant& assistant) {
    if (auto injection = last_injection(injections_dir)) {
        fs::path dir = component == ModelComponent::Asr ? injection->asr_dir() : injection->nlu_engine_dir();
        struct stat st {};
        if (::stat(dir.c_str(), &st) == 0) return dir;
        // Without its own subfolder, Asr is taken to be the injection folder itself, the older
        // layout the warning describes. For Nlu there is no such reading, so control goes on to
        // the assistant's nlu_engine.
        if (component == ModelComponent::Asr) {
            log::warn(kInjectionsModule,
                      "The latest injection directory ({}) doesn't contain any {} directory, this means this model was "
                      "injected with a prior version of `vokra-injection` (formerly `vokra-asr-injection`). If you "
                      "want to run new injections, it's advised to run `vokra-injection clean --all` before running "
                      "any new injection otherwise you won't benefit of the NLU injection feature that allows you to "
                      "associate new words to slots",
                      escape_control(injection->root_dir.string()), model_component_folder(component));
            return injection->root_dir;
        }
    }
    return component == ModelComponent::Asr ? assistant.asr : assistant.nlu_engine;
}

}  // namespace vokra::common::cli
