#pragma once
// The start-up of vokra-injection: the settings every mode resolves, then
// the inject command, the clean command, or the injection service on the
// bus, which runs until the program is asked to end.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>

#include "vokra/common/cli/assistant.hpp"
#include "vokra/common/cli/config.hpp"
#include "vokra/common/cli/options.hpp"
#include "vokra/common/error.hpp"
#include "vokra/injection/command_line.hpp"
#include "vokra/injection/inject_command.hpp"
#include "vokra/injection/step.hpp"
#include "vokra/injection_tavrin/worker.hpp"

namespace vokra::injection_tavrin {

// How the models are injected: in place by the inject command, in the
// copies of a dated injection by the service.
struct Injectors {
    std::shared_ptr<const vokra::injection::ModelInjector> in_place;
    std::shared_ptr<const vokra::injection::RequestStep> step;
};

// Connects to the broker, subscribes the three requests and starts the
// worker thread "injection.main"; returns when SIGTERM or SIGINT asks it to
// end (the request under way finished, the injections waiting refused on the
// error topic, the bus connection flushed), else with an error: when it
// cannot start, or with "fail wait end pipeline" when the worker has ended.
common::Result<void> start_injection_service(const vokra::common::cli::CliContext& context,
                                             const vokra::common::cli::Assistant& assistant,
                                             const std::filesystem::path& g2p_models_dir, std::uint32_t keep_nfirst,
                                             std::shared_ptr<const vokra::injection::RequestStep> step);

// Resolves the settings and runs the mode the command line names.
common::Result<void> dispatch_command(const vokra::common::cli::Matches& matches,
                                                           const vokra::injection::Subcommands& subcommands,
                                                           const Injectors& injectors);

}  // namespace vokra::injection_tavrin
