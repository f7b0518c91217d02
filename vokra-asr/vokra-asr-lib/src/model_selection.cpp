/*
 * Picks the model folder for a session and gives the means to notice that it was replaced.
 * Selection checks the injections root, asks for the assistant's own injections folder, checks
 * that too, and then looks for the newest model in it.
 */
#include "vokra/asr/model_selection.hpp"

#include <sys/stat.h>

#include <fmt/format.h>

#include "vokra/common/cli/injections.hpp"
#include "vokra/common/text.hpp"

namespace vokra::asr {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;

common::Result<void> check_injections_readable(const fs::path& dir) {
    std::error_code ec;
    fs::directory_iterator listing(dir, ec);
    // A missing folder is the normal state before anything was injected, so it passes. A path that
    // is a plain file fails, as it cannot be listed.
    if (!ec || ec == std::errc::no_such_file_or_directory) return {};
    return std::unexpected(common::Error(fmt::format("the injections folder {} cannot be read: {}",
                                                     common::debug_quoted(dir.string()), ec.message())));
}

common::Result<std::optional<fs::path>> select_model_dir(const cli::Assistant& assistant,
                                                         const fs::path& injections_root) {
    if (auto root = check_injections_readable(injections_root); !root) return std::unexpected(root.error());
    auto dir = cli::current_injections_dir(cli::InjectionContext{assistant, injections_root.parent_path(), injections_root});
    // With no injections folder for this assistant its own component is the answer, which may
    // itself be absent.
    if (!dir) return assistant.asr;
    if (auto own = check_injections_readable(*dir); !own) return std::unexpected(own.error());
    return cli::last_model_of(cli::ModelComponent::Asr, *dir, assistant);
}

std::optional<FolderIdentity> folder_identity(const fs::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return std::nullopt;
    // Seconds and nanoseconds are joined into one number, so two changes within the same second
    // can still differ: 2 s and 5 ns become 2000000005.
    return FolderIdentity{dir, st.st_dev, st.st_ino, st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

cli::Assistant with_asr_model(const cli::Assistant& assistant, const fs::path& model) {
    cli::Assistant copy = assistant;
    copy.asr = model;
    return copy;
}

}  // namespace vokra::asr
