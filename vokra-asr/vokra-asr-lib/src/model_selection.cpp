#include "vokra/asr/model_selection.hpp"

#include "vokra/common/cli/injections.hpp"

namespace vokra::asr {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;

std::optional<fs::path> select_model_dir(const cli::Assistant& assistant, const fs::path& injections_root) {
    auto dir = cli::current_injections_dir(cli::InjectionContext{assistant, injections_root.parent_path(), injections_root});
    if (!dir) return assistant.asr;
    return cli::last_model_of(cli::ModelComponent::Asr, *dir, assistant);
}

cli::Assistant with_asr_model(const cli::Assistant& assistant, const fs::path& model) {
    cli::Assistant copy = assistant;
    copy.asr = model;
    return copy;
}

}  // namespace vokra::asr
