/*
 * Drives CServiceRegistration::Register and Unregister against the recorded Winsock layer and a
 * private air, in which the local device stores its SDP records as files. Each test gets a fresh,
 * unbound RFCOMM socket from SetUp. Register is expected to bind it, build the record for the
 * channel it got and hand the stack a query set whose blob is the registration's own block. The
 * helpers read back what the stack received: the last registering call's block, the fields ahead
 * of the stream, and the record handle the stack wrote through pRecordHandle, which names the
 * record's file in the air.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Quorrinhand/ServiceRegistration.h"
#include "platform/sdp/SdpFaults.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PrivateAir.h"
#include "platform/testing/WinsockRecording.h"
#include "platform/winsock/WinsockFaults.h"
#include "tests/support/SdpFixtures.h"

namespace {

using namespace platform::testing;
using platform::sdp::SdpFaults;
using platform::sdp::SetSdpFaults;
using namespace platform::winsock;

// The local device's address in the private air; its record files live under its folder.
constexpr ULONGLONG DEVICE = 0x00A1B2C3D4E5;

// Returns nullopt when the file cannot be opened, so a missing file is told apart from an empty
// one.
std::optional<std::string> FileContent(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ServiceRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Winsock is started before the socket is made, and TearDown reverses this order by
        // closing the socket before WSACleanup.
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsaData_), 0);
        // The socket stays unbound here, leaving the binding to Register; one test binds it
        // beforehand to make Register fail.
        socket_ = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
        ASSERT_NE(socket_, INVALID_SOCKET);
    }

    void TearDown() override
    {
        closesocket(socket_);
        WSACleanup();
    }

    // Reads the channel that Register bound the socket to from the socket's local address.
    ULONG BoundChannel()
    {
        SOCKADDR_BTH address{};
        int length = sizeof address;
        EXPECT_EQ(getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        return address.port;
    }

    // Each record file is named after its handle in eight upper-case hex digits, so handle 0x10000
    // gives 00010000.sdp; sixteen chars hold those twelve characters and the terminator.
    std::string RecordPath(ULONG handle) const
    {
        char name[16];
        std::snprintf(name, sizeof name, "%08X.sdp", static_cast<unsigned>(handle));
        return air_.DevicePath(DEVICE) + "/records/" + name;
    }

    // The block that the last registration handed to the stack, and its fields.
    static std::vector<BYTE> RegisteredBlock()
    {
        // Searching from the back finds the latest registration, skipping deletions and calls
        // recorded without a query set; if there is none, an empty block comes back.
        const auto calls = WinsockCallArguments().setServices;
        const auto last = std::find_if(calls.rbegin(), calls.rend(), [](const SetServiceCall& call) {
            return call.operation == RNRSERVICE_REGISTER && call.querySet.has_value();
        });
        return last != calls.rend() ? last->querySet->block : std::vector<BYTE>{};
    }

    static BTHNS_SETBLOB BlockFields(const std::vector<BYTE>& block)
    {
        BTHNS_SETBLOB fields{};
        // Only the bytes before pRecord are copied, because in the block the stream starts at that
        // offset; std::min keeps a short or empty block from being overread and leaves the
        // remaining fields zero.
        const std::size_t size = std::min(block.size(), offsetof(BTHNS_SETBLOB, pRecord));
        std::memcpy(&fields, block.data(), size);
        return fields;
    }

    // The stack writes the record's handle into the object through the block.
    static ULONG RegisteredHandle() { return *BlockFields(RegisteredBlock()).pRecordHandle; }

    bool PointsIntoTheObject(const void* address) const
    {
        return PointsIntoTheObject(reinterpret_cast<std::uintptr_t>(address));
    }
    // Counts an address only if it lies from the object's first byte up to, but not including, one
    // past its last. The uintptr_t overload serves the addresses that the recording stores as
    // numbers.
    bool PointsIntoTheObject(std::uintptr_t address) const
    {
        const auto object = reinterpret_cast<std::uintptr_t>(&registration_);
        return address >= object && address < object + sizeof registration_;
    }

    int RecordFileCount() const
    {
        // Counts every entry in the device's records folder, and gives zero if that folder does
        // not exist.
        const std::string records = air_.DevicePath(DEVICE) + "/records";
        if (!std::filesystem::exists(records)) {
            return 0;
        }
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(records), {}));
    }

    // Members are destroyed in reverse order, so registration_ goes first, while the air, the box
    // recorder and the Winsock recording are still alive.
    PrivateAir air_{DEVICE, "handheld"};
    MessageBoxRecorder boxes_;
    WinsockRecording calls_;
    WSADATA wsaData_{};
    SOCKET socket_ = INVALID_SOCKET;
    CServiceRegistration registration_;
};

TEST_F(ServiceRegistrationTest, RecordOfTheAssignedChannelLandsInTheAirAndGoesAgain)
{
    ASSERT_TRUE(registration_.Register(socket_));
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(RecordFileCount(), 1);
    const ULONG channel = BoundChannel();
    EXPECT_GE(channel, BT_PORT_MIN);
    EXPECT_LE(channel, BT_PORT_MAX);
    // A nonzero handle shows the stack wrote back through the block's pRecordHandle.
    ASSERT_NE(RegisteredHandle(), 0u);

    const std::string path = RecordPath(RegisteredHandle());
    const auto stored = FileContent(path);
    ASSERT_TRUE(stored.has_value()) << path;
    // The stored file must be exactly the 55-byte record built for the channel the socket got.
    const auto expected = quorrin::test::VibrationRecord(static_cast<BYTE>(channel));
    EXPECT_EQ(*stored, std::string(expected.begin(), expected.end()));

    // Unregister deletes the record and so removes its file; a second Unregister makes no further
    // SetService call, so the count stays at two.
    registration_.Unregister();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(WinsockCallCounts().setService, 2u);
    registration_.Unregister();
    EXPECT_EQ(WinsockCallCounts().setService, 2u);
}

// The block is the structure less its one-byte pRecord, plus the stream: 94 bytes for the
// 55-byte stream with 32-bit pointers, 102 with this machine's 64-bit ones.
TEST_F(ServiceRegistrationTest, BlockHoldsTheStreamBehindItsFields)
{
    ASSERT_TRUE(registration_.Register(socket_));
    const std::vector<BYTE> block = RegisteredBlock();
    // sizeof(BTHNS_SETBLOB) - 1 drops the one byte that pRecord declares, because the stream takes
    // its place.
    EXPECT_EQ(block.size(), sizeof(BTHNS_SETBLOB) - 1 + 55);
    EXPECT_EQ(block.size(), sizeof(void*) == 8 ? 102u : 94u);
    // Guards the reads below, so that the 55-byte stream at pRecord's offset lies wholly inside
    // the block.
    ASSERT_GE(block.size(), offsetof(BTHNS_SETBLOB, pRecord) + 55);

    const BTHNS_SETBLOB fields = BlockFields(block);
    // The version and handle pointers lead into the registration object itself, to two different
    // places, so they stay valid only while registration_ lives.
    EXPECT_TRUE(PointsIntoTheObject(fields.pSdpVersion));
    EXPECT_TRUE(PointsIntoTheObject(fields.pRecordHandle));
    EXPECT_NE(static_cast<const void*>(fields.pSdpVersion), static_cast<const void*>(fields.pRecordHandle));
    EXPECT_EQ(*fields.pSdpVersion, BTH_SDP_VERSION);
    for (ULONG word : fields.Reserved) {
        EXPECT_EQ(word, 0u);
    }
    EXPECT_EQ(fields.fSecurity, 0u);
    EXPECT_EQ(fields.fOptions, 0u);
    EXPECT_EQ(fields.ulRecordLength, 55u);
    const BYTE* record = block.data() + offsetof(BTHNS_SETBLOB, pRecord);
    EXPECT_EQ(std::vector<BYTE>(record, record + 55),
              quorrin::test::VibrationRecord(static_cast<BYTE>(BoundChannel())));
    registration_.Unregister();
}

// Registration and deletion hand the stack the same query set: the block and nothing else.
TEST_F(ServiceRegistrationTest, QuerySetCarriesTheBlockAlone)
{
    ASSERT_TRUE(registration_.Register(socket_));
    registration_.Unregister();
    const auto calls = WinsockCallArguments().setServices;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, RNRSERVICE_REGISTER);
    EXPECT_EQ(calls[1].operation, RNRSERVICE_DELETE);
    for (const SetServiceCall& call : calls) {
        ASSERT_TRUE(call.querySet.has_value());
        const WSAQUERYSETW& fields = call.querySet->fields;
        const QuerySetRecord::Addresses& pointers = call.querySet->addresses;
        EXPECT_EQ(call.flags, 0u);
        EXPECT_EQ(fields.dwSize, sizeof(WSAQUERYSETW));
        EXPECT_EQ(pointers.serviceInstanceName, 0u);
        EXPECT_EQ(pointers.serviceClassId, 0u);
        EXPECT_EQ(pointers.version, 0u);
        EXPECT_EQ(pointers.comment, 0u);
        EXPECT_EQ(fields.dwNameSpace, static_cast<DWORD>(NS_BTH));
        EXPECT_EQ(pointers.nsProviderId, 0u);
        EXPECT_EQ(pointers.context, 0u);
        EXPECT_EQ(fields.dwNumberOfProtocols, 0u);
        EXPECT_EQ(pointers.protocols, 0u);
        EXPECT_EQ(pointers.queryString, 0u);
        EXPECT_EQ(fields.dwNumberOfCsAddrs, 0u);
        EXPECT_EQ(pointers.csAddrs, 0u);
        EXPECT_EQ(fields.dwOutputFlags, 0u);
        EXPECT_TRUE(PointsIntoTheObject(pointers.blob)) << "the registration's own blob";
    }
    // Registration and deletion both pass the same blob address, the one held inside the
    // registration.
    EXPECT_EQ(calls[0].querySet->addresses.blob, calls[1].querySet->addresses.blob);
}

TEST_F(ServiceRegistrationTest, UnregisterWithoutRegisterCallsNothing)
{
    // With nothing registered, Unregister makes no call at all.
    registration_.Unregister();
    EXPECT_EQ(WinsockCallCounts().setService, 0u);

    // Even after a Register that the stack refused, Unregister makes no call: the only recorded
    // SetService is the refused one.
    SetWinsockFaults({.setServiceError = WSAEINVAL});
    EXPECT_FALSE(registration_.Register(socket_));
    registration_.Unregister();
    EXPECT_EQ(WinsockCallCounts().setService, 1u);
}

// A socket bound before Register makes it fail quietly, with no box and no call to the stack.
TEST_F(ServiceRegistrationTest, SocketAlreadyBoundFailsWithoutAMessage)
{
    SOCKADDR_BTH address{};
    address.addressFamily = AF_BTH;
    ASSERT_EQ(bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    EXPECT_FALSE(registration_.Register(socket_));
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(WinsockCallCounts().setService, 0u);
}

TEST_F(ServiceRegistrationTest, UnreadableAddressFailsWithoutAMessage)
{
    SetWinsockFaults({.getsocknameError = WSAEINVAL});
    EXPECT_FALSE(registration_.Register(socket_));
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(WinsockCallCounts().setService, 0u);
}

TEST_F(ServiceRegistrationTest, FailedBuildShowsOnlyItsOwnMessage)
{
    // Record creation failing stops Register before the stack is called, and only the build's own
    // box appears, with no second one from Register.
    SetSdpFaults({.recordCreationFails = E_OUTOFMEMORY});
    EXPECT_FALSE(registration_.Register(socket_));
    EXPECT_EQ(boxes_.Texts(), std::vector<std::u16string>{u"CoCreateInstance of SdpRecord failed"});
    EXPECT_EQ(WinsockCallCounts().setService, 0u);
}

TEST_F(ServiceRegistrationTest, IncompleteRecordIsRegisteredAllTheSame)
{
    // The fourth AppendNode, the port's, fails. The build still returns a record without it,
    // Register registers that record, and the stored file matches the Channel case of the
    // record-build tests.
    SetSdpFaults({.appendNodeFails = {.n = 4, .hr = E_FAIL}});
    ASSERT_TRUE(registration_.Register(socket_));
    EXPECT_EQ(boxes_.Texts(), std::vector<std::u16string>{u"AppendNode of port failed"});
    const auto stored = FileContent(RecordPath(RegisteredHandle()));
    ASSERT_TRUE(stored.has_value());
    const auto expected = quorrin::test::Hex(
        "35 33 09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
        "09 00 04 35 0A 35 03 19 01 00 35 03 19 00 03 09 01 00 25 09 76 69 62 72 61 74 69 6F 6E ");
    EXPECT_EQ(*stored, std::string(expected.begin(), expected.end()));
    registration_.Unregister();
}

// A refused registration: the Winsock error injected and the box text it must produce.
struct RefusalCase {
    const char* name;
    int error;
    std::u16string message;
};

// Printing the error code lets gtest show the case by its number.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.error;
}

class StackRefuses : public ServiceRegistrationTest, public ::testing::WithParamInterface<RefusalCase> {};

// After the refusal no record file exists and Unregister adds no call, so SetService ran only
// once.
TEST_P(StackRefuses, TheRegistrationWithItsCode)
{
    SetWinsockFaults({.setServiceError = GetParam().error});
    EXPECT_FALSE(registration_.Register(socket_));
    registration_.Unregister();
    EXPECT_EQ(WinsockCallCounts().setService, 1u);
    const auto boxes = boxes_.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetParam().message);
    EXPECT_EQ(boxes[0].caption, u"Error");
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(RecordFileCount(), 0);
}

// Only WSAEINVAL is shown by name; other codes appear in decimal, as WSAEFAULT does as 10014.
INSTANTIATE_TEST_SUITE_P(
    Registration, StackRefuses,
    ::testing::Values(
        RefusalCase{"WSAEINVAL", WSAEINVAL, u"Registering of Bluetooth service failed, error code WSAEINVAL"},
        RefusalCase{"WSAEFAULT", WSAEFAULT, u"Registering of Bluetooth service failed, error code 10014"}),
    [](const auto& info) { return std::string(info.param.name); });

// FormatWsaError uses no socket or registration state here, so a bare object serves. 10022 is
// WSAEINVAL, and every other code, including zero and negatives, is written in decimal.
TEST(FormatWsaError, NamesOnlyWsaeinval)
{
    CServiceRegistration registration;
    for (const auto& [code, text] : {std::pair<int, std::u16string>{10022, u"WSAEINVAL"},
                                     {10014, u"10014"},
                                     {10108, u"10108"},
                                     {0, u"0"},
                                     {-1, u"-1"}}) {
        WCHAR buffer[256];
        // FormatWsaError writes a terminated string into the caller's buffer, which std::u16string
        // reads up to the terminator.
        registration.FormatWsaError(code, buffer);
        EXPECT_EQ(std::u16string(buffer), text) << code;
    }
}

}  // namespace
