#pragma once
// The recognition service against a private broker: an assistant with a
// tone model, a stand-in audio server that publishes a site's tone audio
// and answers replay requests, a listener of the captured text, and the
// fixture that starts the service.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "tavrin/protocol_handler.hpp"
#include "vokra/common/log.hpp"
#include "vokra/asr_tavrin/service.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/common/cli/injections.hpp"
#include "vokra/testing/broker.hpp"
#include "vokra/testing/bus.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"

namespace service_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::unique_ptr<tavrin::ProtocolHandler> connect(const std::string& address) {
    return vokra::testing::connect_handler(address);
}

inline std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

using vokra::testing::ScratchDir;

// An assistant directory whose asr component is the static tone model.
inline vokra::common::cli::Assistant write_assistant(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "assistant.json") << "{}";
    vokra::testing::write_tone_model(dir / "asr", vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::Static));
    auto assistant = vokra::common::cli::Assistant::load(dir);
    EXPECT_TRUE(assistant);
    return *assistant;
}

// The 256-sample frames of `audio`, stamped 16 ms apart from `first_stamp`.
inline std::vector<vokra::audio::SharedFrame> frames_of(const std::vector<std::int16_t>& pcm, std::int64_t first_stamp) {
    std::vector<vokra::audio::SharedFrame> out;
    for (std::size_t i = 0; i < pcm.size(); i += 256) {
        const auto end = std::min(pcm.size(), i + 256);
        out.push_back(vokra::audio::AudioFrame::with_timestamp(
            static_cast<std::uint64_t>(first_stamp + static_cast<std::int64_t>(i / 16)),
            std::vector<std::int16_t>(pcm.begin() + static_cast<std::ptrdiff_t>(i),
                                      pcm.begin() + static_cast<std::ptrdiff_t>(end))));
    }
    return out;
}

inline std::vector<std::uint8_t> wav_of(const vokra::audio::AudioFrame& frame,
                                        std::optional<vokra::audio::ReplayInfo> replay = std::nullopt) {
    std::vector<std::uint8_t> out;
    (void)vokra::audio::frame_to_wav(out, frame, replay);
    return out;
}

// Plays a site's audio on the bus like an audio server: every frame is
// published in turn (`period` apart) and kept; replay requests are answered
// from what was published, or from its last `replay_window` of audio time
// as the audio server's replay buffer does.
class FakeAudioServer {
public:
    FakeAudioServer(const std::string& broker, std::string site,
                    std::optional<std::chrono::milliseconds> replay_window = std::nullopt)
        : site_(std::move(site)), replay_window_(replay_window), bus_(connect(broker)) {
        backend_ = bus_->audio_server_backend();
        auto [tx, rx] = vokra::common::unbounded<std::optional<tavrin::ReplayRequestMessage>>();
        requests_ = std::move(rx);
        done_ = tx;
        EXPECT_TRUE(backend_->subscribe_replay_request(
            site_, [tx](const tavrin::ReplayRequestMessage& m) mutable { (void)tx.send(m); }));
    }
    ~FakeAudioServer() { join(); }

    void play(std::vector<vokra::audio::SharedFrame> frames, std::chrono::milliseconds period) {
        join();
        thread_ = std::thread([this, frames = std::move(frames), period] {
            bool done = false;
            for (const auto& f : frames) {
                while (auto request = requests_.try_recv()) {
                    if (*request) answer(**request);
                    else done = true;
                }
                {
                    std::lock_guard lock(mutex_);
                    published_.push_back(f);
                }
                published_cv_.notify_all();
                (void)backend_->publish_audio_frame(tavrin::AudioFrameMessage{wav_of(*f), site_});
                std::this_thread::sleep_for(period);  // a live source's pace
            }
            // Requests sent after the last frame are still answered, until
            // the test is done with this audio.
            while (!done) {
                auto request = requests_.recv();
                if (!request || !*request) break;
                answer(**request);
            }
        });
    }
    // Returns once every frame is out; replay requests that come later go
    // unanswered until the next play.
    void join() {
        if (!thread_.joinable()) return;
        (void)done_.send(std::nullopt);
        thread_.join();
    }
    // True once `count` frames have been published.
    bool wait_published(std::size_t count, std::chrono::milliseconds limit = 10s) {
        std::unique_lock lock(mutex_);
        return published_cv_.wait_for(lock, limit, [&] { return published_.size() >= count; });
    }
    // The audio time just after the last frame published (0 before any).
    std::int64_t after_last_frame() {
        std::lock_guard lock(mutex_);
        return published_.empty() ? 0 : static_cast<std::int64_t>(published_.back()->timestamp()) + 16;
    }
    const std::string& site() const { return site_; }
    std::vector<tavrin::ReplayRequestMessage> requests() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void answer(const tavrin::ReplayRequestMessage& request) {
        std::vector<vokra::audio::SharedFrame> due;
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(request);
            const std::int64_t oldest =
                replay_window_ && !published_.empty()
                    ? static_cast<std::int64_t>(published_.back()->timestamp()) - replay_window_->count()
                    : 0;
            for (const auto& f : published_)
                if (static_cast<std::int64_t>(f->timestamp()) >= std::max(request.start_at_ms, oldest)) due.push_back(f);
        }
        for (std::size_t i = 0; i < due.size(); ++i)
            (void)backend_->publish_replay_response(tavrin::ReplayResponseMessage{
                wav_of(*due[i], vokra::audio::ReplayInfo{request.request_id,
                                                         static_cast<std::uint32_t>(due.size() - i)}),
                site_});
    }

    std::string site_;
    std::optional<std::chrono::milliseconds> replay_window_;
    std::unique_ptr<tavrin::ProtocolHandler> bus_;
    std::unique_ptr<tavrin::AudioServerBackendFacade> backend_;
    // The replay requests, and an empty one when the playing thread is to
    // stop answering them.
    vokra::common::Receiver<std::optional<tavrin::ReplayRequestMessage>> requests_;
    vokra::common::Sender<std::optional<tavrin::ReplayRequestMessage>> done_;
    std::mutex mutex_;
    std::condition_variable published_cv_;
    std::vector<vokra::audio::SharedFrame> published_;
    std::vector<tavrin::ReplayRequestMessage> seen_;
    std::thread thread_;
};

// Collects the text and the errors the service publishes.
class TextListener {
public:
    explicit TextListener(const std::string& broker) : bus_(connect(broker)), asr_(bus_->asr()) {
        auto [ftx, frx] = vokra::common::unbounded<tavrin::TextCapturedMessage>();
        auto [ptx, prx] = vokra::common::unbounded<tavrin::TextCapturedMessage>();
        auto [etx, erx] = vokra::common::unbounded<tavrin::ErrorMessage>();
        finals_ = std::move(frx);
        partials_ = std::move(prx);
        errors_ = std::move(erx);
        EXPECT_TRUE(asr_->subscribe_error([etx](const tavrin::ErrorMessage& m) mutable { (void)etx.send(m); }));
        EXPECT_TRUE(asr_->subscribe_text_captured([ftx](const tavrin::TextCapturedMessage& m) mutable { (void)ftx.send(m); }));
        EXPECT_TRUE(asr_->subscribe_partial_text_captured(
            [ptx](const tavrin::TextCapturedMessage& m) mutable { (void)ptx.send(m); }));
        vokra::testing::settle(*bus_);
    }
    tavrin::AsrFacade& asr() { return *asr_; }
    std::optional<tavrin::TextCapturedMessage> next_final(std::chrono::milliseconds wait = 20s) {
        auto m = finals_.recv_timeout(wait);
        if (!m) return std::nullopt;
        return *m;
    }
    std::optional<tavrin::ErrorMessage> next_error(std::chrono::milliseconds wait = 20s) {
        auto m = errors_.recv_timeout(wait);
        if (!m) return std::nullopt;
        return *m;
    }
    std::vector<tavrin::TextCapturedMessage> partials() {
        std::vector<tavrin::TextCapturedMessage> out;
        while (auto m = partials_.try_recv()) out.push_back(*m);
        return out;
    }
    void start(const std::string& site, std::optional<std::string> session, std::optional<std::int64_t> start_ms) {
        ASSERT_TRUE(asr_->publish_start_listening(tavrin::AsrStartListeningMessage{site, std::move(session), start_ms}));
    }
    // Returns once every message the broker had for this listener has
    // come into its queues.
    void settle() { vokra::testing::settle(*bus_); }

private:
    std::unique_ptr<tavrin::ProtocolHandler> bus_;
    std::unique_ptr<tavrin::AsrFacade> asr_;
    vokra::common::Receiver<tavrin::TextCapturedMessage> finals_;
    vokra::common::Receiver<tavrin::TextCapturedMessage> partials_;
    vokra::common::Receiver<tavrin::ErrorMessage> errors_;
};

// The service's per-frame trace lines are not kept.
struct ServiceLog : vokra::common::log::Capture {
    ServiceLog() : vokra::common::log::Capture("debug") {}
};

// The static tone model saying `words` between stretches of silence.
inline std::vector<std::int16_t> utterance(std::string_view words) {
    using namespace vokra::testing;
    return ToneAudio(tone_model_recipe(ToneModelKind::Static)).silence(0.6).say(words).silence(1.2).pcm16();
}

// The service of one test: a private broker, an assistant with the static
// tone model, and the log captured from before the start; the service is
// started by the test, with the audio intake it needs.
class AsrService : public ::testing::Test {
protected:
    ~AsrService() override {
        if (service) service->shutdown();
    }

    // With `until_ready`, returns once every handler has loaded its model: a
    // session that starts later than that may miss what the fake audio
    // server still answers replays for.
    void start_service(vokra::asr_tavrin::AudioIntakeSettings audio, std::uint32_t threads = 1, bool until_ready = true) {
        vokra::common::log::Capture handlers("vokra_asr_tavrin::handler=info");
        vokra::asr_tavrin::ServiceInputs in{std::shared_ptr<tavrin::AsrBackendFacade>(bus->asr_backend()),
                                            std::shared_ptr<tavrin::AudioServerFacade>(bus->audio_server()),
                                            assistant,
                                            dir.path() / "user",
                                            std::nullopt,
                                            std::move(audio),
                                            threads,
                                            [this](const vokra::common::Error& e) {
                                                {
                                                    std::lock_guard lock(fatal_mutex_);
                                                    fatal_.push_back(e.display());
                                                }
                                                fatal_added_.notify_all();
                                            }};
        auto started = vokra::asr_tavrin::start_asr_service(std::move(in));
        ASSERT_TRUE(started) << started.error().display();
        service.emplace(std::move(*started));
        vokra::testing::settle(*bus);  // the broker has taken the service's subscriptions
        if (!until_ready) return;
        EXPECT_TRUE(handlers.wait_until([threads](const std::vector<std::string>& lines) {
            return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                       return l.find("Preparing decoder") != std::string::npos;
                   }) >= static_cast<std::ptrdiff_t>(threads);
        }, 30s));
    }

    // Ends the service and returns once `listener` holds everything it
    // published: its threads have ended, the broker has passed on every
    // message of its connection, and the listener has taken every message
    // the broker had for it. What `listener` has not got by then, the
    // service never sent.
    void end_service(TextListener& listener) {
        service->shutdown();
        vokra::testing::settle(*bus);
        listener.settle();
    }

    // The errors the service has called fatal so far.
    std::vector<std::string> fatal_errors() {
        std::lock_guard lock(fatal_mutex_);
        return fatal_;
    }
    // True once `count` fatal errors have come; false when they did not
    // within `limit`.
    bool wait_fatal_errors(std::size_t count, std::chrono::milliseconds limit) {
        std::unique_lock lock(fatal_mutex_);
        return fatal_added_.wait_for(lock, limit, [&] { return fatal_.size() >= count; });
    }

    // The folder of the assistant's current dated injections.
    fs::path injections_dir() const {
        auto injections = vokra::common::cli::current_injections_dir(
            vokra::common::cli::new_injection_context(assistant, dir.path() / "user"));
        if (!injections) {
            ADD_FAILURE() << injections.error().display();
            return dir.path() / "no injections";
        }
        return *injections;
    }

    vokra::testing::Broker broker;
    ScratchDir dir;
    vokra::common::cli::Assistant assistant = write_assistant(dir.path() / "assistant");
    std::unique_ptr<tavrin::ProtocolHandler> bus = connect(broker.address());
    ServiceLog log;
    // What the service calls fatal; it outlives the service that reports it.
    std::mutex fatal_mutex_;
    std::condition_variable fatal_added_;
    std::vector<std::string> fatal_;
    std::optional<vokra::asr_tavrin::AsrService> service;
};

}  // namespace service_test
