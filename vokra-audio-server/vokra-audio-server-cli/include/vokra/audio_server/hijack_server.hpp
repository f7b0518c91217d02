#pragma once
// The hijack input: a TCP client sends one WAV stream (16 kHz, mono, 16-bit
// integers) whose audio the capture side then serves instead of the
// microphone's. The server accepts each connection, opens it as a WAV
// source (reading each header on a thread of its own) and hands it to the
// hijack feeder. A refused stream is answered on its connection with one
// line, and reported to whoever waits for that audio.

#include <cstddef>
#include <functional>
#include <string>

#include "vokra/audio/wav_source.hpp"
#include "vokra/common/channel.hpp"

namespace vokra::audio_server {

inline constexpr std::string_view kCliLog = "vokra_audio_server_cli";

// Connections that may be waiting for their header at once; a newer one
// shuts the oldest down.
inline constexpr std::size_t kMaxPendingHijackHeaders = 8;

// Told why a hijack stream was refused (the text the client is sent after
// "refused: "), on the thread that read its header.
using HijackRefused = std::function<void(const std::string& why)>;

// Body of the thread "audio.hijack" over a listening socket (owned from now
// on). Failed connections and streams are logged, `refused` is told, and the
// next one is accepted; it ends only when the listening socket itself stops
// working.
void run_hijack_server(int listener, std::string address, std::size_t frame_size,
                       common::Sender<audio::WavSource> streams,
                       audio::StreamTimeLimits limits = audio::StreamTimeLimits{}, HijackRefused refused = {});

}  // namespace vokra::audio_server
