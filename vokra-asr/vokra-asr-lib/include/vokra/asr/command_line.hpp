#pragma once
// The command line of vokra-asr: its own options, the shared ones, and the
// subcommand "file" that decodes WAV files.

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "vokra/common/cli/options.hpp"

namespace vokra::asr {

inline constexpr const char* kProgramName = "vokra-asr";
inline constexpr const char* kVersion = "1.2.1 (0.63.2)";

// The arguments of the subcommand "file", read from its part of the command
// line only.
struct FileCommand {
    bool endpointing = false;
    bool realtime = false;
    std::string loops = "1";
    std::vector<std::string> wav;
};

// Declares every option on `app`; returns the "file" subcommand, whose
// arguments land in `file`.
CLI::App* declare_options(CLI::App& app, vokra::common::cli::CommandLine& cl, FileCommand& file);

}  // namespace vokra::asr
