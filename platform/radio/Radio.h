// This process's radio: the device that it is on the air, taken the first time any of these is
// called and kept for the process's life. Results are 0 or errno values; ENETDOWN when the
// radio is unavailable (an unsafe air, a device that another process has, a bad address), with
// the reason written once to standard error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/WinDef.h"
#include "platform/radio/AirView.h"
#include "platform/radio/Rfcomm.h"

namespace platform::radio {

int LocalAddress(std::uint64_t& address);
int GetMode(DWORD& mode);
int SetMode(DWORD mode);

int Inquiry(std::vector<DeviceSighting>& devices);
// The device's records that hold the UUID; EHOSTUNREACH or EHOSTDOWN when it does not answer.
int SearchServices(std::uint64_t address, const Uuid128& uuid, std::vector<ServiceSighting>& services);
int RegisterRecord(std::string_view stream, std::uint32_t& handle);
int DeleteRecord(std::uint32_t handle);

int BindRfcomm(int channel, std::unique_ptr<RfcommListener>& listener);
// EHOSTUNREACH, EHOSTDOWN or ECONNREFUSED when there is nobody to connect to.
int ConnectRfcomm(std::uint64_t address, int channel, std::unique_ptr<RfcommStream>& stream);

// The radio of this process from now on; empty texts and address 0 take the environment's.
// The device held so far is let go.
void UseAir(const std::string& air, std::uint64_t address, const std::string& name);

}  // namespace platform::radio
