#pragma once
// Tests of folders and files that cannot be read. The tests may run as root,
// whom modes do not stop: for as long as the guard lives, the calling thread
// gives up overriding them (the effective capabilities to read, search and
// write anything), and the threads it starts meanwhile start without them
// too. Capabilities belong to each thread, so the rest of the test process
// (the broker fixture's threads, the scratch folders' removal after the
// guard) keeps them.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace vokra::testing {

class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        if (!read(saved_)) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(bit(CAP_DAC_OVERRIDE) | bit(CAP_DAC_READ_SEARCH));
        active_ = write(reduced);
    }
    ~WithoutPermissionOverride() {
        if (active_) (void)write(saved_);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    static std::uint32_t bit(int capability) { return std::uint32_t{1} << capability; }
    static bool read(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool write(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

}  // namespace vokra::testing
