/*
 * Starts the socket library asking for version 1.1. If the library settles on any other version,
 * it undoes the start and fails with WSAVERNOTSUPPORTED.
 */
#include "platform/framework/AfxSock.h"

BOOL AfxSocketInit(WSADATA* data)
{
    constexpr WORD kVersion = MAKEWORD(1, 1);
    WSADATA own;
    WSADATA& started = data != nullptr ? *data : own;
    if (WSAStartup(kVersion, &started) != 0) {
        return FALSE;
    }
    if (started.wVersion != kVersion) {
        WSACleanup();
        WSASetLastError(WSAVERNOTSUPPORTED);
        return FALSE;
    }
    return TRUE;
}
