/*
 * Wraps the ALSA C library behind the Pcm and PcmSystem interfaces, so that capture and playback
 * can run against a substitute. Library lists devices and opens them; each successful open yields
 * a LibraryPcm that owns the handle and its hardware parameters and releases both when destroyed.
 * The Pcm methods pass on ALSA's own convention of negative codes for failure, and callers turn
 * these into AlsaError with the name of the function that failed. Library's own methods build that
 * error themselves.
 */
#include "vokra/audio/alsa/pcm.hpp"

#include <alsa/asoundlib.h>
#include <fmt/format.h>

namespace vokra::audio::alsa {

// The base class is initialised first, so the message is formatted while function still holds its
// text; only then is the string moved into the member. With code -EINVAL the text ends in 'Invalid
// argument'.
AlsaError::AlsaError(std::string function, int code)
    : common::Error(fmt::format("ALSA function '{}' failed with error '{}'", function, snd_strerror(code))),
      function_(std::move(function)),
      code_(code) {}

namespace {

// Sole owner of the handle it is given. The parameter set is allocated separately, and the other
// hw_params methods need it.
class LibraryPcm final : public Pcm {
public:
    explicit LibraryPcm(snd_pcm_t* pcm) : pcm_(pcm) {}
    ~LibraryPcm() override {
        // Still null when the device was opened but hw_params_malloc was never called or failed.
        if (params_ != nullptr) snd_pcm_hw_params_free(params_);
        snd_pcm_close(pcm_);
    }

    // To be called once, before the other hw_params methods: they use params_, and a second call
    // would overwrite the pointer to the first allocation.
    int hw_params_malloc() override { return snd_pcm_hw_params_malloc(&params_); }
    int hw_params_any() override { return snd_pcm_hw_params_any(pcm_, params_); }
    int hw_params_set_channels(unsigned channels) override {
        return snd_pcm_hw_params_set_channels(pcm_, params_, channels);
    }
    // The final 0 asks for exactly this rate, so a device that cannot run at it refuses instead of
    // choosing a neighbouring one.
    int hw_params_set_rate(unsigned rate) override { return snd_pcm_hw_params_set_rate(pcm_, params_, rate, 0); }
    int hw_params_set_format_s16_le() override {
        return snd_pcm_hw_params_set_format(pcm_, params_, SND_PCM_FORMAT_S16_LE);
    }
    int hw_params_set_access_rw_interleaved() override {
        return snd_pcm_hw_params_set_access(pcm_, params_, SND_PCM_ACCESS_RW_INTERLEAVED);
    }
    int hw_params_set_buffer_size_near(unsigned long& frames) override {
        // ALSA reads the wish and writes the accepted size through the same pointer; the copy
        // keeps its own integer type out of the interface.
        snd_pcm_uframes_t f = frames;
        const int r = snd_pcm_hw_params_set_buffer_size_near(pcm_, params_, &f);
        frames = f;
        return r;
    }
    int hw_params_install() override { return snd_pcm_hw_params(pcm_, params_); }
    int hw_params_get_period_size(unsigned long& frames) override {
        snd_pcm_uframes_t f = 0;
        // Receives the rounding direction of the period, which callers are not told.
        int dir = 0;
        const int r = snd_pcm_hw_params_get_period_size(params_, &f, &dir);
        frames = f;
        return r;
    }
    // Asks the device for its current configuration in a temporary parameter set, leaving params_
    // untouched.
    int current_format_is_s16_le(bool& is_s16_le) override {
        snd_pcm_hw_params_t* current = nullptr;
        if (int r = snd_pcm_hw_params_malloc(&current); r < 0) return r;
        int r = snd_pcm_hw_params_current(pcm_, current);
        // Starting from UNKNOWN makes is_s16_le false when either query fails.
        snd_pcm_format_t format = SND_PCM_FORMAT_UNKNOWN;
        if (r >= 0) r = snd_pcm_hw_params_get_format(current, &format);
        snd_pcm_hw_params_free(current);
        is_s16_le = format == SND_PCM_FORMAT_S16_LE;
        return r;
    }
    int info_name(std::string& name) override {
        snd_pcm_info_t* info = nullptr;
        if (int r = snd_pcm_info_malloc(&info); r < 0) return r;
        const int r = snd_pcm_info(pcm_, info);
        if (r >= 0) {
            const char* n = snd_pcm_info_get_name(info);
            // The text belongs to info, so it is copied before info is freed. On failure the
            // caller's string stays as it was.
            name = n != nullptr ? n : "";
        }
        snd_pcm_info_free(info);
        return r;
    }
    int start() override { return snd_pcm_start(pcm_); }
    int wait(int timeout_ms) override { return snd_pcm_wait(pcm_, timeout_ms); }
    // Depends on the installed channels and format: 16 bytes are 8 frames in mono S16 but 4 in
    // stereo.
    long bytes_to_frames(long bytes) override { return snd_pcm_bytes_to_frames(pcm_, bytes); }
    long readi(std::int16_t* buffer, unsigned long frames) override { return snd_pcm_readi(pcm_, buffer, frames); }
    long writei(const std::int16_t* buffer, unsigned long frames) override {
        return snd_pcm_writei(pcm_, buffer, frames);
    }
    // The last argument silences the library's own message about the error.
    int recover(int error) override { return snd_pcm_recover(pcm_, error, 1); }
    int drain() override { return snd_pcm_drain(pcm_); }

private:
    snd_pcm_t* pcm_;
    snd_pcm_hw_params_t* params_ = nullptr;
};

// The library hands over a malloc'd string, which is copied and released here; a hint without this
// field gives nullopt.
std::optional<std::string> hint_value(const void* hint, const char* id) {
    char* v = snd_device_name_get_hint(hint, id);
    if (v == nullptr) return std::nullopt;
    std::string s(v);
    std::free(v);
    return s;
}

class Library final : public PcmSystem {
public:
    common::Result<std::vector<DeviceHint>, AlsaError> device_hints() override {
        void** hints = nullptr;
        // Card -1 asks for the devices of all cards.
        if (int r = snd_device_name_hint(-1, "pcm", &hints); r < 0) return std::unexpected(AlsaError("snd_device_name_hint", r));
        std::vector<DeviceHint> out;
        // The array has no length; a null entry ends it.
        for (void** h = hints; *h != nullptr; ++h) {
            DeviceHint hint;
            const auto ioid = hint_value(*h, "IOID");
            hint.name = hint_value(*h, "NAME");
            hint.description = hint_value(*h, "DESC");
            // ALSA leaves IOID out for devices that go both ways, so a missing value has to fall
            // through to Both. Comparing an empty optional with a string is simply false.
            hint.direction = ioid == "Input"    ? HintDirection::Capture
                             : ioid == "Output" ? HintDirection::Playback
                                                : HintDirection::Both;
            out.push_back(std::move(hint));
        }
        snd_device_name_free_hint(hints);
        return out;
    }

    // The mode 0 opens the device in blocking mode, so reads and writes wait for the device. On
    // success the returned object takes over the handle.
    common::Result<std::unique_ptr<Pcm>, AlsaError> open(const std::string& name, StreamDirection stream) override {
        snd_pcm_t* pcm = nullptr;
        const int r = snd_pcm_open(&pcm, name.c_str(),
                                   stream == StreamDirection::Capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK, 0);
        if (r < 0) return std::unexpected(AlsaError("snd_pcm_open", r));
        return std::make_unique<LibraryPcm>(pcm);
    }
};

}  // namespace

std::shared_ptr<PcmSystem> library() { return std::make_shared<Library>(); }

// Strings are printed quoted and escaped, which tells an empty name from an absent one. A device
// without a description reads: name: "duplex", description: (none), direction: Both.
std::string describe(const DeviceHint& hint) {
    auto opt = [](const std::optional<std::string>& s) { return s ? fmt::format("{:?}", *s) : std::string("(none)"); };
    const char* dir = hint.direction == HintDirection::Capture    ? "Capture"
                      : hint.direction == HintDirection::Playback ? "Playback"
                                                                  : "Both";
    return fmt::format("name: {}, description: {}, direction: {}", opt(hint.name), opt(hint.description), dir);
}

}  // namespace vokra::audio::alsa
