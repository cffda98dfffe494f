/*
 * Registers and removes the vibration service's SDP record in the Bluetooth name space. Register
 * binds the listening socket with address 0 and port 0, reads back the port the socket got, builds
 * the record for it and wraps the record in a BTHNS_SETBLOB block held in m_blob. The block points
 * at m_sdpVersion and m_recordHandle, so the object must outlive the registration. Unregister
 * deletes a registered record, Forget drops the block without deleting it, and FreeBlock always
 * leaves m_blob empty.
 */
#include "Quorrinhand/ServiceRegistration.h"

#include <cstdlib>
#include <cstring>

#include "Quorrinhand/ErrorBox.h"
#include "platform/text/Format.h"
#include "platform/text/WideText.h"

namespace {

void FillQuerySet(WSAQUERYSETW& querySet, BLOB* blob)
{
    std::memset(&querySet, 0, sizeof querySet);
    querySet.dwSize = sizeof querySet;
    querySet.dwNameSpace = NS_BTH;
    querySet.lpBlob = blob;
}

// The stream stands in the block's last field; the block is cleared first, so that its
// reserved words, options and padding are zero.
void FillBlock(BYTE* block, ULONG blockSize, ULONG* sdpVersion, ULONG* recordHandle, const BYTE* stream,
               ULONG streamLength)
{
    std::memset(block, 0, blockSize);
    auto* setBlob = reinterpret_cast<BTHNS_SETBLOB*>(block);
    setBlob->pSdpVersion = sdpVersion;
    setBlob->pRecordHandle = recordHandle;
    setBlob->ulRecordLength = streamLength;
    std::memcpy(block + offsetof(BTHNS_SETBLOB, pRecord), stream, streamLength);
}

}  // namespace

CServiceRegistration::CServiceRegistration() : m_bRecordRegistered(FALSE) {}

CServiceRegistration::~CServiceRegistration()
{
    FreeBlock();
}

BOOL CServiceRegistration::Register(SOCKET listenSocket)
{
    SOCKADDR_BTH address;
    std::memset(&address, 0, sizeof address);
    address.addressFamily = AF_BTH;
    address.btAddr = 0;
    address.serviceClassId = GUID_NULL;
    address.port = 0;
    if (bind(listenSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return FALSE;
    }
    int length = sizeof address;
    // getsockname yields the port actually assigned, which goes into the record's RFCOMM entry.
    if (getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return FALSE;
    }
    BYTE* stream = nullptr;
    ULONG streamLength = 0;
    if (!BuildSdpRecord(address.port, &stream, &streamLength)) {
        return FALSE;
    }
    // Without a block there is nothing to register; the caller's "Init failed" tells the user.
    const ULONG blockSize = static_cast<ULONG>(sizeof(BTHNS_SETBLOB) - 1 + streamLength);
    auto* block = static_cast<BYTE*>(std::malloc(blockSize));
    if (block == nullptr) {
        std::free(stream);
        return FALSE;
    }
    // The block stores these members' addresses, not their values.
    m_sdpVersion = BTH_SDP_VERSION;
    m_recordHandle = 0;
    FillBlock(block, blockSize, &m_sdpVersion, &m_recordHandle, stream, streamLength);
    std::free(stream);
    m_blob.cbSize = blockSize;
    m_blob.pBlobData = block;

    WSAQUERYSETW querySet;
    FillQuerySet(querySet, &m_blob);
    if (WSASetServiceW(&querySet, RNRSERVICE_REGISTER, 0) == 0) {
        // The block is kept, because the later delete passes the same blob.
        m_bRecordRegistered = TRUE;
        return TRUE;
    }
    WCHAR codeText[256];
    FormatWsaError(WSAGetLastError(), codeText);
    WCHAR text[256];
    StringCchPrintfW(text, 256, u"Registering of Bluetooth service failed, error code %s", codeText);
    ShowErrorBox(text);
    // On failure the block is freed and the flag stays FALSE, so Unregister does nothing.
    FreeBlock();
    return FALSE;
}

// The flag is cleared, so that a second call deletes nothing.
void CServiceRegistration::Unregister()
{
    if (!m_bRecordRegistered) {
        return;
    }
    WSAQUERYSETW querySet;
    FillQuerySet(querySet, &m_blob);
    // The result is ignored, and the block is freed either way.
    WSASetServiceW(&querySet, RNRSERVICE_DELETE, 0);
    FreeBlock();
    m_bRecordRegistered = FALSE;
}

// Drops the block and flag without asking the name space to delete the record.
void CServiceRegistration::Forget()
{
    FreeBlock();
    m_bRecordRegistered = FALSE;
}

// The block is cleared with it, so that it is never freed twice.
void CServiceRegistration::FreeBlock()
{
    std::free(m_blob.pBlobData);
    m_blob = {0, nullptr};
}

void CServiceRegistration::FormatWsaError(int errorCode, LPWSTR text)
{
    // WSAEINVAL is shown by name, and any other code in decimal. text must hold 256 characters.
    if (errorCode == WSAEINVAL) {
        StringCchCopyW(text, 256, u"WSAEINVAL");
    } else {
        StringCchPrintfW(text, 256, u"%d", errorCode);
    }
}
