/*
 * Checks the Winsock call record. WinsockCallCounts counts calls whether or not recording is on,
 * while WinsockCallArguments keeps the arguments of startup, lookup begin and next, set service
 * and connect only while a WinsockRecording object lives. MakeEveryRecordedCall makes each of
 * those calls a given number of times. It works against peer_, a radio peer at PEER in the
 * fixture's air, so each inquiry finds that one device.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "platform/testing/OpenSockets.h"
#include "platform/testing/RadioPeer.h"
#include "platform/testing/WinsockRecording.h"
#include "platform/winsock/WinsockFaults.h"
#include "tests/support/WinsockTesting.h"

namespace {

using namespace quorrin::test;
using platform::testing::WinsockRecording;
using platform::winsock::WinsockCallArguments;
using platform::winsock::WinsockCallCounts;

constexpr BTH_ADDR PEER = 0x00B2B2B2B2B2;
constexpr int TIMES = 1000;

class CallRecord : public WinsockTest {
protected:
    // Every call that has arguments to record, times over, as a running program makes them.
    void MakeEveryRecordedCall(int times)
    {
        const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
        ASSERT_NE(s, INVALID_SOCKET);
        // Port 0 on the peer is expected to make every connect fail, but the call is still made
        // and recorded.
        const SOCKADDR_BTH_DESKTOP nowhere = AddressOf(PEER, 0);
        for (int i = 0; i < times; ++i) {
            WSADATA data;
            ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
            ASSERT_EQ(WSACleanup(), 0);
            EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr*>(&nowhere), sizeof nowhere), SOCKET_ERROR);
            int error = 0;
            // peer_ is the only other device in the air, so each inquiry finds exactly one.
            EXPECT_EQ(Inquire(error).size(), 1u);
            ULONG handle = 0;
            ASSERT_EQ(SetService(RNRSERVICE_REGISTER, VibrationRecord(1), handle), 0);
            // Each pass registers and then deletes the record, so no record is left from one pass
            // to the next.
            ASSERT_EQ(SetService(RNRSERVICE_DELETE, VibrationRecord(1), handle), 0);
        }
        closesocket(s);
    }

    platform::testing::RadioPeer peer_{air_.Path(), PEER, "peer"};
};

TEST_F(CallRecord, OffKeepsNothingHoweverManyCalls)
{
    MakeEveryRecordedCall(TIMES);
    const auto record = WinsockCallArguments();
    EXPECT_TRUE(record.startupVersions.empty());
    EXPECT_TRUE(record.lookupBeginFlags.empty());
    EXPECT_TRUE(record.lookupNexts.empty());
    EXPECT_TRUE(record.setServices.empty());
    EXPECT_TRUE(record.connectAddresses.empty());
    const auto calls = WinsockCallCounts();
    // Startup is counted once more than the loop calls it.
    EXPECT_EQ(calls.startup, 1u + TIMES) << "counted all the same";
    EXPECT_EQ(calls.setService, 2u * TIMES);
}

TEST_F(CallRecord, OnKeepsOneRecordACallUntilTurnedOff)
{
    {
        // Recording lasts only for this block; after it, the record is empty again.
        const WinsockRecording recording;
        MakeEveryRecordedCall(3);
        const auto record = WinsockCallArguments();
        EXPECT_EQ(record.startupVersions, (std::vector<WORD>(3, MAKEWORD(2, 2))));
        EXPECT_EQ(record.lookupBeginFlags, (std::vector<DWORD>(3, LUP_CONTAINERS | LUP_FLUSHCACHE)));
        EXPECT_EQ(record.lookupNexts.size(), 2u * 3) << "a result and the end of each inquiry";
        EXPECT_EQ(record.setServices.size(), 2u * 3);
        EXPECT_EQ(record.connectAddresses.size(), 3u);
    }
    const auto record = WinsockCallArguments();
    EXPECT_TRUE(record.startupVersions.empty());
    EXPECT_TRUE(record.setServices.empty());
    EXPECT_TRUE(record.connectAddresses.empty());
}

// SetService builds the block in memory of its own and frees it before it returns.
TEST_F(CallRecord, ARecordedBlockOutlivesTheCallersMemory)
{
    // Recording stays on for the whole test.
    const WinsockRecording recording;
    const Bytes stream = VibrationRecord(9);
    ULONG handle = 0;
    ASSERT_EQ(SetService(RNRSERVICE_REGISTER, stream, handle), 0);
    const auto calls = WinsockCallArguments().setServices;
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_TRUE(calls[0].querySet.has_value());
    const std::vector<BYTE>& block = calls[0].querySet->block;
    // The recorded block is the fixed BTHNS_SETBLOB fields up to pRecord, followed directly by a
    // copy of the record stream.
    constexpr std::size_t header = offsetof(BTHNS_SETBLOB, pRecord);
    ASSERT_EQ(block.size(), header + stream.size());
    BTHNS_SETBLOB fields{};
    // Only the header bytes are copied into a struct, so ulRecordLength is read without casting
    // the byte buffer.
    std::memcpy(&fields, block.data(), header);
    EXPECT_EQ(fields.ulRecordLength, stream.size());
    EXPECT_EQ(Bytes(block.begin() + header, block.end()), stream);
}

TEST_F(CallRecord, EveryWSASetServiceWLeavesOneRecordInCallOrderFailedOnesIncluded)
{
    const WinsockRecording recording;
    // A null query set fails, yet it is still recorded with its flags and without a query set.
    EXPECT_EQ(WSASetServiceW(nullptr, RNRSERVICE_REGISTER, 7), SOCKET_ERROR);
    ULONG handle = 0;
    // The injected fault makes the next SetService fail with WSAENETDOWN; the empty faults set
    // right after it let the remaining calls succeed.
    platform::winsock::SetWinsockFaults({.setServiceError = WSAENETDOWN});
    EXPECT_EQ(SetService(RNRSERVICE_REGISTER, VibrationRecord(2), handle), SOCKET_ERROR);
    platform::winsock::SetWinsockFaults({});
    ASSERT_EQ(SetService(RNRSERVICE_REGISTER, VibrationRecord(3), handle), 0);
    ASSERT_EQ(SetService(RNRSERVICE_DELETE, VibrationRecord(1), handle), 0);

    const auto calls = WinsockCallArguments().setServices;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].flags, 7u);
    EXPECT_FALSE(calls[0].querySet.has_value());
    const WSAESETSERVICEOP operations[] = {RNRSERVICE_REGISTER, RNRSERVICE_REGISTER, RNRSERVICE_REGISTER,
                                           RNRSERVICE_DELETE};
    // streams[0] is never used because the first call has no block; the others are the stream
    // sizes passed, in call order.
    const std::size_t streams[] = {0, VibrationRecord(2).size(), VibrationRecord(3).size(), VibrationRecord(1).size()};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].operation, operations[i]) << i;
        if (i > 0) {
            ASSERT_TRUE(calls[i].querySet.has_value()) << i;
            EXPECT_EQ(calls[i].querySet->block.size(), offsetof(BTHNS_SETBLOB, pRecord) + streams[i]) << i;
        }
    }
}

}  // namespace
