#pragma once
// A thin seam in front of the ALSA PCM calls, so that the capture and
// playback code runs against the library or against a fake. Each method is
// one library call and returns its result (negative: -errno).

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vokra/common/error.hpp"

namespace vokra::audio::alsa {

// "ALSA function '<function>' failed with error '<text of -code>'".
class AlsaError : public common::Error {
public:
    AlsaError(std::string function, int code);
    const std::string& function() const noexcept { return function_; }
    int code() const noexcept { return code_; }

private:
    std::string function_;
    int code_;
};

enum class StreamDirection { Playback, Capture };
enum class HintDirection { Capture, Playback, Both };

struct DeviceHint {
    std::optional<std::string> name;
    std::optional<std::string> description;
    HintDirection direction = HintDirection::Both;
};

// One open PCM with its hardware parameter object. Destroying it frees the
// parameters and closes the device.
class Pcm {
public:
    virtual ~Pcm() = default;
    virtual int hw_params_malloc() = 0;
    virtual int hw_params_any() = 0;
    virtual int hw_params_set_channels(unsigned channels) = 0;
    virtual int hw_params_set_rate(unsigned rate) = 0;
    virtual int hw_params_set_format_s16_le() = 0;
    virtual int hw_params_set_access_rw_interleaved() = 0;
    // Asks for a buffer of about `frames`; sets it to the size the device chose.
    virtual int hw_params_set_buffer_size_near(unsigned long& frames) = 0;
    virtual int hw_params_install() = 0;
    virtual int hw_params_get_period_size(unsigned long& frames) = 0;
    // Reads back the installed format: sets is_s16_le.
    virtual int current_format_is_s16_le(bool& is_s16_le) = 0;
    virtual int info_name(std::string& name) = 0;
    virtual int start() = 0;
    // Waits up to timeout_ms for the device: 1 ready, 0 timed out, negative error.
    virtual int wait(int timeout_ms) = 0;
    virtual long bytes_to_frames(long bytes) = 0;
    virtual long readi(std::int16_t* buffer, unsigned long frames) = 0;
    virtual long writei(const std::int16_t* buffer, unsigned long frames) = 0;
    // Brings the device back after an overrun or underrun.
    virtual int recover(int error) = 0;
    virtual int drain() = 0;
};

// The ALSA library, or a fake of it.
class PcmSystem {
public:
    virtual ~PcmSystem() = default;
    virtual common::Result<std::vector<DeviceHint>, AlsaError> device_hints() = 0;
    virtual common::Result<std::unique_ptr<Pcm>, AlsaError> open(const std::string& name, StreamDirection stream) = 0;
};

// The real library.
std::shared_ptr<PcmSystem> library();

// Renders a hint for the device list in the logs.
std::string describe(const DeviceHint& hint);

}  // namespace vokra::audio::alsa
