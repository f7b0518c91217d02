#pragma once
// The two ways the program injects a request into models: the service's
// per-injection step on the copies of a dated injection, and the inject
// command's injection into given model folders. Both inject with
// inject_entity_values.

#include <expected>
#include <filesystem>
#include <optional>

#include "tavrin/messages/injection.hpp"
#include "vokra/common/cli/injections.hpp"
#include "vokra/common/error.hpp"
#include "vokra/asr_injection/resources.hpp"
#include "vokra/injection/inject_command.hpp"

namespace vokra::injection {

// Injection of one request into an assistant's models: for every step of
// the request (vokra::asr_injection::injection_steps), the speech model (when
// resources are given) then the language-understanding engine (when its
// directory is given); then, when the speech model was given, the check that
// the decoding library loads it. The first error ends the request; files
// already rewritten stay. The resources and the engine directory are taken
// over.
common::Result<void> inject_entity_values(std::optional<vokra::asr_injection::AsrInjectionResources> resources,
                                          std::optional<std::filesystem::path> nlu_engine_dir,
                                          const tavrin::InjectionRequestMessage& request);

// The service's per-injection step: injects the request, with the
// grapheme-to-phoneme models, into the copied models of the injection being
// prepared. The real one is SpeechModelAndEngine; tests give fakes.
class RequestStep {
public:
    virtual ~RequestStep() = default;
    virtual common::Result<void> inject_copies(
        const std::filesystem::path& g2p_models_dir, const tavrin::InjectionRequestMessage& request,
        const vokra::common::cli::Injection& injection) const = 0;
};

// The injection into the speech model and the engine, both ways.
class SpeechModelAndEngine final : public RequestStep, public ModelInjector {
public:
    // Loads the injection's copied speech model ("can't load asr injection
    // resources for injection: <Injection {...}>" on failure) and injects the
    // request into it and into the copied engine ("injection failed for
    // injection: <Injection {...}>").
    common::Result<void> inject_copies(const std::filesystem::path& g2p_models_dir,
                                                            const tavrin::InjectionRequestMessage& request,
                                                            const vokra::common::cli::Injection& injection) const override;

    // The inject command's injection: the speech model's resources are loaded
    // when there is one; errors come back unchanged.
    common::Result<void> inject_in_place(const std::optional<std::filesystem::path>& asr_dir,
                                                              const std::optional<std::filesystem::path>& nlu_engine_dir,
                                                              const std::filesystem::path& g2p_models_dir,
                                                              const tavrin::InjectionRequestMessage& request) const override;
};

}  // namespace vokra::injection
