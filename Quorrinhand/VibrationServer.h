// The handheld's vibration server: makes the radio discoverable, publishes the vibration
// service, accepts connections and plays every received pattern on the vibrator.
#pragma once

#include "Quorrinhand/ServiceRegistration.h"
#include "platform/kernel/WinDef.h"
#include "platform/winsock/Winsock.h"
#include "shared/VibrationPattern.h"

inline constexpr DWORD PULSE_UNIT_MS = 200;
inline constexpr DWORD ACCEPT_POLL_MS = 50;
inline constexpr DWORD STOP_WAIT_MS = 3000;

// The threads of a server get what they need in blocks of their own (C heap, freed by the
// thread that ends their use) and their own handles of its events, instead of a pointer to the
// server: the dialog destroys the server when it ends, while its threads may still run.

// Handed from a connection thread to a player thread.
struct PlaybackJob {
    HANDLE hCancelEvent;
    VibrationPattern pattern;
};

// Handed from the accept thread to a connection thread.
struct ConnectionContext {
    SOCKET clientSocket;
    HANDLE hCancelEvent;
};

// Handed from Start to the accept thread.
struct AcceptContext {
    SOCKET listenSocket;
    HANDLE hStopEvent;
    HANDLE hCancelEvent;
};

class CVibrationServer {
public:
    CVibrationServer();
    // Does not stop a running server: the record stays registered and the radio mode as it is.
    // The accept thread is told to end, since nobody could stop it any more.
    ~CVibrationServer();
    CVibrationServer(const CVibrationServer&) = delete;
    CVibrationServer& operator=(const CVibrationServer&) = delete;

    // Back to the state of a freshly constructed server, keeping the cancel signal. A record that
    // an earlier failed start registered stays with the stack.
    void Reset();
    // addressText: the caller's buffer of 256 characters; it is left empty.
    void Start(LPWSTR addressText);
    void Stop();

    static DWORD AcceptThreadProc(LPVOID parameter);
    static DWORD ConnectionThreadProc(LPVOID parameter);
    static DWORD PlayerThreadProc(LPVOID parameter);

private:
    BOOL InitService(LPWSTR addressText);
    void UnregisterService();
    BOOL StartAcceptThread();
    void ReleaseRunHandles();
    static void HandleConnection(SOCKET clientSocket, HANDLE hCancelEvent);

    SOCKET m_listenSocket = INVALID_SOCKET;
    HANDLE m_hStopEvent = nullptr;
    HANDLE m_hAcceptThread = nullptr;
    HANDLE m_hCancelEvent;
    CServiceRegistration m_registration;
    DWORD m_savedRadioMode = 0;
    BOOL m_bRunning = FALSE;
};
