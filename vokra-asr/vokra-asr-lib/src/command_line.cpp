/*
 * Declares the command line in two groups that land in different places. The general options are
 * registered through the CommandLine helper under a key, and the decoder code later looks up the
 * same keys, such as "beam_size". The arguments of the subcommand are bound straight to the fields
 * of the FileCommand, which CLI11 fills while it parses. That record must therefore outlive the
 * parse, and its fields mean nothing before it.
 */
#include "vokra/asr/command_line.hpp"

#include "vokra/common/cli/config.hpp"

namespace vokra::asr {

using vokra::common::cli::CommandLine;

CLI::App* declare_options(CLI::App& app, CommandLine& cl, FileCommand& file) {
    app.description("Vokra Automatic Speech Recognition");
    app.set_version_flag("-V,--version", std::string(kProgramName) + " " + kVersion);

    cl.option("model", "-m,--model", "Path to ASR model", std::nullopt, false, "MODEL_DIR");
    cl.flag("no_vokra_audio_server_replay", "--no-vokra-audio-server-replay",
            "Disable replay protocol (compatibility with third party audio-server)");
    cl.option("thread_number", "--thread-number", "Set the number of handler threads to handle asr requests",
              std::nullopt, false, "NUMBER");
    cl.option("beam_size", "--beam-size", "Beam size", std::nullopt, false, "VALUE");
    cl.option("min_active", "--min-active", "Min active", std::nullopt, false, "VALUE");
    cl.option("max_active", "--max-active", "Max active", std::nullopt, false, "VALUE");
    cl.option("lattice_beam_size", "--lattice-beam-size", "Lattice beam size", std::nullopt, false, "VALUE");
    cl.option("acoustic_scale", "--acoustic-scale", "Acoustic scale", std::nullopt, false, "VALUE");
    cl.flag("use_final_probs", "--use-final-probs", "Use final probabilities");
    cl.option("endpointing", "--endpointing", "Endpointing parameters", std::nullopt, false, "VALUE");
    cl.flag("partial", "--partial", "Send partial text captures to bus");
    cl.option("partial_period_ms", "--partial-period-ms", "Period to send partial captures in milliseconds",
              std::string("250"), false, "PERIOD");

    vokra::common::cli::add_shared_options(cl);
    cl.option("audio", "--audio",
              "Audio server site id and address [{<site_id>|+}]@{<host>:<port>|mqtt}, e.g. "
              "'garage@localhost:26300', 'kitchen@mqtt', '+@mqtt'. Note that '+' is only available for MQTT and "
              "allows the application to listen to audio from all sites",
              std::string("+@mqtt"), true, "AUDIO")
        ->check(vokra::common::cli::audio_server_option_validator());

    // This --endpointing is a switch that lets endpoint rules end a session, while the one on the
    // main command takes the text of the rules themselves. Both can be given in one call, one
    // before "file" and one after it.
    CLI::App* sub = app.add_subcommand("file", "Run ASR on a given file");
    sub->add_flag("--endpointing", file.endpointing, "Enable endpointing");
    sub->add_flag("--realtime", file.realtime, "Enable realtime");
    // Kept as text here; run_file_mode turns it into a number and reports a bad one as its own
    // error.
    sub->add_option("--loops", file.loops, "Number of time to run decoding")->type_name("VALUE");
    sub->add_option("wav", file.wav, "Wav files to decode")->required()->type_name("WAV_FILE");
    // The app owns the subcommand, so the pointer is valid as long as the app is and must not be
    // deleted.
    return sub;
}

}  // namespace vokra::asr
