#include "vokra/asr/model_selection.hpp"

#include <sys/stat.h>

#include "vokra/common/cli/injections.hpp"

namespace vokra::asr {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;

std::optional<fs::path> select_model_dir(const cli::Assistant& assistant, const fs::path& injections_root) {
    auto dir = cli::current_injections_dir(cli::InjectionContext{assistant, injections_root.parent_path(), injections_root});
    if (!dir) return assistant.asr;
    return cli::last_model_of(cli::ModelComponent::Asr, *dir, assistant);
}

std::optional<FolderIdentity> folder_identity(const fs::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return std::nullopt;
    return FolderIdentity{dir, st.st_dev, st.st_ino, st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

cli::Assistant with_asr_model(const cli::Assistant& assistant, const fs::path& model) {
    cli::Assistant copy = assistant;
    copy.asr = model;
    return copy;
}

}  // namespace vokra::asr
