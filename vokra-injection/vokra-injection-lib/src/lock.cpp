/*
 * Takes an exclusive flock on a folder that stands for the assistant, so that two injection runs
 * don't work on it at once. take() picks the folder, opens it, and tries the lock without waiting
 * before it falls back to a blocking call. The returned object owns the descriptor and its
 * destructor closes it, so the lock lasts as long as that object.
 */
#include "vokra/injection/lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"

namespace vokra::injection {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
namespace log = vokra::common::log;
using vokra::common::debug_quoted;
using vokra::common::Error;

namespace {
constexpr std::string_view kLockModule = "vokra_injection_lib::lock";

bool is_folder(const fs::path& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder that stands for the assistant: its own, else the one holding
// its speech model or engine (not the model's folder itself, which an
// injection in place swaps for another).
std::optional<fs::path> locked_folder(const cli::Assistant& assistant) {
    if (is_folder(assistant.root_path)) return assistant.root_path;
    for (const auto* model : {&assistant.asr, &assistant.nlu_engine}) {
        if (!*model || !is_folder(**model)) continue;
        std::error_code ec;
        // Links are resolved first, so that different paths to one model lock the same folder: a
        // link /a/asr to /data/x/asr gives /data/x, not /a.
        const fs::path real = fs::canonical(**model, ec);
        if (!ec) return real.parent_path();
    }
    return std::nullopt;
}

Error lock_error(const fs::path& folder, int err) {
    return Error("can't lock the assistant " + debug_quoted(folder.string()),
                 Error(std::error_code(err, std::system_category()).message()));
}

// A signal can interrupt flock while it waits. Only that case is retried; for other failures errno
// is left for the caller to read.
int lock(int fd, int how) {
    int r;
    do r = ::flock(fd, how);
    while (r != 0 && errno == EINTR);
    return r;
}
}  // namespace

common::Result<AssistantLock> AssistantLock::take(const cli::Assistant& assistant) {
    const auto folder = locked_folder(assistant);
    // Finding no folder is not an error: the caller gets an object with -1, which holds no lock.
    if (!folder) return AssistantLock(-1);
    const int fd = ::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(lock_error(*folder, errno));
    // Owned before the lock is tried, so the early returns below close the descriptor.
    AssistantLock held(fd);
    if (lock(fd, LOCK_EX | LOCK_NB) == 0) return held;
    if (errno != EWOULDBLOCK) return std::unexpected(lock_error(*folder, errno));
    log::warn(kLockModule, "another injection run is using the assistant {}: waiting for it to end",
              debug_quoted(folder->string()));
    if (lock(fd, LOCK_EX) != 0) return std::unexpected(lock_error(*folder, errno));
    log::info(kLockModule, "the assistant {} is free, this run goes on", debug_quoted(folder->string()));
    return held;
}

AssistantLock::~AssistantLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace vokra::injection
