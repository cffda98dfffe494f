#include "Quorrinhand/VibrationServer.h"

#include <cstdlib>
#include <cstring>

#include "Quorrinhand/Vibrate.h"
#include "platform/kernel/Kernel.h"

CVibrationServer::CVibrationServer() : m_hCancelEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CVibrationServer::~CVibrationServer()
{
    CloseHandle(m_hCancelEvent);
}

namespace {

void PlaySymbol(char symbol)
{
    switch (symbol) {
    case SYMBOL_SHORT:
        Vibrate(PULSE_UNIT_MS);
        Sleep(PULSE_UNIT_MS);
        break;
    case SYMBOL_LONG:
        Vibrate(3 * PULSE_UNIT_MS);
        Sleep(PULSE_UNIT_MS);
        break;
    case SYMBOL_LETTER_GAP:
        Sleep(3 * PULSE_UNIT_MS);
        break;
    case SYMBOL_WORD_GAP:
        Sleep(7 * PULSE_UNIT_MS);
        break;
    default:
        break;
    }
}

}  // namespace

DWORD CVibrationServer::PlayerThreadProc(LPVOID parameter)
{
    auto* job = static_cast<PlaybackJob*>(parameter);
    const std::size_t length = strnlen(job->pattern, sizeof job->pattern);
    for (std::size_t index = 0; index < length; ++index) {
        if (WaitForSingleObject(job->hCancelEvent, 0) == WAIT_OBJECT_0) {
            break;
        }
        PlaySymbol(job->pattern[index]);
    }
    CloseHandle(job->hCancelEvent);
    std::free(job);
    return 0;
}
