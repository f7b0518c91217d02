/*
 * Parses the command line, sets up logging from the parsed options, runs the chosen subcommand and
 * turns its result into the process's exit status.
 */
#include <memory>

#include "vokra/common/cli/assistant.hpp"
#include "vokra/common/cli/logger.hpp"
#include "vokra/common/log.hpp"
#include "vokra/injection/command_line.hpp"
#include "vokra/injection/step.hpp"
#include "vokra/injection_tavrin/service.hpp"
#include "vokra/nlu/kinds.hpp"

int main(int argc, char** argv) {
    CLI::App app(std::string{}, vokra::injection::kProgramName);
    vokra::common::cli::CommandLine cl(app);
    vokra::injection::Subcommands subcommands;
    vokra::injection::declare_options(app, cl, subcommands);
    // Help and version end with status 0, a command line that does not parse with 1.
    if (auto status = vokra::common::cli::parse_or_exit(app, cl, argc, argv)) return *status == 0 ? 0 : 1;
    const vokra::common::cli::Matches matches = cl.matches();
    // Needs the parsed options, and comes before the dispatch so that what the command logs, and
    // the error below, follow them.
    vokra::common::cli::init_logger(matches);
    auto models = std::make_shared<const vokra::injection::SpeechModelAndEngine>();
    // Both slots share one const object, which lives until its last holder lets go.
    auto result = vokra::injection_tavrin::dispatch_command(matches, subcommands, {models, models});
    if (!result) {
        vokra::common::log::error("vokra_injection", "{}", result.error().display_links("\n"));
        // The error itself selects the status, so callers must pass it up intact.
        return vokra::common::cli::exit_status(result.error());
    }
    return 0;
}
