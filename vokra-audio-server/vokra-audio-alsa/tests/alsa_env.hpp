#pragma once
// A private ALSA configuration for the tests: HOME points at a temporary
// directory whose .asoundrc defines plugin devices over files, since the
// machine may have no sound card.
//   "vokra_capture"  captures from <dir>/capture.raw (then silence)
//   "vokra_playback" plays into <dir>/playback.raw

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vokra/testing/scratch_dir.hpp"

namespace vokra::audio::alsa::testenv {

// The folder is made by the first test that asks and lives as long as the
// process: ALSA reads the configuration once.
inline const std::filesystem::path& dir() {
    static const vokra::testing::ScratchDir scratch;
    static const std::filesystem::path path = [] {
        const std::filesystem::path d = scratch.path();
        std::ofstream rc(d / ".asoundrc");
        rc << "pcm.vokra_capture {\n  type file\n  slave.pcm \"null\"\n  file \"/dev/null\"\n  infile \""
           << (d / "capture.raw").string() << "\"\n  format \"raw\"\n}\n"
           << "pcm.vokra_playback {\n  type file\n  slave.pcm \"null\"\n  file \"" << (d / "playback.raw").string()
           << "\"\n  format \"raw\"\n}\n";
        rc.close();
        ::setenv("HOME", d.c_str(), 1);
        return d;
    }();
    return path;
}

}  // namespace vokra::audio::alsa::testenv
