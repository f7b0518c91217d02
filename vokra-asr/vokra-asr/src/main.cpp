/*
 * Parses the command line, sets up logging from it and hands over to run_asr, turning the result
 * into the exit status: 0 on success, otherwise what exit_status gives for the error, once its
 * chain is logged.
 */
#include <iostream>

#include "vokra/asr/command_line.hpp"
#include "vokra/asr_tavrin/startup.hpp"
#include "vokra/common/cli/assistant.hpp"
#include "vokra/common/cli/logger.hpp"
#include "vokra/common/log.hpp"

int main(int argc, char** argv) {
    CLI::App app(vokra::asr::kProgramName);
    app.name(std::string(vokra::asr::kProgramName));  // the usage line names the program
    vokra::common::cli::CommandLine cl(app);
    vokra::asr::FileCommand file;
    CLI::App* file_command = vokra::asr::declare_options(app, cl, file);
    if (auto status = vokra::common::cli::parse_or_exit(app, cl, argc, argv)) return *status;
    const vokra::common::cli::Matches matches = cl.matches();
    vokra::common::cli::init_logger(matches);
    // The file command's settings are passed only if that command was given; otherwise the pointer
    // is null.
    auto result =
        vokra::asr_tavrin::run_asr(matches, file_command->parsed() ? &file : nullptr, std::cout);
    if (!result) {
        vokra::common::log::error("vokra_asr", "{}", result.error().display_links("\n"));
        return vokra::common::cli::exit_status(result.error());
    }
    return 0;
}
