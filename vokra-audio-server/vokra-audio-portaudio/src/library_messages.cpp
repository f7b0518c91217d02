// The sound libraries under PortAudio print their own messages on standard
// error: on a machine without a sound card, a hundred lines of probing
// noise. They go to our logger at debug level instead.

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "library.hpp"
#include "vokra/common/log.hpp"

namespace vokra::audio::portaudio {

namespace {

constexpr std::string_view kAlsaLog = "vokra_audio_portaudio::alsa";
constexpr std::string_view kJackLog = "vokra_audio_portaudio::jack";

void alsa_message(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    common::log::debug(kAlsaLog, "{}:{}:({}) {}{}{}", file != nullptr ? file : "?", line,
                       function != nullptr ? function : "?", text, err != 0 ? ": " : "",
                       err != 0 ? snd_strerror(err) : "");
}

void jack_message(const char* text) { common::log::debug(kJackLog, "{}", text != nullptr ? text : ""); }

}  // namespace

void route_sound_library_messages() {
    static std::once_flag once;
    std::call_once(once, [] {
        snd_lib_error_set_handler(alsa_message);
        // The JACK client library comes with PortAudio when it was built
        // with JACK; it is looked up rather than linked.
        using SetFunction = void (*)(void (*)(const char*));
        for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
            if (auto* set = reinterpret_cast<SetFunction>(::dlsym(RTLD_DEFAULT, name))) set(jack_message);
    });
}

}  // namespace vokra::audio::portaudio
