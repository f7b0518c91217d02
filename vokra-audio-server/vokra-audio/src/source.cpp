#include "vokra/audio/source.hpp"

namespace vokra::audio {

std::string_view to_string(SourceState state) noexcept {
    switch (state) {
        case SourceState::Started: return "Started";
        case SourceState::Stopped: return "Stopped";
        case SourceState::Exited: return "Exited";
    }
    return "Unknown";
}

AudioTimeoutError AudioTimeoutError::timeout() {
    return AudioTimeoutError(Kind::Timeout, std::string(kTimeoutText), nullptr);
}

std::string_view AudioTimeoutError::debug_name() const noexcept {
    return kind_ == Kind::Timeout ? "Timeout" : "OtherError";
}

}  // namespace vokra::audio
