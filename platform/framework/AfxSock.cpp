/*
 * Starts Winsock 1.1, and cleans up and fails with WSAVERNOTSUPPORTED if a different version was
 * negotiated.
 */
#include "platform/framework/AfxSock.h"

BOOL AfxSocketInit(WSADATA* data)
{
    WSADATA local;
    WSADATA* startup = data != nullptr ? data : &local;
    if (WSAStartup(MAKEWORD(1, 1), startup) != 0) {
        return FALSE;
    }
    if (startup->wVersion != MAKEWORD(1, 1)) {
        WSACleanup();
        WSASetLastError(WSAVERNOTSUPPORTED);
        return FALSE;
    }
    return TRUE;
}
