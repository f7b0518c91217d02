#pragma once
// A site handler: the body of one handler thread. It loads its model (again
// on every reload), keeps a decoder ready, and serves the sessions it is
// handed one after the other.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "vokra/asr/runner.hpp"
#include "vokra/asr_tavrin/publication.hpp"
#include "vokra/asr_tavrin/service.hpp"
#include "vokra/audio/source.hpp"

namespace vokra::asr_tavrin {

struct HandlerStartValues {
    std::shared_ptr<tavrin::AsrBackendFacade> asr;
    std::shared_ptr<tavrin::AudioServerFacade> audio_server;
    vokra::common::cli::Assistant assistant;
    std::filesystem::path injections_dir;
    std::optional<vokra::asr::DecoderOverrides> overrides;
    AudioIntakeSettings audio;
    vokra::common::Receiver<AsrEvent> events;
    vokra::common::Receiver<vokra::asr::StopSignal> stop;
    FatalHandler on_fatal;
    // Called each time the handler is about to wait for its next event.
    std::function<void()> ready = [] {};
};

// Runs until the event channel closes ("Handler channel hang up"). The first
// model is the newest injection, or the assistant's own model when that
// injection cannot be loaded; no model at all goes to `on_fatal`. A reload
// whose model cannot be loaded is logged and the current model stays. A
// session's own failure (its source, a bad frame, a publish) ends that
// session only.
vokra::common::Error run_site_handler(HandlerStartValues values);

// One session over `source` (a live source or a replay wrapper): starts it,
// runs the decoding loop with partial results when asked, stops it.
vokra::asr::SessionResult run_listening_session(vokra::kaldi::Decoder decoder, vokra::audio::Source& source,
                                                std::optional<std::int64_t> start_ms, const PartialContext& partial,
                                                bool partial_enabled, std::int64_t partial_period_ms,
                                                vokra::asr::StopReceiver& stop,
                                                std::chrono::milliseconds no_audio_timeout = {});

}  // namespace vokra::asr_tavrin
