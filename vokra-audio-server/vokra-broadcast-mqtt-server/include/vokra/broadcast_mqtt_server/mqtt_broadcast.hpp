#pragma once
// MQTT mode of the audio server: every captured frame is published, as one
// WAV file, on tavrin/audioServer/{siteId}/audioFrame as soon as it is read.

#include <string>

#include "tavrin/audio_server.hpp"
#include "vokra/audio/source.hpp"
#include "vokra/common/error.hpp"

namespace vokra::broadcast_mqtt_server {

inline constexpr std::string_view kMqttLog = "vokra_broadcast_mqtt_server";

// Reads the source and publishes each frame until the source closes (then
// "Source has closed." and success) or a read, the WAV writer or a publish
// fails (that error).
common::Result<void> run_mqtt_broadcast(audio::Source& source, tavrin::AudioServerBackendFacade& facade,
                                        const std::string& site_id);

}  // namespace vokra::broadcast_mqtt_server
