// WSAAddressToStringW for Bluetooth addresses: "(XX:XX:XX:XX:XX:XX)".
#include <cstring>

#include "platform/radio/DeviceAddress.h"
#include "platform/winsock/BluetoothAddress.h"
#include "platform/winsock/Winsock.h"
#include "platform/winsock/WinsockErrors.h"
#include "platform/winsock/WinsockState.h"

INT WSAAddressToStringW(LPSOCKADDR address, DWORD addressLength, LPWSAPROTOCOL_INFOW protocolInfo, LPWSTR addressText,
                        LPDWORD addressTextLength)
{
    using platform::winsock::Fail;
    // BeginCall runs before any argument is checked, so an error it reports wins over every check
    // below.
    if (const int error = platform::winsock::BeginCall(&platform::winsock::WinsockCalls::addressToString); error != 0) {
        return Fail(error);
    }
    if (addressTextLength == nullptr) {
        return Fail(WSAEFAULT);
    }
    // Any protocol info at all is refused with WSAEINVAL; only a null pointer is accepted.
    if (protocolInfo != nullptr) {
        return Fail(WSAEINVAL);
    }
    platform::winsock::BthAddress parts;
    // A length that does not fit an int is refused here, before the cast below could turn it
    // negative.
    if (addressLength > 0x7FFFFFFF) {
        return Fail(WSAEFAULT);
    }
    if (const int error = platform::winsock::ReadBthAddress(address, static_cast<int>(addressLength), parts);
        error != 0) {
        return Fail(error);
    }
    if (parts.addressFamily != AF_BTH) {
        return Fail(WSAEINVAL);
    }
    const std::u16string text = platform::radio::AddressText(parts.btAddr);
    // needed counts the terminating null: "(XX:XX:XX:XX:XX:XX)" has 19 characters, so needed is
    // 20.
    const auto needed = static_cast<DWORD>(text.size() + 1);
    // With no buffer, or one too small, only the needed size goes back through addressTextLength,
    // and the call fails with WSAEFAULT.
    if (addressText == nullptr || *addressTextLength < needed) {
        *addressTextLength = needed;
        return Fail(WSAEFAULT);
    }
    std::memcpy(addressText, text.c_str(), needed * sizeof(WCHAR));
    *addressTextLength = needed;
    return 0;
}
