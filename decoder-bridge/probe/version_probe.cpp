// Runs the library version check once against whichever library it was
// linked with and prints what happened, for the bridge's tests.
#include <cstdio>

#include <fmt/format.h>

#include "vokra/common/log.hpp"
#include "vokra/decoder_bridge/version.hpp"

int main() {
    using namespace vokra::decoder_bridge;
    namespace log = vokra::common::log;
    std::printf("version [%s]\n", vokra_kaldi_version());
    log::install(
        [](const log::Record& r) {
            std::printf("log %s\n", fmt::format("{}:{}: {}", log::level_name(r.level), r.module, r.message).c_str());
        },
        log::Filter::parse("trace"));
    auto checked = check_library_version();
    if (checked) {
        std::printf("ok\n");
    } else {
        const char* kind = checked.error().kind() == BridgeErrorKind::VersionMismatch ? "Mismatch" : "SemVer";
        const auto error = BridgeError::unrecoverable(BridgeError::linked_library(checked.error()));
        std::printf("error %s: %s\n", kind, error.display().c_str());
    }
    std::fflush(stdout);
    return 0;
}
