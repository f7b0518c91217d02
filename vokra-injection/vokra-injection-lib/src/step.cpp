#include "vokra/injection/step.hpp"

#include "vokra/asr_injection/inject.hpp"
#include "vokra/asr_injection/resources.hpp"

namespace vokra::injection {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
using vokra::common::Error;
using vokra::asr_injection::AsrInjectionResources;
using vokra::asr_injection::inject_entity_values;
using vokra::asr_injection::load_asr_injection_resources;

common::Result<void> SpeechModelAndEngine::inject_copies(const fs::path& g2p_models_dir,
                                                              const tavrin::InjectionRequestMessage& request,
                                                              const cli::Injection& injection) const {
    auto resources = load_asr_injection_resources(injection.asr_dir(), g2p_models_dir);
    if (!resources)
        return std::unexpected(
            Error("can't load asr injection resources for injection: " + injection.debug_string(), resources.error()));
    if (auto injected = inject_entity_values(std::move(*resources), injection.nlu_engine_dir(), request); !injected)
        return std::unexpected(Error("injection failed for injection: " + injection.debug_string(), injected.error()));
    return {};
}

common::Result<void> SpeechModelAndEngine::inject_in_place(const std::optional<fs::path>& asr_dir,
                                                                const std::optional<fs::path>& nlu_engine_dir,
                                                                const fs::path& g2p_models_dir,
                                                                const tavrin::InjectionRequestMessage& request) const {
    std::optional<AsrInjectionResources> resources;
    if (asr_dir) {
        auto loaded = load_asr_injection_resources(*asr_dir, g2p_models_dir);
        if (!loaded) return std::unexpected(loaded.error());
        resources = std::move(*loaded);
    }
    auto injected = inject_entity_values(std::move(resources), nlu_engine_dir, request);
    if (!injected) return std::unexpected(injected.error());
    return {};
}

}  // namespace vokra::injection
