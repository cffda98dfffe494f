/*
 * Tests the Bluetooth name-space side of the Winsock layer against the simulated air that
 * WinsockTest provides. It covers address-to-text conversion, registering and deleting SDP records
 * (which become files under the own device's records folder), inquiry of devices in range, and
 * service searches on a peer. RadioPeer puts other devices into the air with an address, a name
 * and a mode. SetWinsockFaults makes calls fail on purpose, and OpenLookupCount shows lookups that
 * were begun but not ended. Inquire, SearchServices and SetService wrap the lookup and set-service
 * calls; the first two report the error they stopped on through their out argument.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/radio/BthUtil.h"
#include "platform/testing/OpenSockets.h"
#include "platform/testing/RadioPeer.h"
#include "platform/winsock/WinsockFaults.h"
#include "shared/VibrateService.h"
#include "tests/support/WinsockTesting.h"

namespace {

using namespace quorrin::test;
using platform::testing::RadioPeer;
using platform::testing::ReadAirFile;

class NameSpace : public WinsockTest {};

TEST_F(NameSpace, AddressTextAsThePlatformWritesIt)
{
    SOCKADDR_BTH_DESKTOP desktop = AddressOf(0x0012AB34CD56, 5);
    WCHAR text[32];
    DWORD length = 32;
    // The desktop address is passed with length 30; the text is the address as colon-separated hex
    // pairs in parentheses.
    ASSERT_EQ(WSAAddressToStringW(reinterpret_cast<sockaddr*>(&desktop), 30, nullptr, text, &length), 0);
    EXPECT_EQ(std::u16string(text), u"(00:12:AB:34:CD:56)");
    // The returned length of 20 counts the 19 characters of the text and its terminating null.
    EXPECT_EQ(length, 20u);

    SOCKADDR_BTH_HANDHELD handheld{};
    handheld.addressFamily = AF_BTH;
    handheld.btAddr = 0xFEDCBA987654;
    length = 32;
    // The handheld form is passed with length 40 and gives the same text format.
    ASSERT_EQ(WSAAddressToStringW(reinterpret_cast<sockaddr*>(&handheld), 40, nullptr, text, &length), 0);
    EXPECT_EQ(std::u16string(text), u"(FE:DC:BA:98:76:54)");

    length = 19;
    // A buffer of 19 characters is one short: the call fails with WSAEFAULT and reports the 20 it
    // needs.
    EXPECT_EQ(WSAAddressToStringW(reinterpret_cast<sockaddr*>(&desktop), 30, nullptr, text, &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(length, 20u) << "the length needed, in characters";
    length = 32;
    // An address length of 29, one below the desktop form's 30, is refused with WSAEFAULT as well.
    EXPECT_EQ(WSAAddressToStringW(reinterpret_cast<sockaddr*>(&desktop), 29, nullptr, text, &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    desktop.addressFamily = AF_INET;
    // Only AF_BTH addresses are converted; any other family gives WSAEINVAL.
    EXPECT_EQ(WSAAddressToStringW(reinterpret_cast<sockaddr*>(&desktop), 30, nullptr, text, &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(NameSpace, ARegisteredRecordIsAFileOfItsExactBytesUntilDeleted)
{
    const Bytes first = VibrationRecord(3);
    const Bytes second = ServiceRecord("second", std::nullopt);
    ULONG firstHandle = 0;
    ULONG secondHandle = 0;
    ASSERT_EQ(SetService(RNRSERVICE_REGISTER, first, firstHandle), 0);
    ASSERT_EQ(SetService(RNRSERVICE_REGISTER, second, secondHandle), 0);
    // Each registration gets a larger handle than the one before.
    EXPECT_LT(firstHandle, secondHandle);
    char name[16];
    // The record's file is named after its handle in eight upper-case hex digits, with .sdp
    // appended.
    std::snprintf(name, sizeof name, "%08X.sdp", static_cast<unsigned>(firstHandle));
    const std::string file = air_.DevicePath(OWN_ADDRESS) + "/records/" + name;
    EXPECT_EQ(ReadAirFile(file), std::string(first.begin(), first.end()));

    ULONG handle = firstHandle;
    ASSERT_EQ(SetService(RNRSERVICE_DELETE, first, handle), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    // handle still holds firstHandle, whose record is already gone.
    EXPECT_EQ(SetService(RNRSERVICE_DELETE, first, handle), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSASERVICE_NOT_FOUND);
    // Only the second record's file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(air_.DevicePath(OWN_ADDRESS) + "/records"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(NameSpace, BadRegistrationsAreRefusedAndWriteNothing)
{
    DWORD mode = 0;
    ASSERT_EQ(BthGetMode(&mode), 0) << "the device is set up";
    const Bytes record = VibrationRecord(3);
    constexpr std::size_t header = offsetof(BTHNS_SETBLOB, pRecord);
    ULONG version = BTH_SDP_VERSION;
    ULONG wrongVersion = 2;
    ULONG handle = 0;
    struct Case {
        const char* what;
        ULONG* sdpVersion;
        ULONG* recordHandle;
        ULONG recordLength;
        std::size_t blobSize;
        bool parses = true;
        DWORD nameSpace = NS_BTH;
        WSAESETSERVICEOP operation = RNRSERVICE_REGISTER;
    };
    const std::size_t whole = header + record.size();
    // Each case names what it changes; the defaults are a stream that parses, NS_BTH and
    // RNRSERVICE_REGISTER.
    const Case cases[] = {
        {"block shorter than its fields", &version, &handle, 55, header - 1},
        {"record longer than the block", &version, &handle, 56, whole},
        {"empty record", &version, &handle, 0, whole},
        {"other SDP version", &wrongVersion, &handle, 55, whole},
        {"no SDP version", nullptr, &handle, 55, whole},
        {"no place for the handle", &version, nullptr, 55, whole},
        {"stream that does not parse", &version, &handle, 55, whole, false},
        {"other name space", &version, &handle, 55, whole, true, 12},
        {"deregistration", &version, &handle, 55, whole, true, NS_BTH, RNRSERVICE_DEREGISTER},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> block(whole);
        BTHNS_SETBLOB fields{};
        fields.pSdpVersion = c.sdpVersion;
        fields.pRecordHandle = c.recordHandle;
        fields.ulRecordLength = c.recordLength;
        // Only the fields up to pRecord are written, and the record stream follows them directly,
        // in the same layout the recorded block has.
        std::memcpy(block.data(), &fields, header);
        std::memcpy(block.data() + header, record.data(), record.size());
        if (!c.parses) {
            // Overwriting the stream's second byte makes it fail to parse while its length stays
            // the same.
            block[header + 1] = 0x40;
        }
        // blobSize is set apart from the vector's size, which lets the first case claim fewer
        // bytes than the fields take.
        BLOB blob = {static_cast<ULONG>(c.blobSize), block.data()};
        WSAQUERYSETW query{};
        query.dwSize = sizeof query;
        query.dwNameSpace = c.nameSpace;
        query.lpBlob = &blob;
        EXPECT_EQ(WSASetServiceW(&query, c.operation, 0), SOCKET_ERROR) << c.what;
        EXPECT_EQ(WSAGetLastError(), WSAEINVAL) << c.what;
    }
    WSAQUERYSETW withoutBlob{};
    withoutBlob.dwSize = sizeof withoutBlob;
    withoutBlob.dwNameSpace = NS_BTH;
    // A query set without any blob is refused with the same error.
    EXPECT_EQ(WSASetServiceW(&withoutBlob, RNRSERVICE_REGISTER, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // None of the refused registrations left a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(air_.DevicePath(OWN_ADDRESS) + "/records"));
}

TEST_F(NameSpace, RegistrationCanBeRefusedByTheWorld)
{
    platform::winsock::SetWinsockFaults({.setServiceError = WSAEINVAL});
    ULONG handle = 0;
    EXPECT_EQ(SetService(RNRSERVICE_REGISTER, VibrationRecord(1), handle), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // The refused registration is still counted as one call.
    EXPECT_EQ(platform::winsock::WinsockCallCounts().setService, 1u);
}

TEST_F(NameSpace, InquiryWithNoOtherDeviceEndsAtOnce)
{
    ASSERT_EQ(BthSetMode(BTH_DISCOVERABLE), 0);
    int error = -1;
    // The own device is discoverable, but its own inquiry never finds it.
    EXPECT_TRUE(Inquire(error).empty()) << "the device itself is not found";
    EXPECT_EQ(error, 0) << "the first next call gave WSA_E_NO_MORE";
}

TEST_F(NameSpace, InquiryFindsDiscoverableDevicesInRangeInAddressOrder)
{
    // The peers are created out of address order, yet the inquiry lists them by address.
    RadioPeer later(air_.Path(), 0x003000000000, "later", BTH_DISCOVERABLE);
    RadioPeer earlier(air_.Path(), 0x001000000000, "earlier", BTH_DISCOVERABLE);
    RadioPeer connectable(air_.Path(), 0x002000000000, "connectable only", BTH_CONNECTABLE);
    RadioPeer away(air_.Path(), 0x000500000000, "away", BTH_DISCOVERABLE);
    // A discoverable device out of range is not found, and neither is one that is only
    // connectable.
    away.LeaveRange();
    int error = -1;
    const auto found = Inquire(error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, u"earlier");
    ASSERT_TRUE(found[0].address);
    // Found addresses come in the desktop form, 30 bytes long.
    EXPECT_EQ(found[0].addressLength, 30);
    EXPECT_EQ(found[0].address->addressFamily, AF_BTH);
    EXPECT_EQ(BTH_ADDR{found[0].address->btAddr}, 0x001000000000u);
    EXPECT_EQ(found[1].name, u"later");

    // Once connectable only becomes discoverable and later leaves, the two found are earlier and
    // connectable only, in address order.
    connectable.SetMode(BTH_DISCOVERABLE);
    later.LeaveRange();
    const auto again = Inquire(error);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].name, u"connectable only");
}

class ServiceSearch : public NameSpace {
protected:
    void SetUp() override
    {
        // The records are added out of handle order, so the searches below show that results are
        // sorted by handle.
        peer_.AddRecord(0x00010003, VibrationRecord(5));
        peer_.AddRecord(0x00010001, ServiceRecord("printer", std::nullopt));
        // This stream is too short to parse, so searches pass it over.
        peer_.AddRecord(0x00010002, {0x35, 0x02, 0x19});
        // A record without L2CAP: only the vibration class.
        peer_.AddRecord(0x00010004, {0x35, 0x16, 0x09, 0x00, 0x01, 0x35, 0x11, 0x1C, 0x22, 0xC1, 0x01, 0x56,
                                     0x35, 0xEF, 0x44, 0xDB, 0x82, 0x85, 0xDE, 0xD4, 0x5F, 0xBC, 0x8D, 0x1A});
    }

    static constexpr BTH_ADDR PEER = 0x00C3C3C3C3C3;
    RadioPeer peer_{air_.Path(), PEER, "handheld", BTH_DISCOVERABLE};
};

TEST_F(ServiceSearch, GivesTheRecordsHoldingTheUuidInHandleOrder)
{
    int error = -1;
    const auto found = SearchServices(PEER, L2CAP_PROTOCOL_UUID, error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(found.size(), 2u) << "the stream that does not parse and the record without L2CAP are passed over";
    EXPECT_EQ(found[0].name, u"printer");
    EXPECT_FALSE(found[0].address) << "a record without a channel comes without an address";
    EXPECT_EQ(found[1].name, u"vibration");
    ASSERT_TRUE(found[1].address);
    EXPECT_EQ(found[1].addressLength, 30);
    EXPECT_EQ(BTH_ADDR{found[1].address->btAddr}, PEER);
    // The vibration record's channel, 5, comes back as the port of the address.
    EXPECT_EQ(ULONG{found[1].address->port}, 5u);

    const auto byClass = SearchServices(PEER, VibrateServiceClass_UUID, error);
    ASSERT_EQ(byClass.size(), 2u);
    EXPECT_EQ(byClass[0].name, u"vibration");
    // The search by vibration class finds the vibration record and then the record without L2CAP,
    // which has no name.
    EXPECT_EQ(byClass[1].name, std::nullopt);
}

TEST_F(ServiceSearch, AResultLargerThanTheBufferFailsAndWaitsForABiggerOne)
{
    GUID uuid = L2CAP_PROTOCOL_UUID;
    WCHAR context[64];
    WSAQUERYSETW query = ServiceSearchQuery(PEER, uuid, context);
    HANDLE lookup = nullptr;
    ASSERT_EQ(WSALookupServiceBeginW(&query, LUP_FLUSHCACHE | LUP_RETURN_TYPE | LUP_RETURN_ADDR, &lookup), 0);
    alignas(WSAQUERYSETW) BYTE buffer[2048];
    auto* result = reinterpret_cast<WSAQUERYSETW*>(buffer);
    // This length leaves room for the fixed part only, and the first result needs more.
    DWORD length = sizeof(WSAQUERYSETW);
    EXPECT_EQ(WSALookupServiceNextW(lookup, LUP_RETURN_NAME | LUP_RETURN_ADDR, &length, result), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    // On WSAEFAULT, length is set to the size the result needs.
    const DWORD needed = length;
    EXPECT_GT(needed, sizeof(WSAQUERYSETW));
    length = needed;
    ASSERT_EQ(WSALookupServiceNextW(lookup, LUP_RETURN_NAME | LUP_RETURN_ADDR, &length, result), 0);
    EXPECT_EQ(std::u16string(result->lpszServiceInstanceName), u"printer") << "the first result was not lost";
    // dwSize holds the size of the struct, not the length of the buffer.
    EXPECT_EQ(result->dwSize, sizeof(WSAQUERYSETW));
    EXPECT_EQ(result->dwNameSpace, NS_BTH);
    length = sizeof buffer;
    // With flags 0, the second result comes back with no name and no addresses filled in.
    ASSERT_EQ(WSALookupServiceNextW(lookup, 0, &length, result), 0);
    EXPECT_EQ(result->lpszServiceInstanceName, nullptr) << "no name asked for";
    EXPECT_EQ(result->dwNumberOfCsAddrs, 0u) << "no address asked for";
    EXPECT_EQ(WSALookupServiceNextW(lookup, 0, &length, result), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSA_E_NO_MORE);
    // Running out of results does not end the lookup; it stays open until WSALookupServiceEnd.
    EXPECT_EQ(platform::testing::OpenLookupCount(), 1u);
    EXPECT_EQ(WSALookupServiceEnd(lookup), 0);
    EXPECT_EQ(platform::testing::OpenLookupCount(), 0u);
    // After the lookup has ended, its handle is invalid both for next and for a second end.
    EXPECT_EQ(WSALookupServiceNextW(lookup, 0, &length, result), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSA_INVALID_HANDLE);
    EXPECT_EQ(WSALookupServiceEnd(lookup), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSA_INVALID_HANDLE);
}

TEST_F(ServiceSearch, ADeviceThatDoesNotAnswerCannotBeSearched)
{
    int error = 0;
    // An address that no device in the air has counts as unreachable.
    SearchServices(0x000000000BAD, L2CAP_PROTOCOL_UUID, error);
    EXPECT_EQ(error, WSAEHOSTUNREACH);
    peer_.SetMode(BTH_POWER_OFF);
    SearchServices(PEER, L2CAP_PROTOCOL_UUID, error);
    EXPECT_EQ(error, WSAEHOSTDOWN);
    peer_.SetMode(BTH_CONNECTABLE);
    EXPECT_EQ(SearchServices(PEER, L2CAP_PROTOCOL_UUID, error).size(), 2u) << "connectable devices answer";
    peer_.LeaveRange();
    SearchServices(PEER, L2CAP_PROTOCOL_UUID, error);
    EXPECT_EQ(error, WSAEHOSTUNREACH);
}

TEST_F(ServiceSearch, BeginRefusesAQueryWithoutContextOrClass)
{
    WCHAR badText[] = u"(00:C3:C3)";
    GUID uuid = L2CAP_PROTOCOL_UUID;
    HANDLE lookup = nullptr;
    WSAQUERYSETW query{};
    query.dwSize = sizeof query;
    query.dwNameSpace = NS_BTH;
    query.lpServiceClassId = &uuid;
    EXPECT_EQ(WSALookupServiceBeginW(&query, 0, &lookup), SOCKET_ERROR) << "no context";
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    query.lpszContext = badText;
    // The context text has too few pairs to be an address.
    EXPECT_EQ(WSALookupServiceBeginW(&query, 0, &lookup), SOCKET_ERROR) << "no address in the context";
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // A dwSize of 12 is smaller than the struct and is refused with WSAEFAULT.
    query.dwSize = 12;
    EXPECT_EQ(WSALookupServiceBeginW(&query, LUP_CONTAINERS, &lookup), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    // None of the refused begins left a lookup open.
    EXPECT_EQ(platform::testing::OpenLookupCount(), 0u);
}

TEST_F(ServiceSearch, LookupsCanFailByTheWorld)
{
    // First the begin call fails, then the next call fails after a successful begin; in both cases
    // no lookup stays open.
    platform::winsock::SetWinsockFaults({.lookupBeginError = WSASERVICE_NOT_FOUND});
    int error = 0;
    Inquire(error);
    EXPECT_EQ(error, WSASERVICE_NOT_FOUND);
    platform::winsock::SetWinsockFaults({.lookupNextError = WSAEFAULT});
    Inquire(error);
    EXPECT_EQ(error, WSAEFAULT);
    EXPECT_EQ(platform::testing::OpenLookupCount(), 0u);
}

TEST_F(ServiceSearch, OurClientReachesThePeersListener)
{
    ASSERT_TRUE(peer_.Listen(5));
    int error = -1;
    const auto devices = Inquire(error);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].name, u"handheld");
    // The service search uses the address the inquiry found, as a client would.
    const auto services = SearchServices(devices[0].address->btAddr, L2CAP_PROTOCOL_UUID, error);
    ASSERT_EQ(services.size(), 2u);
    ASSERT_TRUE(services[1].address);
    const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    // services[1] is the vibration record, whose address carries the peer and its channel.
    ASSERT_EQ(connect(s, reinterpret_cast<const sockaddr*>(&*services[1].address), 30), 0);
    EXPECT_EQ(send(s, "LSPSSPSLSS", 10, 0), 10);
    EXPECT_EQ(closesocket(s), 0);
    // The bytes sent reach the peer's listener unchanged.
    EXPECT_EQ(peer_.ReceiveOne(5), "LSPSSPSLSS");
}

}  // namespace
