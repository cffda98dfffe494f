// A radio of this process's own on a private air, for tests.
#pragma once

#include <string>

#include "platform/kernel/WinDef.h"

namespace platform::testing {

// From now on this process's radio is the device with this address and name on the air in
// airDir (not created here). Everything the radio held is let go first: the device's lock, its
// channels and its records' ownership; files stay where they are.
void UseRadio(const std::string& airDir, ULONGLONG address, const std::string& name);
// Back to the air, address and name that the environment gives.
void UseDefaultRadio();

// A private air for one test: a fresh folder under the system's temporary folder, used as the
// radio of this process with the given address and name, removed with all its content at the end.
class PrivateAir {
public:
    explicit PrivateAir(ULONGLONG address = 0x00A1A1A1A1A1, const std::string& name = "test device");
    ~PrivateAir();
    PrivateAir(const PrivateAir&) = delete;
    PrivateAir& operator=(const PrivateAir&) = delete;

    const std::string& Path() const { return path_; }
    // <air>/<ADDRESS>: the folder of the device with that address.
    std::string DevicePath(ULONGLONG address) const;

private:
    std::string path_;
};

}  // namespace platform::testing
