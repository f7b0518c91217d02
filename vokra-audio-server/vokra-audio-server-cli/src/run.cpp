#include "vokra/audio_server/run.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include "tavrin/mqtt_settings.hpp"
#include "tavrin/protocol_handler.hpp"
#include "tavrin/topic.hpp"
#include "vokra/audio/alsa/capture.hpp"
#include "vokra/audio/alsa/playback.hpp"
#include "vokra/audio/dummy.hpp"
#include "vokra/audio/hijack.hpp"
#include "vokra/audio/portaudio/portaudio.hpp"
#include "vokra/audio/replay.hpp"
#include "vokra/audio_server/command_line.hpp"
#include "vokra/audio_server/hijack_server.hpp"
#include "vokra/audio_server_tavrin/handlers.hpp"
#include "vokra/broadcast_mqtt_server/mqtt_broadcast.hpp"
#include "vokra/broadcast_tcp_server/net.hpp"
#include "vokra/broadcast_tcp_server/tcp_broadcast.hpp"
#include "vokra/common/cli/config.hpp"
#include "vokra/common/cli/logger.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::audio_server {

namespace cli = common::cli;
namespace log = common::log;
using audio_server_tavrin::CaptureControl;
using audio_server_tavrin::error_report;
using audio_server_tavrin::register_audio_server_callbacks;
using broadcast_mqtt_server::run_mqtt_broadcast;
using broadcast_tcp_server::bind_tcp_listener;
using broadcast_tcp_server::client_queue_capacity;
using broadcast_tcp_server::run_tcp_server;

namespace {

template <class T, class E>
std::unexpected<common::Error> fail(const common::Result<T, E>& failed) {
    return std::unexpected<common::Error>(failed.error());
}

common::Result<std::shared_ptr<audio::Player>> choose_player(const cli::CliContext& ctx) {
    auto alsa_playback = cli::resolve_option(ctx, "alsa_playback");
    if (!alsa_playback) return fail(alsa_playback);
    if (*alsa_playback) return std::make_shared<audio::alsa::AlsaPlayer>(**alsa_playback);

    auto disabled = cli::resolve_flag(ctx, "disable_playback");
    if (!disabled) return fail(disabled);
    if (disabled->value_or(false)) return std::shared_ptr<audio::Player>();

    auto output = cli::resolve_option(ctx, "output");
    if (!output) return fail(output);
    std::optional<std::uint32_t> index;
    if (*output) {
        auto parsed = cli::parse_u32_setting(**output);
        if (!parsed)
            return std::unexpected(cli::invalid_option_value(
                "output", common::Error(parsed.error().message() + ": the number of an output device (0, 1, ...) is expected")));
        index = *parsed;
    }
    return std::make_shared<audio::portaudio::PortAudioPlayer>(index);
}

common::Result<std::uint32_t> frame_size(const cli::CliContext& ctx) {
    auto text = cli::resolve_required(ctx, "frame");
    if (!text) return fail(text);
    auto parsed = cli::parse_u32_setting(*text);
    if (!parsed)
        return std::unexpected(cli::invalid_option_value(
            "frame", common::Error(parsed.error().message() + ": a number of samples per frame (256) is expected")));
    // An empty frame carries no audio: sources would hand out empty frames
    // without pause.
    if (*parsed == 0)
        return std::unexpected(
            cli::invalid_option_value("frame", common::Error("Invalid frame size 0: a frame holds at least one sample")));
    // Each frame travels as one WAV in one bus message (at most 10,000,000
    // bytes); a larger size could never be published and would only make the
    // capture side allocate gigabytes.
    constexpr std::uint32_t kMaxFrameSamples = (10'000'000 - 1024) / 2;
    if (*parsed > kMaxFrameSamples)
        return std::unexpected(cli::invalid_option_value(
            "frame", common::Error(fmt::format("Invalid frame size {}: a frame holds at most {} samples", *parsed,
                                               kMaxFrameSamples))));
    return *parsed;
}

// `device` tells which sound device the capture uses, for the message when
// it cannot be opened.
common::Result<std::unique_ptr<audio::Source>> choose_capture(const cli::CliContext& ctx, std::uint32_t frame,
                                                              std::string& device) {
    auto nomike = cli::resolve_flag(ctx, "nomike");
    if (!nomike) return fail(nomike);
    auto mike = cli::resolve_option(ctx, "mike");
    if (!mike) return fail(mike);
    auto disabled = cli::resolve_flag(ctx, "disable_capture");
    if (!disabled) return fail(disabled);

    if (disabled->value_or(false)) return std::unique_ptr<audio::Source>();
    if (nomike->value_or(false)) return std::make_unique<audio::DummySource>(frame);
    auto alsa_capture = cli::resolve_option(ctx, "alsa_capture");
    if (!alsa_capture) return fail(alsa_capture);
    if (*alsa_capture) {
        device = fmt::format("the ALSA capture device \"{}\"", common::escape_control(**alsa_capture));
        return std::unique_ptr<audio::Source>(audio::alsa::make_mike_source(frame, **alsa_capture));
    }
    device = *mike ? fmt::format("the input device \"{}\"", common::escape_control(**mike)) : "the default input device";
    return std::unique_ptr<audio::Source>(audio::portaudio::make_mike_source(frame, *mike));
}

// The capture settings that go together, checked alike wherever each comes
// from (command line or settings file): the silent source stands in for the
// microphone between hijack streams only, and without capture there is
// nothing for a hijack stream to replace. Returns the hijack address to
// listen on.
common::Result<std::optional<std::string>> check_capture_settings(const cli::CliContext& ctx) {
    auto nomike = cli::resolve_flag(ctx, "nomike");
    if (!nomike) return fail(nomike);
    auto disabled = cli::resolve_flag(ctx, "disable_capture");
    if (!disabled) return fail(disabled);
    auto hijack = cli::resolve_option(ctx, "hijack");
    if (!hijack) return fail(hijack);
    if (disabled->value_or(false)) {
        if (*hijack) log::warn(kCliLog, "Ignoring hijack as capture is disabled");
        return std::nullopt;
    }
    if (nomike->value_or(false) && !*hijack)
        return std::unexpected(cli::invalid_option_value(
            "nomike", common::Error("--no-mike (nomike) needs a hijack address (--hijack, hijack): the silent "
                                    "source only fills the time between hijack streams")));
    return *hijack;
}

// Wraps the capture source for hijack input when a hijack address is set
// (`listener`: bound on it already); `slot` is then where the hijack under
// way is. A refused stream is also
// published on the site's error topic: a recogniser listening to the site
// then ends the session that waited for that audio, instead of hearing the
// microphone (or the silence) on.
common::Result<void> set_up_hijack(const std::optional<std::string>& hijack, std::optional<int> listener,
                                   std::unique_ptr<audio::Source>& capture, std::uint32_t frame,
                                   std::shared_ptr<audio::HijackSlot>& slot,
                                   std::shared_ptr<tavrin::AudioServerBackendFacade> facade,
                                   const std::string& site_id) {
    if (!hijack || !listener || !capture) return {};
    const std::string address = *hijack;
    auto [streams, stream_receiver] = common::unbounded<audio::WavSource>();
    HijackRefused refused = [facade = std::move(facade), site_id](const std::string& why) {
        auto published = facade->publish_error(
            site_id, tavrin::ErrorMessage{std::nullopt, "the hijack input refused a stream: " + why, site_id});
        if (!published)
            log::error(kCliLog, "The refused hijack could not be published: {}", published.error().display());
    };
    common::spawn("audio.hijack", [listener = *listener, address, frame, streams = std::move(streams),
                                   refused = std::move(refused)]() mutable {
        run_hijack_server(listener, address, frame, std::move(streams), audio::StreamTimeLimits{}, std::move(refused));
    }).detach();
    slot = std::make_shared<audio::HijackSlot>();
    audio::spawn_hijack_feeder(std::move(stream_receiver), slot).detach();
    capture = std::make_unique<audio::HijackableSource>(std::move(capture), slot);
    return {};
}

// How long the end on a signal may take: the sound being played and the
// bus connection's flush.
constexpr std::chrono::seconds kStopLimit{10};

// What ends the server: a stop signal's name, or the end of its broadcast
// (the capture source closed, or failed).
using ServerEnd = std::variant<std::string, common::Result<void>>;

// Runs the broadcast on a thread of its own until it ends or a stop signal
// comes. On a signal, the plays waiting are answered with playFinished (the
// one under way ends first), a hijack under way is ended (its connection
// closed, as at the end of its stream), and the bus connection sends what is
// queued before it closes.
common::Result<void> serve_until_stopped(std::function<common::Result<void>()> broadcast,
                                         audio_server_tavrin::PlayStop plays,
                                         const std::shared_ptr<audio::HijackSlot>& hijack,
                                         tavrin::ProtocolHandler& handler) {
    auto [ends, end_events] = common::bounded<ServerEnd>(2);
    common::spawn("audio.broadcast", [broadcast = std::move(broadcast), ends]() mutable {
        (void)ends.send(ServerEnd{broadcast()});
    }).detach();
    common::forward_stop_signal([ends](std::string signal) mutable { (void)ends.send(ServerEnd{std::move(signal)}); });
    auto ended = end_events.recv();
    if (!ended) return std::unexpected(common::Error("receiving on a closed channel"));
    if (auto* result = std::get_if<common::Result<void>>(&*ended)) return *result;
    log::info(kCliLog, "Stopping on {}: the sound being played ends, the plays waiting are answered",
              std::get<std::string>(*ended));
    common::stop_within(kStopLimit, kCliLog, [&] {
        if (hijack && hijack->occupied()) {
            log::info(kCliLog, "Ending the hijack under way");
            hijack->clear();
        }
        plays.finish();
        handler.close();  // once what is queued has gone
    });
    log::info(kCliLog, "Stopped");
    return {};
}

}  // namespace

common::Result<void> run_audio_server(const cli::Matches& matches) {
    const cli::CliContext ctx = cli::load_configuration(matches, kProgramName);
    if (auto checked = cli::check_settings(ctx); !checked) return fail(checked);

    // The site becomes a topic level: one that names no single site (empty,
    // a wildcard, a slash) is refused before anything starts.
    auto bind = cli::resolve_required(ctx, "bind");
    if (!bind) return fail(bind);
    auto site_and_address = cli::parse_audio_server_option(*bind);
    if (!site_and_address) return std::unexpected(cli::invalid_option_value("bind", site_and_address.error()));
    const auto& [site_id, address] = *site_and_address;
    if (auto checked = tavrin::check_site_id(site_id); !checked)
        return std::unexpected(cli::invalid_option_value("bind", common::Error(checked.error())));
    // The settings that need no device are read before the program connects
    // to the broker: a value it refuses ends it before anything started.
    auto player = choose_player(ctx);
    if (!player) return fail(player);
    auto frame = frame_size(ctx);
    if (!frame) return fail(frame);
    auto hijack = check_capture_settings(ctx);
    if (!hijack) return fail(hijack);
    // The hijack address is taken before the broker is tried: one that
    // cannot be listened on ends the server at once, naming it.
    std::optional<int> hijack_listener;
    if (*hijack) {
        log::debug(kCliLog, "About to setup hijack server on {}", **hijack);
        auto listener = bind_tcp_listener(**hijack);
        if (!listener) return std::unexpected(cli::invalid_option_value("hijack", listener.error()));
        hijack_listener = *listener;
    }

    auto options = tavrin::build_mqtt_connection_options(ctx);
    if (!options) return fail(options);
    // From here on SIGTERM and SIGINT end the server cleanly
    // (serve_until_stopped): blocked before the first thread starts.
    common::block_stop_signals();
    auto handler = tavrin::new_mqtt_protocol_handler(*options);
    if (!handler) return fail(handler);
    std::string device;
    auto capture = choose_capture(ctx, *frame, device);
    if (!capture) return fail(capture);
    std::shared_ptr<tavrin::AudioServerBackendFacade> facade = (*handler)->audio_server_backend();
    std::shared_ptr<audio::HijackSlot> hijack_slot;
    if (auto set_up = set_up_hijack(*hijack, hijack_listener, *capture, *frame, hijack_slot, facade, site_id); !set_up)
        return set_up;

    log::info(kCliLog, "Starting audio server on {} for site {}", address, site_id);

    if (!*capture) {
        auto registered = register_audio_server_callbacks(site_id, std::nullopt, std::move(*player), facade);
        if (!registered) return fail(registered);
        // Nothing to broadcast: the plays alone, until a stop signal.
        auto idle = []() -> common::Result<void> {
            for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
        };
        return serve_until_stopped(idle, std::move(*registered), nullptr, **handler);
    }

    std::unique_ptr<audio::Source> source = std::move(*capture);
    if (auto started = source->start(); !started)
        return std::unexpected(common::Error(
            fmt::format("Could not capture from {}; --no-mike runs without a microphone", device), started.error()));
    // Toggles from the bus wait here until the next read; a flood of them
    // keeps only the newest.
    auto [toggles, toggle_receiver] = common::bounded<audio::SourceCommand>(16);
    auto [provider, replay_source] = audio::ReplaySource::create(std::move(source), std::move(toggle_receiver));
    auto registered = register_audio_server_callbacks(site_id, CaptureControl{std::move(toggles), provider},
                                                      std::move(*player), facade);
    if (!registered) return fail(registered);

    std::function<common::Result<void>()> broadcast;
    if (address == "mqtt") {
        broadcast = [replay = std::make_shared<audio::ReplaySource>(std::move(replay_source)), facade, site_id] {
            return run_mqtt_broadcast(*replay, *facade, site_id);
        };
    } else {
        broadcast = [replay = std::make_shared<std::unique_ptr<audio::ReplaySource>>(
                         std::make_unique<audio::ReplaySource>(std::move(replay_source))),
                     address, capacity = client_queue_capacity(*frame)] {
            return run_tcp_server(std::move(*replay), address, capacity);
        };
    }
    return serve_until_stopped(std::move(broadcast), std::move(*registered), hijack_slot, **handler);
}

int audio_server_main(int argc, const char* const* argv) {
    CLI::App app(kProgramName);
    app.name(std::string(kProgramName));  // the usage line names the program
    cli::CommandLine cl(app);
    declare_options(app, cl);
    if (auto status = cli::parse_or_exit(app, cl, argc, argv)) return *status;
    const cli::Matches matches = cl.matches();
    cli::init_logger(matches);
    auto ran = run_audio_server(matches);
    if (ran) return 0;
    log::error("vokra_audio_server", "{}", error_report(ran.error()));
    return 1;
}

}  // namespace vokra::audio_server
