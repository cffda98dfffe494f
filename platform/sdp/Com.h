// The few COM services that the SDP objects need: per-thread start and stop, creation of an
// object by class id, the task allocator, and reference counting.
#pragma once

#include "platform/kernel/WinDef.h"

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_ALL = 0x17;

inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);

struct IUnknown {
    virtual ULONG AddRef() = 0;
    // Frees the caller's reference; the object goes with its last one.
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// Every call counts on the calling thread: S_OK for the first, S_FALSE when COM already runs
// there. Each needs its CoUninitialize.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();

// Fails with CO_E_NOTINITIALIZED on a thread that has not started COM; *object is null after
// every failure.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object);

LPVOID CoTaskMemAlloc(SIZE_T size);
void CoTaskMemFree(LPVOID block);
