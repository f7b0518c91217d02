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

namespace vokra::audio::alsa::testenv {

struct Config {
    std::filesystem::path path;
    ~Config() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline const std::filesystem::path& dir() {
    static const Config config{[] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vokra-alsa-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        const std::filesystem::path d = tmpl;
        std::ofstream rc(d / ".asoundrc");
        rc << "pcm.vokra_capture {\n  type file\n  slave.pcm \"null\"\n  file \"/dev/null\"\n  infile \""
           << (d / "capture.raw").string() << "\"\n  format \"raw\"\n}\n"
           << "pcm.vokra_playback {\n  type file\n  slave.pcm \"null\"\n  file \"" << (d / "playback.raw").string()
           << "\"\n  format \"raw\"\n}\n";
        rc.close();
        ::setenv("HOME", d.c_str(), 1);
        return d;
    }()};
    return config.path;
}

}  // namespace vokra::audio::alsa::testenv
