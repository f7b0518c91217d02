#include "vokra/asr_tavrin/startup.hpp"

#include <atomic>
#include <chrono>
#include <memory>

#include <fmt/format.h>

#include "tavrin/mqtt_settings.hpp"
#include "tavrin/protocol_handler.hpp"
#include "tavrin/topic.hpp"
#include "vokra/asr/file_mode.hpp"
#include "vokra/asr/startup.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::asr_tavrin {

namespace cli = vokra::common::cli;
using vokra::common::Error;

namespace {
// How long the end on a signal may take, the bus connection's flush included.
constexpr std::chrono::seconds kStopLimit{10};

common::Result<std::int64_t> parse_i64(const std::string& text) {
    std::size_t i = text.empty() ? 0 : (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size()) return std::unexpected(Error("Failed to parse " + text));
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return std::unexpected(Error("Failed to parse " + text));
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        return std::unexpected(Error("Failed to parse " + text));
    }
}
}  // namespace

common::Result<AudioIntakeSettings> resolve_audio_intake(const cli::CliContext& ctx) {
    AudioIntakeSettings s;
    auto partial = cli::resolve_flag(ctx, "partial");
    if (!partial) return std::unexpected(Error(partial.error()));
    s.partial = partial->value_or(false);
    auto period = cli::resolve_required(ctx, "partial_period_ms");
    if (!period) return std::unexpected(Error(period.error()));
    auto period_ms = parse_i64(*period);
    if (!period_ms) return std::unexpected(cli::invalid_option_value("partial_period_ms", period_ms.error()));
    if (*period_ms < 0)
        return std::unexpected(cli::invalid_option_value(
            "partial_period_ms", Error(fmt::format("a period of {} ms is negative", *period_ms))));
    s.partial_period_ms = *period_ms;
    auto no_replay = cli::resolve_flag(ctx, "no_vokra_audio_server_replay");
    if (!no_replay) return std::unexpected(Error(no_replay.error()));
    s.replay = !no_replay->value_or(false);
    auto values = cli::resolve_option_list(ctx, "audio");
    if (!values) return std::unexpected(Error(values.error()));
    for (const std::string& value : values->value_or(std::vector<std::string>{"+@mqtt"})) {
        auto parsed = cli::parse_audio_server_option(value);
        if (!parsed) return std::unexpected(cli::invalid_option_value("audio", parsed.error()));
        auto& [site, address] = *parsed;
        // "+" listens at every site; any other site names exactly one.
        if (site != "+")
            if (auto checked = tavrin::check_site_id(site); !checked)
                return std::unexpected(cli::invalid_option_value("audio", Error(checked.error())));
        if (address == "mqtt") {
            s.sites.insert_or_assign(site, MqttAudio{});
            continue;
        }
        auto resolved = vokra::audio::client::resolve_socket_address(address);
        if (!resolved) {
            // A bare site name reads as an address: say what was meant.
            Error why = address.find(':') == std::string::npos
                            ? Error(fmt::format("\"{}\" is no <host>:<port>: the form is "
                                                "[{{<site_id>|+}}]@{{<host>:<port>|mqtt}}, e.g. {}@mqtt for the "
                                                "site {} over the broker",
                                                address, address, address))
                            : resolved.error();
            return std::unexpected(cli::invalid_option_value(
                "audio", Error(fmt::format("Couldn't find a hostname's site: {}@{}", site, address), std::move(why))));
        }
        s.sites.insert_or_assign(site, *resolved);
    }
    return s;
}

common::Result<std::optional<std::uint32_t>> resolve_thread_count(const cli::CliContext& ctx) {
    auto threads = cli::resolve_option(ctx, "thread_number");
    if (!threads) return std::unexpected(Error(threads.error()));
    if (!*threads) return std::nullopt;
    // Each handler is a thread with a decoder of its own: more than a board
    // has cores only queue, and beyond this many the threads themselves
    // cannot all be made.
    constexpr std::uint32_t kMaxHandlerThreads = 64;
    auto n = cli::parse_count_setting("thread_number", **threads, 1, kMaxHandlerThreads);
    if (!n) return std::unexpected(Error(n.error()));
    return *n;
}

common::Result<void> run_asr(const cli::Matches& matches, const vokra::asr::FileCommand* file,
                                   std::ostream& out) {
    // The service's own settings are read before the assistant is looked for.
    std::optional<AudioIntakeSettings> audio;
    std::optional<std::uint32_t> thread_count;
    vokra::asr::SettingsCheck service_settings = [&](const cli::CliContext& ctx) -> common::Result<void> {
        auto threads = resolve_thread_count(ctx);
        if (!threads) return std::unexpected(threads.error());
        thread_count = *threads;
        auto intake = resolve_audio_intake(ctx);
        if (!intake) return std::unexpected(intake.error());
        audio = std::move(*intake);
        return {};
    };
    auto in = vokra::asr::prepare_startup(matches, file != nullptr ? vokra::asr::SettingsCheck{} : service_settings);
    if (!in) return std::unexpected(in.error());
    if (file != nullptr) return vokra::asr::run_file_mode(*in->assistant.asr, in->overrides, *file, out);

    // From here on SIGTERM and SIGINT end the service cleanly, below.
    vokra::common::block_stop_signals();
    auto options = tavrin::build_mqtt_connection_options(in->context);
    if (!options) return std::unexpected(Error(options.error()));
    // The service is made after the connection; it lives for the rest of
    // the process once it is there.
    auto started = std::make_shared<std::atomic<AsrService*>>(nullptr);
    options->reconnected = [started] {
        if (AsrService* service = started->load()) service->request_reload();
    };
    auto handler = tavrin::new_mqtt_protocol_handler(*options);
    if (!handler) return std::unexpected(Error(handler.error()));

    auto user_dir = cli::resolve_required(in->context, "user_dir");
    if (!user_dir) return std::unexpected(Error(user_dir.error()));

    ServiceInputs inputs{std::shared_ptr<tavrin::AsrBackendFacade>((*handler)->asr_backend()),
                         std::shared_ptr<tavrin::AudioServerFacade>((*handler)->audio_server()),
                         in->assistant,
                         *user_dir,
                         in->overrides,
                         std::move(*audio),
                         thread_count};
    auto service = start_asr_service(std::move(inputs));
    if (!service) return std::unexpected(service.error());
    started->store(&*service);
    // The service lives on its own threads until the program is asked to
    // end: every open session is then answered, and the bus connection
    // sends what is queued as it closes. A stop that hangs (a model being
    // loaded) ends the process all the same.
    const std::string signal = vokra::common::wait_for_stop_signal();
    vokra::common::log::info("vokra_asr", "Stopping on {}: every open session is answered", signal);
    vokra::common::stop_within(kStopLimit, "vokra_asr", [&] {
        started->store(nullptr);
        service->stop();
        handler->reset();  // closes the connection once what is queued has gone
    });
    vokra::common::log::info("vokra_asr", "Stopped");
    return {};
}

}  // namespace vokra::asr_tavrin
