/*
 * Drives CServiceRegistration::BuildSdpRecord on its own and checks the stream it hands back, byte
 * for byte, along with every message box it shows. BuildFor runs one build with boxes recorded. It
 * then checks that the build released all its objects and stopped COM before returning.
 * WholeRecord covers good builds over several channels. OneFailure injects one SDP fault per case
 * through SetSdpFaults before the build, then checks whether a box appears and what, if anything,
 * comes back. Free must follow each build, because a successful build leaves the caller owning the
 * stream.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "Quorrinhand/ServiceRegistration.h"
#include "platform/sdp/Com.h"
#include "platform/sdp/SdpFaults.h"
#include "platform/sdp/SdpState.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "tests/support/SdpFixtures.h"

namespace {

using namespace platform::testing;
using platform::sdp::SdpFaults;
using platform::sdp::SetSdpFaults;
using quorrin::test::Hex;
using Bytes = std::vector<BYTE>;

// Sentinels that the outputs start as; a failing build must leave both exactly as they were, which
// OneFailure checks when a case expects nothing back.
BYTE* const UNTOUCHED_STREAM = reinterpret_cast<BYTE*>(0x1);
constexpr ULONG UNTOUCHED_SIZE = 0xDEAD;

// What one build produced: the returned flag, the two out-parameters and the boxes shown while it
// ran.
struct Build {
    BOOL result = FALSE;
    BYTE* stream = UNTOUCHED_STREAM;
    ULONG size = UNTOUCHED_SIZE;
    std::vector<RecordedMessageBox> boxes;

    // Copies size bytes starting at stream, so it is only called after result is TRUE.
    Bytes Stream() const { return Bytes(stream, stream + size); }
};

class ServiceRecordTest : public ::testing::Test {
protected:
    // Builds on this thread and checks what every build leaves: no object, COM stopped.
    static Build BuildFor(ULONG channel)
    {
        Build build;
        // The recorder exists before the build starts, so it captures every box the build shows.
        MessageBoxRecorder recorder;
        CServiceRegistration registration;
        build.result = registration.BuildSdpRecord(channel, &build.stream, &build.size);
        build.boxes = recorder.Boxes();
        // Both checks run while registration is still alive, so they show that BuildSdpRecord
        // itself releases its objects and undoes its own COM start, not the destructor.
        EXPECT_EQ(platform::sdp::LiveObjectCount(), 0u);
        EXPECT_EQ(platform::sdp::ComInitCount(), 0);
        return build;
    }

    // Only a successful build hands over a buffer that the caller owns and releases with
    // std::free; after a failure stream still holds the sentinel and must not be freed.
    static void Free(Build& build)
    {
        if (build.result) {
            std::free(build.stream);
        }
    }
};

class WholeRecord : public ServiceRecordTest, public ::testing::WithParamInterface<ULONG> {};

// Only the low byte of the channel reaches the record: 0x105 & 0xFF is 5, so the Channel261 case
// must match the record for channel 5.
TEST_P(WholeRecord, StreamIsThe55BytesForTheChannelsLow8Bits)
{
    Build build = BuildFor(GetParam());
    ASSERT_TRUE(build.result);
    EXPECT_TRUE(build.boxes.empty());
    EXPECT_EQ(build.size, 55u);
    EXPECT_EQ(build.Stream(), quorrin::test::VibrationRecord(static_cast<BYTE>(GetParam() & 0xFF)));
    Free(build);
}

// The name generator turns each channel into a test name such as Channel5.
INSTANTIATE_TEST_SUITE_P(Channels, WholeRecord, ::testing::Values(1u, 5u, 30u, 0x105u),
                         [](const auto& info) { return "Channel" + std::to_string(info.param); });

TEST_F(ServiceRecordTest, LeavesAnEarlierStartOfComInForce)
{
    // COM is started before the build, so the build's own start and stop nest inside this one and
    // ComInitCount must still be 1 afterwards; the test then undoes its own start.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CServiceRegistration registration;
    BYTE* stream = nullptr;
    ULONG size = 0;
    ASSERT_TRUE(registration.BuildSdpRecord(3, &stream, &size));
    EXPECT_EQ(platform::sdp::ComInitCount(), 1);
    std::free(stream);
    CoUninitialize();
}

// One injected fault and what it must cause; stream is written as space-separated hex that Hex
// turns into bytes.
struct FailureCase {
    const char* name;
    SdpFaults faults;
    std::u16string message;  // empty: no box
    std::string stream;      // of the record handed back; empty: FALSE and nothing handed back
};

// gtest prints a parameter through this overload, so a failure shows the case name rather than the
// struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class OneFailure : public ServiceRecordTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OneFailure, IsReportedAndTheBuildGoesOnAsFarAsItCan)
{
    const FailureCase& c = GetParam();
    SetSdpFaults(c.faults);
    // Every case builds for channel 5, so the expected streams in the table are all for that
    // channel.
    Build build = BuildFor(5);

    if (c.message.empty()) {
        EXPECT_TRUE(build.boxes.empty());
    } else {
        ASSERT_EQ(build.boxes.size(), 1u);
        EXPECT_EQ(build.boxes[0].text, c.message);
        EXPECT_EQ(build.boxes[0].caption, u"Error");
        EXPECT_EQ(build.boxes[0].owner, nullptr);
        EXPECT_EQ(build.boxes[0].type, MB_OK);
    }
    if (c.stream.empty()) {
        EXPECT_FALSE(build.result);
        EXPECT_EQ(build.stream, UNTOUCHED_STREAM);
        EXPECT_EQ(build.size, UNTOUCHED_SIZE);
    } else {
        ASSERT_TRUE(build.result);
        EXPECT_EQ(build.Stream(), Hex(c.stream));
    }
    Free(build);
}

// The n in containerCreationFails and appendNodeFails picks which call of that kind fails, in
// build order. Container-creation failures stay silent, while AppendNode and attribute failures
// show a box. Yet each pair yields the same stream: ClassListContainer matches ClassListAttribute,
// L2capContainer matches L2capSequence, RfcommContainer matches RfcommSequence and
// ProtocolListContainer matches ProtocolListAttribute. Messages with a code print the HRESULT as
// eight upper-case hex digits followed by hex, as in 80004005hex for E_FAIL.
INSTANTIATE_TEST_SUITE_P(
    Build, OneFailure,
    ::testing::Values(
        FailureCase{"RecordCreation", SdpFaults{.recordCreationFails = E_OUTOFMEMORY},
                    u"CoCreateInstance of SdpRecord failed", ""},
        FailureCase{"ClassListContainer", SdpFaults{.containerCreationFails = {.n = 1, .hr = E_OUTOFMEMORY}}, u"",
                    "35 1F 09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 05 "
                    "09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"L2capContainer", SdpFaults{.containerCreationFails = {.n = 2, .hr = E_OUTOFMEMORY}}, u"",
                    "35 30 09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
                    "09 00 04 35 07 35 05 19 00 03 08 05 09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"RfcommContainer", SdpFaults{.containerCreationFails = {.n = 3, .hr = E_OUTOFMEMORY}}, u"",
                    "35 2E 09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
                    "09 00 04 35 05 35 03 19 01 00 09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"ProtocolListContainer", SdpFaults{.containerCreationFails = {.n = 4, .hr = E_OUTOFMEMORY}}, u"",
                    "35 24 09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
                    "09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"ClassUuid", SdpFaults{.appendNodeFails = {.n = 1, .hr = E_FAIL}}, u"AppendNode of class failed",
                    "35 24 09 00 01 35 00 09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 05 "
                    "09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"ClassListAttribute", SdpFaults{.setAttributeFails = {.attributeId = 0x0001, .hr = E_FAIL}},
                    u"AppendNode of SEQUENCE (class ID list) failed, error code 80004005hex",
                    "35 1F 09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 05 "
                    "09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"L2capUuid", SdpFaults{.appendNodeFails = {.n = 2, .hr = E_FAIL}},
                    u"AppendNode of L2CAP_PROTOCOL_UUID16 failed",
                    "35 32 09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
                    "09 00 04 35 09 35 00 35 05 19 00 03 08 05 09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"RfcommUuid", SdpFaults{.appendNodeFails = {.n = 3, .hr = E_FAIL}},
                    u"AppendNode of RFCOMM_PROTOCOL_UUID16 failed",
                    "35 32 09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
                    "09 00 04 35 09 35 03 19 01 00 35 02 08 05 09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"Channel", SdpFaults{.appendNodeFails = {.n = 4, .hr = E_FAIL}}, u"AppendNode of port failed",
                    "35 33 09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
                    "09 00 04 35 0A 35 03 19 01 00 35 03 19 00 03 09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"L2capSequence", SdpFaults{.appendNodeFails = {.n = 5, .hr = E_INVALIDARG}},
                    u"AppendNode of SEQUENCE (L2CAP protocol) failed, error code 80070057hex",
                    "35 30 09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
                    "09 00 04 35 07 35 05 19 00 03 08 05 09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"RfcommSequence", SdpFaults{.appendNodeFails = {.n = 6, .hr = E_OUTOFMEMORY}},
                    u"AppendNode of SEQUENCE (RFCOMM protocol) failed, error code 8007000Ehex",
                    "35 2E 09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
                    "09 00 04 35 05 35 03 19 01 00 09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"ProtocolListAttribute",
                    SdpFaults{.setAttributeFails = {.attributeId = 0x0004, .hr = static_cast<HRESULT>(0x8000FFFF)}},
                    u"AppendNode of SEQUENCE (protocol list) failed, error code 8000FFFFhex",
                    "35 24 09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
                    "09 01 00 25 09 76 69 62 72 61 74 69 6F 6E "},
        FailureCase{"ServiceNameAttribute", SdpFaults{.setAttributeFails = {.attributeId = 0x0100, .hr = E_FAIL}},
                    u"AppendNode of STR8 (service name) failed, error code 80004005hex",
                    "35 27 09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
                    "09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 05 "},
        FailureCase{"Serialisation", SdpFaults{.writeToStreamFails = E_FAIL}, u"WriteToStream failed", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
