#pragma once
// The injections directory of the user directory, shared by the injection
// tool (which writes it) and the recognition service (which picks the newest
// injected model from it):
//   <user dir>/injections/<assistant stamp>/inj_<injection stamp>/{asr,nlu_engine}
// Stamps are UTC date-times written "%Y%m%dT%H%M%S%f" (nanoseconds as nine
// digits), for example 20190312T142355500000000. An injection folder is named
// by any four characters and a stamp ("inj_" is what the tool writes) or by a
// bare stamp (folders of earlier tools); names are compared by their dates,
// never as text.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vokra/common/cli/assistant.hpp"
#include "vokra/common/error.hpp"

namespace vokra::common::cli {

using UtcTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

std::string format_date_stamp(UtcTime t);
// The whole text must read with "%Y%m%dT%H%M%S%f": fields of at most 4
// (a signed year), 2, 2, 2, 2 and 2 digits, a "T", then 1 to 9 digits counted
// as nanoseconds, forming a valid date and time; nullopt otherwise.
std::optional<UtcTime> parse_date_stamp(std::string_view text);
// ISO 8601 with nanoseconds and "Z".
std::string format_iso8601(UtcTime t);

// One injection folder, or the injection being prepared.
struct Injection {
    std::filesystem::path root_dir;
    UtcTime date;
    std::filesystem::path asr_dir() const { return root_dir / "asr"; }
    std::filesystem::path nlu_engine_dir() const { return root_dir / "nlu_engine"; }
    // Injection { root_dir: "<path>", date: <ISO 8601> }
    std::string debug_string() const;
};

// Where the assistant and its injections live. Building it touches no file.
struct InjectionContext {
    Assistant assistant;
    std::filesystem::path user_dir;
    std::filesystem::path injections_root;  // user_dir / "injections"
};

InjectionContext new_injection_context(Assistant assistant, std::filesystem::path user_dir);

// The user directory of a program that writes injections, made (with its
// parents) when it is missing, at start: one that cannot be made, or is no
// writable directory, is refused naming the path and the setting.
Result<void> make_user_dir(const std::filesystem::path& user_dir);

// The folder whose modification time stamps the assistant: the first that
// exists of the assistant directory, its asr component, its nlu_engine
// component.
std::optional<std::filesystem::path> injections_reference_folder(const Assistant& assistant);

// An inject command changes the assistant folder, and the folders holding
// its models, while it runs, and restores their times when it ends. Before
// it changes anything it records their times in this extended attribute of
// the assistant folder, and removes the record once they are restored: a
// run killed part way leaves it for the next run to restore them.
inline constexpr const char* kInjectTimesAttribute = "user.vokra.inject-times";

struct FolderTimes {
    std::filesystem::path folder;
    timespec atime{};
    timespec mtime{};
};

// The value of an extended attribute of a folder; empty when it has none.
std::string read_folder_attribute(const std::filesystem::path& folder, const char* name);
// The times recorded on the assistant folder; none without a record.
std::vector<FolderTimes> recorded_folder_times(const std::filesystem::path& assistant_dir);

// The assistant stamp: the reference folder's modification time, or the
// time an inject command recorded for it while it changes it (or was killed
// doing so), so that the stamp never depends on how far that run has come.
// Fails with "Can't retrieve any reference folder for injections" or
// "failed to retrieve last modification of <path>" (caused by the system's
// error).
Result<std::string> injections_dirname(const Assistant& assistant);

// The injections root joined with the assistant stamp; not created. Fails
// with "can't compute injections dirname for assistant <Assistant {...}>".
Result<std::filesystem::path> current_injections_dir(const InjectionContext& context);

// The date an entry of an injections folder carries when it names an
// injection: a directory (links followed) whose UTF-8 name is a stamp or four
// characters and a stamp.
std::optional<UtcTime> injection_date_of(const std::filesystem::path& entry);

// The entry read as an injection; a listing error gives nothing.
std::optional<Injection> injection_from_entry(const Result<std::filesystem::path, std::error_code>& entry);

// The newest injection of a folder, a later listed entry winning a tie;
// nothing when the folder cannot be listed or holds no injection.
std::optional<Injection> last_injection(const std::filesystem::path& folder);

// The two model components of an injection, in copy order.
enum class ModelComponent : std::uint8_t { Asr, Nlu };
std::string_view model_component_name(ModelComponent c);    // "Asr", "Nlu"
std::string_view model_component_folder(ModelComponent c);  // "asr", "nlu_engine"

// The newest folder of one component: its folder in the newest injection of
// `injections_dir`; for Asr, an injection without "asr" (an earlier tool kept
// the model's files directly in it) is the folder itself, with a warning;
// otherwise the assistant's own component, when it has one.
std::optional<std::filesystem::path> last_model_of(ModelComponent component,
                                                   const std::filesystem::path& injections_dir,
                                                   const Assistant& assistant);

}  // namespace vokra::common::cli
