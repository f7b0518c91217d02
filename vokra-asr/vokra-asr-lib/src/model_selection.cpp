#include "vokra/asr/model_selection.hpp"

#include "vokra/common/cli/injections.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"

namespace vokra::asr {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
namespace vlog = vokra::common::log;

std::optional<fs::path> select_model_dir(const cli::Assistant& assistant, const fs::path& injections_root) {
    if (auto injection = cli::newest_injection(assistant, injections_root)) {
        fs::path asr = injection->asr_dir();
        std::error_code ec;
        if (fs::exists(asr, ec)) return asr;
        vlog::warn("vokra_injection_lib::injectable",
                   "The latest injection directory ({}) doesn't contain any {} directory, this means this model was "
                   "injected with a prior version of `vokra-injection` (formerly `vokra-asr-injection`). If you want "
                   "to run new injections, it's advised to run `vokra-injection clean --all` before running any new "
                   "injection otherwise you won't benefit of the NLU injection feature that allows you to associate "
                   "new words to slots",
                   vokra::common::escape_control(injection->root_dir.string()), "asr");
        return injection->root_dir;
    }
    return assistant.asr;
}

cli::Assistant with_asr_model(const cli::Assistant& assistant, const fs::path& model) {
    cli::Assistant copy = assistant;
    copy.asr = model;
    return copy;
}

}  // namespace vokra::asr
