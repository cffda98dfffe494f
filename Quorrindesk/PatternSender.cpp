// One pattern to the handheld: its own Winsock start, one RFCOMM connection, one send.
#include <cstring>

#include "Quorrindesk/QuorrindeskDlg.h"
#include "platform/text/WideText.h"

// An empty pattern goes out as PATTERN_NIL, so the handheld always receives something. Each call
// starts and cleans up Winsock itself and connects to the m_serverAddr that discovery wrote.
void CQuorrindeskDlg::SendPattern()
{
    if (m_szPattern[0] == 0) {
        StringCchCopyA(m_szPattern, PATTERN_BUFFER_SIZE, PATTERN_NIL);
    }

    WSADATA wsaData;
    if (WSAStartup(MAKEWORD(2, 2), &wsaData) != 0) {
        MessageBox(u"WSAStartup failed", nullptr, MB_OK);
        return;
    }

    const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    if (s == INVALID_SOCKET) {
        MessageBox(u"socket failed", nullptr, MB_OK);
        WSACleanup();
        return;
    }

    if (ConnectToServer(s)) {
        // The length is capped below the buffer size, so a pattern is bounded even without a
        // terminator; the terminator itself is not sent.
        const std::size_t length = strnlen(m_szPattern, PATTERN_BUFFER_SIZE - 1);
        send(s, m_szPattern, static_cast<int>(length), 0);
    } else if (m_bShowErrors) {
        // Without the error switch a failed connect passes in silence, and the pattern is lost.
        MessageBox(u"Connect failed - Please start the bluetooth server on your mobile phone", nullptr, MB_OK);
    }

    // Reached after both the send and a failed connect, so the socket and Winsock are always
    // released.
    closesocket(s);
    WSACleanup();
}

BOOL CQuorrindeskDlg::ConnectToServer(SOCKET s)
{
    return ConnectSocket(s);
}

BOOL CQuorrindeskDlg::ConnectSocket(SOCKET s)
{
    const int result = connect(s, reinterpret_cast<const sockaddr*>(&m_serverAddr), sizeof(m_serverAddr));
    return result == 0 ? TRUE : FALSE;
}
