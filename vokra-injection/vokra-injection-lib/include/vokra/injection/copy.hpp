#pragma once
// The copy of a model folder into an injection: regular files (content and
// permission bits) and folders, links followed as long as they stay inside
// the copied folder.

#include <expected>
#include <filesystem>

#include "vokra/common/error.hpp"

namespace vokra::injection {

// Copies the content of `source` into `target` (created one level when
// missing, used as it is otherwise). The first failure ends the copy and
// what was copied stays. Fails with "Can't read source directory <path>",
// "Can't create target directory <path>", "File not supported: not a file
// nor a dict" (devices, sockets, pipes, dangling links), "symbolic link
// <path> leads outside the copied folder <path>", "symbolic link loop at
// <path>", "Can't copy <file> to <file>" (a full disk), "Can't read <path>"
// or "Can't set the permissions of <path>", caused by the system's error.
// True when `inner` is `outer` or lies below it, compared by components
// (both given as real paths).
bool lies_within(const std::filesystem::path& inner, const std::filesystem::path& outer);

// Forces a file, or a folder (with everything below it when `below`; links
// are not followed), to the disk. Called on what was written before the
// rename that makes it current, and on the folder holding the renamed entry
// after it (not `below`), so that a power loss never leaves a current name
// on content the disk lacks. Fails with "can't flush <path> to disk" caused
// by the system's error.
common::Result<void> flush_to_disk(const std::filesystem::path& path, bool below = true);

common::Result<void> copy_folder_tree(const std::filesystem::path& source,
                                                           const std::filesystem::path& target);

}  // namespace vokra::injection
