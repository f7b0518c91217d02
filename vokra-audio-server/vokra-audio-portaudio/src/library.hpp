#pragma once
// PortAudio's library state, initialised and terminated in pairs.

#include <mutex>

#include <portaudio.h>

#include "vokra/audio/portaudio/portaudio.hpp"

namespace vokra::audio::portaudio {

// PortAudio's initialise and terminate are not safe to call from several
// threads at once; captures and plays run on their own threads.
std::mutex& library_mutex();

// Sends the messages of the sound libraries under PortAudio (ALSA, JACK) to
// the logger at debug level instead of standard error. Done once.
void route_sound_library_messages();

// Holds one initialisation of PortAudio; terminates it when destroyed.
class Library {
public:
    Library() {
        route_sound_library_messages();
        std::lock_guard lock(library_mutex());
        error_ = Pa_Initialize();
    }
    ~Library() {
        if (error_ != paNoError) return;
        std::lock_guard lock(library_mutex());
        Pa_Terminate();
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    PaError error() const noexcept { return error_; }

private:
    PaError error_;
};

// Closes a stream when destroyed (stopping it first when still running).
class StreamGuard {
public:
    PaStream* stream = nullptr;
    ~StreamGuard() {
        if (stream == nullptr) return;
        if (Pa_IsStreamStopped(stream) == 0) Pa_AbortStream(stream);
        Pa_CloseStream(stream);
    }
};

}  // namespace vokra::audio::portaudio
