/*
 * Locates the files of a speech model directory and reads its injection settings.
 * load_asr_injection_resources ties the steps together: the model file set, the injection graph,
 * the main config, the grapheme-to-phoneme folder, the version check and, for version 2, the
 * entity states. The first step that fails ends the load with its error. The smaller loaders can
 * also be called alone and repeat the checks they depend on.
 */
#include "vokra/asr_injection/resources.hpp"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "vokra/common/text.hpp"
#include "vokra/decoder_bridge/model.hpp"

namespace vokra::asr_injection {

namespace fs = std::filesystem;
using vokra::common::debug_quoted;

namespace {

// Goes by the error code and not by the kind of entry, so a file and a folder pass alike. It does
// not tell whether the content can be read.
bool status_readable(const fs::path& p) {
    std::error_code ec;
    (void)fs::status(p, ec);
    return !ec;
}

// The whole file, or "can't open config at path ..." caused by the system error.
Result<std::string> read_config_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // errno has to be taken before the message is built, since later calls may overwrite it.
        const std::error_code code(errno, std::generic_category());
        return std::unexpected(Error("can't open config at path " + debug_quoted(path.native()), vokra::decoder_bridge::IoError(code)));
    }
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

}  // namespace

vokra::decoder_bridge::BridgeResult<ModelFileSet> load_model_file_set(const fs::path& model_dir) {
    if (!status_readable(model_dir))
        return std::unexpected(vokra::decoder_bridge::BridgeError::resource_not_found(model_dir.native()));
    ModelFileSet set{model_dir / "a.vokra", model_dir / "w.vokra", model_dir / "l.vokra",
                     model_dir / "r.vokra", model_dir / "u.vokra", model_dir / "config.json"};
    // u.vokra is not in this list: update_speech_model asks for it, and only for version 2.
    if (auto ok = vokra::decoder_bridge::check_mandatory_files({set.a_path, set.w_path, set.l_path, set.r_path, set.config_path});
        !ok)
        return std::unexpected(std::move(ok.error()));
    return set;
}

// Checks the model file set first, so a missing mandatory file is reported before config.json is
// opened or parsed.
Result<InjectionsConfig> load_injections_config(const fs::path& model_dir) {
    auto set = load_model_file_set(model_dir);
    if (!set) return std::unexpected(std::move(set.error()));
    auto text = read_config_text(set->config_path);
    if (!text) return std::unexpected(std::move(text.error()));
    auto config = parse_injections_config(*text);
    if (!config) return std::unexpected(std::move(config.error()));
    return std::move(*config);
}

Result<InjectionsEntityStates> load_inj_v2_config(const fs::path& model_dir) {
    const fs::path folder = model_dir / "inj_v2";
    // The folder is tested apart from its JSON file, so that a model without inj_v2 gets an error
    // naming the model and not a config path.
    if (!status_readable(folder))
        return std::unexpected(Error("Missing inj_v2 folder in ASR model " + debug_quoted(model_dir.native())));
    auto text = read_config_text(folder / "config_inj_v2.json");
    if (!text) return std::unexpected(std::move(text.error()));
    auto states = parse_inj_v2_config(*text);
    if (!states) return std::unexpected(std::move(states.error()));
    return std::move(*states);
}

Result<AsrInjectionResources> load_asr_injection_resources(const fs::path& model_dir, const fs::path& g2p_models_dir) {
    auto set = load_model_file_set(model_dir);
    if (!set) return std::unexpected(std::move(set.error()));
    const fs::path inj = model_dir / "inj.vokra";
    if (!status_readable(inj)) return std::unexpected(Error("File not found: " + debug_quoted(inj.native())));
    // Runs the file set check once more, because load_injections_config does not take a set that
    // is already loaded.
    auto config = load_injections_config(model_dir);
    if (!config) return std::unexpected(std::move(config.error()));
    if (!status_readable(g2p_models_dir))
        return std::unexpected(
            Error("g2p models directory not found at path : " + debug_quoted(g2p_models_dir.native()),
                  Error("the setting `g2p_models` (option -g) names the folder of the grapheme-to-phoneme models")));
    // A copy, so the version stays usable after config has been moved into the result.
    const std::int32_t version = config->injections_engine.version;
    bool supported = false;
    for (std::int32_t v : kSupportedInjectionVersions) supported = supported || v == version;
    if (!supported)
        return std::unexpected(Error(fmt::format(
            "Injections model version {} is not supported by the version of the platform. The supported versions are: [{}]",
            version, fmt::join(kSupportedInjectionVersions, ", "))));
    // Filled only after the checks above. A caller gets either a complete set of resources or an
    // error.
    AsrInjectionResources out;
    // For other versions entity_states is not set. update_speech_model refuses a version 2 update
    // without it, and check_values_injectable skips its n-gram check.
    if (version == 2) {
        auto states = load_inj_v2_config(model_dir);
        if (!states) return std::unexpected(std::move(states.error()));
        out.entity_states = std::move(*states);
    }
    out.config = std::move(*config);
    out.model_dir = model_dir;
    out.g2p_models_dir = g2p_models_dir;
    // The path of r.vokra is not carried over; here it serves only the check for mandatory files.
    out.a_path = set->a_path;
    out.l_path = set->l_path;
    out.u_path = set->u_path;
    out.w_path = set->w_path;
    out.inj_path = inj;
    out.config_path = set->config_path;
    // Always on for resources loaded this way. update_pronunciation_graph hands it to the decoding
    // library.
    out.augmentation_flag = true;
    return out;
}

}  // namespace vokra::asr_injection
