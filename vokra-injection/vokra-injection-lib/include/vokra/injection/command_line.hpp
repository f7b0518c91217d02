#pragma once
// The command line of vokra-injection (its own options, the subcommands
// "inject" and "clean", the shared options), the settings every mode
// resolves, and the clean command.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>

#include <CLI/CLI.hpp>

#include "vokra/common/cli/assistant.hpp"
#include "vokra/common/cli/config.hpp"
#include "vokra/common/cli/options.hpp"
#include "vokra/common/error.hpp"
#include "vokra/injection/inject_command.hpp"

namespace vokra::injection {

inline constexpr const char* kProgramName = "vokra-injection";
inline constexpr const char* kVersion = "1.2.1 (0.63.2)";

// The subcommands and their arguments, read from their part of the command
// line only.
struct Subcommands {
    CLI::App* inject = nullptr;
    CLI::App* clean = nullptr;
    InjectOptions inject_options;
    bool delete_all = false;
};

void declare_options(CLI::App& app, vokra::common::cli::CommandLine& cl, Subcommands& sub);

// What every mode needs, resolved from the command line, the sections
// "vokra-injection" and "vokra-common" of the configuration, and the
// defaults. An assistant that cannot be read is the empty one; the
// configuration's asr_model and nlu_engine replace its components, and the
// model option given on the command line replaces the speech model.
struct Settings {
    vokra::common::cli::CliContext context;
    vokra::common::cli::Assistant assistant;
    std::filesystem::path g2p_models;
    std::uint32_t keep_nfirst = 3;
    std::optional<vokra::common::Error> assistant_error;  // why the assistant could not be read
};

common::Result<Settings> resolve_settings(const vokra::common::cli::Matches& matches);

common::Result<void> run_clean_command(const vokra::common::cli::CliContext& context,
                                                            const vokra::common::cli::Assistant& assistant,
                                                            std::uint32_t keep_nfirst, bool delete_all);

}  // namespace vokra::injection
