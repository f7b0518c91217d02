#pragma once
// Runs on one assistant take turns: the inject and clean commands and each
// injection of the service, in this process or in another, hold the
// assistant's lock from before they look at its date until their last
// change. An inject command changes the assistant folder's date while it
// runs, and what the others write under that date would be lost once it is
// restored; two runs at once would also undo each other's work.
//
// The lock is an advisory lock on the assistant folder itself (no file is
// made, so the folder's date stays), released when the lock object goes or
// when its process ends, killed or not.

#include <expected>
#include <filesystem>

#include "vokra/common/cli/assistant.hpp"
#include "vokra/common/error.hpp"

namespace vokra::injection {

class AssistantLock {
public:
    // Takes the lock of the assistant's folder (of the folder holding its
    // speech model, else its engine, when it has no folder). When another run holds it, logs
    // that this run waits, then waits until it is free. An assistant with no
    // folder at all has nothing to lock: the lock is then empty. Fails with
    // "can't lock the assistant <path>" caused by the system's error.
    static common::Result<AssistantLock> take(const vokra::common::cli::Assistant& assistant);

    AssistantLock(AssistantLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    AssistantLock& operator=(AssistantLock&&) = delete;
    ~AssistantLock();

private:
    explicit AssistantLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace vokra::injection
