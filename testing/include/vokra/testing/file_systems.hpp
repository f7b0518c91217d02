#pragma once
// A folder on a file system without extended attributes (ramfs), for the
// code that must not count on them. The mount lives in a mount namespace of
// the calling thread's own, made private so that nothing of it reaches the
// machine; processes forked from the thread see it too. Mounting needs
// root: without it the folder stays an ordinary one and `mounted()` says so.

#include <sched.h>
#include <sys/mount.h>

#include <filesystem>

namespace vokra::testing {

class FolderWithoutAttributes {
public:
    explicit FolderWithoutAttributes(std::filesystem::path dir) : dir_(std::move(dir)) {
        std::filesystem::create_directories(dir_);
        mounted_ = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("vokra-test", dir_.c_str(), "ramfs", 0, "mode=0755") == 0;
    }
    ~FolderWithoutAttributes() {
        if (mounted_) (void)::umount2(dir_.c_str(), MNT_DETACH);
    }
    FolderWithoutAttributes(const FolderWithoutAttributes&) = delete;
    FolderWithoutAttributes& operator=(const FolderWithoutAttributes&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    bool mounted() const { return mounted_; }

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
};

}  // namespace vokra::testing
