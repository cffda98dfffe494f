// The vibration service's record: its build for the listening socket's channel, its
// registration with the Bluetooth stack, and two diagnostic views of a byte stream.
#pragma once

#include <cstddef>

#include "platform/kernel/WinDef.h"
#include "platform/winsock/Winsock.h"

// The registration block points at m_recordHandle and m_sdpVersion: the object stays where it
// is from Register until Unregister, and is never copied. It frees its own block; a record that
// is still registered when the object ends or forgets it stays with the stack.
class CServiceRegistration {
public:
    // Each view builds its text in a block of this many characters.
    static constexpr std::size_t DUMP_TEXT_CHARS = 10240;

    CServiceRegistration();
    ~CServiceRegistration();
    CServiceRegistration(const CServiceRegistration&) = delete;
    CServiceRegistration& operator=(const CServiceRegistration&) = delete;

    // Binds the listening socket to a channel that the stack picks and registers the record
    // for that channel.
    BOOL Register(SOCKET listenSocket);
    // Deletes the registered record; does nothing when none is registered.
    void Unregister();
    // Back to the state after construction; a registered record stays with the stack.
    void Forget();
    // The code's text into a buffer of 256 characters.
    void FormatWsaError(int errorCode, LPWSTR text);

    // Builds the record for the channel's low 8 bits and hands its stream back in a block of
    // exactly its size from the C heap, which the caller frees. FALSE: nothing to free.
    BOOL BuildSdpRecord(ULONG channel, BYTE** stream, ULONG* size);

    // Show their text in a box without a caption.
    void DumpHex(const BYTE* data, LONG count);
    void DumpSdpStream(const BYTE* data, ULONG length);
    // Append to text, a block of DUMP_TEXT_CHARS characters; what does not fit is cut.
    void DumpSdpElements(LPWSTR text, const BYTE* data, ULONG length, int level);
    void AppendIndent(LPWSTR text, int level);

private:
    void FreeBlock();

    BOOL m_bRecordRegistered;
    BLOB m_blob{0, nullptr};  // the registration block on the C heap
    ULONG m_recordHandle;
    ULONG m_sdpVersion;
};
