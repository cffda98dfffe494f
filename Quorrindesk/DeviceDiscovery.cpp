// Finding the handheld's vibration service: a fresh device inquiry, then a fresh service
// search on each device found, in order, until the first that offers it.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "Quorrindesk/QuorrindeskDlg.h"
#include "platform/text/Format.h"
#include "platform/text/WideText.h"
#include "shared/VibrateService.h"

namespace {

// The device inquiry asks for containers, and the cache flush makes it search again rather than
// list remembered devices.
constexpr DWORD INQUIRY_BEGIN_FLAGS = LUP_CONTAINERS | LUP_FLUSHCACHE;                     // 0x1002
// Each device result must bring its address, which the service search on that device takes.
constexpr DWORD INQUIRY_NEXT_FLAGS = LUP_RETURN_NAME | LUP_RETURN_TYPE | LUP_RETURN_ADDR;  // 0x0130
// The service search also flushes, so every device is asked afresh.
constexpr DWORD SEARCH_BEGIN_FLAGS = LUP_FLUSHCACHE | LUP_RETURN_TYPE | LUP_RETURN_ADDR;   // 0x1120
// The instance name is what IsVibrationService compares; the address is what becomes the server
// address.
constexpr DWORD SEARCH_NEXT_FLAGS = LUP_RETURN_NAME | LUP_RETURN_ADDR;                     // 0x0110
// A result that needs more than this block makes the next call fail, and TakeResults then stops
// with that error.
constexpr DWORD RESULT_BUFFER_SIZE = 2048;

constexpr WCHAR DEVICE_NOT_FOUND[] = u"The device wasn't found among the available Bluetooth devices";
constexpr WCHAR NO_DEVICES_AT_ALL[] = u"No Bluetooth devices were found at all";
constexpr WCHAR BEGIN_FAILED[] = u"WSALookupServiceBegin failed, error code %s";
constexpr WCHAR NEXT_FAILED[] = u"WSALookupServiceNext failed, error code %s";

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

// One lookup's result block from the C heap; it is never enlarged.
class ResultBuffer {
public:
    // When malloc fails, Taken is false and TakeResults takes no result at all.
    ResultBuffer() : block_(std::malloc(RESULT_BUFFER_SIZE)) {}

    bool Taken() const { return block_ != nullptr; }
    // Zeroed in full before every next call, with its length set afresh.
    LPWSAQUERYSETW Fresh(DWORD& length)
    {
        // The length is reset every time because the next call takes it in and may write back
        // another size.
        std::memset(block_.get(), 0, RESULT_BUFFER_SIZE);
        length = RESULT_BUFFER_SIZE;
        return static_cast<LPWSAQUERYSETW>(block_.get());
    }

private:
    // Freed with std::free, matching the malloc that made it.
    std::unique_ptr<void, FreeBlock> block_;
};

// The error code is named where FormatWsaError knows it, so "%s" in format receives either a name
// or the decimal number.
void WriteFailure(WCHAR (&text)[TEXT_BUFFER_SIZE], LPCWSTR format, int error)
{
    WCHAR code[TEXT_BUFFER_SIZE];
    CQuorrindeskDlg::FormatWsaError(error, code);
    StringCchPrintfW(text, TEXT_BUFFER_SIZE, format, code);
}

// The vibration service has the instance name VibrateServiceNameW, compared without regard to
// case, and a first address long enough to be copied as a whole SOCKADDR_BTH.
bool IsVibrationService(const WSAQUERYSETW& result)
{
    if (result.lpszServiceInstanceName == nullptr ||
        lstrcmpiW(result.lpszServiceInstanceName, VibrateServiceNameW) != 0) {
        return false;
    }
    if (result.dwNumberOfCsAddrs < 1 || result.lpcsaBuffer == nullptr) {
        return false;
    }
    // A shorter address than the whole structure could not be copied whole.
    const SOCKET_ADDRESS& remote = result.lpcsaBuffer[0].RemoteAddr;
    return remote.lpSockaddr != nullptr && remote.iSockaddrLength >= static_cast<INT>(sizeof(SOCKADDR_BTH));
}

// Takes the lookup's results one by one, each into the block zeroed afresh, until accept takes
// one. The error of the next call that failed; none when a result was taken or no block was had.
template <typename Accept>
std::optional<int> TakeResults(HANDLE hLookup, DWORD flags, Accept accept)
{
    // One block serves every result of this lookup.
    ResultBuffer buffer;
    // Leaves the loop only when accept takes a result or a call fails; without a block it returns
    // at once with no error.
    while (buffer.Taken()) {
        DWORD cbWQS = 0;
        LPWSAQUERYSETW pwqsResult = buffer.Fresh(cbWQS);
        // The end of the results also arrives here, as WSA_E_NO_MORE.
        if (WSALookupServiceNextW(hLookup, flags, &cbWQS, pwqsResult) != 0) {
            return WSAGetLastError();
        }
        if (accept(*pwqsResult)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

// The message starts as DEVICE_NOT_FOUND, so running out of devices leaves exactly that text; only
// the failure paths overwrite it. m_serverAddr is written only when a service is found.
BOOL CQuorrindeskDlg::FindServerDevice(WCHAR (&szErrorMessage)[TEXT_BUFFER_SIZE])
{
    StringCchCopyW(szErrorMessage, TEXT_BUFFER_SIZE, DEVICE_NOT_FOUND);
    BOOL result = FALSE;

    WSAQUERYSETW wqsRequest;
    std::memset(&wqsRequest, 0, sizeof(wqsRequest));
    wqsRequest.dwSize = sizeof(wqsRequest);
    wqsRequest.dwNameSpace = NS_BTH;

    HANDLE hLookup = nullptr;
    // A begin that finds no service means no device answered the inquiry, which gets its own
    // message.
    if (WSALookupServiceBeginW(&wqsRequest, INQUIRY_BEGIN_FLAGS, &hLookup) != 0) {
        const int error = WSAGetLastError();
        if (error == WSASERVICE_NOT_FOUND) {
            StringCchCopyW(szErrorMessage, TEXT_BUFFER_SIZE, NO_DEVICES_AT_ALL);
        } else {
            WriteFailure(szErrorMessage, BEGIN_FAILED, error);
        }
        return FALSE;
    }

    // Each device's first address is searched for the service; a TRUE result stops the inquiry at
    // that device, and no error is returned then.
    const std::optional<int> error = TakeResults(hLookup, INQUIRY_NEXT_FLAGS, [&](const WSAQUERYSETW& device) {
        result = device.dwNumberOfCsAddrs != 0 && device.lpcsaBuffer != nullptr &&
                 FindVibrationService(device.lpcsaBuffer[0].RemoteAddr, m_serverAddr);
        return result;
    });
    // WSA_E_NO_MORE is the normal end of the devices, so it keeps the DEVICE_NOT_FOUND message.
    if (error.has_value() && *error != WSA_E_NO_MORE) {
        WriteFailure(szErrorMessage, NEXT_FAILED, *error);
    }

    // Reached on every path after a successful begin, so the lookup is always ended.
    WSALookupServiceEnd(hLookup);
    return result;
}

// Turns the device address into text, which the service search takes as its context, and searches
// that one device.
BOOL CQuorrindeskDlg::FindVibrationService(const SOCKET_ADDRESS& device, SOCKADDR_BTH& serverAddr)
{
    BOOL result = FALSE;

    WCHAR szAddr[TEXT_BUFFER_SIZE];
    DWORD cbAddr = TEXT_BUFFER_SIZE;
    // A negative length would wrap to a huge DWORD, so it is refused before the conversion.
    if (device.lpSockaddr == nullptr || device.iSockaddrLength < 0 ||
        WSAAddressToStringW(device.lpSockaddr, static_cast<DWORD>(device.iSockaddrLength), nullptr, szAddr, &cbAddr) !=
            0) {
        return FALSE;
    }

    // Services are searched by the L2CAP protocol class; the vibration service is then told apart
    // by its instance name.
    GUID protocol = L2CAP_PROTOCOL_UUID;
    WSAQUERYSETW wqsRequest;
    std::memset(&wqsRequest, 0, sizeof(wqsRequest));
    wqsRequest.dwSize = sizeof(wqsRequest);
    wqsRequest.dwNameSpace = NS_BTH;
    wqsRequest.lpServiceClassId = &protocol;
    wqsRequest.lpszContext = szAddr;

    HANDLE hLookup = nullptr;
    if (WSALookupServiceBeginW(&wqsRequest, SEARCH_BEGIN_FLAGS, &hLookup) != 0) {
        return FALSE;
    }

    // The lookup's error is not kept: a failed call and the end of the results both leave result
    // FALSE.
    TakeResults(hLookup, SEARCH_NEXT_FLAGS, [&](const WSAQUERYSETW& service) {
        if (IsVibrationService(service)) {
            // Copies exactly sizeof(SOCKADDR_BTH) bytes, which IsVibrationService has checked the
            // address holds.
            std::memcpy(&serverAddr, service.lpcsaBuffer[0].RemoteAddr.lpSockaddr, sizeof(SOCKADDR_BTH));
            result = TRUE;
        }
        return result;
    });

    WSALookupServiceEnd(hLookup);
    return result;
}

// Known codes become their names, WSASERVICE_NOT_FOUND with its number as well; any other code is
// written as its decimal number.
void CQuorrindeskDlg::FormatWsaError(int error, WCHAR (&text)[TEXT_BUFFER_SIZE])
{
    switch (error) {
    case WSAEFAULT:
        StringCchCopyW(text, TEXT_BUFFER_SIZE, u"WSAEFAULT");
        break;
    case WSAEINVAL:
        StringCchCopyW(text, TEXT_BUFFER_SIZE, u"WSAEINVAL");
        break;
    case WSASERVICE_NOT_FOUND:
        StringCchPrintfW(text, TEXT_BUFFER_SIZE, u"WSASERVICE_NOT_FOUND - %d", error);
        break;
    case WSA_E_NO_MORE:
        StringCchCopyW(text, TEXT_BUFFER_SIZE, u"WSA_E_NO_MORE");
        break;
    default:
        StringCchPrintfW(text, TEXT_BUFFER_SIZE, u"%d", error);
        break;
    }
}

namespace {

// The GUID in braces, as StringFromGUID2 writes it.
void GuidText(const GUID& guid, WCHAR (&text)[TEXT_BUFFER_SIZE])
{
    // Data1 gives eight hex digits, Data2 and Data3 four each, and Data4 two then six byte pairs,
    // all upper case.
    const BYTE* d = guid.Data4;
    StringCchPrintfW(text, TEXT_BUFFER_SIZE, u"{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1,
                     guid.Data2, guid.Data3, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
}

}  // namespace

int CQuorrindeskDlg::ShowGuid(const GUID& guid)
{
    WCHAR text[TEXT_BUFFER_SIZE];
    GuidText(guid, text);
    // The vibration service's class is shown by its name instead of its digits.
    if (guid == VibrateServiceClass_UUID) {
        StringCchCopyW(text, TEXT_BUFFER_SIZE, u"VibrateServiceClass_UUID");
    }
    // Returns what MessageBox returns.
    return MessageBox(text, nullptr, MB_OK);
}
