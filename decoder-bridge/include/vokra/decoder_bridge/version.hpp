#pragma once
// The version check of the linked decoding library and the bridge that
// relays the library's own messages into the program's log.

#include <expected>
#include <string_view>

#include "vokra/decoder_bridge/errors.hpp"
#include "vokra_kaldi.h"
#include "vokra/common/error.hpp"

namespace vokra::decoder_bridge {

// The library version this bridge is built for; any version accepted by
// the caret requirement "^0.24.3" will do.
inline constexpr std::string_view kRequiredLibraryVersion = "0.24.3";
// Set (to any UTF-8 value, even empty) to accept a mismatching version with a warning.
inline constexpr const char* kIgnoreVersionCheckVariable = "VOKRA_KALDI_IGNORE_VERSION_CHECK";

BridgeResult<void> check_library_version();

// Installs forward_library_log as the library's log handler, once per process.
void install_log_handler();

// The handler: logs the library's message under "vokra_kaldi::logs" at the
// level of its severity (-3 and -2 error, -1 warn, anything else debug).
extern "C" void forward_library_log(const vokra_kaldi_log_record* record, const char* message);

}  // namespace vokra::decoder_bridge
