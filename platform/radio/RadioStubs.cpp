/*
 * Definitions that do nothing. Both mode calls answer ERROR_DEVICE_NOT_AVAILABLE, the testing
 * hooks ignore their arguments and report zero calls.
 */
#include "platform/radio/BthUtil.h"
#include "platform/testing/RadioWorld.h"

int BthGetMode(DWORD*) { return static_cast<int>(ERROR_DEVICE_NOT_AVAILABLE); }
int BthSetMode(DWORD) { return static_cast<int>(ERROR_DEVICE_NOT_AVAILABLE); }
namespace platform::testing {
void SetRadioWorld(const RadioWorld&) {}
void ResetRadioWorld() {}
RadioCalls RadioCallCounts() { return {}; }
void UseRadio(const std::string&, ULONGLONG, const std::string&) {}
void UseDefaultRadio() {}
PrivateAir::PrivateAir(ULONGLONG, const std::string&) {}
PrivateAir::~PrivateAir() = default;
// Gives path_ whatever address is asked for.
std::string PrivateAir::DevicePath(ULONGLONG) const { return path_; }
}
