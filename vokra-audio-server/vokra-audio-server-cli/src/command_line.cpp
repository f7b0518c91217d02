#include "vokra/audio_server/command_line.hpp"

#include "vokra/common/cli/config.hpp"

namespace vokra::audio_server {

using vokra::common::cli::CommandLine;

void declare_options(CLI::App& app, CommandLine& cl) {
    app.description("Vokra Audio Server command line interface");
    app.set_version_flag("-V,--version", std::string(kProgramName) + " " + kVersion);

    cl.option("hijack", "--hijack", "Hijackable bind for debug", std::nullopt, false, "HOST:PORT");
    cl.option("frame", "-f,--frame", "Frame size", std::string("256"), false, "VALUE");
    cl.flag("nomike", "--no-mike", "Use a silent source instead of a mike (requires hijack)");
    cl.alias("nomike", "no-mike");
    cl.option("mike", "--mike", "Preferred mike name instead of portaudio default", std::nullopt, false, "NAME");
    cl.flag("disable_playback", "--disable-playback", "Disable audio playback for this server");
    cl.flag("disable_capture", "--disable-capture", "Disable audio capture for this server");
    cl.option("output", "-o,--output", "Preferred output name instead of portaudio default", std::nullopt, false, "NAME");
    cl.option("alsa_capture", "--alsa-capture", "Use the specified ALSA device instead of the default as a source",
              std::nullopt, false, "ALSA_CAPTURE");
    cl.option("alsa_playback", "--alsa-playback", "Use the specified ALSA device instead of the default as a playback",
              std::nullopt, false, "ALSA_PLAYBACK");

    // `nomike` needs `hijack`, and `disable_capture` makes both moot: checked
    // once the settings are read, alike from the command line and the file.

    // The shared options, with bind between the MQTT options and assistant.
    vokra::common::cli::add_shared_options(cl);
    // Accepted as every program's, but the audio server reads neither: not
    // shown in its help.
    for (const auto& d : cl.declared())
        if (d.key == "assistant" || d.key == "user_dir") d.option->group("");
    cl.option("bind", "-b,--bind", "Bind to site id and address ([<site_id>]@{<host>:<port>|mqtt})",
              std::string("mqtt"), false, "BIND")
        ->check(vokra::common::cli::audio_server_option_validator());
}

}  // namespace vokra::audio_server
