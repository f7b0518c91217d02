#pragma once
// The injections directory of the user directory, shared by the injection
// tool (which writes it) and the recognition service (which picks the newest
// injected model from it):
//   <user dir>/injections/<assistant stamp>/<injection stamp>/{asr,nlu_engine}
// Stamps are UTC date-times written "%Y%m%dT%H%M%S%f" (nanoseconds as nine
// digits), for example 20190312T142355500000000.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "vokra/common/cli/assistant.hpp"
#include "vokra/common/error.hpp"

namespace vokra::common::cli {

using UtcTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

std::string format_stamp(UtcTime t);
// The whole text must be a stamp; nullopt otherwise.
std::optional<UtcTime> parse_stamp(std::string_view text);
// ISO 8601 with nanoseconds and "Z".
std::string format_iso8601(UtcTime t);

struct Injection {
    std::filesystem::path root_dir;
    UtcTime date;
    std::filesystem::path asr_dir() const { return root_dir / "asr"; }
    std::filesystem::path nlu_engine_dir() const { return root_dir / "nlu_engine"; }
    // Injection { root_dir: "<path>", date: <ISO 8601> }
    std::string debug_string() const;
};

// The folder whose modification time stamps the assistant: the assistant
// directory, else its asr component, else its nlu_engine component.
std::optional<std::filesystem::path> injections_reference_folder(const Assistant& assistant);

// The injections root joined with the assistant's stamp.
std::expected<std::filesystem::path, vokra::common::Error> assistant_injections_dir(
    const Assistant& assistant, const std::filesystem::path& injections_root);

// One entry of an assistant's injections folder read as an injection: a
// directory named by a stamp (a name "inj_" + stamp is accepted too).
std::optional<Injection> injection_from_dir_entry(const std::filesystem::path& entry);

// The newest injection of the assistant; a later listed entry wins a tie.
std::optional<Injection> newest_injection(const Assistant& assistant, const std::filesystem::path& injections_root);

}  // namespace vokra::common::cli
