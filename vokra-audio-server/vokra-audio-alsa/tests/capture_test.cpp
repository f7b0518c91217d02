/*
 * Tests the ALSA capture through the MikeSource interface: start, read, stop and state. One test
 * records through the real library from a file-backed device, and another has it open an unknown
 * one; the rest use the scripted device from fake_pcm.hpp to force refusals, overruns, short reads
 * and silence. A successful start consumes the first frame, so scripts and expected data are
 * shifted by one. The capture thread owns the device and is detached, so its closing is polled
 * with eventually.
 */
#include <cerrno>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "alsa_env.hpp"
#include "fake_pcm.hpp"
#include "vokra/audio/alsa/capture.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/wait.hpp"

using namespace vokra::audio;
using namespace vokra::audio::alsa;
using namespace std::chrono;
namespace common = vokra::common;

namespace {

using vokra::testing::eventually;

}  // namespace

// Compares recorded frames with known file contents, then starts the same source again to show
// that a stop leaves the device usable.
TEST(AlsaCapture, YieldsTheDevicesSamplesInFramesOfTheConfiguredSize) {
    const auto& dir = testenv::dir();
    std::vector<std::int16_t> samples(256 * 8);
    // A ramp makes each position recognisable, so a shifted or repeated frame would not match. The
    // values run from -5000 to 9329 and fit in 16 bits.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 7 - 5000);
    {
        // The enclosing block closes the stream, so all 4096 bytes are written before the device
        // opens the file.
        std::ofstream raw(dir / "capture.raw", std::ios::binary);
        raw.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    common::log::Capture capture("debug");
    auto source = make_mike_source(256, "vokra_capture");
    ASSERT_TRUE(source->start()) << "start";
    EXPECT_TRUE(capture.contains("INFO:vokra_audio_alsa::capture: Starting ALSA capture on device \"vokra_capture\""));
    EXPECT_TRUE(capture.contains("DEBUG:vokra_audio_alsa::capture: Alsa initialization looking good"));
    // The first frame completed the start; the next ones follow it in the file.
    for (std::size_t frame = 1; frame < 8; ++frame) {
        auto r = source->read();
        // The outer result reports an error, the inner optional whether there is a frame; both
        // must hold.
        ASSERT_TRUE(r && *r) << frame;
        ASSERT_EQ((**r)->sample_count(), 256u);
        EXPECT_TRUE(std::equal((**r)->samples().begin(), (**r)->samples().end(), samples.begin() + frame * 256))
            << frame;
    }
    ASSERT_TRUE(source->stop());
    EXPECT_TRUE(eventually([&] { return capture.contains("DEBUG:vokra_audio_alsa::capture: ALSA capture source ended"); }));
    // The device can be opened again.
    ASSERT_TRUE(source->start());
    ASSERT_TRUE(source->read().value().has_value());
    ASSERT_TRUE(source->stop());
}

TEST(AlsaCapture, AnUnknownDeviceFailsTheStart) {
    auto source = make_mike_source(256, "no_such_vokra_device");
    // Must run before start opens the device, so that ALSA finds the private configuration when it
    // first reads one.
    testenv::dir();
    auto r = source->start();
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().display().find("ALSA function 'snd_pcm_open' failed with error"), std::string::npos)
        << r.error().display();
    EXPECT_EQ(source->state().value(), SourceState::Stopped);
}

// Refuses one call at a time, from the first settings to the start of the stream, and expects the
// failing function's name in the error.
TEST(AlsaCapture, ARefusedParameterFailsTheStartAndClosesTheDevice) {
    for (const char* call : {"snd_pcm_hw_params_set_rate", "snd_pcm_hw_params_set_channels",
                             "snd_pcm_hw_params_set_buffer_size_near", "snd_pcm_hw_params", "snd_pcm_start"}) {
        auto system = std::make_shared<fake::System>();
        // The key is the ALSA function name, the same text that capture puts into its AlsaError.
        system->device->refuse[call] = -EINVAL;
        auto source = make_mike_source(4, "fake", system);
        auto r = source->start();
        ASSERT_FALSE(r) << call;
        EXPECT_EQ(r.error().display(), std::string("ALSA function '") + call + "' failed with error 'Invalid argument'");
        EXPECT_TRUE(eventually([&] { return system->device->closed() == 1; })) << call;
    }
}

TEST(AlsaCapture, AnOverrunIsRecoveredWithAWarning) {
    common::log::Capture capture("warn");
    auto system = std::make_shared<fake::System>();
    // Two good frames, an overrun, then good frames again.
    system->device->reads = {4, 4, -EPIPE, 4, 4};
    auto source = make_mike_source(4, "fake", system);
    ASSERT_TRUE(source->start());
    for (int i = 0; i < 3; ++i) {
        auto r = source->read();
        ASSERT_TRUE(r && *r) << i;
        EXPECT_EQ((**r)->sample_count(), 4u);
    }
    EXPECT_TRUE(system->device->called("snd_pcm_recover"));
    EXPECT_TRUE(capture.contains("WARN:vokra_audio_alsa::capture: ALSA capture overrun on \"fake\"; recovered and going on"));
    EXPECT_EQ(source->state().value(), SourceState::Started);
}

// Each script starts with one good frame so that start succeeds and the failure reaches the first
// read.
TEST(AlsaCapture, ReadErrorsEndTheCaptureOnce) {
    struct Case {
        const char* what;
        std::deque<long> reads;
        bool recover_fails;
        std::string text;
    };
    const Case cases[] = {
        {"unrecoverable overrun", {4, -EPIPE}, true, "an error occured: ALSA function 'snd_pcm_readi' failed with error 'Broken pipe'"},
        {"device error", {4, -EIO}, false, "an error occured: ALSA function 'snd_pcm_readi' failed with error 'Input/output error'"},
        {"short read", {4, 3}, false, "an error occured: pcm.readi returned only 3 samples"},
    };
    for (const auto& c : cases) {
        auto system = std::make_shared<fake::System>();
        system->device->reads = c.reads;
        // With recovery refused as well, the error still names snd_pcm_readi, the call that first
        // failed.
        if (c.recover_fails) system->device->refuse["snd_pcm_recover"] = -EPIPE;
        auto source = make_mike_source(4, "fake", system);
        ASSERT_TRUE(source->start()) << c.what;
        auto r = source->read();
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error().display(), c.text) << c.what;
        EXPECT_EQ(source->state().value(), SourceState::Stopped) << c.what;
        EXPECT_TRUE(eventually([&] { return system->device->closed() == 1; })) << c.what;
    }
}

// With no data there is no send to fail, so the thread can notice the stop only when a wait times
// out.
TEST(AlsaCapture, StopReleasesADeviceThatDeliversNothing) {
    auto system = std::make_shared<fake::System>();
    auto source = make_mike_source(4, "fake", system, MikeTimings{400, milliseconds(5), seconds(3)});
    ASSERT_TRUE(source->start());
    {
        // The capture thread is already running and reads this field under the same mutex.
        std::lock_guard lock(system->device->mutex);
        system->device->wait_result = 0;  // the device goes quiet
    }
    ASSERT_TRUE(source->stop());
    EXPECT_TRUE(eventually([&] { return system->device->closed() == 1; }));
}

TEST(AlsaCapture, AStartThatSeesNoFrameFailsAndReleasesTheDevice) {
    auto system = std::make_shared<fake::System>();
    system->device->wait_result = 0;
    // Three waits of 5 ms make up the 15 ms in the expected message.
    auto source = make_mike_source(4, "fake", system, MikeTimings{3, milliseconds(5), seconds(3)});
    auto r = source->start();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().display(), "audio capture delivered no frame within 15 ms; the device was released");
    EXPECT_TRUE(eventually([&] { return system->device->closed() == 1; }));
}

// The filter drops pure playback devices only, so a device that works both ways is listed.
TEST(AlsaCapture, LogsCaptureCapableDevicesOnly) {
    common::log::Capture capture("debug");
    auto system = std::make_shared<fake::System>();
    system->hints = {{"mic", "A microphone", HintDirection::Capture},
                     {"speaker", "A speaker", HintDirection::Playback},
                     {"duplex", std::nullopt, HintDirection::Both}};
    auto source = make_mike_source(4, "fake", system);
    ASSERT_TRUE(source->start());
    EXPECT_TRUE(capture.contains(" -  name: \"mic\", description: \"A microphone\", direction: Capture"));
    EXPECT_TRUE(capture.contains(" -  name: \"duplex\", description: (none), direction: Both"));
    // Searches for the bare word, so the device would be found in any form of log line.
    EXPECT_FALSE(capture.contains("speaker"));
}
