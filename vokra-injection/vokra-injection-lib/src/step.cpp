/*
 * Applies a request's operations to a speech model, an NLU engine or both. The two methods of
 * SpeechModelAndEngine load the speech resources and pass them to inject_entity_values, which runs
 * the steps in order, each on the speech model first and then on the engine. One method works on
 * the copies inside an injection, the other directly on folders given by the caller. The first
 * error stops the run, and nothing here undoes the steps already done.
 */
#include "vokra/injection/step.hpp"

#include "vokra/asr_injection/inject.hpp"
#include "vokra/asr_injection/resources.hpp"
#include "vokra/common/log.hpp"
#include "vokra/nlu/injection.hpp"

namespace vokra::injection {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
using vokra::common::Error;
using vokra::asr_injection::AsrInjectionResources;
using vokra::asr_injection::load_asr_injection_resources;

// A missing resources or nlu_engine_dir means that side is left out of every step; with both
// missing the call succeeds without doing anything.
common::Result<void> inject_entity_values(std::optional<AsrInjectionResources> resources,
                                          std::optional<fs::path> nlu_engine_dir,
                                          const tavrin::InjectionRequestMessage& request) {
    for (const tavrin::InjectionOperation& step : vokra::asr_injection::injection_steps(request)) {
        if (resources) {
            if (auto done = vokra::asr_injection::inject_speech_step(*resources, step, request); !done) return done;
        }
        if (nlu_engine_dir) {
            // Made afresh for each step, so values of an earlier step aren't sent to the engine
            // again.
            vokra::nlu::NluInjectionRequest nlu;
            for (const auto& [entity, values] : step.values) {
                // The entry is created before the values are read, so an entity with an empty list
                // is still passed on.
                auto& texts = nlu.entity_values[entity];
                for (const tavrin::EntityValue& v : values) texts.push_back(v.value);
            }
            nlu.nlu_engine_dir = *nlu_engine_dir;
            // Only AddFromVanilla sets this; any other kind leaves it false.
            nlu.from_vanilla = step.kind == tavrin::InjectionKind::AddFromVanilla;
            // Logged with the speech model's steps, as one injection.
            auto done = common::log::timed("vokra_asr_injection", "NLU injection",
                                           [&] { return vokra::nlu::inject_nlu_engine(std::move(nlu)); });
            if (!done) return std::unexpected(std::move(done.error()));
        }
    }
    // Runs once, after the last step, so the speech model is checked with all its changes in. It
    // also runs when the request gave no steps.
    if (resources) return vokra::asr_injection::check_injected_model(*resources);
    return {};
}

// The speech resources are required here: if they can't be loaded the call fails before the engine
// is touched. Errors are wrapped with the injection's description, which inject_in_place doesn't
// do.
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
    // Without a speech folder, resources stays empty and only the engine is injected. A folder
    // that is given but can't be loaded is an error, not a reason to skip it.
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
