#pragma once
// The hijack input: a TCP client sends one WAV stream (16 kHz, mono, 16-bit
// integers) whose audio the capture side then serves instead of the
// microphone's. The server accepts each connection, opens it as a WAV
// source (reading each header on a thread of its own) and hands it to the
// hijack feeder; it never writes to a client.

#include <cstddef>
#include <string>

#include "vokra/audio/wav_source.hpp"
#include "vokra/common/channel.hpp"

namespace vokra::audio_server {

inline constexpr std::string_view kCliLog = "vokra_audio_server_cli";

// Connections that may be waiting for their header at once; a newer one
// shuts the oldest down.
inline constexpr std::size_t kMaxPendingHijackHeaders = 8;

// Body of the thread "audio.hijack" over a listening socket (owned from now
// on). Failed connections and streams are logged and the next one is
// accepted; it ends only when the listening socket itself stops working.
void run_hijack_server(int listener, std::string address, std::size_t frame_size,
                       common::Sender<audio::WavSource> streams,
                       audio::StreamTimeLimits limits = audio::StreamTimeLimits{});

}  // namespace vokra::audio_server
