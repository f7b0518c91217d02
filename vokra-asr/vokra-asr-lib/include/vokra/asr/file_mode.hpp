#pragma once
// Decoding WAV files from the command line: one session per file and loop,
// one result line per session on `out`.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "vokra/asr/command_line.hpp"
#include "vokra/asr/overrides.hpp"
#include "vokra/asr/runner.hpp"
#include "vokra/common/error.hpp"

namespace vokra::asr {

// Frames cut from a file.
inline constexpr std::size_t kFileFrameSize = 512;

common::Result<void> run_file_mode(const std::filesystem::path& model_dir,
                                                        const std::optional<DecoderOverrides>& overrides,
                                                        const FileCommand& command, std::ostream& out);

// "Ok([Recognition { .. }])" or "Err(..)".
std::string session_result_debug(const SessionResult& result);

}  // namespace vokra::asr
