/*
 * Gives every Winsock entry point and test hook a body that does no work. WSAStartup returns
 * WSASYSNOTREADY, and the other calls set that code as the last error and return SOCKET_ERROR or
 * INVALID_SOCKET. The hooks report no calls, no starts, no open sockets and no open lookups.
 */
#include "platform/testing/WinsockWorld.h"
#include "platform/winsock/Winsock.h"
#include "platform/kernel/Kernel.h"

namespace {
// Sets the code through the kernel's last error, where WSAGetLastError reads it back.
int Fail() { SetLastError(WSASYSNOTREADY); return SOCKET_ERROR; }
}
int WSAStartup(WORD, LPWSADATA) { return WSASYSNOTREADY; }
int WSACleanup() { return Fail(); }
int WSAGetLastError() { return static_cast<int>(GetLastError()); }
void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }
SOCKET socket(int, int, int) { Fail(); return INVALID_SOCKET; }
int bind(SOCKET, const sockaddr*, int) { return Fail(); }
int getsockname(SOCKET, sockaddr*, int*) { return Fail(); }
int listen(SOCKET, int) { return Fail(); }
SOCKET accept(SOCKET, sockaddr*, int*) { Fail(); return INVALID_SOCKET; }
int connect(SOCKET, const sockaddr*, int) { return Fail(); }
int send(SOCKET, const char*, int, int) { return Fail(); }
int recv(SOCKET, char*, int, int) { return Fail(); }
int closesocket(SOCKET) { return Fail(); }
// The set helpers keep every fd_set empty and WinsockFdSetHas finds nothing, so no socket ever
// shows as ready.
void WinsockFdSetClear(fd_set* set) { set->fd_count = 0; }
void WinsockFdSetAdd(SOCKET, fd_set*) {}
void WinsockFdSetRemove(SOCKET, fd_set*) {}
int WinsockFdSetHas(SOCKET, const fd_set*) { return 0; }
int select(int, fd_set*, fd_set*, fd_set*, const timeval*) { return Fail(); }
INT WSALookupServiceBeginW(LPWSAQUERYSETW, DWORD, LPHANDLE) { return Fail(); }
INT WSALookupServiceNextW(HANDLE, DWORD, LPDWORD, LPWSAQUERYSETW) { return Fail(); }
INT WSALookupServiceEnd(HANDLE) { return Fail(); }
INT WSASetServiceW(LPWSAQUERYSETW, WSAESETSERVICEOP, DWORD) { return Fail(); }
INT WSAAddressToStringW(LPSOCKADDR, DWORD, LPWSAPROTOCOL_INFOW, LPWSTR, LPDWORD) { return Fail(); }
namespace platform::testing {
// The world handed to SetWinsockWorld is dropped, and ResetWinsock has nothing to reset.
void SetWinsockWorld(const WinsockWorld&) {}
void ResetWinsock() {}
WinsockCalls WinsockCallCounts() { return {}; }
int WinsockStartCount() { return 0; }
std::size_t OpenSocketCount() { return 0; }
std::size_t OpenLookupCount() { return 0; }
}
