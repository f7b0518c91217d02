#pragma once
// The run sequence of vokra-asr: file mode when the command line names
// "file", otherwise the service on the bus (which does not return).

#include <expected>
#include <ostream>

#include "vokra/asr/command_line.hpp"
#include "vokra/asr_tavrin/service.hpp"
#include "vokra/common/cli/config.hpp"
#include "vokra/common/cli/options.hpp"
#include "vokra/common/error.hpp"

namespace vokra::asr_tavrin {

// The audio intake settings (partial, partial period, replay, audio sites).
common::Result<AudioIntakeSettings> resolve_audio_intake(
    const vokra::common::cli::CliContext& ctx);

// The number of handler threads asked for (`thread_number`), if any: at
// least one.
common::Result<std::optional<std::uint32_t>> resolve_thread_count(
    const vokra::common::cli::CliContext& ctx);

// `file` is the subcommand's arguments when it was given.
common::Result<void> run_asr(const vokra::common::cli::Matches& matches,
                                                  const vokra::asr::FileCommand* file, std::ostream& out);

}  // namespace vokra::asr_tavrin
