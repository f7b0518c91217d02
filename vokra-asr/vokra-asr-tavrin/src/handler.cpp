#include "vokra/asr_tavrin/handler.hpp"

#include "vokra/asr/model_selection.hpp"
#include "vokra/audio/client/mqtt_source.hpp"
#include "vokra/audio/client/replay.hpp"
#include "vokra/audio/client/tcp_source.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/kaldi/model.hpp"
#include "vokra/kaldi/version.hpp"

namespace vokra::asr_tavrin {

namespace vlog = vokra::common::log;
namespace client = vokra::audio::client;
using vokra::asr::SessionResult;
using vokra::asr::StopReceiver;
using vokra::common::Error;

namespace {

constexpr const char* kModule = "vokra_asr_tavrin::handler";

std::expected<vokra::kaldi::AsrModel, Error> load_model_from(const std::filesystem::path& dir,
                                                             const HandlerStartValues& v) {
    vlog::info(kModule, "Using model from {}", vokra::common::escape_control(dir.string()));
    if (auto version = vokra::kaldi::check_library_version(); !version)
        return std::unexpected(Error(vokra::kaldi::UnrecoverableError::linked_library(version.error())));
    vokra::kaldi::install_log_handler();
    auto model = vokra::kaldi::AsrModel::load(dir);
    if (!model) return std::unexpected(Error(model.error()));
    if (v.overrides) vokra::asr::apply_decoder_overrides(model->config(), *v.overrides);
    return std::move(*model);
}

// The model a handler starts with: the newest injection, or the assistant's
// own model when that injection cannot be loaded, so that one broken
// injection does not keep the recogniser from starting.
std::expected<vokra::kaldi::AsrModel, Error> load_first_model(const HandlerStartValues& v) {
    vlog::info(kModule, "Loading model");
    auto dir = vokra::asr::select_model_dir(v.assistant, v.injections_dir);
    if (!dir) return std::unexpected(Error("couldn't find any ASR model"));
    auto model = load_model_from(*dir, v);
    if (model || !v.assistant.asr || *dir == *v.assistant.asr) return model;
    vlog::error(kModule, "The model from {} cannot be loaded, the assistant's own model is used instead: {}",
                vokra::common::escape_control(dir->string()), model.error().display());
    return load_model_from(*v.assistant.asr, v);
}

// The model a reload asks for, or nothing when it cannot be loaded: the
// handler then keeps the model it has.
std::optional<vokra::kaldi::AsrModel> reload_model(const HandlerStartValues& v) {
    vlog::info(kModule, "Reloading model");
    auto dir = vokra::asr::select_model_dir(v.assistant, v.injections_dir);
    if (!dir) {
        vlog::error(kModule, "No model to reload, the current model stays in use");
        return std::nullopt;
    }
    auto model = load_model_from(*dir, v);
    if (!model) {
        vlog::error(kModule, "The model from {} cannot be loaded, the current model stays in use: {}",
                    vokra::common::escape_control(dir->string()), model.error().display());
        return std::nullopt;
    }
    return std::move(*model);
}

struct Intake {
    client::AudioFrameSubscriptions frames;
    client::ReplaySubscriptions replays;
};

// The session's source, wrapped for replay when replay is on.
std::expected<std::unique_ptr<vokra::audio::Source>, Error> session_source(const HandlerStartValues& v, Intake& intake,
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

void run_session(HandlerStartValues& v, Intake& intake, vokra::kaldi::Decoder decoder, const StartListening& start) {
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
        return;
    }
    PartialContext partial{v.asr, std::chrono::steady_clock::now(), start.site_id, start.session_id};
    SessionResult result = run_listening_session(std::move(decoder), **source, start.start_signal_ms, partial,
                                                 v.audio.partial, v.audio.partial_period_ms, v.stop,
                                                 v.audio.no_audio_timeout);
    if (!result) {
        vlog::error(kModule, "The session of site {} failed: {}", vokra::common::escape_control(start.site_id),
                    result.error().display());
        return;
    }
    if (!*result) {
        vlog::info(kModule, "Could not recognize anything.");
        return;
    }
    if ((*result)->empty()) return;
    vlog::info(kModule, "Publishing the recognition");
    auto published = v.asr->publish_text_captured(
        text_captured(std::move((*result)->front()), partial.session_start, start.site_id, start.session_id));
    if (!published)
        vlog::error(kModule, "The text captured at site {} could not be published: {}",
                    vokra::common::escape_control(start.site_id), published.error().display());
}

}  // namespace

SessionResult run_listening_session(vokra::kaldi::Decoder decoder, vokra::audio::Source& source,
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
            callback = [&partial](std::vector<vokra::kaldi::Recognition> r) {
                publish_partial_recognition(partial, std::move(r));
            };
        // Live audio is taken as fast as the decoder can: pacing it would
        // leave the replayed backlog behind for the whole session.
        vokra::asr::AsrRunner runner{std::move(decoder), source, std::move(callback),
                                     static_cast<std::uint32_t>(partial_period_ms), false, true, no_audio_timeout};
        return runner.run(&stop);
    }();
    if (!result) return result;
    if (auto stopped = source.stop(); !stopped) return std::unexpected(stopped.error());
    return result;
}

Error run_site_handler(HandlerStartValues v) {
    Intake intake{client::AudioFrameSubscriptions(v.audio_server), client::ReplaySubscriptions(v.audio_server)};
    auto first = load_first_model(v);
    if (!first) {
        v.on_fatal(first.error());
        return first.error();
    }
    vokra::kaldi::AsrModel model = std::move(*first);
    for (;;) {
        for (bool reload = false; !reload;) {
            vlog::info(kModule, "Preparing decoder");
            auto decoder = vokra::kaldi::Decoder::create(model);
            if (!decoder) {
                Error e(decoder.error());
                v.on_fatal(e);
                return e;
            }
            decoder->start_decoding();
            v.ready();
            auto event = v.events.recv();
            if (!event) return Error("Handler channel hang up");
            if (std::holds_alternative<Reload>(*event)) {
                reload = true;
            } else if (const auto* start = std::get_if<StartListening>(&*event)) {
                run_session(v, intake, std::move(*decoder), *start);
            }
        }
        // The decoder made from the current model is gone before it is replaced.
        if (auto fresh = reload_model(v)) model = std::move(*fresh);
    }
}

}  // namespace vokra::asr_tavrin
