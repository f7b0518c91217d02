#pragma once
// A speech model directory loaded into the decoding library: static
// ("b.vokra") or dynamic ("l.vokra", "r.vokra", "u.vokra", entity graphs).

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "vokra/decoder_bridge/config.hpp"
#include "vokra/decoder_bridge/errors.hpp"
#include "vokra_kaldi.h"
#include "vokra/common/error.hpp"

namespace vokra::decoder_bridge {

struct StaticResources {
    std::filesystem::path acoustic;  // "a.vokra"
    std::filesystem::path words;     // "w.vokra"
    std::filesystem::path graph;     // "b.vokra"
    std::filesystem::path config;    // "config.json"
    std::filesystem::path ivector;   // "i/config.json"
    std::filesystem::path dir;
    static StaticResources in(const std::filesystem::path& dir);
};

struct DynamicResources {
    std::filesystem::path acoustic;      // "a.vokra"
    std::filesystem::path words;         // "w.vokra"
    std::filesystem::path lexicon;       // "l.vokra"
    std::filesystem::path root;          // "r.vokra"
    std::filesystem::path user_lexicon;  // "u.vokra"
    std::filesystem::path config;        // "config.json"
    std::filesystem::path ivector;       // "i/config.json"
    std::filesystem::path dir;
    static DynamicResources in(const std::filesystem::path& dir);
};

// Succeeds when every path exists; otherwise lists the missing ones in order.
BridgeResult<void> check_mandatory_files(const std::vector<std::filesystem::path>& paths);

class AsrModel {
public:
    static BridgeResult<AsrModel> load(const std::filesystem::path& dir);
    static BridgeResult<AsrModel> load_static(const StaticResources& resources);
    static BridgeResult<AsrModel> load_dynamic(const DynamicResources& resources);

    AsrModel(AsrModel&& other) noexcept;
    AsrModel& operator=(AsrModel&& other) noexcept;
    AsrModel(const AsrModel&) = delete;
    AsrModel& operator=(const AsrModel&) = delete;
    ~AsrModel();  // releases the library's model; its decoders must be gone

    const ModelConfig& config() const { return config_; }
    ModelConfig& config() { return config_; }  // decoder overrides change it after loading
    const vokra_kaldi_model* handle() const { return handle_; }

private:
    AsrModel(ModelConfig config, vokra_kaldi_model* handle) : config_(std::move(config)), handle_(handle) {}
    ModelConfig config_;
    vokra_kaldi_model* handle_ = nullptr;
};

}  // namespace vokra::decoder_bridge
