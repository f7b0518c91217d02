#pragma once
// The command line of vokra-audio-server: its own options and the shared
// ones, with the relations the parser checks.

#include <CLI/CLI.hpp>

#include "vokra/common/cli/options.hpp"

namespace vokra::audio_server {

inline constexpr const char* kProgramName = "vokra-audio-server";
inline constexpr const char* kVersion = "1.2.1 (0.63.2)";

// Declares every option on `app` (named kProgramName) through `cl`.
void declare_options(CLI::App& app, vokra::common::cli::CommandLine& cl);

}  // namespace vokra::audio_server
