#pragma once
// Removal of injections that are no longer wanted: those of other (earlier)
// assistants, and the current assistant's beyond its newest ones.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "vokra/common/cli/injections.hpp"
#include "vokra/common/error.hpp"

namespace vokra::injection {

using ListingResult = common::Result<std::filesystem::path, std::error_code>;

// Removes every entry of the injections root but the current assistant's
// folder. A link is removed as a link, a folder with its content.
common::Result<void> clean_old_injections_dirs(const vokra::common::cli::InjectionContext& context);

// Keeps the `keep_nfirst` newest injections of the current assistant and
// removes every other entry of its folder (older injections, leftover
// temporary folders, stray files). `also_keep` names an injection that stays
// whatever the count: the one the service has just made.
common::Result<void> clean_current_assistant_injections_dirs(
    const vokra::common::cli::InjectionContext& context, std::uint32_t keep_nfirst,
    const std::optional<std::filesystem::path>& also_keep = std::nullopt);

// Removes each entry in turn; the first failure ends the removal.
common::Result<void> remove_entries(const std::vector<ListingResult>& entries);

}  // namespace vokra::injection
