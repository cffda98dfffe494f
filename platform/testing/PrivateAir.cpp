/*
 * Points this process's radio at a chosen air folder and back again, and gives each test a
 * temporary air folder for its lifetime.
 */
#include "platform/testing/PrivateAir.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/radio/AirLayout.h"
#include "platform/radio/Radio.h"

namespace platform::testing {

void UseRadio(const std::string& airDir, ULONGLONG address, const std::string& name)
{
    radio::UseAir(airDir, address, name);
}

void UseDefaultRadio()
{
    radio::UseAir("", 0, "");
}

PrivateAir::PrivateAir(ULONGLONG address, const std::string& name)
{
    std::error_code error;
    // mkdtemp replaces the XXXXXX in pattern in place, so on success pattern names the new folder.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "quorrin-air-XXXXXX").string();
    // Without a folder of its own the radio must not fall back on the user's real air.
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : "/nonexistent/quorrin-air";
    UseRadio(path_, address, name);
}

PrivateAir::~PrivateAir()
{
    // Switching back first makes the radio let go of the folder before the folder is removed.
    UseDefaultRadio();
    std::error_code error;
    // The fallback path was never created, so there is nothing to remove.
    if (path_.starts_with("/nonexistent/")) {
        return;
    }
    std::filesystem::remove_all(path_, error);
}

std::string PrivateAir::DevicePath(ULONGLONG address) const
{
    return radio::DevicePath(path_, address);
}

}  // namespace platform::testing
