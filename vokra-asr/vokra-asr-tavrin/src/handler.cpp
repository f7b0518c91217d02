#include "vokra/asr_tavrin/handler.hpp"

#include "vokra/asr/model_selection.hpp"
#include "vokra/audio/client/mqtt_source.hpp"
#include "vokra/audio/client/replay.hpp"
#include "vokra/audio/client/tcp_source.hpp"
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

constexpr const char* kModule = "vokra_asr_tavrin::handler";

struct Intake {
    client::AudioFrameSubscriptions frames;
    client::ReplaySubscriptions replays;
};

// The session's source, wrapped for replay when replay is on.
common::Result<std::unique_ptr<vokra::audio::Source>> session_source(const HandlerStartValues& v, Intake& intake,
                                                                           const std::string& site) {
    std::unique_ptr<vokra::audio::Source> live;
    auto address = v.audio.sites.find(site);
    if (address != v.audio.sites.end() && std::holds_alternative<client::SocketAddress>(address->second)) {
        auto tcp = client::TcpSource::create(std::get<client::SocketAddress>(address->second));
        if (!tcp) return std::unexpected(tcp.error());
        live = std::make_unique<client::TcpSource>(std::move(*tcp));
    } else {
        auto mqtt = client::MqttSource::create(intake.frames, site);
        if (!mqtt) return std::unexpected(mqtt.error());
        live = std::make_unique<client::MqttSource>(std::move(*mqtt));
    }
    vlog::info(kModule, "Listening at site id {}", vokra::common::escape_control(site));
    if (!v.audio.replay) return live;
    auto pending = intake.replays.pending_for(site);
    if (!pending) return std::unexpected(pending.error());
    return std::make_unique<client::RemoteReplaySource>(
        std::move(live), client::RemoteReplayProvider(site, v.audio_server, std::move(*pending)));
}

// A session that fails (its source, no audio, its audio already gone) is
// reported on the error topic too, so that the requester does not wait for
// text that will not come.
void tell_requester(const HandlerStartValues& v, const StartListening& start, const std::string& reason) {
    auto published = v.asr->publish_error(tavrin::ErrorMessage{start.session_id, reason, start.site_id});
    if (!published)
        vlog::error(kModule, "The failure of the session at site {} could not be published: {}",
                    vokra::common::escape_control(start.site_id), published.error().display());
}

void run_session(HandlerStartValues& v, Intake& intake, vokra::decoder_bridge::Decoder decoder, const StartListening& start) {
    // Signals left for earlier sessions are dropped; one for this session
    // that came before it began ends it at once.
    bool stopped = false;
    while (auto signal = v.stop.try_recv()) stopped = stopped || signal->session == start.number;
    if (stopped) {
        vlog::info(kModule, "Could not recognize anything.");
        return;
    }
    auto source = session_source(v, intake, start.site_id);
    if (!source) {
        vlog::error(kModule, "The session of site {} could not start: {}", vokra::common::escape_control(start.site_id),
                    source.error().display());
        tell_requester(v, start, "the session could not start: " + source.error().display());
        return;
    }
    PartialContext partial{v.asr, std::chrono::steady_clock::now(), start.site_id, start.session_id};
    SessionResult result = run_listening_session(std::move(decoder), **source, start.start_signal_ms, partial,
                                                 v.audio.partial, v.audio.partial_period_ms, v.stop,
                                                 v.audio.no_audio_timeout);
    if (!result) {
        vlog::error(kModule, "The session of site {} failed: {}", vokra::common::escape_control(start.site_id),
                    result.error().display());
        tell_requester(v, start, result.error().display());
        return;
    }
    if (const auto* replay = dynamic_cast<const client::RemoteReplaySource*>(source->get());
        replay && replay->lost_start()) {
        vlog::error(kModule, "The session of site {} failed: {}", vokra::common::escape_control(start.site_id),
                    *replay->lost_start());
        tell_requester(v, start, *replay->lost_start());
        return;
    }
    if (!*result) {
        vlog::info(kModule, "Could not recognize anything.");
        return;
    }
    if ((*result)->empty()) return;
    // An empty text is no command: nobody is to act on it.
    if ((*result)->front().decoded_string.empty()) {
        vlog::info(kModule, "Could not recognize anything.");
        return;
    }
    vlog::info(kModule, "Publishing the recognition");
    auto published = v.asr->publish_text_captured(
        text_captured(std::move((*result)->front()), partial.session_start, start.site_id, start.session_id));
    if (!published)
        vlog::error(kModule, "The text captured at site {} could not be published: {}",
                    vokra::common::escape_control(start.site_id), published.error().display());
}

}  // namespace

common::Result<std::shared_ptr<const vokra::decoder_bridge::AsrModel>> SharedModel::load(
    const std::filesystem::path& dir) const {
    vlog::info(kModule, "Using model from {}", vokra::common::escape_control(dir.string()));
    if (auto version = vokra::decoder_bridge::check_library_version(); !version)
        return std::unexpected(Error(vokra::decoder_bridge::UnrecoverableError::linked_library(version.error())));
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
    vlog::info(kModule, "Loading model");
    std::optional<vokra::asr::FolderIdentity> tried;
    auto loaded = [&]() -> common::Result<std::shared_ptr<const vokra::decoder_bridge::AsrModel>> {
        auto dir = vokra::asr::select_model_dir(assistant_, injections_dir_);
        if (!dir) return std::unexpected(Error("couldn't find any ASR model"));
        tried = vokra::asr::folder_identity(*dir);
        auto model = load(*dir);
        // One broken injection does not keep the recogniser from starting.
        if (model || !assistant_.asr || *dir == *assistant_.asr) return model;
        vlog::error(kModule, "The model from {} cannot be loaded, the assistant's own model is used instead: {}",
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
    vlog::info(kModule, "Reloading model");
    auto dir = vokra::asr::select_model_dir(assistant_, injections_dir_);
    if (!dir) {
        vlog::error(kModule, "No model to reload, the current model stays in use");
        return;
    }
    // Injections are written aside and renamed into place whole, so a
    // folder tried once (loaded or refused) does not change afterwards; one
    // swapped in under the same path (an in-place injection) is another
    // folder. The identity is taken before the load: a swap during the load
    // is seen by the next reload.
    const auto identity = vokra::asr::folder_identity(*dir);
    if (identity && identity == current_folder_) {
        vlog::info(kModule, "The model from {} is the newest and was loaded already",
                   vokra::common::escape_control(dir->string()));
        return;
    }
    auto model = load(*dir);
    std::lock_guard lock(mutex_);
    current_folder_ = identity;
    if (!model) {
        vlog::error(kModule, "The model from {} cannot be loaded, the current model stays in use: {}",
                    vokra::common::escape_control(dir->string()), model.error().display());
        return;
    }
    current_ = std::move(model);
    vlog::info(kModule, "Every handler now decodes with the model from {}", vokra::common::escape_control(dir->string()));
}

SessionResult run_listening_session(vokra::decoder_bridge::Decoder decoder, vokra::audio::Source& source,
                                    std::optional<std::int64_t> start_ms, const PartialContext& partial,
                                    bool partial_enabled, std::int64_t partial_period_ms, StopReceiver& stop,
                                    std::chrono::milliseconds no_audio_timeout) {
    vlog::info(kModule, "Listening");
    auto* wrapper = dynamic_cast<client::RemoteReplaySource*>(&source);
    if (auto started = wrapper ? wrapper->start_at(start_ms) : source.start(); !started)
        return std::unexpected(started.error());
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
        return runner.run(&stop);
    }();
    if (!result) return result;
    if (auto stopped = source.stop(); !stopped) return std::unexpected(stopped.error());
    return result;
}

Error run_site_handler(HandlerStartValues v) {
    Intake intake{client::AudioFrameSubscriptions(v.audio_server), client::ReplaySubscriptions(v.audio_server)};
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
        vlog::info(kModule, "Preparing decoder");
        auto created = vokra::decoder_bridge::Decoder::create(*in_use);
        if (!created) return Error(created.error());
        created->start_decoding();
        decoder = std::move(*created);
        vlog::debug(kModule, "Decoder ready");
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
            run_session(v, intake, std::move(*decoder), *start);
            decoder.reset();
        }
    }
}

}  // namespace vokra::asr_tavrin
