// WSASetServiceW for the NS_BTH name space: registering and deleting service records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/radio/Radio.h"
#include "platform/radio/SdpReader.h"
#include "platform/winsock/Winsock.h"
#include "platform/winsock/WinsockErrors.h"
#include "platform/winsock/WinsockState.h"

using platform::winsock::Fail;

namespace {

// Size of the block's fixed fields: the SDP record bytes begin at this offset in the caller's
// block, and a block shorter than this is refused.
constexpr std::size_t BLOB_HEADER = offsetof(BTHNS_SETBLOB, pRecord);

// The block's fixed fields, copied out of the caller's bytes; nullptr for a block too short.
const BYTE* ReadSetBlob(const WSAQUERYSETW& registration, BTHNS_SETBLOB& header)
{
    const BLOB* blob = registration.lpBlob;
    if (blob == nullptr || blob->pBlobData == nullptr || blob->cbSize < BLOB_HEADER) {
        return nullptr;
    }
    // Copied with memcpy rather than read through a cast, so the caller's bytes need not be
    // aligned for BTHNS_SETBLOB; only the fixed fields are copied, and the record stays in the
    // caller's block.
    std::memcpy(&header, blob->pBlobData, BLOB_HEADER);
    // A block without a handle pointer is refused too, so Register and Delete may use
    // *pRecordHandle without checking it.
    return header.pRecordHandle != nullptr ? blob->pBlobData : nullptr;
}

int Register(const BTHNS_SETBLOB& header, const BYTE* block, ULONG blockSize)
{
    // ReadSetBlob already made cbSize at least BLOB_HEADER, so blockSize - BLOB_HEADER cannot
    // wrap; the record must be non-empty and fit in the bytes after the header.
    if (header.pSdpVersion == nullptr || *header.pSdpVersion != BTH_SDP_VERSION || header.ulRecordLength == 0 ||
        header.ulRecordLength > blockSize - BLOB_HEADER) {
        return WSAEINVAL;
    }
    const BYTE* record = block + BLOB_HEADER;
    // The record is parsed before anything is registered, so a malformed record fails with
    // WSAEINVAL and leaves the radio untouched.
    if (!platform::radio::ReadSdpRecord(record, header.ulRecordLength)) {
        return WSAEINVAL;
    }
    std::uint32_t handle = 0;
    const std::string_view stream(reinterpret_cast<const char*>(record), header.ulRecordLength);
    // On failure the errno-style code is mapped to a Winsock error and *pRecordHandle is left as
    // it was; it is written only after a successful registration.
    if (const int error = platform::radio::RegisterRecord(stream, handle); error != 0) {
        return platform::winsock::WsaErrorFromErrno(error);
    }
    *header.pRecordHandle = handle;
    return 0;
}

std::uintptr_t AddressOf(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// The query set's own fields and the block behind it, so that the record outlives the caller's memory.
platform::winsock::QuerySetRecord CopyQuerySet(const WSAQUERYSETW& querySet)
{
    platform::winsock::QuerySetRecord record;
    // Only the pointer values are kept, as integers; what they point at is not copied, except the
    // blob's bytes below.
    record.addresses = {AddressOf(querySet.lpszServiceInstanceName),
                        AddressOf(querySet.lpServiceClassId),
                        AddressOf(querySet.lpVersion),
                        AddressOf(querySet.lpszComment),
                        AddressOf(querySet.lpNSProviderId),
                        AddressOf(querySet.lpszContext),
                        AddressOf(querySet.lpafpProtocols),
                        AddressOf(querySet.lpszQueryString),
                        AddressOf(querySet.lpcsaBuffer),
                        AddressOf(querySet.lpBlob)};
    record.fields.dwSize = querySet.dwSize;
    record.fields.dwNameSpace = querySet.dwNameSpace;
    record.fields.dwNumberOfProtocols = querySet.dwNumberOfProtocols;
    record.fields.dwNumberOfCsAddrs = querySet.dwNumberOfCsAddrs;
    record.fields.dwOutputFlags = querySet.dwOutputFlags;
    if (querySet.lpBlob != nullptr && querySet.lpBlob->pBlobData != nullptr) {
        const BYTE* block = querySet.lpBlob->pBlobData;
        record.block.assign(block, block + querySet.lpBlob->cbSize);
    }
    return record;
}

void RecordSetService(const WSAQUERYSETW* registration, WSAESETSERVICEOP operation, DWORD flags)
{
    // Recorded before BeginCall and every check, so rejected calls, null registrations included,
    // also pass through here.
    platform::winsock::RecordCall(&platform::winsock::WinsockArguments::setServices, [&] {
        platform::winsock::SetServiceCall call{operation, flags, std::nullopt};
        if (registration != nullptr) {
            call.querySet = CopyQuerySet(*registration);
        }
        return call;
    });
}

int Delete(const BTHNS_SETBLOB& header)
{
    // The handle is read from the caller's memory through pRecordHandle, which ReadSetBlob made
    // non-null; Delete does not look at the record bytes.
    const int error = platform::radio::DeleteRecord(*header.pRecordHandle);
    return error == 0 ? 0 : platform::winsock::WsaErrorFromErrno(error);
}

}  // namespace

INT WSASetServiceW(LPWSAQUERYSETW registration, WSAESETSERVICEOP operation, DWORD controlFlags)
{
    using Calls = platform::winsock::WinsockCalls;
    using Faults = platform::winsock::WinsockFaults;
    RecordSetService(registration, operation, controlFlags);
    if (const int error = platform::winsock::BeginCall(&Calls::setService, &Faults::setServiceError); error != 0) {
        return Fail(error);
    }
    // The caller's structure must be at least as large as this one and name NS_BTH; controlFlags
    // is never checked, only recorded.
    if (registration == nullptr || registration->dwSize < sizeof(WSAQUERYSETW) || registration->dwNameSpace != NS_BTH) {
        return Fail(WSAEINVAL);
    }
    BTHNS_SETBLOB header{};
    const BYTE* block = ReadSetBlob(*registration, header);
    if (block == nullptr) {
        return Fail(WSAEINVAL);
    }
    // Any operation other than register or delete, RNRSERVICE_DEREGISTER included, keeps this
    // WSAEINVAL.
    int error = WSAEINVAL;
    if (operation == RNRSERVICE_REGISTER) {
        error = Register(header, block, registration->lpBlob->cbSize);
    } else if (operation == RNRSERVICE_DELETE) {
        error = Delete(header);
    }
    return error == 0 ? 0 : Fail(error);
}
