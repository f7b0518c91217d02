#pragma once
// The life of the audio server after its command line is parsed: settings,
// broker, player, capture source, hijack input, bus callbacks, then the MQTT
// broadcast loop, the TCP server, or an idle wait when capture is disabled.

#include "vokra/common/cli/options.hpp"
#include "vokra/common/error.hpp"

namespace vokra::audio_server {

// Returns only when the MQTT broadcast loop sees its source close, or with
// the error that stopped the start-up or the loop.
common::Result<void> run_audio_server(const common::cli::Matches& matches);

// The main function's whole work: parses argv, installs the logger, runs the
// server and logs its error under "vokra_audio_server". Returns the status.
int audio_server_main(int argc, const char* const* argv);

}  // namespace vokra::audio_server
