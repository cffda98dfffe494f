/*
 * Tests how the main dialog finds the handheld. An inquiry over the fake air lists devices, and a
 * service search on each device looks for a record named vibration, in any letter case, that
 * carries an address. The first hit becomes the address the next pattern is connected to. The
 * fixture primes that address with a peer that then disappears, so reading the next connect tells
 * a search that found nothing from one that overwrote the address. Injected Winsock faults cover
 * failing lookups, partial writes and oversized results, and call counts show which lookups began
 * and ended.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/text/CodePage.h"
#include "shared/VibrateService.h"
#include "tests/Quorrindesk/DeskTesting.h"
#include "tests/support/SdpFixtures.h"
#include "tests/support/WinsockTesting.h"

namespace {

using namespace quorrin::test;
using platform::testing::RadioPeer;
using platform::winsock::WinsockCallCounts;

constexpr BTH_ADDR FIRST = 0x000000000011;
constexpr BTH_ADDR SECOND = 0x000000000022;
constexpr BTH_ADDR THIRD = 0x000000000033;
constexpr BTH_ADDR PRIMED = 0x0000000000AB;
constexpr std::uint8_t PRIMED_CHANNEL = 27;

const std::u16string NOT_FOUND = u"The device wasn't found among the available Bluetooth devices";

class Discovery : public DeskTest {
protected:
    // Every test starts with the address pointing at PRIMED on channel 27, and with Winsock counts
    // that include none of the priming.
    Discovery() { FindPrimedService(); }

    // Lets the dialog find a service that is gone again, so that a search that writes the
    // address shows in where the next pattern goes; the air and the counts are as before.
    void FindPrimedService()
    {
        std::string folder;
        {
            RadioPeer primed(air_.Path(), PRIMED, "primed");
            primed.AddRecord(0x10000, ServiceRecord("vibration", PRIMED_CHANNEL));
            EXPECT_EQ(Find(), TRUE);
            // The peer's folder is taken before the peer is destroyed, so it can be removed once
            // the peer has gone.
            folder = primed.Path();
        }
        std::filesystem::remove_all(folder);
        // Resetting Winsock clears the counts and faults left by the priming; it then has to be
        // started again, as the program starts it.
        platform::winsock::ResetWinsock();
        WSADATA data;
        EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    }

    RadioPeer& Device(BTH_ADDR address, const std::string& name = "phone")
    {
        // Peers are held by pointer, so the references already returned stay valid as the vector
        // grows.
        devices_.push_back(std::make_unique<RadioPeer>(air_.Path(), address, name));
        return *devices_.back();
    }

    BOOL Find()
    {
        WCHAR text[TEXT_BUFFER_SIZE];
        // FindServerDevice writes its failure text into the buffer; failure_ keeps it for the
        // checks that follow.
        const BOOL found = dialog_.FindServerDevice(text);
        failure_ = text;
        return found;
    }

    // Where the dialog's next pattern goes: the bytes that its connect is handed.
    std::vector<BYTE> PatternDestination()
    {
        // Sending a pattern makes the dialog connect, and the connect's address is the only
        // visible trace of what a search stored. With no connect at all, the empty vector matches
        // no expected address.
        dialog_.SendPattern();
        const auto addresses = platform::winsock::WinsockCallArguments().connectAddresses;
        return addresses.empty() ? std::vector<BYTE>{} : addresses.back();
    }

    bool AddressUntouched() { return AddressIs(PRIMED, PRIMED_CHANNEL); }

    bool AddressIs(BTH_ADDR device, ULONG channel)
    {
        const SOCKADDR_BTH expected = ServiceAddress(device, channel);
        const auto* bytes = reinterpret_cast<const BYTE*>(&expected);
        // The expected address is built zeroed by ServiceAddress, so a byte-wise comparison is
        // exact.
        return PatternDestination() == std::vector<BYTE>(bytes, bytes + sizeof expected);
    }

    CQuorrindeskDlg dialog_;
    std::u16string failure_;
    std::vector<std::unique_ptr<RadioPeer>> devices_;
};

struct NameCase {
    std::string name;
    bool matches;
};

TEST_F(Discovery, TheServiceNameMatchesWholeWithLetterCaseIgnored)
{
    const NameCase cases[] = {
        {"vibration", true},   {"VIBRATION", true},
        {"Vibration", true},   {"vIbRaTiOn", true},
        {"vibration1", false}, {"vibratio", false},
        {"vibration ", false}, {" vibration", false},
        {"vibrations", false}, {"bluetooth vibration", false},
        {"", false},
    };
    for (const NameCase& c : cases) {
        // Re-priming in each iteration makes AddressUntouched meaningful for every failing name.
        // The device is destroyed at the end of the iteration, so no earlier name stays in range.
        FindPrimedService();
        RadioPeer device(air_.Path(), FIRST, "phone");
        device.AddRecord(0x10000, ServiceRecord(c.name, 7));
        EXPECT_EQ(Find(), c.matches ? TRUE : FALSE) << '"' << c.name << '"';
        if (c.matches) {
            EXPECT_TRUE(AddressIs(FIRST, 7)) << c.name;
        } else {
            EXPECT_TRUE(AddressUntouched()) << c.name;
            EXPECT_EQ(failure_, NOT_FOUND) << c.name;
        }
    }
}

TEST_F(Discovery, RecordsWithoutANameOrWithoutAnAddressArePassedOver)
{
    RadioPeer& device = Device(FIRST);
    device.AddRecord(0x10000, ServiceRecord(std::nullopt, 3));
    device.AddRecord(0x10001, ServiceRecord("vibration", std::nullopt));
    // The records before this one lack a name or an address, and the one after it is never
    // reached, so channel 5 and not 6 is expected.
    device.AddRecord(0x10002, ServiceRecord("Vibration", 5));
    device.AddRecord(0x10003, ServiceRecord("vibration", 6));
    EXPECT_EQ(Find(), TRUE);
    EXPECT_TRUE(AddressIs(FIRST, 5)) << "the first record with a name and an address";
}

TEST_F(Discovery, TheFirstDeviceThatOffersTheServiceWinsAndTheNextIsNotSearched)
{
    Device(FIRST).AddRecord(0x10000, ServiceRecord("printer", 1));
    Device(SECOND).AddRecord(0x10000, ServiceRecord("vibration", 9));
    Device(THIRD).AddRecord(0x10000, ServiceRecord("vibration", 2));
    EXPECT_EQ(Find(), TRUE);
    EXPECT_TRUE(AddressIs(SECOND, 9));
    const auto calls = WinsockCallCounts();
    // Three begins means THIRD, although it also offers vibration, was never searched.
    EXPECT_EQ(calls.lookupBegin, 3u) << "the inquiry and the searches of the first two devices";
    EXPECT_EQ(calls.lookupEnd, 3u);
}

TEST_F(Discovery, ADeviceThatDoesNotAnswerItsSearchIsPassedOverWithoutAReport)
{
    RadioPeer& gone = Device(FIRST);
    gone.AddRecord(0x10000, ServiceRecord("vibration", 1));
    gone.LeaveRange();
    SOCKADDR_BTH device = ServiceAddress(FIRST, 0);
    const SOCKET_ADDRESS address{reinterpret_cast<LPSOCKADDR>(&device), sizeof device};
    SOCKADDR_BTH found;
    // Filling with 0xAB and comparing against the same fill shows that a failed search left the
    // output bytes alone.
    std::memset(&found, 0xAB, sizeof found);
    EXPECT_EQ(dialog_.FindVibrationService(address, found), FALSE);
    SOCKADDR_BTH untouched;
    std::memset(&untouched, 0xAB, sizeof untouched);
    EXPECT_EQ(std::memcmp(&found, &untouched, sizeof found), 0);
    EXPECT_EQ(WinsockCallCounts().lookupEnd, 0u) << "a search that could not begin has nothing to end";

    Device(SECOND).AddRecord(0x10000, ServiceRecord("vibration", 4));
    SOCKADDR_BTH answering = ServiceAddress(SECOND, 0);
    const SOCKET_ADDRESS second{reinterpret_cast<LPSOCKADDR>(&answering), sizeof answering};
    EXPECT_EQ(dialog_.FindVibrationService(second, found), TRUE);
    const SOCKADDR_BTH expected = ServiceAddress(SECOND, 4);
    EXPECT_EQ(std::memcmp(&found, &expected, sizeof found), 0);
    // A silent device is skipped without a message box, and a later device can still be found.
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The service search of one device, as the inquiry runs it; the address found, or nullopt when
// it found none and left the address as it was.
std::optional<SOCKADDR_BTH> Search(CQuorrindeskDlg& dialog, BTH_ADDR at)
{
    SOCKADDR_BTH device = ServiceAddress(at, 0);
    const SOCKET_ADDRESS address{reinterpret_cast<LPSOCKADDR>(&device), sizeof device};
    SOCKADDR_BTH found;
    // The same 0xAB fill as above, used to detect any write by a search that reports failure.
    std::memset(&found, 0xAB, sizeof found);
    SOCKADDR_BTH untouched;
    std::memset(&untouched, 0xAB, sizeof untouched);
    if (dialog.FindVibrationService(address, found) == TRUE) {
        return found;
    }
    EXPECT_EQ(std::memcmp(&found, &untouched, sizeof found), 0) << "a search that found nothing wrote the address";
    return std::nullopt;
}

bool SameAddress(const std::optional<SOCKADDR_BTH>& found, BTH_ADDR device, ULONG channel)
{
    const SOCKADDR_BTH expected = ServiceAddress(device, channel);
    // An empty optional never matches.
    return found && std::memcmp(&*found, &expected, sizeof expected) == 0;
}

// A stack that writes nothing but its result leaves a name without its end: it ends where the
// block's zeros begin, so a shorter name after a longer one needs the block zeroed in full.
TEST_F(Discovery, EveryResultFindsItsBlockZeroedInFull)
{
    RadioPeer& device = Device(FIRST);
    device.AddRecord(0x10000, ServiceRecord("vibrations", 5));
    device.AddRecord(0x10001, ServiceRecord("vibration", 6));
    platform::winsock::SetWinsockFaults({.lookupNextWritesOnlyTheResult = true});
    // Channel 6 can only be found if the second record's shorter name was read as vibration, with
    // nothing left of the first record's longer name.
    EXPECT_TRUE(SameAddress(Search(dialog_, FIRST), FIRST, 6));
}

// An address shorter than the whole structure cannot be copied whole: its record is passed over.
TEST_F(Discovery, ARecordWhoseAddressIsShorterThanTheWholeIsPassedOver)
{
    Device(FIRST).AddRecord(0x10000, ServiceRecord("vibration", 5));
    for (const int length : {1, 16, 29, 30}) {
        platform::winsock::SetWinsockFaults({.lookupAddressLength = length});
        const auto found = Search(dialog_, FIRST);
        // Only a length equal to the full structure finds the record; each shorter length leaves
        // the search empty.
        if (length == static_cast<int>(sizeof(SOCKADDR_BTH))) {
            EXPECT_TRUE(SameAddress(found, FIRST, 5));
        } else {
            EXPECT_FALSE(found) << length << " bytes";
        }
    }
}

TEST_F(Discovery, WithoutTheServiceTheDeviceIsNotFound)
{
    EXPECT_EQ(Find(), FALSE) << "no device at all";
    EXPECT_EQ(failure_, NOT_FOUND);

    Device(FIRST);
    Device(SECOND).AddRecord(0x10000, ServiceRecord("printer", 1));
    Device(THIRD).AddRecord(0x10000, ServiceRecord("vibration", std::nullopt));
    EXPECT_EQ(Find(), FALSE);
    EXPECT_EQ(failure_, NOT_FOUND);
    EXPECT_TRUE(AddressUntouched());
    // The first Find makes one inquiry and, with no devices, no searches. The second Find makes
    // one inquiry and one search for each of the three devices.
    EXPECT_EQ(WinsockCallCounts().lookupBegin, 5u) << "two inquiries, three searches";
    EXPECT_EQ(WinsockCallCounts().lookupEnd, 5u);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

struct FailureCase {
    int beginError;
    int nextError;
    std::u16string text;
};

TEST_F(Discovery, AnInquiryThatFailsTellsWhy)
{
    Device(FIRST).AddRecord(0x10000, ServiceRecord("vibration", 1));
    const FailureCase cases[] = {
        {WSASERVICE_NOT_FOUND, 0, u"No Bluetooth devices were found at all"},
        {WSAEINVAL, 0, u"WSALookupServiceBegin failed, error code WSAEINVAL"},
        {WSAENETDOWN, 0, u"WSALookupServiceBegin failed, error code 10050"},
        {WSA_E_NO_MORE, 0, u"WSALookupServiceBegin failed, error code WSA_E_NO_MORE"},
        {0, WSAEINVAL, u"WSALookupServiceNext failed, error code WSAEINVAL"},
        {0, WSASERVICE_NOT_FOUND, u"WSALookupServiceNext failed, error code WSASERVICE_NOT_FOUND - 10108"},
        {0, WSAENOBUFS, u"WSALookupServiceNext failed, error code 10055"},
        {0, WSAEFAULT, u"WSALookupServiceNext failed, error code WSAEFAULT"},
        {0, WSA_E_NO_MORE, NOT_FOUND},
    };
    for (const FailureCase& c : cases) {
        // Each case starts from a fresh Winsock so that its counts and fault settings stand alone.
        platform::winsock::ResetWinsock();
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
        platform::winsock::SetWinsockFaults({.lookupBeginError = c.beginError, .lookupNextError = c.nextError});
        EXPECT_EQ(Find(), FALSE) << platform::ToUtf8(c.text);
        EXPECT_EQ(failure_, c.text);
        EXPECT_TRUE(AddressUntouched());
        // A begin that failed leaves no lookup to end; a failing next still ends the one lookup it
        // began.
        EXPECT_EQ(WinsockCallCounts().lookupEnd, c.beginError != 0 ? 0u : 1u) << platform::ToUtf8(c.text);
    }
}

TEST_F(Discovery, AResultLargerThanTheBufferEndsItsLookup)
{
    // A device name of 1000 characters still lets the inquiry go on to find the service.
    Device(FIRST, std::string(1000, 'n')).AddRecord(0x10000, ServiceRecord("vibration", 1));
    EXPECT_EQ(Find(), TRUE) << "a device name is cut short enough to fit";
    EXPECT_TRUE(AddressIs(FIRST, 1));
    devices_.clear();

    Device(FIRST).AddRecord(0x10000, ServiceRecord(std::string(1100, 'v'), 1));
    // The long-named record comes first, so FIRST's vibration record on channel 2 is never
    // reached, and SECOND supplies the address.
    devices_.back()->AddRecord(0x10001, ServiceRecord("vibration", 2));
    Device(SECOND).AddRecord(0x10000, ServiceRecord("vibration", 3));
    EXPECT_EQ(Find(), TRUE) << "a record that does not fit ends the search of its device only";
    EXPECT_TRUE(AddressIs(SECOND, 3));
}

TEST_F(Discovery, BothLookupsAskForAFreshAnswerAndTheirOwnFieldsInAFullSizeBuffer)
{
    Device(FIRST).AddRecord(0x10000, ServiceRecord("vibration", 1));
    ASSERT_EQ(Find(), TRUE);
    const auto arguments = platform::winsock::WinsockCallArguments();
    // The inquiry asks for containers and the service search asks for types and addresses, and
    // both bypass any cached answer. Each next call offers a 2048-byte buffer.
    EXPECT_EQ(arguments.lookupBeginFlags, (std::vector<DWORD>{LUP_CONTAINERS | LUP_FLUSHCACHE,
                                                              LUP_FLUSHCACHE | LUP_RETURN_TYPE | LUP_RETURN_ADDR}));
    EXPECT_EQ(arguments.lookupNexts, (std::vector<platform::winsock::LookupNextCall>{
                                         {LUP_RETURN_NAME | LUP_RETURN_TYPE | LUP_RETURN_ADDR, 2048},
                                         {LUP_RETURN_NAME | LUP_RETURN_ADDR, 2048}}));
}

// The search asks for L2CAP, which every service over RFCOMM runs on: a record that names
// only RFCOMM is not among the answers.
TEST_F(Discovery, ARecordWithoutL2capIsNotFound)
{
    Device(FIRST).AddRecord(0x10000, Hex("35 1A 09 00 04 35 07 35 05 19 00 03 08 05 "
                                         "09 01 00 25 09 76 69 62 72 61 74 69 6F 6E"));
    // A record outside the L2CAP search leaves the failure text and the primed address as they
    // were.
    EXPECT_EQ(Find(), FALSE);
    EXPECT_EQ(failure_, NOT_FOUND);
    EXPECT_TRUE(AddressUntouched());
}

// The size that the search result of a record needs with a service name of this many
// characters; the device is gone again afterwards.
DWORD SearchResultSize(const std::string& air, std::size_t nameLength)
{
    RadioPeer device(air, FIRST, "phone");
    device.AddRecord(0x10000, ServiceRecord(std::string(nameLength, 'v'), 1));
    GUID protocol = L2CAP_PROTOCOL_UUID;
    WCHAR context[64];
    WSAQUERYSETW restrictions = ServiceSearchQuery(FIRST, protocol, context);
    HANDLE lookup = nullptr;
    // ServiceSearchQuery builds the restriction for the device and protocol, with context as its
    // buffer.
    EXPECT_EQ(WSALookupServiceBeginW(&restrictions, LUP_FLUSHCACHE, &lookup), 0);
    DWORD length = 0;
    // With no buffer and a length of 0, the call fails and writes the length the result needs into
    // length.
    EXPECT_NE(WSALookupServiceNextW(lookup, LUP_RETURN_NAME | LUP_RETURN_ADDR, &length, nullptr), 0);
    WSALookupServiceEnd(lookup);
    return length;
}

struct BufferEdgeCase {
    const char* name;
    DWORD resultSize;
    bool fits;
};

// A name adds two bytes a character, so the nearest size past the buffer is 2,050. A record
// that does not fit ends the search of its device, so that its next record is not found.
TEST_F(Discovery, AResultFitsUpToTheBuffersLastByte)
{
    const BufferEdgeCase cases[] = {{"exactly the buffer", 2048, true}, {"one character more", 2050, false}};
    const DWORD oneCharacter = SearchResultSize(air_.Path(), 1);
    for (const BufferEdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each extra character adds two bytes, so the name needs (resultSize - oneCharacter) / 2
        // characters beyond the first. If one character took 120 bytes, for example, 2048 would
        // need 1 + 1928 / 2 = 965 characters. The ASSERT that follows checks that the division
        // came out exact.
        const std::size_t nameLength = 1 + (c.resultSize - oneCharacter) / 2;
        ASSERT_EQ(SearchResultSize(air_.Path(), nameLength), c.resultSize);
        RadioPeer& device = Device(FIRST);
        device.AddRecord(0x10000, ServiceRecord(std::string(nameLength, 'v'), 1));
        device.AddRecord(0x10001, ServiceRecord("vibration", 2));
        EXPECT_EQ(Find(), c.fits ? TRUE : FALSE);
        if (c.fits) {
            EXPECT_TRUE(AddressIs(FIRST, 2));
        }
        devices_.clear();
    }
}

struct CodeCase {
    int code;
    std::u16string text;
};

TEST(WsaErrorText, NamesItsFewCodesAndWritesTheRestAsNumbers)
{
    // Only the four named codes are shown by name, and WSASERVICE_NOT_FOUND also carries its
    // number. The look-alike WSAENOMORE, zero, negative values and the largest int are all written
    // as decimal.
    const CodeCase cases[] = {
        {WSAEFAULT, u"WSAEFAULT"},
        {WSAEINVAL, u"WSAEINVAL"},
        {WSASERVICE_NOT_FOUND, u"WSASERVICE_NOT_FOUND - 10108"},
        {WSA_E_NO_MORE, u"WSA_E_NO_MORE"},
        {WSAENOMORE, u"10102"},
        {WSAECONNREFUSED, u"10061"},
        {0, u"0"},
        {-1, u"-1"},
        {2147483647, u"2147483647"},
    };
    for (const CodeCase& c : cases) {
        WCHAR text[TEXT_BUFFER_SIZE];
        CQuorrindeskDlg::FormatWsaError(c.code, text);
        EXPECT_EQ(std::u16string(text), c.text) << c.code;
    }
}

TEST_F(Discovery, AGuidIsShownByItsTextOrAsTheServiceClassName)
{
    // The dialog is not started, so neither the greeting nor a search adds boxes before the two
    // shown here.
    RunInDialog([&](OpenDialog& dialog) {
        // ShowGuid returns what the recorded box answered.
        EXPECT_EQ(dialog.ShowGuid(L2CAP_PROTOCOL_UUID), IDOK);
        EXPECT_EQ(dialog.ShowGuid(VibrateServiceClass_UUID), IDOK);
        const auto shown = boxes_.Boxes();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].text, u"{00000100-0000-1000-8000-00805F9B34FB}");
        EXPECT_EQ(shown[1].text, u"VibrateServiceClass_UUID");
        for (const auto& box : shown) {
            EXPECT_EQ(box.caption, platform::ProgramName());
            EXPECT_EQ(box.type, MB_OK);
            EXPECT_EQ(box.owner, dialog.m_hWnd);
        }
    });
}

}  // namespace
