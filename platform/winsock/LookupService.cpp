// WSALookupServiceBeginW, NextW and End over the air: device inquiry and SDP search.
#include <cstdint>
#include <optional>

#include "platform/radio/DeviceAddress.h"
#include "platform/radio/Radio.h"
#include "platform/radio/SdpReader.h"
#include "platform/text/CodePage.h"
#include "platform/winsock/LookupTable.h"
#include "platform/winsock/QuerySetPacker.h"
#include "platform/winsock/Winsock.h"
#include "platform/winsock/WinsockErrors.h"
#include "platform/winsock/WinsockState.h"

using platform::winsock::Fail;
using platform::winsock::LookupResult;
using Calls = platform::winsock::WinsockCalls;
using Faults = platform::winsock::WinsockFaults;
using Arguments = platform::winsock::WinsockArguments;

namespace {

// Each device that the inquiry saw becomes a result with its name converted from UTF-8. Its
// address sets only btAddr, so it keeps the BthAddress defaults: AF_BTH, a null service class and
// port 0. A failed inquiry gives an errno value, which is mapped to a Winsock error.
int InquireDevices(std::vector<LookupResult>& results)
{
    std::vector<platform::radio::DeviceSighting> devices;
    if (const int error = platform::radio::Inquiry(devices); error != 0) {
        return platform::winsock::WsaErrorFromErrno(error);
    }
    for (const auto& device : devices) {
        platform::winsock::BthAddress address;
        address.btAddr = device.address;
        results.push_back({platform::FromUtf8(device.name), address});
    }
    return 0;
}

// A record without a service name gives a result with no name. One without an RFCOMM channel gives
// no address at all, so LUP_RETURN_ADDR brings nothing back for it. Otherwise the address pairs
// the searched device with the channel as its port.
LookupResult ServiceResult(const platform::radio::ServiceSighting& record, std::uint64_t device)
{
    LookupResult result;
    if (record.serviceName) {
        result.name = platform::FromUtf8(*record.serviceName);
    }
    if (record.rfcommChannel) {
        platform::winsock::BthAddress address;
        address.btAddr = device;
        address.port = *record.rfcommChannel;
        result.address = address;
    }
    return result;
}

// The records of the device named by the context that hold the UUID.
int SearchServices(const WSAQUERYSETW& restrictions, std::vector<LookupResult>& results)
{
    // A missing context or service class, or a context that does not parse as an address, is
    // WSAEINVAL.
    if (restrictions.lpszContext == nullptr || restrictions.lpServiceClassId == nullptr) {
        return WSAEINVAL;
    }
    const auto device = platform::radio::ParseAddressText(restrictions.lpszContext);
    if (!device) {
        return WSAEINVAL;
    }
    const auto wanted = platform::radio::UuidFromGuid(*restrictions.lpServiceClassId);
    std::vector<platform::radio::ServiceSighting> services;
    if (const int error = platform::radio::SearchServices(*device, wanted, services); error != 0) {
        return platform::winsock::WsaErrorFromErrno(error);
    }
    for (const auto& service : services) {
        results.push_back(ServiceResult(service, *device));
    }
    return 0;
}

}  // namespace

INT WSALookupServiceBeginW(LPWSAQUERYSETW restrictions, DWORD controlFlags, LPHANDLE lookup)
{
    // RecordCall comes before BeginCall, so even a call that BeginCall then fails is passed to it.
    platform::winsock::RecordCall(&Arguments::lookupBeginFlags, [&] { return controlFlags; });
    if (const int error = platform::winsock::BeginCall(&Calls::lookupBegin, &Faults::lookupBeginError); error != 0) {
        return Fail(error);
    }
    // dwSize must cover at least a whole WSAQUERYSETW; a larger value is accepted.
    if (restrictions == nullptr || lookup == nullptr || restrictions->dwSize < sizeof(WSAQUERYSETW)) {
        return Fail(WSAEFAULT);
    }
    // Only the Bluetooth name space, or all name spaces, is served.
    if (restrictions->dwNameSpace != NS_BTH && restrictions->dwNameSpace != NS_ALL) {
        return Fail(WSAEINVAL);
    }
    std::vector<LookupResult> results;
    // With LUP_CONTAINERS the call lists the devices around; without it, the call is an SDP search
    // of one device. The whole search runs here in the begin call; later Next calls only hand out
    // what it found.
    const int error =
        (controlFlags & LUP_CONTAINERS) != 0 ? InquireDevices(results) : SearchServices(*restrictions, results);
    if (error != 0) {
        return Fail(error);
    }
    *lookup = platform::winsock::LookupTable::Insert(std::move(results));
    return 0;
}

INT WSALookupServiceNextW(HANDLE lookup, DWORD controlFlags, LPDWORD bufferLength, LPWSAQUERYSETW results)
{
    // The buffer length is recorded as it was on entry, or as nullopt when the pointer is null.
    platform::winsock::RecordCall(&Arguments::lookupNexts, [&] {
        const auto given = bufferLength != nullptr ? std::optional(*bufferLength) : std::nullopt;
        return platform::winsock::LookupNextCall{controlFlags, given};
    });
    if (const int error = platform::winsock::BeginCall(&Calls::lookupNext, &Faults::lookupNextError); error != 0) {
        return Fail(error);
    }
    if (bufferLength == nullptr) {
        return Fail(WSAEFAULT);
    }
    // The fault settings are read once, before Next takes the table's lock, and this copy shapes
    // the packed result.
    const Faults faults = platform::winsock::CurrentFaults();
    const int error = platform::winsock::LookupTable::Next(lookup, [&](const LookupResult& result) {
        const std::size_t needed =
            platform::winsock::PackQuerySet(result, controlFlags, results, *bufferLength, faults);
        // Packing writes nothing unless the result fits. So a null or short buffer only learns the
        // bytes needed, along with WSAEFAULT, and the same result stays next for the retry. For
        // example, needed 120 with *bufferLength 100 sets it to 120. On success the length is left
        // as given.
        if (results == nullptr || needed > *bufferLength) {
            *bufferLength = static_cast<DWORD>(needed);
            return WSAEFAULT;
        }
        return 0;
    });
    // The table's own errors, WSA_E_NO_MORE after the last result and WSA_INVALID_HANDLE for an
    // unknown handle, also go through Fail.
    return error == 0 ? 0 : Fail(error);
}

INT WSALookupServiceEnd(HANDLE lookup)
{
    if (const int error = platform::winsock::BeginCall(&Calls::lookupEnd); error != 0) {
        return Fail(error);
    }
    // A handle that was already ended, or never begun, gives WSA_INVALID_HANDLE.
    return platform::winsock::LookupTable::Remove(lookup) ? 0 : Fail(WSA_INVALID_HANDLE);
}
