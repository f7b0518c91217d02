#pragma once
// The two configuration files of a speech model directory: "config.json"
// (decoder settings, endpointing rules, post-processors, entity graphs) and
// "i/config.json" (i-vector extraction parameters).

#include <cstdint>
#include <expected>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vokra/decoder_bridge/endpointing.hpp"
#include "vokra/decoder_bridge/errors.hpp"
#include "vokra_kaldi.h"
#include "vokra/common/error.hpp"

namespace vokra::decoder_bridge {

struct InferenceEngine {
    std::uint32_t version = 1;
};

struct MbrConfig {
    float unk_threshold = 0;
    float unk_proba = 0;
    std::string debug() const;  // MbrConfig { unk_threshold: 0.5, unk_proba: 0.1 }
};

struct DecoderConfig {
    float beam_size = 0;
    std::uint32_t max_active = 0;
    std::uint32_t min_active = 0;
    float lattice_beam_size = 0;
    float acoustic_scale = 0;
    bool use_final_probs = false;
    std::optional<MbrConfig> mbr_config;
    std::string debug() const;
};

// A compiled regular expression (opaque; shared, read-only once built).
struct CompiledRegex;

// A text post-processor: every match of `pattern` becomes `replacement`
// ("$1", "${name}" and "$$" expand). `flags` holding "i" ignores case.
struct RegexPostprocessor {
    std::string pattern;
    std::string replacement;
    std::optional<std::string> flags;
    std::shared_ptr<const CompiledRegex> compiled;  // empty until prepared

    // Compiles the expression into `compiled`.
    BridgeResult<void> prepare();
    // Replaces every match; fails when not prepared.
    BridgeResult<std::string> run(std::string_view text) const;
};
using Postprocessor = RegexPostprocessor;  // the only kind so far

struct EntityFst {
    std::uint32_t number = 0;
    std::string path;  // "__root__", or a file name (full path once resolved)
    bool operator==(const EntityFst&) const = default;
};

struct ModelConfig {
    InferenceEngine inference_engine;
    DecoderConfig decoder_config;
    EndpointingConfiguration endpointing_rules;
    std::vector<Postprocessor> postprocessors;
    std::uint32_t cache_size_dynamic = 0;
    std::vector<EntityFst> entities_fst_map;
};

struct OnlineIvectorExtractionParameters {
    std::string lda_matrix_filename;
    std::string global_cmvn_stats_filename;
    std::string splice_config_filename;
    std::string online_cmvn_config_filename;
    std::string diag_ubm_filename;
    std::string ivector_extractor_filename;
    std::int32_t online_ivector_period = 0;
    std::int32_t num_gselect = 0;
    float min_post = 0;
    float posterior_scale = 0;
    float max_count = 0;
    float max_remembered_frames = 0;
};

// The library's form of the i-vector parameters; owns its strings.
class IvectorRecord {
public:
    const vokra_kaldi_ivector_params* get() const { return &params_; }
    IvectorRecord(const IvectorRecord&) = delete;
    IvectorRecord& operator=(const IvectorRecord&) = delete;
    IvectorRecord(IvectorRecord&&) = delete;

private:
    friend BridgeResult<std::unique_ptr<IvectorRecord>> to_library_record(
        const OnlineIvectorExtractionParameters&);
    IvectorRecord() = default;
    std::string names_[6];
    vokra_kaldi_ivector_params params_{};
};

// Reads "config.json" and compiles its post-processors.
BridgeResult<ModelConfig> read_model_config(std::istream& file);
BridgeResult<ModelConfig> resolve_entity_paths(ModelConfig config,
                                                                 const std::filesystem::path& model_dir);

BridgeResult<OnlineIvectorExtractionParameters> read_ivector_parameters(std::istream& file);
// "${ROOT}" at the start of a name stands for the model directory; other
// names are relative to it.
BridgeResult<OnlineIvectorExtractionParameters> resolve_ivector_file_names(
    OnlineIvectorExtractionParameters params, const std::filesystem::path& model_dir);
BridgeResult<std::unique_ptr<IvectorRecord>> to_library_record(
    const OnlineIvectorExtractionParameters& params);

// The configuration of a static model without "config.json".
ModelConfig default_model_config();

}  // namespace vokra::decoder_bridge
