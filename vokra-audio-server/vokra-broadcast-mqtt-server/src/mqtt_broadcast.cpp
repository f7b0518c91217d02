#include "vokra/broadcast_mqtt_server/mqtt_broadcast.hpp"

#include <cstdint>
#include <vector>

#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/log.hpp"

namespace vokra::broadcast_mqtt_server {

namespace log = common::log;

common::Result<void> run_mqtt_broadcast(audio::Source& source, tavrin::AudioServerBackendFacade& facade,
                                        const std::string& site_id) {
    log::info(kMqttLog, "Starting broadcasting audio on tavrin as site \"{}\"", site_id);
    for (;;) {
        auto read = source.read();
        if (!read) return std::unexpected(read.error());
        if (!*read) {
            log::info(kMqttLog, "Source has closed.");
            return {};
        }
        std::vector<std::uint8_t> wav;
        wav.reserve(1024);
        if (auto written = audio::frame_to_wav(wav, ***read); !written)
            return std::unexpected(common::Error(written.error().display()));
        read->reset();
        if (auto published = facade.publish_audio_frame(tavrin::AudioFrameMessage{std::move(wav), site_id});
            !published)
            return std::unexpected(published.error());
    }
}

}  // namespace vokra::broadcast_mqtt_server
