// The lock that keeps a device in range: an exclusive flock on <device>/lock for as long as the
// device's process runs. Others look at it with a shared lock taken for an instant.
#pragma once

#include "platform/radio/UniqueFd.h"

namespace platform::radio {

// Takes the exclusive lock in the device's folder (a descriptor); EBUSY when another process
// holds it, EINVAL when the lock is not a regular file.
int TakeDeviceLock(int device, UniqueFd& lock);
// Whether some process holds the device's lock, that is whether the device is in range. A lock
// that is not a regular file is held by nobody.
bool DeviceLockHeld(int device);

}  // namespace platform::radio
