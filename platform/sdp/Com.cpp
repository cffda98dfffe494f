/*
 * Gives each thread a start count, which CoInitializeEx and CoUninitialize move. CoCreateInstance
 * checks that count and then maps the class id to one of the two SDP objects. Each new object is
 * handed out as its interface pointer. The task allocator is malloc and free.
 */
#include "platform/sdp/Com.h"

#include <cstdlib>
#include <new>

#include "platform/sdp/SdpNodeContainer.h"
#include "platform/sdp/SdpRecord.h"
#include "platform/sdp/SdpState.h"

namespace {

thread_local int comStarts = 0;

// A configured creation fault is returned before anything is allocated.
template <typename Object>
HRESULT CreateObject(HRESULT fault, LPVOID* object)
{
    if (FAILED(fault)) {
        return fault;
    }
    auto* created = new (std::nothrow) Object;
    if (created == nullptr) {
        return E_OUTOFMEMORY;
    }
    *object = static_cast<typename Object::Interface*>(created);
    return S_OK;
}

// The class is checked before the interface: a known class asked for the wrong interface gives
// E_NOINTERFACE, and an unknown class gives REGDB_E_CLASSNOTREG.
HRESULT CreateSdpObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    if (clsid == CLSID_SdpRecord) {
        return iid == IID_ISdpRecord
                   ? CreateObject<platform::sdp::SdpRecord>(platform::sdp::RecordCreationFault(), object)
                   : E_NOINTERFACE;
    }
    if (clsid == CLSID_SdpNodeContainer) {
        return iid == IID_ISdpNodeContainer
                   ? CreateObject<platform::sdp::SdpNodeContainer>(platform::sdp::ContainerCreationFault(), object)
                   : E_NOINTERFACE;
    }
    return REGDB_E_CLASSNOTREG;
}

}  // namespace

namespace platform::sdp {

int ComInitCount()
{
    return comStarts;
}

}  // namespace platform::sdp

HRESULT CoInitializeEx(LPVOID, DWORD)
{
    ++comStarts;
    return comStarts == 1 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // Surplus calls leave the count at zero instead of going negative.
    if (comStarts > 0) {
        --comStarts;
    }
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, LPVOID* object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    // *object has already been cleared, so every failure below leaves it null.
    if (comStarts == 0) {
        return CO_E_NOTINITIALIZED;
    }
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    return CreateSdpObject(clsid, iid, object);
}

LPVOID CoTaskMemAlloc(SIZE_T size)
{
    return std::malloc(size);
}

void CoTaskMemFree(LPVOID block)
{
    std::free(block);
}
