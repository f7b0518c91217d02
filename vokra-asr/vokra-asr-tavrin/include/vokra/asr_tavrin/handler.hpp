#pragma once
// A site handler: the body of one handler thread. The handlers share one
// loaded model; each keeps a decoder of it ready and serves the sessions it
// is handed one after the other.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "vokra/asr/model_selection.hpp"
#include "vokra/asr/runner.hpp"
#include "vokra/asr_tavrin/publication.hpp"
#include "vokra/asr_tavrin/service.hpp"
#include "vokra/audio/source.hpp"
#include "vokra/common/error.hpp"

namespace vokra::asr_tavrin {

// The model every handler decodes with. It is loaded once per change and
// shared: a model of many injected values takes long to load and much
// memory, and the library lets several decoders use one model at once.
class SharedModel {
public:
    // `report` is told what a user must hear of besides the log (learned
    // words that cannot be read).
    SharedModel(vokra::common::cli::Assistant assistant, std::filesystem::path injections_dir,
                std::optional<vokra::asr::DecoderOverrides> overrides,
                std::function<void(const vokra::common::Error&)> report = [](const vokra::common::Error&) {})
        : assistant_(std::move(assistant)), injections_dir_(std::move(injections_dir)),
          overrides_(std::move(overrides)), report_(std::move(report)) {}

    // The model in use. The first call loads the newest injection, or the
    // assistant's own model when that injection (or the injections folder)
    // cannot be read or loaded; calls made
    // meanwhile wait for that load and share its model or its failure.
    common::Result<std::shared_ptr<const vokra::decoder_bridge::AsrModel>> current();
    // Loads the newest model unless it is the one in use. A model that
    // cannot be loaded is logged and the current one stays; so does an
    // injections folder that cannot be read, also reported.
    void reload();

private:
    common::Result<std::shared_ptr<const vokra::decoder_bridge::AsrModel>> load(
        const std::filesystem::path& dir) const;

    const vokra::common::cli::Assistant assistant_;
    const std::filesystem::path injections_dir_;
    const std::optional<vokra::asr::DecoderOverrides> overrides_;
    const std::function<void(const vokra::common::Error&)> report_;
    std::mutex loading_;  // one load at a time; taken before `mutex_`
    mutable std::mutex mutex_;
    std::optional<common::Result<std::shared_ptr<const vokra::decoder_bridge::AsrModel>>> current_;
    // The folder the current model was tried from, as it was then.
    std::optional<vokra::asr::FolderIdentity> current_folder_;
};

struct HandlerStartValues {
    std::shared_ptr<tavrin::AsrBackendFacade> asr;
    std::shared_ptr<SharedModel> model;
    AudioIntakeSettings audio;
    vokra::common::Receiver<AsrEvent> events;
    vokra::common::Receiver<vokra::asr::StopSignal> stop;
    FatalHandler on_fatal;
    // Called each time the handler is about to wait for its next event.
    std::function<void()> ready = [] {};
    // Set when the service stops: sessions still open are answered.
    std::shared_ptr<const std::atomic<bool>> stopping = std::make_shared<const std::atomic<bool>>(false);
};

// Runs until the event channel closes ("Handler channel hang up"). No model
// at all goes to `on_fatal`. A reload event makes this handler load the
// newest model for every handler; the others take it up before their next
// session. Each start it is sent brings its source, started already. A
// session's own failure (its source, a bad frame, a publish) ends that
// session only, and the requester is told on the error topic whenever the
// session ends without text but was not stopped. A session that reaches its
// endpoint publishes its text, empty when it heard no speech: only a stop
// leaves a start unanswered.
vokra::common::Error run_site_handler(HandlerStartValues values);

// One session over `source` (a live source or a replay wrapper, started
// already): runs the decoding loop with partial results when asked, stops
// the source. A source that ends before the endpoint ends the session with
// an error.
vokra::asr::SessionResult run_listening_session(vokra::decoder_bridge::Decoder decoder, vokra::audio::Source& source,
                                                const PartialContext& partial, bool partial_enabled,
                                                std::int64_t partial_period_ms, vokra::asr::StopReceiver& stop,
                                                std::chrono::milliseconds no_audio_timeout = {});

// A session that cannot give text (its source, no audio, its audio cut or
// already gone) is answered on the error topic, so that the requester does
// not wait for text that will not come.
void tell_requester(tavrin::AsrBackendFacade& asr, const StartListening& start, const std::string& reason);

}  // namespace vokra::asr_tavrin
