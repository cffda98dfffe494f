// The handheld's vibration server: plays every received pattern on the vibrator.
#pragma once

#include "platform/kernel/WinDef.h"
#include "shared/VibrationPattern.h"

inline constexpr DWORD PULSE_UNIT_MS = 200;

// Handed from the connection handling to a player thread, which owns and frees it (C heap).
// The job carries its own handle of the server's cancel signal instead of a pointer to the
// server, so a player never reaches into a server that may already be gone.
struct PlaybackJob {
    HANDLE hCancelEvent;
    VibrationPattern pattern;
};

class CVibrationServer {
public:
    CVibrationServer();
    ~CVibrationServer();
    CVibrationServer(const CVibrationServer&) = delete;
    CVibrationServer& operator=(const CVibrationServer&) = delete;

    static DWORD PlayerThreadProc(LPVOID parameter);

private:
    HANDLE m_hCancelEvent;
};
