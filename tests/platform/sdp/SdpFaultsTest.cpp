/*
 * Tests the SDP fault seam. SetSdpFaults makes one chosen operation fail with a chosen HRESULT,
 * and each test checks that only the targeted call fails while the calls around it still succeed.
 * The SdpTest fixture starts COM for each test and then expects no live object, so every object
 * made here is released.
 */
#include <gtest/gtest.h>

#include "tests/platform/sdp/SdpTestSupport.h"

namespace {

using platform::sdp::SetSdpFaults;

class SdpFaultsTest : public quorrin::test::SdpTest {
protected:
    static HRESULT CreateContainer(ISdpNodeContainer** container)
    {
        *container = nullptr;
        return CoCreateInstance(CLSID_SdpNodeContainer, nullptr, CLSCTX_ALL, IID_ISdpNodeContainer,
                                reinterpret_cast<LPVOID*>(container));
    }
};

TEST_F(SdpFaultsTest, RecordCreationFailsWithTheGivenResult)
{
    // Only record creation is made to fail; the container creation below shows that the fault
    // stays with its own class.
    SetSdpFaults({.recordCreationFails = E_OUTOFMEMORY});
    LPVOID record = reinterpret_cast<LPVOID>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_SdpRecord, nullptr, CLSCTX_ALL, IID_ISdpRecord, &record), E_OUTOFMEMORY);
    EXPECT_EQ(record, nullptr);
    ISdpNodeContainer* container = nullptr;
    EXPECT_EQ(CreateContainer(&container), S_OK);
    container->Release();
}

TEST_F(SdpFaultsTest, OnlyTheNthContainerCreationFails)
{
    // With n = 2 only the second creation fails; the first and third succeed.
    SetSdpFaults({.containerCreationFails = {.n = 2, .hr = E_FAIL}});
    ISdpNodeContainer* containers[3] = {};
    EXPECT_EQ(CreateContainer(&containers[0]), S_OK);
    EXPECT_EQ(CreateContainer(&containers[1]), E_FAIL);
    EXPECT_EQ(containers[1], nullptr);
    EXPECT_EQ(CreateContainer(&containers[2]), S_OK);
    containers[0]->Release();
    containers[2]->Release();
}

TEST_F(SdpFaultsTest, TheNthAppendCountsOverEveryContainer)
{
    ISdpNodeContainer* first = NewContainer();
    ISdpNodeContainer* second = NewContainer();
    // The fault is set after both containers exist, and its count of 3 runs over appends to every
    // container. So the third append overall fails, though it is only the second on first.
    SetSdpFaults({.appendNodeFails = {.n = 3, .hr = static_cast<HRESULT>(0x80070005)}});
    const NodeData node = quorrin::test::Uuid16(0x0100);
    EXPECT_EQ(first->AppendNode(&node), S_OK);
    EXPECT_EQ(second->AppendNode(&node), S_OK);
    EXPECT_EQ(first->AppendNode(&node), static_cast<HRESULT>(0x80070005));
    EXPECT_EQ(second->AppendNode(&node), S_OK);

    ISdpRecord* record = NewRecord();
    // The refused append stored nothing: the nested sequence in the stream shows first with its
    // one UUID only.
    const NodeData sequence = quorrin::test::Sequence(first);
    ASSERT_EQ(record->SetAttribute(0x0004, &sequence), S_OK);
    EXPECT_EQ(StreamOf(record), (std::vector<BYTE>{0x35, 0x08, 0x09, 0x00, 0x04, 0x35, 0x03, 0x19, 0x01, 0x00}));
    record->Release();
    second->Release();
    first->Release();
}

TEST_F(SdpFaultsTest, SetAttributeFailsForTheGivenIdOnly)
{
    // The fault matches on attribute id, so 0x0100 is refused and only 0x0101 reaches the stream.
    SetSdpFaults({.setAttributeFails = {.attributeId = 0x0100, .hr = E_INVALIDARG}});
    ISdpRecord* record = NewRecord();
    const NodeData node = quorrin::test::Uint8(1);
    EXPECT_EQ(record->SetAttribute(0x0100, &node), E_INVALIDARG);
    EXPECT_EQ(record->SetAttribute(0x0101, &node), S_OK);
    EXPECT_EQ(StreamOf(record), (std::vector<BYTE>{0x35, 0x05, 0x09, 0x01, 0x01, 0x08, 0x01}));
    record->Release();
}

TEST_F(SdpFaultsTest, WriteToStreamFailsWithoutTouchingItsOutputs)
{
    SetSdpFaults({.writeToStreamFails = E_FAIL});
    ISdpRecord* record = NewRecord();
    // Null and zero beforehand, so the checks show that a failed write leaves both outputs as they
    // were.
    BYTE* stream = nullptr;
    ULONG size = 0;
    EXPECT_EQ(record->WriteToStream(&stream, &size, 0, 0), E_FAIL);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(size, 0u);
    record->Release();
}

}  // namespace
