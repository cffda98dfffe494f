/*
 * Builds the serialized SDP record that advertises the vibration service. The record holds a
 * service class list with one 128-bit UUID, a protocol descriptor list of an L2CAP sequence and an
 * RFCOMM sequence carrying the channel, and the service name. BuildSdpRecord creates the record
 * and four containers through COM, fills them with the helpers below, writes the record to a byte
 * stream and copies it into a malloc block that the caller frees with free. A failed single step
 * shows an error box and building goes on; only failure to create the record or to write or copy
 * the stream returns FALSE.
 */
#include <cstdlib>
#include <cstring>

#include "Quorrinhand/ErrorBox.h"
#include "Quorrinhand/ServiceRegistration.h"
#include "platform/sdp/Sdp.h"
#include "platform/sdp/SdpAssignedNumbers.h"
#include "shared/VibrateService.h"

namespace {

// Clearing the whole node first leaves every union byte beyond the value that is set at zero.
NodeData ClearedNode(USHORT type, USHORT specificType)
{
    NodeData node;
    std::memset(&node, 0, sizeof node);
    node.type = type;
    node.specificType = specificType;
    return node;
}

NodeData Uuid16Node(USHORT uuid)
{
    NodeData node = ClearedNode(SDP_TYPE_UUID, SDP_ST_UUID16);
    node.u.uuid16 = uuid;
    return node;
}

// The node only refers to the container. BuildSdpRecord releases its own references after the
// stream has been written.
NodeData SequenceNode(ISdpNodeContainer* container)
{
    NodeData node = ClearedNode(SDP_TYPE_CONTAINER, SDP_ST_NONE);
    node.u.container = container;
    return node;
}

ISdpNodeContainer* CreateContainer()
{
    ISdpNodeContainer* container = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SdpNodeContainer, nullptr, CLSCTX_ALL, IID_ISdpNodeContainer,
                                reinterpret_cast<LPVOID*>(&container)))) {
        return nullptr;
    }
    return container;
}

// Appends the class UUID to the container, then makes that container the record's service class ID
// list. The attribute is set even when the append failed.
void AddClassList(ISdpRecord* record, ISdpNodeContainer* classList)
{
    NodeData uuid = ClearedNode(SDP_TYPE_UUID, SDP_ST_UUID128);
    uuid.u.uuid128 = VibrateServiceClass_UUID;
    if (FAILED(classList->AppendNode(&uuid))) {
        ShowErrorBox(u"AppendNode of class failed");
    }
    const NodeData sequence = SequenceNode(classList);
    if (const HRESULT hr = record->SetAttribute(ATTRIBUTE_SERVICE_CLASS_ID_LIST, &sequence); FAILED(hr)) {
        ShowErrorBox(u"AppendNode of SEQUENCE (class ID list) failed, error code %lXhex", hr);
    }
}

void FillL2cap(ISdpNodeContainer* l2cap)
{
    const NodeData uuid = Uuid16Node(L2CAP_PROTOCOL_UUID16);
    if (FAILED(l2cap->AppendNode(&uuid))) {
        ShowErrorBox(u"AppendNode of L2CAP_PROTOCOL_UUID16 failed");
    }
}

void FillRfcomm(ISdpNodeContainer* rfcomm, ULONG channel)
{
    const NodeData uuid = Uuid16Node(RFCOMM_PROTOCOL_UUID16);
    if (FAILED(rfcomm->AppendNode(&uuid))) {
        ShowErrorBox(u"AppendNode of RFCOMM_PROTOCOL_UUID16 failed");
    }
    NodeData port = ClearedNode(SDP_TYPE_UINT, SDP_ST_UINT8);
    // The RFCOMM channel is stored as an 8-bit unsigned integer, so only the low byte of channel
    // goes in; for example, 0x105 becomes 0x05.
    port.u.uint8 = static_cast<BYTE>(channel & 0xFF);
    if (FAILED(rfcomm->AppendNode(&port))) {
        ShowErrorBox(u"AppendNode of port failed");
    }
}

// L2CAP comes before RFCOMM, lowest layer first, as SDP protocol descriptor lists are ordered. A
// container that could not be created is left out, and the list is set with whatever remains, even
// none.
void AddProtocolList(ISdpRecord* record, ISdpNodeContainer* protocols, ISdpNodeContainer* l2cap,
                     ISdpNodeContainer* rfcomm)
{
    if (l2cap != nullptr) {
        const NodeData sequence = SequenceNode(l2cap);
        if (const HRESULT hr = protocols->AppendNode(&sequence); FAILED(hr)) {
            ShowErrorBox(u"AppendNode of SEQUENCE (L2CAP protocol) failed, error code %Xhex", hr);
        }
    }
    if (rfcomm != nullptr) {
        const NodeData sequence = SequenceNode(rfcomm);
        if (const HRESULT hr = protocols->AppendNode(&sequence); FAILED(hr)) {
            ShowErrorBox(u"AppendNode of SEQUENCE (RFCOMM protocol) failed, error code %Xhex", hr);
        }
    }
    const NodeData sequence = SequenceNode(protocols);
    if (const HRESULT hr = record->SetAttribute(ATTRIBUTE_PROTOCOL_DESCRIPTOR_LIST, &sequence); FAILED(hr)) {
        ShowErrorBox(u"AppendNode of SEQUENCE (protocol list) failed, error code %lXhex", hr);
    }
}

void AddServiceName(ISdpRecord* record)
{
    NodeData name = ClearedNode(SDP_TYPE_STRING, SDP_ST_NONE);
    name.u.str.val = VibrateServiceName;
    // The length counts the name's bytes without its terminator.
    name.u.str.length = static_cast<ULONG>(std::strlen(VibrateServiceName));
    if (const HRESULT hr = record->SetAttribute(ATTRIBUTE_SERVICE_NAME, &name); FAILED(hr)) {
        ShowErrorBox(u"AppendNode of STR8 (service name) failed, error code %lXhex", hr);
    }
}

// Without a heap block for the copy the build fails and hands nothing back; the serializer's
// buffer is freed either way.
BOOL CopyStream(ISdpRecord* record, BYTE** stream, ULONG* size)
{
    BYTE* written = nullptr;
    ULONG writtenSize = 0;
    // The serializer allocates the stream with the COM task allocator, which is why it is freed
    // with CoTaskMemFree below.
    if (FAILED(record->WriteToStream(&written, &writtenSize, 0, 0))) {
        ShowErrorBox(u"WriteToStream failed");
        return FALSE;
    }
    // A malloc copy lets the caller release the stream with free.
    auto* block = static_cast<BYTE*>(std::malloc(writtenSize));
    if (block != nullptr) {
        std::memcpy(block, written, writtenSize);
        *stream = block;
        *size = writtenSize;
    }
    CoTaskMemFree(written);
    return block != nullptr ? TRUE : FALSE;
}

void ReleaseIfCreated(IUnknown* object)
{
    if (object != nullptr) {
        object->Release();
    }
}

}  // namespace

BOOL CServiceRegistration::BuildSdpRecord(ULONG channel, BYTE** stream, ULONG* size)
{
    // Paired with CoUninitialize on both return paths.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ISdpRecord* record = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SdpRecord, nullptr, CLSCTX_ALL, IID_ISdpRecord,
                                reinterpret_cast<LPVOID*>(&record)))) {
        ShowErrorBox(u"CoCreateInstance of SdpRecord failed");
        CoUninitialize();
        return FALSE;
    }
    // Each container that fails to be created is simply skipped, and the record is built without
    // its part.
    ISdpNodeContainer* classList = CreateContainer();
    if (classList != nullptr) {
        AddClassList(record, classList);
    }
    ISdpNodeContainer* l2cap = CreateContainer();
    if (l2cap != nullptr) {
        FillL2cap(l2cap);
    }
    ISdpNodeContainer* rfcomm = CreateContainer();
    if (rfcomm != nullptr) {
        FillRfcomm(rfcomm, channel);
    }
    ISdpNodeContainer* protocols = CreateContainer();
    if (protocols != nullptr) {
        AddProtocolList(record, protocols, l2cap, rfcomm);
    }
    // The name is set even if some containers were missing.
    AddServiceName(record);
    const BOOL result = CopyStream(record, stream, size);
    // Released only after the stream is written, in reverse order of creation, and each only if it
    // was created.
    ReleaseIfCreated(protocols);
    ReleaseIfCreated(rfcomm);
    ReleaseIfCreated(l2cap);
    ReleaseIfCreated(classList);
    record->Release();
    CoUninitialize();
    return result;
}
