#pragma once
// Which speech model directory a handler loads: the newest injection of the
// assistant, else the assistant's asr component (or the model option that
// replaced it).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "vokra/common/cli/assistant.hpp"
#include "vokra/common/error.hpp"

namespace vokra::asr {

// An injections folder that exists but cannot be listed is an error naming
// it and its cause; one that is not there holds no injection.
common::Result<void> check_injections_readable(const std::filesystem::path& dir);

// Nothing when there is no model at all. An injections folder (the root or
// the assistant's) that exists but cannot be read is an error naming it and
// its cause: taking the assistant's own model then would drop the learned
// words in silence.
common::Result<std::optional<std::filesystem::path>> select_model_dir(const vokra::common::cli::Assistant& assistant,
                                                                      const std::filesystem::path& injections_root);

// What tells a model folder from another put in its place under the same
// path (an in-place injection swaps a new folder in): the folder's device,
// inode and change time, links followed. A folder whose files change gets
// another change time too.
struct FolderIdentity {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// Absent when the folder cannot be examined.
std::optional<FolderIdentity> folder_identity(const std::filesystem::path& dir);

// A copy of the assistant whose asr component is the model path; a bare
// record when the assistant could not be loaded.
vokra::common::cli::Assistant with_asr_model(const vokra::common::cli::Assistant& assistant,
                                             const std::filesystem::path& model);

}  // namespace vokra::asr
