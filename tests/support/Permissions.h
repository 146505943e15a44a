#pragma once

#include <string>

namespace testing_support {

// While it lives, this thread is held to the permission bits of files and
// folders even when it runs as root (as CI does), so that a read-only folder
// refuses its writes there too.
class PermissionBitsHeld {
public:
    PermissionBitsHeld();
    ~PermissionBitsHeld();
    PermissionBitsHeld(const PermissionBitsHeld&) = delete;
    PermissionBitsHeld& operator=(const PermissionBitsHeld&) = delete;

private:
    bool lowered_ = false;
};

// The words that start a shell command held to the permission bits in the same
// way; empty when this user is held to them anyway.
std::string PermissionBitsPrefix();

} // namespace testing_support
