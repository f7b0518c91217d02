/*
 * Compares the linked library's version with the one the bridge is built for, and passes the
 * library's messages into the program's log. The two halves are independent: check_library_version
 * returns its verdict to the caller, while install_log_handler registers forward_library_log,
 * which the library then calls.
 */
#include "vokra/decoder_bridge/version.hpp"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "vokra/common/log.hpp"

namespace vokra::decoder_bridge {

namespace log = common::log;

namespace {
constexpr std::string_view kVersionModule = "vokra_kaldi::version";
constexpr std::string_view kLogsModule = "vokra_kaldi::logs";
}  // namespace

BridgeResult<void> check_library_version() {
    const char* raw = vokra_kaldi_version();
    // A null version becomes empty text, so the steps below need no null test.
    const std::string_view text = raw == nullptr ? std::string_view() : std::string_view(raw);
    // The exact text needs no parsing; anything else (even "name 0.24.3") is
    // parsed and checked.
    if (text == kRequiredLibraryVersion) return {};
    // Takes what follows the last blank, so "name 0.24.3" gives "0.24.3"; text without a blank is
    // used whole.
    const auto blank = text.rfind(' ');
    const std::string_view piece = blank == std::string_view::npos ? text : text.substr(blank + 1);

    auto current = common::Version::parse(piece);
    if (!current) return std::unexpected(BridgeError::version_not_semver(std::move(current.error())));
    // The result is used without a test, so kRequiredLibraryVersion must stay a valid semantic
    // version.
    auto required = common::Version::parse(kRequiredLibraryVersion);
    auto requirement = common::CaretRequirement::parse(required->to_string());
    // Appended piecewise: gcc 12 at -O3 warns falsely on a literal plus a string.
    std::string requirement_text = "^";
    requirement_text += required->to_string();
    log::debug(kVersionModule, "checking version libvokra_kaldi {}, me {}", current->to_string(),
               required->to_string());
    // With a leading zero the caret rule fixes the second number too: 0.24.9 passes, 0.24.2 and
    // 0.25.0 do not.
    if (requirement && requirement->matches(*current)) return {};

    BridgeError error = BridgeError::version_mismatch(requirement_text, std::move(*current));
    const char* ignore = std::getenv(kIgnoreVersionCheckVariable);
    if (ignore != nullptr && !check_utf8(ignore)) {
        log::warn(kVersionModule, "{}", error.message());
        return {};
    }
    return std::unexpected(std::move(error));
}

extern "C" void forward_library_log(const vokra_kaldi_log_record* record, const char* message) {
    if (message == nullptr) return;
    // Without a record the severity stays 0 and the message is logged at debug level.
    std::int32_t severity = 0;
    // The severity is the record's third 32-bit word, whatever the rest holds.
    if (record != nullptr) std::memcpy(&severity, reinterpret_cast<const char*>(record) + 8, sizeof severity);
    log::Level level = log::Level::Debug;
    if (severity == -3 || severity == -2) level = log::Level::Error;
    else if (severity == -1) level = log::Level::Warn;
    const std::string_view text(message, std::strlen(message));
    // Text that is not UTF-8 is replaced by a warning about the fault, whatever its severity was.
    if (auto bad = check_utf8(text)) {
        log::warn(kLogsModule, "can't convert vokra-kaldi logs into utf8 string. {}", bad->message());
        return;
    }
    if (log::maybe_enabled(level) && log::enabled(level, kLogsModule)) log::write(level, kLogsModule, text);
}

void install_log_handler() {
    // Callers arriving at the same time wait until the handler is set.
    static std::once_flag once;
    std::call_once(once, [] {
        log::debug(kLogsModule, "setup log handler");
        set_kaldi_log_handler(&forward_library_log);
    });
}

}  // namespace vokra::decoder_bridge
