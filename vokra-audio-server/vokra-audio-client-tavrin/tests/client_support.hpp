#pragma once
// Helpers of the intake tests: the shared WAV frames, and log capture.

#include "vokra/audio/test_frames.hpp"
#include "vokra/common/log.hpp"

namespace client_test {

using audio_test::custom_frame;
using audio_test::server_frame;
using vokra::common::log::Capture;

}  // namespace client_test
