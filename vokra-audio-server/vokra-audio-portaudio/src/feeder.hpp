#pragma once
// The playback feeder: decodes a WAV file's samples into buffers of
// frames_per_buffer × channels samples (the last one completed with zeros),
// then queues silent buffers that cover the suggested output latency.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vokra/audio/wav.hpp"
#include "vokra/common/channel.hpp"

namespace vokra::audio::portaudio {

using SampleBuffer = std::vector<std::int16_t>;

// Silent buffers queued after the audio: the integer part of
// latency × rate / frames_per_buffer, plus one.
std::size_t padding_buffers(double suggested_latency, double sample_rate, std::size_t frames_per_buffer);

// Ends at the end of the padding, at the first sample that cannot be read
// (nothing more is sent), or when nobody receives any more.
void feed_portaudio_playback(WavReader reader, double suggested_latency, double sample_rate,
                             std::size_t frames_per_buffer, std::size_t channels,
                             common::Sender<SampleBuffer> out);

}  // namespace vokra::audio::portaudio
