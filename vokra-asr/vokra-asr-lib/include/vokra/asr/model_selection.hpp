#pragma once
// Which speech model directory a handler loads: the newest injection of the
// assistant, else the assistant's asr component (or the model option that
// replaced it).

#include <filesystem>
#include <optional>

#include "vokra/common/cli/assistant.hpp"

namespace vokra::asr {

std::optional<std::filesystem::path> select_model_dir(const vokra::common::cli::Assistant& assistant,
                                                      const std::filesystem::path& injections_root);

// A copy of the assistant whose asr component is the model path; a bare
// record when the assistant could not be loaded.
vokra::common::cli::Assistant with_asr_model(const vokra::common::cli::Assistant& assistant,
                                             const std::filesystem::path& model);

}  // namespace vokra::asr
