/*
 * Keeps the one state that all Winsock calls share, behind one mutex: how many starts are open,
 * the fault settings, the call counts and, while recording is on, the arguments. BeginCall counts
 * a call and says whether it may go on, while WSAStartup and WSACleanup change the start count
 * directly under the same lock. Tests set the state through SetWinsockFaults, RecordWinsockCalls
 * and ResetWinsock and read it back only as copies.
 */
#include "platform/winsock/WinsockState.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/kernel/Kernel.h"
#include "platform/winsock/LookupTable.h"
#include "platform/winsock/SocketTable.h"
#include "platform/winsock/Winsock.h"

namespace platform::winsock {

namespace {

// The lowest version WSAStartup accepts, 1.1 with the major in the low byte. A request of 0x0001
// (1.0) orders as 0x0100, below 0x0101, and gets WSAVERNOTSUPPORTED.
constexpr WORD LOWEST_VERSION = 0x0101;

struct State {
    std::mutex mutex;
    WinsockFaults faults;
    WinsockCalls calls;
    bool recording = false;
    WinsockArguments arguments;
    int starts = 0;
};

State& Shared()
{
    // Made on first use and never destroyed, so the state is still there for a call that comes
    // while other static objects are being torn down.
    static auto* state = new State;
    return *state;
}

// Versions compare by major (low byte), then minor (high byte).
int VersionOrder(WORD version)
{
    // Swaps the bytes so that integer order is version order: 0x0201 (1.2) becomes 0x0102 and
    // 0x0102 (2.1) becomes 0x0201, which ranks 2.1 above 1.2.
    return LOBYTE(version) << 8 | HIBYTE(version);
}

void DescribeStart(WORD granted, WORD highest, WSADATA& data)
{
    std::memset(&data, 0, sizeof data);
    data.wVersion = granted;
    data.wHighVersion = highest;
    std::strcpy(data.szDescription, "Quorrin Winsock with the loopback radio");
    std::strcpy(data.szSystemStatus, "Running");
}

}  // namespace

int BeginCall(CallCounter counter, FaultSetting failure)
{
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    // The call is counted before the start check, so calls refused for want of a start still show
    // in WinsockCallCounts.
    ++(state.calls.*counter);
    if (state.starts == 0) {
        // Not being started outranks any fault setting.
        return WSANOTINITIALISED;
    }
    return failure != nullptr ? state.faults.*failure : 0;
}

WinsockFaults CurrentFaults()
{
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.faults;
}

bool RecordingCalls()
{
    std::lock_guard lock(Shared().mutex);
    return Shared().recording;
}

template <typename Value>
void AppendRecord(std::vector<Value> WinsockArguments::*field, Value record)
{
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    // Checked again under the lock because RecordCall tests RecordingCalls in a separate locked
    // step, and recording may be turned off, dropping the record, in between.
    if (state.recording) {
        (state.arguments.*field).push_back(std::move(record));
    }
}

// The header only declares the template, so only these four record types can be appended through
// it. WSAStartup appends to startupVersions directly.
template void AppendRecord(std::vector<DWORD> WinsockArguments::*, DWORD);
template void AppendRecord(std::vector<LookupNextCall> WinsockArguments::*, LookupNextCall);
template void AppendRecord(std::vector<SetServiceCall> WinsockArguments::*, SetServiceCall);
template void AppendRecord(std::vector<std::vector<BYTE>> WinsockArguments::*, std::vector<BYTE>);

}  // namespace platform::winsock

using platform::winsock::Shared;

int WSAStartup(WORD versionRequested, LPWSADATA data)
{
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    ++state.calls.startup;
    if (state.recording) {
        state.arguments.startupVersions.push_back(versionRequested);
    }
    if (state.faults.startupError != 0) {
        // WSAStartup gives its failure as the return value and leaves the last error as it is; a
        // fault setting wins even over a null data pointer.
        return state.faults.startupError;
    }
    if (data == nullptr) {
        return WSAEFAULT;
    }
    using platform::winsock::VersionOrder;
    if (VersionOrder(versionRequested) < VersionOrder(platform::winsock::LOWEST_VERSION)) {
        return WSAVERNOTSUPPORTED;
    }
    const WORD offered = state.faults.offeredVersion;
    // Grants the lower of the request and the offer: with 0x0202 offered, a request of 0x0303 gets
    // 0x0202 and one of 0x0101 gets 0x0101.
    const WORD granted = VersionOrder(versionRequested) <= VersionOrder(offered) ? versionRequested : offered;
    platform::winsock::DescribeStart(granted, offered, *data);
    ++state.starts;
    return 0;
}

int WSACleanup()
{
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    ++state.calls.cleanup;
    if (state.starts == 0) {
        WSASetLastError(WSANOTINITIALISED);
        return SOCKET_ERROR;
    }
    // The count never drops below zero, since a cleanup with no open start is refused above.
    --state.starts;
    return 0;
}

// The platform keeps the Winsock error in the thread's last error.
int WSAGetLastError()
{
    return static_cast<int>(GetLastError());
}

void WSASetLastError(int error)
{
    SetLastError(static_cast<DWORD>(error));
}

namespace platform::winsock {

void SetWinsockFaults(const WinsockFaults& faults)
{
    std::lock_guard lock(Shared().mutex);
    Shared().faults = faults;
}

void RecordWinsockCalls(bool on)
{
    std::lock_guard lock(Shared().mutex);
    Shared().recording = on;
    if (!on) {
        Shared().arguments = {};
    }
}

void ResetWinsock()
{
    SocketTable::CloseAll();
    LookupTable::CloseAll();
    std::lock_guard lock(Shared().mutex);
    Shared().faults = {};
    Shared().calls = {};
    Shared().arguments = {};
    Shared().starts = 0;
}

WinsockCalls WinsockCallCounts()
{
    std::lock_guard lock(Shared().mutex);
    return Shared().calls;
}

WinsockArguments WinsockCallArguments()
{
    std::lock_guard lock(Shared().mutex);
    return Shared().arguments;
}

int WinsockStartCount()
{
    std::lock_guard lock(Shared().mutex);
    return Shared().starts;
}

}  // namespace platform::winsock
