#include "vokra/asr_tavrin/handler.hpp"

#include "vokra/asr/model_selection.hpp"
#include "vokra/audio/client/replay.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/decoder_bridge/model.hpp"
#include "vokra/decoder_bridge/version.hpp"

namespace vokra::asr_tavrin {

namespace vlog = vokra::common::log;
namespace client = vokra::audio::client;
using vokra::asr::SessionResult;
using vokra::asr::StopReceiver;
using vokra::common::Error;

namespace {

constexpr const char* kHandlerModule = "vokra_asr_tavrin::handler";

void run_session(HandlerStartValues& v, vokra::decoder_bridge::Decoder decoder, const StartListening& start) {
    // Signals left for earlier sessions are dropped; one for this session
    // that came before it began ends it at once.
    bool stopped = false;
    std::optional<std::string> stop_error;
    while (auto signal = v.stop.try_recv()) {
        if (signal->session != start.number) continue;
        stopped = true;
        if (signal->error) stop_error = std::move(signal->error);
    }
    if (v.stopping->load()) {
        tell_requester(*v.asr, start, kServiceStopping);
        return;
    }
    if (stop_error) {
        vlog::error(kHandlerModule, "The session of site {} failed: {}", vokra::common::escape_control(start.site_id),
                    *stop_error);
        tell_requester(*v.asr, start, *stop_error);
        return;
    }
    if (stopped) {
        vlog::info(kHandlerModule, "Could not recognize anything.");
        return;
    }
    if (!start.source) {
        tell_requester(*v.asr, start, "the session has no audio source");
        return;
    }
    vlog::info(kHandlerModule, "Decoding the audio of site {}", vokra::common::escape_control(start.site_id));
    PartialContext partial{v.asr, std::chrono::steady_clock::now(), start.site_id, start.session_id};
    SessionResult result = run_listening_session(std::move(decoder), *start.source, partial, v.audio.partial,
                                                 v.audio.partial_period_ms, v.stop, v.audio.no_audio_timeout);
    // The audio the source ended on tells more than that it ended.
    if (const auto* replay = dynamic_cast<const client::RemoteReplaySource*>(start.source.get());
        replay && replay->lost_start()) {
        vlog::error(kHandlerModule, "The session of site {} failed: {}", vokra::common::escape_control(start.site_id),
                    *replay->lost_start());
        tell_requester(*v.asr, start, *replay->lost_start());
        return;
    }
    if (!result) {
        vlog::error(kHandlerModule, "The session of site {} failed: {}", vokra::common::escape_control(start.site_id),
                    result.error().display());
        tell_requester(*v.asr, start, result.error().display());
        return;
    }
    if (!*result) {
        vlog::info(kHandlerModule, "Could not recognize anything.");
        if (v.stopping->load()) tell_requester(*v.asr, start, kServiceStopping);
        return;
    }
    // The session reached its endpoint: it is answered with what it heard,
    // an empty text when that was no speech (a silent microphone, a tone,
    // noise), so that its requester does not wait for ever.
    vokra::decoder_bridge::Recognition heard;
    if (!(*result)->empty()) heard = std::move((*result)->front());
    if (heard.decoded_string.empty()) vlog::info(kHandlerModule, "Could not recognize anything.");
    vlog::info(kHandlerModule, "Publishing the recognition");
    auto published = v.asr->publish_text_captured(
        text_captured(std::move(heard), partial.listening_since, start.site_id, start.session_id));
    if (!published)
        vlog::error(kHandlerModule, "The text captured at site {} could not be published: {}",
                    vokra::common::escape_control(start.site_id), published.error().display());
}

}  // namespace

void tell_requester(tavrin::AsrBackendFacade& asr, const StartListening& start, const std::string& reason) {
    auto published = asr.publish_error(tavrin::ErrorMessage{start.session_id, reason, start.site_id});
    if (!published)
        vlog::error(kHandlerModule, "The failure of the session at site {} could not be published: {}",
                    vokra::common::escape_control(start.site_id), published.error().display());
}

common::Result<std::shared_ptr<const vokra::decoder_bridge::AsrModel>> SharedModel::load(
    const std::filesystem::path& dir) const {
    vlog::info(kHandlerModule, "Using model from {}", vokra::common::escape_control(dir.string()));
    if (auto version = vokra::decoder_bridge::check_library_version(); !version)
        return std::unexpected(Error(vokra::decoder_bridge::BridgeError::linked_library(version.error())));
    vokra::decoder_bridge::install_log_handler();
    auto model = vokra::decoder_bridge::AsrModel::load(dir);
    if (!model) return std::unexpected(Error(model.error()));
    if (overrides_) vokra::asr::apply_decoder_overrides(model->config(), *overrides_);
    return std::make_shared<const vokra::decoder_bridge::AsrModel>(std::move(*model));
}

common::Result<std::shared_ptr<const vokra::decoder_bridge::AsrModel>> SharedModel::current() {
    {
        std::lock_guard lock(mutex_);
        if (current_) return *current_;
    }
    std::lock_guard loading(loading_);
    {
        std::lock_guard lock(mutex_);
        if (current_) return *current_;  // loaded while this call waited
    }
    vlog::info(kHandlerModule, "Loading model");
    std::optional<vokra::asr::FolderIdentity> tried;
    auto loaded = [&]() -> common::Result<std::shared_ptr<const vokra::decoder_bridge::AsrModel>> {
        auto selected = vokra::asr::select_model_dir(assistant_, injections_dir_);
        // Learned words that cannot be read are never dropped in silence:
        // the recogniser starts with the assistant's own model, and says so.
        if (!selected && assistant_.asr) {
            const Error failure("the injections cannot be read, the assistant's own model is used instead",
                                selected.error());
            vlog::error(kHandlerModule, "{}", failure.display());
            report_(failure);
            selected = assistant_.asr;
        }
        if (!selected) return std::unexpected(selected.error());
        const auto& dir = *selected;
        if (!dir) return std::unexpected(Error("couldn't find any ASR model"));
        tried = vokra::asr::folder_identity(*dir);
        auto model = load(*dir);
        // One broken injection does not keep the recogniser from starting.
        if (model || !assistant_.asr || *dir == *assistant_.asr) return model;
        vlog::error(kHandlerModule, "The model from {} cannot be loaded, the assistant's own model is used instead: {}",
                    vokra::common::escape_control(dir->string()), model.error().display());
        return load(*assistant_.asr);
    }();
    std::lock_guard lock(mutex_);
    current_ = loaded;
    current_folder_ = tried;
    return loaded;
}

void SharedModel::reload() {
    std::lock_guard loading(loading_);
    vlog::info(kHandlerModule, "Reloading model");
    auto selected = vokra::asr::select_model_dir(assistant_, injections_dir_);
    if (!selected) {
        const Error failure("the injections cannot be read, the current model stays in use", selected.error());
        vlog::error(kHandlerModule, "{}", failure.display());
        report_(failure);
        return;
    }
    const auto& dir = *selected;
    if (!dir) {
        vlog::error(kHandlerModule, "No model to reload, the current model stays in use");
        return;
    }
    // Injections are written aside and renamed into place whole, so a
    // folder tried once (loaded or refused) does not change afterwards; one
    // swapped in under the same path (an in-place injection) is another
    // folder. The identity is taken before the load: a swap during the load
    // is seen by the next reload.
    const auto identity = vokra::asr::folder_identity(*dir);
    if (identity && identity == current_folder_) {
        vlog::info(kHandlerModule, "The model from {} is the newest and was loaded already",
                   vokra::common::escape_control(dir->string()));
        return;
    }
    auto model = load(*dir);
    std::lock_guard lock(mutex_);
    current_folder_ = identity;
    if (!model) {
        vlog::error(kHandlerModule, "The model from {} cannot be loaded, the current model stays in use: {}",
                    vokra::common::escape_control(dir->string()), model.error().display());
        return;
    }
    current_ = std::move(model);
    vlog::info(kHandlerModule, "Every handler now decodes with the model from {}", vokra::common::escape_control(dir->string()));
}

SessionResult run_listening_session(vokra::decoder_bridge::Decoder decoder, vokra::audio::Source& source,
                                    const PartialContext& partial, bool partial_enabled, std::int64_t partial_period_ms,
                                    StopReceiver& stop, std::chrono::milliseconds no_audio_timeout) {
    vlog::info(kHandlerModule, "Listening");
    SessionResult result = [&] {
        vokra::asr::PartialCallback callback;
        if (partial_enabled)
            callback = [&partial](std::vector<vokra::decoder_bridge::Recognition> r) {
                publish_partial_recognition(partial, std::move(r));
            };
        // Live audio is taken as fast as the decoder can: pacing it would
        // leave the replayed backlog behind for the whole session.
        vokra::asr::AsrRunner runner{std::move(decoder), source, std::move(callback),
                                     static_cast<std::uint32_t>(partial_period_ms), vokra::asr::Pacing::AsRead,
                                     vokra::asr::Endpoints::Detect, no_audio_timeout};
        runner.live_source = true;
        return runner.run(&stop);
    }();
    if (!result) return result;
    if (auto stopped = source.stop(); !stopped) return std::unexpected(stopped.error());
    return result;
}

Error run_site_handler(HandlerStartValues v) {
    // Declared first: a decoder must go before the model it was made from.
    std::shared_ptr<const vokra::decoder_bridge::AsrModel> in_use;
    std::optional<vokra::decoder_bridge::Decoder> decoder;
    // A ready decoder of the shared model, made again when the model changed.
    auto prepare = [&]() -> std::optional<Error> {
        auto model = v.model->current();
        if (!model) return model.error();
        if (decoder && *model == in_use) return std::nullopt;
        decoder.reset();
        in_use = std::move(*model);
        vlog::info(kHandlerModule, "Preparing decoder");
        auto created = vokra::decoder_bridge::Decoder::create(*in_use);
        if (!created) return Error(created.error());
        if (auto started = created->start_decoding(); !started) return Error(started.error());
        decoder = std::move(*created);
        vlog::debug(kHandlerModule, "Decoder ready");
        return std::nullopt;
    };
    for (;;) {
        if (auto failed = prepare()) {
            v.on_fatal(*failed);
            return *failed;
        }
        v.ready();
        auto event = v.events.recv();
        if (!event) return Error("Handler channel hang up");
        if (std::holds_alternative<Reload>(*event)) {
            v.model->reload();
        } else if (const auto* start = std::get_if<StartListening>(&*event)) {
            // Another handler may have loaded a newer model meanwhile.
            if (auto failed = prepare()) {
                v.on_fatal(*failed);
                return *failed;
            }
            run_session(v, std::move(*decoder), *start);
            decoder.reset();
        }
    }
}

}  // namespace vokra::asr_tavrin
