// A listening device for the cross-process tests, built with the handheld's layout of the
// Bluetooth address: it takes its air, address and name from the environment, makes its radio
// discoverable, listens on the lowest free channel (after taking as many channels as its
// argument says) with the vibration record registered for it, reports the channel, takes one
// connection and reports what it carried.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/radio/BthUtil.h"
#include "platform/winsock/Winsock.h"
#include "tests/support/SdpFixtures.h"

namespace {

// Prints "failed <step> <code>", the prefix the cross-process tests look for, then ends the
// process with status 1.
[[noreturn]] void Quit(const char* step, int code)
{
    std::printf("failed %s %d\n", step, code);
    std::fflush(stdout);
    std::exit(1);
}

// Binds with every address field zeroed, port included, so no channel is picked here; ChannelOf
// reads the one the bind gave. Sockets made only to occupy channels are never closed, so their
// channels stay taken while the process runs.
SOCKET BoundSocket()
{
    const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    if (s == INVALID_SOCKET) {
        Quit("socket", WSAGetLastError());
    }
    SOCKADDR_BTH address{};
    address.addressFamily = AF_BTH;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Quit("bind", WSAGetLastError());
    }
    return s;
}

ULONG ChannelOf(SOCKET s)
{
    SOCKADDR_BTH address{};
    int length = sizeof address;
    // A length shorter than a full SOCKADDR_BTH also counts as failure, since the port might not
    // have been written.
    if (getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0 || length != sizeof address) {
        Quit("getsockname", WSAGetLastError());
    }
    return address.port;
}

void Register(ULONG channel)
{
    // The record carries the channel as one byte, the 8-bit unsigned form the record reader
    // accepts as a channel.
    const quorrin::test::Bytes record = quorrin::test::VibrationRecord(static_cast<std::uint8_t>(channel));
    // The block holds the BTHNS_SETBLOB header up to pRecord, with the record bytes placed
    // directly where pRecord starts.
    std::vector<BYTE> block(offsetof(BTHNS_SETBLOB, pRecord) + record.size());
    ULONG version = BTH_SDP_VERSION;
    ULONG handle = 0;
    BTHNS_SETBLOB header{};
    // version and handle are reached through pointers in the header, so they must stay alive until
    // WSASetServiceW returns.
    header.pSdpVersion = &version;
    header.pRecordHandle = &handle;
    header.ulRecordLength = static_cast<ULONG>(record.size());
    std::memcpy(block.data(), &header, offsetof(BTHNS_SETBLOB, pRecord));
    std::memcpy(block.data() + offsetof(BTHNS_SETBLOB, pRecord), record.data(), record.size());
    BLOB blob = {static_cast<ULONG>(block.size()), block.data()};
    WSAQUERYSETW registration{};
    registration.dwSize = sizeof registration;
    registration.dwNameSpace = NS_BTH;
    registration.lpBlob = &blob;
    if (WSASetServiceW(&registration, RNRSERVICE_REGISTER, 0) != 0) {
        Quit("WSASetServiceW", WSAGetLastError());
    }
}

void ServeOne(SOCKET listening)
{
    // Up to 600 polls of 50 ms each, about 30 seconds, wait for one connection before the station
    // gives up with "failed select 0".
    for (int poll = 0; poll < 600; ++poll) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(listening, &readable);
        timeval wait = {0, 50000};
        if (select(0, &readable, nullptr, nullptr, &wait) == 1) {
            const SOCKET connection = accept(listening, nullptr, nullptr);
            char received[256] = {};
            // Reading at most 255 bytes once leaves the last byte of received zero, so %s stops
            // there. A zero-length or failed read prints an empty received line.
            const int length = recv(connection, received, 255, 0);
            std::printf("received %s\n", length > 0 ? received : "");
            std::fflush(stdout);
            closesocket(connection);
            return;
        }
    }
    Quit("select", 0);
}

}  // namespace

int main(int argc, char** argv)
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        Quit("WSAStartup", 0);
    }
    if (const int error = BthSetMode(BTH_DISCOVERABLE); error != 0) {
        Quit("BthSetMode", error);
    }
    // The argument says how many channels to take before the listener. A missing argument or a
    // non-number gives 0.
    const int occupy = argc > 1 ? std::atoi(argv[1]) : 0;
    for (int taken = 0; taken < occupy; ++taken) {
        BoundSocket();
    }
    const SOCKET listening = BoundSocket();
    const ULONG channel = ChannelOf(listening);
    Register(channel);
    if (listen(listening, 5) != 0) {
        Quit("listen", WSAGetLastError());
    }
    // The record is registered and listen called before this line, and the flush pushes it out
    // before ServeOne waits. A test that reads it can search and connect at once.
    std::printf("channel %u\n", static_cast<unsigned>(channel));
    std::fflush(stdout);
    ServeOne(listening);
    return 0;
}
