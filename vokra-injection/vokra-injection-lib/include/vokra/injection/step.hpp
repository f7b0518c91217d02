#pragma once
// The two ways the program injects a request into models: the service's
// per-injection step on the copies of a dated injection, and the inject
// command's injection into given model folders.

#include <expected>
#include <filesystem>
#include <optional>

#include "tavrin/messages/injection.hpp"
#include "vokra/common/cli/injections.hpp"
#include "vokra/common/error.hpp"

namespace vokra::injection {

// Loads the injection's copied speech model ("can't load asr injection
// resources for injection: <Injection {...}>" on failure) and injects the
// request into it and into the copied engine ("injection failed for
// injection: <Injection {...}>").
std::expected<void, vokra::common::Error> asr_injection_step(const std::filesystem::path& g2p_models_dir,
                                                             const tavrin::InjectionRequestMessage& request,
                                                             const vokra::common::cli::Injection& injection);

// The inject command's injection: the speech model's resources are loaded
// when there is one; errors come back unchanged.
std::expected<void, vokra::common::Error> inject_models(const std::optional<std::filesystem::path>& asr_dir,
                                                        const std::optional<std::filesystem::path>& nlu_engine_dir,
                                                        const std::filesystem::path& g2p_models_dir,
                                                        const tavrin::InjectionRequestMessage& request);

}  // namespace vokra::injection
