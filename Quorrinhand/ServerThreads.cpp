// The threads of the vibration server: accept, connection and player.
#include <cstdlib>
#include <cstring>

#include "Quorrinhand/ErrorBox.h"
#include "Quorrinhand/ThreadBlock.h"
#include "Quorrinhand/Vibrate.h"
#include "Quorrinhand/VibrationServer.h"
#include "platform/kernel/Kernel.h"

namespace {

// Called only after select reports the listening socket readable, so accept does not wait. Each
// connection gets its own detached thread and its own duplicate of the cancel event.
void ServeNewConnection(SOCKET listenSocket, HANDLE cancelEvent)
{
    SOCKADDR_BTH peer = {};
    int peerLength = sizeof peer;
    const SOCKET client = accept(listenSocket, reinterpret_cast<sockaddr*>(&peer), &peerLength);
    if (client == INVALID_SOCKET) {
        return;
    }
    const bool started = StartDetachedThreadWithBlock<ConnectionContext>(
        CVibrationServer::ConnectionThreadProc, [client, cancelEvent](ConnectionContext& context) {
            context = {client, DuplicateOf(cancelEvent)};
        });
    // No thread will own the socket, so it is closed here.
    if (!started) {
        closesocket(client);
    }
}

bool ConnectionIsWaiting(SOCKET listenSocket)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listenSocket, &readable);
    timeval noWait = {0, 0};
    // The zero timeout makes select a poll. Winsock ignores its first argument.
    return select(0, &readable, nullptr, nullptr, &noWait) > 0;
}

// Pulses are 1 and 3 units, each followed by a 1-unit sleep. The letter and word gaps sleep 3 and
// 7 units. Any other byte is skipped and takes no time.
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

// Checks the stop event once per pass and sleeps ACCEPT_POLL_MS between passes, so a stop is seen
// within about one interval. The thread owns its context block and frees it on exit.
DWORD CVibrationServer::AcceptThreadProc(LPVOID parameter)
{
    auto* context = static_cast<AcceptContext*>(parameter);
    while (WaitForSingleObject(context->hStopEvent, 0) != WAIT_OBJECT_0) {
        if (ConnectionIsWaiting(context->listenSocket)) {
            ServeNewConnection(context->listenSocket, context->hCancelEvent);
        }
        Sleep(ACCEPT_POLL_MS);
    }
    FreeThreadBlock(context);
    return 0;
}

// The thread owns the client socket and its block, and closes and frees both after the one read.
DWORD CVibrationServer::ConnectionThreadProc(LPVOID parameter)
{
    auto* context = static_cast<ConnectionContext*>(parameter);
    HandleConnection(context->clientSocket, context->hCancelEvent);
    closesocket(context->clientSocket);
    FreeThreadBlock(context);
    return 0;
}

// One read is the pattern; whatever arrives after it goes with the socket.
void CVibrationServer::HandleConnection(SOCKET clientSocket, HANDLE hCancelEvent)
{
    char received[PATTERN_BUFFER_SIZE];
    // One byte less than the buffer leaves room for the terminator written below.
    const int count = recv(clientSocket, received, PATTERN_BUFFER_SIZE - 1, 0);
    // Zero means the peer closed the connection before sending anything.
    if (count == 0) {
        ShowErrorBox(u"Connection was closed");
        return;
    }
    if (count < 0) {
        ShowErrorBox(u"Error occurred, code %d", WSAGetLastError());
        return;
    }
    received[count] = 0;
    // Playback runs on its own thread with its own event duplicate, so this thread returns and
    // closes the socket without waiting for the pattern to finish.
    StartDetachedThreadWithBlock<PlaybackJob>(PlayerThreadProc, [&received, hCancelEvent](PlaybackJob& job) {
        job.hCancelEvent = DuplicateOf(hCancelEvent);
        std::strcpy(job.pattern, received);
    });
}

DWORD CVibrationServer::PlayerThreadProc(LPVOID parameter)
{
    auto* job = static_cast<PlaybackJob*>(parameter);
    // strnlen keeps the length within the buffer even without a terminator.
    const std::size_t length = strnlen(job->pattern, sizeof job->pattern);
    for (std::size_t index = 0; index < length; ++index) {
        // Cancel is checked before each symbol, so playback stops after the symbol in progress.
        if (WaitForSingleObject(job->hCancelEvent, 0) == WAIT_OBJECT_0) {
            break;
        }
        PlaySymbol(job->pattern[index]);
    }
    FreeThreadBlock(job);
    return 0;
}
