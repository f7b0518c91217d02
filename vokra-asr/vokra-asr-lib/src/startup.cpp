/*
 * Collects what a session needs before it starts: the configuration, the decoder overrides and an
 * assistant that has an ASR model. The steps run in a fixed order and the first failure is
 * returned, except that a failed assistant load is held back until the model option has been read.
 */
#include "vokra/asr/startup.hpp"

#include "vokra/asr/model_selection.hpp"

namespace vokra::asr {

namespace cli = vokra::common::cli;
namespace fs = std::filesystem;
using vokra::common::Error;

common::Result<StartupInputs> prepare_startup(const cli::Matches& matches, const SettingsCheck& check_first) {
    StartupInputs in{cli::load_configuration(matches, kSection), {}, std::nullopt};
    if (auto checked = cli::check_settings(in.context); !checked) return std::unexpected(Error(checked.error()));
    // The values that can only fail are refused before the assistant is
    // looked for.
    if (check_first)
        if (auto checked = check_first(in.context); !checked) return std::unexpected(checked.error());
    auto overrides = read_decoder_overrides(in.context);
    if (!overrides) return std::unexpected(overrides.error());
    in.overrides = std::move(*overrides);

    auto assistant_path = cli::resolve_required(in.context, "assistant");
    if (!assistant_path) return std::unexpected(Error(assistant_path.error()));
    // Held as a result instead of returned at once: when a model is given, an assistant that
    // cannot be loaded is no failure. The path itself must still resolve.
    common::Result<cli::Assistant> assistant = std::unexpected(Error());
    {
        // With an error code, a path that cannot be examined counts as not a directory instead of
        // throwing.
        std::error_code ec;
        if (fs::is_directory(*assistant_path, ec)) {
            auto loaded = cli::Assistant::load(*assistant_path);
            if (loaded)
                assistant = std::move(*loaded);
            else
                assistant = std::unexpected(Error(loaded.error()));
        } else {
            assistant = std::unexpected(Error(cli::AssistantError::not_directory(*assistant_path)));
        }
    }

    auto model = cli::resolve_option(in.context, "model");
    if (!model) return std::unexpected(Error(model.error()));
    if (*model) {
        // Without a loaded assistant, the model is put on an empty one.
        in.assistant = with_asr_model(assistant ? *assistant : cli::Assistant{}, **model);
    } else {
        if (!assistant) return std::unexpected(cli::no_assistant(assistant.error()));
        in.assistant = *assistant;
    }

    if (!in.assistant.asr) return std::unexpected(cli::no_assistant(Error("couldn't find any ASR model")));
    return in;
}

}  // namespace vokra::asr
