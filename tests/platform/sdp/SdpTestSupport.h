// Helpers for tests of the SDP objects: COM started for the test, elements made short.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sdp/Sdp.h"
#include "platform/sdp/SdpFaults.h"
#include "platform/sdp/SdpState.h"

namespace quorrin::test {

// COM is started before each test and stopped after it. TearDown then expects LiveObjectCount to
// be 0, so each test must release every object it creates.
class SdpTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    void TearDown() override
    {
        CoUninitialize();
        EXPECT_EQ(platform::sdp::LiveObjectCount(), 0u);
    }

    static ISdpRecord* NewRecord()
    {
        ISdpRecord* record = nullptr;
        // A failed creation is reported here and returns nullptr.
        EXPECT_EQ(
            CoCreateInstance(CLSID_SdpRecord, nullptr, CLSCTX_ALL, IID_ISdpRecord, reinterpret_cast<LPVOID*>(&record)),
            S_OK);
        return record;
    }

    static ISdpNodeContainer* NewContainer()
    {
        ISdpNodeContainer* container = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_SdpNodeContainer, nullptr, CLSCTX_ALL, IID_ISdpNodeContainer,
                                   reinterpret_cast<LPVOID*>(&container)),
                  S_OK);
        return container;
    }

    // The record's stream, or an empty one when WriteToStream fails.
    static std::vector<BYTE> StreamOf(ISdpRecord* record, ULONG preSize = 0, ULONG postSize = 0)
    {
        BYTE* stream = nullptr;
        ULONG size = 0;
        if (FAILED(record->WriteToStream(&stream, &size, preSize, postSize))) {
            return {};
        }
        // The buffer is freed with CoTaskMemFree once copied, so the caller owns only the vector.
        // The size already includes any pre and post bytes.
        std::vector<BYTE> bytes(stream, stream + size);
        CoTaskMemFree(stream);
        return bytes;
    }
};

inline NodeData Node(USHORT type, USHORT specificType)
{
    NodeData node;
    // Zeroing the whole node first leaves the unused union bytes at zero, so each helper below
    // sets only the type, the size code and its one value.
    std::memset(&node, 0, sizeof node);
    node.type = type;
    node.specificType = specificType;
    return node;
}

inline NodeData Uint8(BYTE value)
{
    NodeData node = Node(SDP_TYPE_UINT, SDP_ST_UINT8);
    node.u.uint8 = value;
    return node;
}

inline NodeData Uuid16(USHORT value)
{
    NodeData node = Node(SDP_TYPE_UUID, SDP_ST_UUID16);
    node.u.uuid16 = value;
    return node;
}

inline NodeData Uuid128(const GUID& value)
{
    NodeData node = Node(SDP_TYPE_UUID, SDP_ST_UUID128);
    node.u.uuid128 = value;
    return node;
}

inline NodeData Text(const char* text, ULONG length)
{
    NodeData node = Node(SDP_TYPE_STRING, SDP_ST_NONE);
    // The node keeps the caller's pointer, not a copy, so those bytes must stay valid while the
    // node is used. The length, not a terminator, decides how many are read.
    node.u.str.val = text;
    node.u.str.length = length;
    return node;
}

inline NodeData Sequence(ISdpNodeContainer* container)
{
    NodeData node = Node(SDP_TYPE_CONTAINER, SDP_ST_NONE);
    // Only the pointer is stored; no reference is taken on the container here.
    node.u.container = container;
    return node;
}

}  // namespace quorrin::test
