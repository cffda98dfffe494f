/*
 * Keeps attribute values in a map keyed by id, so they come out in ascending order. SetAttribute
 * replaces any earlier value for the same id. WriteToStream encodes the map through AttributeList
 * and copies the result into a task-allocator buffer between zeroed leading and trailing bytes.
 */
#include "platform/sdp/SdpRecord.h"

#include <cstring>
#include <limits>
#include <new>

#include "platform/sdp/SdpState.h"

namespace platform::sdp {

namespace {

// Each id is written as a two-byte UINT element followed by its value, and the whole list is
// wrapped in one sequence header with the smallest length field that fits.
std::vector<BYTE> AttributeList(const std::map<USHORT, Element>& attributes)
{
    std::vector<BYTE> body;
    for (const auto& [id, value] : attributes) {
        body.push_back(HEADER_UINT16);
        AppendUint16(body, id);
        AppendElement(body, value);
    }
    std::vector<BYTE> stream;
    AppendSequenceHeader(stream, body.size());
    stream.insert(stream.end(), body.begin(), body.end());
    return stream;
}

}  // namespace

SdpRecord::SdpRecord()
{
    ObjectCreated();
}

SdpRecord::~SdpRecord()
{
    ObjectDestroyed();
}

ULONG SdpRecord::AddRef()
{
    return ++references_;
}

ULONG SdpRecord::Release()
{
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT SdpRecord::SetAttribute(USHORT attribute, const NodeData* node)
{
    if (const HRESULT fault = SetAttributeFault(attribute); FAILED(fault)) {
        return fault;
    }
    try {
        Element element;
        if (const HRESULT hr = ElementFromNode(node, element); FAILED(hr)) {
            return hr;
        }
        // Assignment replaces the earlier value, which releases any container reference it held.
        attributes_[attribute] = std::move(element);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT SdpRecord::WriteToStream(BYTE** stream, ULONG* streamSize, ULONG preSize, ULONG postSize)
{
    if (stream == nullptr || streamSize == nullptr) {
        return E_POINTER;
    }
    if (const HRESULT fault = WriteToStreamFault(); FAILED(fault)) {
        return fault;
    }
    try {
        const std::vector<BYTE> body = AttributeList(attributes_);
        // The sum is taken in 64 bits so that a total too large for ULONG is caught before
        // allocation. For example, preSize 4, a 10-byte body and postSize 2 give 16 bytes, with
        // the body at offset 4.
        const unsigned long long total = 0ULL + preSize + body.size() + postSize;
        if (total > std::numeric_limits<ULONG>::max()) {
            return E_OUTOFMEMORY;
        }
        auto* buffer = static_cast<BYTE*>(CoTaskMemAlloc(static_cast<SIZE_T>(total)));
        if (buffer == nullptr) {
            return E_OUTOFMEMORY;
        }
        // Zeroing the whole buffer fills both the leading and the trailing regions.
        std::memset(buffer, 0, static_cast<std::size_t>(total));
        std::memcpy(buffer + preSize, body.data(), body.size());
        *stream = buffer;
        *streamSize = static_cast<ULONG>(total);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace platform::sdp
