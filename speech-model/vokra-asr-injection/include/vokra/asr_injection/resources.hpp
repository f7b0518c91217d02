#pragma once
// The speech-model injection resources of one speech model directory: the
// checks that the directory holds what an injection needs, its injection
// configuration, and the paths the injection rewrites. Everything here only
// reads.

#include <expected>
#include <filesystem>
#include <optional>

#include "vokra/asr_injection/config.hpp"
#include "vokra/common/error.hpp"
#include "vokra/decoder_bridge/errors.hpp"

namespace vokra::asr_injection {

using Error = vokra::common::Error;
using vokra::common::Result;

// The model files of one speech model directory.
struct ModelFileSet {
    std::filesystem::path a_path;       // "a.vokra"
    std::filesystem::path w_path;       // "w.vokra", the words symbol table
    std::filesystem::path l_path;       // "l.vokra"
    std::filesystem::path r_path;       // "r.vokra"
    std::filesystem::path u_path;       // "u.vokra", not checked
    std::filesystem::path config_path;  // "config.json"
};

// The injection model versions this platform supports, in order.
inline constexpr std::int32_t kSupportedInjectionVersions[] = {1, 2};

// What the injection core reads of a copied speech model.
struct AsrInjectionResources {
    std::optional<InjectionsEntityStates> entity_states;  // "config_inj_v2.json", version 2 only
    InjectionsConfig config;                              // "config.json"
    std::filesystem::path model_dir;
    std::filesystem::path g2p_models_dir;
    std::filesystem::path a_path;       // "a.vokra"
    std::filesystem::path l_path;       // "l.vokra"
    std::filesystem::path u_path;       // "u.vokra", the version-2 lexicon
    std::filesystem::path w_path;       // "w.vokra", the words symbol table
    std::filesystem::path inj_path;     // "inj.vokra"
    std::filesystem::path config_path;  // "config.json"
    bool augmentation_flag = true;      // handed unchanged to the graph augmentation
};

// Fails with "Resource not found at path: ..." when the directory is missing,
// or "Missing following file(s) [...]" naming every missing mandatory file.
vokra::decoder_bridge::BridgeResult<ModelFileSet> load_model_file_set(const std::filesystem::path& model_dir);

// The checks of load_model_file_set, then "config.json" read (version not checked).
Result<InjectionsConfig> load_injections_config(const std::filesystem::path& model_dir);

// "inj_v2/config_inj_v2.json" of the directory.
Result<InjectionsEntityStates> load_inj_v2_config(const std::filesystem::path& model_dir);

// Everything above, in order, plus "inj.vokra", the grapheme-to-phoneme
// models directory and a supported injection model version.
Result<AsrInjectionResources> load_asr_injection_resources(const std::filesystem::path& model_dir,
                                                           const std::filesystem::path& g2p_models_dir);

}  // namespace vokra::asr_injection
