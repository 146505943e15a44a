#include "Permissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {
namespace {

// The capabilities that let root pass over the permission bits.
constexpr unsigned kOverrides = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;

bool SetEffective(bool overrides) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    if (overrides) data[0].effective |= kOverrides & data[0].permitted;
    else data[0].effective &= ~kOverrides;
    // Capabilities belong to the thread: only this one is held.
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

PermissionBitsHeld::PermissionBitsHeld() : lowered_(geteuid() == 0 && SetEffective(false)) {}

PermissionBitsHeld::~PermissionBitsHeld() {
    if (lowered_) SetEffective(true);
}

std::string PermissionBitsPrefix() {
    return geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";
}

} // namespace testing_support
