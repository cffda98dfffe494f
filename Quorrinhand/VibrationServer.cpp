/*
 * Start goes through its steps in order: it saves the radio mode and makes the radio discoverable,
 * starts Winsock, opens an RFCOMM socket, registers the service on the channel it binds, listens
 * and starts the accept thread. Stop undoes these after it signals the stop event and waits up to
 * STOP_WAIT_MS for that thread. m_bRunning guards both, so a second Start or Stop does nothing.
 * The accept thread gets its own duplicates of the events, so ReleaseRunHandles can close the
 * server's handles while that thread still runs.
 */
#include "Quorrinhand/VibrationServer.h"

#include "Quorrinhand/ErrorBox.h"
#include "Quorrinhand/ThreadBlock.h"
#include "platform/kernel/Kernel.h"
#include "platform/radio/BthUtil.h"

namespace {

constexpr int LISTEN_BACKLOG = 5;

}  // namespace

// A manual-reset event that starts unsignalled and lives as long as the server; each thread block
// holds a duplicate of it.
CVibrationServer::CVibrationServer() : m_hCancelEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CVibrationServer::~CVibrationServer()
{
    if (m_bRunning) {
        SetEvent(m_hStopEvent);
        WaitForSingleObject(m_hAcceptThread, STOP_WAIT_MS);
        closesocket(m_listenSocket);
        ReleaseRunHandles();
    }
    CloseHandle(m_hCancelEvent);
}

void CVibrationServer::Reset()
{
    if (m_bRunning) {
        return;
    }
    m_registration.Forget();
    m_listenSocket = INVALID_SOCKET;
    m_savedRadioMode = 0;
}

void CVibrationServer::Start(LPWSTR addressText)
{
    if (m_bRunning) {
        return;
    }
    const int getModeResult = BthGetMode(&m_savedRadioMode);
    if (getModeResult != ERROR_SUCCESS) {
        ShowErrorBox(u"BthGetMode failed, error code %d", getModeResult);
        return;
    }
    const int setModeResult = BthSetMode(BTH_DISCOVERABLE);
    if (setModeResult != ERROR_SUCCESS) {
        ShowErrorBox(u"BthSetMode failed, error code %d", setModeResult);
        return;
    }
    addressText[0] = 0;
    WSADATA wsaData;
    if (WSAStartup(MAKEWORD(2, 2), &wsaData) != 0) {
        ShowErrorBox(u"WSAStartup failed");
        return;
    }
    m_listenSocket = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    if (m_listenSocket == INVALID_SOCKET) {
        ShowErrorBox(u"socket failed");
        return;
    }
    // The first step that fails names the message and skips every later step; the socket and any
    // run handles already made are then released.
    LPCWSTR failure = nullptr;
    if (!InitService(addressText)) {
        failure = u"Init failed";
    } else if (listen(m_listenSocket, LISTEN_BACKLOG) != 0) {
        failure = u"listen failed";
    } else if ((m_hStopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr)) == nullptr) {
        failure = u"CreateEvent failed";
    } else if (!StartAcceptThread()) {
        failure = u"CreateThread failed";
    }
    if (failure != nullptr) {
        ShowErrorBox(failure);
        closesocket(m_listenSocket);
        ReleaseRunHandles();
        return;
    }
    Sleep(1);
    // m_bRunning becomes TRUE only after every step has succeeded, so after a failed start Stop
    // does nothing and Reset is allowed.
    m_bRunning = TRUE;
}

void CVibrationServer::Stop()
{
    if (!m_bRunning) {
        return;
    }
    // The accept thread is told through its duplicate of this event. The wait is bounded, so Stop
    // carries on after STOP_WAIT_MS even if the thread has not ended.
    SetEvent(m_hStopEvent);
    WaitForSingleObject(m_hAcceptThread, STOP_WAIT_MS);
    UnregisterService();
    closesocket(m_listenSocket);
    WSACleanup();
    BthSetMode(m_savedRadioMode);
    ReleaseRunHandles();
    m_bRunning = FALSE;
}

BOOL CVibrationServer::InitService(LPWSTR addressText)
{
    addressText[0] = 0;
    return m_registration.Register(m_listenSocket);
}

void CVibrationServer::UnregisterService()
{
    m_registration.Unregister();
}

BOOL CVibrationServer::StartAcceptThread()
{
    // The lambda fills the block on the C heap. The thread owns the duplicated handles and closes
    // them when it frees the block.
    m_hAcceptThread = StartThreadWithBlock<AcceptContext>(AcceptThreadProc, [this](AcceptContext& context) {
        context = {m_listenSocket, DuplicateOf(m_hStopEvent), DuplicateOf(m_hCancelEvent)};
    });
    return m_hAcceptThread != nullptr ? TRUE : FALSE;
}

// The accept thread keeps handles of its own, so these go as soon as the server is done with them.
void CVibrationServer::ReleaseRunHandles()
{
    if (m_hAcceptThread != nullptr) {
        CloseHandle(m_hAcceptThread);
        m_hAcceptThread = nullptr;
    }
    if (m_hStopEvent != nullptr) {
        CloseHandle(m_hStopEvent);
        m_hStopEvent = nullptr;
    }
}
