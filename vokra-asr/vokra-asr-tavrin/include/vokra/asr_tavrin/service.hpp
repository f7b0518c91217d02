#pragma once
// The recognition service: bus callbacks turn start, stop and reload
// messages into events; the event receiver takes each start's audio from
// the moment it is asked and routes the starts whose audio has come to a
// fixed pool of handler threads, which share one model and each own a
// decoder and the current session. Reloads merge while one waits, and one
// handler loads the model for all.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "tavrin/asr.hpp"
#include "tavrin/audio_server.hpp"
#include "vokra/asr/overrides.hpp"
#include "vokra/asr/runner.hpp"
#include "vokra/audio/client/tcp_source.hpp"
#include "vokra/audio/source.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/common/cli/assistant.hpp"
#include "vokra/common/error.hpp"

namespace vokra::asr_tavrin {

struct StartListening {
    std::string site_id;
    std::optional<std::string> session_id;
    std::optional<std::int64_t> start_signal_ms;
    // Given by the event receiver: the stop signals meant for this session
    // carry it.
    std::uint64_t number = 0;
    // The session's audio, taken from the moment the start was asked
    // (opened and started by the event receiver).
    std::shared_ptr<vokra::audio::Source> source{};
};
struct StopListening {
    std::string site_id;
};
struct Reload {};
// A handler has finished what it was sent and waits for the next event.
struct HandlerReady {
    std::size_t handler = 0;
};
// The audio of the session numbered so has begun to come.
struct AudioCame {
    std::uint64_t number = 0;
};
// The service is stopping: every start still open is answered.
struct Shutdown {};
// The audio server of a site reported an error on its error topic (a
// hijack stream it refused): the site's sessions, or the one named, end
// with it.
struct AudioServerFailed {
    std::string site_id;
    std::optional<std::string> session_id;
    std::string error;
};
// A start whose message did not read (a field of the wrong type): its
// requester is told why.
struct StartRefused {
    std::string site_id;
    std::optional<std::string> session_id;
    std::string why;
};
using AsrEvent = std::variant<StartListening, StopListening, Reload, HandlerReady, AudioCame, Shutdown,
                              AudioServerFailed, StartRefused>;

// What the requester of a session that the service's stop cut short is told.
inline constexpr const char* kServiceStopping = "the recognition service stopped before the session could end";

// Where a site's audio comes from.
struct MqttAudio {};
using AudioAddress = std::variant<MqttAudio, vokra::audio::client::SocketAddress>;

struct AudioIntakeSettings {
    std::int64_t partial_period_ms = 250;
    bool partial = false;
    bool replay = true;
    std::map<std::string, AudioAddress> sites;  // a site not listed listens on the bus
    // A start whose source sends nothing for this long ends, answered with
    // an error (a mistyped site, an audio server that is off): live sources
    // send a frame every few milliseconds, silence included. A start waits
    // for its first audio without a handler, and a session ends when its
    // audio stops for this long.
    std::chrono::milliseconds no_audio_timeout{1000};
};

// Called on a handler thread that cannot go on (its model cannot be
// loaded): the service is deaf without it, so the default ends the program
// with status 1 and lets a supervisor restart it.
using FatalHandler = std::function<void(const vokra::common::Error&)>;
void exit_on_fatal(const vokra::common::Error& error);

struct ServiceInputs {
    std::shared_ptr<tavrin::AsrBackendFacade> asr;
    std::shared_ptr<tavrin::AudioServerFacade> audio_server;
    vokra::common::cli::Assistant assistant;
    std::filesystem::path user_dir;
    std::optional<vokra::asr::DecoderOverrides> overrides;
    AudioIntakeSettings audio;
    std::optional<std::uint32_t> thread_count;
    FatalHandler on_fatal = exit_on_fatal;
};

// The number of handlers: the setting, else half the processors of the
// process; never 0.
std::uint32_t handler_count(std::optional<std::uint32_t> setting);

// The running service. The program keeps it for good; tests shut it down.
class AsrService {
public:
    AsrService(AsrService&&) noexcept = default;
    ~AsrService();  // detaches the threads unless shut down
    // Stops every session, lets every thread end and waits for them.
    void shutdown();
    // The same, answering every start still open (waiting, or decoding and
    // stopped) on the error topic: the program's end on SIGTERM or SIGINT.
    void stop();
    std::size_t handlers() const { return stop_senders_.size(); }
    // A reload, as a reload message asks for one; from any thread. The
    // program asks for one when the bus connection comes back, since a
    // reload published while the broker was away is lost; it loads nothing
    // when the newest model is the one in use.
    void request_reload();

private:
    friend common::Result<AsrService> start_asr_service(ServiceInputs inputs);
    struct EventSink {
        std::mutex mutex;
        std::optional<vokra::common::Sender<AsrEvent>> sender;
    };
    AsrService() = default;
    std::shared_ptr<EventSink> sink_;
    // Set by stop(): a session that ends without text is then answered.
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
    std::vector<vokra::common::Sender<vokra::asr::StopSignal>> stop_senders_;
    std::vector<std::thread> threads_;
};

common::Result<AsrService> start_asr_service(ServiceInputs inputs);

}  // namespace vokra::asr_tavrin
