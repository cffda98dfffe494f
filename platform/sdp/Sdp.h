// The SDP objects: a service record and the data element sequences that fill it, and the
// record's serializer (WriteToStream), which writes the data element representation of the
// Service Discovery Protocol.
#pragma once

#include "platform/kernel/WinDef.h"
#include "platform/sdp/Com.h"

// {ACD02BA7-9667-4085-A100-CC6ACA9621D6}
inline constexpr CLSID CLSID_SdpRecord = {0xACD02BA7, 0x9667, 0x4085, {0xA1, 0x00, 0xCC, 0x6A, 0xCA, 0x96, 0x21, 0xD6}};
// {10276714-1456-46D7-B526-8B1E83D5116E}
inline constexpr IID IID_ISdpRecord = {0x10276714, 0x1456, 0x46D7, {0xB5, 0x26, 0x8B, 0x1E, 0x83, 0xD5, 0x11, 0x6E}};
// {D5CA76C5-0DEE-4453-96A1-E603C2401766}
inline constexpr CLSID CLSID_SdpNodeContainer = {
    0xD5CA76C5, 0x0DEE, 0x4453, {0x96, 0xA1, 0xE6, 0x03, 0xC2, 0x40, 0x17, 0x66}};
// {43F6ED49-6E22-4F81-A8EB-DCED40811A77}
inline constexpr IID IID_ISdpNodeContainer = {
    0x43F6ED49, 0x6E22, 0x4F81, {0xA8, 0xEB, 0xDC, 0xED, 0x40, 0x81, 0x1A, 0x77}};

// Element types, and the specific types that give the size of a fixed-size value. A
// specific type holds the SDP size index in its high byte and the element type above its
// low four bits.
inline constexpr USHORT SDP_TYPE_UINT = 0x01;
inline constexpr USHORT SDP_TYPE_UUID = 0x03;
inline constexpr USHORT SDP_TYPE_STRING = 0x04;
inline constexpr USHORT SDP_TYPE_CONTAINER = 0x20;

inline constexpr USHORT SDP_ST_NONE = 0x0000;
inline constexpr USHORT SDP_ST_UINT8 = 0x0010;
inline constexpr USHORT SDP_ST_UUID16 = 0x0130;
inline constexpr USHORT SDP_ST_UUID128 = 0x0430;

struct ISdpNodeContainer;

// One element handed to the objects; which member of u counts follows from the types.
struct NodeData {
    USHORT type;
    USHORT specificType;
    union {
        BYTE uint8;
        USHORT uuid16;
        GUID uuid128;
        struct {
            LPCSTR val;
            ULONG length;  // bytes, without a terminator
        } str;
        ISdpNodeContainer* container;
    } u;
};

// A data element sequence. A container that is appended is held by reference, so what is
// appended to it later shows in every element that holds it.
struct ISdpNodeContainer : IUnknown {
    // Appends a copy of the element (a container element by reference) at the end.
    // E_INVALIDARG for an element of an unknown kind or one that would hold itself.
    virtual HRESULT AppendNode(const NodeData* node) = 0;

protected:
    ~ISdpNodeContainer() = default;
};

struct ISdpRecord : IUnknown {
    // Sets or replaces the value of one attribute.
    virtual HRESULT SetAttribute(USHORT attribute, const NodeData* node) = 0;
    // The record as one sequence of (attribute id, value) pairs in ascending id order, in a
    // buffer from CoTaskMemAlloc that the caller frees with CoTaskMemFree. preSize and
    // postSize zero bytes stand before and after the stream; *streamSize counts them too.
    virtual HRESULT WriteToStream(BYTE** stream, ULONG* streamSize, ULONG preSize, ULONG postSize) = 0;

protected:
    ~ISdpRecord() = default;
};
