#pragma once
// The first start-up steps of vokra-asr, shared by file mode and the
// service: configuration, assistant, model option and decoder overrides.

#include <expected>
#include <functional>
#include <optional>

#include "vokra/asr/overrides.hpp"
#include "vokra/common/cli/assistant.hpp"
#include "vokra/common/cli/config.hpp"
#include "vokra/common/cli/options.hpp"
#include "vokra/common/error.hpp"

namespace vokra::asr {

inline constexpr const char* kSection = "vokra-asr";

struct StartupInputs {
    vokra::common::cli::CliContext context;
    // Its asr component is the model to use when there is no injection.
    vokra::common::cli::Assistant assistant;
    std::optional<DecoderOverrides> overrides;
};

// What a mode checks of its own settings, before any file is looked for.
using SettingsCheck = std::function<common::Result<void>(const vokra::common::cli::CliContext&)>;

// Loads the configuration, runs `check_first`, reads the decoder overrides,
// then the assistant (held when it fails, fatal only without a model
// option) and the model option; fails with "couldn't find any ASR model"
// when no asr component remains.
common::Result<StartupInputs> prepare_startup(const vokra::common::cli::Matches& matches,
                                              const SettingsCheck& check_first = {});

}  // namespace vokra::asr
