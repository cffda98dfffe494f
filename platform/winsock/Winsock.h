// Winsock 2 as the programs use it: start-up, stream sockets, select and the name-space calls.
// The Bluetooth address family and its structures are in WinsockBluetooth.h, included below.
//
// This header declares the platform's socket, bind, connect, ... and cannot share a translation
// unit with the POSIX socket headers.
#pragma once

#include <sys/select.h>  // glibc's fd_set and FD_* first, so that ours can take their names
#include <sys/time.h>    // timeval: the host's has the platform's members tv_sec and tv_usec

#include "platform/kernel/WinDef.h"

using SOCKET = UINT_PTR;
inline constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
inline constexpr int SOCKET_ERROR = -1;

using LPHANDLE = HANDLE*;
using LPGUID = GUID*;
using LPINT = INT*;

inline constexpr WORD MAKEWORD(BYTE low, BYTE high)
{
    return static_cast<WORD>(low | (high << 8));
}
inline constexpr BYTE LOBYTE(WORD value)
{
    return static_cast<BYTE>(value & 0xFF);
}
inline constexpr BYTE HIBYTE(WORD value)
{
    return static_cast<BYTE>(value >> 8);
}

// Error codes (WSAGetLastError).
inline constexpr int WSA_INVALID_HANDLE = 6;
inline constexpr int WSA_NOT_ENOUGH_MEMORY = 8;
inline constexpr int WSA_INVALID_PARAMETER = 87;
inline constexpr int WSABASEERR = 10000;
inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEBADF = 10009;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEFAULT = 10014;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEINPROGRESS = 10036;
inline constexpr int WSAEALREADY = 10037;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEDESTADDRREQ = 10039;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEPROTOTYPE = 10041;
inline constexpr int WSAENOPROTOOPT = 10042;
inline constexpr int WSAEPROTONOSUPPORT = 10043;
inline constexpr int WSAESOCKTNOSUPPORT = 10044;
inline constexpr int WSAEOPNOTSUPP = 10045;
inline constexpr int WSAEPFNOSUPPORT = 10046;
inline constexpr int WSAEAFNOSUPPORT = 10047;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETDOWN = 10050;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAENETRESET = 10052;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOBUFS = 10055;
inline constexpr int WSAEISCONN = 10056;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAESHUTDOWN = 10058;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAENAMETOOLONG = 10063;
inline constexpr int WSAEHOSTDOWN = 10064;
inline constexpr int WSAEHOSTUNREACH = 10065;
inline constexpr int WSASYSNOTREADY = 10091;
inline constexpr int WSAVERNOTSUPPORTED = 10092;
inline constexpr int WSANOTINITIALISED = 10093;
inline constexpr int WSAENOMORE = 10102;
inline constexpr int WSASYSCALLFAILURE = 10107;
inline constexpr int WSASERVICE_NOT_FOUND = 10108;
inline constexpr int WSA_E_NO_MORE = 10110;

// Start-up.
inline constexpr int WSADESCRIPTION_LEN = 256;
inline constexpr int WSASYS_STATUS_LEN = 128;
struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

// Returns 0 or the error code itself (the last error is not set). The version granted is the
// one asked for, at most the highest this Winsock offers (2.2); below 1.1 is WSAVERNOTSUPPORTED.
// Every successful start is balanced by one WSACleanup.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

// Socket addresses.
inline constexpr int AF_UNSPEC = 0;
inline constexpr int AF_INET = 2;
inline constexpr int SOCK_STREAM = 1;
inline constexpr int SOCK_DGRAM = 2;

struct sockaddr {
    USHORT sa_family;
    char sa_data[14];
};
using SOCKADDR = sockaddr;
using PSOCKADDR = sockaddr*;
using LPSOCKADDR = sockaddr*;

struct SOCKET_ADDRESS {
    LPSOCKADDR lpSockaddr;
    INT iSockaddrLength;
};
using PSOCKET_ADDRESS = SOCKET_ADDRESS*;
using LPSOCKET_ADDRESS = SOCKET_ADDRESS*;

struct CSADDR_INFO {
    SOCKET_ADDRESS LocalAddr;
    SOCKET_ADDRESS RemoteAddr;
    INT iSocketType;
    INT iProtocol;
};
using PCSADDR_INFO = CSADDR_INFO*;
using LPCSADDR_INFO = CSADDR_INFO*;

// Sockets. Failures return SOCKET_ERROR (INVALID_SOCKET for socket and accept) and set the
// last error.
SOCKET socket(int addressFamily, int type, int protocol);
int bind(SOCKET s, const sockaddr* name, int nameLength);
int getsockname(SOCKET s, sockaddr* name, int* nameLength);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* address, int* addressLength);
int connect(SOCKET s, const sockaddr* name, int nameLength);
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);
int closesocket(SOCKET s);

// select with the platform's socket sets: a count and an array of sockets. The host's fd_set
// and FD_* macros give way to these.
inline constexpr UINT FD_SETSIZE_PLATFORM = 64;
struct WinsockFdSet {
    UINT fd_count;
    SOCKET fd_array[FD_SETSIZE_PLATFORM];
};
#undef FD_SETSIZE
#undef FD_ZERO
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET
#define fd_set WinsockFdSet
#define FD_SETSIZE FD_SETSIZE_PLATFORM
#define FD_ZERO(set) WinsockFdSetClear(set)
#define FD_SET(s, set) WinsockFdSetAdd(static_cast<SOCKET>(s), (set))
#define FD_CLR(s, set) WinsockFdSetRemove(static_cast<SOCKET>(s), (set))
#define FD_ISSET(s, set) WinsockFdSetHas(static_cast<SOCKET>(s), (set))

using PFD_SET = fd_set*;
using LPFD_SET = fd_set*;
using TIMEVAL = timeval;
using PTIMEVAL = timeval*;
using LPTIMEVAL = timeval*;

void WinsockFdSetClear(fd_set* set);
// Adds s unless it is there already or the set is full.
void WinsockFdSetAdd(SOCKET s, fd_set* set);
void WinsockFdSetRemove(SOCKET s, fd_set* set);
int WinsockFdSetHas(SOCKET s, const fd_set* set);

// The first argument is ignored, as on the platform. A null time-out waits for ever; the wait
// passes on the clock seam. Returns the number of ready sockets and leaves only those in the sets.
int select(int ignored, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout);

// Name spaces and their queries.
inline constexpr DWORD NS_ALL = 0;

inline constexpr DWORD LUP_DEEP = 0x0001;
inline constexpr DWORD LUP_CONTAINERS = 0x0002;
inline constexpr DWORD LUP_NOCONTAINERS = 0x0004;
inline constexpr DWORD LUP_NEAREST = 0x0008;
inline constexpr DWORD LUP_RETURN_NAME = 0x0010;
inline constexpr DWORD LUP_RETURN_TYPE = 0x0020;
inline constexpr DWORD LUP_RETURN_VERSION = 0x0040;
inline constexpr DWORD LUP_RETURN_COMMENT = 0x0080;
inline constexpr DWORD LUP_RETURN_ADDR = 0x0100;
inline constexpr DWORD LUP_RETURN_BLOB = 0x0200;
inline constexpr DWORD LUP_RETURN_ALIASES = 0x0400;
inline constexpr DWORD LUP_RETURN_QUERY_STRING = 0x0800;
inline constexpr DWORD LUP_RETURN_ALL = 0x0FF0;
inline constexpr DWORD LUP_FLUSHCACHE = 0x1000;
inline constexpr DWORD LUP_FLUSHPREVIOUS = 0x2000;
inline constexpr DWORD LUP_RES_SERVICE = 0x8000;

struct BLOB {
    ULONG cbSize;
    BYTE* pBlobData;
};
using LPBLOB = BLOB*;

enum WSAECOMPARATOR { COMP_EQUAL = 0, COMP_NOTLESS };
struct WSAVERSION {
    DWORD dwVersion;
    WSAECOMPARATOR ecHow;
};
using LPWSAVERSION = WSAVERSION*;

struct AFPROTOCOLS {
    INT iAddressFamily;
    INT iProtocol;
};
using LPAFPROTOCOLS = AFPROTOCOLS*;

// Pointer fields follow this machine's pointer size; dwSize is sizeof(WSAQUERYSETW).
struct WSAQUERYSETW {
    DWORD dwSize;
    LPWSTR lpszServiceInstanceName;
    LPGUID lpServiceClassId;
    LPWSAVERSION lpVersion;
    LPWSTR lpszComment;
    DWORD dwNameSpace;
    LPGUID lpNSProviderId;
    LPWSTR lpszContext;
    DWORD dwNumberOfProtocols;
    LPAFPROTOCOLS lpafpProtocols;
    LPWSTR lpszQueryString;
    DWORD dwNumberOfCsAddrs;
    LPCSADDR_INFO lpcsaBuffer;
    DWORD dwOutputFlags;
    LPBLOB lpBlob;
};
using PWSAQUERYSETW = WSAQUERYSETW*;
using LPWSAQUERYSETW = WSAQUERYSETW*;

enum WSAESETSERVICEOP { RNRSERVICE_REGISTER = 0, RNRSERVICE_DEREGISTER = 1, RNRSERVICE_DELETE = 2 };

// Only a null protocol information is taken.
struct WSAPROTOCOL_INFOW;
using LPWSAPROTOCOL_INFOW = WSAPROTOCOL_INFOW*;

// Each returns 0, or SOCKET_ERROR with the last error set.
INT WSALookupServiceBeginW(LPWSAQUERYSETW restrictions, DWORD controlFlags, LPHANDLE lookup);
// A result that does not fit fails with WSAEFAULT and the size needed in *bufferLength; the
// result is kept for the next call. The end of the results is WSA_E_NO_MORE.
INT WSALookupServiceNextW(HANDLE lookup, DWORD controlFlags, LPDWORD bufferLength, LPWSAQUERYSETW results);
INT WSALookupServiceEnd(HANDLE lookup);
INT WSASetServiceW(LPWSAQUERYSETW registration, WSAESETSERVICEOP operation, DWORD controlFlags);
// The length is in characters, the terminating zero included, in and out; too small fails
// with WSAEFAULT and the length needed.
INT WSAAddressToStringW(LPSOCKADDR address, DWORD addressLength, LPWSAPROTOCOL_INFOW protocolInfo, LPWSTR addressText,
                        LPDWORD addressTextLength);

#include "platform/winsock/WinsockBluetooth.h"
