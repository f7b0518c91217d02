/*
 * Replaces the ALSA library with a scripted device that tests can steer and inspect. System opens
 * Pcm objects that all share one Device, which holds the script, the call log and the counters, so
 * a test can look at them after the Pcm is gone. Nearly every Pcm method goes through
 * Device::call, which logs the ALSA function name and returns the result set for it. Capture and
 * playback threads use the device while the test reads it, so shared state is guarded by the
 * Device mutex.
 */
#pragma once
// A scripted stand-in for the ALSA library: records the calls, refuses what
// it is told to refuse, and serves scripted read results.

#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vokra/audio/alsa/pcm.hpp"
#include "vokra/common/error.hpp"

namespace vokra::audio::alsa::fake {

struct Device {
    // Not recursive: call, called and closed lock it themselves and must not be used while it is
    // held.
    std::mutex mutex;
    std::vector<std::string> calls;
    std::map<std::string, int> refuse;  // call name -> negative result
    std::deque<long> reads;             // readi results; when empty, frames of the value 7
    std::vector<std::int16_t> written;
    long short_write = 0;               // a writei that writes only this many frames, when > 0
    // Positive means data is ready, 0 a timeout, negative an error, as with snd_pcm_wait.
    int wait_result = 1;
    unsigned long period = 4;
    int opens = 0;
    int closes = 0;
    int playing = 0;
    // Highest number of writei calls in progress at once; it stays at 1 when plays do not overlap.
    int most_playing = 0;
    std::int16_t next_value = 0;

    // Logs the call even when it is refused. Names without an entry in refuse succeed with 0.
    int call(const std::string& name) {
        std::lock_guard lock(mutex);
        calls.push_back(name);
        auto it = refuse.find(name);
        return it == refuse.end() ? 0 : it->second;
    }
    bool called(const std::string& name) {
        std::lock_guard lock(mutex);
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }
    int closed() {
        std::lock_guard lock(mutex);
        return closes;
    }
};

class Pcm final : public alsa::Pcm {
public:
    explicit Pcm(std::shared_ptr<Device> d) : d_(std::move(d)) {}
    // Destruction stands for closing the device, so closes equal to opens means no handle is left
    // over.
    ~Pcm() override {
        std::lock_guard lock(d_->mutex);
        ++d_->closes;
    }
    int hw_params_malloc() override { return d_->call("snd_pcm_hw_params_malloc"); }
    int hw_params_any() override { return d_->call("snd_pcm_hw_params_any"); }
    int hw_params_set_channels(unsigned) override { return d_->call("snd_pcm_hw_params_set_channels"); }
    int hw_params_set_rate(unsigned) override { return d_->call("snd_pcm_hw_params_set_rate"); }
    int hw_params_set_format_s16_le() override { return d_->call("snd_pcm_hw_params_set_format"); }
    int hw_params_set_access_rw_interleaved() override { return d_->call("snd_pcm_hw_params_set_access"); }
    int hw_params_set_buffer_size_near(unsigned long&) override {
        return d_->call("snd_pcm_hw_params_set_buffer_size_near");
    }
    int hw_params_install() override { return d_->call("snd_pcm_hw_params"); }
    // The period is counted in frames; the default of 4 gives mono playback chunks of 4 samples.
    int hw_params_get_period_size(unsigned long& frames) override {
        frames = d_->period;
        return d_->call("snd_pcm_hw_params_get_period_size");
    }
    int current_format_is_s16_le(bool& s16) override {
        s16 = true;
        return d_->call("snd_pcm_hw_params_get_format");
    }
    int info_name(std::string& name) override {
        name = "fake";
        return d_->call("snd_pcm_info");
    }
    int start() override { return d_->call("snd_pcm_start"); }
    int wait(int timeout_ms) override {
        // Comes before the lock below because call takes the same mutex.
        d_->call("snd_pcm_wait");
        std::unique_lock lock(d_->mutex);
        if (d_->wait_result == 0) {
            // Released before sleeping, so the test can change the script or read the counters
            // while the device is silent.
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
            return 0;
        }
        return d_->wait_result;
    }
    // Counts two bytes per frame, as for mono S16.
    long bytes_to_frames(long bytes) override { return bytes / 2; }
    long readi(std::int16_t* buffer, unsigned long frames) override {
        d_->call("snd_pcm_readi");
        // Paces the reads, since the fake device always has data and the capture loop would
        // otherwise run flat out.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard lock(d_->mutex);
        long r = static_cast<long>(frames);
        // Scripted results are used up one per read; after the last, every read delivers the full
        // number of frames.
        if (!d_->reads.empty()) {
            r = d_->reads.front();
            d_->reads.pop_front();
        }
        // A negative result writes nothing to the buffer. The fill value goes up by one with each
        // read, so successive frames differ.
        for (long i = 0; i < r; ++i) buffer[i] = d_->next_value;
        ++d_->next_value;
        return r;
    }
    long writei(const std::int16_t* buffer, unsigned long frames) override {
        // A refused write returns before anything is counted or stored.
        if (int r = d_->call("snd_pcm_writei"); r < 0) return r;
        {
            std::lock_guard lock(d_->mutex);
            d_->most_playing = std::max(d_->most_playing, ++d_->playing);
        }
        // Sleeps without the lock so that a second writer could enter and raise most_playing;
        // holding it would hide an overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard lock(d_->mutex);
        --d_->playing;
        const long n = d_->short_write > 0 ? d_->short_write : static_cast<long>(frames);
        d_->written.insert(d_->written.end(), buffer, buffer + n);
        return n;
    }
    int recover(int) override { return d_->call("snd_pcm_recover"); }
    int drain() override { return d_->call("snd_pcm_drain"); }

private:
    std::shared_ptr<Device> d_;
};

class System final : public PcmSystem {
public:
    std::shared_ptr<Device> device = std::make_shared<Device>();
    std::vector<DeviceHint> hints;

    common::Result<std::vector<DeviceHint>, AlsaError> device_hints() override { return hints; }
    // The name "missing" fails like an absent device and is not counted in opens; any other name
    // opens the shared device.
    common::Result<std::unique_ptr<alsa::Pcm>, AlsaError> open(const std::string& name, StreamDirection) override {
        if (name == "missing") return std::unexpected(AlsaError("snd_pcm_open", -ENOENT));
        std::lock_guard lock(device->mutex);
        ++device->opens;
        return std::make_unique<Pcm>(device);
    }
};

}  // namespace vokra::audio::alsa::fake
