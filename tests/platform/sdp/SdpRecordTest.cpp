/*
 * Checks the bytes an SDP record writes through WriteToStream, read back by StreamOf. It covers
 * attribute order and replacement, UUID byte order, text lengths, the wider length forms,
 * sequences built from node containers, and reserved bytes around the stream. A parameterised
 * suite feeds malformed nodes to AppendNode and SetAttribute alike and expects both to refuse them
 * and leave the record empty.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/platform/sdp/SdpTestSupport.h"

namespace {

using namespace quorrin::test;
using Bytes = std::vector<BYTE>;

class SdpRecordTest : public SdpTest {};

TEST_F(SdpRecordTest, AnEmptyRecordIsAnEmptySequence)
{
    ISdpRecord* record = NewRecord();
    EXPECT_EQ(StreamOf(record), (Bytes{0x35, 0x00}));
    record->Release();
}

TEST_F(SdpRecordTest, AttributesAreWrittenInAscendingIdOrderAndReplaced)
{
    ISdpRecord* record = NewRecord();
    const NodeData first = Uint8(0x11);
    const NodeData second = Uuid16(0x1101);
    const NodeData replacement = Uint8(0x22);
    // 0x0200 is set before 0x0003 and then set again. The stream still lists 0x0003 first and
    // holds only the replacement 0x22. The header length 0x0B counts the 11 bytes after it.
    ASSERT_EQ(record->SetAttribute(0x0200, &first), S_OK);
    ASSERT_EQ(record->SetAttribute(0x0003, &second), S_OK);
    ASSERT_EQ(record->SetAttribute(0x0200, &replacement), S_OK);
    EXPECT_EQ(StreamOf(record), (Bytes{0x35, 0x0B, 0x09, 0x00, 0x03, 0x19, 0x11, 0x01, 0x09, 0x02, 0x00, 0x08, 0x22}));
    record->Release();
}

TEST_F(SdpRecordTest, Uuid128IsWrittenMostSignificantByteFirst)
{
    ISdpRecord* record = NewRecord();
    // The GUID fields hold 1 to 16 in order, so the expected bytes 1 to 16 show every multi-byte
    // field written high byte first.
    const GUID id = {0x01020304, 0x0506, 0x0708, {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}};
    const NodeData node = Uuid128(id);
    ASSERT_EQ(record->SetAttribute(0x0001, &node), S_OK);
    EXPECT_EQ(StreamOf(record),
              (Bytes{0x35, 0x14, 0x09, 0x00, 0x01, 0x1C, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    record->Release();
}

TEST_F(SdpRecordTest, TextCarriesExactlyItsLength)
{
    ISdpRecord* record = NewRecord();
    // A length of 3 stops before the embedded zero, and the stream gets just those 3 bytes with no
    // terminator.
    const NodeData node = Text("abc\0def", 3);
    ASSERT_EQ(record->SetAttribute(0x0100, &node), S_OK);
    EXPECT_EQ(StreamOf(record), (Bytes{0x35, 0x08, 0x09, 0x01, 0x00, 0x25, 0x03, 'a', 'b', 'c'}));
    record->Release();
}

TEST_F(SdpRecordTest, LengthsAbove255TakeTheTwoByteForms)
{
    ISdpRecord* record = NewRecord();
    const std::string text(300, 'x');
    const NodeData node = Text(text.c_str(), 300);
    ASSERT_EQ(record->SetAttribute(0x0100, &node), S_OK);
    const Bytes stream = StreamOf(record);
    // The size is 3 bytes of record header, 3 of attribute id, 3 of text header and 300 of text.
    // The text length 0x012C is 300, and the record length 0x0132 is 306, that is 3 + 3 + 300.
    ASSERT_EQ(stream.size(), 3u + 3u + 3u + 300u);
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 9), (Bytes{0x36, 0x01, 0x32, 0x09, 0x01, 0x00, 0x26, 0x01, 0x2C}));
    record->Release();
}

TEST_F(SdpRecordTest, SequencesHoldTheirContainersByReference)
{
    ISdpRecord* record = NewRecord();
    ISdpNodeContainer* outer = NewContainer();
    ISdpNodeContainer* inner = NewContainer();
    const NodeData innerNode = Sequence(inner);
    const NodeData outerNode = Sequence(outer);
    // The UUID appended to inner after SetAttribute still shows in the stream, so the record reads
    // the containers when it writes, not when it is set.
    ASSERT_EQ(outer->AppendNode(&innerNode), S_OK);
    ASSERT_EQ(record->SetAttribute(0x0004, &outerNode), S_OK);
    const NodeData late = Uuid16(0x0003);
    ASSERT_EQ(inner->AppendNode(&late), S_OK);

    // After the test drops its own references the record keeps both containers alive, so there are
    // three live objects until it is released.
    inner->Release();
    outer->Release();
    EXPECT_EQ(platform::sdp::LiveObjectCount(), 3u);
    EXPECT_EQ(StreamOf(record), (Bytes{0x35, 0x0A, 0x09, 0x00, 0x04, 0x35, 0x05, 0x35, 0x03, 0x19, 0x00, 0x03}));
    record->Release();
    EXPECT_EQ(platform::sdp::LiveObjectCount(), 0u);
}

TEST_F(SdpRecordTest, AContainerCannotHoldItself)
{
    ISdpNodeContainer* a = NewContainer();
    ISdpNodeContainer* b = NewContainer();
    const NodeData aNode = Sequence(a);
    const NodeData bNode = Sequence(b);
    // A container may not take itself, nor close a cycle: a already holds b, so b may not take a.
    EXPECT_EQ(a->AppendNode(&aNode), E_INVALIDARG);
    ASSERT_EQ(a->AppendNode(&bNode), S_OK);
    EXPECT_EQ(b->AppendNode(&aNode), E_INVALIDARG);
    b->Release();
    a->Release();
}

TEST_F(SdpRecordTest, ReservedBytesAreZeroAndCounted)
{
    ISdpRecord* record = NewRecord();
    // preSize 2 and postSize 3 add zero bytes on either side, and the size counts them: 2 + 2 + 3
    // = 7.
    EXPECT_EQ(StreamOf(record, 2, 3), (Bytes{0, 0, 0x35, 0x00, 0, 0, 0}));
    BYTE* stream = nullptr;
    // A null size pointer gives E_POINTER and hands out no buffer.
    EXPECT_EQ(record->WriteToStream(&stream, nullptr, 0, 0), E_POINTER);
    EXPECT_EQ(stream, nullptr);
    record->Release();
}

struct RefusedNode {
    const char* name;
    NodeData node;
};

void PrintTo(const RefusedNode& c, std::ostream* os)
{
    *os << c.name;
}

class SdpRefusedNode : public SdpTest, public ::testing::WithParamInterface<RefusedNode> {};

// Each case breaks one rule of a node: an unknown type, a size code the type does not allow, a
// length with no bytes, or a sequence with no container.
TEST_P(SdpRefusedNode, IsNeitherAppendedNorSet)
{
    ISdpRecord* record = NewRecord();
    ISdpNodeContainer* container = NewContainer();
    const NodeData node = GetParam().node;
    EXPECT_EQ(container->AppendNode(&node), E_INVALIDARG);
    EXPECT_EQ(record->SetAttribute(0x0001, &node), E_INVALIDARG);
    EXPECT_EQ(StreamOf(record), (Bytes{0x35, 0x00}));
    container->Release();
    record->Release();
}

INSTANTIATE_TEST_SUITE_P(Sdp, SdpRefusedNode,
                         ::testing::Values(RefusedNode{"UnknownType", Node(0x7, SDP_ST_NONE)},
                                           RefusedNode{"UintOfUnknownSize", Node(SDP_TYPE_UINT, 0x0110)},
                                           RefusedNode{"UuidWithUintSize", Node(SDP_TYPE_UUID, SDP_ST_UINT8)},
                                           RefusedNode{"TextWithoutBytes", Text(nullptr, 4)},
                                           RefusedNode{"SequenceWithoutContainer", Sequence(nullptr)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
